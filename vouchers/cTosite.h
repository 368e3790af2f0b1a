#pragma once
// One voucher of the current period, a row of table to: its number and date, navigation by mode,
// and its entries.

#include "vouchers/cVienti.h"
#include "vouchers/period_records.h"

namespace kontava {

class cTosite final : public PeriodVoucher {
    Q_OBJECT

public:
    cTosite();
    ~cTosite() override;

    // The next number (the largest number of 0 and above plus one, 1 when none) and the default
    // date (the latest date of those vouchers, dDefaultDate when none); every mode shares the
    // sequence, so the flag changes nothing. Returns the number.
    qint32 SetTositeNumeroJaPaiva(const QDate& dDefaultDate, bool bAvaustositeNumero);

    // A new entry of this voucher, bound to its key, side, flags and description, not stored.
    std::shared_ptr<cVienti> AddNewVienti(const QString& sTyyppi) const;
    // The stored entries of one side, keyed "vi" and the entry's key.
    RecordCollection<cVienti> GetViennit(const QString& sTyyppi) const;

    // Navigation within a mode (the opening and closing flags) over the numbers of 0 and above;
    // first and last look at numbers above 0 only. Nothing found: a placeholder.
    std::shared_ptr<cTosite> GetFirst(bool bAvaus, bool bPaatos) const;
    std::shared_ptr<cTosite> GetPrevious(bool bAvaus, bool bPaatos) const;
    std::shared_ptr<cTosite> GetNext(bool bAvaus, bool bPaatos) const;
    std::shared_ptr<cTosite> GetLast(bool bAvaus, bool bPaatos) const;

    static const TableSpec& Spec();

signals:
    // A stored voucher's number or description was set (also to the same value).
    void NameChanged(qint32 id, const QString& sName);

protected:
    void nameSet() override;
};

} // namespace kontava
