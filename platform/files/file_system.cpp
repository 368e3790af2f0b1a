/*
 * File and folder operations on POSIX paths that report every failure as a FileSystemError number
 * with the path. Each operation checks its preconditions first with QFileInfo, then makes system
 * calls whose errno numberFromErrno maps, with the caller choosing what a missing path means.
 * CopyFile writes into a hidden temporary file beside the target, syncs it and renames it into
 * place; PartialCopy removes that file on any throw before keep(). CopyFolder recurses through
 * BuildPath and CopyFile, and MoveFile falls back to CopyFile and DeleteFile when rename cannot
 * cross file systems.
 */
#include "platform/files/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kontava {
namespace {

// Paths are converted to the local 8-bit encoding used by system calls.
QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// A relative "a/../b" becomes "b" under the current working folder.
QString absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The error number of a failed system call; a missing path means notFound (a file operation
// reports a missing file, a folder operation a missing path).
int numberFromErrno(int error, int notFound) {
    // The same ENOENT yields FileNotFound for CopyFile's source but PathNotFound for CreateFolder,
    // depending on notFound.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return notFound;
    case EEXIST:
    case ENOTEMPTY:
        return FileSystemError::FileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileSystemError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
        return FileSystemError::PermissionDenied;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return FileSystemError::DiskNotReady;
    default:
        return FileSystemError::PathFileAccessError;
    }
}

[[noreturn]] void fail(int number, const QString& path) {
    throw FileSystemError(number, path);
}

[[noreturn]] void failFromErrno(int error, int notFound, const QString& path) {
    fail(numberFromErrno(error, notFound), path);
}

QString parentOf(const QString& path) {
    return QFileInfo(absolute(path)).absolutePath();
}

void requireParentFolder(const QString& path) {
    if (!QFileInfo(parentOf(path)).isDir()) {
        fail(FileSystemError::PathNotFound, path);
    }
}

// lstat does not follow links, so a dangling symbolic link still counts as existing and cannot be
// overwritten by accident.
bool existsAtAll(const QString& path) {
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0;
}

// Closes a descriptor and removes a half-written copy unless told the copy is complete.
class PartialCopy {
public:
    explicit PartialCopy(QByteArray path) : path_(std::move(path)) {}
    ~PartialCopy() {
        // CopyFile sets fd to -1 after closing it itself, so the descriptor is never closed twice.
        if (fd >= 0) {
            ::close(fd);
        }
        // Every throw between mkstemp and keep() leaves the temporary file removed here.
        if (!kept_) {
            ::unlink(path_.constData());
        }
    }
    PartialCopy(const PartialCopy&) = delete;
    PartialCopy& operator=(const PartialCopy&) = delete;
    void keep() { kept_ = true; }
    const char* path() const { return path_.constData(); }
    int fd = -1;

private:
    QByteArray path_;
    bool kept_ = false;
};

// Closes the source descriptor on every exit from CopyFile.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

File fileFrom(const QFileInfo& info) {
    File file;
    file.Path = QDir::cleanPath(info.absoluteFilePath());
    file.Name = info.fileName();
    file.ParentFolder = info.absolutePath();
    file.Size = info.size();
    return file;
}

Folder folderFrom(const QFileInfo& info) {
    Folder folder;
    folder.Path = QDir::cleanPath(info.absoluteFilePath());
    folder.Name = info.fileName();
    folder.ParentFolder = info.absolutePath();
    return folder;
}

QFileInfoList entriesOf(const QString& path, QDir::Filters kind) {
    const QFileInfo info(path);
    if (!info.isDir()) {
        fail(FileSystemError::PathNotFound, path);
    }
    // Listing a folder needs both read and search (execute) permission.
    if (!info.isReadable() || !info.isExecutable()) {
        fail(FileSystemError::PermissionDenied, path);
    }
    // Entries are sorted by name without regard to case; "." and ".." are left out.
    return QDir(path).entryInfoList(kind | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

} // namespace

// The message reads "number: description (path)".
FileSystemError::FileSystemError(int number, const QString& path)
    : std::runtime_error((QString::number(number) + QStringLiteral(": ") + describe(number) +
                          QStringLiteral(" (") + path + QLatin1Char(')'))
                             .toStdString()),
      number_(number), path_(path) {}

QString FileSystemError::describe(int number) {
    switch (number) {
    case FileNotFound:
        return QStringLiteral("Tiedostoa ei löydy");
    case FileAlreadyExists:
        return QStringLiteral("Tiedosto on jo olemassa");
    case DiskFull:
        return QStringLiteral("Levy on täynnä");
    case PermissionDenied:
        return QStringLiteral("Käyttöoikeus puuttuu");
    case DiskNotReady:
        return QStringLiteral("Levy ei ole valmiina");
    case PathFileAccessError:
        return QStringLiteral("Polku- tai tiedostokäyttövirhe");
    case PathNotFound:
        return QStringLiteral("Polkua ei löydy");
    default:
        return QStringLiteral("Tiedostojärjestelmän virhe");
    }
}

QList<Folder> Folder::SubFolders() const {
    QList<Folder> result;
    for (const QFileInfo& info : entriesOf(Path, QDir::Dirs)) {
        result.append(folderFrom(info));
    }
    return result;
}

QList<File> Folder::Files() const {
    QList<File> result;
    for (const QFileInfo& info : entriesOf(Path, QDir::Files)) {
        result.append(fileFrom(info));
    }
    return result;
}

// ("a","b") gives "a/b", ("a/","/b") gives "a/b", and ("a:\\","x") gives "a:/x".
QString FileSystemObject::BuildPath(const QString& path, const QString& name) const {
    if (path.isEmpty()) {
        return name;
    }
    if (name.isEmpty()) {
        return path;
    }
    // A folder written the Windows way ("a:\\") ends in its own separator; the joined path takes this
    // platform's separator throughout, never a mix.
    const auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    const bool endsWithSeparator = isSeparator(path.back());
    const bool startsWithSeparator = isSeparator(name.front());
    QString joined;
    if (endsWithSeparator && startsWithSeparator) {
        joined = path + name.mid(1);
    } else if (endsWithSeparator || startsWithSeparator) {
        joined = path + name;
    } else {
        joined = path + QLatin1Char('/') + name;
    }
    // A Windows folder would otherwise give a file of that odd name in the working folder.
    joined.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return joined;
}

QString FileSystemObject::GetFileName(const QString& path) const {
    QString p = path;
    // Trailing slashes are stripped but a lone "/" is kept: "/a/b/" gives "b", "/" gives an empty
    // name and "b" gives "b".
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) {
        p.chop(1);
    }
    if (p == QLatin1String("/")) {
        return {};
    }
    return p.section(QLatin1Char('/'), -1);
}

QString FileSystemObject::GetParentFolderName(const QString& path) const {
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) {
        p.chop(1);
    }
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || p == QLatin1String("/")) {
        return {};
    }
    // "/a" gives "/", "/a/b" gives "/a", and "a" gives an empty string.
    return slash == 0 ? QStringLiteral("/") : p.left(slash);
}

