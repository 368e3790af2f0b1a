// The books the build places in the program folder: the demonstration book and the four
// templates must open, hold exactly the base tables that the schema upgrade expects, and carry a
// chart of accounts, linked statement models that a new book can book its profit with, and (for
// demo1) vouchers that make sense as bookkeeping.
#include "book_db.h"
#include "test_environment.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using kontava::test::BookDb;
using kontava::test::Row;

namespace {

// Each path is one parameter of EveryBook, and the suite name comes from its stem, so the five
// stems must stay distinct. isDemo compares against the first entry's exact text, so renaming it
// changes which book the voucher-free check skips.
const std::vector<std::string> kBooks = {"demo1.mdb", "mallit/perusmalli.mdb", "mallit/aoymalli.mdb",
                                         "mallit/tervakko.mdb", "mallit/kuparo.mdb"};

using Columns = std::vector<std::pair<std::string, std::string>>; // name, declared type

// The base tables with their fields in order, as the storage convention writes them.
const std::map<std::string, Columns>& baseTables() {
    // Built once, on the first call. The map orders tables by name, so the loops visit ma, mr,
    // tase, tl, to, toE, tula, vi, viE rather than the written order. The order of each Columns
    // vector does matter, because the storage-convention test compares it as a whole vector.
    static const std::map<std::string, Columns> tables = {
        {"to",
         {{"toID", "INTEGER"},
          {"toNumero", "INTEGER"},
          {"toPvm", "DATETIME"},
          {"toSelite", "VARCHAR(255)"},
          {"toAvaustosite", "BOOLEAN"}}},
        {"vi",
         {{"viID", "INTEGER"},
          {"vitoID", "INTEGER"},
          {"vitlID", "INTEGER"},
          {"viTyyppi", "VARCHAR(1)"},
          {"viArvo", "CURRENCY"},
          {"viSelite", "VARCHAR(255)"},
          {"viAvausvienti", "BOOLEAN"}}},
        {"toE",
         {{"toEID", "INTEGER"},
          {"toENumero", "INTEGER"},
          {"toEPvm", "DATETIME"},
          {"toESelite", "VARCHAR(255)"},
          {"toEAvaustosite", "BOOLEAN"}}},
        {"viE",
         {{"viEID", "INTEGER"},
          {"viEtoID", "INTEGER"},
          {"viEtlID", "INTEGER"},
          {"viETyyppi", "VARCHAR(1)"},
          {"viEArvo", "CURRENCY"},
          {"viESelite", "VARCHAR(255)"},
          {"viEAvausvienti", "BOOLEAN"}}},
        {"tl",
         {{"tlID", "INTEGER"},
          {"tlNumero", "INTEGER"},
          {"tlNimi", "VARCHAR(50)"},
          {"tlKuvaus", "VARCHAR(255)"},
          {"tlAlkusaldo", "CURRENCY"},
          {"tlLoppusaldo", "CURRENCY"}}},
        {"ma",
         {{"maID", "INTEGER"},
          {"maNimi", "VARCHAR(50)"},
          {"maTyyppi", "SMALLINT"},
          {"maSuojattu", "BOOLEAN"},
          {"maTulosMaID", "INTEGER"}}},
        {"mr",
         {{"mrID", "INTEGER"},
          {"mrmaID", "INTEGER"},
          {"mrBelongsToGroup", "INTEGER"},
          {"mrGroupOrder", "INTEGER"},
          {"mrtlID", "INTEGER"},
          {"mrTeksti", "VARCHAR(50)"},
          {"mrSaldoPuoli", "VARCHAR(1)"},
          {"mrviTyyppi", "VARCHAR(1)"},
          {"mrTilit", "VARCHAR(255)"},
          {"mrKaava", "VARCHAR(255)"},
          {"mrIsLiikevaihto", "BOOLEAN"},
          {"mrIsEquation", "BOOLEAN"},
          {"mrIsVoitto", "BOOLEAN"}}},
        {"tula",
         {{"tulaID", "INTEGER"},
          {"tulaTyyppi", "SMALLINT"},
          {"tulaTeksti", "VARCHAR(50)"},
          {"tulaMerkki", "VARCHAR(10)"},
          {"tulaIsGroupRow", "BOOLEAN"},
          {"tulaToteutunutKuluva", "CURRENCY"},
          {"tulaToteutunutEdellinen", "CURRENCY"},
          {"tulaToteutunutKuluvaAlusta", "CURRENCY"},
          {"tulaToteutunutEdellinenAlusta", "CURRENCY"},
          {"tulaMuutosAlusta", "CURRENCY"},
          {"tulaProsLvastaKuluva", "DOUBLE"},
          {"tulaProsLvastaKuluvaAlusta", "DOUBLE"},
          {"tulaProsMuutos", "DOUBLE"},
          {"tulaProsMuutosAlusta", "DOUBLE"}}},
        {"tase",
         {{"taseID", "INTEGER"},
          {"taseTyyppi", "SMALLINT"},
          {"taseteksti", "VARCHAR(50)"},
          {"taseMerkki", "VARCHAR(10)"},
          {"taseIsGroupRow", "BOOLEAN"},
          {"taseAlkusaldo", "CURRENCY"},
          {"taseMuutos", "CURRENCY"},
          {"taseLoppusaldo", "CURRENCY"},
          {"taseLoppusaldoEdellinen", "CURRENCY"},
          {"taseMuutosEdelliseen", "CURRENCY"},
          {"taseMuutosProsEdelliseen", "DOUBLE"},
          {"tasetlID", "INTEGER"},
          {"taseviTyyppi", "VARCHAR(1)"},
          {"tasePrintGroup", "SMALLINT"}}},
    };
    // The reference points to the function-local static, which lives until the program ends, so
    // callers can keep it.
    return tables;
}

// What the schema upgrade adds at the first start; a book that already had them would make the
// upgrade skip steps the program relies on (defaults, the order of appended fields). The books
// carry ma.maTulosMaID already, declared as the upgrade declares it, since their models are linked.
const std::vector<std::pair<std::string, std::string>> kUpgradeFields = {
    {"vi", "viPaatosvienti"},   {"viE", "viEPaatosvienti"}, {"to", "toPaatostosite"},
    {"toE", "toEPaatostosite"}, {"tula", "tulamrID"},       {"tase", "tasemrID"},
    {"tl", "tlPrint"},          {"vi", "viAutomaatti"},     {"viE", "viEAutomaatti"},
    {"to", "toAutomaatti"},     {"toE", "toEAutomaatti"},
};

// Wraps a name in double quotes so SQL reads it as an identifier, as the queries elsewhere do for
// the table named to.
std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// Splits on commas and skips pieces that are empty or only blanks; std::stoll skips leading
// blanks. Example: "12, 15," gives {12, 15}, because getline yields no piece after the final
// comma. A piece with no leading digits makes stoll throw, and gtest reports that as a failed
// test.
std::vector<long long> splitIds(const std::string& list) {
    std::vector<long long> ids;
    std::stringstream in(list);
    std::string piece;
    while (std::getline(in, piece, ',')) {
        if (piece.find_first_not_of(' ') != std::string::npos) {
            ids.push_back(std::stoll(piece));
        }
    }
    return ids;
}

// Each test of each book gets its own SetUp, so every test starts from a fresh file_ and
// connection.
class EveryBook : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The returned path is kept in file_ and the connection is opened on it with BookDb's
        // default read-only flag, so no test can change the book it checks.
        file_ = kontava::test::copyFromBuildProgramDir(GetParam());
        db_ = std::make_unique<BookDb>(file_);
    }
    // True only for the exact entry "demo1.mdb" of kBooks.
    bool isDemo() const { return GetParam() == "demo1.mdb"; }

    fs::path file_;
    std::unique_ptr<BookDb> db_;
};

