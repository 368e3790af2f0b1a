/*
 * Fills the general ledger's work columns in the account table and builds the auxiliary voucher
 * the template reads. Callers run the steps in order. ComputeOpeningBalances fills tlAlkusaldo.
 * ComputeClosingBalances copies it into tlLoppusaldo and adds the entries of the range.
 * MarkPrintedAccounts then reads both balances to set tlPrint. BuildLedgerVoucher comes last;
 * built earlier, its zero rows would be deleted, or counted as use, by MarkPrintedAccounts. Each
 * balance step reads a column into a map by key, sums the selected entries per account through
 * addEntries, and writes back only the accounts that got a delta.
 */
#include "vouchers/journal/ledger_print.h"

#include "db/database.h"
#include "entries/entry_sums.h"
#include "shell/field_values.h"
#include "shell/settings.h"
#include "vouchers/journal/report_dates.h"

#include <QHash>
#include <QSet>

namespace kontava {
namespace {

using Balances = QHash<int32_t, db::Currency>;

// The accounts of the chart with one money column, by key.
Balances accounts(db::Database& database, const QString& column) {
    // A Null key reads as 0 and a Null balance as zero money, so each row of tl gives an entry.
    Balances result;
    db::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT tlID, %1 FROM tl").arg(column),
                                              db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        result.insert(NzLong(rs.Field(0), 0), NzCurrency(rs.Field(1), db::Currency()));
    }
    return result;
}

// Adds the entries of a selection to the balances of the accounts that exist; for each entry
// whose account is missing, its voucher's number goes to missing when it is given, in the order of
// the entries' account keys (Null first), then of their own keys.
void addEntries(db::Database& database, EntrySelection which, const Balances& existing, Balances& deltas,
                std::vector<int32_t>* missing) {
    // which is a copy, so forcing the sign rule here leaves the caller's selection unchanged.
    which.rule = SideRule::DebitElseCredit;
    const AccountSums sums = SumEntriesByAccount(database, which);
    // Entries with no account key come back in withoutAccount. Like entries whose account is not
    // in existing, they add to no balance and only trigger the voucher query below.
    bool unknown = sums.withoutAccount.count > 0;
    for (const auto& [account, s] : sums.accounts) {
        if (existing.contains(account)) {
            // operator[] starts an absent account at zero money, so sums from several calls
            // sharing deltas add up.
            deltas[account] += s.difference();
        } else {
            unknown = true;
        }
    }
    // The second query runs only when a list is wanted and the sums showed at least one entry
    // without a known account.
    if (!missing || !unknown) {
        return;
    }
    // Reusing the selection's own FROM, WHERE and parameters makes the listed numbers come from
    // exactly the entries just summed.
    const EntrySql sql = SelectionSql(which);
    db::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT to.toNumero FROM %1 WHERE %2 AND (vi.vitlID IS NULL OR NOT EXISTS "
                       "(SELECT * FROM tl WHERE tl.tlID = vi.vitlID)) ORDER BY vi.vitlID, vi.viID")
            .arg(sql.from, sql.where),
        db::RecordsetType::ForwardOnly, sql.params);
    for (; !rs.Eof(); rs.MoveNext()) {
        // One number per entry: a voucher with three such entries appears three times.
        missing->push_back(NzLong(rs.Field(0), 0));
    }
}

void storeBalances(db::Database& database, const QString& column, const Balances& current,
                   const Balances& deltas) {
    // Only accounts present in deltas are written; an account without selected entries keeps its
    // stored value. current.value gives zero money for a key it lacks.
    for (auto it = deltas.cbegin(); it != deltas.cend(); ++it) {
        database.Execute(QStringLiteral("UPDATE tl SET %1 = ? WHERE tlID = ?").arg(column),
                         {current.value(it.key()) + it.value(), it.key()});
    }
}

// The entries of the mode on vouchers numbered 0 and above: in opening mode every opening entry,
// otherwise the closing or the ordinary entries of the range.
EntrySelection modeEntries(ReportMode entryMode, const QDate& start, const QDate& end) {
    EntrySelection which;
    which.numberedVouchersOnly = true;
    switch (entryMode) {
    case ReportMode::Opening:
        which.openingEntry = true;
        // Returning here skips the dates, so in opening mode every opening entry counts, whatever
        // its date.
        return which;
    case ReportMode::Closing:
        which.closingEntry = true;
        break;
    case ReportMode::Ordinary:
        which.openingEntry = false;
        which.closingEntry = false;
        break;
    }
    which.from = start;
    which.to = end;
    return which;
}

} // namespace

