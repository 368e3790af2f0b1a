#pragma once
// What the about window and the service mail need besides their windows: the maker's addresses,
// the mail's subject, and the consistent copy of the book that travels as the attachment.

#include <QString>
#include <optional>

namespace kontava {

// The maker's support: the address the service mail goes to, the support-services page, the home
// page and the paid support line's text.
QString SupportMailAddress();
QString SupportServicesPageAddress();
QString MakerHomePageAddress();
QString SupportPhoneText();

// "Kontava " and the version, "Kontava 1.0.0".
QString ProgramNameAndVersion();

// "<association>-<program title>:<major>.<minor>.<revision>".
QString ServiceMailSubject();

// A consistent copy of the book in use, taken with the engine's backup through the program-wide
// connection while it stays open, in a new temporary file. A book whose upgrade failed, which that
// connection refuses, is copied from its file without anything written into it or left beside it.
// On failure nothing is left behind and reason (when given) gets the engine's message.
std::optional<QString> CopyBookForMail(QString* reason = nullptr);
// Removes the copy (and any side file of it).
void RemoveBookCopy(const QString& path);

} // namespace kontava
