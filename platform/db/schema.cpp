// Table, field, index and stored-query definitions over the SQLite schema.
#include "db/schema.h"

#include "db/database.h"
#include "internal.h"

#include <QDebug>
#include <QRegularExpression>
#include <optional>

namespace db {

namespace detail {

struct FieldDefData {
    QString name;
    DataType type = DataType::Text;
    // Only kept for Text; `FieldDef::Size` derives every other type's size from `fixedSize`.
    int size = 0;
    // Bit flags from VariableField, FixedField and AutoIncrField, replaced as a whole by
    // `SetAttributes`.
    int attributes = 0;
    QString defaultValue;
    bool required = false;
    QHash<QString, Value> pendingProperties; // of a detached field, stored at append
    std::shared_ptr<Connection> conn;        // null while detached
    // Owning table once attached; it is the object key under which the field's properties are read
    // and written.
    QString table;
};

// `appended` is set once the index is in the book or was read from it, and from then on every
// setter throws.
struct IndexDefData {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
    bool appended = false;
};

struct TableDefData {
    QString name;
    std::shared_ptr<Connection> conn; // null while detached
    QList<FieldDef> fields;           // of a detached table
    QList<IndexDef> indexes;          // of a detached table
};

namespace {

// Its `kontava_` prefix makes `isHiddenTable` keep it out of `TableDefs` and reject it as a user
// table name.
const QString PropertiesTable = QStringLiteral("kontava_properties");

// A SQL NULL comes back as a null QString, not an empty one. Calling `sqlite3_column_bytes` after
// `sqlite3_column_text` gives the UTF-8 byte length of the converted text.
QString text(sqlite3_stmt* stmt, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(stmt, column)) : QString();
}

// Declared noreturn so lookups such as `FieldNamed` can end with it instead of a return statement.
[[noreturn]] void notFound(const QString& what) {
    throw DbError(err::ItemNotFound, QStringLiteral("Kohdetta ei löydy tästä kokoelmasta: ") + what);
}

// Every attached operation goes through this, so a null connection throws ObjectClosed before any
// SQL runs.
Connection& open(const std::shared_ptr<Connection>& c) {
    if (!c) {
        throw DbError(err::ObjectClosed, QStringLiteral("Tietokanta ei ole auki"));
    }
    c->ensureOpen();
    return *c;
}

// Reports byte sizes for fixed types, for example Long 4 and Date 8. Memo reports 0. The last
// return covers values outside the listed cases.
int fixedSize(DataType type) {
    switch (type) {
    case DataType::Boolean:
        return 1;
    case DataType::Integer:
        return 2;
    case DataType::Long:
        return 4;
    case DataType::Currency:
    case DataType::Double:
    case DataType::Date:
        return 8;
    case DataType::Text:
    case DataType::Memo:
        return 0;
    }
    return 0;
}

bool isTextType(DataType type) {
    return type == DataType::Text || type == DataType::Memo;
}

// Jet wrote defaults as expressions: 0, 'text', "text", True. Only constants can be stored.
QString defaultClause(const FieldDefData& f) {
    // Any default text given for a Boolean is ignored, even an unparsable one.
    if (f.type == DataType::Boolean) {
        return {}; // the declaration carries DEFAULT 0
    }
    QString d = f.defaultValue.trimmed();
    if (d.startsWith(QLatin1Char('='))) {
        d = d.mid(1).trimmed();
    }
    // An empty text, or a lone '=', means no default clause at all.
    if (d.isEmpty()) {
        return {};
    }
    if (d.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral(" DEFAULT 1");
    }
    if (d.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral(" DEFAULT 0");
    }
    // Both ends must carry the same quote mark, so "'a\"" falls through to the later checks. A
    // string of just two quotes yields an empty text default.
    if (d.size() >= 2 && (d.startsWith(QLatin1Char('"')) || d.startsWith(QLatin1Char('\''))) &&
        d.endsWith(d[0])) {
        return QStringLiteral(" DEFAULT ") + SqlLiteral(Value(d.mid(1, d.size() - 2)));
    }
    bool ok = false;
    // Only the parse result matters; the original spelling (for example "1e3" or "-3") goes into
    // the DDL unchanged.
    d.toDouble(&ok);
    if (ok) {
        return QStringLiteral(" DEFAULT ") + d;
    }
    // An unquoted, non-numeric word on a Text or Memo field is kept as literal text, for example
    // abc becomes 'abc'.
    if (isTextType(f.type)) {
        return QStringLiteral(" DEFAULT ") + SqlLiteral(Value(d));
    }
    throw DbError(
        err::InvalidOperation,
        QStringLiteral("Oletusarvoa '%1' ei voi tallentaa kenttään %2").arg(f.defaultValue, f.name));
}

// Builds the name, then the storage declaration from `storageDeclaration`, then NOT NULL, then
// DEFAULT. Boolean skips NOT NULL here; after appending, `AppendField` reports a Boolean as
// required with default 0.
QString columnDefinition(const FieldDefData& f) {
    QString def = quoteIdentifier(f.name) + QLatin1Char(' ') + storageDeclaration(f.type, f.size);
    if (f.required && f.type != DataType::Boolean) {
        def += QStringLiteral(" NOT NULL");
    }
    return def + defaultClause(f);
}

// Returns nullopt without creating the properties table when it is absent, so a read never changes
// the book. A step error other than DONE goes to `c.fail` instead of being read as "no property".
std::optional<Value> readProperty(Connection& c, const QString& object, const QString& field,
                                  const QString& name) {
    if (!c.tableExists(PropertiesTable)) {
        return std::nullopt;
    }
    Statement st = c.prepare(
        QStringLiteral("SELECT value FROM kontava_properties WHERE object = ? AND field = ? AND name = ?"));
    bindValue(st.get(), 1, Value(object));
    bindValue(st.get(), 2, Value(field));
    bindValue(st.get(), 3, Value(name));
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        return columnValue(st.get(), 0, DeclaredType{});
    }
    if (rc != SQLITE_DONE) {
        c.fail(rc, QStringLiteral("SELECT value FROM kontava_properties"));
    }
    return std::nullopt;
}

void writeProperty(Connection& c, const QString& object, const QString& field, const QString& name,
                   const Value& value) {
    // Makes sure the properties table exists before the INSERT needs it.
    c.ensureProperties();
    c.run(QStringLiteral(
              "INSERT OR REPLACE INTO kontava_properties (object, field, name, value) VALUES (?, ?, ?, ?)"),
          {Value(object), Value(field), Value(name),
           value.kind() == Value::Kind::Boolean ? Value(value.toBool() ? 1 : 0) : value});
}

// A null field removes every row of the object, which is the table or view case. A non-null field
// removes only that field's rows.
void deleteProperties(Connection& c, const QString& object, const QString& field = QString()) {
    if (!c.tableExists(PropertiesTable)) {
        return;
    }
    if (field.isNull()) {
        c.run(QStringLiteral("DELETE FROM kontava_properties WHERE object = ?"), {Value(object)});
    } else {
        c.run(QStringLiteral("DELETE FROM kontava_properties WHERE object = ? AND field = ?"),
              {Value(object), Value(field)});
    }
}

// Runs schema work as one unit: a failure leaves the book as it was.
// Outside a transaction the savepoint is the transaction itself, and it never outlives a failure:
// a connection left inside a transaction would refuse the next one.
template <typename F> void atomically(Connection& c, F work) {
    // Read before the SAVEPOINT, because outside a transaction SAVEPOINT starts one and autocommit
    // would then read as off.
    const bool outermost = sqlite3_get_autocommit(c.db) != 0;
    c.exec(QStringLiteral("SAVEPOINT kontava_schema"));
    try {
        work();
    } catch (...) {
        try {
            if (outermost) {
                // SQLite may already have rolled the whole transaction back on some errors, and a
                // ROLLBACK with none open would fail on its own.
                if (!sqlite3_get_autocommit(c.db)) {
                    c.exec(QStringLiteral("ROLLBACK"));
                }
            } else {
                // Inside a caller's transaction this undoes only this work and drops the
                // savepoint, leaving the outer transaction open.
                c.exec(QStringLiteral("ROLLBACK TO kontava_schema; RELEASE kontava_schema"));
            }
        } catch (const std::exception& e) {
            // The schema work's own failure goes on to the caller; the log keeps this one.
            qWarning("Kontava: undoing a schema change failed: %s", e.what());
        } catch (...) {
            qWarning("Kontava: undoing a schema change failed");
        }
        // Rethrows the original failure, not any undo failure.
        throw;
    }
    try {
        // When outermost, this RELEASE commits, so a busy or full book can make it fail.
        c.exec(QStringLiteral("RELEASE kontava_schema"));
    } catch (...) {
        if (outermost && !sqlite3_get_autocommit(c.db)) {
            // A raw call whose result is ignored, so a failed rollback cannot replace the commit
            // error that is being rethrown.
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

struct ColumnInfo {
    QString name;
    DeclaredType type;
    QString declared;
    QString defaultValue;
    bool notNull = false;
    int pk = 0;
};

std::vector<ColumnInfo> tableInfo(Connection& c, const QString& table) {
    std::vector<ColumnInfo> out;
    Statement info = c.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)), false);
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        ColumnInfo col;
        col.name = text(info.get(), 1);
        col.declared = text(info.get(), 2);
        col.type = parseDeclaredType(col.declared);
        col.notNull = sqlite3_column_int(info.get(), 3) != 0;
        col.defaultValue = text(info.get(), 4);
        col.pk = sqlite3_column_int(info.get(), 5);
        out.push_back(col);
    }
    // A definition that could not be read (a lock, a full disk) is not one without fields.
    if (rc != SQLITE_DONE) {
        c.fail(rc, QStringLiteral("PRAGMA table_info"));
    }
    return out;
}

