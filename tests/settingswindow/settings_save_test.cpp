// The save of the settings window, its checks and the choice of another book, without windows.
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/report/report_control.h"
#include "platform/shell/system.h"
#include "raw_book.h"
#include "settings_books.h"
#include "shell/about/service_mail.h"
#include "shell/dbc.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "shell/settings_save/font_names.h"
#include "shell/settings_save/settings_save.h"
#include "shell/startup.h"
#include "shell/version.h"
#include "test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <utility>

namespace kontava {
namespace {

using namespace test;

const QString kMissing = QStringLiteral("Tietokantaa ei löydy, korjaa asetuksista tietokannan nimi");
const QString kNotStored = QStringLiteral("Tietokannan asetuksia ei tallennettu.");

// Every field holds a value that passes.
SettingsFields validFields(const QString& book) {
    SettingsFields f;
    f.tTietokanta = book;
    f.tVarmistus = QStringLiteral("/varmistukset");
    f.tYhdistys = QStringLiteral("Äänekosken Rämpijät ry");
    f.tEmail = QStringLiteral("rahasto@rampijat.fi");
    f.tSMTP = QStringLiteral("smtp.rampijat.fi:587");
    f.cmbFonts = QStringLiteral("DejaVu Sans");
    f.cmbFonttiKoko = QStringLiteral("12");
    f.chkMoniseuratuki = true;
    f.chkVaakatulostus = true;
    f.chkVanhatMallit = false;
    f.chkVanhatTositteet = true;
    f.chkAutomaattisestiUusiTosite = true;
    f.cmbLaskettavaTili = 3;
    f.cmbVoittoTaseella = 7;
    f.tTilikausiAlku = QStringLiteral("1.7.2024");
    f.tTilikausiLoppu = QStringLiteral("30.6.2025");
    f.tEdTilikausiAlku = QStringLiteral("01.07.2023");
    f.tEdTilikausiLoppu = QStringLiteral("30.6.2024");
    f.tMargYla = QStringLiteral("10");
    f.tMargAla = QStringLiteral("12,5");
    f.tMargVas = QStringLiteral("0");
    f.tMargOik = QStringLiteral("682");
    return f;
}

// The text field of that name.
QString& textField(SettingsFields& f, const QString& name) {
    const std::pair<const char*, QString SettingsFields::*> fields[] = {
        {"tTilikausiAlku", &SettingsFields::tTilikausiAlku},
        {"tTilikausiLoppu", &SettingsFields::tTilikausiLoppu},
        {"tEdTilikausiAlku", &SettingsFields::tEdTilikausiAlku},
        {"tEdTilikausiLoppu", &SettingsFields::tEdTilikausiLoppu},
        {"tMargYla", &SettingsFields::tMargYla},
        {"tMargAla", &SettingsFields::tMargAla},
        {"tMargVas", &SettingsFields::tMargVas},
        {"tMargOik", &SettingsFields::tMargOik},
        {"tEmail", &SettingsFields::tEmail},
        {"tSMTP", &SettingsFields::tSMTP},
    };
    for (const auto& [fieldName, member] : fields) {
        if (name == QLatin1String(fieldName)) {
            return f.*member;
        }
    }
    throw std::invalid_argument("no such field");
}

class SettingsSave : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        book = tempPath(QStringLiteral("seura.mdb"));
        makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Vanha nimi")},
                        {QStringLiteral("TilikausiAlku"), QStringLiteral("1.1.2024")},
                        {QStringLiteral("MargYla"), QStringLiteral("5")}});
        startOn(book, QStringLiteral("/vanha/"));
    }
    void TearDown() override { ResetSettings(); }

    // The state after a fresh start on the settings file and the book it names.
    static void restart() {
        ResetSettings();
        Settings().IniFileName = QStringLiteral("ovkontava.ini");
        ReadIniSettings();
        db::Database open = db::Engine::OpenDatabase(Settings().DatabasePath);
        LoadSettings(open);
        open.Close();
    }

    ScriptedPrompts prompts;
    RecordingSystemServices system;
    QString book;
};

