/*
 * Turns report values into printed Finnish text. Integers, money in ten-thousandths, doubles and
 * dates each have a formatter, and formatValue picks one by the value's kind and the column's
 * ValueFormat. The number formatters split a magnitude into whole and fraction digits, then add
 * the sign, the comma and, when asked, no-break spaces between groups of three. Magnitudes are
 * held in 128-bit integers, so negating the smallest qint64 cannot overflow.
 */
#include "report_format.h"

#include <cmath>

namespace kontava::report {
namespace {

// Puts a separator before each group of three digits counted from the right. With seven digits
// lead is 1, so "1234567" becomes "1 234 567".
QString grouped(const QString& digits, bool grouping) {
    if (!grouping || digits.size() <= 3) {
        return digits;
    }
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype lead = digits.size() % 3;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i - lead) % 3 == 0) {
            out += kGroupSeparator;
        }
        out += digits[i];
    }
    return out;
}

QString joinParts(bool negative, const QString& whole, const QString& fraction, bool grouping) {
    QString out;
    if (negative) {
        out += QLatin1Char('-');
    }
    out += grouped(whole, grouping);
    if (!fraction.isEmpty()) {
        out += QLatin1Char(',');
        out += fraction;
    }
    return out;
}

// Writes the digits least significant first and then reverses them. The 48 places hold the 39
// digits of the largest 128-bit value.
QString unsignedDigits(unsigned __int128 v) {
    if (v == 0) {
        return QStringLiteral("0");
    }
    char buf[48];
    int n = 0;
    while (v != 0) {
        buf[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    }
    QString s(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) {
        s[i] = QLatin1Char(buf[n - 1 - i]);
    }
    return s;
}

// Tells a text that rounded to zero, such as "0,00", from one that has a value.
bool hasNonZeroDigit(const QString& text) {
    for (const QChar c : text) {
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) {
            return true;
        }
    }
    return false;
}

} // namespace

QString formatMoney(qint64 tenThousandths, int decimals, bool grouping) {
    decimals = std::clamp(decimals, 0, 4);
    if (decimals == 2) {
        // The common case of every amount column, written straight into its one string.
        const bool negative = tenThousandths < 0;
        const unsigned __int128 magnitude =
            negative ? static_cast<unsigned __int128>(-static_cast<__int128>(tenThousandths))
                     : tenThousandths;
        // Adding 50 before dividing by 100 rounds half away from zero: 12350 ten-thousandths give
        // 124 cents, printed as "1,24".
        unsigned __int128 cents = (magnitude + 50) / 100; // half away from zero
        char16_t buf[64];
        // The text is built backwards from the end of the buffer: two cent digits, the comma, then
        // the whole digits with a separator after every third.
        int n = 64;
        for (int i = 0; i < 2; ++i) {
            buf[--n] = static_cast<char16_t>(u'0' + static_cast<int>(cents % 10));
            cents /= 10;
        }
        buf[--n] = u',';
        int digits = 0;
        do {
            if (grouping && digits > 0 && digits % 3 == 0) {
                buf[--n] = kGroupSeparator.unicode();
            }
            buf[--n] = static_cast<char16_t>(u'0' + static_cast<int>(cents % 10));
            cents /= 10;
            ++digits;
        } while (cents != 0);
        // A negative amount that rounds to zero prints as "0,00", not "-0,00".
        if (negative && (magnitude + 50) / 100 != 0) {
            buf[--n] = u'-';
        }
        return QString(reinterpret_cast<const QChar*>(buf + n), 64 - n);
    }
    const bool negative = tenThousandths < 0;
    unsigned __int128 magnitude =
        negative ? static_cast<unsigned __int128>(-static_cast<__int128>(tenThousandths)) : tenThousandths;
    // With one decimal, unit is 1000, so 12345 rounds as (12345 + 500) / 1000 = 12 and prints as
    // "1,2".
    unsigned __int128 unit = 1;
    for (int i = decimals; i < 4; ++i) {
        unit *= 10;
    }
    const unsigned __int128 rounded = (magnitude + unit / 2) / unit; // half away from zero
    unsigned __int128 scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    QString fraction;
    if (decimals > 0) {
        // The fraction keeps its leading zeros: 5 at two decimals is padded to "05".
        fraction = unsignedDigits(rounded % scale).rightJustified(decimals, QLatin1Char('0'));
    }
    return joinParts(negative && rounded != 0, unsignedDigits(rounded / scale), fraction, grouping);
}

