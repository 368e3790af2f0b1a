// The older statement window, driven through its controls offscreen with scripted prompts: moving
// through models and rows, editing rows and formulas, new models and rows, order, flags,
// protection, undo, closing, failed saves; and browsing the books the build ships writes nothing.
#include "gui_helpers.h"
#include "mainwindow/frmMain.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/recordview/record_view.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "shell/dbc.h"
#include "shell/field_values.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "shell/windows_closer.h"
#include "statements/older/ui/frmTulosJaTaseOLD.h"
#include "test_book.h"
#include "test_environment.h"
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <sqlite3.h>
#include <tuple>

using namespace kontava;
using kontava::test::Book;
using kontava::test::click;
using kontava::test::control;
using kontava::test::type;

namespace {

QString ma(qint32 id) {
    return QStringLiteral("ma") + QString::number(id);
}
QString mr(qint32 id) {
    return QStringLiteral("mr") + QString::number(id);
}

const QString kCloseAndLose = QStringLiteral(
    "Muutoksia ei voitu tallentaa.\n\nSuljetaanko silti? Tallentamattomat muutokset menetetään.");

// Every row of ma and mr as text, for comparing a book before and after.
std::vector<QStringList> modelTables(const Book& book) {
    std::vector<QStringList> all = book.rows(QStringLiteral("SELECT * FROM ma ORDER BY maID"));
    for (QStringList& row : book.rows(QStringLiteral("SELECT * FROM mr ORDER BY mrID"))) {
        all.push_back(std::move(row));
    }
    return all;
}

class OlderWindow : public test::StatementWindowTest<frmTulosJaTaseOLD>, protected test::WindowModels {
protected:
    void SetUp() override { addModels(book); }

    QRadioButton* option(const char* name) const {
        return control<QRadioButton>(window, QString::fromLatin1(name));
    }
    QAction* action(const char* name) const { return control<QAction>(window, QString::fromLatin1(name)); }

    QStringList childTexts(const QString& key) const {
        QStringList texts;
        QTreeWidgetItem* parent = window->FindNode(key);
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            texts << parent->child(i)->text(0);
        }
        return texts;
    }
    void toggleAccount(const QString& text) {
        QListWidget* l = list("lstTilit");
        const auto found = l->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        l->scrollToItem(found[0]);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found[0]).center());
    }
    db::Value rowValue(qint32 id, const char* column) const {
        return book.scalar(QStringLiteral("SELECT %1 FROM mr WHERE mrID = ?").arg(QLatin1String(column)),
                           {id});
    }
    QString rowText(qint32 id, const char* column) const { return rowValue(id, column).toString(); }
    qint32 rowLong(qint32 id, const char* column) const { return NzLong(rowValue(id, column), 0); }
    // Every save of mr fails from now on.
    void refuseRowWrites() {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(book.path.toUtf8().constData(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw,
                               "CREATE TRIGGER refuse BEFORE UPDATE ON mr BEGIN "
                               "SELECT RAISE(ABORT, 'kirjoitus estetty'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
};

} // namespace

// ---- Opening, the tree, moving through models and rows ----

TEST_F(OlderWindow, OpensWithTheTreeAndOnlyTheNewCommandEnabled) {
    const qint32 odd = book.addModel(QStringLiteral("Outo"), 3);
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tuloslaskelma ja tase"));
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), QStringLiteral("Tuloslaskelma"));
    EXPECT_EQ(tree()->topLevelItem(1)->text(0), QStringLiteral("Tase"));
    EXPECT_EQ(childTexts(ma(tulos)), (QStringList{QStringLiteral("Tuotot"), QStringLiteral("Kulut")}));
    EXPECT_EQ(childTexts(mr(tuotot)), (QStringList{QStringLiteral("Myynti"), QStringLiteral("Muut tuotot")}));
    EXPECT_FALSE(widget("frameMalli")->isVisible());
    EXPECT_TRUE(widget("cUusi")->isEnabled());
    for (const char* name : {"cTallenna", "cPoista", "cSelaa", "cPeru", "cTulosta"}) {
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    }
    // Cause: the tree builder deleted every model of a type other than 1 or 2.
    EXPECT_EQ(book.count(QStringLiteral("ma"), QStringLiteral("maID = %1").arg(odd)), 1);
    EXPECT_EQ(list("lstTilit")->item(0)->text(), QStringLiteral("[Ei tilejä]"));
    // The run waits for a model; the chart listing chooses its models itself.
    EXPECT_FALSE(action("mTulosta")->isEnabled());
    EXPECT_TRUE(action("mTulTililuettelo")->isEnabled());
    EXPECT_TRUE(action("mTarkistaTilikartta")->isEnabled());
}

