// The model records and the stored encodings of a model row.
#include "db/errors.h"
#include "statements/model_editing.h"
#include "statements/model_encoding.h"
#include "statements/model_records.h"
#include "test_book.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kontava;
using namespace kontava::statements;
using kontava::test::Book;

namespace {

// gtest builds this fixture anew for each TEST_F, so each test starts from its own Book;
// book.count and book.scalar read the ma and mr tables directly to show what the records stored.
class ModelRecords : public ::testing::Test {
protected:
    Book book;
};

} // namespace

// ---- cMalli ----

TEST_F(ModelRecords, NewModelHasItsDefaultsAndIsNotWrittenUnlessChanged) {
    {
        // The model lives only inside this block, so releasing the shared_ptr at its end shows
        // what a release writes.
        auto model = std::make_shared<cMalli>();
        EXPECT_EQ(model->id(), 0);
        EXPECT_EQ(model->Nimi(), QStringLiteral(" "));
        EXPECT_EQ(model->Tyyppi(), 1);
        EXPECT_FALSE(model->IsChanged());
    }
    // An unchanged model that is released stores nothing.
    EXPECT_EQ(book.count(QStringLiteral("ma")), 0);
    {
        // A setter marks the model changed, so its release writes one ma row holding the new type
        // 2.
        auto model = std::make_shared<cMalli>();
        model->setTyyppi(2);
    }
    EXPECT_EQ(book.count(QStringLiteral("ma")), 1);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT maTyyppi FROM ma")).toLong(), 2);
}

TEST_F(ModelRecords, NewModelSavedWithoutTypeStoresTypeOneAndAReadOfAMissingKeyResets) {
    cMalli model;
    model.setNimi(QStringLiteral("Tulos"));
    // The name alone is set, so the stored type is the default 1.
    ASSERT_TRUE(model.Save(false));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT maTyyppi FROM ma WHERE maID = ?"), {model.id()}).toLong(),
              1);
    // A failed read returns false and also puts the id, name and type back to their defaults, not
    // the values of the earlier save.
    EXPECT_FALSE(model.Read(999));
    EXPECT_EQ(model.id(), 0);
    EXPECT_EQ(model.Nimi(), QStringLiteral(" "));
    EXPECT_EQ(model.Tyyppi(), 1);
}

// setNimi turns empty text into a single blank and cuts longer text to 50 characters, and it emits
// NameChanged on every call.
TEST_F(ModelRecords, NameSetterBlanksEmptyTextCutsAndAlwaysRaisesNameChanged) {
    cMalli model;
    QSignalSpy spy(&model, &cMalli::NameChanged);
    model.setNimi(QString());
    EXPECT_EQ(model.Nimi(), QStringLiteral(" "));
    model.setNimi(QString(60, QLatin1Char('x')));
    EXPECT_EQ(model.Nimi().size(), 50);
    ASSERT_EQ(spy.count(), 2);
    // Argument 1 of the signal carries the text after the cut, and argument 2 carries the model's
    // type.
    EXPECT_EQ(spy.at(1).at(1).toString().size(), 50);
    EXPECT_EQ(spy.at(1).at(2).value<qint16>(), 1);
}

// A model marked empty reads as neutral values, and rows added to it are empty too, so no mr row
// is written.
TEST_F(ModelRecords, PlaceholderReadsNeutralAndStoresNothing) {
    cMalli model;
    model.setIsEmpty(true);
    EXPECT_EQ(model.Tyyppi(), 1);
    EXPECT_EQ(model.id(), 0);
    auto row = model.AddModelRow(QStringLiteral("A"), 0, QStringLiteral("K"));
    EXPECT_TRUE(row->IsEmpty());
    EXPECT_EQ(book.count(QStringLiteral("mr")), 0);
}

