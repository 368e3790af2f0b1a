/*
 * Test helpers for the maintenance tests: they copy the demonstration book into the temporary
 * folder, read and change books through plain SQLite, and snapshot files and folders so a test can
 * compare before and after. Several guards make writes fail while they live. FileSizeLimit lowers
 * the process's file size limit. FullFolder registers a shim over SQLite's default file layer as
 * the new default, so growing writes into one folder fail with SQLITE_FULL. RefusedBook uses
 * either permission bits or FullFolder, and ReadOnlyFolder uses permissions or the immutable flag.
 * Each guard undoes its change in its destructor, except that FileSizeLimit leaves SIGXFSZ
 * ignored, so keep guards scoped inside one test.
 */
#include "maintenance_fixture.h"

#include "book_db.h"
#include "db/database.h"
#include "raw_book.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sqlite3.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kontava::test {

QString tempPath(const QString& name) {
    return QString::fromStdString((tempRoot() / name.toStdString()).string());
}

QString bookCopy(const QString& relative, const QString& target) {
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite, so an old target is removed first.
    QFile::remove(target);
    const auto source = buildProgramDir() / relative.toStdString();
    EXPECT_TRUE(QFile::copy(QString::fromStdString(source.string()), target)) << relative.toStdString();
    // The copy keeps the source's permission bits; adding owner write lets later steps change the
    // book.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    db::Engine::OpenDatabase(target).Close();
    return target;
}

