// Typed numbers and amounts: what reads as one, cutting to it, and the two shown forms of an
// amount, as tables of cases.
#include "platform/shell/system.h"
#include "shell/number_text.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

using namespace kontava;

namespace {

TEST(NumberText, NumericAndIntegerFiltersCutFromTheEnd) {
    const struct {
        const char* in;
        bool minusAllowed;
        const char* numeric;
        const char* integer;
    } cases[] = {
        {"12a3", false, "12", "12"},
        {"-", true, "-", "-"},
        {"-", false, "", ""},
        {"", false, "", ""},
        {"7", false, "7", "7"},
        {"12,5", false, "12,5", "12,"},
        {"12,", false, "12,", "12,"},
        // Regression: "12,0" lost its zero. A text stays when "the text's value as a Double equals
        // its value converted to a 32-bit integer".
        {"12,0", false, "12,0", "12,0"},
        {"12,000", false, "12,000", "12,000"},
        {"12,05", false, "12,05", "12,0"},
        {"-7,0", true, "-7,0", "-7,0"},
        {"1 234,0", false, "1 234,0", "1 234,0"},
        {"2147483647,0", false, "2147483647,0", "2147483647,0"},
        {"2147483647,5", false, "2147483647,5", "2147483647,"},
        {"-2147483648,0", false, "-2147483648,0", "-2147483648,0"},
        {"1 234,56", false, "1 234,56", "1 234,"},
        {"-3,25x", true, "-3,25", "-3,"},
        {"12.5", false, "12", "12"},
        {"abc", false, "", ""},
        {"12345678901", false, "12345678901", "1234567890"},
        {"1e-5", false, "1", "1"},
        {"1.234,56", false, "1", "1"},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(NumericOnlyText(in, c.minusAllowed), QString::fromUtf8(c.numeric)) << c.in;
        EXPECT_EQ(IntegerOnlyText(in, c.minusAllowed), QString::fromUtf8(c.integer)) << c.in;
    }
}

TEST(NumberText, IsNumericTextReadsFinnishNumbersOnly) {
    const struct {
        const char* text;
        bool numeric;
    } cases[] = {
        {"12,5", true},  {" 12,5 ", true},  {"1 234,5", true}, {"-3", true},   {"0", true},
        {"12.5", false}, {"12,5 e", false}, {"", false},       {"   ", false}, {"-", false},
        {"abc", false},  {"1e999", false},  {"inf", false},    {"nan", false}, {"1,2,3", false},
        {"12,", true},   {",5", true},      {"12 34", true},   {"1e3", false}, {"99999999999999999999", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNumericText(QString::fromUtf8(c.text)), c.numeric) << c.text;
    }
}

// A voucher number as typed: a number by the Finnish rules, "a fraction is rounded to the nearest
// whole number, a half to the even neighbour"; a number outside 32 bits counts as none.
TEST(NumberText, ReadWholeNumberRoundsHalfToEvenWithin32Bits) {
    const struct {
        const char* text;
        std::optional<qint32> number;
    } cases[] = {
        {"12", 12},
        {" 7 ", 7},
        {"12,5", 12},
        {"13,5", 14},
        {"12,51", 13},
        {"12,49999999999999999999", 12},
        {"2,50000000000000000001", 3},
        {"2001,", 2001},
        {",5", 0},
        {",6", 1},
        {"-2,5", -2},
        {"-3,5", -4},
        {"-0,4", 0},
        {"1 234", 1234},
        {"0000000000012", 12},
        {"2147483647", 2147483647},
        {"2147483647,4", 2147483647},
        {"2147483647,5", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483648", std::numeric_limits<qint32>::min()},
        {"-2147483648,5", std::numeric_limits<qint32>::min()},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"12b", std::nullopt},
        {"12.5", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadWholeNumber(QString::fromUtf8(c.text)), c.number) << c.text;
    }
}

// The one reader of typed amounts: the Currency conversion of a number, four decimals kept, or
// nothing when the book would give the amount back as another (past 2^38 euros some ten-thousandths
// are lost, past 2^39 some cents).
TEST(NumberText, AmountsReadAsCurrencyWithFourDecimals) {
    const std::vector<std::pair<const char*, std::optional<const char*>>> cases = {
        {"1 234,56", "1234.56"},
        {"1\u00a0234", "1234"},
        {"12,50", "12.5"},
        {"12,345", "12.345"},
        {"0,001", "0.001"},
        {"-0,0001", "-0.0001"},
        {"0,00005", "0"}, // a fifth decimal rounds half to even
        {"0,00015", "0.0002"},
        {"12,", "12"},
        {",5", "0.5"},
        {"922337203685477", "922337203685477"}, // a whole amount is kept at any size
        {"922337203685477,5807", {}},
        {"922337203685478", {}}, // past the book's money
        {"274877906943,9999", "274877906943.9999"},
        {"274877906944,0007", {}},
        {"274877906944,00065", "274877906944.0006"},
        {"274877906944,00069", {}}, // rounds to ,0007
        {"-549755813888,05", "-549755813888.05"},
        {"549767640152,81", {}},
        {"10 000 000 000 000,0001", {}},
        {"50 000 000 000 000,01", {}},
        {"", {}},
        {"-", {}},
        {"abc", {}},
        {"12a", {}},
        {"1.234,56", {}},
        {"12,3,4", {}},
        {"12.5", {}},
        {"1e3", {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto amount = ReadAmount(QString::fromUtf8(text));
        ASSERT_EQ(amount.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(*amount, *db::Currency::fromInvariantText(QString::fromLatin1(*expected)));
        }
    }
}

TEST(NumberText, AmountsShowAsPlainNumbersOrInTheCurrencyForm) {
    const struct {
        const char* amount;
        const char* plain;
        const char* currency;
    } cases[] = {
        {"12.5", "12,5", "12,50"},
        {"0", "0", "0,00"},
        {"12.345", "12,345", "12,35"},
        {"-0.0001", "-0,0001", "0,00"},
        {"-1234.05", "-1234,05", "-1\u00a0234,05"},
    };
    for (const auto& c : cases) {
        const db::Currency amount = *db::Currency::fromInvariantText(QString::fromLatin1(c.amount));
        EXPECT_EQ(PlainAmountText(amount), QString::fromUtf8(c.plain)) << c.amount;
        EXPECT_EQ(ReadAmount(PlainAmountText(amount)), amount) << c.amount;
        EXPECT_EQ(CurrencyAmountText(amount),
                  QString::fromUtf8(c.currency) + QChar(0x00A0) + currencySymbol())
            << c.amount;
    }
}

} // namespace
