#pragma once
// The Jet-like engine over SQLite: a book is one SQLite file. Engine opens, creates, repairs,
// compacts and copies books; Database is one connection to a book.
//
// A Database is a shared handle: copies refer to the same connection, and Close() closes it for
// every copy (a result set or handle used afterwards throws err::ObjectClosed). Each
// OpenDatabase() makes a connection of its own; connections use WAL with synchronous=NORMAL and a
// busy timeout, so several of them work on one book together. When the last connection to a book
// closes, the book is checkpointed into one self-contained file.
//
// SQL is the program's Jet dialect, translated by SqlTranslator (dates #m/d/yyyy#, True/False,
// '*' and '?' in LIKE, DELETE * FROM, '&', the table name to, Expr1000 for unnamed aggregates).
// Text compares, sorts and matches LIKE without regard to case, Finnish letters included, and
// sorts å, ä, ö after z.

#include "db/errors.h"
#include "db/recordset.h"
#include "db/salvage_report.h"
#include "db/schema.h"
#include "db/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {

// Execute options: accepted and needing no action here (each statement is atomic on its own).
// Their own type, so that `Execute(sql, {key})` binds the key instead of taking it for options.
enum class ExecuteOptions : int { None = 0, Inconsistent = 16, FailOnError = 128 };
constexpr ExecuteOptions operator|(ExecuteOptions a, ExecuteOptions b) {
    return static_cast<ExecuteOptions>(static_cast<int>(a) | static_cast<int>(b));
}
inline constexpr ExecuteOptions Inconsistent = ExecuteOptions::Inconsistent;
inline constexpr ExecuteOptions FailOnError = ExecuteOptions::FailOnError;

struct OpenOptions {
    bool readOnly = false;
    // A quick integrity check on open, so that a damaged book fails to open with err::Damaged
    // (as Jet refused a damaged file) instead of failing later in the middle of some work.
    bool checkIntegrity = true;
    // Tables a file must have to count as a book of the program. A file lacking one of them fails
    // with err::NotABook before anything is written to it (no journal mode, no index, no side file).
    QStringList requiredTables;
    // The open writes nothing (neither the shared journal mode nor the layer's indexes) until
    // Database::CompleteOpen(), so that a caller whose first change may fail (the schema upgrade)
    // leaves the book's bytes exactly as they were when it does.
    bool holdWrites = false;
};

class Database {
public:
    Database(); // not open
    bool IsOpen() const;
    QString Name() const; // the path it was opened with
    bool IsReadOnly() const;
    // What an open with holdWrites left out: the layer's indexes and the shared journal mode, each
    // only when missing. Failures as OpenDatabase's (err::FileInUse, err::DiskFull, ...); a book
    // whose switch to the shared mode failed is left in its old mode.
    void CompleteOpen();
    // Closes the connection for every copy of this handle; never throws.
    void Close();

    // One action statement (UPDATE, DELETE, INSERT, DDL). A second statement in the text throws
    // err::TrailingText before anything runs. Returns the number of rows changed.
    int Execute(const QString& sql, ExecuteOptions options = ExecuteOptions::None);
    int Execute(const QString& sql, const Params& params, ExecuteOptions options = ExecuteOptions::None);
    int RecordsAffected() const; // of the last Execute

    // SQL text, or a bare table or stored-query name (all of its rows).
    Recordset OpenRecordset(const QString& sqlOrName, RecordsetType type = RecordsetType::Default,
                            const Params& params = {});

    // Table definitions (the layer's own tables and SQLite's are not shown).
    QList<TableDef> TableDefs() const;
    TableDef TableDefNamed(const QString& name) const; // err::ItemNotFound when missing
    bool HasTable(const QString& name) const;
    TableDef CreateTableDef(const QString& name) const; // detached
    // CREATE TABLE from the definition's fields and indexes; err::ObjectExists when taken.
    void AppendTableDef(const TableDef& table);
    void DeleteTableDef(const QString& name);
    // Definitions are read from the book at every call, so this only exists for callers that
    // refresh as Jet needed; it does nothing.
    void RefreshTableDefs();

    // Stored queries: SQLite views of the translated text, the Jet text kept beside them.
    QList<QueryDef> QueryDefs() const;
    QueryDef QueryDefNamed(const QString& name) const; // err::ItemNotFound when missing
    QueryDef CreateQueryDef(const QString& name, const QString& jetSql);
    void DeleteQueryDef(const QString& name);

    // A consistent copy of the book as this connection sees it (SQLite's backup API), taken while
    // other connections stay open. The copy is written beside the target and put in its place by
    // Engine::PutBookInPlace, with the book's read and write permission bits; an existing target
    // throws err::AlreadyExists unless replaceExisting is true.
    void CopyTo(const QString& targetPath, bool replaceExisting = false) const;

private:
    friend class Engine;
    friend class Recordset;
    friend class Transaction;
    friend class TableDef;
    friend class FieldDef;
    explicit Database(std::shared_ptr<detail::Connection> connection);
    // The CREATE TABLE statement of a detached definition; its indexes other than the primary
    // key go to otherIndexes.
    static QString createTableSql(const TableDef& table, QList<IndexDef>* otherIndexes);
    std::shared_ptr<detail::Connection> d;
};

