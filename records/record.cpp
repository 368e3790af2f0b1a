/*
 * Maps one table row onto a Record: typed field values laid out by a TableSpec, an undo snapshot,
 * the row key and a changed flag. Read loads a row by key, Save updates or inserts it, Delete
 * removes it along with dependant rows, and the destructor saves pending changes. A
 * RecordReleaseScope gathers the saves of records destroyed while it lives into one transaction,
 * rolled back when any of them fails, and reports one error at its end. saveTogether writes
 * several records in one transaction and restores their in-memory state when anything throws.
 */
#include "records/record.h"

#include "db/database.h"
#include "db/text_cut.h"
#include "db/transaction.h"
#include "shell/dbc.h"
#include "shell/field_values.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QDebug>

namespace kontava {

namespace {

// Empty until SetRecordErrorReporter is called; while empty, ReportRecordError writes to the Qt
// warning log.
RecordErrorReporter& errorReporter() {
    static RecordErrorReporter reporter;
    return reporter;
}

QString keyText(qint32 id) {
    return QString::number(id);
}

QString releaseFailureText(const char* table, qint32 id, const QString& detail) {
    // A null detail, from an exception that tells nothing, drops the colon and detail; an empty
    // but non-null detail keeps the colon.
    if (detail.isNull()) {
        return QStringLiteral("Muutosten tallennus epäonnistui (%1, avain %2).")
            .arg(QString::fromUtf8(table), keyText(id));
    }
    return QStringLiteral("Muutosten tallennus epäonnistui (%1, avain %2): %3")
        .arg(QString::fromUtf8(table), keyText(id), detail);
}

// The text of the exception being handled; a null text when it tells none.
QString currentErrorText() {
    // Callable only inside a catch handler: the bare throw rethrows the exception being handled,
    // and with none std::terminate ends the program.
    LogFailure("saving a record");
    try {
        throw;
    } catch (const db::DbError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

db::Value toDbValue(const ColumnSpec& column, const FieldValue& value) {
    // std::get throws bad_variant_access when the held alternative does not match the column type,
    // so values must stay in step with the spec.
    switch (column.type) {
    case ColumnType::Long:
        return db::Value(std::get<qint32>(value));
    case ColumnType::Boolean:
        return db::Value(std::get<bool>(value));
    case ColumnType::Date:
        return db::Value(std::get<QDate>(value)); // the empty date is stored as Null
    case ColumnType::Currency:
        return db::Value(std::get<db::Currency>(value));
    case ColumnType::Text: {
        const QString& text = std::get<QString>(value);
        // A blankWhenEmpty column stores an empty text as a single space.
        if (text.isEmpty() && column.blankWhenEmpty) {
            return db::Value(QStringLiteral(" "));
        }
        return db::Value(text);
    }
    }
    return {};
}

FieldValue fromDbValue(const ColumnSpec& column, const db::Value& value) {
    // Null columns become the type's empty value: 0, false, the null date, zero currency or a null
    // text.
    switch (column.type) {
    case ColumnType::Long:
        return NzLong(value, 0);
    case ColumnType::Boolean:
        return NzBool(value, false);
    case ColumnType::Date:
        return NzDate(value, QDate());
    case ColumnType::Currency:
        return NzCurrency(value, db::Currency());
    case ColumnType::Text:
        return NzString(value, QString());
    }
    return {};
}

} // namespace

void SetRecordErrorReporter(RecordErrorReporter reporter) {
    errorReporter() = std::move(reporter);
}

void ReportRecordError(const QString& message) {
    // Looked up on every call, so a newly installed reporter takes effect at once.
    if (errorReporter()) {
        errorReporter()(message);
    } else {
        qWarning().noquote() << message;
    }
}

Record::Record(const TableSpec& spec) : m_spec(spec) {
    // Starts as a fresh, unchanged row holding the spec's initial values.
    Reset();
}

struct RecordReleaseScope::State {
    db::Database book;
    std::unique_ptr<db::Transaction> transaction;
    bool failed = false;
    QString message;
};

namespace {
RecordReleaseScope::State*& openScope() {
    // The one open scope; only the outermost scope owns state and sets it.
    static RecordReleaseScope::State* scope = nullptr;
    return scope;
}
} // namespace

RecordReleaseScope::RecordReleaseScope() {
    // A scope created while another is open gets no state, and its destructor does nothing.
    if (!openScope()) {
        m_state = std::make_unique<State>();
        openScope() = m_state.get();
    }
}

RecordReleaseScope::~RecordReleaseScope() {
    if (!m_state) {
        return;
    }
    // Cleared before committing, so records destroyed during the commit or the report save on
    // their own.
    openScope() = nullptr;
    if (m_state->transaction) {
        if (m_state->failed) {
            // One failed release-save rolls back the whole batch, not just the failing record.
            m_state->transaction->rollback();
        } else {
            try {
                m_state->transaction->commit();
            } catch (...) {
                m_state->failed = true;
                // currentErrorText rethrows the exception caught here to read its text.
                m_state->message = QStringLiteral("Muutosten tallennus epäonnistui: ") + currentErrorText();
            }
        }
    }
    if (m_state->failed) {
        ReportRecordError(m_state->message);
    }
}

Record::~Record() {
    // The release-save: the last holder let go of a record with pending changes.
    if (m_isEmpty || !m_changed) {
        return;
    }
    releaseSave();
}

void Record::releaseSave() {
    RecordReleaseScope::State* scope = openScope();
    // Records released after the scope has failed are not written either.
    if (scope && scope->failed) {
        return; // the scope's work is rolled back anyway
    }
    bool inScope = false;
    try {
        if (scope) {
            db::Database book = database();
            // The first record to release opens the transaction on its own book; a record of
            // another book saves outside it and reports its own failure.
            if (!scope->transaction) {
                scope->book = book;
                inScope = true;
                scope->transaction = std::make_unique<db::Transaction>(scope->book);
            } else {
                // Every record of a book works through the shared connection of that book.
                inScope = book.Name() == scope->book.Name();
            }
        }
        // Writes only when the record changed.
        Save(false);
    } catch (...) {
        // currentErrorText also logs the failure before the message is built.
        const QString message = releaseFailureText(m_spec.table, m_id, currentErrorText());
        // Inside the scope the message waits for the scope's end; otherwise it is reported at
        // once.
        if (inScope) {
            scope->failed = true;
            scope->message = message;
        } else {
            ReportRecordError(message);
        }
    }
}

db::Database Record::database() const {
    DBC& shared = SharedDBC();
    // The connection is opened lazily, and the book generation at that moment is remembered for
    // the reopen test below.
    if (!m_db) {
        m_db = std::make_shared<db::Database>(shared.AvaaDB());
        m_bookGeneration = shared.BookGeneration();
    } else if (!m_db->IsOpen() && m_db->Name() == Settings().DatabasePath &&
               m_bookGeneration == shared.BookGeneration()) {
        // A backup or compaction closed the connection; the book is still the same one, so the
        // record goes on with it. A switched or restored book keeps the closed handle and fails.
        *m_db = shared.AvaaDB();
    }
    return *m_db;
}

bool Record::BookGone() const {
    // True only for a closed handle that database() will not reopen: another path or a newer book
    // generation.
    return m_db && !m_db->IsOpen() &&
           (m_db->Name() != Settings().DatabasePath || m_bookGeneration != SharedDBC().BookGeneration());
}

void Record::ShareDatabase(const Record& from, Record& to) {
    // Calls from.database() first, so from gets a connection when it had none; to gets its own
    // shared_ptr to a copy of that handle, and from's generation.
    to.m_db = std::make_shared<db::Database>(from.database());
    to.m_bookGeneration = from.m_bookGeneration;
}

FieldValue Record::emptyValue(const ColumnSpec& column) {
    // Long and text columns take the spec's initial values; a null initialText gives a null text.
    switch (column.type) {
    case ColumnType::Long:
        return column.initialLong;
    case ColumnType::Boolean:
        return false;
    case ColumnType::Date:
        return QDate();
    case ColumnType::Text:
        return column.initialText ? QString::fromUtf8(column.initialText) : QString();
    case ColumnType::Currency:
        return db::Currency();
    }
    return {};
}

void Record::Reset() {
    m_values.clear();
    for (const ColumnSpec& column : m_spec.columns) {
        m_values.push_back(emptyValue(column));
    }
    m_id = 0;
    m_changed = false;
    m_isEmpty = false;
    // The fresh values become the undo snapshot, so Undo returns to them.
    TakeSnapshot();
}

void Record::TakeSnapshot() {
    m_undo = m_values;
}

void Record::Undo() {
    if (m_isEmpty) {
        return;
    }
    m_values = m_undo;
}

bool Record::HoldsEdits() const {
    // Compares values with the snapshot rather than using m_changed, so an edit set back to its
    // original counts as none; a new row that the empty rule would discard counts as none too.
    return !m_isEmpty && m_values != m_undo && (m_id != 0 || !emptyRuleApplies());
}

void Record::DropChanges() {
    // Restores the snapshot and clears the flag, so the destructor will not save.
    Undo();
    m_changed = false;
}

qint32 Record::longValue(int column) const {
    // Getters answer the type's empty value for an empty record; a column of another type makes
    // std::get throw.
    return m_isEmpty ? 0 : std::get<qint32>(m_values[column]);
}

qint32 Record::undoLongValue(int column) const {
    return m_isEmpty ? 0 : std::get<qint32>(m_undo[column]);
}

bool Record::boolValue(int column) const {
    return m_isEmpty ? false : std::get<bool>(m_values[column]);
}

QDate Record::dateValue(int column) const {
    return m_isEmpty ? QDate() : std::get<QDate>(m_values[column]);
}

QString Record::textValue(int column) const {
    return m_isEmpty ? QString() : std::get<QString>(m_values[column]);
}

db::Currency Record::currencyValue(int column) const {
    return m_isEmpty ? db::Currency() : std::get<db::Currency>(m_values[column]);
}

void Record::setLong(int column, qint32 value) {
    // Setters only raise m_changed, never lower it, so changing a value and then changing it back
    // still leaves the record to be saved.
    if (std::get<qint32>(m_values[column]) != value) {
        m_changed = true;
    }
    m_values[column] = value;
}

void Record::setBool(int column, bool value) {
    if (std::get<bool>(m_values[column]) != value) {
        m_changed = true;
    }
    m_values[column] = value;
}

void Record::setDate(int column, const QDate& value) {
    const QDate held = std::get<QDate>(m_values[column]);
    // Two empty dates are equal; a null QDate compares unequal to itself only through isValid.
    if (held.isValid() != value.isValid() || (held.isValid() && held != value)) {
        m_changed = true;
    }
    // Any invalid date is stored as the null date, so every empty date is held alike.
    m_values[column] = value.isValid() ? value : QDate();
}

void Record::setText(int column, const QString& value) {
    // The comparison uses the uncut text, so a value that equals the held one only after cutting
    // still marks the record changed.
    if (std::get<QString>(m_values[column]) != value) {
        m_changed = true;
    }
    const int limit = m_spec.columns[column].textLimit;
    // A limit of 0 or less means no limit.
    m_values[column] = limit > 0 ? db::cutToUnits(value, limit) : value;
}

void Record::setCurrency(int column, db::Currency value) {
    if (std::get<db::Currency>(m_values[column]) != value) {
        m_changed = true;
    }
    m_values[column] = value;
}

bool Record::Read(qint32 id) {
    if (m_isEmpty) {
        return false;
    }
    db::Database db = database();
    // The key goes as a bound parameter; the table and column names come from the spec.
    db::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                             .arg(QString::fromUtf8(m_spec.table), QString::fromUtf8(m_spec.keyColumn)),
                         db::RecordsetType::Snapshot, {id});
    // A missing key resets the record to a fresh empty row and answers false.
    if (rs.Eof()) {
        rs.Close();
        Reset();
        return false;
    }
    m_id = id;
    for (size_t i = 0; i < m_spec.columns.size(); ++i) {
        m_values[i] = fromDbValue(m_spec.columns[i], rs.Field(QString::fromUtf8(m_spec.columns[i].name)));
    }
    rs.Close();
    // The read values become the undo snapshot.
    TakeSnapshot();
    return true;
}

bool Record::emptyRuleApplies() const {
    // A negative index in the spec turns the rule off; with both indexes set, a row whose amount
    // is zero and whose account is 0 counts as empty.
    if (m_spec.emptyRuleAmount < 0 || m_spec.emptyRuleAccount < 0) {
        return false;
    }
    return std::get<db::Currency>(m_values[m_spec.emptyRuleAmount]).isZero() &&
           std::get<qint32>(m_values[m_spec.emptyRuleAccount]) == 0;
}

bool Record::Save(bool Force) {
    // Answers true when written or when nothing needed writing, and false for an empty record or
    // one the empty rule discards; database errors are thrown.
    if (m_isEmpty) {
        return false;
    }
    // Without Force an unchanged record answers true without touching the database.
    if (!Force && !m_changed) {
        return true;
    }
    if (emptyRuleApplies()) {
        // Never stored; a stored row that became empty goes away instead.
        if (m_id != 0) {
            Delete();
        }
        return false;
    }
    db::Database db = database();
    const QString table = QString::fromUtf8(m_spec.table);
    const QString keyColumn = QString::fromUtf8(m_spec.keyColumn);
    db::Recordset rs;
    // A known key updates that row in place through an editable recordset.
    if (m_id != 0) {
        rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, keyColumn),
                              db::RecordsetType::Dynaset, {m_id});
        rs.Edit();
        for (size_t i = 0; i < m_spec.columns.size(); ++i) {
            rs.SetField(QString::fromUtf8(m_spec.columns[i].name), toDbValue(m_spec.columns[i], m_values[i]));
        }
        rs.Update();
    } else {
        qint32 newKey = 0;
        // The next key is one more than the largest present: with keys up to 41 the new row gets
        // 42, in an empty table 1.
        if (m_spec.keyPolicy == KeyPolicy::MaxPlusOne) {
            db::Recordset max = db.OpenRecordset(
                QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table), db::RecordsetType::Snapshot);
            // Reads the unnamed MAX column under the name Expr1000; a Null maximum gives 0.
            const qint64 largest = max.Eof() ? 0 : NzLong(max.Field(QStringLiteral("Expr1000")), 0);
            max.Close();
            // A largest key of 2147483647 leaves no room, so the insert is refused with an
            // Overflow error before any row is added.
            if (largest >= std::numeric_limits<qint32>::max()) {
                throw db::DbError(db::err::Overflow,
                                  QStringLiteral("Avain ei mahdu taulukkoon %1").arg(table));
            }
            newKey = static_cast<qint32>(largest + 1);
        }
        // Opened only to add to; the rows it selects are not read.
        rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = 0").arg(table, keyColumn),
                              db::RecordsetType::Dynaset);
        rs.AddNew();
        if (m_spec.keyPolicy == KeyPolicy::MaxPlusOne) {
            rs.SetField(keyColumn, db::Value(newKey));
        }
        for (size_t i = 0; i < m_spec.columns.size(); ++i) {
            rs.SetField(QString::fromUtf8(m_spec.columns[i].name), toDbValue(m_spec.columns[i], m_values[i]));
        }
        // The key is read from the new row before Update and becomes the record's key, so later
        // saves update that row.
        const qint32 key = rs.Field(keyColumn).toLong();
        rs.Update();
        m_id = key;
    }
    m_changed = false;
    // The snapshot follows a successful save, so Undo now returns to the saved values.
    TakeSnapshot();
    rs.Close();
    return true;
}

