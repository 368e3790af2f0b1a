// The older voucher window's own queries on a small book.
#include "db/database.h"
#include "shell/settings.h"
#include "test_book.h"
#include "vouchers/older/older_voucher_queries.h"
#include "vouchers/voucher_queries.h"

#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::Book;

namespace {

// The inputs used here always parse, so the result is dereferenced directly.
db::Currency eur(const char* text) {
    return *db::Currency::fromInvariantText(QString::fromLatin1(text));
}

// The members are built in declaration order, so book exists before database and the accounts,
// which are made from it.
class OlderVoucherQueries : public ::testing::Test {
protected:
    Book book;
    db::Database database = book.database();
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 pankki = book.addAccount(1910, QStringLiteral("Pankkitili"));
};

TEST_F(OlderVoucherQueries, NewNumbersFollowTheSequenceOfTheMode) {
    const QDate d(2012, 2, 2);
    EXPECT_EQ(NextVoucherNumber(database, false), 1) << "an empty table";
    EXPECT_EQ(NextVoucherNumber(database, true), 1);
    book.addVoucher(-2, d, QStringLiteral("Automaattinen"));
    book.addVoucher(-1, d, QStringLiteral("Pääkirja"));
    // The vouchers numbered -2 and -1 leave the ordinary sequence at 1.
    EXPECT_EQ(NextVoucherNumber(database, false), 1) << "negative numbers never count";
    book.addVoucher(4, d);
    book.addVoucher(7, d, {}, false, true);
    book.addVoucher(0, d, QStringLiteral("Tilinavausviennit"), true);
    // The ordinary sequence is max(4, 7) + 1 = 8, so the closing voucher numbered 7 counts. The
    // opening voucher 0 is left out of it.
    EXPECT_EQ(NextVoucherNumber(database, false), 8) << "closing vouchers share the ordinary sequence";
    EXPECT_EQ(NextVoucherNumber(database, true), 1) << "opening vouchers have their own";
    book.addVoucher(12, d, {}, true);
    // Opening voucher 12 raises the opening sequence to 13 without changing the ordinary 8.
    EXPECT_EQ(NextVoucherNumber(database, true), 13);
    EXPECT_EQ(NextVoucherNumber(database, false), 8);
}

// A sequence at the largest Long has no next number: it is refused, not wrapped round to a
// negative one, which would mark an auxiliary voucher.
TEST_F(OlderVoucherQueries, ASequenceAtTheLargestNumberHasNoNextNumber) {
    const QDate d(2012, 2, 2);
    // 2147483646 is one below the largest qint32, so its next number is still available.
    book.addVoucher(2147483646, d, {}, true);
    EXPECT_EQ(NextVoucherNumber(database, true), 2147483647);
    book.addVoucher(2147483647, d, {}, true);
    try {
        // Once 2147483647 exists, the call throws an overflow error instead of returning a number.
        NextVoucherNumber(database, true);
        ADD_FAILURE() << "a next number past the largest";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::Overflow);
        EXPECT_EQ(e.message(), QStringLiteral("Tositenumero ei mahdu lukualueelle."));
    }
    EXPECT_EQ(NextVoucherNumber(database, false), 1) << "the other sequence goes on";
}

// Voucher v has D 10.5, K 4, a lowercase d of 1 and an entry with no amount. Debit is only "D",
// giving 10.5. Credit takes every other side, 4 + 1 = 5, and the entry without an amount adds
// nothing. The difference is 10.5 - 5 = 5.5, and the other voucher's 1000 is not counted.
TEST_F(OlderVoucherQueries, TotalsCountOnlyStoredAmountsAndAnyOtherSideAsCredit) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1));
    const qint32 other = book.addVoucher(2, QDate(2012, 1, 1));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("10.5"));
    book.addEntry(v, kassa, QStringLiteral("K"), QStringLiteral("4"));
    book.addEntry(v, kassa, QStringLiteral("d"), QStringLiteral("1"));
    book.addEntry(other, kassa, QStringLiteral("D"), QStringLiteral("1000"));
    database.Execute(QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi) VALUES (?, ?, 'D')"),
                     {v, kassa});
    const SideSums totals = VoucherEntryTotals(database, v);
    EXPECT_EQ(totals.debit, eur("10.5"));
    EXPECT_EQ(totals.credit, eur("5"));
    EXPECT_EQ(totals.difference(), eur("5.5"));
    // Voucher ID 0 has no entries, so the difference is a zero Currency.
    EXPECT_EQ(VoucherEntryTotals(database, 0).difference(), db::Currency());
}

TEST_F(OlderVoucherQueries, TheBalanceAccountCountsEveryModeAndNumberButNoLostVoucher) {
    const QDate d(2012, 6, 1);
    // pankki adds up as 100 + 1000 - 30 - 20 = 1050 across ordinary, opening, closing and
    // negative-numbered vouchers. The side "X" adds nothing to the balance.
    book.addEntry(book.addVoucher(1, d), pankki, QStringLiteral("D"), QStringLiteral("100"));
    book.addEntry(book.addVoucher(0, d, {}, true), pankki, QStringLiteral("D"), QStringLiteral("1000"));
    book.addEntry(book.addVoucher(5, d, {}, false, true), pankki, QStringLiteral("K"), QStringLiteral("30"));
    book.addEntry(book.addVoucher(-2, d), pankki, QStringLiteral("K"), QStringLiteral("20"));
    const qint32 odd = book.addVoucher(6, d);
    book.addEntry(odd, pankki, QStringLiteral("X"), QStringLiteral("7"));
    book.addEntry(odd, kassa, QStringLiteral("D"), QStringLiteral("9"));
    // Voucher 9999 does not exist, so its 500 is left out of the balance.
    book.addEntry(9999, pankki, QStringLiteral("D"), QStringLiteral("500")); // its voucher is gone
    EXPECT_EQ(CalcAccountBalance(book.path, pankki), eur("1050"));
    EXPECT_EQ(CalcAccountBalance(book.path, kassa), eur("9"));
}

// Account 777 does not exist, yet its entry is still returned, with a null account number. The
// test reads it as the last record.
TEST_F(OlderVoucherQueries, TheEntrySourceJoinsTheAccountsAndKeepsEntriesWithoutOne) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("5"));
    book.addEntry(v, 777, QStringLiteral("K"), QStringLiteral("5"));
    db::Recordset rs = database.OpenRecordset(EntrySource(v), db::RecordsetType::Snapshot);
    QStringList names;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        names << rs.FieldName(i);
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Tilinumero"), QStringLiteral("Tilinimi"), QStringLiteral("Tyyppi"),
                           QStringLiteral("Summa"), QStringLiteral("viID")}));
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.MoveLast();
    EXPECT_TRUE(rs.Field(QStringLiteral("Tilinumero")).isNull());

    // Deleting the entries leaves the voucher row in place. The check on v + 1 looks at an ID the
    // test never created.
    DeleteVoucherEntries(database, v);
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
    EXPECT_TRUE(VoucherExists(database, v));
    EXPECT_FALSE(VoucherExists(database, v + 1));
}

} // namespace
