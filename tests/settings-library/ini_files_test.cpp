// Reading and writing keys through IniFiles: counts, defaults, round trips and failures.
#include "settings_test_helpers.h"
#include "test_environment.h"

#include <gtest/gtest.h>
#include <ovsetts/IniFiles.h>

namespace fs = std::filesystem;
using settings_test::ReadBytes;
using settings_test::ScopedEnv;
using settings_test::WriteBytes;

namespace {

using settings_test::PrintTo;

class IniFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ini.sInifile = "ovkontava.ini";
        ini.sSection = "KONTAVA";
    }
    fs::path File() const { return kontava::test::iniDir() / "ovkontava.ini"; }

    ovsetts::IniFiles ini;
};

struct KeyCountCase {
    const char* name;
    const char* file;
    int expected;
};

class KeyCount : public IniFilesTest, public ::testing::WithParamInterface<KeyCountCase> {};

TEST_P(KeyCount, StopsAtTheFirstGap) {
    WriteBytes(File(), GetParam().file);
    EXPECT_EQ(ini.KeyCount("Tili"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyCount,
    ::testing::Values(KeyCountCase{"GapAtThree", "[KONTAVA]\nTili1=a\nTili2=b\nTili4=d\n", 2},
                      KeyCountCase{"FirstEmpty", "[KONTAVA]\nTili1=\nTili2=b\n", 0},
                      KeyCountCase{"FirstBlanksOnly", "[KONTAVA]\nTili1=   \nTili2=b\n", 0},
                      KeyCountCase{"NoneAtAll", "[KONTAVA]\nMuu=1\n", 0},
                      KeyCountCase{"ZeroDoesNotCount", "[KONTAVA]\nTili0=x\nTili1=a\n", 1},
                      KeyCountCase{"PastNine",
                                   "[KONTAVA]\nTili1=1\nTili2=2\nTili3=3\nTili4=4\nTili5=5\nTili6=6\n"
                                   "Tili7=7\nTili8=8\nTili9=9\nTili10=10\nTili11=11\n",
                                   11},
                      KeyCountCase{"OtherSectionIgnored", "[MUU]\nTili1=a\n[KONTAVA]\nTili2=b\n", 0},
                      KeyCountCase{"AnyCase", "[kontava]\ntili1=a\nTILI2=b\n", 2}),
    [](const auto& info) { return info.param.name; });

struct QuoteCase {
    const char* name;
    const char* line;     // the key's line in section KONTAVA
    const char* expected; // what Read and ReadWhole give
};

class QuotedValues : public IniFilesTest, public ::testing::WithParamInterface<QuoteCase> {};

// Regression: a value in quotes kept them, so Database="/home/x/Kirjanpito 2026.mdb" named a
// file with quote marks in its name, which was not found.
TEST_P(QuotedValues, ReadWithoutTheOuterMatchingPair) {
    WriteBytes(File(), std::string("[KONTAVA]\n") + GetParam().line + "\n");
    EXPECT_EQ(ini.Read("K", "oletus"), GetParam().expected);
    EXPECT_EQ(ini.ReadWhole("K", "oletus"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedValues,
    ::testing::Values(QuoteCase{"Double", "K=\"val2\"", "val2"}, QuoteCase{"Single", "K='val2'", "val2"},
                      QuoteCase{"BlanksInsideStay", "K=  \"   TestValue   \"  ", "   TestValue   "},
                      QuoteCase{"OnlyTheOuterPair", "K='\"x\"'", "\"x\""},
                      QuoteCase{"PathWithBlanks", "K=\"/home/rahastonhoitaja/Kirjanpito 2026.mdb\"",
                                "/home/rahastonhoitaja/Kirjanpito 2026.mdb"},
                      QuoteCase{"UnmatchedPairStays", "K=\"abc'", "\"abc'"},
                      QuoteCase{"OpeningOnlyStays", "K=\"abc", "\"abc"},
                      QuoteCase{"InnerQuotesStay", "K=a \"b\" c", "a \"b\" c"},
                      QuoteCase{"OneQuoteAloneStays", "K=\"", "\""},
                      QuoteCase{"EmptyPairIsEmpty", "K=\"\"", "oletus"}),
    [](const auto& info) { return info.param.name; });

TEST_F(IniFilesTest, WhatTheProgramWritesStaysUnquoted) {
    ASSERT_TRUE(ini.Save("/home/x/Kirjanpito 2026.mdb", "Database"));
    EXPECT_EQ(ReadBytes(File()), "[KONTAVA]\nDatabase=/home/x/Kirjanpito 2026.mdb\n");
    EXPECT_EQ(ini.ReadWhole("Database"), "/home/x/Kirjanpito 2026.mdb");
}

TEST_F(IniFilesTest, KeyCountWithoutAFileIsZero) {
    EXPECT_EQ(ini.KeyCount("Tili"), 0);
}

struct DefaultCase {
    const char* name;
    const char* file; // nullptr: no file at all
    const char* key;
};

class ReadDefault : public IniFilesTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(ReadDefault, EmptyAndMissingAlikeGiveTheDefault) {
    if (GetParam().file) {
        WriteBytes(File(), GetParam().file);
    }
    EXPECT_EQ(ini.Read(GetParam().key, "oletus"), "oletus");
    EXPECT_EQ(ini.Read(GetParam().key), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadDefault,
    ::testing::Values(DefaultCase{"NoFile", nullptr, "Database"},
                      DefaultCase{"MissingKey", "[KONTAVA]\nMultiDb=1\n", "Database"},
                      DefaultCase{"EmptyValue", "[KONTAVA]\nDatabase=\n", "Database"},
                      DefaultCase{"BlankValue", "[KONTAVA]\nDatabase=  \t\n", "Database"},
                      DefaultCase{"KeyInOtherSection", "[FORMS]\nDatabase=x\n", "Database"},
                      DefaultCase{"EmptyKeyName", "[KONTAVA]\n=x\n", ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(IniFilesTest, ReadGivesTheStoredValueOverTheDefault) {
    WriteBytes(File(), "[KONTAVA]\nDatabase=/home/liisa/kirjat/yhdistys.mdb\n");
    EXPECT_EQ(ini.Read("Database", "oletus"), "/home/liisa/kirjat/yhdistys.mdb");
}

TEST_F(IniFilesTest, ReadNsAppendsTheIndexInDecimal) {
    WriteBytes(File(), "[KONTAVA]\nTili3=kolme\nTili10=kymmenen\nTili0=nolla\nTili=ilman\n");
    EXPECT_EQ(ini.ReadNs("Tili", 3), "kolme");
    EXPECT_EQ(ini.ReadNs("Tili", 10), "kymmenen");
    EXPECT_EQ(ini.ReadNs("Tili", 0), "nolla");
    EXPECT_EQ(ini.ReadNs("Tili", 4, "oletus"), "oletus");
    EXPECT_EQ(ini.ReadNs("Tili", 4), "");
}

TEST_F(IniFilesTest, SavedValueIsReadBackAtOnce) {
    const std::string name = "Asunto Oy Kärppä – Åland ÄÖÅ äöå";
    EXPECT_TRUE(ini.Save(name, "Yhdistys"));
    EXPECT_EQ(ini.Read("Yhdistys"), name);
    EXPECT_TRUE(ini.Save("toinen", "Yhdistys"));
    EXPECT_EQ(ini.Read("Yhdistys"), "toinen");
    EXPECT_EQ(ReadBytes(File()), "[KONTAVA]\nYhdistys=toinen\n");
}

TEST_F(IniFilesTest, FinnishLettersAreStoredAsUtf8) {
    ASSERT_TRUE(ini.Save("Kärkölän Pöytäseura", "Nimi"));
    EXPECT_EQ(ReadBytes(File()), "[KONTAVA]\nNimi=K\xC3\xA4rk\xC3\xB6l\xC3\xA4n P\xC3\xB6yt\xC3\xA4seura\n");
}

TEST_F(IniFilesTest, SavingAnEmptyValueMakesReadsGiveTheDefault) {
    ASSERT_TRUE(ini.Save("x", "MultiDb"));
    ASSERT_TRUE(ini.Save("", "MultiDb"));
    EXPECT_EQ(ini.Read("MultiDb", "0"), "0");
    EXPECT_EQ(ReadBytes(File()), "[KONTAVA]\nMultiDb=\n");
}

TEST_F(IniFilesTest, LongValuesAreCutTo254Characters) {
    const std::string ascii(300, 'x');
    ASSERT_TRUE(ini.Save(ascii, "Pitka"));
    EXPECT_EQ(ini.Read("Pitka"), std::string(254, 'x'));

    // Two bytes each in UTF-8: still 254 letters, never half a letter.
    std::string umlauts;
    for (int i = 0; i < 300; ++i) {
        umlauts += "ä";
    }
    ASSERT_TRUE(ini.Save(umlauts, "Pitka"));
    EXPECT_EQ(ini.Read("Pitka"), umlauts.substr(0, 2 * 254));
    // The file keeps the whole value; only reading is limited.
    EXPECT_NE(ReadBytes(File()).find(umlauts), std::string::npos);
}

// Regression: a book path longer than 254 characters was cut, so the program looked for a book
// that does not exist.
TEST_F(IniFilesTest, ReadWholeReadsValuesOfAnyLength) {
    std::string path = "/home/seura";
    while (path.size() < 400) {
        path += "/kirjanpidon-arkisto-ä";
    }
    path += "/yhdistys.mdb";
    ASSERT_TRUE(ini.Save(path, "Database"));
    EXPECT_EQ(ini.ReadWhole("Database"), path);
    EXPECT_EQ(ini.ReadWhole("Puuttuu", "oletus"), "oletus");
    EXPECT_EQ(ini.ReadWhole("Database").size(), path.size());
    // Read keeps its limit.
    EXPECT_LT(ini.Read("Database").size(), path.size());
}

// Regression: a value written on Windows in its own code page showed "kirjanpit�", and a save
// turned the replacement character into the file.
TEST_F(IniFilesTest, ValuesThatAreNoUtf8AreReadAsWindows1252) {
    const std::string file = "[KONTAVA]\r\nDatabaseBackup=C:\\Kirjat\\kirjanpit\xF6\r\n"
                             "Hinta=\x80 5\x96\x81"
                             "6\r\nUtf=kirjanpitö\r\nRikki=\xC3\x28\r\n";
    WriteBytes(File(), file);
    EXPECT_EQ(ini.Read("DatabaseBackup"), "C:\\Kirjat\\kirjanpitö");
    EXPECT_EQ(ini.ReadWhole("DatabaseBackup"), "C:\\Kirjat\\kirjanpitö");
    // The euro sign and the dash as Windows has them; a byte Windows leaves undefined as the
    // control character of its number.
    EXPECT_EQ(ini.Read("Hinta"), "€ 5–\xC2\x81"
                                 "6");
    EXPECT_EQ(ini.Read("Utf"), "kirjanpitö");
    EXPECT_EQ(ini.Read("Rikki"), "Ã(");
    // Writing another key leaves those lines byte for byte.
    ASSERT_TRUE(ini.Save("1", "MultiDb"));
    EXPECT_EQ(ReadBytes(File()), file + "MultiDb=1\r\n");
}

// Regression: "kk", byte 0x84, "o" was written as it stood and Save said True, but the next Read
// gave "kk„o" through the Windows-1252 fallback. "A value written by Save is seen by the next
// Read": such a value is refused and the file stays as it was.
TEST_F(IniFilesTest, AValueThatIsNoUtf8IsRefusedAndTheFileStays) {
    const std::string file = "[KONTAVA]\nNimi=vanha\n";
    WriteBytes(File(), file);
    for (const std::string value : {"kk\x84o", "kirjanpit\xF6", "\xC3\x28", "\xED\xA0\x80", "\xC0\xAF",
                                    "\xF4\x90\x80\x80", "loppuu kesken \xE2\x82"}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(ini.Save(value, "Nimi"));
        EXPECT_FALSE(ini.Save(value, "Uusi"));
        EXPECT_EQ(ReadBytes(File()), file);
        EXPECT_EQ(ini.Read("Nimi"), "vanha");
    }
    ASSERT_TRUE(ini.Save("kk\xE2\x80\x9Eo", "Nimi")) << "the same text in UTF-8 is taken";
    EXPECT_EQ(ini.Read("Nimi"), "kk„o");
}

TEST_F(IniFilesTest, ExactlyTheLimitIsKept) {
    const std::string value(254, 'y');
    ASSERT_TRUE(ini.Save(value, "Raja"));
    EXPECT_EQ(ini.Read("Raja"), value);
}

TEST_F(IniFilesTest, SaveIntoAFolderThatIsAFileFails) {
    const auto notAFolder = kontava::test::tempRoot() / "tiedosto";
    WriteBytes(notAFolder, "I am a file\n");
    ini.sInifile = (notAFolder / "ovkontava.ini").string();

    EXPECT_FALSE(ini.Save("x", "Database"));
    EXPECT_EQ(ini.Read("Database", "oletus"), "oletus");
    // The failed write itself is not reported by the position store.
    settings_test::FakeWindow window;
    EXPECT_EQ(ini.SaveFormPosition(window, "frmMain10"), 0);
    EXPECT_EQ(ReadBytes(notAFolder), "I am a file\n");
}

TEST_F(IniFilesTest, SaveOntoAFolderFails) {
    fs::create_directories(File());
    EXPECT_FALSE(ini.Save("x", "Database"));
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(IniFilesTest, SaveWithoutAFileNameOrSectionFails) {
    ini.sInifile = "";
    EXPECT_FALSE(ini.Save("x", "Database"));
    ini.sInifile = "ovkontava.ini";
    ini.sSection = "";
    EXPECT_FALSE(ini.Save("x", "Database"));
    EXPECT_FALSE(fs::exists(File()));
}

// Regression: a failure raised while saving used to be reported as a successful write, so the
// caller believed a setting was stored that never reached the file.
TEST_F(IniFilesTest, SaveReportsFailureAfterARunTimeError) {
    // With no folder to resolve a bare name in, the write raises an error instead of writing.
    const ScopedEnv noIniDir("KONTAVA_INI_DIR", std::nullopt);
    const ScopedEnv noXdg("XDG_CONFIG_HOME", std::nullopt);
    const ScopedEnv noHome("HOME", std::nullopt);

    EXPECT_FALSE(ini.Save("x", "Database"));
}

TEST_F(IniFilesTest, EveryMemberTrapsARunTimeError) {
    const ScopedEnv noIniDir("KONTAVA_INI_DIR", std::nullopt);
    const ScopedEnv noXdg("XDG_CONFIG_HOME", std::nullopt);
    const ScopedEnv noHome("HOME", std::nullopt);
    settings_test::FakeWindow window;

    EXPECT_EQ(ini.KeyCount("Tili"), 0);
    EXPECT_EQ(ini.Read("Database", "oletus"), "oletus");
    EXPECT_EQ(ini.ReadNs("Tili", 1, "oletus"), "oletus");
    EXPECT_FALSE(ini.Save("x", "Database"));
    EXPECT_EQ(ini.SaveFormPosition(window, "frmMain10"), -1);
    EXPECT_EQ(ini.SetFormPosition(window, "frmMain10", true, "1200,900,8970,2025"), -1);
    EXPECT_EQ(window.Position(), "2000,1500,6000,4000");
}

} // namespace