// Rows A, B and C form a chain three levels deep; row X belongs to the other model and must
// survive.
TEST_F(ModelRecords, DeleteOfAModelRemovesEveryRowWhateverItsDepth) {
    const qint32 m = book.addModel(QStringLiteral("Tase"), 2);
    const qint32 other = book.addModel(QStringLiteral("Muu"), 2);
    const qint32 a = book.addRow(m, QStringLiteral("A"), {});
    const qint32 b = book.addRow(m, QStringLiteral("B"), {.parent = a});
    book.addRow(m, QStringLiteral("C"), {.parent = b});
    book.addRow(other, QStringLiteral("X"), {});
    cMalli model;
    ASSERT_TRUE(model.Read(m));
    // Delete removes the model and its whole tree, so one ma row and one mr row are left, and its
    // id goes back to 0.
    model.Delete();
    EXPECT_EQ(model.id(), 0);
    EXPECT_EQ(book.count(QStringLiteral("ma")), 1);
    EXPECT_EQ(book.count(QStringLiteral("mr")), 1);
}

// ---- cMalliRivi ----

TEST_F(ModelRecords, AddModelRowOfModelAndOfRow) {
    // The model is saved first so that it has an id for the rows to point to.
    cMalli model;
    model.setTyyppi(2);
    ASSERT_TRUE(model.Save(false));
    auto top = model.AddModelRow(QStringLiteral("Vastaavaa"), 0, QStringLiteral("D"));
    ASSERT_NE(top->id(), 0);
    EXPECT_EQ(top->Tilit(), QStringLiteral(" "));
    EXPECT_EQ(top->SaldoPuoli(), QStringLiteral("D"));
    EXPECT_EQ(top->BelongsToGroup(), 0);
    // The child's parent is top, and its model id comes from top's model.
    auto child = top->AddModelRow(QStringLiteral("Rahat"), 0, QString());
    EXPECT_EQ(child->SaldoPuoli(), QStringLiteral("D")) << "an empty side takes the parent's";
    EXPECT_EQ(child->BelongsToGroup(), top->id());
    EXPECT_EQ(child->MalliId(), model.id());
    // A top-level row has no parent whose side it could inherit, so an empty side stays empty.
    auto emptySide = model.AddModelRow(QStringLiteral("X"), 0, QString());
    EXPECT_EQ(emptySide->SaldoPuoli(), QString());
    EXPECT_TRUE(top->HasSubGroups());
    EXPECT_FALSE(child->HasSubGroups());
}

// Cause: the statement window's "Peru" put the values back but left the row changed, so a row
// deleted meanwhile failed every later save and its release.
TEST_F(ModelRecords, DropChangesPutsTheValuesBackAndLeavesNothingToStore) {
    // The row is read, edited and then deleted beside the record, so Save fails with DbError.
    // DropChanges must restore the read values and clear the changed flag; otherwise every later
    // save, including the one on release, would fail again.
    const qint32 m = book.addModel(QStringLiteral("Tulos"), 1);
    const qint32 r = book.addRow(m, QStringLiteral("Kulut"), {.order = 2});
    {
        auto row = std::make_shared<cMalliRivi>();
        ASSERT_TRUE(row->Read(r));
        row->setTeksti(QStringLiteral("Menot"));
        row->setIsVoitto(true);
        // runBeside deletes the row from outside the record, which leaves the record holding a
        // stale id.
        book.runBeside("DELETE FROM mr");
        EXPECT_THROW(row->Save(false), db::DbError);
        row->DropChanges();
        EXPECT_FALSE(row->IsChanged());
        EXPECT_EQ(row->Teksti(), QStringLiteral("Kulut"));
        EXPECT_FALSE(row->IsVoitto());
        EXPECT_EQ(row->id(), r);
        // With no change pending, Save writes nothing and returns true, even though the row no
        // longer exists.
        EXPECT_TRUE(row->Save(false)) << "nothing to write";
        row->setTeksti(QStringLiteral("Menot"));
        EXPECT_TRUE(row->IsChanged()) << "a setter marks it again";
        row->DropChanges();
    }
    EXPECT_EQ(book.count(QStringLiteral("mr")), 0) << "its release wrote nothing";
}

