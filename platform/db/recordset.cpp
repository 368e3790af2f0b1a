/*
 * Result sets over an SQLite connection, in the manner of Jet recordsets. A snapshot reads all its
 * rows into a block row store when it runs. A dynaset over one table holds only rowids and reads a
 * row by key when asked. A forward-only set steps its statement as it moves.
 * Database::OpenRecordset builds a RecordsetImpl, whose open() takes a RecordsetPlan from the
 * connection's cache (or builds one) and then run() prepares, describes and starts reading. A set
 * still reading its query is listed in the connection's streaming set, and settle() reads the rest
 * so that other statements can run. Edits fill a buffer through AddNew/Edit/SetField, and Update
 * writes it as an INSERT or as an UPDATE by rowid. The Recordset methods forward to the
 * implementation through impl().
 */
#include "db/recordset.h"

#include "db/database.h"
#include "internal.h"

#include <atomic>
#include <cstring>

namespace db {

namespace detail {

namespace {

// Each snapshot run, and a dynaset's first run, takes a new id here, so placeOf refuses bookmarks
// from another set or from a snapshot's earlier run.
std::atomic<quint64> g_nextSetId{1};

// Alias of the rowid column that makePlan puts first in an updatable set's query; offset 1 skips
// it when columns are described and read.
const QString RowidColumn = QStringLiteral("kontava_rowid_");

// One field of the result set, as described from the prepared statement.
struct Column {
    QString name;
    DeclaredType type;
    // Set only in an updatable set, and only for a column that SQLite reports as coming from the
    // set's own table.
    QString origin; // the base-table column it shows, empty for an expression
    // True when the origin is the table's counter column (TableColumns::counter), compared
    // case-blind.
    bool isCounter = false;
};

} // namespace

// What opening one SQL text as a result set needs, worked out once per schema version.
struct RecordsetPlan {
    QString sqliteSql;
    QString selectList;
    QString table; // stored spelling, when the set can change rows
    bool updatable = false;
    std::shared_ptr<const TableColumns> tableInfo;
    std::vector<Column> columns;
    int counterColumn = -1;
    // Once the first run has described the columns, later runs with the same plan copy columns and
    // counterColumn from here instead of asking SQLite again.
    bool described = false;
    QString insertSql;              // of AddNew, built at the first new row
    std::vector<int> insertColumns; // the fields it writes; -1 for the counter outside the set
};

namespace {

// A stored value kept by the result set; text lives in the set's row store.
struct Cell {
    // The SQLite storage class chooses the live union member: i for INTEGER (and 0 for NULL), r
    // for FLOAT, text with len bytes for TEXT and BLOB.
    int storage = SQLITE_NULL;
    int len = 0;
    union {
        qint64 i;
        double r;
        const char* text;
    };
    // Initialises the union through i, so a default cell reads as NULL with 0.
    Cell() : i(0) {}
};

// Rows and their text in fixed blocks: growing never moves what is stored, and a large set is
// not copied over and over as it is read.
class RowStore {
public:
    // At least one column, so that rows stay m_columns cells apart in a block. Drops the row
    // blocks and the pooled text blocks.
    void reset(int columns) {
        m_columns = std::max(columns, 1);
        m_rows = 0;
        m_blocks.clear();
        m_text.clear();
        m_textFree = 0;
    }
    qint64 rows() const { return m_rows; }
    // Row r is in block r / 1024 at cell (r % 1024) * columns. For example, with 3 columns, row
    // 2050 is cells 6 to 8 of block 2.
    Cell* row(qint64 r) { return m_blocks[size_t(r / RowsPerBlock)].get() + (r % RowsPerBlock) * m_columns; }
    const Cell* row(qint64 r) const {
        return m_blocks[size_t(r / RowsPerBlock)].get() + (r % RowsPerBlock) * m_columns;
    }
    // A new block for 1024 rows is allocated whenever the row count is a multiple of 1024, the
    // first row included. Rows already stored never move.
    Cell* appendRow() {
        if (m_rows % RowsPerBlock == 0) {
            m_blocks.emplace_back(new Cell[size_t(RowsPerBlock) * size_t(m_columns)]);
        }
        return row(m_rows++);
    }
    // Text longer than a quarter block (16384 bytes) gets an allocation of its own. Shorter text
    // is packed into the current 64 KiB block. Neither copy is written with a terminating zero, so
    // readers go by the length.
    const char* keepText(const char* text, int len) {
        if (len > TextBlock / 4) {
            m_large.emplace_back(new char[size_t(len) + 1]);
            std::memcpy(m_large.back().get(), text, size_t(len));
            return m_large.back().get();
        }
        // A new block starts when the current one cannot hold the whole text. For example, with
        // 100 bytes free, a 200-byte text opens a new block and the 100 bytes stay unused.
        if (m_text.empty() || m_textFree < len) {
            m_text.emplace_back(new char[TextBlock]);
            m_textFree = TextBlock;
        }
        // The first unused byte of the current block lies TextBlock - m_textFree bytes in.
        char* out = m_text.back().get() + (TextBlock - m_textFree);
        std::memcpy(out, text, size_t(len));
        m_textFree -= len;
        return out;
    }

private:
    static constexpr int RowsPerBlock = 1024;
    static constexpr int TextBlock = 64 * 1024;
    int m_columns = 1;
    qint64 m_rows = 0;
    std::vector<std::unique_ptr<Cell[]>> m_blocks;
    std::vector<std::unique_ptr<char[]>> m_text;
    std::vector<std::unique_ptr<char[]>> m_large;
    int m_textFree = 0;
};

[[noreturn]] void noCurrent() {
    throw DbError(err::NoCurrentRecord, QStringLiteral("Ei nykyistä tietuetta"));
}

Value parseDefault(const QString& text, const DeclaredType& type) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        return {};
    }
    Value v;
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) {
        v = Value(t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    } else if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
        v = Value(true);
    } else if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
        v = Value(false);
    } else {
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (ok) {
            v = Value(n);
        } else {
            const double d = t.toDouble(&ok);
            if (!ok) {
                return {}; // an expression such as CURRENT_TIMESTAMP: SQLite fills it in
            }
            v = Value(d);
        }
    }
    try {
        return toFieldType(v, type, QString());
    } catch (const DbError&) {
        return v;
    }
}

} // namespace

// The state behind one Recordset: its plan-derived shape, the rows or keys read so far, the live
// statement, the position and the edit buffer.
struct RecordsetImpl {
    // Shared with the Database. It is reset by close(), after which the set no longer keeps the
    // connection alive.
    std::shared_ptr<Connection> conn;
    RecordsetType type = RecordsetType::Dynaset;
    QString jetSql;
    Params params;
    QString sqliteSql;
    QString selectList;
    QString table; // stored spelling, when the set can change rows
    bool updatable = false;
    int offset = 0; // 1 when the first column is the rowid
    std::vector<Column> columns;
    std::shared_ptr<RecordsetPlan> plan;
    std::shared_ptr<const TableColumns> tableInfo;
    int counterColumn = -1; // in columns
    QString counterName;    // in the table

