// The period change over a small book whose closing balances are worked out by hand
// (period_change_fixture.h): what moves where, the opening voucher, the new dates, and that every
// refusal and failure leaves the book exactly as it was.
#include "book_db.h"
#include "db/transaction.h"
#include "period_change_fixture.h"
#include "shell/dbc.h"
#include "shell/field_values.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "statements/period_change.h"
#include "test_environment.h"

#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

using namespace kontava;
using namespace kontava::statements;
using kontava::test::PeriodChangeBook;
using Row = kontava::test::Book::Row;

namespace {

class PeriodChangeTest : public ::testing::Test {
protected:
    PeriodChangeBook f;
    Period period{QDate(2012, 1, 1), QDate(2012, 12, 31), QDate(2011, 1, 1), QDate(2011, 12, 31)};
    std::vector<std::pair<int, QString>> steps;

    PeriodChangeResult change(qint32 model, bool opening = true, qint32 profitAccount = -1) {
        db::Database book = f.book.database();
        return ChangePeriod(book, period, profitAccount < 0 ? f.voittoTase : profitAccount,
                            {.balanceModelId = model, .openingEntries = opening},
                            [this](int finished, const QString& status) {
                                if (steps.empty() || steps.back() != std::pair{finished, status}) {
                                    steps.emplace_back(finished, status);
                                }
                            });
    }

    // Runs raw SQL beside the program's connection (triggers, which the SQL layer does not take).
    void raw(const std::string& sql) {
        kontava::test::BookDb db(f.book.path.toStdString(), false);
        db.exec(sql);
    }

    QString id(qint32 v) const { return QString::number(v); }
    // The opening voucher's entries: account, side, amount, opening and automatic flags.
    std::vector<QStringList> openingEntries() const {
        return f.book.rows(
            QStringLiteral("SELECT vitlID, viTyyppi, viArvo, viAvausvienti, viAutomaatti, viSelite "
                           "FROM vi ORDER BY viID"));
    }
};

} // namespace

TEST_F(PeriodChangeTest, ClosesThePeriodAndOpensTheNextWithItsClosingBalances) {
    const auto oldVouchers = f.vouchers(true, QStringLiteral("toAutomaatti = False"));
    const auto oldEntries = f.entries(true, QStringLiteral("viAutomaatti = False"));
    ASSERT_EQ(oldVouchers.size(), 9u);

    const PeriodChangeResult r = change(f.tase);
    ASSERT_TRUE(r.ok) << r.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(r.messages.isEmpty());

    // The previous-period tables hold the old period, keys and every field kept ...
    EXPECT_EQ(f.vouchers(false, QStringLiteral("toEAutomaatti = False")), oldVouchers);
    EXPECT_EQ(f.entries(false, QStringLiteral("viEAutomaatti = False")), oldEntries);
    // ... and the profit booked for the whole period; the stale booking is gone, and nothing of 2011.
    EXPECT_EQ(
        f.book.rows(QStringLiteral("SELECT toENumero, toEPvm, viEtlID, viETyyppi, viEArvo FROM toE, viE "
                                   "WHERE viEtoID = toEID AND toEAutomaatti = True ORDER BY viEID")),
        (std::vector<QStringList>{QStringList{"-2", "2012-12-31", id(f.ylijaama), "K", "420"},
                                  QStringList{"-2", "2012-12-31", id(f.voittoTase), "K", "420"}}));
    EXPECT_EQ(f.book.count(QStringLiteral("toE")), 10);
    EXPECT_EQ(f.book.count(QStringLiteral("viE")), 22);

    // The current tables hold only the opening voucher: each balance on the side the account really
    // has (a credit row under Vastaavaa gives "K", a debit row under Vastattavaa "D"); no entry
    // for a zero balance. Regression: the side followed the row's main group while the balance was
    // signed by the row's own side, so those two rows opened on the wrong side.
    EXPECT_EQ(f.vouchers(true),
              (std::vector<QStringList>{QStringList{id(r.openingVoucherId), "0", "2013-01-01",
                                                    "Tilinavausviennit", "True", "False", "False"}}));
    const QString T = QStringLiteral("True"), F = QStringLiteral("False"), N = QStringLiteral("<null>");
    EXPECT_EQ(openingEntries(), (std::vector<QStringList>{
                                    QStringList{id(f.kassa), "D", "1360", T, F, N},
                                    QStringList{id(f.pankki), "K", "40", T, F, N},
                                    QStringList{id(f.saamiset), "D", "380", T, F, N},
                                    QStringList{id(f.poistot), "K", "200", T, F, N},
                                    QStringList{id(f.paaoma), "K", "1100", T, F, N},
                                    QStringList{id(f.voittoTase), "K", "420", T, F, N},
                                    QStringList{id(f.ennakot), "D", "50", T, F, N},
                                    QStringList{id(f.velat), "K", "30", T, F, N},
                                }));
    EXPECT_EQ(r.openingEntryCount, 8);
    EXPECT_EQ(f.book.scalar(QStringLiteral("SELECT SUM(viArvo) FROM vi WHERE viTyyppi = 'D'")).toCurrency(),
              f.book.scalar(QStringLiteral("SELECT SUM(viArvo) FROM vi WHERE viTyyppi = 'K'")).toCurrency());

    // The dates moved on, in table Settings too.
    EXPECT_EQ(r.period.start, QDate(2013, 1, 1));
    EXPECT_EQ(r.period.end, QDate(2013, 12, 31));
    EXPECT_EQ(r.period.prevStart, QDate(2012, 1, 1));
    EXPECT_EQ(r.period.prevEnd, QDate(2012, 12, 31));
    EXPECT_EQ(f.setting(QStringLiteral("TilikausiAlku")), QStringLiteral("1.1.2013"));
    EXPECT_EQ(f.setting(QStringLiteral("TilikausiLoppu")), QStringLiteral("31.12.2013"));
    EXPECT_EQ(f.setting(QStringLiteral("EdTilikausiAlku")), QStringLiteral("1.1.2012"));
    EXPECT_EQ(f.setting(QStringLiteral("EdTilikausiLoppu")), QStringLiteral("31.12.2012"));

    // The work tables keep the balance sheet the entries came from.
    EXPECT_GT(f.book.count(QStringLiteral("tase"), QStringLiteral("tasetlID > 0 AND taseIsGroupRow = False")),
              0);

    // Every phase was told, in order, before the commit.
    std::vector<std::pair<int, QString>> expected;
    for (int phase = 1; phase <= kPeriodChangePhases; ++phase) {
        expected.emplace_back(phase - 1, PeriodChangeStatus(phase));
    }
    expected.emplace_back(6, PeriodChangeStatus(6));
    EXPECT_EQ(steps, expected);
}

