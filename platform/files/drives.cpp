// The drives: the mounted volumes, or the folders that KONTAVA_DRIVES presents as drives.
#include "platform/files/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace kontava {

namespace detail {

// Classification works from the file-system type first (remote list, optical, memory), and only
// then from the device node.
DriveKind classifyVolume(const QString& fileSystemType, const QString& device, const QString& sysBlockRoot) {
    static const QStringList remote{
        QStringLiteral("nfs"),   QStringLiteral("nfs4"),  QStringLiteral("cifs"),
        QStringLiteral("smb3"),  QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs"),
        QStringLiteral("9p"),    QStringLiteral("afs"),   QStringLiteral("fuse.davfs"),
        QStringLiteral("davfs"), QStringLiteral("ceph"),  QStringLiteral("fuse.glusterfs")};
    // The type is lowercased so that "NFS4" matches "nfs4".
    const QString type = fileSystemType.toLower();
    if (remote.contains(type)) {
        return DriveKind::Remote;
    }
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf")) {
        return DriveKind::CDRom;
    }
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs")) {
        return DriveKind::RamDisk;
    }
    // /dev/disk/by-label/... and the like are links to the device itself.
    QString node = QFileInfo(device).canonicalFilePath();
    if (node.isEmpty()) {
        node = device;
    }
    // Devices outside /dev, such as pseudo file systems not listed above, stay Unknown.
    if (!node.startsWith(QLatin1String("/dev/"))) {
        return DriveKind::Unknown;
    }
    const QString name = QFileInfo(node).fileName();
    // sr0, sr1 and so on are optical drives.
    if (name.startsWith(QLatin1String("sr"))) {
        return DriveKind::CDRom;
    }
    // A partition has no removable flag of its own; its disk, the folder above it, has.
    QString sys = QFileInfo(sysBlockRoot + QLatin1Char('/') + name).canonicalFilePath();
    for (int level = 0; level < 2 && !sys.isEmpty(); ++level) {
        QFile flag(sys + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly)) {
            // Only the exact text "1" counts as removable; any other content means Fixed.
            return flag.readAll().trimmed() == "1" ? DriveKind::Removable : DriveKind::Fixed;
        }
        sys = QFileInfo(sys).absolutePath();
    }
    // When no flag can be read, the drive is assumed to be fixed.
    return DriveKind::Fixed;
}

// Entries are separated by ";" and each has the form name=folder,option,.... For example
// "Backup=/tmp/b,fixed,total=5000" gives a fixed drive named Backup that reports 5000 bytes in
// total.
QList<Drive> drivesFromDescription(const QString& description) {
    QList<Drive> drives;
    for (const QString& entry : description.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // An entry without "=" is only warned about; parsing continues with the next entry.
        if (equals < 0) {
            qWarning("KONTAVA_DRIVES: \"%s\" has no \"=\"; left out", qPrintable(entry));
            continue;
        }
        const QStringList parts = entry.mid(equals + 1).split(QLatin1Char(','));
        Drive drive;
        drive.VolumeName = entry.left(equals).trimmed();
        // A relative folder is resolved against the current working folder.
        drive.RootFolder = QDir::cleanPath(QDir(parts.constFirst().trimmed()).absolutePath());
        drive.DriveLetter = drive.RootFolder;
        // The drive is Removable unless an option says otherwise. When several type options
        // appear, the last one wins.
        drive.DriveType = DriveKind::Removable;
        bool notReady = false;
        qint64 free = -1;
        qint64 total = -1;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString option = parts[i].trimmed().toLower();
            bool ok = true;
            if (option == QLatin1String("removable")) {
                drive.DriveType = DriveKind::Removable;
            } else if (option == QLatin1String("fixed")) {
                drive.DriveType = DriveKind::Fixed;
            } else if (option == QLatin1String("remote")) {
                drive.DriveType = DriveKind::Remote;
            } else if (option == QLatin1String("cdrom")) {
                drive.DriveType = DriveKind::CDRom;
            } else if (option == QLatin1String("ramdisk")) {
                drive.DriveType = DriveKind::RamDisk;
            } else if (option == QLatin1String("notready")) {
                notReady = true;
            } else if (option.startsWith(QLatin1String("free="))) {
                free = option.mid(5).toLongLong(&ok);
            } else if (option.startsWith(QLatin1String("total="))) {
                total = option.mid(6).toLongLong(&ok);
            } else {
                ok = false;
            }
            // Unknown options and numbers that fail to parse are only warned about; they never
            // drop the drive.
            if (!ok) {
                qWarning("KONTAVA_DRIVES: option \"%s\" not understood", qPrintable(option));
            }
        }
        // The drive is not ready when "notready" is given or the folder is missing. Its sizes are
        // then left unset.
        drive.IsReady = !notReady && QFileInfo(drive.RootFolder).isDir();
        if (drive.IsReady) {
            const QStorageInfo volume(drive.RootFolder);
            // Sizes given in the description override the measured ones.
            drive.FreeSpace = free >= 0 ? free : volume.bytesAvailable();
            drive.TotalSize = total >= 0 ? total : volume.bytesTotal();
        }
        drives.append(drive);
    }
    return drives;
}

} // namespace detail

QList<Drive> FileSystemObject::Drives() const {
    // Once the variable is set, even to an empty value, it replaces the mounted volumes entirely,
    // and an empty value gives no drives.
    if (qEnvironmentVariableIsSet("KONTAVA_DRIVES")) {
        return detail::drivesFromDescription(qEnvironmentVariable("KONTAVA_DRIVES"));
    }
    QList<Drive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid()) {
            continue;
        }
        Drive drive;
        drive.RootFolder = volume.rootPath();
        drive.DriveLetter = drive.RootFolder;
        drive.IsReady = volume.isReady();
        drive.VolumeName = volume.name();
        drive.DriveType =
            detail::classifyVolume(QString::fromLatin1(volume.fileSystemType()),
                                   QFile::decodeName(volume.device()), QStringLiteral("/sys/class/block"));
        if (drive.IsReady) {
            drive.FreeSpace = volume.bytesAvailable();
            drive.TotalSize = volume.bytesTotal();
        }
        drives.append(drive);
    }
    // Sorting by root folder gives a stable order whatever order the system lists volumes in.
    std::sort(drives.begin(), drives.end(),
              [](const Drive& a, const Drive& b) { return a.RootFolder < b.RootFolder; });
    return drives;
}

} // namespace kontava