// The build runs the program's schema upgrade on every book, so a first start finds it in the
// program's schema and writes nothing: the upgrade's tables, stored queries and the layer's
// indexes are there already.
TEST_P(EveryBook, OpensIntactInTheProgramsSchema) {
    // integrity_check answers with a single "ok" row when it finds nothing wrong. value takes that
    // first cell. The WAL journal mode is stored in the file itself, so a fresh connection reports
    // it.
    EXPECT_EQ(db_->value("PRAGMA integrity_check").text, "ok");
    EXPECT_EQ(db_->value("PRAGMA journal_mode").text, "wal");

    // The seven extra tables plus the nine base tables form the full set. The query excludes names
    // that start with sqlite, which covers sqlite_sequence, the table AUTOINCREMENT keys create.
    std::set<std::string> expected = {"Settings",      "kontava_properties", "tk",       "tlSaldot",
                                      "tlTarkastelut", "tpPohjat",           "vipPohjat"};
    for (const auto& [name, columns] : baseTables()) {
        expected.insert(name);
    }
    std::set<std::string> actual;
    for (const Row& r :
         db_->rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")) {
        actual.insert(r[0].text);
    }
    // Set equality also fails on extra tables, so a kontava_test_faults table left by failNthWrite
    // would be caught here.
    EXPECT_EQ(actual, expected);
    std::set<std::string> views;
    for (const Row& r : db_->rows("SELECT name FROM sqlite_master WHERE type = 'view'")) {
        views.insert(r[0].text);
    }
    EXPECT_EQ(views, (std::set<std::string>{"viennit", "viennitA", "viennitL"}));
    // Any trigger fails this check, including the kontava_test_fail_ triggers that failNthWrite
    // creates and dropFailures removes.
    EXPECT_EQ(db_->value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'").asInt(), 0);
    // Only requires at least one index whose name starts with kontava. LIKE is case-insensitive
    // for ASCII letters.
    EXPECT_GT(db_->value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'kontava%'")
                  .asInt(),
              0);
}

// Reads each base table's layout and compares its leading columns with baseTables, then checks
// that every upgrade field exists once.
TEST_P(EveryBook, TablesHoldTheBaseFieldsInTheStorageConvention) {
    for (const auto& [table, columns] : baseTables()) {
        SCOPED_TRACE(table);
        // The base fields first, in the order of the source; the upgrade's fields after them.
        Columns actual;
        for (const Row& r : db_->rows("PRAGMA table_info(" + quoted(table) + ")")) {
            // Stops after the base field count, so fields the upgrade appends are left out of the
            // comparison. This works only while they stay after the base fields.
            if (actual.size() == columns.size()) {
                break;
            }
            // The table_info columns are cid, name, type, notnull, dflt_value, pk. The default
            // comes back as SQL text, hence the comparison with "0".
            actual.emplace_back(r[1].text, r[2].text);
            if (r[2].text == "BOOLEAN") {
                EXPECT_EQ(r[3].asInt(), 1) << r[1].text << " is NOT NULL";
                EXPECT_EQ(r[4].text, "0") << r[1].text << " defaults to False";
            }
        }
        EXPECT_EQ(actual, columns);

        // Counters on every key except the previous-period tables, whose keys the program assigns.
        const std::string sql = db_->value("SELECT sql FROM sqlite_master WHERE name = '" + table + "'").text;
        const bool counter = sql.find("PRIMARY KEY AUTOINCREMENT") != std::string::npos;
        EXPECT_EQ(counter, table != "toE" && table != "viE");
        EXPECT_NE(sql.find("PRIMARY KEY"), std::string::npos);
    }
    for (const auto& [table, field] : kUpgradeFields) {
        EXPECT_EQ(
            db_->value("SELECT COUNT(*) FROM pragma_table_info('" + table + "') WHERE name = '" + field + "'")
                .asInt(),
            1)
            << table << "." << field;
    }
}

TEST_P(EveryBook, ChartOfAccountsIsUsable) {
    // The range of 60 to 200 accounts applies to every book, templates included.
    const auto accounts = db_->rows("SELECT tlID, tlNumero, tlNimi, tlKuvaus FROM tl ORDER BY tlNumero");
    EXPECT_GE(accounts.size(), 60u);
    EXPECT_LE(accounts.size(), 200u);
    std::set<long long> numbers;
    std::set<std::string> names;
    for (const Row& a : accounts) {
        const long long number = a[1].asInt();
        SCOPED_TRACE(a[1].text + " " + a[2].text);
        // insert returns false in .second when the number is already in the set.
        EXPECT_TRUE(numbers.insert(number).second) << "duplicate account number";
        EXPECT_GE(number, 1000);
        EXPECT_LE(number, 9999);
        ASSERT_FALSE(a[2].null);
        EXPECT_FALSE(a[2].text.empty());
        // The account tree drops leading accounts whose name begins with a blank.
        EXPECT_NE(a[2].text.front(), ' ');
        EXPECT_TRUE(names.insert(a[2].text).second)
            << "two accounts of one name cannot be told apart in a list";
        // SQL length counts characters of text, while std::string::size counts UTF-8 bytes. That
        // is why the limit of 50 is measured in the database.
        EXPECT_LE(db_->value("SELECT length(tlNimi) FROM tl WHERE tlID = " + a[0].text).asInt(), 50)
            << "characters";
    }
    // Assets, liabilities and the income statement all present.
    for (long long thousand : {1000, 2000, 3000}) {
        // Integer division truncates to the thousand, so 1910 / 1000 * 1000 is 1000. This needs at
        // least one account in each of 1000–1999, 2000–2999 and 3000–3999.
        EXPECT_TRUE(std::any_of(numbers.begin(), numbers.end(), [&](long long n) {
            return n / 1000 * 1000 == thousand;
        })) << thousand;
    }
}

// One mr row. parent is mrBelongsToGroup, where 0 marks a top-level row, and order is
// mrGroupOrder.
struct ModelRow {
    long long id, model, parent, order;
    std::string text, accounts, formula;
    bool equation;
};

// The shape of the rows: leaves name accounts, groups and formulas none, and a formula adds up
// rows shown before it, in order, since it finds them among the rows already computed.
TEST_P(EveryBook, ModelRowsAreLeavesGroupsOrEarlierRowFormulas) {
    // Keyed by mrID so formula terms and parent links can be looked up by id.
    std::map<long long, ModelRow> rows;
    for (const Row& r : db_->rows("SELECT mrID, mrmaID, mrBelongsToGroup, mrGroupOrder, mrTeksti, mrTilit, "
                                  "mrKaava, mrIsEquation FROM mr")) {
        // BOOLEAN columns come back as numbers, so any non-zero mrIsEquation counts as a formula.
        rows[r[0].asInt()] = {r[0].asInt(), r[1].asInt(), r[2].asInt(), r[3].asInt(),
                              r[4].text,    r[5].text,    r[6].text,    r[7].asInt() != 0};
    }
    ASSERT_FALSE(rows.empty());
    // Key 0 collects the top-level rows of both models together. That is why the sort below orders
    // by model first and then by mrGroupOrder.
    std::map<long long, std::vector<long long>> children; // parent -> rows in display order
    for (const auto& [id, row] : rows) {
        children[row.parent].push_back(id);
    }
    for (auto& [parent, list] : children) {
        // The comparator captures rows by reference. It only reads ids that already exist, so
        // operator[] inserts nothing here.
        std::sort(list.begin(), list.end(), [&](long long a, long long b) {
            return std::tie(rows[a].model, rows[a].order) < std::tie(rows[b].model, rows[b].order);
        });
    }
    for (const auto& [id, row] : rows) {
        SCOPED_TRACE(row.text);
        // This loop has to run before walk: walk's children[parent] adds empty entries for leaves,
        // and after that count would call every row a group.
        const bool group = children.count(id) > 0;
        const auto ids = splitIds(row.accounts);
        // Example: a leaf with mrTilit "7," passes, and a group with "7," fails.
        if (group || row.equation) {
            EXPECT_TRUE(ids.empty()) << "groups and formulas carry no accounts";
        } else {
            EXPECT_FALSE(ids.empty()) << "a leaf names its accounts";
        }
        if (!row.equation) {
            EXPECT_TRUE(row.formula.empty());
        }
    }

    std::vector<long long> order;
    // Depth-first, pre-order from 0. Each row comes right after its parent and before its later
    // siblings, which gives the display order. Rows that cannot be reached from 0 never enter
    // order.
    std::function<void(long long)> walk = [&](long long parent) {
        for (long long id : children[parent]) {
            order.push_back(id);
            walk(id);
        }
    };
    walk(0);
    // Gives a row's index in display order, or order.size() when the row was not reached.
    auto position = [&](long long id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    for (const auto& [id, row] : rows) {
        if (!row.equation) {
            continue;
        }
        SCOPED_TRACE(row.text);
        // Formula rows must sit at the top level.
        EXPECT_EQ(row.parent, 0);
        long long previous = -1;
        std::stringstream in(row.formula);
        std::string term;
        // A formula is a comma list like "+3,-7", where each term is a sign and an mrID. The
        // targets must belong to the same model, come before the formula row, and appear in rising
        // display position. So "-7,+3" fails when row 7 is shown after row 3.
        while (std::getline(in, term, ',')) {
            // An ASSERT, because substr(1) and stoll below need at least a sign and one digit.
            ASSERT_GE(term.size(), 2u);
            EXPECT_TRUE(term[0] == '+' || term[0] == '-');
            const long long target = std::stoll(term.substr(1));
            ASSERT_TRUE(rows.count(target)) << term;
            EXPECT_EQ(rows[target].model, row.model);
            EXPECT_LT(position(target), position(id));
            EXPECT_GT(position(target), previous);
            previous = position(target);
        }
    }
}

// The account ids of every model row, one row (mrID, tlID) per id; `rest` is what follows the
// last comma, which must be empty.
const std::string kAccountUses = R"(
WITH RECURSIVE piece(mrID, rest, id) AS (
    SELECT mrID, ltrim(COALESCE(mrTilit, '')), NULL FROM mr
    UNION ALL
    SELECT mrID, ltrim(substr(rest, instr(rest, ',') + 1)), trim(substr(rest, 1, instr(rest, ',') - 1))
    FROM piece WHERE instr(rest, ',') > 0),
uses(mrID, tlID) AS (SELECT mrID, CAST(id AS INTEGER) FROM piece WHERE id IS NOT NULL)
)";

// Every model row with the text of its top-level row and its model's type; a row that hangs
// under no top-level row of its own model (an orphan, a cycle) is missing from it.
const std::string kRowTree = R"(
WITH RECURSIVE tree(mrID, model, top, kind, depth) AS (
    SELECT mrID, mrmaID, mrTeksti, maTyyppi, 0 FROM mr JOIN ma ON mrmaID = maID WHERE mrBelongsToGroup = 0
    UNION
    SELECT c.mrID, t.model, t.top, t.kind, t.depth + 1 FROM mr c JOIN tree t
        ON c.mrBelongsToGroup = t.mrID AND c.mrmaID = t.model WHERE t.depth < 30)
)";