// The rowid column of a table (INTEGER PRIMARY KEY): the layer's counter.
QString counterOf(const std::vector<ColumnInfo>& columns) {
    int pks = 0;
    QString name;
    for (const ColumnInfo& c : columns) {
        if (c.pk > 0) {
            ++pks;
            if (c.declared.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
                name = c.name;
            }
        }
    }
    return pks == 1 ? name : QString();
}

// Index names are unique per book in SQLite but per table in Jet, so the table's name leads.
QString storedIndexName(const QString& table, const QString& name) {
    return table + QLatin1Char('_') + name;
}

// Reverses `storedIndexName` with a case-insensitive prefix match. Something must follow the
// prefix, so "Orders_" itself stays whole. Names without the prefix, such as SQLite autoindexes,
// are shown unchanged.
QString shownIndexName(const QString& table, const QString& stored) {
    const QString prefix = table + QLatin1Char('_');
    if (stored.startsWith(prefix, Qt::CaseInsensitive) && stored.size() > prefix.size()) {
        return stored.mid(prefix.size());
    }
    return stored;
}

} // namespace
} // namespace detail

using detail::quoteIdentifier;

// ---- FieldDef ----

FieldDef::FieldDef() : d(std::make_shared<detail::FieldDefData>()) {}

QString FieldDef::Name() const {
    return d->name;
}