TEST_F(SettingsSave, EveryValueStoredIsReadBackAtTheNextStart) {
    const SaveResult result = SaveSettings(validFields(book));
    EXPECT_EQ(result.outcome, SaveOutcome::Saved);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();

    const auto check = [](const char* when) {
        const auto& s = Settings();
        SCOPED_TRACE(when);
        EXPECT_EQ(s.BackupFolder, QStringLiteral("/varmistukset/"));
        EXPECT_TRUE(s.MultiDbEnabled);
        EXPECT_EQ(s.AssociationName, QStringLiteral("Äänekosken Rämpijät ry"));
        EXPECT_EQ(s.EmailAddress, QStringLiteral("rahasto@rampijat.fi"));
        EXPECT_EQ(s.SmtpServer, QStringLiteral("smtp.rampijat.fi:587"));
        EXPECT_EQ(s.ReportFontName, QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(s.ReportFontSize, 12);
        EXPECT_TRUE(s.LandscapeJournals);
        EXPECT_FALSE(s.UseOldStatementWindow);
        EXPECT_TRUE(s.UseOldVoucherWindow);
        EXPECT_TRUE(s.AutoNewVoucher);
        EXPECT_EQ(s.CalcAccountID, 3);
        EXPECT_EQ(s.ProfitAccountID, 7);
        EXPECT_EQ(s.PeriodStart, QDate(2024, 7, 1));
        EXPECT_EQ(s.PeriodEnd, QDate(2025, 6, 30));
        EXPECT_EQ(s.PrevPeriodStart, QDate(2023, 7, 1));
        EXPECT_EQ(s.PrevPeriodEnd, QDate(2024, 6, 30));
        const auto& control = MainReportControl();
        EXPECT_EQ(control.topMargin(), 480);
        EXPECT_EQ(control.bottomMargin(), 12 * 48); // 12,5 goes to the even neighbour
        EXPECT_EQ(control.leftMargin(), 0);
        EXPECT_EQ(control.rightMargin(), 682 * 48);
    };
    check("in the running program");
    EXPECT_EQ(iniValue("KONTAVA", "Database"), book);
    EXPECT_EQ(iniValue("KONTAVA", "DatabaseBackup"), QStringLiteral("/varmistukset/"));
    EXPECT_EQ(iniValue("KONTAVA", "MultiDb"), QStringLiteral("1"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("TilikausiAlku")), QStringLiteral("1.7.2024"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("EdTilikausiAlku")), QStringLiteral("1.7.2023"));
    // "store the field's text under its key"
    EXPECT_EQ(storedSetting(book, QStringLiteral("MargAla")), QStringLiteral("12,5"));

    restart();
    check("after a restart");
}

// "store the field's text under its key"; "the report control's margin := the number rounded to a
// whole number (a half to the even neighbour) times 48". The text goes into the book as typed, and
// the next start, which rounds the stored text the same way, gives the control the same margin.
TEST_F(SettingsSave, AMarginIsStoredAsTypedAndTheNextStartGivesTheControlTheSameMargin) {
    const struct {
        const char* text;
        qint16 twips;
    } cases[] = {
        {"12,5", 12 * 48}, {"13,5", 14 * 48}, {" 7 ", 7 * 48}, {"1e1", 480}, {"-0,4", 0}, {"682,4", 682 * 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prompts.clearShown();
        SettingsFields f = validFields(book);
        f.tMargVas = QString::fromUtf8(c.text);
        ASSERT_EQ(SaveSettings(f).outcome, SaveOutcome::Saved);
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(storedSetting(book, QStringLiteral("MargVas")), QString::fromUtf8(c.text));
        EXPECT_EQ(MainReportControl().leftMargin(), c.twips);

        MainReportControl().setLeftMargin(1);
        restart();
        EXPECT_EQ(MainReportControl().leftMargin(), c.twips);
        EXPECT_EQ(Settings().MarginLeft * 48, c.twips);
    }
}

TEST_F(SettingsSave, SizeAccountsAndBackupFolderTakeTheirFallbacks) {
    const struct {
        const char* size;
        int16_t stored;
    } sizes[] = {{"11", 11}, {"10,5", 10}, {"kymmenen", 10}, {"", 10}, {"70000", 9}, {"0", 9}};
    for (const auto& c : sizes) {
        Settings().ReportFontSize = 9;
        SettingsFields f = validFields(book);
        f.cmbFonttiKoko = QString::fromUtf8(c.size);
        f.cmbLaskettavaTili.reset(); // typed text that is no entry
        f.tVarmistus.clear();
        ASSERT_EQ(SaveSettings(f).outcome, SaveOutcome::Saved) << c.size;
        EXPECT_EQ(Settings().ReportFontSize, c.stored) << c.size;
        EXPECT_EQ(storedSetting(book, QStringLiteral("FonttiKoko")), QString::number(c.stored)) << c.size;
        EXPECT_EQ(Settings().CalcAccountID, 0);
        EXPECT_EQ(storedSetting(book, QStringLiteral("LaskettavaTili")), QStringLiteral("0"));
        EXPECT_EQ(iniValue("KONTAVA", "DatabaseBackup"), QStringLiteral("/"));
    }
    SettingsFields f = validFields(book);
    f.tVarmistus = QStringLiteral("a:\\");
    ASSERT_EQ(SaveSettings(f).outcome, SaveOutcome::Saved);
    EXPECT_EQ(Settings().BackupFolder, QStringLiteral("a:\\"));
}

// Regression: account lists the book could not fill gave the save no choice, which it stored as
// "0". The stored accounts and the program-wide ones stay; every other field is saved.
TEST_F(SettingsSave, AccountListsThatCouldNotBeFilledKeepTheStoredAccounts) {
    ASSERT_EQ(SaveSettings(validFields(book)).outcome, SaveOutcome::Saved);
    SettingsFields f = validFields(book);
    f.cmbLaskettavaTili.reset();
    f.cmbVoittoTaseella.reset();
    f.accountListsFilled = false;
    f.tEmail = QStringLiteral("uusi@rampijat.fi");
    ASSERT_EQ(SaveSettings(f).outcome, SaveOutcome::Saved);
    EXPECT_EQ(storedSetting(book, QStringLiteral("LaskettavaTili")), QStringLiteral("3"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("VoittoTaseella")), QStringLiteral("7"));
    EXPECT_EQ(Settings().CalcAccountID, 3);
    EXPECT_EQ(Settings().ProfitAccountID, 7);
    EXPECT_EQ(storedSetting(book, QStringLiteral("Email")), QStringLiteral("uusi@rampijat.fi"));
}

// Fault: the save stored a date or margin text before checking it, so one bad field broke every
// later setting at the next start. Now every field is checked before anything is stored.
TEST_F(SettingsSave, ABadFieldStoresNothingAnywhere) {
    const struct {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"tTilikausiAlku", "31.2.2024", "Syötä tilikauden aluksi päivämäärä."},
        {"tEdTilikausiAlku", "eilen", "Syötä edellisen tilikauden aluksi päivämäärä."},
        {"tTilikausiLoppu", "32.12.2024", "Syötä tilikauden lopuksi päivämäärä."},
        {"tEdTilikausiLoppu", "1.13.2024", "Syötä edellisen tilikauden lopuksi päivämäärä."},
        // Regression: a plain d.M.yyyy parse took a sign and any year, and stored "1.7.-2024".
        {"tTilikausiAlku", "1.7.-2024", "Syötä tilikauden aluksi päivämäärä."},
        {"tTilikausiAlku", "1.7.0024", "Syötä tilikauden aluksi päivämäärä."},
        {"tEdTilikausiAlku", "-1.7.2023", "Syötä edellisen tilikauden aluksi päivämäärä."},
        {"tTilikausiLoppu", "+30.6.2025", "Syötä tilikauden lopuksi päivämäärä."},
        {"tEdTilikausiLoppu", "30.6.0099", "Syötä edellisen tilikauden lopuksi päivämäärä."},
        {"tMargYla", "1O", "Syötä marginaaliksi ainoastaan numeroita."},
        {"tMargAla", "", "Syötä marginaaliksi ainoastaan numeroita."},
    };
    const QByteArray iniBefore = [] {
        QFile f(QString::fromStdString((test::iniDir() / "ovkontava.ini").string()));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        prompts.clearShown();
        SettingsFields f = validFields(book);
        const QString field = QString::fromLatin1(c.field);
        const QString text = QString::fromUtf8(c.text);
        textField(f, field) = text;

        const SaveResult result = SaveSettings(f);
        EXPECT_EQ(result.outcome, SaveOutcome::FieldRefused);
        EXPECT_EQ(result.focusField, field);
        EXPECT_EQ(prompts.messages(MessageIcon::Information), QStringList{QString::fromUtf8(c.message)});

        QFile ini(QString::fromStdString((test::iniDir() / "ovkontava.ini").string()));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        EXPECT_EQ(ini.readAll(), iniBefore);
        EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), QStringLiteral("Vanha nimi"));
        EXPECT_EQ(storedSetting(book, QStringLiteral("TilikausiAlku")), QStringLiteral("1.1.2024"));
        EXPECT_EQ(storedSetting(book, QStringLiteral("MargYla")), QStringLiteral("5"));
        EXPECT_EQ(storedSetting(book, QStringLiteral("Email")), QStringLiteral("<none>"));
        EXPECT_EQ(Settings().AssociationName, QStringLiteral("Vanha nimi"));
        EXPECT_EQ(Settings().BackupFolder, QStringLiteral("/vanha/"));
        EXPECT_EQ(MainReportControl().topMargin(), 5 * 48);
    }
}