TEST_F(OlderWindow, ClickingModelsAndRowsMovesBothViewsAndShowsTheRow) {
    open();
    clickNode(ma(tase));
    EXPECT_TRUE(widget("frameMalli")->isVisible());
    EXPECT_FALSE(widget("frameRivinTiedot")->isVisible());
    EXPECT_EQ(edit("tMallinNimi")->text(), QStringLiteral("Tase A"));
    EXPECT_FALSE(box("chkVoitto")->isVisible()) << "a balance sheet has no profit box";

    clickNode(mr(myynti));
    EXPECT_TRUE(widget("frameRivinTiedot")->isVisible());
    EXPECT_EQ(edit("tMallinNimi")->text(), QStringLiteral("Tuloslaskelma A"));
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Myynti"));
    EXPECT_TRUE(box("chkVoitto")->isVisible());
    EXPECT_TRUE(option("optKredit")->isChecked());
    EXPECT_EQ(control<QPlainTextEdit>(window, QStringLiteral("lblTilit"))->toPlainText(),
              QStringLiteral("3000 Myynti\n"));
    EXPECT_EQ(NzLong(window->Data2().Recordset().Field(QStringLiteral("mrID")), 0), myynti);
    // The sum-row list: the model's rows by text; a balance sheet also lists profit rows.
    EXPECT_EQ(list("lstSummaRivit")->item(0)->text(), QStringLiteral("[Ei rivejä]"));
    EXPECT_EQ(list("lstSummaRivit")->count(), 5);

    clickNode(mr(vastaavaa));
    EXPECT_EQ(edit("tMallinNimi")->text(), QStringLiteral("Tase A"));
    EXPECT_TRUE(option("optDebet")->isChecked());

    // Enter on a node loads it as a click does.
    tree()->setCurrentItem(window->FindNode(mr(kulut)));
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Kulut"));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// Cause: showing a row wrote its side, flags and account marks back into it, a Null side as "D"
// and the marks without the ids the list did not hold.
TEST_F(OlderWindow, BrowsingEveryRowChangesNothing) {
    const qint32 nullSide = book.addRow(tulos, QStringLiteral("Ei puolta"), {.order = 3, .side = QString()});
    book.database().Execute(QStringLiteral("UPDATE mr SET mrSaldoPuoli = NULL WHERE mrID = ?"),
                            db::Params{nullSide});
    const qint32 unknownIds = book.addRow(tulos, QStringLiteral("Vieraat tilit"),
                                          {.order = 4, .accounts = QStringLiteral("%1,999,x,").arg(a3000)});
    const qint32 blank = book.addRow(tase, QStringLiteral("Tyhjä"), {.parent = vastaavaa, .accounts = " "});
    const auto before = modelTables(book);
    open();
    clickNode(mr(nullSide));
    EXPECT_TRUE(option("optKredit")->isChecked()) << "a Null side computes as a credit row";
    EXPECT_FALSE(box("chkVoitto")->isChecked());
    for (const qint32 id :
         {tuotot, myynti, muut, kulut, unknownIds, vastaavaa, blank, vastattavaa, nullSide}) {
        clickNode(mr(id));
    }
    clickNode(ma(tase));
    click(window, QStringLiteral("cTallenna"));
    click(window, QStringLiteral("cSelaa"));
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(modelTables(book), before);
    EXPECT_TRUE(rowValue(nullSide, "mrSaldoPuoli").isNull());
}

// ---- Editing rows ----

TEST_F(OlderWindow, OnlyWhatTheUserChangedIsStoredWhenTheRowIsLeft) {
    const qint32 keep = book.addRow(tulos, QStringLiteral("Säilyy"),
                                    {.order = 3, .accounts = QStringLiteral("%1,999,").arg(a3000)});
    open();
    clickNode(mr(keep));
    option("optDebet")->click();
    box("chkVoitto")->click();
    type(edit("tOtsake"), QStringLiteral("Uusi nimi"));
    EXPECT_EQ(window->FindNode(mr(keep))->text(0), QStringLiteral("Uusi nimi"));
    EXPECT_EQ(rowText(keep, "mrSaldoPuoli"), QStringLiteral("K")) << "nothing stored before the row is left";
    clickNode(mr(kulut));
    EXPECT_EQ(rowText(keep, "mrSaldoPuoli"), QStringLiteral("D"));
    EXPECT_TRUE(rowValue(keep, "mrIsVoitto").toBool());
    EXPECT_EQ(rowText(keep, "mrTeksti"), QStringLiteral("Uusi nimi"));
    // Cause: every row left was stored with the marks of the list, which drops ids it does not hold.
    EXPECT_EQ(rowText(keep, "mrTilit"), QStringLiteral("%1,999,").arg(a3000));

    // A changed mark keeps the ids the list does not hold.
    clickNode(mr(keep));
    toggleAccount(QStringLiteral("4000 Ostot"));
    clickNode(mr(kulut));
    EXPECT_EQ(rowText(keep, "mrTilit"), QStringLiteral("%1,%2,999,").arg(a3000).arg(a4000));
}

TEST_F(OlderWindow, AddingAnAccountFromThePopupMarksItOnTheRow) {
    open();
    clickNode(mr(muut));
    test::whileModal([&] { action("mLisaaTili")->trigger(); }, [](QDialog& d) { d.close(); });
    EXPECT_EQ(list("lstTilit")->count(), 4);
    test::whileModal([&] { action("mLisaaTili")->trigger(); },
                     [](QDialog& d) {
                         type(control<QLineEdit>(&d, QStringLiteral("tTilinumero")), QStringLiteral("3100"));
                         type(control<QLineEdit>(&d, QStringLiteral("tNimi")), QStringLiteral("Jäsenmaksut"));
                         click(&d, QStringLiteral("cLisaa"));
                     });
    const qint32 added = NzLong(book.scalar(QStringLiteral("SELECT tlID FROM tl WHERE tlNumero = 3100")), 0);
    ASSERT_NE(added, 0);
    EXPECT_EQ(control<QPlainTextEdit>(window, QStringLiteral("lblTilit"))->toPlainText(),
              QStringLiteral("3100 Jäsenmaksut\n"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(rowText(muut, "mrTilit"), Book::ids({added}));
}

TEST_F(OlderWindow, ExpandAllRebuildsAndOpensEveryNode) {
    open();
    clickNode(mr(myynti));
    book.addRow(tulos, QStringLiteral("Lisätty muualla"), {.order = 5});
    click(window, QStringLiteral("cAvaaKaikki"));
    EXPECT_EQ(childTexts(ma(tulos)), (QStringList{QStringLiteral("Tuotot"), QStringLiteral("Kulut"),
                                                  QStringLiteral("Lisätty muualla")}));
    for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
        EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded()) << (*it)->text(0).toStdString();
    }
    EXPECT_EQ(tree()->currentItem(), window->FindNode(mr(myynti)));
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Myynti"));
}

// Cause: a list of marks longer than the column was refused by the view without a word.
TEST_F(OlderWindow, MarksLongerThanTheColumnAreToldAndTheRowKept) {
    QStringList many;
    for (int i = 0; i < 50; ++i) {
        many << QString::number(100000 + i);
    }
    const QString stored = many.join(QLatin1Char(',')) + QLatin1Char(',');
    ASSERT_GT(stored.size(), 240);
    const qint32 full = book.addRow(tulos, QStringLiteral("Täysi"), {.order = 3, .accounts = stored});
    open();
    clickNode(mr(full));
    toggleAccount(QStringLiteral("4000 Ostot"));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts()[0].contains(QStringLiteral("ei mahdu 255 merkkiin")));
    EXPECT_TRUE(list("lstTilit")->selectedItems().isEmpty());
    clickNode(mr(kulut));
    EXPECT_EQ(rowText(full, "mrTilit"), stored);
}

// Cause: a cleared model name was stored as Null, which the statement window's income-model combo
// left out, so a balance model linked to it lost its link there.
TEST_F(OlderWindow, AClearedModelNameIsStoredAsOneBlank) {
    open();
    clickNode(ma(tulos));
    edit("tMallinNimi")->setFocus(Qt::TabFocusReason);
    edit("tMallinNimi")->selectAll();
    QTest::keyClick(edit("tMallinNimi"), Qt::Key_Backspace);
    ASSERT_TRUE(edit("tMallinNimi")->text().isEmpty());
    click(window, QStringLiteral("cTallenna"));
    const auto stored = book.scalar(QStringLiteral("SELECT maNimi FROM ma WHERE maID = ?"), {tulos});
    EXPECT_FALSE(stored.isNull());
    EXPECT_EQ(stored.toString(), QStringLiteral(" "));
}