DataType FieldDef::Type() const {
    return d->type;
}

int FieldDef::Size() const {
    // Text reports the stored size, for example 255 from `CreateField`, and other types report
    // their fixed size.
    return d->type == DataType::Text ? d->size : detail::fixedSize(d->type);
}

int FieldDef::Attributes() const {
    return d->attributes;
}

// Only a detached field may change. The value replaces every flag, so the caller must keep
// VariableField or FixedField itself, and AutoIncrField is allowed only on Long.
void FieldDef::SetAttributes(int attributes) {
    if (d->conn) {
        throw DbError(err::InvalidOperation, QStringLiteral("Lisätyn kentän määritteitä ei voi muuttaa"));
    }
    if ((attributes & AutoIncrField) && d->type != DataType::Long) {
        throw DbError(err::InvalidOperation, QStringLiteral("Vain Long-kenttä voi olla laskuri"));
    }
    d->attributes = attributes;
}

QString FieldDef::DefaultValue() const {
    return d->defaultValue;
}

// Kept as given; it is parsed only when the column is created, so a bad expression throws at
// append time.
void FieldDef::SetDefaultValue(const QString& expression) {
    if (d->conn) {
        throw DbError(err::InvalidOperation, QStringLiteral("Lisätyn kentän oletusarvoa ei voi muuttaa"));
    }
    d->defaultValue = expression;
}

bool FieldDef::Required() const {
    return d->required;
}

// A detached field scans its pending properties case-insensitively. An attached one queries the
// properties table on each call.
bool FieldDef::HasProperty(const QString& name) const {
    if (!d->conn) {
        for (auto it = d->pendingProperties.cbegin(); it != d->pendingProperties.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }
    return detail::readProperty(detail::open(d->conn), d->table, d->name, name).has_value();
}

// When neither the pending map nor the table has the name, this throws PropertyNotFound.
Value FieldDef::Property(const QString& name) const {
    if (!d->conn) {
        for (auto it = d->pendingProperties.cbegin(); it != d->pendingProperties.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                return it.value();
            }
        }
    } else if (auto v = detail::readProperty(detail::open(d->conn), d->table, d->name, name)) {
        return *v;
    }
    throw DbError(err::PropertyNotFound, QStringLiteral("Ominaisuutta ei löydy: ") + name);
}

// On a detached field an existing key keeps its first spelling and only the value is replaced. On
// an attached field the write goes straight to the book, outside any savepoint.
void FieldDef::SetProperty(const QString& name, const Value& value) {
    if (!d->conn) {
        for (auto it = d->pendingProperties.begin(); it != d->pendingProperties.end(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                it.value() = value;
                return;
            }
        }
        d->pendingProperties.insert(name, value);
        return;
    }
    detail::writeProperty(detail::open(d->conn), d->table, d->name, name, value);
}

// ---- IndexDef ----

IndexDef::IndexDef() : d(std::make_shared<detail::IndexDefData>()) {}

QString IndexDef::Name() const {
    return d->name;
}

QStringList IndexDef::Fields() const {
    return d->fields;
}

bool IndexDef::Primary() const {
    return d->primary;
}

