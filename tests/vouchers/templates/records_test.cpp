// The template records and their rows, the queries over all templates, and a voucher made from a
// template.
#include "template_book.h"
#include "vouchers/cTosite.h"
#include "vouchers/templates/cTositePohja.h"
#include "vouchers/templates/cTositePohjat.h"
#include "vouchers/templates/template_voucher.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::money;
using kontava::test::TemplateBook;

namespace {

class TemplateRecords : public ::testing::Test {
protected:
    // Reads the single value a query returns as text. The tests use it on tables that hold one
    // row, so a plain SELECT with no WHERE names that row.
    QString text(const QString& sql) const { return book.scalar(sql).toString(); }

    TemplateBook book;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 pankki = book.addAccount(1910, QStringLiteral("Pankkitili"));
    qint32 vuokrat = book.addAccount(4000, QStringLiteral("Vuokrat"));
};

} // namespace

TEST_F(TemplateRecords, ANewTemplateIsStoredWithBlanksForItsEmptyTexts) {
    auto pohja = std::make_shared<cTositePohja>();
    // A forced save writes the record even though nothing was set on it, which gives the new
    // template its key.
    EXPECT_TRUE(pohja->Save(true));
    ASSERT_NE(pohja->id(), 0);
    EXPECT_EQ(pohja->Nimi(), QString()) << "the record keeps the empty text";
    EXPECT_EQ(text(QStringLiteral("SELECT Nimi FROM tpPohjat")), QStringLiteral(" "));
    EXPECT_EQ(text(QStringLiteral("SELECT Selite FROM tpPohjat")), QStringLiteral(" "));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT Pikavalinta FROM tpPohjat")).toLong(), 0);

    cTositePohja read;
    ASSERT_TRUE(read.Read(pohja->id()));
    EXPECT_EQ(read.Nimi(), QStringLiteral(" "));
    EXPECT_EQ(read.Selite(), QStringLiteral(" "));
    // The key after the only stored one has no row. Read fails and resets the record to a fresh
    // one, as the next check shows.
    EXPECT_FALSE(read.Read(pohja->id() + 1));
    EXPECT_EQ(read.id(), 0) << "a key without a row leaves a fresh record";
}

// The name column holds 50 characters and the description 255. Saving cuts the record's own values
// to those lengths, so a later set is compared with the cut value, not with the text set before.
TEST_F(TemplateRecords, TextsAreCutToTheirColumnsAndTheComparisonUsesThePassedValue) {
    const QString sixty(60, QLatin1Char('n'));
    // The non-ASCII letter shows the cut counts characters: 300 of them come back as 255.
    const QString long300(300, QChar(0x00E4)); // ä
    cTositePohja pohja;
    pohja.setNimi(sixty);
    pohja.setSelite(long300);
    pohja.Save(false);
    EXPECT_EQ(pohja.Nimi(), sixty.left(50));
    EXPECT_FALSE(pohja.IsChanged());
    // Setting the 60-character text again counts as a change, because it is compared with the 50
    // characters the record now holds.
    pohja.setNimi(sixty);
    EXPECT_TRUE(pohja.IsChanged()) << "60 characters differ from the 50 held";

    cTositePohja read;
    read.Read(pohja.id());
    EXPECT_EQ(read.Nimi(), sixty.left(50));
    EXPECT_EQ(read.Selite(), long300.left(255));

    // A 300-character name is stored as its first 50.
    pohja.setNimi(QString(300, QLatin1Char('x')));
    pohja.Save(false);
    EXPECT_EQ(text(QStringLiteral("SELECT Nimi FROM tpPohjat")), QString(50, QLatin1Char('x')));
}

