#pragma once
// A backup or compaction under the window's hourglass pointer. Between the long steps the
// windows repaint and waiting events run, but the user's input waits until the work is done, so
// no command starts while the book is away from its name.

#include "shell/dialogs/window_helpers.h"
#include "shell/maintenance/maintenance_progress.h"

#include <QPointer>
#include <QWidget>

namespace kontava {

class HourglassProgress final : public MaintenanceProgress {
public:
    explicit HourglassProgress(QWidget* window);

    void Start() override;
    void StepDone() override;
    void Finish() override;

private:
    QPointer<QWidget> window_;
    cMouseCursor cursor_; // gives the pointer back also when the work ends by an exception
};

} // namespace kontava
