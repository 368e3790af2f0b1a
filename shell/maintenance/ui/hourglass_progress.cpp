/*
 * Shows the busy pointer over the window during a maintenance run. Each step repaints it and lets
 * waiting non-input events run, and Finish puts the pointer back.
 */
#include "shell/maintenance/ui/hourglass_progress.h"

#include <QCoreApplication>

namespace kontava {

HourglassProgress::HourglassProgress(QWidget* window) : window_(window) {}

void HourglassProgress::Start() {
    cursor_.SetCursor(window_, 11);
    StepDone();
}

void HourglassProgress::StepDone() {
    if (window_) {
        window_->repaint();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HourglassProgress::Finish() {
    cursor_.SetCursor(window_, 0);
}

} // namespace kontava
