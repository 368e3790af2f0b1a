/*
 * Creates a new book by copying either a template from the program folder's "mallit" or the book
 * in use into a folder named after the program title under the user's personal folder, then names
 * it in the settings and ends the program. CreateDatabaseCopy takes each step in order: it shows
 * the notice, asks for a name, checks and cuts the name, makes the folder, refuses a taken name,
 * closes the windows, copies, switches the settings, closes the book and ends. The two menu
 * commands only choose the notice and the source; TemplateFileName and TemplateNotice map each
 * BookTemplate to its file and text.
 */
#include "shell/maintenance/database_templates.h"

#include "db/text_cut.h"
#include "platform/files/file_system.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/system.h"
#include "shell/dbc.h"
#include "shell/maintenance/book_files.h"
#include "shell/maintenance/maintenance_errors.h"
#include "shell/maintenance/modFolders.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/windows_closer.h"

namespace kontava {
namespace {

// The limit given to db::cutToUnits for the entered name, the same 8 the name prompt states.
constexpr qsizetype kMaxNameLength = 8;

QString noticeBeginning() {
    return QStringLiteral("Tämä toiminto luo uuden tietokannan kirjanpidon pohjaksi\n\n"
                          "Tietokantaan luodaan valmiiksi tilit ja tuloslaskelma- ja tasemallit, joiden "
                          "pohjalta kirjanpitoa voi lähteä tekemään.");
}

// Shows the first line, the path and ErrorOf's text for the failure, followed by the line saying
// the action stops; every caller returns right after it.
void failed(const QString& firstLine, const QString& path, const std::exception& e) {
    ShowInfo(firstLine + QLatin1Char('\n') + path + QStringLiteral("\n\nVirhe: ") + ErrorOf(e).Text() +
             QStringLiteral("\nToiminto keskeytetään."));
}

} // namespace

QString TemplateFileName(BookTemplate which) {
    switch (which) {
    case BookTemplate::Yhdistys:
        return QStringLiteral("perusmalli.mdb");
    case BookTemplate::AOY:
        return QStringLiteral("aoymalli.mdb");
    case BookTemplate::Tervakko:
        return QStringLiteral("tervakko.mdb");
    case BookTemplate::Kuparo:
        return QStringLiteral("kuparo.mdb");
    }
    // Reached only for a value outside the four enumerators, such as a cast integer; the result is
    // then an empty name.
    return {};
}

QString TemplateNotice(BookTemplate which) {
    switch (which) {
    case BookTemplate::Yhdistys:
    case BookTemplate::Tervakko:
        return noticeBeginning() +
               QStringLiteral(
                   "\nPohjaksi tulevaan tilikarttaan on syytä nimetä tilejä uudestaan valmiina olevien "
                   "\ntilinimien kuten 'Tulotili 1' osalta toimintaa kuvaaviksi.");
    case BookTemplate::AOY:
        return noticeBeginning() +
               QStringLiteral(
                   "\nPohjaksi tulevaan tilikarttaan voi tarvittaessa lisätä ja siitä voi poistaa tilejä.");
    case BookTemplate::Kuparo:
        // Kuparo's notice is the shared beginning alone, with no added advice on the chart of
        // accounts.
        return noticeBeginning();
    }
    return {};
}

QString CopyOfCurrentNotice() {
    return QStringLiteral(
        "Tämä toiminto kopioi nykyisen tietokannan sellaisenaan uuden kirjanpidon pohjaksi.\n\n"
        "Jos tietokantaan on syötetty tositteita tai vientejä, ne voi kopioinnin jälkeen "
        "tyhjentää.\nTietokanta / Muokkaa tietokantaa valikkokomennolla käyttäen ohjekirjan "
        "käskyjä.");
}

// "kirja" passes; ".kirja" fails on the leading dot, "a..b" on the "..", "c:x" on the ':', and a
// tab on the control-character test. Only the blank test trims, so " kirja" passes with its space.
bool IsPlainFileName(const QString& name) {
    if (name.trimmed().isEmpty() || name.startsWith(QLatin1Char('.')) ||
        name.contains(QStringLiteral(".."))) {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("\\/:*?\"<>|").contains(c)) {
            return false;
        }
    }
    return true;
}

