// What the account views compute over a small book, the work tables they leave for their reports,
// and the three account reports read back from the text dump.
#include "accounts/account_reports.h"
#include "accounts/account_views.h"
#include "book_db.h"
#include "platform/report/report_control.h"
#include "shell/dbc.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "test_book.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace kontava;
using kontava::test::Book;
using kontava::test::eur;

namespace {

// Kassa has entries of every kind: the opening voucher, two on one day, one with an empty
// description, a lower-case side, entries before and after the period, an automatic entry on the
// profit voucher (-2) and one on the general-ledger voucher (-1).
class AccountViews : public ::testing::Test {
protected:
    // Kassa's entries below cover the cases checked later: a lower-case "d", entries dated in 2011
    // and 2013, an automatic 999 on voucher -2, and a 7 on voucher -1.
    AccountViews() {
        const qint32 v0 = book.addVoucher(0, QDate(2012, 1, 1), QStringLiteral("Tilinavausviennit"));
        book.addEntry(v0, kassa, QStringLiteral("D"), QStringLiteral("500"), {.opening = true});
        const qint32 v1 = book.addVoucher(1, QDate(2012, 1, 15), QStringLiteral("Myynti tammikuu"));
        book.addEntry(v1, kassa, QStringLiteral("D"), QStringLiteral("100"));
        book.addEntry(v1, myynti, QStringLiteral("K"), QStringLiteral("100"));
        const qint32 v2 = book.addVoucher(2, QDate(2012, 1, 15), QString());
        book.addEntry(v2, kassa, QStringLiteral("K"), QStringLiteral("30"));
        book.addEntry(v2, pankki, QStringLiteral("D"), QStringLiteral("30"));
        const qint32 v3 = book.addVoucher(3, QDate(2012, 2, 10), QStringLiteral("Pankkiin"));
        book.addEntry(v3, kassa, QStringLiteral("K"), QStringLiteral("50.25"));
        book.addEntry(v3, pankki, QStringLiteral("D"), QStringLiteral("50.25"));
        const qint32 v4 = book.addVoucher(4, QDate(2012, 3, 1), QStringLiteral("Outo"));
        book.addEntry(v4, kassa, QStringLiteral("d"), QStringLiteral("1000"));
        const qint32 v5 = book.addVoucher(5, QDate(2011, 12, 31), QStringLiteral("Edellinen"));
        book.addEntry(v5, kassa, QStringLiteral("D"), QStringLiteral("11"));
        const qint32 v6 = book.addVoucher(6, QDate(2013, 1, 1), QStringLiteral("Myöhässä"));
        book.addEntry(v6, kassa, QStringLiteral("K"), QStringLiteral("1"));
        const qint32 profit =
            book.addVoucher(-2, QDate(2012, 12, 31), QStringLiteral("Automaattikirjaukset"));
        book.addEntry(profit, kassa, QStringLiteral("D"), QStringLiteral("999"), {.automatic = true});
        const qint32 ledger = book.addVoucher(-1, QDate(2012, 6, 1), QStringLiteral("Pääkirja"));
        book.addEntry(ledger, kassa, QStringLiteral("D"), QStringLiteral("7"));
    }

    // The book must be declared before the account fields, whose initializers call addAccount on
    // it.
    Book book;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));
    qint32 pankki = book.addAccount(1910, QStringLiteral("Pankkitili"));
    qint32 ostot = book.addAccount(4000, QStringLiteral("Ostot"));
    // The account has no name, so its balance row reads "5000 ", number and space only.
    qint32 nimeton = book.addAccount(5000, std::nullopt);
};

