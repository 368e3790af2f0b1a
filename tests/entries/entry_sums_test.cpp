// The side rules and the sums of entries on a small book of both periods.
#include "db/database.h"
#include "entries/entry_sums.h"
#include "tests/shell/book_fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

using namespace kontava;

namespace {

// Tests write money in cents and store it as ticks of a hundredth of a cent, so eur(1'250) is 125
// 000 ticks, the same 12.50 that the odd row with amount '12.5' reads as.
db::Currency eur(qint64 cents) {
    return db::Currency::fromTicks(cents * 100);
}

// ---- the side rules ----

struct SideCase {
    // The label becomes the test's name through the generator at the instantiation, so it keeps to
    // letters, digits and underscores.
    const char* name;
    db::Value side;
    // The side expected under SideRule::Exact; the next two fields hold the sides expected under
    // CaseBlind and under DebitElseCredit.
    EntrySide exact;
    EntrySide caseBlind;
    EntrySide debitElseCredit;
};

// Under Exact only an exact "D" or "K" has a side. CaseBlind adds "d" and "k" but still rejects
// blanks and longer texts. DebitElseCredit makes only an exact "D" a debit and every other value a
// credit, even "d", Null and " D", so under it no value is Neither.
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

// Each value goes through all three rules, so a change to one rule shows in the exact values it
// moves.
TEST_P(SideRuleTest, EachRuleTellsTheSide) {
    const SideCase& c = GetParam();
    EXPECT_EQ(SideOf(c.side, SideRule::Exact), c.exact);
    EXPECT_EQ(SideOf(c.side, SideRule::CaseBlind), c.caseBlind);
    EXPECT_EQ(SideOf(c.side, SideRule::DebitElseCredit), c.debitElseCredit);
}

// Google Test needs generated parameter names that are unique and made of letters, digits and
// underscores, which the names in kSides keep.
INSTANTIATE_TEST_SUITE_P(Sides, SideRuleTest, ::testing::ValuesIn(kSides),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the sums ----

// Vouchers of both periods with entries of every odd side, and entries the selections must leave
// out: an entry without voucher, one without account, amounts Null and no amount.
class EntrySumsTest : public ::testing::Test {
protected:
    // Each test gets a fresh book whose vi and to tables are emptied first, so the current-period
    // sums come from the rows below alone.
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
        // Voucher 2 holds one entry of each odd side the rules tell apart, plus a debit with a
        // Null amount. With the two raw rows below, that makes the 11 entries the totals test
        // counts.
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
        // Entry 99 has no voucher row. Plain account sums keep it, while a selection that needs a
        // voucher or a voucher date drops it.
        entry(99, 10, "D", 555); // its voucher is gone
        // Raw SQL stores what entry() cannot: a Null account with 0.21, which reads as a 21-cent
        // debit kept apart from every account, and account 40 with the text amount 'x', which
        // counts as a zero debit.
        book.Execute(
            QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) VALUES (2, NULL, 'D', 0.21)"));
        book.Execute(
            QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) VALUES (2, 40, 'D', 'x')"));
        // The previous period: one voucher.
        book.Execute(
            QStringLiteral("INSERT INTO toE (toEID, toENumero, toEPvm, toEAvaustosite) VALUES (1, 1, ?, "
                           "False)"),
            {QDate(2023, 6, 1)});
        // Each side holds 8.5 units, the 850 cents that the previous-period test expects on
        // accounts 10 and 20.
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

    // A negative cents value stores a Null amount, and a null side pointer stores a Null side; the
    // three flags default to an ordinary entry.
    void entry(qint32 voucherKey, qint32 account, const char* side, qint64 cents, bool opening = false,
               bool automatic = false, bool closing = false) {
        book.Execute(QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viAvausvienti, "
                                    "viAutomaatti, viPaatosvienti) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {voucherKey, account, side ? db::Value(QString::fromUtf8(side)) : db::Value(),
                      cents < 0 ? db::Value() : db::Value(eur(cents)), opening, automatic, closing});
    }

    db::Database book;
};

// The count takes every selected entry whatever its side, while debitCount and creditCount also
// take the Null and 'x' amounts of their side.
TEST_F(EntrySumsTest, TotalsOfTheRangeByEachRule) {
    EntrySelection which;
    which.voucher = 2;
    which.rule = SideRule::Exact;
    SideSums s = SumEntries(book, which);
    // Under Exact the debit is the 12.50 plus the raw row's 0.21, set against the single exact "K"
    // of 9.50.
    EXPECT_EQ(s.debit, eur(1'250 + 21));
    EXPECT_EQ(s.credit, eur(950));
    EXPECT_EQ(s.debitCount, 4); // the Null amount and the amount "x" count as 0
    EXPECT_EQ(s.creditCount, 1);
    EXPECT_EQ(s.count, 11);

    which.rule = SideRule::CaseBlind;
    s = SumEntries(book, which);
    // CaseBlind adds "d" 3.00 to the debit and "k" 0.50 to the credit. The blank, empty, Null and
    // "X" sides stay Neither, yet they are still counted.
    EXPECT_EQ(s.debit, eur(1'250 + 21 + 300));
    EXPECT_EQ(s.credit, eur(950 + 50));
    EXPECT_EQ(s.count, 11);

    which.rule = SideRule::DebitElseCredit;
    s = SumEntries(book, which);
    // DebitElseCredit keeps the exact debits and moves every other side to the credit: 3.00 + 9.50
    // + 0.50 + 0.07 + 0.11 + 0.13 + 0.17 = 13.48.
    EXPECT_EQ(s.debit, eur(1'250 + 21));
    EXPECT_EQ(s.credit, eur(300 + 950 + 50 + 7 + 11 + 13 + 17));
    EXPECT_EQ(s.difference(), eur(1'250 + 21) - eur(300 + 950 + 50 + 7 + 11 + 13 + 17));
}

// These sums hold only if the default rule reads like Exact. Otherwise account 20's "d" 3.00 would
// raise either its 4.00 debit or its 9.50 credit.
TEST_F(EntrySumsTest, ByAccountKeepsTheEntriesWithoutAccountApart) {
    EntrySelection which;
    // The range takes voucher 2 and voucher 3, which is dated on the 31st; vouchers 1 and 4 fall
    // outside it.
    which.from = QDate(2024, 3, 1);
    which.to = QDate(2024, 3, 31); // both ends included
    const AccountSums sums = SumEntriesByAccount(book, which);
    ASSERT_EQ(sums.accounts.size(), 4u);
    EXPECT_EQ(sums.accounts.at(10).debit, eur(1'250));
    EXPECT_EQ(sums.accounts.at(10).credit, eur(400));
    EXPECT_EQ(sums.accounts.at(20).debit, eur(400));
    EXPECT_EQ(sums.accounts.at(20).credit, eur(950));
    // Account 30 has only sides that Exact leaves Neither, yet all five of its entries are
    // counted.
    EXPECT_EQ(sums.accounts.at(30).count, 5);
    // Account 40 is present with a zero debit because its only amount, 'x', reads as zero.
    EXPECT_EQ(sums.accounts.at(40).debit, db::Currency());
    EXPECT_EQ(sums.withoutAccount.debit, eur(21));
}

// Each step narrows the same selection, so each expectation loses one part of account 10's debits:
// 1 000.00 opening, 12.50, 999.99 on voucher 4 and 5.55 without a voucher.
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
    // With account 10, no opening voucher and voucher 2 excluded, only account 10's credits in
    // vouchers 3 and 5 remain.
    EXPECT_EQ(SumEntries(book, which).count, 2); // vouchers 3 and 5

    EntrySelection flags;
    flags.openingEntry = true;
    // Only voucher 1's two entries carry the opening flag. The automatic flag then picks voucher
    // 3's pair, giving a credit of 4.00, and the closing flag picks voucher 5's pair, giving
    // 20.00.
    EXPECT_EQ(SumEntries(book, flags).count, 2);
    flags.openingEntry = false;
    flags.automaticEntry = true;
    EXPECT_EQ(SumEntries(book, flags).credit, eur(400));
    flags.automaticEntry.reset();
    flags.closingEntry = true;
    EXPECT_EQ(SumEntries(book, flags).credit, eur(2'000));
    EntrySelection automatic;
    // Voucher 3 is the only automatic voucher and it is not a closing one, so its two entries
    // remain.
    automatic.automaticVoucher = true;
    automatic.closingVoucher = false;
    EXPECT_EQ(SumEntries(book, automatic).count, 2);

    EntrySelection early;
    // Voucher 1's 2 entries and voucher 2's 11 remain. Voucher 3 on the 31st is excluded, and
    // entry 99 has no voucher date to compare.
    early.before = QDate(2024, 3, 31); // the day itself left out
    EXPECT_EQ(SumEntries(book, early).count, 2 + 11);
}

TEST_F(EntrySumsTest, ByDayAndByVoucher) {
    EntrySelection which;
    which.account = 20;
    const auto days = SumEntriesByDay(book, which);
    // Account 20 has entries on four days: 1 January, 10 March, 31 March and 31 December.
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days.at(QDate(2024, 3, 10)).credit, eur(950));
    // On 10 March both the "d" and the "K" entry are counted, though Exact gives "d" no side.
    EXPECT_EQ(days.at(QDate(2024, 3, 10)).count, 2) << "a day of a side that counts nowhere has its sums";
    EXPECT_EQ(days.at(QDate(2024, 12, 31)).debit, eur(2'000));

    EntrySelection all;
    // Sums are grouped by the entry's voucher key, so voucher 99 appears although its voucher row
    // is gone, giving keys 1 to 5 and 99.
    const auto vouchers = SumEntriesByVoucher(book, all);
    ASSERT_EQ(vouchers.size(), 6u);
    EXPECT_EQ(vouchers.at(99).debit, eur(555));
    EXPECT_EQ(vouchers.at(1).difference(), db::Currency());
    // Voucher 2's difference is 12.71 of debit less 9.50 of credit.
    EXPECT_EQ(vouchers.at(2).difference(), eur(1'250 + 21 - 950));
}

// The previous period is read from toE and viE only, so no current-period row enters; its one
// voucher of 1 June 2023 gives 8.50 on each side.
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
    // A range ending on 31 May leaves the 1 June voucher out, so nothing is counted.
    EXPECT_EQ(SumEntries(book, which).count, 0);
}

TEST_F(EntrySumsTest, SelectionTextsCarryNoValues) {
    EntrySelection which;
    which.account = 10;
    which.from = QDate(2024, 1, 1);
    which.openingEntry = false;
    // Each value becomes a placeholder, so the account and the date make two params, while a false
    // entry flag is written into the text as False and adds none.
    const EntrySql sql = SelectionSql(which);
    // Because the join is inner, an entry whose voucher row is gone yields no row under this text.
    EXPECT_EQ(sql.from, QStringLiteral("vi INNER JOIN to ON vi.vitoID = to.toID"));
    EXPECT_EQ(sql.where, QStringLiteral("vi.vitlID = ? AND to.toPvm >= ? AND vi.viAvausvienti = False"));
    EXPECT_EQ(sql.params.size(), 2);
    // An empty selection still gives a WHERE condition, one that keeps every row.
    EXPECT_EQ(SelectionSql(EntrySelection{}).where, QStringLiteral("1 = 1"));
}

// ---- odd rows ----

// One odd row as the book may hold it, written as SQL literals so that it keeps its storage: a
// side stored as bytes, of other letters or of another case; amounts as text, as bytes, with
// binary noise or too large for money; account keys that are no key.
struct OddRow {
    const char* name;
    const char* side;
    const char* amount;
    const char* account;
    // 100000000000 units fit as 1e15 ticks, but 922337203685478 units would pass the 64-bit
    // maximum of about 9.22e18 ticks, as would 1e15 units, so both of those read as 0.
    qint64 ticks; // the amount as read, 0 where it is no amount
    EntrySide exact;
    EntrySide caseBlind;
    EntrySide debitElseCredit;
    // An account stored as text or beyond 32 bits reads as key 0, not as Null, so it is summed
    // under account 0 rather than without an account.
    std::optional<qint32> key; // as read, none for Null
};

constexpr auto D = EntrySide::Debit;
constexpr auto K = EntrySide::Credit;
constexpr auto N = EntrySide::Neither;

// Under CaseBlind the kelvin sign reads as credit while the fullwidth d stays Neither. Every row
// that CaseBlind leaves Neither is a credit under DebitElseCredit.
const OddRow kOddRows[] = {
    {"side_as_bytes", "X'44'", "1.5", "10", 15'000, D, D, D, 10},
    {"kelvin_sign", "'\u212A'", "2", "10", 20'000, N, K, K, 10},
    {"fullwidth_d", "'\uFF44'", "3", "10", 30'000, N, N, K, 10},
    {"other_letter", "'\u00C4'", "4", "10", 40'000, N, N, K, 10},
    {"side_of_a_stray_byte", "CAST(X'C4' AS TEXT)", "4.5", "10", 45'000, N, N, K, 10},
    {"two_letters", "'Dd'", "5", "10", 50'000, N, N, K, 10},
    {"empty_side", "''", "6", "10", 60'000, N, N, K, 10},
    {"lower_d", "'d'", "7", "10", 70'000, N, D, K, 10},
    {"null_side_and_amount", "NULL", "NULL", "10", 0, N, N, K, 10},
    {"amount_text_of_a_number", "'K'", "'12.5'", "10", 125'000, K, K, K, 10},
    {"amount_text_of_no_number", "'K'", "'x1'", "10", 0, K, K, K, 10},
    {"amount_as_bytes", "'D'", "X'3132'", "10", 120'000, D, D, D, 10},
    {"amount_with_binary_noise", "'D'", "0.30000000000000004", "10", 3'000, D, D, D, 10},
    {"amount_half_a_tick", "'D'", "0.00015", "10", 2, D, D, D, 10},
    {"amount_large_whole", "'D'", "100000000000", "10", 1'000'000'000'000'000, D, D, D, 10},
    {"amount_whole_too_large", "'D'", "922337203685478", "10", 0, D, D, D, 10},
    {"amount_real_too_large", "'K'", "1e15", "10", 0, K, K, K, 10},
    {"no_account", "'D'", "8", "NULL", 80'000, D, D, D, std::nullopt},
    {"account_as_text", "'K'", "9", "'abc'", 90'000, K, K, K, 0},
    {"account_beyond_32_bits", "'K'", "10", "3000000000", 100'000, K, K, K, 0},
};

// Each rule with its expected side, so that one row is checked under all three.
struct RuleOf {
    SideRule rule;
    // Pointer to the OddRow field with the side expected under this rule, read as row.*side.
    EntrySide OddRow::*side;
};
const RuleOf kRules[] = {{SideRule::Exact, &OddRow::exact},
                         {SideRule::CaseBlind, &OddRow::caseBlind},
                         {SideRule::DebitElseCredit, &OddRow::debitElseCredit}};

// Runs once per period, so each odd row is read from vi and to and also from viE and toE.
class OddRowsTest : public ::testing::TestWithParam<BookPeriod> {
protected:
    void SetUp() override {
        const QString path = test::tempPath(QStringLiteral("oudot.mdb"));
        test::makeBook(path);
        book = db::Engine::OpenDatabase(path);
        reset();
    }

    // Only voucher 1, of either period.
    void reset() {
        for (const char* table : {"vi", "to", "viE", "toE"}) {
            // The table name is spliced into the text because a placeholder cannot name a table.
            book.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        }
        // Column names are the table name plus a suffix, so one text makes toID or toEID; voucher
        // 1, dated day(), is the only voucher the period holds.
        book.Execute(
            QStringLiteral("INSERT INTO %1 (%1ID, %1Numero, %1Pvm) VALUES (1, 1, ?)").arg(vouchers()),
            {day()});
    }

    QString entries() const { return GetParam() == BookPeriod::Current ? "vi" : "viE"; }
    QString vouchers() const { return GetParam() == BookPeriod::Current ? "to" : "toE"; }

    void insert(const OddRow& row) {
        // Every row goes on voucher 1, so all rows share one voucher and one day.
        book.Execute(
            QStringLiteral("INSERT INTO %1 (%1toID, %1tlID, %1Tyyppi, %1Arvo) VALUES (1, %2, %3, %4)")
                .arg(entries(), QString::fromUtf8(row.account), QString::fromUtf8(row.side),
                     QString::fromUtf8(row.amount)));
    }

    // A plain debit of one unit to account 10, to break a run of equal side texts.
    void insertPlain() {
        book.Execute(
            QStringLiteral("INSERT INTO %1 (%1toID, %1tlID, %1Tyyppi, %1Arvo) VALUES (1, 10, 'D', 1)")
                .arg(entries()));
    }

    // Every way of adding up agrees with the sums expected of the rows.
    void expectSums(SideRule rule, const SideSums& expected,
                    const std::map<std::optional<qint32>, SideSums>& byKey, const std::string& what) {
        EntrySelection which;
        which.period = GetParam();
        which.rule = rule;
        const auto same = [&](const SideSums& got, const SideSums& want, const std::string& how) {
            EXPECT_EQ(got.debit, want.debit) << what << how;
            EXPECT_EQ(got.credit, want.credit) << what << how;
            EXPECT_EQ(got.debitCount, want.debitCount) << what << how;
            EXPECT_EQ(got.creditCount, want.creditCount) << what << how;
            EXPECT_EQ(got.count, want.count) << what << how;
        };
        // The same rows are summed four ways, in total, by account, by voucher and by day, and
        // each way must give the same five fields.
        same(SumEntries(book, which), expected, " in total");
        const AccountSums accounts = SumEntriesByAccount(book, which);
        std::size_t keyed = 0;
        for (const auto& [key, sums] : byKey) {
            if (key) {
                ++keyed;
                ASSERT_TRUE(accounts.accounts.count(*key)) << what << " account " << *key;
                same(accounts.accounts.at(*key), sums, " by account");
            } else {
                same(accounts.withoutAccount, sums, " without account");
            }
        }
        // The Null key is checked against withoutAccount, so the accounts map must hold exactly
        // the non-Null keys.
        EXPECT_EQ(accounts.accounts.size(), keyed) << what;
        const auto vouchers = SumEntriesByVoucher(book, which);
        // With every row on voucher 1 dated day(), one voucher and one day carry the whole total.
        ASSERT_EQ(vouchers.size(), 1u) << what;
        same(vouchers.at(1), expected, " by voucher");
        const auto days = SumEntriesByDay(book, which);
        ASSERT_EQ(days.size(), 1u) << what;
        same(days.at(day()), expected, " by day");
    }

    static QDate day() { return QDate(2024, 3, 1); }
    db::Database book;
};

void addRow(SideSums& sums, EntrySide side, qint64 ticks) {
    sums.add(side, db::Currency::fromTicks(ticks));
}

// The odd row twice in a row, a plain debit, the odd row again: a side told once is told again
// from its bytes only while they stay the same.
TEST_P(OddRowsTest, EachOddRowReadsAsTheBookReadsIt) {
    for (const OddRow& row : kOddRows) {
        reset();
        insert(row);
        insert(row);
        insertPlain();
        insert(row);
        for (const RuleOf& r : kRules) {
            SideSums expected;
            SideSums plain;
            // The odd row was inserted three times, so its side and ticks are added three times.
            for (int i = 0; i < 3; ++i) {
                addRow(expected, row.*r.side, row.ticks);
            }
            // This is insertPlain's one-unit debit. It is added to byKey[10] after the odd row's
            // own key, so a row on account 10 shares its sums while rows on key 0 or Null stay
            // apart.
            addRow(plain, EntrySide::Debit, db::Currency::TicksPerUnit);
            std::map<std::optional<qint32>, SideSums> byKey;
            byKey[row.key] = expected;
            byKey[10] += plain;
            expected += plain;
            expectSums(r.rule, expected, byKey,
                       std::string(row.name) + " rule " + std::to_string(int(r.rule)));
        }
    }
}

// All odd rows one after another: no row's reading leaks into the next one's.
TEST_P(OddRowsTest, OddRowsInSuccession) {
    // Each row is inserted once into the one-voucher book that SetUp left, with no reset between
    // rows.
    for (const OddRow& row : kOddRows) {
        insert(row);
    }
    for (const RuleOf& r : kRules) {
        SideSums expected;
        std::map<std::optional<qint32>, SideSums> byKey;
        for (const OddRow& row : kOddRows) {
            addRow(expected, row.*r.side, row.ticks);
            // Rows on account 10, on key 0 and without an account make three groups.
            addRow(byKey[row.key], row.*r.side, row.ticks);
        }
        expectSums(r.rule, expected, byKey, "rule " + std::to_string(int(r.rule)));
    }
}

// Each test runs once per period, under the names Current and Previous.
INSTANTIATE_TEST_SUITE_P(Periods, OddRowsTest, ::testing::Values(BookPeriod::Current, BookPeriod::Previous),
                         [](const auto& info) {
                             return std::string(info.param == BookPeriod::Current ? "Current" : "Previous");
                         });

} // namespace
