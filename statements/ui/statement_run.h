#pragma once
// The statement run that both statement windows share, from the date dialog's choices to the
// print: the computation through the statement engine under the window's progress frame, the
// engine's messages, the print dialog and the print.
//
//     StartReportRoad(); frmDates::ShowModal(this); stop on DatesCancelled; save the model;
//     ComputeAndPrintStatement({this, ui->pBar, [this](bool running) {...}}, maID, balance, layout);

#include <QtGlobal>
#include <functional>

class QProgressBar;
class QWidget;

namespace kontava {

enum class StatementLayout {
    Current, // the statement window: separators cleaned up, groups without amounts pruned on request
    Older,   // the older window: separators kept, leaves below the top level one level deeper
};

struct StatementRunView {
    QWidget* window = nullptr; // the print dialog's parent, the busy cursor's window
    QProgressBar* bar = nullptr;
    // true: the progress frame takes the model panel's place and the window waits; false: back.
    std::function<void(bool running)> showRunning;
};

// Computes the statement of model maID (a balance sheet when balanceSheet) for the range and the
// options that the date dialog left in Settings, tells the engine's messages (a refused profit
// booking among them, which does not stop the run; the older window books nothing), then asks for
// the print options and prints. The statement window's run keeps in Settings whether it was a
// balance sheet (SuppressTurnoverNotice). The window is back on every path; a failure is thrown
// after that, with the book as it was.
void ComputeAndPrintStatement(const StatementRunView& view, qint32 maID, bool balanceSheet,
                              StatementLayout layout);

} // namespace kontava
