// The settings file itself: odd files read sensibly, writes touch one line only and replace the
// file in one step, and bare names resolve in the user's configuration folder.
#include "settings_test_helpers.h"
#include "test_environment.h"

#include <csignal>
#include <gtest/gtest.h>
#include <ovsetts/IniFiles.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using settings_test::ReadBytes;
using settings_test::ScopedEnv;
using settings_test::WriteBytes;
using namespace std::string_literals;

namespace {

using settings_test::PrintTo;

// Fixture for every test below. Each test gets a fresh IniFiles that points at the bare name
// "ovkontava.ini" and the "KONTAVA" section. The test bytes are written straight to File(), not
// through IniFiles.
class ProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ini.sInifile = "ovkontava.ini";
        ini.sSection = "KONTAVA";
    }
    // The path where the tests expect the bare name to resolve in the test environment. Tests
    // write the starting bytes here, and compare the result here, without going through IniFiles.
    fs::path File() const { return kontava::test::iniDir() / "ovkontava.ini"; }
    // Returns only file names, in directory_iterator's unspecified order. Callers compare the
    // result with a one-element vector, so any temporary file left beside the settings file makes
    // the comparison fail.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(kontava::test::iniDir())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    ovsetts::IniFiles ini;
};

// One row of the read table: the raw file bytes, the key looked up in the fixture's section, and
// the value Read must return.
struct ReadCase {
    const char* name;
    // A std::string, so rows built with the s literal keep their embedded NUL bytes instead of
    // ending at the first one.
    std::string file;
    const char* key;
    const char* expected; // "-" is the default, i.e. nothing found
};

class ReadFromFile : public ProfileFileTest, public ::testing::WithParamInterface<ReadCase> {};

// The bytes are written unchanged, so a row's CRLF line ends, byte order mark and control bytes
// reach the parser as they are.
TEST_P(ReadFromFile, FindsTheValue) {
    WriteBytes(File(), GetParam().file);
    EXPECT_EQ(ini.Read(GetParam().key, "-"), GetParam().expected);
}

// The name generator turns each case name into the test's name, so names must stay unique and made
// only of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFromFile,
    ::testing::Values(
        ReadCase{"CrlfLineEnds", "[KONTAVA]\r\nDatabase=/a.mdb\r\nMultiDb=1\r\n", "Database", "/a.mdb"},
        ReadCase{"NoTrailingNewline", "[KONTAVA]\nDatabase=/a.mdb", "Database", "/a.mdb"},
        ReadCase{"SectionAndKeyInAnyCase", "[Kontava]\nDATABASE=/a.mdb\n", "database", "/a.mdb"},
        ReadCase{"BlanksAroundNamesAndValue", "  [ KONTAVA ]  \n  Database =  /a b.mdb  \n", "Database",
                 "/a b.mdb"},
        ReadCase{"EqualsSignInTheValue", "[KONTAVA]\nKaava=a=b\n", "Kaava", "a=b"},
        ReadCase{"FinnishLettersInTheValue", "[KONTAVA]\nNimi=Åströmin Pöytä ÄÖÅäöå\n", "Nimi",
                 "Åströmin Pöytä ÄÖÅäöå"},
        ReadCase{"GarbageLinesAround", "roskaa\n[KONTAVA]\n???\n[rikki\n\x01\x02\nDatabase=/a.mdb\n]]\n",
                 "Database", "/a.mdb"},
        ReadCase{"CommentIsNoKey", "[KONTAVA]\n;Database=/old.mdb\n", "Database", "-"},
        ReadCase{"KeyBeforeAnySectionIgnored", "Database=/stray.mdb\n[KONTAVA]\n", "Database", "-"},
        ReadCase{"FirstOfTwoKeysWins", "[KONTAVA]\nDatabase=/first.mdb\nDatabase=/second.mdb\n", "Database",
                 "/first.mdb"},
        ReadCase{"FirstOfTwoSectionsWins",
                 "[KONTAVA]\nDatabase=/first.mdb\n[KONTAVA]\nDatabase=/second.mdb\n", "Database",
                 "/first.mdb"},
        ReadCase{"KeyOnlyInTheSecondSectionIsFound",
                 "[KONTAVA]\nMultiDb=1\n[FORMS]\nx=1\n[kontava]\nDatabase=/b.mdb\n", "Database", "/b.mdb"},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[KONTAVA]\nDatabase=/a.mdb\n", "Database", "/a.mdb"},
        ReadCase{"EmptyFile", "", "Database", "-"},
        ReadCase{"NulBytesInOtherLines", "[KONTAVA]\nx=\0\0\nDatabase=/a.mdb\n"s, "Database", "/a.mdb"}),
    [](const auto& info) { return info.param.name; });

