/*
 * Wraps the previous period's vouchers for the profit booking, on top of the PeriodVoucher base,
 * typed as cTositeEd and cVientiEd. Navigation passes no mode (std::nullopt), so a step crosses
 * every mode.
 */
#include "vouchers/cTositeEd.h"

namespace kontava {

const TableSpec& cTositeEd::Spec() {
    return PeriodTables::Previous().vouchers();
}

cTositeEd::cTositeEd() : PeriodVoucher(PeriodTables::Previous()) {}

cTositeEd::~cTositeEd() = default;

qint32 cTositeEd::SetTositeNumeroJaPaiva(const QDate& dDefaultDate) {
    return setNextNumberAndDate(dDefaultDate);
}

std::shared_ptr<cVientiEd> cTositeEd::AddNewVienti(const QString& sTyyppi) const {
    return newEntry<cVientiEd>(sTyyppi);
}

RecordCollection<cVientiEd> cTositeEd::GetViennit(const QString& sTyyppi) const {
    return entries<cVientiEd>(sTyyppi);
}

// A placeholder's first and last are placeholders, without stepping; previous and next always
// step, even from a placeholder.
std::shared_ptr<cTositeEd> cTositeEd::GetFirst() const {
    return IsEmpty() ? placeholder<cTositeEd>() : step<cTositeEd>(Step::First, std::nullopt);
}

std::shared_ptr<cTositeEd> cTositeEd::GetLast() const {
    return IsEmpty() ? placeholder<cTositeEd>() : step<cTositeEd>(Step::Last, std::nullopt);
}

std::shared_ptr<cTositeEd> cTositeEd::GetPrevious() const {
    return step<cTositeEd>(Step::Previous, std::nullopt);
}

std::shared_ptr<cTositeEd> cTositeEd::GetNext() const {
    return step<cTositeEd>(Step::Next, std::nullopt);
}

} // namespace kontava
