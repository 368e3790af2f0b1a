/*
 * Wraps the current period's vouchers in calls that take the voucher's own name words. Number and
 * date assignment, entry creation and lookup, and navigation all pass to the PeriodVoucher base,
 * typed as cTosite and cVienti. Navigation passes the opening and closing flags on as the mode.
 */
#include "vouchers/cTosite.h"

namespace kontava {

const TableSpec& cTosite::Spec() {
    return PeriodTables::Current().vouchers();
}

cTosite::cTosite() : PeriodVoucher(PeriodTables::Current()) {}

cTosite::~cTosite() = default;

// Only a stored voucher (nonzero key) emits NameChanged, so a voucher that was never saved stays
// silent.
void cTosite::nameSet() {
    if (id() != 0) {
        emit NameChanged(id(), Selite());
    }
}

// The opening flag is ignored, so opening vouchers take their number from the same sequence as any
// other.
qint32 cTosite::SetTositeNumeroJaPaiva(const QDate& dDefaultDate, bool /*bAvaustositeNumero*/) {
    return setNextNumberAndDate(dDefaultDate);
}

std::shared_ptr<cVienti> cTosite::AddNewVienti(const QString& sTyyppi) const {
    return newEntry<cVienti>(sTyyppi);
}

RecordCollection<cVienti> cTosite::GetViennit(const QString& sTyyppi) const {
    return entries<cVienti>(sTyyppi);
}

// Each of the four steps packs both flags into a Mode, so a step stays among vouchers of that
// mode.
std::shared_ptr<cTosite> cTosite::GetFirst(bool bAvaus, bool bPaatos) const {
    return step<cTosite>(Step::First, Mode{bAvaus, bPaatos});
}

std::shared_ptr<cTosite> cTosite::GetLast(bool bAvaus, bool bPaatos) const {
    return step<cTosite>(Step::Last, Mode{bAvaus, bPaatos});
}

std::shared_ptr<cTosite> cTosite::GetPrevious(bool bAvaus, bool bPaatos) const {
    return step<cTosite>(Step::Previous, Mode{bAvaus, bPaatos});
}

std::shared_ptr<cTosite> cTosite::GetNext(bool bAvaus, bool bPaatos) const {
    return step<cTosite>(Step::Next, Mode{bAvaus, bPaatos});
}

} // namespace kontava