bool Record::SaveAnew() {
    if (m_isEmpty) {
        return false;
    }
    const qint32 held = m_id;
    const bool changed = m_changed;
    // Clearing the key makes Save insert the current values as a new row; when the empty rule
    // applies, Save answers false and the key stays 0.
    m_id = 0;
    try {
        return Save(true);
    } catch (...) {
        // On failure the old key and flag come back, so the record still refers to its former row.
        m_id = held;
        m_changed = changed;
        throw;
    }
}

// Deletes the row, then each dependant: a plain dependant loses every row whose column names this
// key, while a recursive one is searched for child keys that are deleted through deleteRow, each
// with its own dependants.
void Record::deleteRow(db::Database& db, qint32 id) {
    const QString table = QString::fromUtf8(m_spec.table);
    const QString keyColumn = QString::fromUtf8(m_spec.keyColumn);
    db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn), db::Params{id});
    for (const DependantSpec& dependant : m_spec.dependants) {
        const QString depTable = QString::fromUtf8(dependant.table);
        const QString depColumn = QString::fromUtf8(dependant.column);
        if (dependant.recursive) {
            std::vector<qint32> children;
            db::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(keyColumn, depTable, depColumn),
                db::RecordsetType::Snapshot, {id});
            for (; !rs.Eof(); rs.MoveNext()) {
                children.push_back(NzLong(rs.Field(0), 0));
            }
            rs.Close();
            for (qint32 child : children) {
                // Keys 0 and the row's own key are skipped, so a row that names itself as its
                // parent does not recurse on itself.
                if (child != 0 && child != id) {
                    deleteRow(db, child);
                }
            }
        } else {
            db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(depTable, depColumn),
                       db::Params{id});
        }
    }
}

