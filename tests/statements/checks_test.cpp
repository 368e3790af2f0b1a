// The model checks and the balance-side repair over a small pair of models that pass every check,
// each case putting one fault in.
#include "db/database.h"
#include "db/transaction.h"
#include "shell/dbc.h"
#include "statements/model_checks.h"
#include "test_book.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kontava;
using namespace kontava::statements;
using kontava::test::Book;
using Row = kontava::test::Book::Row;

namespace {

// This is the separator between path lines in HierarkiaTeksti, as RowPath and the fixture's path()
// build it.
const QString CrLf = QStringLiteral("\r\n");

// Formats findings for failure messages. Each becomes "[row] message @ place", with the place's
// CrLfs turned into '|' so one finding fits on one line.
std::string show(const MalliVirheet& findings) {
    std::string text;
    for (const cMalliVirhe& f : findings) {
        QString place = f.HierarkiaTeksti;
        place.replace(CrLf, QStringLiteral("|"));
        text += QStringLiteral("[%1] %2 @ %3\n").arg(f.mrID).arg(f.VirheTeksti, place).toStdString();
    }
    return text;
}

// Income statement: Tuotot, Kulut, the result as a formula and the surplus (profit row);
// balance sheet: Vastaavaa with Kassa, Vastattavaa with Pääoma. Every account in exactly one row.
class Checks : public ::testing::Test {
public:
    // Declared after book, so the shared connection is opened only once the book has been built.
    Book book;
    db::Database db = SharedDBC().AvaaDB();
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 paaoma = book.addAccount(2000, QStringLiteral("Oma pääoma"));
    qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));
    qint32 ostot = book.addAccount(4000, QStringLiteral("Ostot"));
    qint32 ylijaama = book.addAccount(9000, QStringLiteral("Ylijäämä"));

    // The faultless pair depends on every account being in exactly one row and every top group of
    // the balance sheet having its expected side. Each case in kFaults breaks exactly one of
    // these.
    qint32 tulos = book.addModel(QStringLiteral("Tuloslaskelma"), 1);
    qint32 tuotot =
        book.addRow(tulos, QStringLiteral("Tuotot"), {.order = 1, .accounts = Book::ids({myynti})});
    qint32 kulut = book.addRow(tulos, QStringLiteral("Kulut"), {.order = 2, .accounts = Book::ids({ostot})});
    // The display order is Tuotot, Kulut, Tulos, Ylijäämä. The formula names Tuotot then Kulut, in
    // that order, so the order check has nothing to report. The account list of one blank counts
    // as none next to the formula.
    qint32 rTulos = book.addRow(tulos, QStringLiteral("Tulos"),
                                {.order = 3,
                                 .accounts = QStringLiteral(" "),
                                 .formula = QStringLiteral("+%1,-%2,").arg(tuotot).arg(kulut),
                                 .equation = true});
    qint32 rYlijaama = book.addRow(tulos, QStringLiteral("Ylijäämä"),
                                   {.order = 4, .accounts = Book::ids({ylijaama}), .profit = true});

    qint32 tase = book.addModel(QStringLiteral("Tase"), 2, tulos);
    qint32 vastaavaa =
        book.addRow(tase, QStringLiteral("Vastaavaa"),
                    {.order = 1, .side = QStringLiteral("D"), .accounts = QStringLiteral(" ")});
    qint32 bKassa = book.addRow(
        tase, QStringLiteral("Kassa"),
        {.parent = vastaavaa, .order = 1, .side = QStringLiteral("D"), .accounts = Book::ids({kassa})});
    qint32 vastattavaa =
        book.addRow(tase, QStringLiteral("Vastattavaa"), {.order = 2, .accounts = QStringLiteral("-1,")});
    qint32 bPaaoma = book.addRow(tase, QStringLiteral("Pääoma"),
                                 {.parent = vastattavaa, .order = 1, .accounts = Book::ids({paaoma})});

    // The field name is put into the SQL text, while the value and id go as parameters. Each
    // caller passes a literal column of mr.
    void set(qint32 mrID, const char* field, const db::Value& value) {
        db.Execute(QStringLiteral("UPDATE mr SET %1 = ? WHERE mrID = ?").arg(QString::fromLatin1(field)),
                   {value, mrID});
    }
    QString side(qint32 mrID) {
        const db::Value v = book.scalar(QStringLiteral("SELECT mrSaldoPuoli FROM mr WHERE mrID = ?"), {mrID});
        // Maps NULL to "<null>" so the tests can tell a cleared side from an empty string.
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // Builds the place the checks expect: the model name, then each row indented two spaces
    // deeper. For example, path({"Vastaavaa","Kassa"},"Tase") gives "Tase\r\n  Vastaavaa\r\n
    // Kassa\r\n".
    QString path(std::initializer_list<const char*> lines, const char* model) const {
        QString text = QString::fromUtf8(model) + CrLf;
        int depth = 0;
        for (const char* line : lines) {
            text += QString(2 * ++depth, QLatin1Char(' ')) + QString::fromUtf8(line) + CrLf;
        }
        return text;
    }
};