// setSaldoPuoli keeps only the first character, so "Debet" is stored as "D".
TEST_F(ModelRecords, SetterRulesCutAndCompareBeforeTheCut) {
    cMalliRivi row;
    row.setSaldoPuoli(QStringLiteral("Debet"));
    EXPECT_EQ(row.SaldoPuoli(), QStringLiteral("D"));
    QSignalSpy spy(&row, &cMalliRivi::NameChanged);
    row.setTeksti(QString(60, QLatin1Char('y')));
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the text after the cut: 60 characters in, 50 out.
    EXPECT_EQ(spy.at(0).at(1).toString().size(), 50);
    row.setTeksti(QString());
    EXPECT_EQ(row.Teksti(), QString()) << "only the model's name turns empty into a blank";
}

// A new row's order is the largest order among the rows of its group plus one. With no siblings it
// is 1; with siblings of order 1 and 4 it is 4 + 1 = 5.
TEST_F(ModelRecords, DefaultGroupOrderIsLargestSiblingPlusOne) {
    const qint32 m = book.addModel(QStringLiteral("T"), 1);
    const qint32 g = book.addRow(m, QStringLiteral("G"), {});
    cMalliRivi row;
    row.setMalliId(m);
    row.setBelongsToGroup(g);
    row.SetDefaultGroupOrder();
    EXPECT_EQ(row.GroupOrder(), 1);
    book.addRow(m, QStringLiteral("a"), {.parent = g, .order = 1});
    book.addRow(m, QStringLiteral("b"), {.parent = g, .order = 4});
    row.SetDefaultGroupOrder();
    EXPECT_EQ(row.GroupOrder(), 5);
}

// A, B, C and D form a chain, so deleting A removes four rows and leaves only Muu.
TEST_F(ModelRecords, DeleteOfARowRemovesItsSubtreeAndOnlyIt) {
    const qint32 m = book.addModel(QStringLiteral("T"), 1);
    const qint32 a = book.addRow(m, QStringLiteral("A"), {});
    const qint32 b = book.addRow(m, QStringLiteral("B"), {.parent = a});
    const qint32 c = book.addRow(m, QStringLiteral("C"), {.parent = b});
    book.addRow(m, QStringLiteral("D"), {.parent = c});
    book.addRow(m, QStringLiteral("Muu"), {});
    cMalliRivi row;
    ASSERT_TRUE(row.Read(a));
    EXPECT_TRUE(row.Delete());
    EXPECT_EQ(book.count(QStringLiteral("mr")), 1);
    cMalliRivi never;
    // A row that was never read has nothing to delete, and Delete returns true. A row marked empty
    // returns false.
    EXPECT_TRUE(never.Delete());
    never.setIsEmpty(true);
    EXPECT_FALSE(never.Delete());
}

TEST_F(ModelRecords, DeleteOfARowInACycleOfParentLinksEnds) {
    const qint32 m = book.addModel(QStringLiteral("T"), 1);
    const qint32 a = book.addRow(m, QStringLiteral("A"), {});
    const qint32 b = book.addRow(m, QStringLiteral("B"), {.parent = a});
    // The update gives A the parent B, which closes a cycle of A and B. Delete must still end and
    // remove both rows.
    book.database().Execute(QStringLiteral("UPDATE mr SET mrBelongsToGroup = ? WHERE mrID = ?"), {b, a});
    cMalliRivi row;
    ASSERT_TRUE(row.Read(a));
    EXPECT_TRUE(row.Delete());
    EXPECT_EQ(book.count(QStringLiteral("mr")), 0);
}

// ---- Encodings ----