bool Record::Delete() {
    if (m_isEmpty) {
        return false;
    }
    if (m_id != 0) {
        db::Database db = database();
        // A lone DELETE needs no transaction; with dependants all the deletes commit together.
        if (m_spec.dependants.empty()) {
            deleteRow(db, m_id); // one statement
        } else {
            db::Transaction transaction(db);
            deleteRow(db, m_id);
            transaction.commit();
        }
    }
    // Whether or not a row was stored, the record becomes a fresh empty row, and Delete answers
    // false.
    Reset();
    return false;
}

void Record::UseDatabase(const db::Database& book) {
    // Binds the record to the given connection under the current book generation.
    m_db = std::make_shared<db::Database>(book);
    m_bookGeneration = SharedDBC().BookGeneration();
}

void Record::SaveTogether(std::span<Record* const> records, bool Force) {
    saveTogether(nullptr, records, Force, {});
}

void Record::SaveTogether(db::Database& book, std::span<Record* const> records, bool Force,
                          const std::function<void()>& alongside) {
    saveTogether(&book, records, Force, alongside);
}

void Record::saveTogether(db::Database* book, std::span<Record* const> records, bool Force,
                          const std::function<void()>& alongside) {
    struct Held {
        Record* record;
        std::vector<FieldValue> values;
        std::vector<FieldValue> undo;
        qint32 id;
        bool changed;
    };
    std::vector<Held> held;
    Record* first = nullptr;
    // An alongside action counts as a write even when no record changed.
    bool writes = static_cast<bool>(alongside);
    for (Record* record : records) {
        if (!record || record->m_isEmpty) {
            continue;
        }
        // Values, snapshot, key and flag are copied before any save, so a failure can put every
        // record back.
        held.push_back({record, record->m_values, record->m_undo, record->m_id, record->m_changed});
        first = first ? first : record;
        writes = writes || Force || record->m_changed;
    }
    if (!writes) {
        // With nothing to write no transaction is opened, so no write lock is taken.
        return; // nothing to write takes no write lock
    }
    try {
        // Without a given book, the first non-empty record's connection carries the transaction.
        db::Database connection = book ? *book : first->database();
        db::Transaction transaction(connection);
        for (const Held& h : held) {
            h.record->Save(Force);
        }
        if (alongside) {
            alongside();
        }
        transaction.commit();
    } catch (...) {
        // Restoring also takes back keys assigned by inserts in this transaction, so no record
        // claims a row that was never committed; the exception then goes on to the caller.
        for (Held& h : held) {
            h.record->m_values = std::move(h.values);
            h.record->m_undo = std::move(h.undo);
            h.record->m_id = h.id;
            h.record->m_changed = h.changed;
        }
        throw;
    }
}

} // namespace kontava