// Turns rows into "a | b" lines with NULL for null cells. Comparing these with an empty vector
// makes a failure print the offending rows.
std::vector<std::string> texts(const std::vector<Row>& rows) {
    std::vector<std::string> out;
    for (const Row& r : rows) {
        std::string line;
        for (const auto& cell : r) {
            line += (line.empty() ? "" : " | ") + (cell.null ? std::string("NULL") : cell.text);
        }
        out.push_back(line);
    }
    return out;
}

// Each query here lists what breaks one rule, so every query must return nothing.
TEST_P(EveryBook, EveryAccountStandsInExactlyOneRowOfItsStatement) {
    // kAccountUses cuts text up to each comma and stops when no comma remains. "12, 15," leaves an
    // empty rest, while "12, 15" leaves "15", and that row is reported here.
    EXPECT_EQ(texts(db_->rows(kAccountUses + "SELECT mrTeksti, mrTilit FROM piece JOIN mr USING (mrID) "
                                             "WHERE instr(rest, ',') = 0 AND rest <> ''")),
              std::vector<std::string>{})
        << "each id is followed by a comma";
    // "12,,15" yields an empty id. GLOB '*[^0-9]*' matches any id that holds a character other
    // than a digit.
    EXPECT_EQ(texts(db_->rows(kAccountUses + "SELECT mrTeksti, id FROM piece JOIN mr USING (mrID) "
                                             "WHERE id = '' OR id GLOB '*[^0-9]*'")),
              std::vector<std::string>{})
        << "ids are whole numbers";
    EXPECT_EQ(texts(db_->rows(kAccountUses + "SELECT mrTeksti, tlID FROM uses JOIN mr USING (mrID) "
                                             "WHERE tlID NOT IN (SELECT tlID FROM tl)")),
              std::vector<std::string>{})
        << "ids name accounts";
    // SQLite accepts the alias n in WHERE. The correlated count covers uses in both models, so an
    // account listed nowhere (0) or twice (2) shows up.
    EXPECT_EQ(
        texts(db_->rows(kAccountUses + "SELECT tlNumero, tlNimi, (SELECT COUNT(*) FROM uses u WHERE "
                                       "u.tlID = tl.tlID) AS n FROM tl WHERE n <> 1 ORDER BY tlNumero")),
        std::vector<std::string>{})
        << "accounts not in exactly one row of the two models";
    // Balance-sheet accounts (1000-2999) in the balance sheet, the others in the income statement.
    EXPECT_EQ(texts(db_->rows(kAccountUses + "SELECT tlNumero, mrTeksti, maTyyppi FROM uses JOIN mr USING "
                                             "(mrID) JOIN ma ON mrmaID = maID JOIN tl USING (tlID) "
                                             "WHERE (tlNumero < 3000) <> (maTyyppi = 2)")),
              std::vector<std::string>{});
}

