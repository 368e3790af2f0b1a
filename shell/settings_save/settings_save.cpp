#include "shell/settings_save/settings_save.h"

#include "platform/prompts/prompts.h"
#include "platform/report/report_control.h"
#include "shell/book_in_use.h"
#include "shell/dbc.h"
#include "shell/field_values.h"
#include "shell/messages.h"
#include "shell/report_access.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "shell/windows_closer.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <db/database.h>
#include <db/finnish_date.h>
#include <db/transaction.h>
#include <dbsettings/dbsettings.h>
#include <limits>
#include <ovsetts/IniFiles.h>

namespace kontava {

namespace {

const char* const kNotStoredText = "Tietokannan asetuksia ei tallennettu.";
const char* const kIniNotWrittenText = "Asetustiedostoon ei voitu tallentaa.";
const char* const kNotSwitchedText = "Tietokantaa ei vaihdettu, koska kaikkia ikkunoita ei suljettu.";

QString tr8(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::optional<double> fieldNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const double v = QLocale().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// What the save makes of a margin field's text (a number): the text stored as typed, and the
// report control's margin in twips when the whole number and its 48-fold fit the control. The
// load rounds the stored text the same way, so "12,5" stored gives the control what the save gave.
struct Margin {
    QString stored;
    std::optional<qint16> twips;
};

Margin marginFrom(const QString& text) {
    const double whole = std::nearbyint(fieldNumber(text).value_or(0)); // a half to the even neighbour
    constexpr double kLimit = std::numeric_limits<int16_t>::max();
    if (std::abs(whole) > kLimit || std::abs(whole * 48) > kLimit) {
        return {text, std::nullopt};
    }
    return {text, static_cast<qint16>(whole * 48)};
}

struct DateField {
    const char* field;
    const QString* text;
};

ovsetts::IniFiles& iniSection() {
    auto& ini = IniSettingsObject();
    ini.sInifile = Settings().IniFileName.toStdString();
    ini.sSection = kIniSection;
    return ini;
}

// Where the settings library keeps the settings file, for telling the user which file failed.
QString settingsFilePath() {
    const QString name = Settings().IniFileName;
    if (name.contains(u'/')) {
        return name;
    }
    QString folder = qEnvironmentVariable("KONTAVA_INI_DIR");
    if (folder.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
        folder = (xdg.startsWith(u'/') ? xdg : qEnvironmentVariable("HOME") + QStringLiteral("/.config")) +
                 QStringLiteral("/kontava");
    }
    return folder + u'/' + name;
}

// Tells the user that the settings file could not be written; false for the save to return.
bool settingsFileNotWritten() {
    ShowInfo(tr8(kIniNotWrittenText) + QLatin1Char('\n') + settingsFilePath());
    return false;
}

// The settings-file part of the save: its three keys, each taken into the program-wide values
// once written, so that the running program and the next start agree. Stops at the first key
// that cannot be written.
// Only a value that changed is written: an untouched line keeps its bytes, also one written on
// Windows in its own code page, which a rewrite would turn into UTF-8.
bool SaveIniSettings(const SettingsFields& f) {
    auto& s = Settings();
    // The book chosen in the window is already the one in use; the file may still name another.
    if (!SwitchBook(f.tTietokanta)) {
        return settingsFileNotWritten();
    }
    // The window shows the folder in use and adds the separator itself when the field is left.
    const bool backupEdited =
        f.tVarmistus != s.BackupFolder && f.tVarmistus != WithFolderSeparator(s.BackupFolder);
    if (backupEdited) {
        const QString backup = WithFolderSeparator(f.tVarmistus);
        if (!iniSection().Save(backup.toStdString(), "DatabaseBackup")) {
            return settingsFileNotWritten();
        }
        s.BackupFolder = backup;
    }
    if (f.chkMoniseuratuki != s.MultiDbEnabled) {
        if (!iniSection().Save(f.chkMoniseuratuki ? "1" : "0", "MultiDb")) {
            return settingsFileNotWritten();
        }
        s.MultiDbEnabled = f.chkMoniseuratuki;
    }
    return true;
}

QString switchText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The font size the save takes: the typed number rounded (a half to the even neighbour), 10 for
// a text that is no number, the size in use for a number no report can have.
int16_t fontSizeFrom(const QString& text, int16_t current) {
    const auto number = fieldNumber(text);
    if (!number) {
        return 10;
    }
    const double whole = std::nearbyint(*number);
    if (whole < 1 || whole > std::numeric_limits<int16_t>::max()) {
        return current;
    }
    return static_cast<int16_t>(whole);
}

// The same file under either name; names of files that are not there compare as written.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists()) {
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    }
    return a == b;
}

} // namespace

std::optional<QDate> ReadFieldDate(const QString& text) {
    return db::ReadDate(text);
}

QDate PeriodEndFor(const QDate& start) {
    return start.addYears(1).addDays(-1);
}