// The cases show that 1000–1999 maps to 0, 2500 to 1 and 9000–9999 to 8, one group per thousand.
// Everything else, including 0, negatives, 10000 and up and both qint32 extremes, maps to
// kOtherAccountsGroup.
TEST(AccountGroups, EveryNumberOutside1000To9999IsUnderMuut) {
    const struct {
        qint32 number;
        int group;
    } cases[] = {{999, kOtherAccountsGroup},
                 {1000, 0},
                 {1999, 0},
                 {2500, 1},
                 {9000, 8},
                 {9999, 8},
                 {10000, kOtherAccountsGroup},
                 {11000, kOtherAccountsGroup},
                 {123456, kOtherAccountsGroup},
                 {0, kOtherAccountsGroup},
                 {-1500, kOtherAccountsGroup},
                 {std::numeric_limits<qint32>::max(), kOtherAccountsGroup},
                 {std::numeric_limits<qint32>::min(), kOtherAccountsGroup}};
    for (const auto& c : cases) {
        EXPECT_EQ(AccountGroupIndex(c.number), c.group) << c.number;
    }
}

// The balances ignore the period: the 2011 and 2013 entries count. Voucher -1 counts too, and only
// automatic entries are dropped. Kassa's debit is 500 + 100 + 11 + 7 = 618, and the lower-case "d"
// 1000 is not counted. Its credit is 30 + 50.25 + 1 = 81.25.
TEST_F(AccountViews, BalancesSumEveryEntryThatIsNotAutomaticByExactSide) {
    const Balances b = CalcBalances();
    ASSERT_EQ(b.rows.size(), 5u);
    const struct {
        const char* tili;
        const char* debet;
        const char* kredit;
        const char* erotus;
    } expected[] = {{"1000 Kassa", "618", "81.25", "536.75"},
                    {"1910 Pankkitili", "80.25", "0", "80.25"},
                    {"3000 Myynti", "0", "100", "-100"},
                    {"4000 Ostot", "0", "0", "0"},
                    {"5000 ", "0", "0", "0"}};
    // Rows come in account-number order: 1000, 1910, 3000, 4000, 5000.
    for (size_t i = 0; i < b.rows.size(); ++i) {
        EXPECT_EQ(b.rows[i].Tili, QString::fromUtf8(expected[i].tili));
        EXPECT_EQ(b.rows[i].Debet, eur(expected[i].debet)) << expected[i].tili;
        EXPECT_EQ(b.rows[i].Kredit, eur(expected[i].kredit)) << expected[i].tili;
        EXPECT_EQ(b.rows[i].Erotus, eur(expected[i].erotus)) << expected[i].tili;
    }
    // 618 + 80.25 = 698.25 debit, and 81.25 + 100 = 181.25 credit.
    EXPECT_EQ(b.totalDebet, eur("698.25"));
    EXPECT_EQ(b.totalKredit, eur("181.25"));

    // The work table holds the same rows in the same order, and only them.
    CalcBalances();
    EXPECT_EQ(book.rows(QStringLiteral("SELECT Tili, Debet, Kredit, Erotus FROM tlSaldot ORDER BY tlsID")),
              (std::vector<QStringList>{{"1000 Kassa", "618", "81.25", "536.75"},
                                        {"1910 Pankkitili", "80.25", "0", "80.25"},
                                        {"3000 Myynti", "0", "100", "-100"},
                                        {"4000 Ostot", "0", "0", "0"},
                                        {"5000 ", "0", "0", "0"}}));
}

// With no accounts there are no rows, the totals are zero, and the work table is empty.
TEST_F(AccountViews, BalancesOfAnEmptyChartLeaveAnEmptyWorkTable) {
    book.database().Execute(QStringLiteral("DELETE FROM tl"));
    const Balances b = CalcBalances();
    EXPECT_TRUE(b.rows.empty());
    EXPECT_EQ(b.totalDebet, db::Currency());
    EXPECT_EQ(book.count(QStringLiteral("tlSaldot")), 0);
}

