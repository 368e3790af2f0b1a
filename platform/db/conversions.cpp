// Values between the program's types and SQLite's storage, and SQLite failures as Jet numbers.
#include "db/errors.h"
#include "internal.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace db::detail {

// Dates are stored as zero-padded year-month-day text, which orders and compares correctly as
// plain strings for four-digit years.
QString dateToStorage(QDate date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString dateTimeToStorage(const QDateTime& dateTime) {
    // A midnight time is dropped, so such a value is stored in the same 10-character form as a
    // plain date.
    if (dateTime.time() == QTime(0, 0)) {
        return dateToStorage(dateTime.date());
    }
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// "yyyy-MM-dd" read digit by digit: the reports read a date per row, and the format parser costs
// more than the rest of the row.
std::optional<QDate> plainStoredDate(const QString& t) {
    // Any other length or separator falls through to the general path in dateFromStorage.
    if (t.size() != 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-')) {
        return std::nullopt;
    }
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9') {
                return std::nullopt;
            }
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    // Out-of-range parts, such as month 13, give an invalid QDate, which the caller turns into a
    // null Value.
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace

// Returns a Date, a DateTime or a null Value. Accepted are surrounding whitespace, a space or T
// between date and time, and a time of HH:mm:ss or HH:mm. Anything else, fractional seconds
// included, yields null.
Value dateFromStorage(const QString& text) {
    if (const auto date = plainStoredDate(text)) {
        // A plain 10-character form that is no real date is null at once; the general path would
        // reject it too.
        return date->isValid() ? Value(*date) : Value();
    }
    const QString t = text.trimmed();
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-')) {
        return {};
    }
    const QDate date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        return {};
    }
    if (t.size() == 10) {
        return Value(date);
    }
    if (t[10] != QLatin1Char(' ') && t[10] != QLatin1Char('T')) {
        return {};
    }
    const QString timeText = t.mid(11);
    QTime time = QTime::fromString(timeText, QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) {
        time = QTime::fromString(timeText, QStringLiteral("HH:mm"));
    }
    if (!time.isValid()) {
        return {};
    }
    return Value(QDateTime(date, time));
}

// std::to_chars without a format gives the shortest text that reads back to the same double and
// ignores the locale, so the decimal point is always a dot. Example: 0.1 gives "0.1" and 1e20
// gives "1e+20". 64 bytes hold any double.
QString doubleToText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

namespace {
DeclaredType parseDeclaredTypeText(const QString& declared);
}

DeclaredType parseDeclaredType(const QString& declared) {
    // Result sets ask for every column they open; the few declarations of a book repeat.
    static QHash<QString, DeclaredType> cache;
    auto it = cache.constFind(declared);
    if (it != cache.constEnd()) {
        return *it;
    }
    const DeclaredType t = parseDeclaredTypeText(declared);
    // After 1024 distinct declarations, new ones are parsed on every call and not stored.
    if (cache.size() < 1024) {
        cache.insert(declared, t);
    }
    return t;
}

