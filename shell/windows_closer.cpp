/*
 * Keeps the installed closer in a function-local static and counts the runs of it in progress, so
 * ClosingForBookChange is true exactly while a closer runs.
 */
#include "shell/windows_closer.h"

#include "shell/messages.h"

#include <utility>

namespace kontava {

namespace {
WindowsCloser& windowsCloser() {
    static WindowsCloser closer;
    return closer;
}
int& closingDepth() {
    static int depth = 0;
    return depth;
}
} // namespace

void SetWindowsCloser(WindowsCloser closer) {
    windowsCloser() = std::move(closer);
}

bool CloseWindowsBeforeEnd(const QObject* caller) {
    bool closed = true;
    if (windowsCloser()) {
        ++closingDepth();
        try {
            closed = windowsCloser()(caller);
        } catch (...) {
            // Undone before rethrowing, so a throwing closer does not leave ClosingForBookChange
            // true.
            --closingDepth();
            throw;
        }
        --closingDepth();
    }
    ShowPendingInfo();
    return closed;
}

bool ClosingForBookChange() {
    return closingDepth() > 0;
}

} // namespace kontava
