#pragma once
// The long steps of a backup or compaction report here: while the work runs the window shows the
// hourglass pointer, and after each long step it repaints and its waiting events run once.

namespace kontava {

class MaintenanceProgress {
public:
    virtual ~MaintenanceProgress();
    // The work begins (after its opening message).
    virtual void Start() {}
    // A long step is over.
    virtual void StepDone() = 0;
    // The work is over (also after a failure), before its last message shows.
    virtual void Finish() {}
};

// For callers without a window: reports go nowhere.
class NoProgress final : public MaintenanceProgress {
public:
    void StepDone() override {}
};

} // namespace kontava