// Case-insensitive matching must cover non-ASCII letters. The file holds "KÄYTTÄJÄ" and "VÄRI" in
// upper case and the lookups use lower case, so a comparison that folds only ASCII would miss Ä
// and ä.
TEST_F(ProfileFileTest, FinnishSectionNamesMatchInAnyCase) {
    WriteBytes(File(), "[KÄYTTÄJÄ]\nVÄRI=sininen\n");
    ini.sSection = "käyttäjä";
    EXPECT_EQ(ini.Read("väri"), "sininen");
}

// One row of the write table: the starting bytes, the section and key given to Save, the value,
// and the exact bytes expected afterwards.
struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    // Compared byte for byte. Line ends, blank lines, comments, garbage and a missing final
    // newline must all survive, apart from the one line that changes.
    std::string after;
};

class WriteIntoFile : public ProfileFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteIntoFile, ChangesOnlyItsOwnLine) {
    WriteBytes(File(), GetParam().before);
    ini.sSection = GetParam().section;
    // ASSERT stops here when Save fails, so no byte diff of an unchanged file is reported.
    ASSERT_TRUE(ini.Save(GetParam().value, GetParam().key));
    EXPECT_EQ(ReadBytes(File()), GetParam().after);
    // A round trip through Read. An empty value is stored as "MultiDb=" but reads back as the
    // default "-", so the expectation checks whether the value's first character is NUL.
    // EmptyValue therefore expects "-", and every other row expects its own value.
    EXPECT_EQ(ini.Read(GetParam().key, "-"), *GetParam().value ? GetParam().value : "-");
}

