// Typed lists split into an array, as tables of cases.
#include "shell/text_lists.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace kontava;

namespace {

// Blank space around the whole text is dropped but kept inside a piece (" 7"), so a blank or empty
// text gives nullopt and writes nothing. A separator at the very end adds no empty piece, while
// ",," gives one. Pieces beyond the array's size are dropped, and the result is the index of the
// last slot written.
TEST(TextLists, SplitToArrayFillsFromTheStartAndReturnsTheLastIndex) {
    const struct {
        const char* text;
        std::size_t size;
        std::optional<int> result;
        std::vector<const char*> contents;
    } cases[] = {
        {"  5,7,  ", 10, 1, {"5", "7", "x", "x", "x", "x", "x", "x", "x", "x"}},
        {"5, 7", 3, 1, {"5", " 7", "x"}},
        {"1,2,3", 2, 1, {"1", "2"}},
        {"1,,2", 4, 2, {"1", "", "2", "x"}},
        {"a", 2, 0, {"a", "x"}},
        {",", 2, 0, {"", "x"}},
        {"", 2, std::nullopt, {"x", "x"}},
        {"    ", 2, std::nullopt, {"x", "x"}},
    };
    for (const auto& c : cases) {
        // Every slot starts as "x", so a slot the split never wrote still reads "x".
        std::vector<QString> array(c.size, QStringLiteral("x"));
        EXPECT_EQ(SplitToArray(QString::fromLatin1(c.text), array, QLatin1Char(',')), c.result) << c.text;
        std::vector<QString> expected;
        for (const char* e : c.contents) {
            expected.push_back(QString::fromLatin1(e));
        }
        EXPECT_EQ(array, expected) << c.text;
    }
}

TEST(TextLists, SplitToArrayIntoAnArrayWithoutElementsIsAnError) {
    std::vector<QString> none;
    // Text with a piece to write throws out_of_range on an array of no slots, but blank text
    // returns nullopt before any slot is needed.
    EXPECT_THROW(SplitToArray(QStringLiteral("1,2"), none, QLatin1Char(',')), std::out_of_range);
    EXPECT_EQ(SplitToArray(QStringLiteral(" "), none, QLatin1Char(',')), std::nullopt);
}

} // namespace
