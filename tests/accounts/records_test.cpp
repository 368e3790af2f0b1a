// The account record, its opening balances and navigation, and the rows of the views' work tables.
#include "accounts/cTili.h"
#include "accounts/cTilienSaldo.h"
#include "db/errors.h"
#include "test_book.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::Book;
using kontava::test::eur;

namespace {

class AccountRecord : public ::testing::Test {
protected:
    Book book;
};

TEST_F(AccountRecord, SettersMarkAChangeOnlyWhenTheValueDiffersAndCutTexts) {
    cTili t;
    EXPECT_FALSE(t.IsChanged());
    EXPECT_EQ(t.id(), 0);
    // Setting the values a new record already holds leaves it unchanged, because a setter marks a
    // change only when the value differs.
    t.setNumero(0);
    t.setNimi(QString());
    t.setAlkusaldo(db::Currency());
    EXPECT_FALSE(t.IsChanged());

    // Sixty characters go in and fifty are kept; the description below is cut from 300 to 255.
    t.setNimi(QString(60, u'n'));
    EXPECT_TRUE(t.IsChanged());
    EXPECT_EQ(t.Nimi(), QString(50, u'n'));
    t.setKuvaus(QString(300, u'k'));
    EXPECT_EQ(t.Kuvaus(), QString(255, u'k'));

    cTili other;
    other.setNimi(QStringLiteral("kassa"));
    // Save(true) stores the record and clears the change mark, so the next line checks change
    // detection alone.
    other.Save(true);
    other.setNimi(QStringLiteral("Kassa")); // letter case counts
    EXPECT_TRUE(other.IsChanged());
}

TEST_F(AccountRecord, ANewAccountIsStoredWithBlanksForEmptyTextsButKeepsEmptyText) {
    cTili t;
    // Empty name and description are written as a single blank each, the number and balances as 0
    // and tlPrint as False, yet the record still reads back empty text and counts as unchanged
    // after the save.
    ASSERT_TRUE(t.Save(true));
    ASSERT_NE(t.id(), 0);
    EXPECT_EQ(
        book.rows(QStringLiteral("SELECT tlNimi, tlKuvaus, tlNumero, tlAlkusaldo, tlLoppusaldo, tlPrint "
                                 "FROM tl WHERE tlID = %1")
                      .arg(t.id())),
        (std::vector<QStringList>{{" ", " ", "0", "0", "0", "False"}}));
    EXPECT_EQ(t.Nimi(), QString());
    EXPECT_FALSE(t.IsChanged());
}

TEST_F(AccountRecord, ReadLoadsTheRowAndASaveKeepsTheWorkColumns) {
    const qint32 id = book.addAccount(1910, QStringLiteral("Pankkitili"));
    // The UPDATE has no WHERE and reaches every row, which here is the one account just added.
    book.database().Execute(QStringLiteral(
        "UPDATE tl SET tlKuvaus = 'Tili', tlAlkusaldo = 12.5, tlLoppusaldo = 7, tlPrint = True"));

    cTili t;
    ASSERT_TRUE(t.Read(id));
    EXPECT_EQ(t.id(), id);
    EXPECT_EQ(t.Numero(), 1910);
    EXPECT_EQ(t.Nimi(), QStringLiteral("Pankkitili"));
    EXPECT_EQ(t.Kuvaus(), QStringLiteral("Tili"));
    EXPECT_EQ(t.Alkusaldo(), eur("12.5"));
    EXPECT_EQ(t.Loppusaldo(), eur("7"));

    t.setNimi(QStringLiteral("Pankki"));
    // Save(false) writes the new name but must keep the description, balances and tlPrint that
    // Read loaded, as the next query checks.
    ASSERT_TRUE(t.Save(false));
    EXPECT_EQ(book.rows(QStringLiteral("SELECT tlNimi, tlAlkusaldo, tlLoppusaldo, tlPrint FROM tl")),
              (std::vector<QStringList>{{"Pankki", "12.5", "7", "True"}}));

    // Nulls read as defaults; a missing key resets the record.
    const qint32 bare = book.addAccount(0, std::nullopt);
    // An account added with no number and no name has null columns, which Read turns into an empty
    // name and a zero balance.
    ASSERT_TRUE(t.Read(bare));
    EXPECT_EQ(t.Nimi(), QString());
    EXPECT_EQ(t.Alkusaldo(), db::Currency());
    // Reading a missing key returns false and resets the record, so id and number drop back to 0.
    EXPECT_FALSE(t.Read(9999));
    EXPECT_EQ(t.id(), 0);
    EXPECT_EQ(t.Numero(), 0);
}

TEST_F(AccountRecord, NameChangedIsRaisedForAStoredAccountWithTheCutName) {
    cTili t;
    QSignalSpy spy(&t, &cTili::NameChanged);
    t.setNimi(QStringLiteral("Kassa"));
    t.setNumero(1000);
    // A record without a stored row raises no NameChanged, even though its name and number
    // changed.
    EXPECT_EQ(spy.count(), 0) << "not stored yet";

    t.Save(true);
    // Once stored, three calls raise two signals: setNumero even with the same number, setNimi
    // with the 55 characters cut to 50, and setKuvaus none; each signal carries id, number and
    // name.
    t.setNumero(1000); // the same value raises it too
    t.setNimi(QString(55, u'x'));
    t.setKuvaus(QStringLiteral("no event"));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0), (QList<QVariant>{t.id(), 1000, QStringLiteral("Kassa")}));
    EXPECT_EQ(spy.at(1), (QList<QVariant>{t.id(), 1000, QString(50, u'x')}));
}

