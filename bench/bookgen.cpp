/*
 * Builds a synthetic association's book as a new SQLite file and returns how many entries its
 * current period has. makeChart shares out a chart of accounts from the fixed accounts and the
 * weighted leaves of the two statement models. writeChart, writeModels and writeSettings store the
 * chart, the models and the settings, all by the chart's ids. A Ledger then writes one period's
 * vouchers while it keeps each account's running balance. closingBalances turns the previous
 * period's balances into the current period's opening voucher, so the two periods have to be
 * written in that order. Everything is written in one transaction, and the indexes come after it;
 * on any throw the file is closed and removed.
 */
#include "bookgen.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <iterator>
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

// Runs one or more statements. On failure it copies SQLite's message, or "unknown failure" when
// there is none, before freeing it, and then throws that text together with the statement.
void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown failure";
        sqlite3_free(message);
        throw std::runtime_error(text + " in: " + sql);
    }
}

// Owns one prepared statement and finalizes it on destruction; copying is deleted so a statement
// is never finalized twice.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
        }
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    // Expects SQLITE_DONE because every use is an insert that returns no rows. The reset lets the
    // same statement take new bindings and run again; a failing step throws before that reset.
    void run() {
        if (sqlite3_step(s) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
        }
        sqlite3_reset(s);
    }
};

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when the
// function returns.
void bindText(sqlite3_stmt* s, int i, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// An amount with two decimals as the layer stores Currency: whole amounts as integers.
void bindAmount(sqlite3_stmt* s, int i, qint64 cents) {
    // For example, 12300 cents is bound as the integer 123, while 12345 cents is bound as the
    // double 123.45.
    if (cents % 100 == 0) {
        sqlite3_bind_int64(s, i, cents / 100);
    } else {
        sqlite3_bind_double(s, i, double(cents) / 100.0);
    }
}

// The base tables with the fields the schema upgrade adds (the statement models and work tables
// too, so that the statements run on the book as it is).
const char* const Schema[] = {
    R"(CREATE TABLE "to" (toID INTEGER PRIMARY KEY AUTOINCREMENT, toNumero INTEGER, toPvm DATETIME,
       toSelite VARCHAR(255), toAvaustosite BOOLEAN NOT NULL DEFAULT 0, toPaatostosite BOOLEAN NOT NULL DEFAULT 0,
       toAutomaatti BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE vi (viID INTEGER PRIMARY KEY AUTOINCREMENT, vitoID INTEGER, vitlID INTEGER, viTyyppi VARCHAR(1),
       viArvo CURRENCY, viSelite VARCHAR(255), viAvausvienti BOOLEAN NOT NULL DEFAULT 0,
       viPaatosvienti BOOLEAN NOT NULL DEFAULT 0, viAutomaatti BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE toE (toEID INTEGER PRIMARY KEY AUTOINCREMENT, toENumero INTEGER, toEPvm DATETIME,
       toESelite VARCHAR(255), toEAvaustosite BOOLEAN NOT NULL DEFAULT 0, toEPaatostosite BOOLEAN NOT NULL DEFAULT 0,
       toEAutomaatti BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE viE (viEID INTEGER PRIMARY KEY AUTOINCREMENT, viEtoID INTEGER, viEtlID INTEGER,
       viETyyppi VARCHAR(1), viEArvo CURRENCY, viESelite VARCHAR(255), viEAvausvienti BOOLEAN NOT NULL DEFAULT 0,
       viEPaatosvienti BOOLEAN NOT NULL DEFAULT 0, viEAutomaatti BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE tl (tlID INTEGER PRIMARY KEY AUTOINCREMENT, tlNumero INTEGER, tlNimi VARCHAR(50),
       tlKuvaus VARCHAR(255), tlAlkusaldo CURRENCY, tlLoppusaldo CURRENCY, tlPrint BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE Settings (setID INTEGER PRIMARY KEY AUTOINCREMENT, setSection VARCHAR(255), setKey VARCHAR(255),
       setString VARCHAR(255)))",
    R"(CREATE TABLE ma (maID INTEGER PRIMARY KEY AUTOINCREMENT, maNimi VARCHAR(50), maTyyppi SMALLINT,
       maSuojattu BOOLEAN NOT NULL DEFAULT 0, maTulosMaID INTEGER))",
    R"(CREATE TABLE mr (mrID INTEGER PRIMARY KEY AUTOINCREMENT, mrmaID INTEGER, mrBelongsToGroup INTEGER,
       mrGroupOrder INTEGER, mrtlID INTEGER, mrTeksti VARCHAR(50), mrSaldoPuoli VARCHAR(1), mrviTyyppi VARCHAR(1),
       mrTilit VARCHAR(255), mrKaava VARCHAR(255), mrIsLiikevaihto BOOLEAN NOT NULL DEFAULT 0,
       mrIsEquation BOOLEAN NOT NULL DEFAULT 0, mrIsVoitto BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE tula (tulaID INTEGER PRIMARY KEY AUTOINCREMENT, tulaTyyppi SMALLINT, tulaTeksti VARCHAR(50),
       tulaMerkki VARCHAR(10), tulaIsGroupRow BOOLEAN NOT NULL DEFAULT 0, tulaToteutunutKuluva CURRENCY,
       tulaToteutunutEdellinen CURRENCY, tulaToteutunutKuluvaAlusta CURRENCY,
       tulaToteutunutEdellinenAlusta CURRENCY, tulaMuutosAlusta CURRENCY, tulaProsLvastaKuluva DOUBLE,
       tulaProsLvastaKuluvaAlusta DOUBLE, tulaProsMuutos DOUBLE, tulaProsMuutosAlusta DOUBLE, tulamrID INTEGER))",
    R"(CREATE TABLE tase (taseID INTEGER PRIMARY KEY AUTOINCREMENT, taseTyyppi SMALLINT, taseteksti VARCHAR(50),
       taseMerkki VARCHAR(10), taseIsGroupRow BOOLEAN NOT NULL DEFAULT 0, taseAlkusaldo CURRENCY,
       taseMuutos CURRENCY, taseLoppusaldo CURRENCY, taseLoppusaldoEdellinen CURRENCY,
       taseMuutosEdelliseen CURRENCY, taseMuutosProsEdelliseen DOUBLE, tasetlID INTEGER,
       taseviTyyppi VARCHAR(1), tasePrintGroup SMALLINT, tasemrID INTEGER))",
};