void growBook(const QString& path, qint64 bytes) {
    BookDb book(path.toStdString(), false);
    // Each round adds 500 vouchers numbered 9001 to 9500, each with about 200 hex characters of
    // random description, so the numbers repeat from round to round.
    while (QFileInfo(path).size() <= bytes) {
        book.exec("INSERT INTO \"to\" (toNumero, toPvm, toSelite) "
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                  "SELECT 9000 + i, '2024-06-01', 'Täytetosite ' || hex(randomblob(100)) FROM n");
        // Without the truncating checkpoint the new rows would stay in the -wal log, and the book
        // file's size, which the loop checks, would not grow.
        book.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
}

// Opened for writing, so that closing the last connection removes the log files again and the
// tests can see which files an operation left behind.
QString bookContents(const QString& path) {
    BookDb book(path.toStdString(), false);
    QString text;
    // "to" is quoted because it is an SQL keyword; ORDER BY 1 sorts on the first column so equal
    // books give equal text.
    for (const char* table : {"\"to\"", "vi", "toE", "viE", "tl", "ma", "mr"}) {
        for (const Row& row : book.rows(std::string("SELECT * FROM ") + table + " ORDER BY 1")) {
            for (const Cell& cell : row) {
                // NULL is shown as <null> so it differs from an empty string.
                text += cell.null ? QStringLiteral("<null>") : QString::fromStdString(cell.text);
                text += QLatin1Char('|');
            }
            text += QLatin1Char('\n');
        }
    }
    return text;
}

QString contentsWithLog(const QString& path) {
    // Scratch files from an earlier call are removed first, so a stale log is never applied to
    // this copy.
    const QString scratch = makeFolder(QStringLiteral("luettava")) + QStringLiteral("/kirja.mdb");
    // "" is the book itself and "-wal" its log; the -shm index is not copied, because SQLite
    // rebuilds it from the log.
    for (const char* side : {"", "-wal"}) {
        QFile::remove(scratch + QLatin1String(side));
        if (QFileInfo::exists(path + QLatin1String(side))) {
            EXPECT_TRUE(QFile::copy(path + QLatin1String(side), scratch + QLatin1String(side)));
        }
    }
    const QString text = bookContents(scratch);
    QDir(QFileInfo(scratch).absolutePath()).removeRecursively();
    return text;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // Any file that cannot be opened gives an empty array, so a missing file and an empty file
    // look the same.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

qint64 number(const QString& path, const QString& sql) {
    BookDb book(path.toStdString(), false);
    return book.value(sql.toStdString()).asInt();
}

QString text(const QString& path, const QString& sql) {
    BookDb book(path.toStdString(), false);
    return QString::fromStdString(book.value(sql.toStdString()).text);
}

void exec(const QString& path, const QString& sql) {
    BookDb book(path.toStdString(), false);
    book.exec(sql.toStdString());
}

TargetWithLeftoverLog::TargetWithLeftoverLog(const QString& target)
    : path(target), folder(QFileInfo(target).absolutePath()) {
    bookCopy(QStringLiteral("demo1.mdb"), path);
    // Leaves the update in a log beside the book, so the folder should then hold three files.
    CrashDuring(path, Crash::Log, "UPDATE [to] SET toSelite = 'OLD-WAL' WHERE toNumero = 2");
    files = filesIn(folder);
    EXPECT_EQ(files.size(), 3) << "the book, its log and the log's index";
    book = fileBytes(path);
    log = fileBytes(path + QStringLiteral("-wal"));
}

void TargetWithLeftoverLog::expectAsBefore() const {
    EXPECT_EQ(filesIn(folder), files);
    EXPECT_EQ(fileBytes(path), book);
    EXPECT_EQ(fileBytes(path + QStringLiteral("-wal")), log);
}

int modeOf(const QString& path) {
    struct stat st {};
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type; a
    // failed stat gives -1.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

void setMode(const QString& path, int mode) {
    EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0) << path.toStdString();
}

bool opensAndReads(const QString& path) {
    try {
        db::Database book = db::Engine::OpenDatabase(path);
        db::Recordset accounts = book.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM tl"));
        // COUNT(*) is never negative, so the result only tells whether the query ran.
        const bool read = accounts.Field(QStringLiteral("n")).toInt64() >= 0;
        accounts.Close();
        book.Close();
        return read;
    } catch (const std::exception& e) {
        // Any engine exception is recorded as a test failure and reported as false rather than
        // rethrown.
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
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the test
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    // Only the soft limit changes; the hard limit and the old values kept in old_ are what the
    // destructor puts back.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
}

namespace {

// The full folder's shim: every file it opens carries the real file after its own part.
struct ShimFile {
    // SQLite allocates szOsFile raw bytes per file, which FullFolder sets to sizeof(ShimFile) plus
    // the real layer's size; path therefore needs explicit construction in shimOpen and
    // destruction in shimClose.
    sqlite3_file base;
    std::string path;
    // this + 1 is the first byte after the ShimFile, where the real layer's file lives.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_vfs* g_realVfs = nullptr;
sqlite3_vfs g_shimVfs;
sqlite3_io_methods g_shimMethods;
// Empty while no FullFolder lives, so every write passes through.
std::string g_fullFolder;

ShimFile* shim(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f);
}

int shimClose(sqlite3_file* f) {
    // The real file is closed only if its open set methods; the path string is destroyed by hand
    // because SQLite frees raw memory.
    const int rc = shim(f)->real()->pMethods ? shim(f)->real()->pMethods->xClose(shim(f)->real()) : SQLITE_OK;
    shim(f)->path.~basic_string();
    return rc;
}

int shimWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = shim(f)->real();
    const std::string& path = shim(f)->path;
    // The prefix up to and including the last slash must equal the folder, so only files directly
    // inside match: "/t/x/kirja.mdb" gives "/t/x/", while "/t/x/sub/a" gives "/t/x/sub/".
    if (!g_fullFolder.empty() && path.substr(0, path.rfind('/') + 1) == g_fullFolder) {
        sqlite3_int64 size = 0;
        real->pMethods->xFileSize(real, &size);
        // Writes within the current size pass, so pages rewritten in place still succeed: with
        // size 8192, 4096 bytes at offset 4096 pass, but at offset 8192 they fail.
        if (offset + amount > size) {
            return SQLITE_FULL;
        }
    }
    return real->pMethods->xWrite(real, data, amount, offset);
}

int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return shim(f)->real()->pMethods->xTruncate(shim(f)->real(), size);
}

// The other methods go to the real file unchanged.
#define KONTAVA_FORWARD(name, params, args)                                                                  \
    int shim##name params {                                                                                  \
        return shim(f)->real()->pMethods->x##name args;                                                      \
    }
KONTAVA_FORWARD(Read, (sqlite3_file * f, void* d, int n, sqlite3_int64 o), (shim(f)->real(), d, n, o))
KONTAVA_FORWARD(Sync, (sqlite3_file * f, int flags), (shim(f)->real(), flags))
KONTAVA_FORWARD(FileSize, (sqlite3_file * f, sqlite3_int64* size), (shim(f)->real(), size))
KONTAVA_FORWARD(Lock, (sqlite3_file * f, int lock), (shim(f)->real(), lock))
KONTAVA_FORWARD(Unlock, (sqlite3_file * f, int lock), (shim(f)->real(), lock))
KONTAVA_FORWARD(CheckReservedLock, (sqlite3_file * f, int* out), (shim(f)->real(), out))
KONTAVA_FORWARD(FileControl, (sqlite3_file * f, int op, void* arg), (shim(f)->real(), op, arg))
KONTAVA_FORWARD(SectorSize, (sqlite3_file * f), (shim(f)->real()))
KONTAVA_FORWARD(DeviceCharacteristics, (sqlite3_file * f), (shim(f)->real()))
KONTAVA_FORWARD(ShmMap, (sqlite3_file * f, int pg, int size, int extend, void volatile** p),
                (shim(f)->real(), pg, size, extend, p))
KONTAVA_FORWARD(ShmLock, (sqlite3_file * f, int offset, int n, int flags),
                (shim(f)->real(), offset, n, flags))
KONTAVA_FORWARD(ShmUnmap, (sqlite3_file * f, int deleteFlag), (shim(f)->real(), deleteFlag))
KONTAVA_FORWARD(Fetch, (sqlite3_file * f, sqlite3_int64 o, int n, void** p), (shim(f)->real(), o, n, p))
KONTAVA_FORWARD(Unfetch, (sqlite3_file * f, sqlite3_int64 o, void* p), (shim(f)->real(), o, p))
#undef KONTAVA_FORWARD

void shimShmBarrier(sqlite3_file* f) {
    shim(f)->real()->pMethods->xShmBarrier(shim(f)->real());
}

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* file = shim(f);
    // The path is built before anything can fail, so that either branch below can destroy it.
    new (&file->path) std::string(name ? name : "");
    // A null pMethods tells SQLite not to call xClose if the real open fails.
    file->base.pMethods = nullptr;
    const int rc = g_realVfs->xOpen(g_realVfs, name, file->real(), flags, outFlags);
    if (file->real()->pMethods) {
        // The shared table takes the real file's version, so SQLite calls the shared-memory and
        // fetch methods only when the real file has them.
        g_shimMethods.iVersion = file->real()->pMethods->iVersion;
        file->base.pMethods = &g_shimMethods;
    } else {
        // No close will follow a failed open, so the path is destroyed here.
        file->path.~basic_string();
    }
    return rc;
}

} // namespace