namespace {
DeclaredType parseDeclaredTypeText(const QString& declared) {
    // Only the first word and an optional single size in parentheses are read; the rest is
    // ignored. Example: "VARCHAR(50) NOT NULL" gives VARCHAR and 50. "NUMERIC(10,2)" gives NUMERIC
    // and no size, since the comma stops the size group from matching.
    static const QRegularExpression sized(QStringLiteral(R"(^\s*(\w+)\s*(?:\(\s*(\d+)\s*\))?)"));
    DeclaredType t;
    const auto m = sized.match(declared);
    // An empty declaration, or one not starting with a word, stays unknown.
    if (!m.hasMatch()) {
        return t;
    }
    const QString word = m.captured(1).toUpper();
    const int size = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    t.known = true;
    if (word == QLatin1String("BOOLEAN") || word == QLatin1String("BIT") || word == QLatin1String("YESNO") ||
        word == QLatin1String("LOGICAL")) {
        t.type = DataType::Boolean;
        t.size = 1;
    } else if (word == QLatin1String("SMALLINT") || word == QLatin1String("SHORT")) {
        t.type = DataType::Integer;
        t.size = 2;
    } else if (word == QLatin1String("INTEGER") || word == QLatin1String("INT") ||
               word == QLatin1String("LONG") || word == QLatin1String("BIGINT") ||
               word == QLatin1String("COUNTER") || word == QLatin1String("AUTOINCREMENT")) {
        // Every one of these words reads as Long of size 4, BIGINT included.
        t.type = DataType::Long;
        t.size = 4;
    } else if (word == QLatin1String("CURRENCY") || word == QLatin1String("MONEY")) {
        t.type = DataType::Currency;
        t.size = 8;
    } else if (word == QLatin1String("DATETIME") || word == QLatin1String("DATE") ||
               word == QLatin1String("TIMESTAMP")) {
        t.type = DataType::Date;
        t.size = 8;
    } else if (word == QLatin1String("DOUBLE") || word == QLatin1String("REAL") ||
               word == QLatin1String("FLOAT") || word == QLatin1String("NUMERIC") ||
               word == QLatin1String("DECIMAL") || word == QLatin1String("SINGLE")) {
        t.type = DataType::Double;
        t.size = 8;
    } else if (word == QLatin1String("VARCHAR") || word == QLatin1String("CHAR") ||
               word == QLatin1String("NVARCHAR") || word == QLatin1String("NCHAR") ||
               word == QLatin1String("TEXT") || word == QLatin1String("STRING")) {
        // Among the text words, an explicit size wins, a bare TEXT is Memo, and other bare names
        // get 255. Example: "TEXT(20)" is Text of 20, "TEXT" is Memo and "CHAR" is Text of 255.
        if (size > 0) {
            t.type = DataType::Text;
            t.size = size;
        } else if (word == QLatin1String("TEXT")) {
            t.type = DataType::Memo;
        } else {
            t.type = DataType::Text;
            t.size = 255;
        }
    } else if (word == QLatin1String("MEMO") || word == QLatin1String("LONGTEXT") ||
               word == QLatin1String("CLOB")) {
        t.type = DataType::Memo;
    } else {
        // Any other word, such as BLOB, leaves the type unknown, so rawValue returns the column's
        // values by storage class.
        t.known = false;
    }
    return t;
}
} // namespace

// Gives the declaration used when creating a column of the type. parseDeclaredType reads each one
// back as the same type, for example VARCHAR(n) as Text of n and TEXT as Memo.
QString storageDeclaration(DataType type, int size) {
    switch (type) {
    case DataType::Boolean:
        return QStringLiteral("BOOLEAN NOT NULL DEFAULT 0");
    case DataType::Integer:
        return QStringLiteral("SMALLINT");
    case DataType::Long:
        return QStringLiteral("INTEGER");
    case DataType::Currency:
        return QStringLiteral("CURRENCY");
    case DataType::Double:
        return QStringLiteral("DOUBLE");
    case DataType::Date:
        return QStringLiteral("DATETIME");
    case DataType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case DataType::Memo:
        return QStringLiteral("TEXT");
    }
    // Reached only for a value outside the listed enumerators.
    return QStringLiteral("TEXT");
}

// Chooses the storage class an amount is bound with: a whole number of units as an INTEGER,
// anything with a fraction as a REAL. Example: 12 units binds 12, and 12.5 units binds 12.5.
RawCell boundCurrency(Currency amount) {
    RawCell cell;
    // Whole amounts as integers: exact at any size, and what NUMERIC affinity stores anyway.
    if (amount.ticks() % Currency::TicksPerUnit == 0) {
        cell.storage = SQLITE_INTEGER;
        cell.i = amount.ticks() / Currency::TicksPerUnit;
    } else {
        cell.storage = SQLITE_FLOAT;
        cell.r = double(amount.ticks()) / double(Currency::TicksPerUnit);
    }
    return cell;
}

