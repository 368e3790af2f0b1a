#include "vouchers/templates/cTositeTarkistus.h"

#include "db/database.h"
#include "db/transaction.h"
#include "entries/entry_sums.h"
#include "shell/dbc.h"
#include "shell/field_values.h"
#include "shell/settings.h"

#include <functional>
#include <set>

namespace kontava {

namespace {

enum class Kind { Date, Balance, Account };

// Takes each finding with the row it was found on.
using Sink = std::function<void(const db::Recordset&, Kind)>;

// The voucher columns every finding reads, from table to under the alias t.
const QString kVoucherColumns =
    QStringLiteral("t.toID, t.toNumero, t.toPvm, t.toSelite, t.toAvaustosite, t.toPaatostosite");

cTositeTarkistusVirhe finding(const db::Recordset& rs, Kind kind) {
    cTositeTarkistusVirhe f;
    f.ToId = NzLong(rs.Field(QStringLiteral("toID")), 0);
    f.Numero = NzLong(rs.Field(QStringLiteral("toNumero")), 0);
    f.Avaustosite = NzBool(rs.Field(QStringLiteral("toAvaustosite")), false);
    f.Paatostosite = NzBool(rs.Field(QStringLiteral("toPaatostosite")), false);
    f.Paiva = NzDate(rs.Field(QStringLiteral("toPvm")), QDate(1899, 12, 30));
    f.Selite = NzString(rs.Field(QStringLiteral("toSelite")), QString());
    const QString number = QString::number(f.Numero);
    switch (kind) {
    case Kind::Date:
        f.VirheTeksti =
            QStringLiteral("Tositteen no: ") + number + QStringLiteral(" päivä ei kuulu tilikauteen.");
        break;
    case Kind::Balance:
        f.VirheTeksti =
            QStringLiteral("Tositteen no: ") + number + QStringLiteral(" debet ja kredit saldo ei täsmää.");
        break;
    case Kind::Account:
        f.VirheTeksti =
            QStringLiteral("Jokin tilivalinta puuttuu tositteelta no: ") + number + QLatin1Char('.');
        break;
    }
    return f;
}

void dateFindings(db::Database& db, const Sink& found) {
    const QDate start = Settings().PeriodStart;
    const QDate end = Settings().PeriodEnd;
    // Days count, not times: a date of the last day with a time of day still lies in the period.
    // Only the suspects come back; the bounds are tested again below, each on its own, as a
    // voucher can fail both when the period's end lies before its start.
    QStringList outside{QStringLiteral("t.toPvm IS NULL")};
    if (start.isValid()) {
        outside << QStringLiteral("t.toPvm < ") + SqlDateLiteral(start);
    }
    if (end.isValid()) {
        outside << QStringLiteral("t.toPvm >= ") + SqlDateLiteral(end.addDays(1));
    }
    // The suspects are few: the unary pluses leave the planner the date index alone, instead of a
    // pass over every voucher through the number or the automatic flag or in key order.
    db::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT %1 FROM to AS t WHERE +t.toNumero >= 0 AND "
                                                       "+t.toAutomaatti = False AND (%2) ORDER BY +t.toID")
                                            .arg(kVoucherColumns, outside.join(QStringLiteral(" OR "))),
                                        db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        const db::Value value = rs.Field(QStringLiteral("toPvm"));
        if (value.isNull()) {
            found(rs, Kind::Date);
            continue;
        }
        const QDate day = NzDate(value, QDate());
        if (!day.isValid()) {
            found(rs, Kind::Date);
            continue;
        }
        if (start.isValid() && day < start) {
            found(rs, Kind::Date);
        }
        if (end.isValid() && day > end) {
            found(rs, Kind::Date);
        }
    }
    rs.Close();
}

void balanceFindings(db::Database& db, const Sink& found) {
    // Every entry counts, only the sides "D" and "K" exactly (a "d" counts in neither total); a
    // difference of at most 0.0001 passes.
    std::set<qint32> unbalanced;
    for (const auto& [voucher, sums] : SumEntriesByVoucher(db, EntrySelection{})) {
        const qint64 difference = sums.difference().ticks();
        if (difference > 1 || difference < -1) {
            unbalanced.insert(voucher);
        }
    }
    if (unbalanced.empty()) {
        return;
    }
    db::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT %1 FROM to AS t WHERE t.toNumero >= 0 AND "
                                                       "+t.toAutomaatti = False ORDER BY t.toID")
                                            .arg(kVoucherColumns),
                                        db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        if (unbalanced.count(NzLong(rs.Field(0), 0))) {
            found(rs, Kind::Balance);
        }
    }
    rs.Close();
}

void accountFindings(db::Database& db, const Sink& found) {
    // One finding per entry whose account is missing (account 0 and none included), automatic
    // vouchers too. The missing accounts are found once per account used, not once per entry.
    db::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT %1 FROM vi INNER JOIN to AS t ON vi.vitoID = t.toID WHERE t.toNumero >= 0 AND "
                       "(vi.vitlID IS NULL OR vi.vitlID IN (SELECT vitlID FROM vi GROUP BY vitlID HAVING NOT "
                       "EXISTS (SELECT * FROM tl WHERE vitlID = tl.tlID))) ORDER BY vi.viID")
            .arg(kVoucherColumns),
        db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        found(rs, Kind::Account);
    }
    rs.Close();
}