TEST_F(Checks, TheFaultlessModelsGiveNoFindingAndNoModelReadsNothing) {
    EXPECT_TRUE(CheckModels(db, tulos, tase).empty()) << show(CheckModels(db, tulos, tase));
    // Zero ids mean no model is chosen, and with neither model there is nothing to check and no
    // notice.
    EXPECT_TRUE(CheckModels(db, 0, 0).empty());
}

TEST_F(Checks, OneModelOnlyEndsWithTheTwoNotices) {
    // The same two notices come whichever model is left out. They carry row 0 and no place.
    for (auto [income, balance] : {std::pair{tulos, 0}, std::pair{0, tase}}) {
        const MalliVirheet found = CheckModels(db, income, balance);
        ASSERT_EQ(found.size(), 2u) << show(found);
        EXPECT_EQ(found[0].VirheTeksti, QStringLiteral("Ei tarkistettu: Onko kaikki tilit käytössä."));
        EXPECT_EQ(found[1].VirheTeksti,
                  QStringLiteral(
                      "Ei tarkistettu: Onko sama tili useampaan kertaan taseessa tai tuloslaskelmassa."));
        for (const cMalliVirhe& f : found) {
            EXPECT_EQ(f.mrID, 0);
            EXPECT_TRUE(f.HierarkiaTeksti.isEmpty());
        }
    }
}

// The name becomes the test's suffix, so it must stay a plain identifier. The put function changes
// the faultless book in place.
struct Fault {
    const char* name;
    std::function<void(Checks&)> put;
    // The expected finding: message, row (0 none) and place; empty message: no finding at all.
    std::function<cMalliVirhe(Checks&)> expected;
};

class EachFault : public Checks, public ::testing::WithParamInterface<Fault> {};

// An empty expected message means the case must give no finding. Otherwise exactly one finding
// must match on text, row and place.
TEST_P(EachFault, IsFoundWithItsPlace) {
    const Fault& fault = GetParam();
    fault.put(*this);
    const cMalliVirhe want = fault.expected(*this);
    const MalliVirheet found = CheckModels(db, tulos, tase);
    if (want.VirheTeksti.isEmpty()) {
        EXPECT_TRUE(found.empty()) << show(found);
        return;
    }
    ASSERT_EQ(found.size(), 1u) << show(found);
    EXPECT_EQ(found[0].VirheTeksti, want.VirheTeksti);
    EXPECT_EQ(found[0].mrID, want.mrID);
    EXPECT_EQ(found[0].HierarkiaTeksti, want.HierarkiaTeksti);
}