    // Snapshots hold their rows; a dynaset over one table holds the keys (rowids) of its rows
    // and reads a row when it becomes current, as Jet's dynasets did. Both know the rows read so
    // far (rowCount); a dynaset learns its keys as it moves forward.
    RowStore store;
    // For a dynaset, the rowid of each row read so far. For a snapshot, which has offset 0, the
    // row's position (0, 1, 2, …).
    std::vector<qint64> rowids;
    // One flag per row, set only by deleteCurrent. Rows deleted in the book by others are found by
    // readRow instead.
    std::vector<char> deleted;
    qint64 rowCount = 0;
    // rowCount minus the rows deleted through this set; RecordCount reports it for scrollable
    // sets.
    qint64 liveCount = 0;

    // The query while it is being read: by a dynaset moving forward (its current row is the
    // statement's row while current == rowCount - 1), and by a forward-only set. Any other
    // statement on the connection first settles it (settle()), so a set never holds a read
    // transaction under another statement of its connection.
    Statement stream;
    bool streaming = false;
    // The rows a forward-only set has stepped to, which is its RecordCount.
    qint64 streamRead = 0;
    bool forwardStored = false; // a forward-only set whose rest was stored by settle()
    // The current row within the store once a forward-only set's rest has been stored.
    qint64 forwardPos = 0;

    // The dynaset's current row as last read by key.
    qint64 cachedRow = -1;
    // Values of cachedRow in column order, read through selectRow.
    std::vector<Value> cached;

    // Row index of the current row. It is rowCount after MoveNext passes the end, and -1 after
    // MovePrevious passes the start.
    qint64 current = -1;
    bool bof = true;
    bool eof = true;
    quint64 setId = 0;

    db::EditMode mode = db::EditMode::None;
    // Field values of the row being added or edited. changed marks the fields that SetField wrote,
    // and Update writes only those when editing.
    std::vector<Value> buffer;
    std::vector<char> changed;
    // Counter key of the row being added, either reserved in the book or given through SetField.
    // keyReserved says a reservation must be released if the add is dropped.
    qint64 newKey = 0;
    bool keyReserved = false;

    // Bookmark of the last row added or updated. run() clears it for snapshots only, since a
    // dynaset's rowid bookmarks stay valid across Requery.
    Bookmark lastModified;
    // The outcome of the last FindFirst; false after each run.
    bool noMatch = false;
    bool closed = false;

    ~RecordsetImpl() { close(); }

    // The order matters: dropEdit runs while conn is still set, so a reserved counter key can be
    // released, and stopStream still unregisters from conn->streaming. Resetting the store frees
    // the row blocks.
    void close() noexcept {
        if (closed) {
            return;
        }
        dropEdit();
        stopStream();
        if (conn) {
            conn->recordsets.erase(this);
        }
        conn.reset();
        closed = true;
        store.reset(1);
    }

    // Called through detachRecordset as the connection closes. It releases the edit and the
    // statement and marks the set closed, but leaves conn and the connection's recordsets as they
    // are.
    void detach() noexcept {
        dropEdit();
        stopStream();
        closed = true;
    }

    // Registering in conn->streaming lets Connection::settle make this set read its rest before
    // another statement runs on the connection.
    void startStream(Statement st) {
        stream = std::move(st);
        streaming = true;
        conn->streaming.insert(this);
    }

    // Can be called when nothing streams: it then releases an empty Statement and erases nothing.
    void stopStream() noexcept {
        stream.release();
        streaming = false;
        if (conn) {
            conn->streaming.erase(this);
        }
    }

    // Reads the rest of the query now: a dynaset its keys, a forward-only set its rows.
    void settle() {
        // Only a set that is still stepping its statement has anything left to read.
        if (!streaming) {
            return;
        }
        // A forward-only set moves its rows from the statement into the store. Later moves and
        // reads then use forwardPos and the store, and streamRead keeps counting from where it
        // was.
        if (forwardOnly()) {
            store.reset(columnCount());
            forwardPos = 0;
            forwardStored = true;
            // When not at the end, the statement still holds the current row, which becomes stored
            // row 0 with forwardPos 0.
            if (!eof) {
                storeRow(stream.get(), store.appendRow());
                int rc;
                while ((rc = sqlite3_step(stream.get())) == SQLITE_ROW) {
                    storeRow(stream.get(), store.appendRow());
                }
                stopStream();
                // The statement is released before a step error is thrown, so a failed read never
                // leaves the set registered as streaming.
                if (rc != SQLITE_DONE) {
                    conn->fail(rc, jetSql);
                }
            }
            stopStream();
            return;
        }
        // A dynaset learns every remaining key, one fetchMore at a time.
        while (fetchMore()) {
        }
    }

    // A dynaset's next key from the query; false at its end.
    bool fetchMore() {
        // Column 0 of a dynaset's query is the rowid alias, so each row gives one key. The key is
        // appended as not deleted and both counts go up.
        if (!streaming) {
            return false;
        }
        const int rc = sqlite3_step(stream.get());
        if (rc == SQLITE_ROW) {
            rowids.push_back(sqlite3_column_int64(stream.get(), 0));
            deleted.push_back(0);
            ++rowCount;
            ++liveCount;
            return true;
        }
        // At the end, or on an error, the statement is released first and the failure is thrown
        // after that.
        stopStream();
        if (rc != SQLITE_DONE) {
            conn->fail(rc, jetSql);
        }
        return false;
    }

    void ensureOpen() const {
        if (closed || !conn || !conn->isOpen()) {
            throw DbError(err::ObjectClosed, QStringLiteral("Tulosjoukko on suljettu"), jetSql);
        }
    }

    bool forwardOnly() const { return type == RecordsetType::ForwardOnly; }

    int columnCount() const { return int(columns.size()); }

    void checkIndex(int index) const {
        if (index < 0 || index >= columnCount()) {
            throw DbError(err::ItemNotFound,
                          QStringLiteral("Kohdetta ei löydy tästä kokoelmasta: kenttä %1").arg(index),
                          jetSql);
        }
    }

