// The model rows as the statement engine, the checks and the chart listing read them: what a
// stored row reads as (Null kept apart where it matters) and the order of the sub-rows.
#include "statements/model_rows.h"
#include "test_book.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace kontava;
using namespace kontava::statements;
using kontava::test::Book;

namespace {

// One table case: the SQL run on its row after it is added, and what each ModelRow field must read
// as afterwards.
struct StoredCase {
    const char* name;
    const char* update; // SQL run on the row (its key bound), or nullptr
    QString side;
    bool sideNull;
    bool equation;
    bool equationNull;
    QString accounts;
    qint32 parent;
};

TEST(ModelRows, StoredValuesReadAsTheEngineAndTheChecksNeedThem) {
    const StoredCase cases[] = {
        {"as written", nullptr, QStringLiteral("K"), false, false, false, QStringLiteral("1,"), 0},
        {"side Null", "UPDATE mr SET mrSaldoPuoli = NULL WHERE mrID = ?", QString(), true, false, false,
         QStringLiteral("1,"), 0},
        {"side empty", "UPDATE mr SET mrSaldoPuoli = '' WHERE mrID = ?", QString(), false, false, false,
         QStringLiteral("1,"), 0},
        {"equation set", "UPDATE mr SET mrIsEquation = 1 WHERE mrID = ?", QStringLiteral("K"), false, true,
         false, QStringLiteral("1,"), 0},
        {"accounts Null", "UPDATE mr SET mrTilit = NULL WHERE mrID = ?", QStringLiteral("K"), false, false,
         false, QString(), 0},
        {"group Null", "UPDATE mr SET mrBelongsToGroup = NULL WHERE mrID = ?", QStringLiteral("K"), false,
         false, false, QStringLiteral("1,"), 0},
    };
    // Each case a model of its own with one row in one book.
    Book book;
    // Each model and row key pair sits at the same index as its case, so the second loop can match
    // them back up.
    std::vector<std::pair<qint32, qint32>> stored; // model, row
    for (const StoredCase& c : cases) {
        const qint32 model = book.addModel(QString::fromLatin1(c.name), 2);
        const qint32 id =
            book.addRow(model, QStringLiteral("Rivi"), {.order = 1, .accounts = QStringLiteral("1,")});
        // The cases with no SQL check the row exactly as addRow wrote it; the others change one
        // column, with the row's key as the only bound parameter.
        if (c.update) {
            book.database().Execute(QString::fromLatin1(c.update), db::Params{id});
        }
        stored.emplace_back(model, id);
    }
    // ModelRows is built only after every update has run, so it reads each changed row.
    db::Database db = book.database();
    const ModelRows rows(db);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const StoredCase& c = cases[i];
        const auto [model, id] = stored[i];
        SCOPED_TRACE(c.name);
        const ModelRow* row = rows.find(id);
        ASSERT_NE(row, nullptr);
        // Null and empty are told apart only by the flag: "side Null" and "side empty" both read
        // an empty side, but only Null sets sideNull.
        EXPECT_EQ(row->side, c.side);
        EXPECT_EQ(row->sideNull, c.sideNull);
        EXPECT_EQ(row->equation, c.equation);
        EXPECT_EQ(row->equationNull, c.equationNull);
        // A Null account list reads as an empty QString, and the case has no flag for it.
        EXPECT_EQ(row->accounts, c.accounts);
        EXPECT_EQ(row->parent, c.parent);
        // With one row per model, topRows must hold just that row, including in "group Null",
        // where the row still reads parent 0.
        EXPECT_EQ(rows.topRows(model), std::vector<qint32>{id});
    }
}

TEST(ModelRows, SubRowsComeByGroupOrderThenKeyAndTopRowsByModel) {
    Book book;
    const qint32 income = book.addModel(QStringLiteral("Tuloslaskelma"), 1);
    const qint32 balance = book.addModel(QStringLiteral("Tase"), 2);
    const qint32 b1 = book.addRow(balance, QStringLiteral("Vastattavaa"), {.order = 2});
    const qint32 i1 = book.addRow(income, QStringLiteral("Tulos"), {.order = 1});
    const qint32 b2 = book.addRow(balance, QStringLiteral("Vastaavaa"), {.order = 1});
    const qint32 c1 = book.addRow(balance, QStringLiteral("c"), {.parent = b2, .order = 3});
    const qint32 c2 = book.addRow(balance, QStringLiteral("a"), {.parent = b2, .order = 1});
    const qint32 c3 = book.addRow(balance, QStringLiteral("b"), {.parent = b2, .order = 1});
    db::Database db = book.database();
    const ModelRows rows(db);

    // Top rows go by order within their own model: Vastaavaa (order 1) comes before Vastattavaa
    // (order 2), and the income row stays out.
    EXPECT_EQ(rows.topRows(balance), (std::vector<qint32>{b2, b1}));
    EXPECT_EQ(rows.topRows(income), std::vector<qint32>{i1});
    // c2 and c3 both have order 1, and c2 was added first, so c2 comes before c3, then c1 with
    // order 3.
    EXPECT_EQ(rows.childrenOf(b2), (std::vector<qint32>{c2, c3, c1})) << "equal orders by key";
    EXPECT_TRUE(rows.childrenOf(c1).empty());
    ASSERT_EQ(rows.all().size(), 6u);
    for (size_t i = 1; i < rows.all().size(); ++i) {
        EXPECT_LT(rows.all()[i - 1].id, rows.all()[i].id) << "all() is by key";
    }
    // A key past the last row added: find gives nullptr, contains gives false, and at throws
    // std::out_of_range.
    EXPECT_EQ(rows.find(c3 + 100), nullptr);
    EXPECT_FALSE(rows.contains(c3 + 100));
    EXPECT_THROW(rows.at(c3 + 100), std::out_of_range);
    EXPECT_EQ(rows.at(c1).text, QStringLiteral("c"));
}

} // namespace