// ---------------------------------------------------------------------------------------------
// The chart and the statutory models of an association.

// What a voucher may do with an account; None: only the opening entries or the profit booking.
enum class Role { None, Money, Income, Expense, Balance };

// An inclusive range of account numbers, as covers tests it.
struct Range {
    int low, high;
};

// One row of a statement model. Leaves have ranges, groups have neither ranges nor terms, and
// formulas have terms; depth places the row under the last row one level up.
struct RowDef {
    int depth;
    QString text;
    std::vector<Range> ranges; // a leaf's account numbers; empty for groups and formulas
    int weight = 0;            // share of the accounts beyond the fixed ones
    QString stem;              // name of such an account, before its number
    Role role = Role::None;
    bool turnover = false;
    bool profit = false;
    std::vector<QString> terms; // a formula's top-level rows, added up
};

// A group has weight 0 and no ranges, so makeChart gives it no accounts and writeModel writes it
// with a blank account list.
RowDef group(int depth, const char* text) {
    return {depth, QString::fromUtf8(text), {}, 0, {}, Role::None, false, false, {}};
}

RowDef leaf(int depth, const char* text, std::vector<Range> ranges, int weight, const char* stem, Role role) {
    return {depth,
            QString::fromUtf8(text),
            std::move(ranges),
            weight,
            QString::fromUtf8(stem),
            role,
            false,
            false,
            {}};
}

// Sets the flag that writeModel stores as mrIsLiikevaihto.
RowDef turnover(RowDef row) {
    row.turnover = true;
    return row;
}

// Sets the flag that writeModel stores as mrIsVoitto, but only when the leaf's accounts fit in one
// list.
RowDef profit(RowDef row) {
    row.profit = true;
    return row;
}

// Each term must be the text of a depth-0 row written earlier in the same model, because
// writeModel looks it up with top.at, which throws for an unknown text.
RowDef formula(const char* text, std::vector<const char*> terms) {
    RowDef row = group(0, text);
    for (const char* term : terms) {
        row.terms.push_back(QString::fromUtf8(term));
    }
    return row;
}