// Only a date or margin field that reads as nothing ends the save. A period that ends before it
// starts, a margin the report control cannot take, and any e-mail address or mail server are
// stored as they are; the mail is checked when it is sent.
TEST_F(SettingsSave, WhatTheSaveDoesNotCheckIsStoredAsTyped) {
    const auto dateShown = [](const QDate& d) { return d.toString(QStringLiteral("d.M.yyyy")); };
    const struct {
        const char* field;
        const char* text;
        const char* key;
        const char* stored;
        std::function<QString()> running; // the program-wide value the field sets
        const char* runningValue;
    } cases[] = {
        {"tTilikausiLoppu", "30.6.2024", "TilikausiLoppu", "30.6.2024",
         [&] { return dateShown(Settings().PeriodEnd); }, "30.6.2024"},
        {"tEdTilikausiLoppu", "30.6.2023", "EdTilikausiLoppu", "30.6.2023",
         [&] { return dateShown(Settings().PrevPeriodEnd); }, "30.6.2023"},
        {"tMargVas", "-1", "MargVas", "-1", [] { return QString::number(MainReportControl().leftMargin()); },
         "-48"},
        {"tMargOik", "700", "MargOik", "700",
         [] { return QString::number(MainReportControl().rightMargin()); },
         "96"}, // 700 × 48 does not fit: the control keeps its margin
        {"tEmail", " rahasto at rampijat.fi", "Email", " rahasto at rampijat.fi",
         [] { return Settings().EmailAddress; }, " rahasto at rampijat.fi"},
        {"tSMTP", "smtp://palvelin/polku", "SMTP", "smtp://palvelin/polku",
         [] { return Settings().SmtpServer; }, "smtp://palvelin/polku"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        prompts.clearShown();
        MainReportControl().setRightMargin(96);
        SettingsFields f = validFields(book);
        textField(f, QString::fromLatin1(c.field)) = QString::fromUtf8(c.text);

        EXPECT_EQ(SaveSettings(f).outcome, SaveOutcome::Saved);
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(storedSetting(book, QString::fromLatin1(c.key)), QString::fromUtf8(c.stored));
        EXPECT_EQ(c.running(), QString::fromUtf8(c.runningValue));
        EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), QStringLiteral("Äänekosken Rämpijät ry"));
    }
}

// An empty period date keeps the date stored in the book and the one in use, and the save goes
// on: an empty key would make the next start fall back to other dates without a word.
TEST_F(SettingsSave, AnEmptyPeriodDateKeepsTheStoredOne) {
    SettingsFields first = validFields(book);
    ASSERT_EQ(SaveSettings(first).outcome, SaveOutcome::Saved);
    const struct {
        const char* field;
        const char* key;
        QDate SettingsState::*date;
    } cases[] = {
        {"tTilikausiAlku", "TilikausiAlku", &SettingsState::PeriodStart},
        {"tEdTilikausiAlku", "EdTilikausiAlku", &SettingsState::PrevPeriodStart},
        {"tTilikausiLoppu", "TilikausiLoppu", &SettingsState::PeriodEnd},
        {"tEdTilikausiLoppu", "EdTilikausiLoppu", &SettingsState::PrevPeriodEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const QString key = QString::fromLatin1(c.key);
        const QString storedBefore = storedSetting(book, key);
        const QDate runningBefore = Settings().*c.date;
        SettingsFields f = validFields(book);
        f.tYhdistys = QStringLiteral("Tyhjä %1").arg(QString::fromLatin1(c.field));
        textField(f, QString::fromLatin1(c.field)).clear();

        EXPECT_EQ(SaveSettings(f).outcome, SaveOutcome::Saved);
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(storedSetting(book, key), storedBefore);
        EXPECT_EQ(Settings().*c.date, runningBefore);
        EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), f.tYhdistys);
        restart();
        EXPECT_EQ(Settings().*c.date, runningBefore);
    }

    // A key that was never stored stays unstored.
    const QString fresh = tempPath(QStringLiteral("uusi.mdb"));
    makeBook(fresh, {});
    SettingsFields f = validFields(fresh);
    f.tEdTilikausiAlku.clear();
    EXPECT_EQ(SaveSettings(f).outcome, SaveOutcome::Saved);
    EXPECT_EQ(storedSetting(fresh, QStringLiteral("EdTilikausiAlku")), QStringLiteral("<none>"));
    EXPECT_EQ(storedSetting(fresh, QStringLiteral("TilikausiAlku")), QStringLiteral("1.7.2024"));
}

