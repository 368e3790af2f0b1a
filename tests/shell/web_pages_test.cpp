// The support pages opened in the browser.
#include "platform/shell/system.h"
#include "shell/web_pages.h"

#include <gtest/gtest.h>

using namespace kontava;

namespace {

TEST(WebPages, ShellOpenOpensWebPagesOnly) {
    // system records what ShellOpen hands on to be opened; the program path passed second is not
    // recorded, so only the web address is.
    RecordingSystemServices system;
    ShellOpen(QStringLiteral("https://www.kontava.fi/kayttotuki"), 0);
    ShellOpen(QStringLiteral("/usr/bin/xterm"), 0);
    ASSERT_EQ(system.openedUrls.size(), 1);
    EXPECT_EQ(system.openedUrls.at(0), QUrl(QStringLiteral("https://www.kontava.fi/kayttotuki")));
}

} // namespace