TEST(AccountListEncoding, ReadsStoredFormsAndReportsMalformedText) {
    struct Case {
        const char* text;
        std::vector<qint32> ids;
        bool ok;
    };
    // A trailing comma is optional and blanks around ids are allowed; empty or blank text gives no
    // ids and still counts as ok. On malformed text, ids read before the bad piece are kept
    // ("12,abc," gives 12). An empty piece fails but keeps both ids, while an overflowing or
    // decimal piece gives none.
    const std::vector<Case> cases = {
        {"12,15,", {12, 15}, true},
        {"12,15", {12, 15}, true},
        {" 7 , 8 ,", {7, 8}, true},
        {"", {}, true},
        {" ", {}, true},
        {"-1,", {-1}, true},
        {"12,abc,", {12}, false},
        {"12,,15,", {12, 15}, false},
        {"1); DROP TABLE vi;--", {}, false},
        {"99999999999,", {}, false},
        {"1.5,", {}, false},
    };
    for (const Case& c : cases) {
        const AccountList list = ParseAccountList(QString::fromUtf8(c.text));
        EXPECT_EQ(list.ids, c.ids) << c.text;
        EXPECT_EQ(list.ok(), c.ok) << c.text;
        if (!c.ok) {
            // Every parse failure reports an error text that starts with the same prefix.
            EXPECT_TRUE(list.error.startsWith(QStringLiteral("Rivin tililuettelo"))) << c.text;
        }
    }
    const std::vector<qint32> ids{12, 15};
    // Formatting puts a comma after each id, the form the parser reads first.
    EXPECT_EQ(FormatAccountList(ids), QStringLiteral("12,15,"));
    // A single blank and a lone -1 both count as a list with no accounts.
    EXPECT_TRUE(IsNoAccountsList(QStringLiteral(" ")));
    EXPECT_TRUE(IsNoAccountsList(QStringLiteral("-1,")));
    EXPECT_FALSE(IsNoAccountsList(QStringLiteral("12,")));
}

TEST(FormulaEncoding, ReadsTermsOfRowsAndModelProfitsAndReportsMalformedText) {
    // Each term is a sign followed by a key. A negative key names another model's profit, so "+-3"
    // is an added profit of model 3, and "--4," is a subtracted profit of model 4.
    const Formula f = ParseFormula(QStringLiteral("+12,-15,+-3,--4,"));
    ASSERT_TRUE(f.ok());
    const std::vector<FormulaTerm> expected{{true, 12}, {false, 15}, {true, -3}, {false, -4}};
    EXPECT_EQ(f.terms, expected);
    EXPECT_TRUE(f.terms[2].isModelProfit());
    EXPECT_EQ(f.terms[2].modelId(), 3);
    EXPECT_EQ(f.terms[0].rowId(), 12);
    EXPECT_EQ(FormatFormulaTerm(f.terms[3]), QStringLiteral("--4,"));
    EXPECT_TRUE(ParseFormula(QStringLiteral("  ")).terms.empty());
    EXPECT_TRUE(ParseFormula(QStringLiteral("+12")).ok());
    // Each of these fails: a missing sign, a sign other than + or -, an empty key, a zero key, an
    // empty piece, or a key that is not a number.
    for (const char* bad : {"12,", "*12,", "+,", "+0,", "+12,,-3,", "+x,"}) {
        EXPECT_FALSE(ParseFormula(QString::fromUtf8(bad)).ok()) << bad;
    }
}

