#include "shell/maintenance/folder_backup.h"

#include "db/database.h"
#include "db/errors.h"
#include "platform/files/file_system.h"
#include "platform/prompts/prompts.h"
#include "shell/book_in_use.h"
#include "shell/dbc.h"
#include "shell/maintenance/book_files.h"
#include "shell/maintenance/maintenance_errors.h"
#include "shell/maintenance/maintenance_progress.h"
#include "shell/maintenance/modFolders.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/windows_closer.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace kontava {
namespace {

const QString kBookFilter = QStringLiteral("Database (*.mdb)|*.mdb");

// Ends the work's display on every road out of the backup, before its last message shows.
class ProgressScope {
public:
    explicit ProgressScope(MaintenanceProgress& progress) : progress_(progress) { progress_.Start(); }
    ~ProgressScope() { Finish(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void StepDone() { progress_.StepDone(); }
    void Finish() {
        if (!finished_) {
            finished_ = true;
            progress_.Finish();
        }
    }

private:
    MaintenanceProgress& progress_;
    bool finished_ = false;
};

// The book's name with its last character replaced: kirjat.mdb gives kirjat.md2.
QString compactionName(const QString& bookPath, QChar last) {
    return bookPath.left(bookPath.size() - 1) + last;
}

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

void setAside(const QString& book, const QString& name) {
    if (BookInUseElsewhere(book)) {
        throw db::DbError(db::err::FileInUse, QStringLiteral("The book is open in another connection"));
    }
    MoveBookFile(book, name);
}

// No window may stay bound to a book that the restore puts out of use or overwrites: each one
// closes first, storing its work into the book it came from (or asking, as on closing). One that
// stays open stops the restore before anything is copied, and the user is told. The book stays
// closed afterwards, as the restore leaves it.
bool closeWindowsBeforeCopy() {
    const bool closed = CloseWindowsBeforeEnd();
    SharedDBC().SuljeDB();
    if (!closed) {
        ShowInfo(QStringLiteral("Palautusta ei tehty, koska kaikkia ikkunoita ei suljettu."));
    }
    return closed;
}

} // namespace

void Varmistus(MaintenanceProgress& progress) {
    const FileSystemObject fs;
    const SettingsState& s = Settings();
    const QString book = s.DatabasePath;

    ShowInfo(QStringLiteral("Aloitetaan tietokannan varmuuskopiointi ja uudelleenjärjestely.\n") +
             QStringLiteral("Varmista että kohde ") + s.BackupFolder + QStringLiteral(" on valmiina.\n") +
             QStringLiteral("Kopiointi kestää hetken..."));

    ProgressScope steps(progress);
    std::optional<MaintenanceLock> lock;
    const QString target = fs.BuildPath(s.BackupFolder, fs.GetFileName(book));
    bool copied = false;
    bool full = false;
    // A backup folder that is the book's own folder would copy the book onto itself.
    if (!sameFile(book, target)) {
        try {
            CopyBook(book, target, true);
            copied = true;
        } catch (const std::exception& e) {
            const int number = ErrorOf(e).Number;
            full = number == db::err::DiskFull || number == FileSystemError::DiskFull;
        }
    }
    // From here on the book is closed and, for a while, away from its name.
    lock.emplace();
    steps.StepDone();
    if (!copied) {
        steps.Finish();
        // The settings are right when the folder is only full: the user frees room there.
        prompts().critical(
            QStringLiteral("Tietokantaa ei voida kopioida \nhakemistosta: ") + book +
            QStringLiteral("\nhakemistoon: ") + target +
            (full ? QStringLiteral("\n\nLevy on täynnä. Vapauta levytilaa.\n")
                  : QStringLiteral("\n\nTarkista asetuksista tietokanta ja varmistushakemistot!\n")) +
            QStringLiteral("Yritä tämän jälkeen uudestaan."));
        return;
    }

    const QString compacted = compactionName(book, QLatin1Char('2'));
    const QString old = compactionName(book, QLatin1Char('3'));
    if (fs.FileExists(book) && fs.FileExists(compacted)) {
        try {
            fs.DeleteFile(compacted);
        } catch (const FileSystemError&) {
            // The compaction below then fails on the file and says so.
        }
    }
    try {
        db::Engine::CompactDatabase(book, compacted);
    } catch (const std::exception& e) {
        steps.Finish();
        // The compaction writes a copy of its own: the book itself is as it was.
        prompts().critical(QStringLiteral("Tietokannan uudelleenjärjestely ei onnistunut. Tietokanta on "
                                          "ennallaan.\n") +
                           ErrorOf(e).Description);
        return;
    }
    steps.StepDone();

    bool setAsideDone = false;
    try {
        setAside(book, old);
        setAsideDone = true;
    } catch (const FileSystemError& e) {
        if (e.number() == FileSystemError::FileAlreadyExists) {
            try {
                fs.DeleteFile(old);
                setAside(book, old);
                setAsideDone = true;
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
    if (!setAsideDone) {
        steps.Finish();
        prompts().critical(QStringLiteral("Tietokannan uudelleen nimeäminen ei onnistu."));
        return;
    }

    steps.StepDone();
    try {
        MoveBookFile(compacted, book);
    } catch (const std::exception&) {
        // Without its compacted copy the book goes back under its own name, so it still opens.
        try {
            MoveBookFile(old, book);
        } catch (const std::exception&) {
        }
        steps.Finish();
        prompts().critical(QStringLiteral("Korjatun tietokannan uudelleen nimeäminen ei onnistu."));
        return;
    }
    steps.StepDone();
    steps.Finish();
    ShowInfo(QStringLiteral("Tietokannan varmuuskopiointi ja uudelleenjärjestely valmis."));
}

void Palautus() {
    const FileSystemObject fs;
    const SettingsState& s = Settings();

    FileDialogOptions open;
    open.title = QStringLiteral("Valitse palautettava tietokanta");
    open.folder = s.BackupFolder.isEmpty() ? QDir::rootPath() : s.BackupFolder;
    open.filter = kBookFilter;
    const std::optional<QString> source = prompts().openFile(open);
    if (!source) {
        return;
    }
    if (!IsBook(*source)) {
        prompts().critical(QStringLiteral("Valittu tiedosto ei ole tietokanta tai se on vioittunut:\n") +
                           *source + QStringLiteral("\n\nPalautus keskeytetään."));
        return;
    }

    SharedDBC().SuljeDB();

    const QString folder = fs.BuildPath(GetFolder(FolderPersonal), s.AppTitle);
    try {
        if (!fs.FolderExists(folder)) {
            fs.CreateFolder(folder);
        }
    } catch (const std::exception& e) {
        prompts().critical(
            RestoreFailureText(QStringLiteral("Kansion luonti ei onnistunut: "), folder, ErrorOf(e)));
        return;
    }

    FileDialogOptions save;
    save.title = QStringLiteral("Valitse palautettavan tietokannan kohde");
    save.folder = folder;
    save.filter = kBookFilter;
    save.fileName = fs.GetFileName(*source);
    // The copy below refuses an existing file and then asks its own question.
    save.callerAsksBeforeReplacing = true;
    QString target;
    for (;;) {
        const std::optional<QString> chosen = prompts().saveFile(save);
        if (!chosen) {
            return;
        }
        target = *chosen;
        if (!QFileInfo::exists(target)) {
            if (!closeWindowsBeforeCopy()) {
                return;
            }
            try {
                RestoreBook(*source, target, false);
                break;
            } catch (const std::exception& e) {
                if (ErrorOf(e).Number != FileSystemError::FileAlreadyExists) {
                    prompts().critical(
                        RestoreFailureText(QStringLiteral("Kopiointi ei onnistunut: "), target, ErrorOf(e)));
                    return;
                }
            }
        }
        if (prompts().askYesNo(QStringLiteral("Tiedosto on jo olemassa, korvataanko varmuuskopiolla?"))) {
            if (!closeWindowsBeforeCopy()) {
                return;
            }
            try {
                // The target may be the book in use; nothing may open it while it is replaced.
                const MaintenanceLock lock;
                RestoreBook(*source, target, true);
                SharedDBC().BookReplaced();
                break;
            } catch (const std::exception& e) {
                prompts().critical(
                    RestoreFailureText(QStringLiteral("Kopiointi ei onnistunut: "), target, ErrorOf(e)));
                return;
            }
        }
        if (prompts().askYesNo(QStringLiteral("Haluatko keskeyttää tietokannan palautuksen?"))) {
            return;
        }
    }

    if (prompts().askYesNo(QStringLiteral("Otetaanko palautettu tietokanta käyttöön?"))) {
        // The program goes on with the restored book's own settings, read from it once the settings
        // file names it; a book that does not open or upgrade leaves the program as it was.
        PutBookInUse(target, [&target] { return TakeBookIntoUseAtNextStart(target, BookSwitch::Now); });
    }
}

} // namespace kontava