// Rows in display order, each under the last row one level up. Each group's sum row is the
// statement's "Tuotto-/kulujäämä" of that activity.
const std::vector<RowDef>& incomeModel() {
    // The weights here add up to 72 (14+8+1+30+8+5+2+2+2). Tuloverot and the surplus row have
    // weight 0, so they get only the fixed accounts.
    static const std::vector<RowDef> rows = {
        group(0, "Varsinainen toiminta"),
        turnover(leaf(1, "Tuotot", {{3000, 3999}}, 14, "Toiminnan tuotto", Role::Income)),
        group(1, "Kulut"),
        leaf(2, "Henkilöstökulut", {{5000, 6799}}, 8, "Henkilöstökulu", Role::Expense),
        leaf(2, "Poistot", {{6800, 6999}}, 1, "Poisto", Role::Expense),
        leaf(2, "Muut kulut", {{4000, 4999}, {7000, 7999}}, 30, "Toiminnan kulu", Role::Expense),
        group(0, "Varainhankinta"),
        leaf(1, "Tuotot", {{8000, 8499}}, 8, "Varainhankinnan tuotto", Role::Income),
        leaf(1, "Kulut", {{8500, 8999}}, 5, "Varainhankinnan kulu", Role::Expense),
        group(0, "Sijoitus- ja rahoitustoiminta"),
        leaf(1, "Tuotot", {{9000, 9299}}, 2, "Rahoitustuotto", Role::Income),
        leaf(1, "Kulut", {{9300, 9499}}, 2, "Rahoituskulu", Role::Expense),
        leaf(0, "Yleisavustukset", {{9500, 9599}}, 2, "Yleisavustus", Role::Income),
        formula("Tilikauden tulos", {"Varsinainen toiminta", "Varainhankinta",
                                     "Sijoitus- ja rahoitustoiminta", "Yleisavustukset"}),
        leaf(0, "Tuloverot", {{9600, 9989}}, 0, "", Role::None),
        profit(leaf(0, "Tilikauden ylijäämä (alijäämä)", {{9990, 9999}}, 0, "", Role::None)),
    };
    return rows;
}

// The balance weights add up to 30, which gives 102 with the income model. writeModel makes rows
// under "Vastaavaa" debit-side and every other top group credit-side.
const std::vector<RowDef>& balanceModel() {
    static const std::vector<RowDef> rows = {
        group(0, "Vastaavaa"),
        group(1, "Pysyvät vastaavat"),
        leaf(2, "Aineettomat hyödykkeet", {{1000, 1099}}, 2, "Aineeton hyödyke", Role::Balance),
        leaf(2, "Aineelliset hyödykkeet", {{1100, 1299}}, 4, "Kalusto", Role::Balance),
        leaf(2, "Sijoitukset", {{1300, 1399}}, 2, "Sijoitus", Role::Balance),
        group(1, "Vaihtuvat vastaavat"),
        leaf(2, "Vaihto-omaisuus", {{1400, 1499}}, 2, "Varasto", Role::Balance),
        leaf(2, "Saamiset", {{1500, 1799}}, 5, "Saaminen", Role::Balance),
        leaf(2, "Rahoitusarvopaperit", {{1800, 1899}}, 1, "Arvopaperi", Role::Balance),
        leaf(2, "Rahat ja pankkisaamiset", {{1900, 1999}}, 3, "Pankkitili", Role::Money),
        group(0, "Vastattavaa"),
        group(1, "Oma pääoma"),
        leaf(2, "Rahastot", {{2000, 2199}}, 3, "Rahasto", Role::Balance),
        leaf(2, "Edellisten tilikausien ylijäämä (alijäämä)", {{2200, 2299}}, 0, "", Role::None),
        profit(leaf(2, "Tilikauden ylijäämä (alijäämä)", {{2300, 2399}}, 0, "", Role::None)),
        group(1, "Vieras pääoma"),
        leaf(2, "Pitkäaikainen", {{2500, 2799}}, 2, "Pitkäaikainen velka", Role::Balance),
        leaf(2, "Lyhytaikainen", {{2800, 2999}}, 6, "Lyhytaikainen velka", Role::Balance),
    };
    return rows;
}

// kBank is also the setting LaskettavaTili and the main money account, kRetained receives each
// closed period's result, and kProfitAccount is the setting VoittoTaseella.
constexpr int kCash = 1900;
constexpr int kBank = 1910;
constexpr int kRetained = 2250;
constexpr int kProfitAccount = 2370;

struct FixedAccount {
    int number;
    const char* name;
    Role role;
};