// The rows pin down several rules. A new key goes after the last key of its section, before any
// blank line or comment that precedes the next section. A new section gets an empty line before
// it. Inserted lines use the file's own CRLF ends. Only the first matching section or key is
// changed.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteIntoFile,
    ::testing::Values(
        WriteCase{"EmptyFile", "", "KONTAVA", "Database", "/a.mdb", "[KONTAVA]\nDatabase=/a.mdb\n"},
        WriteCase{"ReplaceKeepsEverythingElse",
                  "; "
                  "asetukset\n[KONTAVA]\nAppPath=/opt/kontava\nDatabase=/"
                  "old.mdb\nroskaa\n\n[FORMS]\nfrmMain10=1,2,3,4\n",
                  "KONTAVA", "Database", "/new.mdb",
                  "; "
                  "asetukset\n[KONTAVA]\nAppPath=/opt/kontava\nDatabase=/"
                  "new.mdb\nroskaa\n\n[FORMS]\nfrmMain10=1,2,3,4\n"},
        WriteCase{"ReplaceKeepsTheKeysSpelling", "[kontava]\ndatabase = /old.mdb\n", "KONTAVA", "Database",
                  "/new.mdb", "[kontava]\ndatabase=/new.mdb\n"},
        WriteCase{"NewKeyGoesAfterTheLastKeyOfItsSection",
                  "[KONTAVA]\nAppPath=/opt\n\n; ikkunat\n[FORMS]\nfrmMain10=1,2,3,4\n", "KONTAVA", "MultiDb",
                  "1", "[KONTAVA]\nAppPath=/opt\nMultiDb=1\n\n; ikkunat\n[FORMS]\nfrmMain10=1,2,3,4\n"},
        WriteCase{"NewKeyInAnEmptySection", "[KONTAVA]\n[FORMS]\nx=1\n", "KONTAVA", "MultiDb", "1",
                  "[KONTAVA]\nMultiDb=1\n[FORMS]\nx=1\n"},
        WriteCase{"NewSectionAtTheEnd", "[KONTAVA]\nAppPath=/opt\n", "FORMS", "frmMain10", "1,2,3,4",
                  "[KONTAVA]\nAppPath=/opt\n\n[FORMS]\nfrmMain10=1,2,3,4\n"},
        WriteCase{"CrlfKeptOnReplace", "[KONTAVA]\r\nDatabase=/old.mdb\r\nMultiDb=0\r\n", "KONTAVA",
                  "Database", "/new.mdb", "[KONTAVA]\r\nDatabase=/new.mdb\r\nMultiDb=0\r\n"},
        WriteCase{"CrlfForNewLines", "[KONTAVA]\r\nAppPath=/opt\r\n", "FORMS", "frmMain10", "1,2,3,4",
                  "[KONTAVA]\r\nAppPath=/opt\r\n\r\n[FORMS]\r\nfrmMain10=1,2,3,4\r\n"},
        WriteCase{"NoTrailingNewlineOnReplacedLastLine", "[KONTAVA]\nDatabase=/old.mdb", "KONTAVA",
                  "Database", "/new.mdb", "[KONTAVA]\nDatabase=/new.mdb"},
        WriteCase{"NoTrailingNewlineThenANewKey", "[KONTAVA]\nAppPath=/opt", "KONTAVA", "MultiDb", "1",
                  "[KONTAVA]\nAppPath=/opt\nMultiDb=1\n"},
        WriteCase{"FirstOfTwoKeysChanges", "[KONTAVA]\nDatabase=/a.mdb\nDatabase=/b.mdb\n", "KONTAVA",
                  "Database", "/c.mdb", "[KONTAVA]\nDatabase=/c.mdb\nDatabase=/b.mdb\n"},
        WriteCase{"NewKeyGoesToTheFirstOfTwoSections", "[KONTAVA]\nx=1\n[KONTAVA]\ny=2\n", "KONTAVA",
                  "Database", "/a.mdb", "[KONTAVA]\nx=1\nDatabase=/a.mdb\n[KONTAVA]\ny=2\n"},
        WriteCase{"KeyOfTheSecondSectionChangesInPlace", "[KONTAVA]\nx=1\n[KONTAVA]\nDatabase=/a.mdb\n",
                  "KONTAVA", "Database", "/b.mdb", "[KONTAVA]\nx=1\n[KONTAVA]\nDatabase=/b.mdb\n"},
        WriteCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[KONTAVA]\nDatabase=/a.mdb\n", "KONTAVA", "Database",
                  "/b.mdb", "\xEF\xBB\xBF[KONTAVA]\nDatabase=/b.mdb\n"},
        WriteCase{"GarbageAndNulBytesKept", "\x01\x02\n[KONTAVA]\n\0\0\nMultiDb=0\n"s, "KONTAVA", "MultiDb",
                  "1", "\x01\x02\n[KONTAVA]\n\0\0\nMultiDb=1\n"s},
        WriteCase{"EmptyValue", "[KONTAVA]\nMultiDb=1\n", "KONTAVA", "MultiDb", "", "[KONTAVA]\nMultiDb=\n"}),
    [](const auto& info) { return info.param.name; });

// A Save that must be refused because its section, key or value would break the line structure of
// the file.
struct RefusedCase {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
};

class RefusedWrite : public ProfileFileTest, public ::testing::WithParamInterface<RefusedCase> {};