const Fault kFaults[] = {
    {"FormulaRowWithAccounts", [](Checks& c) { c.set(c.rTulos, "mrTilit", QStringLiteral("-1,")); },
     [](Checks& c) -> cMalliVirhe {
         return {c.rTulos, QStringLiteral("Mallissa on valittuna sekä tilejä, että käytä kaavaa."),
                 c.path({"Tulos"}, "Tuloslaskelma")};
     }},
    {"FormulaRowWhoseListIsOneBlankIsNoFault",
     [](Checks& c) { c.set(c.rTulos, "mrTilit", QStringLiteral(" ")); },
     [](Checks&) -> cMalliVirhe { return {}; }},
    {"GroupWithAnAccount",
     [](Checks& c) {
         // The Kassa account moves from bKassa to its group, so every account is still in exactly
         // one row. The group finding is then the only one.
         c.set(c.vastaavaa, "mrTilit", Book::ids({c.kassa}));
         c.set(c.bKassa, "mrTilit", QStringLiteral(" "));
     },
     [](Checks& c) -> cMalliVirhe {
         return {c.vastaavaa, QStringLiteral("Mallissa on valittuna tilejä pääryhmään."),
                 c.path({"Vastaavaa"}, "Tase")};
     }},
    {"AssetRowOnTheCreditSide", [](Checks& c) { c.set(c.bKassa, "mrSaldoPuoli", QStringLiteral("K")); },
     [](Checks& c) -> cMalliVirhe {
         return {c.bKassa, QStringLiteral("Vastaavaa-puolella on valittuna saldopuoleksi kredit."),
                 c.path({"Vastaavaa", "Kassa"}, "Tase")};
     }},
    {"LiabilityRowOnTheDebitSide", [](Checks& c) { c.set(c.bPaaoma, "mrSaldoPuoli", QStringLiteral("D")); },
     [](Checks& c) -> cMalliVirhe {
         return {c.bPaaoma, QStringLiteral("Vastattavaa-puolella on valittuna saldopuoleksi debet."),
                 c.path({"Vastattavaa", "Pääoma"}, "Tase")};
     }},
    {"ThreeProfitRows",
     [](Checks& c) {
         // With Ylijäämä that makes three rows marked as profit. The count appears in the message,
         // and the finding is placed at Tuotot, the first of them by order.
         c.set(c.tuotot, "mrIsVoitto", true);
         c.set(c.kulut, "mrIsVoitto", true);
     },
     [](Checks& c) -> cMalliVirhe {
         return {c.tuotot, QStringLiteral("Mallissa on 3 riviä, jotka on merkitty Voitto / Tappio riviksi."),
                 c.path({"Tuotot"}, "Tuloslaskelma")};
     }},
    {"FormulaOnARowThatIsNoFormulaRow", [](Checks& c) { c.set(c.kulut, "mrKaava", QStringLiteral("+1,")); },
     [](Checks& c) -> cMalliVirhe {
         return {c.kulut, QStringLiteral("Mallissa on luotu kaava, joka ei ole käytössä."),
                 c.path({"Kulut"}, "Tuloslaskelma")};
     }},
    {"FormulaTermsInTheWrongOrder",
     [](Checks& c) { c.set(c.rTulos, "mrKaava", QStringLiteral("-%1,+%2,").arg(c.kulut).arg(c.tuotot)); },
     [](Checks& c) -> cMalliVirhe {
         // The wrong-order finding carries row 0 even though its place names the formula row.
         return {0, QStringLiteral("Kaavassa summausjärjestys on väärin."),
                 c.path({"Tulos"}, "Tuloslaskelma")};
     }},
    {"AccountInARowOfEachModel",
     [](Checks& c) {
         // Myynti is already in Tuotot, so adding it to Pääoma puts one account in a row of each
         // model. The place is the account's number and name rather than a row path.
         c.set(c.bPaaoma, "mrTilit", Book::ids({c.paaoma, c.myynti}));
     },
     [](Checks&) -> cMalliVirhe {
         return {0, QStringLiteral("Sama tili on mallissa useampaan kertaan."),
                 QStringLiteral("3000 Myynti")};
     }},
    {"AccountInNoRow", [](Checks& c) { c.book.addAccount(1900, QStringLiteral("Pankki")); },
     [](Checks&) -> cMalliVirhe {
         // The new account is added after the models are built, so it is in no row.
         return {0, QStringLiteral("Kaikki tilit eivät ole käytössä."), QStringLiteral("1900 Pankki")};
     }},
    // A malformed list ended the checks with an error; now it is a finding at its row.
    {"AccountListWithALetter",
     [](Checks& c) { c.set(c.bPaaoma, "mrTilit", Book::ids({c.paaoma}) + QStringLiteral("x7,")); },
     [](Checks& c) -> cMalliVirhe {
         // The list is split at commas. The token "x7" after the valid id is the one named as not
         // an account id.
         return {c.bPaaoma,
                 QStringLiteral("Rivin tililuettelo \"%1x7,\" on virheellinen: \"x7\" ei ole tilin tunnus.")
                     .arg(Book::ids({c.paaoma})),
                 c.path({"Vastattavaa", "Pääoma"}, "Tase")};
     }},
    {"AccountListWithAMissingComma",
     [](Checks& c) { c.set(c.bKassa, "mrTilit", QStringLiteral("%1,%1 %1,").arg(c.kassa)); },
     [](Checks& c) -> cMalliVirhe {
         // Missing the comma joins two ids into the single token "id id", which is reported. The
         // first, valid token gives no finding.
         return {c.bKassa,
                 QStringLiteral(
                     "Rivin tililuettelo \"%1,%1 %1,\" on virheellinen: \"%1 %1\" ei ole tilin tunnus.")
                     .arg(c.kassa),
                 c.path({"Vastaavaa", "Kassa"}, "Tase")};
     }},
    // A term whose row or model is gone stays in the formula and adds nothing: no finding.
    {"FormulaTermNamingNoRowIsNoFault",
     [](Checks& c) { c.set(c.rTulos, "mrKaava", QStringLiteral("+%1,-9999,").arg(c.tuotot)); },
     [](Checks&) -> cMalliVirhe { return {}; }},
    {"FormulaTermNamingAModelWithoutProfitRowIsNoFault",
     [](Checks& c) { c.set(c.rTulos, "mrKaava", QStringLiteral("+%1,+-%2,").arg(c.tuotot).arg(c.tase)); },
     [](Checks&) -> cMalliVirhe { return {}; }},
    {"FormulaTermNamingAModelThatIsGoneIsNoFault",
     [](Checks& c) { c.set(c.rTulos, "mrKaava", QStringLiteral("+%1,--9999,").arg(c.tuotot)); },
     [](Checks&) -> cMalliVirhe { return {}; }},
    {"MalformedFormula",
     [](Checks& c) { c.set(c.rTulos, "mrKaava", QStringLiteral("+%1,x,").arg(c.tuotot)); },
     [](Checks& c) -> cMalliVirhe {
         return {c.rTulos,
                 QStringLiteral("Rivin kaava \"+%1,x,\" on virheellinen: \"x\" ei ole kaavan termi.")
                     .arg(c.tuotot),
                 c.path({"Tulos"}, "Tuloslaskelma")};
     }},
};

