// The statement engine over a small book whose figures are worked out by hand in each test.
#include "db/database.h"
#include "db/transaction.h"
#include "shell/settings.h"
#include "statement_book.h"
#include "statements/statement_engine.h"
#include "test_book.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace kontava;
using namespace kontava::statements;
using kontava::test::Book;
using kontava::test::eur;
using Row = kontava::test::Book::Row;

namespace {

const QString N = QStringLiteral("<null>");

// The statement tests' book (statement_book.h), its figures worked out by hand in each test.
class Engine : public ::testing::Test, public kontava::test::StatementBook {
protected:
    Period period{QDate(2012, 1, 1), QDate(2012, 12, 31), QDate(2011, 1, 1), QDate(2011, 12, 31)};

    void SetUp() override { addEntries(); }

    std::unique_ptr<StatementEngine> engine(const StatementOptions& options = {}) {
        db_ = book.database();
        auto e = std::make_unique<StatementEngine>(db_, period, voittoTase);
        e->setOptions(options);
        return e;
    }

    std::vector<QStringList> tula() const {
        return book.rows(QStringLiteral(
            "SELECT tulaTyyppi, tulaTeksti, tulaMerkki, tulamrID, tulaIsGroupRow, tulaToteutunutKuluva, "
            "tulaToteutunutEdellinen, tulaToteutunutKuluvaAlusta, tulaToteutunutEdellinenAlusta, "
            "tulaMuutosAlusta, "
            "tulaProsLvastaKuluva, tulaProsLvastaKuluvaAlusta, tulaProsMuutos, tulaProsMuutosAlusta "
            "FROM tula ORDER BY tulaID"));
    }
    // Text, K, E, KA, EA.
    std::vector<QStringList> tulaAmounts() const {
        return book.rows(QStringLiteral("SELECT tulaTeksti, tulaToteutunutKuluva, tulaToteutunutEdellinen, "
                                        "tulaToteutunutKuluvaAlusta, tulaToteutunutEdellinenAlusta FROM tula "
                                        "ORDER BY tulaID"));
    }
    std::vector<QStringList> taseRows() const {
        return book.rows(QStringLiteral(
            "SELECT taseTyyppi, taseteksti, taseMerkki, tasemrID, taseIsGroupRow, taseAlkusaldo, taseMuutos, "
            "taseLoppusaldo, taseLoppusaldoEdellinen, taseMuutosEdelliseen, taseMuutosProsEdelliseen, "
            "tasetlID, "
            "taseviTyyppi, tasePrintGroup FROM tase ORDER BY taseID"));
    }
    // Number, date, account, side, amount of the automatic entries of one period.
    std::vector<QStringList> automatic(bool current) const {
        return book.rows(
            current
                ? QStringLiteral("SELECT toNumero, toPvm, vitlID, viTyyppi, viArvo, viSelite FROM vi, to "
                                 "WHERE vitoID = toID AND viAutomaatti = True ORDER BY viID")
                : QStringLiteral("SELECT toENumero, toEPvm, viEtlID, viETyyppi, viEArvo, viESelite FROM "
                                 "viE, toE WHERE viEtoID = toEID AND viEAutomaatti = True ORDER BY viEID"));
    }
    QString id(qint32 v) const { return QString::number(v); }
    // A sale of 100 in cash on 15.9.2010, before the previous year.
    void addEarlierPreviousSale() {
        const qint32 v = book.addPreviousVoucher(3, QDate(2010, 9, 15));
        book.addPreviousEntryTo(v, kassa, "D", "100");
        book.addPreviousEntryTo(v, myynti, "K", "100");
    }
    // The two automatic entries of one profit voucher, as automatic() gives them.
    std::vector<QStringList> booked(const QString& date, const char* side, const char* amount) const;

    db::Database db_;
};

// Texts as Book::rows gives them: Booleans "True"/"False", per cents as the engine forms them.
QStringList L(std::initializer_list<QString> values) {
    QStringList list;
    for (const QString& v : values) {
        list << (v == QLatin1String("1b")   ? QStringLiteral("True")
                 : v == QLatin1String("0b") ? QStringLiteral("False")
                                            : v);
    }
    return list;
}

std::vector<QStringList> Engine::booked(const QString& date, const char* side, const char* amount) const {
    std::vector<QStringList> entries;
    for (const qint32 account : {ylijaama, voittoTase}) {
        entries.push_back(L({"-2", date, id(account), QString::fromUtf8(side), QString::fromUtf8(amount),
                             "Automaattikirjaukset"}));
    }
    return entries;
}

// Two vouchers' entries, a's first.
std::vector<QStringList> both(std::vector<QStringList> a, const std::vector<QStringList>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QString pct(double numerator, double divisor) {
    return db::Value(numerator / divisor * 100.0).toString();
}

} // namespace

// ---- Income statement ----

TEST_F(Engine, IncomeStatementEveryColumnByHand) {
    auto e = engine();
    const Outcome out = e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(out.ok) << out.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(out.messages.isEmpty());
    // Turnover 1000 (range) and 1000 (from start); previous year: sales 800, purchases 400.
    // Profit booked before the build: 1000 + 50 - 300 - 200 = 550, previous year 800 - 400 = 400.
    const std::vector<QStringList> expected = {
        L({"0", "Varsinainen toiminta", N, id(toiminta), "1b", N, N, N, N, N, N, N, N, N}),
        L({"1", "Myynti", N, N, "0b", "1000", "800", "1000", "800", "200", "100", "100", "25", "25"}),
        L({"1", "Muut tuotot", N, N, "0b", "50", "0", "50", "0", "50", "5", "5", N, N}),
        L({"1", "Kulut", N, id(kulut), "1b", N, N, N, N, N, N, N, N, N}),
        L({"2", "Ostot", N, N, "0b", "-300", "-400", "-300", "-400", "100", "-30", "-30", "-25", "-25"}),
        L({"2", "Vuokrat", N, N, "0b", "-200", "0", "-200", "0", "-200", "-20", "-20", N, N}),
        L({"1", "Kulut", "**", N, "1b", "-500", "-400", "-500", "-400", "-100", "-50", "-50", "25", "25"}),
        L({N, N, N, N, "1b", N, N, N, N, N, N, N, N, N}),
        L({"0", "Varsinainen toiminta", "**", N, "1b", "550", "400", "550", "400", "150", pct(550, 1000),
           pct(550, 1000), "37.5", "37.5"}),
        L({N, N, N, N, "1b", N, N, N, N, N, N, N, N, N}),
        L({"7", "Tilikauden tulos", "**", N, "1b", "550", "400", "550", "400", "150", pct(550, 1000),
           pct(550, 1000), "37.5", "37.5"}),
        L({N, N, N, N, "0b", N, N, N, N, N, N, N, N, N}),
        L({"0", "Ylijäämä", "**", N, "1b", "550", "400", "550", "400", "150", pct(550, 1000), pct(550, 1000),
           "37.5", "37.5"}),
    };
    EXPECT_EQ(tula(), expected);
    EXPECT_EQ(automatic(true),
              (std::vector<QStringList>{
                  L({"-2", "2012-12-31", id(ylijaama), "K", "550", "Automaattikirjaukset"}),
                  L({"-2", "2012-12-31", id(voittoTase), "K", "550", "Automaattikirjaukset"})}));
    EXPECT_EQ(automatic(false),
              (std::vector<QStringList>{
                  L({"-2", "2011-12-31", id(ylijaama), "K", "400", "Automaattikirjaukset"}),
                  L({"-2", "2011-12-31", id(voittoTase), "K", "400", "Automaattikirjaukset"})}));
    EXPECT_EQ(e->profitSums().current, db::Currency::fromUnits(550));
}

TEST_F(Engine, ItemisingUsedAccountsOnlyAndEmptyListAccountLine) {
    book.database().Execute(QStringLiteral("UPDATE mr SET mrTilit = ? WHERE mrID = ?"),
                            {Book::ids({ostot, saamiset}), rOstot});
    book.database().Execute(QStringLiteral("UPDATE mr SET mrTilit = ' ' WHERE mrID = ?"),
                            db::Params{rVuokrat});
    auto e = engine({.perAccount = true, .usedAccountsOnly = true});
    ASSERT_TRUE(e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31), false).ok);
    const auto rows = tulaAmounts();
    // Ostot: heading, "4000 Ostot" (Saamiset has nothing and is left out), sum, blank; Vuokrat,
    // whose list is empty: heading, no account line (account -1 has nothing), sum of zeros, blank.
    const std::vector<QStringList> kulutPart = {
        L({"Kulut", N, N, N, N}),
        L({"Ostot", N, N, N, N}),
        L({"4000 Ostot", "-300", "-400", "-300", "-400"}),
        L({"Ostot", "-300", "-400", "-300", "-400"}),
        L({N, N, N, N, N}),
        L({"Vuokrat", N, N, N, N}),
        L({"Vuokrat", "0", "0", "0", "0"}),
        L({N, N, N, N, N}),
        L({"Kulut", "-300", "-400", "-300", "-400"}),
    };
    const auto first = std::find(rows.begin(), rows.end(), L({"Kulut", N, N, N, N}));
    ASSERT_NE(first, rows.end());
    EXPECT_EQ(std::vector<QStringList>(first, first + kulutPart.size()), kulutPart);

    auto all = engine({.perAccount = true});
    ASSERT_TRUE(all->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31), false).ok);
    EXPECT_EQ(book.count(QStringLiteral("tula"), QStringLiteral("tulaTeksti = '1500 Saamiset'")), 1);
    EXPECT_EQ(
        book.count(QStringLiteral("tula"), QStringLiteral("tulaTeksti = '' AND tulaToteutunutKuluva = 0")), 1)
        << "the empty list gives one account line with an empty label";
}

