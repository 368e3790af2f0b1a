#pragma once
// A field value: Null or one typed value, as a Jet field or a variant holds it. Typed reads
// convert where the language did (a number from its text, a date from ISO text) and throw
// DbError(err::InvalidNull) for Null, err::ValueMismatch for text that does not convert and
// err::Overflow for a number out of the target's range. The Nz helpers of the program check
// isNull() first.

#include "db/currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <variant>

namespace db {

class Value {
public:
    enum class Kind { Null, Boolean, Integer, Double, Currency, Text, Date, DateTime };

    Value() noexcept = default; // Null
    Value(bool v) : m_data(v) {}
    Value(int v) : m_data(qint64(v)) {}
    Value(qint64 v) : m_data(v) {}
    // Every other whole-number type too, so that qsizetype, size_t and friends are not ambiguous.
    Value(long v) : m_data(qint64(v)) {}
    Value(unsigned int v) : m_data(qint64(v)) {}
    Value(unsigned long v) : m_data(qint64(v)) {}
    Value(unsigned long long v) : m_data(qint64(v)) {}
    Value(double v) : m_data(v) {}
    Value(Currency v) : m_data(v) {}
    Value(const QString& v) : m_data(v) {}
    Value(const char* utf8) : m_data(QString::fromUtf8(utf8)) {}
    // An invalid date is Null. A date-time whose time is 00:00:00 is stored as a date alone.
    Value(QDate v);
    Value(const QDateTime& v);

    Kind kind() const noexcept { return Kind(m_data.index()); }
    bool isNull() const noexcept { return m_data.index() == 0; }

    // Numbers: not zero; text: "True"/"False" (any case) or a number.
    bool toBool() const;
    // Whole numbers: fractions round half to even; out of range throws Overflow.
    qint16 toInteger() const; // Jet Integer (16-bit)
    qint32 toLong() const;    // Jet Long (32-bit)
    qint64 toInt64() const;
    double toDouble() const;
    // Doubles and text with more than four decimals round half to even.
    Currency toCurrency() const;
    // Text unchanged; numbers in C form ("12.5"); Currency as toInvariantText(); Boolean "True"
    // or "False"; dates as stored ("2024-03-01", "2024-03-01 14:05:00").
    QString toString() const;
    // Date or DateTime values, or text in the stored form "YYYY-MM-DD[ HH:MM:SS]".
    QDate toDate() const;
    QDateTime toDateTime() const;

    // Same kind and same value (Null equals Null); no conversions.
    friend bool operator==(const Value& a, const Value& b) { return a.m_data == b.m_data; }

private:
    std::variant<std::monostate, bool, qint64, double, Currency, QString, QDate, QDateTime> m_data;
};

// Whether a field of type Currency gives the amount back unchanged once it is stored: an amount that
// is not whole is stored as a binary REAL, which past some size (the more decimals, the sooner)
// reads back as a neighbouring amount. Whole amounts always come back.
bool StoresExactly(Currency amount);

// Bound parameters for the '?' markers of an SQL text, in order.
using Params = QList<Value>;

// The one way to paste a value into Jet SQL text: text as 'it''s' (quotes doubled), dates as
// #m/d/yyyy# (with " h:mm:ss" when a time is set), Boolean as True/False, numbers in C form with a
// point, Currency as its invariant text, Null as Null. Prefer bound parameters where a value comes
// from the user; this is for the few texts that must be built whole.
QString SqlLiteral(const Value& value);

} // namespace db