// Each case is named by its Fault name, so a failure shows which fault was put in.
INSTANTIATE_TEST_SUITE_P(Models, EachFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// RowPath walked the parent links for ever on a cycle; the walk now stops and the cycle is a finding.
TEST_F(Checks, ParentLinksInACycleAreToldOnceForEachRowTheyCutOff) {
    // A is made first with no parent so that B can point at it. A's parent is then set to B,
    // closing the cycle A → B → A with C hanging below B.
    const qint32 a = book.addRow(tase, QStringLiteral("A"), {});
    const qint32 b = book.addRow(tase, QStringLiteral("B"), {.parent = a});
    // C has a formula but is no equation row, which gives the unused-formula finding read at the
    // end of the test.
    const qint32 below =
        book.addRow(tase, QStringLiteral("C"), {.parent = b, .formula = QStringLiteral("+1,")});
    set(a, "mrBelongsToGroup", b);
    const MalliVirheet found = CheckModels(db, tulos, tase);
    std::vector<qint32> cycleRows;
    for (const cMalliVirhe& f : found) {
        if (f.VirheTeksti == kRowCycle) {
            cycleRows.push_back(f.mrID);
        }
    }
    EXPECT_EQ(cycleRows, (std::vector<qint32>{a, b, below})) << show(found);
    // The unused formula of C is still told, with the path the walk found.
    EXPECT_EQ(found.back().VirheTeksti, QStringLiteral("Mallissa on luotu kaava, joka ei ole käytössä."));
    EXPECT_EQ(found.back().HierarkiaTeksti, path({"A", "B", "C"}, "Tase"));
    // RowSide of a row below the cycle comes out as 0.
    EXPECT_EQ(RowSide(db, below), 0);
}

TEST_F(Checks, TheIncomeStatementsDebitRowIsFoundOnlyByTheSideCheckItself) {
    set(kulut, "mrSaldoPuoli", QStringLiteral("D"));
    // A debit row in the income statement gives no finding from CheckModels with its default side
    // check. CheckBalanceSides called directly on the income model does report it.
    EXPECT_TRUE(CheckModels(db, tulos, tase).empty());
    MalliVirheet found;
    CheckBalanceSides(db, found, tulos);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].VirheTeksti, QStringLiteral("Tuloslaskelmassa on valittuna saldopuoleksi debet."));
    EXPECT_EQ(found[0].mrID, kulut);
}