// The first field that fails, in the order the save takes them, is the one named.
TEST_F(SettingsSave, TheFirstBadFieldInSaveOrderIsNamed) {
    SettingsFields f = validFields(book);
    f.tMargYla = QStringLiteral("x");
    f.tTilikausiLoppu = QStringLiteral("x");
    f.tEdTilikausiAlku = QStringLiteral("x");
    EXPECT_EQ(CheckSettingsFields(f)->field, QStringLiteral("tEdTilikausiAlku"));
    f.tEdTilikausiAlku = QStringLiteral("1.1.2023");
    EXPECT_EQ(CheckSettingsFields(f)->field, QStringLiteral("tTilikausiLoppu"));
    f.tTilikausiLoppu = QStringLiteral("1.1.2025");
    EXPECT_EQ(CheckSettingsFields(f)->field, QStringLiteral("tMargYla"));
    f.tMargYla = QStringLiteral("1");
    EXPECT_FALSE(CheckSettingsFields(f).has_value());
}

// Fault: a save whose book was missing reported success and closed the window. Now the user is
// told that the book's settings were not stored, and nothing of the book's settings changes.
TEST_F(SettingsSave, AMissingBookIsToldAndItsSettingsAreNotTaken) {
    const QString missing = tempPath(QStringLiteral("poissa.mdb"));
    SettingsFields f = validFields(missing);
    const SaveResult result = SaveSettings(f);
    EXPECT_EQ(result.outcome, SaveOutcome::BookNotStored);
    EXPECT_EQ(prompts.messages(MessageIcon::Information), (QStringList{kMissing, kNotStored}));
    // The settings file belongs to this machine, not to the book, and is written.
    EXPECT_EQ(iniValue("KONTAVA", "Database"), missing);
    EXPECT_EQ(Settings().DatabasePath, missing);
    EXPECT_EQ(Settings().AssociationName, QStringLiteral("Vanha nimi"));
    EXPECT_EQ(Settings().PeriodStart, QDate(2024, 1, 1));
    EXPECT_EQ(MainReportControl().topMargin(), 5 * 48);
    EXPECT_FALSE(QFileInfo::exists(missing));

    prompts.clearShown();
    f.tTietokanta.clear();
    EXPECT_EQ(SaveSettings(f).outcome, SaveOutcome::BookNotStored);
    EXPECT_EQ(prompts.messages(MessageIcon::Information), (QStringList{kMissing, kNotStored}));
}

// Fault: the settings file's writes were not checked, so a save whose file could not be written
// was reported as done and the chosen book was forgotten at the next start. Now the user is told
// which file failed, the save stops before the book, and nothing of the running program changes.
TEST_F(SettingsSave, AnUnwritableSettingsFileIsToldAndNothingIsTaken) {
    const QString second = tempPath(QStringLiteral("toinen.mdb"));
    makeBook(second, {{QStringLiteral("Yhdistys"), QStringLiteral("Toinen seura")}});
    const std::string iniDir = std::getenv("KONTAVA_INI_DIR");
    const QString unwritable = test::blockSettingsFolder();

    const SaveResult result = SaveSettings(validFields(second));
    EXPECT_EQ(result.outcome, SaveOutcome::SettingsFileNotWritten);
    EXPECT_EQ(prompts.messages(MessageIcon::Information),
              QStringList{QStringLiteral("Asetustiedostoon ei voitu tallentaa.\n") + unwritable});
    const auto& s = Settings();
    EXPECT_EQ(s.DatabasePath, book);
    EXPECT_EQ(s.BackupFolder, QStringLiteral("/vanha/"));
    EXPECT_FALSE(s.MultiDbEnabled);
    EXPECT_EQ(s.AssociationName, QStringLiteral("Vanha nimi"));
    EXPECT_EQ(MainReportControl().topMargin(), 5 * 48);
    EXPECT_EQ(storedSetting(second, QStringLiteral("Yhdistys")), QStringLiteral("Toinen seura"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), QStringLiteral("Vanha nimi"));

    // Once the file can be written again the same save goes through.
    ::setenv("KONTAVA_INI_DIR", iniDir.c_str(), 1);
    prompts.clearShown();
    EXPECT_EQ(SaveSettings(validFields(second)).outcome, SaveOutcome::Saved);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
    restart();
    EXPECT_EQ(Settings().DatabasePath, second);
    EXPECT_EQ(Settings().AssociationName, QStringLiteral("Äänekosken Rämpijät ry"));
}

// Every row of table Settings, in the order stored.
QStringList settingsRows(const QString& path) {
    db::Database open = db::Engine::OpenDatabase(path);
    auto rs = open.OpenRecordset(
        QStringLiteral("SELECT setSection, setKey, setString FROM Settings ORDER BY setID"),
        db::RecordsetType::Snapshot);
    QStringList rows;
    while (!rs.Eof()) {
        rows << rs.Field(0).toString() + u'|' + rs.Field(1).toString() + u'|' + rs.Field(2).toString();
        rs.MoveNext();
    }
    rs.Close();
    open.Close();
    return rows;
}

// SQL straight to the engine, for what the database layer does not run (a trigger's body).
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void execRaw(const QString& path, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(raw);
}

