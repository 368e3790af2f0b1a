#pragma once
// One entry of the current period: a debit or credit line of a voucher, a row of table vi.

#include "vouchers/period_records.h"

namespace kontava {

class cVienti final : public PeriodEntry {
public:
    cVienti() : PeriodEntry(PeriodTables::Current()) {}
    static const TableSpec& Spec() { return PeriodTables::Current().entries(); }

    qint32 ToId() const { return voucherKey(); }
    void setToId(qint32 value) { setVoucherKey(value); }
};

} // namespace kontava