TEST_F(Checks, BothModelsSideCheckFindsTheIncomeStatementsDebitRowBeforeTheBalanceSheets) {
    set(kulut, "mrSaldoPuoli", QStringLiteral("D"));
    set(bPaaoma, "mrSaldoPuoli", QStringLiteral("D"));
    // With SideCheck::BothModels, the income statement's side finding comes first, then the
    // balance sheet's. It is still found when no balance model is given.
    const MalliVirheet found = CheckModels(db, tulos, tase, SideCheck::BothModels);
    ASSERT_EQ(found.size(), 2u) << show(found);
    EXPECT_EQ(found[0].VirheTeksti, QStringLiteral("Tuloslaskelmassa on valittuna saldopuoleksi debet."));
    EXPECT_EQ(found[0].mrID, kulut);
    EXPECT_EQ(found[1].mrID, bPaaoma);
    EXPECT_EQ(CheckModels(db, tulos, 0, SideCheck::BothModels).front().mrID, kulut);
}

TEST_F(Checks, EachStepBackOfAFormulaIsOneFinding) {
    const qint32 formula =
        book.addRow(tulos, QStringLiteral("Takaperin"),
                    {.order = 5,
                     .formula = QStringLiteral("+%1,+%2,+%3,").arg(rYlijaama).arg(kulut).arg(tuotot),
                     .equation = true});
    MalliVirheet found;
    // With display positions Tuotot 1, Kulut 2 and Ylijäämä 4, the terms run 4, 2, 1. That gives
    // two steps back, 4→2 and 2→1, so two findings.
    CheckFormulaOrder(db, found, tulos);
    EXPECT_EQ(found.size(), 2u) << show(found);
    // A formula of one term, a repeated row, another model's profit row: no step back.
    set(formula, "mrKaava", QStringLiteral("+%1,+%1,+-%2,+%3,").arg(tuotot).arg(tulos).arg(kulut));
    found.clear();
    CheckFormulaOrder(db, found, tulos);
    EXPECT_TRUE(found.empty()) << show(found);
    // A formula row of the balance sheet naming the income statement's rows backwards is no
    // finding of the balance sheet.
    book.addRow(tase, QStringLiteral("Vieras"),
                {.order = 3, .formula = QStringLiteral("+%1,+%2,").arg(kulut).arg(tuotot), .equation = true});
    found.clear();
    // Only rows of the model being checked are ordered, so terms naming rows outside it give no
    // step back.
    CheckFormulaOrder(db, found, tase);
    EXPECT_TRUE(found.empty()) << show(found);
}

// The display order was an array sized by the model's own rows while the walk followed the parent
// links into rows of other models, so a row moved into another model overran it.
TEST_F(Checks, DisplayOrderWithARowMovedIntoAnotherModel) {
    // Both rows belong to the balance sheet, but the parent links place them under Tuotot.
    // DisplayOrder lists them depth-first right after Tuotot and before Kulut.
    const qint32 moved = book.addRow(tase, QStringLiteral("Siirretty"), {.parent = tuotot, .order = 1});
    const qint32 deeper = book.addRow(tase, QStringLiteral("Syvempi"), {.parent = moved, .order = 1});
    EXPECT_EQ(DisplayOrder(db, tulos),
              (std::vector<qint32>{tuotot, moved, deeper, kulut, rTulos, rYlijaama}));
    set(rTulos, "mrKaava", QStringLiteral("+%1,-%2,").arg(kulut).arg(tuotot));
    MalliVirheet found;
    CheckFormulaOrder(db, found, tulos);
    // Kulut now comes before Tuotot in the formula, one step back, so there is one finding.
    EXPECT_EQ(found.size(), 1u) << show(found);
}