// Checks that there is one model of each type, the balance sheet's link to the income statement, a
// complete tree per model, unique sibling order, the balance sides and the single turnover row.
// kRowTree uses UNION and a depth limit of 30, so a cycle ends instead of recursing forever.
TEST_P(EveryBook, ModelsAreOneIncomeStatementAndTheBalanceSheetLinkedToIt) {
    // Each line reads "type | count". Exactly one model of type 1 and one of type 2 are allowed.
    EXPECT_EQ(texts(db_->rows("SELECT maTyyppi, COUNT(*) FROM ma GROUP BY maTyyppi ORDER BY maTyyppi")),
              (std::vector<std::string>{"1 | 1", "2 | 1"}));
    EXPECT_EQ(db_->value("SELECT COUNT(*) FROM ma b JOIN ma t ON b.maTulosMaID = t.maID "
                         "WHERE b.maTyyppi = 2 AND t.maTyyppi = 1")
                  .asInt(),
              1)
        << "maTulosMaID of the balance sheet names the income statement";

    // The rows form one tree per model, siblings in a defined order.
    EXPECT_EQ(db_->value(kRowTree + "SELECT COUNT(DISTINCT mrID) FROM tree").asInt(),
              db_->value("SELECT COUNT(*) FROM mr").asInt());
    // Two siblings that share one mrGroupOrder would have no defined display order.
    EXPECT_EQ(texts(db_->rows("SELECT mrmaID, mrBelongsToGroup, mrGroupOrder FROM mr "
                              "GROUP BY mrmaID, mrBelongsToGroup, mrGroupOrder HAVING COUNT(*) > 1")),
              std::vector<std::string>{});
    // The balance sheet's top-level rows must be exactly these two, in this order.
    EXPECT_EQ(texts(db_->rows("SELECT mrTeksti FROM mr JOIN ma ON mrmaID = maID WHERE maTyyppi = 2 "
                              "AND mrBelongsToGroup = 0 ORDER BY mrGroupOrder")),
              (std::vector<std::string>{"Vastaavaa", "Vastattavaa"}));
    // Debit under Vastaavaa, credit under Vastattavaa and on every income-statement row.
    EXPECT_EQ(texts(db_->rows(kRowTree + "SELECT mrTeksti, mrSaldoPuoli, mrviTyyppi FROM tree JOIN mr USING "
                                         "(mrID) WHERE mrSaldoPuoli IS NOT (CASE WHEN kind = 1 THEN 'K' "
                                         "WHEN top = 'Vastaavaa' THEN 'D' WHEN top = 'Vastattavaa' THEN 'K' "
                                         "END) OR mrviTyyppi IS NOT mrSaldoPuoli")),
              std::vector<std::string>{});
    // aoymalli is the one book whose turnover row has a different text.
    EXPECT_EQ(texts(db_->rows("SELECT maTyyppi, mrTeksti FROM mr JOIN ma ON mrmaID = maID "
                              "WHERE mrIsLiikevaihto <> 0")),
              std::vector<std::string>{
                  "1 | " + std::string(GetParam() == "mallit/aoymalli.mdb" ? "Liikevaihto" : "Tuotot")})
        << "one turnover row, in the income statement";
}

