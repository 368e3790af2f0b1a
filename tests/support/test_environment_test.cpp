// The sandbox every other test relies on: a fresh folder per test, Finnish locale, offscreen.
#include "test_environment.h"

#include <QGuiApplication>
#include <QLocale>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// The first test sets it and the second reads it, so the pair relies on the tests running in the
// order they are declared.
fs::path g_previousRoot;
}

TEST(TestEnvironment, EachTestGetsItsOwnFolders) {
    ASSERT_TRUE(fs::is_directory(kontava::test::iniDir()));
    ASSERT_TRUE(fs::is_directory(kontava::test::documentsDir()));
    ASSERT_TRUE(fs::is_directory(kontava::test::programDir()));
    EXPECT_EQ(fs::path(std::getenv("KONTAVA_INI_DIR")), kontava::test::iniDir());
    // A file left behind, whose absence in the next test shows its folders start empty.
    std::ofstream(kontava::test::iniDir() / "left-behind.ini") << "[X]\n";
    g_previousRoot = kontava::test::tempRoot();
}

TEST(TestEnvironment, FoldersOfTheEarlierTestAreGone) {
    ASSERT_FALSE(g_previousRoot.empty()) << "runs after EachTestGetsItsOwnFolders";
    EXPECT_NE(g_previousRoot, kontava::test::tempRoot());
    EXPECT_FALSE(fs::exists(g_previousRoot));
    EXPECT_FALSE(fs::exists(kontava::test::iniDir() / "left-behind.ini"));
}

TEST(TestEnvironment, OffscreenFinnishHelsinki) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_EQ(QLocale().language(), QLocale::Finnish);
    // Finnish formatting groups thousands with a no-break space and uses a comma as the decimal
    // separator.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1\u00a0234,50"));
    EXPECT_STREQ(std::getenv("TZ"), "Europe/Helsinki");
}