// "*Cancel* (`cPeru_Click`): does nothing; the button "Peru" and its menu item undo no edit in this
// window"; "Clicking "Peru" or pressing Ctrl+Z: nothing happens." The edits stay pending and are
// stored as the window stores every edit.
TEST_F(OlderWindow, PeruAndCtrlZUndoNothingAndTheEditsAreStoredWhenTheRowIsLeft) {
    open();
    clickNode(mr(myynti));
    type(edit("tOtsake"), QStringLiteral("Muutettu"));
    option("optDebet")->click();
    toggleAccount(QStringLiteral("4000 Ostot"));
    type(edit("tMallinNimi"), QStringLiteral("Toinen nimi"));
    const auto before = modelTables(book);
    click(window, QStringLiteral("cPeru"));
    action("mPeru")->trigger();
    for (const char* name : {"tOtsake", "tMallinNimi"}) {
        edit(name)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit(name), Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Muutettu"));
    EXPECT_EQ(window->FindNode(mr(myynti))->text(0), QStringLiteral("Muutettu"));
    EXPECT_EQ(edit("tMallinNimi")->text(), QStringLiteral("Toinen nimi"));
    EXPECT_TRUE(option("optDebet")->isChecked());
    EXPECT_EQ(list("lstTilit")->selectedItems().size(), 2);
    EXPECT_EQ(modelTables(book), before);

    clickNode(mr(kulut));
    EXPECT_EQ(rowText(myynti, "mrTeksti"), QStringLiteral("Muutettu"));
    EXPECT_EQ(rowText(myynti, "mrSaldoPuoli"), QStringLiteral("D"));
    EXPECT_EQ(rowText(myynti, "mrTilit"), Book::ids({a3000, a4000}));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT maNimi FROM ma WHERE maID = ?"), {tulos}).toString(),
              QStringLiteral("Toinen nimi"));

    // While "Peru" is disabled (the model is protected) the key undoes no typing either.
    box("chkMaSuojattu")->click();
    ASSERT_FALSE(action("mPeru")->isEnabled());
    type(edit("tMallinNimi"), QStringLiteral("Kolmas"));
    QTest::keyClick(edit("tMallinNimi"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit("tMallinNimi")->text(), QStringLiteral("Kolmas"));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
}

// "`tvMalli_MouseDown` (errors skipped): first `cTallenna_Click` (saves the shown model and row …)
// and `RefreshAfterSave`; then the node under the pointer, when there is one, becomes the selected
// node": a press on the node shown or on empty tree space stores what was typed.
TEST_F(OlderWindow, APressOnTheShownNodeOrOnEmptyTreeSpaceStoresTheEdits) {
    open();
    clickNode(mr(kulut));
    const QPoint empty(4, tree()->viewport()->height() - 4);
    ASSERT_FALSE(tree()->itemAt(empty));
    // On its own node a side, on empty space a flag goes with the text.
    type(edit("tOtsake"), QStringLiteral("Menot"));
    option("optDebet")->click();
    clickNode(mr(kulut));
    EXPECT_EQ(rowText(kulut, "mrTeksti"), QStringLiteral("Menot"));
    EXPECT_EQ(rowText(kulut, "mrSaldoPuoli"), QStringLiteral("D"));

    type(edit("tOtsake"), QStringLiteral("Menot yhteensa"));
    box("chkIsLiikevaihto")->click();
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(rowText(kulut, "mrTeksti"), QStringLiteral("Menot yhteensa"));
    EXPECT_TRUE(rowValue(kulut, "mrIsLiikevaihto").toBool());
    EXPECT_EQ(tree()->currentItem(), window->FindNode(mr(kulut)));
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Menot yhteensa"));

    // A press whose save fails is told once and keeps the node and what was typed.
    refuseRowWrites();
    type(edit("tOtsake"), QStringLiteral("Ei mahdu"));
    clickNode(mr(kulut));
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(prompts.messages(MessageIcon::Critical).size(), 2);
    EXPECT_EQ(rowText(kulut, "mrTeksti"), QStringLiteral("Menot yhteensa"));
    EXPECT_EQ(tree()->currentItem(), window->FindNode(mr(kulut)));
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Ei mahdu"));
    prompts.answerYes();
    EXPECT_TRUE(window->close());
}

// "Hide `lstSummaRivit`, empty it, add "[Ei rivejä]" with item data −1": the row chosen before a
// save, or while another row was shown, is not chosen afterwards, so "Summaa" adds nothing.
TEST_F(OlderWindow, TheSumRowListComesBackWithNothingChosenAfterASaveOrForAnotherRow) {
    open();
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "after Tallenna" : "another row");
        clickNode(mr(kulut));
        chooseSumRow(QStringLiteral("Tuotot"));
        if (save) {
            click(window, QStringLiteral("cTallenna"));
        } else {
            clickNode(mr(muut));
        }
        EXPECT_TRUE(list("lstSummaRivit")->selectedItems().isEmpty());
        click(window, QStringLiteral("cPlussaa"));
        EXPECT_TRUE(control<QLineEdit>(window, QStringLiteral("lblKaava"))->text().isEmpty());
        click(window, QStringLiteral("cTallenna"));
        EXPECT_EQ(rowText(save ? kulut : muut, "mrKaava"), QString());
    }
}

// Cause: closing the window dropped the pending row edits.
TEST_F(OlderWindow, ClosingTheWindowStoresThePendingEdits) {
    open();
    clickNode(mr(myynti));
    box("chkIsLiikevaihto")->click();
    type(edit("tOtsake"), QStringLiteral("Myynti yhteensä"));
    type(edit("tMallinNimi"), QStringLiteral("Tulos B"));
    click(window, QStringLiteral("cSulje"));
    QApplication::processEvents();
    EXPECT_TRUE(rowValue(myynti, "mrIsLiikevaihto").toBool());
    EXPECT_EQ(rowText(myynti, "mrTeksti"), QStringLiteral("Myynti yhteensä"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT maNimi FROM ma WHERE maID = ?"), {tulos}).toString(),
              QStringLiteral("Tulos B"));
}

// Cause: a failed save when a node was clicked, or by the save command, was passed over silently;
// then the move went on and dropped what was typed.
TEST_F(OlderWindow, AFailedSaveIsToldAndKeepsTheRowWithWhatWasTyped) {
    open();
    clickNode(mr(myynti));
    refuseRowWrites();
    option("optDebet")->click();
    type(edit("tOtsake"), QStringLiteral("Myynti 2"));
    clickNode(mr(kulut));
    ASSERT_EQ(prompts.messages(MessageIcon::Critical).size(), 1);
    EXPECT_TRUE(prompts.messages(MessageIcon::Critical)[0].startsWith(QStringLiteral("Virhe: ")));
    EXPECT_EQ(rowText(myynti, "mrSaldoPuoli"), QStringLiteral("K"));
    EXPECT_EQ(tree()->currentItem(), window->FindNode(mr(myynti)));
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Myynti 2"));
    EXPECT_TRUE(option("optDebet")->isChecked());

    EXPECT_FALSE(window->cTallenna_Click());
    EXPECT_EQ(prompts.messages(MessageIcon::Critical).size(), 2);
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Myynti 2")) << "the typed text stays";

    // Closing asks whether to let the refused edit go; "Kyllä" stores nothing of it.
    prompts.answerYes();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts.texts().last(), kCloseAndLose);
    EXPECT_EQ(prompts.messages(MessageIcon::Critical).size(), 3);
    EXPECT_EQ(rowText(myynti, "mrSaldoPuoli"), QStringLiteral("K"));
    EXPECT_EQ(rowText(myynti, "mrTeksti"), QStringLiteral("Myynti"));
}