// The accounts every generated book has, at least one in every leaf of the models.
const FixedAccount Fixed[] = {
    {1000, "Aineettomat oikeudet", Role::Balance},
    {1120, "Rakennukset ja rakennelmat", Role::Balance},
    {1160, "Koneet ja kalusto", Role::Balance},
    {1300, "Osakkeet ja osuudet", Role::Balance},
    {1400, "Aineet ja tarvikkeet", Role::Balance},
    {1700, "Jäsenmaksusaamiset", Role::Balance},
    {1710, "Myyntisaamiset", Role::Balance},
    {1760, "Siirtosaamiset", Role::Balance},
    {1800, "Rahoitusarvopaperit", Role::Balance},
    {kCash, "Käteiskassa", Role::Money},
    {kBank, "Pankkitili", Role::Money},
    {1920, "Säästötili", Role::Money},
    {2060, "Toimintarahasto", Role::Balance},
    {kRetained, "Edellisten tilikausien ylijäämä (alijäämä)", Role::None},
    {kProfitAccount, "Tilikauden ylijäämä (alijäämä)", Role::None},
    {2600, "Lainat rahoituslaitoksilta, pitkäaikaiset", Role::Balance},
    {2870, "Ostovelat", Role::Balance},
    {2910, "Ennakonpidätysvelka", Role::Balance},
    {2920, "Sosiaaliturvamaksuvelka", Role::Balance},
    {2960, "Siirtovelat", Role::Balance},
    {3000, "Kurssimaksut", Role::Income},
    {3100, "Tapahtumien pääsyliput", Role::Income},
    {3500, "Kohdeavustukset", Role::Income},
    {4000, "Kurssien kulut", Role::Expense},
    {4100, "Tapahtumien kulut", Role::Expense},
    {5000, "Palkat", Role::Expense},
    {6100, "Eläkevakuutusmaksut", Role::Expense},
    {6300, "Sosiaaliturvamaksut", Role::Expense},
    {6800, "Suunnitelman mukaiset poistot", Role::Expense},
    {7000, "Toimitilan vuokra", Role::Expense},
    {7500, "Toimistotarvikkeet", Role::Expense},
    {7730, "Pankkikulut", Role::Expense},
    {8000, "Jäsenmaksut", Role::Income},
    {8100, "Lahjoitukset", Role::Income},
    {8500, "Myyjäisten ja arpajaisten kulut", Role::Expense},
    {9000, "Korkotuotot", Role::Income},
    {9300, "Korkokulut", Role::Expense},
    {9500, "Kunnan toiminta-avustus", Role::Income},
    {9900, "Tuloverot", Role::None},
    {9990, "Tilikauden ylijäämä (alijäämä), tuloslaskelma", Role::None},
};
// Ties the 40 fixed accounts to the minimum size that makeChart enforces.
static_assert(std::size(Fixed) == std::size_t(kMinAccounts));

// id stays 0 until makeChart numbers the whole chart.
struct Account {
    QString name;
    Role role;
    qint64 id = 0;
};

// True when number lies within any of the row's inclusive ranges.
bool covers(const RowDef& row, int number) {
    return std::any_of(row.ranges.begin(), row.ranges.end(),
                       [number](const Range& r) { return r.low <= number && number <= r.high; });
}

// The chart by account number: the fixed accounts, and the rest shared out to the leaves by their
// weights, on free round numbers of each leaf's ranges (tens first, then fives, then any).
std::map<int, Account> makeChart(int size) {
    if (size < kMinAccounts) {
        throw std::invalid_argument("a generated book has at least " + std::to_string(kMinAccounts) +
                                    " accounts");
    }
    // The fixed accounts go in first, so the shared-out numbers below skip the numbers they
    // already hold.
    std::map<int, Account> chart;
    for (const FixedAccount& a : Fixed) {
        chart[a.number] = {QString::fromUtf8(a.name), a.role};
    }
    std::vector<const RowDef*> leaves;
    int totalWeight = 0;
    // Only leaves with a positive weight take extra accounts; groups, formulas and the weight-0
    // leaves are left out.
    for (const auto* model : {&incomeModel(), &balanceModel()}) {
        for (const RowDef& row : *model) {
            if (row.weight > 0) {
                leaves.push_back(&row);
                totalWeight += row.weight;
            }
        }
    }
    const int extra = size - kMinAccounts;
    std::vector<int> share(leaves.size(), 0);
    // Each round hands one account to the leaf whose ideal share most exceeds what it already has.
    // For example, with 200 accounts there are 160 extra; "Muut kulut" aims at 160*30/102, about
    // 47.1, so it ends with 47 or 48. The shares always add up to extra.
    for (int given = 0; given < extra; ++given) {
        // The next account to the leaf furthest below its share.
        std::size_t best = 0;
        double bestGap = -1e300;
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            const double gap = double(extra) * leaves[i]->weight / totalWeight - share[i];
            // The comparison is strict, so a tie goes to the earlier leaf, first in the income
            // model and then in the balance model.
            if (gap > bestGap) {
                bestGap = gap;
                best = i;
            }
        }
        ++share[best];
    }
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        int left = share[i];
        // Tens are tried across all of a leaf's ranges before fives, and fives before ones. n
        // starts at the range's low end rounded up to the step; for example, 6800–6999 first takes
        // 6810, 6820 and so on, because 6800 is fixed.
        for (int step : {10, 5, 1}) {
            for (const Range& r : leaves[i]->ranges) {
                for (int n = (r.low + step - 1) / step * step; n <= r.high && left > 0; n += step) {
                    if (!chart.count(n)) {
                        chart[n] = {leaves[i]->stem + QStringLiteral(" %1").arg(n), leaves[i]->role};
                        --left;
                    }
                }
            }
        }
        // Thrown only when every free number in the leaf's ranges is taken before its share is
        // placed.
        if (left > 0) {
            throw std::invalid_argument("too many accounts for the chart's number ranges");
        }
    }
    // Ids run from 1 in account-number order because the map is ordered, so account 1000 gets id
    // 1.
    qint64 id = 0;
    for (auto& [number, account] : chart) {
        account.id = ++id;
    }
    return chart;
}