TEST_F(Engine, RangeAfterPeriodStartBooksTheEarlierPartSeparatelyInBothPeriods) {
    auto e = engine();
    ASSERT_TRUE(e->RunIncomeStatement(tulos, QDate(2012, 3, 1), QDate(2012, 12, 31)).ok);
    // Range 1.3.-31.12.2012: 50 - 300 - 200 = -450; from the start 550; the part before: 1000.
    // A year back, 1.3.-31.12.2011: -400; from the start 400; before: 800.
    EXPECT_EQ(automatic(true),
              (std::vector<QStringList>{
                  L({"-2", "2012-12-31", id(ylijaama), "D", "450", "Automaattikirjaukset"}),
                  L({"-2", "2012-12-31", id(voittoTase), "D", "450", "Automaattikirjaukset"}),
                  L({"-2", "2012-02-29", id(ylijaama), "K", "1000", "Automaattikirjaukset"}),
                  L({"-2", "2012-02-29", id(voittoTase), "K", "1000", "Automaattikirjaukset"})}));
    EXPECT_EQ(automatic(false),
              (std::vector<QStringList>{
                  L({"-2", "2011-12-31", id(ylijaama), "D", "400", "Automaattikirjaukset"}),
                  L({"-2", "2011-12-31", id(voittoTase), "D", "400", "Automaattikirjaukset"}),
                  L({"-2", "2011-02-28", id(ylijaama), "K", "800", "Automaattikirjaukset"}),
                  L({"-2", "2011-02-28", id(voittoTase), "K", "800", "Automaattikirjaukset"})}));
    // The profit line shows the range (-450) and from the start (-450 + 1000 = 550).
    const auto rows = tulaAmounts();
    EXPECT_EQ(rows.back(), L({"Ylijäämä", "-450", "-400", "550", "400"}));
    EXPECT_EQ(rows[1], L({"Myynti", "0", "0", "1000", "800"}));
}

TEST_F(Engine, FormulaTermsAreFoundByRowNotByCaption) {
    // A second group captioned "Kulut" at the top level with other amounts: the formula names the
    // first one by its key and must not take the other one's sums.
    const qint32 toinen = book.addRow(tulos, QStringLiteral("Kulut"), {.order = 4});
    book.addRow(tulos, QStringLiteral("Muut kulut"),
                {.parent = toinen, .order = 1, .accounts = Book::ids({myynti})});
    const qint32 f = book.addRow(
        tulos, QStringLiteral("Kulut yhteensä"),
        {.order = 5, .formula = QStringLiteral("+%1,+%2,").arg(kulut).arg(toinen), .equation = true});
    Q_UNUSED(f);
    auto e = engine();
    ASSERT_TRUE(e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31), false).ok);
    const auto rows = tulaAmounts();
    // kulut (-500, -400) plus the second group (sales on a credit row: 1000, 800).
    EXPECT_EQ(rows.back(), L({"Kulut yhteensä", "500", "400", "500", "400"}));
}

// "In an income statement a term for another model's profit row gets the empty text, since no
// model row has a negative id"; "A term for another model's profit row (the id part is a negative
// model id) has no model row, so its text is empty and it adds nothing". A term that finds no row
// "adds nothing, without notice".
TEST_F(Engine, AnIncomeTermForAModelsProfitAddsNothingAndNothingIsTold) {
    // A second income model whose profit row carries the sales (1000, a year back 800), and whose
    // own formula row names the first model's profit.
    const qint32 toinen = book.addModel(QStringLiteral("Toinen"), 1);
    book.addRow(toinen, QStringLiteral("Myynnin tulos"),
                {.order = 1, .accounts = Book::ids({myynti}), .turnover = true, .profit = true});
    const qint32 muualta =
        book.addRow(toinen, QStringLiteral("Tulos muualta"),
                    {.order = 2, .formula = QStringLiteral("+-%1,").arg(tulos), .equation = true});
    // The first model's "Tilikauden tulos" adds its group "Varsinainen toiminta": 1000 + 50 - 300 -
    // 200 in the range and from the start, 800 - 400 a year back; a term after it adds nothing.
    const QStringList toiminnanTulos = L({"Tilikauden tulos", "550", "400", "550", "400"});
    const QString terms[] = {
        QStringLiteral("+-%1,").arg(toinen), QStringLiteral("--%1,").arg(toinen),
        QStringLiteral("+-%1,").arg(tulos),  // its own model
        QStringLiteral("+-88888,"),          // no such model
        QStringLiteral("+99999,"),           // no such row
        QStringLiteral("+%1,").arg(muualta), // a row of another model
    };
    for (const QString& term : terms) {
        SCOPED_TRACE(term.toStdString());
        book.database().Execute(QStringLiteral("UPDATE mr SET mrKaava = ? WHERE mrID = ?"),
                                {QStringLiteral("+%1,").arg(toiminta) + term, rTulos});
        auto e = engine();
        const Outcome out = e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31), false);
        ASSERT_TRUE(out.ok);
        EXPECT_TRUE(out.messages.isEmpty()) << out.messages.join(QLatin1Char('|')).toStdString();
        const auto rows = tulaAmounts();
        EXPECT_NE(std::find(rows.begin(), rows.end(), toiminnanTulos), rows.end());
    }
    auto e = engine();
    const Outcome out = e->RunIncomeStatement(toinen, QDate(2012, 1, 1), QDate(2012, 12, 31), false);
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(out.messages.isEmpty()) << out.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tulaAmounts(),
              (std::vector<QStringList>{L({"Myynnin tulos", "1000", "800", "1000", "800"}),
                                        L({N, N, N, N, N}), L({"Tulos muualta", "0", "0", "0", "0"})}));
}

TEST_F(Engine, PruningRemovesEmptyGroupsAndNeverARealLineAfterAPair) {
    // An empty group at the top level; inside a group with amounts, two consecutive empty lines
    // with one caption (which pairing by text takes for a heading and its sum, deleting the line
    // after the "sum" with them) followed by a real line.
    const qint32 tyhja = book.addRow(tulos, QStringLiteral("Tyhjä"), {.order = 4});
    book.addRow(tulos, QStringLiteral("Ei mitään"),
                {.parent = tyhja, .order = 1, .accounts = Book::ids({saamiset})});
    book.addRow(tulos, QStringLiteral("Sama"),
                {.parent = toiminta, .order = 10, .accounts = Book::ids({saamiset})});
    book.addRow(tulos, QStringLiteral("Sama"),
                {.parent = toiminta, .order = 11, .accounts = Book::ids({saamiset})});
    book.addRow(tulos, QStringLiteral("Perässä"),
                {.parent = toiminta, .order = 12, .accounts = Book::ids({muut})});
    auto e = engine({.groupsOnly = true});
    ASSERT_TRUE(e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31), false).ok);
    const std::vector<QStringList> expected = {
        L({"Varsinainen toiminta", N, N, N, N}),
        L({"Myynti", "1000", "800", "1000", "800"}),
        L({"Muut tuotot", "50", "0", "50", "0"}),
        L({"Kulut", N, N, N, N}),
        L({"Ostot", "-300", "-400", "-300", "-400"}),
        L({"Vuokrat", "-200", "0", "-200", "0"}),
        L({"Kulut", "-500", "-400", "-500", "-400"}),
        L({N, N, N, N, N}),
        L({"Perässä", "50", "0", "50", "0"}),
        L({"Varsinainen toiminta", "600", "400", "600", "400"}),
        L({N, N, N, N, N}),
        L({"Tilikauden tulos", "600", "400", "600", "400"}),
    };
    // The profit line without amounts went with its blank row, the empty group with its blank row,
    // and the last separator (after the formula row) is removed by the clean-up.
    EXPECT_EQ(tulaAmounts(), expected);
}

TEST_F(Engine, TiesInRowOrderGoByKey) {
    book.database().Execute(QStringLiteral("UPDATE mr SET mrGroupOrder = 1 WHERE mrBelongsToGroup = ?"),
                            db::Params{toiminta});
    // A second turnover row with a larger key does not count.
    book.database().Execute(QStringLiteral("UPDATE mr SET mrIsLiikevaihto = True WHERE mrID = ?"),
                            db::Params{rMuut});
    auto e = engine();
    ASSERT_TRUE(e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31), false).ok);
    const auto rows =
        book.rows(QStringLiteral("SELECT tulaTeksti, tulaProsLvastaKuluva FROM tula ORDER BY tulaID"));
    EXPECT_EQ(rows[1], L({"Myynti", "100"}));
    EXPECT_EQ(rows[2], L({"Muut tuotot", "5"}));
    EXPECT_EQ(rows[3][0], QStringLiteral("Kulut"));
}

