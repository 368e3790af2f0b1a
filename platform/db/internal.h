#pragma once
// Internals of the database layer shared by its source files.

#include "db/database.h"
#include "db/sqltranslator.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace db::detail {

// Dates as stored: 'YYYY-MM-DD', with ' HH:MM:SS' only when a time is set.
QString dateToStorage(QDate date);
QString dateTimeToStorage(const QDateTime& dateTime);
// A Date or DateTime value from stored text, Null when the text is no date.
Value dateFromStorage(const QString& text);
QString doubleToText(double value);

// Case-blind Finnish text order: case folded, accented letters with their base letter (ü with
// y), å ä ö after z; texts equal only when their case-folded forms are equal.
int compareText(const char* a, int aLen, const char* b, int bLen);
// SQL LIKE with % and _ (and an optional escape character), case-blind as compareText.
bool likeMatch(const char* pattern, int patternLen, const char* text, int textLen, uint32_t escape);
inline constexpr const char* CollationName = "JETTEXT";

// The Jet type of a declared column type.
struct DeclaredType {
    DataType type = DataType::Text;
    int size = 0;
    bool known = false;
};
DeclaredType parseDeclaredType(const QString& declared);
QString storageDeclaration(DataType type, int size);

// Translation with the names of the book's columns that hold no text (lower case), so that
// ORDER BY on a number column keeps using its index and only text gets the case-blind collation.
Translation translate(const QString& jetSql, const QList<bool>& textParameters,
                      const QSet<QString>* numberColumns);
// A Jet criteria expression as an SQLite expression where every field name of the result set is
// replaced by a '?' parameter; fieldOfParameter gives the field index of each parameter.
QString translateCriteria(const QString& criteria, const std::function<int(const QString&)>& fieldIndex,
                          std::vector<int>& fieldOfParameter);
QString quoteIdentifier(const QString& name);

// A column of a table as PRAGMA table_info tells it.
struct TableColumn {
    QString name;
    DeclaredType type;
    Value defaultValue;
    bool primaryKey = false;
};

struct TableColumns {
    std::vector<TableColumn> columns;
    QString counter; // the INTEGER PRIMARY KEY column, empty when none
};

struct RecordsetImpl;
struct RecordsetPlan;
// Lets go of a result set's statement when its connection closes.
void detachRecordset(RecordsetImpl* rs) noexcept;
// Reads the rest of a result set's query, so that another statement can run.
void settleRecordset(RecordsetImpl* rs);

struct CachedStatement {
    std::string sql;
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
    bool orphaned = false; // its connection closed while it was in use
};

// A prepared statement that is reset (cached) or finalized when released.
class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    explicit Statement(CachedStatement* cached) : m_stmt(cached->stmt), m_cached(cached) {}
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { release(); }
    sqlite3_stmt* get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    void release() noexcept;

private:
    sqlite3_stmt* m_stmt = nullptr;
    CachedStatement* m_cached = nullptr;
};

struct Connection {
    sqlite3* db = nullptr;
    QString path;
    bool readOnly = false;
    int recordsAffected = 0;
    QString fileKey;          // identifies the file across connections (device and inode)
    int transactionDepth = 0; // open db::Transaction objects on this connection
    bool writesHeld = false;  // opened with holdWrites and not completed yet
    std::vector<std::unique_ptr<CachedStatement>> cache; // most recently used last
    QHash<QString, Translation> translations;
    std::set<RecordsetImpl*> recordsets;
    std::set<RecordsetImpl*> streaming; // result sets in the middle of reading their query
    QSet<QString> numberColumns;        // lower-case names of columns that hold no text in any table
    int numberColumnsSchemaVersion = -1;
    QHash<QString, std::shared_ptr<const TableColumns>> tableColumnCache; // by lower-case table name
    int tableColumnCacheVersion = -1;
    std::shared_ptr<const TableColumns> tableColumns(const QString& table);
    // How each SQL text opens as a result set (translation, table, columns), by schema version.
    QHash<QString, std::shared_ptr<RecordsetPlan>> plans;
    int plansVersion = -1;

    ~Connection();
    bool isOpen() const { return db != nullptr; }
    void close() noexcept;
    void ensureOpen() const;
    // Lets every result set that is still reading its query finish it first.
    void settle();