// Cause: with the disk full, a click in the tree, "Selaa", "Uusi" and closing the window dropped the
// typed row and went on.
TEST_F(OlderWindow, WithTheDiskFullTheTypedRowStaysUntilASaveWithRoomStoresItWhole) {
    open();
    clickNode(mr(myynti));
    const std::initializer_list<db::Database> views{window->Data1().Database(), window->Data2().Database()};
    book.fillDisk(views);
    type(edit("tOtsake"), QStringLiteral("Myynti kotimaahan"));
    option("optDebet")->click();
    const auto before = modelTables(book);
    const QString full = QStringLiteral("Virhe: 3026\r\nLevy on täynnä");

    clickNode(mr(kulut));
    click(window, QStringLiteral("cSelaa"));
    click(window, QStringLiteral("cUusi"));
    click(window, QStringLiteral("cHigherGroupOrder"));
    prompts.answerNo();
    EXPECT_FALSE(window->close());
    QApplication::processEvents();
    EXPECT_EQ(prompts.messages(MessageIcon::Critical), QStringList(5, full));
    EXPECT_EQ(prompts.texts().last(), kCloseAndLose);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(tree()->currentItem(), window->FindNode(mr(myynti)));
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Myynti kotimaahan"));
    EXPECT_TRUE(option("optDebet")->isChecked());
    EXPECT_EQ(modelTables(book), before);

    book.freeDisk(views);
    EXPECT_TRUE(window->cTallenna_Click());
    EXPECT_EQ(rowText(myynti, "mrTeksti"), QStringLiteral("Myynti kotimaahan"));
    EXPECT_EQ(rowText(myynti, "mrSaldoPuoli"), QStringLiteral("D"));
    clickNode(mr(kulut));
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Kulut"));
    EXPECT_TRUE(window->close());
}

enum class Refusal { ReadOnly, DiskFull };
enum class Edited { RowText, ModelName };
enum class Closer { CloseBox, Sulje, MenuSulje, MainWindowSulje, BeforeAnotherBook };
using RefusedClose = std::tuple<Refusal, Edited, Closer>;

class RefusedOnClosing : public OlderWindow, public ::testing::WithParamInterface<RefusedClose> {};

// Regression: with the book refusing writes (write-protected, or the disk full), a typed row text
// or model name failed to store on every close, was told and kept the window; "Peru" undoes nothing
// here, so neither the window, the program's end nor a road to another book could go on. Now the
// failure is told once and the question asked: "Ei" keeps the window with the typing and stops the
// road, "Kyllä" closes it with nothing stored.
TEST_P(RefusedOnClosing, TheFailureIsToldOnceAndTheQuestionDecides) {
    const auto [refusal, edited, closer] = GetParam();
    RecordingSystemServices system;
    frmMain& main = WindowRegistry::instance<frmMain>();
    std::function<void()> lift = [] {};
    if (refusal == Refusal::ReadOnly) {
        lift = book.makeReadOnly();
    }
    open();
    std::initializer_list<db::Database> views{window->Data1().Database(), window->Data2().Database()};
    if (refusal == Refusal::DiskFull) {
        book.fillDisk(views);
        // The views' connections close with the window.
        lift = [this] { book.freeDisk(); };
    }
    const bool row = edited == Edited::RowText;
    clickNode(row ? mr(kulut) : ma(tulos));
    const char* box = row ? "tOtsake" : "tMallinNimi";
    const QString typed = QStringLiteral("Ei tallennu");
    type(edit(box), typed);
    const auto before = modelTables(book);
    prompts.clearShown();

    const QPointer<frmTulosJaTaseOLD> shown = window;
    // Whether the road out went on.
    const auto closeBy = [&]() -> bool {
        switch (closer) {
        case Closer::CloseBox:
            return shown->close();
        case Closer::Sulje:
            click(shown, QStringLiteral("cSulje"));
            return !(shown && shown->isVisible());
        case Closer::MenuSulje:
            action("mSulje")->trigger();
            return !(shown && shown->isVisible());
        case Closer::MainWindowSulje:
            main.Sulje();
            return system.ended();
        case Closer::BeforeAnotherBook:
            return CloseWindowsBeforeEnd();
        }
        return false;
    };
    const QString refused =
        refusal == Refusal::ReadOnly
            ? QStringLiteral("Virhe: 3027\r\nPäivitys ei onnistu. Tietokanta on avattu vain luettavaksi")
            : QStringLiteral("Virhe: 3026\r\nLevy on täynnä");

    prompts.answerNo();
    EXPECT_FALSE(closeBy());
    EXPECT_EQ(prompts.texts(), (QStringList{refused, kCloseAndLose}));
    ASSERT_TRUE(shown && shown->isVisible());
    EXPECT_EQ(edit(box)->text(), typed);
    EXPECT_EQ(tree()->currentItem()->text(0), typed);
    EXPECT_EQ(modelTables(book), before);

    prompts.clearShown();
    prompts.answerYes();
    EXPECT_TRUE(closeBy());
    EXPECT_EQ(prompts.texts(), (QStringList{refused, kCloseAndLose}));
    EXPECT_FALSE(shown && shown->isVisible());
    EXPECT_EQ(modelTables(book), before);
    // Nothing of the typing is stored later either, once the book takes writes again.
    lift();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SharedDBC().SuljeDB();
    EXPECT_EQ(modelTables(book), before);
    EXPECT_EQ(prompts.texts().size(), 2) << "nothing told later";
    EXPECT_EQ(system.endings, closer == Closer::MainWindowSulje ? QList<int>{0} : QList<int>{});
}

std::string refusedCloseName(const ::testing::TestParamInfo<RefusedClose>& info) {
    const auto [refusal, edited, closer] = info.param;
    constexpr const char* closers[] = {"CloseBox", "Sulje", "MenuSulje", "MainWindowSulje",
                                       "BeforeAnotherBook"};
    return std::string(refusal == Refusal::ReadOnly ? "ReadOnly" : "DiskFull") +
           (edited == Edited::RowText ? "RowText" : "ModelName") + closers[static_cast<int>(closer)];
}