TEST_F(AccountRecord, UndoPutsBackTheLastSavedValuesAndKeepsTheChange) {
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    cTili t;
    t.Read(id);
    t.setNimi(QStringLiteral("Käteinen"));
    t.setNumero(1001);
    // Undo restores the name and number of the last read, Kassa and 1000, but IsChanged stays
    // true.
    t.Undo();
    EXPECT_EQ(t.Nimi(), QStringLiteral("Kassa"));
    EXPECT_EQ(t.Numero(), 1000);
    EXPECT_TRUE(t.IsChanged());
}

TEST_F(AccountRecord, DeleteRemovesTheRowOnlyAndResets) {
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 voucher = book.addVoucher(1, QDate(2012, 1, 5));
    book.addEntry(voucher, id, QStringLiteral("D"), QStringLiteral("10"));
    cTili t;
    t.Read(id);
    // Delete returns false here, yet the account row is gone while its entry in vi remains, and
    // the record is reset to id 0 and an empty name.
    EXPECT_FALSE(t.Delete());
    EXPECT_EQ(book.count(QStringLiteral("tl")), 0);
    EXPECT_EQ(book.count(QStringLiteral("vi")), 1);
    EXPECT_EQ(t.id(), 0);
    EXPECT_EQ(t.Nimi(), QString());
}

TEST_F(AccountRecord, SavingAnAccountWhoseRowIsGoneFailsWithNoCurrentRecord) {
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    // Held by unique_ptr so that the test can release the record itself with reset at the end.
    auto t = std::make_unique<cTili>();
    t->Read(id);
    // The row under the read record is deleted, so Save(false) finds nothing to update and throws
    // DbError with NoCurrentRecord.
    book.database().Execute(QStringLiteral("DELETE FROM tl"));
    t->setNimi(QStringLiteral("Käteinen"));
    try {
        t->Save(false);
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::NoCurrentRecord);
    }
    t->Undo();
    t->setNimi(QStringLiteral("Kassa")); // still changed: the release-save reports, never throws
    // Releasing the record runs its release-save inside the test body, with the record changed and
    // its row gone.
    t.reset();
}

