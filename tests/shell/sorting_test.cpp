// The two sorts and MaxInt, as tables of cases and against the standard sort.
#include "shell/sorting.h"

#include <QString>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

// The larger value is returned whichever argument holds it. Equal negatives give that value.
TEST(Sorting, MaxIntGivesTheLargerAndTheFirstOnATie) {
    EXPECT_EQ(MaxInt(3, 7), 7);
    EXPECT_EQ(MaxInt(7, 3), 7);
    EXPECT_EQ(MaxInt(-2, -2), -2);
}

// upper is the last index sorted, inclusive, and nullopt means the whole vector. {9, 8, 7, 1} with
// upper 2 sorts positions 0 to 2 into 7, 8, 9 and leaves the 1. With upper 0, nothing moves.
TEST(Sorting, QuickSortSortsBothWaysWithinTheRange) {
    const struct {
        std::vector<int> in;
        std::optional<std::ptrdiff_t> upper;
        bool descending;
        std::vector<int> out;
    } cases[] = {
        {{3, 1, 2}, std::nullopt, false, {1, 2, 3}},
        {{3, 1, 2}, std::nullopt, true, {3, 2, 1}},
        {{5}, std::nullopt, false, {5}},
        {{}, std::nullopt, false, {}},
        {{9, 8, 7, 1}, 2, false, {7, 8, 9, 1}},
        {{9, 8, 7, 1}, 0, false, {9, 8, 7, 1}},
        {{2, 2, 1, 2, 1}, std::nullopt, false, {1, 1, 2, 2, 2}},
        {{2, 2, 1, 2, 1}, std::nullopt, true, {2, 2, 2, 1, 1}},
    };
    // Each case is copied, because the table is const and the sort works in place.
    for (auto c : cases) {
        QuickSort(c.in, c.upper, c.descending);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(Sorting, QuickSortOfManyValuesMatchesTheStandardSort) {
    // Sorted, reversed and many-equal inputs are where an explicit stack or an unbounded scan breaks.
    std::vector<std::vector<int>> inputs;
    // A fixed-seed linear congruential generator makes the input the same on every run. Values of
    // 0 to 999 over 5000 slots give many duplicates.
    std::vector<int> random(5000);
    uint32_t seed = 12345;
    for (int& v : random) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<int>((seed >> 8) % 1000);
    }
    inputs.push_back(random);
    std::vector<int> sorted(3000);
    for (int i = 0; i < 3000; ++i) {
        sorted[i] = i;
    }
    inputs.push_back(sorted);
    inputs.emplace_back(sorted.rbegin(), sorted.rend());
    inputs.emplace_back(2000, 7);
    for (const auto& in : inputs) {
        for (bool descending : {false, true}) {
            auto ours = in;
            QuickSort(ours, std::nullopt, descending);
            auto expected = in;
            // For ints, equal values cannot be told apart, so the reversed std::sort is the
            // expected descending order.
            std::sort(expected.begin(), expected.end());
            if (descending) {
                std::reverse(expected.begin(), expected.end());
            }
            EXPECT_EQ(ours, expected);
        }
    }
}

// Texts are ordered by UTF-16 code: "B" is 66, "a" is 97, "b" is 98 and "Ä" is 196.
TEST(Sorting, QuickSortComparesTextsByCharacterCodes) {
    std::vector<QString> names{QStringLiteral("b"), QStringLiteral("Ä"), QStringLiteral("a"),
                               QStringLiteral("B")};
    QuickSort(names);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b"),
                                           QStringLiteral("Ä")}));
}

// Position 0 of the index is left out of the sort. An index of all zeros is first filled with its
// positions. Values 20, 30 and 10 at positions 1 to 3 sort ascending to 3, 1, 2.
TEST(Sorting, ShellSortIndexedOrdersTheIndexAndLeavesTheValues) {
    const std::vector<int> values{0, 20, 30, 10};
    const struct {
        std::vector<int32_t> index;
        std::optional<std::ptrdiff_t> upper;
        bool descending;
        std::vector<int32_t> out;
    } cases[] = {
        {{0, 0, 0, 0}, std::nullopt, false, {0, 3, 1, 2}},
        {{0, 0, 0, 0}, std::nullopt, true, {0, 2, 1, 3}},
        {{0, 0, 0, 0}, 1, false, {0, 1, 2, 3}},
        {{0, 0, 0, 0}, 0, false, {0, 1, 2, 3}},
        {{0, 3, 2, 1}, std::nullopt, false, {0, 3, 1, 2}}, // prepared index: not refilled
        {{0, 1, 2, 3}, 2, false, {0, 1, 2, 3}},
    };
    for (auto c : cases) {
        ShellSortIndexed(values, c.index, c.upper, c.descending);
        EXPECT_EQ(c.index, c.out);
    }
    // Only the index moves. The values stay as given.
    EXPECT_EQ(values, (std::vector<int>{0, 20, 30, 10}));
}

// The two "x" values sit at positions 1 and 3. Ascending puts 1 before 3, and descending puts 3
// before 1, so descending is the ascending order reversed, ties included.
TEST(Sorting, ShellSortIndexedDescendingReversesEqualValues) {
    const std::vector<QString> values{QString(), QStringLiteral("x"), QStringLiteral("a"),
                                      QStringLiteral("x")};
    std::vector<int32_t> index(4, 0);
    ShellSortIndexed(values, index, std::nullopt, true);
    EXPECT_EQ(index, (std::vector<int32_t>{0, 3, 1, 2}));
    std::vector<int32_t> up(4, 0);
    ShellSortIndexed(values, up);
    EXPECT_EQ(up, (std::vector<int32_t>{0, 2, 1, 3}));
}

TEST(Sorting, ShellSortIndexedOfManyValuesSorts) {
    std::vector<int> values(1001);
    uint32_t seed = 99;
    for (int& v : values) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<int>((seed >> 8) % 500);
    }
    std::vector<int32_t> index(1001, 0);
    ShellSortIndexed(values, index);
    // The check starts at k = 2, because position 0 is outside the sorted range and stays 0.
    for (std::size_t k = 2; k < index.size(); ++k) {
        ASSERT_LE(values[index[k - 1]], values[index[k]]) << k;
    }
    EXPECT_EQ(index[0], 0);
}

} // namespace