INSTANTIATE_TEST_SUITE_P(Closers, RefusedOnClosing,
                         ::testing::Combine(::testing::Values(Refusal::ReadOnly, Refusal::DiskFull),
                                            ::testing::Values(Edited::RowText, Edited::ModelName),
                                            ::testing::Values(Closer::CloseBox, Closer::Sulje,
                                                              Closer::MenuSulje, Closer::MainWindowSulje,
                                                              Closer::BeforeAnotherBook)),
                         refusedCloseName);

// Cause: a save left the tree as it was when its row had been deleted elsewhere or no row was
// current, so the tree kept nodes of rows no longer in the book.
TEST_F(OlderWindow, ASaveWhoseRowIsGoneRebuildsTheTree) {
    open();
    clickNode(mr(muut));
    book.database().Execute(QStringLiteral("DELETE FROM mr WHERE mrID = ?"), db::Params{muut});
    const qint32 elsewhere = book.addModel(QStringLiteral("Lisätty muualla"), 1);
    click(window, QStringLiteral("cTallenna"));
    QApplication::processEvents();
    EXPECT_FALSE(window->FindNode(mr(muut)));
    EXPECT_TRUE(window->FindNode(ma(elsewhere)));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
}

// Cause: the views' search stopped with 3167 at the first model or row deleted elsewhere since the
// view was read, so a click on a node after it showed the model and row shown before.
TEST_F(OlderWindow, AClickFindsItsModelAndRowPastOnesDeletedElsewhere) {
    open();
    clickNode(mr(myynti));
    book.database().Execute(QStringLiteral("DELETE FROM ma WHERE maID = ?"), db::Params{tase});
    book.database().Execute(QStringLiteral("DELETE FROM mr WHERE mrID = ?"), db::Params{tuotot});
    clickNode(mr(kulut));
    EXPECT_EQ(edit("tMallinNimi")->text(), QStringLiteral("Tuloslaskelma A"));
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Kulut"));
    EXPECT_EQ(NzLong(window->Data1().Recordset().Field(QStringLiteral("maID")), 0), tulos);
    EXPECT_EQ(NzLong(window->Data2().Recordset().Field(QStringLiteral("mrID")), 0), kulut);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(OlderWindow, ASaveWithNoCurrentRowRebuildsTheTree) {
    book.database().Execute(QStringLiteral("DELETE FROM mr"));
    open();
    clickNode(ma(tulos));
    ASSERT_FALSE(window->Data2().HasCurrentRecord());
    const qint32 elsewhere = book.addModel(QStringLiteral("Lisätty muualla"), 2);
    click(window, QStringLiteral("cTallenna"));
    QApplication::processEvents();
    EXPECT_TRUE(window->FindNode(ma(elsewhere)));
    EXPECT_EQ(tree()->currentItem(), window->FindNode(ma(tulos)));
}

TEST_F(OlderWindow, FlagsAndTheSaveCommand) {
    open();
    clickNode(mr(kulut));
    box("chkUseEquation")->click();
    box("chkVoitto")->click();
    click(window, QStringLiteral("cTallenna"));
    EXPECT_TRUE(rowValue(kulut, "mrIsEquation").toBool());
    EXPECT_TRUE(rowValue(kulut, "mrIsVoitto").toBool());
    EXPECT_EQ(rowText(kulut, "mrTilit"), Book::ids({a4000}));
    // A second profit row of the same model: both keep True.
    clickNode(mr(tuotot));
    box("chkVoitto")->click();
    click(window, QStringLiteral("cTallenna"));
    EXPECT_TRUE(rowValue(kulut, "mrIsVoitto").toBool());
    EXPECT_TRUE(rowValue(tuotot, "mrIsVoitto").toBool());
}

// ---- Formula ----

TEST_F(OlderWindow, FormulaButtonsEditTheFormulaShownLikeTheStatementWindow) {
    const qint32 sum = book.addRow(tase, QStringLiteral("Summa"), {.order = 2, .equation = true});
    book.database().Execute(QStringLiteral("UPDATE mr SET mrKaava = NULL, mrIsVoitto = True WHERE mrID = ?"),
                            db::Params{kulut});
    open();
    clickNode(mr(sum));
    chooseSumRow(QStringLiteral("Vastaavaa"));
    click(window, QStringLiteral("cPlussaa"));
    chooseSumRow(QStringLiteral("Tuloslaskelma A : [Voitto / Tappio]"));
    click(window, QStringLiteral("cMiinusta"));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("lblKaava"))->text(),
              QStringLiteral("+[Vastaavaa]-[Tuloslaskelma A : Voitto/Tappio]"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(rowText(sum, "mrKaava"), QStringLiteral("+%1,--%2,").arg(vastaavaa).arg(tulos));
    click(window, QStringLiteral("cTyhjennaKaava"));
    EXPECT_TRUE(control<QLineEdit>(window, QStringLiteral("lblKaava"))->text().isEmpty());
    clickNode(mr(vastaavaa));
    EXPECT_EQ(rowText(sum, "mrKaava"), QString());
}

// The display is the statement window's: a term of a deleted row "shows its sign and empty
// brackets: +[]", a row whose text holds no value and a piece that is no term add nothing, and
// "None of these shows a message".
TEST_F(OlderWindow, AStoredFormulaIsShownAsTheStatementWindowShowsItAndTellsNothing) {
    const qint32 nimeton = book.addRow(tase, QStringLiteral("x"), {.order = 3});
    book.database().Execute(QStringLiteral("UPDATE mr SET mrTeksti = NULL WHERE mrID = ?"),
                            db::Params{nimeton});
    const qint32 sum =
        book.addRow(tase, QStringLiteral("Summa"),
                    {.order = 2,
                     .formula = QStringLiteral("+%1,+%2,-9999,+abc,").arg(vastaavaa).arg(nimeton),
                     .equation = true});
    open();
    clickNode(mr(sum));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("lblKaava"))->text(),
              QStringLiteral("+[Vastaavaa]-[]"));
    EXPECT_EQ(prompts.texts(), QStringList{});
}

// ---- New models and rows ----