// A previous period longer than a year gets its earlier part booked too, so the balance sheet the
// change computes balances in its previous column; the change empties the previous period all the
// same and leaves the book a twelve-month previous period leaves.
TEST_F(PeriodChangeTest, APreviousPeriodLongerThanAYearChangesAsATwelveMonthOne) {
    const qint32 v = f.book.addPreviousVoucher(2, QDate(2010, 9, 15));
    f.book.addPreviousEntryTo(v, f.kassa, QStringLiteral("D"), QStringLiteral("100"));
    f.book.addPreviousEntryTo(v, f.myynti, QStringLiteral("K"), QStringLiteral("100"));
    const QStringList tables{QStringLiteral("to"), QStringLiteral("vi"), QStringLiteral("toE"),
                             QStringLiteral("viE"), QStringLiteral("Settings")};
    std::vector<std::vector<QStringList>> twelveMonths;
    {
        db::Database book = f.book.database();
        db::Transaction undo(book);
        ASSERT_TRUE(change(f.tase).ok);
        twelveMonths = f.book.tableRows(tables);
        undo.rollback();
    }
    period.prevStart = QDate(2010, 7, 1);
    const PeriodChangeResult r = change(f.tase);
    ASSERT_TRUE(r.ok) << r.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.book.tableRows(tables), twelveMonths);
    // Cash 700 + 400 + 100 against equity 700 and the eighteen months' result 500.
    EXPECT_EQ(f.book.rows(QStringLiteral("SELECT taseLoppusaldoEdellinen FROM tase WHERE taseTyyppi = 0 AND "
                                         "taseMerkki = '**' ORDER BY taseID")),
              (std::vector<QStringList>{{"1200"}, {"1200"}}));
}

TEST_F(PeriodChangeTest, TheNewPeriodOpensWithTheBalancesItClosesWith) {
    // The next year's balance sheet, before any voucher, shows as opening balance what this one
    // showed as closing balance: a change, then the next one from the same model, stays balanced.
    ASSERT_TRUE(change(f.tase).ok);
    const auto closing =
        f.book.rows(QStringLiteral("SELECT tasetlID, taseLoppusaldo FROM tase WHERE tasetlID > 0 AND "
                                   "taseIsGroupRow = False ORDER BY taseID"));
    period = {QDate(2013, 1, 1), QDate(2013, 12, 31), QDate(2012, 1, 1), QDate(2012, 12, 31)};
    const PeriodChangeResult second = change(f.tase);
    ASSERT_TRUE(second.ok) << second.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.book.rows(QStringLiteral("SELECT tasetlID, taseAlkusaldo FROM tase WHERE tasetlID > 0 AND "
                                         "taseIsGroupRow = False ORDER BY taseID")),
              closing);
    // The second change replaced the previous period: 2012 is gone, 2013 (its opening voucher and
    // the zero profit booking) is there.
    EXPECT_EQ(f.book.count(QStringLiteral("toE"), QStringLiteral("toEPvm < #1/1/2013#")), 0);
    EXPECT_EQ(f.book.count(QStringLiteral("toE")), 2);
}