    // An exact spelling wins over a case-blind match, so of two names differing only in case the
    // exact one is found. Returns -1 when there is none.
    int fieldIndex(const QString& name) const {
        for (int i = 0; i < columnCount(); ++i) {
            if (columns[size_t(i)].name == name) {
                return i;
            }
        }
        for (int i = 0; i < columnCount(); ++i) {
            if (columns[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    }

    int requireField(const QString& name) const {
        const int i = fieldIndex(name);
        if (i < 0) {
            throw DbError(err::ItemNotFound, QStringLiteral("Kohdetta ei löydy tästä kokoelmasta: ") + name,
                          jetSql);
        }
        return i;
    }

    // ---- opening ----

    void open() {
        // Default opens as a Dynaset.
        if (type == RecordsetType::Default) {
            type = RecordsetType::Dynaset;
        }
        // The plan key holds the type number, the Jet text and one letter per parameter ('t' for
        // text, '-' otherwise), separated by \x01. Translation depends on which parameters are
        // text. For example, text and integer parameters end the key in "t-".
        QString key = QString::number(int(type)) + QLatin1Char('\x01') + jetSql + QLatin1Char('\x01');
        for (const Value& p : params) {
            key += p.kind() == Value::Kind::Text ? QLatin1Char('t') : QLatin1Char('-');
        }
        // A schema change may rename tables or columns, so all plans are dropped when the version
        // moves.
        const int version = conn->schemaVersion();
        if (version != conn->plansVersion) {
            conn->plans.clear();
            conn->plansVersion = version;
        }
        plan = conn->plans.value(key);
        if (!plan) {
            plan = makePlan();
            // The cache is bounded by clearing it whole once it holds more than 256 plans.
            if (conn->plans.size() > 256) {
                conn->plans.clear();
            }
            conn->plans.insert(key, plan);
        }
        sqliteSql = plan->sqliteSql;
        selectList = plan->selectList;
        table = plan->table;
        updatable = plan->updatable;
        // Matches the rowid column that makePlan puts first in an updatable query.
        offset = updatable ? 1 : 0;
        tableInfo = plan->tableInfo;
        counterName = tableInfo ? tableInfo->counter : QString();
        run();
    }

    // Builds a plan from the translation. Only a SELECT can open as a result set, and only a
    // dynaset with a single table gets a table name, in its stored spelling (empty when the book
    // has no such table).
    std::shared_ptr<RecordsetPlan> makePlan() {
        auto p = std::make_shared<RecordsetPlan>();
        const Translation t = conn->translation(jetSql, params);
        if (t.kind != Translation::Kind::Select) {
            throw DbError(err::SyntaxError, QStringLiteral("A result set needs a SELECT statement"), jetSql);
        }
        p->sqliteSql = t.sql;
        p->selectList = t.selectList;
        if (type == RecordsetType::Dynaset && !t.singleTable.isEmpty()) {
            p->table = conn->tableName(t.singleTable);
        }
        // The translation keeps the text's own start, so a single-table SELECT begins with it.
        const QString trimmed = p->sqliteSql.trimmed();
        // Updatable only when the text starts with SELECT followed by whitespace. The 7 characters
        // "SELECT " are then replaced, so "SELECT a, b FROM t" becomes "SELECT <t>.rowid AS
        // kontava_rowid_, a, b FROM t". Otherwise the table is cleared and the set reads its rows
        // like a snapshot.
        if (!p->table.isEmpty() && trimmed.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
            trimmed.size() > 6 && trimmed[6].isSpace()) {
            p->updatable = true;
            p->sqliteSql =
                QStringLiteral("SELECT %1.rowid AS %2, ").arg(quoteIdentifier(p->table), RowidColumn) +
                trimmed.mid(7);
            p->tableInfo = conn->tableColumns(p->table);
        } else {
            p->table.clear();
        }
        return p;
    }

    // Case-blind lookup in tableInfo, which only updatable sets have. Callers reach it only
    // through requireUpdatable or with a non-empty origin, which exists only in updatable sets.
    const TableColumn* tableColumn(const QString& name) const {
        for (const TableColumn& c : tableInfo->columns) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                return &c;
            }
        }
        return nullptr;
    }

    Statement prepareQuery() {
        // Forward-only queries are prepared outside the connection's statement cache; the others
        // use it.
        Statement st = conn->prepare(sqliteSql, !forwardOnly());
        conn->bind(st.get(), params, jetSql);
        return st;
    }

    // Fields start after offset, which skips the rowid alias. A field without a declared type (an
    // expression) gets an unknown DeclaredType, and rawValue then goes by storage class.
    void describeColumns(sqlite3_stmt* stmt) {
        columns.clear();
        const int n = sqlite3_column_count(stmt);
        QHash<QString, int> seen;
        for (int i = offset; i < n; ++i) {
            Column c;
            c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char* decl = sqlite3_column_decltype(stmt, i);
            c.type = decl ? parseDeclaredType(QString::fromUtf8(decl)) : DeclaredType{};
            if (updatable) {
                const char* originTable = sqlite3_column_table_name(stmt, i);
                const char* origin = sqlite3_column_origin_name(stmt, i);
                if (originTable && origin &&
                    QString::fromUtf8(originTable).compare(table, Qt::CaseInsensitive) == 0) {
                    c.origin = QString::fromUtf8(origin);
                    c.isCounter =
                        !counterName.isEmpty() && c.origin.compare(counterName, Qt::CaseInsensitive) == 0;
                }
            }
            seen[c.name.toLower()] += 1;
            columns.push_back(c);
        }
        // Jet names a field that two tables share by its table too.
        for (int i = offset; i < n; ++i) {
            Column& c = columns[size_t(i - offset)];
            const char* originTable = sqlite3_column_table_name(stmt, i);
            if (seen.value(c.name.toLower()) > 1 && originTable) {
                c.name = QString::fromUtf8(originTable) + QLatin1Char('.') + c.name;
            }
        }
        // If several fields show the counter column, the last one becomes counterColumn.
        counterColumn = -1;
        for (int i = 0; i < columnCount(); ++i) {
            if (columns[size_t(i)].isCounter) {
                counterColumn = i;
            }
        }
    }

    // Copies each field past offset into the cells. Text and blob bytes go into the row store,
    // because the pointers SQLite hands out last only until the statement steps again.
    void storeRow(sqlite3_stmt* stmt, Cell* out) {
        const int n = columnCount();
        for (int i = 0; i < n; ++i) {
            const int col = i + offset;
            Cell& c = out[i];
            sqlite3_value* v = sqlite3_column_value(stmt, col);
            c.storage = sqlite3_value_type(v);
            c.len = 0;
            switch (c.storage) {
            case SQLITE_INTEGER:
                c.i = sqlite3_value_int64(v);
                break;
            case SQLITE_FLOAT:
                c.r = sqlite3_value_double(v);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
                c.len = sqlite3_value_bytes(v);
                c.text = store.keepText(text, c.len);
                break;
            }
            default:
                c.i = 0;
                break;
            }
        }
    }