// NameChanged is raised only once the record has a key. It carries the key and the name as held
// after the cut.
TEST_F(TemplateRecords, SettingTheNameOfAStoredTemplateRaisesNameChangedEvenWhenUnchanged) {
    cTositePohja pohja;
    QSignalSpy spy(&pohja, &cTositePohja::NameChanged);
    pohja.setNimi(QStringLiteral("Vuokra"));
    EXPECT_EQ(spy.count(), 0) << "no key yet";
    pohja.Save(false);
    pohja.setNimi(QStringLiteral("Vuokra"));
    pohja.setNimi(QString(70, QLatin1Char('k')));
    pohja.setSelite(QStringLiteral("Selite ei nimeä"));
    // The two signals come from setting "Vuokra" again after the save and from the 70-character
    // name. Setting the description between them raises none.
    ASSERT_EQ(spy.count(), 2);
    // The first argument is the template's key and the second the name.
    EXPECT_EQ(spy.at(0).at(0).toInt(), pohja.id());
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("Vuokra"));
    EXPECT_EQ(spy.at(1).at(1).toString(), QString(50, QLatin1Char('k')));
    pohja.Undo();
    pohja.Read(pohja.id());
    EXPECT_EQ(spy.count(), 2) << "Undo and Read raise nothing";
}

TEST_F(TemplateRecords, SaveWritesOnlyChangesUnlessForcedAndUndoKeepsTheChangedFlag) {
    const qint32 key = book.addTemplate(QStringLiteral("Vuokra"), QStringLiteral("Kuukausivuokra"), 2);
    auto pohja = std::make_shared<cTositePohja>();
    ASSERT_TRUE(pohja->Read(key));
    // The row changed behind the record: an unforced save of an unchanged record keeps it.
    book.database().Execute(QStringLiteral("UPDATE tpPohjat SET Nimi = 'Muualla'"));
    // With nothing changed, an unforced save writes nothing, so the outside value stays. The save
    // still reports success.
    EXPECT_TRUE(pohja->Save(false));
    EXPECT_EQ(text(QStringLiteral("SELECT Nimi FROM tpPohjat")), QStringLiteral("Muualla"));
    // A forced save writes the record's own values back over the outside change.
    EXPECT_TRUE(pohja->Save(true));
    EXPECT_EQ(text(QStringLiteral("SELECT Nimi FROM tpPohjat")), QStringLiteral("Vuokra"));

    pohja->setNimi(QStringLiteral("Sähkö"));
    pohja->setPikavalinta(4);
    // Undo restores the name and quick choice as read, yet the record still counts as changed. The
    // release below relies on that.
    pohja->Undo();
    EXPECT_EQ(pohja->Nimi(), QStringLiteral("Vuokra"));
    EXPECT_EQ(pohja->Pikavalinta(), 2);
    EXPECT_TRUE(pohja->IsChanged());
    // A second outside change shows that the write at release comes from the record itself, not
    // from the earlier save.
    book.database().Execute(QStringLiteral("UPDATE tpPohjat SET Nimi = 'Muualla'"));
    pohja.reset(); // the release stores the undone values
    EXPECT_EQ(text(QStringLiteral("SELECT Nimi FROM tpPohjat")), QStringLiteral("Vuokra"));
}

// Deleting the template also removes its rows from vipPohjat, and leaves the record cleared to key
// 0 and an empty name. The other template and its row stay.
TEST_F(TemplateRecords, DeleteRemovesTheTemplateWithItsRowsOnly) {
    const qint32 key = book.addTemplate(QStringLiteral("Vuokra"));
    const qint32 other = book.addTemplate(QStringLiteral("Sähkö"));
    book.addTemplateRow(key, vuokrat, QStringLiteral("D"), QStringLiteral("500"));
    book.addTemplateRow(key, pankki, QStringLiteral("K"), QStringLiteral("500"));
    book.addTemplateRow(other, vuokrat, QStringLiteral("D"), QStringLiteral("80"));
    cTositePohja pohja;
    pohja.Read(key);
    EXPECT_FALSE(pohja.Delete());
    EXPECT_EQ(pohja.id(), 0);
    EXPECT_EQ(pohja.Nimi(), QString());
    EXPECT_EQ(book.count(QStringLiteral("tpPohjat")), 1);
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat")), 1);
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat"), QStringLiteral("viptpID = %1").arg(other)), 1);
}

