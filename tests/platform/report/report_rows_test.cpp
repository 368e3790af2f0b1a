// What the engine keeps of a report between the reading and the last page shown: values that share
// their texts, rows with only the columns the layout reads, pages made when first asked for.
#include "report_memory.h"
#include "report_page_model.h"
#include "report_rows.h"

#include <gtest/gtest.h>

using namespace kontava::report;

TEST(ReportValueTest, CopiesShareTheTextAndOutliveTheOriginal) {
    ReportValue copy;
    {
        const ReportValue original = ReportValue::text(QStringLiteral("Pankkitili"));
        copy = original;
        EXPECT_TRUE(copy.sharesTextWith(original));
        ReportValue moved = std::move(copy);
        EXPECT_TRUE(copy.isNull());
        copy = moved;
        copy = copy;
    }
    EXPECT_EQ(copy.asText(), QStringLiteral("Pankkitili"));
    // Equal values by kind and content; texts equal when apart.
    EXPECT_EQ(copy, ReportValue::text(QStringLiteral("Pankkitili")));
    EXPECT_NE(ReportValue::integer(5), ReportValue::money(5));
    EXPECT_EQ(ReportValue::date(QDate(2024, 2, 29)).asDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(ReportValue::date(QDate()).isNull());
    EXPECT_EQ(ReportValue(), ReportValue());
    EXPECT_TRUE(ReportValue::boolean(true).asBool());
    EXPECT_EQ(sizeof(ReportValue), 16u);
}

TEST(ReportValueTest, ATextKeepsItsCharactersWhateverBecomesOfTheStringsAroundIt) {
    // A string whose characters start further into its data, a literal, and an empty string.
    QString source = QString::fromUtf8("123Pankkitili ÅÄÖ");
    source.remove(0, 3);
    const ReportValue shared = ReportValue::text(source);
    const ReportValue literal = ReportValue::text(QStringLiteral("Kulut"));
    source[0] = u'X';
    QString copy = shared.asText();
    copy[1] = u'Y';
    copy += QStringLiteral(" lisää");
    EXPECT_EQ(shared.asText(), QString::fromUtf8("Pankkitili ÅÄÖ"));
    EXPECT_EQ(shared.textView(), QString::fromUtf8("Pankkitili ÅÄÖ"));
    EXPECT_EQ(literal.asText(), QStringLiteral("Kulut"));
    EXPECT_TRUE(ReportValue::text(QString()).asText().isNull());
    EXPECT_FALSE(ReportValue::text(QStringLiteral("")).asText().isNull());
    EXPECT_EQ(compareValues(shared, literal), 1);
}

TEST(RowTableTest, KeepsTheChosenColumnsAndSharesRepeatedTexts) {
    RowTable table({2, 0});
    const auto row = [](qint64 id, const char* side, const char* name) {
        return ReportRow{ReportValue::integer(id), ReportValue::text(QString::fromUtf8(side)),
                         ReportValue::text(QString::fromUtf8(name))};
    };
    // Far more rows than one block, and than the blocks taken from the heap before large pages;
    // texts repeating next to each other and further apart.
    constexpr int kRows = 40000;
    constexpr const char* kNames[] = {"Pankkitili", "Kulut", "Myynti"};
    for (int i = 0; i < kRows; ++i) {
        ReportRow r = row(i, "D", kNames[i % 3]);
        table.append(r);
    }
    ReportRow shortRow{ReportValue::integer(kRows)}; // short: the missing columns are empty
    table.append(shortRow);
    table.finishReading();
    ASSERT_EQ(table.rowCount(), std::size_t{kRows} + 1);
    ASSERT_EQ(table.columnCount(), 2u);
    for (const std::size_t i : {0, 2047, 2048, 32767, 32768, kRows - 1}) {
        EXPECT_EQ(table.row(i)[1].asInteger(), static_cast<qint64>(i));
        EXPECT_EQ(table.row(i)[0].asText(), QString::fromUtf8(kNames[i % 3]));
    }
    EXPECT_TRUE(table.row(0)[0].sharesTextWith(table.row(kRows - 1)[0]));
    EXPECT_TRUE(table.row(1)[0].sharesTextWith(table.row(32767)[0]));
    EXPECT_FALSE(table.row(0)[0].sharesTextWith(table.row(1)[0]));
    EXPECT_TRUE(table.row(kRows)[0].isNull());
    EXPECT_EQ(table.row(kRows)[1].asInteger(), kRows);
}

TEST(RowTableTest, RowsWiderThanALargePageKeepToTheHeap) {
    // Far more columns than any template prints: one row takes more than a large page.
    constexpr std::size_t kColumns = kLargePage / sizeof(ReportValue) + 1;
    std::vector<int> sources(kColumns);
    for (std::size_t c = 0; c < kColumns; ++c) {
        sources[c] = static_cast<int>(c);
    }
    RowTable table(std::move(sources));
    for (int i = 0; i < 20; ++i) {
        ReportRow row(kColumns);
        row.front() = ReportValue::integer(i);
        row.back() = ReportValue::text(QStringLiteral("viimeinen %1").arg(i));
        table.append(row);
    }
    table.finishReading();
    for (const std::size_t i : {0u, 16u, 19u}) {
        EXPECT_EQ(table.row(i)[0].asInteger(), static_cast<qint64>(i));
        EXPECT_EQ(table.row(i)[kColumns - 1].asText(), QStringLiteral("viimeinen %1").arg(i));
    }
}

TEST(LargeMemoryTest, LargeArraysLieInWholeAlignedPagesAndKeepTheirValuesAsTheyGrow) {
    // Odd sizes: the last bytes of the rounded-up page are usable too.
    for (const std::size_t bytes : {kLargeAllocation, kLargePage + 1, 3 * kLargePage - 7}) {
        auto* memory = static_cast<unsigned char*>(allocateLarge(bytes));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % kLargePage, 0u);
        const std::size_t whole = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        memory[0] = 1;
        memory[whole - 1] = 2;
        EXPECT_EQ(memory[0] + memory[whole - 1], 3);
        freeLarge(memory, bytes);
    }
    // A vector growing from the heap into large pages and back keeps its values.
    LargeVector<std::uint32_t> values;
    for (std::uint32_t i = 0; i < 1'000'000; ++i) {
        values.push_back(i * 7);
    }
    EXPECT_EQ(values[999'999], 999'999u * 7);
    LargeVector<std::uint32_t> copy(values.begin(), values.begin() + 10);
    values.resize(10);
    values.shrink_to_fit();
    EXPECT_EQ(values, copy);
}

namespace {

// Pages of one text each, counting how often a page is made.
class CountingSource : public PageSource {
public:
    std::size_t pageCount() const override { return 3; }
    void makePage(std::size_t index, Page& page) const override {
        ++made;
        page.texts.push_back(
            {QRectF(10, 10, 50, 5), QStringLiteral("sivu %1").arg(index + 1), 0, Align::Left});
    }
    mutable int made = 0;
};

} // namespace

TEST(PageListTest, PagesAreMadeWhenAskedForAndKeptOnlyWhenTakenByIndex) {
    auto source = std::make_shared<CountingSource>();
    PageList pages(source);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(source->made, 0);
    // An output going through the pages makes each page again and keeps none.
    Page scratch;
    EXPECT_EQ(pages.view(1, scratch).texts.front().text, QStringLiteral("sivu 2"));
    EXPECT_EQ(pages.view(1, scratch).texts.size(), 1u);
    EXPECT_EQ(source->made, 2);
    // By index the page stays, and a view of it is the kept page.
    EXPECT_EQ(pages[2].texts.front().text, QStringLiteral("sivu 3"));
    EXPECT_EQ(&pages.view(2, scratch), &pages[2]);
    EXPECT_EQ(source->made, 3);
    // Pages added by hand are there as given.
    pages.emplace_back().lines.push_back({QPointF(0, 0), QPointF(10, 0), 0.2});
    EXPECT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages.back().lines.size(), 1u);
    EXPECT_EQ(source->made, 3);
}
