#pragma once
// The program-wide state of module Settings: the settings loaded at start-up from the settings
// file and table Settings, the results that dialogs hand back, and the shared objects. One state
// object, reached through Settings(); tests put it back to its start with ResetSettings().

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace db {
class Database;
class DbSettings;
} // namespace db

namespace ovsetts {
class IniFiles;
}

namespace kontava {

struct SettingsState {
    QString AppTitle;     // "Kontava": every message box's title, the main window's caption
    QString IniFileName;  // "ovkontava.ini", a bare name resolved by the settings library
    QString DatabasePath; // the book in use
    QString BackupFolder;
    QString AssociationName; // caption, report formula Seurannimi, service-mail subject
    QString EmailAddress;
    QString SmtpServer;
    bool MultiDbEnabled = false; // ask for the book at every start

    QDate PeriodStart; // the current fiscal period, both days included
    QDate PeriodEnd;
    QDate PrevPeriodStart;
    QDate PrevPeriodEnd;

    int32_t CalcAccountID = 0;   // account whose balance the voucher windows show; 0 none
    int32_t ProfitAccountID = 0; // balance-sheet account that receives the period's profit; 0 none
    bool LandscapeJournals = false;
    bool UseOldStatementWindow = false;
    bool UseOldVoucherWindow = false;
    bool AutoNewVoucher = false;

    int16_t MarginRight = 0; // as stored; the report control gets 48 times these
    int16_t MarginLeft = 0;
    int16_t MarginTop = 0;
    int16_t MarginBottom = 0;
    QString ReportFontName;
    int16_t ReportFontSize = 0;

    bool ShowAccountNumbers = false;
    bool SoundEnabled = false;

    // Results of the report-date dialogs.
    QDate ReportStartDate;
    QDate ReportEndDate;
    bool ReportWide = false;
    bool ReportGroupsOnly = false;
    bool ReportPerAccount = false;
    bool ReportUsedAccountsOnly = false;
    bool DatesCancelled = false;

    // Results of the print-options dialog.
    int16_t PrintDestination = 0; // 0 preview window, 1 printer
    int16_t PrintCopies = 0;
    bool PrintCancelled = false;

    int32_t FoundVoucherID = 0; // voucher search; 0 none

    // Result of the chart-printing dialog.
    bool ChartModelsFound = false;
    int32_t ChartIncomeModelID = 0;
    int32_t ChartBalanceModelID = 0;

    // The statement window's: its last run was a balance sheet, so a missing turnover row of an
    // income statement is not told (also in the period change, which keeps the window's choice).
    bool SuppressTurnoverNotice = false;
};

// The one state of the program.
SettingsState& Settings();

// The one settings-file object, created on first use. Callers set its sInifile and sSection
// before each group of calls.
ovsetts::IniFiles& IniSettingsObject();

// The one database-settings object over table Settings, created on first use.
db::DbSettings& DbSettingsObject();

// Section "KONTAVA" of the settings file: AppPath := the program folder; DatabasePath :=
// Database, BackupFolder := DatabaseBackup (defaults written back at once: the program folder's
// demo1.mdb and the user's documents folder, which also replaces a Windows drive path such as
// "a:\"); MultiDbEnabled := MultiDb is a number other than 0 (anything else: off).
void ReadIniSettings();

// A path that begins with a Windows drive letter ("a:\", "C:/Varmistus"): no folder of this platform.
bool IsWindowsDrivePath(const QString& path);

// DatabasePath := path, and the settings file's Database := path. True when the file was written;
// DatabasePath takes the path either way.
bool SaveDatabasePath(const QString& path);

// When the program goes over to another book: at once, or only at the next start.
enum class BookSwitch { Now, AtNextStart };

// Switches the program to the book at path: the settings file's Database := path (a line that
// already names it is left as it is) and, with BookSwitch::Now, DatabasePath := path. When the
// file cannot be written nothing changes and false is returned: the program stays on its book.
bool SwitchBook(const QString& path, BookSwitch when = BookSwitch::Now);

// Reads every key of table Settings (section "KONTAVA") of the open book into the state, hands
// the margins (times 48) to the main report control, then sets the report range to the fiscal
// period and turns account numbers and sounds on. A key whose text does not convert (no date, no
// number, out of range, a margin whose 48-fold passes 32767, a font size below 1) takes its
// default and the load goes on; so does a key that cannot be read at all.
void LoadSettings(db::Database& database);

// The accounts (tlID) that the book's settings name, read as LoadSettings reads them: the balance
// account (LaskettavaTili) and the profit account (VoittoTaseella), 0 where none is named. A key
// that cannot be read at all throws.
std::array<int32_t, 2> SettingAccountIDs(db::Database& database);

// Date texts of table Settings and the settings window: Finnish short dates.
QString SettingDateText(const QDate& date);                 // d.M.yyyy
std::optional<QDate> ParseSettingDate(const QString& text); // d.M.yyyy, also dd.MM.yyyy

// Keys of table Settings.
inline constexpr char kAssociationNameKey[] = "Yhdistys";

// A stored setting's text read as a number: the program's own form (12, 12.5) or a Finnish
// user's (12,5); nothing for any other text.
std::optional<double> SettingNumber(const QString& text);

// The settings file's section of the program and its keys.
inline constexpr char kIniSection[] = "KONTAVA";
inline constexpr char kFormsSection[] = "FORMS";

// Puts the state back to how the program starts and drops the shared objects (the settings
// objects, the connection, which is closed first). For tests, between cases.
void ResetSettings();

} // namespace kontava