TEST_F(Engine, PeriodAcrossNewYearEndingOnLastOfFebruaryKeepsLeapDayOfThePreviousPeriod) {
    period = {QDate(2024, 3, 1), QDate(2025, 2, 28), QDate(2023, 3, 1), QDate(2024, 2, 29)};
    const qint32 v = book.addVoucher(10, QDate(2025, 2, 28));
    book.addEntry(v, myynti, "K", "70");
    const qint32 w = book.addVoucher(11, QDate(2024, 12, 31));
    book.addEntry(w, myynti, "K", "30");
    const qint32 p = book.addPreviousVoucher(10, QDate(2024, 2, 29));
    book.addPreviousEntryTo(p, myynti, "K", "5");
    const qint32 q = book.addPreviousVoucher(11, QDate(2024, 1, 2));
    book.addPreviousEntryTo(q, myynti, "K", "2");
    auto e = engine();
    ASSERT_TRUE(e->RunIncomeStatement(tulos, QDate(2025, 1, 1), QDate(2025, 2, 28), false).ok);
    // Range 1.1.-28.2.2025: 70; from 1.3.2024: 100. A year back 1.1.-29.2.2024: 5 + 2; from
    // 1.3.2023: the same (the 2011 entries lie outside).
    EXPECT_EQ(tulaAmounts()[1], L({"Myynti", "70", "7", "100", "7"}));
}

// Cause: a range's start mapped one year back as an end does, so a range from 28.2.2025 compared
// from 29.2.2024 and left 28.2.2024 out, and the booking's earlier part ran to 28.2.2024.
TEST_F(Engine, ARangeFromTheLastDayOfFebruaryComparesFromTheSameDayAYearBack) {
    period = {QDate(2025, 1, 1), QDate(2025, 12, 31), QDate(2024, 1, 1), QDate(2024, 12, 31)};
    const qint32 v = book.addVoucher(10, QDate(2025, 2, 28));
    book.addEntry(v, myynti, "K", "70");
    const qint32 w = book.addVoucher(11, QDate(2025, 2, 27));
    book.addEntry(w, myynti, "K", "30");
    const struct {
        QDate date;
        const char* amount;
    } previous[] = {{QDate(2024, 2, 27), "1"},
                    {QDate(2024, 2, 28), "5"},
                    {QDate(2024, 2, 29), "7"},
                    {QDate(2024, 3, 1), "20"}};
    for (const auto& p : previous) {
        const qint32 k = book.addPreviousVoucher(20, p.date);
        book.addPreviousEntryTo(k, myynti, "K", QString::fromLatin1(p.amount));
    }
    auto e = engine();
    ASSERT_TRUE(e->RunIncomeStatement(tulos, QDate(2025, 2, 28), QDate(2025, 2, 28)).ok);
    // A year back 28.2.-29.2.2024: 5 + 7; from 1.1.2024: 1 + 5 + 7.
    EXPECT_EQ(tulaAmounts()[1], L({"Myynti", "70", "12", "100", "13"}));
    // The earlier part of the previous year ends the day before the range one year back.
    EXPECT_EQ(automatic(false),
              (std::vector<QStringList>{
                  L({"-2", "2024-02-29", id(ylijaama), "K", "12", "Automaattikirjaukset"}),
                  L({"-2", "2024-02-29", id(voittoTase), "K", "12", "Automaattikirjaukset"}),
                  L({"-2", "2024-02-27", id(ylijaama), "K", "1", "Automaattikirjaukset"}),
                  L({"-2", "2024-02-27", id(voittoTase), "K", "1", "Automaattikirjaukset"})}));
}

// "One year back is the same day and month in the year before (29 February becomes 28
// February)"; "A range that starts on 29 February gives a previous-year range that starts on 28
// February"; the booking's "One year earlier means the same day and month one year back; 29
// February becomes 28 February", its previous-period voucher "dated the day before (start one year
// earlier)". A range's end of 28 February after a leap year still compares up to 29 February, so
// that a fiscal year 1.3.-28.2. is compared with the whole previous one and its closing balance.
TEST_F(Engine, OneYearBackFromTheLastDaysOfFebruaryInTheStatementsAndTheBooking) {
    // Sales in cash on days around the end of February of four years, each amount its own bit so
    // that every sum tells which days it took.
    const QDate days[] = {QDate(2023, 1, 1),   QDate(2023, 2, 27), QDate(2023, 2, 28),  QDate(2023, 3, 1),
                          QDate(2023, 12, 31), QDate(2024, 1, 1),  QDate(2024, 2, 27),  QDate(2024, 2, 28),
                          QDate(2024, 2, 29),  QDate(2024, 3, 1),  QDate(2024, 12, 31), QDate(2025, 1, 1),
                          QDate(2025, 2, 27),  QDate(2025, 2, 28), QDate(2025, 3, 1)};
    struct Sale {
        QDate date;
        qint64 amount;
    };
    std::vector<Sale> sales;
    for (const QDate& day : days) {
        sales.push_back({day, qint64(1) << sales.size()});
    }
    const auto sum = [&](const QDate& from, const QDate& to) {
        qint64 total = 0;
        for (const Sale& s : sales) {
            total += from <= s.date && s.date <= to ? s.amount : 0;
        }
        return total;
    };
    const struct {
        const char* name;
        Period period;
        QDate start, end;
        QDate startBack, endBack; // the range one year back, as the words above give it
    } cases[] = {
        {"a range from 29 February",
         {QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 1, 1), QDate(2023, 12, 31)},
         QDate(2024, 2, 29),
         QDate(2024, 12, 31),
         QDate(2023, 2, 28),
         QDate(2023, 12, 31)},
        {"a range of 29 February alone",
         {QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 1, 1), QDate(2023, 12, 31)},
         QDate(2024, 2, 29),
         QDate(2024, 2, 29),
         QDate(2023, 2, 28),
         QDate(2023, 2, 28)},
        {"a range from 28 February after a leap year",
         {QDate(2025, 1, 1), QDate(2025, 12, 31), QDate(2024, 1, 1), QDate(2024, 12, 31)},
         QDate(2025, 2, 28),
         QDate(2025, 12, 31),
         QDate(2024, 2, 28),
         QDate(2024, 12, 31)},
        {"a fiscal year ending on 28 February after a leap year",
         {QDate(2024, 3, 1), QDate(2025, 2, 28), QDate(2023, 3, 1), QDate(2024, 2, 29)},
         QDate(2024, 3, 1),
         QDate(2025, 2, 28),
         QDate(2023, 3, 1),
         QDate(2024, 2, 29)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::Database db = book.database();
        db::Transaction undo(db);
        for (const Sale& s : sales) {
            const QString amount = QString::number(s.amount);
            if (c.period.start <= s.date && s.date <= c.period.end) {
                const qint32 v = book.addVoucher(20, s.date);
                book.addEntry(v, kassa, "D", amount);
                book.addEntry(v, myynti, "K", amount);
            } else if (c.period.prevStart <= s.date && s.date <= c.period.prevEnd) {
                const qint32 v = book.addPreviousVoucher(20, s.date);
                book.addPreviousEntryTo(v, kassa, "D", amount);
                book.addPreviousEntryTo(v, myynti, "K", amount);
            }
        }
        period = c.period;
        const qint64 k = sum(c.start, c.end), ka = sum(c.period.start, c.end);
        const qint64 e = sum(c.startBack, c.endBack), ea = sum(c.period.prevStart, c.endBack);
        const QString n = QStringLiteral("%1");
        auto run = engine();
        ASSERT_TRUE(run->RunIncomeStatement(tulos, c.start, c.end).ok);
        EXPECT_EQ(tulaAmounts()[1], L({"Myynti", n.arg(k), n.arg(e), n.arg(ka), n.arg(ea)}));
        // The profit is the sales: the booked vouchers, each on both profit accounts, show on the
        // profit line as the statement's own figures, every sale counted once.
        EXPECT_EQ(tulaAmounts().back(), L({"Ylijäämä", n.arg(k), n.arg(e), n.arg(ka), n.arg(ea)}));
        const auto booked = [&](const QDate& date, qint64 amount) {
            const QString day = date.toString(Qt::ISODate);
            return std::vector<QStringList>{
                L({"-2", day, id(ylijaama), "K", n.arg(amount), "Automaattikirjaukset"}),
                L({"-2", day, id(voittoTase), "K", n.arg(amount), "Automaattikirjaukset"})};
        };
        auto current = booked(c.end, k);
        auto previous = booked(c.endBack, e);
        if (c.start > c.period.start) {
            for (const QStringList& row : booked(c.start.addDays(-1), ka - k)) {
                current.push_back(row);
            }
            for (const QStringList& row : booked(c.startBack.addDays(-1), ea - e)) {
                previous.push_back(row);
            }
        }
        EXPECT_EQ(automatic(true), current);
        EXPECT_EQ(automatic(false), previous);
        // The balance sheet's previous closing balance runs to the range's end one year back.
        ASSERT_TRUE(run->RunBalanceSheet(tase, c.start, c.end).ok);
        EXPECT_EQ(
            book.rows(QStringLiteral("SELECT taseLoppusaldoEdellinen FROM tase WHERE taseteksti = 'Kassa'")),
            (std::vector<QStringList>{{n.arg(sum(c.period.prevStart, c.endBack))}}));
        undo.rollback();
    }
}