bool FileSystemObject::FolderExists(const QString& path) const {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void FileSystemObject::CreateFolder(const QString& path) const {
    if (path.isEmpty()) {
        fail(FileSystemError::PathNotFound, path);
    }
    // Anything at the path, whether a file or a link, fails as FileAlreadyExists before mkdir is
    // tried.
    if (existsAtAll(path)) {
        fail(FileSystemError::FileAlreadyExists, path);
    }
    requireParentFolder(path);
    // The mode 0777 is still reduced by the process umask.
    if (::mkdir(native(path).constData(), 0777) != 0) {
        failFromErrno(errno, FileSystemError::PathNotFound, path);
    }
}

void FileSystemObject::DeleteFolder(const QString& path) const {
    if (!FolderExists(path)) {
        fail(FileSystemError::PathNotFound, path);
    }
    std::error_code ec;
    // remove_all deletes the folder with all its contents; the error comes back through ec instead
    // of a throw.
    std::filesystem::remove_all(std::filesystem::path(native(path).toStdString()), ec);
    if (ec) {
        failFromErrno(ec.value(), FileSystemError::PathNotFound, path);
    }
}

void FileSystemObject::CopyFolder(const QString& source, const QString& target, bool overwrite) const {
    if (!FolderExists(source)) {
        fail(FileSystemError::PathNotFound, source);
    }
    // The target is made absolute, not canonical, because it may not exist yet. "/x" copied into
    // "/x/y" is refused.
    const QString from = QFileInfo(source).canonicalFilePath();
    const QString to = absolute(target);
    // A folder copied into itself would grow for ever.
    if (to == from || to.startsWith(from + QLatin1Char('/'))) {
        fail(FileSystemError::PathFileAccessError, target);
    }
    // A file standing where the target folder should be is refused. An existing target folder is
    // merged into instead.
    if (existsAtAll(target) && !FolderExists(target)) {
        fail(FileSystemError::FileAlreadyExists, target);
    }
    if (!FolderExists(target)) {
        CreateFolder(target);
    }
    // Hidden and system entries are copied too, and overwrite applies to every file down the tree.
    const QFileInfoList entries = QDir(source).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString into = BuildPath(target, entry.fileName());
        if (entry.isDir()) {
            CopyFolder(entry.absoluteFilePath(), into, overwrite);
        } else {
            CopyFile(entry.absoluteFilePath(), into, overwrite);
        }
    }
}