// Keeping the mrIsVoitto test in the ON clause keeps a model without a profit row in the result
// with count 0, instead of dropping it.
TEST_P(EveryBook, EachModelHasOneProfitRowAndTheSettingsNameTheBalanceSheetOne) {
    EXPECT_EQ(texts(db_->rows("SELECT maTyyppi, COUNT(mrID) FROM ma LEFT JOIN mr ON mrmaID = maID AND "
                              "mrIsVoitto <> 0 GROUP BY maID ORDER BY maTyyppi")),
              (std::vector<std::string>{"1 | 1", "2 | 1"}));

    // The income statement's profit row: at the top level, so the profit sum leaves it out, and
    // on one account, which the booking writes the result to.
    const auto income = db_->rows("SELECT mrBelongsToGroup, mrTilit FROM mr JOIN ma ON mrmaID = maID "
                                  "WHERE maTyyppi = 1 AND mrIsVoitto <> 0");
    // An ASSERT, because the next lines index income[0].
    ASSERT_EQ(income.size(), 1u);
    EXPECT_EQ(income[0][0].asInt(), 0);
    EXPECT_EQ(splitIds(income[0][1].text).size(), 1u);

    // setString holds the account key (tlID) as text, not the account number.
    const auto setting = db_->rows("SELECT setString FROM Settings WHERE setSection = 'KONTAVA' AND "
                                   "setKey = 'VoittoTaseella'");
    ASSERT_EQ(setting.size(), 1u);
    // Kept as text: the check of the balance-sheet profit row compares mrTilit with this value
    // plus a comma, the form each id takes in mrTilit.
    const std::string profitAccount = setting[0][0].text;
    // std::stoll followed by to_string puts only digits into the query, and text that does not
    // start with a number throws.
    ASSERT_EQ(db_->rows("SELECT tlID FROM tl WHERE tlID = " + std::to_string(std::stoll(profitAccount)) +
                        " AND tlNumero BETWEEN 2000 AND 2999")
                  .size(),
              1u)
        << "VoittoTaseella names a liabilities account: " << profitAccount;
    // Compares account keys, because both splitIds and the setting give tlID values.
    EXPECT_NE(splitIds(income[0][1].text).front(), std::stoll(profitAccount))
        << "the booking refuses one account for both";

    // The balance sheet's profit row lists that account alone, in the equity.
    EXPECT_EQ(
        texts(db_->rows("SELECT r.mrTilit, p.mrTeksti FROM mr r JOIN ma ON r.mrmaID = maID JOIN mr p ON "
                        "r.mrBelongsToGroup = p.mrID WHERE maTyyppi = 2 AND r.mrIsVoitto <> 0")),
        std::vector<std::string>{profitAccount + ", | Oma pääoma"});
}

