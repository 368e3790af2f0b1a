// One connection to a book: statements, their cache, translations and error reporting.
#include "db/errors.h"
#include "internal.h"

#include <QMutex>
#include <QMutexLocker>

namespace db::detail {

namespace {
// Limit for the statement cache. When it is reached, prepare() evicts the least recently used free
// entry; if every entry is in use, nothing is evicted and the cache grows past it.
constexpr size_t MaxCachedStatements = 64;
// Limit for cached translations. Once reached, translation() empties the whole hash rather than
// evicting one entry.
constexpr int MaxCachedTranslations = 512;
} // namespace

// Takes over both pointers and nulls them in the source, so only the new Statement ever resets or
// finalizes the statement.
Statement::Statement(Statement&& other) noexcept : m_stmt(other.m_stmt), m_cached(other.m_cached) {
    other.m_stmt = nullptr;
    other.m_cached = nullptr;
}

// Releases what this Statement held before taking over, so a cached statement it had goes back to
// the cache instead of staying marked in use.
Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        release();
        m_stmt = other.m_stmt;
        m_cached = other.m_cached;
        other.m_stmt = nullptr;
        other.m_cached = nullptr;
    }
    return *this;
}

// Ends this Statement's hold in one of three ways. An uncached statement is finalized. A cached
// one is reset, its bindings cleared and marked free for prepare() to hand out again. A cached one
// orphaned by close() is finalized and its CachedStatement deleted, since the cache no longer owns
// it.
void Statement::release() noexcept {
    if (!m_stmt) {
        return;
    }
    if (m_cached) {
        if (m_cached->orphaned) {
            sqlite3_finalize(m_stmt);
            delete m_cached;
        } else {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
            m_cached->inUse = false;
        }
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
    m_cached = nullptr;
}

Connection::~Connection() {
    close();
}

void Connection::close() noexcept {
    // A second close() returns here at once, so closing twice is harmless.
    if (!db) {
        return;
    }
    // Iterates over a copy, so detachRecordset may change recordsets without invalidating the
    // loop.
    for (RecordsetImpl* rs : std::set<RecordsetImpl*>(recordsets)) {
        detachRecordset(rs);
    }
    recordsets.clear();
    streaming.clear();
    // Statements still held by a Statement cannot be finalized here. They are marked orphaned, and
    // the unique_ptr gives up ownership so that clearing the cache does not delete them. Free
    // entries are finalized here and then freed by cache.clear().
    for (auto& entry : cache) {
        if (entry->inUse) {
            entry->orphaned = true;
            entry.release(); // the Statement holding it finalizes and frees it
        } else {
            sqlite3_finalize(entry->stmt);
        }
    }
    cache.clear();
    translations.clear();
    if (transactionDepth > 0) {
        forgetTransaction(*this); // SQLite rolls the open transaction back on close
        transactionDepth = 0;
    }
    unregisterConnection(*this);
    // The last connection to a book checkpoints the WAL into the file and removes it.
    sqlite3_close_v2(db);
    db = nullptr;
}

void Connection::settle() {
    // The loop ends only once settleRecordset has taken each recordset out of streaming.
    while (!streaming.empty()) {
        settleRecordset(*streaming.begin());
    }
}

void Connection::ensureOpen() const {
    if (!db) {
        throw DbError(err::ObjectClosed, QStringLiteral("Tietokanta on suljettu"));
    }
}

void Connection::fail(int rc, const QString& sql) const {
    // With the connection closed there is no handle to ask, so the text comes from the code alone.
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    // The handle's extended code is used only when its primary code, the low byte, matches rc.
    // Example: rc 19 with extended 2067 gives 2067, while rc 5 with extended 2067 keeps 5.
    const int code = (extended & 0xFF) == (rc & 0xFF) ? extended : rc;
    noteFailure(code);
    // Whatever diskFull recognises as a full disk is reported as DiskFull with the SQLITE_FULL
    // text, ahead of the general mapping.
    if (db && diskFull(code, db)) {
        throw DbError(err::DiskFull, engineText(SQLITE_FULL, message), sql, code);
    }
    throw DbError(jetNumber(code, message), engineText(code, message), sql, code);
}

// When useCache is set, a free cached statement with the same UTF-8 text is reused. Both hits and
// new entries move to the back of cache, so the vector runs from least to most recently used.
Statement Connection::prepare(const QString& sqliteSql, bool useCache) {
    ensureOpen();
    settle();
    const QByteArray utf8 = sqliteSql.toUtf8();
    if (useCache) {
        // Searches from the back, so the most recently used match is found first. Entries in use
        // are skipped, so the same SQL prepared twice at once gets a second statement.
        for (size_t i = cache.size(); i-- > 0;) {
            auto& entry = cache[i];
            if (!entry->inUse && entry->sql.size() == size_t(utf8.size()) &&
                entry->sql.compare(0, entry->sql.size(), utf8.constData(), size_t(utf8.size())) == 0) {
                std::unique_ptr<CachedStatement> hit = std::move(entry);
                cache.erase(cache.begin() + long(i));
                hit->inUse = true;
                CachedStatement* raw = hit.get();
                cache.push_back(std::move(hit));
                return Statement(raw);
            }
        }
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused.
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()),
                                      useCache ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
    if (rc != SQLITE_OK) {
        // sqlite3_finalize accepts a null statement, so this is harmless when preparation produced
        // none.
        sqlite3_finalize(stmt);
        fail(rc, sqliteSql);
    }
    // SQL that is empty, or only whitespace or comments, prepares with SQLITE_OK but no statement.
    if (!stmt) {
        throw DbError(err::SyntaxError, QStringLiteral("Tyhjä SQL-lause"), sqliteSql);
    }
    if (!useCache) {
        return Statement(stmt);
    }
    // Evicts the first free entry from the front, which is the least recently used. Erasing the
    // unique_ptr deletes the CachedStatement after its statement is finalized.
    if (cache.size() >= MaxCachedStatements) {
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (!(*it)->inUse) {
                sqlite3_finalize((*it)->stmt);
                cache.erase(it);
                break;
            }
        }
    }
    auto entry = std::make_unique<CachedStatement>();
    entry->sql.assign(utf8.constData(), size_t(utf8.size()));
    entry->stmt = stmt;
    entry->inUse = true;
    CachedStatement* raw = entry.get();
    cache.push_back(std::move(entry));
    return Statement(raw);
}

