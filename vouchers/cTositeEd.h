#pragma once
// One voucher of the previous period, a row of table toE; the program gives its key. Only the
// profit booking writes such vouchers through this class.

#include "vouchers/cVientiEd.h"
#include "vouchers/period_records.h"

namespace kontava {

class cTositeEd final : public PeriodVoucher {
    Q_OBJECT

public:
    cTositeEd();
    ~cTositeEd() override;

    // The largest number of all rows plus one (1 when none) and the latest date of all rows
    // (dDefaultDate when none). Returns the number.
    qint32 SetTositeNumeroJaPaiva(const QDate& dDefaultDate);

    std::shared_ptr<cVientiEd> AddNewVienti(const QString& sTyyppi) const;
    RecordCollection<cVientiEd> GetViennit(const QString& sTyyppi) const;

    // Navigation by number, whatever the mode, over the numbers of 0 and above; first and last
    // of a placeholder are placeholders too.
    std::shared_ptr<cTositeEd> GetFirst() const;
    std::shared_ptr<cTositeEd> GetPrevious() const;
    std::shared_ptr<cTositeEd> GetNext() const;
    std::shared_ptr<cTositeEd> GetLast() const;

    static const TableSpec& Spec();
};

} // namespace kontava
