/*
 * Keeps the program-wide state in one holder that is built on first use: the settings values, plus
 * the settings-file object, the database-settings object, the connection and the main report
 * control, each made by its accessor on first request and dropped by ResetSettings.
 * ReadIniSettings fills the paths and the MultiDb choice from the settings file and writes
 * defaults back. LoadSettings fills the rest from table Settings of an open book, passing each key
 * through a converter that falls back to its default text. SwitchBook writes the Database key
 * before it changes the path in memory.
 */
#include "shell/settings.h"

#include "platform/report/db/report_db_source.h"
#include "platform/report/report_control.h"
#include "platform/shell/system.h"
#include "shell/dbc.h"
#include "shell/report_access.h"

#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <cmath>
#include <db/database.h>
#include <dbsettings/dbsettings.h>
#include <limits>
#include <memory>
#include <ovsetts/IniFiles.h>

namespace kontava {

namespace {

// The pointers stay null until their accessor first runs. ResetSettings empties them again, so the
// next accessor call builds a fresh object.
struct ProgramState {
    SettingsState settings;
    std::unique_ptr<ovsetts::IniFiles> ini;
    std::unique_ptr<db::DbSettings> dbSettings;
    std::unique_ptr<DBC> dbc;
    std::unique_ptr<report::ReportControl> reportControl;
};

// A function-local static: it is built on the first call and lives until the program ends.
ProgramState& state() {
    static ProgramState s;
    return s;
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The shared settings-file object keeps whatever file and section the last caller set, so both are
// set here before the object is handed out.
ovsetts::IniFiles& iniSection(const char* section) {
    auto& ini = IniSettingsObject();
    ini.sInifile = utf8(Settings().IniFileName);
    ini.sSection = section;
    return ini;
}

QString readIni(const ovsetts::IniFiles& ini, const char* key, const char* defaultValue = "") {
    return QString::fromStdString(ini.Read(key, defaultValue));
}

// A path cut short would name another file or folder.
QString readIniPath(const ovsetts::IniFiles& ini, const char* key) {
    return QString::fromStdString(ini.ReadWhole(key));
}

} // namespace

SettingsState& Settings() {
    return state().settings;
}

ovsetts::IniFiles& IniSettingsObject() {
    auto& ini = state().ini;
    if (!ini) {
        ini = std::make_unique<ovsetts::IniFiles>();
    }
    return *ini;
}

db::DbSettings& DbSettingsObject() {
    auto& object = state().dbSettings;
    if (!object) {
        object = std::make_unique<db::DbSettings>();
    }
    return *object;
}

report::ReportControl& MainReportControl() {
    auto& control = state().reportControl;
    if (!control) {
        control = std::make_unique<report::ReportControl>();
        // Every report of the program reads its rows from the book named by its data files.
        control->setDataSource(std::make_shared<report::DatabaseDataSource>());
    }
    return *control;
}

DBC& SharedDBC() {
    auto& dbc = state().dbc;
    if (!dbc) {
        dbc = std::make_unique<DBC>();
    }
    return *dbc;
}

// The connection is closed while its object still exists, and then every object is dropped. The
// values go back to the struct's defaults, so a later LoadSettings or ReadIniSettings starts from
// scratch.
void ResetSettings() {
    auto& s = state();
    if (s.dbc) {
        s.dbc->SuljeDB();
    }
    s.dbc.reset();
    s.reportControl.reset();
    s.dbSettings.reset();
    s.ini.reset();
    s.settings = SettingsState{};
}

// For example, "12.5" reads on the first try. "12,5" fails that read and is taken by the default
// locale when that locale uses a decimal comma. A text that reads but gives an infinite or NaN
// value counts as no number.
std::optional<double> SettingNumber(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    double v = t.toDouble(&ok); // as the program writes numbers
    if (!ok) {
        v = QLocale().toDouble(t, &ok); // as a Finnish user may have typed one
    }
    if (!ok || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// Matches a letter and a colon, followed by a slash, a backslash or nothing. "C:" and "a:\" match;
// "C:x" and "/mnt/c" do not.
bool IsWindowsDrivePath(const QString& path) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:([\\\\/]|$)"));
    return drive.match(path.trimmed()).hasMatch();
}

void ReadIniSettings() {
    auto& s = Settings();
    auto& ini = iniSection(kIniSection);
    const QString folder = programFolder();
    // Written only when it changed, so that a start leaves the file as it was.
    if (readIniPath(ini, "AppPath") != folder) {
        ini.Save(utf8(folder), "AppPath");
    }

    // An empty Database key means no book was chosen yet. The program folder's demo book is taken
    // and written back so that the next start finds it.
    s.DatabasePath = readIniPath(ini, "Database");
    if (s.DatabasePath.isEmpty()) {
        s.DatabasePath = folder + QStringLiteral("/demo1.mdb");
        ini.Save(utf8(s.DatabasePath), "Database");
    }

    s.BackupFolder = readIniPath(ini, "DatabaseBackup");
    // A backup folder named by a drive letter cannot exist here, so it is replaced by the
    // documents folder and written back like an empty one.
    if (s.BackupFolder.isEmpty() || IsWindowsDrivePath(s.BackupFolder)) {
        s.BackupFolder = documentsFolder();
        ini.Save(utf8(s.BackupFolder), "DatabaseBackup");
    }

    // A MultiDb that is no number leaves the choice off rather than stopping the start.
    if (const auto multi = SettingNumber(readIni(ini, "MultiDb", "0"))) {
        // A MultiDb that is no number leaves MultiDbEnabled at the value it already held.
        s.MultiDbEnabled = *multi != 0;
    }
}

QString SettingDateText(const QDate& date) {
    return date.toString(QStringLiteral("d.M.yyyy"));
}

std::optional<QDate> ParseSettingDate(const QString& text) {
    // "d.M.yyyy" also reads leading zeros, so 05.03.2012 and 5.3.2012 are the same day.
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

namespace {

// One key of table Settings: the stored text, or the default when the key has no row or the
// table cannot be read.
QString readKey(const db::DbSettings& settings, const char* key, const QString& defaultValue) {
    try {
        return settings.Read(QString::fromLatin1(key), defaultValue);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

// Tries the stored text first and then the default text. For example, TilikausiAlku stored as
// "31.2.2012" fails toDate, so this year's 1 January is taken. Every caller passes a default its
// converter accepts.
template <class Convert>
auto readConverted(const db::DbSettings& settings, const char* key, const QString& defaultText,
                   Convert convert) {
    if (auto value = convert(readKey(settings, key, defaultText))) {
        return *value;
    }
    // A stored text that does not convert counts as not stored; the default always converts.
    return *convert(defaultText);
}

std::optional<QDate> toDate(const QString& text) {
    return ParseSettingDate(text);
}

// For example, "2,5" rounds to 2 and "3.5" to 4. For int16_t, "40000" is beyond the range and
// gives nothing.
template <class Int> std::optional<Int> toWhole(const QString& text) {
    const auto number = SettingNumber(text);
    if (!number) {
        return std::nullopt;
    }
    const double whole = std::nearbyint(*number); // a half goes to the even neighbour
    if (whole < std::numeric_limits<Int>::min() || whole > std::numeric_limits<Int>::max()) {
        return std::nullopt;
    }
    return static_cast<Int>(whole);
}

std::optional<bool> toSwitch(const QString& text) {
    const auto number = SettingNumber(text);
    if (!number) {
        return std::nullopt;
    }
    return *number != 0;
}

// The report control takes 48 times the stored margin as a 16-bit value.
std::optional<int16_t> toMargin(const QString& text) {
    const auto margin = toWhole<int16_t>(text);
    // The 48-fold is computed in int, so it cannot wrap. For example, 682 gives 32736, which fits,
    // and 683 gives 32784, which is refused.
    if (!margin || *margin * 48 > std::numeric_limits<int16_t>::max() ||
        *margin * 48 < std::numeric_limits<int16_t>::min()) {
        return std::nullopt;
    }
    return margin;
}

// A size of 0 or less is refused, so "0" loads as the default 10.
std::optional<int16_t> toFontSize(const QString& text) {
    const auto size = toWhole<int16_t>(text);
    if (!size || *size < 1) {
        return std::nullopt;
    }
    return size;
}

std::optional<QString> asText(const QString& text) {
    return text;
}

// Called after toMargin has limited each margin so that its 48-fold fits 16 bits, which makes the
// casts exact.
void handMarginsToReportControl(const SettingsState& s) {
    auto& control = MainReportControl();
    control.setBottomMargin(static_cast<qint16>(s.MarginBottom * 48));
    control.setLeftMargin(static_cast<qint16>(s.MarginLeft * 48));
    control.setRightMargin(static_cast<qint16>(s.MarginRight * 48));
    control.setTopMargin(static_cast<qint16>(s.MarginTop * 48));
}

} // namespace

// The shared table object is pointed at this book and section before any key is read. Later saves
// reuse it the same way.
void LoadSettings(db::Database& database) {
    auto& s = Settings();
    auto& table = DbSettingsObject();
    table.SetDatabase(database);
    table.SetSection(QString::fromLatin1(kIniSection));

    // The defaults follow today's year: this year's 1 January to 31 December as the period, and
    // the year before for the previous period.
    const int year = QDate::currentDate().year();
    const QString noText;
    const QString zero = QStringLiteral("0");

    s.AssociationName = readConverted(table, kAssociationNameKey, noText, asText);
    s.PeriodStart = readConverted(table, "TilikausiAlku", SettingDateText(QDate(year, 1, 1)), toDate);
    s.PeriodEnd = readConverted(table, "TilikausiLoppu", SettingDateText(QDate(year, 12, 31)), toDate);
    s.PrevPeriodStart =
        readConverted(table, "EdTilikausiAlku", SettingDateText(QDate(year - 1, 1, 1)), toDate);
    s.PrevPeriodEnd =
        readConverted(table, "EdTilikausiLoppu", SettingDateText(QDate(year - 1, 12, 31)), toDate);
    s.CalcAccountID = readConverted(table, "LaskettavaTili", zero, toWhole<int32_t>);
    s.ProfitAccountID = readConverted(table, "VoittoTaseella", zero, toWhole<int32_t>);
    s.LandscapeJournals = readConverted(table, "VaakaTulostus", zero, toSwitch);
    s.UseOldStatementWindow = readConverted(table, "VanhatMallit", zero, toSwitch);
    s.UseOldVoucherWindow = readConverted(table, "VanhatTositteet", zero, toSwitch);
    s.AutoNewVoucher = readConverted(table, "AutomaattisestiUusiTosite", zero, toSwitch);
    s.EmailAddress = readConverted(table, "Email", noText, asText);
    s.SmtpServer = readConverted(table, "SMTP", noText, asText);
    s.MarginRight = readConverted(table, "MargOik", zero, toMargin);
    s.MarginLeft = readConverted(table, "MargVas", zero, toMargin);
    s.MarginTop = readConverted(table, "MargYla", zero, toMargin);
    s.MarginBottom = readConverted(table, "MargAla", zero, toMargin);
    handMarginsToReportControl(s);
    s.ReportFontName = readConverted(table, "Fontti", QStringLiteral("Times New Roman"), asText);
    s.ReportFontSize = readConverted(table, "FonttiKoko", QStringLiteral("10"), toFontSize);

    // The report range starts as the fiscal period, until a report-date dialog sets it otherwise.
    s.ReportStartDate = s.PeriodStart;
    s.ReportEndDate = s.PeriodEnd;
    s.ShowAccountNumbers = true;
    s.SoundEnabled = true;
}

// Uses its own DbSettings object, so the shared one keeps the book it was given. It calls Read
// directly rather than readKey, so a failed read throws here instead of falling back. A text that
// is no whole number gives 0.
std::array<int32_t, 2> SettingAccountIDs(db::Database& database) {
    db::DbSettings table;
    table.SetDatabase(database);
    table.SetSection(QString::fromLatin1(kIniSection));
    const QString zero = QStringLiteral("0");
    std::array<int32_t, 2> ids{};
    size_t i = 0;
    for (const char* key : {"LaskettavaTili", "VoittoTaseella"}) {
        ids[i++] = toWhole<int32_t>(table.Read(QString::fromLatin1(key), zero)).value_or(0);
    }
    return ids;
}

bool SaveDatabasePath(const QString& path) {
    auto& ini = iniSection(kIniSection);
    // The path is taken into the state before the write, so it holds even when Save fails.
    Settings().DatabasePath = path;
    return ini.Save(utf8(path), "Database");
}

bool SwitchBook(const QString& path, BookSwitch when) {
    auto& ini = iniSection(kIniSection);
    // Compares the whole stored line with the path and writes only when they differ. A failed
    // write returns before the state is touched.
    if (ini.ReadWhole("Database") != utf8(path) && !ini.Save(utf8(path), "Database")) {
        return false;
    }
    if (when == BookSwitch::Now) {
        Settings().DatabasePath = path;
    }
    return true;
}

} // namespace kontava