// The table named to is quoted in the list below.
TEST_P(EveryBook, TemplatesHoldNoVouchersAndNoPeriods) {
    if (isDemo()) {
        GTEST_SKIP() << "the demonstration book has its vouchers";
    }
    // These counts cover both periods' vouchers and entries and both statement tables.
    for (const char* table : {"\"to\"", "vi", "toE", "viE", "tula", "tase"}) {
        EXPECT_EQ(db_->value(std::string("SELECT COUNT(*) FROM ") + table).asInt(), 0) << table;
    }
    // A new book takes its periods from the current year; only the profit account is preset.
    EXPECT_EQ(texts(db_->rows("SELECT setSection, setKey FROM Settings")),
              std::vector<std::string>{"KONTAVA | VoittoTaseella"});
}

// Test names take the file stem, such as demo1 or perusmalli, because gtest allows only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Books, EveryBook, ::testing::ValuesIn(kBooks), [](const auto& info) {
    std::string name = fs::path(info.param).stem().string();
    return name;
});

// ---------------------------------------------------------------------------------------------
// The demonstration book's vouchers.

struct Period {
    // vouchers is the table as written in SQL (quoted for to), and prefix starts its column names.
    // entries and entryPrefix serve the same two roles for the entry table.
    std::string vouchers, entries, prefix, entryPrefix;
    std::string first, last;
};

// Lets gtest print a failing parameter by its voucher table instead of raw bytes.
void PrintTo(const Period& p, std::ostream* os) {
    *os << p.vouchers;
}

// ISO dates compare as text in the same order as dates, which the date test relies on.
const Period kCurrent{"\"to\"", "vi", "to", "vi", "2026-01-01", "2026-12-31"};
const Period kPrevious{"toE", "viE", "toE", "viE", "2025-01-01", "2025-12-31"};

// Each period gets a fresh connection to the demonstration book.
class DemoBook : public ::testing::TestWithParam<Period> {
protected:
    void SetUp() override {
        db_ = std::make_unique<BookDb>(kontava::test::copyFromBuildProgramDir("demo1.mdb"));
    }
    std::unique_ptr<BookDb> db_;
};

// Per voucher, at least two entries, positive whole-cent amounts and equal debit and credit
// totals.
TEST_P(DemoBook, EveryVoucherBalancesToTheCent) {
    const Period& p = GetParam();
    const auto vouchers = db_->rows("SELECT " + p.prefix + "ID, " + p.prefix + "Numero FROM " + p.vouchers);
    ASSERT_FALSE(vouchers.empty());
    for (const Row& v : vouchers) {
        SCOPED_TRACE("voucher " + v[1].text);
        std::int64_t debit = 0;
        std::int64_t credit = 0;
        const auto entries = db_->rows("SELECT " + p.entryPrefix + "Tyyppi, " + p.entryPrefix + "Arvo FROM " +
                                       p.entries + " WHERE " + p.entryPrefix + "toID = " + v[0].text);
        EXPECT_GE(entries.size(), 2u);
        for (const Row& e : entries) {
            // asMoney counts ten-thousandths: 12.34 becomes 123400, with remainder 0 modulo 100,
            // while 12.345 becomes 123450 and fails the whole-cent check.
            const std::int64_t amount = e[1].asMoney();
            EXPECT_GT(amount, 0);
            EXPECT_EQ(amount % 100, 0) << "whole cents: " << e[1].text;
            // D is debit. Anything else must be K and counts as credit.
            if (e[0].text == "D") {
                debit += amount;
            } else {
                EXPECT_EQ(e[0].text, "K");
                credit += amount;
            }
        }
        EXPECT_EQ(debit, credit);
    }
}