// tlID is written explicitly so that the ids used in the model lists and the settings match the
// stored rows.
void writeChart(sqlite3* db, const std::map<int, Account>& chart) {
    Stmt account(db, "INSERT INTO tl (tlID, tlNumero, tlNimi, tlKuvaus, tlAlkusaldo, tlLoppusaldo) "
                     "VALUES (?, ?, ?, ?, 0, 0)");
    for (const auto& [number, a] : chart) {
        sqlite3_bind_int64(account.s, 1, a.id);
        sqlite3_bind_int64(account.s, 2, number);
        bindText(account.s, 3, a.name);
        bindText(account.s, 4, QStringLiteral("Kuvaus tilille %1").arg(number));
        account.run();
    }
}

// The accounts of a leaf as the model stores them ("12,15,"), in pieces that fit the column.
std::vector<QString> accountLists(const RowDef& row, const std::map<int, Account>& chart) {
    std::vector<QString> lists(1);
    for (const auto& [number, account] : chart) {
        if (!covers(row, number)) {
            continue;
        }
        const QString id = QString::number(account.id) + QLatin1Char(',');
        if (lists.back().size() + id.size() > 255) {
            lists.emplace_back();
        }
        lists.back() += id;
    }
    return lists;
}

// Writes one model's rows with parent links and order numbers. parents holds the row id at each
// depth, and orders counts the children of each parent from 1. top maps depth-0 texts to ids for
// later formulas. side applies to every row until the next depth-0 balance row changes it.
void writeModel(sqlite3* db, Stmt& insert, qint64 modelId, const std::vector<RowDef>& rows,
                const std::map<int, Account>& chart, bool balance) {
    std::vector<qint64> parents;   // the row id at each depth above the current row
    std::map<qint64, int> orders;  // the last group order given under each parent
    std::map<QString, qint64> top; // top-level rows by text, for formulas
    QString side = QStringLiteral("K");
    // Binds the same side to both mrSaldoPuoli and mrviTyyppi, and returns the new rowid so the
    // caller can use it as a parent.
    auto add = [&](qint64 parent, const QString& text, const QString& accounts, const QString& kaava,
                   bool isTurnover, bool isEquation, bool isProfit) {
        sqlite3_bind_int64(insert.s, 1, modelId);
        sqlite3_bind_int64(insert.s, 2, parent);
        // The map starts each parent's count at 0, so its first child gets order 1.
        sqlite3_bind_int64(insert.s, 3, ++orders[parent]);
        bindText(insert.s, 4, text);
        bindText(insert.s, 5, side);
        bindText(insert.s, 6, side);
        bindText(insert.s, 7, accounts);
        bindText(insert.s, 8, kaava);
        sqlite3_bind_int(insert.s, 9, isTurnover);
        sqlite3_bind_int(insert.s, 10, isEquation);
        sqlite3_bind_int(insert.s, 11, isProfit);
        insert.run();
        return sqlite3_last_insert_rowid(db);
    };
    for (const RowDef& row : rows) {
        // Cutting the list to the row's depth drops deeper rows, so back() is the last row one
        // level up; a depth-0 row gets parent 0.
        parents.resize(std::size_t(row.depth));
        const qint64 parent = parents.empty() ? 0 : parents.back();
        // Only depth-0 rows of the balance model change the side; the income model keeps "K"
        // throughout.
        if (row.depth == 0 && balance) {
            side = row.text == QStringLiteral("Vastaavaa") ? QStringLiteral("D") : QStringLiteral("K");
        }
        qint64 id = 0;
        // If the terms had ids 1 and 7, the formula would become "+1,+7,".
        if (!row.terms.empty()) {
            QString kaava;
            for (const QString& term : row.terms) {
                kaava += QStringLiteral("+%1,").arg(top.at(term));
            }
            id = add(parent, row.text, QStringLiteral(" "), kaava, false, true, false);
        } else if (row.ranges.empty()) {
            id = add(parent, row.text, QStringLiteral(" "), QString(), row.turnover, false, false);
        } else {
            const std::vector<QString> lists = accountLists(row, chart);
            // When the leaf's accounts fit in one list, the leaf is a single row. Otherwise the
            // leaf becomes a group, and its parts "Text (1)", "Text (2)" and so on become its
            // children.
            if (lists.size() == 1) {
                id = add(parent, row.text, lists.front(), QString(), row.turnover, false, row.profit);
            } else {
                // More accounts than one row holds: a group of numbered parts.
                id = add(parent, row.text, QStringLiteral(" "), QString(), row.turnover, false, false);
                for (std::size_t part = 0; part < lists.size(); ++part) {
                    add(id, QStringLiteral("%1 (%2)").arg(row.text).arg(part + 1), lists[part], QString(),
                        false, false, false);
                }
            }
        }
        // Only depth-0 rows can be formula terms, so the depth-1 "Tuotot" rows never overwrite an
        // entry here.
        if (row.depth == 0) {
            top[row.text] = id;
        }
        // This row becomes the parent of the deeper rows that follow it.
        parents.push_back(id);
    }
}