// Such a write would add lines of its own to the file: another key, another section.
TEST_P(RefusedWrite, ReportsFailureAndLeavesTheFile) {
    // A known file is written first, so the check after Save can show that not a byte changed.
    const std::string before = "[KONTAVA]\nDatabase=/a.mdb\n";
    WriteBytes(File(), before);
    ini.sSection = GetParam().section;
    // EXPECT rather than ASSERT, so the file is still compared when Save wrongly succeeds.
    EXPECT_FALSE(ini.Save(GetParam().value, GetParam().key));
    EXPECT_EQ(ReadBytes(File()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedWrite,
    ::testing::Values(RefusedCase{"NewlineInValue", "KONTAVA", "Nimi", "x\nDatabase=/evil.mdb"},
                      RefusedCase{"CarriageReturnInValue", "KONTAVA", "Nimi", "x\ry"},
                      RefusedCase{"EqualsInKey", "KONTAVA", "Data=base", "x"},
                      RefusedCase{"NewlineInKey", "KONTAVA", "a\nb", "x"},
                      RefusedCase{"CommentKey", "KONTAVA", ";Database", "x"},
                      RefusedCase{"BlankKey", "KONTAVA", "  ", "x"},
                      RefusedCase{"BracketInSection", "KON]TAVA", "Database", "x"},
                      RefusedCase{"NewlineInSection", "KONTAVA\n[FORMS", "Database", "x"},
                      RefusedCase{"BlankSection", " ", "Database", "x"}),
    [](const auto& info) { return info.param.name; });

// A named pipe stands at the file's place. Nothing writes to it, so the test would hang if Read
// opened it for reading. Save must fail instead of renaming a regular file over the pipe.
TEST_F(ProfileFileTest, WhatIsNoRegularFileIsNeverReplaced) {
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    EXPECT_EQ(ini.Read("Database", "oletus"), "oletus");
    EXPECT_FALSE(ini.Save("/a.mdb", "Database"));
    EXPECT_TRUE(fs::is_fifo(File()));
}

// The folder of a full path is not created: Read gives the default and Save fails. The
// configuration folder of a bare name is created, as the IniDirIsCreated case below shows.
TEST_F(ProfileFileTest, MissingFolderOfAFullPathIsNotCreated) {
    const auto missing = kontava::test::tempRoot() / "puuttuu" / "ovkontava.ini";
    ini.sInifile = missing.string();
    EXPECT_EQ(ini.Read("Database", "oletus"), "oletus");
    EXPECT_FALSE(ini.Save("/a.mdb", "Database"));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
}

// A path with a folder is taken literally, without resolving it into the configuration folder, so
// the bare-name file must stay absent.
TEST_F(ProfileFileTest, FullPathIsUsedAsItIs) {
    const auto elsewhere = kontava::test::documentsDir() / "muu.ini";
    ini.sInifile = elsewhere.string();
    ASSERT_TRUE(ini.Save("/a.mdb", "Database"));
    EXPECT_EQ(ReadBytes(elsewhere), "[KONTAVA]\nDatabase=/a.mdb\n");
    EXPECT_FALSE(fs::exists(File()));
}

// Save must write through the symlink to its target. Renaming a new file over File() would replace
// the link and leave the target at /a.mdb.
TEST_F(ProfileFileTest, WriteThroughALinkKeepsTheLink) {
    const auto target = kontava::test::documentsDir() / "oikea.ini";
    WriteBytes(target, "[KONTAVA]\nDatabase=/a.mdb\n");
    fs::create_symlink(target, File());
    ASSERT_TRUE(ini.Save("/b.mdb", "Database"));
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(ReadBytes(target), "[KONTAVA]\nDatabase=/b.mdb\n");
}

// Checks the replacement as a whole. An already open stream still sees the old bytes, the new file
// keeps the old owner-only permissions, and no temporary file is left in the folder.
TEST_F(ProfileFileTest, WriteReplacesTheFileInOneStep) {
    const std::string before = "[KONTAVA]\nDatabase=/a.mdb\nMultiDb=0\n";
    WriteBytes(File(), before);
    // An unusual mode is set first, so the check below shows the permissions were carried over to
    // the replacement and not simply given to a new file.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    // A reader that opened the file before the write still sees the whole old file: the new one
    // was written beside it and renamed over it, not truncated and rewritten in place.
    std::ifstream earlyReader(File(), std::ios::binary);

    ASSERT_TRUE(ini.Save("/b.mdb", "Database"));

    // Reads through the stream opened before Save. Truncating and rewriting the file in place
    // would make this return the new or partial bytes.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlyReader), {}), before);
    EXPECT_EQ(ReadBytes(File()), "[KONTAVA]\nDatabase=/b.mdb\nMultiDb=0\n");
    EXPECT_EQ(fs::status(File()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"ovkontava.ini"});
}

// A full disk in the middle of the write: the old file stays whole and no temporary file is left.
TEST_F(ProfileFileTest, FailedWriteLeavesTheOldFileWhole) {
    // The old file is 26 bytes, within the 64-byte limit set below, while the new one needs room
    // for a 200-byte value and cannot fit.
    const std::string before = "[KONTAVA]\nDatabase=/a.mdb\n";
    WriteBytes(File(), before);

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring
    // the signal makes the write fail with EFBIG instead, so Save sees an error it can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so setrlimit with the saved values can raise it back
    // afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit covers every file the process writes, so Save is the only call between setting and
    // restoring it. The results are checked only after the old limit and handler are back.
    const bool saved = ini.Save(std::string(200, 'x'), "Database");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(File()), before);
    // The partly written temporary file must have been removed.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"ovkontava.ini"});
}

// One row of where a bare name lands, given KONTAVA_INI_DIR, XDG_CONFIG_HOME and HOME. A nullopt
// means the variable is unset for that test.
struct PlaceCase {
    const char* name;
    std::optional<std::string> iniDir; // relative to the test's own folder
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    // Relative to the test's temp root.
    const char* expected;
};

class BareName : public ProfileFileTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BareName, LivesInTheConfigurationFolder) {
    const auto root = kontava::test::tempRoot();
    // Turns a row value into an environment value. A nullopt stays unset, an empty string stays
    // empty, and a value starting with "./" passes unchanged as a relative path. Anything else
    // becomes a path under the temp root, so "xdg" becomes root/"xdg".
    const auto inRoot = [&](const std::optional<std::string>& p) -> std::optional<std::string> {
        if (!p) {
            return std::nullopt;
        }
        // "./" marks a relative value that is meant to stay relative.
        return p->empty() || p->starts_with("./") ? *p : (root / *p).string();
    };
    // Each ScopedEnv puts its variable back when the test ends; they are destroyed in reverse
    // order of construction.
    const ScopedEnv iniDir("KONTAVA_INI_DIR", inRoot(GetParam().iniDir));
    const ScopedEnv xdg("XDG_CONFIG_HOME", inRoot(GetParam().xdg));
    const ScopedEnv home("HOME", inRoot(GetParam().home));

