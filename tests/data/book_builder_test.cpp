// Building a book into the program folder: a fresh or untouched book is replaced by the new
// build; a book the user has changed is never replaced; a broken source leaves nothing behind.
#include "book_builder.h"
#include "book_db.h"
#include "test_environment.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace fs = std::filesystem;
using kontava::data::BookBuildError;
using kontava::data::buildBookFile;
using kontava::data::fileFingerprint;
using kontava::data::InstallOutcome;
using kontava::data::makeBook;
using kontava::test::BookDb;

namespace {

// Fixture giving each test a source folder with a schema and two content scripts, a target book in
// the program folder and a stamp file in a separate stamps folder, so folder() sees only what a
// build leaves beside the book.
class BookBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the sources folder is created here; the target's folder and the stamp's folder are
        // not.
        sources_ = kontava::test::tempRoot() / "sources";
        fs::create_directories(sources_);
        target_ = kontava::test::programDir() / "mallit" / "kirja.mdb";
        stamp_ = kontava::test::tempRoot() / "stamps" / "kirja.stamp";
        write("schema.sql",
              "-- taulut\nCREATE TABLE tl (tlID INTEGER PRIMARY KEY AUTOINCREMENT, tlNimi VARCHAR(50));\n");
        write("v1.sql", "INSERT INTO tl (tlNimi) VALUES ('Pankkitili');\n");
        write("v2.sql", "INSERT INTO tl (tlNimi) VALUES ('Kassa');\n");
    }

    fs::path write(const std::string& name, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the script
        // is complete before any build reads it.
        std::ofstream(sources_ / name) << text;
        return sources_ / name;
    }
    // Every build gets the schema first and then one content script; the order matters because the
    // content inserts into the table the schema creates.
    std::vector<fs::path> files(const std::string& content) const {
        return {sources_ / "schema.sql", sources_ / content};
    }
    // Reads the first account name in the built book; each script inserts one row, so a rebuild
    // from v2 must show "Kassa", while a book that kept the v1 row would still show "Pankkitili".
    std::string accountName() const { return BookDb(target_).value("SELECT tlNimi FROM tl").text; }
    // Everything in the target's folder: no half-built file may stay behind.
    std::set<std::string> folder() const {
        std::set<std::string> names;
        // directory_iterator throws when the folder is absent, so a test calling this needs the
        // target's folder to exist.
        for (const auto& entry : fs::directory_iterator(target_.parent_path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    fs::path sources_, target_, stamp_;
};

TEST_F(BookBuilder, WritesAnAbsentBookAndRemembersIt) {
    EXPECT_EQ(makeBook(target_, stamp_, files("v1.sql")), InstallOutcome::Written);
    EXPECT_EQ(accountName(), "Pankkitili");
    EXPECT_EQ(folder(), std::set<std::string>{"kirja.mdb"});
    // The stamp's first line must equal the book's fingerprint; later builds compare the book
    // against it to tell an untouched book from a changed one.
    std::ifstream stamp(stamp_);
    std::string line;
    std::getline(stamp, line);
    EXPECT_EQ(line, fileFingerprint(target_));
}

TEST_F(BookBuilder, ReplacesABookNobodyHasTouched) {
    ASSERT_EQ(makeBook(target_, stamp_, files("v1.sql")), InstallOutcome::Written);
    EXPECT_EQ(makeBook(target_, stamp_, files("v2.sql")), InstallOutcome::Written);
    EXPECT_EQ(accountName(), "Kassa");
    EXPECT_EQ(folder(), std::set<std::string>{"kirja.mdb"});
}

// Each way a book can have become the user's: it must survive a rebuild unchanged.
struct UserChange {
    // Becomes the test's name suffix through the instantiation's name generator.
    const char* name;
    std::function<void(const fs::path& target, const fs::path& stamp)> apply;
    const char* leftBeside; // a file the change leaves beside the book, or empty
};

class UserChangedBook : public BookBuilder, public ::testing::WithParamInterface<UserChange> {};

TEST_P(UserChangedBook, IsLeftAsItIs) {
    ASSERT_EQ(makeBook(target_, stamp_, files("v1.sql")), InstallOutcome::Written);
    GetParam().apply(target_, stamp_);
    // Fingerprint taken after the change, so the checks below prove each rebuild kept the changed
    // file.
    const std::string before = fileFingerprint(target_);
    std::set<std::string> expectedFolder = {"kirja.mdb"};
    // leftBeside is never null here, only possibly empty, so testing its first character tells the
    // two cases apart.
    if (*GetParam().leftBeside) {
        expectedFolder.insert(GetParam().leftBeside);
    }

    // The folder check also requires any side file to stay where it was and no half-built file to
    // remain.
    EXPECT_EQ(makeBook(target_, stamp_, files("v2.sql")), InstallOutcome::LeftChanged);
    EXPECT_EQ(fileFingerprint(target_), before);
    EXPECT_EQ(folder(), expectedFolder);
    // And on the next build as well: leaving it alone must not update the stamp.
    EXPECT_EQ(makeBook(target_, stamp_, files("v2.sql")), InstallOutcome::LeftChanged);
    EXPECT_EQ(fileFingerprint(target_), before);
}

// Each UserChange runs IsLeftAsItIs once.
INSTANTIATE_TEST_SUITE_P(
    Changes, UserChangedBook,
    ::testing::Values(
        UserChange{"RowEdited",
                   [](const fs::path& target, const fs::path&) {
                       // Editing a row changes the file's bytes, so its fingerprint no longer
                       // matches the stamp.
                       BookDb(target, false).exec("UPDATE tl SET tlNimi = 'Oma pankkitili'");
                   },
                   ""},
        // A book that was there before the build kept any record of it.
        UserChange{"NoStamp", [](const fs::path&, const fs::path& stamp) { fs::remove(stamp); }, ""},
        // Committed changes may still sit in the write-ahead log; the file alone looks untouched.
        UserChange{
            "WriteAheadLogBeside",
            [](const fs::path& target, const fs::path&) { std::ofstream(target.string() + "-wal") << "wal"; },
            "kirja.mdb-wal"},
        UserChange{"JournalBeside",
                   [](const fs::path& target, const fs::path&) {
                       // Only the presence of this side file marks the book as changed; the book
                       // itself is not touched.
                       std::ofstream(target.string() + "-journal") << "journal";
                   },
                   "kirja.mdb-journal"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the target file gone there is nothing left to protect, so the next build writes again even
// though the stamp still comes from the v1 build.
TEST_F(BookBuilder, ADeletedBookIsBuiltAgain) {
    ASSERT_EQ(makeBook(target_, stamp_, files("v1.sql")), InstallOutcome::Written);
    BookDb(target_, false).exec("UPDATE tl SET tlNimi = 'Oma'");
    ASSERT_EQ(makeBook(target_, stamp_, files("v2.sql")), InstallOutcome::LeftChanged);
    fs::remove(target_);
    EXPECT_EQ(makeBook(target_, stamp_, files("v2.sql")), InstallOutcome::Written);
    EXPECT_EQ(accountName(), "Kassa");
}

TEST_F(BookBuilder, ABrokenSourceNamesItsLineAndLeavesTheBookAlone) {
    ASSERT_EQ(makeBook(target_, stamp_, files("v1.sql")), InstallOutcome::Written);
    const std::string before = fileFingerprint(target_);
    write("broken.sql",
          "INSERT INTO tl (tlNimi) VALUES ('Kassa');\n\n-- puuttuva taulu\nINSERT INTO tx VALUES (1);\n");
    try {
        makeBook(target_, stamp_, files("broken.sql"));
        // Reached only if makeBook returned instead of throwing.
        FAIL() << "expected BookBuildError";
    } catch (const BookBuildError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("broken.sql:4:"), std::string::npos) << message;
        EXPECT_NE(message.find("no such table: tx"), std::string::npos) << message;
    }
    // A failed build must leave the earlier book and its folder exactly as they were.
    EXPECT_EQ(fileFingerprint(target_), before);
    EXPECT_EQ(folder(), std::set<std::string>{"kirja.mdb"});
}

TEST_F(BookBuilder, AMissingSourceIsAnError) {
    EXPECT_THROW(makeBook(target_, stamp_, files("puuttuu.sql")), BookBuildError);
    // With no book before, a failed build must leave nothing in the folder, not even a partial
    // file.
    EXPECT_FALSE(fs::exists(target_));
    EXPECT_TRUE(folder().empty());
}

// buildBookFile is called directly on a path that already holds a non-database file and must throw
// rather than write over it.
TEST_F(BookBuilder, NeverBuildsOverAnExistingFile) {
    const fs::path out = kontava::test::tempRoot() / "olemassa.mdb";
    std::ofstream(out) << "ei tietokanta";
    EXPECT_THROW(buildBookFile(out, files("v1.sql")), BookBuildError);
    std::ifstream in(out);
    std::string text;
    std::getline(in, text);
    // Comparing the first line shows the file's content was not replaced.
    EXPECT_EQ(text, "ei tietokanta");
}

} // namespace