void ClearAccountBalances(db::Database& database) {
    database.Execute(QStringLiteral("UPDATE tl SET tlAlkusaldo = 0, tlLoppusaldo = 0"));
}

void ComputeOpeningBalances(db::Database& database, const QDate& start, ReportMode entryMode) {
    // In opening mode tlAlkusaldo is left as stored; RunLedgerCommand clears it just before, so it
    // stays 0.
    if (entryMode == ReportMode::Opening) {
        return;
    }
    // current is read once and shared by every addEntries call below, so each selection adds to
    // the same stored starting values.
    const Balances current = accounts(database, QStringLiteral("tlAlkusaldo"));
    Balances deltas;
    // Vouchers numbered below 0 are work data that this print deletes; counting them would make
    // the same ledger printed twice differ.
    EntrySelection which;
    which.numberedVouchersOnly = true;
    if (entryMode == ReportMode::Closing) {
        // No dates are set: every entry that is not a closing entry, opening entries included,
        // counts whatever its date.
        which.closingEntry = false;
        addEntries(database, which, current, deltas, nullptr);
    } else {
        which.openingEntry = true;
        addEntries(database, which, current, deltas, nullptr);
        // When start is the period's start, only the opening entries are added. A start three
        // months into the period also adds the ordinary entries dated before it.
        if (start != Settings().PeriodStart) {
            which.openingEntry = false;
            which.closingEntry = false;
            which.before = start;
            addEntries(database, which, current, deltas, nullptr);
        }
    }
    storeBalances(database, QStringLiteral("tlAlkusaldo"), current, deltas);
}

std::vector<int32_t> ComputeClosingBalances(db::Database& database, const QDate& start, const QDate& end,
                                            ReportMode entryMode) {
    // The copy comes first, so current is read after it and the closing balance starts from the
    // opening balance just stored.
    database.Execute(QStringLiteral("UPDATE tl SET tlLoppusaldo = tlAlkusaldo"));
    const Balances current = accounts(database, QStringLiteral("tlLoppusaldo"));
    Balances deltas;
    std::vector<int32_t> missing;
    // This is the only pass that collects missing-account vouchers; the opening pass gives
    // nullptr, so its entries are never listed.
    addEntries(database, modeEntries(entryMode, start, end), current, deltas, &missing);
    storeBalances(database, QStringLiteral("tlLoppusaldo"), current, deltas);
    return missing;
}

void MarkPrintedAccounts(db::Database& database, const QDate& start, const QDate& end, bool usedAccountsOnly,
                         ReportMode entryMode) {
    if (!usedAccountsOnly) {
        database.Execute(QStringLiteral("UPDATE tl SET tlPrint = True"));
        return;
    }
    // The auxiliary entries would make every account look used.
    DeleteAuxiliaryVouchers(database);
    QSet<int32_t> used;
    EntrySelection which = modeEntries(entryMode, start, end);
    // Every voucher number counts here.
    which.numberedVouchersOnly = false;
    which.withVoucherOnly = true;
    const EntrySql sql = SelectionSql(which);
    db::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT DISTINCT vi.vitlID FROM %1 WHERE %2").arg(sql.from, sql.where),
        db::RecordsetType::ForwardOnly, sql.params);
    for (; !rs.Eof(); rs.MoveNext()) {
        // A Null account key is skipped rather than read as account 0.
        if (!rs.Field(0).isNull()) {
            used.insert(NzLong(rs.Field(0), 0));
        }
    }
    rs.Close();

    // The marks are gathered first and written after tl is closed, so no UPDATE runs while the
    // recordset over tl is open.
    std::vector<std::pair<int32_t, bool>> marks;
    db::Recordset tl = database.OpenRecordset(
        QStringLiteral("SELECT tlID, tlAlkusaldo, tlLoppusaldo FROM tl"), db::RecordsetType::ForwardOnly);
    for (; !tl.Eof(); tl.MoveNext()) {
        const int32_t key = NzLong(tl.Field(0), 0);
        // Example: opening 0, closing 0 and no entry of the mode give False; a nonzero balance
        // alone, or a single entry, gives True.
        const bool print = !NzCurrency(tl.Field(1), db::Currency()).isZero() ||
                           !NzCurrency(tl.Field(2), db::Currency()).isZero() || used.contains(key);
        marks.emplace_back(key, print);
    }
    tl.Close();
    for (const auto& [key, print] : marks) {
        database.Execute(QStringLiteral("UPDATE tl SET tlPrint = ? WHERE tlID = ?"), {print, key});
    }
}