// A row whose amount is blank and whose account is 0 is refused by Save. If it was stored, its row
// is removed and the record is reset.
TEST_F(TemplateRecords, ARowWithoutAmountAndAccountIsNeverStored) {
    const qint32 key = book.addTemplate(QStringLiteral("Vuokra"));
    const qint32 stored = book.addTemplateRow(key, vuokrat, QStringLiteral("D"), QStringLiteral("500"));
    cVientiPohja row;
    ASSERT_TRUE(row.Read(stored));
    EXPECT_EQ(row.tlID(), vuokrat);
    EXPECT_EQ(row.Arvo(), money("500"));
    // Clearing both values of a stored row turns it into the blank case, so the save removes it.
    row.setArvo(db::Currency());
    row.settlID(0);
    EXPECT_FALSE(row.Save(false));
    EXPECT_EQ(row.id(), 0);
    EXPECT_FALSE(row.IsChanged()) << "reset to a fresh record";
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat")), 0);

    cVientiPohja blank;
    blank.settpID(key);
    // The side keeps only its first letter, so "Kredit" becomes "K".
    blank.setTyyppi(QStringLiteral("Kredit"));
    EXPECT_EQ(blank.Tyyppi(), QStringLiteral("K"));
    EXPECT_FALSE(blank.Save(true)) << "Force does not override the rule";
    EXPECT_EQ(blank.id(), 0);
    // Unlike the stored row above, the refused new record is not reset and keeps its changes.
    EXPECT_TRUE(blank.IsChanged());

    // An amount without an account, and an account with amount 0, are stored as they are.
    blank.setArvo(money("12.5"));
    EXPECT_TRUE(blank.Save(false));
    cVientiPohja accountOnly;
    accountOnly.settpID(key);
    accountOnly.settlID(kassa);
    EXPECT_TRUE(accountOnly.Save(false));
    // The blank row, once given an amount, is stored with its side and account 0.
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat"),
                         QStringLiteral("viptpID = %1 AND vipTyyppi = 'K' AND viptlID = 0").arg(key)),
              1);
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat")), 2);
}

// GetVientipohjat returns one side's rows of this template, keyed in the order they were added.
// Rows of other sides and of other template keys are left out.
TEST_F(TemplateRecords, RowsOfOneSideComeInTheOrderTheyWereAdded) {
    const qint32 key = book.addTemplate(QStringLiteral("Vuokra"));
    const qint32 d1 = book.addTemplateRow(key, vuokrat, QStringLiteral("D"), QStringLiteral("400"));
    book.addTemplateRow(key, pankki, QStringLiteral("K"), QStringLiteral("500"));
    const qint32 d2 = book.addTemplateRow(key, kassa, QStringLiteral("D"), QStringLiteral("100"));
    // This row belongs to a key with no template. It must not show up among key's debits.
    book.addTemplateRow(key + 1, kassa, QStringLiteral("D"), QStringLiteral("1"));

    cTositePohja pohja;
    pohja.Read(key);
    const RecordCollection<cVientiPohja> debits = pohja.GetVientipohjat(QStringLiteral("D"));
    ASSERT_EQ(debits.Count(), 2);
    // Collection keys are "vip" followed by the row's key.
    EXPECT_EQ(debits.keyAt(0), QStringLiteral("vip%1").arg(d1));
    EXPECT_EQ(debits.keyAt(1), QStringLiteral("vip%1").arg(d2));
    EXPECT_EQ(debits.at(1)->tlID(), kassa);
    EXPECT_EQ(debits.at(1)->tpID(), key);
    EXPECT_EQ(pohja.GetVientipohjat(QStringLiteral("K")).Count(), 1);

    cTositePohja fresh;
    EXPECT_EQ(fresh.GetVientipohjat(QStringLiteral("D")).Count(), 0);
    // A template with no key and one marked empty both give no rows. An empty template hands out
    // empty rows and refuses even a forced save.
    cTositePohja placeholder;
    placeholder.setIsEmpty(true);
    EXPECT_EQ(placeholder.GetVientipohjat(QStringLiteral("D")).Count(), 0);
    EXPECT_TRUE(placeholder.AddNewVientipohja(QStringLiteral("D"))->IsEmpty());
    EXPECT_FALSE(placeholder.Save(true));
}