FullFolder::FullFolder(const QString& folder) {
    if (!g_realVfs) {
        // The shim is built once, from whatever layer is the default at the first FullFolder; its
        // other layer methods stay the real ones.
        g_realVfs = sqlite3_vfs_find(nullptr);
        g_shimVfs = *g_realVfs;
        g_shimVfs.zName = "kontava_test_full_folder";
        g_shimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_realVfs->szOsFile;
        g_shimVfs.xOpen = shimOpen;
        g_shimVfs.pNext = nullptr;
        g_shimMethods = sqlite3_io_methods{3,
                                           shimClose,
                                           shimRead,
                                           shimWrite,
                                           shimTruncate,
                                           shimSync,
                                           shimFileSize,
                                           shimLock,
                                           shimUnlock,
                                           shimCheckReservedLock,
                                           shimFileControl,
                                           shimSectorSize,
                                           shimDeviceCharacteristics,
                                           shimShmMap,
                                           shimShmLock,
                                           shimShmBarrier,
                                           shimShmUnmap,
                                           shimFetch,
                                           shimUnfetch};
    }
    // The engine names files by their resolved paths.
    g_fullFolder = QFileInfo(folder).canonicalFilePath().toStdString() + "/";
    // Registering with makeDflt 1 affects only connections opened from now on.
    sqlite3_vfs_register(&g_shimVfs, 1);
}

FullFolder::~FullFolder() {
    // Clearing the folder lets shim files that are still open write freely again; the shim stays
    // registered, but the real layer becomes the default.
    g_fullFolder.clear();
    sqlite3_vfs_register(g_realVfs, 1);
}

RefusedBook::RefusedBook(const QString& path, WritesRefused how) : path_(path), how_(how) {
    if (how == WritesRefused::ReadOnly) {
        // All write bits go, leaving only read for owner, group and others.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    } else {
        full_.emplace(QFileInfo(path).absolutePath());
    }
}

RefusedBook::~RefusedBook() {
    // The FullFolder ends first; owner write is then added back for both kinds.
    full_.reset();
    QFile::setPermissions(path_, QFile::permissions(path_) | QFileDevice::WriteOwner);
}

QString RefusedBook::refusedText() const {
    return how_ == WritesRefused::ReadOnly
               ? QStringLiteral("Virhe: 3027\r\nPäivitys ei onnistu. Tietokanta on avattu vain luettavaksi")
               : QStringLiteral("Virhe: 3026\r\nLevy on täynnä");
}

namespace {

bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    // The flags are read, changed and written back, so other flags survive; a failed open or
    // either ioctl gives false.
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
    // The folder becomes read and search only, so it can be entered but gains no entries.
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    active_ = refusesNewFiles();
    if (!active_) {
        immutable_ = setImmutable(path_, true);
        // When permissions do not stop the process, as for the superuser, the immutable flag is
        // tried and the probe run again.
        active_ = immutable_ && refusesNewFiles();
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (immutable_) {
        setImmutable(path_, false);
    }
    // The folder is left rwx for its owner only, whatever its mode was before.
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool ReadOnlyFolder::refusesNewFiles() const {
    const QByteArray probe = QFile::encodeName(path_ + QStringLiteral("/.probe"));
    const int fd = ::open(probe.constData(), O_CREAT | O_WRONLY, 0600);
    // Any failure to create the probe counts as refusal.
    if (fd < 0) {
        return true;
    }
    ::close(fd);
    ::unlink(probe.constData());
    return false;
}

void MaintenanceTest::SetUp() {
    // Settings are reset before and after each test, so no test sees another's book path or names.
    ResetSettings();
    Settings().AppTitle = QStringLiteral("Kontava");
    Settings().IniFileName = QStringLiteral("ovkontava.ini");
    Prompts::setTitle(QStringLiteral("Kontava"));
}

void MaintenanceTest::TearDown() {
    ResetSettings();
}

QString MaintenanceTest::useDemoBook(const QString& name) {
    // The copy goes under "kirjat" in the temporary folder, and any earlier copy of that name is
    // replaced.
    const QString path = bookCopy(QStringLiteral("demo1.mdb"), tempPath(QStringLiteral("kirjat/") + name));
    Settings().DatabasePath = path;
    return path;
}

} // namespace kontava::test