// Model 1 is the income statement and model 2 the balance sheet, with maTulosMaID pointing to
// model 1. Every row gets mrtlID 0.
void writeModels(sqlite3* db, const std::map<int, Account>& chart) {
    exec(db, "INSERT INTO ma (maID, maNimi, maTyyppi, maSuojattu, maTulosMaID) VALUES "
             "(1, 'Tuloslaskelma', 1, 0, 0), (2, 'Tase', 2, 0, 1)");
    Stmt insert(db, "INSERT INTO mr (mrmaID, mrBelongsToGroup, mrGroupOrder, mrtlID, mrTeksti, mrSaldoPuoli, "
                    "mrviTyyppi, mrTilit, mrKaava, mrIsLiikevaihto, mrIsEquation, mrIsVoitto) "
                    "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)");
    writeModel(db, insert, 1, incomeModel(), chart, false);
    writeModel(db, insert, 2, balanceModel(), chart, true);
}

// The period dates match the years that generateBook passes to writePeriod, and the two account
// settings store chart ids, not account numbers.
void writeSettings(sqlite3* db, const std::map<int, Account>& chart) {
    Stmt setting(db, "INSERT INTO Settings (setSection, setKey, setString) VALUES ('KONTAVA', ?, ?)");
    const std::pair<const char*, QString> values[] = {
        {"Yhdistys", QStringLiteral("Suuri Yhdistys ry")},
        {"TilikausiAlku", QStringLiteral("1.1.2024")},
        {"TilikausiLoppu", QStringLiteral("31.12.2024")},
        {"EdTilikausiAlku", QStringLiteral("1.1.2023")},
        {"EdTilikausiLoppu", QStringLiteral("31.12.2023")},
        {"LaskettavaTili", QString::number(chart.at(kBank).id)},
        {"VoittoTaseella", QString::number(chart.at(kProfitAccount).id)},
    };
    for (const auto& [key, value] : values) {
        bindText(setting.s, 1, QString::fromLatin1(key));
        bindText(setting.s, 2, value);
        setting.run();
    }
}

// ---------------------------------------------------------------------------------------------
// Vouchers.

struct PeriodSql {
    // The statements' placeholders follow the orders given in these comments, which Ledger::add
    // binds in turn.
    const char* voucher; // number, date, description, opening flag
    const char* entry;   // voucher, account, side, amount, description, opening flag
};

// The current period goes to "to" and vi; PreviousSql writes the same columns to toE and viE.
const PeriodSql CurrentSql = {
    "INSERT INTO \"to\" (toNumero, toPvm, toSelite, toAvaustosite) VALUES (?, ?, ?, ?)",
    "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES (?, ?, ?, ?, ?, ?)"};
const PeriodSql PreviousSql = {
    "INSERT INTO toE (toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (?, ?, ?, ?)",
    "INSERT INTO viE (viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES (?, ?, ?, ?, "
    "?, ?)"};

// cents is never negative; debit chooses the side.
struct Entry {
    int number;
    bool debit;
    qint64 cents;
};

// Writes one period's vouchers through its two statements and keeps a balance per account number,
// in cents with debit positive. It holds chart by reference, so the chart has to outlive it.
class Ledger {
public:
    Ledger(sqlite3* db, const PeriodSql& sql, const std::map<int, Account>& chart)
        : db_(db), voucher_(db, sql.voucher), entry_(db, sql.entry), chart_(chart) {}

