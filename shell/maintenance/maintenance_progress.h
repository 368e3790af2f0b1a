#pragma once
// The long steps of a backup or compaction report here. The windows show a modal progress bar
// and repaint between the steps; user input to other windows waits until the work is done.

#include <QString>

namespace kontava {

class MaintenanceProgress {
public:
    virtual ~MaintenanceProgress();
    // The work has `total` steps and `done` of them are finished; text names the step under way.
    virtual void Step(int done, int total, const QString& text) = 0;
    // The work is over (also after a failure).
    virtual void Finish() {}
};

// For callers without a window: reports go nowhere.
class NoProgress final : public MaintenanceProgress {
public:
    void Step(int, int, const QString&) override {}
};

} // namespace kontava