TEST_F(Engine, LowerCaseSideCountsAsCredit) {
    const qint32 v = book.addVoucher(10, QDate(2012, 5, 5));
    book.addEntry(v, myynti, "d", "10");
    auto e = engine();
    ASSERT_TRUE(e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31), false).ok);
    EXPECT_EQ(tulaAmounts()[1], L({"Myynti", "1010", "800", "1010", "800"}));
}

// ---- Balance sheet ----

TEST_F(Engine, BalanceSheetWithProfitBookingEveryColumnByHand) {
    auto e = engine();
    e->setTurnoverNotice(false); // as the statement window runs a balance sheet
    const Outcome out = e->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(out.ok) << out.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(out.messages.isEmpty());
    // Cash: opening 500, change 1000 - 300 - 200 + 50 = 550, closing 1050; previous closing
    // 300 + 800 - 400 = 700. Equity 500 (previous 300); the period's profit 550 (previous 400),
    // booked before the build.
    const std::vector<QStringList> expected = {
        L({"0", "Vastaavaa", "", id(vastaavaa), "1b", N, N, N, N, N, N, "0", "", "1"}),
        L({"1", "Kassa", N, N, "0b", "500", "550", "1050", "700", "350", "50", "0", "", "1"}),
        L({"1", "Saamiset", N, N, "0b", "0", "0", "0", "0", "0", N, "0", "", "1"}),
        L({"0", "Vastaavaa", "**", N, "1b", "500", "550", "1050", "700", "350", "50", "0", "", "1"}),
        L({"0", "Vastattavaa", "", id(vastattavaa), "1b", N, N, N, N, N, N, "0", "", "2"}),
        L({"1", "Oma pääoma", "", id(omaPaaoma), "1b", N, N, N, N, N, N, "0", "", "2"}),
        L({"2", "Pääoma", N, N, "0b", "500", "0", "500", "300", "200", pct(200, 300), "0", "", "2"}),
        L({"2", "Tilikauden voitto", N, N, "0b", "0", "550", "550", "400", "150", "37.5", "0", "", "2"}),
        L({"1", "Oma pääoma", "**", N, "1b", "500", "550", "1050", "700", "350", "50", "0", "", "2"}),
        L({N, N, N, N, "1b", N, N, N, N, N, N, N, N, "2"}),
        L({"0", "Vastattavaa", "**", N, "1b", "500", "550", "1050", "700", "350", "50", "0", "", "2"}),
        L({"0", "Tuloslaskelman tulos", N, N, "0b", "0", "550", "550", "400", "150", "37.5", "0", "", "2"}),
        L({"0", "Tasetarkistus", N, N, "0b", "0", "0", "0", "0", "0", N, "0", "", "2"}),
    };
    EXPECT_EQ(taseRows(), expected);
    EXPECT_EQ(book.count(QStringLiteral("tula")), 0) << "the linked income statement is read, not written";
}

TEST_F(Engine, BalanceItemisingGivesAccountLinesForThePeriodChange) {
    auto e = engine({.perAccount = true});
    ASSERT_TRUE(e->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31)).ok);
    EXPECT_EQ(book.rows(QStringLiteral(
                  "SELECT tasetlID, taseLoppusaldo, tasePrintGroup FROM tase WHERE tasetlID > 0 "
                  "AND taseIsGroupRow = False ORDER BY taseID")),
              (std::vector<QStringList>{L({id(kassa), "1050", "1"}), L({id(saamiset), "0", "1"}),
                                        L({id(paaoma), "500", "2"}), L({id(voittoTase), "550", "2"})}));
}

TEST_F(Engine, ProfitRowDeeperInTheIncomeModelIsFound) {
    const qint32 ryhma = book.addRow(tulos, QStringLiteral("Tulos"), {.order = 9});
    book.database().Execute(QStringLiteral("UPDATE mr SET mrBelongsToGroup = ? WHERE mrID = ?"),
                            {ryhma, rVoitto});
    auto e = engine();
    ASSERT_TRUE(e->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31)).ok);
    EXPECT_EQ(
        book.rows(QStringLiteral("SELECT taseMuutos, taseLoppusaldoEdellinen FROM tase WHERE tasetlID = 0 "
                                 "AND taseteksti = 'Tuloslaskelman tulos'")),
        (std::vector<QStringList>{L({"550", "400"})}));
}

// "a formula row of a balance sheet shows the result of an income-statement model; only the
// first term of its mrKaava is read": "take the first entry, drop its first character (the sign)
// and read the rest as a number; the income model's id is that number negated". Its amounts:
// "taseAlkusaldo 0; taseMuutos and taseLoppusaldo both its tulaToteutunutKuluvaAlusta ...;
// taseLoppusaldoEdellinen its tulaToteutunutEdellinenAlusta", and "when it is not found: all four
// 0". "A formula whose first term is +12, gives four zero amounts; a second term changes nothing."
// "Nothing is reported by this Part itself."
TEST_F(Engine, ABalanceFormulaRowShowsTheProfitOfTheModelItsFirstTermNames) {
    // The formula row stands inside "Oma pääoma", so both sums above it carry what it shows.
    book.database().Execute(
        QStringLiteral("UPDATE mr SET mrBelongsToGroup = ?, mrGroupOrder = 3 WHERE mrID = ?"),
        {omaPaaoma, bTulos});
    const qint32 ilman = book.addModel(QStringLiteral("Ilman voittoriviä"), 1);
    book.addRow(ilman, QStringLiteral("Myynti"), {.order = 1, .accounts = Book::ids({myynti})});
    // The income model's profit from the period start to the end, and its counterpart a year back:
    // 1000 + 50 - 300 - 200 and 800 - 400.
    const db::Currency profit = eur("550"), previousProfit = eur("400");
    const struct {
        QString formula;
        bool named; // the first term names the income model
    } cases[] = {
        {QStringLiteral("+-%1,").arg(tulos), true},
        {QStringLiteral("--%1,").arg(tulos), true},
        {QStringLiteral("+-%1,+%2,").arg(tulos).arg(bKassa), true},
        {QStringLiteral("+-%1,-%2,").arg(tulos).arg(vastaavaa), true},
        {QStringLiteral("+-%1,+abc,").arg(tulos), true}, // a second term that cannot be read
        {QStringLiteral("+%1,").arg(bKassa), false},
        {QStringLiteral("+%1,+-%2,").arg(bKassa).arg(tulos), false},
        {QStringLiteral("+-%1,").arg(ilman), false}, // a model without a profit row
        {QStringLiteral("+-99999,"), false},         // no such model
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        book.database().Execute(QStringLiteral("UPDATE mr SET mrKaava = ? WHERE mrID = ?"),
                                {c.formula, bTulos});
        auto e = engine();
        e->setTurnoverNotice(false); // as the statement window runs a balance sheet
        const Outcome out = e->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31));
        ASSERT_TRUE(out.ok) << out.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(out.messages.isEmpty()) << out.messages.join(QLatin1Char('|')).toStdString();
        const db::Currency f = c.named ? profit : db::Currency();
        const db::Currency fPrevious = c.named ? previousProfit : db::Currency();
        // The lines of a text: the formula line (no marker) or a group's sum ("**").
        const auto amounts = [&](const char* text, bool sum) {
            return book.rows(
                QStringLiteral(
                    "SELECT taseAlkusaldo, taseMuutos, taseLoppusaldo, taseLoppusaldoEdellinen FROM "
                    "tase WHERE taseteksti = '%1' AND %2")
                    .arg(QString::fromUtf8(text),
                         sum ? QStringLiteral("taseMerkki = '**'") : QStringLiteral("taseMerkki IS NULL")));
        };
        const auto line = [](db::Currency opening, db::Currency change, db::Currency closing,
                             db::Currency previous) {
            return std::vector<QStringList>{{opening.toInvariantText(), change.toInvariantText(),
                                             closing.toInvariantText(), previous.toInvariantText()}};
        };
        EXPECT_EQ(amounts("Tuloslaskelman tulos", false), line(db::Currency(), f, f, fPrevious));
        // Equity 500 (previous 300) and the booked profit 550 (previous 400), and the formula row.
        const auto equity = line(eur("500"), eur("550") + f, eur("1050") + f, eur("700") + fPrevious);
        EXPECT_EQ(amounts("Oma pääoma", true), equity);
        EXPECT_EQ(amounts("Vastattavaa", true), equity);
    }

    // A first term that cannot be read is told as the formula's fault, and the run changes nothing.
    book.database().Execute(QStringLiteral("UPDATE mr SET mrKaava = '+abc,+-%1,' WHERE mrID = ?").arg(tulos),
                            db::Params{bTulos});
    const auto before = taseRows();
    auto e = engine();
    const Outcome out = e->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.messages,
              QStringList{QStringLiteral(
                              "Mallin rivin \"Tuloslaskelman tulos\" kaava on virheellinen.\r\nRivin kaava "
                              "\"+abc,+-%1,\" on virheellinen: \"+abc\" ei ole kaavan termi.")
                              .arg(tulos)});
    EXPECT_EQ(taseRows(), before);
}