// The SQL must have exactly as many placeholders as there are parameters. SQLite numbers
// parameters from 1, hence i + 1.
void Connection::bind(sqlite3_stmt* stmt, const Params& params, const QString& sql) const {
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size()) {
        throw DbError(err::NoSuchColumn,
                      QStringLiteral("Väärä määrä parametreja: odotettiin %1, annettiin %2")
                          .arg(expected)
                          .arg(params.size()),
                      sql);
    }
    for (int i = 0; i < params.size(); ++i) {
        bindValue(stmt, i + 1, params[i]);
    }
}

// Runs one statement to completion and discards any rows. The result is sqlite3_changes: the rows
// changed by the connection's most recent INSERT, UPDATE or DELETE.
int Connection::run(const QString& sqliteSql, const Params& params) {
    Statement st = prepare(sqliteSql);
    bind(st.get(), params, sqliteSql);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        fail(rc, sqliteSql);
    }
    return sqlite3_changes(db);
}

// Uses sqlite3_exec so the text may hold several statements, and nothing is cached. SQLite's
// message is freed at once because fail() reads the text from the handle instead.
void Connection::exec(const QString& sqliteSql) {
    ensureOpen();
    settle();
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sqliteSql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
        fail(rc, sqliteSql);
    }
}

// schema_version changes with every schema change, so it serves as the key for the number-column
// cache.
int Connection::schemaVersion() {
    Statement st = prepare(QStringLiteral("PRAGMA schema_version"));
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) {
        fail(rc, QStringLiteral("PRAGMA schema_version"));
    }
    return sqlite3_column_int(st.get(), 0);
}

// Returns the lower-cased column names declared with a known non-text type, gathered over all
// tables. The set is rebuilt only when schema_version has moved since the last build.
const QSet<QString>& Connection::currentNumberColumns() {
    const int version = schemaVersion();
    if (version == numberColumnsSchemaVersion) {
        return numberColumns;
    }
    numberColumns.clear();
    // Translations were made against the old column set, so they are dropped along with it.
    translations.clear();
    QSet<QString> text;
    Statement tables = prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    QStringList names;
    while (sqlite3_step(tables.get()) == SQLITE_ROW) {
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0)));
    }
    tables.release();
    for (const QString& table : names) {
        // Not cached: each table gives different SQL, which would only push other entries out of
        // the cache.
        Statement info = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)), false);
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            const QString column =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)))
                    .toLower();
            const DeclaredType type = parseDeclaredType(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2))));
            // A name counts as a number column only if no table declares it text, memo or unknown,
            // whatever the table order. Example: amount as CURRENCY in one table and TEXT in
            // another ends up in text, not numberColumns.
            if (!type.known || type.type == DataType::Text || type.type == DataType::Memo) {
                text.insert(column);
                numberColumns.remove(column);
            } else if (!text.contains(column)) {
                numberColumns.insert(column);
            }
        }
    }
    numberColumnsSchemaVersion = version;
    return numberColumns;
}

