// Money and field values: exact amounts, named roundings, Finnish text, overflow, Null.
#include <db/currency.h>
#include <db/errors.h>
#include <db/value.h>
#include <gtest/gtest.h>

using db::Currency;
using db::Rounding;
using db::Value;

namespace {

// Runs f and returns the number of the db::DbError it throws, or 0 when it throws nothing. Other
// exception types are not caught.
int errorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const db::DbError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

// One unit is 10000 ticks, so "12" gives 120000 and "0,00015" is 1.5 ticks, which rounds to the
// even 2. Single spaces between digits are accepted even in uneven groups, but a double space is
// refused; a comma and a point together are refused as well. No case has the value -1 itself.
TEST(Currency, ParsesFinnishText) {
    struct Case {
        const char* text;
        qint64 ticks; // -1 marks "no amount"
    };
    const Case cases[] = {
        {"1 234,56", 12345600},
        {"1\u00a0234,56", 12345600},
        {"1\u202f234,5", 12345000},
        {"-0,50", -5000},
        {"12", 120000},
        {"12,", 120000},
        {",5", 5000},
        {"1234.5", 12345000},
        {"  7,25 \u20ac", 72500},
        {"0,00005", 0},  // a half rounds to even
        {"0,00015", 2},  // a half rounds to even
        {"0,000151", 2}, // above a half rounds up
        {"", -1},
        {"-", -1},
        {",", -1},
        {"12a", -1},
        {"1,234.5", -1},
        {"1 2 3,4", 1234000},
        {"1  234", -1},
        {" 1 234", 12340000},
        {"99999999999999999999", -1},
        // The whole range parses, to its last ten-thousandth (the scaling once overflowed ten times early).
        {"99999999999999", 999999999999990000},
        {"922 337 203 685 477,5807", std::numeric_limits<qint64>::max()},
        {"-922 337 203 685 477,5808", std::numeric_limits<qint64>::min()},
        {"922 337 203 685 477,5808", -1},
        {"922 337 203 685 477,58075", -1}, // rounds past the top
    };
    for (const Case& c : cases) {
        const auto parsed = Currency::parseFinnish(QString::fromUtf8(c.text));
        if (c.ticks == -1) {
            EXPECT_FALSE(parsed.has_value()) << c.text;
        } else {
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(parsed->ticks(), c.ticks) << c.text;
        }
    }
}

// Finnish text groups thousands with a no-break space and shows two decimals. Invariant text uses
// a point and drops trailing zeros, so -5000 gives "-0.5" and 0 gives "0". Every value must come
// back unchanged from its invariant text.
TEST(Currency, FormatsFinnishAndInvariantText) {
    struct Case {
        qint64 ticks;
        const char* finnish;
        const char* invariant;
    };
    const Case cases[] = {
        {12345600, "1\u00a0234,56", "1234.56"},
        {-5000, "-0,50", "-0.5"},
        {0, "0,00", "0"},
        {10000000000000, "1\u00a0000\u00a0000\u00a0000,00", "1000000000"},
        {125, "0,01", "0.0125"}, // 0,0125 rounds half away from zero to 0,01 (not a half at two decimals)
        {50, "0,01", "0.005"},   // a half away from zero
        {-50, "-0,01", "-0.005"},
        {std::numeric_limits<qint64>::min(), "-922\u00a0337\u00a0203\u00a0685\u00a0477,58",
         "-922337203685477.5808"},
    };
    for (const Case& c : cases) {
        const Currency v = Currency::fromTicks(c.ticks);
        EXPECT_EQ(v.toFinnish(), QString::fromUtf8(c.finnish)) << c.ticks;
        EXPECT_EQ(v.toInvariantText(), QString::fromUtf8(c.invariant)) << c.ticks;
        EXPECT_EQ(Currency::fromInvariantText(v.toInvariantText()), v);
    }
    // With false as the third argument the same amount is written without a group separator.
    EXPECT_EQ(Currency::fromTicks(12345600).toFinnish(2, Rounding::HalfAwayFromZero, false),
              QStringLiteral("1234,56"));
}

TEST(Currency, RoundingIsNamed) {
    struct Case {
        qint64 ticks;
        qint64 halfEven;
        qint64 halfAway;
    };
    // Rounded to two decimals (steps of 100 ticks).
    const Case cases[] = {
        {50, 0, 100},       {150, 200, 200}, {250, 200, 300}, {-50, 0, -100},
        {-150, -200, -200}, {149, 100, 100}, {151, 200, 200}, {-250, -200, -300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Currency::fromTicks(c.ticks).rounded(2, Rounding::HalfEven).ticks(), c.halfEven) << c.ticks;
        EXPECT_EQ(Currency::fromTicks(c.ticks).rounded(2, Rounding::HalfAwayFromZero).ticks(), c.halfAway)
            << c.ticks;
    }
    // From a double: the decimal value it prints as decides, not its binary tail.
    EXPECT_EQ(Currency::fromDouble(0.1).ticks(), 1000);
    // 1.00005 is 10000.5 ticks and becomes 10000 under the default rounding, while 1.00015 is
    // 10001.5 and becomes 10002.
    EXPECT_EQ(Currency::fromDouble(1.00005).ticks(), 10000);
    EXPECT_EQ(Currency::fromDouble(1.00015).ticks(), 10002);
    EXPECT_EQ(Currency::fromDouble(1.00005, Rounding::HalfAwayFromZero).ticks(), 10001);
    EXPECT_EQ(Currency::fromDouble(-1.00005, Rounding::HalfAwayFromZero).ticks(), -10001);
    EXPECT_EQ(Currency::fromDouble(-2.5).ticks(), -25000);
}

TEST(Currency, SumsStayExact) {
    // 0,10 is 1000 ticks; a million additions give 1000000000 ticks, exactly 100000 units, with no
    // drift.
    Currency sum;
    const Currency tenth = *Currency::parseFinnish(QStringLiteral("0,10"));
    for (int i = 0; i < 1000000; ++i) {
        sum += tenth;
    }
    EXPECT_EQ(sum, Currency::fromUnits(100000));
    EXPECT_EQ(Currency::fromUnits(3) - *Currency::parseFinnish(QStringLiteral("2,99")),
              *Currency::parseFinnish(QStringLiteral("0,01")));
}

TEST(Currency, OverflowThrows) {
    EXPECT_EQ(errorNumber([] { (void)(Currency::max() + Currency::fromTicks(1)); }), db::err::Overflow);
    EXPECT_EQ(errorNumber([] { (void)(Currency::min() - Currency::fromTicks(1)); }), db::err::Overflow);
    // Negating min overflows because the lowest qint64 has no positive counterpart.
    // fromUnits(10^15) would need 10^19 ticks, past the qint64 top of about 9.22 * 10^18. NaN is
    // reported as Overflow too.
    EXPECT_EQ(errorNumber([] { (void)(-Currency::min()); }), db::err::Overflow);
    EXPECT_EQ(errorNumber([] { (void)(Currency::fromUnits(1000000000000000)); }), db::err::Overflow);
    EXPECT_EQ(errorNumber([] { (void)(Currency::fromUnits(1) * 1000000000000000); }), db::err::Overflow);
    EXPECT_EQ(errorNumber([] { (void)Currency::fromDouble(1e300); }), db::err::Overflow);
    EXPECT_EQ(errorNumber([] { (void)Currency::fromDouble(std::nan("")); }), db::err::Overflow);
    EXPECT_EQ(errorNumber([] { (void)(Currency::max().rounded(0, Rounding::HalfEven)); }), db::err::Overflow);
    EXPECT_EQ(Currency::max().ticks(), std::numeric_limits<qint64>::max());
}

TEST(Value, ConvertsAsTheLanguageDid) {
    EXPECT_EQ(Value(QStringLiteral("2,5")).kind(), Value::Kind::Text);
    // toLong rounds half to even, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2; true converts to
    // -1.
    EXPECT_EQ(Value(2.5).toLong(), 2); // half to even
    EXPECT_EQ(Value(3.5).toLong(), 4);
    EXPECT_EQ(Value(-2.5).toLong(), -2);
    EXPECT_EQ(Value(true).toLong(), -1);
    EXPECT_TRUE(Value(QStringLiteral("True")).toBool());
    EXPECT_TRUE(Value(QStringLiteral("-1")).toBool());
    EXPECT_FALSE(Value(QStringLiteral("0")).toBool());
    EXPECT_EQ(Value(QStringLiteral("12.25")).toCurrency().ticks(), 122500);
    EXPECT_EQ(Value(QStringLiteral("2024-03-05")).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(Value(QStringLiteral("2024-03-05 14:30:00")).toDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    // A QDateTime at midnight is still of kind Date, and a null QDate gives a Null value.
    EXPECT_EQ(Value(QDateTime(QDate(2024, 3, 5), QTime(0, 0))).kind(), Value::Kind::Date);
    EXPECT_TRUE(Value(QDate()).isNull());

    EXPECT_EQ(errorNumber([] { (void)Value().toLong(); }), db::err::InvalidNull);
    EXPECT_EQ(errorNumber([] { (void)Value().toString(); }), db::err::InvalidNull);
    EXPECT_EQ(errorNumber([] { (void)Value(QStringLiteral("abc")).toLong(); }), db::err::ValueMismatch);
    EXPECT_EQ(errorNumber([] { (void)Value(QStringLiteral("5.3.2024")).toDate(); }), db::err::ValueMismatch);
    // toInteger is expected to overflow at 40000, and toLong at 3000000000.
    EXPECT_EQ(errorNumber([] { (void)Value(qint64(40000)).toInteger(); }), db::err::Overflow);
    EXPECT_EQ(errorNumber([] { (void)Value(qint64(3000000000)).toLong(); }), db::err::Overflow);
}

TEST(Value, SqlLiteralQuotesEveryKind) {
    struct Case {
        Value value;
        const char* literal;
    };
    // Text is quoted with its quotes doubled, so "O'Brien; DELETE FROM vi" stays one literal.
    // Dates use #m/d/yyyy#, with the time as h:mm:ss. Booleans become True and False, currency
    // uses its invariant text, and an empty Value becomes Null.
    const Case cases[] = {
        {Value(QStringLiteral("O'Brien; DELETE FROM vi")), "'O''Brien; DELETE FROM vi'"},
        {Value(QDate(2024, 12, 31)), "#12/31/2024#"},
        {Value(QDateTime(QDate(2024, 1, 5), QTime(9, 5, 7))), "#1/5/2024 9:05:07#"},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(qint64(-42)), "-42"},
        {Value(0.1), "0.1"},
        {Value(Currency::fromTicks(-12345)), "-1.2345"},
        {Value(), "Null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db::SqlLiteral(c.value), QString::fromUtf8(c.literal));
    }
}
