#pragma once
// The program's one report control, CrystalReport1. It belongs to the program rather than to a
// window, so a report still prints from a window left open after the main window was closed by
// its close box; the main window hands it out as frmMain::CrystalReport1(), and the logic (the
// settings load, the report builders) reaches it here. ResetSettings() gives a fresh one.

namespace kontava {

namespace report {
class ReportControl;
}

report::ReportControl& MainReportControl();

} // namespace kontava