    qint64 entries() const { return entries_; }
    const std::map<int, qint64>& balances() const { return balances_; } // debit positive

    // Writes the voucher row first, then its entries against last_insert_rowid. chart_.at throws
    // for a number that is not in the chart.
    void add(int number, const QDate& date, const QString& text, const std::vector<Entry>& entries,
             bool opening) {
        sqlite3_bind_int64(voucher_.s, 1, number);
        bindText(voucher_.s, 2, date.toString(QStringLiteral("yyyy-MM-dd")));
        bindText(voucher_.s, 3, text);
        sqlite3_bind_int(voucher_.s, 4, opening);
        voucher_.run();
        const qint64 voucherId = sqlite3_last_insert_rowid(db_);
        int n = 0;
        for (const Entry& e : entries) {
            sqlite3_bind_int64(entry_.s, 1, voucherId);
            sqlite3_bind_int64(entry_.s, 2, chart_.at(e.number).id);
            bindText(entry_.s, 3, e.debit ? QStringLiteral("D") : QStringLiteral("K"));
            bindAmount(entry_.s, 4, e.cents);
            // Entries are numbered from 1 within each voucher, so the third entry of voucher 5
            // gets "Vienti 5/3".
            bindText(entry_.s, 5, QStringLiteral("Vienti %1/%2 Åbo–Öljy").arg(number).arg(++n));
            sqlite3_bind_int(entry_.s, 6, opening);
            entry_.run();
            // The running balance that writePeriod reads for the cash box and that closingBalances
            // closes.
            balances_[e.number] += e.debit ? e.cents : -e.cents;
            ++entries_;
        }
    }

private:
    sqlite3* db_;
    Stmt voucher_;
    Stmt entry_;
    const std::map<int, Account>& chart_;
    std::map<int, qint64> balances_;
    qint64 entries_ = 0;
};

// Groups account numbers by role once, so that pick can draw uniformly among one role's accounts.
// at throws if no account has the role.
class AccountPicker {
public:
    AccountPicker(const std::map<int, Account>& chart, QRandomGenerator& random) : random_(random) {
        for (const auto& [number, account] : chart) {
            byRole_[account.role].push_back(number);
        }
    }
    int pick(Role role) {
        const std::vector<int>& list = byRole_.at(role);
        return list[random_.bounded(int(list.size()))];
    }
    // Money comes in on the bank account, some into the cash box.
    int received() { return random_.bounded(100) < 90 ? kBank : kCash; }

private:
    // A reference to the same generator that writePeriod draws from, so all draws come from one
    // seeded sequence.
    QRandomGenerator& random_;
    std::map<Role, std::vector<int>> byRole_;
};

// One period: the opening voucher, then vouchers spread evenly over the year, each either money
// received for income, a bill paid from the bank, the cash box taken to the bank, or a move
// between the bank and another balance-sheet account.
void writePeriod(Ledger& ledger, int year, int vouchers, const std::vector<Entry>& opening,
                 AccountPicker& accounts, QRandomGenerator& random) {
    // Voucher 1 is always the opening voucher on the first of January.
    const QDate start(year, 1, 1);
    ledger.add(1, start, QStringLiteral("Tilinavausviennit"), opening, true);
    // 365 or 366 days.
    const qint64 days = start.daysTo(QDate(year + 1, 1, 1));
    for (int v = 2; v <= vouchers; ++v) {
        // Integer division spreads the vouchers evenly. With 40000 vouchers, voucher 2 falls on
        // day 0 (1 January) and voucher 40000 on day 364 (31 December).
        const QDate date = start.addDays(qint64(v - 1) * days / vouchers);
        // Odd vouchers split the counter side into two entries.
        const bool three = v % 2 == 1;
        // Values 0–44 are income, 45–86 a paid bill, and 87–93 a cash deposit when the box holds
        // at least 200 cents; the rest, and those deposits when there is too little cash, are
        // transfers.
        const int kind = int(random.bounded(100));
        // Income a little above the expenses, as in an association that keeps its reserves.
        qint64 total = 100 + random.bounded(kind < 45 ? 500000 : 520000);
        int one = kBank;
        Role other = Role::Balance;
        bool oneIsDebit = true;
        bool deposit = false;
        QString text;
        const auto cash = ledger.balances().find(kCash);
        // The cash box's running balance so far, or 0 before any cash entry.
        const qint64 inCash = cash == ledger.balances().end() ? 0 : cash->second;
        if (kind < 45) {
            one = accounts.received();
            other = Role::Income;
            text = QStringLiteral("Tosite %1: jäsenmaksuja ja tuottoja").arg(v);
        } else if (kind < 87) {
            other = Role::Expense;
            oneIsDebit = false;
            text = QStringLiteral("Tosite %1: lasku, vuokra tai palkkio").arg(v);
        } else if (kind < 94 && inCash >= 200) {
            total = std::min(total, inCash);
            deposit = true;
            text = QStringLiteral("Tosite %1: käteiskassan tilitys pankkiin").arg(v);
        } else {
            // A transfer puts the bank on a random side against a balance-sheet account.
            oneIsDebit = random.bounded(2) == 0;
            text = QStringLiteral("Tosite %1: siirto, saaminen tai velka").arg(v);
        }
        // The counter entries add up to total, so every voucher balances. For example, 12345
        // splits into 6172 and 6173.
        const qint64 half = three ? total / 2 : total;
        // Each call draws again, so the two counter entries of a three-entry voucher may land on
        // different accounts; for a deposit both go to the cash box.
        auto counterAccount = [&] { return deposit ? kCash : accounts.pick(other); };
        std::vector<Entry> entries = {{one, oneIsDebit, total}, {counterAccount(), !oneIsDebit, half}};
        if (three) {
            entries.push_back({counterAccount(), !oneIsDebit, total - half});
        }
        ledger.add(v, date, text, entries, false);
    }
}

