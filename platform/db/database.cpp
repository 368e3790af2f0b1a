#include "db/database.h"

#include "internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace db {

namespace {

std::atomic<int> g_busyTimeout{5000};
std::atomic<int> g_lockFailures{0};
std::atomic<int> g_growthLimit{-1};
// The free room on the book's disk the shared mode's files need at least.
constexpr qint64 DefaultRoomForSharedMode = qint64(1) << 20;
std::atomic<qint64> g_roomForSharedMode{DefaultRoomForSharedMode};

// Columns the program joins and filters by; the layer keeps an index on each.
const std::pair<const char*, const char*> LayerIndexes[] = {
    {"vi", "vitoID"},
    {"vi", "vitlID"},
    {"to", "toPvm"},
    {"to", "toNumero"},
    {"viE", "viEtoID"},
    {"viE", "viEtlID"},
    {"toE", "toEPvm"},
    {"toE", "toENumero"},
    {"tl", "tlNumero"},
    {"mr", "mrmaID"},
    {"mr", "mrBelongsToGroup"},
    // Every profit booking deletes the automatic vouchers and entries of both periods.
    {"to", "toAutomaatti"},
    {"vi", "viAutomaatti"},
    {"toE", "toEAutomaatti"},
    {"viE", "viEAutomaatti"},
};

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void openError(int number, const QString& message, const QString& path, int rc = 0) {
    throw DbError(number, message + QStringLiteral(": ") + nativePath(path), {}, rc);
}

// The number for a failed open, read, or first write of a book.
[[noreturn]] void classifyOpenFailure(int rc, sqlite3* db, const QString& path) {
    const QString message = detail::engineText(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    detail::noteFailure(rc);
    if (detail::diskFull(rc, db)) {
        openError(err::DiskFull, QStringLiteral("Levy on täynnä"), path, rc);
    }
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        openError(err::Damaged, QStringLiteral("Tiedosto on vioittunut tai se ei ole tietokanta"), path, rc);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        openError(err::FileInUse, QStringLiteral("Tietokanta on toisen käyttäjän lukitsema"), path, rc);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        if (!QFileInfo::exists(path)) {
            openError(err::FileNotFound, QStringLiteral("Tiedostoa ei löydy"), path, rc);
        }
        openError(err::NoPermission,
                  QStringLiteral("Ei oikeutta avata tietokantaa tai kirjoittaa sen kansioon (%1)")
                      .arg(message.toLower()),
                  path, rc);
    case SQLITE_IOERR:
        openError(err::DiskError, QStringLiteral("Levyvirhe"), path, rc);
    case SQLITE_FULL:
        openError(err::DiskFull, QStringLiteral("Levy on täynnä"), path, rc);
    default:
        openError(err::General, message, path, rc);
    }
}

void checkPathForOpen(const QString& path) {
    if (path.isEmpty()) {
        throw DbError(err::FileNotFound, QStringLiteral("Tiedostoa ei löydy: tietokannan nimi puuttuu"));
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!info.absoluteDir().exists()) {
            openError(err::PathNotFound, QStringLiteral("Polkua ei löydy"), path);
        }
        openError(err::FileNotFound, QStringLiteral("Tiedostoa ei löydy"), path);
    }
    if (info.isDir()) {
        openError(err::FileNotFound, QStringLiteral("Nimi on kansion eikä tietokantatiedoston"), path);
    }
}

// The header's read and write versions are 2 in a write-ahead-log book.
bool inWalMode(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(20);
    return head.size() == 20 && head.startsWith(QByteArrayLiteral("SQLite format 3")) && head[18] == 2 &&
           head[19] == 2;
}

// Committed rows that another connection has not yet moved into the book itself.
bool hasLogToRead(const QString& path) {
    return QFileInfo(path + QStringLiteral("-wal")).size() > 0;
}

// A rollback journal left by a crash: the first reader rolls it back into the book. SQLite itself
// tells it, as a connection that may only read refuses to read past it.
bool hasHotJournal(const QString& path) {
    if (QFileInfo(path + QStringLiteral("-journal")).size() <= 0) {
        return false;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    return rc == SQLITE_READONLY_ROLLBACK;
}

QString immutableUri(const QString& path) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=ro&immutable=1"));
    return url.toString(QUrl::FullyEncoded);
}