// The display reads each piece between the commas: "sign := its first character; k := the rest of
// the term as a 32-bit integer"; "a key of 0 adds nothing"; a failing step "is skipped"; "None of
// these shows a message". "A formula term whose row has been deleted shows its sign and empty
// brackets: +[]"; a row whose text "holds no value at all" fails to read and adds nothing.
TEST_F(ModelRecords, AFormulaIsShownPieceByPieceAndTellsNothing) {
    const qint32 budjetti = book.addModel(QStringLiteral("Budjetti"), 1);
    const qint32 tuotot = book.addRow(budjetti, QStringLiteral("Tuotot"), {.order = 1});
    const qint32 kulut = book.addRow(budjetti, QStringLiteral("Kulut"), {.order = 2});
    const qint32 nimeton = book.addRow(budjetti, QStringLiteral("x"), {.order = 3});
    const qint32 tyhja = book.addRow(budjetti, QStringLiteral("x"), {.order = 4});
    // One row's text is NULL and another's is empty; the display treats these two cases
    // differently.
    book.database().Execute(QStringLiteral("UPDATE mr SET mrTeksti = NULL WHERE mrID = ?"), {nimeton});
    book.database().Execute(QStringLiteral("UPDATE mr SET mrTeksti = '' WHERE mrID = ?"), {tyhja});
    // The helper fills %1, %2 and so on from the keys in the order they are given.
    const auto f = [](const char* pattern, std::initializer_list<qint32> keys) {
        QString text = QString::fromUtf8(pattern);
        for (qint32 key : keys) {
            text = text.arg(key);
        }
        return text;
    };
    // An unknown row shows its sign and "[]", and so does a row with empty text. A row with NULL
    // text drops out together with its sign. An unknown model's profit, a key of 0, a key that is
    // not a number, an overflowing key, and empty pieces all add nothing. The first character of a
    // piece is shown as its sign whatever it is, so "*" and a blank both show up, and a blank then
    // reads "-N" as a model profit.
    const struct {
        QString formula;
        QString shown;
    } cases[] = {
        {f("+%1,-%2,+-%3,", {tuotot, kulut, budjetti}),
         QStringLiteral("+[Tuotot]-[Kulut]+[Budjetti : Voitto/Tappio]")},
        {f("+%1,+9999,", {tuotot}), QStringLiteral("+[Tuotot]+[]")},
        {f("+%1,+%2,-%3,", {tuotot, nimeton, kulut}), QStringLiteral("+[Tuotot]-[Kulut]")},
        {f("+%1,", {tyhja}), QStringLiteral("+[]")},
        {f("+%1,+-9999,", {tuotot}), QStringLiteral("+[Tuotot]")},
        {f("+0,+abc,+%1,,+,", {tuotot}), QStringLiteral("+[Tuotot]")},
        {f("*%1,-%2", {tuotot, kulut}), QStringLiteral("*[Tuotot]-[Kulut]")},
        {f("  +%1, -%2,  ", {tuotot, budjetti}), QStringLiteral("+[Tuotot] [Budjetti : Voitto/Tappio]")},
        {f("+ %1 ,++%2,", {tuotot, kulut}), QStringLiteral("+[Tuotot]+[Kulut]")},
        {f("+%1,+99999999999,+-2147483648,", {tuotot}), QStringLiteral("+[Tuotot]")},
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
    };
    db::Database db = book.database();
    for (const auto& c : cases) {
        EXPECT_EQ(FormulaDisplayText(db, c.formula), c.shown) << c.formula.toStdString();
    }
}

// Equal sides keep the amount positive and different sides negate it. Only an exact "D" is debit,
// so "", "d" and "K" all count as credit: row "d" with entry "D" gives -100.
TEST(SignRule, ExactlyDIsDebitEverythingElseCredit) {
    const db::Currency hundred = db::Currency::fromUnits(100);
    struct Case {
        const char* row;
        const char* entry;
        qint64 units;
    };
    for (const Case& c : std::vector<Case>{{"D", "D", 100},
                                           {"D", "K", -100},
                                           {"K", "D", -100},
                                           {"K", "K", 100},
                                           {"", "K", 100},
                                           {"d", "D", -100},
                                           {"K", "d", 100}}) {
        EXPECT_EQ(SignedAmount(QString::fromUtf8(c.row), QString::fromUtf8(c.entry), hundred),
                  db::Currency::fromUnits(c.units))
            << c.row << "/" << c.entry;
    }
    // A "D" side gives the first amount minus the second, 30 - 10 = 20; any other side gives the
    // negation, -20.
    EXPECT_EQ(SignedSum(QStringLiteral("D"), db::Currency::fromUnits(30), db::Currency::fromUnits(10)),
              db::Currency::fromUnits(20));
    EXPECT_EQ(SignedSum(QStringLiteral("K"), db::Currency::fromUnits(30), db::Currency::fromUnits(10)),
              db::Currency::fromUnits(-20));
}