QString DateFieldMessage(const QString& field) {
    if (field == u"tTilikausiAlku") {
        return tr8("Syötä tilikauden aluksi päivämäärä.");
    }
    if (field == u"tTilikausiLoppu") {
        return tr8("Syötä tilikauden lopuksi päivämäärä.");
    }
    if (field == u"tEdTilikausiAlku") {
        return tr8("Syötä edellisen tilikauden aluksi päivämäärä.");
    }
    return tr8("Syötä edellisen tilikauden lopuksi päivämäärä.");
}

bool IsMarginText(const QString& text) {
    return text.isEmpty() || fieldNumber(text).has_value();
}

QString MarginFieldText(qint16 twips) {
    return QLocale().toString(twips / 48.0, 'g', 15);
}

QString WithFolderSeparator(const QString& folder) {
    if (folder.endsWith(u'/') || folder.endsWith(u'\\')) {
        return folder;
    }
    return folder + u'/';
}

std::optional<FieldProblem> CheckSettingsFields(const SettingsFields& f) {
    const DateField dates[] = {
        {"tTilikausiAlku", &f.tTilikausiAlku},
        {"tEdTilikausiAlku", &f.tEdTilikausiAlku},
        {"tTilikausiLoppu", &f.tTilikausiLoppu},
        {"tEdTilikausiLoppu", &f.tEdTilikausiLoppu},
    };
    for (const auto& d : dates) {
        if (!d.text->isEmpty() && !ReadFieldDate(*d.text)) {
            const QString field = QString::fromLatin1(d.field);
            return FieldProblem{field, DateFieldMessage(field)};
        }
    }
    const DateField margins[] = {
        {"tMargYla", &f.tMargYla},
        {"tMargAla", &f.tMargAla},
        {"tMargVas", &f.tMargVas},
        {"tMargOik", &f.tMargOik},
    };
    for (const auto& m : margins) {
        if (!fieldNumber(*m.text)) {
            return FieldProblem{QString::fromLatin1(m.field), tr8(kMarginMessage)};
        }
    }
    return std::nullopt;
}

SaveResult SaveSettings(const SettingsFields& f) {
    if (const auto problem = CheckSettingsFields(f)) {
        ShowInfo(problem->message);
        return {SaveOutcome::FieldRefused, problem->field};
    }

    if (!SaveIniSettings(f)) {
        // Nothing of the book is stored either; the user can mend the file and save again.
        return {SaveOutcome::SettingsFileNotWritten, {}};
    }
    auto& s = Settings();

    db::Database book;
    if (!OpenBookForSettings(s.DatabasePath, book)) {
        ShowInfo(tr8(kNotStoredText));
        return {SaveOutcome::BookNotStored, {}};
    }
    try {
        UpdateDatabase(book);
        SharedDBC().UpgradeSucceeded(s.DatabasePath);
        book.CompleteOpen();
    } catch (...) {
        // An upgrade step that fails leaves the book as it was; the stores below tell whether
        // it can still take the settings, and the log keeps why the upgrade failed.
        LogFailure("upgrading the book before storing the settings");
    }

    // A date field left empty keeps the stored date: an empty key would make the next start fall
    // back to other dates without a word.
    const auto periodStart = ReadFieldDate(f.tTilikausiAlku);
    const auto prevStart = ReadFieldDate(f.tEdTilikausiAlku);
    const auto periodEnd = ReadFieldDate(f.tTilikausiLoppu);
    const auto prevEnd = ReadFieldDate(f.tEdTilikausiLoppu);
    // Lists the book could not fill keep the stored accounts: saving their emptiness as "none"
    // would take the profit booking's account away without a word. A text that is no entry of a
    // filled list is "none".
    const auto account = [&f](const std::optional<int32_t>& chosen) {
        return f.accountListsFilled ? std::optional<int32_t>(chosen.value_or(0)) : std::nullopt;
    };
    const std::optional<int32_t> calcAccount = account(f.cmbLaskettavaTili);
    const std::optional<int32_t> profitAccount = account(f.cmbVoittoTaseella);
    const int16_t fontSize = fontSizeFrom(f.cmbFonttiKoko, s.ReportFontSize);
    const Margin margTop = marginFrom(f.tMargYla);
    const Margin margBottom = marginFrom(f.tMargAla);
    const Margin margLeft = marginFrom(f.tMargVas);
    const Margin margRight = marginFrom(f.tMargOik);

    auto& table = DbSettingsObject();
    table.SetDatabase(book);
    table.SetSection(QString::fromLatin1(kIniSection));
    const auto save = [&table](const QString& value, const char* key) {
        table.Save(value, QString::fromLatin1(key));
    };
    const auto saveDate = [&save](const std::optional<QDate>& date, const char* key) {
        if (date) {
            save(SettingDateText(*date), key);
        }
    };
    const auto saveAccount = [&save](const std::optional<int32_t>& account, const char* key) {
        if (account) {
            save(QString::number(*account), key);
        }
    };
    try {
        // The book's settings change all together or not at all. The write lock is taken at once,
        // so a book that another program holds fails here rather than half-way.
        db::Transaction transaction(book);
        save(f.tYhdistys, kAssociationNameKey);
        saveDate(periodStart, "TilikausiAlku");
        saveDate(prevStart, "EdTilikausiAlku");
        saveDate(periodEnd, "TilikausiLoppu");
        saveDate(prevEnd, "EdTilikausiLoppu");
        saveAccount(calcAccount, "LaskettavaTili");
        saveAccount(profitAccount, "VoittoTaseella");
        save(f.tEmail, "Email");
        save(f.tSMTP, "SMTP");
        save(switchText(f.chkVaakatulostus), "VaakaTulostus");
        save(switchText(f.chkVanhatMallit), "VanhatMallit");
        save(switchText(f.chkVanhatTositteet), "VanhatTositteet");
        save(switchText(f.chkAutomaattisestiUusiTosite), "AutomaattisestiUusiTosite");
        save(f.cmbFonts, "Fontti");
        save(QString::number(fontSize), "FonttiKoko");
        save(margTop.stored, "MargYla");
        save(margBottom.stored, "MargAla");
        save(margLeft.stored, "MargVas");
        save(margRight.stored, "MargOik");
        transaction.commit();
    } catch (const db::DbError& e) {
        LogFailure("saving the book's settings");
        book.Close();
        ShowInfo(tr8(kNotStoredText) + QLatin1Char('\n') + e.message());
        return {SaveOutcome::BookNotStored, {}};
    }
    book.Close();

    s.PeriodStart = periodStart.value_or(s.PeriodStart);
    s.PrevPeriodStart = prevStart.value_or(s.PrevPeriodStart);
    s.PeriodEnd = periodEnd.value_or(s.PeriodEnd);
    s.PrevPeriodEnd = prevEnd.value_or(s.PrevPeriodEnd);
    s.CalcAccountID = calcAccount.value_or(s.CalcAccountID);
    s.ProfitAccountID = profitAccount.value_or(s.ProfitAccountID);
    s.EmailAddress = f.tEmail;
    s.SmtpServer = f.tSMTP;
    s.LandscapeJournals = f.chkVaakatulostus;
    s.UseOldStatementWindow = f.chkVanhatMallit;
    s.UseOldVoucherWindow = f.chkVanhatTositteet;
    s.AutoNewVoucher = f.chkAutomaattisestiUusiTosite;
    s.ReportFontName = f.cmbFonts;
    s.ReportFontSize = fontSize;
    // A margin too wide for the report control leaves the control's margin as it was.
    auto& control = MainReportControl();
    control.setTopMargin(margTop.twips.value_or(control.topMargin()));
    control.setBottomMargin(margBottom.twips.value_or(control.bottomMargin()));
    control.setLeftMargin(margLeft.twips.value_or(control.leftMargin()));
    control.setRightMargin(margRight.twips.value_or(control.rightMargin()));
    s.AssociationName = f.tYhdistys;
    return {SaveOutcome::Saved, {}};
}

