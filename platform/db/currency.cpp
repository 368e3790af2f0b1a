/*
 * Represents money as a signed 64-bit count of ticks, each a ten-thousandth of a unit, and
 * converts it to and from doubles, '.'-decimal invariant text and Finnish text. Arithmetic and
 * conversions that cannot fit throw DbError with err::Overflow through overflow(), while the text
 * parsers return an empty optional instead. parseFinnish rewrites Finnish input into '.'-decimal
 * text and hands it to parseClean, the same parser fromInvariantText uses. Dropping decimals in
 * rounded and toFinnish goes through divideRounded, which applies HalfEven or HalfAwayFromZero.
 */
#include "db/currency.h"

#include "db/errors.h"

#include <cmath>
#include <limits>

namespace db {

namespace {

[[noreturn]] void overflow() {
    throw DbError(err::Overflow, QStringLiteral("Rahamäärä on liian suuri"));
}

// Callers here pass n from 0 to 5; n of zero or less gives 1.
qint64 pow10(int n) {
    qint64 r = 1;
    while (n-- > 0) {
        r *= 10;
    }
    return r;
}

// Divides by a power of ten, rounding the remainder by the named rule.
qint64 divideRounded(qint64 value, qint64 divisor, Rounding rounding) {
    // Expects a positive divisor. Example: value -25, divisor 10 gives q -2 and r -5, so twice
    // equals divisor, a tie. HalfEven keeps the even -2, and HalfAwayFromZero gives -3.
    qint64 q = value / divisor;
    const qint64 r = value % divisor; // same sign as value
    const qint64 twice = (r < 0 ? -r : r) * 2;
    const int sign = value < 0 ? -1 : 1;
    if (twice > divisor) {
        q += sign;
    } else if (twice == divisor) {
        // A tie moves an odd quotient to the even one next to it, away from zero.
        if (rounding == Rounding::HalfAwayFromZero || (q % 2) != 0) {
            q += sign;
        }
    }
    return q;
}

// Parses sign, digits and decimals of already cleaned text ('.' as the decimal sign).
std::optional<Currency> parseClean(const QString& text, Rounding rounding) {
    int i = 0;
    const int n = text.size();
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // 128 bits hold every text that can still fit after rounding; the range is checked once, at the end.
    __int128 whole = 0;
    int wholeDigits = 0;
    // QChar::isDigit also accepts digits of other scripts; the unicode() < 128 test limits input
    // to ASCII '0'-'9', so subtracting '0' is valid.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        whole = whole * 10 + (text[i].unicode() - '0');
        // Checked after every digit, so whole stays within qint64 and whole * 10 can never
        // overflow the 128-bit value.
        if (whole > __int128(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        ++wholeDigits;
        ++i;
    }
    // Five decimals are kept; the rest only decide a tie of the fifth.
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool moreNonZero = false;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            // Example: "0.123450001" keeps 12345, and the later nonzero 1 sets moreNonZero, so the
            // tie of the fifth digit rounds up to 1235 ticks.
            if (fractionDigits < 5) {
                fraction = fraction * 10 + (text[i].unicode() - '0');
                ++fractionDigits;
            } else if (text[i] != QLatin1Char('0')) {
                moreNonZero = true;
            }
            ++i;
        }
        // A lone "." is rejected, but "5." and ".5" are accepted.
        if (fractionDigits == 0 && wholeDigits == 0) {
            return std::nullopt;
        }
    }
    // Rejects trailing characters, an empty text and a sign with no digits.
    if (i != n || (wholeDigits == 0 && fractionDigits == 0)) {
        return std::nullopt;
    }
    // Scale the fraction to five digits so that the fifth decides the rounding.
    fraction *= pow10(5 - fractionDigits);
    const __int128 ticks5 = whole * 100000 + fraction;
    __int128 ticks = ticks5 / 10;
    const int last = int(ticks5 % 10);
    if (last > 5 || (last == 5 && moreNonZero)) {
        ++ticks;
    } else if (last == 5) {
        if (rounding == Rounding::HalfAwayFromZero || (ticks % 2) != 0) {
            ++ticks;
        }
    }
    // The sign is applied after rounding the magnitude, so ties round the same way for both signs;
    // "-0" gives 0.
    const __int128 signedTicks = negative ? -ticks : ticks;
    if (signedTicks > std::numeric_limits<qint64>::max() ||
        signedTicks < std::numeric_limits<qint64>::min()) {
        return std::nullopt;
    }
    return Currency::fromTicks(qint64(signedTicks));
}

} // namespace

Currency Currency::fromUnits(qint64 units) {
    qint64 ticks = 0;
    if (__builtin_mul_overflow(units, TicksPerUnit, &ticks)) {
        overflow();
    }
    return Currency(ticks);
}

Currency Currency::fromDouble(double value, Rounding rounding) {
    if (!std::isfinite(value)) {
        overflow();
    }
    const double scaled = value * double(TicksPerUnit);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0) {
        overflow();
    }
    // A double read back from the database carries binary noise (0.1 is 0.1000000000000000055...),
    // so the rounding looks at the decimal value the double prints as, not at its binary tail.
    const double whole = std::floor(scaled);
    const double frac = scaled - whole;
    double result = whole;
    constexpr double tie = 1e-7;
    // A fraction within 1e-7 of one half counts as a tie. Example: scaled -2.5 has whole -3 and
    // frac 0.5. HalfEven gives -2 because -3 is odd, and away from zero keeps -3.
    if (std::fabs(frac - 0.5) <= tie) {
        const bool wholeIsEven = std::fmod(whole, 2.0) == 0.0;
        if (rounding == Rounding::HalfEven) {
            result = wholeIsEven ? whole : whole + 1.0;
        } else {
            result = scaled >= 0 ? whole + 1.0 : whole;
        }
    } else if (frac > 0.5) {
        result = whole + 1.0;
    }
    // Rounding up can push a value just under 2^63 up to 2^63 itself.
    if (result >= 9223372036854775808.0 || result < -9223372036854775808.0) {
        overflow();
    }
    return Currency(qint64(result));
}

