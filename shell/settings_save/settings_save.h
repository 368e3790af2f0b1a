#pragma once
// The logic behind the settings window: the checks of its fields, the save into the settings file,
// table Settings and the program-wide state, the choice of another book, and the account list.
// It talks to the user only through prompts(); the window reads its controls into SettingsFields
// and shows what comes back.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QObject;

namespace kontava {

// What the settings window's fields hold; the names are the controls'.
struct SettingsFields {
    QString tTietokanta;
    QString tVarmistus;
    QString tYhdistys;
    QString tEmail;
    QString tSMTP;
    QString cmbFonts;
    QString cmbFonttiKoko;
    bool chkMoniseuratuki = false;
    bool chkVaakatulostus = false;
    bool chkVanhatMallit = false;
    bool chkVanhatTositteet = false;
    bool chkAutomaattisestiUusiTosite = false;
    // The item data of the chosen entry; nothing when the typed text is no entry.
    std::optional<int32_t> cmbLaskettavaTili;
    std::optional<int32_t> cmbVoittoTaseella;
    // False when the account lists could not be filled from the book: what they show then is no
    // choice of the user's, and the save keeps both stored accounts.
    bool accountListsFilled = true;
    QString tTilikausiAlku;
    QString tTilikausiLoppu;
    QString tEdTilikausiAlku;
    QString tEdTilikausiLoppu;
    QString tMargYla;
    QString tMargAla;
    QString tMargVas;
    QString tMargOik;

    bool operator==(const SettingsFields&) const = default;
};

// A field that fails its check: the control's name and the message for the user.
struct FieldProblem {
    QString field;
    QString message;
};

// The first field that fails, in the order the save stores them: a period date field whose text
// is no date (an empty one passes), a margin field whose text is no number (also an empty one).
std::optional<FieldProblem> CheckSettingsFields(const SettingsFields& fields);

// The date check of a date field: the date as the other date fields read it (d.M.yyyy, d.M.yy,
// d.M. for this year, yyyy-M-d; no sign, no year below 100); nothing for a text that is no date
// (also an empty one). The window rewrites a date in the short form (d.M.yyyy) when its field
// loses focus. Stored settings are read as they always were (ParseSettingDate).
std::optional<QDate> ReadFieldDate(const QString& text);
// The end of a period that starts on start: a year later less a day.
QDate PeriodEndFor(const QDate& start);
// The message of a date field whose text is no date.
QString DateFieldMessage(const QString& field);
inline constexpr char kMarginMessage[] = "Syötä marginaaliksi ainoastaan numeroita.";
// Whether a margin field's text reads as a number (the check made at every change).
bool IsMarginText(const QString& text);
// The report control's margin in twips shown as the field's number (480 gives 10, 500 10,4166…).
QString MarginFieldText(qint16 twips);

// The backup folder made to end in a folder separator ("/" on this system; one that already
// ends in "\" is left alone, as settings files from Windows have it). An empty text gives "/".
QString WithFolderSeparator(const QString& folder);

enum class SaveOutcome {
    Saved,                  // everything stored; the window closes
    FieldRefused,           // a field failed its check; nothing was stored
    BookNotStored,          // the settings file was written but the book could not take its settings
    SettingsFileNotWritten, // a key of the settings file could not be written; the book is untouched
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    QString focusField; // the control to give the focus to, when a field was refused
};

// The whole save. Every field is checked first and nothing is stored while one fails. Then the
// settings file keys (Database, DatabaseBackup, MultiDb), each written only when its value changed
// (Database: differs from the file's; the backup folder and MultiDb: edited in the window); a key
// that cannot be written is told to the user (with the file's path) and the save stops there. Then the book
// at tTietokanta is opened with a connection of its own (missing: the message; damaged: the repair road),
// upgraded, and every key of table Settings stored; only when all of them are stored do the program-wide
// values change and the report control take the margins. A book that cannot take them is told to
// the user, and the window stays open. A period date field left empty leaves its stored key and
// program-wide date as they are, and so do account lists that could not be filled; a margin whose 48-fold
// does not fit the report control is stored and leaves the control's margin as it was.
SaveResult SaveSettings(const SettingsFields& fields);

// The database choice: the open-file dialog, preset from the current text. A file other than the
// book in use is read only after the other windows (all but asker and the main window) have
// closed, storing their work into the book in use; while one stays open the choice is dropped and
// the user told. The chosen book is opened, upgraded and its settings loaded into the program-wide
// state (it becomes the book of this run; the settings file learns it at the next save). Nothing
// changes when the dialog is cancelled or the chosen file cannot be opened as a book; then nothing
// is returned.
std::optional<QString> ChooseDatabase(const QString& current, const QObject* asker = nullptr);

// One entry of the account lists.
struct AccountEntry {
    QString text; // number, a blank, name
    int32_t id = 0;
};

// The accounts of table tl in the book at path, in account-number order, through a connection of
// their own. db::DbError goes to the caller.
std::vector<AccountEntry> ReadAccountEntries(const QString& path);

} // namespace kontava
