#pragma once
// The three account reports, printed through the program's report control with the destination
// and copies that the print-options dialog left: the account list "tilit.rpt" (table tl), the
// balances "tilisald.rpt" (tlSaldot as the last computation left it) and the ledger "tilitark.rpt"
// (tlTarkastelut as the last fill left it). Each throws report::ReportException when the print
// fails.

#include <QString>

namespace kontava {

namespace report {
class ReportControl;
}

void PrintAccountList(report::ReportControl& control);
void PrintAccountBalances(report::ReportControl& control);
// The rows of tlTarkastelut as the last fill left them; the title names no account.
void PrintAccountLedger(report::ReportControl& control);

} // namespace kontava