// Returns the translation of jetSql, cached per SQL text and per pattern of text versus non-text
// parameters, since the translation depends on both and on the number columns.
const Translation& Connection::translation(const QString& jetSql, const Params& params) {
    QList<bool> textParameters;
    QString key = jetSql;
    // A NUL separates the SQL from the parameter marks. Example: a Text parameter followed by an
    // Integer appends NUL, then "t-".
    key += QChar(0);
    for (const Value& p : params) {
        const bool text = p.kind() == Value::Kind::Text;
        textParameters << text;
        key += text ? QLatin1Char('t') : QLatin1Char('-');
    }
    // Fetched before the lookup because a schema change clears translations here, so a stale entry
    // is never found.
    const QSet<QString>& numbers = currentNumberColumns();
    auto it = translations.constFind(key);
    if (it != translations.constEnd()) {
        // The reference points into translations and stays valid only until that hash next
        // changes.
        return *it;
    }
    if (translations.size() >= MaxCachedTranslations) {
        translations.clear();
    }
    return *translations.insert(key, translate(jetSql, textParameters, &numbers));
}

// Looks a table up case-insensitively and returns its name as stored, or an empty string when
// there is none.
QString Connection::tableName(const QString& name) {
    Statement st = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? "
                                          "COLLATE NOCASE"));
    bindValue(st.get(), 1, Value(name));
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    }
    // A schema that could not be read (a lock, a full disk) is no missing table.
    if (rc != SQLITE_DONE) {
        fail(rc, QStringLiteral("sqlite_master"));
    }
    return {};
}

bool Connection::tableExists(const QString& name) {
    return !tableName(name).isEmpty();
}

void Connection::ensureProperties() {
    // Checking first skips the exec, and with it settle(), whenever the table is already there.
    if (tableExists(QStringLiteral("kontava_properties"))) {
        return;
    }
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS kontava_properties ("
                        "object TEXT NOT NULL COLLATE NOCASE, "
                        "field TEXT NOT NULL DEFAULT '' COLLATE NOCASE, "
                        "name TEXT NOT NULL COLLATE NOCASE, "
                        "value, "
                        "PRIMARY KEY (object, field, name))"));
}

namespace {

// These live until the process ends (never destroyed): a book held open by a static of the
// program is closed by that static's destructor, which may run after statics made later.
QMutex& reservationMutex() {
    static auto* m = new QMutex;
    return *m;
}

QHash<QString, qint64>& reservations() {
    static auto* r = new QHash<QString, qint64>;
    return *r;
}

// Open connections by file key. A key (device and inode) can come back for another file once a
// book is deleted, so reservations live only while some connection holds the book open.
QHash<QString, int>& openConnections() {
    static auto* n = new QHash<QString, int>;
    return *n;
}

} // namespace

// Counts open connections per fileKey. Each call is matched by one unregisterConnection, which
// close() makes.
void registerConnection(Connection& c, const QString& fileKey) {
    QMutexLocker lock(&reservationMutex());
    c.fileKey = fileKey;
    ++openConnections()[fileKey];
}

bool openInThisProcess(const QString& fileKey) {
    QMutexLocker lock(&reservationMutex());
    return openConnections().value(fileKey) > 0;
}

void unregisterConnection(Connection& c) noexcept {
    // A connection never registered has an empty fileKey and was never counted.
    if (c.fileKey.isEmpty()) {
        return;
    }
    QMutexLocker lock(&reservationMutex());
    auto it = openConnections().find(c.fileKey);
    // When the last connection to the file goes, every reservation whose key starts with fileKey
    // and a newline is dropped, which clears the counters of all that file's tables.
    if (it != openConnections().end() && --it.value() <= 0) {
        openConnections().erase(it);
        const QString prefix = c.fileKey + QLatin1Char('\n');
        for (auto r = reservations().begin(); r != reservations().end();) {
            r = r.key().startsWith(prefix) ? reservations().erase(r) : std::next(r);
        }
    }
}

