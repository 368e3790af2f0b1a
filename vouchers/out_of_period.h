#pragma once
// Which vouchers of the current period lie outside the fiscal period: read once here for the
// voucher check, which reports them, and the period change, which refuses to move them on (their
// entries would count in no statement of either period).

#include "db/database.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kontava {

struct VoucherOutsidePeriod {
    qint32 id = 0;
    std::optional<qint32> number; // none when the voucher has no number
    QDate date;                   // not valid when the voucher has no date
    QString description;
    bool opening = false;
    bool closing = false;
    bool automatic = false;
    bool beforeStart = false;
    bool afterEnd = false; // both, when the period ends before it starts
};

// The vouchers of table to numbered 0 or above, or without a number, that have no date or are
// dated on a day before start or after end (both days belong to the period; the time of day
// plays no part), in key order. Those numbered below 0 (the helpers of the general-ledger print
// and of the profit booking) are never among them. A bound that is not a valid date tests nothing.
std::vector<VoucherOutsidePeriod> VouchersOutsidePeriod(db::Database& book, const QDate& start,
                                                        const QDate& end);

} // namespace kontava