bool IndexDef::Unique() const {
    // A primary index always reports unique, even if `SetUnique(false)` was called.
    return d->unique || d->primary;
}

// Names are not checked here; a missing column only fails when SQLite runs CREATE INDEX.
void IndexDef::AppendField(const QString& fieldName) {
    if (d->appended) {
        throw DbError(err::InvalidOperation, QStringLiteral("Lisättyä indeksiä ei voi muuttaa"));
    }
    d->fields << fieldName;
}

void IndexDef::SetPrimary(bool primary) {
    if (d->appended) {
        throw DbError(err::InvalidOperation, QStringLiteral("Lisättyä indeksiä ei voi muuttaa"));
    }
    d->primary = primary;
}

void IndexDef::SetUnique(bool unique) {
    if (d->appended) {
        throw DbError(err::InvalidOperation, QStringLiteral("Lisättyä indeksiä ei voi muuttaa"));
    }
    d->unique = unique;
}

// ---- TableDef ----

TableDef::TableDef() : d(std::make_shared<detail::TableDefData>()) {}

QString TableDef::Name() const {
    return d->name;
}

bool TableDef::IsAppended() const {
    return d->conn != nullptr;
}

// When attached, every call re-reads table_info and builds new FieldDef objects that share only
// the connection. Undeclared or unrecognised types become Memo. The counter gets AutoIncrField and
// counts as required, because an INTEGER PRIMARY KEY column cannot hold NULL.
QList<FieldDef> TableDef::Fields() const {
    if (!d->conn) {
        return d->fields;
    }
    detail::Connection& c = detail::open(d->conn);
    const auto columns = detail::tableInfo(c, d->name);
    const QString counter = detail::counterOf(columns);
    QList<FieldDef> out;
    for (const auto& col : columns) {
        FieldDef f;
        f.d->name = col.name;
        f.d->type = col.type.known ? col.type.type : DataType::Memo;
        f.d->size = col.type.size;
        const bool isCounter = !counter.isEmpty() && col.name.compare(counter, Qt::CaseInsensitive) == 0;
        f.d->attributes =
            (detail::isTextType(f.d->type) ? VariableField : FixedField) | (isCounter ? AutoIncrField : 0);
        f.d->defaultValue = col.defaultValue;
        f.d->required = col.notNull || isCounter;
        f.d->conn = d->conn;
        f.d->table = d->name;
        out << f;
    }
    return out;
}