TEST_F(AccountViews, BalanceSumsStayExactOverManySmallAmounts) {
    // Ten thousand entries of 0.0001 and 0.1: floating-point sums would drift.
    const qint32 v = book.addVoucher(7, QDate(2012, 5, 5), QStringLiteral("Pieniä"));
    // Each pair of tuples binds voucher and account twice, so there are four parameters per pair
    // and 20000 in all.
    db::Params params;
    QStringList tuples;
    for (int i = 0; i < 5000; ++i) {
        tuples << QStringLiteral("(?, ?, 'D', 0.0001, 0, 0)") << QStringLiteral("(?, ?, 'K', 0.1, 0, 0)");
        params << v << ostot << v << ostot;
    }
    book.database().Execute(QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viAvausvienti, "
                                           "viAutomaatti) VALUES ") +
                                tuples.join(QStringLiteral(", ")),
                            params);
    const Balances b = CalcBalances();
    // Ostot is the fourth account by number. 5000 × 0.0001 = 0.5 debit and 5000 × 0.1 = 500
    // credit, compared exactly as currency.
    EXPECT_EQ(b.rows[3].Tili, QStringLiteral("4000 Ostot"));
    EXPECT_EQ(b.rows[3].Debet, eur("0.5"));
    EXPECT_EQ(b.rows[3].Kredit, eur("500"));
}

TEST_F(AccountViews, LedgerListsTheAccountsEntriesOnVouchersFromZeroUp) {
    // Only vouchers numbered 0 and up are listed, so -1 and -2 drop out. Rows run by date and then
    // by number, which puts voucher 5 of 2011 first. The period does not limit the ledger.
    const Ledger l = FillLedger(kassa);
    const struct {
        qint32 numero;
        QDate paiva;
        const char* selite;
        const char* debet;
        const char* kredit;
        const char* erotus;
    } expected[] = {{5, QDate(2011, 12, 31), "Edellinen", "11", "0", "11"},
                    {0, QDate(2012, 1, 1), "Tilinavausviennit", "500", "0", "500"},
                    {1, QDate(2012, 1, 15), "Myynti tammikuu", "100", "0", "100"},
                    {2, QDate(2012, 1, 15), "", "0", "30", "-30"},
                    {3, QDate(2012, 2, 10), "Pankkiin", "0", "50.25", "-50.25"},
                    {4, QDate(2012, 3, 1), "Outo", "0", "0", "0"},
                    {6, QDate(2013, 1, 1), "Myöhässä", "0", "1", "-1"}};
    ASSERT_EQ(l.rows.size(), std::size(expected));
    for (size_t i = 0; i < l.rows.size(); ++i) {
        const LedgerRow& r = l.rows[i];
        EXPECT_EQ(r.Numero, expected[i].numero) << i;
        EXPECT_EQ(r.Paiva, expected[i].paiva) << i;
        EXPECT_EQ(r.Selite, QString::fromUtf8(expected[i].selite)) << i;
        EXPECT_EQ(r.Debet, eur(expected[i].debet)) << i;
        EXPECT_EQ(r.Kredit, eur(expected[i].kredit)) << i;
        EXPECT_EQ(r.Erotus, eur(expected[i].erotus)) << i;
    }
    // 11 + 500 + 100 = 611 debit. Voucher 4's lower-case "d" adds nothing but still gets its own
    // row of zeros.
    EXPECT_EQ(l.totalDebet, eur("611"));
    EXPECT_EQ(l.totalKredit, eur("81.25"));

    // In the work table, dates are stored as yyyy-MM-dd. An empty description is stored as a
    // single space.
    EXPECT_EQ(
        book.rows(QStringLiteral("SELECT Numero, Paiva, Selite, Debet, Kredit, Erotus FROM tlTarkastelut "
                                 "ORDER BY tltID")),
        (std::vector<QStringList>{{"5", "2011-12-31", "Edellinen", "11", "0", "11"},
                                  {"0", "2012-01-01", "Tilinavausviennit", "500", "0", "500"},
                                  {"1", "2012-01-15", "Myynti tammikuu", "100", "0", "100"},
                                  {"2", "2012-01-15", " ", "0", "30", "-30"},
                                  {"3", "2012-02-10", "Pankkiin", "0", "50.25", "-50.25"},
                                  {"4", "2012-03-01", "Outo", "0", "0", "0"},
                                  {"6", "2013-01-01", "Myöhässä", "0", "1", "-1"}}));
}

