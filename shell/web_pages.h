#pragma once
// The support pages the program opens in the browser.

#include <QString>

namespace kontava {

// Opens a web page in the browser (the support pages). Only web addresses are opened, never a
// file or a program, since the address comes from settings; failures are passed over.
void ShellOpen(const QString& target, int showCommand = 0);

} // namespace kontava
