// Typed numbers cut to what reads as a number, as a table of cases.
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

} // namespace