// Fault: the keys of table Settings were stored one by one, so a failure half-way kept the keys
// stored before it and lost the rest. Now they are stored in one transaction: the book keeps
// every key as it was, the user is told, and the book takes a later save.
TEST_F(SettingsSave, AFailureHalfWayThroughTheBookChangesNoKey) {
    // Email is stored after keys that are updated (Yhdistys) and added (EdTilikausiAlku).
    for (const char* change : {"INSERT", "UPDATE"}) {
        const std::string sql =
            std::string("CREATE TRIGGER refuse_email_") + change + " BEFORE " + change +
            " ON Settings WHEN NEW.setKey = 'Email' AND NEW.setString = 'esto@rampijat.fi' "
            "BEGIN SELECT RAISE(ABORT, 'estetty'); END";
        execRaw(book, sql.c_str());
    }
    // A full disk: every change of a key needs room, and no connection opened now may grow the book.
    execRaw(book, "CREATE TABLE painolasti (b BLOB); CREATE TRIGGER painolasti_Settings AFTER UPDATE ON "
                  "Settings WHEN (SELECT COUNT(*) FROM sqlite_master WHERE name = 'taysi') > 0 BEGIN INSERT "
                  "INTO painolasti VALUES (zeroblob(16384)); END");
    struct FullDisk {
        FullDisk(const QString& path) : book(path) {
            execRaw(book, "CREATE TABLE taysi (x)");
            db::Engine::SetGrowthLimit(0);
        }
        ~FullDisk() {
            db::Engine::SetGrowthLimit(-1);
            execRaw(book, "DROP TABLE taysi");
        }
        QString book;
    };
    // The texts hold the book's own words, never a statement (once " (SQLite: UPDATE Settings …)").
    const struct {
        const char* what;
        void (*spoil)(SettingsFields&);
        bool fullDisk;
        const char* told;
    } cases[] = {
        {"a font name over 255 characters", [](SettingsFields& f) { f.cmbFonts = QString(256, u'F'); }, false,
         "Asetukseen mahtuu enintään 255 merkkiä (avain Fontti)"},
        {"a key the book refuses", [](SettingsFields& f) { f.tEmail = QStringLiteral("esto@rampijat.fi"); },
         false, "estetty"},
        {"a full disk", [](SettingsFields&) {}, true, "Levy on täynnä"},
    };
    const QStringList before = settingsRows(book);
    ASSERT_EQ(before.size(), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clearShown();
        SettingsFields f = validFields(book);
        c.spoil(f);
        {
            const std::optional<FullDisk> full =
                c.fullDisk ? std::optional<FullDisk>(std::in_place, book) : std::nullopt;
            EXPECT_EQ(SaveSettings(f).outcome, SaveOutcome::BookNotStored);
        }
        const QStringList messages = prompts.messages(MessageIcon::Information);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], kNotStored + u'\n' + QString::fromUtf8(c.told)) << messages[0].toStdString();
        EXPECT_EQ(settingsRows(book), before);
        EXPECT_EQ(Settings().AssociationName, QStringLiteral("Vanha nimi"));
        EXPECT_EQ(Settings().PeriodStart, QDate(2024, 1, 1));
        EXPECT_EQ(MainReportControl().topMargin(), 5 * 48);
    }

    prompts.clearShown();
    EXPECT_EQ(SaveSettings(validFields(book)).outcome, SaveOutcome::Saved);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(storedSetting(book, QStringLiteral("Email")), QStringLiteral("rahasto@rampijat.fi"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("MargOik")), QStringLiteral("682"));
}

// After the start's upgrade met a full disk the program's connection refuses the book; the save,
// once there is room, runs the upgrade again and the book is the program's again. Until then the
// save holds back what an open of the layer writes (its indexes, the shared journal mode).
TEST_F(SettingsSave, ASaveRunsAnUpgradeThatFailedAtTheStartAgainAndGivesTheBookBack) {
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(book).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "DROP TABLE vipPohjat; DROP INDEX kontava_vi_vitoID; "
                               "PRAGMA journal_mode=DELETE; VACUUM;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    const auto header = [this] {
        QFile file(book);
        return file.open(QIODevice::ReadOnly) ? file.read(20) : QByteArray();
    };
    const auto refusal = [] {
        try {
            SharedDBC().AvaaDB();
        } catch (const db::DbError& e) {
            return e.number();
        }
        return 0;
    };
    {
        // The disk is full for every connection opened meanwhile.
        struct FullDisk {
            FullDisk() { db::Engine::SetGrowthLimit(0); }
            ~FullDisk() { db::Engine::SetGrowthLimit(-1); }
        } full;
        ResetSettings();
        StartUp().Run();
        EXPECT_EQ(refusal(), db::err::DiskFull);
        SaveSettings(validFields(book));
        EXPECT_EQ(refusal(), db::err::DiskFull);
        EXPECT_EQ(header().mid(18, 2), QByteArray("\x01\x01", 2)) << "still in its old journal mode";
    }
    prompts.clearShown();
    EXPECT_EQ(SaveSettings(validFields(book)).outcome, SaveOutcome::Saved)
        << prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(refusal(), 0);
    EXPECT_TRUE(SharedDBC().AvaaDB().HasTable(QStringLiteral("vipPohjat")));
    SharedDBC().SuljeDB();
    EXPECT_EQ(header().mid(18, 2), QByteArray("\x02\x02", 2)) << "in the shared mode once upgraded";
    EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), QStringLiteral("Äänekosken Rämpijät ry"));
}

TEST_F(SettingsSave, ADamagedBookIsRepairedAndThenTakesTheSettings) {
    test::damageBook(book);
    prompts.answerYes(); // nothing of the damaged book's tables came back: go on all the same
    const SaveResult result = SaveSettings(validFields(book));
    EXPECT_EQ(result.outcome, SaveOutcome::Saved) << prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(prompts.messages(MessageIcon::None).value(0),
              QStringLiteral("Tietokanta on vioittunut edellisen käyttökerran lopetuksen yhteydessä, yritän "
                             "korjata tietokannan. Odota hetki."));
    EXPECT_TRUE(
        prompts.messages(MessageIcon::None)
            .value(1)
            .startsWith(QStringLiteral("Tietokanta on korjattu. Korjatussa tietokannassa on 0 tositetta")));
    EXPECT_TRUE(QFileInfo::exists(book + QStringLiteral("OLD")));
    EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), QStringLiteral("Äänekosken Rämpijät ry"));
}