// What the chart-of-accounts window does with an account whose row was deleted while it was shown:
// the record writes itself into a new row, the work columns it read included.
TEST_F(AccountRecord, AnAccountWhoseRowIsGoneIsWrittenAnewWithEveryValue) {
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    book.database().Execute(
        QStringLiteral("UPDATE tl SET tlKuvaus = 'Käsikassa', tlAlkusaldo = 12.5, tlLoppusaldo = 7, "
                       "tlPrint = True"));
    cTili t;
    t.Read(id);
    book.database().Execute(QStringLiteral("DELETE FROM tl"));
    t.setNimi(QStringLiteral("Käteinen"));

    // A failed write leaves the record as it was.
    book.runBeside("CREATE TRIGGER refuse BEFORE INSERT ON tl BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // The trigger aborts every insert into tl, so SaveAnew throws, and the record keeps its old id
    // and its change mark.
    EXPECT_THROW(t.SaveAnew(), db::DbError);
    EXPECT_EQ(t.id(), id);
    EXPECT_TRUE(t.IsChanged());
    book.runBeside("DROP TRIGGER refuse;");

    // With the trigger dropped, SaveAnew inserts a row under a new id that holds the new name
    // together with the description, balances and tlPrint read before the row was deleted.
    ASSERT_TRUE(t.SaveAnew());
    EXPECT_NE(t.id(), id);
    EXPECT_FALSE(t.IsChanged());
    EXPECT_EQ(book.rows(QStringLiteral("SELECT tlID, tlNumero, tlNimi, tlKuvaus, tlAlkusaldo, tlLoppusaldo, "
                                       "tlPrint FROM tl")),
              (std::vector<QStringList>{
                  {QString::number(t.id()), "1000", "Käteinen", "Käsikassa", "12.5", "7", "True"}}));
    t.setNumero(1001);
    // The record now points at the new row, so Save(false) updates it and exactly one row has
    // number 1001.
    ASSERT_TRUE(t.Save(false)) << "later saves go to the new row";
    EXPECT_EQ(book.count(QStringLiteral("tl"), QStringLiteral("tlNumero = 1001")), 1);

    cTili placeholder;
    placeholder.setIsEmpty(true);
    // A placeholder is refused by SaveAnew too, and the table keeps its single row.
    EXPECT_FALSE(placeholder.SaveAnew());
    EXPECT_EQ(book.count(QStringLiteral("tl")), 1);
}

TEST_F(AccountRecord, APlaceholderReadsEmptyAndIsNeverWritten) {
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    cTili t;
    t.Read(id);
    // Marking a read record as a placeholder makes it report id 0, an empty name and number 0.
    t.setIsEmpty(true);
    EXPECT_EQ(t.id(), 0);
    EXPECT_EQ(t.Nimi(), QString());
    EXPECT_EQ(t.Numero(), 0);
    // A placeholder refuses Read and Save, and Delete leaves the stored row alone, as the name
    // query shows; its opening balances are zero.
    EXPECT_FALSE(t.Read(id));
    t.setNimi(QStringLiteral("muutos"));
    EXPECT_FALSE(t.Save(true));
    t.Delete();
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT tlNimi FROM tl")).toString(), QStringLiteral("Kassa"));
    const cAlkusaldot sums = t.Alkusaldot();
    EXPECT_EQ(sums.AlkusaldoDebet(), db::Currency());
}

TEST_F(AccountRecord, OpeningBalancesOfBothPeriodsCountOnlyOpeningEntriesOfExactSides) {
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 other = book.addAccount(2000, QStringLiteral("Oma pääoma"));
    const qint32 v = book.addVoucher(0, QDate(2012, 1, 1), QStringLiteral("Tilinavausviennit"));
    // Only opening entries of this account with side exactly D or K count: debit 100.10 + 0.05 =
    // 100.15 and credit 30. The lower-case d of 1000, the non-opening 5000 and the other account's
    // 70.15 are left out.
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("100.10"), {.opening = true});
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("0.05"), {.opening = true});
    book.addEntry(v, kassa, QStringLiteral("K"), QStringLiteral("30"), {.opening = true});
    book.addEntry(v, kassa, QStringLiteral("d"), QStringLiteral("1000"), {.opening = true});
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("5000")); // not an opening entry
    book.addEntry(v, other, QStringLiteral("K"), QStringLiteral("70.15"), {.opening = true});
    // Previous-period sums follow the same rule: debit 40 and credit 2.5, while 900 lacks the
    // opening flag and 800 has the lower-case side k.
    book.addPreviousEntry(kassa, QStringLiteral("D"), QStringLiteral("40"), true);
    book.addPreviousEntry(kassa, QStringLiteral("K"), QStringLiteral("2.5"), true);
    book.addPreviousEntry(kassa, QStringLiteral("K"), QStringLiteral("900"), false);
    book.addPreviousEntry(kassa, QStringLiteral("k"), QStringLiteral("800"), true);

    cTili t;
    t.Read(kassa);
    const cAlkusaldot sums = t.Alkusaldot();
    EXPECT_EQ(sums.AlkusaldoDebet(), eur("100.15"));
    EXPECT_EQ(sums.AlkusaldoKredit(), eur("30"));
    EXPECT_EQ(sums.EdAlkusaldoDebet(), eur("40"));
    EXPECT_EQ(sums.EdAlkusaldoKredit(), eur("2.5"));

    cTili fresh; // not stored: zeros without a query
    EXPECT_EQ(fresh.Alkusaldot().AlkusaldoKredit(), db::Currency());
}