// How a file is opened only to look at it (a check, a copy), so that nothing is left beside a file
// that had no side files. A reader of a write-ahead-log book makes a log and its index at its first
// read, and a connection that may only read cannot remove them again; one that may write removes
// them when it closes as the book's last connection. Side files already there are read through a
// connection that may only read and stay as they are.
enum class LookMode { ReadOnly, ReadWrite, AsItLies };

LookMode lookMode(const QString& path) {
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        if (QFileInfo::exists(path + QLatin1String(side))) {
            return LookMode::ReadOnly;
        }
    }
    // A reader of any other file makes no side file.
    if (!inWalMode(path)) {
        return LookMode::ReadOnly;
    }
    const QByteArray local = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat st {};
    const bool writeProtected = ::stat(local.constData(), &st) == 0 && (st.st_mode & 0222) == 0;
    if (!writeProtected && ::euidaccess(local.constData(), W_OK) == 0 &&
        ::euidaccess(folder.constData(), W_OK) == 0) {
        return LookMode::ReadWrite;
    }
    return LookMode::AsItLies;
}

void checkTargetFree(const QString& target) {
    const QFileInfo info(target);
    if (info.exists()) {
        openError(err::AlreadyExists, QStringLiteral("Tiedosto on jo olemassa"), target);
    }
    if (!info.absoluteDir().exists()) {
        openError(err::PathNotFound, QStringLiteral("Polkua ei löydy"), target);
    }
}

// Runs one statement during the open, classifying a failure as an open failure.
QString openStep(sqlite3* db, const char* sql, const QString& path) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    QString first;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            first = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    const int extended = rc == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
        classifyOpenFailure(extended ? extended : rc, db, path);
    }
    return first;
}

// The shared (write-ahead-log) journal mode; a book already in it is not written to for it. The
// switch is proved by a read, which needs the log's side files: when the disk has no room for them
// the book goes back to its old mode, and the failure is thrown.
void enterSharedMode(sqlite3* db, const QString& path) {
    const QString old = openStep(db, "PRAGMA journal_mode", path);
    if (old.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
        return;
    }
    // The log's index file is made at the first read after the switch; on a disk without room for
    // it the switch could not be taken back. Such a book stays in its old mode until there is room.
    struct statvfs disk {};
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::statvfs(folder.constData(), &disk) == 0 &&
        qint64(disk.f_bavail) * qint64(disk.f_frsize) < g_roomForSharedMode.load()) {
        return;
    }
    const QString mode = openStep(db, "PRAGMA journal_mode=WAL", path);
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        openError(err::NoPermission, QStringLiteral("Tietokantaa ei voitu avata yhteiskäyttöön"), path);
    }
    try {
        openStep(db, "SELECT count(*) FROM sqlite_master", path);
    } catch (const DbError&) {
        const QByteArray back = "PRAGMA journal_mode=" + old.toLatin1();
        sqlite3_exec(db, back.constData(), nullptr, nullptr, nullptr);
        throw;
    }
}

// What the open learns before anything is written: that the file is a book (its first read also
// finds a lock held by another), that it is a book of this program (another program's database is
// left exactly as it was) and, when asked, that it is whole.
void judgeBook(detail::Connection& c, const OpenOptions& options, const QString& path) {
    openStep(c.db, "SELECT count(*) FROM sqlite_master", path);
    for (const QString& table : options.requiredTables) {
        if (!c.tableExists(table)) {
            openError(err::NotABook,
                      QStringLiteral("Tiedosto ei ole Kontavan tietokanta (taulu %1 puuttuu)").arg(table),
                      path);
        }
    }
    if (options.checkIntegrity && openStep(c.db, "PRAGMA quick_check(1)", path) != QLatin1String("ok")) {
        openError(err::Damaged, QStringLiteral("Tietokanta on vioittunut"), path);
    }
}