// Regression: the undo copy of a new row was taken before its template key and side were set, so
// undoing a typed amount left a row that was later stored without template and side.
TEST_F(TemplateRecords, UndoOfANewRowKeepsItBoundToItsTemplateAndSide) {
    cTositePohja pohja;
    // The forced save gives the template a key before the row is added, so the row can take it.
    pohja.Save(true);
    std::shared_ptr<cVientiPohja> row = pohja.AddNewVientipohja(QStringLiteral("K"));
    EXPECT_EQ(row->tpID(), pohja.id());
    // A newly added row counts as changed at once, which is why releasing it below stores it.
    EXPECT_TRUE(row->IsChanged());
    row->setArvo(money("5"));
    row->Undo();
    EXPECT_EQ(row->tpID(), pohja.id());
    EXPECT_EQ(row->Tyyppi(), QStringLiteral("K"));
    EXPECT_EQ(row->Arvo(), db::Currency());
    row->setArvo(money("7"));
    row->settlID(pankki);
    // Releasing the last pointer to the changed row stores it. The count checks the one row
    // carries all four values.
    row.reset();
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat"), QStringLiteral("viptpID = %1 AND vipTyyppi = 'K' AND "
                                                                     "viptlID = %2 AND vipArvo = 7")
                                                          .arg(pohja.id())
                                                          .arg(pankki)),
              1);
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat")), 1);
}

TEST_F(TemplateRecords, QuickChoicesAndTheListOfAllTemplates) {
    cTositePohjat pohjat;
    // With no templates, All is empty and PikavalintaPohja returns an empty record rather than
    // null.
    EXPECT_EQ(pohjat.All().Count(), 0);
    EXPECT_TRUE(pohjat.PikavalintaPohja(1)->IsEmpty());

    const qint32 vuokra = book.addTemplate(QStringLiteral("vuokra"), QStringLiteral("Vuokra"), 2);
    const qint32 arsyke = book.addTemplate(QStringLiteral("Ärsyke"), {}, 3);
    const qint32 jasen = book.addTemplate(QStringLiteral("Jäsenmaksu"), {}, 0);
    const qint32 kahvi = book.addTemplate(QStringLiteral("Kahvikassa"), {}, 3);

    const RecordCollection<cTositePohja> all = pohjat.All();
    ASSERT_EQ(all.Count(), 4);
    // Case-blind, with ä after z.
    EXPECT_EQ(all.at(0)->id(), jasen);
    EXPECT_EQ(all.at(1)->id(), kahvi);
    EXPECT_EQ(all.at(2)->id(), vuokra);
    EXPECT_EQ(all.at(3)->id(), arsyke);
    EXPECT_EQ(all.keyAt(2), QStringLiteral("I%1").arg(vuokra));
    EXPECT_EQ(all.at(2)->Selite(), QStringLiteral("Vuokra"));

    // Each case gives a quick-choice number, the template asking, whose own use does not count,
    // and whether the number is taken. For example, (2, 7) is taken because vuokra holds 2 and 7
    // is not vuokra. (2, vuokra) is free because only vuokra holds it. (0, vuokra) is taken
    // because jasen holds 0, so 0 counts like any other number.
    struct Case {
        qint32 number;
        qint32 asking;
        bool taken;
    };
    for (const Case& c : {Case{2, 7, true}, Case{2, vuokra, false}, Case{3, arsyke, true}, Case{4, 0, false},
                          Case{0, vuokra, true}}) {
        EXPECT_EQ(pohjat.PikavalintaKaytossa(c.number, c.asking), c.taken) << c.number << " " << c.asking;
    }
    EXPECT_EQ(pohjat.PikavalintaPohja(2)->id(), vuokra);
    EXPECT_EQ(pohjat.PikavalintaPohja(3)->id(), arsyke) << "of two, the one stored first";
    // A number no template holds gives a non-null empty record with key 0 and no name.
    const auto none = pohjat.PikavalintaPohja(4);
    EXPECT_TRUE(none->IsEmpty());
    EXPECT_EQ(none->Nimi(), QString());
    EXPECT_EQ(none->id(), 0);
}