    void run() {
        // A dynaset's bookmarks are its rows' keys and outlive Requery; a snapshot's are places.
        if (!updatable || setId == 0) {
            setId = g_nextSetId++;
        }
        mode = db::EditMode::None;
        noMatch = false;
        if (!updatable) {
            lastModified = Bookmark();
        }
        rowids.clear();
        deleted.clear();
        rowCount = liveCount = 0;
        // The previous run's statement is released before the query is prepared again.
        stopStream();
        streamRead = 0;
        forwardStored = false;
        cachedRow = -1;
        Statement st = prepareQuery();
        // The first run with a plan describes the columns and stores them in the plan; later runs,
        // including other sets sharing the plan, copy them.
        if (plan->described) {
            columns = plan->columns;
            counterColumn = plan->counterColumn;
        } else {
            describeColumns(st.get());
            plan->columns = columns;
            plan->counterColumn = counterColumn;
            plan->described = true;
        }
        store.reset(columnCount());
        // bof and eof start false so that the first step alone decides eof. An empty forward-only
        // set thus ends with both true.
        if (forwardOnly()) {
            startStream(std::move(st));
            bof = false;
            eof = false;
            stepStream();
            bof = eof;
            return;
        }
        // A dynaset reads only its first key now, and the rest as it moves or settles.
        if (updatable) {
            startStream(std::move(st));
            current = 0;
            bof = eof = !fetchMore();
            return;
        }
        // Snapshots, and dynasets that cannot change rows, read every row now. Their rowids are
        // positions, since offset is 0 for them.
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            storeRow(st.get(), store.appendRow());
            rowids.push_back(offset ? sqlite3_column_int64(st.get(), 0) : rowCount);
            ++rowCount;
        }
        if (rc != SQLITE_DONE) {
            conn->fail(rc, jetSql);
        }
        deleted.assign(size_t(rowCount), 0);
        liveCount = rowCount;
        current = 0;
        bof = eof = rowCount == 0;
    }

    void stepStream() {
        // After settle, moving forward walks the stored rows, and eof comes when forwardPos
        // reaches the stored count.
        if (forwardStored) {
            ++forwardPos;
            if (forwardPos < store.rows()) {
                ++streamRead;
            } else {
                eof = true;
            }
            return;
        }
        const int rc = sqlite3_step(stream.get());
        if (rc == SQLITE_ROW) {
            ++streamRead;
            return;
        }
        // The set is read: let go of the statement so that the book is not held.
        stopStream();
        eof = true;
        if (rc != SQLITE_DONE) {
            conn->fail(rc, jetSql);
        }
    }

    // ---- reading ----

    bool hasCurrent() const { return !bof && !eof && current >= 0 && current < rowCount; }

    // Rebuilds a RawCell from a stored cell and converts it by the field's declared type.
    Value cellValue(qint64 row, int column) const {
        const Cell& c = store.row(row)[column];
        RawCell raw;
        raw.storage = c.storage;
        if (c.storage == SQLITE_INTEGER) {
            raw.i = c.i;
        } else if (c.storage == SQLITE_FLOAT) {
            raw.r = c.r;
        } else if (c.storage == SQLITE_TEXT || c.storage == SQLITE_BLOB) {
            raw.text = c.text;
            raw.len = c.len;
        }
        return rawValue(raw, columns[size_t(column)].type);
    }

    // A value of a row: held (snapshot), the query's own row, or read by key (dynaset).
    Value rowValue(qint64 row, int index) {
        // A snapshot answers from its store.
        if (!updatable) {
            return cellValue(row, index);
        }
        // The last key read while streaming is the statement's current row, so its values come
        // straight from the statement.
        if (streaming && row == rowCount - 1) {
            return columnValue(stream.get(), index + offset, columns[size_t(index)].type);
        }
        // Any other row is read by key into cached. A row the book no longer holds throws
        // RecordDeleted.
        if (cachedRow != row && !readRow(row)) {
            throw DbError(err::RecordDeleted, QStringLiteral("Tietue on poistettu"), jetSql);
        }
        return cached[size_t(index)];
    }

    // Reads a dynaset's row by key, as its current row last read; false when the book no longer
    // holds it.
    bool readRow(qint64 row) {
        // selectRow puts the rowid first, so field i is read from column i + 1. On a miss, the
        // cache is dropped only if it held this very row.
        Statement st = selectRow(rowids[size_t(row)]);
        if (!st) {
            if (cachedRow == row) {
                cachedRow = -1;
            }
            return false;
        }
        cached.clear();
        for (int i = 0; i < columnCount(); ++i) {
            cached.push_back(columnValue(st.get(), i + 1, columns[size_t(i)].type));
        }
        cachedRow = row;
        return true;
    }

    // Whether a row of the set is still there to be read: not deleted through the set, nor, in a
    // dynaset, from the book since the set read its keys (asked of the book afresh).
    bool readable(qint64 row) {
        // A row still on the streaming statement, and any snapshot row, counts as readable without
        // a read. Other dynaset rows are read by key, which also refreshes cached.
        if (deleted[size_t(row)]) {
            return false;
        }
        if (!updatable || (streaming && row == rowCount - 1)) {
            return true;
        }
        return readRow(row);
    }

    bool currentDeleted() {
        ensureOpen();
        // An added row that is not saved, a forward-only set or a set with no current row is never
        // reported as deleted.
        if (mode == db::EditMode::Add || forwardOnly() || !hasCurrent()) {
            return false;
        }
        // A row still being read by the query is read as it was when the query began.
        settle();
        return !readable(current);
    }

    Value field(int index) {
        ensureOpen();
        checkIndex(index);
        // While adding or editing, fields read back the buffer, including values not saved yet.
        if (mode != db::EditMode::None) {
            return buffer[size_t(index)];
        }
        if (forwardOnly()) {
            if (eof) {
                noCurrent();
            }
            // A forward-only set reads from the store after settle, and from its live statement
            // before that.
            if (forwardStored) {
                return cellValue(forwardPos, index);
            }
            return columnValue(stream.get(), index + offset, columns[size_t(index)].type);
        }
        if (!hasCurrent()) {
            noCurrent();
        }
        if (deleted[size_t(current)]) {
            throw DbError(err::RecordDeleted, QStringLiteral("Tietue on poistettu"), jetSql);
        }
        return rowValue(current, index);
    }

    // Stored cells exist only in sets that hold rows. An updatable dynaset holds keys, so it
    // refuses raw reads.
    void requireReadOnly() const {
        if (updatable) {
            throw DbError(err::InvalidOperation,
                          QStringLiteral("Tallennettuja arvoja voi lukea vain luettavasta tulosjoukosta"),
                          jetSql);
        }
    }

    // The current row of a forward-only set read straight from its statement, or null.
    sqlite3_stmt* streamedRow() {
        // Null tells StoredRow to read cell by cell: the set is scrollable, or its rows have been
        // stored by settle.
        if (!forwardOnly() || forwardStored) {
            return nullptr;
        }
        if (eof) {
            noCurrent();
        }
        return stream.get();
    }

    // The text of the returned cell points into the row store or, for a live forward-only row,
    // into the statement. It stays valid only as long as that row data does.
    RawCell storedCell(int index) {
        ensureOpen();
        checkIndex(index);
        requireReadOnly();
        const Cell* c = nullptr;
        if (forwardOnly()) {
            if (eof) {
                noCurrent();
            }
            if (!forwardStored) {
                return rawCell(stream.get(), index + offset);
            }
            c = &store.row(forwardPos)[index];
        } else {
            if (!hasCurrent()) {
                noCurrent();
            }
            c = &store.row(current)[index];
        }
        RawCell raw;
        raw.storage = c->storage;
        if (c->storage == SQLITE_INTEGER) {
            raw.i = c->i;
        } else if (c->storage == SQLITE_FLOAT) {
            raw.r = c->r;
        } else if (c->storage == SQLITE_TEXT || c->storage == SQLITE_BLOB) {
            raw.text = c->text;
            raw.len = c->len;
        }
        return raw;
    }

    // ---- moving ----

    void dropEdit() noexcept {
        // Releases a reserved counter key only for an unsaved add on an open connection. The
        // buffer is left as it is, but mode None stops it from being read.
        if (mode == db::EditMode::Add && keyReserved && conn && conn->isOpen()) {
            releaseCounter(*conn, table, newKey);
        }
        keyReserved = false;
        mode = db::EditMode::None;
    }

    void requireScrollable() const {
        if (forwardOnly()) {
            throw DbError(err::InvalidOperation,
                          QStringLiteral("Toimintoa ei voi tehdä vain eteenpäin luettavalle tulosjoukolle"),
                          jetSql);
        }
    }

    // Returns the first known row from `from` on that is not deleted. If there is none and the
    // dynaset still streams, it fetches one more key, which is never deleted, and returns that.
    // Returns -1 at the end.
    qint64 nextLive(qint64 from) {
        for (qint64 i = from; i < rowCount; ++i) {
            if (!deleted[size_t(i)]) {
                return i;
            }
        }
        return fetchMore() ? rowCount - 1 : -1;
    }

    qint64 previousLive(qint64 from) const {
        for (qint64 i = from; i >= 0; --i) {
            if (!deleted[size_t(i)]) {
                return i;
            }
        }
        return -1;
    }

    void moveFirst() {
        ensureOpen();
        requireScrollable();
        dropEdit();
        // On an empty set, or when every row is deleted, NoCurrentRecord is thrown and the
        // position stays as it was.
        const qint64 i = nextLive(0);
        if (i < 0) {
            noCurrent();
        }
        current = i;
        bof = eof = false;
    }

    void moveLast() {
        ensureOpen();
        requireScrollable();
        dropEdit();
        // The query is read to its end first, so the last row is the set's real last row.
        settle();
        const qint64 i = previousLive(rowCount - 1);
        if (i < 0) {
            noCurrent();
        }
        current = i;
        bof = eof = false;
    }

    void moveNext() {
        ensureOpen();
        if (eof) {
            noCurrent();
        }
        dropEdit();
        // A forward-only set just steps; stepStream raises eof at the end.
        if (forwardOnly()) {
            stepStream();
            return;
        }
        // From BOF the search starts at row 0. Passing the end puts current at rowCount with eof
        // set.
        const qint64 i = bof ? nextLive(0) : nextLive(current + 1);
        bof = false;
        if (i < 0) {
            current = rowCount;
            eof = true;
        } else {
            current = i;
        }
    }

    void movePrevious() {
        ensureOpen();
        requireScrollable();
        if (bof) {
            noCurrent();
        }
        dropEdit();
        // From EOF the search starts at the last row known, without reading further keys first.
        const qint64 i = eof ? previousLive(rowCount - 1) : previousLive(current - 1);
        eof = false;
        if (i < 0) {
            current = -1;
            bof = true;
        } else {
            current = i;
        }
    }

    // ---- changing ----

    void requireUpdatable() const {
        // The set must be a single-table dynaset, and its connection must be writable.
        ensureOpen();
        if (!updatable) {
            throw DbError(err::ReadOnly,
                          QStringLiteral("Päivitys ei onnistu. Tietokanta tai objekti on vain luettavissa"),
                          jetSql);
        }
        if (conn->readOnly) {
            throw DbError(err::ReadOnly,
                          QStringLiteral("Päivitys ei onnistu. Tietokanta on avattu vain luettavaksi"),
                          jetSql);
        }
    }

    void addNew() {
        requireUpdatable();
        dropEdit();
        buffer.assign(columns.size(), Value());
        changed.assign(columns.size(), 0);
        // Each field showing a table column starts at that column's default, as parsed by
        // parseDefault; other fields start Null.
        for (int i = 0; i < columnCount(); ++i) {
            if (const TableColumn* tc = tableColumn(columns[size_t(i)].origin);
                tc && !columns[size_t(i)].origin.isEmpty()) {
                buffer[size_t(i)] = tc->defaultValue;
            }
        }
        newKey = 0;
        keyReserved = false;
        // The query is read to its end before reserveCounter, which moves the book's
        // sqlite_sequence on.
        settle();
        if (!counterName.isEmpty()) {
            newKey = reserveCounter(*conn, table);
            keyReserved = true;
            // The reserved key shows in the buffer only when the counter column is one of the
            // set's fields.
            if (counterColumn >= 0) {
                buffer[size_t(counterColumn)] = Value(newKey);
            }
        }
        mode = db::EditMode::Add;
    }

    void edit() {
        requireUpdatable();
        if (!hasCurrent()) {
            noCurrent();
        }
        if (deleted[size_t(current)]) {
            throw DbError(err::RecordDeleted, QStringLiteral("Tietue on poistettu"), jetSql);
        }
        dropEdit();
        buffer.clear();
        for (int i = 0; i < columnCount(); ++i) {
            // For a dynaset, this reads the current row by key. A row removed from the book throws
            // here, before mode changes.
            buffer.push_back(rowValue(current, i));
        }
        changed.assign(columns.size(), 0);
        mode = db::EditMode::InProgress;
    }

    void setField(int index, const Value& value) {
        ensureOpen();
        checkIndex(index);
        if (mode == db::EditMode::None) {
            throw DbError(err::UpdateWithoutEdit,
                          QStringLiteral("Update tai CancelUpdate ilman AddNew- tai Edit-kutsua"), jetSql);
        }
        const Column& c = columns[size_t(index)];
        // Expressions and columns of other tables have no origin, so they cannot be written.
        if (c.origin.isEmpty()) {
            throw DbError(err::ReadOnly, QStringLiteral("Kenttää '%1' ei voi päivittää").arg(c.name), jetSql);
        }
        // A counter may be given while adding, but never changed while editing.
        if (c.isCounter && mode == db::EditMode::InProgress) {
            throw DbError(err::ReadOnly, QStringLiteral("Laskurikenttää '%1' ei voi päivittää").arg(c.name),
                          jetSql);
        }
        const TableColumn* tc = tableColumn(c.origin);
        // Converted to the table column's type when the table knows it, otherwise to the field's
        // declared type. toFieldType throws when the value does not fit.
        const Value converted = toFieldType(value, tc ? tc->type : c.type, c.name);
        // A given counter value replaces the reserved key, so the reservation is released first
        // and newKey then carries the given value.
        if (c.isCounter) {
            if (converted.isNull()) {
                throw DbError(err::NullNotAllowed, QStringLiteral("Laskurikenttä ei voi olla Null"), jetSql);
            }
            if (keyReserved) {
                releaseCounter(*conn, table, newKey);
                keyReserved = false;
            }
            newKey = converted.toInt64();
        }
        buffer[size_t(index)] = converted;
        changed[size_t(index)] = 1;
    }

    // Reads one row of the table through the set's own select list.
    Statement selectRow(qint64 rowid) {
        // The set's own select list over the table alone, filtered by rowid. For example, list "a,
        // b" on table t reads SELECT t.rowid, a, b FROM t WHERE t.rowid = ?. An empty Statement
        // means the row is gone.
        const QString sql = QStringLiteral("SELECT %1.rowid, %2 FROM %1 WHERE %1.rowid = ?")
                                .arg(quoteIdentifier(table), selectList.trimmed());
        Statement st = conn->prepare(sql);
        sqlite3_bind_int64(st.get(), 1, rowid);
        const int rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE) {
                conn->fail(rc, sql);
            }
            return Statement();
        }
        return st;
    }

    void update() {
        ensureOpen();
        if (mode == db::EditMode::None) {
            throw DbError(err::UpdateWithoutEdit,
                          QStringLiteral("Update tai CancelUpdate ilman AddNew- tai Edit-kutsua"), jetSql);
        }
        const QString quotedTable = quoteIdentifier(table);
        QStringList names;
        Params values;
        // The INSERT is built once per plan, and its values follow insertColumns: the counter
        // column, or -1, takes newKey. If the INSERT throws, the set stays in Add mode with its
        // key reserved, so CancelUpdate or a move releases it.
        if (mode == db::EditMode::Add) {
            if (plan->insertSql.isEmpty()) {
                makeInsert();
            }
            for (int column : plan->insertColumns) {
                values << (column < 0 || columns[size_t(column)].isCounter ? Value(newKey)
                                                                           : buffer[size_t(column)]);
            }
            conn->run(plan->insertSql, values);
            // With a counter, the new row's rowid is newKey, since the counter is the table's
            // INTEGER PRIMARY KEY column. Without one, SQLite's last insert rowid is used.
            const qint64 rowid = counterName.isEmpty() ? sqlite3_last_insert_rowid(conn->db) : newKey;
            // The key now belongs to a saved row, so dropEdit must no longer release it.
            keyReserved = false;
            mode = db::EditMode::None;
            appendRow(rowid);
            return;
        }
        QStringList sets;
        for (int i = 0; i < columnCount(); ++i) {
            const Column& c = columns[size_t(i)];
            if (changed[size_t(i)] && !c.origin.isEmpty()) {
                sets << quoteIdentifier(c.origin) + QStringLiteral(" = ?");
                values << buffer[size_t(i)];
            }
        }
        const qint64 rowid = rowids[size_t(current)];
        // With no changed field, no statement runs, but the edit still ends and LastModified moves
        // to the row.
        if (!sets.isEmpty()) {
            values << Value(rowid);
            const int n = conn->run(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                        .arg(quotedTable, sets.join(QStringLiteral(", "))),
                                    values);
            // No row changed means the book no longer holds the row. The edit is dropped before
            // the error is thrown.
            if (n == 0) {
                mode = db::EditMode::None;
                throw DbError(err::RecordDeleted, QStringLiteral("Toinen käyttäjä on poistanut tietueen"),
                              jetSql);
            }
        }
        mode = db::EditMode::None;
        // The next read goes by key again and sees the new values.
        cachedRow = -1;
        lastModified = bookmarkOf(current);
    }

    // The INSERT of a new row: every field of the set that is a table column, and the counter.
    void makeInsert() {
        QStringList names;
        plan->insertColumns.clear();
        bool keyGiven = false;
        for (int i = 0; i < columnCount(); ++i) {
            const Column& c = columns[size_t(i)];
            const QString name = quoteIdentifier(c.origin);
            if (c.origin.isEmpty() || names.contains(name)) {
                continue;
            }
            names << name;
            plan->insertColumns.push_back(i);
            keyGiven = keyGiven || c.isCounter;
        }
        if (!keyGiven && !counterName.isEmpty()) {
            names << quoteIdentifier(counterName);
            plan->insertColumns.push_back(-1);
        }
        const QString quotedTable = quoteIdentifier(table);
        plan->insertSql =
            names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quotedTable, names.join(QStringLiteral(", ")),
                           QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    }

    // A row added through the set joins it at its end (the query was settled by the insert).
    void appendRow(qint64 rowid) {
        // The rest of the query's keys are learned first, so the new row's key goes after all of
        // them.
        settle();
        rowids.push_back(rowid);
        deleted.push_back(0);
        ++rowCount;
        ++liveCount;
        lastModified = bookmarkOf(rowCount - 1);
    }

    void cancelUpdate() {
        ensureOpen();
        if (mode == db::EditMode::None) {
            throw DbError(err::UpdateWithoutEdit,
                          QStringLiteral("Update tai CancelUpdate ilman AddNew- tai Edit-kutsua"), jetSql);
        }
        dropEdit();
    }

    void deleteCurrent() {
        requireUpdatable();
        dropEdit();
        if (!hasCurrent()) {
            noCurrent();
        }
        if (deleted[size_t(current)]) {
            throw DbError(err::RecordDeleted, QStringLiteral("Tietue on poistettu"), jetSql);
        }
        // The set's current stays on the deleted row, and reading it throws RecordDeleted until
        // the set moves.
        conn->run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(table)),
                  {Value(rowids[size_t(current)])});
        deleted[size_t(current)] = 1;
        --liveCount;
        cachedRow = -1;
    }

    // ---- finding and bookmarks ----

    bool findFirst(const QString& criteria) {
        // The search always starts at row 0 of the whole set, which is read to its end first.
        // Without a match the position stays where it was and NoMatch becomes true.
        ensureOpen();
        requireScrollable();
        dropEdit();
        settle();
        std::vector<int> fieldOfParameter;
        const QString sql = translateCriteria(
            criteria, [this](const QString& name) { return fieldIndex(name); }, fieldOfParameter);
        Statement st = conn->prepare(sql);
        // Every '?' must stand for a field of the set, so criteria with parameters of their own
        // are refused before any row is read.
        if (sqlite3_bind_parameter_count(st.get()) != int(fieldOfParameter.size())) {
            throw DbError(err::SyntaxError,
                          QStringLiteral("Parametreja sisältävät ehdot eivät ole mahdollisia"), criteria);
        }
        // A row deleted from the book since the set read its keys meets no criteria: every row
        // is read afresh, so that none is found by what it held before.
        for (qint64 row = 0; row < rowCount; ++row) {
            if (!readable(row)) {
                continue;
            }
            sqlite3_reset(st.get());
            for (size_t p = 0; p < fieldOfParameter.size(); ++p) {
                // A name that is no field has index -1. It is refused at the first readable row,
                // so an empty set never reaches this check.
                if (fieldOfParameter[p] < 0) {
                    throw DbError(err::SyntaxError,
                                  QStringLiteral("Parametreja sisältävät ehdot eivät ole mahdollisia"),
                                  criteria);
                }
                bindValue(st.get(), int(p) + 1, rowValue(row, fieldOfParameter[p]));
            }
            const int rc = sqlite3_step(st.get());
            if (rc != SQLITE_ROW) {
                conn->fail(rc, criteria);
            }
            // A row matches when the expression's result is neither Null nor 0 as a double; any
            // other value counts as true.
            if (sqlite3_column_type(st.get(), 0) != SQLITE_NULL &&
                sqlite3_column_double(st.get(), 0) != 0.0) {
                current = row;
                bof = eof = false;
                noMatch = false;
                return true;
            }
        }
        noMatch = true;
        return false;
    }

    Bookmark bookmarkOf(qint64 row) const {
        Bookmark b;
        b.m_set = setId;
        // A dynaset bookmark holds the row's rowid, and a snapshot bookmark holds its position.
        b.m_row = updatable ? rowids[size_t(row)] : row;
        return b;
    }

    // The place of a bookmark in the set, -1 when it has none.
    qint64 placeOf(const Bookmark& b) {
        if (b.m_set != setId || b.m_row < 0) {
            return -1;
        }
        // A snapshot position is valid when it is below the rows held.
        if (!updatable) {
            return b.m_row < rowCount ? b.m_row : -1;
        }
        // The keys known so far are searched first. When that fails, the query is read to its end
        // and the keys are searched once more.
        for (int pass = 0; pass < 2; ++pass) {
            for (qint64 i = 0; i < rowCount; ++i) {
                if (rowids[size_t(i)] == b.m_row) {
                    return i;
                }
            }
            settle();
        }
        return -1;
    }

    Bookmark bookmark() const {
        ensureOpen();
        requireScrollable();
        if (!hasCurrent()) {
            noCurrent();
        }
        return bookmarkOf(current);
    }

    void setBookmark(const Bookmark& b) {
        ensureOpen();
        requireScrollable();
        const qint64 place = placeOf(b);
        if (place < 0) {
            throw DbError(err::InvalidBookmark, QStringLiteral("Kirjanmerkki ei kelpaa"), jetSql);
        }
        // A bookmark of a row deleted through the set is refused, and the position stays as it
        // was.
        if (deleted[size_t(place)]) {
            throw DbError(err::RecordDeleted, QStringLiteral("Tietue on poistettu"), jetSql);
        }
        dropEdit();
        current = place;
        bof = eof = false;
    }
};