// A book with a hot journal is judged on a copy with the journal rolled back there: a damaged book,
// or another program's database, must not have the journal rolled back into it (the repair keeps
// the damaged book as it was, with its journal). Throws as the open would; when no place can hold
// a copy that can be judged, throws why, and the book is not opened.
void judgeThroughCopy(const QString& path, const OpenOptions& options) {
    std::optional<DbError> cause;
    for (const detail::BookCopy::Place place : detail::BookCopy::Places) {
        try {
            const detail::BookCopy copy(path, place);
            auto c = std::make_shared<detail::Connection>();
            c->db = detail::openRaw(copy.path(), SQLITE_OPEN_READWRITE);
            c->path = copy.path();
            judgeBook(*c, options, path);
            return;
        } catch (const DbError& e) {
            if (e.number() == err::Damaged || e.number() == err::NotABook) {
                throw;
            }
            cause = e;
        }
    }
    throw *cause;
}

std::shared_ptr<detail::Connection> openConnection(const QString& path, const OpenOptions& options) {
    checkPathForOpen(path);
    const QFileInfo info(path);
    if (info.size() == 0) {
        openError(err::Damaged, QStringLiteral("Tiedosto on tyhjä eikä sisällä tietokantaa"), path);
    }
    const QByteArray local = QFile::encodeName(path);
    // The effective user is the one SQLite opens the file as.
    if (::euidaccess(local.constData(), R_OK) != 0) {
        openError(err::NoPermission, QStringLiteral("Ei oikeutta lukea tietokantaa"), path);
    }
    // A file without a write permission bit is write-protected for everyone: the administrator,
    // whom the system lets write anyway, too.
    struct stat st {};
    const bool writeProtected = ::stat(local.constData(), &st) == 0 && (st.st_mode & 0222) == 0;
    const bool userMayWrite = !writeProtected && ::euidaccess(local.constData(), W_OK) == 0;
    const bool writable = !options.readOnly && userMayWrite;
    if (writable && hasHotJournal(path)) {
        judgeThroughCopy(path, options);
    }
    // A log with committed rows that this open does not fold into the book when it fails.
    const bool logToKeep = hasLogToRead(path);
    auto c = std::make_shared<detail::Connection>();
    // SQLite gives a reader of a write-ahead-log book a -wal and a -shm file with the book's own
    // mode: beside a write-protected book they stay write-protected and break every later write.
    // With no log to read, such a book is read as it lies (no side files, no locks).
    const bool asItLies = !userMayWrite && inWalMode(path) && !hasLogToRead(path);
    c->db = asItLies ? detail::openRaw(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, immutableUri(path))
                     : detail::openRaw(path, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    c->path = path;
    c->readOnly = !writable;
    try {
        judgeBook(*c, options, path);
        if (writable && !options.holdWrites) {
            enterSharedMode(c->db, path);
        }
        openStep(c->db, "PRAGMA synchronous=NORMAL", path);
        if (const int growth = g_growthLimit.load(); growth >= 0) {
            const QString pages = openStep(c->db, "PRAGMA page_count", path);
            openStep(c->db,
                     QByteArray("PRAGMA max_page_count=" + QByteArray::number(pages.toLongLong() + growth))
                         .constData(),
                     path);
        }
        detail::registerConnection(*c, detail::fileKeyOf(path));
        c->writesHeld = writable && options.holdWrites;
        if (writable && !options.holdWrites) {
            detail::createLayerIndexes(*c);
        }
    } catch (...) {
        // The book may be damaged: the repair keeps it as it was, with its log beside it.
        if (logToKeep && c->db) {
            sqlite3_db_config(c->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        c->close();
        throw;
    }
    return c;
}

} // namespace

namespace detail {

namespace {

// The layer's failure for a file operation that failed with errno.
DbError fileFailure(int error, const QString& path) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DbError(err::DiskFull, QStringLiteral("Levy on täynnä: ") + nativePath(path));
    case EACCES:
    case EPERM:
    case EROFS:
        return DbError(err::NoPermission,
                       QStringLiteral("Ei oikeutta kirjoittaa kansioon: ") + nativePath(path));
    default:
        return DbError(err::DiskError, QStringLiteral("Levyvirhe: ") + nativePath(path));
    }
}

} // namespace

BookCopy::BookCopy(const QString& path, Place place) {
    const QString folder =
        place == Place::Temporary ? QDir::tempPath() + QStringLiteral("/kontava-") : path + QLatin1Char('.');
    QByteArray name = QFile::encodeName(folder) + "kopio-XXXXXX";
    if (!::mkdtemp(name.data())) {
        throw fileFailure(errno, path);
    }
    m_folder = QFile::decodeName(name);
    m_path = m_folder + QStringLiteral("/kirja");
    for (const char* side : {"", "-wal", "-journal"}) {
        const QString from = path + QLatin1String(side);
        if (*side && !QFileInfo::exists(from)) {
            continue;
        }
        std::error_code failed;
        std::filesystem::copy_file(QFile::encodeName(from).toStdString(),
                                   QFile::encodeName(m_path + QLatin1String(side)).toStdString(), failed);
        if (failed) {
            const int error = failed.value();
            std::filesystem::remove_all(QFile::encodeName(m_folder).toStdString(), failed);
            throw fileFailure(error, path);
        }
    }
}

BookCopy::~BookCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(QFile::encodeName(m_folder).toStdString(), ignored);
}

