#include "shell/maintenance/book_files.h"

#include "db/database.h"
#include "platform/files/file_system.h"
#include "shell/dbc.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kontava {
namespace {

int fileErrorNumber(int error) {
    switch (error) {
    case ENOENT:
        return FileSystemError::FileNotFound;
    case ENOTDIR:
        return FileSystemError::PathNotFound;
    case ENOSPC:
    case EDQUOT:
        return FileSystemError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
        return FileSystemError::PermissionDenied;
    case EIO:
    case ENODEV:
    case ENXIO:
        return FileSystemError::DiskNotReady;
    default:
        return FileSystemError::PathFileAccessError;
    }
}

// Writes a file's data (or a folder's entries) to the disk; false when that fails.
bool syncToDisk(const QString& path, bool folder) {
    const int fd = ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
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
}

bool IsBook(const QString& path) {
    return db::Engine::CheckIntegrity(path);
}

bool BookInUseElsewhere(const QString& path) {
    return QFileInfo::exists(path + QStringLiteral("-wal"));
}

void ReplaceBookFile(const QString& replacement, const QString& target) {
    if (!syncToDisk(replacement, false)) {
        throw FileSystemError(fileErrorNumber(errno), replacement);
    }
    if (::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(target).constData()) != 0) {
        throw FileSystemError(fileErrorNumber(errno), target);
    }
    // The rename itself reaches the disk with the folder's entries.
    syncToDisk(QFileInfo(target).absolutePath(), true);
}

void MakeWritable(const QString& path) {
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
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
