#pragma once
// The program's one report control, CrystalReport1. The main window owns it and registers it
// here while it lives, so the logic (the settings load, the report builders) reaches it without a
// window; tests register a control of their own.

namespace kontava {

namespace report {
class ReportControl;
}

// The registered control, or nullptr when no main window (and no test) has registered one.
report::ReportControl* MainReportControl();
// Registers control (not owned); nullptr unregisters.
void SetMainReportControl(report::ReportControl* control);

} // namespace kontava
