#include "accounts/account_views.h"

#include "accounts/cTilienSaldo.h"
#include "db/database.h"
#include "db/transaction.h"
#include "shell/dbc.h"
#include "shell/helpers.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

namespace kontava {

namespace {

// Sums of an amount column in SQL stay exact: each stored amount is taken as a whole number of
// ten-thousandths before the sum, so no floating-point addition ever touches money.
QString exactSum(const QString& column) {
    return QStringLiteral("SUM(CAST(ROUND(%1 * 10000) AS INTEGER))").arg(column);
}

db::Currency ticks(const db::Value& value) {
    return value.isNull() ? db::Currency() : db::Currency::fromTicks(value.toInt64());
}

// The book's comparisons of text ignore letter case, so the side is grouped by its bytes (hex)
// and told apart here exactly: a lower-case d is no debit.
enum class Side { Debit, Credit, Other };
Side sideOf(const QString& side) {
    if (side == QLatin1String("D")) {
        return Side::Debit;
    }
    if (side == QLatin1String("K")) {
        return Side::Credit;
    }
    return Side::Other;
}
Side sideOfHex(const QString& hex) {
    if (hex == QLatin1String("44")) {
        return Side::Debit;
    }
    if (hex == QLatin1String("4B")) {
        return Side::Credit;
    }
    return Side::Other;
}

// A work table is emptied and refilled in one transaction, so a failure leaves it as it was. The
// rows go in a few hundred to one INSERT: each statement through the layer costs more than the row.
void rewriteRows(const QString& table, const std::function<void()>& empty, const QStringList& columns,
                 qsizetype rowCount,
                 const std::function<void(qsizetype row, db::Params& params)>& rowValues) {
    constexpr qsizetype kRowsPerStatement = 400;
    db::Database db = SharedDBC().AvaaDB();
    QStringList markers;
    markers.fill(QStringLiteral("?"), columns.size());
    const QString tuple = QLatin1Char('(') + markers.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString head =
        QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    db::Transaction transaction(db);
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
    return text.size() > limit ? text.left(limit) : text;
}

} // namespace

int AccountGroupIndex(qint32 number) {
    if (number >= 1000 && number <= 9999) {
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
    return count.isNull() ? 0 : count.toInt64();
}

bool HasEntries(qint32 accountId) {
    db::Database db = SharedDBC().AvaaDB();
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

Balances CalcBalances() {
    db::Database db = SharedDBC().AvaaDB();

    struct Sums {
        db::Currency debit;
        db::Currency credit;
    };
    QHash<qint32, Sums> sums;
    db::Recordset entries = db.OpenRecordset(
        // Entries whose voucher exists, as a join would give them; the subquery lets the engine scan
        // the entries in storage order instead of through the account index.
        QStringLiteral(
            "SELECT vitlID, hex(viTyyppi) AS Puoli, %1 AS Summa FROM vi "
            "WHERE viAutomaatti = False AND vitoID IN (SELECT toID FROM to) GROUP BY vitlID, hex(viTyyppi)")
            .arg(exactSum(QStringLiteral("viArvo"))),
        db::RecordsetType::ForwardOnly);
    for (; !entries.Eof(); entries.MoveNext()) {
        const Side side = sideOfHex(NzString(entries.Field(1), QString()));
        if (side == Side::Other) {
            continue;
        }
        Sums& s = sums[NzLong(entries.Field(0), 0)];
        (side == Side::Debit ? s.debit : s.credit) += ticks(entries.Field(2));
    }
    entries.Close();

    Balances result;
    db::Recordset accounts =
        db.OpenRecordset(QStringLiteral("SELECT tlID, tlNumero, tlNimi FROM tl ORDER BY tlNumero"),
                         db::RecordsetType::ForwardOnly);
    for (; !accounts.Eof(); accounts.MoveNext()) {
        const Sums s = sums.value(NzLong(accounts.Field(0), 0));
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
            p << db::Value(cut(r.Tili, 255)) << db::Value(r.Debet) << db::Value(r.Kredit)
              << db::Value(r.Erotus);
        });
    return result;
}

Ledger FillLedger(qint32 accountId) {
    Ledger result;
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
        switch (sideOf(NzString(rs.Field(3), QString()))) {
        case Side::Debit:
            row.Debet = amount;
            result.totalDebet += amount;
            break;
        case Side::Credit:
            row.Kredit = amount;
            result.totalKredit += amount;
            break;
        case Side::Other:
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
    db::Recordset rs = SharedDBC().AvaaDB().OpenRecordset(
        QStringLiteral("SELECT toPvm, hex(viTyyppi) AS Puoli, %1 AS Summa FROM vi, to "
                       "WHERE toNumero >= 0 AND toPvm >= ? AND toPvm <= ? AND vitoID = toID AND vitlID = ? "
                       "GROUP BY toPvm, hex(viTyyppi) ORDER BY toPvm")
            .arg(exactSum(QStringLiteral("viArvo"))),
        db::RecordsetType::ForwardOnly, {start, end, accountId});
    db::Currency balance;
    std::optional<QDate> current;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDate day = NzDate(rs.Field(0), QDate());
        if (!current || *current != day) {
            current = day;
            days.push_back({day, {}, {}, {}, balance});
        }
        DailyBalanceRow& row = days.back();
        const db::Currency amount = ticks(rs.Field(2));
        switch (sideOfHex(NzString(rs.Field(1), QString()))) {
        case Side::Debit:
            row.Debet += amount;
            balance += amount;
            break;
        case Side::Credit:
            row.Kredit += amount;
            balance -= amount;
            break;
        case Side::Other:
            break;
        }
        row.Erotus = row.Debet - row.Kredit;
        row.Saldo = balance;
    }
    return days;
}

} // namespace kontava
