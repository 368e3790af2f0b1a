#pragma once
// The one error type of the database layer. Callers tell failures apart by number, as they did
// with the Jet engine, so the numbers follow Jet's where Jet had one for the same failure.

#include <QString>
#include <stdexcept>

namespace db {

namespace err {
// Opening a book.
inline constexpr int FileNotFound = 3024;  // the file does not exist (also an empty path)
inline constexpr int PathNotFound = 3044;  // the folder of the file does not exist
inline constexpr int FileInUse = 3045;     // another connection holds the book locked
inline constexpr int NoPermission = 3051;  // the file or its folder may not be read or written
inline constexpr int DiskError = 3043;     // the operating system failed to read or write
inline constexpr int Damaged = 3343;       // not a book, or a book whose integrity check fails
inline constexpr int NotABook = 3049;      // an intact database that lacks the tables asked for
inline constexpr int DiskFull = 3026;      // no space left for the write
inline constexpr int AlreadyExists = 3204; // the target of a compaction, copy or creation exists

// Statements and result sets.
inline constexpr int ReadOnly = 3027;          // the book, or the result set, cannot be updated
inline constexpr int Locked = 3260;            // a write waited for a lock past the busy timeout
inline constexpr int NoCurrentRecord = 3021;   // BOF/EOF, or a move in an empty result set
inline constexpr int UpdateWithoutEdit = 3020; // Update or CancelUpdate without AddNew or Edit
inline constexpr int RecordDeleted = 3167;     // the current row was deleted
inline constexpr int DuplicateKey = 3022;      // a key or unique index would hold a value twice
inline constexpr int NullNotAllowed = 3314;    // a required (NOT NULL) field got Null
inline constexpr int FieldTooSmall = 3163;     // a text longer than the field's size
inline constexpr int TypeMismatch = 3464;      // a value that the field's type cannot hold
inline constexpr int NoSuchTable = 3078;       // a table or query named in SQL does not exist
inline constexpr int NoSuchColumn = 3061;      // a name in SQL is no field ("too few parameters")
inline constexpr int SyntaxError = 3075;       // SQL the engine or the translator cannot read
inline constexpr int TrailingText = 3142;      // more than one statement in one Execute
inline constexpr int SelectInExecute = 3065;   // Execute given a SELECT
inline constexpr int InvalidBookmark = 3159;   // a bookmark of another result set or a stale one
inline constexpr int ObjectClosed = 3420;      // the database or result set is closed
inline constexpr int General = 3000;           // any other engine failure (message tells more)

// Definitions.
inline constexpr int ItemNotFound = 3265;     // no table, field, index or query of that name
inline constexpr int ObjectExists = 3010;     // a table, field, index or query of that name exists
inline constexpr int PropertyNotFound = 3270; // the field has no property of that name
inline constexpr int InvalidOperation = 3219; // e.g. changing a field's type after it is appended
inline constexpr int PrimaryKeyExists = 3283; // a second primary key for one table

// Values, numbered as the run-time errors of the language the program was written in.
inline constexpr int Overflow = 6;       // Currency or whole number out of range
inline constexpr int ValueMismatch = 13; // a value that does not convert (text that is no number)
inline constexpr int InvalidNull = 94;   // a typed read of Null
} // namespace err

// Carries the Jet-like number, the SQLite result code (0 when SQLite was not involved), the
// message and the SQL text in effect (empty when none), with the statement SQLite ran for it when
// that differs. The message and what() ("<number>: <message>") are texts a user may be shown, so
// they never hold SQL; the statements are for the log (details()).
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& message, const QString& sql = {}, int sqliteCode = 0,
            const QString& engineSql = {});

    int number() const noexcept { return m_number; }
    int sqliteCode() const noexcept { return m_sqliteCode; }
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    QString engineSql() const { return m_engineSql; }
    // what() and the statements, for the log.
    QString details() const;

private:
    int m_number;
    int m_sqliteCode;
    QString m_message;
    QString m_sql;
    QString m_engineSql;
};

} // namespace db