TEST(OneYear, LastDayOfFebruaryMapsToLastDayOfFebruaryBothWays) {
    // The last day of February maps to the last day of February: 28 February of a common year goes
    // to 29 February of the leap year, and back again. Any other day keeps its day and month.
    EXPECT_EQ(OneYearBack(QDate(2025, 2, 28)), QDate(2024, 2, 29));
    EXPECT_EQ(OneYearBack(QDate(2024, 2, 29)), QDate(2023, 2, 28));
    EXPECT_EQ(OneYearOn(QDate(2024, 2, 29)), QDate(2025, 2, 28));
    EXPECT_EQ(OneYearOn(QDate(2027, 2, 28)), QDate(2028, 2, 29));
    EXPECT_EQ(OneYearBack(QDate(2025, 2, 27)), QDate(2024, 2, 27));
    EXPECT_EQ(OneYearBack(QDate(2025, 12, 31)), QDate(2024, 12, 31));
}

// A range's start goes to "the same day and month in the year before (29 February becomes 28
// February)". Its end keeps the last day of February, so that ranges that follow each other still
// follow each other one year back, except where a range starts on 29 February: it starts a year
// back on the 28th, the day the range before it ends on a year back.
TEST(OneYear, AStartGoesToTheSameDayAYearBackAndRangesStillFollowEachOther) {
    // Consecutive ranges around February: each range ends the day before the next starts.
    const struct {
        QDate start;
        QDate startBack; // the range's start one year back
        QDate endBack;   // the range's end one year back
    } table[] = {
        // A common year back to a leap year.
        {QDate(2025, 2, 1), QDate(2024, 2, 1), QDate(2024, 2, 27)},
        {QDate(2025, 2, 28), QDate(2024, 2, 28), QDate(2024, 2, 29)},
        {QDate(2025, 3, 1), QDate(2024, 3, 1), QDate(2024, 3, 1)},
        {QDate(2025, 3, 2), QDate(2024, 3, 2), QDate(2024, 12, 31)},
        // A leap year back to a common year.
        {QDate(2024, 1, 1), QDate(2023, 1, 1), QDate(2023, 2, 27)},
        {QDate(2024, 2, 28), QDate(2023, 2, 28), QDate(2023, 2, 28)},
        {QDate(2024, 2, 29), QDate(2023, 2, 28), QDate(2023, 2, 28)},
        {QDate(2024, 3, 1), QDate(2023, 3, 1), QDate(2023, 3, 31)},
        {QDate(2024, 4, 1), QDate(2023, 4, 1), QDate(2023, 12, 31)},
        // A common year back to a common year.
        {QDate(2023, 2, 28), QDate(2022, 2, 28), QDate(2022, 2, 28)},
        {QDate(2023, 3, 1), QDate(2022, 3, 1), QDate(2022, 12, 31)},
    };
    // Each range ends the day before the next row's start, or on 31 December when it is the last
    // row of its year.
    for (size_t i = 0; i < std::size(table); ++i) {
        const auto& r = table[i];
        const bool last = i + 1 == std::size(table) || table[i + 1].start.year() != r.start.year();
        const QDate end = last ? QDate(r.start.year(), 12, 31) : table[i + 1].start.addDays(-1);
        SCOPED_TRACE(r.start.toString(Qt::ISODate).toStdString() + " - " +
                     end.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(OneYearBackStart(r.start), r.startBack);
        EXPECT_EQ(OneYearBack(end), r.endBack);
        if (!last) {
            const QDate next = table[i + 1].start;
            // When the next range starts on 29 February, its start one year back falls on 28
            // February, the same day this range ends one year back.
            const bool leapDay = next.month() == 2 && next.day() == 29;
            // The next range one year back starts the day after this one ends one year back, or
            // on that same day where the next one starts on 29 February.
            EXPECT_EQ(OneYearBackStart(next), OneYearBack(end).addDays(leapDay ? 0 : 1));
        }
    }
    // A period's start and end keep their day whatever the year.
    EXPECT_EQ(OneYearBackStart(QDate(2025, 1, 1)), QDate(2024, 1, 1));
    // An invalid date stays invalid.
    EXPECT_EQ(OneYearBackStart(QDate()), QDate());
}
