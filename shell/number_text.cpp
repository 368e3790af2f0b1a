/*
 * Parses and filters number text in the Finnish form. Everything goes through one regular
 * expression, which normalises text to an invariant form with a point. The filters shorten typed
 * text from its end until it parses; the readers convert it to Currency or a 32-bit integer. The
 * formatters turn a Currency back into text.
 */
#include "shell/number_text.h"

#include "db/value.h"
#include "platform/shell/system.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace kontava {

namespace {

// The number text reads as, written with a point and no blanks ("-1234.5"); nothing when the
// text is no number.
std::optional<QString> invariantNumber(const QString& text) {
    // Group 1 is an optional hyphen or U+2212 minus. Group 2 is digits, optionally split by a
    // single space, no-break space or narrow no-break space between digit runs. Group 3 is the
    // decimals after an optional comma.
    static const QRegularExpression form(
        QStringLiteral("^([-\\x{2212}]?)((?:[0-9]+(?:[ \\x{00A0}\\x{202F}][0-9]+)*)?)(?:,([0-9]*))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    // Neither whole digits nor decimals means no number, so "", "-" and "," all fail.
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0)) {
        return std::nullopt;
    }
    QString whole = m.captured(2);
    whole.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    const QString decimals = m.captured(3);
    // Example: "-1 234,50" gives "-1234.50", ",5" gives "0.5", and "12," gives "12".
    return (m.capturedLength(1) > 0 ? QStringLiteral("-") : QString()) +
           (whole.isEmpty() ? QStringLiteral("0") : whole) +
           (decimals.isEmpty() ? QString() : QLatin1Char('.') + decimals);
}

} // namespace

bool IsNumericText(const QString& text) {
    return invariantNumber(text).has_value();
}

// Example: "12,5x" loses the "x" and stays "12,5"; "1,2,3" is cut to "1,2"; a lone "-" is kept
// only with minusAllowed, otherwise it is cut to "".
QString NumericOnlyText(QString text, bool minusAllowed) {
    for (;;) {
        if (IsNumericText(text)) {
            return text;
        }
        if (minusAllowed && text == QLatin1String("-")) {
            return text;
        }
        if (text.isEmpty()) {
            return text;
        }
        text.chop(1);
    }
}

// Example: "12,5" is cut to "12,", whose value is whole, so it stays. "3000000000" is past the
// int32 maximum and is cut to "300000000".
QString IntegerOnlyText(QString text, bool minusAllowed) {
    text = NumericOnlyText(std::move(text), minusAllowed);
    for (;;) {
        if (text.isEmpty() || (minusAllowed && text == QLatin1String("-"))) {
            return text;
        }
        // The text stays when its value is whole ("12", "12," and "12,0" alike). A number beyond
        // 32 bits is cut like a fraction, so the field always holds a usable value.
        const std::optional<QString> number = invariantNumber(text);
        bool ok = false;
        const double value = number ? number->toDouble(&ok) : 0;
        if (ok && value >= std::numeric_limits<int32_t>::min() &&
            value <= std::numeric_limits<int32_t>::max() && value == std::trunc(value)) {
            return text;
        }
        text.chop(1);
        // Each cut is re-filtered so the text still reads as a number before the next check.
        text = NumericOnlyText(std::move(text), minusAllowed);
    }
}

std::optional<db::Currency> ReadAmount(const QString& text) {
    const std::optional<QString> number = invariantNumber(text);
    if (!number) {
        return std::nullopt;
    }
    const std::optional<db::Currency> amount =
        db::Currency::fromInvariantText(*number, db::Rounding::HalfEven);
    // An amount the book would give back as another is refused before anything stores it.
    if (!amount || !db::StoresExactly(*amount)) {
        return std::nullopt;
    }
    return amount;
}

std::optional<qint32> ReadWholeNumber(const QString& text) {
    const std::optional<QString> number = invariantNumber(text);
    if (!number) {
        return std::nullopt;
    }
    // Rounded on the digits as typed: through a double "2,50000000000000001" would be a half.
    QStringView digits(*number);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative) {
        digits = digits.mid(1);
    }
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QStringView whole = point < 0 ? digits : digits.left(point);
    const QStringView fraction = point < 0 ? QStringView() : digits.mid(point + 1);
    while (whole.size() > 1 && whole.front() == QLatin1Char('0')) {
        whole = whole.mid(1);
    }
    // After leading zeros are stripped, more than ten digits cannot fit 32 bits. Ten digits still
    // fit the qint64, and the range check below catches them.
    if (whole.size() > 10) {
        return std::nullopt;
    }
    qint64 value = whole.toLongLong();
    if (!fraction.isEmpty()) {
        const QChar first = fraction.front();
        const bool moreThanHalf =
            first > QLatin1Char('5') ||
            (first == QLatin1Char('5') && std::any_of(fraction.begin() + 1, fraction.end(),
                                                      [](QChar c) { return c != QLatin1Char('0'); }));
        const bool half = first == QLatin1Char('5') && !moreThanHalf;
        // An exact half rounds up only from an odd value, which is half-to-even.
        if (moreThanHalf || (half && value % 2 != 0)) {
            ++value;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
        return std::nullopt;
    }
    return qint32(value);
}

QString PlainAmountText(db::Currency amount) {
    // Four decimals, then trailing zeros and a bare comma are trimmed; a text ending ",5000" ends
    // as ",5".
    QString text = amount.toFinnish(4, db::Rounding::HalfEven, false);
    if (text.contains(QLatin1Char(','))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char(','))) {
            text.chop(1);
        }
    }
    return text;
}

QString CurrencyAmountText(db::Currency amount) {
    // Two decimals, then a no-break space so the currency symbol never wraps away from the number.
    return amount.toFinnish(2) + QChar(0x00A0) + currencySymbol();
}

} // namespace kontava