TEST_F(SettingsSave, ARepairedBookThatLostItsTablesIsNotTakenWhenTheUserSaysNo) {
    test::damageBook(book);
    prompts.answerNo();
    EXPECT_EQ(SaveSettings(validFields(book)).outcome, SaveOutcome::BookNotStored);
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Tietokannan asetuksia ei tallennettu."));
    EXPECT_NE(storedSetting(book, QStringLiteral("Yhdistys")), QStringLiteral("Äänekosken Rämpijät ry"));
}

// Regression: as at the start, a damaged definition of a work table failed the save's repair, and
// the settings were not stored. tk is left out for the save's upgrade to make again and tula made
// empty as the program writes it; the log names both, and the settings are stored.
TEST_F(SettingsSave, ADamagedDefinitionOfAWorkTableIsMadeAgainAndTheSettingsAreStored) {
    execRaw(book, "PRAGMA journal_mode=DELETE; PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = "
                  "'CREATE TABLE tk (tkID INTEGER PRIMARY KEY, ' WHERE name = 'tk'; UPDATE sqlite_master SET "
                  "sql = 'CREATE TABLE tula (' WHERE name = 'tula'");
    prompts.answerYes(); // the book holds no voucher and no account: go on all the same
    {
        CapturedLog log;
        EXPECT_EQ(SaveSettings(validFields(book)).outcome, SaveOutcome::Saved)
            << prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(
            log.linesBeginning(QStringLiteral("Kontava: reading the stored definition of table ")).size(), 2)
            << log.lines().join(u'\n').toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(book + QStringLiteral("OLD")));
    {
        db::Database repaired = db::Engine::OpenDatabase(book);
        EXPECT_TRUE(repaired.HasTable(QStringLiteral("tk")));
        // The program's own definition, not the few fields the damaged book's tula had.
        EXPECT_TRUE(
            repaired.TableDefNamed(QStringLiteral("tula")).HasField(QStringLiteral("tulaProsMuutos")));
        repaired.Close();
    }
    EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), QStringLiteral("Äänekosken Rämpijät ry"));
}

// Regression: as at the start, random bytes over the entries of ma, mr and tase on the demo book's
// first schema page lost the settings and the tables after them from the save's repair, and its
// upgrade then failed; the whole page zeroed failed the repair. The save's road makes anew the
// program's tables it lacks, tells those of the book's data, and stores the settings.
TEST_F(SettingsSave, ABookRepairedFromADamagedSchemaTakesTheSettings) {
    const QString pristine = QString::fromStdString(copyFromBuildProgramDir("demo1.mdb").string());
    execRaw(pristine, "PRAGMA journal_mode=DELETE");
    const auto rows = [](const QString& path, const char* table) {
        return RawNumbers(path, QByteArray("SELECT COUNT(*) FROM \"") + table + "\"").at(0);
    };
    const struct {
        const char* name;
        SchemaDamage damage;
        bool vouchersRead;
    } cases[] = {{"random bytes", SchemaDamage::RandomBytes, true},
                 {"the whole page", SchemaDamage::WholePage, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString damaged = tempPath(QStringLiteral("vioittunut-%1.mdb").arg(int(c.damage)));
        QFile file(pristine);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        DamageFirstSchemaPage(bytes, pristine, c.damage);
        {
            QFile out(damaged);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        prompts.clearShown();
        if (!c.vouchersRead) {
            prompts.answerYes(); // the repaired book holds no voucher: go on all the same
        }
        EXPECT_EQ(SaveSettings(validFields(damaged)).outcome, SaveOutcome::Saved)
            << prompts.texts().join(u'|').toStdString();
        SharedDBC().SuljeDB();
        EXPECT_EQ(prompts.messages(MessageIcon::None)
                      .filter(QStringLiteral("- tulos- ja tasemallit: taulua ei "
                                             "löytynyt vioittuneesta tietokannasta"))
                      .size(),
                  1)
            << prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(storedSetting(damaged, QStringLiteral("Yhdistys")),
                  QStringLiteral("Äänekosken Rämpijät ry"));
        EXPECT_EQ(rows(damaged, "to"), c.vouchersRead ? rows(pristine, "to") : 0);
        EXPECT_EQ(rows(damaged, "tl"), c.vouchersRead ? rows(pristine, "tl") : 0);
        EXPECT_EQ(rows(damaged, "ma"), 0);
        EXPECT_EQ(rows(damaged, "mr"), 0);
        EXPECT_EQ(RawTexts(damaged, "SELECT setKey FROM Settings WHERE setKey = 'TilikausiAlku'").size(), 1u);
        EXPECT_TRUE(QFileInfo::exists(damaged + QStringLiteral("OLD")));
    }
}

// Regression: as at the start, a repair stopped by a full disk advised only a restore, and a
// repaired copy that could not take the book's name was named nowhere. The save's road tells them
// as the start's does, and the settings are not stored.
TEST_F(SettingsSave, ARepairStoppedByAFullDiskOrByTheLastRenameSaysWhereThingsAre) {
    const QString repairFailed = QStringLiteral("Tietokannan korjaus ei onnistunut. Palauta tietokanta "
                                                "varmuuskopiolta ennen kuin jatkat Kontavan käyttöä.");
    const QString fullDisk = QStringLiteral("\nLevy on täynnä, eikä Kontava voi avata tietokantaa. Vapauta "
                                            "levytilaa ja käynnistä Kontava uudelleen. Tietokantaa ei ole "
                                            "muutettu.\n");
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString told;
    } cases[] = {
        {"a full disk", [] { db::Engine::SetGrowthLimit(0); },
         repairFailed + fullDisk + QFileInfo(book).path()},
        {"the book's name taken once the damaged book left it",
         [this] {
             WatchRepairRenames([this](const QString&, const QString& to) {
                 if (to == book) {
                     QFile other(book);
                     ASSERT_TRUE(other.open(QIODevice::WriteOnly));
                 }
             });
         },
         QStringLiteral(
             "Korjatun tietokannan uudelleen nimeäminen ei onnistu.\nKorjattu tietokanta on tallessa "
             "nimellä ") +
             book + QStringLiteral("2\nVioittunut alkuperäinen tietokanta on tallessa nimellä ") + book +
             QStringLiteral("OLD")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"", "OLD", "2"}) {
            QFile::remove(book + QLatin1String(name));
        }
        makeBook(book);
        test::damageBook(book);
        prompts.clearShown();
        c.arrange();
        const SaveOutcome outcome = SaveSettings(validFields(book)).outcome;
        db::Engine::SetGrowthLimit(-1);
        WatchRepairRenames({});
        EXPECT_EQ(outcome, SaveOutcome::BookNotStored);
        EXPECT_EQ(prompts.texts(),
                  (QStringList{QStringLiteral("Tietokanta on vioittunut edellisen käyttökerran lopetuksen "
                                              "yhteydessä, yritän korjata tietokannan. Odota hetki."),
                               c.told, kNotStored}));
    }
}

