#pragma once
// One value of a report row, typed as the book stores it. Money is kept as the program's currency
// value, a 64-bit count of ten-thousandths, never as a double.

#include <QAtomicInt>
#include <QDate>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kontava::report {

class ReportValue {
public:
    enum class Kind : quint8 { Null, Text, Integer, Money, Double, Date, Bool };

    ReportValue() noexcept { bits_.integer = 0; }
    ReportValue(const ReportValue& other) noexcept
        : bits_(other.bits_), size_(other.size_), offset_(other.offset_), kind_(other.kind_),
          rawText_(other.rawText_) {
        if (ownsText()) {
            bits_.text->ref();
        }
    }
    ReportValue(ReportValue&& other) noexcept
        : bits_(other.bits_), size_(other.size_), offset_(other.offset_), kind_(other.kind_),
          rawText_(other.rawText_) {
        other.kind_ = Kind::Null;
    }
    ReportValue& operator=(ReportValue other) noexcept {
        std::swap(bits_, other.bits_);
        std::swap(size_, other.size_);
        std::swap(offset_, other.offset_);
        std::swap(kind_, other.kind_);
        std::swap(rawText_, other.rawText_);
        return *this;
    }
    ~ReportValue() {
        if (ownsText()) {
            releaseText();
        }
    }

    static ReportValue text(QString v);
    static ReportValue integer(qint64 v) { return ReportValue(Kind::Integer, v); }
    static ReportValue money(qint64 tenThousandths) { return ReportValue(Kind::Money, tenThousandths); }
    static ReportValue real(double v) {
        ReportValue r(Kind::Double, 0);
        r.bits_.real = v;
        return r;
    }
    static ReportValue date(QDate v) {
        return v.isValid() ? ReportValue(Kind::Date, v.toJulianDay()) : ReportValue();
    }
    static ReportValue boolean(bool v) { return ReportValue(Kind::Bool, v ? 1 : 0); }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Money || kind_ == Kind::Double; }

    // The text shares the value's string, as copies of a QString do.
    QString asText() const;
    QStringView textView() const { return QStringView(textStart(), static_cast<qsizetype>(size_)); }
    qint64 asInteger() const { return bits_.integer; }
    qint64 asMoney() const { return bits_.integer; }
    double asDouble() const { return bits_.real; }
    QDate asDate() const { return QDate::fromJulianDay(bits_.integer); }
    bool asBool() const { return bits_.integer != 0; }
    // Other values or strings hold the text's string too (literals count as held).
    bool textIsShared() const { return kind_ == Kind::Text && (rawText_ || bits_.text->isShared()); }
    // Both are texts held in one string: copies of one value, or made from copies of one QString.
    bool sharesTextWith(const ReportValue& other) const {
        return kind_ == Kind::Text && other.kind_ == Kind::Text && textStart() == other.textStart() &&
               size_ == other.size_;
    }

    friend bool operator==(const ReportValue& a, const ReportValue& b);

private:
    // Rows hold a value per field, so a value is 16 bytes: a text keeps the shared data of its
    // QString (one reference, as a QString copy keeps it) instead of a 24-byte QString.
    using TextData = QTypedArrayData<char16_t>;
    ReportValue(Kind kind, qint64 bits) : kind_(kind) { bits_.integer = bits; }
    bool ownsText() const { return kind_ == Kind::Text && !rawText_; }
    const char16_t* textStart() const {
        if (rawText_) {
            return bits_.raw;
        }
        return TextData::dataStart(bits_.text, alignof(TextData::AlignmentDummy)) + offset_;
    }
    void releaseText() noexcept;

    union Bits {
        qint64 integer; // also money, dates (Julian day) and booleans
        double real;
        TextData* text;      // a string's shared data
        const char16_t* raw; // a string's characters that no shared data holds (literals)
    } bits_;
    quint32 size_ = 0;   // characters of the text
    quint16 offset_ = 0; // where the text starts in its shared data
    Kind kind_ = Kind::Null;
    bool rawText_ = false;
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
