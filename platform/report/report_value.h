#pragma once
// One value of a report row, typed as the book stores it. Money is kept as the program's currency
// value, a 64-bit count of ten-thousandths, never as a double.

#include <QAtomicInt>
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kontava::report {

class ReportValue {
public:
    enum class Kind { Null, Text, Integer, Money, Double, Date, Bool };

    ReportValue() noexcept { bits_.integer = 0; }
    ReportValue(const ReportValue& other) noexcept : bits_(other.bits_), kind_(other.kind_) {
        if (kind_ == Kind::Text) {
            bits_.text->refs.ref();
        }
    }
    ReportValue(ReportValue&& other) noexcept : bits_(other.bits_), kind_(other.kind_) {
        other.kind_ = Kind::Null;
    }
    ReportValue& operator=(ReportValue other) noexcept {
        std::swap(bits_, other.bits_);
        std::swap(kind_, other.kind_);
        return *this;
    }
    ~ReportValue() {
        if (kind_ == Kind::Text && !bits_.text->refs.deref()) {
            delete bits_.text;
        }
    }

    static ReportValue text(QString v) {
        ReportValue r(Kind::Text);
        r.bits_.text = new Text{QAtomicInt(1), std::move(v)};
        return r;
    }
    static ReportValue integer(qint64 v) {
        ReportValue r(Kind::Integer);
        r.bits_.integer = v;
        return r;
    }
    static ReportValue money(qint64 tenThousandths) {
        ReportValue r(Kind::Money);
        r.bits_.integer = tenThousandths;
        return r;
    }
    static ReportValue real(double v) {
        ReportValue r(Kind::Double);
        r.bits_.real = v;
        return r;
    }
    static ReportValue date(QDate v) {
        if (!v.isValid()) {
            return ReportValue();
        }
        ReportValue r(Kind::Date);
        r.bits_.integer = v.toJulianDay();
        return r;
    }
    static ReportValue boolean(bool v) {
        ReportValue r(Kind::Bool);
        r.bits_.integer = v ? 1 : 0;
        return r;
    }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Money || kind_ == Kind::Double; }

    const QString& asText() const { return bits_.text->value; }
    qint64 asInteger() const { return bits_.integer; }
    qint64 asMoney() const { return bits_.integer; }
    double asDouble() const { return bits_.real; }
    QDate asDate() const { return QDate::fromJulianDay(bits_.integer); }
    bool asBool() const { return bits_.integer != 0; }
    friend bool operator==(const ReportValue& a, const ReportValue& b);

private:
    // Rows hold many values and share their texts: a value is 16 bytes, a text is held once for
    // all the values copied from it.
    struct Text {
        QAtomicInt refs;
        QString value;
    };
    explicit ReportValue(Kind kind) : kind_(kind) { bits_.integer = 0; }
    union Bits {
        qint64 integer; // also money, dates (Julian day) and booleans
        double real;
        Text* text;
    } bits_;
    Kind kind_ = Kind::Null;
};

// One row of a report: the values of the query's columns in order.
using ReportRow = std::vector<ReportValue>;

// Orders two non-null values of comparable kinds (numbers with numbers, also booleans with numbers
// by truth; texts, dates, booleans among themselves): <0, 0, >0. nullopt when the kinds do not meet.
std::optional<int> compareValues(const ReportValue& a, const ReportValue& b);

// The order of sorting and grouping: nulls first, then by compareValues; texts by Finnish
// collation without regard to case; kinds that do not meet by their kind.
int sortCompare(const ReportValue& a, const ReportValue& b);

// The kind's name in Finnish, for messages.
QString kindName(ReportValue::Kind kind);

} // namespace kontava::report