// Binds value at the 1-based index according to its kind. Dates and date-times are bound as the
// text Value::toString gives.
void bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null:
        sqlite3_bind_null(stmt, index);
        return;
    case Value::Kind::Boolean:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        return;
    case Value::Kind::Integer:
        sqlite3_bind_int64(stmt, index, value.toInt64());
        return;
    case Value::Kind::Double:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case Value::Kind::Currency: {
        const RawCell cell = boundCurrency(value.toCurrency());
        if (cell.storage == SQLITE_INTEGER) {
            sqlite3_bind_int64(stmt, index, cell.i);
        } else {
            sqlite3_bind_double(stmt, index, cell.r);
        }
        return;
    }
    case Value::Kind::Text:
    case Value::Kind::Date:
    case Value::Kind::DateTime: {
        const QByteArray utf8 = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // on return.
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

namespace {

// Maps a cell by storage class alone: INTEGER to a 64-bit integer, REAL to double, TEXT and BLOB
// to a string decoded from UTF-8, and anything else to a null Value.
Value byStorageClass(const RawCell& c) {
    switch (c.storage) {
    case SQLITE_INTEGER:
        return Value(qint64(c.i));
    case SQLITE_FLOAT:
        return Value(c.r);
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return Value(QString::fromUtf8(c.text, c.len));
    default:
        return {};
    }
}

} // namespace

// Copies a column's storage class and value. text points into SQLite's memory and stays valid only
// until the statement steps, resets or is finalized, so the cell must be used before then.
RawCell rawCell(sqlite3_stmt* stmt, int column) {
    RawCell c;
    c.storage = sqlite3_column_type(stmt, column);
    switch (c.storage) {
    case SQLITE_INTEGER:
        c.i = sqlite3_column_int64(stmt, column);
        break;
    case SQLITE_FLOAT:
        c.r = sqlite3_column_double(stmt, column);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        // The text is fetched before the length, so the byte count is that of the UTF-8 text. A
        // BLOB is read as text too.
        c.text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        c.len = sqlite3_column_bytes(stmt, column);
        break;
    default:
        break;
    }
    return c;
}

Value columnValue(sqlite3_stmt* stmt, int column, const DeclaredType& type) {
    return rawValue(rawCell(stmt, column), type);
}

// Tells whether TEXT stored in a column of this type comes back from rawValue as a string. This
// holds for unknown, numeric, text and memo types; Boolean, Currency and Date try to convert it
// instead.
bool storedTextIsText(const DeclaredType& type) {
    if (!type.known) {
        return true;
    }
    switch (type.type) {
    case DataType::Integer:
    case DataType::Long:
    case DataType::Double:
    case DataType::Text:
    case DataType::Memo:
        return true;
    case DataType::Boolean:
    case DataType::Currency:
    case DataType::Date:
        break;
    }
    return false;
}

// Turns a raw cell into a Value of the column's declared type. SQL NULL always gives a null Value,
// and unknown types go by storage class. A value that cannot be converted keeps its stored form
// rather than failing.
Value rawValue(const RawCell& c, const DeclaredType& type) {
    const int storage = c.storage;
    if (storage == SQLITE_NULL) {
        return {};
    }
    if (!type.known) {
        return byStorageClass(c);
    }
    switch (type.type) {
    case DataType::Boolean:
        if (storage == SQLITE_INTEGER) {
            return Value(c.i != 0);
        }
        if (storage == SQLITE_FLOAT) {
            return Value(c.r != 0.0);
        }
        // Stored text is read as a boolean by Value::toBool on the string.
        return Value(Value(QString::fromUtf8(c.text, c.len)).toBool());
    case DataType::Integer:
    case DataType::Long:
        return byStorageClass(c);
    case DataType::Currency:
        if (storage == SQLITE_INTEGER) {
            // An integer amount whose conversion to ticks would overflow qint64 is returned as a
            // double rather than a Currency.
            if (c.i > std::numeric_limits<qint64>::max() / Currency::TicksPerUnit ||
                c.i < std::numeric_limits<qint64>::min() / Currency::TicksPerUnit) {
                return Value(double(c.i));
            }
            return Value(Currency::fromTicks(c.i * Currency::TicksPerUnit));
        }
        if (storage == SQLITE_FLOAT) {
            // A REAL of magnitude 9.2e14 or more stays a Double.
            if (std::fabs(c.r) >= 9.2e14) {
                return Value(c.r);
            }
            return Value(Currency::fromDouble(c.r));
        }
        // Text that reads as an invariant-format amount becomes Currency; other text stays a
        // string.
        if (auto cur = Currency::fromInvariantText(QString::fromUtf8(c.text, c.len))) {
            return Value(*cur);
        }
        return byStorageClass(c);
    case DataType::Double:
        if (storage == SQLITE_INTEGER) {
            return Value(double(c.i));
        }
        return byStorageClass(c);
    case DataType::Date:
        if (storage == SQLITE_TEXT) {
            const QString text = QString::fromUtf8(c.text, c.len);
            Value v = dateFromStorage(text);
            // Text that is not a stored date is returned unchanged as a string.
            return v.isNull() ? Value(text) : v;
        }
        return byStorageClass(c);
    case DataType::Text:
    case DataType::Memo:
        // Numbers in text columns come back as text. A REAL goes through doubleToText, so 2.5
        // reads as "2.5" whatever the locale.
        if (storage == SQLITE_FLOAT) {
            return Value(doubleToText(c.r));
        }
        if (storage == SQLITE_INTEGER) {
            return Value(QString::number(c.i));
        }
        return Value(QString::fromUtf8(c.text, c.len));
    }
    return byStorageClass(c);
}

// Converts a value about to be written to a field of the declared type. Null values and unknown
// types pass through unchanged; other kinds are converted by Value's own methods, which may throw.
Value toFieldType(const Value& value, const DeclaredType& type, const QString& fieldName) {
    if (value.isNull() || !type.known) {
        return value;
    }
    try {
        switch (type.type) {
        case DataType::Boolean:
            return Value(value.toBool());
        case DataType::Integer:
            return Value(qint64(value.toInteger()));
        case DataType::Long:
            return Value(qint64(value.toLong()));
        case DataType::Currency:
            return Value(value.toCurrency());
        case DataType::Double:
            return Value(value.toDouble());
        case DataType::Date:
            if (value.kind() == Value::Kind::DateTime) {
                return Value(value.toDateTime());
            }
            return Value(value.toDate());
        case DataType::Text:
        case DataType::Memo: {
            QString text;
            switch (value.kind()) {
            case Value::Kind::Double:
                text = doubleToText(value.toDouble());
                break;
            default:
                text = value.toString();
            }
            // The limit is compared with the QString length in UTF-16 code units. Example: 11
            // characters into VARCHAR(10) raise FieldTooSmall.
            if (type.type == DataType::Text && text.size() > type.size) {
                throw DbError(
                    err::FieldTooSmall,
                    QStringLiteral("Kenttään %1 mahtuu enintään %2 merkkiä").arg(fieldName).arg(type.size));
            }
            return Value(text);
        }
        }
    } catch (const DbError& e) {
        // Overflow and FieldTooSmall keep their number, with the field named in the message. Any
        // other DbError from a conversion becomes TypeMismatch, and exceptions of other types pass
        // through.
        if (e.number() == err::Overflow || e.number() == err::FieldTooSmall) {
            throw DbError(e.number(), e.message() + QStringLiteral(" (kenttä %1)").arg(fieldName));
        }
        throw DbError(err::TypeMismatch, QStringLiteral("Tietotyyppi ei sovi kenttään %1").arg(fieldName));
    }
    return value;
}

// Maps a SQLite result code to a Jet error number by its primary code, the low byte. Constraint
// failures also look at the full extended code. Example: 2067 has low byte 19, a constraint, and
// as a unique violation gives DuplicateKey.
int jetNumber(int sqliteCode, const char* message) {
    const QString msg = QString::fromUtf8(message ? message : "");
    switch (sqliteCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return err::Locked;
    case SQLITE_READONLY:
        return err::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return err::Damaged;
    case SQLITE_FULL:
        return err::DiskFull;
    case SQLITE_IOERR:
        return err::DiskError;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
        return err::NoPermission;
    case SQLITE_CONSTRAINT:
        if (sqliteCode == SQLITE_CONSTRAINT_NOTNULL) {
            return err::NullNotAllowed;
        }
        if (sqliteCode == SQLITE_CONSTRAINT_PRIMARYKEY || sqliteCode == SQLITE_CONSTRAINT_UNIQUE ||
            sqliteCode == SQLITE_CONSTRAINT_ROWID) {
            return err::DuplicateKey;
        }
        return err::General;
    case SQLITE_MISMATCH:
        return err::TypeMismatch;
    case SQLITE_ERROR:
        // SQLITE_ERROR covers many failures, so the cause is read from SQLite's English message
        // text. A message matching none of these is General.
        if (msg.startsWith(QLatin1String("no such table")) || msg.startsWith(QLatin1String("no such view"))) {
            return err::NoSuchTable;
        }
        if (msg.startsWith(QLatin1String("no such column"))) {
            return err::NoSuchColumn;
        }
        if (msg.contains(QLatin1String("already exists"))) {
            return err::ObjectExists;
        }
        if (msg.contains(QLatin1String("syntax error")) ||
            msg.startsWith(QLatin1String("no such function")) ||
            msg.contains(QLatin1String("wrong number of arguments")) ||
            msg.contains(QLatin1String("incomplete input")) ||
            msg.contains(QLatin1String("unrecognized token"))) {
            return err::SyntaxError;
        }
        return err::General;
    default:
        return err::General;
    }
}

// Builds the Finnish text shown for a SQLite code. It is matched case by case like jetNumber, so
// the number and the text agree.
QString engineText(int sqliteCode, const char* message) {
    const QString msg = QString::fromUtf8(message ? message : "");
    // What SQLite names after the colon: a table, a column, an index's columns.
    const auto detail = [&msg](const QString& finnish) {
        const qsizetype colon = msg.indexOf(QLatin1String(": "));
        return colon < 0 ? finnish : finnish + QStringLiteral(": ") + msg.mid(colon + 2);
    };
    switch (sqliteCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Tietokanta on lukittu: toinen käyttäjä tai ohjelma käsittelee sitä");
    case SQLITE_READONLY:
        return QStringLiteral("Tietokantaan ei voi kirjoittaa: se on kirjoitussuojattu tai avattu vain "
                              "luettavaksi");
    case SQLITE_CORRUPT:
        return QStringLiteral("Tietokanta on vioittunut");
    case SQLITE_NOTADB:
        return QStringLiteral("Tiedosto ei ole tietokanta");
    case SQLITE_FULL:
        return QStringLiteral("Levy on täynnä");
    case SQLITE_IOERR:
        return QStringLiteral("Levyvirhe tietokantaa luettaessa tai kirjoitettaessa");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Ei oikeutta käyttää tietokantaa");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Tietokantatiedostoa ei voi avata");
    case SQLITE_NOMEM:
        return QStringLiteral("Muisti loppui");
    case SQLITE_INTERRUPT:
        return QStringLiteral("Toiminto keskeytettiin");
    case SQLITE_TOOBIG:
        return QStringLiteral("Arvo on liian suuri tallennettavaksi");
    case SQLITE_MISMATCH:
        return QStringLiteral("Tietotyyppi ei sovi kenttään");
    case SQLITE_CONSTRAINT:
        if (sqliteCode == SQLITE_CONSTRAINT_NOTNULL) {
            return detail(QStringLiteral("Pakollinen kenttä on tyhjä"));
        }
        if (sqliteCode == SQLITE_CONSTRAINT_PRIMARYKEY || sqliteCode == SQLITE_CONSTRAINT_UNIQUE ||
            sqliteCode == SQLITE_CONSTRAINT_ROWID) {
            return detail(QStringLiteral("Sama arvo olisi kahdesti avaimessa tai yksilöivässä indeksissä"));
        }
        if (sqliteCode == SQLITE_CONSTRAINT || sqliteCode == SQLITE_CONSTRAINT_TRIGGER) {
            return msg; // a trigger's RAISE: the book's own words
        }
        return detail(QStringLiteral("Tietokannan ehto ei täyty"));
    case SQLITE_ERROR:
        if (msg.startsWith(QLatin1String("no such table")) || msg.startsWith(QLatin1String("no such view"))) {
            return detail(QStringLiteral("Taulua tai kyselyä ei löydy"));
        }
        if (msg.startsWith(QLatin1String("no such column"))) {
            return detail(QStringLiteral("Kenttää ei löydy"));
        }
        // An error in SQL is the program's own; SQLite's words help whoever mends it.
        return QStringLiteral("Virhe tietokantakyselyssä: ") + msg;
    default:
        return QStringLiteral("Tietokantavirhe: ") + msg;
    }
}

} // namespace db::detail

namespace db {

// Tells whether an amount reads back unchanged after storing. It is bound as boundCurrency binds
// it, made an INTEGER where a CURRENCY column would do so, and read back the way rawValue reads a
// Currency column.
bool StoresExactly(Currency amount) {
    detail::RawCell cell = detail::boundCurrency(amount);
    // A column of NUMERIC affinity (CURRENCY) keeps a REAL that is a whole number as an INTEGER.
    if (cell.storage == SQLITE_FLOAT && std::trunc(cell.r) == cell.r && cell.r > -9223372036854775808.0 &&
        cell.r < 9223372036854775808.0) {
        const qint64 whole = qint64(cell.r);
        if (whole > std::numeric_limits<qint64>::min() && whole < std::numeric_limits<qint64>::max()) {
            cell.storage = SQLITE_INTEGER;
            cell.i = whole;
        }
    }
    detail::DeclaredType currency;
    currency.type = DataType::Currency;
    currency.known = true;
    try {
        // As the field converters read a stored amount back.
        return detail::rawValue(cell, currency).toCurrency() == amount;
    } catch (const DbError&) {
        // An amount that cannot be read back as Currency does not store exactly.
        return false;
    }
}

} // namespace db
