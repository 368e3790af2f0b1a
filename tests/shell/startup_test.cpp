// The start-up roads, answered by scripted prompts.
#include "book_fixture.h"
#include "db/database.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "raw_book.h"
#include "shell/book_file_access.h"
#include "shell/dbc.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "test_environment.h"
#include "vouchers/templates/cTositeTarkistus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sqlite3.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace kontava;
using kontava::test::iniValue;
using kontava::test::makeBook;
using kontava::test::tempPath;
using kontava::test::writeIni;

namespace {

const QString kMissing = QStringLiteral("Tietokantaa ei löydy, korjaa asetuksista tietokannan nimi");
const QString kFallback = QStringLiteral("Yritetäänkö avata oletustietokanta?");
const QString kRepairing = QStringLiteral("Tietokanta on vioittunut edellisen käyttökerran lopetuksen "
                                          "yhteydessä, yritän korjata tietokannan. Odota hetki.");
const QString kRepairFailed = QStringLiteral("Tietokannan korjaus ei onnistunut. Palauta tietokanta "
                                             "varmuuskopiolta ennen kuin jatkat Kontavan käyttöä.");

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString repairedText(const QString& book, const char* counts) {
    return QStringLiteral("Tietokanta on korjattu. Korjatussa tietokannassa on ") +
           QString::fromUtf8(counts) +
           QStringLiteral(".\nVioittunut alkuperäinen tietokanta on tallessa nimellä ") + book +
           QStringLiteral("OLD");
}

QString emptyQuestion(const char* missing) {
    return QStringLiteral("Korjatussa tietokannassa ei ole yhtään ") + QString::fromUtf8(missing) +
           QStringLiteral(", joten tietoja on voinut kadota korjauksessa. Jatketaanko korjatulla "
                          "tietokannalla?\nJos et jatka, palauta tietokanta varmuuskopiolta ennen kuin "
                          "käytät Kontavaa.");
}

const QString kUnreadHeader =
    QStringLiteral("Kaikkia rivejä ei voitu lukea vioittuneesta tietokannasta. Näistä kohdista on voinut "
                   "kadota tositteita tai vientejä, eikä niiden tarkkaa määrää voida tietää:");

const QString kRenameFailed = QStringLiteral("Vioittuneen tietokannan uudelleen nimeäminen ei onnistu.");
const QString kRepairedCopyAt = QStringLiteral("\nKorjattu tietokanta on tallessa nimellä ");
const QString kEarlierDamagedAt = QStringLiteral("\nAiemmin vioittunut tietokanta on tallessa nimellä ");

QString compareAdvice(const QString& book) {
    return QStringLiteral("Vertaa korjattua tietokantaa varmuuskopioon tai tallessa olevaan alkuperäiseen "
                          "tietokantaan ") +
           book + QStringLiteral("OLD, tai palauta tietokanta varmuuskopiolta.");
}

const QString kCheckedHeader = QStringLiteral(
    "Vioittuneesta kohdasta luetut rivit kannattaa tarkistaa varmuuskopiosta tai tositteista: ");

// The closing line of what a repaired copy that could not take the book's name lost.
QString copyAdvice(const QString& book) {
    return QStringLiteral("Vertaa korjattua tietokantaa ") + book +
           QStringLiteral("2 varmuuskopioon tai vioittuneeseen tietokantaan ") + book +
           QStringLiteral(", tai palauta tietokanta varmuuskopiolta.");
}

// Step 4's message when the salvage met a full disk in the book's folder.
QString repairFailedForRoom(const QString& folder) {
    return kRepairFailed +
           QStringLiteral("\nLevy on täynnä, eikä Kontava voi avata tietokantaa. Vapauta "
                          "levytilaa ja käynnistä Kontava uudelleen. Tietokantaa ei ole "
                          "muutettu.\n") +
           folder;
}

const QString kSalvageFailedLog =
    QStringLiteral("Kontava: salvaging the damaged book in the repair failed: ");

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        demo = programFolder() + QStringLiteral("/demo1.mdb");
        book = tempPath(QStringLiteral("seura.mdb"));
    }
    void TearDown() override { ResetSettings(); }

    void configure(const QString& database, const QString& extra = {}) {
        writeIni(QStringLiteral("[KONTAVA]\nDatabase=") + database + QLatin1Char('\n') + extra);
    }
    void makeDemo() { makeBook(demo, {{QStringLiteral("Yhdistys"), QStringLiteral("Esittely ry")}}); }

    ScriptedPrompts prompts;
    RecordingSystemServices system;
    StartUp startUp;
    QString demo;
    QString book;
};

TEST_F(StartUpTest, AGoodBookOpensQuietlyWithItsSettings) {
    makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Kylän Äijät ry")},
                    {QStringLiteral("TilikausiAlku"), QStringLiteral("1.1.2024")}});
    configure(book);
    startUp.Run();
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(startUp.BookOpened());
    EXPECT_FALSE(startUp.EndsForLock());
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - Kylän Äijät ry"));
    EXPECT_EQ(Settings().AppTitle, QStringLiteral("Kontava"));
    EXPECT_EQ(Settings().IniFileName, QStringLiteral("ovkontava.ini"));
    EXPECT_EQ(Prompts::title(), QStringLiteral("Kontava"));
    EXPECT_EQ(Settings().PrintCopies, 1);
    EXPECT_EQ(Settings().PeriodStart, QDate(2024, 1, 1));
    EXPECT_EQ(iniValue("KONTAVA", "AppPath"), programFolder());
    EXPECT_FALSE(startUp.ShouldShowDemoNotice());
    db::Database check = db::Engine::OpenDatabase(book);
    EXPECT_TRUE(check.HasTable(QStringLiteral("vipPohjat")));
}

TEST_F(StartUpTest, AMissingBookAnsweredYesOpensTheDemonstrationBookAndRemembersIt) {
    makeDemo();
    configure(tempPath(QStringLiteral("poissa.mdb")));
    prompts.answerYes();
    startUp.Run();
    EXPECT_EQ(prompts.texts(), (QStringList{kMissing, kFallback}));
    EXPECT_EQ(prompts.shown().at(0).icon, MessageIcon::Information);
    EXPECT_TRUE(startUp.BookOpened());
    EXPECT_TRUE(startUp.FellBack());
    EXPECT_EQ(Settings().DatabasePath, demo);
    EXPECT_EQ(iniValue("KONTAVA", "Database"), demo);
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - Esittely ry"));
    EXPECT_TRUE(startUp.ShouldShowDemoNotice());
}

TEST_F(StartUpTest, TheShippedDemonstrationBookStartsWithItsSettings) {
    test::copyFromBuildProgramDir("demo1.mdb");
    startUp.Run();
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Settings().DatabasePath, demo);
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - Demoyhdistys ry"));
    EXPECT_EQ(Settings().PeriodStart, QDate(2026, 1, 1));
    EXPECT_EQ(Settings().PeriodEnd, QDate(2026, 12, 31));
    EXPECT_EQ(Settings().CalcAccountID, 19);
    EXPECT_EQ(Settings().ProfitAccountID, 25);
    EXPECT_TRUE(startUp.ShouldShowDemoNotice());
}

TEST_F(StartUpTest, AMissingBookAnsweredNoStartsWithoutABook) {
    const QString missing = tempPath(QStringLiteral("poissa.mdb"));
    configure(missing);
    prompts.answerNo();
    startUp.Run();
    EXPECT_EQ(prompts.texts(), (QStringList{kMissing, kFallback}));
    EXPECT_FALSE(startUp.BookOpened());
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - "));
    EXPECT_FALSE(Settings().PeriodStart.isValid());
    EXPECT_EQ(iniValue("KONTAVA", "Database"), missing);
}

TEST_F(StartUpTest, TheFallbackQuestionRepeatsWhileTheDemonstrationBookIsMissingToo) {
    configure(tempPath(QStringLiteral("poissa.mdb")));
    prompts.answerYes().answerYes().answerNo();
    startUp.Run();
    EXPECT_EQ(prompts.texts(), (QStringList{kMissing, kFallback, kMissing, kFallback, kMissing, kFallback}));
    EXPECT_FALSE(startUp.BookOpened());
}

TEST_F(StartUpTest, AFolderAsTheBookCountsAsMissing) {
    configure(QString::fromStdString(test::tempRoot().string()));
    prompts.answerNo();
    startUp.Run();
    EXPECT_EQ(prompts.texts(), (QStringList{kMissing, kFallback}));
}

TEST_F(StartUpTest, ADamagedBookIsRepairedThenOpenedUpgradedAndLoaded) {
    makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Korjattava ry")}});
    test::damageBook(book);
    const QByteArray damaged = contents(book);
    configure(book);
    prompts.answerYes();
    startUp.Run();
    // The vouchers' only page was among the ruined ones: what it held cannot be known.
    EXPECT_EQ(
        prompts.texts(),
        (QStringList{kRepairing, repairedText(book, "0 tositetta, 0 vientiä ja 0 tiliä"),
                     kUnreadHeader + QStringLiteral("\n- tositteet: koko taulusta\n") + compareAdvice(book),
                     emptyQuestion("tositetta, vientiä eikä tiliä")}));
    EXPECT_EQ(prompts.shown().at(0).icon, MessageIcon::None);
    EXPECT_EQ(prompts.shown().at(1).icon, MessageIcon::None);
    EXPECT_EQ(prompts.shown().at(2).icon, MessageIcon::None);
    EXPECT_EQ(prompts.shown().at(3).kind, PromptKind::Question);
    EXPECT_TRUE(startUp.Repaired());
    EXPECT_EQ(contents(book + QStringLiteral("OLD")), damaged);
    EXPECT_FALSE(QFileInfo::exists(book + QStringLiteral("2")));
    EXPECT_TRUE(db::Engine::CheckIntegrity(book));
    // Regression: after the repair the program ran with no book and zero period dates.
    EXPECT_TRUE(startUp.BookOpened());
    EXPECT_TRUE(Settings().PeriodStart.isValid());
    EXPECT_TRUE(Settings().SoundEnabled);
}

TEST_F(StartUpTest, ARepairThatCannotWriteItsCopyLeavesEveryFileAsItWas) {
    makeBook(book);
    test::damageBook(book);
    const QByteArray damaged = contents(book);
    writeFile(book + QStringLiteral("2"), "edellinen yritys");
    configure(book);
    startUp.Run();
    EXPECT_EQ(prompts.texts(),
              (QStringList{kRepairing, kRepairFailed +
                                           QStringLiteral("\nKorjattua tietokantaa ei voitu tallentaa, koska "
                                                          "samanniminen tiedosto on jo olemassa: ") +
                                           book + QStringLiteral("2")}));
    EXPECT_EQ(contents(book), damaged);
    EXPECT_EQ(contents(book + QStringLiteral("2")), QByteArray("edellinen yritys"));
    EXPECT_FALSE(startUp.BookOpened());
}

TEST_F(StartUpTest, ARepairNeverOverwritesAnEarlierDamagedCopy) {
    makeBook(book);
    test::damageBook(book);
    const QByteArray damaged = contents(book);
    writeFile(book + QStringLiteral("OLD"), "vanhempi vioittunut");
    configure(book);
    startUp.Run();
    // What the copy lost is told as a first repair tells it; the damaged book is still the book.
    EXPECT_EQ(prompts.texts(), (QStringList{kRepairing,
                                            kRenameFailed + kRepairedCopyAt + book + QStringLiteral("2") +
                                                kEarlierDamagedAt + book + QStringLiteral("OLD"),
                                            kUnreadHeader + QStringLiteral("\n- tositteet: koko taulusta\n") +
                                                copyAdvice(book)}));
    EXPECT_EQ(contents(book + QStringLiteral("OLD")), QByteArray("vanhempi vioittunut"));
    EXPECT_EQ(contents(book), damaged);
    EXPECT_TRUE(db::Engine::CheckIntegrity(book + QStringLiteral("2")));
}

// Regression: every open failure other than 3024/3044 took the repair road, renaming books that
// were not damaged at all.
TEST_F(StartUpTest, FilesThatAreNoBookGetTheirOwnMessageAndAreLeftAlone) {
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"muistio.mdb", "Tämä on tekstitiedosto.\n", "Tiedosto ei ole Kontavan tietokanta"},
        {"tyhja.mdb", "", "Tiedosto ei ole Kontavan tietokanta"},
        {"access.mdb", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\0'),
         "Tietokanta on vanhaa Access-muotoa"},
    };
    for (const auto& c : cases) {
        ResetSettings();
        prompts.clearShown();
        const QString path = tempPath(QString::fromLatin1(c.name));
        writeFile(path, c.bytes);
        configure(path);
        StartUp run;
        run.Run();
        ASSERT_EQ(prompts.texts().size(), 1)
            << c.name << prompts.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts.texts().at(0).startsWith(QString::fromUtf8(c.message))) << c.name;
        EXPECT_TRUE(prompts.texts().at(0).endsWith(path)) << c.name;
        EXPECT_EQ(contents(path), c.bytes) << c.name;
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("OLD"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("2"))) << c.name;
        EXPECT_FALSE(run.BookOpened());
    }
}

TEST_F(StartUpTest, ALockedBookIsNotRepairedButReported) {
    makeBook(book);
    const QByteArray before = contents(book);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(book.toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    const int timeout = db::Engine::BusyTimeout();
    db::Engine::SetBusyTimeout(100);
    configure(book);
    startUp.Run();
    db::Engine::SetBusyTimeout(timeout);
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_EQ(prompts.texts().size(), 1) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts.texts().at(0).startsWith(QStringLiteral("Tietokanta on toisen ohjelman käytössä")));
    EXPECT_FALSE(QFileInfo::exists(book + QStringLiteral("OLD")));
    EXPECT_EQ(contents(book), before);
}