QString formatInteger(qint64 value, bool grouping) {
    const bool negative = value < 0;
    const unsigned __int128 magnitude =
        negative ? static_cast<unsigned __int128>(-static_cast<__int128>(value)) : value;
    return joinParts(negative, unsignedDigits(magnitude), {}, grouping);
}

QString formatDouble(double value, int decimals, bool grouping) {
    if (!std::isfinite(value)) {
        return {};
    }
    decimals = std::clamp(decimals, 0, 10);
    // The absolute value is formatted and the sign is added afterwards, so -0.004 at two decimals
    // gives "0.00" and prints without a minus.
    QString text = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    return joinParts(value < 0 && hasNonZeroDigit(text), whole, fraction, grouping);
}

QString formatDate(QDate date, const QString& pattern) {
    if (!date.isValid()) {
        return {};
    }
    // Years outside 1000 to 9999 go through QDate::toString, because the loop below always writes
    // exactly four year digits. "31.12.2026" fills all ten places of buf.
    if (pattern.isEmpty() && date.year() >= 1000 && date.year() <= 9999) {
        // d.M.yyyy without the locale's date machinery, which costs more than the row.
        int day = 0;
        int month = 0;
        int year = 0;
        date.getDate(&year, &month, &day);
        char16_t buf[10];
        int n = 0;
        const auto put = [&](int v) {
            if (v >= 10) {
                buf[n++] = static_cast<char16_t>(u'0' + v / 10);
            }
            buf[n++] = static_cast<char16_t>(u'0' + v % 10);
        };
        put(day);
        buf[n++] = u'.';
        put(month);
        buf[n++] = u'.';
        for (int div = 1000; div > 0; div /= 10) {
            buf[n++] = static_cast<char16_t>(u'0' + year / div % 10);
        }
        return QString(reinterpret_cast<const QChar*>(buf), n);
    }
    return date.toString(pattern.isEmpty() ? QStringLiteral("d.M.yyyy") : pattern);
}

QString formatValue(const ReportValue& value, const ValueFormat& format) {
    using K = ReportValue::Kind;
    switch (value.kind()) {
    case K::Null:
        return {};
    case K::Text:
        return value.asText();
    case K::Integer: {
        // An integer asked to show decimals is printed as money. The limit keeps value * 10000
        // within qint64, since 9e14 * 1e4 is 9e18.
        constexpr qint64 kMoneyLimit = 900'000'000'000'000;
        if (format.decimals > 0 && value.asInteger() > -kMoneyLimit && value.asInteger() < kMoneyLimit) {
            return formatValue(ReportValue::money(value.asInteger() * 10000), format);
        }
        if (format.suppressZero && value.asInteger() == 0) {
            return {};
        }
        // Integers are grouped only when grouping is exactly 1, so the default -1 leaves them
        // ungrouped, while money and doubles are grouped unless grouping is 0.
        return formatInteger(value.asInteger(), format.grouping == 1);
    }
    case K::Money: {
        const int decimals = format.decimals < 0 ? 2 : format.decimals;
        QString text = formatMoney(value.asMoney(), decimals, format.grouping != 0);
        // A zero is judged on the rounded text, so 0,004 at two decimals is suppressed too.
        if (format.suppressZero && !hasNonZeroDigit(text)) {
            return {};
        }
        return text;
    }
    case K::Double: {
        const int decimals = format.decimals < 0 ? 2 : format.decimals;
        QString text = formatDouble(value.asDouble(), decimals, format.grouping != 0);
        if (format.suppressZero && !hasNonZeroDigit(text)) {
            return {};
        }
        return text;
    }
    case K::Date:
        return formatDate(value.asDate(), format.datePattern);
    case K::Bool:
        return value.asBool() ? QStringLiteral("Kyllä") : QStringLiteral("Ei");
    }
    return {};
}

} // namespace kontava::report