TEST(NextPeriod, PreviousIsTheCurrentAndTheNewRunsTwelveMonthsFromTheDayAfter) {
    // Regression: every date moved to the same day a year on, so 1.3.-28.2. left 29.2. of a leap
    // year in no period, and a long first period overlapped the next.
    struct Case {
        const char* what;
        QDate start, end, newStart, newEnd;
    } cases[] = {
        {"calendar year", QDate(2012, 1, 1), QDate(2012, 12, 31), QDate(2013, 1, 1), QDate(2013, 12, 31)},
        {"across New Year", QDate(2012, 7, 1), QDate(2013, 6, 30), QDate(2013, 7, 1), QDate(2014, 6, 30)},
        {"into a leap year's February", QDate(2022, 3, 1), QDate(2023, 2, 28), QDate(2023, 3, 1),
         QDate(2024, 2, 29)},
        {"out of a leap year's February", QDate(2023, 3, 1), QDate(2024, 2, 29), QDate(2024, 3, 1),
         QDate(2025, 2, 28)},
        {"a period that ended on 28.2. of a leap year", QDate(2023, 3, 1), QDate(2024, 2, 28),
         QDate(2024, 2, 29), QDate(2025, 2, 28)},
        {"a long first period", QDate(2011, 7, 1), QDate(2012, 12, 31), QDate(2013, 1, 1),
         QDate(2013, 12, 31)},
        {"a short first period", QDate(2012, 10, 1), QDate(2012, 12, 31), QDate(2013, 1, 1),
         QDate(2013, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Period next = NextPeriod({c.start, c.end, c.start.addYears(-1), c.start.addDays(-1)});
        EXPECT_EQ(next.prevStart, c.start);
        EXPECT_EQ(next.prevEnd, c.end);
        EXPECT_EQ(next.start, c.newStart);
        EXPECT_EQ(next.end, c.newEnd);
        // No day falls between two periods, whatever the year.
        EXPECT_EQ(next.start, c.end.addDays(1));
        EXPECT_EQ(NextPeriod(next).start, next.end.addDays(1));
    }
}

TEST_F(PeriodChangeTest, AFailureInAnyPhaseLeavesTheBookExactlyAsItWas) {
    // Regression: the change ran without a transaction, so a failure half-way left the period half
    // moved (the previous period deleted, or the entries copied and not yet emptied).
    struct Case {
        int phase;
        const char* trigger;
    } cases[] = {
        {1, "BEFORE INSERT ON tase"},
        {2, "BEFORE DELETE ON viE WHEN OLD.viEAutomaatti = 0"},
        {3, "BEFORE INSERT ON viE WHEN NEW.viEAutomaatti = 0"},
        {4, "BEFORE DELETE ON \"to\" WHEN OLD.toAutomaatti = 0"},
        {5, "BEFORE UPDATE ON Settings"},
        {6, "BEFORE INSERT ON vi WHEN NEW.viAvausvienti = 1"},
    };
    const auto before = f.contents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        raw(std::string("CREATE TRIGGER fails ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'estetty'); END");
        steps.clear();
        EXPECT_THROW(change(f.tase), db::DbError);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().second, PeriodChangeStatus(c.phase));
        raw("DROP TRIGGER fails");
        const auto after = f.contents();
        for (const auto& [table, rows] : before) {
            EXPECT_EQ(after.at(table), rows) << table.toStdString();
        }
    }
    // Nothing was left open: the same connection makes the whole change afterwards.
    EXPECT_TRUE(change(f.tase).ok);
}

TEST_F(PeriodChangeTest, ARefusedProfitBookingStopsItBeforeAnythingMoves) {
    // Regression: a refused booking did not stop the change, so the opening entries missed the
    // year's result (or carried the stale automatic voucher's 999).
    const auto before = f.contents();
    const PeriodChangeResult r = change(f.tase, true, /*profitAccount*/ 0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages,
              (QStringList{QStringLiteral("Taseen \"Tilikauden voitto\" tiliä ei ole määritelty "
                                          "asetuksissa.\r\nTilikauden ylijäämän kirjauksia ei tehdä."),
                           QStringLiteral("Tilikauden voittoa ei voitu kirjata, joten avausviennit eivät "
                                          "sisältäisi tilikauden tulosta. Tilikautta ei vaihdettu.")}));
    EXPECT_EQ(f.contents(), before);
}

TEST_F(PeriodChangeTest, AMissingTurnoverRowOfTheIncomeStatementAFormulaRowReadsIsToldWhenAsked) {
    // The balance model shows the income statement's result, and that model has no turnover row.
    f.book.addRow(f.tase, QStringLiteral("Tuloslaskelman tulos"),
                  {.order = 3, .formula = QStringLiteral("+-%1,").arg(f.tulos), .equation = true});
    for (const bool notice : {true, false}) {
        db::Database book = f.book.database();
        db::Transaction undo(book);
        const PeriodChangeResult r =
            ChangePeriod(book, period, f.voittoTase, {.balanceModelId = f.tase, .turnoverNotice = notice});
        ASSERT_TRUE(r.ok) << r.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(r.messages, notice
                                  ? QStringList{QStringLiteral(
                                        "Liikevaihtoriviä ei ole määritelty.\r\n\r\nSuhdelukuja "
                                        "liikevaihtoon ei voida laskea ilman liikevaihtorivin määrittelyä.")}
                                  : QStringList{})
            << notice;
        undo.rollback();
    }
    // Told as the balance sheet is built, before anything moves, where the caller gives a notice.
    QStringList told;
    QString during;
    QString status;
    db::Database book = f.book.database();
    const PeriodChangeResult r = ChangePeriod(book, period, f.voittoTase,
                                              {.balanceModelId = f.tase,
                                               .notice =
                                                   [&](const QString& m) {
                                                       told << m;
                                                       during = status;
                                                   }},
                                              [&](int, const QString& s) { status = s; });
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(during, PeriodChangeStatus(1));
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST_F(PeriodChangeTest, ABalanceModelWithoutItsIncomeStatementStopsIt) {
    f.book.database().Execute(QStringLiteral("UPDATE ma SET maTulosMaID = 0 WHERE maID = ?"),
                              db::Params{f.tase});
    const auto unlinked = f.contents();
    for (const qint32 model : {f.tase, 0}) {
        const PeriodChangeResult r = change(model);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages,
                  QStringList{QStringLiteral("Tasemallille ei ole määritelty tuloslaskelmaa, jonka "
                                             "perusteella tilikauden voitto kirjataan.")});
        EXPECT_EQ(f.contents(), unlinked);
    }
}

TEST_F(PeriodChangeTest, OpeningEntriesThatMissABalanceAreRefusedNamingTheAccounts) {
    // Regression: the opening voucher was never checked, so an account missing from the model lost
    // its balance, an account in two rows was counted twice, and nobody checked the balance.
    struct Case {
        const char* what;
        std::function<void(PeriodChangeBook&)> spoil;
        QStringList messages;
    } cases[] = {
        {"an account missing from the model",
         [](PeriodChangeBook& b) {
             b.book.database().Execute(QStringLiteral("UPDATE mr SET mrTilit = ' ' WHERE mrID = ?"),
                                       db::Params{b.rVelat});
         },
         {QStringLiteral(
              "Tilinavausviennit eivät vastaa tasetilien loppusaldoja:\r\n"
              "2500 Velat: taseen mukaan 0,00, vientien mukaan kredit 30,00\r\n\r\n"
              "Tasemallissa pitää olla jokainen tasetili ja kukin vain kerran, eikä tasetili saa olla "
              "tuloslaskelmamallissa. Tilikautta ei vaihdettu."),
          QStringLiteral(
              "Tilinavausviennit eivät ole tasan: debet 1\u00a0790,00, kredit 1\u00a0760,00.\r\n\r\n"
              "Tarkista tilikauden tositteet ja tuloslaskelmamalli. Tilikautta ei vaihdettu.")}},
        {"an account in two rows",
         [](PeriodChangeBook& b) {
             b.book.database().Execute(QStringLiteral("UPDATE mr SET mrTilit = ? WHERE mrID = ?"),
                                       {test::Book::ids({b.velat, b.kassa}), b.rVelat});
         },
         {QStringLiteral(
              "Tilinavausviennit eivät vastaa tasetilien loppusaldoja:\r\n"
              "1000 Kassa: taseen mukaan debet 2\u00a0720,00, vientien mukaan debet 1\u00a0360,00\r\n\r\n"
              "Tasemallissa pitää olla jokainen tasetili ja kukin vain kerran, eikä tasetili saa olla "
              "tuloslaskelmamallissa. Tilikautta ei vaihdettu."),
          QStringLiteral(
              "Tilinavausviennit eivät ole tasan: debet 3\u00a0150,00, kredit 1\u00a0790,00.\r\n\r\n"
              "Tarkista tilikauden tositteet ja tuloslaskelmamalli. Tilikautta ei vaihdettu.")}},
        {"an account in both models",
         [](PeriodChangeBook& b) {
             b.book.database().Execute(
                 QStringLiteral("UPDATE mr SET mrTilit = ? WHERE mrmaID = ? AND mrTeksti = 'Kulut'"),
                 {test::Book::ids({b.ostot, b.velat}), b.tulos});
         },
         // Velat counted as an expense too: the profit is 30 higher, and Velat is no balance account.
         {QStringLiteral(
              "Tilinavausviennit eivät vastaa tasetilien loppusaldoja:\r\n"
              "2500 Velat: taseen mukaan kredit 30,00, vientien mukaan 0,00\r\n\r\n"
              "Tasemallissa pitää olla jokainen tasetili ja kukin vain kerran, eikä tasetili saa olla "
              "tuloslaskelmamallissa. Tilikautta ei vaihdettu."),
          QStringLiteral(
              "Tilinavausviennit eivät ole tasan: debet 1\u00a0790,00, kredit 1\u00a0820,00.\r\n\r\n"
              "Tarkista tilikauden tositteet ja tuloslaskelmamalli. Tilikautta ei vaihdettu.")}},
        {"a voucher that does not balance",
         [](PeriodChangeBook& b) {
             const qint32 v = b.book.addVoucher(9, QDate(2012, 12, 1));
             b.book.addEntry(v, b.kassa, QStringLiteral("D"), QStringLiteral("10"));
         },
         {QStringLiteral(
             "Tilinavausviennit eivät ole tasan: debet 1\u00a0800,00, kredit 1\u00a0790,00.\r\n\r\n"
             "Tarkista tilikauden tositteet ja tuloslaskelmamalli. Tilikautta ei vaihdettu.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils the book inside a transaction of its own, which the next case undoes.
        db::Database book = f.book.database();
        db::Transaction spoiled(book);
        c.spoil(f);
        const auto before = f.contents();
        const PeriodChangeResult r = ChangePeriod(book, period, f.voittoTase, {.balanceModelId = f.tase});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(f.contents(), before);
    }
}

// The refusal of vouchers outside the period 2012, their lines given.
QString outsideRefusal(const QStringList& lines) {
    return QStringLiteral("Tositteiden päivämäärät eivät kuulu tilikauteen 1.1.2012 - 31.12.2012:\r\n") +
           lines.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n\r\nKorjaa tositteen päivämäärä. Jos tosite kuuluu seuraavalle tilikaudelle, "
                          "poista se ja kirjaa se uudelleen tilikauden vaihdon jälkeen. Tositteiden "
                          "tarkistus näyttää nämä tositteet. Tilikautta ei vaihdettu.");
}

// Regression: a voucher dated outside the period, or not at all, moved into the previous period
// with the rest, where no statement of either period counted its entries, and the next period
// opened without them. The change copied every voucher and never looked at the dates.
TEST_F(PeriodChangeTest, AVoucherDatedOutsideThePeriodOrUndatedIsRefusedBeforePhaseOne) {
    struct Case {
        const char* what;
        const char* date; // toPvm of voucher 3, Jet SQL
        QString line;
    } cases[] = {
        {"after the end", "#2/1/2013#", QStringLiteral("Tosite 3: 1.2.2013")},
        {"the day after the end", "#1/1/2013#", QStringLiteral("Tosite 3: 1.1.2013")},
        {"before the start", "#6/1/2011#", QStringLiteral("Tosite 3: 1.6.2011")},
        {"the day before the start", "#12/31/2011#", QStringLiteral("Tosite 3: 31.12.2011")},
        {"without a date", "Null", QStringLiteral("Tosite 3: ei päivämäärää")},
    };
    // Stale work tables show that not even phase 1's emptying ran.
    f.book.database().Execute(QStringLiteral("INSERT INTO tase (taseteksti) VALUES ('vanha')"));
    f.book.database().Execute(QStringLiteral("INSERT INTO tula (tulaTeksti) VALUES ('vanha')"));
    for (const Case& c : cases) {
        for (const bool opening : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (opening ? ", opening entries" : ", no opening entries"));
            db::Database book = f.book.database();
            db::Transaction undo(book);
            book.Execute(QStringLiteral("UPDATE to SET toPvm = %1 WHERE toNumero = 3").arg(c.date));
            const auto before = f.contents();
            steps.clear();
            const PeriodChangeResult r = change(opening ? f.tase : 0, opening);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.messages, QStringList{outsideRefusal({c.line})});
            EXPECT_TRUE(steps.empty()) << "refused before phase 1";
            EXPECT_EQ(f.contents(), before);
            undo.rollback();
        }
    }
}

TEST_F(PeriodChangeTest, TheRefusalNamesEveryVoucherOutsideByNumberOrKeyButNoHelperVoucher) {
    const auto outside = [&](std::optional<qint32> number, const QDate& date) {
        db::Database book = f.book.database();
        book.Execute(QStringLiteral("INSERT INTO to (toNumero, toPvm, toSelite) VALUES (?, ?, 'Ulkona')"),
                     {number ? db::Value(*number) : db::Value(), date});
        const qint32 id = f.book.scalar(QStringLiteral("SELECT MAX(toID) FROM to")).toLong();
        f.book.addEntry(id, f.kassa, QStringLiteral("D"), QStringLiteral("5"));
        f.book.addEntry(id, f.myynti, QStringLiteral("K"), QStringLiteral("5"));
        return id;
    };
    const qint32 unnumbered = outside(std::nullopt, QDate(2013, 3, 1));
    outside(12, QDate(2013, 1, 5));
    outside(10, QDate());
    // An automatic voucher numbered 0 or above is no helper: its entries would be lost all the same.
    const qint32 automatic = outside(11, QDate(2011, 11, 30));
    f.book.database().Execute(QStringLiteral("UPDATE to SET toAutomaatti = True WHERE toID = ?"),
                              db::Params{automatic});
    // The helper vouchers numbered below 0 are the program's own, whatever their date.
    f.book.database().Execute(QStringLiteral("UPDATE to SET toPvm = #12/31/2011# WHERE toNumero = -2"));
    f.book.database().Execute(
        QStringLiteral("INSERT INTO to (toNumero, toPvm, toAutomaatti) VALUES (-1, #5/5/2013#, True)"));

    const auto before = f.contents();
    const PeriodChangeResult r = change(f.tase);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages,
              QStringList{outsideRefusal(
                  {QStringLiteral("Tosite 10: ei päivämäärää"), QStringLiteral("Tosite 11: 30.11.2011"),
                   QStringLiteral("Tosite 12: 5.1.2013"),
                   QStringLiteral("Tosite ilman numeroa (tunnus %1): 1.3.2013").arg(unnumbered)})});
    EXPECT_EQ(f.contents(), before);

    // A year's vouchers entered early: twenty named, the rest counted.
    for (int n = 100; n < 125; ++n) {
        outside(n, QDate(2013, 2, 1));
    }
    const PeriodChangeResult many = change(f.tase);
    ASSERT_EQ(many.messages.size(), 1);
    const QStringList lines = many.messages[0].split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 23);
    EXPECT_EQ(lines[1], QStringLiteral("Tosite 10: ei päivämäärää"));
    EXPECT_EQ(lines[20], QStringLiteral("Tosite 116: 1.2.2013"));
    EXPECT_EQ(lines[21], QStringLiteral("ja 9 muuta tositetta"));
    EXPECT_EQ(lines[22], QString());
}

