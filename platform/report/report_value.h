#pragma once
// One value of a report row, typed as the book stores it. Money is kept as the program's currency
// value, a 64-bit count of ten-thousandths, never as a double.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace kontava::report {

// The raw value of the program's Currency type: ten-thousandths of a euro.
struct Money {
    qint64 tenThousandths = 0;
    friend bool operator==(Money, Money) = default;
};

class ReportValue {
public:
    enum class Kind { Null, Text, Integer, Money, Double, Date, Bool };

    ReportValue() = default;
    static ReportValue text(QString v) { return ReportValue(Storage(std::in_place_index<1>, std::move(v))); }
    static ReportValue integer(qint64 v) { return ReportValue(Storage(std::in_place_index<2>, v)); }
    static ReportValue money(qint64 tenThousandths) {
        return ReportValue(Storage(std::in_place_index<3>, Money{tenThousandths}));
    }
    static ReportValue real(double v) { return ReportValue(Storage(std::in_place_index<4>, v)); }
    static ReportValue date(QDate v) {
        return v.isValid() ? ReportValue(Storage(std::in_place_index<5>, v)) : ReportValue();
    }
    static ReportValue boolean(bool v) { return ReportValue(Storage(std::in_place_index<6>, v)); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNull() const { return value_.index() == 0; }
    bool isNumber() const {
        return kind() == Kind::Integer || kind() == Kind::Money || kind() == Kind::Double;
    }

    const QString& asText() const { return std::get<1>(value_); }
    qint64 asInteger() const { return std::get<2>(value_); }
    qint64 asMoney() const { return std::get<3>(value_).tenThousandths; }
    double asDouble() const { return std::get<4>(value_); }
    QDate asDate() const { return std::get<5>(value_); }
    bool asBool() const { return std::get<6>(value_); }

    friend bool operator==(const ReportValue&, const ReportValue&) = default;

private:
    using Storage = std::variant<std::monostate, QString, qint64, Money, double, QDate, bool>;
    explicit ReportValue(Storage v) : value_(std::move(v)) {}
    Storage value_;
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