TEST_F(OlderWindow, NewBalanceSheetModelGetsItsMainGroupsWithTheirSides) {
    open();
    window->BalanceRoot()->setSelected(true);
    tree()->setCurrentItem(window->BalanceRoot());
    click(window, QStringLiteral("cUusi"));
    const qint32 model = NzLong(
        book.scalar(QStringLiteral("SELECT maID FROM ma WHERE maNimi = 'Uusi tasemalli' AND maTyyppi = 2")),
        0);
    ASSERT_NE(model, 0);
    EXPECT_EQ(childTexts(ma(model)),
              (QStringList{QStringLiteral("Vastaavaa"), QStringLiteral("Vastattavaa")}));
    const auto rows =
        book.rows(QStringLiteral("SELECT mrTeksti, mrSaldoPuoli, mrGroupOrder, mrBelongsToGroup "
                                 "FROM mr WHERE mrmaID = %1 ORDER BY mrGroupOrder")
                      .arg(model));
    ASSERT_EQ(rows.size(), 2u);
    // Both main groups start as debit rows; the side check finds "Vastattavaa".
    EXPECT_EQ(rows[0], (QStringList{"Vastaavaa", "D", "0", "0"}));
    EXPECT_EQ(rows[1], (QStringList{"Vastattavaa", "D", "1", "0"}));
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Vastattavaa"));
    EXPECT_EQ(QApplication::focusWidget(), edit("tMallinNimi"));
}

TEST_F(OlderWindow, NewIncomeModelAndRows) {
    open();
    tree()->setCurrentItem(window->IncomeRoot());
    click(window, QStringLiteral("cUusi"));
    const qint32 model = NzLong(
        book.scalar(QStringLiteral("SELECT maID FROM ma WHERE maNimi = 'Uusi tuloslaskelmamalli'")), 0);
    ASSERT_NE(model, 0);
    EXPECT_EQ(edit("tMallinNimi")->text(), QStringLiteral("Uusi tuloslaskelmamalli"));
    EXPECT_EQ(book.count(QStringLiteral("mr"), QStringLiteral("mrmaID = %1").arg(model)), 0);

    // A top-level row of an income statement: "D", order after the others.
    clickNode(ma(tulos));
    click(window, QStringLiteral("cUusi"));
    const qint32 top = NzLong(book.scalar(QStringLiteral("SELECT MAX(mrID) FROM mr")), 0);
    EXPECT_EQ(rowText(top, "mrSaldoPuoli"), QStringLiteral("D"));
    EXPECT_EQ(rowLong(top, "mrGroupOrder"), 3);
    EXPECT_EQ(rowLong(top, "mrBelongsToGroup"), 0);
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Uusi rivi"));
    EXPECT_EQ(QApplication::focusWidget(), edit("tOtsake"));

    // A child row is "D" too, whatever its parent's side.
    clickNode(mr(vastattavaa));
    click(window, QStringLiteral("cUusi"));
    const qint32 child = NzLong(book.scalar(QStringLiteral("SELECT MAX(mrID) FROM mr")), 0);
    EXPECT_EQ(rowText(child, "mrSaldoPuoli"), QStringLiteral("D"));
    EXPECT_EQ(rowLong(child, "mrBelongsToGroup"), vastattavaa);
    EXPECT_EQ(rowLong(child, "mrmaID"), tase);
    EXPECT_EQ(rowLong(child, "mrGroupOrder"), 1);
    EXPECT_EQ(window->FindNode(mr(child))->parent(), window->FindNode(mr(vastattavaa)));
}

// Cause: a new row whose parent could not be assigned kept Null in mrBelongsToGroup and was in no tree.
TEST_F(OlderWindow, ANewRowUnderAVanishedParentGoesToTheTopLevel) {
    open();
    clickNode(mr(muut));
    book.database().Execute(QStringLiteral("DELETE FROM mr WHERE mrID = ?"), db::Params{muut});
    click(window, QStringLiteral("cUusi"));
    const qint32 added = NzLong(book.scalar(QStringLiteral("SELECT MAX(mrID) FROM mr")), 0);
    ASSERT_GT(added, muut);
    EXPECT_FALSE(rowValue(added, "mrBelongsToGroup").isNull());
    EXPECT_EQ(rowLong(added, "mrBelongsToGroup"), 0);
    EXPECT_EQ(rowLong(added, "mrmaID"), tulos);
    click(window, QStringLiteral("cSelaa"));
    EXPECT_TRUE(window->FindNode(mr(added))) << "the row is in the rebuilt tree";
}

// ---- Order, protection, drops, delete ----

TEST_F(OlderWindow, OrderButtonsRebuildTheBranchClosedWithTheMovedRowStillSelected) {
    book.addRow(tulos, QStringLiteral("Henkilöstökulut"), {.parent = kulut, .order = 1});
    open();
    clickNode(mr(kulut));
    for (const char* button : {"cLowerGroupOrder", "cHigherGroupOrder"}) {
        SCOPED_TRACE(button);
        window->FindNode(mr(tuotot))->setExpanded(true);
        window->FindNode(mr(kulut))->setExpanded(true);
        click(window, QString::fromLatin1(button));
        EXPECT_FALSE(window->FindNode(mr(tuotot))->isExpanded());
        EXPECT_FALSE(window->FindNode(mr(kulut))->isExpanded());
        EXPECT_EQ(window->FindNode(mr(kulut))->isSelected(), true);
    }
    EXPECT_EQ(childTexts(ma(tulos)), (QStringList{QStringLiteral("Tuotot"), QStringLiteral("Kulut")}));
}

TEST_F(OlderWindow, TheSumRowListHoldsTheStoredRowTextsInTheBooksTextOrder) {
    book.addRow(tulos, QStringLiteral("Myynti"), {.parent = kulut, .order = 1});
    book.addRow(tulos, QStringLiteral("ämpärit"), {.parent = kulut, .order = 2});
    book.addRow(tulos, QStringLiteral("alv"), {.parent = kulut, .order = 3});
    open();
    clickNode(mr(muut));
    const QStringList stored{QStringLiteral("[Ei rivejä]"), QStringLiteral("alv"),
                             QStringLiteral("Kulut"),       QStringLiteral("Muut tuotot"),
                             QStringLiteral("Myynti"),      QStringLiteral("Myynti"),
                             QStringLiteral("Tuotot"),      QStringLiteral("ämpärit")};
    EXPECT_EQ(test::listLines(list("lstSummaRivit")), stored);
    type(edit("tOtsake"), QStringLiteral("Kulut"));
    EXPECT_EQ(test::listLines(list("lstSummaRivit")), stored) << "a rename shows once it is stored";
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(test::listLines(list("lstSummaRivit")),
              (QStringList{QStringLiteral("[Ei rivejä]"), QStringLiteral("alv"), QStringLiteral("Kulut"),
                           QStringLiteral("Kulut"), QStringLiteral("Myynti"), QStringLiteral("Myynti"),
                           QStringLiteral("Tuotot"), QStringLiteral("ämpärit")}));
}