TEST_F(AccountViews, LedgerOfNoAccountOrOfAnAccountWithoutEntriesIsEmpty) {
    // Kassa is filled first, so the checks below show that the later fills clear its rows from the
    // work table.
    FillLedger(kassa);
    for (const qint32 account : {0, ostot}) {
        const Ledger l = FillLedger(account);
        EXPECT_TRUE(l.rows.empty()) << account;
        EXPECT_EQ(l.totalDebet, db::Currency());
        EXPECT_EQ(book.count(QStringLiteral("tlTarkastelut")), 0) << account;
    }
}

TEST_F(AccountViews, LedgerWritesAWorkTableLongerThanOneInsert) {
    const qint32 v = book.addVoucher(8, QDate(2012, 7, 1), QStringLiteral("Monta"));
    // The 450 entries alternate debit and credit of 1 each, so the differences in the work table
    // add up to zero.
    for (int i = 0; i < 450; ++i) {
        book.addEntry(v, ostot, i % 2 ? QStringLiteral("K") : QStringLiteral("D"), QStringLiteral("1"));
    }
    const Ledger l = FillLedger(ostot);
    EXPECT_EQ(l.rows.size(), 450u);
    EXPECT_EQ(book.count(QStringLiteral("tlTarkastelut")), 450);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT SUM(Erotus) FROM tlTarkastelut")).toCurrency(),
              db::Currency());
}

TEST_F(AccountViews, AWorkTableRewriteThatFailsKeepsTheTableAsItWas) {
    // Regression: the table was emptied and refilled statement by statement, so a failure left it
    // empty or half-filled.
    CalcBalances();
    FillLedger(kassa);
    // The book's file is read directly, both before the failing write and after it.
    const std::filesystem::path file = book.path.toStdString();
    struct Case {
        const char* table;
        const char* operation;
        int n;
        std::function<void()> rewrite;
    };
    const Case cases[] = {{"tlSaldot", "INSERT", 3, [] { CalcBalances(); }},
                          {"tlSaldot", "DELETE", 2, [] { CalcBalances(); }},
                          {"tlTarkastelut", "INSERT", 2, [this] { FillLedger(pankki); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The shared connection is closed before each snapshot of the file, so the snapshot reads
        // what is on disk.
        SharedDBC().SuljeDB();
        const std::string before = test::allTables(file);
        // Each case makes the n-th write of the given kind on the named table fail. The rewrite
        // must then throw db::DbError, and every table must match the snapshot taken before.
        test::failNthWrite(file, c.table, c.operation, c.n);
        EXPECT_THROW(c.rewrite(), db::DbError);
        SharedDBC().SuljeDB();
        EXPECT_EQ(test::allTables(file), before);
        test::dropFailures(file);
    }
}

TEST_F(AccountViews, DailyBalancesRunThroughTheDaysOfThePeriod) {
    // In 2012, Kassa's days are 1.1, 15.1, 10.2 and 1.3. The 1.3 row shows only the lower-case
    // "d", counted as 0. Vouchers -1 (1.6) and -2 (31.12) get no day.
    const std::vector<DailyBalanceRow> days =
        FillDailyBalances(kassa, QDate(2012, 1, 1), QDate(2012, 12, 31));
    const struct {
        QDate day;
        const char* debet;
        const char* kredit;
        const char* erotus;
        const char* saldo;
    } expected[] = {{QDate(2012, 1, 1), "500", "0", "500", "500"},
                    {QDate(2012, 1, 15), "100", "30", "70", "570"},
                    {QDate(2012, 2, 10), "0", "50.25", "-50.25", "519.75"},
                    {QDate(2012, 3, 1), "0", "0", "0", "519.75"}};
    ASSERT_EQ(days.size(), std::size(expected));
    for (size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i].Paiva, expected[i].day) << i;
        EXPECT_EQ(days[i].Debet, eur(expected[i].debet)) << i;
        EXPECT_EQ(days[i].Kredit, eur(expected[i].kredit)) << i;
        EXPECT_EQ(days[i].Erotus, eur(expected[i].erotus)) << i;
        EXPECT_EQ(days[i].Saldo, eur(expected[i].saldo)) << i;
    }
}

