/*
 * Runs the shared journal and ledger roads with the real modal dialogs opened over the given
 * parent and the program's main report control, so that the voucher windows only pass their hooks.
 */
#include "vouchers/journal/ui/journal_commands.h"

#include "platform/report/report_control.h"
#include "shell/report_access.h"
#include "shell/reportdialogs/frmDates.h"
#include "shell/reportdialogs/frmTulostus.h"

#include <memory>

namespace kontava {
namespace {

report::ReportControl& bookControl() {
    return MainReportControl();
}

} // namespace

void PrintJournal(const VoucherWindowHooks& window, QWidget* parent) {
    // The road's end is dropped: refusals and failures are told to the user by the road itself.
    RunJournalCommand(
        window, {[parent] { frmDates2::ShowModal(parent); }, [parent] { frmTulostus::ShowModal(parent); }},
        bookControl());
}

void PrintGeneralLedger(const VoucherWindowHooks& window, QWidget* parent) {
    RunLedgerCommand(
        window, {[parent] { frmDates3::ShowModal(parent); }, [parent] { frmTulostus::ShowModal(parent); }},
        bookControl());
}

} // namespace kontava
