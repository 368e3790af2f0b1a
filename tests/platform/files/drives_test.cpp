// Drives: folders presented as drives for tests, and how mounted volumes are classified.
#include "platform/files/file_system.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

// The per-test temp root as a QString; folders under it are presented as drives.
QString root() {
    return QString::fromStdString(kontava::test::tempRoot().string());
}

// The tests set or remove KONTAVA_DRIVES. The fixture puts back its earlier value, or removes it
// if it had none, because TheTestSandboxHidesTheMountedVolumes expects the environment's own empty
// setting.
class DrivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text behind getenv's pointer can change with a later setenv, so it is copied into a
        // std::string.
        if (const char* old = std::getenv("KONTAVA_DRIVES")) {
            old_ = old;
            hadOld_ = true;
        }
    }
    void TearDown() override {
        if (hadOld_) {
            ::setenv("KONTAVA_DRIVES", old_.c_str(), 1);
        } else {
            ::unsetenv("KONTAVA_DRIVES");
        }
    }
    // The last argument 1 makes setenv replace any current value; the value is passed as UTF-8.
    static void setDrives(const QString& value) { ::setenv("KONTAVA_DRIVES", value.toUtf8().constData(), 1); }

    std::string old_;
    bool hadOld_ = false;
};

} // namespace

TEST_F(DrivesTest, FoldersPresentedAsDrivesInTheGivenOrder) {
    QDir().mkpath(root() + QStringLiteral("/stick"));
    QDir().mkpath(root() + QStringLiteral("/disk"));
    // Entries are separated by ';'. Each is LABEL=folder followed by comma options: free= and
    // total= give sizes, fixed and remote set the kind, and notready marks the drive not ready.
    // With no kind option the drive is Removable. Labels may repeat in another case or be empty,
    // and the poissa folder is never created.
    setDrives(QStringLiteral("RUDAVIZUDU=%1/stick,free=1000,total=4000;DATA=%1/disk/,fixed;"
                             "rudavizudu=%1/poissa;=%1/stick,notready;X=%1/disk,remote")
                  .arg(root()));

    // Drives come back in the order of the description, not sorted.
    const QList<Drive> drives = FileSystemObject().Drives();
    ASSERT_EQ(drives.size(), 5);
    const struct {
        const char* label;
        const char* folder;
        DriveKind type;
        bool ready;
    } expected[] = {
        {"RUDAVIZUDU", "/stick", DriveKind::Removable, true},
        {"DATA", "/disk", DriveKind::Fixed, true},
        {"rudavizudu", "/poissa", DriveKind::Removable, false},
        {"", "/stick", DriveKind::Removable, false},
        {"X", "/disk", DriveKind::Remote, true},
    };
    for (qsizetype i = 0; i < drives.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drives[i].VolumeName, QString::fromUtf8(expected[i].label));
        // The trailing slash of %1/disk/ is gone from RootFolder.
        EXPECT_EQ(drives[i].RootFolder, root() + QString::fromUtf8(expected[i].folder));
        EXPECT_EQ(drives[i].DriveLetter, drives[i].RootFolder);
        EXPECT_EQ(drives[i].DriveType, expected[i].type);
        EXPECT_EQ(drives[i].IsReady, expected[i].ready);
        // A drive that is not ready reports zero for both sizes.
        if (!drives[i].IsReady) {
            EXPECT_EQ(drives[i].FreeSpace, 0);
            EXPECT_EQ(drives[i].TotalSize, 0);
        }
    }
    EXPECT_EQ(drives[0].FreeSpace, 1000);
    EXPECT_EQ(drives[0].TotalSize, 4000);
    // DATA has no free= or total=, so its sizes come from the real volume that holds the folder.
    EXPECT_GT(drives[1].FreeSpace, 0) << "free space of the folder's own volume";
    EXPECT_GE(drives[1].TotalSize, drives[1].FreeSpace);
}

// This relies on the test environment setting KONTAVA_DRIVES to an empty string, which yields no
// drives, so tests never see the host's volumes.
TEST_F(DrivesTest, TheTestSandboxHidesTheMountedVolumes) {
    ASSERT_NE(std::getenv("KONTAVA_DRIVES"), nullptr);
    EXPECT_STREQ(std::getenv("KONTAVA_DRIVES"), "");
    EXPECT_TRUE(FileSystemObject().Drives().isEmpty());
}

