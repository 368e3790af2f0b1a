// A book file's read-only state and clearing it.
#include "shell/book_file_access.h"
#include "test_environment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace kontava;

namespace {

TEST(BookFileAccess, ReadOnlyMeansNoWriteBitWhoeverRuns) {
    // Tests may run as root, who can write anything: the attribute is judged from the mode bits.
    const fs::path file = test::tempRoot() / "kirja.mdb";
    std::ofstream(file) << "x";
    const QString path = QString::fromStdString(file.string());
    EXPECT_FALSE(IsReadOnly(path));
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(IsReadOnly(path));
    EXPECT_TRUE(ClearReadOnly(path));
    EXPECT_FALSE(IsReadOnly(path));
    EXPECT_TRUE((fs::status(file).permissions() & fs::perms::owner_write) != fs::perms::none);

    const QString missing = QString::fromStdString((test::tempRoot() / "ei.mdb").string());
    EXPECT_FALSE(IsReadOnly(missing));
    EXPECT_FALSE(ClearReadOnly(missing));
    const QString folder = QString::fromStdString(test::tempRoot().string());
    EXPECT_FALSE(IsReadOnly(folder));
    EXPECT_FALSE(ClearReadOnly(folder));
}

} // namespace