TEST_F(AccountRecord, NavigationFollowsTheAccountNumbers) {
    // Numbers -5, 0, 1000, 1910 and 3000 test the bounds of navigation on both sides of zero.
    const qint32 minus = book.addAccount(-5, QStringLiteral("Apu"));
    book.addAccount(0, QStringLiteral("Nolla"));
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 pankki = book.addAccount(1910, QStringLiteral("Pankki"));
    const qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));

    cTili start;
    EXPECT_EQ(start.GetFirst()->id(), kassa) << "first and last look above 0 only";
    EXPECT_EQ(start.GetLast()->id(), myynti);

    cTili t;
    t.Read(pankki);
    // From 1910 the next account is 3000 and the previous one 1000, the neighbours by number.
    EXPECT_EQ(t.GetNext()->id(), myynti);
    EXPECT_EQ(t.GetPrevious()->id(), kassa);
    t.Read(kassa);
    EXPECT_EQ(t.GetPrevious()->Nimi(), QStringLiteral("Nolla")) << "previous has no lower bound";
    t.Read(minus);
    // Below the lowest number and above the highest, navigation returns a record that is empty,
    // not a null pointer.
    EXPECT_TRUE(t.GetPrevious()->IsEmpty());
    t.Read(myynti);
    EXPECT_TRUE(t.GetNext()->IsEmpty());

    cTili placeholder;
    placeholder.setIsEmpty(true);
    EXPECT_TRUE(placeholder.GetNext()->IsEmpty());
    EXPECT_TRUE(placeholder.GetPrevious()->IsEmpty());
    // GetFirst does not depend on the current record, so even a placeholder finds 1000.
    EXPECT_EQ(placeholder.GetFirst()->id(), kassa);
}

TEST_F(AccountRecord, AChangedAccountSavesItselfWhenReleased) {
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    {
        // The shared_ptr is released at the closing brace, and the changed name reaches the table
        // without an explicit Save.
        auto t = std::make_shared<cTili>();
        t->Read(id);
        t->setNimi(QStringLiteral("Käteiskassa"));
    }
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT tlNimi FROM tl")).toString(), QStringLiteral("Käteiskassa"));
}

// ---- work-table rows ----------------------------------------------------------------------------

TEST_F(AccountRecord, WorkTableRowsRoundTripWithTheirTextRules) {
    // Balance rows go to tlSaldot, and their empty account text is stored as an empty string, not
    // as the blank a cTili writes.
    cTilienSaldo saldo;
    saldo.setTili(QString());
    saldo.setDebet(eur("10"));
    saldo.setKredit(eur("2.5"));
    saldo.setErotus(eur("7.5"));
    ASSERT_TRUE(saldo.Save(false));
    EXPECT_EQ(book.rows(QStringLiteral("SELECT Tili, Debet, Kredit, Erotus FROM tlSaldot")),
              (std::vector<QStringList>{{"", "10", "2.5", "7.5"}}))
        << "an empty account text is stored as it is";
    cTilienSaldo read;
    ASSERT_TRUE(read.Read(saldo.id()));
    EXPECT_EQ(read.Erotus(), eur("7.5"));

    // Ledger rows go to tlTarkastelut: the date is stored as 2012-03-04, an unset debit as 0 and
    // an empty description as one blank.
    cTiliTarkastelu rivi;
    rivi.setNumero(12);
    rivi.setPaiva(QDate(2012, 3, 4));
    rivi.setSelite(QString());
    rivi.setKredit(eur("100"));
    rivi.setErotus(eur("-100"));
    ASSERT_TRUE(rivi.Save(false));
    EXPECT_EQ(
        book.rows(QStringLiteral("SELECT Numero, Paiva, Selite, Debet, Kredit, Erotus FROM tlTarkastelut")),
        (std::vector<QStringList>{{"12", "2012-03-04", " ", "0", "100", "-100"}}))
        << "an empty description is stored as one blank";
    cTiliTarkastelu pitka;
    pitka.setSelite(QString(300, u's'));
    // The description is cut from 300 to 255 characters, as for an account.
    EXPECT_EQ(pitka.Selite().size(), 255);
    pitka.setIsEmpty(true);

    // Tyhjenna clears each whole work table, removing the two rows saved above.
    cTilienSaldot::Tyhjenna();
    cTiliTarkastelut::Tyhjenna();
    EXPECT_EQ(book.count(QStringLiteral("tlSaldot")), 0);
    EXPECT_EQ(book.count(QStringLiteral("tlTarkastelut")), 0);
}

} // namespace
