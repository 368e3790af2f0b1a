#pragma once
// Closing the other windows before another book is put in use: the program ends because the book
// was switched, a restore puts the book out of use or overwrites it, or the settings window's
// choice makes another file the book of this run. Every such road closes them here, so no road can
// leave a window on a book that is no longer in use.

#include <functional>

class QObject;

namespace kontava {

// Closes the other windows through their own closing, so their pending work is saved into the
// book they came from; caller (the window asking) stays open. False when a window stays open. The
// windowed program installs how; without a closer there is nothing to close.
using WindowsCloser = std::function<bool(const QObject* caller)>;
void SetWindowsCloser(WindowsCloser closer);
// Also shows the messages held back (ShowPendingInfo), since the book goes next.
bool CloseWindowsBeforeEnd(const QObject* caller = nullptr);

// True while CloseWindowsBeforeEnd closes the windows. A window that its close box closes without
// a word, but whose own "Sulje" asks about unsaved work, asks then as its "Sulje" does: the user
// did not choose to lose that work.
bool ClosingForBookChange();

} // namespace kontava