    // Throws the DbError for a failed SQLite call.
    [[noreturn]] void fail(int rc, const QString& sql) const;
    Statement prepare(const QString& sqliteSql, bool cache = true);
    void bind(sqlite3_stmt* stmt, const Params& params, const QString& sql) const;
    // Runs a statement to its end, returns changed rows.
    int run(const QString& sqliteSql, const Params& params = {});
    void exec(const QString& sqliteSql); // several statements, no parameters
    const Translation& translation(const QString& jetSql, const Params& params);
    const QSet<QString>& currentNumberColumns();
    int schemaVersion();
    bool tableExists(const QString& name);
    QString tableName(const QString& name); // stored spelling, empty when none
    void ensureProperties();                // the side table
};

// Counts the connection as open on the file (sets its fileKey); the last one closed drops the
// file's counter reservations.
void registerConnection(Connection& c, const QString& fileKey);
void unregisterConnection(Connection& c) noexcept;
// Whether a connection of this process has the file open.
bool openInThisProcess(const QString& fileKey);

// The process-wide record of which connection holds an open transaction on which book.
void forgetTransaction(Connection& c) noexcept;
// True when another connection of this process holds an open transaction on c's book.
bool anotherConnectionHolds(const Connection& c);

void bindValue(sqlite3_stmt* stmt, int index, const Value& value);
// A stored value as SQLite hands it out (text points into the statement or a row store).
struct RawCell {
    int storage = SQLITE_NULL;
    qint64 i = 0;
    double r = 0;
    const char* text = nullptr;
    int len = 0;
};
RawCell rawCell(sqlite3_stmt* stmt, int column);
// The cell an amount is bound as: whole amounts an INTEGER, others the REAL of ticks / 10000.
RawCell boundCurrency(Currency amount);
// A stored value as a Value of the given Jet type (unknown: by storage class).
Value rawValue(const RawCell& cell, const DeclaredType& type);
// True when rawValue gives a TEXT or BLOB cell of the type as QString::fromUtf8 of its bytes.
bool storedTextIsText(const DeclaredType& type);
Value columnValue(sqlite3_stmt* stmt, int column, const DeclaredType& type);
// Converts a value for storage in a field of a type; throws the layer's errors when it does not fit.
Value toFieldType(const Value& value, const DeclaredType& type, const QString& fieldName);
int jetNumber(int sqliteCode, const char* message);
// The Finnish description of a failure SQLite reported.
QString engineText(int sqliteCode, const char* message);

// Counts a failure that gave up waiting for another connection's lock.
void noteFailure(int sqliteCode) noexcept;
// True for a write that failed for want of space (SQLite's own limit or the disk's).
bool diskFull(int sqliteCode, sqlite3* db);

void registerFunctions(sqlite3* db);
// On opening a writable book: the missing layer indexes in a transaction of their own.
void createLayerIndexes(Connection& c);
// The missing layer indexes inside the caller's work (a field just added may be one of them).
void createMissingLayerIndexes(Connection& c);
// Opens a raw SQLite connection with the layer's functions (through uri when given); throws the
// open errors.
sqlite3* openRaw(const QString& path, int flags, const QString& uri = {});
QString fileKeyOf(const QString& path);

// A copy of a book and its log or journal, in a folder of its own that goes with the object: a
// book that may be damaged is read, and a crash's journal rolled back, in such a copy, so that the
// book and its side files stay as they were.
class BookCopy {
public:
    // Where a copy is made: the temporary folder first, beside the book when the temporary folder
    // cannot hold it.
    enum class Place { Temporary, BesideTheBook };
    static constexpr Place Places[] = {Place::Temporary, Place::BesideTheBook};
    // Copies the book at path, with its "-wal" and "-journal" when they exist. Throws the cause
    // (err::DiskFull, err::NoPermission or err::DiskError, naming the book) when the place cannot
    // hold the copy; nothing is left there then.
    BookCopy(const QString& path, Place place);
    ~BookCopy();
    BookCopy(const BookCopy&) = delete;
    BookCopy& operator=(const BookCopy&) = delete;
    QString path() const { return m_path; }

private:
    QString m_folder;
    QString m_path;
};
// The copy in the first place that can hold it; the last place's cause when none can.
std::unique_ptr<BookCopy> copyOfBook(const QString& path);

// A file written in place of a book or as its copy takes the read and write permission bits of
// the file it stands for: a private book gives a private copy. Never the execute bits, which a
// file on a stick's file system may carry.
void takePermissionsOf(const QString& original, const QString& copy);

// The limit Engine::SetGrowthLimit set for connections opened now; negative when none.
int growthLimit();

// Counter keys handed out at AddNew: reserved in the book (its sqlite_sequence moved on), so that
// no connection of any process gets one twice, and kept in this process's memory as well.
qint64 reserveCounter(Connection& c, const QString& table);
void releaseCounter(Connection& c, const QString& table, qint64 key);

} // namespace db::detail