void DeleteAuxiliaryVouchers(db::Database& database) {
    // Entries are deleted first. In the other order the subquery would find no voucher below 0,
    // and the entries would stay.
    database.Execute(
        QStringLiteral("DELETE FROM vi WHERE vitoID IN (SELECT toID FROM to WHERE toNumero < 0)"));
    database.Execute(QStringLiteral("DELETE FROM to WHERE toNumero < 0"));
}

int32_t BuildLedgerVoucher(db::Database& database, const QDate& start, const VoucherWindowFlags& flags) {
    DeleteAuxiliaryVouchers(database);
    // The recordset is used only to add a row; the new row's key is read before Update.
    db::Recordset voucher =
        database.OpenRecordset(QStringLiteral("SELECT * FROM to WHERE toID < 0"), db::RecordsetType::Dynaset);
    voucher.AddNew();
    const int32_t key = voucher.Field(QStringLiteral("toID")).toLong();
    // Numbered -1, so the next run's DeleteAuxiliaryVouchers removes this voucher and its entries.
    voucher.SetField(QStringLiteral("toNumero"), -1);
    voucher.SetField(QStringLiteral("toPvm"), start.addDays(1));
    voucher.SetField(QStringLiteral("toAvaustosite"), flags.bAvaustosite);
    voucher.SetField(QStringLiteral("toPaatostosite"), flags.bPaatostosite);
    voucher.Update();
    voucher.Close();
    // Amount 0 rather than empty, so that the entries never disturb a balance.
    database.Execute(QStringLiteral("INSERT INTO vi (vitoID, vitlID, viArvo, viAvausvienti, viPaatosvienti) "
                                    "SELECT ?, tlID, 0, ?, ? FROM tl"),
                     {key, flags.bAvausvienti, flags.bPaatosvienti});
    return key;
}

QString LedgerSelectionFormula(const QDate& start, const QDate& end, ReportMode voucherMode) {
    const QString range = QStringLiteral("({to.toPvm} <= ") + SelectionDate(end) +
                          QStringLiteral(" AND {to.toPvm} >= ") + SelectionDate(start) + QStringLiteral(")");
    // The auxiliary clause has no date test, so voucher -1 passes whatever its date. In opening
    // and closing mode it also needs the voucher flag, which BuildLedgerVoucher copied from the
    // window.
    const QString auxiliary = QStringLiteral("({tl.tlID} > 0 AND {to.toNumero} < 0)");
    switch (voucherMode) {
    case ReportMode::Opening:
        // The parenthesis after tlPrint encloses both alternatives, so the print mark limits
        // entries and auxiliary rows alike.
        return QStringLiteral("{tl.tlPrint} = True AND ({vi.viAvausvienti} = True AND ") + range +
               QStringLiteral(" OR ") + auxiliary + QStringLiteral(" AND {to.toAvaustosite} = True)");
    case ReportMode::Closing:
        return QStringLiteral("{tl.tlPrint} = True AND ({vi.viPaatosvienti} = True AND ") + range +
               QStringLiteral(" OR ") + auxiliary + QStringLiteral(" AND {to.toPaatostosite} = True)");
    case ReportMode::Ordinary:
        break;
    }
    // Ordinary mode tests the entry flags, not the voucher flags, so an ordinary entry on any
    // voucher in the range is printed.
    return QStringLiteral(
               "{tl.tlPrint} = True AND (({vi.viAvausvienti} = False AND {vi.viPaatosvienti} = False) AND ") +
           range + QStringLiteral(" OR ") + auxiliary + QStringLiteral(")");
}

QString LedgerTemplateName(bool landscape) {
    return landscape ? QStringLiteral("paakivab.rpt") : QStringLiteral("paakirjb.rpt");
}

QString LedgerTitle(ReportMode voucherMode, const QDate& start, const QDate& end) {
    return ReportTitle(QStringLiteral("Pääkirja"), voucherMode, start, end);
}

QString MissingAccountMessage(int32_t voucherNumber) {
    return QStringLiteral("Tarkista tositteen numero %1 viennit.").arg(voucherNumber);
}

} // namespace kontava
