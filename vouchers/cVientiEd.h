#pragma once
// One entry of the previous period, a row of table viE; the program gives its key.

#include "vouchers/period_records.h"

namespace kontava {

class cVientiEd final : public PeriodEntry {
public:
    cVientiEd() : PeriodEntry(PeriodTables::Previous()) {}
    static const TableSpec& Spec() { return PeriodTables::Previous().entries(); }

    // The key of the entry's previous-period voucher.
    qint32 toEID() const { return voucherKey(); }
    void settoEID(qint32 value) { setVoucherKey(value); }
};

} // namespace kontava