// Numbers must run 1, 2, 3 … without gaps, and dates must stay inside the period and never go
// back.
TEST_P(DemoBook, VouchersAreNumberedInDateOrderWithinThePeriod) {
    const Period& p = GetParam();
    const auto vouchers = db_->rows("SELECT " + p.prefix + "Numero, " + p.prefix + "Pvm, typeof(" + p.prefix +
                                    "Pvm), " + p.prefix + "Selite, " + p.prefix + "Avaustosite FROM " +
                                    p.vouchers + " ORDER BY " + p.prefix + "Numero");
    // Only the shape of the date is checked. The bounds and order below compare the dates as text.
    const std::regex isoDate(R"(\d{4}-\d{2}-\d{2})");
    // Starts empty, so the first voucher's date always passes the ordering check.
    std::string previousDate;
    for (std::size_t i = 0; i < vouchers.size(); ++i) {
        const Row& v = vouchers[i];
        SCOPED_TRACE("voucher " + v[0].text);
        EXPECT_EQ(v[0].asInt(), static_cast<long long>(i + 1));
        // typeof gives "text" only when the date is stored as text, which the text comparisons
        // need.
        EXPECT_EQ(v[2].text, "text");
        EXPECT_TRUE(std::regex_match(v[1].text, isoDate)) << v[1].text;
        EXPECT_GE(v[1].text, p.first);
        EXPECT_LE(v[1].text, p.last);
        EXPECT_GE(v[1].text, previousDate);
        previousDate = v[1].text;
        EXPECT_FALSE(v[3].text.empty());
        // Only the first voucher carries the opening entries.
        EXPECT_EQ(v[4].asInt(), i == 0 ? 1 : 0);
    }
}

// Checks that entries point to existing vouchers and accounts, carry a description and share their
// voucher's opening flag.
TEST_P(DemoBook, EntriesBelongToVouchersAndAccounts) {
    const Period& p = GetParam();
    const std::string e = p.entryPrefix;
    EXPECT_EQ(db_->value("SELECT COUNT(*) FROM " + p.entries + " WHERE " + e + "toID NOT IN (SELECT " +
                         p.prefix + "ID FROM " + p.vouchers + ")")
                  .asInt(),
              0);
    EXPECT_EQ(
        db_->value("SELECT COUNT(*) FROM " + p.entries + " WHERE " + e + "tlID NOT IN (SELECT tlID FROM tl)")
            .asInt(),
        0);
    EXPECT_EQ(db_->value("SELECT COUNT(*) FROM " + p.entries + " WHERE " + e + "Selite IS NULL OR trim(" + e +
                         "Selite) = ''")
                  .asInt(),
              0);
    // Entries carry their voucher's opening flag.
    EXPECT_EQ(db_->value("SELECT COUNT(*) FROM " + p.entries + " JOIN " + p.vouchers + " ON " + e +
                         "toID = " + p.prefix + "ID WHERE " + e + "Avausvienti <> " + p.prefix +
                         "Avaustosite")
                  .asInt(),
              0);
}

// Running balance per account, in voucher number order and then entry id order: D 100 then K 30
// gives 100 and then 70. The balance starts at 0, so the opening entries are counted inside the
// period.
TEST_P(DemoBook, CashAndBankNeverGoNegative) {
    const Period& p = GetParam();
    const std::string e = p.entryPrefix;
    for (int number : {1900, 1910, 1920}) {
        SCOPED_TRACE(number);
        std::int64_t saldo = 0;
        for (const Row& r :
             db_->rows("SELECT " + e + "Tyyppi, " + e + "Arvo, " + p.prefix + "Numero FROM " + p.entries +
                       " JOIN " + p.vouchers + " ON " + e + "toID = " + p.prefix + "ID JOIN tl ON " + e +
                       "tlID = tlID WHERE tlNumero = " + std::to_string(number) + " ORDER BY " + p.prefix +
                       "Numero, " + e + "ID")) {
            // A debit raises the balance and a credit lowers it. Any point below zero fails.
            saldo += r[0].text == "D" ? r[1].asMoney() : -r[1].asMoney();
            EXPECT_GE(saldo, 0) << "after voucher " << r[2].text;
        }
    }
}

// Both branches are literals that decay to const char*, which gtest turns into the suite name.
INSTANTIATE_TEST_SUITE_P(Periods, DemoBook, ::testing::Values(kCurrent, kPrevious),
                         [](const auto& info) { return info.param.prefix == "to" ? "Current" : "Previous"; });