// The opening entries of the next period: every balance-sheet account's closing balance, with the
// period's result moved to the retained surplus.
std::vector<Entry> closingBalances(const std::map<int, qint64>& balances) {
    std::map<int, qint64> closing;
    qint64 result = 0;
    for (const auto& [number, saldo] : balances) {
        if (number < 3000) {
            closing[number] += saldo;
        } else {
            result += saldo;
        }
    }
    closing[kRetained] += result;
    std::vector<Entry> entries;
    for (const auto& [number, saldo] : closing) {
        // Zero balances are left out, and the sign picks the side: -1500 becomes a credit of 1500.
        if (saldo != 0) {
            entries.push_back({number, saldo > 0, saldo > 0 ? saldo : -saldo});
        }
    }
    return entries;
}

} // namespace

// The path and both sizes are checked before the file is opened, so a bad argument leaves no file
// behind.
qint64 generateBook(const QString& path, const BookSize& size) {
    if (QFileInfo::exists(path)) {
        throw std::runtime_error("the book exists already: " + path.toStdString());
    }
    const std::map<int, Account> chart = makeChart(size.accounts);
    if (size.vouchers < 1) {
        throw std::invalid_argument("a generated book has at least its opening voucher");
    }
    sqlite3* db = nullptr;
    // A failed open can still leave a handle, which has to be closed.
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + path.toStdString());
    }
    qint64 entries = 0;
    try {
        // synchronous=OFF and the single transaction started here make the bulk inserts fast;
        // COMMIT follows only once everything has been written.
        exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; BEGIN");
        for (const char* ddl : Schema) {
            exec(db, ddl);
        }
        writeChart(db, chart);
        writeModels(db, chart);
        writeSettings(db, chart);
        // A fixed seed, so the same sizes give the same vouchers on every run.
        QRandomGenerator random(20240101);
        AccountPicker accounts(chart, random);
        Ledger previous(db, PreviousSql, chart);
        // The opening voucher of the previous period balances: 51850000 cents of debits against
        // 1000000 + 50850000 of credits.
        writePeriod(previous, 2023, size.vouchers,
                    {{kBank, true, 50000000},
                     {kCash, true, 50000},
                     {1920, true, 1000000},
                     {1160, true, 800000},
                     {2060, false, 1000000},
                     {kRetained, false, 50850000}},
                    accounts, random);
        Ledger current(db, CurrentSql, chart);
        // The current period opens with what the previous period closed with.
        writePeriod(current, 2024, size.vouchers, closingBalances(previous.balances()), accounts, random);
        // Counts only the current period's entries in vi, the opening entries included.
        entries = current.entries();
        exec(db, "COMMIT");
        // The indexes are built after the commit, outside the bulk transaction.
        exec(db,
             "CREATE INDEX kontava_vi_vitoID ON vi (vitoID); CREATE INDEX kontava_vi_vitlID ON vi (vitlID); "
             "CREATE INDEX kontava_to_toPvm ON \"to\" (toPvm); CREATE INDEX kontava_to_toNumero ON \"to\" "
             "(toNumero)");
    } catch (...) {
        // A throw leaves a partial book, so the handle is closed and the file removed before the
        // error goes on.
        sqlite3_close(db);
        QFile::remove(path);
        throw;
    }
    sqlite3_close(db);
    return entries;
}

} // namespace bench
