// The side rules and the sums of entries on a small book of both periods.
#include "db/database.h"
#include "entries/entry_sums.h"
#include "tests/shell/book_fixture.h"

#include <gtest/gtest.h>

using namespace kontava;

namespace {

db::Currency eur(qint64 cents) {
    return db::Currency::fromTicks(cents * 100);
}

// ---- the side rules ----

struct SideCase {
    const char* name;
    db::Value side;
    EntrySide exact;
    EntrySide caseBlind;
    EntrySide debitElseCredit;
};

const SideCase kSides[] = {
    {"D", db::Value("D"), EntrySide::Debit, EntrySide::Debit, EntrySide::Debit},
    {"K", db::Value("K"), EntrySide::Credit, EntrySide::Credit, EntrySide::Credit},
    {"lower_d", db::Value("d"), EntrySide::Neither, EntrySide::Debit, EntrySide::Credit},
    {"lower_k", db::Value("k"), EntrySide::Neither, EntrySide::Credit, EntrySide::Credit},
    {"blank_before", db::Value(" D"), EntrySide::Neither, EntrySide::Neither, EntrySide::Credit},
    {"blank_after", db::Value("K "), EntrySide::Neither, EntrySide::Neither, EntrySide::Credit},
    {"blank", db::Value(" "), EntrySide::Neither, EntrySide::Neither, EntrySide::Credit},
    {"empty", db::Value(""), EntrySide::Neither, EntrySide::Neither, EntrySide::Credit},
    {"null", db::Value(), EntrySide::Neither, EntrySide::Neither, EntrySide::Credit},
    {"other_letter", db::Value("X"), EntrySide::Neither, EntrySide::Neither, EntrySide::Credit},
    {"longer", db::Value("DK"), EntrySide::Neither, EntrySide::Neither, EntrySide::Credit},
};

class SideRuleTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(SideRuleTest, EachRuleTellsTheSide) {
    const SideCase& c = GetParam();
    EXPECT_EQ(SideOf(c.side, SideRule::Exact), c.exact);
    EXPECT_EQ(SideOf(c.side, SideRule::CaseBlind), c.caseBlind);
    EXPECT_EQ(SideOf(c.side, SideRule::DebitElseCredit), c.debitElseCredit);
}

INSTANTIATE_TEST_SUITE_P(Sides, SideRuleTest, ::testing::ValuesIn(kSides),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the sums ----

// Vouchers of both periods with entries of every odd side, and entries the selections must leave
// out: an entry without voucher, one without account, amounts Null and no amount.
class EntrySumsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = test::tempPath(QStringLiteral("summat.mdb"));
        test::makeBook(path);
        book = db::Engine::OpenDatabase(path);
        book.Execute(QStringLiteral("DELETE FROM vi"));
        book.Execute(QStringLiteral("DELETE FROM to"));
        // key, number, date, opening, closing, automatic
        voucher(1, 0, QDate(2024, 1, 1), true, false, false);
        voucher(2, 1, QDate(2024, 3, 10), false, false, false);
        voucher(3, 2, QDate(2024, 3, 31), false, false, true);
        voucher(4, -1, QDate(2024, 4, 1), false, false, false);
        voucher(5, 3, QDate(2024, 12, 31), false, true, false);
        // voucher, account, side, amount in cents (-1 for Null)
        entry(1, 10, "D", 100'000, true);
        entry(1, 20, "K", 100'000, true);
        entry(2, 10, "D", 1'250);
        entry(2, 20, "d", 300);
        entry(2, 20, "K", 950);
        entry(2, 30, "k", 50);
        entry(2, 30, " D", 7);
        entry(2, 30, "", 11);
        entry(2, 30, nullptr, 13);
        entry(2, 30, "X", 17);
        entry(2, 10, "D", -1);
        entry(3, 10, "K", 400, false, true);
        entry(3, 20, "D", 400, false, true);
        entry(4, 10, "D", 99'999);
        entry(5, 10, "K", 2'000, false, false, true);
        entry(5, 20, "D", 2'000, false, false, true);
        entry(99, 10, "D", 555); // its voucher is gone
        book.Execute(
            QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) VALUES (2, NULL, 'D', 0.21)"));
        book.Execute(
            QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) VALUES (2, 40, 'D', 'x')"));
        // The previous period: one voucher.
        book.Execute(
            QStringLiteral("INSERT INTO toE (toEID, toENumero, toEPvm, toEAvaustosite) VALUES (1, 1, ?, "
                           "False)"),
            {QDate(2023, 6, 1)});
        book.Execute(QStringLiteral("INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, "
                                    "viEAvausvienti) VALUES (1, 1, 10, 'D', 8.5, False)"));
        book.Execute(QStringLiteral("INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, "
                                    "viEAvausvienti) VALUES (2, 1, 20, 'K', 8.5, False)"));
    }

    void voucher(qint32 key, qint32 number, QDate date, bool opening, bool closing, bool automatic) {
        book.Execute(QStringLiteral("INSERT INTO to (toID, toNumero, toPvm, toAvaustosite, toPaatostosite, "
                                    "toAutomaatti) VALUES (?, ?, ?, ?, ?, ?)"),
                     {key, number, date, opening, closing, automatic});
    }

    void entry(qint32 voucherKey, qint32 account, const char* side, qint64 cents, bool opening = false,
               bool automatic = false, bool closing = false) {
        book.Execute(QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viAvausvienti, "
                                    "viAutomaatti, viPaatosvienti) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {voucherKey, account, side ? db::Value(QString::fromUtf8(side)) : db::Value(),
                      cents < 0 ? db::Value() : db::Value(eur(cents)), opening, automatic, closing});
    }

    db::Database book;
};

TEST_F(EntrySumsTest, TotalsOfTheRangeByEachRule) {
    EntrySelection which;
    which.voucher = 2;
    which.rule = SideRule::Exact;
    SideSums s = SumEntries(book, which);
    EXPECT_EQ(s.debit, eur(1'250 + 21));
    EXPECT_EQ(s.credit, eur(950));
    EXPECT_EQ(s.debitCount, 4); // the Null amount and the amount "x" count as 0
    EXPECT_EQ(s.creditCount, 1);
    EXPECT_EQ(s.count, 11);

    which.rule = SideRule::CaseBlind;
    s = SumEntries(book, which);
    EXPECT_EQ(s.debit, eur(1'250 + 21 + 300));
    EXPECT_EQ(s.credit, eur(950 + 50));
    EXPECT_EQ(s.count, 11);

    which.rule = SideRule::DebitElseCredit;
    s = SumEntries(book, which);
    EXPECT_EQ(s.debit, eur(1'250 + 21));
    EXPECT_EQ(s.credit, eur(300 + 950 + 50 + 7 + 11 + 13 + 17));
    EXPECT_EQ(s.difference(), eur(1'250 + 21) - eur(300 + 950 + 50 + 7 + 11 + 13 + 17));
}

TEST_F(EntrySumsTest, ByAccountKeepsTheEntriesWithoutAccountApart) {
    EntrySelection which;
    which.from = QDate(2024, 3, 1);
    which.to = QDate(2024, 3, 31); // both ends included
    const AccountSums sums = SumEntriesByAccount(book, which);
    ASSERT_EQ(sums.accounts.size(), 4u);
    EXPECT_EQ(sums.accounts.at(10).debit, eur(1'250));
    EXPECT_EQ(sums.accounts.at(10).credit, eur(400));
    EXPECT_EQ(sums.accounts.at(20).debit, eur(400));
    EXPECT_EQ(sums.accounts.at(20).credit, eur(950));
    EXPECT_EQ(sums.accounts.at(30).count, 5);
    EXPECT_EQ(sums.accounts.at(40).debit, db::Currency());
    EXPECT_EQ(sums.withoutAccount.debit, eur(21));
}

TEST_F(EntrySumsTest, VoucherConditionsAndEntryFlags) {
    EntrySelection which;
    which.account = 10;
    EXPECT_EQ(SumEntries(book, which).debit, eur(100'000 + 1'250 + 99'999 + 555)) << "no voucher needed";
    which.withVoucherOnly = true;
    EXPECT_EQ(SumEntries(book, which).debit, eur(100'000 + 1'250 + 99'999));
    which.numberedVouchersOnly = true;
    EXPECT_EQ(SumEntries(book, which).debit, eur(100'000 + 1'250));
    which.openingVoucher = false;
    EXPECT_EQ(SumEntries(book, which).debit, eur(1'250));
    which.exceptVoucher = 2;
    EXPECT_EQ(SumEntries(book, which).count, 2); // vouchers 3 and 5

    EntrySelection flags;
    flags.openingEntry = true;
    EXPECT_EQ(SumEntries(book, flags).count, 2);
    flags.openingEntry = false;
    flags.automaticEntry = true;
    EXPECT_EQ(SumEntries(book, flags).credit, eur(400));
    flags.automaticEntry.reset();
    flags.closingEntry = true;
    EXPECT_EQ(SumEntries(book, flags).credit, eur(2'000));
    EntrySelection automatic;
    automatic.automaticVoucher = true;
    automatic.closingVoucher = false;
    EXPECT_EQ(SumEntries(book, automatic).count, 2);

    EntrySelection early;
    early.before = QDate(2024, 3, 31); // the day itself left out
    EXPECT_EQ(SumEntries(book, early).count, 2 + 11);
}

TEST_F(EntrySumsTest, ByDayAndByVoucher) {
    EntrySelection which;
    which.account = 20;
    const auto days = SumEntriesByDay(book, which);
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days.at(QDate(2024, 3, 10)).credit, eur(950));
    EXPECT_EQ(days.at(QDate(2024, 3, 10)).count, 2) << "a day of a side that counts nowhere has its sums";
    EXPECT_EQ(days.at(QDate(2024, 12, 31)).debit, eur(2'000));

    EntrySelection all;
    const auto vouchers = SumEntriesByVoucher(book, all);
    ASSERT_EQ(vouchers.size(), 6u);
    EXPECT_EQ(vouchers.at(99).debit, eur(555));
    EXPECT_EQ(vouchers.at(1).difference(), db::Currency());
    EXPECT_EQ(vouchers.at(2).difference(), eur(1'250 + 21 - 950));
}

TEST_F(EntrySumsTest, PreviousPeriodReadsItsOwnTables) {
    EntrySelection which;
    which.period = BookPeriod::Previous;
    which.from = QDate(2023, 1, 1);
    which.to = QDate(2023, 12, 31);
    const AccountSums sums = SumEntriesByAccount(book, which);
    ASSERT_EQ(sums.accounts.size(), 2u);
    EXPECT_EQ(sums.accounts.at(10).debit, eur(850));
    EXPECT_EQ(sums.accounts.at(20).credit, eur(850));
    which.to = QDate(2023, 5, 31);
    EXPECT_EQ(SumEntries(book, which).count, 0);
}

TEST_F(EntrySumsTest, SelectionTextsCarryNoValues) {
    EntrySelection which;
    which.account = 10;
    which.from = QDate(2024, 1, 1);
    which.openingEntry = false;
    const EntrySql sql = SelectionSql(which);
    EXPECT_EQ(sql.from, QStringLiteral("vi INNER JOIN to ON vi.vitoID = to.toID"));
    EXPECT_EQ(sql.where, QStringLiteral("vi.vitlID = ? AND to.toPvm >= ? AND vi.viAvausvienti = False"));
    EXPECT_EQ(sql.params.size(), 2);
    EXPECT_EQ(SelectionSql(EntrySelection{}).where, QStringLiteral("1 = 1"));
}

} // namespace