bool TableDef::HasField(const QString& name) const {
    const auto fields = Fields();
    for (const FieldDef& f : fields) {
        if (f.Name().compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

FieldDef TableDef::FieldNamed(const QString& name) const {
    const auto fields = Fields();
    for (const FieldDef& f : fields) {
        if (f.Name().compare(name, Qt::CaseInsensitive) == 0) {
            return f;
        }
    }
    // The message names both parts, for example "Orders.Total".
    detail::notFound(d->name + QLatin1Char('.') + name);
}

// Returns a detached field and does not add it to the table. A Text size of 0 or less becomes 255,
// and the size of every other type is dropped.
FieldDef TableDef::CreateField(const QString& name, DataType type, int size) const {
    FieldDef f;
    f.d->name = name;
    f.d->type = type;
    f.d->size = type == DataType::Text ? (size > 0 ? size : 255) : 0;
    f.d->attributes = detail::isTextType(type) ? VariableField : FixedField;
    return f;
}

// The checks run before anything is written: the field is not already appended, it has a name, and
// no field has that name in any letter case.
void TableDef::AppendField(const FieldDef& field) {
    if (field.d->conn) {
        throw DbError(err::ObjectExists, QStringLiteral("Kenttä on jo lisätty: ") + field.Name());
    }
    if (field.Name().trimmed().isEmpty()) {
        throw DbError(err::InvalidOperation, QStringLiteral("Kentällä pitää olla nimi"));
    }
    if (HasField(field.Name())) {
        throw DbError(err::ObjectExists, QStringLiteral("Kenttä on jo olemassa: ") + field.Name());
    }
    if (!d->conn) {
        // The same shared field object is kept, so changes made through the caller's copy until
        // the table is appended still count.
        d->fields << field;
        return;
    }
    // An added column cannot become the table's INTEGER PRIMARY KEY, so a counter is allowed only
    // in `AppendTableDef`.
    if (field.Attributes() & AutoIncrField) {
        throw DbError(err::InvalidOperation,
                      QStringLiteral("Olemassa olevaan tauluun ei voi lisätä laskuria"));
    }
    detail::Connection& c = detail::open(d->conn);
    // Built before the savepoint, so an unstorable default throws while the book is untouched.
    const QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                            .arg(quoteIdentifier(d->name), detail::columnDefinition(*field.d));
    detail::atomically(c, [&] {
        c.exec(sql);
        for (auto it = field.d->pendingProperties.cbegin(); it != field.d->pendingProperties.cend(); ++it) {
            detail::writeProperty(c, d->name, field.Name(), it.key(), it.value());
        }
        // Else the next open would write it, and a book upgraded once would change again.
        detail::createMissingLayerIndexes(c);
    });
    // Attached only after the unit succeeded, so on failure the field stays detached with its
    // pending properties intact.
    field.d->pendingProperties.clear();
    field.d->conn = d->conn;
    field.d->table = d->name;
    // Mirrors what the Boolean column declaration enforces in the book.
    if (field.d->type == DataType::Boolean) {
        field.d->required = true;
        field.d->defaultValue = QStringLiteral("0");
    }
}

// On a detached table the first case-insensitive match is removed, and a missing name throws
// ItemNotFound.
void TableDef::DeleteField(const QString& name) {
    if (!d->conn) {
        for (int i = 0; i < d->fields.size(); ++i) {
            if (d->fields[i].Name().compare(name, Qt::CaseInsensitive) == 0) {
                d->fields.removeAt(i);
                return;
            }
        }
        detail::notFound(name);
    }
    // Looks up the stored spelling and throws ItemNotFound before any savepoint is opened.
    const FieldDef f = FieldNamed(name);
    detail::Connection& c = detail::open(d->conn);
    detail::atomically(c, [&] {
        // SQLite refuses to drop some columns, such as key or indexed ones; the unit then rolls
        // back and the properties stay.
        c.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                   .arg(quoteIdentifier(d->name), quoteIdentifier(f.Name())));
        detail::deleteProperties(c, d->name, f.Name());
    });
}

// The counter is added as PrimaryKey by hand because an INTEGER PRIMARY KEY column has no
// index_list row. index_list gives name in column 1, unique in column 2 and origin in column 3.
QList<IndexDef> TableDef::Indexes() const {
    if (!d->conn) {
        return d->indexes;
    }
    detail::Connection& c = detail::open(d->conn);
    QList<IndexDef> out;
    const QString counter = detail::counterOf(detail::tableInfo(c, d->name));
    if (!counter.isEmpty()) {
        IndexDef pk;
        pk.d->name = QStringLiteral("PrimaryKey");
        pk.d->fields << counter;
        pk.d->primary = true;
        pk.d->unique = true;
        pk.d->appended = true;
        out << pk;
    }
    struct Entry {
        QString name;
        bool unique;
        QString origin;
    };
    std::vector<Entry> entries;
    {
        detail::Statement list =
            c.prepare(QStringLiteral("PRAGMA index_list(%1)").arg(quoteIdentifier(d->name)), false);
        while (sqlite3_step(list.get()) == SQLITE_ROW) {
            entries.push_back({detail::text(list.get(), 1), sqlite3_column_int(list.get(), 2) != 0,
                               detail::text(list.get(), 3)});
        }
    }
    for (const Entry& e : entries) {
        IndexDef index;
        const QString shown = detail::shownIndexName(d->name, e.name);
        // A key declared in CREATE TABLE has origin "pk". One made by `AppendIndex` is found by
        // its stored name, for example Orders_PrimaryKey shown as PrimaryKey.
        index.d->primary = e.origin == QLatin1String("pk") || shown == QLatin1String("PrimaryKey");
        index.d->name = index.d->primary ? QStringLiteral("PrimaryKey") : shown;
        index.d->unique = e.unique;
        index.d->appended = true;
        detail::Statement info =
            c.prepare(QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdentifier(e.name)), false);
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            // index_info column 2 is the column name, and its rows come in key order.
            index.d->fields << detail::text(info.get(), 2);
        }
        out << index;
    }
    return out;
}

