// Typed numbers: what reads as one, and cutting to it, as tables of cases.
#include "shell/number_text.h"

#include <gtest/gtest.h>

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
        {"1 234,56", false, "1 234,56", "1 234,"},
        {"-3,25x", true, "-3,25", "-3,"},
        {"12.5", false, "12", "12"},
        {"abc", false, "", ""},
        {"12345678901", false, "12345678901", "1234567890"},
        {"1e-5", false, "1e-5", "1"},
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNumericText(QString::fromUtf8(c.text)), c.numeric) << c.text;
    }
}

} // namespace