// Tables that a salvage can do without when their stored definition no longer reads, because the
// program makes them again: each such table is left out of the salvaged book, or made in it empty
// from the definition given (a detached TableDef of the same name). When the schema itself did not
// read in full, each of these tables that it lacks may have been lost with its entry, and is left
// out or made empty the same way. Either way the table is told in unreadDefinitions. Names compare
// without regard to case. The layer's own table is left out as it makes it again itself. Any other
// table whose definition does not read fails the salvage.
struct SalvageOptions {
    QStringList leftOut;
    QList<TableDef> madeEmpty;
};

class Engine {
public:
    // Opens a book, shared, for reading and writing (read-only when the file is write-protected,
    // that is has no write permission bit, even for a user the system lets write anyway, or
    // readOnly is asked). A book the user may not write gets no side files: when it has no
    // write-ahead log to read, it is read as it lies on disk. Failures: err::FileNotFound (also an empty
    // path), err::PathNotFound, err::FileInUse (locked past the busy timeout), err::NoPermission,
    // err::DiskError, err::NotABook for an intact file without options.requiredTables, err::DiskFull for a
    // full disk, and err::Damaged only for a file that is no SQLite book (text, empty file, wrong header) or
    // whose integrity check fails. On a writable book the layer's indexes on the columns the program joins
    // and filters by are created when missing (all in one transaction; another program's lock on the book
    // then fails the open with err::FileInUse), and the shared journal mode is set when the book is not in it
    // yet: a book that has both is only read.
    static Database OpenDatabase(const QString& path, const OpenOptions& options = {});
    // A new empty book; err::AlreadyExists when the file exists.
    static Database CreateDatabase(const QString& path);

    // Repairs a damaged book at path: every readable row of every table is salvaged into a fresh
    // file that takes the path, with the schema, indexes, stored queries and properties. The
    // damaged original is kept, renamed to "<path>.vioittunut" (a number added when that is
    // taken), and that name is returned. A book that passes the integrity check is left as it is
    // and an empty text returned. Nothing readable (no SQLite book at all) throws err::Damaged
    // and leaves the file untouched.
    static QString RepairDatabase(const QString& path);
    // Salvages into targetPath, which must not exist; the source is only read (a book with a log
    // or a journal through a copy of it, in the temporary folder or beside the book). Tells, table
    // by table, what could not be brought over. Every table of the source is made in the target
    // (but those that options let go, whose stored definition does not read), and every write to
    // the target must succeed: otherwise (a table that cannot be made, a full disk) it throws and
    // removes the target, so no salvage leaves a copy short of a table or of rows it read.
    static SalvageReport SalvageDatabase(const QString& sourcePath, const QString& targetPath,
                                         const SalvageOptions& options = {});
    // How many seeks a salvage may spend on one table finding where its rows read again past
    // damage (default 20000); past it the rest of the table counts as unread. For tests.
    static void SetSalvageProbeLimit(int probes);
    // Compacts sourcePath into targetPath with VACUUM INTO, through a file beside the target that
    // Engine::PutBookInPlace puts in place, with the source's read and write permission bits;
    // targetPath must not exist (err::AlreadyExists).
    static void CompactDatabase(const QString& sourcePath, const QString& targetPath);
    // A consistent copy of a book file, as Database::CopyTo.
    static void CopyDatabase(const QString& sourcePath, const QString& targetPath,
                             bool replaceExisting = false);
    // Puts the book at sourcePath in place of targetPath as the check reads it: with the committed
    // changes of its log. The source is only read (its file and log stay byte for byte; the log's
    // index may be made or rebuilt). A copy as CopyDatabase makes one: made whole beside the target
    // first, so a failure there (a full disk) leaves the target and its side files as they were,
    // then put in place by PutBookInPlace. A source that is the target itself is left as it is. An
    // existing target throws err::AlreadyExists unless replaceExisting; a target that a connection
    // has open throws err::FileInUse.
    static void RestoreDatabase(const QString& sourcePath, const QString& targetPath,
                                bool replaceExisting = false);
    // Gives the complete book file at madePath (beside the target) the name targetPath in one
    // rename, after writing it to the disk; every road that writes a book under a name ends here.
    // The log, the log's index and a journal beside the name belong to the file that had it, or to
    // none: they are set aside before the rename and removed after it, so that the name is read as
    // exactly the file made; when the rename fails they are put back and madePath stays. A target
    // that a connection has open is not replaced (err::FileInUse), nor an existing one without
    // replaceExisting (err::AlreadyExists); err::PathNotFound for a missing folder, otherwise
    // err::DiskFull, err::NoPermission or err::DiskError.
    static void PutBookInPlace(const QString& madePath, const QString& targetPath, bool replaceExisting);
    // True when the file is an SQLite book whose integrity check passes.
    static bool CheckIntegrity(const QString& path);

    // How many times a statement of this process gave up waiting for another connection's lock
    // (each one such failure waited out the busy timeout once).
    static int LockFailures();
    // Every connection opened afterwards may let its book grow by at most this many pages and
    // then fails its writes as on a full disk (err::DiskFull); negative: no limit. For tests.
    static void SetGrowthLimit(int pages);
    // The free room a book's disk must have before a book is switched to the shared journal mode
    // (default 1 MiB); a book on a fuller disk stays in its old mode. For tests.
    static void SetRoomForSharedMode(qint64 bytes);

    // How long a connection waits for another's lock before failing (default 5000 ms).
    static void SetBusyTimeout(int milliseconds);
    static int BusyTimeout();
};

} // namespace db
