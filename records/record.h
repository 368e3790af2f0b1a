#pragma once
// The behaviour every table-backed record class shares (vouchers, entries, accounts, templates,
// models): one row's values, a changed flag, the placeholder flag, the key, an undo copy, read,
// save, delete with the row's dependants, and the save when the last reference goes.
//
// A record class describes its table once (TableSpec) and keeps its values in the base, so that
// the base can save them from its own destructor: records are held by std::shared_ptr and a
// changed record writes itself when the last holder lets it go.

#include "db/currency.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <variant>
#include <vector>

namespace db {
class Database;
}

namespace kontava {

enum class ColumnType { Long, Boolean, Date, Text, Currency };

struct ColumnSpec {
    const char* name;
    ColumnType type;
    int textLimit = 0;           // Text: the column's size in characters; a longer value is cut
    bool blankWhenEmpty = false; // Text: an empty value is stored as one blank " "
    // The value of a new record where it is not the type's empty value (a model's type 1, its
    // name " ").
    qint32 initialLong = 0;
    const char* initialText = nullptr;
};

// A table whose rows go with the record's row: rows of table whose column refers to the key.
// recursive: the dependant rows are of the record's own table and have dependants of their own
// (a model row's sub-rows).
struct DependantSpec {
    const char* table;
    const char* column;
    bool recursive = false;
};

enum class KeyPolicy {
    Counter,   // the engine's counter gives the key when the row is added
    MaxPlusOne // the program gives the largest key plus one (1 in an empty table)
};

struct TableSpec {
    const char* table;
    const char* keyColumn;
    std::span<const ColumnSpec> columns;
    KeyPolicy keyPolicy = KeyPolicy::Counter;
    std::span<const DependantSpec> dependants = {};
    // Entries and template rows with amount 0 and no account are never stored: the indexes of
    // the amount and the account column, -1 when the rule does not apply.
    int emptyRuleAmount = -1;
    int emptyRuleAccount = -1;
};

using FieldValue = std::variant<qint32, bool, QDate, QString, db::Currency>;

// Where a failed save on release is reported, as destructors must not throw. The windowed program
// shows it to the user; the default writes a warning to the log.
using RecordErrorReporter = std::function<void(const QString& message)>;
void SetRecordErrorReporter(RecordErrorReporter reporter);
void ReportRecordError(const QString& message);

class Record : public QObject {
    Q_OBJECT

public:
    ~Record() override;

    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // A placeholder stands for the absence of a record: its getters read empty, it is never
    // read, written or deleted. Setting the flag changes nothing else.
    bool IsEmpty() const { return m_isEmpty; }
    void setIsEmpty(bool value) { m_isEmpty = value; }

    // The key; 0 for a row not stored and for a placeholder.
    qint32 id() const { return m_isEmpty ? 0 : m_id; }

    bool IsChanged() const { return m_changed; }
    // Whether a save would store something typed since the last creation, read or save: a value
    // differs from then, and the record is no new row that the empty rule keeps from the book.
    // Unlike IsChanged, values typed and then put back (Undo, typed again as they were) hold none.
    bool HoldsEdits() const;

    // Whether the book this record works on went out of use under it: its handle was closed and
    // the program now uses another book, or restored content in the book's place. Nothing of the
    // record can be read or stored any more.
    bool BookGone() const;

    // Puts back the values of the last creation, read or save; the key and the changed flag stay.
    void Undo();
    // Undo, and nothing is left to store: the next save or release writes nothing until a setter
    // changes a value again, so a record whose row was deleted meanwhile can be let go.
    void DropChanges();
    // Loads the row with key id. No row: the record is reset to a new one and the result is False.
    bool Read(qint32 id);
    // Writes the row when changed or forced: False for a placeholder and for an entry that the
    // empty rule keeps from the database (which deletes its stored row instead).
    bool Save(bool Force);
    // Writes the values into a new row under a new key, as the save of a new record does: for a
    // record whose row was deleted while it was held. On a failure the record keeps its key and
    // values. False for a placeholder and for what the empty rule keeps from the database.
    bool SaveAnew();
    // Deletes the row and its dependants, all of them or (on a failure, which is thrown) none,
    // and resets the record; a record never stored is only reset. Always False, as callers use no
    // result.
    bool Delete();