// "Run `TurnoverAmounts` and then `BuildIncomeStatement` ... for that model": a first term that names
// no income model looks for that model's turnover row in vain, so where the turnover notice is on
// (the period change after the statement window ran an income statement) it is told, once, and the
// row shows zeros.
TEST_F(Engine, AFormulaRowWhoseFirstTermNamesNoModelMeetsNoTurnoverRow) {
    const QString notice = QStringLiteral(
        "Liikevaihtoriviä ei ole määritelty.\r\n\r\nSuhdelukuja liikevaihtoon ei voida laskea ilman "
        "liikevaihtorivin määrittelyä.");
    const struct {
        QString formula;
        bool told;
    } cases[] = {
        {QStringLiteral("+-%1,").arg(tulos), false},
        {QStringLiteral("+%1,").arg(bKassa), true},
        {QString(), true},
        {QStringLiteral("+-99999,"), true},
    };
    // The balance check row names the income model too, so only the row of the case looks in vain.
    book.database().Execute(QStringLiteral("UPDATE mr SET mrKaava = ? WHERE mrID = ?"),
                            {QStringLiteral("+-%1,").arg(tulos), bErotus});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        book.database().Execute(QStringLiteral("UPDATE mr SET mrKaava = ? WHERE mrID = ?"),
                                {c.formula, bTulos});
        auto e = engine();
        e->setTurnoverNotice(true);
        const Outcome out = e->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31));
        ASSERT_TRUE(out.ok) << out.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(out.messages, c.told ? QStringList{notice} : QStringList());
        if (c.told) {
            EXPECT_EQ(book.rows(QStringLiteral("SELECT taseAlkusaldo, taseMuutos, taseLoppusaldo, "
                                               "taseLoppusaldoEdellinen FROM tase WHERE taseteksti = "
                                               "'Tuloslaskelman tulos'")),
                      (std::vector<QStringList>{{QStringLiteral("0"), QStringLiteral("0"),
                                                 QStringLiteral("0"), QStringLiteral("0")}}));
        }
    }
}

TEST_F(Engine, BalancePruningKeepsTopLevelLinesAndRemovesEmptyGroups) {
    auto e = engine({.groupsOnly = true});
    ASSERT_TRUE(e->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31)).ok);
    EXPECT_EQ(book.count(QStringLiteral("tase"), QStringLiteral("taseteksti = 'Saamiset'")), 0);
    EXPECT_EQ(book.count(QStringLiteral("tase"), QStringLiteral("taseteksti = 'Tasetarkistus'")), 1);
    EXPECT_EQ(book.count(QStringLiteral("tase"), QStringLiteral("taseteksti = 'Kassa'")), 1);
}

// ---- The older window's layout ----

StatementOptions olderLayout(StatementOptions options = {}) {
    options.cleanUp = false;
    options.deeperLeafIndent = true;
    options.emptyListAccountId = 0;
    return options;
}

TEST_F(Engine, OlderLayoutIncomeStatementEveryRowByHand) {
    auto e = engine(olderLayout());
    const Outcome out = e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(out.ok) << out.messages.join(QLatin1Char('|')).toStdString();
    // The figures of IncomeStatementEveryColumnByHand; leaves below the top level one level deeper
    // than their depth, and every separator kept, the last one too.
    const QString p55 = pct(550, 1000);
    const std::vector<QStringList> expected = {
        L({"0", "Varsinainen toiminta", N, id(toiminta), "1b", N, N, N, N, N, N, N, N, N}),
        L({"2", "Myynti", N, N, "0b", "1000", "800", "1000", "800", "200", "100", "100", "25", "25"}),
        L({"2", "Muut tuotot", N, N, "0b", "50", "0", "50", "0", "50", "5", "5", N, N}),
        L({"1", "Kulut", N, id(kulut), "1b", N, N, N, N, N, N, N, N, N}),
        L({"3", "Ostot", N, N, "0b", "-300", "-400", "-300", "-400", "100", "-30", "-30", "-25", "-25"}),
        L({"3", "Vuokrat", N, N, "0b", "-200", "0", "-200", "0", "-200", "-20", "-20", N, N}),
        L({"1", "Kulut", "**", N, "1b", "-500", "-400", "-500", "-400", "-100", "-50", "-50", "25", "25"}),
        L({N, N, N, N, "1b", N, N, N, N, N, N, N, N, N}),
        L({"0", "Varsinainen toiminta", "**", N, "1b", "550", "400", "550", "400", "150", p55, p55, "37.5",
           "37.5"}),
        L({N, N, N, N, "1b", N, N, N, N, N, N, N, N, N}),
        L({"7", "Tilikauden tulos", "**", N, "1b", "550", "400", "550", "400", "150", p55, p55, "37.5",
           "37.5"}),
        L({N, N, N, N, "0b", N, N, N, N, N, N, N, N, N}),
        L({"0", "Ylijäämä", "**", N, "1b", "550", "400", "550", "400", "150", p55, p55, "37.5", "37.5"}),
        L({N, N, N, N, "1b", N, N, N, N, N, N, N, N, N}),
    };
    EXPECT_EQ(tula(), expected);
    EXPECT_EQ(automatic(true).size(), 2u) << "the profit is booked as in the statement window";
}

TEST_F(Engine, OlderLayoutBalanceSheetEveryRowByHand) {
    auto e = engine(olderLayout());
    const Outcome out = e->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(out.ok) << out.messages.join(QLatin1Char('|')).toStdString();
    // The figures of BalanceSheetWithProfitBookingEveryColumnByHand; leaves one level deeper, the
    // blank rows after the top-level sums kept.
    const std::vector<QStringList> expected = {
        L({"0", "Vastaavaa", "", id(vastaavaa), "1b", N, N, N, N, N, N, "0", "", "1"}),
        L({"2", "Kassa", N, N, "0b", "500", "550", "1050", "700", "350", "50", "0", "", "1"}),
        L({"2", "Saamiset", N, N, "0b", "0", "0", "0", "0", "0", N, "0", "", "1"}),
        L({"0", "Vastaavaa", "**", N, "1b", "500", "550", "1050", "700", "350", "50", "0", "", "1"}),
        L({N, N, N, N, "1b", N, N, N, N, N, N, N, N, "1"}),
        L({"0", "Vastattavaa", "", id(vastattavaa), "1b", N, N, N, N, N, N, "0", "", "2"}),
        L({"1", "Oma pääoma", "", id(omaPaaoma), "1b", N, N, N, N, N, N, "0", "", "2"}),
        L({"3", "Pääoma", N, N, "0b", "500", "0", "500", "300", "200", pct(200, 300), "0", "", "2"}),
        L({"3", "Tilikauden voitto", N, N, "0b", "0", "550", "550", "400", "150", "37.5", "0", "", "2"}),
        L({"1", "Oma pääoma", "**", N, "1b", "500", "550", "1050", "700", "350", "50", "0", "", "2"}),
        L({N, N, N, N, "1b", N, N, N, N, N, N, N, N, "2"}),
        L({"0", "Vastattavaa", "**", N, "1b", "500", "550", "1050", "700", "350", "50", "0", "", "2"}),
        L({N, N, N, N, "1b", N, N, N, N, N, N, N, N, "2"}),
        L({"0", "Tuloslaskelman tulos", N, N, "0b", "0", "550", "550", "400", "150", "37.5", "0", "", "2"}),
        L({"0", "Tasetarkistus", N, N, "0b", "0", "0", "0", "0", "0", N, "0", "", "2"}),
    };
    EXPECT_EQ(taseRows(), expected);
    EXPECT_EQ(automatic(true).size(), 2u) << "the linked model's profit is booked";
}

// Cause: an empty account list stood for account id 0, so entries stored without an account
// showed on every leaf without accounts and were counted again in the group sums.
TEST_F(Engine, AnEmptyAccountListHasNoEntriesNotThoseWithoutAnAccount) {
    const qint32 v = book.addVoucher(9, QDate(2012, 6, 1));
    book.addEntry(v, 0, "K", "70");
    book.addEntry(v, 0, "D", "70");
    book.addEntry(v, 0, "K", "30");
    const qint32 w = book.addOpeningVoucher(QDate(2012, 1, 1));
    book.addEntry(w, 0, "D", "40");
    for (const qint32 row : {rVuokrat, bSaamiset}) {
        book.database().Execute(QStringLiteral("UPDATE mr SET mrTilit = ' ' WHERE mrID = ?"),
                                db::Params{row});
    }
    struct Case {
        const char* name;
        StatementOptions options;
    };
    const Case cases[] = {
        {"older, one line per leaf", olderLayout()},
        {"older, itemised", olderLayout({.perAccount = true})},
        {"statement window, itemised", {.perAccount = true}},
    };
    for (const Case& c : cases) {
        auto e = engine(c.options);
        ASSERT_TRUE(e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31), false).ok) << c.name;
        EXPECT_EQ(book.rows(QStringLiteral("SELECT tulaToteutunutKuluva FROM tula WHERE tulaTeksti IN "
                                           "('Vuokrat', '', 'Kulut') AND tulaToteutunutKuluva IS NOT NULL "
                                           "ORDER BY tulaID")),
                  c.options.perAccount ? (std::vector<QStringList>{{"0"}, {"0"}, {"-300"}})
                                       : (std::vector<QStringList>{{"0"}, {"-300"}}))
            << c.name;
        ASSERT_TRUE(e->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31), false).ok) << c.name;
        EXPECT_EQ(
            book.rows(QStringLiteral("SELECT taseAlkusaldo, taseLoppusaldo FROM tase WHERE taseteksti IN "
                                     "('Saamiset', '', 'Vastaavaa') AND taseLoppusaldo IS NOT NULL "
                                     "ORDER BY taseID")),
            c.options.perAccount ? (std::vector<QStringList>{{"0", "0"}, {"0", "0"}, {"500", "1050"}})
                                 : (std::vector<QStringList>{{"0", "0"}, {"500", "1050"}}))
            << c.name;
        if (c.options.perAccount) {
            EXPECT_EQ(book.count(QStringLiteral("tase"), QStringLiteral("taseteksti = '' AND tasetlID = 0")),
                      1)
                << c.name << ": the line still carries account id 0";
        }
    }
}