std::unique_ptr<BookCopy> copyOfBook(const QString& path) {
    std::optional<DbError> cause;
    for (const BookCopy::Place place : BookCopy::Places) {
        try {
            return std::make_unique<BookCopy>(path, place);
        } catch (const DbError& e) {
            cause = e;
        }
    }
    throw *cause;
}

int growthLimit() {
    return g_growthLimit.load();
}

sqlite3* openRaw(const QString& path, int flags, const QString& uri) {
    sqlite3* db = nullptr;
    const QByteArray name = uri.isEmpty() ? QFile::encodeName(path) : uri.toUtf8();
    // A connection is used from one thread only, so SQLite need not lock it around every call.
    const int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const int extended = db ? sqlite3_extended_errcode(db) : rc;
        try {
            classifyOpenFailure(extended, db, path);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, g_busyTimeout.load());
    registerFunctions(db);
    return db;
}

QString fileKeyOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
    }
    return QFileInfo(path).absoluteFilePath();
}

namespace {

// The statements that create the layer's indexes a book lacks.
QStringList missingLayerIndexes(Connection& c) {
    QStringList missing;
    for (const auto& [tableLiteral, columnLiteral] : LayerIndexes) {
        const QString table = c.tableName(QString::fromLatin1(tableLiteral));
        if (table.isEmpty()) {
            continue;
        }
        const QString column = QString::fromLatin1(columnLiteral);
        bool hasColumn = false;
        {
            Statement info =
                c.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)), false);
            while (sqlite3_step(info.get()) == SQLITE_ROW) {
                const QString name =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
                hasColumn = hasColumn || name.compare(column, Qt::CaseInsensitive) == 0;
            }
        }
        if (!hasColumn) {
            continue;
        }
        bool indexed = false;
        QStringList indexes;
        {
            Statement list =
                c.prepare(QStringLiteral("PRAGMA index_list(%1)").arg(quoteIdentifier(table)), false);
            while (sqlite3_step(list.get()) == SQLITE_ROW) {
                indexes << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1)));
            }
        }
        for (const QString& index : indexes) {
            Statement info =
                c.prepare(QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdentifier(index)), false);
            if (sqlite3_step(info.get()) == SQLITE_ROW && sqlite3_column_int(info.get(), 0) == 0) {
                const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2));
                indexed =
                    indexed || (name && QString::fromUtf8(name).compare(column, Qt::CaseInsensitive) == 0);
            }
        }
        if (!indexed) {
            missing << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                           .arg(quoteIdentifier(QStringLiteral("kontava_%1_%2").arg(table, column)),
                                quoteIdentifier(table), quoteIdentifier(column));
        }
    }
    return missing;
}

} // namespace

void createMissingLayerIndexes(Connection& c) {
    for (const QString& sql : missingLayerIndexes(c)) {
        c.exec(sql);
    }
}

void createLayerIndexes(Connection& c) {
    // Looked for first, so that a book that has them all is only read.
    const QStringList missing = missingLayerIndexes(c);
    if (missing.isEmpty()) {
        return;
    }
    // All of them in one transaction: one wait for another program's lock at most.
    try {
        c.exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (const QString& sql : missing) {
            c.exec(sql);
        }
        c.exec(QStringLiteral("COMMIT"));
    } catch (const DbError& e) {
        if (!sqlite3_get_autocommit(c.db)) {
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        // A book another program holds is told as locked now, not after one more wait in the
        // next step. Any other failure still opens the book; the indexes come next time.
        const int code = e.sqliteCode() & 0xFF;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            openError(err::FileInUse, QStringLiteral("Tietokanta on toisen käyttäjän lukitsema"), c.path,
                      e.sqliteCode());
        }
    }
}