TEST_F(PeriodChangeTest, WithTheDatesCorrectedTheNextPeriodOpensWithTheClosingBalancesOfEveryEntry) {
    f.book.database().Execute(QStringLiteral("UPDATE to SET toPvm = #2/1/2013# WHERE toNumero = 3"));
    f.book.database().Execute(QStringLiteral("UPDATE to SET toPvm = Null WHERE toNumero = 6"));
    EXPECT_FALSE(change(f.tase).ok);
    // The last day of the period belongs to it.
    f.book.database().Execute(QStringLiteral("UPDATE to SET toPvm = #12/31/2012# WHERE toNumero = 3"));
    f.book.database().Execute(QStringLiteral("UPDATE to SET toPvm = #9/15/2012# WHERE toNumero = 6"));
    const PeriodChangeResult r = change(f.tase);
    ASSERT_TRUE(r.ok) << r.messages.join(QLatin1Char('|')).toStdString();
    // Every entry of the closed year, the booked profit included, summed per balance-sheet account
    // (all but the income statement's), debit minus credit; against the opening entries so signed.
    const QString incomeAccounts = QStringLiteral("%1, %2, %3").arg(f.myynti).arg(f.ostot).arg(f.ylijaama);
    const auto closing = f.book.rows(
        QStringLiteral("SELECT viEtlID, SUM(CASE viETyyppi WHEN 'D' THEN viEArvo ELSE -viEArvo END) AS s "
                       "FROM viE WHERE viEtlID NOT IN (%1) GROUP BY viEtlID HAVING s <> 0 ORDER BY viEtlID")
            .arg(incomeAccounts));
    const auto opened = f.book.rows(
        QStringLiteral("SELECT vitlID, SUM(CASE viTyyppi WHEN 'D' THEN viArvo ELSE -viArvo END) FROM vi "
                       "GROUP BY vitlID ORDER BY vitlID"));
    EXPECT_EQ(opened, closing);
    // Saamiset: 300 opening + 80 of voucher 3.
    EXPECT_EQ(
        f.book.rows(QStringLiteral("SELECT viTyyppi, viArvo FROM vi WHERE vitlID = %1").arg(f.saamiset)),
        (std::vector<QStringList>{QStringList{"D", "380"}}));
}

