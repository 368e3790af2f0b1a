/*
 * Converts a Value, a variant holding a bool, 64-bit integer, double, Currency, text, date or
 * date-time, into each target type on request; each to* method switches on kind(). A Null value
 * throws InvalidNull from every conversion, and dates throw ValueMismatch when asked for numbers.
 * Text is trimmed and parsed, trying the exact form first and then falling back to a double. The
 * 32- and 16-bit conversions go through toInt64 and add a range check. SqlLiteral renders a value
 * as SQL text, with '' quoting and #month/day/year# dates.
 */
#include "db/value.h"

#include "db/errors.h"
#include "internal.h"

#include <cmath>
#include <limits>

namespace db {

namespace {

// These helpers are [[noreturn]], so a switch case can end in a call to one of them without
// falling into the next case.
[[noreturn]] void invalidNull() {
    throw DbError(err::InvalidNull, QStringLiteral("Null-arvon virheellinen käyttö"));
}

[[noreturn]] void mismatch(const QString& what) {
    throw DbError(err::ValueMismatch, QStringLiteral("Tyyppiristiriita: ") + what);
}

[[noreturn]] void overflow() {
    throw DbError(err::Overflow, QStringLiteral("Ylivuoto"));
}

// Rounds half to even as the language's whole-number conversions did.
qint64 roundHalfEven(double v) {
    // 2^63 is exactly representable as a double, so any v at or above it would overflow qint64,
    // while -2^63 itself still fits. NaN and infinities are refused too.
    if (!std::isfinite(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0) {
        overflow();
    }
    // For example, 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
    return qint64(std::nearbyint(v)); // the default floating-point mode rounds half to even
}

double textToDouble(const QString& text) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok) {
        mismatch(text);
    }
    return d;
}

} // namespace

// An invalid date stores nothing and leaves m_data at its default.
Value::Value(QDate v) {
    if (v.isValid()) {
        m_data = v;
    }
}

Value::Value(const QDateTime& v) {
    if (!v.isValid()) {
        return;
    }
    // A date-time at exactly 00:00 is stored as a Date, and toDateTime gives it back at midnight.
    if (v.time() == QTime(0, 0)) {
        m_data = v.date();
    } else {
        m_data = v;
    }
}

bool Value::toBool() const {
    switch (kind()) {
    case Kind::Null:
        invalidNull();
    case Kind::Boolean:
        return std::get<bool>(m_data);
    case Kind::Integer:
        return std::get<qint64>(m_data) != 0;
    case Kind::Double:
        return std::get<double>(m_data) != 0.0;
    case Kind::Currency:
        return !std::get<Currency>(m_data).isZero();
    case Kind::Text: {
        const QString t = std::get<QString>(m_data).trimmed();
        // "true" or "FALSE" in any case is read as a word. Any other text must be a number, where
        // " 0.0 " gives false and "abc" throws.
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            return false;
        }
        return textToDouble(t) != 0.0;
    }
    case Kind::Date:
    case Kind::DateTime:
        return true;
    }
    return false;
}

qint64 Value::toInt64() const {
    switch (kind()) {
    case Kind::Null:
        invalidNull();
    case Kind::Boolean:
        // The language's True is -1.
        return std::get<bool>(m_data) ? -1 : 0;
    case Kind::Integer:
        return std::get<qint64>(m_data);
    case Kind::Double:
        return roundHalfEven(std::get<double>(m_data));
    case Kind::Currency: {
        // Rounding to zero decimals first makes the division by TicksPerUnit exact. A Currency of
        // 2.5 gives 2 and 3.5 gives 4.
        const Currency c = std::get<Currency>(m_data).rounded(0, Rounding::HalfEven);
        return c.ticks() / Currency::TicksPerUnit;
    }
    case Kind::Text: {
        const QString t = std::get<QString>(m_data).trimmed();
        bool ok = false;
        // Integer text is parsed exactly first, so values above 2^53 keep every digit. Only "12.5"
        // and similar take the double path, which gives 12.
        const qint64 n = t.toLongLong(&ok);
        if (ok) {
            return n;
        }
        return roundHalfEven(textToDouble(t));
    }
    case Kind::Date:
    case Kind::DateTime:
        mismatch(toString());
    }
    return 0;
}

qint32 Value::toLong() const {
    const qint64 v = toInt64();
    // Conversions run through the 64-bit value first, so 3000000000 throws Overflow instead of
    // wrapping.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) {
        overflow();
    }
    return qint32(v);
}

qint16 Value::toInteger() const {
    const qint64 v = toInt64();
    // The range is -32768 to 32767, so 40000 throws, while Boolean True, which is -1, fits.
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max()) {
        overflow();
    }
    return qint16(v);
}

