#pragma once
// A result set of a query, with Jet's cursor rules: after opening, the first row is current (or
// BOF and EOF are both true for no rows); moving past the last row sets EOF, before the first BOF;
// reading a field with no current row throws err::NoCurrentRecord.
//
// A snapshot holds its rows from the moment it opens. A dynaset over one table holds the keys of
// its rows and reads a row when it becomes current, as Jet's did: a row changed since shows its
// new values, one deleted since throws err::RecordDeleted. RecordCount of both is the whole count.
// A forward-only set reads row by row and counts the rows read so far. A set that is still
// reading its query finishes reading (keys, or the forward-only set's rows) before any other
// statement runs on its connection, so it never holds an old snapshot under a later write.
//
// Only a dynaset over one table can change rows. A new row gets its counter key at AddNew, so the
// key can be read before Update; keys of one table are consecutive. Moving away while an edit is
// pending drops the edit, as Jet did. Field names are compared without regard to case.

#include "db/schema.h"
#include "db/value.h"

#include <QByteArrayView>
#include <QString>
#include <memory>

namespace db {

namespace detail {
struct RecordsetImpl;
}

enum class RecordsetType {
    Default = 0, // a dynaset
    Dynaset = 2,
    Snapshot = 4,    // read-only
    ForwardOnly = 8, // read-only, MoveNext only
};

enum class EditMode {
    None = 0,
    InProgress = 1, // after Edit
    Add = 2,        // after AddNew
};

// A row of one result set. A dynaset's bookmark names the row by its key and stays valid across
// Requery (so Requery followed by SetBookmark(LastModified()) finds the row last stored); a
// snapshot's is valid until the set is requeried.
class Bookmark {
public:
    Bookmark() = default;
    bool isValid() const noexcept { return m_row >= 0; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;

private:
    friend struct detail::RecordsetImpl;
    quint64 m_set = 0;
    qint64 m_row = -1;
};

// A field of the current row as the book stores it, before any conversion. Equal stored fields of
// one field of a set always read as equal values, so a reader of many rows may keep a value it read
// and give it again when the field stores the same again. Text and a blob's bytes stay valid until
// the next move.
struct StoredField {
    enum class Storage { Null, Integer, Real, Text, Blob };
    Storage storage = Storage::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView text;
};

class Recordset {
public:
    Recordset(); // closed
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset(); // never throws; a pending edit is dropped

    bool IsOpen() const;
    RecordsetType Type() const;
    bool Updatable() const;

    bool Bof() const;
    bool Eof() const;
    void MoveFirst(); // err::NoCurrentRecord on an empty set
    void MoveLast();
    void MoveNext(); // err::NoCurrentRecord when already at EOF
    void MovePrevious();
    int RecordCount() const;

    int FieldCount() const;
    QString FieldName(int index) const;
    DataType FieldType(int index) const;       // from the column's declared type, else from its value
    int FieldIndex(const QString& name) const; // -1 when there is no such field
    // Field values of the current row, or of the row being edited or added.
    // A missing name throws err::ItemNotFound.
    Value Field(const QString& name) const;
    Value Field(int index) const;
    // Only on read-only sets (forward-only and snapshots); a dynaset throws err::InvalidOperation.
    StoredField Stored(int index) const;
    // Stored(i) of every field of the current row into fields[0] .. fields[FieldCount() - 1]: a
    // reader of many rows pays the set's checks once a row instead of once a field.
    void StoredRow(StoredField* fields) const;
    // The value a stored field of the current row reads as: Field(index) without reading it again.
    Value FieldOf(int index, const StoredField& stored) const;
    // True when a stored text of the field reads as that text itself (its UTF-8 decoded, as
    // QString::fromUtf8 does), so a reader of many rows may decode it into storage of its own.
    bool StoredTextIsText(int index) const;
    // Only during Edit or AddNew. The value is converted to the field's type (Boolean to 0/1,
    // Currency rounded to four decimals, dates to ISO text); a value that does not fit throws
    // err::TypeMismatch, err::Overflow or err::FieldTooSmall.
    void SetField(const QString& name, const Value& value);
    void SetField(int index, const Value& value);

    void AddNew();       // fields take their defaults; the counter field holds the new key
    void Edit();         // err::NoCurrentRecord without a current row
    void Update();       // stores the edit or the new row (a new row joins the set at its end)
    void CancelUpdate(); // a cancelled AddNew leaves its counter key unused
    void Delete();       // the current row; it stays current (deleted) until the next move
    db::EditMode EditMode() const;

    // Runs the query again; the first row becomes current.
    void Requery();
    // The first row (in the set's order) meeting a Jet criteria text such as "mrID = 12" or
    // "maNimi = 'Tase'"; when none does, NoMatch() is true and the current row stays.
    // A row deleted from the book since the set read its keys meets none.
    bool FindFirst(const QString& criteria);
    bool NoMatch() const;
    // True when the current row is no longer in the book: deleted through this set, or (a dynaset,
    // asked of the book afresh) by anyone since the set read its keys. False with no current row.
    bool CurrentDeleted() const;

    db::Bookmark Bookmark() const;                  // of the current row
    void SetBookmark(const db::Bookmark& bookmark); // err::InvalidBookmark for a foreign one
    db::Bookmark LastModified() const;              // the row last added or changed through this set

    void Close(); // never throws

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<detail::RecordsetImpl> impl);
    std::unique_ptr<detail::RecordsetImpl> d;
};

} // namespace db