// Regression: as at the start, a second damage ended at the rename without a word of what the new
// repaired copy lost. The save tells it with the advice to compare the copy with the damaged book,
// and leaves both as they are.
TEST_F(SettingsSave, ASecondDamageTellsWhatTheRepairedCopyLost) {
    test::damageBook(book);
    prompts.answerYes();
    ASSERT_EQ(SaveSettings(validFields(book)).outcome, SaveOutcome::Saved);
    test::damageBook(book);
    const QByteArray secondDamage = readBytes(book);
    const QByteArray firstDamage = readBytes(book + QStringLiteral("OLD"));
    prompts.clearShown();
    EXPECT_EQ(SaveSettings(validFields(book)).outcome, SaveOutcome::BookNotStored);
    const QString repaired = book + QStringLiteral("2");
    ASSERT_EQ(prompts.texts().size(), 4) << prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(
        prompts.texts().at(1),
        QStringLiteral("Vioittuneen tietokannan uudelleen nimeäminen ei onnistu.\nKorjattu tietokanta on "
                       "tallessa nimellä ") +
            repaired + QStringLiteral("\nAiemmin vioittunut tietokanta on tallessa nimellä ") + book +
            QStringLiteral("OLD"));
    const QStringList lost = prompts.texts().at(2).split(u'\n');
    EXPECT_EQ(lost.first(),
              QStringLiteral("Kaikkia rivejä ei voitu lukea vioittuneesta tietokannasta. Näistä "
                             "kohdista on voinut kadota tositteita tai vientejä, eikä niiden "
                             "tarkkaa määrää voida tietää:"));
    EXPECT_EQ(lost.last(), QStringLiteral("Vertaa korjattua tietokantaa ") + repaired +
                               QStringLiteral(" varmuuskopioon tai vioittuneeseen tietokantaan ") + book +
                               QStringLiteral(", tai palauta tietokanta varmuuskopiolta."));
    EXPECT_EQ(prompts.texts().at(3), kNotStored);
    EXPECT_EQ(readBytes(book), secondDamage);
    EXPECT_EQ(readBytes(book + QStringLiteral("OLD")), firstDamage);
    EXPECT_TRUE(db::Engine::CheckIntegrity(repaired));
}

TEST_F(SettingsSave, TheChosenBookBecomesTheBookOfThisRun) {
    const QString second = tempPath(QStringLiteral("toinen seura.mdb"));
    makeBook(second, {{QStringLiteral("Yhdistys"), QStringLiteral("Toinen seura")},
                      {QStringLiteral("TilikausiAlku"), QStringLiteral("1.3.2023")},
                      {QStringLiteral("MargOik"), QStringLiteral("10")}});
    prompts.answerOpenFile(second);
    const auto chosen = ChooseDatabase(book);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, second);

    const auto& shown = prompts.shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, PromptKind::OpenFile);
    EXPECT_EQ(shown[0].options.title, QStringLiteral("Kontava - tietokantahakemisto"));
    EXPECT_EQ(shown[0].options.filter, QStringLiteral("Database (*.mdb)|*.mdb"));
    EXPECT_EQ(shown[0].options.fileName, book);

    EXPECT_EQ(Settings().DatabasePath, second);
    EXPECT_EQ(Settings().AssociationName, QStringLiteral("Toinen seura"));
    EXPECT_EQ(Settings().PeriodStart, QDate(2023, 3, 1));
    EXPECT_EQ(MainReportControl().rightMargin(), 480);
    // The settings file learns the book only when the user saves.
    EXPECT_EQ(iniValue("KONTAVA", "Database"), book);
}

// Fault: cancelling the choice took the dialog's preset name (or nothing) as the new book.
TEST_F(SettingsSave, CancellingTheChoiceChangesNothing) {
    const struct {
        QString current;
        bool presetName;
    } cases[] = {{book, true}, {QFileInfo(book).path(), false}, {QString(), false}};
    for (const auto& c : cases) {
        prompts.clearShown();
        prompts.cancel(PromptKind::OpenFile);
        Settings().AssociationName = QStringLiteral("Ennallaan");
        EXPECT_FALSE(ChooseDatabase(c.current).has_value());
        EXPECT_EQ(Settings().DatabasePath, book);
        EXPECT_EQ(Settings().AssociationName, QStringLiteral("Ennallaan"));
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.shown()[0].options.fileName, c.presetName ? c.current : QString());
        EXPECT_EQ(prompts.shown()[0].options.folder, c.presetName ? QString() : c.current);
    }
}