TEST_F(OlderWindow, OrderButtonsUseTheStatementWindowsMoves) {
    open();
    clickNode(mr(tuotot));
    click(window, QStringLiteral("cHigherGroupOrder"));
    EXPECT_EQ(childTexts(ma(tulos)), (QStringList{QStringLiteral("Kulut"), QStringLiteral("Tuotot")}));
    EXPECT_GT(rowLong(tuotot, "mrGroupOrder"), rowLong(kulut, "mrGroupOrder"));
    EXPECT_EQ(tree()->currentItem(), window->FindNode(mr(tuotot)));
    click(window, QStringLiteral("cLowerGroupOrder"));
    EXPECT_EQ(childTexts(ma(tulos)), (QStringList{QStringLiteral("Tuotot"), QStringLiteral("Kulut")}));
    // A pending edit is stored before the move.
    clickNode(mr(myynti));
    type(edit("tOtsake"), QStringLiteral("Myynti 2"));
    click(window, QStringLiteral("cHigherGroupOrder"));
    EXPECT_EQ(childTexts(mr(tuotot)),
              (QStringList{QStringLiteral("Muut tuotot"), QStringLiteral("Myynti 2")}));
    EXPECT_EQ(rowText(myynti, "mrTeksti"), QStringLiteral("Myynti 2"));
}

TEST_F(OlderWindow, ProtectionIsStoredAtOnceAndLocksEditing) {
    open();
    clickNode(mr(myynti));
    box("chkMaSuojattu")->click();
    EXPECT_TRUE(book.scalar(QStringLiteral("SELECT maSuojattu FROM ma WHERE maID = ?"), {tulos}).toBool());
    for (const char* name : {"frameRivinTiedot", "cUusi", "cPeru", "cTallenna", "cPoista"}) {
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(edit("tMallinNimi")->isEnabled());
    EXPECT_TRUE(box("chkMaSuojattu")->isEnabled());
    // Another model's row: unprotected, editable.
    clickNode(mr(vastaavaa));
    EXPECT_TRUE(widget("frameRivinTiedot")->isEnabled());
    EXPECT_TRUE(widget("cPoista")->isEnabled());
    clickNode(mr(kulut));
    EXPECT_FALSE(widget("frameRivinTiedot")->isEnabled());
    box("chkMaSuojattu")->click();
    EXPECT_FALSE(book.scalar(QStringLiteral("SELECT maSuojattu FROM ma WHERE maID = ?"), {tulos}).toBool());
    EXPECT_TRUE(widget("frameRivinTiedot")->isEnabled());
    EXPECT_TRUE(widget("cUusi")->isEnabled());
}

// Cause: a drop gave the moved rows the side of their new parent and put the row last, which
// flipped the signs of their amounts in the statements.
TEST_F(OlderWindow, ADropChangesTheRowsModelAndParentOnly) {
    const auto place = [this](qint32 id) {
        return book
            .rows(QStringLiteral("SELECT mrmaID, mrBelongsToGroup, mrSaldoPuoli, mrGroupOrder FROM mr "
                                 "WHERE mrID = %1")
                      .arg(id))
            .at(0);
    };
    open();
    // A credit row onto the debit main group of another model, and back to the top of its own.
    dragAndDrop(mr(kulut), mr(vastaavaa));
    EXPECT_EQ(place(kulut), (QStringList{QString::number(tase), QString::number(vastaavaa), "K", "2"}));
    EXPECT_EQ(window->FindNode(mr(kulut))->parent(), window->FindNode(mr(vastaavaa)));
    dragAndDrop(mr(kulut), ma(tulos));
    EXPECT_EQ(place(kulut), (QStringList{QString::number(tulos), "0", "K", "2"}));
    // A debit group's row under a credit row: its sub-rows keep theirs too.
    const qint32 sub =
        book.addRow(tase, QStringLiteral("Alarivi"), {.parent = vastaavaa, .side = QStringLiteral("D")});
    const qint32 subsub =
        book.addRow(tase, QStringLiteral("Alin"), {.parent = sub, .order = 4, .side = QStringLiteral("D")});
    click(window, QStringLiteral("cSelaa"));
    dragAndDrop(mr(sub), mr(myynti));
    EXPECT_EQ(place(sub), (QStringList{QString::number(tulos), QString::number(myynti), "D", "0"}));
    EXPECT_EQ(place(subsub), (QStringList{QString::number(tulos), QString::number(sub), "D", "4"}));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(OlderWindow, DropsMoveTheWholeSubtreeAndAreRefusedOntoItOrForRootsAndModels) {
    open();
    // A row with its sub-rows into another model: the whole subtree takes the new model.
    dragAndDrop(mr(tuotot), ma(tase));
    EXPECT_EQ(rowLong(tuotot, "mrmaID"), tase);
    EXPECT_EQ(rowLong(tuotot, "mrBelongsToGroup"), 0);
    EXPECT_EQ(rowLong(myynti, "mrmaID"), tase);
    EXPECT_EQ(childTexts(mr(tuotot)), (QStringList{QStringLiteral("Myynti"), QStringLiteral("Muut tuotot")}));
    EXPECT_TRUE(window->FindNode(mr(tuotot))->parent() == window->FindNode(ma(tase)));
    // Onto its own descendant: refused with a message, nothing changes.
    const auto before = modelTables(book);
    dragAndDrop(mr(tuotot), mr(myynti));
    EXPECT_EQ(modelTables(book), before);
    EXPECT_EQ(prompts.texts().size(), 1);
    // Roots and models cannot be dragged.
    tree()->setCurrentItem(window->IncomeRoot());
    EXPECT_FALSE(window->tvMalli_OLEStartDrag());
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Et voi siirtää pääryhmiä!"));
    clickNode(ma(tulos));
    EXPECT_FALSE(window->tvMalli_OLEStartDrag());
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Et voi siirtää kokonaista mallia!"));
}

TEST_F(OlderWindow, DeleteAsksAndRemovesTheRowWithItsSubRows) {
    open();
    // On a root the command is disabled; run directly it tells what to choose.
    tree()->setCurrentItem(window->IncomeRoot());
    EXPECT_FALSE(widget("cPoista")->isEnabled());
    window->cPoista_Click();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Valitse poistettavaksi malli tai mallin rivi!"));
    clickNode(mr(tuotot));
    prompts.answerNo();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(book.count(QStringLiteral("mr"), QStringLiteral("mrID = %1").arg(tuotot)), 1);
    prompts.answerYes();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Poistetaanko näytössä oleva rivi?"));
    EXPECT_EQ(book.count(QStringLiteral("mr"), QStringLiteral("mrmaID = %1").arg(tulos)), 1);
    EXPECT_EQ(window->FindNode(mr(myynti)), nullptr);
    EXPECT_EQ(childTexts(ma(tulos)), QStringList{QStringLiteral("Kulut")});
}

// ---- The model checks' hook, the main window ----

TEST_F(OlderWindow, TheModelChecksRunOneByOneAndTellEachFinding) {
    // The side check runs for the income statement too.
    book.database().Execute(QStringLiteral("UPDATE mr SET mrSaldoPuoli = 'D' WHERE mrID = ?"), {kulut});
    open();
    // The checks read the book as it stands: a pending edit is neither stored nor read, not even
    // when no write could succeed.
    clickNode(mr(kulut));
    option("optKredit")->click();
    refuseRowWrites();
    test::whileModal([&] { action("mTarkistaTilikartta")->trigger(); },
                     [](QDialog& d) {
                         EXPECT_EQ(d.objectName(), QStringLiteral("frmTarkistaMallit"));
                         click(&d, QStringLiteral("cTarkista"));
                     });
    QStringList texts = prompts.texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.first(),
              QStringLiteral("Tuloslaskelmassa on valittuna saldopuoleksi debet.\r\n\r\nKohdassa:\r\n"
                             "Tuloslaskelma A\r\n  Kulut\r\n"));
    EXPECT_EQ(prompts.shown().first().icon, MessageIcon::None);
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Kaikki tilit eivät ole käytössä.\r\n\r\nKohdassa:\r\n1910 Pankki")))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.last(), QStringLiteral("Tarkistus suoritettu."));
    for (const QString& text : texts) {
        EXPECT_FALSE(text.startsWith(QStringLiteral("Virhe"))) << text.toStdString();
    }
    EXPECT_EQ(rowText(kulut, "mrSaldoPuoli"), QStringLiteral("D"));
    EXPECT_TRUE(option("optKredit")->isChecked()) << "the edit stays on screen";
    book.database().Execute(QStringLiteral("DROP TRIGGER refuse"));
    book.database().Execute(QStringLiteral("UPDATE mr SET mrSaldoPuoli = 'K' WHERE mrID = ?"), {kulut});

    // Only the income statement chosen: the two notices count as findings.
    prompts.clearShown();
    test::whileModal([&] { action("mTarkistaTilikartta")->trigger(); },
                     [](QDialog& d) {
                         auto* balance = control<QComboBox>(&d, QStringLiteral("cmbTasemalli"));
                         balance->setFocus();
                         QTest::keyClicks(balance->lineEdit(), QStringLiteral("x"));
                         click(&d, QStringLiteral("cTarkista"));
                     });
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("Ei tarkistettu: Onko kaikki tilit käytössä.\r\n\r\nKohdassa:\r\n"),
                           QStringLiteral("Ei tarkistettu: Onko sama tili useampaan kertaan taseessa tai "
                                          "tuloslaskelmassa.\r\n\r\nKohdassa:\r\n"),
                           QStringLiteral("Tarkistus suoritettu.")}));

    // Cancelled: nothing said.
    prompts.clearShown();
    test::whileModal([&] { action("mTarkistaTilikartta")->trigger(); },
                     [](QDialog& d) { click(&d, QStringLiteral("cPeruuta")); });
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// Every visible control within its parent and every caption within its control.
TEST_F(OlderWindow, ShowsEveryControlWhole) {
    open();
    clickNode(mr(myynti));
    QStringList found;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->isWindow() || !c->isVisibleTo(window) || !c->parentWidget() ||
            qobject_cast<QAbstractScrollArea*>(c->parentWidget())) {
            continue;
        }
        if (!c->parentWidget()->rect().contains(c->geometry())) {
            found << c->objectName() + QStringLiteral(" past its parent's edge");
        }
        QString caption;
        int room = 0;
        if (auto* button = qobject_cast<QAbstractButton*>(c)) {
            caption = button->text();
            room = c->width() - (qobject_cast<QPushButton*>(c) ? 6 : 24);
        } else if (auto* label = qobject_cast<QLabel*>(c)) {
            caption = label->text();
            room = label->contentsRect().width();
        }
        if (!caption.isEmpty() && c->fontMetrics().horizontalAdvance(caption) > room) {
            found << c->objectName() + QStringLiteral(": \"") + caption + QStringLiteral("\" cut");
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST_F(OlderWindow, TheMainWindowOpensItWhenTheOlderWindowIsChosen) {
    frmMain& main = WindowRegistry::instance<frmMain>();
    Settings().UseOldStatementWindow = true;
    click(&main, QStringLiteral("cTulosJaTase"));
    window = WindowRegistry::find<frmTulosJaTaseOLD>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    control<QAction>(&main, QStringLiteral("mTulosJaTase"))->trigger();
    EXPECT_EQ(WindowRegistry::find<frmTulosJaTaseOLD>(), window) << "the open window comes forward";
}

TEST_F(OlderWindow, WithoutABookItTellsSoAndCloses) {
    Settings().DatabasePath = QStringLiteral("unknown");
    frmTulosJaTaseOLD::Open();
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!")});
}

// ---- The books the build ships ----

class OlderWindowBooks : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
        ResetSettings();
    }
};