namespace {

// True only when the table's stored CREATE TABLE text contains AUTOINCREMENT in any case; false
// when the table is missing.
bool isAutoIncrement(Connection& c, const QString& table) {
    Statement st = c.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? "
                                            "COLLATE NOCASE"));
    bindValue(st.get(), 1, Value(table));
    return sqlite3_step(st.get()) == SQLITE_ROW &&
           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)))
               .contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
}

} // namespace

// Hands out the next counter key for table: one above the larger of the book's largest key and
// this process's last reservation for that table.
qint64 reserveCounter(Connection& c, const QString& table) {
    // The largest key ever handed out: the AUTOINCREMENT sequence or the largest rowid.
    const QString quoted = quoteIdentifier(table);
    const bool hasSequence = c.tableExists(QStringLiteral("sqlite_sequence"));
    const QString sql =
        hasSequence
            ? QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE "
                             "NOCASE), 0), coalesce((SELECT max(rowid) FROM %1), 0))")
                  .arg(quoted)
            : QStringLiteral("SELECT coalesce(max(rowid), 0) FROM %1").arg(quoted);
    // A counter table's key is reserved in the book itself, by moving its sequence on in a write
    // of its own (or in the caller's transaction), so that no connection of any process gets it
    // again. Where this process cannot write now (another of its connections holds the book in a
    // transaction), the reservation in memory below still keeps the key unique in this process.
    const bool inTransaction = c.transactionDepth > 0 || !sqlite3_get_autocommit(c.db);
    // The book is written only when there is a sequence table, the book is writable and the table
    // is AUTOINCREMENT. A transaction must also be open already, or no other connection may be
    // holding the book.
    const bool inBook = hasSequence && !c.readOnly && (inTransaction || !anotherConnectionHolds(c)) &&
                        isAutoIncrement(c, table);
    // own is set when this call must wrap the write in a transaction of its own. BEGIN IMMEDIATE
    // takes the write lock before the read, so no other writer can move the sequence between the
    // read and the update.
    const bool own = inBook && !inTransaction;
    if (own) {
        c.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    try {
        qint64 largest = 0;
        {
            // This scope ends the statement before the update and the COMMIT.
            Statement st = c.prepare(sql);
            if (hasSequence) {
                bindValue(st.get(), 1, Value(table));
            }
            const int rc = sqlite3_step(st.get());
            if (rc != SQLITE_ROW) {
                c.fail(rc, sql);
            }
            largest = sqlite3_column_int64(st.get(), 0);
        }
        qint64 next = 0;
        {
            QMutexLocker lock(&reservationMutex());
            const QString key = c.fileKey + QLatin1Char('\n') + table.toLower();
            // Example: a sequence of 41, a largest rowid of 40 and a reservation of 43 give next =
            // 44, which becomes the new reservation.
            next = std::max(largest, reservations().value(key, 0)) + 1;
            reservations().insert(key, next);
        }
        if (inBook) {
            // The stored spelling is used because the UPDATE matches sqlite_sequence names with a
            // plain =, which is case-sensitive.
            const QString stored = c.tableName(table);
            // sqlite_sequence has no row for a table until a row has been inserted there, so an
            // UPDATE that changes nothing falls back to INSERT.
            if (c.run(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"),
                      {Value(next), Value(stored)}) == 0) {
                c.run(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                      {Value(stored), Value(next)});
            }
        }
        if (own) {
            c.exec(QStringLiteral("COMMIT"));
        }
        return next;
    } catch (...) {
        // Rolls back only its own transaction, and only while it is still open. The in-memory
        // reservation stays, so the key is still not reused in this process.
        if (own && !sqlite3_get_autocommit(c.db)) {
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

// Gives a reserved key back only while it is still the table's latest reservation. Example: with
// reservation 44, releaseCounter(44) leaves 43, so the next reserveCounter can return 44 again;
// after a later reservation of 45 it changes nothing.
void releaseCounter(Connection& c, const QString& table, qint64 key) {
    QMutexLocker lock(&reservationMutex());
    const QString k = c.fileKey + QLatin1Char('\n') + table.toLower();
    auto it = reservations().find(k);
    if (it != reservations().end() && *it == key) {
        *it = key - 1;
    }
}

} // namespace db::detail
