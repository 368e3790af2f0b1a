/*
 * Hands target to the platform's web opener; showCommand goes unused.
 */
#include "shell/web_pages.h"

#include "platform/shell/system.h"

namespace kontava {

void ShellOpen(const QString& target, int /*showCommand*/) {
    openWebAddress(target);
}

} // namespace kontava