std::shared_ptr<const TableColumns> Connection::tableColumns(const QString& table) {
    const int version = schemaVersion();
    if (version != tableColumnCacheVersion) {
        tableColumnCache.clear();
        tableColumnCacheVersion = version;
    }
    const QString key = table.toLower();
    if (auto hit = tableColumnCache.value(key)) {
        return hit;
    }
    auto info = std::make_shared<TableColumns>();
    // A table the book does not hold gives no rows, and the empty result is cached like any other.
    Statement st = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)), false);
    int primaryKeys = 0;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        TableColumn c;
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
        c.type = parseDeclaredType(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2))));
        const auto* dflt = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 4));
        c.defaultValue = dflt ? parseDefault(QString::fromUtf8(dflt), c.type) : Value();
        c.primaryKey = sqlite3_column_int(st.get(), 5) > 0;
        primaryKeys += c.primaryKey ? 1 : 0;
        info->columns.push_back(c);
    }
    // The counter is the primary key only when there is exactly one primary key column and its
    // known type is Long. A composite key gives no counter.
    for (const TableColumn& c : info->columns) {
        if (c.primaryKey && primaryKeys == 1 && c.type.known && c.type.type == DataType::Long) {
            info->counter = c.name;
        }
    }
    tableColumnCache.insert(key, info);
    return info;
}

