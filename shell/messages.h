#pragma once
// The program's message boxes, the messages held back until the event loop is back, the log of
// failures that are not told, and the beep.

#include <QString>

namespace kontava {

// Modal message boxes titled with the program title, information and exclamation icon.
void ShowInfo(const QString& text);
void ShowWarning(const QString& text);
// For code that must not open a message box where it runs (a record's save on release, inside a
// handler or a destructor): the message shows once the event loop is back, or at
// ShowPendingInfo, which the program calls before it ends.
void ShowInfoLater(const QString& text);
void ShowPendingInfo();
// Writes the exception being handled to the program's log (standard error) with what was being
// done, a book's failure with its statements: for a failure that is rightly not told to the user
// (best-effort clean-up, a probe, a release on closing), and for one that is told, whose
// statements the message leaves out. Call only inside a catch block.
void LogFailure(const char* doing);
// The same for a failure that is no exception (a file the system would not rename), with its cause.
void LogFailure(const QString& doing, const QString& cause);

// The system beep when sounds are on (Settings().SoundEnabled).
void BeepIfEnabled();

} // namespace kontava