TEST_F(SettingsSave, AChosenFileThatIsNoBookChangesNothing) {
    const QString text = tempPath(QStringLiteral("muistio.mdb"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Tämä ei ole tietokanta.\n");
    file.close();
    const QString missing = tempPath(QStringLiteral("poissa.mdb"));

    prompts.answerOpenFile(text);
    EXPECT_FALSE(ChooseDatabase(book).has_value());
    prompts.answerOpenFile(missing);
    EXPECT_FALSE(ChooseDatabase(book).has_value());
    EXPECT_EQ(Settings().DatabasePath, book);
    const QStringList messages = prompts.messages(MessageIcon::Information);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("ei ole Kontavan tietokanta")))
        << messages[0].toStdString();
    EXPECT_EQ(messages[1], kMissing);
}

TEST(SettingsFieldTexts, MarginsDatesAndFolders) {
    EXPECT_EQ(MarginFieldText(480), QStringLiteral("10"));
    EXPECT_EQ(MarginFieldText(500), QStringLiteral("10,4166666666667"));
    EXPECT_EQ(MarginFieldText(0), QStringLiteral("0"));
    for (const char* ok : {"", "12", "12,5", "1,", "0"}) {
        EXPECT_TRUE(IsMarginText(QString::fromUtf8(ok))) << ok;
    }
    for (const char* bad : {"a", "-", ",", "12.5", "1O"}) {
        EXPECT_FALSE(IsMarginText(QString::fromUtf8(bad))) << bad;
    }
    EXPECT_EQ(PeriodEndFor(QDate(2024, 7, 1)), QDate(2025, 6, 30));
    EXPECT_EQ(PeriodEndFor(QDate(2024, 1, 1)), QDate(2024, 12, 31));
    EXPECT_EQ(PeriodEndFor(QDate(2024, 2, 29)), QDate(2025, 2, 27));
    // Dates are read as the other date fields read them.
    const int year = QDate::currentDate().year();
    const struct {
        const char* text;
        QDate date; // invalid: no date
    } dates[] = {
        {"05.03.2024", QDate(2024, 3, 5)},
        {" 5.3.2024 ", QDate(2024, 3, 5)},
        {"5.3.24", QDate(2024, 3, 5)},
        {"5.3.", QDate(year, 3, 5)},
        {"2024-3-5", QDate(2024, 3, 5)},
        {"5.3.0100", QDate(100, 3, 5)},
        {"31.2.2024", {}},
        {"5.3.-2024", {}},
        {"5.3.0024", {}},
        {"5.3.0099", {}},
        {"+5.3.2024", {}},
        {"5.3.+2024", {}},
        {"-5.3.2024", {}},
        {"5.3.20240", {}},
        {"", {}},
    };
    for (const auto& d : dates) {
        const auto read = ReadFieldDate(QString::fromLatin1(d.text));
        EXPECT_EQ(read.value_or(QDate()), d.date) << d.text;
        EXPECT_EQ(read.has_value(), d.date.isValid()) << d.text;
    }
    EXPECT_EQ(WithFolderSeparator(QStringLiteral("/a")), QStringLiteral("/a/"));
    EXPECT_EQ(WithFolderSeparator(QStringLiteral("/a/")), QStringLiteral("/a/"));
    EXPECT_EQ(WithFolderSeparator(QString()), QStringLiteral("/"));
}

TEST(FontNames, OnlyNamesBothOfferExactlyAlike) {
    const QStringList screen{QStringLiteral("Zeta"),
                             QStringLiteral("Arial"),
                             QStringLiteral("DejaVu Sans"),
                             QStringLiteral("Vain näytöllä"),
                             QStringLiteral("liberation serif"),
                             QStringLiteral("Courier")};
    const QStringList printer{QStringLiteral("Courier"), QStringLiteral("Liberation Serif"),
                              QStringLiteral("Zeta"), QStringLiteral("Arial"),
                              QStringLiteral("Vain tulostimella")};
    int calls = 0;
    int lastCount = 0;
    const QStringList common = CommonFontNames(screen, printer, [&](int position, int count) {
        ++calls;
        EXPECT_EQ(position, calls);
        lastCount = count;
    });
    EXPECT_EQ(common,
              (QStringList{QStringLiteral("Arial"), QStringLiteral("Courier"), QStringLiteral("Zeta")}));
    EXPECT_EQ(calls, 5); // the printer's list is the shorter one
    EXPECT_EQ(lastCount, 5);
    EXPECT_TRUE(CommonFontNames({}, printer).isEmpty());
    EXPECT_EQ(CommonFontNames(printer, printer).size(), printer.size());
}

TEST(AccountEntries, InNumberOrderWithBlankNames) {
    const QString path = tempPath(QStringLiteral("tilit.mdb"));
    makeBook(path);
    addAccounts(path, {{3000, QStringLiteral("Myynti")}, {101, QStringLiteral("Pankki")}, {1000, QString()}});
    const auto entries = ReadAccountEntries(path);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, QStringLiteral("101 Pankki"));
    EXPECT_EQ(entries[0].id, accountId(path, 101));
    EXPECT_EQ(entries[1].text, QStringLiteral("1000 "));
    EXPECT_EQ(entries[2].text, QStringLiteral("3000 Myynti"));
    EXPECT_THROW(ReadAccountEntries(tempPath(QStringLiteral("poissa.mdb"))), db::DbError);
}

TEST(ServiceMailTexts, SubjectAndVersion) {
    ResetSettings();
    Settings().AssociationName = QStringLiteral("Äänekosken Rämpijät ry");
    Settings().AppTitle = QStringLiteral("Kontava");
    const QString version = QStringLiteral("%1.%2.%3").arg(AppMajor).arg(AppMinor).arg(AppRevision);
    EXPECT_EQ(ServiceMailSubject(), QStringLiteral("Äänekosken Rämpijät ry-Kontava:") + version);
    EXPECT_EQ(ProgramNameAndVersion(), QStringLiteral("Kontava ") + version);
    ResetSettings();
}

} // namespace
} // namespace kontava
