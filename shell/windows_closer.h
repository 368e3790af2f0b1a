#pragma once
// Closing the other windows before the program ends because the book was switched, or before a
// restore puts the book out of use or overwrites it.

#include <functional>

class QObject;

namespace kontava {

// Closes the other windows through their own closing, so their pending work is saved into the
// book they came from; caller (the window asking) stays open. False when a window stays open. The
// windowed program installs how; without a closer there is nothing to close.
using WindowsCloser = std::function<bool(const QObject* caller)>;
void SetWindowsCloser(WindowsCloser closer);
// Also shows the messages held back (ShowPendingInfo), since the program ends or the book goes next.
bool CloseWindowsBeforeEnd(const QObject* caller = nullptr);

} // namespace kontava
