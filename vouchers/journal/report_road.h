#pragma once
// The journal and general-ledger commands of the voucher windows, as one road each that both
// windows run: the window's check and save, the date dialog, the computation, the print-options
// dialog, and the report control prepared and run. The windows pass their flags and their check
// and save; the dialogs come in as calls so that the road runs without windows in tests.
//
// Failures end the command with a message and leave done what was done: a database error 3021
// gives "Tietuetta ei ole valittuna.", any other failure "Päiväkirjaa tulostettaessa tapahtui
// virhe: " (the ledger: "Pääkirjaa ...") with its number and description.

#include "vouchers/journal/report_modes.h"

#include <QString>
#include <functional>

namespace kontava {

namespace report {
class ReportControl;
}

struct VoucherWindowHooks {
    VoucherWindowFlags flags;
    // The window's check of the current voucher (False: the window has told why); empty for the
    // older window, which prints without one.
    std::function<bool()> validateVoucher;
    // The window's save command.
    std::function<void()> saveVoucher;
};

struct ReportDialogs {
    std::function<void()> showDates;        // frmDates2 for the journal, frmDates3 for the ledger
    std::function<void()> showPrintOptions; // frmTulostus
};

enum class ReportRoadEnd {
    Printed,   // the control ran the report
    Cancelled, // a dialog was cancelled
    Refused,   // the voucher check failed, or a date of the range was missing (told)
    Failed,    // a failure was told to the user
};

// The journal of the window's voucher-level mode. The current voucher is saved after the date
// dialog and before the header figures are computed, so the figures count what the journal prints.
ReportRoadEnd RunJournalCommand(const VoucherWindowHooks& window, const ReportDialogs& dialogs,
                                report::ReportControl& control);

// The general ledger. The current voucher is saved first; the balances are cleared before the
// date dialog. Vouchers with entries of the range on a missing account are named, one message
// each ("Tarkista tositteen numero N viennit."), and their entries are left to the voucher check.
ReportRoadEnd RunLedgerCommand(const VoucherWindowHooks& window, const ReportDialogs& dialogs,
                               report::ReportControl& control);

} // namespace kontava
