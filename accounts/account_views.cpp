/*
 * Computes the account views from the book. Group indices, counts and entry checks read tl, vi and
 * viE directly, while the balances and daily balances take their sums from the entry-sum helpers
 * and the ledger reads vi joined with to. The balances and the ledger then go through rewriteRows,
 * which empties their work table through the table class's Tyhjenna and inserts the new rows in
 * batches inside one transaction. RemoveLeadingBlankAccounts works on a database handle passed in
 * and deletes from tl one account at a time.
 */
#include "accounts/account_views.h"

#include "accounts/account_lists.h"
#include "accounts/cTilienSaldo.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/text_cut.h"
#include "db/transaction.h"
#include "entries/entry_sums.h"
#include "shell/dbc.h"
#include "shell/field_values.h"
#include "shell/settings.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>
#include <set>

namespace kontava {

namespace {

// A work table is emptied and refilled in one transaction, so a failure leaves it as it was. The
// rows go in a few hundred to one INSERT: each statement through the layer costs more than the row.
void rewriteRows(const QString& table, const std::function<void()>& empty, const QStringList& columns,
                 qsizetype rowCount,
                 const std::function<void(qsizetype row, db::Params& params)>& rowValues) {
    // With 1000 rows and 400 per statement the loop runs three INSERTs of 400, 400 and 200 tuples;
    // with no rows the table is only emptied.
    constexpr qsizetype kRowsPerStatement = 400;
    db::Database db = SharedDBC().AvaaDB();
    QStringList markers;
    markers.fill(QStringLiteral("?"), columns.size());
    // For four columns the tuple is "(?, ?, ?, ?)"; the values follow in params, columns times
    // rows, in row order.
    const QString tuple = QLatin1Char('(') + markers.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString head =
        QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    db::Transaction transaction(db);
    // Emptying runs after the transaction has begun, so the delete and the inserts stand or fall
    // together.
    empty();
    for (qsizetype first = 0; first < rowCount; first += kRowsPerStatement) {
        const qsizetype count = std::min(kRowsPerStatement, rowCount - first);
        QStringList tuples;
        tuples.fill(tuple, count);
        db::Params params;
        params.reserve(count * columns.size());
        for (qsizetype row = first; row < first + count; ++row) {
            rowValues(row, params);
        }
        db.Execute(head + tuples.join(QStringLiteral(", ")), params);
    }
    transaction.commit();
}

QString cut(const QString& text, qsizetype limit) {
    // Cuts text to at most limit, as db::cutToUnits counts it.
    return db::cutToUnits(text, limit);
}

} // namespace

int AccountGroupIndex(qint32 number) {
    if (number >= 1000 && number <= 9999) {
        // 4520 gives 4 - 1 = 3 and 9999 gives 8; 999 and 10000 both go to group 9.
        return number / 1000 - 1;
    }
    return kOtherAccountsGroup;
}

QString AccountText(qint32 number, const QString& name) {
    return QString::number(number) + QLatin1Char(' ') + name;
}

qint64 AccountCount() {
    db::Recordset rs = SharedDBC().AvaaDB().OpenRecordset(QStringLiteral("SELECT COUNT(tlID) FROM tl"),
                                                          db::RecordsetType::Snapshot);
    if (rs.Eof()) {
        return 0;
    }
    const db::Value count = rs.Field(QStringLiteral("Expr1000"));
    // No row and a Null count both give 0.
    return count.isNull() ? 0 : count.toInt64();
}

bool HasEntries(qint32 accountId) {
    db::Database db = SharedDBC().AvaaDB();
    // Amounts of 0 are ignored here. The current period (vi) is asked first, and a hit there skips
    // viE.
    for (const char* sql : {"SELECT COUNT(viID) AS Lkm FROM vi WHERE viArvo <> 0 AND vitlID = ?",
                            "SELECT COUNT(viEID) AS Lkm FROM viE WHERE viEArvo <> 0 AND viEtlID = ?"}) {
        db::Recordset rs =
            db.OpenRecordset(QString::fromLatin1(sql), db::RecordsetType::Snapshot, {accountId});
        if (!rs.Eof() && NzLong(rs.Field(QStringLiteral("Lkm")), 0) > 0) {
            return true;
        }
    }
    return false;
}

namespace {

// The accounts that the book refers to outside its entries: a statement model row's account list
// or account, a template row, and the balance and profit accounts of the settings.
std::set<qint32> accountsReferredTo(db::Database& book) {
    std::set<qint32> ids;
    db::Recordset rows =
        book.OpenRecordset(QStringLiteral("SELECT mrTilit, mrtlID FROM mr"), db::RecordsetType::ForwardOnly);
    for (; !rows.Eof(); rows.MoveNext()) {
        // A malformed mrTilit adds only its well-formed keys; its error is not looked at.
        for (const qint32 id : ParseAccountList(NzString(rows.Field(0), QString())).ids) {
            ids.insert(id);
        }
        ids.insert(NzLong(rows.Field(1), 0));
    }
    rows.Close();
    db::Recordset templateRows = book.OpenRecordset(QStringLiteral("SELECT DISTINCT viptlID FROM vipPohjat"),
                                                    db::RecordsetType::ForwardOnly);
    for (; !templateRows.Eof(); templateRows.MoveNext()) {
        ids.insert(NzLong(templateRows.Field(0), 0));
    }
    templateRows.Close();
    for (const qint32 id : SettingAccountIDs(book)) {
        ids.insert(id);
    }
    // Key 0 is what a Null mrtlID or viptlID reads as, not an account, so it is dropped.
    ids.erase(0);
    return ids;
}

bool hasAnyEntry(db::Database& book, qint32 id) {
    // Unlike HasEntries, any entry counts here, one with amount 0 too.
    for (const char* sql :
         {"SELECT COUNT(*) FROM vi WHERE vitlID = ?", "SELECT COUNT(*) FROM viE WHERE viEtlID = ?"}) {
        db::Recordset rs = book.OpenRecordset(QString::fromLatin1(sql), db::RecordsetType::Snapshot, {id});
        if (NzLong(rs.Field(0), 0) > 0) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<qint32> RemoveLeadingBlankAccounts(db::Database& book) {
    std::vector<qint32> removed;
    std::optional<std::set<qint32>> referred; // read once a blank account is found
    // The head of the chart is read anew after each deletion, since the account just deleted was
    // the first one.
    for (;;) {
        qint32 id = 0;
        {
            db::Recordset first =
                book.OpenRecordset(QStringLiteral("SELECT tlID, tlNimi FROM tl ORDER BY tlNumero, tlNimi"),
                                   db::RecordsetType::ForwardOnly);
            if (first.Eof()) {
                break;
            }
            const db::Value name = first.Field(1);
            // A Null name or one starting with a blank goes on to the checks. An empty but
            // non-Null name ends the removal, just as a named account does.
            if (!name.isNull() && !name.toString().startsWith(QLatin1Char(' '))) {
                break;
            }
            id = NzLong(first.Field(0), 0);
        }
        // The references are read once and kept, since deleting an account that nothing refers to
        // does not change them.
        if (!referred) {
            try {
                referred = accountsReferredTo(book);
            } catch (const db::DbError&) {
                break; // what cannot be read may refer to any account: none is removed
            }
        }
        // A DbError from the entry check or from the deletion is not caught here.
        if (referred->contains(id) || hasAnyEntry(book, id)) {
            break;
        }
        book.Execute(QStringLiteral("DELETE FROM tl WHERE tlID = ?"), {id});
        removed.push_back(id);
    }
    return removed;
}

Balances CalcBalances() {
    db::Database db = SharedDBC().AvaaDB();

    // Entries whose voucher exists, as a join would give them.
    EntrySelection which;
    which.withVoucherOnly = true;
    which.automaticEntry = false;
    // The sums are read once for all accounts and matched to each account below.
    const AccountSums sums = SumEntriesByAccount(db, which);

    Balances result;
    db::Recordset accounts =
        db.OpenRecordset(QStringLiteral("SELECT tlID, tlNumero, tlNimi FROM tl ORDER BY tlNumero"),
                         db::RecordsetType::ForwardOnly);
    for (; !accounts.Eof(); accounts.MoveNext()) {
        const auto found = sums.accounts.find(NzLong(accounts.Field(0), 0));
        // An account without entries gets zero sums, so every account in tl has a row.
        const SideSums s = found == sums.accounts.end() ? SideSums() : found->second;
        result.rows.push_back(
            {AccountText(NzLong(accounts.Field(1), 0), NzString(accounts.Field(2), QString())), s.debit,
             s.credit, s.debit - s.credit});
        result.totalDebet += s.debit;
        result.totalKredit += s.credit;
    }
    accounts.Close();

    rewriteRows(
        QStringLiteral("tlSaldot"), [] { cTilienSaldot::Tyhjenna(); },
        {QStringLiteral("Tili"), QStringLiteral("Debet"), QStringLiteral("Kredit"), QStringLiteral("Erotus")},
        static_cast<qsizetype>(result.rows.size()),
        [&](qsizetype i, db::Params& p) {
            const BalanceRow& r = result.rows[static_cast<size_t>(i)];
            // The account text is cut to 255, the width of tlSaldot.Tili; the list that is
            // returned keeps it whole.
            p << db::Value(cut(r.Tili, 255)) << db::Value(r.Debet) << db::Value(r.Kredit)
              << db::Value(r.Erotus);
        });
    return result;
}

Ledger FillLedger(qint32 accountId) {
    Ledger result;
    // Account 0 empties tlTarkastelut directly and skips both the query and rewriteRows.
    if (accountId == 0) {
        cTiliTarkastelut::Tyhjenna();
        return result;
    }
    db::Recordset rs = SharedDBC().AvaaDB().OpenRecordset(
        QStringLiteral("SELECT toNumero, toPvm, toSelite, viTyyppi, viArvo FROM vi, to "
                       "WHERE toNumero >= 0 AND vitoID = toID AND vitlID = ? ORDER BY toPvm, toNumero, viID"),
        db::RecordsetType::ForwardOnly, {accountId});
    for (; !rs.Eof(); rs.MoveNext()) {
        LedgerRow row;
        row.Numero = NzLong(rs.Field(0), 0);
        row.Paiva = NzDate(rs.Field(1), QDate());
        row.Selite = NzString(rs.Field(2), QString());
        const db::Currency amount = NzCurrency(rs.Field(4), db::Currency());
        // Only an exact "D" or "K" counts. Any other side leaves both amounts at 0, but the entry
        // still gets a row with a difference of 0.
        switch (SideOf(rs.Field(3), SideRule::Exact)) {
        case EntrySide::Debit:
            row.Debet = amount;
            result.totalDebet += amount;
            break;
        case EntrySide::Credit:
            row.Kredit = amount;
            result.totalKredit += amount;
            break;
        case EntrySide::Neither:
            break;
        }
        row.Erotus = row.Debet - row.Kredit;
        result.rows.push_back(std::move(row));
    }
    rs.Close();

    rewriteRows(
        QStringLiteral("tlTarkastelut"), [] { cTiliTarkastelut::Tyhjenna(); },
        {QStringLiteral("Numero"), QStringLiteral("Paiva"), QStringLiteral("Selite"), QStringLiteral("Debet"),
         QStringLiteral("Kredit"), QStringLiteral("Erotus")},
        static_cast<qsizetype>(result.rows.size()),
        [&](qsizetype i, db::Params& p) {
            const LedgerRow& r = result.rows[static_cast<size_t>(i)];
            // An empty description is stored as one blank; any other is cut to 255.
            const QString description = r.Selite.isEmpty() ? QStringLiteral(" ") : cut(r.Selite, 255);
            p << db::Value(r.Numero) << db::Value(r.Paiva) << db::Value(description) << db::Value(r.Debet)
              << db::Value(r.Kredit) << db::Value(r.Erotus);
        });
    return result;
}

std::vector<DailyBalanceRow> FillDailyBalances(qint32 accountId, const QDate& start, const QDate& end) {
    std::vector<DailyBalanceRow> days;
    if (accountId == 0) {
        return days;
    }
    EntrySelection which;
    which.account = accountId;
    which.numberedVouchersOnly = true;
    which.from = start;
    which.to = end;
    db::Database db = SharedDBC().AvaaDB();
    db::Currency balance;
    // The running balance adds each day's difference in the order SumEntriesByDay gives the days:
    // differences of 100 and -30 give balances of 100 and 70.
    for (const auto& [day, sums] : SumEntriesByDay(db, which)) {
        balance += sums.difference();
        days.push_back({day, sums.debit, sums.credit, sums.difference(), balance});
    }
    return days;
}

} // namespace kontava