    // Save runs first, and IniDirIsCreated relies on it creating "uusi/kansio". The Read
    // afterwards shows that reading resolves the bare name to the same file.
    ASSERT_TRUE(ini.Save("/a.mdb", "Database"));
    EXPECT_EQ(ReadBytes(root / GetParam().expected), "[KONTAVA]\nDatabase=/a.mdb\n");
    EXPECT_EQ(ini.Read("Database"), "/a.mdb");
}

// The rows give the order of precedence. A non-empty KONTAVA_INI_DIR wins. Next comes
// XDG_CONFIG_HOME/kontava, and a relative XDG value is skipped. Last comes HOME/.config/kontava.
INSTANTIATE_TEST_SUITE_P(
    Cases, BareName,
    ::testing::Values(
        PlaceCase{"IniDirFirst", "oma", "xdg", "koti", "oma/ovkontava.ini"},
        PlaceCase{"IniDirIsCreated", "uusi/kansio", std::nullopt, "koti", "uusi/kansio/ovkontava.ini"},
        PlaceCase{"XdgConfigHome", std::nullopt, "xdg", "koti", "xdg/kontava/ovkontava.ini"},
        PlaceCase{"EmptyIniDirCountsAsUnset", "", "xdg", "koti", "xdg/kontava/ovkontava.ini"},
        PlaceCase{"HomeConfig", std::nullopt, std::nullopt, "koti", "koti/.config/kontava/ovkontava.ini"},
        PlaceCase{"RelativeXdgIsIgnored", std::nullopt, "./suhteellinen", "koti",
                  "koti/.config/kontava/ovkontava.ini"}),
    [](const auto& info) { return info.param.name; });

} // namespace