IndexDef TableDef::IndexNamed(const QString& name) const {
    const auto indexes = Indexes();
    for (const IndexDef& i : indexes) {
        if (i.Name().compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    // The message reads "<table> index <name>".
    detail::notFound(d->name + QStringLiteral(" index ") + name);
}

// Returns a detached, empty index; at least one field must be added before `AppendIndex`.
IndexDef TableDef::CreateIndex(const QString& name) const {
    IndexDef index;
    index.d->name = name;
    return index;
}

// Checks run in order: not already appended, has fields, no existing index with the name in any
// letter case, and no second primary key.
void TableDef::AppendIndex(const IndexDef& index) {
    if (index.d->appended) {
        throw DbError(err::ObjectExists, QStringLiteral("Indeksi on jo lisätty: ") + index.Name());
    }
    if (index.d->fields.isEmpty()) {
        throw DbError(err::InvalidOperation,
                      QStringLiteral("Indeksillä %1 ei ole kenttiä").arg(index.Name()));
    }
    const auto existing = Indexes();
    for (const IndexDef& i : existing) {
        if (i.Name().compare(index.Name(), Qt::CaseInsensitive) == 0) {
            throw DbError(err::ObjectExists, QStringLiteral("Indeksi on jo olemassa: ") + index.Name());
        }
        // On a detached table the comparison runs against its pending list, so a second primary
        // throws there too.
        if (i.Primary() && index.Primary()) {
            // A primary key over the counter exists already in the table itself.
            if (i.Fields().size() == 1 && index.Fields().size() == 1 &&
                i.Fields().first().compare(index.Fields().first(), Qt::CaseInsensitive) == 0 && d->conn) {
                // Asking again for the counter as the primary key is accepted without SQL and only
                // marks the index appended.
                index.d->appended = true;
                return;
            }
            throw DbError(err::PrimaryKeyExists, QStringLiteral("Perusavain on jo olemassa"));
        }
    }
    if (!d->conn) {
        d->indexes << index;
        return;
    }
    detail::Connection& c = detail::open(d->conn);
    QStringList columns;
    for (const QString& f : index.d->fields) {
        columns << quoteIdentifier(f);
    }
    // A primary key is stored as a unique index named <table>_PrimaryKey, whatever name it was
    // given, so `Indexes` reports it as PrimaryKey.
    const bool unique = index.d->unique || index.d->primary;
    // A single statement, so it does not need `atomically`.
    c.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
               .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                    quoteIdentifier(detail::storedIndexName(
                        d->name, index.d->primary ? QStringLiteral("PrimaryKey") : index.d->name)),
                    quoteIdentifier(d->name), columns.join(QStringLiteral(", "))));
    index.d->appended = true;
}

// On a detached table the first case-insensitive match is removed, and a missing name throws
// ItemNotFound.
void TableDef::DeleteIndex(const QString& name) {
    if (!d->conn) {
        for (int i = 0; i < d->indexes.size(); ++i) {
            if (d->indexes[i].Name().compare(name, Qt::CaseInsensitive) == 0) {
                d->indexes.removeAt(i);
                return;
            }
        }
        detail::notFound(name);
    }
    detail::Connection& c = detail::open(d->conn);
    // Throws ItemNotFound first and tells whether the name is the primary key.
    IndexDef index = IndexNamed(name);
    QString stored;
    {
        detail::Statement list =
            c.prepare(QStringLiteral("PRAGMA index_list(%1)").arg(quoteIdentifier(d->name)), false);
        while (sqlite3_step(list.get()) == SQLITE_ROW) {
            const QString n = detail::text(list.get(), 1);
            const QString shown = detail::shownIndexName(d->name, n);
            // Maps the shown name back to the stored one. For a primary key, a row with origin
            // "pk" matches too, and the last matching row wins.
            if (shown.compare(name, Qt::CaseInsensitive) == 0 ||
                (index.Primary() && detail::text(list.get(), 3) == QLatin1String("pk"))) {
                stored = n;
            }
        }
    }
    // The counter key has no index row, so stored stays empty. Autoindexes belong to CREATE TABLE
    // constraints, which SQLite will not drop, so both cases throw.
    if (stored.isEmpty() || stored.startsWith(QLatin1String("sqlite_autoindex"))) {
        throw DbError(err::InvalidOperation, QStringLiteral("Taulun perusavainta ei voi poistaa"));
    }
    c.exec(QStringLiteral("DROP INDEX %1").arg(quoteIdentifier(stored)));
}

// ---- QueryDef ----

QueryDef::QueryDef() = default;

QString QueryDef::Name() const {
    return m_name;
}

QString QueryDef::SQL() const {
    return m_sql;
}

// ---- Database: definitions ----

namespace {
detail::Connection& connectionOf(const std::shared_ptr<detail::Connection>& d) {
    return detail::open(d);
}

// Case-insensitive match on either prefix. `AppendTableDef` and `CreateQueryDef` use it to reject
// such names.
bool isHiddenTable(const QString& name) {
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("kontava_"), Qt::CaseInsensitive);
}
} // namespace

// Lists tables in sqlite_master rowid order. Each handle is attached and reads its fields only
// when asked.
QList<TableDef> Database::TableDefs() const {
    detail::Connection& c = connectionOf(d);
    QList<TableDef> out;
    detail::Statement st =
        c.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const QString name = detail::text(st.get(), 0);
        if (isHiddenTable(name)) {
            continue;
        }
        TableDef t;
        t.d->name = name;
        t.d->conn = d;
        out << t;
    }
    if (rc != SQLITE_DONE) {
        c.fail(rc, QStringLiteral("sqlite_master"));
    }
    return out;
}

bool Database::HasTable(const QString& name) const {
    return !isHiddenTable(name) && connectionOf(d).tableExists(name);
}