std::optional<Currency> Currency::fromInvariantText(const QString& text, Rounding rounding) {
    return parseClean(text, rounding);
}

std::optional<Currency> Currency::parseFinnish(const QString& input, Rounding rounding) {
    QString text = input.trimmed();
    // U+20AC is the euro sign.
    if (text.endsWith(QChar(0x20AC))) {
        text.chop(1);
        text = text.trimmed();
    }
    QString clean;
    clean.reserve(text.size());
    // Once a comma is present it is the decimal sign and any '.' is rejected. Without one, '.'
    // passes through as the decimal sign. Example: "1 234,50 €" becomes "1234.50".
    const bool hasComma = text.contains(QLatin1Char(','));
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // These are space, no-break space and narrow no-break space. Example: "1 000" is accepted
        // but "- 5" is rejected.
        if (c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F)) {
            // A group separator stands between digits only.
            const bool between =
                i > 0 && i + 1 < text.size() && text[i - 1].isDigit() && text[i + 1].isDigit();
            if (!between) {
                return std::nullopt;
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            clean += QLatin1Char('.');
        } else if (c == QLatin1Char('.') && hasComma) {
            return std::nullopt;
        } else if (c == QChar(0x2212)) { // minus sign
            clean += QLatin1Char('-');
        } else {
            clean += c;
        }
    }
    return parseClean(clean, rounding);
}

QString Currency::toInvariantText() const {
    const bool negative = m_ticks < 0;
    // Work in unsigned so that min() has a magnitude.
    const quint64 magnitude = negative ? quint64(0) - quint64(m_ticks) : quint64(m_ticks);
    const quint64 whole = magnitude / TicksPerUnit;
    quint64 fraction = magnitude % TicksPerUnit;
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (fraction != 0) {
        // Example: fraction 500 pads to "0500" and trims to "05", giving "12.05".
        QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0'))) {
            digits.chop(1);
        }
        text += QLatin1Char('.') + digits;
    }
    return text;
}

Currency Currency::rounded(int decimals, Rounding rounding) const {
    if (decimals >= 4) {
        return *this;
    }
    // A negative decimals value is treated as 0, and 4 or more needs no rounding because ticks
    // already hold four decimals.
    if (decimals < 0) {
        decimals = 0;
    }
    const qint64 step = pow10(4 - decimals);
    // Example: 12345 ticks with 2 decimals gives step 100 and q 123 (twice 90 < 100), so the
    // result is 12300 ticks.
    const qint64 q = divideRounded(m_ticks, step, rounding);
    qint64 ticks = 0;
    // Multiplying back can exceed the range when q was rounded away from zero near the limits.
    if (__builtin_mul_overflow(q, step, &ticks)) {
        overflow();
    }
    return Currency(ticks);
}

QString Currency::toFinnish(int decimals, Rounding rounding, bool grouping) const {
    decimals = std::clamp(decimals, 0, 4);
    const qint64 step = pow10(4 - decimals);
    // The result is the value in units of the last shown decimal. Example: -12345 ticks at 2
    // decimals gives -123, shown as "-1,23". A value rounding to 0 gets no minus sign.
    const qint64 scaled = divideRounded(m_ticks, step, rounding);
    const bool negative = scaled < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
    const quint64 unit = quint64(pow10(decimals));
    const QString wholeDigits = QString::number(magnitude / unit);
    QString text;
    if (negative) {
        text += QLatin1Char('-');
    }
    for (int i = 0; i < wholeDigits.size(); ++i) {
        // A no-break space goes before each group of three counted from the right. Example:
        // "1234567" becomes "1 234 567".
        if (grouping && i > 0 && (wholeDigits.size() - i) % 3 == 0) {
            text += QChar(0x00A0);
        }
        text += wholeDigits[i];
    }
    if (decimals > 0) {
        text +=
            QLatin1Char(',') + QString::number(magnitude % unit).rightJustified(decimals, QLatin1Char('0'));
    }
    return text;
}

Currency Currency::operator-() const {
    // The negation of qint64 min does not fit.
    if (m_ticks == std::numeric_limits<qint64>::min()) {
        overflow();
    }
    return Currency(-m_ticks);
}

Currency Currency::operator+(Currency other) const {
    qint64 r = 0;
    // The GCC/Clang checked-arithmetic builtins report wraparound instead of leaving it undefined.
    if (__builtin_add_overflow(m_ticks, other.m_ticks, &r)) {
        overflow();
    }
    return Currency(r);
}

Currency Currency::operator-(Currency other) const {
    qint64 r = 0;
    if (__builtin_sub_overflow(m_ticks, other.m_ticks, &r)) {
        overflow();
    }
    return Currency(r);
}

Currency Currency::operator*(qint64 factor) const {
    qint64 r = 0;
    if (__builtin_mul_overflow(m_ticks, factor, &r)) {
        overflow();
    }
    return Currency(r);
}

Currency& Currency::operator+=(Currency other) {
    *this = *this + other;
    return *this;
}

Currency& Currency::operator-=(Currency other) {
    *this = *this - other;
    return *this;
}

} // namespace db