TEST_F(PeriodChangeTest, AProfitShownByAFormulaRowWithAnAccountOpensOnThatAccount) {
    // The balance model shows the period's result as a formula row over the income statement,
    // carrying the profit account in mrtlID, instead of an account row.
    f.book.database().Execute(QStringLiteral("UPDATE mr SET mrIsEquation = True, mrTilit = ' ', mrKaava = ?, "
                                             "mrtlID = ?, mrIsVoitto = False WHERE mrID = ?"),
                              {QStringLiteral("+-%1,").arg(f.tulos), f.voittoTase, f.rVoitto});
    const PeriodChangeResult r = change(f.tase);
    ASSERT_TRUE(r.ok) << r.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        f.book.rows(QStringLiteral("SELECT viTyyppi, viArvo FROM vi WHERE vitlID = %1").arg(f.voittoTase)),
        (std::vector<QStringList>{QStringList{"K", "420"}}));
}

// The opening entries come from the balance sheet's lines with an account, "and any formula row
// whose model row names an account in mrtlID"; such a row "shows the result of an income-statement
// model; only the first term of its mrKaava is read": "drop its first character (the sign) and
// read the rest as a number; the income model's id is that number negated".
TEST_F(PeriodChangeTest, AFormulaRowWithAnAccountOpensOnTheProfitOfTheModelItsFirstTermNames) {
    const auto asFormula = [&](const QString& formula) {
        f.book.database().Execute(
            QStringLiteral("UPDATE mr SET mrIsEquation = True, mrTilit = ' ', mrKaava = ?, "
                           "mrtlID = ?, mrIsVoitto = False WHERE mrID = ?"),
            {formula, f.voittoTase, f.rVoitto});
    };
    const QString terms[] = {
        QStringLiteral("+-%1,").arg(f.tulos),
        QStringLiteral("--%1,").arg(f.tulos),
        QStringLiteral("+-%1,+%2,").arg(f.tulos).arg(f.rKassa),
        QStringLiteral("+-%1,-%2,").arg(f.tulos).arg(f.rVelat),
        QStringLiteral("+-%1,+abc,").arg(f.tulos),
    };
    for (const QString& formula : terms) {
        SCOPED_TRACE(formula.toStdString());
        db::Database book = f.book.database();
        db::Transaction undo(book);
        asFormula(formula);
        const PeriodChangeResult r = change(f.tase);
        ASSERT_TRUE(r.ok) << r.messages.join(QLatin1Char('|')).toStdString();
        // The profit of 2012: 500 + 80 - 120 - 40.
        EXPECT_EQ(f.book.rows(
                      QStringLiteral("SELECT viTyyppi, viArvo FROM vi WHERE vitlID = %1").arg(f.voittoTase)),
                  (std::vector<QStringList>{QStringList{"K", "420"}}));
        undo.rollback();
    }
    // A first term that names no model shows zeros after that model's turnover row was looked for in
    // vain ("the turnover notice is shown during phase 1 unless the statement window last ran a
    // balance sheet"), and the profit account's closing balance would not open: the change is
    // refused with nothing moved.
    asFormula(QStringLiteral("+%1,+-%2,").arg(f.rKassa).arg(f.tulos));
    const auto before = f.contents();
    const PeriodChangeResult r = change(f.tase);
    EXPECT_FALSE(r.ok);
    ASSERT_GE(r.messages.size(), 2);
    EXPECT_EQ(r.messages[0], QStringLiteral("Liikevaihtoriviä ei ole määritelty.\r\n\r\nSuhdelukuja "
                                            "liikevaihtoon ei voida laskea ilman liikevaihtorivin "
                                            "määrittelyä."));
    EXPECT_TRUE(
        r.messages[1].startsWith(QStringLiteral("Tilinavausviennit eivät vastaa tasetilien loppusaldoja:")))
        << r.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(r.messages[1].contains(
        QStringLiteral("2100 Tilikauden voitto: taseen mukaan 0,00, vientien mukaan kredit 420,00")))
        << r.messages[1].toStdString();
    EXPECT_EQ(f.contents(), before);
}