// ---- Refusals, bad input and failures ----

TEST_F(Engine, RefusalsLeaveTheBookAsItWasWithTheirMessages) {
    const QString no = QStringLiteral("\r\nTilikauden ylijäämän kirjauksia ei tehdä.");
    auto e = engine();
    ASSERT_TRUE(e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31)).ok);
    const auto tulaBefore = tula();
    const auto autoBefore = automatic(true);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<Outcome(StatementEngine&)> act;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"no profit row",
         [&] { book.database().Execute(QStringLiteral("UPDATE mr SET mrIsVoitto = False")); },
         [&](StatementEngine& s) {
             return s.BookPeriodProfit(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31));
         },
         {QStringLiteral("Voittotiliä ei ole määritelty tuloslaskelmaan.") + no}},
        {"no balance profit account",
         [] {},
         [&](StatementEngine&) {
             StatementEngine s(db_, period, 0);
             return s.BookPeriodProfit(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31));
         },
         {QStringLiteral("Taseen \"Tilikauden voitto\" tiliä ei ole määritelty asetuksissa.") + no}},
        {"both missing",
         [&] { book.database().Execute(QStringLiteral("UPDATE mr SET mrIsVoitto = False")); },
         [&](StatementEngine&) {
             StatementEngine s(db_, period, 0);
             return s.BookPeriodProfit(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31));
         },
         {QStringLiteral("Voittotiliä ei ole määritelty tuloslaskelmaan.") + no,
          QStringLiteral("Taseen \"Tilikauden voitto\" tiliä ei ole määritelty asetuksissa.") + no}},
        {"same account",
         [] {},
         [&](StatementEngine&) {
             StatementEngine s(db_, period, ylijaama);
             return s.BookPeriodProfit(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31));
         },
         {QStringLiteral("Voittotili tuloslaskelmassa on sama kuin voittotili taseella.") + no}},
        {"account list with letters",
         [&] {
             book.database().Execute(QStringLiteral("UPDATE mr SET mrTilit = '12,abc,' WHERE mrID = ?"),
                                     db::Params{rMuut});
         },
         [&](StatementEngine& s) {
             return s.RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31));
         },
         {QStringLiteral(
             "Mallin rivin \"Muut tuotot\" tilit ovat virheelliset.\r\nRivin tililuettelo \"12,abc,\" on "
             "virheellinen: \"abc\" ei ole tilin tunnus.")}},
        {"model that does not exist",
         [] {},
         [&](StatementEngine& s) {
             return s.RunIncomeStatement(4242, QDate(2012, 1, 1), QDate(2012, 12, 31));
         },
         {QStringLiteral("Mallia ei löydy (tunnus 4242).")}},
    };
    for (const Case& c : cases) {
        db::Database db = book.database();
        db::Transaction undo(db); // each case's arrangement is undone afterwards
        c.arrange();
        auto s = engine();
        const Outcome out = c.act(*s);
        EXPECT_FALSE(out.ok) << c.name;
        EXPECT_EQ(out.messages, c.messages) << c.name;
        EXPECT_EQ(tula(), tulaBefore) << c.name;
        EXPECT_EQ(automatic(true), autoBefore) << c.name;
        undo.rollback();
    }
}

// Cause: a refused booking stopped the run, so a book without a profit account in its settings,
// or an income model without a profit row, could print no statement at all.
TEST_F(Engine, ARefusedBookingIsToldOnceAndTheStatementIsBuiltWithoutNewAutomaticVouchers) {
    const QString no = QStringLiteral("\r\nTilikauden ylijäämän kirjauksia ei tehdä.");
    auto first = engine();
    ASSERT_TRUE(first->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31)).ok);
    const auto current = automatic(true);
    const auto previous = automatic(false);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        qint32 profitAccount;
        qint32 model;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"income model without a profit row",
         [&] { book.database().Execute(QStringLiteral("UPDATE mr SET mrIsVoitto = False")); },
         voittoTase,
         tulos,
         {QStringLiteral("Voittotiliä ei ole määritelty tuloslaskelmaan.") + no}},
        {"no balance-sheet profit account, income statement",
         [] {},
         0,
         tulos,
         {QStringLiteral("Taseen \"Tilikauden voitto\" tiliä ei ole määritelty asetuksissa.") + no}},
        {"both missing",
         [&] { book.database().Execute(QStringLiteral("UPDATE mr SET mrIsVoitto = False")); },
         0,
         tulos,
         {QStringLiteral("Voittotiliä ei ole määritelty tuloslaskelmaan.") + no,
          QStringLiteral("Taseen \"Tilikauden voitto\" tiliä ei ole määritelty asetuksissa.") + no}},
        {"no balance-sheet profit account, balance sheet",
         [] {},
         0,
         tase,
         {QStringLiteral("Taseen \"Tilikauden voitto\" tiliä ei ole määritelty asetuksissa.") + no}},
        {"the same profit account",
         [] {},
         ylijaama,
         tase,
         {QStringLiteral("Voittotili tuloslaskelmassa on sama kuin voittotili taseella.") + no}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Database db = book.database();
        db::Transaction undo(db);
        c.arrange();
        StatementEngine s(db, period, c.profitAccount);
        const bool balance = c.model != tulos;
        s.setTurnoverNotice(!balance); // as the statement window runs them
        const Outcome out = balance ? s.RunBalanceSheet(c.model, QDate(2012, 1, 1), QDate(2012, 12, 31))
                                    : s.RunIncomeStatement(c.model, QDate(2012, 1, 1), QDate(2012, 12, 31));
        EXPECT_TRUE(out.ok);
        EXPECT_TRUE(out.bookingRefused);
        EXPECT_EQ(out.messages, c.messages);
        EXPECT_EQ(automatic(true), current);
        EXPECT_EQ(automatic(false), previous);
        if (balance) {
            EXPECT_EQ(book.rows(QStringLiteral("SELECT taseLoppusaldo FROM tase WHERE taseteksti = 'Kassa'")),
                      (std::vector<QStringList>{{"1050"}}));
        } else {
            EXPECT_EQ(tulaAmounts()[1], L({"Myynti", "1000", "800", "1000", "800"}));
        }
        undo.rollback();
    }
}

// The range is taken as given and booked as given, as the profit booking books any range: its
// vouchers fall where the range puts them, also outside the fiscal period.
TEST_F(Engine, ARangeBackwardsOrOutsideThePeriodsIsComputedAndBookedAsGiven) {
    const struct {
        const char* name;
        QDate start;
        QDate end;
        bool balance;
        std::vector<QStringList> current; // the range's voucher, then the one before the range
    } cases[] = {
        {"backwards inside the period", QDate(2012, 12, 31), QDate(2012, 1, 1), false,
         both(booked("2012-01-01", "D", "0"), booked("2012-12-30", "D", "0"))},
        // Nothing in 2015; the whole period's 550 before it.
        {"outside both periods", QDate(2015, 1, 1), QDate(2015, 12, 31), true,
         both(booked("2015-12-31", "D", "0"), booked("2014-12-31", "K", "550"))},
        {"the previous period", QDate(2011, 1, 1), QDate(2011, 12, 31), false,
         booked("2011-12-31", "D", "0")},
        // Sales 1000 less purchases 300 up to 30.6.2012.
        {"starting after the period", QDate(2013, 2, 1), QDate(2012, 6, 30), false,
         both(booked("2012-06-30", "D", "0"), booked("2013-01-31", "K", "700"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::Database db = book.database();
        db::Transaction undo(db);
        ASSERT_TRUE(engine()->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31)).ok);
        auto e = engine();
        e->setTurnoverNotice(!c.balance); // as the statement window runs them
        const Outcome out = c.balance ? e->RunBalanceSheet(tase, c.start, c.end)
                                      : e->RunIncomeStatement(tulos, c.start, c.end);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.messages, QStringList{});
        EXPECT_FALSE(out.bookingRefused);
        EXPECT_GT(book.count(c.balance ? QStringLiteral("tase") : QStringLiteral("tula")), 0);
        EXPECT_EQ(automatic(true), c.current);
        undo.rollback();
    }
}

