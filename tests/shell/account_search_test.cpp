// The account search of the account choices, as a table of cases.
#include "shell/account_search.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kontava;

namespace {

// "The search takes the text exactly as typed … and stops at the first item whose text begins with
// the typed text, letters compared without regard to case": blanks around the text are part of it.
TEST(AccountSearch, FindsTheFirstItemBeginningWithTheTextExactlyAsTyped) {
    const std::vector<QString> items{QStringLiteral(" "), QStringLiteral("1000 Kassa"),
                                     QStringLiteral("1910 Pankki"), QStringLiteral("3000 Myynti"),
                                     QStringLiteral("300 Äänestysmaksut")};
    const struct {
        const char* typed;
        int count;
        int expected;
    } cases[] = {
        {"1", 5, 1},      {"19", 5, 2},     {"1910 pankki", 5, 2}, {"3000 MYY", 5, 3}, {"300 ää", 5, 4},
        {"300 ÄÄ", 5, 4}, {"300", 5, 3},    {"300 ", 5, 4},        {"3000 ", 5, 3},    {"1910 ", 5, 2},
        {"19 ", 5, -1},   {" 1910", 5, -1}, {"  1910 ", 5, -1},    {"1910  ", 5, -1},  {"4", 5, -1},
        {"Kassa", 5, -1}, {"", 5, -1},      {" ", 5, -1},          {"   ", 5, -1},     {"3000", 3, -1},
        {"1000", 2, 1},   {"1000", 0, -1},
    };
    for (const auto& c : cases) {
        // Only the first count items are there: asking for one past them throws and fails the case.
        const std::vector<QString> there(items.begin(), items.begin() + c.count);
        const auto itemText = [&there](int i) { return there.at(static_cast<std::size_t>(i)); };
        EXPECT_EQ(FirstItemBeginningWith(c.count, itemText, QString::fromUtf8(c.typed)), c.expected)
            << c.typed << " in " << c.count;
    }
}

} // namespace
