#include "shell/maintenance/book_files.h"

#include "db/database.h"
#include "platform/files/file_system.h"
#include "shell/dbc.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace kontava {
namespace {

// A failure of the engine's work on the files as the file system's, with the numbers the messages
// tell (58 for a name taken, 70 for a target still open elsewhere); any other as it came. Called
// while the failure is handled.
[[noreturn]] void rethrowAsFileFailure(const db::DbError& e, const QString& source, const QString& target) {
    switch (e.number()) {
    case db::err::AlreadyExists:
        throw FileSystemError(FileSystemError::FileAlreadyExists, target);
    case db::err::PathNotFound:
        throw FileSystemError(FileSystemError::PathNotFound, target);
    case db::err::FileNotFound:
        throw FileSystemError(FileSystemError::FileNotFound, source);
    case db::err::DiskFull:
        throw FileSystemError(FileSystemError::DiskFull, target);
    case db::err::NoPermission:
    case db::err::FileInUse:
        throw FileSystemError(FileSystemError::PermissionDenied, target);
    default:
        throw;
    }
}

void putInPlace(const QString& made, const QString& target, bool replace) {
    try {
        db::Engine::PutBookInPlace(made, target, replace);
    } catch (const db::DbError& e) {
        rethrowAsFileFailure(e, made, target);
    }
}

} // namespace

MaintenanceLock::MaintenanceLock() {
    SharedDBC().SuljeDB();
    SharedDBC().BeginMaintenance();
}

MaintenanceLock::~MaintenanceLock() {
    SharedDBC().EndMaintenance();
}

void CopyBook(const QString& source, const QString& target, bool replace) {
    // The program's own connection when it has this book open; no second connection is needed.
    DBC& shared = SharedDBC();
    if (shared.IsOpen() && !shared.InMaintenance() && Settings().DatabasePath == source) {
        shared.AvaaDB().CopyTo(target, replace);
        return;
    }
    db::Engine::CopyDatabase(source, target, replace);
}

void RestoreBook(const QString& source, const QString& target, bool replace) {
    try {
        db::Engine::RestoreDatabase(source, target, replace);
    } catch (const db::DbError& e) {
        rethrowAsFileFailure(e, source, target);
    }
}

bool IsBook(const QString& path) {
    return db::Engine::CheckIntegrity(path);
}

bool BookInUseElsewhere(const QString& path) {
    return QFileInfo::exists(path + QStringLiteral("-wal"));
}

void ReplaceBookFile(const QString& replacement, const QString& target) {
    putInPlace(replacement, target, true);
}

void MoveBookFile(const QString& source, const QString& target) {
    putInPlace(source, target, false);
}

void CopyTemplateBook(const QString& source, const QString& target) {
    const FileSystemObject fs;
    QString made;
    for (int n = 0;; ++n) {
        made = target + QStringLiteral(".kontava-malli%1").arg(n);
        if (!QFileInfo::exists(made) && !QFileInfo(made).isSymLink()) {
            break;
        }
    }
    fs.CopyFile(source, made, false);
    struct stat st {};
    if (::stat(QFile::encodeName(source).constData(), &st) == 0) {
        // A template may be write-protected; the new book is written in.
        (void)::chmod(QFile::encodeName(made).constData(), (st.st_mode & 0666) | S_IWUSR);
    }
    try {
        putInPlace(made, target, false);
    } catch (...) {
        QFile::remove(made);
        throw;
    }
}

bool TakeBookIntoUseAtNextStart(const QString& target, BookSwitch when) {
    if (SwitchBook(target, when)) {
        return true;
    }
    ShowInfo(QStringLiteral("Asetustiedostoon ei voitu tallentaa, joten Kontava käyttää edelleen nykyistä "
                            "tietokantaa.\nUusi tietokanta on tiedostossa ") +
             target);
    return false;
}

} // namespace kontava
