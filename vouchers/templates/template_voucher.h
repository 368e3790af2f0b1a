#pragma once
// A voucher made from a template: the template's description on the voucher and on every entry,
// and one entry per template row, debit rows first.

#include "vouchers/cTosite.h"
#include "vouchers/templates/cTositePohja.h"

namespace kontava {

// Fills a new stored voucher from pohja: its description is set (stored with the voucher's next
// save) and each row becomes a stored entry with the row's account and amount; a row with amount
// 0 and no account makes none. A row whose account no longer exists gives an entry without an
// account, so the voucher shows the row as it is and its check asks for an account.
void FillVoucherFromTemplate(cTosite& voucher, const cTositePohja& pohja);

} // namespace kontava
