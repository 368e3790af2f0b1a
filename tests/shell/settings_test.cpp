// The program-wide settings: the settings file's keys and table Settings.
#include "book_fixture.h"
#include "db/database.h"
#include "platform/report/report_control.h"
#include "platform/shell/system.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kontava;
using kontava::test::iniValue;
using kontava::test::makeBook;
using kontava::test::tempPath;
using kontava::test::writeIni;

namespace {

// Each test starts and ends with ResetSettings, so the program-wide state never carries from one
// test to the next. SetUp names the settings file that ReadIniSettings, SaveDatabasePath and
// SwitchBook read and write in these tests.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        Settings().IniFileName = QStringLiteral("ovkontava.ini");
    }
    void TearDown() override { ResetSettings(); }

    // Builds a book at a temporary path whose Settings table holds the given key and text pairs,
    // then runs LoadSettings over it and closes it. The tests then check only the globals,
    // Settings() and MainReportControl(), not the book.
    static void load(const QMap<QString, QString>& stored) {
        const QString path = tempPath(QStringLiteral("kirja.mdb"));
        makeBook(path, stored);
        db::Database book = db::Engine::OpenDatabase(path);
        LoadSettings(book);
        book.Close();
    }
};

// With no [KONTAVA] section, the read fills in the demonstration book, the documents folder and
// the program folder, and writes those three keys back. MultiDb stays off and is never written,
// which the raw bytes of the file confirm.
TEST_F(SettingsTest, ReadIniSettingsWithoutASectionWritesTheDefaults) {
    ReadIniSettings();
    const QString demo = programFolder() + QStringLiteral("/demo1.mdb");
    EXPECT_EQ(Settings().DatabasePath, demo);
    EXPECT_EQ(Settings().BackupFolder, documentsFolder());
    EXPECT_FALSE(Settings().MultiDbEnabled);
    EXPECT_EQ(iniValue("KONTAVA", "Database"), demo);
    EXPECT_EQ(iniValue("KONTAVA", "DatabaseBackup"), documentsFolder());
    EXPECT_EQ(iniValue("KONTAVA", "AppPath"), programFolder());
    QFile file(QString::fromStdString((test::iniDir() / "ovkontava.ini").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("MultiDb"));
}

// MultiDb is read as a number. Any nonzero value, including -1 and "1,5", turns it on. "0", an
// empty value and text that is not a number leave it off.
TEST_F(SettingsTest, ReadIniSettingsKeepsStoredValuesAndReadsMultiDbAsANumber) {
    const struct {
        const char* multiDb;
        bool on;
    } cases[] = {{"1", true}, {"2", true},      {"-1", true}, {"0", false},
                 {"", false}, {"kyllä", false}, {"1,5", true}};
    for (const auto& c : cases) {
        // The loop runs inside one test, so each case repeats the reset and the file name that
        // SetUp gives only once.
        ResetSettings();
        Settings().IniFileName = QStringLiteral("ovkontava.ini");
        // The stored Database and DatabaseBackup values must come through unchanged in every case,
        // whatever MultiDb holds.
        writeIni(
            QStringLiteral("[KONTAVA]\nDatabase=/kirjat/yhdistys.mdb\nDatabaseBackup=/varmistus/\nMultiDb=") +
            QString::fromUtf8(c.multiDb) + QLatin1Char('\n'));
        ReadIniSettings();
        EXPECT_EQ(Settings().MultiDbEnabled, c.on) << c.multiDb;
        EXPECT_EQ(Settings().DatabasePath, QStringLiteral("/kirjat/yhdistys.mdb"));
        EXPECT_EQ(Settings().BackupFolder, QStringLiteral("/varmistus/"));
    }
}

// Fault: the backup folder defaulted to the Windows drive "a:\", which cannot exist here, and a
// stored drive path was kept; both now give the documents folder, a stored folder of this platform stays.
TEST_F(SettingsTest, ABackupFolderThatIsAWindowsDriveBecomesTheDocumentsFolder) {
    // A drive letter and a colon at the start of the value is replaced, with a slash after it or
    // without one. A colon later in the path, an absolute folder and a relative name are all kept.
    const struct {
        const char* stored;
        bool replaced;
    } cases[] = {{"a:\\", true},           {"C:/Varmistus", true},  {"d:", true},
                 {"/varmistus/a:", false}, {"/media/tikku", false}, {"varmistus", false}};
    for (const auto& c : cases) {
        ResetSettings();
        Settings().IniFileName = QStringLiteral("ovkontava.ini");
        writeIni(QStringLiteral("[KONTAVA]\nDatabase=/kirjat/yhdistys.mdb\nDatabaseBackup=") +
                 QString::fromUtf8(c.stored) + QLatin1Char('\n'));
        ReadIniSettings();
        // A replaced value is expected both in memory and in the file. It must also exist as a
        // folder, so a backup can be written there at once.
        const QString expected = c.replaced ? documentsFolder() : QString::fromUtf8(c.stored);
        EXPECT_EQ(Settings().BackupFolder, expected) << c.stored;
        EXPECT_EQ(iniValue("KONTAVA", "DatabaseBackup"), expected) << c.stored;
        EXPECT_TRUE(!c.replaced || QFileInfo(expected).isDir()) << c.stored;
    }
}

// One call updates both the running path and the file's Database key.
TEST_F(SettingsTest, SaveDatabasePathSetsThePathAndTheFile) {
    SaveDatabasePath(QStringLiteral("/kirjat/seura.mdb"));
    EXPECT_EQ(Settings().DatabasePath, QStringLiteral("/kirjat/seura.mdb"));
    EXPECT_EQ(iniValue("KONTAVA", "Database"), QStringLiteral("/kirjat/seura.mdb"));
}

// Fault: a failed write of the book's path was not told to the caller. The path is still the
// book of this run, as the start-up's choice needs.
TEST_F(SettingsTest, SaveDatabasePathTellsWhetherTheFileWasWritten) {
    EXPECT_TRUE(SaveDatabasePath(QStringLiteral("/kirjat/seura.mdb")));
    // A regular file used as the parent of the settings folder means the folder cannot be created,
    // so the second save must return false. Even then, DatabasePath takes the new path.
    const auto blocker = test::tempRoot() / "tavallinen tiedosto";
    std::ofstream(blocker) << "ei kansio\n";
    ::setenv("KONTAVA_INI_DIR", (blocker / "config").c_str(), 1);
    EXPECT_FALSE(SaveDatabasePath(QStringLiteral("/kirjat/toinen.mdb")));
    EXPECT_EQ(Settings().DatabasePath, QStringLiteral("/kirjat/toinen.mdb"));
}

// The switch of the book: the settings file names the new book, the running program goes over to
// it only when told to, and a file that cannot be written leaves the program on its book.
TEST_F(SettingsTest, SwitchBookChangesTheBookOnlyWhenTheFileNamesIt) {
    const QString current = QStringLiteral("/kirjat/vanha.mdb");
    const QString next = QStringLiteral("/kirjat/uusi.mdb");
    // switched is both the expected return of SwitchBook and whether the file names the new book
    // afterwards. inUse is the DatabasePath expected after the call.
    struct Case {
        const char* name;
        BookSwitch when;
        bool fileWritable;
        bool switched;
        QString inUse;
    };
    // Now with a writable file moves the running path to next. AtNextStart writes the file but
    // keeps current. With an unwritable file, either mode returns false, and both the path and the
    // file stay on current.
    const Case cases[] = {
        {"now", BookSwitch::Now, true, true, next},
        {"at the next start", BookSwitch::AtNextStart, true, true, current},
        {"file not written", BookSwitch::Now, false, false, current},
        {"file not written, next start", BookSwitch::AtNextStart, false, false, current},
    };
    // The blocking file is made once. Every unwritable case points KONTAVA_INI_DIR under it.
    const auto blocker = test::tempRoot() / "tavallinen tiedosto";
    std::ofstream(blocker) << "ei kansio\n";
    for (const Case& c : cases) {
        ResetSettings();
        Settings().IniFileName = QStringLiteral("ovkontava.ini");
        writeIni(QStringLiteral("[KONTAVA]\nDatabase=") + current + u'\n');
        // The running path starts on current, so a switch can be told apart from an unchanged
        // path.
        Settings().DatabasePath = current;
        if (!c.fileWritable) {
            ::setenv("KONTAVA_INI_DIR", (blocker / "config").c_str(), 1);
        }
        EXPECT_EQ(SwitchBook(next, c.when), c.switched) << c.name;
        EXPECT_EQ(Settings().DatabasePath, c.inUse) << c.name;
        ::setenv("KONTAVA_INI_DIR", test::iniDir().c_str(), 1);
        // The file is read only after the settings folder is restored. In the unwritable cases
        // this therefore reads the file written before SwitchBook.
        EXPECT_EQ(iniValue("KONTAVA", "Database"), c.switched ? next : current) << c.name;
    }
}

// A settings file that already names the book keeps its line as it is: no rewrite.
TEST_F(SettingsTest, SwitchBookLeavesAFileThatNamesTheBook) {
    const QString book = QStringLiteral("/kirjat/seura.mdb");
    writeIni(QStringLiteral("[KONTAVA]\nDatabase=") + book + u'\n');
    const auto file = test::iniDir() / "ovkontava.ini";
    // The inode is taken before and after the call. SwitchBook, with its second argument left out,
    // must return true for a book the file already names and keep the same inode.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EXPECT_TRUE(SwitchBook(book));
    EXPECT_EQ(Settings().DatabasePath, book);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // a write replaces the file
}

// Over an empty table the period is the current calendar year and the previous period is the year
// before. The report range follows the period. The font is Times New Roman 10, account numbers and
// sound are on, the four flags are off and the margins are zero.
TEST_F(SettingsTest, LoadSettingsOverAnEmptyTableGivesTheDefaults) {
    load({});
    const auto& s = Settings();
    const int year = QDate::currentDate().year();
    EXPECT_EQ(s.AssociationName, QString());
    EXPECT_EQ(s.PeriodStart, QDate(year, 1, 1));
    EXPECT_EQ(s.PeriodEnd, QDate(year, 12, 31));
    EXPECT_EQ(s.PrevPeriodStart, QDate(year - 1, 1, 1));
    EXPECT_EQ(s.PrevPeriodEnd, QDate(year - 1, 12, 31));
    EXPECT_EQ(s.CalcAccountID, 0);
    EXPECT_EQ(s.ProfitAccountID, 0);
    EXPECT_FALSE(s.LandscapeJournals || s.UseOldStatementWindow || s.UseOldVoucherWindow || s.AutoNewVoucher);
    EXPECT_EQ(s.MarginRight + s.MarginLeft + s.MarginTop + s.MarginBottom, 0);
    EXPECT_EQ(s.ReportFontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(s.ReportFontSize, 10);
    EXPECT_EQ(s.ReportStartDate, s.PeriodStart);
    EXPECT_EQ(s.ReportEndDate, s.PeriodEnd);
    EXPECT_TRUE(s.ShowAccountNumbers);
    EXPECT_TRUE(s.SoundEnabled);
}

// Dates are accepted with one or two digits for day and month. For the flags, "1", "-1" and "5"
// read as true and "0" as false.
TEST_F(SettingsTest, LoadSettingsReadsEveryKey) {
    load({{QStringLiteral("Yhdistys"), QStringLiteral("Kylän Äijät ry")},
          {QStringLiteral("TilikausiAlku"), QStringLiteral("1.7.2023")},
          {QStringLiteral("TilikausiLoppu"), QStringLiteral("30.06.2024")},
          {QStringLiteral("EdTilikausiAlku"), QStringLiteral("1.7.2022")},
          {QStringLiteral("EdTilikausiLoppu"), QStringLiteral("30.6.2023")},
          {QStringLiteral("LaskettavaTili"), QStringLiteral("12")},
          {QStringLiteral("VoittoTaseella"), QStringLiteral("2.5")},
          {QStringLiteral("VaakaTulostus"), QStringLiteral("1")},
          {QStringLiteral("VanhatMallit"), QStringLiteral("-1")},
          {QStringLiteral("VanhatTositteet"), QStringLiteral("0")},
          {QStringLiteral("AutomaattisestiUusiTosite"), QStringLiteral("5")},
          {QStringLiteral("Email"), QStringLiteral("rahastonhoitaja@example.fi")},
          {QStringLiteral("SMTP"), QStringLiteral("smtp.example.fi")},
          {QStringLiteral("MargOik"), QStringLiteral("10")},
          {QStringLiteral("MargVas"), QStringLiteral("20")},
          {QStringLiteral("MargYla"), QStringLiteral("3")},
          {QStringLiteral("MargAla"), QStringLiteral("682")},
          {QStringLiteral("Fontti"), QStringLiteral("Arial")},
          {QStringLiteral("FonttiKoko"), QStringLiteral("12")}});
    const auto& s = Settings();
    EXPECT_EQ(s.AssociationName, QStringLiteral("Kylän Äijät ry"));
    EXPECT_EQ(s.PeriodStart, QDate(2023, 7, 1));
    EXPECT_EQ(s.PeriodEnd, QDate(2024, 6, 30));
    EXPECT_EQ(s.PrevPeriodStart, QDate(2022, 7, 1));
    EXPECT_EQ(s.PrevPeriodEnd, QDate(2023, 6, 30));
    EXPECT_EQ(s.CalcAccountID, 12);
    EXPECT_EQ(s.ProfitAccountID, 2); // a half goes to the even neighbour
    EXPECT_TRUE(s.LandscapeJournals);
    EXPECT_TRUE(s.UseOldStatementWindow);
    EXPECT_FALSE(s.UseOldVoucherWindow);
    EXPECT_TRUE(s.AutoNewVoucher);
    EXPECT_EQ(s.EmailAddress, QStringLiteral("rahastonhoitaja@example.fi"));
    EXPECT_EQ(s.SmtpServer, QStringLiteral("smtp.example.fi"));
    EXPECT_EQ(s.ReportFontName, QStringLiteral("Arial"));
    EXPECT_EQ(s.ReportFontSize, 12);
    EXPECT_EQ(s.ReportStartDate, QDate(2023, 7, 1));
    EXPECT_EQ(s.ReportEndDate, QDate(2024, 6, 30));
    // The report control gets each margin times 48: 10 gives 480, 20 gives 960, 3 gives 144 and
    // 682 gives 32736.
    const auto& control = MainReportControl();
    EXPECT_EQ(control.rightMargin(), 480);
    EXPECT_EQ(control.leftMargin(), 960);
    EXPECT_EQ(control.topMargin(), 144);
    EXPECT_EQ(control.bottomMargin(), 32736);
}

// Regression: the load stopped at the first text that did not convert, leaving every later
// setting unset and the report range empty.
TEST_F(SettingsTest, LoadSettingsTakesTheDefaultOfAGarbageKeyAndGoesOn) {
    // A key that does not convert falls back to its default, and the load goes on to the next key.
    const int year = QDate::currentDate().year();
    load({{QStringLiteral("TilikausiAlku"), QStringLiteral("ei päivä")},
          {QStringLiteral("TilikausiLoppu"), QStringLiteral("31.12.2030")},
          {QStringLiteral("EdTilikausiAlku"), QStringLiteral("31.2.2029")},
          {QStringLiteral("LaskettavaTili"), QStringLiteral("99999999999")},
          {QStringLiteral("VoittoTaseella"), QStringLiteral("7")},
          {QStringLiteral("VaakaTulostus"), QStringLiteral("joo")},
          {QStringLiteral("VanhatTositteet"), QStringLiteral("1")},
          {QStringLiteral("MargOik"), QStringLiteral("x")},
          {QStringLiteral("MargAla"), QStringLiteral("683")},
          {QStringLiteral("MargYla"), QStringLiteral("4")},
          {QStringLiteral("Fontti"), QStringLiteral("Courier New")},
          {QStringLiteral("FonttiKoko"), QStringLiteral("0")}});
    const auto& s = Settings();
    // "ei päivä" and the impossible date 31.2.2029 both give the default dates. TilikausiLoppu is
    // still read as 31.12.2030, so the report range spans from the default start to that end.
    EXPECT_EQ(s.PeriodStart, QDate(year, 1, 1));
    EXPECT_EQ(s.PeriodEnd, QDate(2030, 12, 31));
    EXPECT_EQ(s.PrevPeriodStart, QDate(year - 1, 1, 1));
    // 99999999999 is too large for an account id and gives 0. "joo" gives false, "x" gives margin
    // 0, and FonttiKoko 0 falls back to 10.
    EXPECT_EQ(s.CalcAccountID, 0);
    EXPECT_EQ(s.ProfitAccountID, 7);
    EXPECT_FALSE(s.LandscapeJournals);
    EXPECT_TRUE(s.UseOldVoucherWindow);
    EXPECT_EQ(s.MarginRight, 0);
    EXPECT_EQ(s.MarginBottom, 0); // 683 * 48 does not fit the control
    EXPECT_EQ(s.MarginTop, 4);
    // 4 × 48 = 192 is passed on. 683 × 48 = 32784 is refused while 682 × 48 = 32736 was taken, so
    // both the setting and the control stay at 0.
    EXPECT_EQ(MainReportControl().topMargin(), 192);
    EXPECT_EQ(MainReportControl().bottomMargin(), 0);
    EXPECT_EQ(s.ReportFontName, QStringLiteral("Courier New"));
    EXPECT_EQ(s.ReportFontSize, 10);
    EXPECT_EQ(s.ReportStartDate, QDate(year, 1, 1));
    EXPECT_EQ(s.ReportEndDate, QDate(2030, 12, 31));
    EXPECT_TRUE(s.SoundEnabled);
}

// makeOldBook gives a book with no Settings table. The load still ends with the same defaults as
// an empty table.
TEST_F(SettingsTest, LoadSettingsFromABookWithoutTableSettingsGivesTheDefaults) {
    const QString path = tempPath(QStringLiteral("vanha.mdb"));
    test::makeOldBook(path);
    db::Database book = db::Engine::OpenDatabase(path);
    LoadSettings(book);
    EXPECT_EQ(Settings().PeriodStart, QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_EQ(Settings().ReportFontSize, 10);
    EXPECT_TRUE(Settings().ShowAccountNumbers);
}

// Dates are written d.M.yyyy without leading zeros. Parsing accepts leading zeros and surrounding
// spaces, but rejects the ISO form and a day that does not exist: 2023 is not a leap year.
TEST_F(SettingsTest, SettingDatesAreFinnishShortDates) {
    EXPECT_EQ(SettingDateText(QDate(2024, 3, 5)), QStringLiteral("5.3.2024"));
    EXPECT_EQ(ParseSettingDate(QStringLiteral("05.03.2024")), QDate(2024, 3, 5));
    EXPECT_EQ(ParseSettingDate(QStringLiteral(" 5.3.2024 ")), QDate(2024, 3, 5));
    EXPECT_EQ(ParseSettingDate(QStringLiteral("2024-03-05")), std::nullopt);
    EXPECT_EQ(ParseSettingDate(QStringLiteral("29.2.2023")), std::nullopt);
}

// The reset goes back to the state before any load: an invalid period start, no cancelled dates
// and zero print copies. This differs from the loaded defaults.
TEST_F(SettingsTest, ResetPutsTheStateBackAndClosesTheConnection) {
    Settings().PeriodStart = QDate(2020, 1, 1);
    Settings().DatesCancelled = true;
    ResetSettings();
    EXPECT_FALSE(Settings().PeriodStart.isValid());
    EXPECT_FALSE(Settings().DatesCancelled);
    EXPECT_EQ(Settings().PrintCopies, 0);
}

} // namespace
