/*
 * Stores text values and compares values of a report. A text value takes over its QString's
 * shared-data reference and keeps the start offset and the length. asText and releaseText rebuild
 * a QString data pointer from those fields, to hand out a reference or to drop one. compareValues
 * orders kinds that meet. It uses exact 128-bit scaled numbers for integers, money and booleans,
 * and long double whenever a double takes part. sortCompare adds a fast path for values of the
 * same kind, puts nulls first, collates texts in Finnish and falls back to the kind, so every pair
 * of values gets an answer.
 */
#include "report_value.h"

#include <QCollator>
#include <QLocale>

namespace kontava::report {
namespace {

template <typename T> int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Exact comparison of integers and money: both scaled to ten-thousandths in 128 bits.
__int128 scaled(const ReportValue& v) {
    // Money is already in ten-thousandths. The integer 3 becomes 30000, so integer 3 and money
    // 30000 compare equal.
    switch (v.kind()) {
    case ReportValue::Kind::Integer:
        return static_cast<__int128>(v.asInteger()) * 10000;
    case ReportValue::Kind::Money:
        return v.asMoney();
    case ReportValue::Kind::Bool:
        return v.asBool() ? 10000 : 0;
    default:
        return 0;
    }
}

long double asLongDouble(const ReportValue& v) {
    switch (v.kind()) {
    case ReportValue::Kind::Integer:
        return static_cast<long double>(v.asInteger());
    case ReportValue::Kind::Money:
        // Money 12345 becomes 1.2345.
        return static_cast<long double>(v.asMoney()) / 10000.0L;
    case ReportValue::Kind::Double:
        return v.asDouble();
    default:
        return 0;
    }
}

bool isTruthNumber(const ReportValue& v) {
    // scaled gives 0 for any double, so a double's truth rests on its long double value alone. For
    // integers and money both tests agree.
    return v.isNumber() && !(scaled(v) == 0 && asLongDouble(v) == 0);
}

const QCollator& finnishCollator() {
    // It is built once, on first use. C++ initialises function-local statics in a thread-safe way.
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Finnish, QLocale::Finland));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

ReportValue ReportValue::text(QString v) {
    QString::DataPointer& data = v.data_ptr();
    // Texts longer than four thousand million characters, or far into their shared data, are
    // first copied into strings of their own.
    if (data.size > qsizetype{0xffffffff} || (data.d && data.freeSpaceAtBegin() > 0xffff)) {
        v = QString(v.constData(), v.size());
    }
    QString::DataPointer& own = v.data_ptr();
    ReportValue r(Kind::Text, 0);
    r.size_ = static_cast<quint32>(own.size);
    // When there is shared data, the value keeps the pointer and the offset of the first
    // character, so textStart can find the characters again from the data header.
    if (own.d) {
        r.bits_.text = own.d;
        r.offset_ = static_cast<quint16>(own.freeSpaceAtBegin());
        // The value takes the string's reference over.
        own.d = nullptr;
        own.ptr = nullptr;
        own.size = 0;
    } else {
        // There is no shared data here, so the value keeps only the raw character pointer and owns
        // no reference.
        r.rawText_ = true;
        r.bits_.raw = own.ptr;
    }
    return r;
}

QString ReportValue::asText() const {
    if (rawText_) {
        // Raw text gives a QString without shared data that points at the same characters.
        return QString(QString::DataPointer(nullptr, const_cast<char16_t*>(bits_.raw), size_));
    }
    // The returned QString takes one more reference, so the value and the string each hold one.
    bits_.text->ref();
    return QString(QString::DataPointer(bits_.text, const_cast<char16_t*>(textStart()), size_));
}

void ReportValue::releaseText() noexcept {
    // Handed back to a string pointer that lets the reference go as a QString does.
    QString::DataPointer release(bits_.text, const_cast<char16_t*>(textStart()), size_);
}

bool operator==(const ReportValue& a, const ReportValue& b) {
    if (a.kind_ != b.kind_) {
        return false;
    }
    switch (a.kind_) {
    case ReportValue::Kind::Null:
        return true;
    case ReportValue::Kind::Text:
        return a.textView() == b.textView();
    case ReportValue::Kind::Double:
        // Doubles compare by value: 0.0 equals -0.0, and NaN never equals itself. The other
        // non-text kinds compare their 64-bit field.
        return a.bits_.real == b.bits_.real;
    default:
        return a.bits_.integer == b.bits_.integer;
    }
}

std::optional<int> compareValues(const ReportValue& a, const ReportValue& b) {
    using K = ReportValue::Kind;
    if (a.isNull() || b.isNull()) {
        return std::nullopt;
    }
    if (a.isNumber() && b.isNumber()) {
        // If either side is a double, both become long double. Otherwise the exact scaled integers
        // avoid rounding: integer 1 against money 10001 gives -1.
        if (a.kind() == K::Double || b.kind() == K::Double) {
            return threeWay(asLongDouble(a), asLongDouble(b));
        }
        return threeWay(scaled(a), scaled(b));
    }
    // A boolean column read back as a number still meets True and False: any non-zero is true.
    if ((a.kind() == K::Bool && b.isNumber()) || (a.isNumber() && b.kind() == K::Bool)) {
        const bool ta = a.kind() == K::Bool ? a.asBool() : isTruthNumber(a);
        const bool tb = b.kind() == K::Bool ? b.asBool() : isTruthNumber(b);
        return threeWay(ta, tb);
    }
    if (a.kind() != b.kind()) {
        return std::nullopt;
    }
    switch (a.kind()) {
    case K::Text:
        // This is a plain case-sensitive comparison of code units; sortCompare uses collation
        // instead.
        return threeWay(a.textView().compare(b.textView(), Qt::CaseSensitive), 0);
    case K::Date:
        return threeWay(a.asDate(), b.asDate());
    case K::Bool:
        return threeWay(a.asBool(), b.asBool());
    default:
        return std::nullopt;
    }
}

int sortCompare(const ReportValue& a, const ReportValue& b) {
    // Grouping compares neighbouring rows of one column: the common kinds go straight.
    if (a.kind() == b.kind()) {
        switch (a.kind()) {
        case ReportValue::Kind::Integer:
            return threeWay(a.asInteger(), b.asInteger());
        case ReportValue::Kind::Money:
            return threeWay(a.asMoney(), b.asMoney());
        case ReportValue::Kind::Date:
            return threeWay(a.asDate(), b.asDate());
        default:
            break;
        }
    }
    if (a.isNull() || b.isNull()) {
        // Null sorts first. A null against any value gives -1, and two nulls give 0.
        return threeWay(!a.isNull(), !b.isNull());
    }
    if (a.kind() == ReportValue::Kind::Text && b.kind() == ReportValue::Kind::Text) {
        const int c = finnishCollator().compare(a.textView(), b.textView());
        // A collation tie, such as "abc" against "ABC" under the case-blind collator, is broken by
        // code units, so distinct texts never compare equal.
        return c != 0 ? threeWay(c, 0) : threeWay(a.textView().compare(b.textView()), 0);
    }
    if (const auto c = compareValues(a, b)) {
        return *c;
    }
    // Kinds that do not meet, such as a text against a date, are ordered by the enum's declared
    // order, which puts Text before Date.
    return threeWay(static_cast<int>(a.kind()), static_cast<int>(b.kind()));
}

QString kindName(ReportValue::Kind kind) {
    switch (kind) {
    case ReportValue::Kind::Null:
        return QStringLiteral("tyhjä");
    case ReportValue::Kind::Text:
        return QStringLiteral("teksti");
    case ReportValue::Kind::Integer:
    case ReportValue::Kind::Money:
    case ReportValue::Kind::Double:
        return QStringLiteral("luku");
    case ReportValue::Kind::Date:
        return QStringLiteral("päivämäärä");
    case ReportValue::Kind::Bool:
        return QStringLiteral("totuusarvo");
    }
    return {};
}

} // namespace kontava::report