Folder FileSystemObject::GetFolder(const QString& path) const {
    if (!FolderExists(path)) {
        fail(FileSystemError::PathNotFound, path);
    }
    return folderFrom(QFileInfo(path));
}

bool FileSystemObject::FileExists(const QString& path) const {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void FileSystemObject::CopyFile(const QString& source, const QString& target, bool overwrite) const {
    if (!FileExists(source)) {
        fail(FileSystemError::FileNotFound, source);
    }
    if (target.isEmpty()) {
        fail(FileSystemError::PathNotFound, target);
    }
    if (existsAtAll(target)) {
        if (!overwrite) {
            fail(FileSystemError::FileAlreadyExists, target);
        }
        // Even with overwrite, a folder is never replaced by a file.
        if (QFileInfo(target).isDir()) {
            fail(FileSystemError::PathFileAccessError, target);
        }
    }
    requireParentFolder(target);

    const Descriptor in(::open(native(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        failFromErrno(errno, FileSystemError::FileNotFound, source);
    }
    struct stat sourceStat;
    if (::fstat(in.get(), &sourceStat) != 0) {
        failFromErrno(errno, FileSystemError::FileNotFound, source);
    }

    // The temporary file lives in the target's own folder so that rename stays on one file system.
    // The target /m/a.txt gives /m/.a.txt.kontava- followed by six random characters.
    QByteArray pattern = native(BuildPath(parentOf(target), QLatin1Char('.') + GetFileName(target) +
                                                                QStringLiteral(".kontava-XXXXXX")));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        failFromErrno(errno, FileSystemError::PathNotFound, target);
    }
    PartialCopy copy(pattern);
    copy.fd = fd;

    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            failFromErrno(errno, FileSystemError::FileNotFound, source);
        }
        if (got == 0) {
            break;
        }
        // write may take fewer bytes than asked, so the loop continues from where it stopped.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(copy.fd, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                failFromErrno(errno, FileSystemError::PathNotFound, target);
            }
            done += put;
        }
    }
    // FAT sticks refuse modes; the copy is usable without them.
    (void)::fchmod(copy.fd, sourceStat.st_mode & 07777);
    // The stick may be pulled out right after the copy is reported done.
    if (::fsync(copy.fd) != 0 && errno != EINVAL) {
        failFromErrno(errno, FileSystemError::PathNotFound, target);
    }
    // fd is cleared before close, so the destructor never closes it again even when close fails;
    // the temporary file is still removed because it was not kept.
    const int fdToClose = copy.fd;
    copy.fd = -1;
    if (::close(fdToClose) != 0) {
        failFromErrno(errno, FileSystemError::PathNotFound, target);
    }
    // The target is checked again just before the rename, since it may have appeared while the
    // data was being copied.
    if (!overwrite && existsAtAll(target)) {
        fail(FileSystemError::FileAlreadyExists, target);
    }
    // rename replaces an existing target in one step, so readers see either the old file or the
    // whole new one.
    if (::rename(copy.path(), native(target).constData()) != 0) {
        failFromErrno(errno, FileSystemError::PathNotFound, target);
    }
    copy.keep();
}

void FileSystemObject::DeleteFile(const QString& path) const {
    if (!FileExists(path)) {
        fail(FileSystemError::FileNotFound, path);
    }
    if (::unlink(native(path).constData()) != 0) {
        failFromErrno(errno, FileSystemError::FileNotFound, path);
    }
}

void FileSystemObject::MoveFile(const QString& source, const QString& target) const {
    // The source may be a file, a folder or a link, because existsAtAll uses lstat.
    if (source.isEmpty() || !existsAtAll(source)) {
        fail(FileSystemError::FileNotFound, source);
    }
    if (target.isEmpty()) {
        fail(FileSystemError::PathNotFound, target);
    }
    if (existsAtAll(target)) {
        fail(FileSystemError::FileAlreadyExists, target);
    }
    requireParentFolder(target);
    if (::rename(native(source).constData(), native(target).constData()) == 0) {
        return;
    }
    const int error = errno;
    // Only a regular file falls back when crossing file systems; a folder fails with the EXDEV
    // mapping. If DeleteFile then throws, the copy at the target remains.
    if (error == EXDEV && FileExists(source)) {
        CopyFile(source, target, false);
        DeleteFile(source);
        return;
    }
    failFromErrno(error, FileSystemError::FileNotFound, source);
}

File FileSystemObject::GetFile(const QString& path) const {
    if (!FileExists(path)) {
        fail(FileSystemError::FileNotFound, path);
    }
    return fileFrom(QFileInfo(path));
}

} // namespace kontava