// Cause: a range ending after the period end was refused its booking, so the profit line kept the
// vouchers of an earlier run beside this run's result.
TEST_F(Engine, ARangeEndingAfterThePeriodShowsItsOwnResultOnTheProfitLine) {
    const struct {
        const char* name;
        QDate start;
        QDate end;
        std::vector<QStringList> current;
        std::vector<QStringList> previous;
    } cases[] = {
        // The whole period's 550; the previous year's 400 one year back.
        {"from the period start", QDate(2012, 1, 1), QDate(2013, 1, 31),
         booked(QStringLiteral("2013-01-31"), "K", "550"), booked(QStringLiteral("2012-01-31"), "K", "400")},
        // Nothing in the range itself; everything before it, up to a day outside the period.
        {"after the period end", QDate(2013, 2, 1), QDate(2013, 2, 28),
         both(booked(QStringLiteral("2013-02-28"), "D", "0"),
              booked(QStringLiteral("2013-01-31"), "K", "550")),
         both(booked(QStringLiteral("2012-02-29"), "D", "0"),
              booked(QStringLiteral("2012-01-31"), "K", "400"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool balance : {false, true}) {
            SCOPED_TRACE(balance ? "balance sheet" : "income statement");
            db::Database db = book.database();
            db::Transaction undo(db);
            // An earlier run leaves its own vouchers: 1000 - 300 up to 30.6.
            ASSERT_TRUE(engine()->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 6, 30)).ok);
            auto e = engine();
            const Outcome out = balance ? e->RunBalanceSheet(tase, c.start, c.end)
                                        : e->RunIncomeStatement(tulos, c.start, c.end);
            ASSERT_TRUE(out.ok);
            EXPECT_FALSE(out.bookingRefused);
            EXPECT_EQ(automatic(true), c.current);
            EXPECT_EQ(automatic(false), c.previous);
            if (balance) {
                const auto closing = [&](const char* text) {
                    return book.rows(
                        QStringLiteral("SELECT taseLoppusaldo, taseLoppusaldoEdellinen FROM tase "
                                       "WHERE taseteksti = '%1'")
                            .arg(QString::fromUtf8(text)));
                };
                EXPECT_EQ(closing("Tilikauden voitto"), (std::vector<QStringList>{{"550", "400"}}));
                EXPECT_EQ(closing("Tuloslaskelman tulos"), closing("Tilikauden voitto"));
                EXPECT_EQ(closing("Tasetarkistus"), (std::vector<QStringList>{{"0", "0"}}));
            } else {
                const std::vector<QStringList> lines = tulaAmounts();
                const auto line = [&](const char* text) {
                    for (const QStringList& l : lines) {
                        if (l.value(0) == QString::fromUtf8(text)) {
                            return l.mid(1);
                        }
                    }
                    return QStringList{};
                };
                ASSERT_FALSE(line("Tilikauden tulos").isEmpty());
                EXPECT_EQ(line("Ylijäämä"), line("Tilikauden tulos"));
                // From the period start: this year's 550, the previous year's 400.
                EXPECT_EQ(line("Ylijäämä").mid(2), (QStringList{"550", "400"}));
            }
            undo.rollback();
        }
    }
}

// The balance-sheet run books first, "BookPeriodProfit(TulosMaID, start, end)", and only then
// takes the balance-sheet start: "This start is used from here on, for the build and for the
// formulas".
TEST_F(Engine, ABalanceSheetBooksTheTypedRangeAndBuildsFromThePeriodStart) {
    // A previous period of eighteen months, with a sale in its first half year.
    period = {QDate(2012, 1, 1), QDate(2012, 12, 31), QDate(2010, 7, 1), QDate(2011, 12, 31)};
    const qint32 v = book.addPreviousVoucher(5, QDate(2010, 9, 1));
    book.addPreviousEntryTo(v, kassa, "D", "100");
    book.addPreviousEntryTo(v, myynti, "K", "100");
    const auto booked = [&](const char* date, const char* side, const char* amount) {
        std::vector<QStringList> rows;
        for (qint32 account : {ylijaama, voittoTase}) {
            rows.push_back(L({"-2", QString::fromUtf8(date), id(account), QString::fromUtf8(side),
                              QString::fromUtf8(amount), "Automaattikirjaukset"}));
        }
        return rows;
    };
    const auto both = [](std::vector<QStringList> a, const std::vector<QStringList>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // From March: 50 - 300 - 200; before it the sales 1000. One year back: purchases 400 from
    // March, and before them the sales 800 and 100 from the previous period's own start.
    const std::vector<QStringList> current =
        both(booked("2012-12-31", "D", "450"), booked("2012-02-29", "K", "1000"));
    const std::vector<QStringList> previous =
        both(booked("2011-12-31", "D", "400"), booked("2011-02-28", "K", "900"));
    ASSERT_TRUE(engine()->RunIncomeStatement(tulos, QDate(2012, 3, 1), QDate(2012, 12, 31)).ok);
    EXPECT_EQ(automatic(true), current);
    EXPECT_EQ(automatic(false), previous);
    book.database().Execute(QStringLiteral("DELETE FROM vi WHERE viAutomaatti = True"));
    book.database().Execute(QStringLiteral("DELETE FROM viE WHERE viEAutomaatti = True"));

    auto e = engine();
    e->setTurnoverNotice(false);
    ASSERT_TRUE(e->RunBalanceSheet(tase, QDate(2012, 3, 1), QDate(2012, 12, 31)).ok);
    EXPECT_EQ(automatic(true), current);
    EXPECT_EQ(automatic(false), previous);
    const auto line = [&](const char* text) {
        return book.rows(QStringLiteral("SELECT taseLoppusaldo, taseLoppusaldoEdellinen FROM tase WHERE "
                                        "taseteksti = '%1'")
                             .arg(QString::fromUtf8(text)));
    };
    // The whole previous period's result, its first half year included.
    EXPECT_EQ(line("Tilikauden voitto"), (std::vector<QStringList>{{"550", "500"}}));
    // The formula row reads the income statement from the period start, not from March.
    ASSERT_EQ(line("Tuloslaskelman tulos").size(), 1u);
    EXPECT_EQ(line("Tuloslaskelman tulos").front().front(), QStringLiteral("550"));
    EXPECT_EQ(line("Tasetarkistus"), (std::vector<QStringList>{{"0", "0"}}));
}

// Cause: a booking from the period start wrote the previous period's result from one year back
// only, while the balance sheet's previous column counts from the previous period's own start, so
// with a previous period longer than a year that column did not balance.
TEST_F(Engine, APreviousPeriodLongerThanAYearIsBookedWholeSoItsBalanceSheetColumnBalances) {
    period = {QDate(2012, 1, 1), QDate(2012, 12, 31), QDate(2010, 7, 1), QDate(2011, 12, 31)};
    addEarlierPreviousSale();
    auto e = engine();
    e->setTurnoverNotice(false);
    ASSERT_TRUE(e->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31)).ok);
    // One year back 800 - 400; before it, from the previous period's start, the sale of 100.
    EXPECT_EQ(automatic(true), booked(QStringLiteral("2012-12-31"), "K", "550"));
    EXPECT_EQ(automatic(false), both(booked(QStringLiteral("2011-12-31"), "K", "400"),
                                     booked(QStringLiteral("2010-12-31"), "K", "100")));
    const auto closing = [&](const QString& where) {
        return book.rows(
            QStringLiteral("SELECT taseLoppusaldo, taseLoppusaldoEdellinen FROM tase WHERE %1").arg(where));
    };
    // Cash 300 + 800 - 400 + 100; equity 300 and the whole previous period's result 500.
    EXPECT_EQ(closing(QStringLiteral("taseTyyppi = 0 AND taseMerkki = '**' ORDER BY taseID")),
              (std::vector<QStringList>{{"1050", "800"}, {"1050", "800"}}));
    EXPECT_EQ(closing(QStringLiteral("taseteksti = 'Tilikauden voitto'")),
              (std::vector<QStringList>{{"550", "500"}}));
    EXPECT_EQ(closing(QStringLiteral("taseteksti = 'Tasetarkistus'")),
              (std::vector<QStringList>{{"0", "0"}}));

    // The income statement's profit line: the previous column one year back as before, the
    // previous from-start column the whole previous period, as its result row shows.
    ASSERT_TRUE(engine()->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31)).ok);
    const std::vector<QStringList> lines = tulaAmounts();
    EXPECT_EQ(lines.back(), L({"Ylijäämä", "550", "400", "550", "500"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), L({"Tilikauden tulos", "550", "400", "550", "500"})),
              lines.end());
}

// A previous period of a year or less begins on or after the range one year back: only the range's
// own voucher is booked in it, as ever; a previous period one day longer than a year books the
// second one, for that day.
TEST_F(Engine, APreviousPeriodOfAYearOrLessBooksOnlyTheRangeOneYearBack) {
    addEarlierPreviousSale();
    const struct {
        const char* name;
        QDate prevStart;
        std::vector<QStringList> previous;
    } cases[] = {
        {"twelve months", QDate(2011, 1, 1), booked(QStringLiteral("2011-12-31"), "K", "400")},
        {"nine months", QDate(2011, 4, 1), booked(QStringLiteral("2011-12-31"), "K", "400")},
        {"a year and a day", QDate(2010, 12, 31),
         both(booked(QStringLiteral("2011-12-31"), "K", "400"),
              booked(QStringLiteral("2010-12-31"), "D", "0"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        period.prevStart = c.prevStart;
        for (const bool balance : {false, true}) {
            SCOPED_TRACE(balance ? "balance sheet" : "income statement");
            auto e = engine();
            e->setTurnoverNotice(!balance);
            const Outcome out = balance
                                    ? e->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31))
                                    : e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31));
            ASSERT_TRUE(out.ok);
            EXPECT_EQ(automatic(true), booked(QStringLiteral("2012-12-31"), "K", "550"));
            EXPECT_EQ(automatic(false), c.previous);
        }
    }
}