TEST_F(StartUpTest, ABookTheUserMayNotReadIsReported) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    makeBook(book);
    // Writable but not readable: no read-only question, just no way in.
    fs::permissions(book.toStdString(), fs::perms::owner_write);
    configure(book);
    startUp.Run();
    fs::permissions(book.toStdString(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(
        prompts.texts().at(0).startsWith(QStringLiteral("Kontavalla ei ole oikeutta avata tietokantaa")));
}

TEST_F(StartUpTest, AReadOnlyBookIsMadeWritableOnYes) {
    makeBook(book);
    fs::permissions(book.toStdString(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    configure(book);
    prompts.answerYes();
    startUp.Run();
    EXPECT_EQ(
        prompts.texts(),
        (QStringList{QStringLiteral("Tietokanta on kirjoitussuojatussa tilassa.\nEnnen avaamista Kontavassa "
                                    "sen tulee olla kirjoitettavassa tilassa."),
                     QStringLiteral("Haluatko, että Kontava muuttaa tietokannan kirjoitettavaan tilaan?")}));
    EXPECT_EQ(prompts.shown().at(1).kind, PromptKind::Question);
    EXPECT_FALSE(IsReadOnly(book));
    EXPECT_TRUE(startUp.BookOpened());
}

TEST_F(StartUpTest, AReadOnlyBookLeftSoStillOpens) {
    makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Lukuseura")}});
    fs::permissions(book.toStdString(), fs::perms::owner_read);
    configure(book);
    prompts.answerNo();
    startUp.Run();
    ASSERT_GE(prompts.texts().size(), 2);
    EXPECT_TRUE(IsReadOnly(book));
    EXPECT_TRUE(startUp.BookOpened());
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - Lukuseura"));
    fs::permissions(book.toStdString(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(StartUpTest, MultiDbAsksForTheBookAndRemembersTheChoice) {
    const QString other = tempPath(QStringLiteral("toinen.mdb"));
    makeBook(book);
    makeBook(other, {{QStringLiteral("Yhdistys"), QStringLiteral("Toinen")}});
    configure(book, QStringLiteral("MultiDb=1\n"));
    prompts.answerOpenFile(other);
    startUp.Run();
    ASSERT_EQ(prompts.shown().size(), 1);
    const auto& dialog = prompts.shown().at(0);
    EXPECT_EQ(dialog.kind, PromptKind::OpenFile);
    EXPECT_EQ(dialog.options.title, QStringLiteral("Seuran valinta"));
    EXPECT_EQ(dialog.options.filter, QStringLiteral("Database (*.mdb)|*.mdb"));
    EXPECT_EQ(dialog.options.fileName, book);
    EXPECT_EQ(Settings().DatabasePath, other);
    EXPECT_EQ(iniValue("KONTAVA", "Database"), other);
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - Toinen"));
}

// A cancelled choice takes the name the dialog was preset with, and the settings file learns it.
TEST_F(StartUpTest, ACancelledChoiceTakesThePresetBook) {
    makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Oma")}});
    configure(book, QStringLiteral("MultiDb=1\n"));
    prompts.cancel(PromptKind::OpenFile);
    startUp.Run();
    EXPECT_EQ(Settings().DatabasePath, book);
    EXPECT_EQ(iniValue("KONTAVA", "Database"), book);
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - Oma"));
}

// With only a folder preset, a cancelled choice leaves no book: the path is stored empty and the
// start-up goes on to the missing book's question.
TEST_F(StartUpTest, AFolderAsTheConfiguredBookPresetsTheDialogsFolderAndACancelLeavesNoBook) {
    const QString folder = QString::fromStdString(test::tempRoot().string());
    configure(folder, QStringLiteral("MultiDb=1\n"));
    prompts.cancel(PromptKind::OpenFile).answerNo();
    startUp.Run();
    const auto& dialog = prompts.shown().at(0);
    EXPECT_EQ(dialog.options.folder, folder);
    EXPECT_EQ(dialog.options.fileName, QString());
    EXPECT_EQ(prompts.texts().mid(1), (QStringList{kMissing, kFallback}));
    EXPECT_EQ(Settings().DatabasePath, QString());
    EXPECT_EQ(iniValue("KONTAVA", "Database"), QString());
    EXPECT_FALSE(startUp.BookOpened());
}

TEST_F(StartUpTest, AGarbageSettingsFileStartsOnTheDemonstrationBook) {
    makeDemo();
    writeIni(QStringLiteral("tätä ei ole tehty ohjelmalla\n[KONTAVA\n[KONTAVA]\nMultiDb=ehkä\nDatabase=\n"
                            "DatabaseBackup=\n=tyhjä\n"));
    startUp.Run();
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(Settings().MultiDbEnabled);
    EXPECT_EQ(Settings().DatabasePath, demo);
    EXPECT_TRUE(startUp.BookOpened());
    EXPECT_TRUE(startUp.ShouldShowDemoNotice());
}

TEST_F(StartUpTest, ABookOfAnotherVersionStartsAndSaysTheUpgradeFailed) {
    makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Uusi ry")}});
    {
        db::Database other = db::Engine::OpenDatabase(book);
        other.DeleteTableDef(QStringLiteral("vi"));
    }
    configure(book);
    startUp.Run();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(
        prompts.texts().at(0).startsWith(QStringLiteral("Tietokannan rakennetta ei voitu päivittää")));
    EXPECT_TRUE(startUp.BookOpened());
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - Uusi ry"));
    db::Database check = db::Engine::OpenDatabase(book);
    EXPECT_TRUE(check.HasTable(QStringLiteral("tl")));
}

TEST_F(StartUpTest, AnOldCurrencySymbolIsReportedBeforeAnyQuestion) {
    system.currency = QStringLiteral("mk");
    configure(tempPath(QStringLiteral("poissa.mdb")));
    prompts.answerNo();
    startUp.Run();
    ASSERT_EQ(prompts.texts().size(), 3);
    EXPECT_TRUE(prompts.texts().at(0).startsWith(QStringLiteral(
        "Windowsin kansallisuus / maakohtaisissa asetuksissa on valuuttatunnuksena vielä 'mk'.\n")));
    EXPECT_TRUE(prompts.texts().at(0).endsWith(
        QStringLiteral("Lisätietoja asiasta löydät Windowsin käyttöohjeista.")));
    EXPECT_EQ(prompts.texts().mid(1), (QStringList{kMissing, kFallback}));
}

TEST_F(StartUpTest, TheDemonstrationNoticeNeedsADemoBookInTheProgramFolderOnVersion9) {
    const QString folder = programFolder();
    const struct {
        QString path;
        OsVersion version;
        bool shown;
    } cases[] = {
        {folder + QStringLiteral("/demo1.mdb"), {2, 6, 2}, true},
        {folder + QStringLiteral("/DEMO2.MDB"), {2, 6, 1}, true},
        {folder + QStringLiteral("/mallit/demo.mdb"), {2, 6, 0}, true},
        {folder + QStringLiteral("/seura.mdb"), {2, 6, 2}, false},
        {tempPath(QStringLiteral("demo1.mdb")), {2, 6, 2}, false},
        {folder + QStringLiteral("/demo1.mdb"), {2, 5, 1}, false},
        {folder + QStringLiteral("/demo1.mdb"), {1, 4, 90}, false},
    };
    for (const auto& c : cases) {
        system.version = c.version;
        Settings().DatabasePath = c.path;
        EXPECT_EQ(startUp.ShouldShowDemoNotice(), c.shown) << c.path.toStdString();
    }
}

TEST_F(StartUpTest, GetOSVersionMapsThePlatformTable) {
    const struct {
        OsVersion version;
        int result;
    } cases[] = {{{1, 4, 0}, 1}, {{1, 4, 10}, 2}, {{1, 4, 90}, 3}, {{2, 3, 51}, 4},
                 {{2, 4, 0}, 5}, {{2, 5, 0}, 6},  {{2, 5, 1}, 7},  {{2, 5, 2}, 8},
                 {{2, 6, 3}, 9}, {{2, 10, 0}, 0}, {{0, 0, 0}, 0},  {{1, 4, 5}, 0}};
    for (const auto& c : cases) {
        system.version = c.version;
        EXPECT_EQ(GetOSVersion(), c.result)
            << c.version.platformId << "." << c.version.major << "." << c.version.minor;
    }
}

// The rows of a table in key order, one text per row, for comparing books table by table.
QStringList tableRows(const QString& path, const QString& table) {
    QStringList rows;
    db::OpenOptions options;
    options.readOnly = true;
    db::Database book = db::Engine::OpenDatabase(path, options);
    db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY 1").arg(table),
                                          db::RecordsetType::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const db::Value v = rs.Field(i);
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    rs.Close();
    book.Close();
    return rows;
}

void rawExec(const QString& path, const char* sql, int flags = SQLITE_OPEN_READWRITE) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

bool hasSideFiles(const QString& path) {
    return QFileInfo::exists(path + QStringLiteral("-wal")) ||
           QFileInfo::exists(path + QStringLiteral("-shm"));
}

// Makes the book's first index page of entries garbage: the integrity check fails, while every
// row can still be read.
void damageIndexOfEntries(const QString& path) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                       "WHERE type = 'index' AND tbl_name = 'vi' ORDER BY name LIMIT 1",
                       -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const qint64 page = sqlite3_column_int64(st, 0);
    const qint64 pageSize = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
    sqlite3_close(raw);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek((page - 1) * pageSize);
    file.write(QByteArray(int(pageSize), char(0x5A)));
}

// A book with three vouchers, six entries and one account (and the rows of moreRows), whose index
// page of entries by voucher is garbage.
void makeBookWithDamagedIndex(const QString& path, const char* moreRows = "") {
    makeBook(path);
    rawExec(path, "INSERT INTO tl (tlNumero, tlNimi) VALUES (1910, 'Kassa');"
                  "INSERT INTO [to] (toNumero, toSelite) VALUES (1, 'Yksi'), (2, 'Kaksi'), (3, 'Kolme');"
                  "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) SELECT toID, 1, 'D', 10 FROM [to];"
                  "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) SELECT toID, 1, 'K', 10 FROM [to];");
    rawExec(path, moreRows);
    damageIndexOfEntries(path);
}

// How the message names and counts the rows of a table.
struct RowWords {
    QString label; // "- tilit: "
    const char* one;
    const char* other;
    bool counter; // the table's counter bounds its keys
    std::function<QString(qint64)> name;
};

// What the message should say of the stretches of one table lost in the repair, read from the
// pristine book and the repaired one: each run of keys that did not come over, named by the kept
// rows on its sides, with the number of rows it held as the upper bound wherever the message can
// know one (a kept row after it, or the table's counter).
QStringList stretchLines(const QString& pristine, const QString& repaired, const char* table,
                         const RowWords& words) {
    const std::vector<qint64> kept =
        test::RawNumbers(repaired, "SELECT rowid FROM \"" + QByteArray(table) + "\" ORDER BY rowid");
    const std::set<qint64> keptSet(kept.begin(), kept.end());
    QStringList lines;
    std::optional<qint64> after;
    qint64 lost = 0;
    const auto close = [&](std::optional<qint64> before) {
        QString where = after && before ? words.name(*after) + QStringLiteral(" ja ") + words.name(*before) +
                                              QStringLiteral(" välistä")
                        : after  ? words.name(*after) + QStringLiteral(" jälkeen")
                        : before ? words.name(*before) + QStringLiteral(" edeltä")
                                 : QStringLiteral("koko taulusta");
        if (before || words.counter) {
            where += QStringLiteral(", enintään %1 ").arg(lost) +
                     QString::fromUtf8(lost == 1 ? words.one : words.other);
        }
        lines << words.label + where;
        lost = 0;
    };
    for (const qint64 key :
         test::RawNumbers(pristine, "SELECT rowid FROM \"" + QByteArray(table) + "\" ORDER BY rowid")) {
        if (keptSet.count(key)) {
            if (lost > 0) {
                close(key);
            }
            after = key;
        } else {
            ++lost;
        }
    }
    if (lost > 0) {
        close(std::nullopt);
    }
    return lines;
}

// The same for the vouchers and entries of either period, named by their vouchers' numbers and
// dates; the previous period's keys have no counter.
QStringList lostStretchLines(const QString& pristine, const QString& repaired, const char* table) {
    const QString name = QString::fromLatin1(table);
    const bool previous = name.endsWith(QLatin1Char('E'));
    const bool entries = name.startsWith(QLatin1String("vi"));
    const QByteArray to = previous ? "toE" : "to";
    const QByteArray vi = previous ? "viE" : "vi";
    const QString label =
        QStringLiteral("- ") + (previous ? QStringLiteral("edellisen tilikauden ") : QString()) +
        (entries ? QStringLiteral("viennit") : QStringLiteral("tositteet")) + QStringLiteral(": ");
    const auto rowName = [=](qint64 key) {
        qint64 voucher = key;
        if (entries) {
            voucher = test::RawNumbers(repaired, "SELECT " + vi + "toID FROM " + vi + " WHERE " + vi +
                                                     "ID = " + QByteArray::number(key))
                          .at(0);
        }
        const QByteArray where = " FROM \"" + to + "\" WHERE " + to + "ID = " + QByteArray::number(voucher);
        const std::vector<qint64> number = test::RawNumbers(repaired, "SELECT " + to + "Numero" + where);
        const QString tail = entries ? QStringLiteral(" viennin") : QString();
        if (number.empty()) {
            return QStringLiteral("kadonneen tositteen (tunnus %1)").arg(voucher) + tail;
        }
        const qint64 day =
            test::RawNumbers(repaired, "SELECT CAST(strftime('%Y%m%d', " + to + "Pvm) AS INTEGER)" + where)
                .at(0);
        return QStringLiteral("tositteen %1 (%2.%3.%4)")
                   .arg(number.at(0))
                   .arg(day % 100)
                   .arg(day / 100 % 100)
                   .arg(day / 10000) +
               tail;
    };
    return stretchLines(
        pristine, repaired, table,
        {label, entries ? "vienti" : "tosite", entries ? "vientiä" : "tositetta", !previous, rowName});
}

// The keys the leaf of a table at index (in key order) holds in a book: the leaves hold the keys in
// order, each as many as it has cells.
std::vector<qint64> leafKeys(const QString& path, const char* table, size_t index) {
    const std::vector<qint64> cells =
        test::RawNumbers(path, "SELECT ncell FROM dbstat WHERE name = '" + QByteArray(table) +
                                   "' AND pagetype = 'leaf' ORDER BY path");
    const std::vector<qint64> keys =
        test::RawNumbers(path, "SELECT rowid FROM \"" + QByteArray(table) + "\" ORDER BY rowid");
    qint64 first = 0;
    for (size_t i = 0; i < index; ++i) {
        first += cells.at(i);
    }
    return {keys.begin() + first, keys.begin() + first + cells.at(index)};
}

// The message's part on the entries of vi with these keys that the repaired book holds, as read
// from a damaged page: each entry's voucher once, by number and date, the first twenty.
QString checkedEntries(const QString& repaired, const std::vector<qint64>& keys) {
    QStringList vouchers;
    for (const qint64 key : keys) {
        const std::vector<qint64> voucher =
            test::RawNumbers(repaired, "SELECT vitoID FROM vi WHERE viID = " + QByteArray::number(key));
        if (voucher.empty()) {
            continue;
        }
        const QByteArray where = " FROM \"to\" WHERE toID = " + QByteArray::number(voucher[0]);
        const qint64 day =
            test::RawNumbers(repaired, "SELECT CAST(strftime('%Y%m%d', toPvm) AS INTEGER)" + where).at(0);
        const QString name = QStringLiteral("%1 (%2.%3.%4)")
                                 .arg(test::RawNumbers(repaired, "SELECT toNumero" + where).at(0))
                                 .arg(day % 100)
                                 .arg(day / 100 % 100)
                                 .arg(day / 10000);
        if (!vouchers.contains(name)) {
            vouchers << name;
        }
    }
    const qsizetype total = vouchers.size();
    if (total > 20) {
        vouchers.resize(20);
        vouchers << QStringLiteral("… yhteensä %1").arg(total);
    }
    return QStringLiteral("viennit tositteissa ") + vouchers.join(QStringLiteral(", "));
}

TEST_F(StartUpTest, ARepairTellsWhatTheRepairedBookHoldsAndWhereTheOriginalIs) {
    makeBookWithDamagedIndex(book);
    const QByteArray damaged = contents(book);
    configure(book);
    startUp.Run();
    EXPECT_EQ(prompts.texts(),
              (QStringList{kRepairing, repairedText(book, "3 tositetta, 6 vientiä ja 1 tili")}));
    EXPECT_TRUE(startUp.BookOpened());
    EXPECT_EQ(contents(book + QStringLiteral("OLD")), damaged);
    EXPECT_EQ(tableRows(book, QStringLiteral("to")).size(), 3);
}

// Regression: a second damage while "…OLD" was kept ended at the rename with no path: the complete
// repaired copy "…2" lay beside the book unmentioned, and every later start advised restoring a
// backup, older than that copy, because of it. The road and its texts stay as they were; its
// messages name the repaired copy and the earlier damaged book, and every file stays as it is.
TEST_F(StartUpTest, ASecondDamageNamesTheRepairedCopyAndTheEarlierDamagedBook) {
    makeBookWithDamagedIndex(book);
    const QByteArray firstDamage = contents(book);
    configure(book);
    startUp.Run();
    ASSERT_TRUE(startUp.Repaired());
    SharedDBC().SuljeDB();
    const QString pristine = tempPath(QStringLiteral("koskematon.mdb"));
    ASSERT_TRUE(QFile::copy(book, pristine));
    damageIndexOfEntries(book);
    const QByteArray secondDamage = contents(book);

    const QString repaired = book + QStringLiteral("2");
    const QString old = book + QStringLiteral("OLD");
    const QString copyAndOld = kRepairedCopyAt + repaired + kEarlierDamagedAt + old;
    const struct {
        const char* start;
        QString told;
    } starts[] = {
        {"the second damage", kRenameFailed + copyAndOld},
        {"a later start", kRepairFailed +
                              QStringLiteral("\nAiemmin korjattu tietokanta on tallessa nimellä ") +
                              repaired + kEarlierDamagedAt + old},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.start);
        ResetSettings();
        prompts.clearShown();
        StartUp run;
        run.Run();
        EXPECT_EQ(prompts.texts(), (QStringList{kRepairing, start.told}));
        EXPECT_FALSE(run.BookOpened());
        EXPECT_EQ(contents(book), secondDamage);
        EXPECT_EQ(contents(old), firstDamage);
        // The copy holds every row of the book before its second damage.
        ASSERT_TRUE(db::Engine::CheckIntegrity(repaired));
        for (const char* table : {"to", "vi", "tl", "Settings"}) {
            EXPECT_EQ(tableRows(repaired, QString::fromLatin1(table)),
                      tableRows(pristine, QString::fromLatin1(table)))
                << table;
        }
    }
}

// Regression: a repair that salvaged no voucher, no account and no setting went on as if the
// book were repaired, and said nothing of what was lost.
// The numbers of the vouchers a book holds that match a condition on their entries, read apart
// from the program, as the message should name them.
QString voucherNumbers(const QString& path, const char* entriesCondition, int* count) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        QByteArray("SELECT toNumero FROM \"to\" AS t WHERE ") + entriesCondition + " ORDER BY toNumero";
    sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr);
    QStringList numbers;
    *count = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (++*count <= 20) {
            numbers << QString::number(sqlite3_column_int(st, 0));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    if (*count > 20) {
        numbers << QStringLiteral("…");
    }
    return numbers.join(QStringLiteral(", "));
}

// The repair's lines on the vouchers of the book at path left without entries and, when there are
// any, those left unbalanced, as the loss message words them; empty gets the count of the former.
// Sums of cents stored as floating point are rounded to the currency's four decimals.
QStringList voucherLossParts(const QString& path, int* empty) {
    int unbalanced = 0;
    const QString emptyNumbers =
        voucherNumbers(path, "NOT EXISTS (SELECT * FROM vi WHERE vitoID = t.toID)", empty);
    const QString unbalancedNumbers = voucherNumbers(
        path,
        "EXISTS (SELECT * FROM vi WHERE vitoID = t.toID) AND round((SELECT SUM(CASE viTyyppi WHEN 'D' THEN "
        "viArvo ELSE -viArvo END) FROM vi WHERE vitoID = t.toID), 4) <> 0",
        &unbalanced);
    QStringList parts{QString::number(*empty) +
                      QStringLiteral(" tositetta on jäänyt ilman vientejä (numerot ") + emptyNumbers +
                      QLatin1Char(')')};
    if (unbalanced > 0) {
        parts << QString::number(unbalanced) +
                     QStringLiteral(" tositteen debet ja kredit eivät täsmää (numerot ") + unbalancedNumbers +
                     QLatin1Char(')');
    }
    return parts;
}

// Regression: a repair that lost a page of entries told only the counts of what was left, and
// the vouchers left without entries or unbalanced were named nowhere.
TEST_F(StartUpTest, ARepairNamesTheVouchersItLeftWithoutEntriesOrUnbalanced) {
    makeBook(book);
    rawExec(book, "INSERT INTO tl (tlNumero, tlNimi) VALUES (1910, 'Kassa');"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                  "INSERT INTO \"to\" (toNumero, toPvm, toSelite) SELECT i, '2024-01-01', 'Tosite' FROM n;"
                  "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) "
                  "SELECT toID, 1, s, 10, 'Jäsenmaksu' FROM \"to\", (SELECT 'D' AS s UNION ALL SELECT 'K') "
                  "ORDER BY toID, s;");
    const QString pristine = tempPath(QStringLiteral("koskematon.mdb"));
    ASSERT_TRUE(QFile::copy(book, pristine));
    // One leaf page of the entries in the middle of the table becomes noise.
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(book).constData(), &raw), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw,
                                     "SELECT pageno, (SELECT page_size FROM pragma_page_size) FROM dbstat "
                                     "WHERE name = 'vi' AND pagetype = 'leaf' ORDER BY path LIMIT 1 OFFSET 1",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const qint64 page = sqlite3_column_int64(st, 0);
        const qint64 pageSize = sqlite3_column_int64(st, 1);
        sqlite3_finalize(st);
        sqlite3_close(raw);
        QFile file(book);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek((page - 1) * pageSize);
        file.write(QByteArray(int(pageSize), char(0x5A)));
    }
    configure(book);
    SetRepairedBookCheck(CheckRepairedBook);
    startUp.Run();
    SetRepairedBookCheck({});
    ASSERT_TRUE(startUp.BookOpened());

    int empty = 0;
    const QStringList parts = voucherLossParts(book, &empty);
    ASSERT_GT(empty, 20) << "the damaged page held whole vouchers' entries";
    ASSERT_EQ(prompts.texts().size(), 3) << prompts.texts().join(QLatin1Char('|')).toStdString();
    // The page's entries went with it: the stretch of them is told too.
    const QStringList stretches = lostStretchLines(pristine, book, "vi");
    ASSERT_EQ(stretches.size(), 1);
    EXPECT_EQ(prompts.texts().at(2), QStringLiteral("Korjauksessa on kadonnut vientejä: ") +
                                         parts.join(QStringLiteral(" ja ")) + QStringLiteral(".\n") +
                                         kUnreadHeader + QLatin1Char('\n') + stretches.at(0) +
                                         QLatin1Char('\n') + compareAdvice(book));
    EXPECT_TRUE(parts.at(0).endsWith(QStringLiteral(", …)")));
}

// Regression: a repair that lost vouchers told only the counts of what was left; their entries
// stayed without a voucher, and the voucher check deleted them at the first opening of the
// voucher window without a word. The message names them, compared here with the vouchers that
// were actually lost, and nothing of them is deleted before it is told.
TEST_F(StartUpTest, ARepairThatLostVouchersNamesTheEntriesLeftWithoutThem) {
    struct Damage {
        const char* name;
        std::function<void(char* page, int size)> ruin;
    };
    const Damage damages[] = {
        {"a leaf page of vouchers overwritten",
         [](char* page, int size) { std::fill(page, page + size, 0x5A); }},
        // The low byte of the second cell's pointer: the cell is read one byte off.
        {"one cell-pointer byte flipped", [](char* page, int) { page[8 + 2 + 1] ^= 0x01; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        ResetSettings();
        prompts.clearShown();
        for (const QString& old : {book, book + QStringLiteral("OLD")}) {
            QFile::remove(old);
        }
        makeBook(book);
        rawExec(book,
                "INSERT INTO tl (tlNumero, tlNimi) VALUES (1910, 'Pankki'), (3000, 'Myynti');"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                "INSERT INTO \"to\" (toNumero, toPvm, toSelite) SELECT i, '2024-01-05', 'Tosite' FROM n;"
                "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) "
                "SELECT toID, (SELECT tlID FROM tl WHERE tlNumero = 1910), 'D', toID, 'Myynti' FROM \"to\";"
                "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) "
                "SELECT toID, (SELECT tlID FROM tl WHERE tlNumero = 3000), 'K', toID, 'Myynti' FROM \"to\";"
                "PRAGMA journal_mode=DELETE;");
        const std::vector<qint64> leaves = test::RawNumbers(
            book, "SELECT pageno FROM dbstat WHERE name = 'to' AND pagetype = 'leaf' ORDER BY path LIMIT 1");
        const std::vector<qint64> pageSize = test::RawNumbers(book, "PRAGMA page_size");
        ASSERT_EQ(leaves.size(), 1u);
        {
            QByteArray bytes = contents(book);
            damage.ruin(bytes.data() + (leaves[0] - 1) * pageSize[0], int(pageSize[0]));
            writeFile(book, bytes);
        }
        const QByteArray damaged = contents(book);
        configure(book);
        SetRepairedBookCheck(CheckRepairedBook);
        startUp = StartUp();
        startUp.Run();
        SetRepairedBookCheck({});
        ASSERT_TRUE(startUp.BookOpened());
        EXPECT_FALSE(hasSideFiles(book + QStringLiteral("OLD")));
        EXPECT_FALSE(hasSideFiles(book));

        // What was lost, read from the books themselves: every voucher had two entries, k € each.
        std::set<qint64> lost;
        for (qint64 key = 1; key <= 150; ++key) {
            lost.insert(key);
        }
        for (const qint64 key : test::RawNumbers(book, "SELECT toID FROM \"to\"")) {
            lost.erase(key);
        }
        ASSERT_FALSE(lost.empty());
        QStringList keys;
        qint64 sum = 0;
        for (const qint64 key : lost) {
            if (keys.size() < 20) {
                keys << QString::number(key);
            }
            sum += key;
        }
        if (lost.size() > 20) {
            keys << QStringLiteral("… yhteensä %1").arg(lost.size());
        }
        const QString money = db::Currency::fromUnits(sum).toFinnish();
        const QString orphans =
            QString::number(2 * lost.size()) +
            QStringLiteral(" vientiä on jäänyt ilman tositetta (kadonneiden tositteiden tunnukset ") +
            keys.join(QStringLiteral(", ")) + QStringLiteral("; tilit 1910, 3000; debet ") + money +
            QStringLiteral(" €, kredit ") + money + QStringLiteral(" €)");
        ASSERT_EQ(prompts.texts().size(), 3) << prompts.texts().join(QLatin1Char('|')).toStdString();
        const QString told = prompts.texts().at(2);
        EXPECT_TRUE(told.startsWith(QStringLiteral("Korjauksessa on kadonnut tositteita: ")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(orphans)) << told.toStdString() << "\n" << orphans.toStdString();
        EXPECT_TRUE(told.contains(compareAdvice(book)));
        const std::vector<qint64> odd = test::RawNumbers(
            book, "SELECT toID FROM \"to\" WHERE toID <= 0 OR (toNumero IS NOT NULL AND "
                  "typeof(toNumero) <> 'integer') OR (toPvm IS NOT NULL AND (typeof(toPvm) <> 'text' "
                  "OR date(toPvm) IS NULL))");
        EXPECT_EQ(told.contains(QStringLiteral("tositeriviä on vioittunut")) ||
                      told.contains(QStringLiteral("tositerivi on vioittunut")),
                  !odd.empty());

        // Nothing was deleted before the message, and the original is kept as one file.
        EXPECT_EQ(test::RawNumbers(book, "SELECT COUNT(*) FROM vi").at(0), 300);
        EXPECT_EQ(contents(book + QStringLiteral("OLD")), damaged);
    }
}

// A book with n vouchers in this period and m in the previous one, numbered from 1 on successive
// days, each with two balanced pairs of entries (k € and k,25 € on each side for voucher key k).
// Keys are dense and a voucher's four entries lie together, so a lost stretch of keys is exactly
// the rows it held. In the old journal mode, so that the file is the whole book.
void makeBookOfBothPeriods(const QString& path, int current, int previous) {
    makeBook(path);
    const QByteArray sql =
        QStringLiteral(
            "INSERT INTO tl (tlNumero, tlNimi) VALUES (1910, 'Pankki'), (3000, 'Myynti');"
            "CREATE TEMP TABLE pairs AS SELECT 'D' AS s, 0 AS p, 1 AS o, 1910 AS a UNION ALL SELECT 'K', 0, "
            "2, "
            "3000 UNION ALL SELECT 'D', 0.25, 3, 1910 UNION ALL SELECT 'K', 0.25, 4, 3000;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO \"to\" (toNumero, toPvm, toSelite) SELECT i, date('2024-01-01', '+' || (i %% 300) "
            "|| "
            "' days'), 'Tosite' FROM n;"
            "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) SELECT toID, (SELECT tlID FROM tl "
            "WHERE tlNumero = a), s, toID + p, 'Myynti' FROM \"to\", pairs ORDER BY toID, o;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
            "INSERT INTO toE (toEID, toENumero, toEPvm, toESelite) SELECT i, i, date('2023-01-01', '+' || (i "
            "%% 300) || ' days'), 'Edellinen' FROM n;"
            "INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite) SELECT (toEID - 1) * 4 "
            "+ "
            "o, toEID, (SELECT tlID FROM tl WHERE tlNumero = a), s, toEID + p, 'Myynti' FROM toE, pairs;"
            "PRAGMA journal_mode=DELETE;")
            .replace(QStringLiteral("%%"), QStringLiteral("%"))
            .arg(current)
            .arg(previous)
            .toUtf8();
    rawExec(path, sql.constData());
}

// A book of both periods (makeBookOfBothPeriods) with a leaf of its entries zeroed, at path; the
// pristine book is kept beside it with the name "koskematon.mdb".
QByteArray makeBookWithAZeroedLeafOfEntries(const QString& path) {
    const QString pristine = tempPath(QStringLiteral("koskematon.mdb"));
    QFile::remove(pristine);
    makeBookOfBothPeriods(pristine, 300, 100);
    QByteArray bytes = contents(pristine);
    test::ZeroMiddleLeaf(bytes, pristine, "vi");
    writeFile(path, bytes);
    return bytes;
}

// Regression: on a full disk the repair put an empty book in the real one's place: the salvage's
// writes failed unnoticed, the damaged book became "…OLD" and a 0-byte file took its name, which
// every later start told as "Tiedosto ei ole Kontavan tietokanta" without saying where the book
// lay. A salvage that cannot write all it read is a failed repair: the failure message, the copy
// removed, nothing renamed.
// Regression: the message then advised only a restore, which would lose the work since the
// backup, where room was all the repair needed; it names the full disk with the book's folder,
// and the log keeps the cause.
TEST_F(StartUpTest, ARepairOnAFullDiskLeavesTheDamagedBookUnderItsOwnName) {
    const QByteArray damaged = makeBookWithAZeroedLeafOfEntries(book);
    configure(book);
    for (const int pages : {0, 1, 3, 8, 21}) {
        SCOPED_TRACE(pages);
        ResetSettings();
        prompts.clearShown();
        test::CapturedLog log;
        db::Engine::SetGrowthLimit(pages);
        StartUp run;
        run.Run();
        db::Engine::SetGrowthLimit(-1);
        EXPECT_EQ(prompts.texts(), (QStringList{kRepairing, repairFailedForRoom(QFileInfo(book).path())}));
        EXPECT_EQ(log.linesBeginning(kSalvageFailedLog + QStringLiteral("3026: ")).size(), 1)
            << log.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(run.BookOpened());
        EXPECT_EQ(contents(book), damaged);
        for (const char* left : {"2", "2-journal", "OLD", "-journal", "-wal"}) {
            EXPECT_FALSE(QFileInfo::exists(book + QLatin1String(left))) << left;
        }
    }
    // With room the same book is repaired.
    ResetSettings();
    prompts.clearShown();
    StartUp run;
    run.Run();
    EXPECT_TRUE(run.BookOpened()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(contents(book + QStringLiteral("OLD")), damaged);
}

// The same on a disk that is full indeed: a small filesystem holding the book.
TEST_F(StartUpTest, ARepairOnAFullSmallDiskLeavesTheDamagedBookUnderItsOwnName) {
    test::SmallDisk disk("pieni", 2 << 20);
    if (!disk.mounted()) {
        GTEST_SKIP() << "this system does not let the test mount a small filesystem";
    }
    const QString onDisk = QString::fromStdString((disk.folder() / "seura.mdb").string());
    const QByteArray damaged = makeBookWithAZeroedLeafOfEntries(onDisk);
    configure(onDisk);
    disk.fill(16 * 1024);
    {
        test::CapturedLog log;
        startUp.Run();
        EXPECT_EQ(log.linesBeginning(kSalvageFailedLog + QStringLiteral("3026: ")).size(), 1)
            << log.lines().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(prompts.texts(),
              (QStringList{kRepairing, repairFailedForRoom(QString::fromStdString(disk.folder().string()))}));
    EXPECT_FALSE(startUp.BookOpened());
    EXPECT_EQ(contents(onDisk), damaged);
    for (const char* left : {"2", "2-journal", "OLD", "-journal", "-wal"}) {
        EXPECT_FALSE(QFileInfo::exists(onDisk + QLatin1String(left))) << left;
    }

    disk.empty();
    ResetSettings();
    prompts.clearShown();
    StartUp run;
    run.Run();
    EXPECT_TRUE(run.BookOpened()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(contents(onDisk + QStringLiteral("OLD")), damaged);
    SharedDBC().SuljeDB();
}

// Regression: a zeroed page of the previous period's vouchers lost them without a word: the
// repaired-book check looked at this period only, and the first opening of the voucher window
// deleted their entries.
TEST_F(StartUpTest, ARepairTellsThePreviousPeriodsLossesBeforeTheVoucherCheckDeletesAnything) {
    const QString pristine = tempPath(QStringLiteral("koskematon.mdb"));
    makeBookOfBothPeriods(pristine, 40, 400);
    ASSERT_GT(test::LeafPages(pristine, "toE").size(), 2u);
    QFile::copy(pristine, book);
    {
        QByteArray bytes = contents(book);
        test::ZeroMiddleLeaf(bytes, pristine, "toE");
        writeFile(book, bytes);
    }
    configure(book);
    SetRepairedBookCheck(CheckRepairedBook);
    startUp.Run();
    SetRepairedBookCheck({});
    ASSERT_TRUE(startUp.BookOpened());

    // The lost vouchers, each with k € and k,25 € on each side.
    const std::vector<qint64> kept = test::RawNumbers(book, "SELECT toEID FROM toE ORDER BY toEID");
    std::vector<qint64> lost;
    for (qint64 key = 1; key <= 400; ++key) {
        if (!std::binary_search(kept.begin(), kept.end(), key)) {
            lost.push_back(key);
        }
    }
    ASSERT_GT(lost.size(), 20u);
    QStringList keys;
    qint64 ticks = 0;
    for (const qint64 key : lost) {
        if (keys.size() < 20) {
            keys << QString::number(key);
        }
        ticks += 2 * key * 10000 + 2500;
    }
    keys << QStringLiteral("… yhteensä %1").arg(lost.size());
    const QString sum = db::Currency::fromTicks(ticks).toFinnish();
    const QStringList expected{
        QStringLiteral("Korjauksessa on kadonnut edellisen tilikauden tositteita: %1 vientiä on jäänyt ilman "
                       "tositetta (kadonneiden tositteiden tunnukset ")
                .arg(4 * lost.size()) +
            keys.join(QStringLiteral(", ")) + QStringLiteral("; tilit 1910, 3000; debet ") + sum +
            QStringLiteral(" €, kredit ") + sum + QStringLiteral(" €)."),
        kUnreadHeader,
    };
    const QStringList stretches = lostStretchLines(pristine, book, "toE");
    ASSERT_EQ(stretches.size(), 1);
    ASSERT_EQ(prompts.texts().size(), 3) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        prompts.texts().at(2),
        (expected + stretches +
         QStringList{compareAdvice(book), QStringLiteral("Tositteiden tarkistus poistaa ilman tositetta "
                                                         "jääneet viennit, kun Tositteet avataan.")})
            .join(QLatin1Char('\n')));

    // Told before anything was deleted; the voucher check deletes the entries afterwards.
    EXPECT_EQ(test::RawNumbers(book, "SELECT COUNT(*) FROM viE").at(0), 1600);
    CountVoucherFindings();
    SharedDBC().SuljeDB();
    EXPECT_EQ(test::RawNumbers(book, "SELECT COUNT(*) FROM viE").at(0), qint64(1600 - 4 * lost.size()));
}

// Regression: losses that leave no orphan went untold: vouchers lost together with their
// entries, a voucher that lost balanced pairs of entries, the rows after the cut of a file cut
// short. The message names every stretch the salvage could not read, compared here with the
// pristine book, and the upper bound it gives is the number of rows the stretch held.
TEST_F(StartUpTest, ARepairTellsEveryStretchItCouldNotReadByTheVouchersOnItsSides) {
    const QString pristine = tempPath(QStringLiteral("koskematon.mdb"));
    makeBookOfBothPeriods(pristine, 300, 300);
    const qint64 pageSize = test::RawNumbers(pristine, "PRAGMA page_size").at(0);
    const auto page = [&](QByteArray& bytes, qint64 number) {
        return bytes.data() + (number - 1) * pageSize;
    };
    const std::vector<qint64> viLeaves = test::LeafPages(pristine, "vi");
    const std::vector<qint64> toLeaves = test::LeafPages(pristine, "to");
    const std::vector<qint64> viELeaves = test::LeafPages(pristine, "viE");
    struct Damage {
        const char* name;
        std::function<void(QByteArray&)> ruin;
        std::optional<size_t> readLeaf; // the leaf of vi that is damaged but still read
    };
    const Damage damages[] = {
        {"a zeroed leaf of entries in the middle",
         [&](QByteArray& b) { std::fill_n(page(b, viLeaves[viLeaves.size() / 2]), pageSize, '\0'); },
         std::nullopt},
        {"the last leaf of vouchers zeroed",
         [&](QByteArray& b) { std::fill_n(page(b, toLeaves.back()), pageSize, '\0'); }, std::nullopt},
        {"the first leaf of the previous period's entries zeroed",
         [&](QByteArray& b) { std::fill_n(page(b, viELeaves.front()), pageSize, '\0'); }, std::nullopt},
        {"a flipped cell pointer in a leaf of entries",
         [&](QByteArray& b) { page(b, viLeaves[2])[8 + 4 + 1] ^= 0x01; }, 2},
        {"the file cut in half", [&](QByteArray& b) { b.truncate(int(b.size() / pageSize / 2 * pageSize)); },
         std::nullopt},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        ResetSettings();
        prompts.clearShown();
        for (const QString& old : {book, book + QStringLiteral("OLD")}) {
            QFile::remove(old);
        }
        QByteArray bytes = contents(pristine);
        damage.ruin(bytes);
        writeFile(book, bytes);
        configure(book);
        SetRepairedBookCheck(CheckRepairedBook);
        StartUp run;
        run.Run();
        SetRepairedBookCheck({});
        ASSERT_TRUE(run.Repaired());

        QStringList stretches;
        for (const char* table : {"to", "vi", "toE", "viE"}) {
            stretches << lostStretchLines(pristine, book, table);
        }
        ASSERT_FALSE(stretches.isEmpty());
        ASSERT_GE(prompts.texts().size(), 3) << prompts.texts().join(QLatin1Char('|')).toStdString();
        const QStringList told = prompts.texts().at(2).split(QLatin1Char('\n'));
        const qsizetype header = told.indexOf(kUnreadHeader);
        ASSERT_GE(header, 0) << prompts.texts().at(2).toStdString();
        EXPECT_EQ(told.mid(header + 1, stretches.size()), stretches);
        // The rows of a page still read are told apart, to be checked.
        QStringList closing{compareAdvice(book)};
        if (damage.readLeaf) {
            closing.prepend(kCheckedHeader +
                            checkedEntries(book, leafKeys(pristine, "vi", *damage.readLeaf)) +
                            QLatin1Char('.'));
        }
        EXPECT_EQ(told.mid(header + 1 + stretches.size(), closing.size()), closing)
            << prompts.texts().at(2).toStdString();
    }
}

// The first text of a query over the repaired book, read apart from the program.
QString firstText(const QString& path, const QByteArray& sql) {
    const std::vector<QString> texts = test::RawTexts(path, sql);
    return texts.empty() ? QString() : texts.front();
}

// Regression: the repair lost the rows of the undamaged pages after a damaged one of the demo
// book (the salvage went on at a key read from the damaged page) and kept rows read from it with
// garbled values untold. Noise in one leaf of the entries, of the vouchers or of the accounts: the
// message counts only the rows really lost, as the pristine book shows, and names the rows read
// from the damaged page to be checked; a voucher read from it keeps its entries through the
// voucher check.
TEST_F(StartUpTest, ARepairOfTheDemoBookKeepsTheUndamagedPagesAndNamesTheRowsReadFromTheDamagedOne) {
    const QString pristine = QString::fromStdString(test::copyFromBuildProgramDir("demo1.mdb").string());
    rawExec(pristine, "PRAGMA journal_mode=DELETE");
    const qint64 pageSize = test::RawNumbers(pristine, "PRAGMA page_size").at(0);
    const auto damage = [&](const char* table, size_t leaf, int offset, int length) {
        QByteArray bytes = contents(pristine);
        std::mt19937 random{quint32(offset)};
        const qint64 start = (test::LeafPages(pristine, table).at(leaf) - 1) * pageSize + offset;
        for (int i = 0; i < length; ++i) {
            bytes[int(start + i)] = char(random() & 0xFF);
        }
        for (const char* name : {"", "OLD", "2"}) {
            QFile::remove(book + QLatin1String(name));
        }
        writeFile(book, bytes);
        ResetSettings();
        prompts.clearShown();
        configure(book);
        SetRepairedBookCheck(CheckRepairedBook);
        StartUp run;
        run.Run();
        SetRepairedBookCheck({});
        EXPECT_TRUE(run.Repaired());
        return prompts.texts().value(2).split(QLatin1Char('\n'));
    };
    // "… yhteensä N" after the first twenty.
    const auto firstTwenty = [](QStringList names) {
        const qsizetype total = names.size();
        if (total > 20) {
            names.resize(20);
            names << QStringLiteral("… yhteensä %1").arg(total);
        }
        return names.join(QStringLiteral(", "));
    };
    const auto keptOf = [&](const char* table, size_t leaf) {
        std::vector<qint64> kept;
        for (const qint64 key : leafKeys(pristine, table, leaf)) {
            if (!test::RawNumbers(book, "SELECT rowid FROM \"" + QByteArray(table) +
                                            "\" WHERE rowid = " + QByteArray::number(key))
                     .empty()) {
                kept.push_back(key);
            }
        }
        return kept;
    };
    {
        SCOPED_TRACE("entries");
        const QStringList told = damage("vi", 1, 2645, 400);
        int empty = 0;
        QStringList parts = voucherLossParts(book, &empty);
        if (empty == 0) {
            parts.removeFirst();
        }
        QStringList expected;
        if (!parts.isEmpty()) {
            expected << QStringLiteral("Korjauksessa on kadonnut vientejä: ") +
                            parts.join(QStringLiteral(" ja ")) + QLatin1Char('.');
        }
        const QStringList stretches = lostStretchLines(pristine, book, "vi");
        ASSERT_FALSE(stretches.isEmpty());
        expected << kUnreadHeader << stretches
                 << kCheckedHeader + checkedEntries(book, leafKeys(pristine, "vi", 1)) + QLatin1Char('.')
                 << compareAdvice(book);
        EXPECT_EQ(told, expected) << told.join(QLatin1Char('\n')).toStdString() << "\n----\n"
                                  << expected.join(QLatin1Char('\n')).toStdString();
        // Every entry of the other pages is there.
        EXPECT_EQ(test::RawNumbers(book, "SELECT COUNT(*) FROM vi").at(0),
                  test::RawNumbers(pristine, "SELECT COUNT(*) FROM vi").at(0) -
                      qint64(leafKeys(pristine, "vi", 1).size() - keptOf("vi", 1).size()));
    }
    {
        SCOPED_TRACE("vouchers");
        const QStringList told = damage("to", 0, 2500, 400);
        QStringList vouchers;
        for (const qint64 key : keptOf("to", 0)) {
            const QByteArray where = " FROM \"to\" WHERE toID = " + QByteArray::number(key);
            const qint64 day =
                test::RawNumbers(book, "SELECT CAST(strftime('%Y%m%d', toPvm) AS INTEGER)" + where).at(0);
            vouchers << QStringLiteral("%1 (%2.%3.%4)")
                            .arg(test::RawNumbers(book, "SELECT toNumero" + where).at(0))
                            .arg(day % 100)
                            .arg(day / 100 % 100)
                            .arg(day / 10000);
        }
        ASSERT_GT(vouchers.size(), 40) << "most of the page's vouchers are read";
        EXPECT_TRUE(told.contains(kCheckedHeader + QStringLiteral("tositteet ") + firstTwenty(vouchers) +
                                  QLatin1Char('.')))
            << told.join(QLatin1Char('\n')).toStdString();
        // The voucher check deletes only the entries of the vouchers really lost.
        const qint64 orphans =
            test::RawNumbers(book, "SELECT COUNT(*) FROM vi WHERE vitoID NOT IN (SELECT toID FROM \"to\")")
                .at(0);
        EXPECT_EQ(test::RawNumbers(book, "SELECT COUNT(*) FROM vi").at(0),
                  test::RawNumbers(pristine, "SELECT COUNT(*) FROM vi").at(0));
        CountVoucherFindings();
        SharedDBC().SuljeDB();
        EXPECT_EQ(test::RawNumbers(book, "SELECT COUNT(*) FROM vi").at(0),
                  test::RawNumbers(pristine, "SELECT COUNT(*) FROM vi").at(0) - orphans);
        EXPECT_LT(orphans, 40);
    }
    {
        SCOPED_TRACE("accounts");
        const QStringList told = damage("tl", 0, 2000, 400);
        QStringList accounts;
        for (const qint64 key : keptOf("tl", 0)) {
            accounts << QString::number(
                test::RawNumbers(book, "SELECT tlNumero FROM tl WHERE tlID = " + QByteArray::number(key))
                    .at(0));
        }
        ASSERT_GT(accounts.size(), 90) << "most of the page's 117 accounts are read";
        EXPECT_TRUE(told.contains(kCheckedHeader + QStringLiteral("tilit ") + firstTwenty(accounts) +
                                  QLatin1Char('.')))
            << told.join(QLatin1Char('\n')).toStdString();
        const RowWords accountWords{QStringLiteral("- tilit: "), "tili", "tiliä", true, [this](qint64 k) {
                                        return QStringLiteral("tilin ") +
                                               firstText(book, "SELECT tlNumero FROM tl WHERE tlID = " +
                                                                   QByteArray::number(k));
                                    }};
        EXPECT_EQ(told.filter(QStringLiteral("- tilit: ")), stretchLines(pristine, book, "tl", accountWords))
            << told.join(QLatin1Char('\n')).toStdString();
    }
}

// Regression: rows of the accounts, the statement models and their rows, the voucher templates and
// their entries and the book's settings that the salvage could not read were lost without a word;
// the message told only the vouchers and entries. They are told the same way, each stretch
// compared here with the pristine book; the work tables stay out.
TEST_F(StartUpTest, ARepairTellsTheStretchesOfEveryTableButTheWorkTables) {
    const QString pristine = tempPath(QStringLiteral("koskematon.mdb"));
    makeBook(pristine);
    rawExec(
        pristine,
        "CREATE TEMP TABLE n AS WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < "
        "900) SELECT i FROM k;"
        "INSERT INTO tl (tlNumero, tlNimi) SELECT 1000 + i, 'Tili ' || i FROM n;"
        "INSERT INTO ma (maNimi, maTyyppi) SELECT 'Malli ' || i, 1 + i % 2 FROM n;"
        "INSERT INTO mr (mrmaID, mrTeksti) SELECT 1 + i % 300, 'Rivi ' || i FROM n;"
        "INSERT INTO tpPohjat (Nimi, Selite) SELECT 'Pohja ' || i, 'Kuvaus' FROM n;"
        "INSERT INTO vipPohjat (viptpID, viptlID, vipTyyppi, vipArvo) SELECT 1 + i % 300, 1, 'D', i FROM n;"
        "INSERT INTO Settings (setSection, setKey, setString) SELECT 'TESTI', 'Avain' || i, 'Arvo' FROM n;"
        "INSERT INTO tula (tulaTeksti) SELECT 'Rivi ' || i FROM n;"
        "INSERT INTO \"to\" (toNumero, toPvm) VALUES (1, '2024-01-05');"
        "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) VALUES (1, 1, 'D', 5), (1, 2, 'K', 5);"
        "PRAGMA journal_mode=DELETE;");
    const auto words = [&](const char* table) -> RowWords {
        const QString t = QString::fromLatin1(table);
        const auto row = [this](const char* sql) {
            return [this, sql](qint64 key) {
                return firstText(book, QByteArray(sql).replace("?", QByteArray::number(key)));
            };
        };
        if (t == QLatin1String("tl")) {
            const auto number = row("SELECT tlNumero FROM tl WHERE tlID = ?");
            return {QStringLiteral("- tilit: "), "tili", "tiliä", true,
                    [=](qint64 k) { return QStringLiteral("tilin ") + number(k); }};
        }
        if (t == QLatin1String("ma")) {
            const auto name = row("SELECT maNimi FROM ma WHERE maID = ?");
            return {QStringLiteral("- tulos- ja tasemallit: "), "malli", "mallia", true,
                    [=](qint64 k) { return QStringLiteral("mallin \"%1\"").arg(name(k)); }};
        }
        if (t == QLatin1String("mr")) {
            const auto model = row("SELECT maNimi FROM ma, mr WHERE maID = mrmaID AND mrID = ?");
            const auto text = row("SELECT mrTeksti FROM mr WHERE mrID = ?");
            return {QStringLiteral("- tulos- ja tasemallien rivit: "), "rivi", "riviä", true, [=](qint64 k) {
                        return QStringLiteral("mallin \"%1\" rivin \"%2\"").arg(model(k), text(k));
                    }};
        }
        if (t == QLatin1String("tpPohjat")) {
            const auto name = row("SELECT Nimi FROM tpPohjat WHERE tpID = ?");
            return {QStringLiteral("- tositepohjat: "), "tositepohja", "tositepohjaa", true,
                    [=](qint64 k) { return QStringLiteral("tositepohjan \"%1\"").arg(name(k)); }};
        }
        if (t == QLatin1String("vipPohjat")) {
            const auto name = row("SELECT Nimi FROM tpPohjat, vipPohjat WHERE tpID = viptpID AND vipID = ?");
            return {QStringLiteral("- tositepohjien viennit: "), "vienti", "vientiä", true,
                    [=](qint64 k) { return QStringLiteral("tositepohjan \"%1\" viennin").arg(name(k)); }};
        }
        const auto key = row("SELECT setKey FROM Settings WHERE setID = ?");
        return {QStringLiteral("- asetukset: "), "asetus", "asetusta", true,
                [=](qint64 k) { return QStringLiteral("asetuksen \"%1\"").arg(key(k)); }};
    };
    struct Case {
        std::vector<const char*> zeroed; // the middle leaf of each
        const char* mayHaveLost;         // "" when the message tells nothing more
    };
    const Case cases[] = {
        {{"tl"}, "tilejä"},
        {{"ma"}, "tulos- ja tasemalleja"},
        {{"mr"}, "tulos- ja tasemallien rivejä"},
        {{"tpPohjat"}, "tositepohjia"},
        {{"vipPohjat"}, "tositepohjien vientejä"},
        {{"Settings"}, "asetuksia"},
        {{"tl", "Settings"}, "tilejä tai asetuksia"},
        {{"tula"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zeroed.front());
        ResetSettings();
        prompts.clearShown();
        for (const char* old : {"", "OLD"}) {
            QFile::remove(book + QLatin1String(old));
        }
        QByteArray bytes = contents(pristine);
        for (const char* table : c.zeroed) {
            ASSERT_GE(test::LeafPages(pristine, table).size(), 3u) << table;
            test::ZeroMiddleLeaf(bytes, pristine, table);
        }
        writeFile(book, bytes);
        configure(book);
        StartUp run;
        run.Run();
        ASSERT_TRUE(run.BookOpened()) << prompts.texts().join(QLatin1Char('|')).toStdString();
        SharedDBC().SuljeDB();
        if (!*c.mayHaveLost) {
            EXPECT_EQ(prompts.texts().size(), 2) << prompts.texts().join(QLatin1Char('|')).toStdString();
            continue;
        }
        QStringList expected{
            QStringLiteral("Kaikkia rivejä ei voitu lukea vioittuneesta tietokannasta. Näistä "
                           "kohdista on voinut kadota %1, eikä niiden tarkkaa määrää voida "
                           "tietää:")
                .arg(QString::fromUtf8(c.mayHaveLost))};
        for (const char* table : {"tl", "ma", "mr", "tpPohjat", "vipPohjat", "Settings"}) {
            expected << stretchLines(pristine, book, table, words(table));
        }
        ASSERT_EQ(expected.size(), qsizetype(1 + c.zeroed.size()));
        expected << compareAdvice(book);
        ASSERT_EQ(prompts.texts().size(), 3) << prompts.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompts.texts().at(2), expected.join(QLatin1Char('\n')));
    }
}

// Regression: vouchers without a number were left out of the count of those left without
// entries: a damaged page of entries that emptied nine vouchers, two of them without a number,
// was told as seven. They are counted, and named by their date, as the repaired book shows them.
TEST_F(StartUpTest, ARepairCountsAndNamesTheVouchersWithoutANumberItLeftWithoutEntries) {
    const QString pristine = tempPath(QStringLiteral("koskematon.mdb"));
    makeBookOfBothPeriods(pristine, 300, 0);
    rawExec(pristine, "UPDATE \"to\" SET toNumero = NULL WHERE toID % 4 = 0;");
    QByteArray bytes = contents(pristine);
    // A page of entries in the middle: its vouchers are left without entries, or unbalanced.
    test::ZeroMiddleLeaf(bytes, pristine, "vi");
    writeFile(book, bytes);
    configure(book);
    SetRepairedBookCheck(CheckRepairedBook);
    startUp.Run();
    SetRepairedBookCheck({});
    ASSERT_TRUE(startUp.BookOpened());
    SharedDBC().SuljeDB();

    // The vouchers as the message should list them: by number, then those without one by date.
    const auto listed = [&](const QByteArray& condition, qsizetype* count) {
        const QByteArray from = " FROM \"to\" AS t WHERE " + condition;
        const std::vector<qint64> numbers =
            test::RawNumbers(book, "SELECT toNumero" + from + " AND toNumero IS NOT NULL ORDER BY toNumero");
        const std::vector<qint64> days =
            test::RawNumbers(book, "SELECT CAST(strftime('%Y%m%d', toPvm) AS INTEGER)" + from +
                                       " AND toNumero IS NULL ORDER BY toPvm, toID");
        *count = qsizetype(numbers.size() + days.size());
        QStringList parts;
        if (!numbers.empty()) {
            QStringList texts;
            for (size_t i = 0; i < numbers.size() && i < 20; ++i) {
                texts << QString::number(numbers[i]);
            }
            if (numbers.size() > 20) {
                texts << QStringLiteral("…");
            }
            parts << QStringLiteral("numerot ") + texts.join(QStringLiteral(", "));
        }
        if (!days.empty()) {
            QStringList texts;
            for (const qint64 day : days) {
                texts << QStringLiteral("%1.%2.%3").arg(day % 100).arg(day / 100 % 100).arg(day / 10000);
            }
            parts << QStringLiteral("ilman numeroa ") + texts.join(QStringLiteral(", "));
        }
        return parts.join(QStringLiteral("; "));
    };
    qsizetype empty = 0;
    const QString emptyList = listed("NOT EXISTS (SELECT * FROM vi WHERE vitoID = t.toID)", &empty);
    const qint64 unnumbered =
        test::RawNumbers(book, "SELECT COUNT(*) FROM \"to\" AS t WHERE toNumero IS NULL "
                               "AND NOT EXISTS (SELECT * FROM vi WHERE vitoID = t.toID)")
            .at(0);
    ASSERT_GT(unnumbered, 0) << "the damaged page held vouchers without a number";
    ASSERT_LT(unnumbered, empty);
    qsizetype unbalanced = 0;
    const QString unbalancedList =
        listed("EXISTS (SELECT * FROM vi WHERE vitoID = t.toID) AND (SELECT SUM(CASE viTyyppi WHEN 'D' THEN "
               "viArvo ELSE -viArvo END) FROM vi WHERE vitoID = t.toID) <> 0",
               &unbalanced);
    QString line =
        QStringLiteral("Korjauksessa on kadonnut vientejä: %1 tositetta on jäänyt ilman vientejä (")
            .arg(empty) +
        emptyList + QLatin1Char(')');
    if (unbalanced > 0) {
        line += QStringLiteral(" ja %1 tositteen debet ja kredit eivät täsmää (").arg(unbalanced) +
                unbalancedList + QLatin1Char(')');
    }
    ASSERT_GE(prompts.texts().size(), 3) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts.texts().at(2).startsWith(line + QStringLiteral(".\n")))
        << prompts.texts().at(2).toStdString() << "\n"
        << line.toStdString();
}

// A repair that read every row keeps its message, and vouchers without a date or a number, as
// the windows store them, are no damaged rows.
TEST_F(StartUpTest, ACleanRepairOfVouchersWithoutDateOrNumberTellsNoLoss) {
    makeBookWithDamagedIndex(
        book, "INSERT INTO [to] (toNumero, toPvm, toSelite) VALUES (NULL, '2024-03-01', 'Ilman numeroa');"
              "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) SELECT MAX(toID), 1, 'D', 5 FROM [to];"
              "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) SELECT MAX(toID), 1, 'K', 5 FROM [to];"
              "INSERT INTO toE (toEID, toENumero, toEPvm) VALUES (1, NULL, NULL), (2, 7, NULL);"
              "INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo) VALUES (1, 1, 1, 'D', 3), "
              "(2, 1, 1, 'K', 3), (3, 2, 1, 'D', 4), (4, 2, 1, 'K', 4);");
    ASSERT_FALSE(db::Engine::CheckIntegrity(book));
    ASSERT_EQ(test::RawNumbers(book, "SELECT COUNT(*) FROM \"to\" WHERE toPvm IS NULL").at(0), 3);
    configure(book);
    SetRepairedBookCheck(CheckRepairedBook);
    startUp.Run();
    SetRepairedBookCheck({});
    EXPECT_EQ(prompts.texts(),
              (QStringList{kRepairing, repairedText(book, "4 tositetta, 8 vientiä ja 1 tili")}));
    EXPECT_TRUE(startUp.BookOpened());
}

TEST_F(StartUpTest, ARepairThatLostAMainTableAsksAndNoKeepsTheBookUnused) {
    makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Korjattava ry")}});
    test::damageBook(book);
    const QByteArray damaged = contents(book);
    configure(book);
    prompts.answerNo();
    startUp.Run();
    ASSERT_EQ(prompts.texts().size(), 4);
    EXPECT_EQ(prompts.texts().at(3), emptyQuestion("tositetta, vientiä eikä tiliä"));
    EXPECT_FALSE(startUp.BookOpened());
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - "));
    EXPECT_FALSE(Settings().PeriodStart.isValid()) << "no settings were loaded from the repaired book";
    EXPECT_EQ(contents(book + QStringLiteral("OLD")), damaged);
}

// Regression: another program's SQLite database named as the book was switched to WAL mode and
// got side files, the upgrade added the book's tables, and the main window opened on it.
TEST_F(StartUpTest, AnotherProgramsDatabaseIsNotABookAndStaysByteForByte) {
    const QString foreign = tempPath(QStringLiteral("places.sqlite"));
    rawExec(foreign,
            "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT); INSERT INTO moz_places (url) "
            "VALUES ('https://example.fi');",
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const QByteArray before = contents(foreign);
    configure(foreign);
    startUp.Run();
    EXPECT_EQ(
        prompts.texts(),
        QStringList{QStringLiteral("Tiedosto ei ole Kontavan tietokanta, korjaa asetuksista tietokannan "
                                   "nimi.\n") +
                    foreign});
    EXPECT_FALSE(startUp.BookOpened());
    EXPECT_EQ(contents(foreign), before);
    EXPECT_FALSE(hasSideFiles(foreign));
    EXPECT_FALSE(QFileInfo::exists(foreign + QStringLiteral("OLD")));
    // The program-wide connection refuses it as well, later, when a window asks for the book.
    EXPECT_THROW(SharedDBC().AvaaDB(), db::DbError);
    EXPECT_EQ(contents(foreign), before);
}

// Regression: a book of mode 444 read by a user who may not write it got -wal and -shm files of
// mode 444 at the first start; after "Kyllä" at the next start every save failed with "attempt
// to write a readonly database" until the side files were deleted by hand. Root may write every
// file, so the test runs as the user nobody (AsUserWhoMayNotWrite).
TEST_F(StartUpTest, AWriteProtectedBookGetsNoSideFilesAndTakesWritesOnceMadeWritable) {
    makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Lukuseura")}});
    fs::permissions(book.toStdString(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    configure(book);
    const QByteArray before = contents(book);
    test::AsUserWhoMayNotWrite user;

    prompts.answerNo();
    startUp.Run();
    EXPECT_TRUE(startUp.BookOpened());
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - Lukuseura"));
    EXPECT_EQ(contents(book), before);
    EXPECT_FALSE(hasSideFiles(book));

    // Side files as earlier versions left them: made by a reader, with the book's mode 444.
    rawExec(book, "SELECT count(*) FROM tl", SQLITE_OPEN_READONLY);
    ASSERT_TRUE(hasSideFiles(book));
    ASSERT_TRUE(IsReadOnly(book + QStringLiteral("-shm")));

    ResetSettings();
    prompts.clearShown();
    prompts.answerYes();
    StartUp next;
    next.Run();
    EXPECT_TRUE(next.BookOpened());
    EXPECT_FALSE(IsReadOnly(book));
    for (const char* side : {"-wal", "-shm"}) {
        EXPECT_FALSE(IsReadOnly(book + QString::fromLatin1(side))) << side;
    }
    db::Database saved = SharedDBC().AvaaDB();
    EXPECT_EQ(saved.Execute(QStringLiteral("INSERT INTO tl (tlNumero, tlNimi) VALUES (1910, 'Kassa')")), 1);
    SharedDBC().SuljeDB();
    EXPECT_EQ(tableRows(book, QStringLiteral("tl")).size(), 1);
}

// Regression: every start re-created the stored queries and wrote AppPath back, so the book's and
// the settings file's bytes changed although nothing did.
TEST_F(StartUpTest, AStartThatChangesNothingWritesNothing) {
    makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Hiljaiset ry")}});
    configure(book, QStringLiteral("AppPath = ") + programFolder() + QStringLiteral("\nDatabaseBackup=") +
                        QString::fromStdString(test::documentsDir().string()) + QLatin1Char('\n'));
    const QString ini = QString::fromStdString((test::iniDir() / "ovkontava.ini").string());
    const QByteArray bookBefore = contents(book);
    const QByteArray iniBefore = contents(ini);
    startUp.Run();
    EXPECT_TRUE(startUp.BookOpened());
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(contents(book), bookBefore);
    EXPECT_EQ(contents(ini), iniBefore);
    EXPECT_FALSE(hasSideFiles(book));
}

// Regression: "Ei" to making the book writable still let the start-up write indexes and the
// upgrade into it when the user was one the system lets write anyway (root).
TEST_F(StartUpTest, AWriteProtectedBookAnsweredNoIsOnlyReadWhoeverRunsTheProgram) {
    makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Lukuseura")}});
    rawExec(book, "DROP VIEW viennitL; DROP INDEX kontava_vi_vitoID; PRAGMA journal_mode=DELETE;");
    fs::permissions(book.toStdString(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    configure(book);
    const QByteArray before = contents(book);
    prompts.answerNo();
    startUp.Run();
    EXPECT_EQ(prompts.texts().size(), 2) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(startUp.BookOpened());
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - Lukuseura"));
    db::Database shared = SharedDBC().AvaaDB();
    EXPECT_TRUE(shared.IsReadOnly());
    EXPECT_EQ(shared.OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM tl")).Field(0).toLong(), 0);
    SharedDBC().SuljeDB();
    EXPECT_EQ(contents(book), before);
    EXPECT_TRUE(IsReadOnly(book));
    fs::permissions(book.toStdString(), fs::perms::owner_read | fs::perms::owner_write);
}

// Another program holds the book's write lock (BEGIN EXCLUSIVE). Whichever step meets it first,
// the user hears once that the book is in another program's use, and only one step waited for it.
TEST_F(StartUpTest, ALockedBookIsToldOnceAfterOneWait) {
    struct Case {
        const char* name;
        const char* prepare; // on the book before the other program takes it
    };
    const Case cases[] = {
        {"rollback journal: the first read", "PRAGMA journal_mode=DELETE;"},
        {"shared log: a missing index", "DROP INDEX kontava_vi_vitoID;"},
        {"shared log: the upgrade", "DROP VIEW viennitL;"},
    };
    const int timeout = db::Engine::BusyTimeout();
    db::Engine::SetBusyTimeout(100);
    for (const Case& c : cases) {
        ResetSettings();
        prompts.clearShown();
        QFile::remove(book);
        makeBook(book);
        rawExec(book, c.prepare);
        configure(book);
        const QByteArray before = contents(book);
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(book.toUtf8().constData(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
        const int failuresBefore = db::Engine::LockFailures();
        StartUp run;
        run.Run();
        const int waits = db::Engine::LockFailures() - failuresBefore;
        sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        ASSERT_EQ(prompts.texts().size(), 1)
            << c.name << ": " << prompts.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(
            prompts.texts().at(0).startsWith(QStringLiteral("Tietokanta on toisen ohjelman käytössä")))
            << c.name;
        EXPECT_EQ(waits, 1) << c.name;
        EXPECT_EQ(contents(book), before) << c.name;
        // Regression: the main window then opened with the book's settings unread, caption
        // "Kontava - ", and let the user work on the book once the lock was gone.
        EXPECT_TRUE(run.EndsForLock()) << c.name;
    }
    db::Engine::SetBusyTimeout(timeout);
}

// Regression: an upgrade that met a full disk was told as a book of another version or a
// write-protected one.
TEST_F(StartUpTest, AFullDiskAtTheUpgradeIsToldAsAFullDisk) {
    makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Täysi ry")}});
    rawExec(book, "DROP TABLE vipPohjat; VACUUM;");
    configure(book);
    const QByteArray before = contents(book);
    db::Engine::SetGrowthLimit(0);
    startUp.Run();
    db::Engine::SetGrowthLimit(-1);
    ASSERT_EQ(prompts.texts().size(), 1) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        prompts.texts().at(0),
        QStringLiteral("Levy on täynnä, eikä tietokannan rakennetta voitu päivittää tämän Kontavan version "
                       "mukaiseksi. Tietokantaa ei ole muutettu. Vapauta levytilaa ja käynnistä Kontava "
                       "uudelleen.\n") +
            book);
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - Täysi ry"));
    EXPECT_EQ(contents(book), before);
}

// Regression: an old rollback-journal book on a nearly full disk was switched to the shared mode
// as it opened, before its upgrade met the full disk, and the message said "Tietokantaa ei ole
// muutettu" over a changed file. Whatever the room, the book is either upgraded without a word
// or told as full and left byte for byte in its old mode.
TEST_F(StartUpTest, AnOldBookOnANearlyFullDiskIsUpgradedOrLeftAsItWas) {
    const QString full =
        QStringLiteral("Levy on täynnä, eikä tietokannan rakennetta voitu päivittää tämän Kontavan version "
                       "mukaiseksi. Tietokantaa ei ole muutettu. Vapauta levytilaa ja käynnistä Kontava "
                       "uudelleen.\n") +
        book;
    int told = 0;
    int upgraded = 0;
    for (const int pages : {0, 1, 2, 3, 5, 8, 13, 40}) {
        SCOPED_TRACE(pages);
        ResetSettings();
        prompts.clearShown();
        QFile::remove(book);
        makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Täysi ry")}});
        rawExec(book, "DROP TABLE vipPohjat; DROP TABLE tlTarkastelut; DROP INDEX kontava_vi_vitoID; "
                      "PRAGMA journal_mode=DELETE; VACUUM;");
        configure(book);
        const QByteArray before = contents(book);
        db::Engine::SetGrowthLimit(pages);
        StartUp run;
        run.Run();
        db::Engine::SetGrowthLimit(-1);
        EXPECT_EQ(run.Caption(), QStringLiteral("Kontava - Täysi ry"));
        EXPECT_FALSE(hasSideFiles(book));
        if (prompts.texts().isEmpty()) {
            ++upgraded;
            EXPECT_EQ(contents(book).mid(18, 2), QByteArray("\x02\x02", 2))
                << "the shared mode after the upgrade";
            db::Database check = db::Engine::OpenDatabase(book);
            EXPECT_TRUE(check.HasTable(QStringLiteral("vipPohjat")));
        } else {
            ++told;
            EXPECT_EQ(prompts.texts(), QStringList{full});
            EXPECT_EQ(contents(book), before);
        }
    }
    EXPECT_GT(told, 0);
    EXPECT_GT(upgraded, 0);
}

// Regression: the engine's text already ends with the path, and the message added it again.
TEST_F(StartUpTest, OpenFailuresNameThePathOnceAndAFullDiskAsSuch) {
    EXPECT_EQ(OpenFailureText(OpenFailure::Other, book, QStringLiteral("Levyvirhe: ") + book),
              QStringLiteral("Tietokannan avaaminen ei onnistunut: Levyvirhe\n") + book);
    EXPECT_EQ(
        OpenFailureText(OpenFailure::DiskFull, book, QStringLiteral("Levy on täynnä: ") + book),
        QStringLiteral("Levy on täynnä, eikä Kontava voi avata tietokantaa. Vapauta levytilaa ja käynnistä "
                       "Kontava uudelleen. Tietokantaa ei ole muutettu.\n") +
            book);
}

// Regression: a book path of more than 254 characters was cut by the settings read, reported
// missing, and "Kyllä" replaced the user's setting with the demonstration book.
TEST_F(StartUpTest, ABookPathLongerThan254CharactersIsReadWhole) {
    QString folder = QString::fromStdString(test::tempRoot().string());
    while (folder.size() < 280) {
        folder += QStringLiteral("/kirjanpidon-arkisto-vuodet-2020-2026");
    }
    QDir().mkpath(folder);
    const QString longBook = folder + QStringLiteral("/yhdistys.mdb");
    ASSERT_GT(longBook.size(), 254);
    makeBook(longBook, {{QStringLiteral("Yhdistys"), QStringLiteral("Pitkä polku ry")}});
    configure(longBook);
    const QByteArray ini = contents(QString::fromStdString((test::iniDir() / "ovkontava.ini").string()));
    startUp.Run();
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Settings().DatabasePath, longBook);
    EXPECT_EQ(startUp.Caption(), QStringLiteral("Kontava - Pitkä polku ry"));
    EXPECT_TRUE(contents(QString::fromStdString((test::iniDir() / "ovkontava.ini").string()))
                    .contains(ini.mid(ini.indexOf("Database="))));
}

// Regression: a damaged book with the write-ahead log of a crash beside it had the log folded into
// it by the start-up's failed open, so "…OLD" was no longer the damaged file and no "…OLD-wal" was
// kept; a hot rollback journal was rolled back into it, or failed the repair.
TEST_F(StartUpTest, ARepairKeepsTheDamagedBookWithItsLogOrJournalByteForByte) {
    struct Case {
        const char* name;
        test::Crash crash;
        const char* sql;
        const char* held; // 1 in the repaired book: what the log or the journal makes of the book
    };
    const Case cases[] = {
        {"log", test::Crash::Log,
         "UPDATE tl SET tlNimi = 'Lokissa' WHERE tlNumero = 3000; INSERT INTO tl (tlNumero, tlNimi) VALUES "
         "(4000, 'Lokissa')",
         "SELECT COUNT(*) = 2 FROM tl WHERE tlNimi = 'Lokissa'"},
        {"journal", test::Crash::Journal, "UPDATE vi SET viSelite = 'Kesken ' || hex(zeroblob(300))",
         "SELECT COUNT(*) = 0 FROM vi WHERE viSelite LIKE 'Kesken%'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettings();
        prompts.clearShown();
        for (const char* suffix :
             {"", "-wal", "-shm", "-journal", "OLD", "OLD-wal", "OLD-shm", "OLD-journal"}) {
            QFile::remove(book + QLatin1String(suffix));
        }
        makeBook(book);
        rawExec(book,
                "INSERT INTO tl (tlNumero, tlNimi) VALUES (1910, 'Pankki'), (3000, 'Myynti');"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                "INSERT INTO \"to\" (toNumero, toPvm, toSelite) SELECT i, '2024-01-05', 'Tosite' FROM n;"
                "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) "
                "SELECT toID, 1, s, toID, 'Myynti' FROM \"to\", (SELECT 'D' AS s UNION ALL SELECT 'K');");
        const std::vector<qint64> leaves = test::RawNumbers(
            book, "SELECT pageno FROM dbstat WHERE name = 'to' AND pagetype = 'leaf' ORDER BY path LIMIT 1");
        const std::vector<qint64> pageSize = test::RawNumbers(book, "PRAGMA page_size");
        ASSERT_EQ(leaves.size(), 1u);
        const QString side = test::CrashDuring(book, c.crash, c.sql);
        // A page of vouchers that neither the log nor the journal holds becomes noise.
        QByteArray damaged = contents(book);
        std::fill_n(damaged.data() + (leaves[0] - 1) * pageSize[0], pageSize[0], char(0x5A));
        writeFile(book, damaged);
        const QByteArray log = contents(book + side);
        ASSERT_GT(log.size(), 0);

        configure(book);
        startUp = StartUp();
        startUp.Run();
        ASSERT_GE(prompts.texts().size(), 2) << prompts.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompts.texts().at(0), kRepairing);
        EXPECT_TRUE(prompts.texts().at(1).startsWith(QStringLiteral("Tietokanta on korjattu.")));
        ASSERT_TRUE(startUp.BookOpened());
        EXPECT_EQ(contents(book + QStringLiteral("OLD")), damaged);
        EXPECT_EQ(contents(book + QStringLiteral("OLD") + side), log);
        EXPECT_FALSE(QFileInfo::exists(book + side)) << "nothing of the damaged book beside the repaired one";
        EXPECT_EQ(test::RawNumbers(book, c.held), std::vector<qint64>{1});
    }
}

// A book of 150 vouchers left as a crash in the middle of a change leaves it, its hot journal
// beside it; when damaged, a leaf of its vouchers that neither holds is noise as well.
struct CrashedBook {
    QByteArray book;
    QByteArray journal;
};
CrashedBook makeCrashedBook(const QString& path, bool damaged) {
    for (const char* suffix : {"", "-journal", "OLD", "OLD-journal", "2"}) {
        QFile::remove(path + QLatin1String(suffix));
    }
    makeBook(path);
    rawExec(path, "INSERT INTO tl (tlNumero, tlNimi) VALUES (1910, 'Pankki');"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                  "INSERT INTO \"to\" (toNumero, toPvm, toSelite) SELECT i, '2024-01-05', 'Tosite' FROM n;"
                  "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) "
                  "SELECT toID, 1, s, toID, 'Myynti' FROM \"to\", (SELECT 'D' AS s UNION ALL SELECT 'K');");
    const std::vector<qint64> leaves = test::LeafPages(path, "to");
    const qint64 pageSize = test::RawNumbers(path, "PRAGMA page_size").at(0);
    test::CrashDuring(path, test::Crash::Journal, "UPDATE vi SET viSelite = 'Kesken ' || hex(zeroblob(300))");
    if (damaged) {
        QByteArray bytes = contents(path);
        std::fill_n(bytes.data() + (leaves.at(0) - 1) * pageSize, pageSize, char(0x5A));
        writeFile(path, bytes);
    }
    return {contents(path), contents(path + QStringLiteral("-journal"))};
}

// The start on a crashed book, damaged or not, while the temporary folder cannot hold a copy: the
// damaged book is kept as "…OLD" with its journal byte for byte, the intact one opens with the
// cut change undone, and no copy is left beside either.
void startOnCrashedBooks(const QString& book, ScriptedPrompts& prompts) {
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged" : "intact");
        ResetSettings();
        prompts.clearShown();
        const CrashedBook crashed = makeCrashedBook(book, damaged);
        ASSERT_GT(crashed.journal.size(), 0);
        writeIni(QStringLiteral("[KONTAVA]\nDatabase=") + book + QLatin1Char('\n'));
        StartUp run;
        run.Run();
        ASSERT_TRUE(run.BookOpened()) << prompts.texts().join(QLatin1Char('|')).toStdString();
        if (damaged) {
            ASSERT_GE(prompts.texts().size(), 2) << prompts.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(prompts.texts().at(0), kRepairing);
            EXPECT_EQ(contents(book + QStringLiteral("OLD")), crashed.book);
            EXPECT_EQ(contents(book + QStringLiteral("OLD-journal")), crashed.journal);
        } else {
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(QFileInfo::exists(book + QStringLiteral("OLD")));
        }
        SharedDBC().SuljeDB();
        EXPECT_FALSE(QFileInfo::exists(book + QStringLiteral("-journal")));
        EXPECT_EQ(test::RawNumbers(book, "SELECT COUNT(*) FROM vi WHERE viSelite LIKE 'Kesken%'"),
                  std::vector<qint64>{0});
        EXPECT_TRUE(QDir(QFileInfo(book).absolutePath())
                        .entryList({QFileInfo(book).fileName() + QStringLiteral(".kopio-*")},
                                   QDir::AllEntries | QDir::Hidden)
                        .isEmpty());
    }
}

// Regression: when the copy a crashed book is judged on could not be made in the temporary folder,
// the open rolled the crash's journal back into the book itself, damaged or not: "…OLD" was then
// no longer the damaged file and no "…OLD-journal" was kept, while the message said the original
// was kept. The copy is made beside the book instead.
TEST_F(StartUpTest, ACrashedBookIsJudgedBesideItWhenTheTemporaryFolderCannotBeUsed) {
    const std::string missing = (test::tempRoot() / "ei-ole").string();
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", missing.c_str(), 1);
    startOnCrashedBooks(book, prompts);
    ::setenv("TMPDIR", kept.c_str(), 1);
}

// The same with the temporary folder full indeed; and when the book's own folder is full as well,
// so that no copy can be made at all, the open is refused with the cause and nothing changes.
TEST_F(StartUpTest, AFullTemporaryFolderNeverLetsACrashsJournalIntoTheBook) {
    test::SmallDisk temporary("valiaikainen", 256 * 1024);
    test::SmallDisk books("kirjat", 2 << 20);
    if (!temporary.mounted() || !books.mounted()) {
        GTEST_SKIP() << "this system does not let the test mount a small filesystem";
    }
    temporary.fill();
    const test::SmallDisk::AsTemporaryFolder full(temporary);
    startOnCrashedBooks(book, prompts);

    const QString onFullDisk = QString::fromStdString((books.folder() / "seura.mdb").string());
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged, no room anywhere" : "intact, no room anywhere");
        ResetSettings();
        prompts.clearShown();
        books.empty();
        const CrashedBook crashed = makeCrashedBook(onFullDisk, damaged);
        books.fill();
        configure(onFullDisk);
        StartUp run;
        run.Run();
        EXPECT_EQ(prompts.texts(),
                  QStringList{QStringLiteral("Levy on täynnä, eikä Kontava voi avata tietokantaa. Vapauta "
                                             "levytilaa ja käynnistä Kontava uudelleen. Tietokantaa ei ole "
                                             "muutettu.\n") +
                              onFullDisk});
        EXPECT_FALSE(run.BookOpened());
        EXPECT_EQ(contents(onFullDisk), crashed.book);
        EXPECT_EQ(contents(onFullDisk + QStringLiteral("-journal")), crashed.journal);
        EXPECT_FALSE(QFileInfo::exists(onFullDisk + QStringLiteral("OLD")));
    }
}

// The columns of a table as SQLite keeps them: name, declared type, NOT NULL, default, key.
std::vector<QString> columnsOf(const QString& path, const char* table) {
    return test::RawTexts(path, QByteArray("SELECT name || '|' || type || '|' || \"notnull\" || '|' || "
                                           "ifnull(dflt_value, '') || '|' || pk FROM pragma_table_info('") +
                                    table + "')");
}

// The lines that tell what a repair lost of whole tables, each "taulua ei löytynyt", under the
// header that names what they held (in the partitive plural), and the closing advice.
QString lostTablesText(const QString& book, const char* held, const QStringList& labels) {
    QStringList lines{QStringLiteral("Kaikkia rivejä ei voitu lukea vioittuneesta tietokannasta. Näistä "
                                     "kohdista on voinut kadota ") +
                      QString::fromUtf8(held) + QStringLiteral(", eikä niiden tarkkaa määrää voida tietää:")};
    for (const QString& label : labels) {
        lines << QStringLiteral("- ") + label +
                     QStringLiteral(": taulua ei löytynyt vioittuneesta tietokannasta");
    }
    lines << compareAdvice(book);
    return lines.join(QLatin1Char('\n'));
}

// Regression: a table whose stored definition no longer read failed the repair, so that every
// start advised restoring a backup although every row of the book read. A table of the program is
// made anew, empty: the work tables that the upgrade makes (tk, tlSaldot, tlTarkastelut) and the
// tables of the book's data that it makes (Settings, tpPohjat) by the upgrade, the base tables
// (tula, tase, vi) as the program has them, and the layer's own table by the layer; the log names
// the table, and the message the tables of the book's data as not found. A table that is not the
// program's still fails the repair, which then renames nothing.
TEST_F(StartUpTest, ADamagedDefinitionOfAProgramsTableIsMadeAgainAndOfAnyOtherTableFailsTheRepair) {
    const QString pristine = QString::fromStdString(test::copyFromBuildProgramDir("demo1.mdb").string());
    rawExec(pristine,
            "PRAGMA journal_mode=DELETE; CREATE TABLE oma (omaID INTEGER PRIMARY KEY, omaTeksti TEXT)");
    const auto count = [&](const char* table) {
        return test::RawNumbers(pristine, QByteArray("SELECT COUNT(*) FROM \"") + table + "\"").at(0);
    };
    const auto counts = [&](bool entries) {
        return QStringLiteral("%1 tositetta, %2 vientiä ja %3 tiliä")
            .arg(count("to"))
            .arg(entries ? count("vi") : 0)
            .arg(count("tl"));
    };
    const struct {
        const char* table;
        bool repairs;
        const char* label; // the book's data, told as not found
        const char* held;
    } cases[] = {{"tk", true, nullptr, nullptr},
                 {"tlSaldot", true, nullptr, nullptr},
                 {"tlTarkastelut", true, nullptr, nullptr},
                 {"tula", true, nullptr, nullptr},
                 {"tase", true, nullptr, nullptr},
                 {"vi", true, "viennit", "tositteita tai vientejä"},
                 {"tpPohjat", true, "tositepohjat", "tositepohjia"},
                 {"Settings", true, "asetukset", "asetuksia"},
                 {"kontava_properties", true, nullptr, nullptr},
                 {"oma", false, nullptr, nullptr}};
    const char* const data[] = {"to", "vi", "toE",      "viE",      "tl",
                                "ma", "mr", "Settings", "tpPohjat", "vipPohjat"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        ResetSettings();
        prompts.clearShown();
        for (const char* name : {"", "OLD", "2"}) {
            QFile::remove(book + QLatin1String(name));
        }
        ASSERT_TRUE(QFile::copy(pristine, book));
        const QByteArray table(c.table);
        rawExec(book, "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'CREATE TABLE " + table +
                          " (" + table + "ID INTEGER PRIMARY KEY, ' WHERE name = '" + table + "'");
        const QByteArray damaged = contents(book);
        configure(book);
        test::CapturedLog log;
        StartUp run;
        if (table == "vi") {
            prompts.answerYes(); // goes on with the repaired book without entries
        }
        run.Run();
        if (c.repairs) {
            QStringList expected{kRepairing, repairedText(book, counts(table != "vi").toUtf8().constData())};
            if (c.label) {
                expected << lostTablesText(book, c.held, {QString::fromUtf8(c.label)});
            }
            if (table == "vi") {
                expected << emptyQuestion("vientiä");
            }
            EXPECT_EQ(prompts.texts(), expected);
            EXPECT_TRUE(run.BookOpened());
            EXPECT_EQ(contents(book + QStringLiteral("OLD")), damaged);
            EXPECT_EQ(columnsOf(book, c.table), columnsOf(pristine, c.table));
            if (table == "kontava_properties") {
                // The layer makes its own table again as the upgrade writes the stored queries.
                EXPECT_EQ(tableRows(book, QString::fromLatin1(c.table)),
                          tableRows(pristine, QString::fromLatin1(c.table)));
            } else {
                EXPECT_EQ(test::RawNumbers(book, "SELECT COUNT(*) FROM \"" + table + "\"").at(0), 0);
            }
            for (const char* kept : data) {
                if (table != kept) {
                    EXPECT_EQ(tableRows(book, QString::fromLatin1(kept)),
                              tableRows(pristine, QString::fromLatin1(kept)))
                        << kept;
                }
            }
            EXPECT_EQ(
                log.linesBeginning(
                       QStringLiteral("Kontava: reading the stored definition of table %1 in the repair "
                                      "failed: ")
                           .arg(c.table))
                    .size(),
                1)
                << log.lines().join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_EQ(prompts.texts(), (QStringList{kRepairing, kRepairFailed}));
            EXPECT_FALSE(run.BookOpened());
            EXPECT_EQ(contents(book), damaged);
            for (const char* left : {"2", "2-journal", "OLD"}) {
                EXPECT_FALSE(QFileInfo::exists(book + QLatin1String(left))) << left;
            }
            EXPECT_EQ(log.linesBeginning(kSalvageFailedLog +
                                         QStringLiteral("3343: Taulua %1 ei voitu luoda").arg(c.table))
                          .size(),
                      1)
                << log.lines().join(QLatin1Char('\n')).toStdString();
        }
    }
}

// The names of a book's tables, views and indexes, each after its type.
std::vector<QString> schemaNames(const QString& path) {
    return test::RawTexts(path, "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1");
}

// Regression: the salvage read the schema with one scan that stopped at its first entry that did
// not read. Random bytes over the entries of ma, mr and tase on the demo book's first schema page
// lost Settings, tula, the templates' tables and every table of the next page, untold, and the
// repaired book then failed its upgrade at this and every later start; the same bytes as zeros cut
// the definition of mr short and failed the repair at every start; the whole page zeroed left
// "nothing readable" although every data page was sound. The schema is read past an entry that
// does not read, and every table of the program it still lacks is made anew, empty, those of the
// book's data named as not found.
TEST_F(StartUpTest, ARepairReadsTheSchemaPastADamagedEntryAndMakesAnewTheProgramsTablesItLacks) {
    const QString pristine = QString::fromStdString(test::copyFromBuildProgramDir("demo1.mdb").string());
    // Rows in the tables the demo book leaves empty, so that they can be seen kept or lost.
    rawExec(pristine,
            "PRAGMA journal_mode=DELETE;"
            "INSERT INTO tula (tulaTyyppi, tulaTeksti) VALUES (1, 'Varsinainen toiminta');"
            "INSERT INTO tk (tkTeksti, tkTyyppi, tkParam) VALUES ('Vastaavaa', 1, 1);"
            "INSERT INTO tlSaldot (Tili, Debet) VALUES ('1910 Pankkitili', 120.5);"
            "INSERT INTO tpPohjat (Nimi, Selite, Pikavalinta) VALUES ('Jäsenmaksu', 'Jäsenmaksut', 1);"
            "INSERT INTO vipPohjat (viptlID, viptpID, vipTyyppi, vipArvo) VALUES (1, 1, 'D', 25)");
    const QString caption = [&] {
        configure(pristine);
        StartUp clean;
        clean.Run();
        return clean.Caption();
    }();
    ASSERT_NE(caption, QStringLiteral("Kontava - "));
    const auto count = [](const QString& path, const char* table) {
        return test::RawNumbers(path, QByteArray("SELECT COUNT(*) FROM \"") + table + "\"").at(0);
    };
    ASSERT_EQ(count(pristine, "Settings"), 7);
    const QString counts = QStringLiteral("%1 tositetta, %2 vientiä ja %3 tiliä")
                               .arg(count(pristine, "to"))
                               .arg(count(pristine, "vi"))
                               .arg(count(pristine, "tl"));
    const char* const allTables[] = {"to",       "vi",
                                     "toE",      "viE",
                                     "tl",       "ma",
                                     "mr",       "tula",
                                     "tase",     "Settings",
                                     "tk",       "kontava_properties",
                                     "tlSaldot", "tlTarkastelut",
                                     "tpPohjat", "vipPohjat"};
    const struct {
        const char* name;
        test::SchemaDamage damage;
        std::set<std::string> lost; // the tables whose entries the damage reached
        QStringList told;
    } cases[] = {
        {"random bytes",
         test::SchemaDamage::RandomBytes,
         {"ma", "mr", "tase"},
         {kRepairing, repairedText(book, counts.toUtf8().constData()),
          lostTablesText(
              book, "tulos- ja tasemalleja tai tulos- ja tasemallien rivejä",
              {QStringLiteral("tulos- ja tasemallit"), QStringLiteral("tulos- ja tasemallien rivit")})}},
        {"zeros",
         test::SchemaDamage::Zeros,
         {"ma", "mr", "tase"},
         {kRepairing, repairedText(book, counts.toUtf8().constData()),
          lostTablesText(
              book, "tulos- ja tasemalleja tai tulos- ja tasemallien rivejä",
              {QStringLiteral("tulos- ja tasemallit"), QStringLiteral("tulos- ja tasemallien rivit")})}},
        {"the whole page",
         test::SchemaDamage::WholePage,
         {"to", "vi", "toE", "viE", "tl", "ma", "mr", "tula", "tase", "Settings"},
         {kRepairing, repairedText(book, "0 tositetta, 0 vientiä ja 0 tiliä"),
          lostTablesText(
              book,
              "tositteita, vientejä, tilejä, tulos- ja tasemalleja, tulos- ja tasemallien rivejä tai "
              "asetuksia",
              {QStringLiteral("tositteet"), QStringLiteral("viennit"),
               QStringLiteral("edellisen tilikauden tositteet"),
               QStringLiteral("edellisen tilikauden viennit"), QStringLiteral("tilit"),
               QStringLiteral("tulos- ja tasemallit"), QStringLiteral("tulos- ja tasemallien rivit"),
               QStringLiteral("asetukset")}),
          emptyQuestion("tositetta, vientiä eikä tiliä")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"", "OLD", "2"}) {
            QFile::remove(book + QLatin1String(name));
        }
        QByteArray bytes = contents(pristine);
        test::DamageFirstSchemaPage(bytes, pristine, c.damage);
        writeFile(book, bytes);
        ResetSettings();
        prompts.clearShown();
        configure(book);
        if (c.lost.count("to")) {
            prompts.answerYes(); // goes on with the repaired book without vouchers
        }
        StartUp run;
        run.Run();
        EXPECT_EQ(prompts.texts(), c.told) << prompts.texts().join(QLatin1String("\n----\n")).toStdString();
        EXPECT_TRUE(run.BookOpened());
        EXPECT_EQ(contents(book + QStringLiteral("OLD")), bytes);
        EXPECT_EQ(schemaNames(book), schemaNames(pristine)) << "the upgrade and the layer made the rest";
        for (const char* table : allTables) {
            SCOPED_TRACE(table);
            EXPECT_EQ(columnsOf(book, table), columnsOf(pristine, table));
            EXPECT_EQ(tableRows(book, QString::fromLatin1(table)),
                      c.lost.count(table) ? QStringList() : tableRows(pristine, QString::fromLatin1(table)));
        }
        EXPECT_EQ(run.Caption(), c.lost.count("Settings") ? QStringLiteral("Kontava - ") : caption);
        // Every later start opens the repaired book without a word.
        SharedDBC().SuljeDB();
        ResetSettings();
        prompts.clearShown();
        StartUp next;
        next.Run();
        EXPECT_TRUE(next.BookOpened());
        EXPECT_FALSE(next.Repaired());
        EXPECT_EQ(prompts.texts(), QStringList());
        EXPECT_EQ(prompts.pendingAnswers(), 0);
    }
}

// Regression: when the repaired copy could not take the book's name, the message named no file,
// and the next start said the book was missing while the repaired copy lay beside it. Both the
// repaired copy and the damaged original are named, and the log keeps the cause.
TEST_F(StartUpTest, ARepairedCopyThatCannotTakeTheBooksNameIsNamedWithTheDamagedOriginal) {
    makeBookWithDamagedIndex(book);
    const QByteArray damaged = contents(book);
    configure(book);
    // Another program takes the book's name once the damaged book has left it.
    WatchRepairRenames([this](const QString&, const QString& to) {
        if (to == book) {
            writeFile(book, "toisen ohjelman tiedosto");
        }
    });
    const auto unwatch = qScopeGuard([] { WatchRepairRenames({}); });
    test::CapturedLog log;
    startUp.Run();
    const QString repaired = book + QStringLiteral("2");
    const QString old = book + QStringLiteral("OLD");
    EXPECT_EQ(
        prompts.texts(),
        (QStringList{kRepairing, QStringLiteral("Korjatun tietokannan uudelleen nimeäminen ei onnistu.") +
                                     kRepairedCopyAt + repaired +
                                     QStringLiteral("\nVioittunut alkuperäinen tietokanta on tallessa "
                                                    "nimellä ") +
                                     old}));
    EXPECT_FALSE(startUp.BookOpened());
    EXPECT_EQ(contents(old), damaged);
    EXPECT_EQ(contents(book), QByteArray("toisen ohjelman tiedosto"));
    ASSERT_TRUE(db::Engine::CheckIntegrity(repaired));
    EXPECT_EQ(tableRows(repaired, QStringLiteral("vi")).size(), 6);
    EXPECT_EQ(log.linesBeginning(QStringLiteral("Kontava: the repair's rename of %1 to %2 failed: %2 exists")
                                     .arg(repaired, book))
                  .size(),
              1)
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

// Regression: a second damage of a repaired book, while "…OLD" kept the first, ended at the rename
// and the losses of the new repaired copy "…2" were told nowhere, although the messages named it
// as the repaired book. They are told as a first repair tells them, compared here with the book
// before its second damage, with the advice to compare the copy with the damaged book still under
// the book's name. The copy is only read, and every file stays as it is.
TEST_F(StartUpTest, ASecondRepairTellsWhatItsCopyLostAndLeavesEveryFileAsItIs) {
    makeBookOfBothPeriods(book, 300, 10);
    damageIndexOfEntries(book);
    const QByteArray firstDamage = contents(book);
    configure(book);
    startUp.Run();
    ASSERT_TRUE(startUp.Repaired());
    SharedDBC().SuljeDB();
    const QString pristine = tempPath(QStringLiteral("koskematon.mdb"));
    ASSERT_TRUE(QFile::copy(book, pristine));
    QByteArray secondDamage = contents(book);
    test::ZeroMiddleLeaf(secondDamage, pristine, "vi");
    writeFile(book, secondDamage);

    ResetSettings();
    prompts.clearShown();
    SetRepairedBookCheck(CheckRepairedBook);
    StartUp second;
    second.Run();
    SetRepairedBookCheck({});

    const QString repaired = book + QStringLiteral("2");
    const QString old = book + QStringLiteral("OLD");
    int empty = 0;
    const QStringList parts = voucherLossParts(repaired, &empty);
    ASSERT_GT(empty, 20) << "the damaged page held whole vouchers' entries";
    const QStringList stretches = lostStretchLines(pristine, repaired, "vi");
    ASSERT_EQ(stretches.size(), 1);
    EXPECT_EQ(prompts.texts(),
              (QStringList{kRepairing, kRenameFailed + kRepairedCopyAt + repaired + kEarlierDamagedAt + old,
                           QStringLiteral("Korjauksessa on kadonnut vientejä: ") +
                               parts.join(QStringLiteral(" ja ")) + QStringLiteral(".\n") + kUnreadHeader +
                               QLatin1Char('\n') + stretches.at(0) + QLatin1Char('\n') + copyAdvice(book)}));
    EXPECT_FALSE(second.BookOpened());
    EXPECT_EQ(contents(book), secondDamage);
    EXPECT_EQ(contents(old), firstDamage);
    // The copy is byte for byte what the salvage wrote: as a salvage of the same damaged book writes.
    const QString same = tempPath(QStringLiteral("sama vaurio.mdb"));
    writeFile(same, secondDamage);
    db::Engine::SalvageDatabase(same, tempPath(QStringLiteral("sama korjaus.mdb")), RepairSalvageOptions());
    EXPECT_EQ(contents(repaired), contents(tempPath(QStringLiteral("sama korjaus.mdb"))));
    for (const QString& path : {book, old, repaired}) {
        EXPECT_FALSE(hasSideFiles(path)) << path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal"))) << path.toStdString();
    }
}

} // namespace