void noteFailure(int sqliteCode) noexcept {
    const int code = sqliteCode & 0xFF;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        ++g_lockFailures;
    }
}

bool diskFull(int sqliteCode, sqlite3* db) {
    if ((sqliteCode & 0xFF) == SQLITE_FULL) {
        return true;
    }
    // A write the operating system refused for want of space comes as an I/O error.
    return (sqliteCode & 0xFF) == SQLITE_IOERR && db && sqlite3_system_errno(db) == ENOSPC;
}

} // namespace detail

// ---- Database ----

Database::Database() = default;

Database::Database(std::shared_ptr<detail::Connection> connection) : d(std::move(connection)) {}

bool Database::IsOpen() const {
    return d && d->isOpen();
}

QString Database::Name() const {
    return d ? d->path : QString();
}

bool Database::IsReadOnly() const {
    return d && d->readOnly;
}

void Database::CompleteOpen() {
    if (!d) {
        throw DbError(err::ObjectClosed, QStringLiteral("Tietokanta ei ole auki"));
    }
    d->ensureOpen();
    if (!d->writesHeld) {
        return;
    }
    d->settle();
    detail::createLayerIndexes(*d);
    enterSharedMode(d->db, d->path);
    d->writesHeld = false;
}

void Database::Close() {
    if (d) {
        d->close();
    }
}

int Database::Execute(const QString& sql, ExecuteOptions options) {
    return Execute(sql, Params{}, options);
}

int Database::Execute(const QString& sql, const Params& params, ExecuteOptions /*options*/) {
    if (!d) {
        throw DbError(err::ObjectClosed, QStringLiteral("Tietokanta ei ole auki"), sql);
    }
    d->ensureOpen();
    const Translation t = d->translation(sql, params);
    if (t.kind == Translation::Kind::Select) {
        throw DbError(err::SelectInExecute, QStringLiteral("Valintakyselyä ei voi suorittaa"), sql);
    }
    try {
        d->recordsAffected = d->run(t.sql, params);
    } catch (const DbError& e) {
        // The program's own statement, and the one SQLite ran, for the log; never in the message.
        throw DbError(e.number(), e.message(), sql, e.sqliteCode(), t.sql);
    }
    return d->recordsAffected;
}

int Database::RecordsAffected() const {
    return d ? d->recordsAffected : 0;
}