double Value::toDouble() const {
    switch (kind()) {
    case Kind::Null:
        invalidNull();
    case Kind::Boolean:
        // True is -1.0 here, matching toInt64.
        return std::get<bool>(m_data) ? -1.0 : 0.0;
    case Kind::Integer:
        return double(std::get<qint64>(m_data));
    case Kind::Double:
        return std::get<double>(m_data);
    case Kind::Currency:
        return std::get<Currency>(m_data).toDouble();
    case Kind::Text:
        return textToDouble(std::get<QString>(m_data));
    case Kind::Date:
    case Kind::DateTime:
        mismatch(toString());
    }
    return 0;
}

Currency Value::toCurrency() const {
    switch (kind()) {
    case Kind::Null:
        invalidNull();
    case Kind::Boolean:
        return std::get<bool>(m_data) ? Currency::fromUnits(-1) : Currency();
    case Kind::Integer:
        return Currency::fromUnits(std::get<qint64>(m_data));
    case Kind::Double:
        return Currency::fromDouble(std::get<double>(m_data));
    case Kind::Currency:
        return std::get<Currency>(m_data);
    case Kind::Text: {
        const QString t = std::get<QString>(m_data).trimmed();
        // The exact text form is tried first, so decimal text avoids a rounding trip through
        // double. Only text it rejects is parsed as a double.
        if (auto c = Currency::fromInvariantText(t)) {
            return *c;
        }
        return Currency::fromDouble(textToDouble(t));
    }
    case Kind::Date:
    case Kind::DateTime:
        mismatch(toString());
    }
    return {};
}

QString Value::toString() const {
    switch (kind()) {
    case Kind::Null:
        invalidNull();
    case Kind::Boolean:
        // These spellings are the ones toBool accepts back.
        return std::get<bool>(m_data) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Integer:
        return QString::number(std::get<qint64>(m_data));
    case Kind::Double:
        return detail::doubleToText(std::get<double>(m_data));
    case Kind::Currency:
        return std::get<Currency>(m_data).toInvariantText();
    case Kind::Text:
        return std::get<QString>(m_data);
    case Kind::Date:
        return detail::dateToStorage(std::get<QDate>(m_data));
    case Kind::DateTime:
        return detail::dateTimeToStorage(std::get<QDateTime>(m_data));
    }
    return {};
}

QDate Value::toDate() const {
    switch (kind()) {
    case Kind::Null:
        invalidNull();
    case Kind::Date:
        return std::get<QDate>(m_data);
    case Kind::DateTime:
        return std::get<QDateTime>(m_data).date();
    case Kind::Text: {
        // A null result from dateFromStorage means the text is not a stored date. Otherwise the
        // parsed Date or DateTime converts through its own case.
        const Value parsed = detail::dateFromStorage(std::get<QString>(m_data));
        if (parsed.isNull()) {
            mismatch(std::get<QString>(m_data));
        }
        return parsed.toDate();
    }
    // Boolean and numeric kinds cannot become dates; the message carries their text.
    default:
        mismatch(toString());
    }
}

QDateTime Value::toDateTime() const {
    switch (kind()) {
    case Kind::Null:
        invalidNull();
    case Kind::Date:
        return QDateTime(std::get<QDate>(m_data), QTime(0, 0));
    case Kind::DateTime:
        return std::get<QDateTime>(m_data);
    case Kind::Text: {
        const Value parsed = detail::dateFromStorage(std::get<QString>(m_data));
        if (parsed.isNull()) {
            mismatch(std::get<QString>(m_data));
        }
        return parsed.toDateTime();
    }
    default:
        mismatch(toString());
    }
}

QString SqlLiteral(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null:
        // Null is the only kind that does not throw here.
        return QStringLiteral("Null");
    case Value::Kind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Kind::Integer:
    // Both kinds use toString's invariant text, so they get no locale separators.
    case Value::Kind::Currency:
        return value.toString();
    case Value::Kind::Double: {
        const double d = value.toDouble();
        // SQL has no literal for NaN or infinity, so these are refused instead of written out.
        if (!std::isfinite(d)) {
            throw DbError(err::TypeMismatch, QStringLiteral("Luku, jota SQL ei voi esittää"));
        }
        return detail::doubleToText(d);
    }
    case Value::Kind::Text: {
        QString text = value.toString();
        // Each quote is doubled, so it's becomes 'it''s'.
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    case Value::Kind::Date: {
        const QDate d = value.toDate();
        // Month comes first and no part is zero-padded, inside # marks.
        return QStringLiteral("#%1/%2/%3#").arg(d.month()).arg(d.day()).arg(d.year());
    }
    case Value::Kind::DateTime: {
        const QDateTime dt = value.toDateTime();
        const QDate d = dt.date();
        const QTime t = dt.time();
        // Only minutes and seconds are padded to two digits, so 9 h 5 min 3 s gives 9:05:03.
        return QStringLiteral("#%1/%2/%3 %4:%5:%6#")
            .arg(d.month())
            .arg(d.day())
            .arg(d.year())
            .arg(t.hour())
            .arg(t.minute(), 2, 10, QLatin1Char('0'))
            .arg(t.second(), 2, 10, QLatin1Char('0'));
    }
    }
    return {};
}

} // namespace db
