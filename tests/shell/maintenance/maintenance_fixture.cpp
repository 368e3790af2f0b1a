#include "maintenance_fixture.h"

#include "book_db.h"
#include "db/database.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kontava::test {

QString tempPath(const QString& name) {
    return QString::fromStdString((tempRoot() / name.toStdString()).string());
}

QString bookCopy(const QString& relative, const QString& target) {
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    const auto source = buildProgramDir() / relative.toStdString();
    EXPECT_TRUE(QFile::copy(QString::fromStdString(source.string()), target)) << relative.toStdString();
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    db::Engine::OpenDatabase(target).Close();
    return target;
}

void growBook(const QString& path, qint64 bytes) {
    BookDb book(path.toStdString(), false);
    while (QFileInfo(path).size() <= bytes) {
        book.exec("INSERT INTO \"to\" (toNumero, toPvm, toSelite) "
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                  "SELECT 9000 + i, '2024-06-01', 'Täytetosite ' || hex(randomblob(100)) FROM n");
        book.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
}

// Opened for writing, so that closing the last connection removes the log files again and the
// tests can see which files an operation left behind.
QString bookContents(const QString& path) {
    BookDb book(path.toStdString(), false);
    QString text;
    for (const char* table : {"\"to\"", "vi", "toE", "viE", "tl", "ma", "mr"}) {
        for (const Row& row : book.rows(std::string("SELECT * FROM ") + table + " ORDER BY 1")) {
            for (const Cell& cell : row) {
                text += cell.null ? QStringLiteral("<null>") : QString::fromStdString(cell.text);
                text += QLatin1Char('|');
            }
            text += QLatin1Char('\n');
        }
    }
    return text;
}

qint64 number(const QString& path, const QString& sql) {
    BookDb book(path.toStdString(), false);
    return book.value(sql.toStdString()).asInt();
}

void exec(const QString& path, const QString& sql) {
    BookDb book(path.toStdString(), false);
    book.exec(sql.toStdString());
}

bool opensAndReads(const QString& path) {
    try {
        db::Database book = db::Engine::OpenDatabase(path);
        db::Recordset accounts = book.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM tl"));
        const bool read = accounts.Field(QStringLiteral("n")).toInt64() >= 0;
        accounts.Close();
        book.Close();
        return read;
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return false;
    }
}

void setDrives(const QString& description) {
    ::setenv("KONTAVA_DRIVES", description.toUtf8().constData(), 1);
}

QString makeFolder(const QString& name) {
    const QString path = tempPath(name);
    QDir().mkpath(path);
    return path;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
}

namespace {

bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& path) : path_(path) {
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    active_ = refusesNewFiles();
    if (!active_) {
        immutable_ = setImmutable(path_, true);
        active_ = immutable_ && refusesNewFiles();
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (immutable_) {
        setImmutable(path_, false);
    }
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool ReadOnlyFolder::refusesNewFiles() const {
    const QByteArray probe = QFile::encodeName(path_ + QStringLiteral("/.probe"));
    const int fd = ::open(probe.constData(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0) {
        return true;
    }
    ::close(fd);
    ::unlink(probe.constData());
    return false;
}

void MaintenanceTest::SetUp() {
    ResetSettings();
    Settings().AppTitle = QStringLiteral("Kontava");
    Settings().IniFileName = QStringLiteral("ovkontava.ini");
    Prompts::setTitle(QStringLiteral("Kontava"));
}

void MaintenanceTest::TearDown() {
    ResetSettings();
}

QString MaintenanceTest::useDemoBook(const QString& name) {
    const QString path = bookCopy(QStringLiteral("demo1.mdb"), tempPath(QStringLiteral("kirjat/") + name));
    Settings().DatabasePath = path;
    return path;
}

} // namespace kontava::test