TableDef Database::TableDefNamed(const QString& name) const {
    // An empty result from `tableName` is taken as no such table, and the stored spelling replaces
    // the caller's.
    const QString stored = isHiddenTable(name) ? QString() : connectionOf(d).tableName(name);
    if (stored.isEmpty()) {
        detail::notFound(name);
    }
    TableDef t;
    t.d->name = stored;
    t.d->conn = d;
    return t;
}

// Detached and unchecked; the name is first validated by `AppendTableDef`.
TableDef Database::CreateTableDef(const QString& name) const {
    TableDef t;
    t.d->name = name;
    return t;
}

// Needs at least one field and allows at most one counter. If more than one primary index is in
// the list, the last one wins, and every non-primary index goes to otherIndexes.
QString Database::createTableSql(const TableDef& table, QList<IndexDef>* otherIndexes) {
    if (table.d->fields.isEmpty()) {
        throw DbError(err::InvalidOperation, QStringLiteral("Taululla %1 ei ole kenttiä").arg(table.Name()));
    }
    QString counter;
    for (const FieldDef& f : table.d->fields) {
        if (f.Attributes() & AutoIncrField) {
            if (!counter.isEmpty()) {
                throw DbError(err::InvalidOperation, QStringLiteral("Taululla voi olla vain yksi laskuri"));
            }
            counter = f.Name();
        }
    }
    QStringList primary;
    for (const IndexDef& i : table.d->indexes) {
        if (i.Primary()) {
            primary = i.Fields();
        } else if (otherIndexes) {
            *otherIndexes << i;
        }
    }
    // Example: counter ID with no primary, or with a primary on just ID, gives `"ID" INTEGER
    // PRIMARY KEY AUTOINCREMENT`. A primary on Code while ID is the counter throws.
    const bool counterIsKey =
        !counter.isEmpty() &&
        (primary.isEmpty() ||
         (primary.size() == 1 && primary.first().compare(counter, Qt::CaseInsensitive) == 0));
    if (!counter.isEmpty() && !counterIsKey) {
        throw DbError(err::InvalidOperation,
                      QStringLiteral("Taulun %1 laskurin pitää olla sen perusavain").arg(table.Name()));
    }
    QStringList definitions;
    for (const FieldDef& f : table.d->fields) {
        if (counterIsKey && f.Name() == counter) {
            definitions << quoteIdentifier(f.Name()) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        } else {
            definitions << detail::columnDefinition(*f.d);
        }
    }
    // Without a counter, a primary on (A, B) becomes a table constraint. SQLite backs it with an
    // autoindex whose origin "pk" later reads back as PrimaryKey.
    if (!primary.isEmpty() && !counterIsKey) {
        QStringList columns;
        for (const QString& p : primary) {
            columns << quoteIdentifier(p);
        }
        definitions << QStringLiteral("PRIMARY KEY (%1)").arg(columns.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quoteIdentifier(table.Name()), definitions.join(QStringLiteral(", ")));
}

// Validation and SQL building happen before the savepoint. The table, its secondary indexes and
// its pending field properties are then created as one unit.
void Database::AppendTableDef(const TableDef& table) {
    detail::Connection& c = connectionOf(d);
    if (table.d->conn) {
        throw DbError(err::ObjectExists, QStringLiteral("Taulu on jo lisätty: ") + table.Name());
    }
    if (table.Name().trimmed().isEmpty() || isHiddenTable(table.Name())) {
        throw DbError(err::InvalidOperation, QStringLiteral("Taulun nimi ei kelpaa: ") + table.Name());
    }
    if (c.tableExists(table.Name())) {
        throw DbError(err::ObjectExists, QStringLiteral("Taulu '%1' on jo olemassa").arg(table.Name()));
    }
    QList<IndexDef> others;
    const QString create = createTableSql(table, &others);
    const QString name = table.Name();
    detail::atomically(c, [&] {
        c.exec(create);
        for (const IndexDef& i : others) {
            QStringList columns;
            for (const QString& f : i.Fields()) {
                columns << quoteIdentifier(f);
            }
            c.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(i.Unique() ? QStringLiteral("UNIQUE ") : QString(),
                            quoteIdentifier(detail::storedIndexName(name, i.Name())), quoteIdentifier(name),
                            columns.join(QStringLiteral(", "))));
        }
        for (const FieldDef& f : table.d->fields) {
            for (auto it = f.d->pendingProperties.cbegin(); it != f.d->pendingProperties.cend(); ++it) {
                detail::writeProperty(c, name, f.Name(), it.key(), it.value());
            }
        }
    });
    // Only after success: the fields become attached and the lists are cleared, so the TableDef
    // and every field copy now read from the book.
    for (const FieldDef& f : table.d->fields) {
        f.d->pendingProperties.clear();
        f.d->conn = d;
        f.d->table = name;
    }
    for (const IndexDef& i : table.d->indexes) {
        i.d->appended = true;
    }
    table.d->fields.clear();
    table.d->indexes.clear();
    table.d->conn = d;
}

