// The field converters and the SQL date literal as tables of cases.
#include "shell/field_values.h"

#include <gtest/gtest.h>

using namespace kontava;

namespace {

// Halves round to even: 2.5 becomes 2, 3.5 becomes 4, -2.5 becomes -2. Both 1 << 40, which is
// beyond int32, and a boolean give the default -1, while the text "12" converts to 12.
TEST(FieldValues, NzConvertersGiveTheDefaultForNullAndForWhatDoesNotConvert) {
    const db::Value null;
    EXPECT_EQ(NzLong(null, 0), 0);
    EXPECT_EQ(NzLong(null, 7), 7);
    const struct {
        db::Value value;
        int32_t expected;
    } longs[] = {
        {db::Value(2.5), 2},
        {db::Value(3.5), 4},
        {db::Value(-2.5), -2},
        {db::Value("abc"), -1},
        {db::Value(qint64(1) << 40), -1},
        {db::Value("12"), 12},
        {db::Value(true), -1},
        {db::Value(int(42)), 42},
    };
    for (const auto& c : longs) {
        EXPECT_EQ(NzLong(c.value, -1), c.expected) << c.value.toString().toStdString();
    }
    // A non-null value of another type is turned into its text: integer 12 gives "12".
    EXPECT_EQ(NzString(null, QStringLiteral("oletus")), QStringLiteral("oletus"));
    EXPECT_EQ(NzString(db::Value(int(12)), QString()), QStringLiteral("12"));
    EXPECT_EQ(NzDate(null, QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_EQ(NzDate(db::Value(QDate(2012, 3, 5)), QDate()), QDate(2012, 3, 5));
    // Text that is not a date gives the default, as a null does.
    EXPECT_EQ(NzDate(db::Value("ei päivä"), QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_EQ(NzCurrency(db::Value(db::Currency::fromTicks(12345)), db::Currency()),
              db::Currency::fromTicks(12345));
    EXPECT_EQ(NzCurrency(db::Value("x"), db::Currency::fromTicks(1)), db::Currency::fromTicks(1));
    EXPECT_EQ(NzCurrency(null, db::Currency::fromTicks(1)), db::Currency::fromTicks(1));
    // -1 counts as true, 0 as false, and text that is neither gives the default.
    EXPECT_TRUE(NzBool(db::Value(int(-1)), false));
    EXPECT_FALSE(NzBool(db::Value(int(0)), true));
    EXPECT_TRUE(NzBool(null, true));
    EXPECT_TRUE(NzBool(db::Value("ehkä"), true));
    EXPECT_DOUBLE_EQ(NzDouble(db::Value(1.25), 0), 1.25);
    EXPECT_DOUBLE_EQ(NzDouble(db::Value("x"), 9), 9);
}

// Month and day carry no leading zeros, but the year is padded to four digits, so 9 July 999 gives
// #7/9/0999#. An invalid QDate gives an empty string.
TEST(FieldValues, SqlDateLiteralWritesMonthDayYearWithoutLeadingZeros) {
    const struct {
        QDate date;
        const char* expected;
    } cases[] = {
        {QDate(2012, 12, 31), "#12/31/2012#"},
        {QDate(2013, 1, 1), "#1/1/2013#"},
        {QDate(2012, 3, 5), "#3/5/2012#"},
        {QDate(999, 7, 9), "#7/9/0999#"},
        {QDate(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SqlDateLiteral(c.date), QString::fromLatin1(c.expected)) << c.date.toString().toStdString();
    }
}

} // namespace
