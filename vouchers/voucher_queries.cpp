/*
 * Runs the voucher windows' reads against the book. Each function opens a recordset, reads what it
 * needs and closes it, so no state is kept between calls. VoucherListSql picks the vouchers of one
 * mode, and VoucherListLines narrows that SQL to three columns to build the lines for the list
 * model. The account totals hand SumEntries a selection that leaves out one voucher.
 */
#include "vouchers/voucher_queries.h"

#include "db/database.h"
#include "entries/entry_sums.h"
#include "shell/dbc.h"
#include "shell/field_values.h"

#include <QStringBuilder>
#include <algorithm>
#include <limits>

namespace kontava {

qint16 MaxLkmViennitPerTosite(qint16 atLeast) {
    db::Database db = SharedDBC().AvaaDB();
    // Only a voucher with more than atLeast entries in all can have more on one side: those few
    // are found from the voucher-key index alone, and only their sides are counted.
    QString sql =
        QStringLiteral("SELECT MAX(n) AS suurin FROM (SELECT COUNT(vi.viID) AS n FROM vi INNER JOIN to ON "
                       "vi.vitoID = to.toID WHERE (vi.viTyyppi = ? OR vi.viTyyppi = ?)%1 GROUP BY "
                       "vi.vitoID, vi.viTyyppi)");
    db::Params params{QString(kDebitSide), QString(kCreditSide)};
    // With atLeast 0 the %1 placeholder is blanked, so every voucher is counted. Otherwise only
    // vouchers with more than atLeast entries in all are grouped by side.
    if (atLeast > 0) {
        sql = sql.arg(
            QStringLiteral(" AND vi.vitoID IN (SELECT vitoID FROM vi GROUP BY vitoID HAVING COUNT(*) > ?)"));
        params.append(db::Value(qint32(atLeast)));
    } else {
        sql = sql.arg(QString());
    }
    db::Recordset rs = db.OpenRecordset(sql, db::RecordsetType::Snapshot, params);
    qint32 largest = 0;
    if (!rs.Eof()) {
        largest = NzLong(rs.Field(QStringLiteral("suurin")), 0);
    }
    rs.Close();
    // The clamp keeps the result between atLeast and the qint16 maximum. For example, with atLeast
    // 5 and a voucher of three debits and three credits, the query yields 3 and the function
    // returns 5.
    return static_cast<qint16>(std::clamp<qint32>(largest, atLeast, std::numeric_limits<qint16>::max()));
}

bool IsLastVoucherNumber(qint32 number) {
    db::Database db = SharedDBC().AvaaDB();
    db::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT MAX(toNumero) FROM to"), db::RecordsetType::Snapshot);
    if (rs.Eof()) {
        return true;
    }
    // The MAX column has no alias and is read under the name Expr1000; a NULL maximum reads as -1.
    const bool last = NzLong(rs.Field(QStringLiteral("Expr1000")), -1) == number;
    rs.Close();
    return last;
}

QString VoucherListSql(bool bAvaustosite, bool bPaatostosite) {
    QString condition;
    if (bAvaustosite) {
        condition = QStringLiteral("WHERE toAvaustosite = True AND toNumero >= 0");
    } else if (bPaatostosite) {
        condition = QStringLiteral("WHERE toPaatostosite = True AND toNumero >= 0");
    } else {
        condition =
            QStringLiteral("WHERE toAvaustosite = False AND toPaatostosite = False AND toNumero >= 0");
    }
    return QStringLiteral("SELECT * FROM to ") + condition + QStringLiteral(" ORDER BY toNumero");
}

QList<VoucherListLine> VoucherListLines(bool bAvaustosite, bool bPaatostosite) {
    QList<VoucherListLine> lines;
    db::Database db = SharedDBC().AvaaDB();
    // Only the three columns shown, read by position: the list of a large book is read row by row.
    QString sql = VoucherListSql(bAvaustosite, bPaatostosite);
    // The replace keeps the mode condition and the number order of VoucherListSql, and works only
    // while that SQL begins with this exact text.
    sql.replace(QStringLiteral("SELECT * FROM"), QStringLiteral("SELECT toID, toNumero, toSelite FROM"));
    db::Recordset rs = db.OpenRecordset(sql, db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        // Built in one allocation: a hundred thousand lines are made at every opening.
        lines.append({NzLong(rs.Field(0), 0), QString::number(NzLong(rs.Field(1), 0)) % QLatin1Char(' ') %
                                                  NzString(rs.Field(2), QString())});
    }
    rs.Close();
    return lines;
}

SideSums AccountTotalsExcept(qint32 accountId, qint32 voucherId) {
    db::Database book = SharedDBC().AvaaDB();
    return AccountTotalsExcept(book, accountId, voucherId);
}

SideSums AccountTotalsExcept(db::Database& book, qint32 accountId, qint32 voucherId) {
    EntrySelection which;
    which.account = accountId;
    which.exceptVoucher = voucherId;
    which.withVoucherOnly = true;
    return SumEntries(book, which);
}

bool VoucherExists(db::Database& book, qint32 voucherKey) {
    db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT toID FROM to WHERE toID = ?"),
                                          db::RecordsetType::Snapshot, {voucherKey});
    const bool exists = !rs.Eof();
    rs.Close();
    return exists;
}

} // namespace kontava