std::vector<QStringList> tableRows(db::Database& book, const QString& table) {
    std::vector<QStringList> rows;
    db::Recordset rs =
        book.OpenRecordset(QStringLiteral("SELECT * FROM ") + table, db::RecordsetType::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const db::Value v = rs.Field(i);
            row << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_P(OlderWindowBooks, BrowsingEveryRowOfEveryModelChangesNoTable) {
    ScriptedPrompts prompts;
    const auto file = test::copyFromBuildProgramDir(GetParam());
    const QString path = QString::fromStdString(file.string());
    {
        db::Database book = db::Engine::OpenDatabase(path);
        UpdateDatabase(book);
    }
    ResetSettings();
    Settings().DatabasePath = path;
    const auto snapshot = [&path] {
        db::Database book = db::Engine::OpenDatabase(path);
        std::map<QString, std::vector<QStringList>> tables;
        for (const db::TableDef& table : book.TableDefs()) {
            tables[table.Name()] = tableRows(book, table.Name());
        }
        return tables;
    };
    const auto before = snapshot();
    ASSERT_FALSE(before.empty());
    frmTulosJaTaseOLD::Open();
    auto* window = WindowRegistry::find<frmTulosJaTaseOLD>();
    ASSERT_TRUE(window);
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("tvMalli"));
    QStringList keys;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        keys << frmTulosJaTaseOLD::NodeKey(*it);
    }
    int rows = 0;
    for (const QString& key : keys) {
        if (QTreeWidgetItem* node = window->FindNode(key)) {
            tree->setCurrentItem(node);
            rows += key.startsWith(QLatin1String("mr"));
        }
    }
    EXPECT_GT(rows, 10);
    window->close();
    QApplication::processEvents();
    SharedDBC().SuljeDB();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Books, OlderWindowBooks, ::testing::Values("demo1.mdb", "mallit/perusmalli.mdb"));