TEST_F(Checks, RowPathOfATopLevelRowAndOfADeepRow) {
    // A top-level row's path is the model line plus the row indented two spaces. Each deeper level
    // adds two more spaces.
    EXPECT_EQ(RowPath(db, vastaavaa, tase), QStringLiteral("Tase\r\n  Vastaavaa\r\n"));
    const qint32 deep = book.addRow(tase, QStringLiteral("Käteinen"), {.parent = bKassa});
    EXPECT_EQ(RowPath(db, deep, tase),
              QStringLiteral("Tase\r\n  Vastaavaa\r\n    Kassa\r\n      Käteinen\r\n"));
}

TEST_F(Checks, FixBalanceSidesOfAnIncomeStatementMakesEveryRowCredit) {
    set(tuotot, "mrSaldoPuoli", QStringLiteral("D"));
    set(kulut, "mrSaldoPuoli", QStringLiteral("d"));
    set(rTulos, "mrSaldoPuoli", db::Value());
    // In the income statement, D and the lower-case d both become K. A NULL side stays NULL.
    FixBalanceSides(db, tulos);
    EXPECT_EQ(side(tuotot), QStringLiteral("K"));
    EXPECT_EQ(side(kulut), QStringLiteral("K"));
    EXPECT_EQ(side(rTulos), QStringLiteral("<null>"));
    EXPECT_EQ(side(bKassa), QStringLiteral("D")) << "another model is left alone";
}

// The side came from a substring of the whole path, the model's name included, so a model named
// with "Vastattavaa" in it turned every asset row to credit.
TEST_F(Checks, FixBalanceSidesGoesByTheTopLevelGroupNotByTheModelName) {
    // The model's name holds both group names, so a side taken from the name would be ambiguous.
    // The expectations below follow only the top-level group each row sits under.
    db.Execute(QStringLiteral("UPDATE ma SET maNimi = 'Vastaavaa ja Vastattavaa' WHERE maID = ?"),
               db::Params{tase});
    const qint32 kolmas =
        book.addRow(tase, QStringLiteral("Muut"), {.order = 3, .side = QStringLiteral("D")});
    const qint32 muu = book.addRow(tase, QStringLiteral("Vastattavaa-siirto"),
                                   {.parent = kolmas, .side = QStringLiteral("D")});
    const qint32 alle = book.addRow(tase, QStringLiteral("Siirto vastattavaa"),
                                    {.parent = bKassa, .side = QStringLiteral("K")});
    set(vastattavaa, "mrSaldoPuoli", QStringLiteral("D"));
    set(bPaaoma, "mrSaldoPuoli", db::Value());
    // Kassa's child becomes D from K because it is under Vastaavaa. Vastattavaa becomes K, and the
    // NULL on Pääoma stays. Muut, a third top group, and its child keep D.
    FixBalanceSides(db, tase);
    EXPECT_EQ(side(vastaavaa), QStringLiteral("D"));
    EXPECT_EQ(side(bKassa), QStringLiteral("D"));
    EXPECT_EQ(side(alle), QStringLiteral("D"));
    EXPECT_EQ(side(vastattavaa), QStringLiteral("K"));
    EXPECT_EQ(side(bPaaoma), QStringLiteral("<null>"));
    EXPECT_EQ(side(kolmas), QStringLiteral("D"));
    EXPECT_EQ(side(muu), QStringLiteral("D"));
    // The check goes by the same rule: nothing left to find after the repair.
    MalliVirheet found;
    CheckBalanceSides(db, found, tase);
    EXPECT_TRUE(found.empty()) << show(found);
}

TEST_F(Checks, FixBalanceSidesOfNoModelChangesNothing) {
    set(bKassa, "mrSaldoPuoli", QStringLiteral("K"));
    // No model has id 9999, so no row is touched.
    FixBalanceSides(db, 9999);
    EXPECT_EQ(side(bKassa), QStringLiteral("K"));
}

} // namespace