    // Saves records as one write (a voucher and its entries, a template and its rows): every row
    // is written or, on a failure, none is; then each record holds its key, values, undo copy and
    // changed flag as before the call, and the error is thrown. Placeholders are passed over;
    // the records work on one book (made from one another or read from the shared connection).
    static void SaveTogether(std::span<Record* const> records, bool Force);
    // The same on book, with the writes of alongside inside the same transaction after the
    // records' (a bound record view's row, on the connection the records were bound to with
    // UseDatabase): when alongside throws, the records' writes are undone with its and the
    // records are put back as before.
    static void SaveTogether(db::Database& book, std::span<Record* const> records, bool Force,
                             const std::function<void()>& alongside);

    // From now on the record works through this connection (a bound record view's own), so that
    // one transaction on it covers the view's row and the record.
    void UseDatabase(const db::Database& book);

    const TableSpec& table() const { return m_spec; }

protected:
    explicit Record(const TableSpec& spec);

    qint32 longValue(int column) const;
    // The value of the undo copy: what the last creation, read or save left; 0 for a placeholder.
    qint32 undoLongValue(int column) const;
    bool boolValue(int column) const;
    QDate dateValue(int column) const;
    QString textValue(int column) const;
    db::Currency currencyValue(int column) const;

    // The setters mark the record changed only when the value differs, texts compared exactly as
    // passed, before they are cut to the column's size.
    void setLong(int column, qint32 value);
    void setBool(int column, bool value);
    void setDate(int column, const QDate& value);
    void setText(int column, const QString& value);
    void setCurrency(int column, db::Currency value);

    // The record back to a new one: key 0, empty values, unchanged, undo copy of these values.
    void Reset();
    void TakeSnapshot();
    // For a record that makes others (a voucher its entries): their undo copy as now set.
    static void TakeSnapshotOf(Record& other) { other.TakeSnapshot(); }

    // The book this record works on: the program-wide connection's handle as it was when the record
    // first touched the book, kept for every later read, save and delete. After the book is closed
    // or switched the handle is closed too, so a late save fails instead of writing into another book.
    db::Database database() const;
    // Records made by another record (its entries, the next voucher) work on the maker's book.
    static void ShareDatabase(const Record& from, Record& to);

private:
    static FieldValue emptyValue(const ColumnSpec& column);
    bool emptyRuleApplies() const;
    void deleteRow(db::Database& db, qint32 id);
    void releaseSave();
    static void saveTogether(db::Database* book, std::span<Record* const> records, bool Force,
                             const std::function<void()>& alongside);

    const TableSpec& m_spec;
    mutable std::shared_ptr<db::Database> m_db;
    mutable quint64 m_bookGeneration = 0; // of m_db's book when the record took it
    std::vector<FieldValue> m_values;
    std::vector<FieldValue> m_undo;
    qint32 m_id = 0;
    bool m_changed = false;
    bool m_isEmpty = false;
};

// While a scope is open, the records let go on this thread store their pending changes (their
// release-save) in one transaction on their book, so a voucher and its entries that a window lets
// go reach the book together or not at all. The scope ends when it is destroyed: the
// transaction commits; after a failed release-save it rolls back instead, the later release-saves
// of the scope are skipped, and the failure is reported once, as a failed release-save is.
// Records of another book than the first one saved in the scope save on their own, as without it.
// Scopes do not nest: an inner one changes nothing.
class RecordReleaseScope {
public:
    RecordReleaseScope();
    ~RecordReleaseScope();
    RecordReleaseScope(const RecordReleaseScope&) = delete;
    RecordReleaseScope& operator=(const RecordReleaseScope&) = delete;

    struct State; // the open transaction and the first failure, inside the record base only

private:
    std::unique_ptr<State> m_state;
};

// A collection of records in the order the database returned them, each under a text key
// ("vi" and the entry's key).
template <class T> class RecordCollection {
public:
    using Item = std::pair<QString, std::shared_ptr<T>>;

    void Add(const QString& key, std::shared_ptr<T> record) { m_items.emplace_back(key, std::move(record)); }
    int Count() const { return static_cast<int>(m_items.size()); }
    // 0-based position.
    const std::shared_ptr<T>& at(int index) const { return m_items.at(static_cast<size_t>(index)).second; }
    const QString& keyAt(int index) const { return m_items.at(static_cast<size_t>(index)).first; }
    std::shared_ptr<T> find(const QString& key) const {
        for (const auto& [k, r] : m_items) {
            if (k == key) {
                return r;
            }
        }
        return nullptr;
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<Item> m_items;
};

} // namespace kontava