void detachRecordset(RecordsetImpl* rs) noexcept {
    rs->detach();
}

void settleRecordset(RecordsetImpl* rs) {
    rs->settle();
}

} // namespace detail

// ---- Recordset ----

Recordset::Recordset() = default;
Recordset::Recordset(std::unique_ptr<detail::RecordsetImpl> impl) : d(std::move(impl)) {}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

namespace {
// A default-constructed or moved-from Recordset has no implementation, and every call that goes
// through here throws ObjectClosed.
detail::RecordsetImpl& impl(const std::unique_ptr<detail::RecordsetImpl>& d) {
    if (!d) {
        throw DbError(err::ObjectClosed, QStringLiteral("Tulosjoukko ei ole auki"));
    }
    return *d;
}
} // namespace

// Answers without throwing, even when there is no implementation.
bool Recordset::IsOpen() const {
    return d && !d->closed && d->conn && d->conn->isOpen();
}

RecordsetType Recordset::Type() const {
    return impl(d).type;
}

bool Recordset::Updatable() const {
    return impl(d).updatable;
}

bool Recordset::Bof() const {
    impl(d).ensureOpen();
    return d->bof;
}

bool Recordset::Eof() const {
    impl(d).ensureOpen();
    return d->eof;
}

void Recordset::MoveFirst() {
    impl(d).moveFirst();
}

