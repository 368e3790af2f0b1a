#include "vouchers/templates/cTositeTarkistus.h"

#include "db/database.h"
#include "db/transaction.h"
#include "entries/entry_sums.h"
#include "shell/dbc.h"
#include "shell/field_values.h"
#include "shell/settings.h"
#include "vouchers/out_of_period.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <set>

namespace kontava {

namespace {

enum class Kind { Date, Balance, Account };

// What a finding tells of its voucher.
struct Voucher {
    qint32 id = 0;
    qint32 number = 0;
    QDate date = QDate(1899, 12, 30); // the day the old date serials counted from, for no date
    QString description;
    bool opening = false;
    bool closing = false;
};

// Takes each finding with the voucher it was found on.
using Sink = std::function<void(const Voucher&, Kind)>;

// The voucher columns every finding reads, from table to under the alias t, in voucherOf's order.
const QString kVoucherColumns =
    QStringLiteral("t.toID, t.toNumero, t.toPvm, t.toSelite, t.toAvaustosite, t.toPaatostosite");

Voucher voucherOf(const db::Recordset& rs) {
    Voucher v;
    v.id = NzLong(rs.Field(0), 0);
    v.number = NzLong(rs.Field(1), 0);
    v.date = NzDate(rs.Field(2), v.date);
    v.description = NzString(rs.Field(3), QString());
    v.opening = NzBool(rs.Field(4), false);
    v.closing = NzBool(rs.Field(5), false);
    return v;
}

cTositeTarkistusVirhe finding(const Voucher& v, Kind kind) {
    cTositeTarkistusVirhe f;
    f.ToId = v.id;
    f.Numero = v.number;
    f.Avaustosite = v.opening;
    f.Paatostosite = v.closing;
    f.Paiva = v.date;
    f.Selite = v.description;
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
    for (const VoucherOutsidePeriod& outside :
         VouchersOutsidePeriod(db, Settings().PeriodStart, Settings().PeriodEnd)) {
        // The check reports the numbered vouchers that are not automatic.
        if (!outside.number || outside.automatic) {
            continue;
        }
        Voucher v;
        v.id = outside.id;
        v.number = *outside.number;
        if (outside.date.isValid()) {
            v.date = outside.date;
        }
        v.description = outside.description;
        v.opening = outside.opening;
        v.closing = outside.closing;
        if (!outside.date.isValid()) {
            found(v, Kind::Date);
            continue;
        }
        if (outside.beforeStart) {
            found(v, Kind::Date);
        }
        if (outside.afterEnd) {
            found(v, Kind::Date);
        }
    }
}

// The keys of the vouchers of a period whose entries do not balance: every entry counts, only the
// sides "D" and "K" exactly (a "d" counts in neither total); a difference of at most 0.0001 passes.
std::set<qint32> unbalancedVouchers(db::Database& db, BookPeriod period) {
    EntrySelection which;
    which.period = period;
    std::set<qint32> unbalanced;
    for (const auto& [voucher, sums] : SumEntriesByVoucher(db, which)) {
        const qint64 difference = sums.difference().ticks();
        if (difference > 1 || difference < -1) {
            unbalanced.insert(voucher);
        }
    }
    return unbalanced;
}

void balanceFindings(db::Database& db, const Sink& found) {
    const std::set<qint32> unbalanced = unbalancedVouchers(db, BookPeriod::Current);
    if (unbalanced.empty()) {
        return;
    }
    db::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT %1 FROM to AS t WHERE t.toNumero >= 0 AND "
                                                       "+t.toAutomaatti = False ORDER BY t.toID")
                                            .arg(kVoucherColumns),
                                        db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        if (unbalanced.count(NzLong(rs.Field(0), 0))) {
            found(voucherOf(rs), Kind::Balance);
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
        found(voucherOf(rs), Kind::Account);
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

// A Long of the book as stored, nothing for Null or a value of another type or beyond a Long's
// range (which only damage leaves).
std::optional<qint32> storedLong(const db::Value& value) {
    if (value.kind() != db::Value::Kind::Integer) {
        return std::nullopt;
    }
    const qint64 n = value.toInt64();
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) {
        return std::nullopt;
    }
    return qint32(n);
}

// One period of a repaired book checked as the start-up tells it, in the tables of the current
// period (to, vi) or of the previous one (toE, viE).
PeriodLosses periodLosses(db::Database& book, BookPeriod period) {
    const bool previous = period == BookPeriod::Previous;
    const QString to = QString::fromLatin1(previous ? "toE" : "to");
    const QString vi = QString::fromLatin1(previous ? "viE" : "vi");
    // "%1" the voucher table, "%2" the entry table; their columns are the prefix and a word.
    const auto sql = [&](const char* text) {
        return QString::fromLatin1(text).replace(QLatin1String("%1"), to).replace(QLatin1String("%2"), vi);
    };
    // A voucher by its number, or by its date or key when it has none; nothing for a number below
    // 0 or one no voucher can have (told as a damaged row).
    const auto named = [](const db::Recordset& rs) -> std::optional<NamedVoucher> {
        const db::Value numero = rs.Field(1);
        const std::optional<qint32> number = storedLong(numero);
        if (!numero.isNull() && (!number || *number < 0)) {
            return std::nullopt;
        }
        return NamedVoucher{number, NzDate(rs.Field(2), QDate()), rs.Field(0).toInt64()};
    };
    // Numbered vouchers by number, those without one after them by date.
    const auto inOrder = [](std::vector<NamedVoucher>& vouchers) {
        std::stable_sort(vouchers.begin(), vouchers.end(), [](const NamedVoucher& a, const NamedVoucher& b) {
            if (a.number.has_value() != b.number.has_value()) {
                return a.number.has_value();
            }
            if (a.number != b.number) {
                return a.number < b.number;
            }
            if (a.date.isValid() != b.date.isValid()) {
                return a.date.isValid();
            }
            return a.date != b.date ? a.date < b.date : a.key < b.key;
        });
    };
    PeriodLosses losses;

    // As the voucher check's balance finding, vouchers without a number included: those that are
    // not automatic.
    if (const std::set<qint32> unbalanced = unbalancedVouchers(book, period); !unbalanced.empty()) {
        db::Recordset rs = book.OpenRecordset(
            sql("SELECT %1ID, %1Numero, %1Pvm FROM [%1] WHERE (%1Numero >= 0 OR %1Numero IS NULL) AND "
                "%1Automaatti = False ORDER BY %1ID"),
            db::RecordsetType::ForwardOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto voucher = named(rs);
            if (voucher && unbalanced.count(NzLong(rs.Field(0), 0))) {
                losses.unbalanced.push_back(*voucher);
            }
        }
        rs.Close();
        inOrder(losses.unbalanced);
    }

    db::Recordset rs = book.OpenRecordset(
        sql("SELECT t.%1ID, t.%1Numero, t.%1Pvm FROM [%1] AS t WHERE (t.%1Numero >= 0 OR t.%1Numero IS NULL) "
            "AND NOT EXISTS (SELECT * FROM [%2] WHERE %2toID = t.%1ID) ORDER BY t.%1ID"),
        db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        if (const auto voucher = named(rs)) {
            losses.withoutEntries.push_back(*voucher);
        }
    }
    rs.Close();
    inOrder(losses.withoutEntries);

    // Entries whose voucher the repair lost: the check would delete them without a word.
    std::set<qint32> vouchers;
    std::set<qint32> accounts;
    db::Recordset entries = book.OpenRecordset(
        sql("SELECT e.%2toID, e.%2Tyyppi, e.%2Arvo, tl.tlNumero FROM [%2] AS e LEFT JOIN tl ON e.%2tlID = "
            "tl.tlID WHERE e.%2toID IS NULL OR e.%2toID NOT IN (SELECT %1ID FROM [%1])"),
        db::RecordsetType::ForwardOnly);
    for (; !entries.Eof(); entries.MoveNext()) {
        ++losses.entriesWithoutVoucher;
        if (const auto key = storedLong(entries.Field(0))) {
            vouchers.insert(*key);
        }
        if (const auto account = storedLong(entries.Field(3))) {
            accounts.insert(*account);
        }
        const db::Currency amount = NzCurrency(entries.Field(2), db::Currency());
        switch (SideOf(entries.Field(1), SideRule::Exact)) {
        case EntrySide::Debit:
            losses.debitOfThoseEntries = losses.debitOfThoseEntries + amount;
            break;
        case EntrySide::Credit:
            losses.creditOfThoseEntries = losses.creditOfThoseEntries + amount;
            break;
        case EntrySide::Neither:
            break;
        }
    }
    entries.Close();
    losses.missingVouchers.assign(vouchers.begin(), vouchers.end());
    losses.accountsOfThoseEntries.assign(accounts.begin(), accounts.end());

    // Rows salvaged from a damaged page that no stored voucher can be: a voucher may lack a number
    // (the older window stores one so) or a date, but its key is a Long above 0, its number a Long
    // and its date a date.
    db::Recordset odd = book.OpenRecordset(sql("SELECT %1ID, %1Numero, %1Pvm FROM [%1] ORDER BY %1ID"),
                                           db::RecordsetType::ForwardOnly);
    for (; !odd.Eof(); odd.MoveNext()) {
        const db::Value key = odd.Field(0);
        const db::Value numero = odd.Field(1);
        const db::Value date = odd.Field(2);
        const auto goodKey = storedLong(key);
        const bool damaged = !goodKey || *goodKey <= 0 || (!numero.isNull() && !storedLong(numero)) ||
                             (!date.isNull() && date.kind() != db::Value::Kind::Date &&
                              date.kind() != db::Value::Kind::DateTime);
        if (damaged) {
            losses.impossibleVouchers.push_back(key.toInt64());
        }
    }
    odd.Close();
    return losses;
}

} // namespace

RepairLosses CheckRepairedBook(db::Database& book) {
    return {periodLosses(book, BookPeriod::Current), periodLosses(book, BookPeriod::Previous)};
}

std::vector<cTositeTarkistusVirhe> cTositeTarkistus::TarkistaTositteet() {
    std::vector<cTositeTarkistusVirhe> findings;
    check([&findings](const Voucher& v, Kind kind) { findings.push_back(finding(v, kind)); });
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
    check([&count](const Voucher&, Kind) { ++count; });
    return count;
}

} // namespace kontava