TEST_F(PeriodChangeTest, WithoutOpeningEntriesThePeriodMovesOnAsItIs) {
    f.book.database().Execute(QStringLiteral("INSERT INTO tase (taseteksti) VALUES ('vanha')"));
    const auto old = f.vouchers(true);
    const PeriodChangeResult r = change(/*blank model*/ 0, /*opening*/ false);
    ASSERT_TRUE(r.ok);
    // No booking: the stale automatic voucher goes along as it was.
    EXPECT_EQ(f.vouchers(false), old);
    EXPECT_EQ(f.book.count(QStringLiteral("to")), 0);
    EXPECT_EQ(f.book.count(QStringLiteral("vi")), 0);
    EXPECT_EQ(f.book.count(QStringLiteral("tase")), 0);
    EXPECT_EQ(r.openingVoucherId, 0);
    EXPECT_EQ(f.setting(QStringLiteral("TilikausiAlku")), QStringLiteral("1.1.2013"));
}

TEST_F(PeriodChangeTest, ABalanceSheetWithoutAccountLinesWritesNoOpeningVoucher) {
    f.book.database().Execute(QStringLiteral("UPDATE mr SET mrTilit = ' ' WHERE mrmaID = ?"),
                              db::Params{f.tase});
    f.book.database().Execute(QStringLiteral("DELETE FROM vi"));
    f.book.database().Execute(QStringLiteral("DELETE FROM to"));
    const PeriodChangeResult r = change(f.tase);
    ASSERT_TRUE(r.ok) << r.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.openingVoucherId, 0);
    // Only the zero profit booking moved; nothing is in the new period.
    EXPECT_EQ(f.book.count(QStringLiteral("to")), 0);
    EXPECT_EQ(f.book.count(QStringLiteral("toE")), 1);
}