TEST_F(AccountViews, DailyBalancesIncludeBothEndsOfThePeriodOnly) {
    // Both the first and the last day of the period are included. The running balance starts from
    // zero at the period start: 11, then 11 + 500 = 511.
    const std::vector<DailyBalanceRow> days =
        FillDailyBalances(kassa, QDate(2011, 12, 31), QDate(2012, 1, 1));
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].Saldo, eur("11"));
    EXPECT_EQ(days[1].Saldo, eur("511"));
    // A period ending on 30.12.2011 holds no entries. Account 0 and Ostot give no rows for any
    // period.
    EXPECT_TRUE(FillDailyBalances(kassa, QDate(2011, 1, 1), QDate(2011, 12, 30)).empty());
    EXPECT_TRUE(FillDailyBalances(0, QDate(2011, 1, 1), QDate(2013, 12, 31)).empty());
    EXPECT_TRUE(FillDailyBalances(ostot, QDate(2011, 1, 1), QDate(2013, 12, 31)).empty());
}

TEST_F(AccountViews, FirstOfJanuary1960IsADayLikeAnyOther) {
    // Regression: that date once marked "no day yet", so its entries got no row of their own.
    const qint32 v1 = book.addVoucher(10, QDate(1960, 1, 1), QStringLiteral("Vanha"));
    book.addEntry(v1, ostot, QStringLiteral("D"), QStringLiteral("5"));
    const qint32 v2 = book.addVoucher(11, QDate(1960, 1, 2), QStringLiteral("Vanha"));
    book.addEntry(v2, ostot, QStringLiteral("D"), QStringLiteral("3"));
    // Two separate days with 5 and 3 give running balances of 5 and 5 + 3 = 8.
    const std::vector<DailyBalanceRow> days = FillDailyBalances(ostot, QDate(1959, 7, 1), QDate(1960, 6, 30));
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].Paiva, QDate(1960, 1, 1));
    EXPECT_EQ(days[0].Saldo, eur("5"));
    EXPECT_EQ(days[1].Saldo, eur("8"));
}

TEST_F(AccountViews, AnAccountHasEntriesWhenAnAmountIsNotZeroInEitherPeriod) {
    // An account whose only entry is 0 counts as having none. An amount of 3 in the previous
    // period is enough.
    const qint32 zero = book.addAccount(6000, QStringLiteral("Nollat"));
    const qint32 v = book.addVoucher(9, QDate(2012, 4, 4), QStringLiteral("Nolla"));
    book.addEntry(v, zero, QStringLiteral("D"), QStringLiteral("0"));
    const qint32 previous = book.addAccount(7000, QStringLiteral("Viime vuosi"));
    book.addPreviousEntry(previous, QStringLiteral("K"), QStringLiteral("3"), false);
    EXPECT_TRUE(HasEntries(kassa));
    EXPECT_TRUE(HasEntries(previous));
    EXPECT_FALSE(HasEntries(zero));
    EXPECT_FALSE(HasEntries(ostot));
    // The fixture's five accounts plus the two added here make 7.
    EXPECT_EQ(AccountCount(), 7);
}

// ---- reports ----------------------------------------------------------------------------------

// What may refer to an account cannot be read: no blank account is deleted.
TEST_F(AccountViews, NoBlankAccountIsRemovedWhenTheReferencesCannotBeRead) {
    // The added account is numbered 0 and named with one space. Dropping vipPohjat makes the
    // reference check fail, so the call returns nothing and all six accounts stay.
    book.addAccount(0, QStringLiteral(" "));
    db::Database db = SharedDBC().AvaaDB();
    db.Execute(QStringLiteral("DROP TABLE vipPohjat"));
    EXPECT_TRUE(RemoveLeadingBlankAccounts(db).empty());
    EXPECT_EQ(book.count(QStringLiteral("tl")), 6);
}

class AccountReports : public AccountViews {
protected:
    // The capture is a member initializer, so it is already in place when this body sets the print
    // destination.
    AccountReports() { Settings().PrintDestination = 0; }
    std::shared_ptr<test::CapturedOutput> output = test::CaptureReports();
};

