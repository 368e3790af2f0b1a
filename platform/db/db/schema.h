#pragma once
// Table, field, index and stored-query definitions. A definition made with Create… is detached
// until it is appended; one taken from a database is bound to it, and its changes act on the book
// at once. Names are looked up without regard to case (as Jet's collections did) and walked in
// their stored spelling, so a caller can still compare names exactly.
//
// Storage (also what the book builder writes): counter = INTEGER PRIMARY KEY AUTOINCREMENT;
// Long = INTEGER; Integer = SMALLINT; Boolean = BOOLEAN NOT NULL DEFAULT 0; Date = DATETIME (text
// 'YYYY-MM-DD', ' HH:MM:SS' only with a time); Text(n) = VARCHAR(n); Double = DOUBLE; Currency =
// CURRENCY. Field properties such as "Format" and the SQL texts of stored queries live in the
// layer's own table kontava_properties, which the walks do not show.

#include "db/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {

namespace detail {
struct Connection;
struct TableDefData;
struct FieldDefData;
struct IndexDefData;
} // namespace detail

enum class DataType {
    Boolean = 1,
    Integer = 3, // 16-bit
    Long = 4,    // 32-bit
    Currency = 5,
    Double = 7,
    Date = 8,
    Text = 10, // with a size
    Memo = 12, // text without a size (a TEXT column), read only
};

// Field attribute bits.
inline constexpr int FixedField = 1;
inline constexpr int VariableField = 2;
inline constexpr int AutoIncrField = 16;

class FieldDef {
public:
    FieldDef();
    QString Name() const;
    DataType Type() const;
    // Text: the declared size in characters; other types: their byte size (Boolean 1, Integer 2,
    // Long 4, Currency, Date and Double 8); Memo 0.
    int Size() const;
    // FixedField or VariableField, plus AutoIncrField for a counter.
    int Attributes() const;
    // Only before the field is appended; the counter must be a Long.
    void SetAttributes(int attributes);
    // The default as Jet wrote it: "" for none, "0", "'text'", ... A Boolean field always stores
    // False for a new row and for rows that existed when the field was added, whatever is set here.
    QString DefaultValue() const;
    void SetDefaultValue(const QString& expression); // only before append
    bool Required() const;                           // NOT NULL

    // Properties of the layer's side table ("Format", ...). Property() of a name never set throws
    // err::PropertyNotFound. SetProperty() creates or replaces; on a detached field it is stored
    // when the field is appended.
    bool HasProperty(const QString& name) const;
    Value Property(const QString& name) const;
    void SetProperty(const QString& name, const Value& value);

private:
    friend struct detail::TableDefData;
    friend class TableDef;
    friend class Database;
    std::shared_ptr<detail::FieldDefData> d;
};

class IndexDef {
public:
    IndexDef();
    QString Name() const;
    QStringList Fields() const;
    bool Primary() const;
    bool Unique() const; // a primary index is unique
    // Only before the index is appended.
    void AppendField(const QString& fieldName);
    void SetPrimary(bool primary);
    void SetUnique(bool unique);

private:
    friend struct detail::TableDefData;
    friend class TableDef;
    friend class Database;
    std::shared_ptr<detail::IndexDefData> d;
};

class TableDef {
public:
    TableDef();
    QString Name() const;
    bool IsAppended() const; // bound to a book

    QList<FieldDef> Fields() const;                 // in column order
    FieldDef FieldNamed(const QString& name) const; // err::ItemNotFound when missing
    bool HasField(const QString& name) const;
    // A detached field; size only for Text (0 gives 255).
    FieldDef CreateField(const QString& name, DataType type, int size = 0) const;
    // On an appended table the column is added with ALTER TABLE at the end of the fields; a
    // Boolean becomes NOT NULL DEFAULT 0, so existing rows read False.
    void AppendField(const FieldDef& field);
    void DeleteField(const QString& name);

    // The primary key of an INTEGER PRIMARY KEY table answers as the index "PrimaryKey".
    QList<IndexDef> Indexes() const;
    IndexDef IndexNamed(const QString& name) const;  // err::ItemNotFound when missing
    IndexDef CreateIndex(const QString& name) const; // detached
    // On a detached table the index is kept for the CREATE TABLE; on an appended one it is
    // created at once. A primary index over the counter needs nothing more.
    void AppendIndex(const IndexDef& index);
    void DeleteIndex(const QString& name);

private:
    friend class Database;
    std::shared_ptr<detail::TableDefData> d;
};

class QueryDef {
public:
    QueryDef();
    QString Name() const;
    QString SQL() const; // the program's own Jet text, as it was given

private:
    friend class Database;
    QString m_name;
    QString m_sql;
};

} // namespace db