TEST_F(PeriodChangeTest, AKilledChangeLeavesEitherTheOldOrTheNewBook) {
    // The helper makes the change on the book and stops until it is killed: after the previous
    // period was deleted and the current one copied (at the start of phase 4), after the last
    // phase before the commit (7), after the commit (8). The book must then be the one before or
    // the one after, whole. (A failure in each phase is the test above.)
    const auto before = f.contents();
    SharedDBC().SuljeDB();
    for (const int stop : {4, kPeriodChangePhases + 1, kPeriodChangePhases + 2}) {
        SCOPED_TRACE(stop);
        QProcess helper;
        helper.start(
            QStringLiteral(KONTAVA_PERIOD_CHANGER),
            {f.book.path, QString::number(f.tase), QString::number(f.voittoTase), QString::number(stop)});
        ASSERT_TRUE(helper.waitForStarted(10'000));
        ASSERT_TRUE(helper.waitForReadyRead(60'000)) << helper.readAllStandardError().toStdString();
        EXPECT_EQ(helper.readAllStandardOutput().trimmed(),
                  QByteArray("stopped ") + QByteArray::number(stop));
        ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
        ASSERT_TRUE(helper.waitForFinished(10'000));

        kontava::test::BookDb check(f.book.path.toStdString(), false);
        EXPECT_EQ(check.value("PRAGMA integrity_check").text, "ok");
        const auto after = f.contents();
        if (stop <= kPeriodChangePhases + 1) {
            for (const auto& [table, rows] : before) {
                EXPECT_EQ(after.at(table), rows) << table.toStdString();
            }
        } else {
            EXPECT_EQ(f.setting(QStringLiteral("TilikausiAlku")), QStringLiteral("1.1.2013"));
            EXPECT_EQ(f.book.count(QStringLiteral("to")), 1);
            EXPECT_EQ(f.book.count(QStringLiteral("vi")), 8);
            EXPECT_EQ(f.book.count(QStringLiteral("toE")), 10);
        }
        SharedDBC().SuljeDB();
    }
}

namespace {
class ShippedBook : public ::testing::TestWithParam<const char*> {};
} // namespace

TEST_P(ShippedBook, ClosesItsPeriodWithABalancedOpeningVoucher) {
    const auto path = test::copyFromBuildProgramDir(GetParam());
    db::Database book = db::Engine::OpenDatabase(QString::fromStdString(path.string()));
    UpdateDatabase(book);
    LoadSettings(book);
    db::Recordset models = book.OpenRecordset(
        QStringLiteral("SELECT maID FROM ma WHERE maTyyppi = 2 ORDER BY maID"), db::RecordsetType::Snapshot);
    ASSERT_FALSE(models.Eof());
    const qint32 balance = NzLong(models.Field(0), 0);
    models.Close();

    const Period period = PeriodFromSettings();
    const PeriodChangeResult r =
        ChangePeriod(book, period, Settings().ProfitAccountID, {.balanceModelId = balance});
    ASSERT_TRUE(r.ok) << r.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.period.start, period.end.addDays(1));
    const auto sum = [&book](const char* side) {
        db::Recordset rs =
            book.OpenRecordset(QStringLiteral("SELECT SUM(viArvo), COUNT(*) FROM vi WHERE viTyyppi = ?"),
                               db::RecordsetType::Snapshot, {QString::fromLatin1(side)});
        const db::Currency total = NzCurrency(rs.Field(0), db::Currency());
        rs.Close();
        return total;
    };
    EXPECT_EQ(sum("D"), sum("K"));
    // The templates have no vouchers; the demonstration book opens with its balances.
    if (QByteArray(GetParam()) == "demo1.mdb") {
        EXPECT_GT(r.openingEntryCount, 0);
    }
    book.Close();
    ResetSettings();
}

INSTANTIATE_TEST_SUITE_P(Books, ShippedBook,
                         ::testing::Values("demo1.mdb", "mallit/perusmalli.mdb", "mallit/aoymalli.mdb",
                                           "mallit/tervakko.mdb", "mallit/kuparo.mdb"));