// ---- A voucher made from a template ----

TEST_F(TemplateRecords, AVoucherFromATemplateTakesItsDescriptionAndRows) {
    // The six rows cover each case: accounts with amounts, a zero amount, no account, a blank row
    // with neither, and an account deleted afterwards.
    const qint32 key = book.addTemplate(QStringLiteral("Vuokra"), QStringLiteral("Toimiston vuokra"));
    book.addTemplateRow(key, pankki, QStringLiteral("K"), QStringLiteral("500"));
    book.addTemplateRow(key, vuokrat, QStringLiteral("D"), QStringLiteral("450"));
    book.addTemplateRow(key, kassa, QStringLiteral("D"), QStringLiteral("0"));
    book.addTemplateRow(key, 0, QStringLiteral("D"), QStringLiteral("50"));
    book.addTemplateRow(key, 0, QStringLiteral("K"), QStringLiteral("0"));
    const qint32 deleted = book.addAccount(9000, QStringLiteral("Poistettava"));
    book.addTemplateRow(key, deleted, QStringLiteral("K"), QStringLiteral("0.5"));
    // The account is deleted after the row refers to it, so the row names an account that no
    // longer exists.
    book.database().Execute(QStringLiteral("DELETE FROM tl WHERE tlID = %1").arg(deleted));

    auto voucher = std::make_shared<cTosite>();
    // The voucher is made an opening voucher and saved first. It then has a key for its entries,
    // and each entry should carry the opening flag.
    voucher->SetTositeNumeroJaPaiva(QDate(2012, 1, 1), false);
    voucher->setAvaustosite(true);
    voucher->Save(true);
    cTositePohja pohja;
    pohja.Read(key);
    // Filling writes the entries to vi at once, debits then credits, each in its added order. It
    // sets the description on the voucher without saving it.
    FillVoucherFromTemplate(*voucher, pohja);
    EXPECT_EQ(voucher->Selite(), QStringLiteral("Toimiston vuokra"));
    EXPECT_TRUE(voucher->IsChanged()) << "the description is stored with the voucher's next save";

    // Ordering by viID gives the entries in the order they were written.
    db::Recordset rs = book.database().OpenRecordset(
        QStringLiteral("SELECT * FROM vi WHERE vitoID = %1 ORDER BY viID").arg(voucher->id()));
    struct Expected {
        const char* side;
        qint32 account;
        const char* amount;
    };
    // Debit rows first; the blank row makes none; an account of 0 amount and an amount of no
    // account are kept; a deleted account leaves the entry without one.
    const std::vector<Expected> expected = {
        {"D", vuokrat, "450"}, {"D", kassa, "0"}, {"D", 0, "50"}, {"K", pankki, "500"}, {"K", 0, "0.5"}};
    for (const Expected& e : expected) {
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Field(QStringLiteral("viTyyppi")).toString(), QString::fromLatin1(e.side));
        EXPECT_EQ(rs.Field(QStringLiteral("vitlID")).toLong(), e.account);
        EXPECT_EQ(rs.Field(QStringLiteral("viArvo")).toCurrency(), money(e.amount));
        EXPECT_EQ(rs.Field(QStringLiteral("viSelite")).toString(), QStringLiteral("Toimiston vuokra"));
        EXPECT_TRUE(rs.Field(QStringLiteral("viAvausvienti")).toBool());
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
}