void Recordset::MoveLast() {
    impl(d).moveLast();
}

void Recordset::MoveNext() {
    impl(d).moveNext();
}

void Recordset::MovePrevious() {
    impl(d).movePrevious();
}

// A forward-only set counts the rows moved to so far. Other sets read their query to the end and
// count rows not deleted through the set, so rows deleted by others are still counted.
int Recordset::RecordCount() const {
    impl(d).ensureOpen();
    if (d->forwardOnly()) {
        return int(d->streamRead);
    }
    d->settle();
    return int(d->liveCount);
}

int Recordset::FieldCount() const {
    return impl(d).columnCount();
}

QString Recordset::FieldName(int index) const {
    impl(d).checkIndex(index);
    return d->columns[size_t(index)].name;
}

DataType Recordset::FieldType(int index) const {
    impl(d).checkIndex(index);
    const detail::DeclaredType& t = d->columns[size_t(index)].type;
    if (t.known) {
        return t.type;
    }
    // An expression: the type of what it holds in the current row, Double for numbers.
    if (!d->forwardOnly() && d->hasCurrent() && !d->deleted[size_t(d->current)]) {
        switch (d->rowValue(d->current, index).kind()) {
        case Value::Kind::Integer:
            return DataType::Long;
        case Value::Kind::Double:
            return DataType::Double;
        default:
            break;
        }
    }
    return DataType::Text;
}