// `TableDefNamed` rejects hidden and missing tables before the savepoint and supplies the stored
// spelling. SQLite drops the table's indexes along with it.
void Database::DeleteTableDef(const QString& name) {
    const TableDef t = TableDefNamed(name);
    detail::Connection& c = connectionOf(d);
    detail::atomically(c, [&] {
        c.exec(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(t.Name())));
        detail::deleteProperties(c, t.Name());
    });
}

// Attached definitions read the book on every call, so this only confirms the connection is open
// and throws ObjectClosed otherwise.
void Database::RefreshTableDefs() {
    connectionOf(d);
}

// Names are gathered and the statement finished first, because each `QueryDefNamed` call prepares
// statements of its own.
QList<QueryDef> Database::QueryDefs() const {
    detail::Connection& c = connectionOf(d);
    QStringList names;
    {
        detail::Statement st =
            c.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY rowid"));
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            names << detail::text(st.get(), 0);
        }
        if (rc != SQLITE_DONE) {
            c.fail(rc, QStringLiteral("sqlite_master"));
        }
    }
    QList<QueryDef> out;
    for (const QString& name : names) {
        out << QueryDefNamed(name);
    }
    return out;
}

// The lookup ignores letter case and returns the view's stored spelling.
QueryDef Database::QueryDefNamed(const QString& name) const {
    detail::Connection& c = connectionOf(d);
    detail::Statement st = c.prepare(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"));
    detail::bindValue(st.get(), 1, Value(name));
    if (sqlite3_step(st.get()) != SQLITE_ROW) {
        detail::notFound(name);
    }
    QueryDef q;
    q.m_name = detail::text(st.get(), 0);
    const QString viewSql = detail::text(st.get(), 1);
    st.release();
    const auto kept = detail::readProperty(c, q.m_name, QString(), QStringLiteral("SQL"));
    // The text given to `CreateQueryDef` is preferred. A missing or NULL property falls back to
    // the view's own SQL.
    if (kept && !kept->isNull()) {
        q.m_sql = kept->toString();
    } else {
        static const QRegularExpression as(QStringLiteral(R"(\bAS\s+(.*)$)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
        // The leftmost match wins, so "CREATE VIEW v AS SELECT a AS b FROM t" yields "SELECT a AS
        // b FROM t".
        const auto m = as.match(viewSql);
        q.m_sql = m.hasMatch() ? m.captured(1) : viewSql;
    }
    return q;
}

QueryDef Database::CreateQueryDef(const QString& name, const QString& jetSql) {
    detail::Connection& c = connectionOf(d);
    // Hidden prefixes are refused so a query cannot pose as an internal table.
    if (name.trimmed().isEmpty() || isHiddenTable(name)) {
        throw DbError(err::InvalidOperation, QStringLiteral("Kyselyn nimi ei kelpaa: ") + name);
    }
    {
        // Checks every sqlite_master object (tables, indexes, views and triggers) regardless of
        // letter case, since they share one namespace.
        detail::Statement st =
            c.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ? COLLATE NOCASE"));
        detail::bindValue(st.get(), 1, Value(name));
        if (sqlite3_step(st.get()) == SQLITE_ROW) {
            throw DbError(err::ObjectExists, QStringLiteral("Objekti '%1' on jo olemassa").arg(name));
        }
    }
    // The given text is translated to SQLite SQL; only a SELECT without parameters can become a
    // view.
    const Translation t = c.translation(jetSql, {});
    if (t.kind != Translation::Kind::Select) {
        throw DbError(err::SyntaxError, QStringLiteral("A stored query must be a SELECT"), jetSql);
    }
    if (t.parameterCount > 0) {
        throw DbError(err::SyntaxError, QStringLiteral("Tallennetulla kyselyllä ei voi olla parametreja"),
                      jetSql);
    }
    try {
        detail::atomically(c, [&] {
            c.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteIdentifier(name), t.sql));
            detail::writeProperty(c, name, QString(), QStringLiteral("SQL"), Value(jetSql));
        });
    } catch (const DbError& e) {
        // Rethrown with the caller's query text attached, keeping the number, message and SQLite
        // code.
        throw DbError(e.number(), e.message(), jetSql, e.sqliteCode());
    }
    QueryDef q;
    q.m_name = name;
    q.m_sql = jetSql;
    return q;
}

void Database::DeleteQueryDef(const QString& name) {
    // Throws ItemNotFound before the savepoint and supplies the stored spelling. The view and its
    // kept SQL go together.
    const QueryDef q = QueryDefNamed(name);
    detail::Connection& c = connectionOf(d);
    detail::atomically(c, [&] {
        c.exec(QStringLiteral("DROP VIEW %1").arg(quoteIdentifier(q.Name())));
        detail::deleteProperties(c, q.Name());
    });
}

} // namespace db