TEST_F(DrivesTest, EntriesThatCannotBeReadAreLeftOut) {
    // Left out are an entry without '=', the A entry's bad free= value only spoils that option
    // since A stays, and the empty entry between ';;'. A and B remain.
    const QList<Drive> drives = detail::drivesFromDescription(
        QStringLiteral("ilman-yhtasuuruutta;A=%1,free=paljon;;B=%1").arg(root()));
    ASSERT_EQ(drives.size(), 2);
    EXPECT_EQ(drives[0].VolumeName, QStringLiteral("A"));
    EXPECT_EQ(drives[1].VolumeName, QStringLiteral("B"));
}

TEST_F(DrivesTest, MountedVolumesWithoutTheOverride) {
    ::unsetenv("KONTAVA_DRIVES");
    const QList<Drive> drives = FileSystemObject().Drives();
    ASSERT_FALSE(drives.isEmpty());
    for (qsizetype i = 0; i < drives.size(); ++i) {
        SCOPED_TRACE(drives[i].RootFolder.toStdString());
        EXPECT_TRUE(drives[i].RootFolder.startsWith(QLatin1Char('/')));
        if (i > 0) {
            EXPECT_LT(drives[i - 1].RootFolder, drives[i].RootFolder);
        }
        if (drives[i].IsReady) {
            EXPECT_LE(drives[i].FreeSpace, drives[i].TotalSize);
        }
    }
}

// classifyVolume gets the file-system type, the device and a class/block folder. The fake tree has
// disks under devices/.../block/<disk>, a partition folder inside each disk, and links in
// class/block pointing at them.
TEST(VolumeClassification, FromFileSystemTypeAndTheDevicesRemovableFlag) {
    // A small copy of /sys: sdb is a USB stick, sda a built-in disk.
    const QString sys = root() + QStringLiteral("/sys");
    const QString devices = sys + QStringLiteral("/devices");
    // Makes, for example, devices/usb1/block/sdb/sdb1: section(-1) takes the last path part, sdb,
    // and '1' is appended.
    for (const char* disk : {"usb1/block/sdb", "ata1/block/sda"}) {
        QDir().mkpath(devices + QLatin1Char('/') + QString::fromUtf8(disk) + QLatin1Char('/') +
                      QString::fromUtf8(disk).section(QLatin1Char('/'), -1) + QLatin1Char('1'));
    }
    // Writes the removable flag of a whole disk only. sdb1 is still expected to be Removable, so
    // the classifier must reach the flag of the partition's disk.
    auto flag = [&](const char* disk, const char* value) {
        QFile f(devices + QLatin1Char('/') + QString::fromUtf8(disk) + QStringLiteral("/removable"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(value);
    };
    flag("usb1/block/sdb", "1\n");
    flag("ata1/block/sda", "0\n");
    const QString block = sys + QStringLiteral("/class/block");
    QDir().mkpath(block);
    for (const char* link : {"usb1/block/sdb/sdb1", "usb1/block/sdb", "ata1/block/sda/sda1"}) {
        const QString target = devices + QLatin1Char('/') + QString::fromUtf8(link);
        ASSERT_TRUE(QFile::link(target, block + QLatin1Char('/') + QFileInfo(target).fileName()));
    }

    // nfs4 and cifs are Remote whatever the device, iso9660 is CDRom and tmpfs is RamDisk. ext4 on
    // sda1, whose disk has flag 0, is Fixed, and so is nvme0n1p2, which has no entry in the fake
    // class/block. overlay is Unknown.
    const struct {
        const char* type;
        const char* device;
        DriveKind kind;
    } cases[] = {
        {"vfat", "/dev/sdb1", DriveKind::Removable},     {"exfat", "/dev/sdb", DriveKind::Removable},
        {"ext4", "/dev/sda1", DriveKind::Fixed},         {"ext4", "/dev/nvme0n1p2", DriveKind::Fixed},
        {"nfs4", "palvelin:/kirjat", DriveKind::Remote}, {"cifs", "//palvelin/kirjat", DriveKind::Remote},
        {"iso9660", "/dev/sr0", DriveKind::CDRom},       {"tmpfs", "tmpfs", DriveKind::RamDisk},
        {"overlay", "overlay", DriveKind::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(detail::classifyVolume(QString::fromUtf8(c.type), QString::fromUtf8(c.device), block),
                  c.kind);
    }
}
