#include "vouchers/out_of_period.h"

#include "shell/field_values.h"

#include <QStringList>

namespace kontava {

std::vector<VoucherOutsidePeriod> VouchersOutsidePeriod(db::Database& book, const QDate& start,
                                                        const QDate& end) {
    // Only the suspects come back; the bounds are tested again below, each on its own, as a
    // voucher can fail both when the period's end lies before its start. Days count, not times: a
    // date of the last day with a time of day still lies in the period.
    QStringList outside{QStringLiteral("toPvm IS NULL")};
    if (start.isValid()) {
        outside << QStringLiteral("toPvm < ") + SqlDateLiteral(start);
    }
    if (end.isValid()) {
        outside << QStringLiteral("toPvm >= ") + SqlDateLiteral(end.addDays(1));
    }
    // The suspects are few: the unary pluses leave the planner the date index alone, instead of a
    // pass over every voucher through the number or in key order.
    db::Recordset rs = book.OpenRecordset(
        QStringLiteral("SELECT toID, toNumero, toPvm, toSelite, toAvaustosite, toPaatostosite, toAutomaatti "
                       "FROM to WHERE (+toNumero >= 0 OR +toNumero IS NULL) AND (%1) ORDER BY +toID")
            .arg(outside.join(QStringLiteral(" OR "))),
        db::RecordsetType::ForwardOnly);
    std::vector<VoucherOutsidePeriod> found;
    for (; !rs.Eof(); rs.MoveNext()) {
        VoucherOutsidePeriod v;
        v.id = NzLong(rs.Field(0), 0);
        if (const db::Value number = rs.Field(1); !number.isNull()) {
            v.number = NzLong(number, 0);
        }
        // A stored text that is no date counts as none.
        v.date = NzDate(rs.Field(2), QDate());
        v.description = NzString(rs.Field(3), QString());
        v.opening = NzBool(rs.Field(4), false);
        v.closing = NzBool(rs.Field(5), false);
        v.automatic = NzBool(rs.Field(6), false);
        if (v.date.isValid()) {
            v.beforeStart = start.isValid() && v.date < start;
            v.afterEnd = end.isValid() && v.date > end;
            if (!v.beforeStart && !v.afterEnd) {
                continue;
            }
        }
        found.push_back(std::move(v));
    }
    rs.Close();
    return found;
}

} // namespace kontava