int Recordset::FieldIndex(const QString& name) const {
    return impl(d).fieldIndex(name);
}

Value Recordset::Field(const QString& name) const {
    return impl(d).field(d->requireField(name));
}

Value Recordset::Field(int index) const {
    return impl(d).field(index);
}

namespace {

// The text is a view into the cell's bytes, not a copy, and lasts only as long as those bytes do.
StoredField storedOf(const detail::RawCell& raw) {
    StoredField f;
    switch (raw.storage) {
    case SQLITE_INTEGER:
        f.storage = StoredField::Storage::Integer;
        f.integer = raw.i;
        break;
    case SQLITE_FLOAT:
        f.storage = StoredField::Storage::Real;
        f.real = raw.r;
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        f.storage = raw.storage == SQLITE_TEXT ? StoredField::Storage::Text : StoredField::Storage::Blob;
        f.text = QByteArrayView(raw.text, raw.len);
        break;
    default:
        break;
    }
    return f;
}

} // namespace

StoredField Recordset::Stored(int index) const {
    return storedOf(impl(d).storedCell(index));
}

// fields must have room for FieldCount entries. A live forward-only row is read straight from the
// statement; otherwise each cell goes through storedCell.
void Recordset::StoredRow(StoredField* fields) const {
    auto& r = impl(d);
    r.ensureOpen();
    r.requireReadOnly();
    const int count = r.columnCount();
    if (sqlite3_stmt* row = r.streamedRow()) {
        for (int i = 0; i < count; ++i) {
            fields[i] = storedOf(detail::rawCell(row, i + r.offset));
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        fields[i] = storedOf(r.storedCell(i));
    }
}

// Rebuilds a value from a StoredField by the field's declared type. The view's bytes must still be
// valid.
Value Recordset::FieldOf(int index, const StoredField& stored) const {
    impl(d).checkIndex(index);
    detail::RawCell raw;
    switch (stored.storage) {
    case StoredField::Storage::Null:
        break;
    case StoredField::Storage::Integer:
        raw.storage = SQLITE_INTEGER;
        raw.i = stored.integer;
        break;
    case StoredField::Storage::Real:
        raw.storage = SQLITE_FLOAT;
        raw.r = stored.real;
        break;
    case StoredField::Storage::Text:
    case StoredField::Storage::Blob:
        raw.storage = stored.storage == StoredField::Storage::Text ? SQLITE_TEXT : SQLITE_BLOB;
        raw.text = stored.text.data();
        raw.len = int(stored.text.size());
        break;
    }
    return detail::rawValue(raw, d->columns[size_t(index)].type);
}

bool Recordset::StoredTextIsText(int index) const {
    impl(d).checkIndex(index);
    return detail::storedTextIsText(d->columns[size_t(index)].type);
}

void Recordset::SetField(const QString& name, const Value& value) {
    impl(d).setField(d->requireField(name), value);
}

void Recordset::SetField(int index, const Value& value) {
    impl(d).setField(index, value);
}

void Recordset::AddNew() {
    impl(d).addNew();
}

void Recordset::Edit() {
    impl(d).edit();
}

void Recordset::Update() {
    impl(d).update();
}

void Recordset::CancelUpdate() {
    impl(d).cancelUpdate();
}

void Recordset::Delete() {
    impl(d).deleteCurrent();
}

EditMode Recordset::EditMode() const {
    impl(d).ensureOpen();
    return d->mode;
}

// A pending add releases its reserved key before the query runs again. A dynaset keeps its set id
// and LastModified through this.
void Recordset::Requery() {
    impl(d).ensureOpen();
    d->dropEdit();
    d->run();
}

bool Recordset::FindFirst(const QString& criteria) {
    return impl(d).findFirst(criteria);
}

bool Recordset::CurrentDeleted() const {
    return impl(d).currentDeleted();
}

bool Recordset::NoMatch() const {
    impl(d).ensureOpen();
    return d->noMatch;
}

Bookmark Recordset::Bookmark() const {
    return impl(d).bookmark();
}

void Recordset::SetBookmark(const db::Bookmark& bookmark) {
    impl(d).setBookmark(bookmark);
}

// Throws until a row has been added or updated. For snapshots, each run clears it again.
Bookmark Recordset::LastModified() const {
    impl(d).ensureOpen();
    if (!d->lastModified.isValid()) {
        throw DbError(err::NoCurrentRecord, QStringLiteral("Yhtään tietuetta ei lisätty eikä muutettu"),
                      d->jetSql);
    }
    return d->lastModified;
}

void Recordset::Close() {
    // Closing twice is allowed: the second call finds the set closed and returns.
    if (d) {
        d->close();
    }
}

// ---- opening through the database ----

Recordset Database::OpenRecordset(const QString& sqlOrName, RecordsetType type, const Params& params) {
    if (!d) {
        throw DbError(err::ObjectClosed, QStringLiteral("Tietokanta ei ole auki"), sqlOrName);
    }
    d->ensureOpen();
    // A bare table or query name: one word, or one [bracketed] name.
    QString sql = sqlOrName;
    // A bracketed name is bare only when its first ']' is the last character, so "[Order Details]"
    // is bare and "[a] JOIN [b]" is not. An unbracketed name is bare when it is only letters,
    // digits and underscores.
    const QString name = sqlOrName.trimmed();
    bool bare = !name.isEmpty();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')) && name.size() > 2) {
        bare = name.indexOf(QLatin1Char(']')) == name.size() - 1;
    } else {
        for (const QChar c : name) {
            bare = bare && (c.isLetterOrNumber() || c == QLatin1Char('_'));
        }
    }
    if (bare) {
        sql = QStringLiteral("SELECT * FROM ") + name;
    }
    auto rs = std::make_unique<detail::RecordsetImpl>();
    rs->conn = d;
    rs->type = type;
    rs->jetSql = sql;
    rs->params = params;
    // The set is listed before open(). If open() throws, the unique_ptr's destructor closes the
    // set, which erases it from the list again.
    d->recordsets.insert(rs.get());
    rs->open();
    return Recordset(std::move(rs));
}

} // namespace db
