#pragma once
// The file-system object of the backups and database templates: folders, files, paths and
// drives, with the operations and names of "Scripting.FileSystemObject". Failures throw
// FileSystemError, which carries the run-time error number the callers show and test.
//
// Drives are the mounted volumes. Linux has no drive letters: a drive's DriveLetter and
// RootFolder are both its mount point, and paths on it are built with BuildPath from there.
//
// Tests present folders as drives through the environment variable KONTAVA_DRIVES; when it is
// set (even empty) the mounted volumes are not looked at. Its value is a list of drives
// separated by ";", each
//     <volume label>=<folder>[,<option>]...
// with the options
//     removable (the default), fixed, remote, cdrom, ramdisk   the drive type
//     notready                                                  the drive is not ready
//     free=<bytes>, total=<bytes>                               in place of the folder's volume
// A drive whose folder does not exist is not ready. Example:
//     KONTAVA_DRIVES="RUDAVIZUDU=/tmp/t/stick,free=1000000;DATA=/tmp/t/disk,fixed"

#include <QList>
#include <QString>
#include <stdexcept>

namespace kontava {

class FileSystemError : public std::runtime_error {
public:
    // The run-time error numbers of the file operations.
    enum Number {
        FileNotFound = 53,
        FileAlreadyExists = 58,
        DiskFull = 61,
        PermissionDenied = 70,
        DiskNotReady = 71,
        PathFileAccessError = 75,
        PathNotFound = 76,
    };

    FileSystemError(int number, const QString& path);

    int number() const { return number_; }
    // The error's description in Finnish, without the path ("Tiedostoa ei löydy").
    QString description() const { return describe(number_); }
    // The path the failed operation was working on.
    QString path() const { return path_; }

    static QString describe(int number);

private:
    int number_;
    QString path_;
};

struct File {
    QString Path; // absolute
    QString Name;
    QString ParentFolder;
    qint64 Size = 0; // bytes, when the file was looked up
};

class Folder {
public:
    QString Path; // absolute
    QString Name;
    QString ParentFolder;

    // The folder's sub-folders and files at the time of the call, ordered by name. Hidden
    // entries (names beginning with ".") are left out, as a file manager does. Throws
    // PathNotFound when the folder has gone, PermissionDenied when it cannot be read.
    QList<Folder> SubFolders() const;
    QList<File> Files() const;
};

enum class DriveKind { Unknown = 0, Removable = 1, Fixed = 2, Remote = 3, CDRom = 4, RamDisk = 5 };

struct Drive {
    QString DriveLetter; // the mount point
    QString RootFolder;  // the mount point
    bool IsReady = false;
    DriveKind DriveType = DriveKind::Unknown;
    QString VolumeName;
    qint64 FreeSpace = 0; // bytes the user may still write; 0 when not ready
    qint64 TotalSize = 0; // 0 when not ready
};

class FileSystemObject {
public:
    // Joins a folder and a name, adding a separator only where none is.
    QString BuildPath(const QString& path, const QString& name) const;
    // The last part of a path ("" for "/" or "").
    QString GetFileName(const QString& path) const;
    // The path without its last part ("" when there is no folder part).
    QString GetParentFolderName(const QString& path) const;

    bool FolderExists(const QString& path) const;
    // Creates one folder; its parent must exist (PathNotFound) and it must not (FileAlreadyExists).
    void CreateFolder(const QString& path) const;
    // Deletes a folder with everything in it (PathNotFound when there is none).
    void DeleteFolder(const QString& path) const;
    // Copies a folder with everything in it, creating the target; an existing file in the
    // target is replaced only with overwrite (FileAlreadyExists otherwise).
    void CopyFolder(const QString& source, const QString& target, bool overwrite = true) const;
    Folder GetFolder(const QString& path) const;

    bool FileExists(const QString& path) const;
    // Copies a file. The copy is written beside the target and takes the target's name only
    // when complete, so a failed copy (a full stick, a pulled stick) leaves an existing target
    // as it was. Without overwrite an existing target fails with FileAlreadyExists.
    void CopyFile(const QString& source, const QString& target, bool overwrite = true) const;
    void DeleteFile(const QString& path) const;
    // Renames or moves a file or folder; the target must not exist (FileAlreadyExists).
    void MoveFile(const QString& source, const QString& target) const;
    File GetFile(const QString& path) const;

    // The drives in a fixed order (by mount point; in the order given by KONTAVA_DRIVES).
    QList<Drive> Drives() const;
};

namespace detail {
// The drive type of a mounted volume from its file-system type and device, reading the
// removable flag of block devices under sysBlockRoot (normally /sys/class/block).
DriveKind classifyVolume(const QString& fileSystemType, const QString& device, const QString& sysBlockRoot);
// The drives that KONTAVA_DRIVES describes.
QList<Drive> drivesFromDescription(const QString& description);
} // namespace detail

} // namespace kontava