// Needs at least 200 entries in the current period and vouchers in all twelve months.
TEST(DemoBookContent, HasAYearOfRealBookkeeping) {
    BookDb db(kontava::test::copyFromBuildProgramDir("demo1.mdb"));
    EXPECT_GE(db.value("SELECT COUNT(*) FROM vi").asInt(), 200);
    // substr(toPvm, 6, 2) takes the month from an ISO date: "2026-03-15" gives "03".
    EXPECT_GE(db.value("SELECT COUNT(DISTINCT substr(toPvm, 6, 2)) FROM \"to\"").asInt(), 12)
        << "every month";
    // Membership fees, grants, events, rent and bank charges all booked.
    for (int number : {8000, 9500, 3100, 7000, 7730}) {
        EXPECT_GT(db.value("SELECT COUNT(*) FROM vi JOIN tl ON vitlID = tlID WHERE tlNumero = " +
                           std::to_string(number))
                      .asInt(),
                  0)
            << number;
    }
}

// Rebuilds the closing balances from the previous period's entries and compares them with the
// current opening entries.
TEST(DemoBookContent, OpeningEntriesCarryThePreviousClosingBalances) {
    BookDb db(kontava::test::copyFromBuildProgramDir("demo1.mdb"));
    // The previous year's balance-sheet accounts, with its result moved to the retained surplus.
    std::map<long long, std::int64_t> closing;
    std::int64_t result = 0;
    // Debits are positive and credits negative, so a credit of 500 on an income account adds −500
    // to result.
    for (const Row& r : db.rows("SELECT tlNumero, viETyyppi, viEArvo FROM viE JOIN tl ON viEtlID = tlID")) {
        const std::int64_t signedAmount = r[1].text == "D" ? r[2].asMoney() : -r[2].asMoney();
        // Accounts below 3000 keep their own balances. All other accounts add up to the period's
        // result.
        if (r[0].asInt() < 3000) {
            closing[r[0].asInt()] += signedAmount;
        } else {
            result += signedAmount;
        }
    }
    // The result goes to account 2250, the account the comment above names as the retained
    // surplus.
    closing[2250] += result;
    // An account that closes at zero gets no opening entry, so it is removed before the
    // comparison.
    std::erase_if(closing, [](const auto& kv) { return kv.second == 0; });

    std::map<long long, std::int64_t> opening;
    for (const Row& r : db.rows("SELECT tlNumero, viTyyppi, viArvo FROM vi JOIN tl ON vitlID = tlID "
                                "WHERE viAvausvienti <> 0")) {
        // Opening sums are not filtered for zero. An opening account whose entries cancel out
        // would still appear and fail the comparison.
        opening[r[0].asInt()] += r[1].text == "D" ? r[2].asMoney() : -r[2].asMoney();
    }
    EXPECT_EQ(opening, closing);
}

// Every setting must be in section KONTAVA with one row per key, and the Settings table must have
// exactly these four columns.
TEST(DemoBookContent, SettingsNameTheAssociationAndThePeriods) {
    BookDb db(kontava::test::copyFromBuildProgramDir("demo1.mdb"));
    std::map<std::string, std::string> settings;
    for (const Row& r : db.rows("SELECT setSection, setKey, setString FROM Settings")) {
        EXPECT_EQ(r[0].text, "KONTAVA");
        // emplace returns false in .second when the key already exists.
        EXPECT_TRUE(settings.emplace(r[1].text, r[2].text).second) << "one row per key: " << r[1].text;
    }
    const std::map<std::string, std::string> fixed = {
        {"Yhdistys", "Demoyhdistys ry"}, {"TilikausiAlku", "1.1.2026"},      {"TilikausiLoppu", "31.12.2026"},
        {"EdTilikausiAlku", "1.1.2025"}, {"EdTilikausiLoppu", "31.12.2025"},
    };
    for (const auto& [key, value] : fixed) {
        // operator[] inserts a key the book lacks, with empty text, and that fails the comparison.
        EXPECT_EQ(settings[key], value) << key;
    }
    // Account settings hold account keys: the bank account and the balance sheet's profit account.
    EXPECT_EQ(db.value("SELECT tlNumero FROM tl WHERE tlID = " + settings["LaskettavaTili"]).asInt(), 1910);
    EXPECT_EQ(db.value("SELECT tlNumero FROM tl WHERE tlID = " + settings["VoittoTaseella"]).asInt(), 2370);
    // The lookups above insert any missing key, so the size counts stored keys plus looked-up
    // ones. A size of seven means the table holds no key beyond the five fixed ones and the two
    // account settings.
    EXPECT_EQ(settings.size(), fixed.size() + 2);

    // Name and declared type from table_info. The order of the columns matters in the comparison.
    const auto columns = db.rows("PRAGMA table_info(Settings)");
    std::vector<std::string> names;
    for (const Row& c : columns) {
        names.push_back(c[1].text + " " + c[2].text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"setID INTEGER", "setSection VARCHAR(255)",
                                               "setKey VARCHAR(255)", "setString VARCHAR(255)"}));
}

} // namespace
