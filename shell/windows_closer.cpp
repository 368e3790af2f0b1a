#include "shell/windows_closer.h"

#include "shell/messages.h"

#include <utility>

namespace kontava {

namespace {
WindowsCloser& windowsCloser() {
    static WindowsCloser closer;
    return closer;
}
} // namespace

void SetWindowsCloser(WindowsCloser closer) {
    windowsCloser() = std::move(closer);
}

bool CloseWindowsBeforeEnd(const QObject* caller) {
    const bool closed = !windowsCloser() || windowsCloser()(caller);
    ShowPendingInfo();
    return closed;
}

} // namespace kontava