// The turnover is computed before the profit is booked, so its notice comes first.
TEST_F(Engine, AnIncomeStatementTellsAMissingTurnoverRowBeforeTheBookingsRefusal) {
    book.database().Execute(QStringLiteral("UPDATE mr SET mrIsLiikevaihto = False"));
    db::Database db = book.database();
    StatementEngine e(db, period, 0);
    const Outcome out = e.RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(
        out.messages,
        (QStringList{QStringLiteral("Liikevaihtoriviä ei ole määritelty.\r\n\r\nSuhdelukuja liikevaihtoon ei "
                                    "voida laskea ilman liikevaihtorivin määrittelyä."),
                     QStringLiteral("Taseen \"Tilikauden voitto\" tiliä ei ole määritelty asetuksissa.\r\n"
                                    "Tilikauden ylijäämän kirjauksia ei tehdä.")}));
}

TEST_F(Engine, ABalanceModelWithoutItsIncomeModelStopsWithTheTablesEmptiedAndNothingBooked) {
    auto first = engine();
    ASSERT_TRUE(first->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31)).ok);
    ASSERT_GT(book.count(QStringLiteral("tase")), 0);
    const auto current = automatic(true);
    const auto previous = automatic(false);
    const qint32 bare = book.addModel(QStringLiteral("Ilman linkkiä"), 2);
    book.addRow(bare, QStringLiteral("Kassa"),
                {.order = 1, .side = QStringLiteral("D"), .accounts = Book::ids({kassa})});
    auto e = engine();
    const Outcome out = e->RunBalanceSheet(bare, QDate(2012, 1, 1), QDate(2012, 12, 31));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.messages,
              QStringList{QStringLiteral("Tasemallille ei ole määritelty tuloslaskelmaa, jonka perusteella "
                                         "tilikauden voitto kirjataan.")});
    EXPECT_EQ(book.count(QStringLiteral("tase")), 0);
    EXPECT_EQ(book.count(QStringLiteral("tula")), 0);
    EXPECT_EQ(automatic(true), current);
    EXPECT_EQ(automatic(false), previous);
}

TEST_F(Engine, FailureHalfWayThroughABookingLeavesTheBookUnchanged) {
    auto e = engine();
    ASSERT_TRUE(e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31)).ok);
    const auto tulaBefore = tula();
    const auto current = automatic(true);
    const auto previous = automatic(false);
    // The progress report right after this booking's current-period vouchers are written fails
    // (the previous run's vouchers are already deleted by then).
    auto failing = engine();
    bool failed = false;
    failing->setProgress([&](int, int) {
        if (!failed && book.count(QStringLiteral("to"),
                                  QStringLiteral("toAutomaatti = True AND toPvm = '2012-02-29'")) > 0) {
            failed = true;
            throw std::runtime_error("keskeytetty");
        }
    });
    EXPECT_THROW(failing->RunIncomeStatement(tulos, QDate(2012, 3, 1), QDate(2012, 12, 31)),
                 std::runtime_error);
    EXPECT_TRUE(failed);
    EXPECT_EQ(automatic(true), current);
    EXPECT_EQ(automatic(false), previous);
    EXPECT_EQ(tula(), tulaBefore);

    // Inside a caller's transaction the booking is a savepoint: the caller's rollback undoes it.
    db::Database db = book.database();
    {
        db::Transaction outer(db);
        auto inner = engine();
        ASSERT_TRUE(inner->BookPeriodProfit(tulos, QDate(2012, 3, 1), QDate(2012, 12, 31)).ok);
        EXPECT_EQ(automatic(true).size(), 4u);
    }
    EXPECT_EQ(automatic(true), current);
}

TEST_F(Engine, BadInputGivesEmptyOrZeroStatementsNotErrors) {
    const qint32 empty = book.addModel(QStringLiteral("Tyhjä"), 1);
    auto e = engine();
    Outcome out = e->RunIncomeStatement(empty, QDate(2012, 1, 1), QDate(2012, 12, 31), false);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(book.count(QStringLiteral("tula")), 0);

    // Rows without accounts, and a book without a previous period.
    const qint32 bare = book.addModel(QStringLiteral("Tilitön"), 1);
    book.addRow(bare, QStringLiteral("Ei tilejä"),
                {.order = 1, .accounts = QStringLiteral(" "), .turnover = true});
    book.addRow(bare, QStringLiteral("Tyhjä teksti"), {.order = 2});
    period.prevStart = QDate();
    period.prevEnd = QDate();
    auto f = engine();
    out = f->RunIncomeStatement(bare, QDate(2012, 1, 1), QDate(2012, 12, 31), false);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(tula(), (std::vector<QStringList>{
                          L({"0", "Ei tilejä", "**", N, "1b", "0", "0", "0", "0", "0", N, N, N, N}),
                          L({N, N, N, N, "1b", N, N, N, N, N, N, N, N, N}),
                          L({"0", "Tyhjä teksti", "**", N, "1b", "0", "0", "0", "0", "0", N, N, N, N})}));
}

TEST_F(Engine, CycleInParentLinksIsToldAndTheWalkEnds) {
    // The turnover row is its own parent's parent.
    const qint32 a = book.addRow(tulos, QStringLiteral("Kehä A"), {.order = 8, .turnover = true});
    const qint32 b = book.addRow(tulos, QStringLiteral("Kehä B"), {.parent = a, .order = 1});
    book.database().Execute(QStringLiteral("UPDATE mr SET mrBelongsToGroup = ? WHERE mrID = ?"), {b, a});
    book.database().Execute(QStringLiteral("UPDATE mr SET mrIsLiikevaihto = False WHERE mrID = ?"),
                            db::Params{rMyynti});
    auto e = engine();
    const Outcome out = e->RunIncomeStatement(tulos, QDate(2012, 1, 1), QDate(2012, 12, 31), false);
    EXPECT_TRUE(out.ok);
    ASSERT_EQ(out.messages.size(), 1);
    EXPECT_TRUE(out.messages[0].contains(QStringLiteral("kehän"))) << out.messages[0].toStdString();
}

namespace {

// The profit row of a model read on its own: the first marked row by key, its text and the first
// account of its list.
TEST(ModelProfitRow, TheFirstMarkedRowByKeyGivesTheTextAndTheAccount) {
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> profitRows; // text, mrTilit; in key order
        QString text;
        qint32 account;
    };
    const Case cases[] = {
        {"no profit row", {}, QString(), 0},
        {"one", {{QStringLiteral("Ylijäämä"), QStringLiteral("12,15,")}}, QStringLiteral("Ylijäämä"), 12},
        {"no accounts", {{QStringLiteral("Ylijäämä"), QStringLiteral(" ")}}, QStringLiteral("Ylijäämä"), 0},
        {"the first of two",
         {{QStringLiteral("Ensin"), QStringLiteral("7,")}, {QStringLiteral("Toinen"), QStringLiteral("8,")}},
         QStringLiteral("Ensin"),
         7},
    };
    // Each case a model of its own in one book, beside a model whose profit row must not count.
    Book book;
    const qint32 other = book.addModel(QStringLiteral("Toinen"), 1);
    book.addRow(other, QStringLiteral("Muu"), {.accounts = QStringLiteral("99,"), .profit = true});
    std::vector<qint32> models;
    for (const Case& c : cases) {
        const qint32 model = book.addModel(QString::fromLatin1(c.name), 1);
        book.addRow(model, QStringLiteral("Tuotot"), {.order = 1, .accounts = QStringLiteral("3,")});
        for (const auto& [text, accounts] : c.profitRows) {
            book.addRow(model, text, {.order = 2, .accounts = accounts, .profit = true});
        }
        models.push_back(model);
    }
    db::Database db = book.database();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(ProfitRowText(db, models[i]), cases[i].text);
        EXPECT_EQ(ProfitAccount(db, models[i]), cases[i].account);
    }
}

} // namespace

// Fault: a row's text was the account label cut at 50 UTF-16 units, and a cut through an emoji's
// surrogate pair stored half a character, which the table keeps as "?".
TEST_F(Engine, AnAccountLabelCutAtTheColumnSizeKeepsWholeCharacters) {
    // "1000 " and 44 letters fill 49 units; the emoji takes units 49 and 50.
    const QString name = QString(44, QLatin1Char('a')) + QStringLiteral("\U0001F600b");
    book.database().Execute(QStringLiteral("UPDATE tl SET tlNimi = ? WHERE tlID = ?"), {name, kassa});
    auto e = engine({.perAccount = true});
    ASSERT_TRUE(e->RunBalanceSheet(tase, QDate(2012, 1, 1), QDate(2012, 12, 31)).ok);
    const std::vector<QStringList> stored =
        book.rows(QStringLiteral("SELECT taseteksti FROM tase WHERE tasetlID = %1").arg(kassa));
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0][0], QStringLiteral("1000 ") + QString(44, QLatin1Char('a')));
}
