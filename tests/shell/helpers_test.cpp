// The shared helpers as tables of cases.
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "shell/helpers.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace kontava;

namespace {

// Several tests change Settings (SoundEnabled, the period), so settings are reset on both sides of
// every test.
class Helpers : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }
};

// The same cases as the field-values table, run through shell/helpers.h: halves round to even and
// values that do not convert give the default.
TEST_F(Helpers, NzConvertersGiveTheDefaultForNullAndForWhatDoesNotConvert) {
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
    EXPECT_EQ(NzString(null, QStringLiteral("oletus")), QStringLiteral("oletus"));
    EXPECT_EQ(NzString(db::Value(int(12)), QString()), QStringLiteral("12"));
    EXPECT_EQ(NzDate(null, QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_EQ(NzDate(db::Value(QDate(2012, 3, 5)), QDate()), QDate(2012, 3, 5));
    EXPECT_EQ(NzDate(db::Value("ei päivä"), QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_EQ(NzCurrency(db::Value(db::Currency::fromTicks(12345)), db::Currency()),
              db::Currency::fromTicks(12345));
    EXPECT_EQ(NzCurrency(db::Value("x"), db::Currency::fromTicks(1)), db::Currency::fromTicks(1));
    EXPECT_EQ(NzCurrency(null, db::Currency::fromTicks(1)), db::Currency::fromTicks(1));
    EXPECT_TRUE(NzBool(db::Value(int(-1)), false));
    EXPECT_FALSE(NzBool(db::Value(int(0)), true));
    EXPECT_TRUE(NzBool(null, true));
    EXPECT_TRUE(NzBool(db::Value("ehkä"), true));
    EXPECT_DOUBLE_EQ(NzDouble(db::Value(1.25), 0), 1.25);
    EXPECT_DOUBLE_EQ(NzDouble(db::Value("x"), 9), 9);
}

TEST_F(Helpers, MessagesCarryTheirIconsAndBeepsFollowTheSoundSwitch) {
    // Prompts and system calls made while these objects live are recorded by them instead of being
    // shown or run.
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    ShowInfo(QStringLiteral("Tieto"));
    ShowWarning(QStringLiteral("Varoitus"));
    EXPECT_EQ(prompts.messages(MessageIcon::Information), QStringList{QStringLiteral("Tieto")});
    EXPECT_EQ(prompts.messages(MessageIcon::Warning), QStringList{QStringLiteral("Varoitus")});
    // After ResetSettings the sound switch is off, so no beep is recorded until SoundEnabled is
    // set.
    BeepIfEnabled();
    EXPECT_EQ(system.beeps, 0);
    Settings().SoundEnabled = true;
    BeepIfEnabled();
    EXPECT_EQ(system.beeps, 1);
}

TEST_F(Helpers, ShellOpenOpensWebPagesOnly) {
    RecordingSystemServices system;
    // The https address is recorded as opened. The file path is not, so the list holds exactly one
    // entry.
    ShellOpen(QStringLiteral("https://www.kontava.fi/kayttotuki"), 0);
    ShellOpen(QStringLiteral("/usr/bin/xterm"), 0);
    ASSERT_EQ(system.openedUrls.size(), 1);
    EXPECT_EQ(system.openedUrls.at(0), QUrl(QStringLiteral("https://www.kontava.fi/kayttotuki")));
}

TEST_F(Helpers, SqlDateLiteralWritesMonthDayYearWithoutLeadingZeros) {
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

// Surrounding blanks are trimmed but inner ones stay (" 7"). Pieces are stored from index 0 and
// the rest of the array keeps "x". An empty piece between separators is kept, while a trailing one
// ("," or "5,7,") is not stored. Pieces past the array's end are dropped ("1,2,3" into 2 returns
// 1). Blank text returns nullopt and stores nothing.
TEST_F(Helpers, SplitToArrayFillsFromTheStartAndReturnsTheLastIndex) {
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
        std::vector<QString> array(c.size, QStringLiteral("x"));
        EXPECT_EQ(SplitToArray(QString::fromLatin1(c.text), array, QLatin1Char(',')), c.result) << c.text;
        std::vector<QString> expected;
        for (const char* e : c.contents) {
            expected.push_back(QString::fromLatin1(e));
        }
        EXPECT_EQ(array, expected) << c.text;
    }
}

TEST_F(Helpers, SplitToArrayIntoAnArrayWithoutElementsIsAnError) {
    std::vector<QString> none;
    // Non-blank text needs at least one element to write into; blank text returns nullopt before
    // touching the array.
    EXPECT_THROW(SplitToArray(QStringLiteral("1,2"), none, QLatin1Char(',')), std::out_of_range);
    EXPECT_EQ(SplitToArray(QStringLiteral(" "), none, QLatin1Char(',')), std::nullopt);
}

// With the period set to 2012, a date outside it moves one year towards it, only once: 2010-06-15
// becomes 2011-06-15, still outside. A 29 February moved into a non-leap year becomes the 28th,
// and both period ends count as inside.
TEST_F(Helpers, DateIntoPeriodMovesOneYearTowardsThePeriodOnce) {
    Settings().PeriodStart = QDate(2012, 1, 1);
    Settings().PeriodEnd = QDate(2012, 12, 31);
    const struct {
        QDate in;
        QDate out;
    } cases[] = {
        {QDate(2012, 6, 15), QDate(2012, 6, 15)},   {QDate(2013, 6, 15), QDate(2012, 6, 15)},
        {QDate(2010, 6, 15), QDate(2011, 6, 15)},   {QDate(2012, 2, 29), QDate(2012, 2, 29)},
        {QDate(2016, 2, 29), QDate(2015, 2, 28)},   {QDate(2012, 1, 1), QDate(2012, 1, 1)},
        {QDate(2012, 12, 31), QDate(2012, 12, 31)}, {QDate(2011, 12, 31), QDate(2012, 12, 31)},
        {QDate(2013, 1, 1), QDate(2012, 1, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateIntoPeriod(c.in), c.out) << c.in.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(Helpers, MaxIntGivesTheLargerAndTheFirstOnATie) {
    EXPECT_EQ(MaxInt(3, 7), 7);
    EXPECT_EQ(MaxInt(7, 3), 7);
    EXPECT_EQ(MaxInt(-2, -2), -2);
}

// upper is the last index sorted, inclusive: {9,8,7,1} with upper 2 sorts only the first three,
// giving {7,8,9,1}; upper 0 changes nothing; nullopt sorts the whole vector. c is a copy, so the
// table itself is untouched.
TEST_F(Helpers, QuickSortSortsBothWaysWithinTheRange) {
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
    for (auto c : cases) {
        QuickSort(c.in, c.upper, c.descending);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST_F(Helpers, QuickSortOfManyValuesMatchesTheStandardSort) {
    // Sorted, reversed and many-equal inputs are where an explicit stack or an unbounded scan breaks.
    std::vector<std::vector<int>> inputs;
    // A linear congruential sequence with a fixed seed gives the same 5000 values, each 0 to 999,
    // on every run.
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
            // The expected result is std::sort, reversed for the descending pass.
            std::sort(expected.begin(), expected.end());
            if (descending) {
                std::reverse(expected.begin(), expected.end());
            }
            EXPECT_EQ(ours, expected);
        }
    }
}

// Comparison is by UTF-16 code units, so "B" (0x42) comes before "a" (0x61), and "Ä" (0xC4) comes
// after every ASCII letter.
TEST_F(Helpers, QuickSortComparesTextsByCharacterCodes) {
    std::vector<QString> names{QStringLiteral("b"), QStringLiteral("Ä"), QStringLiteral("a"),
                               QStringLiteral("B")};
    QuickSort(names);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b"),
                                           QStringLiteral("Ä")}));
}

// Position 0 of the index is never sorted and stays 0. An index of zeros is filled with 1, 2, 3
// first; values 20, 30, 10 at positions 1 to 3 then sort to {3,1,2}. With upper 1 or 0 the filled
// index stays in order. The prepared {0,3,2,1} is sorted as given, and the values vector is left
// unchanged.
TEST_F(Helpers, ShellSortIndexedOrdersTheIndexAndLeavesTheValues) {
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
    EXPECT_EQ(values, (std::vector<int>{0, 20, 30, 10}));
}

// The two "x" values at positions 1 and 3 come out as 3 then 1 when descending, the reverse of
// their ascending order. The null string at position 0 is left out of the sort.
TEST_F(Helpers, ShellSortIndexedDescendingReversesEqualValues) {
    const std::vector<QString> values{QString(), QStringLiteral("x"), QStringLiteral("a"),
                                      QStringLiteral("x")};
    std::vector<int32_t> index(4, 0);
    ShellSortIndexed(values, index, std::nullopt, true);
    EXPECT_EQ(index, (std::vector<int32_t>{0, 3, 1, 2}));
    std::vector<int32_t> up(4, 0);
    ShellSortIndexed(values, up);
    EXPECT_EQ(up, (std::vector<int32_t>{0, 2, 1, 3}));
}

TEST_F(Helpers, ShellSortIndexedOfManyValuesSorts) {
    std::vector<int> values(1001);
    uint32_t seed = 99;
    for (int& v : values) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<int>((seed >> 8) % 500);
    }
    std::vector<int32_t> index(1001, 0);
    ShellSortIndexed(values, index);
    // The check starts at k = 2 because position 0 is outside the sorted range.
    for (std::size_t k = 2; k < index.size(); ++k) {
        ASSERT_LE(values[index[k - 1]], values[index[k]]) << k;
    }
    EXPECT_EQ(index[0], 0);
}

// Each filter keeps the longest acceptable prefix: "12a3" gives "12". The numeric filter accepts
// comma decimals, spaces and an exponent ("1e-5"), but not a dot. The integer filter stops after
// the comma, so "12,5" becomes "12,", and keeps at most 10 characters. A leading minus stays only
// when minusAllowed is set.
TEST_F(Helpers, NumericAndIntegerFiltersCutFromTheEnd) {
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

TEST_F(Helpers, ReadOnlyMeansNoWriteBitWhoeverRuns) {
    // Tests may run as root, who can write anything: the attribute is judged from the mode bits.
    const fs::path file = test::tempRoot() / "kirja.mdb";
    std::ofstream(file) << "x";
    const QString path = QString::fromStdString(file.string());
    EXPECT_FALSE(IsReadOnly(path));
    // Removing every write bit makes the file read-only by its mode. ClearReadOnly then has to
    // give the owner the write bit back.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(IsReadOnly(path));
    EXPECT_TRUE(ClearReadOnly(path));
    EXPECT_FALSE(IsReadOnly(path));
    EXPECT_TRUE((fs::status(file).permissions() & fs::perms::owner_write) != fs::perms::none);

    const QString missing = QString::fromStdString((test::tempRoot() / "ei.mdb").string());
    // Both functions answer false for a path that does not exist and for a directory.
    EXPECT_FALSE(IsReadOnly(missing));
    EXPECT_FALSE(ClearReadOnly(missing));
    const QString folder = QString::fromStdString(test::tempRoot().string());
    EXPECT_FALSE(IsReadOnly(folder));
    EXPECT_FALSE(ClearReadOnly(folder));
}

} // namespace