// Deletes the orphan entries, then hands every finding to sink.
void check(const Sink& sink) {
    db::Database db = SharedDBC().AvaaDB();
    {
        // Both periods' stray entries go together or not at all. Their voucher keys are found in
        // the key index alone (a voucher's key is never Null), and only their rows are touched.
        db::Transaction transaction(db);
        db.Execute(
            QStringLiteral("DELETE FROM vi WHERE vitoID IS NULL OR vitoID IN (SELECT vitoID FROM vi WHERE "
                           "vitoID NOT IN (SELECT toID FROM to))"));
        db.Execute(
            QStringLiteral("DELETE FROM viE WHERE viEtoID IS NULL OR viEtoID IN (SELECT viEtoID FROM viE "
                           "WHERE viEtoID NOT IN (SELECT toEID FROM toE))"));
        transaction.commit();
    }
    dateFindings(db, sink);
    balanceFindings(db, sink);
    accountFindings(db, sink);
}

} // namespace

RepairLosses CheckRepairedBook(db::Database& book) {
    RepairLosses losses;
    const auto number = [](const db::Recordset& rs) {
        return NzLong(rs.Field(QStringLiteral("toNumero")), 0);
    };
    balanceFindings(book, [&](const db::Recordset& rs, Kind) { losses.unbalanced.push_back(number(rs)); });
    db::Recordset rs =
        book.OpenRecordset(QStringLiteral("SELECT %1 FROM to AS t WHERE t.toNumero >= 0 AND NOT "
                                          "EXISTS (SELECT * FROM vi WHERE vi.vitoID = t.toID) "
                                          "ORDER BY t.toNumero, t.toID")
                               .arg(kVoucherColumns),
                           db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        losses.withoutEntries.push_back(number(rs));
    }
    rs.Close();

    // Entries whose voucher the repair lost: the check would delete them without a word.
    std::set<qint32> vouchers;
    std::set<qint32> accounts;
    db::Recordset entries = book.OpenRecordset(
        QStringLiteral(
            "SELECT vi.vitoID, vi.viTyyppi, vi.viArvo, tl.tlNumero FROM vi LEFT JOIN tl ON "
            "vi.vitlID = tl.tlID WHERE vi.vitoID IS NULL OR vi.vitoID NOT IN (SELECT toID FROM to)"),
        db::RecordsetType::ForwardOnly);
    for (; !entries.Eof(); entries.MoveNext()) {
        ++losses.entriesWithoutVoucher;
        vouchers.insert(NzLong(entries.Field(QStringLiteral("vitoID")), 0));
        if (const db::Value account = entries.Field(QStringLiteral("tlNumero")); !account.isNull()) {
            accounts.insert(NzLong(account, 0));
        }
        const QString side = NzString(entries.Field(QStringLiteral("viTyyppi")), QString());
        const db::Currency amount = NzCurrency(entries.Field(QStringLiteral("viArvo")), db::Currency());
        if (side == QLatin1String("D")) {
            losses.debitOfThoseEntries = losses.debitOfThoseEntries + amount;
        } else if (side == QLatin1String("K")) {
            losses.creditOfThoseEntries = losses.creditOfThoseEntries + amount;
        }
    }
    entries.Close();
    losses.missingVouchers.assign(vouchers.begin(), vouchers.end());
    losses.accountsOfThoseEntries.assign(accounts.begin(), accounts.end());

    // Rows salvaged from a damaged page that no voucher can be.
    db::Recordset odd = book.OpenRecordset(
        QStringLiteral(
            "SELECT toID FROM to WHERE toID <= 0 OR toNumero IS NULL OR toPvm IS NULL ORDER BY toID"),
        db::RecordsetType::ForwardOnly);
    for (; !odd.Eof(); odd.MoveNext()) {
        losses.impossibleVouchers.push_back(NzLong(odd.Field(QStringLiteral("toID")), 0));
    }
    odd.Close();
    return losses;
}

std::vector<cTositeTarkistusVirhe> cTositeTarkistus::TarkistaTositteet() {
    std::vector<cTositeTarkistusVirhe> findings;
    check([&findings](const db::Recordset& rs, Kind kind) { findings.push_back(finding(rs, kind)); });
    return findings;
}

QString VoucherCheckLine(const cTositeTarkistusVirhe& finding) {
    if (finding.Paatostosite) {
        return QStringLiteral("Tarkista päätöstosite: ") + finding.VirheTeksti;
    }
    if (finding.Avaustosite) {
        return QStringLiteral("Tarkista avaustosite: ") + finding.VirheTeksti;
    }
    return finding.VirheTeksti;
}

qsizetype CountVoucherFindings() {
    // The same check, counted without making the findings.
    qsizetype count = 0;
    check([&count](const db::Recordset&, Kind) { ++count; });
    return count;
}

} // namespace kontava
