#pragma once
// Money: a signed 64-bit count of ten-thousandths, the range and precision of Jet's Currency.
// Every conversion that can lose digits names its rounding. The default for conversions into
// Currency (from a double, from text with more than four decimals) is banker's rounding, as the
// Jet engine and its language did; display formatting defaults to half away from zero, as printed
// figures are expected to round. Arithmetic is checked: a result out of range throws
// DbError(err::Overflow).

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace db {

enum class Rounding {
    HalfEven,         // banker's: 0.00005 → 0.0000, 0.00015 → 0.0002
    HalfAwayFromZero, // 0.00005 → 0.0001, -0.00005 → -0.0001
};

class Currency {
public:
    static constexpr qint64 TicksPerUnit = 10000;

    constexpr Currency() noexcept = default;
    static constexpr Currency fromTicks(qint64 ticks) noexcept { return Currency(ticks); }
    // Whole units (euros); overflow checked.
    static Currency fromUnits(qint64 units);
    // A double rounded to four decimals; NaN, infinity or out of range throws Overflow.
    static Currency fromDouble(double value, Rounding rounding = Rounding::HalfEven);
    // Text as SQL and storage write it: optional sign, digits, optional '.' and decimals
    // ("1234.5", "-0.05", "12"). Nothing else is accepted; no value when the text is no amount.
    static std::optional<Currency> fromInvariantText(const QString& text,
                                                     Rounding rounding = Rounding::HalfEven);
    // Text as a Finnish user types it: "1 234,56", "-0,50", "12", "1234.5" (a point counts as the
    // decimal sign when no comma is present). Group separators may be a space, a no-break space
    // (U+00A0) or a narrow no-break space (U+202F) between digits; an optional "€" may follow.
    // Empty text, a lone sign or a lone decimal sign is no amount. Out of range: no value.
    static std::optional<Currency> parseFinnish(const QString& text, Rounding rounding = Rounding::HalfEven);

    static constexpr Currency max() noexcept { return Currency(Q_INT64_C(9223372036854775807)); }
    static constexpr Currency min() noexcept { return Currency(-Q_INT64_C(9223372036854775807) - 1); }

    constexpr qint64 ticks() const noexcept { return m_ticks; }
    constexpr bool isZero() const noexcept { return m_ticks == 0; }
    // For ratios and per cents only; money stays in Currency.
    double toDouble() const noexcept { return double(m_ticks) / double(TicksPerUnit); }

    // Shortest exact text with a point: "1234.5", "-0.05", "0". Used in SQL and storage.
    QString toInvariantText() const;
    // Finnish display text: "1 234,56", "-0,50", "0,00"; the group separator is U+00A0 (as
    // QLocale's Finnish formatting), none when grouping is false. decimals is 0 to 4.
    QString toFinnish(int decimals = 2, Rounding rounding = Rounding::HalfAwayFromZero,
                      bool grouping = true) const;
    // Rounded to 0..4 decimals, still a Currency.
    Currency rounded(int decimals, Rounding rounding) const;

    Currency operator-() const;
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator*(qint64 factor) const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);

    friend constexpr bool operator==(Currency a, Currency b) noexcept { return a.m_ticks == b.m_ticks; }
    friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) noexcept {
        return a.m_ticks <=> b.m_ticks;
    }

private:
    constexpr explicit Currency(qint64 ticks) noexcept : m_ticks(ticks) {}
    qint64 m_ticks = 0;
};

} // namespace db