TEST_F(AccountReports, AccountListPrintsTheChartByNumber) {
    book.database().Execute(QStringLiteral("UPDATE tl SET tlKuvaus = 'Käteisvarat' WHERE tlNumero = 1000"));
    PrintAccountList(MainReportControl());
    ASSERT_EQ(output->previews, 1);
    const QString dump = output->dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("Testiyhdistys ry"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("Tililuettelo")));
    const QStringList lines = dump.split(u'\n');
    const auto at = [&lines](const QString& text) { return lines.indexOf(text); };
    EXPECT_GE(at(QStringLiteral("1000 | Kassa | Käteisvarat")), 0) << dump.toStdString();
    EXPECT_LT(at(QStringLiteral("1000 | Kassa | Käteisvarat")), at(QStringLiteral("1910 | Pankkitili")));
    EXPECT_LT(at(QStringLiteral("3000 | Myynti")), at(QStringLiteral("4000 | Ostot")));
    // The closing line gives the account count, 5, which includes the unnamed 5000.
    EXPECT_GE(at(QStringLiteral("Tilejä | 5")), 0);
}

TEST_F(AccountReports, BalancesPrintTheWorkTableWithTotals) {
    CalcBalances();
    PrintAccountBalances(MainReportControl());
    const QString dump = output->dump();
    // The report sorts on tlsID, so it prints the work table in the order CalcBalances wrote it:
    // by account number.
    EXPECT_EQ(MainReportControl().sortField(0), QStringLiteral("+{tlSaldot.tlsID}"));
    EXPECT_TRUE(dump.contains(QStringLiteral("Tilien saldot"))) << dump.toStdString();
    const QStringList lines = dump.split(u'\n');
    const int kassaLine = lines.indexOf(QStringLiteral("1000 Kassa | 618,00 | 81,25 | 536,75"));
    EXPECT_GE(kassaLine, 0) << dump.toStdString();
    EXPECT_EQ(lines.value(kassaLine + 1), QStringLiteral("1910 Pankkitili | 80,25 | 0,00 | 80,25"));
    EXPECT_EQ(lines.value(kassaLine + 2), QStringLiteral("3000 Myynti | 0,00 | 100,00 | -100,00"));
    // The totals line shows 698.25 − 181.25 = 517.
    EXPECT_GE(lines.indexOf(QStringLiteral("Yhteensä | 698,25 | 181,25 | 517,00")), 0) << dump.toStdString();
}

// "Otsake= 'Tilitarkastelu'"; "Nothing is refilled first, and nothing names the account on the
// report". An apostrophe in the account's name no longer reaches the formula at all.
TEST_F(AccountReports, LedgerPrintIsTitledTilitarkasteluAndNamesNoAccount) {
    book.database().Execute(
        QStringLiteral("UPDATE tl SET tlNimi = 'Jäsenten ''lainat''' WHERE tlNumero = 1910"));
    // Pankki has two debits: 30 on voucher 2 and 50.25 on voucher 3. The quotes in its new name
    // must not reach the report formula.
    FillLedger(pankki);
    PrintAccountLedger(MainReportControl());
    const QString dump = output->dump();
    EXPECT_EQ(MainReportControl().formula(1), QStringLiteral("Otsake= 'Tilitarkastelu'"));
    EXPECT_FALSE(dump.contains(QStringLiteral("1910"))) << dump.toStdString();
    EXPECT_FALSE(dump.contains(QStringLiteral("lainat"))) << dump.toStdString();
    const QStringList lines = dump.split(u'\n');
    EXPECT_GE(lines.indexOf(QStringLiteral("Tilitarkastelu")), 0) << dump.toStdString();
    // The single space stored for voucher 2's empty description prints as a blank cell between the
    // separators.
    const int first = lines.indexOf(QStringLiteral("2 | 15.1.2012 |   | 30,00 | 0,00 | 30,00"));
    EXPECT_GE(first, 0) << dump.toStdString();
    EXPECT_EQ(lines.value(first + 1), QStringLiteral("3 | 10.2.2012 | Pankkiin | 50,25 | 0,00 | 50,25"));
    EXPECT_GE(lines.indexOf(QStringLiteral("Yhteensä | 80,25 | 0,00 | 80,25")), 0);
}

} // namespace