void CreateDatabaseCopy(const QString& Message, const QString& FileName, bool FromCurrent) {
    const FileSystemObject fs;
    const SettingsState& s = Settings();

    ShowInfo(Message);
    QString name = prompts()
                       .input(QStringLiteral("Anna uudelle tietokannalle nimi (max. 8 kirjainta)."))
                       .value_or(QString());
    // A cancelled prompt yields an empty string through value_or, so cancelling and an empty entry
    // both end here with the same notice.
    if (name.isEmpty()) {
        ShowInfo(QStringLiteral("Tietokannan nimi ei voi olla tyhjä. Toiminto keskeytetään."));
        return;
    }
    // The name becomes part of a path; it must not lead out of the folder.
    if (!IsPlainFileName(name)) {
        ShowInfo(
            QStringLiteral("Nimi: ") + name +
            QStringLiteral(" ei kelpaa tietokannan nimeksi. Anna pelkkä nimi ilman kansiota, "
                           "pisteitä alussa, kahta peräkkäistä pistettä tai merkkejä \\ / : * ? \" < > |."
                           " Toiminto keskeytetään."));
        return;
    }
    // The check above runs on the full entry, before it is cut to kMaxNameLength.
    name = db::cutToUnits(name, kMaxNameLength);

    const QString folder = fs.BuildPath(GetFolder(FolderPersonal), s.AppTitle);
    try {
        if (!fs.FolderExists(folder)) {
            fs.CreateFolder(folder);
        }
    } catch (const std::exception& e) {
        failed(QStringLiteral("Kansion luonti ei onnistunut: "), folder, e);
        return;
    }
    const QString target = fs.BuildPath(folder, name + QStringLiteral(".mdb"));
    // Both copies below are made without replace, so a taken name would also fail there; this
    // check stops the action before any window is closed.
    if (fs.FileExists(target)) {
        ShowInfo(QStringLiteral("Nimi: ") + name + QStringLiteral(" on jo käytössä. Toiminto keskeytetään."));
        return;
    }

    // The open windows store their work into the book in use before it is copied, so a copy of it
    // holds that work too; one that stays open keeps the program on that book, and nothing is made.
    if (!CloseWindowsBeforeEnd()) {
        ShowInfo(QStringLiteral("Uutta tietokantaa ei luotu, koska kaikkia ikkunoita ei suljettu."));
        return;
    }
    try {
        if (FromCurrent) {
            // A consistent copy of the open book, taken while the program keeps it open.
            CopyBook(FileName, target, false);
        } else {
            // The template is looked up as <program folder>/mallit/<FileName>.
            const QString source =
                fs.BuildPath(fs.BuildPath(programFolder(), QStringLiteral("mallit")), FileName);
            CopyTemplateBook(source, target);
        }
    } catch (const std::exception& e) {
        failed(QStringLiteral("Tietokannan kopiointi ei onnistunut: "), target, e);
        return;
    }

    // On false the user has already been told, the program stays on its current book, and the new
    // file stays where it was written.
    if (!TakeBookIntoUseAtNextStart(target, BookSwitch::Now)) {
        return;
    }
    ShowInfo(QStringLiteral("Mallitietokanta on kopioitu ja se tulee käyttöön, kun Kontava seuraavan kerran "
                            "käynnistetään."));
    ShowInfo(QStringLiteral("Kontava suljetaan, koska tietokanta on vaihdettu."));
    // Closing the book as its last connection folds its log into the file, so the book file alone
    // holds everything stored; nothing else runs before the end.
    SharedDBC().SuljeDB();
    endProgramNow();
}

void LuoTietokantaMallista(BookTemplate which) {
    CreateDatabaseCopy(TemplateNotice(which), TemplateFileName(which), false);
}

// With FromCurrent set, CopyBook receives the settings' DatabasePath, so it can copy through the
// shared connection when that connection has the book open.
void LuoTietokantaNykyisesta() {
    CreateDatabaseCopy(CopyOfCurrentNotice(), Settings().DatabasePath, true);
}

} // namespace kontava