std::optional<QString> ChooseDatabase(const QString& current, const QObject* asker) {
    FileDialogOptions options;
    options.title = tr8("Kontava - tietokantahakemisto");
    options.filter = QStringLiteral("Database (*.mdb)|*.mdb");
    if (current.right(4).contains(QStringLiteral("mdb"), Qt::CaseInsensitive)) {
        options.fileName = current;
    } else {
        options.folder = current;
    }
    const auto chosen = prompts().openFile(options);
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    if (!sameFile(*chosen, Settings().DatabasePath)) {
        // No window may go on working on a book that is no longer in use: each closes first,
        // storing its work into the book it came from, before anything of the chosen one is read.
        if (!CloseWindowsBeforeEnd(asker)) {
            ShowInfo(tr8(kNotSwitchedText));
            return std::nullopt;
        }
        SharedDBC().SuljeDB();
    }

    if (!PutBookInUse(*chosen)) {
        return std::nullopt;
    }
    return chosen;
}

std::vector<AccountEntry> ReadAccountEntries(const QString& path) {
    // Only read: nothing of the layer's own is written for it (a book whose upgrade failed stays
    // as it was).
    db::OpenOptions options = BookOpenOptions();
    options.holdWrites = true;
    db::Database book = db::Engine::OpenDatabase(path, options);
    std::vector<AccountEntry> entries;
    try {
        auto rs = book.OpenRecordset(QStringLiteral("SELECT * FROM tl ORDER BY tlNumero"),
                                     db::RecordsetType::ForwardOnly);
        while (!rs.Eof()) {
            entries.push_back({QString::number(NzLong(rs.Field(QStringLiteral("tlNumero")), 0)) + u' ' +
                                   NzString(rs.Field(QStringLiteral("tlNimi")), QString()),
                               NzLong(rs.Field(QStringLiteral("tlID")), 0)});
            rs.MoveNext();
        }
        rs.Close();
    } catch (...) {
        book.Close();
        throw;
    }
    book.Close();
    return entries;
}

} // namespace kontava