namespace {

// SQLite's unix file layer has every connection to a write-ahead-log book hold a read lock on this
// byte of the log's index file for as long as it is open.
constexpr off_t LogIndexInUseByte = 128;

// Whether a connection, of this process or another, has the book open: its file must not be
// replaced under it, nor its log taken away.
bool openByAConnection(const QString& path) {
    if (detail::openInThisProcess(detail::fileKeyOf(path))) {
        return true;
    }
    // Closing a descriptor drops this process's locks on the file; it holds none, as no connection
    // of its own has the book open.
    const int fd = ::open(QFile::encodeName(path + QStringLiteral("-shm")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = LogIndexInUseByte;
    probe.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

const char* const SideFiles[] = {"-wal", "-shm", "-journal"};

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes a file's data to the disk; false, with errno, when that fails. A file without write
// permission is synced too.
bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// A name beside target for a file that is made to take target's name later: free, and so are the
// names of its side files, so that nothing left there is read with it.
QString freeNameBeside(const QString& targetPath, const char* kind) {
    for (int n = 0;; ++n) {
        const QString name = targetPath + QStringLiteral(".kontava-%1%2").arg(QLatin1String(kind)).arg(n);
        bool free = !QFileInfo::exists(name) && !QFileInfo(name).isSymLink();
        for (const char* side : SideFiles) {
            free = free && !QFileInfo::exists(name + QLatin1String(side));
        }
        if (free) {
            return name;
        }
    }
}

} // namespace

void detail::takePermissionsOf(const QString& original, const QString& copy) {
    struct stat st {};
    if (::stat(QFile::encodeName(original).constData(), &st) == 0) {
        // A file system without modes (a FAT stick) refuses them; the copy is usable without.
        (void)::chmod(QFile::encodeName(copy).constData(), st.st_mode & 0666);
    }
}

void Database::CopyTo(const QString& targetPath, bool replaceExisting) const {
    if (!d) {
        throw DbError(err::ObjectClosed, QStringLiteral("Tietokanta ei ole auki"));
    }
    d->ensureOpen();
    d->settle();
    const QFileInfo target(targetPath);
    if (!target.absoluteDir().exists()) {
        openError(err::PathNotFound, QStringLiteral("Polkua ei löydy"), targetPath);
    }
    if (target.exists() && !replaceExisting) {
        openError(err::AlreadyExists, QStringLiteral("Tiedosto on jo olemassa"), targetPath);
    }
    const QString temporary = freeNameBeside(targetPath, "copy");
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temporary).constData(), &dest,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", d->db, "main");
        if (backup) {
            sqlite3_busy_timeout(dest, g_busyTimeout.load());
            do {
                rc = sqlite3_backup_step(backup, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                    sqlite3_sleep(20);
                }
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        } else {
            rc = sqlite3_extended_errcode(dest);
        }
    }
    const QByteArray engineMessage = dest ? QByteArray(sqlite3_errmsg(dest)) : QByteArray(sqlite3_errstr(rc));
    const QString message = detail::engineText(rc, engineMessage.constData());
    sqlite3_close_v2(dest);
    if (rc != SQLITE_OK) {
        QFile::remove(temporary);
        throw DbError(detail::jetNumber(rc, engineMessage.constData()),
                      QStringLiteral("Tietokannan kopiointi epäonnistui: ") + message, {}, rc);
    }
    detail::takePermissionsOf(d->path, temporary);
    try {
        Engine::PutBookInPlace(temporary, targetPath, replaceExisting);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

// ---- Engine ----

Database Engine::OpenDatabase(const QString& path, const OpenOptions& options) {
    return Database(openConnection(path, options));
}

Database Engine::CreateDatabase(const QString& path) {
    if (path.isEmpty()) {
        throw DbError(err::FileNotFound, QStringLiteral("Tiedostoa ei löydy: tietokannan nimi puuttuu"));
    }
    checkTargetFree(path);
    auto c = std::make_shared<detail::Connection>();
    c->db = detail::openRaw(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    c->path = path;
    try {
        openStep(c->db, "PRAGMA journal_mode=WAL", path);
        openStep(c->db, "PRAGMA synchronous=NORMAL", path);
        // The side table also makes the new file a non-empty book right away.
        c->ensureProperties();
        detail::registerConnection(*c, detail::fileKeyOf(path));
    } catch (...) {
        c->close();
        QFile::remove(path);
        throw;
    }
    return Database(std::move(c));
}

void Engine::CompactDatabase(const QString& sourcePath, const QString& targetPath) {
    checkPathForOpen(sourcePath);
    checkTargetFree(targetPath);
    OpenOptions options;
    options.checkIntegrity = false;
    // The source is only read: nothing of the layer's own is written into it.
    options.holdWrites = true;
    // Written under a name of its own and then put in place, as every book written under a name.
    const QString made = freeNameBeside(targetPath, "compact");
    Database source(openConnection(sourcePath, options));
    try {
        source.d->run(QStringLiteral("VACUUM INTO ?"), {Value(made)});
    } catch (const DbError&) {
        source.Close();
        QFile::remove(made);
        throw;
    }
    source.Close();
    detail::takePermissionsOf(sourcePath, made);
    try {
        PutBookInPlace(made, targetPath, false);
    } catch (...) {
        QFile::remove(made);
        throw;
    }
}

void Engine::CopyDatabase(const QString& sourcePath, const QString& targetPath, bool replaceExisting) {
    OpenOptions options;
    options.checkIntegrity = false;
    // A connection that may write only so that it removes the side files it made; nothing of the
    // layer's own is written.
    options.readOnly = lookMode(sourcePath) != LookMode::ReadWrite;
    options.holdWrites = true;
    Database source = OpenDatabase(sourcePath, options);
    source.CopyTo(targetPath, replaceExisting);
    source.Close();
}

namespace {

// The checks of a name a book is to be written under, before anything is written: its folder is
// there, and a file of that name is replaced only when asked and only when it is no folder. True
// when a file of that name exists.
bool checkBookTarget(const QString& targetPath, bool replaceExisting) {
    const QFileInfo target(targetPath);
    if (targetPath.isEmpty() || !target.absoluteDir().exists()) {
        openError(err::PathNotFound, QStringLiteral("Polkua ei löydy"), targetPath);
    }
    if (!target.exists()) {
        return false;
    }
    if (!replaceExisting) {
        openError(err::AlreadyExists, QStringLiteral("Tiedosto on jo olemassa"), targetPath);
    }
    if (target.isDir()) {
        openError(err::NoPermission, QStringLiteral("Nimi on kansion eikä tietokantatiedoston"), targetPath);
    }
    return true;
}

} // namespace

void Engine::RestoreDatabase(const QString& sourcePath, const QString& targetPath, bool replaceExisting) {
    checkPathForOpen(sourcePath);
    if (checkBookTarget(targetPath, replaceExisting) &&
        detail::fileKeyOf(sourcePath) == detail::fileKeyOf(targetPath)) {
        return;
    }
    // Told before the copy is made, not after.
    if (openByAConnection(targetPath)) {
        openError(err::FileInUse, QStringLiteral("Tietokanta on toisen yhteyden käytössä"), targetPath);
    }
    CopyDatabase(sourcePath, targetPath, replaceExisting);
}

void Engine::PutBookInPlace(const QString& madePath, const QString& targetPath, bool replaceExisting) {
    checkBookTarget(targetPath, replaceExisting);
    if (openByAConnection(targetPath)) {
        openError(err::FileInUse, QStringLiteral("Tietokanta on toisen yhteyden käytössä"), targetPath);
    }
    if (!QFileInfo(madePath).isFile()) {
        openError(err::FileNotFound, QStringLiteral("Tiedostoa ei löydy"), madePath);
    }
    // Whole on the disk before it has the name: after a crash the name holds the old file or this.
    if (!syncFile(madePath)) {
        throw detail::fileFailure(errno, madePath);
    }

    // The target's side files, while they are set aside, have names of their own beside it, so
    // that every step is a rename within one folder.
    const QString aside = freeNameBeside(targetPath, "old");
    struct SetAside {
        QByteArray from;
        QByteArray to;
    };
    std::vector<SetAside> setAside;
    const auto undo = [&](int error) {
        for (auto it = setAside.rbegin(); it != setAside.rend(); ++it) {
            ::rename(it->to.constData(), it->from.constData());
        }
        throw detail::fileFailure(error, targetPath);
    };
    for (const char* side : SideFiles) {
        const QString from = targetPath + QLatin1String(side);
        if (!QFileInfo(from).exists() && !QFileInfo(from).isSymLink()) {
            continue;
        }
        SetAside step{QFile::encodeName(from), QFile::encodeName(aside + QLatin1String(side))};
        if (::rename(step.from.constData(), step.to.constData()) != 0) {
            undo(errno);
        }
        setAside.push_back(std::move(step));
    }
    if (::rename(QFile::encodeName(madePath).constData(), QFile::encodeName(targetPath).constData()) != 0) {
        undo(errno);
    }
    for (const SetAside& step : setAside) {
        ::unlink(step.to.constData());
    }
    syncFolder(QFileInfo(targetPath).absolutePath());
}

bool Engine::CheckIntegrity(const QString& path) {
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        return false;
    }
    const LookMode mode = lookMode(path);
    const QByteArray name =
        mode == LookMode::AsItLies ? immutableUri(path).toUtf8() : QFile::encodeName(path);
    const int flags = mode == LookMode::ReadWrite  ? SQLITE_OPEN_READWRITE
                      : mode == LookMode::AsItLies ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                                   : SQLITE_OPEN_READONLY;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, g_busyTimeout.load());
    bool ok = false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        ok = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") == 0;
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return ok;
}

int Engine::LockFailures() {
    return g_lockFailures.load();
}

void Engine::SetGrowthLimit(int pages) {
    g_growthLimit = pages;
}

void Engine::SetRoomForSharedMode(qint64 bytes) {
    g_roomForSharedMode = bytes;
}

void Engine::SetBusyTimeout(int milliseconds) {
    g_busyTimeout = std::max(0, milliseconds);
}

int Engine::BusyTimeout() {
    return g_busyTimeout.load();
}

} // namespace db
