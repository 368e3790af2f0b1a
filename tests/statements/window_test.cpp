// The statement window's model editor, driven through its controls offscreen with scripted
// prompts: the tree, the model and row details, the commands, the account list, the formula, drag
// and drop, the order buttons, protection and undo.
#include "accounts/ui/frmLisaaTili.h"
#include "gui_helpers.h"
#include "mainwindow/frmMain.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "shell/dbc.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/field_values.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "test_book.h"
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace kontava;
using kontava::test::Book;
using kontava::test::click;
using kontava::test::control;
using kontava::test::type;

namespace {

// Derives from the shared fixture over frmNewTulosJaTase and adds helpers that find nodes by key,
// read the account list's marks, click accounts and read row columns straight from the book, so
// each test can set what the window shows beside what is stored.
class StatementWindow : public test::StatementWindowTest<frmNewTulosJaTase> {
protected:
    // Records a non-fatal failure naming the key when no node has it, then still returns the null
    // pointer, so a caller that goes on to use the node needs the key to exist.
    QTreeWidgetItem* node(const QString& key) const {
        QTreeWidgetItem* n = window->FindNode(key);
        EXPECT_TRUE(n) << key.toStdString();
        return n;
    }
    // Node keys are a prefix and the id: "ma" for a model and "mr" for a row, so model 7 is "ma7"
    // and row 12 is "mr12". These are the keys FindNode is given throughout.
    static QString ma(qint32 id) { return QStringLiteral("ma") + QString::number(id); }
    static QString mr(qint32 id) { return QStringLiteral("mr") + QString::number(id); }

    // Column-0 texts of the direct children in tree order. The loop tests parent on each round, so
    // a null parent gives an empty list rather than a crash.
    QStringList childTexts(QTreeWidgetItem* parent) const {
        QStringList texts;
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            texts << parent->child(i)->text(0);
        }
        return texts;
    }
    // The account list's marks are its selection. The texts are sorted so a comparison does not
    // depend on the order the items were selected in.
    QStringList markedAccounts() const {
        QStringList texts;
        for (QListWidgetItem* item : list("lstTilit")->selectedItems()) {
            texts << item->text();
        }
        texts.sort();
        return texts;
    }
    // Exact-text lookup that expects one match; value(0) returns null when nothing matched instead
    // of indexing past the end.
    QListWidgetItem* accountItem(const QString& text) const {
        const auto found = list("lstTilit")->findItems(text, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        return found.value(0);
    }
    // A click on the account's item, which toggles its mark.
    void toggleAccount(const QString& text) {
        // Asserting here ends the helper early on a missing item, so no click lands on an empty
        // rectangle.
        QListWidgetItem* item = accountItem(text);
        ASSERT_TRUE(item);
        QListWidget* l = list("lstTilit");
        // Scrolling first puts the item inside the viewport; a rectangle of an item scrolled out
        // of view would send the click past it.
        l->scrollToItem(item);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(item).center());
    }

    // The column name is spliced into the SQL text because a column cannot be a bound parameter;
    // only the id is bound. Column names come from the tests themselves.
    QString rowText(qint32 id, const char* column) const {
        return book
            .scalar(QStringLiteral("SELECT %1 FROM mr WHERE mrID = ?").arg(QLatin1String(column)), {id})
            .toString();
    }
    // Same query read as a number; a NULL column reads as 0 through QVariant::toLong.
    qint32 rowLong(qint32 id, const char* column) const {
        return book
            .scalar(QStringLiteral("SELECT %1 FROM mr WHERE mrID = ?").arg(QLatin1String(column)), {id})
            .toLong();
    }
};

// The question asked when a close cannot store the changes; the closing tests expect it after the
// database error that stopped the save.
const QString kLoseQuestion = QStringLiteral(
    "Muutoksia ei voitu tallentaa.\n\nSuljetaanko silti? Tallentamattomat muutokset menetetään.");

// Adds the WindowModels book to the window fixture. SetUp runs before any test calls open(), so
// the tree is built over these models; the base TearDown closes every window afterwards.
class ModelBook : public StatementWindow, protected test::WindowModels {
protected:
    void SetUp() override { addModels(book); }
};

} // namespace

// ---- Opening and the tree ----

TEST_F(ModelBook, OpensWithTheTreeOfEveryModelAndNothingCurrent) {
    open();
    // The two top-level nodes are the fixed roots, with the models hung under them by type.
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), QStringLiteral("Tuloslaskelma"));
    EXPECT_EQ(tree()->topLevelItem(1)->text(0), QStringLiteral("Tase"));
    EXPECT_EQ(childTexts(window->IncomeRoot()), QStringList{QStringLiteral("Tuloslaskelma A")});
    EXPECT_EQ(childTexts(node(ma(tulos))), (QStringList{QStringLiteral("Tuotot"), QStringLiteral("Kulut")}));
    EXPECT_EQ(childTexts(node(mr(tuotot))),
              (QStringList{QStringLiteral("Myynti"), QStringLiteral("Muut tuotot")}));
    EXPECT_EQ(childTexts(node(ma(tase))),
              (QStringList{QStringLiteral("Vastaavaa"), QStringLiteral("Vastattavaa")}));
    // With nothing current the model frame stays hidden and the editing commands are disabled.
    EXPECT_TRUE(window->curModel->IsEmpty());
    EXPECT_TRUE(window->curModelRow->IsEmpty());
    EXPECT_FALSE(widget("frameMalli")->isVisible());
    for (const char* name : {"cTallenna", "cPoista", "cTulosta", "cPeru"}) {
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    }
    // The account list: the no-accounts item first, then the accounts in text order.
    QListWidget* accounts = list("lstTilit");
    // Four items: "[Ei tilejä]" and the three accounts, where "1910 Pankki" comes before "3000
    // Myynti" and "4000 Ostot" in text order, although 1910 was added last.
    ASSERT_EQ(accounts->count(), 4);
    EXPECT_EQ(accounts->item(0)->text(), QStringLiteral("[Ei tilejä]"));
    EXPECT_EQ(accounts->item(1)->text(), QStringLiteral("1910 Pankki"));
    EXPECT_EQ(accounts->item(3)->text(), QStringLiteral("4000 Ostot"));
}

// Cause: the tree builder deleted every model whose type was neither 1 nor 2, leaving its rows orphaned.
TEST_F(ModelBook, BuildingTheTreeDeletesNoModelOfAnotherType) {
    // A model of type 3 with one row of its own, so that both the model and its rows can be
    // counted after the tree is built.
    const qint32 odd = book.addModel(QStringLiteral("Outo"), 3);
    book.addRow(odd, QStringLiteral("Rivi"), {});
    open();
    // The model and its row are both still in the book, yet neither root shows the model.
    EXPECT_EQ(book.count(QStringLiteral("ma"), QStringLiteral("maID = %1").arg(odd)), 1);
    EXPECT_EQ(book.count(QStringLiteral("mr"), QStringLiteral("mrmaID = %1").arg(odd)), 1);
    EXPECT_EQ(window->FindNode(ma(odd)), nullptr);
}

TEST_F(ModelBook, ClickingModelsAndRowsShowsThemAndARowOfAnotherModelLoadsItsModel) {
    open();
    // A balance model node shows the model frame with the income-model choice, set to the linked
    // model.
    clickNode(ma(tase));
    EXPECT_EQ(window->curModel->id(), tase);
    EXPECT_TRUE(widget("frameMalli")->isVisible());
    EXPECT_TRUE(widget("cmbTuloslaskelma")->isVisible());
    EXPECT_EQ(control<QComboBox>(window, QStringLiteral("cmbTuloslaskelma"))->currentText(),
              QStringLiteral("Tuloslaskelma A"));
    // No row has been chosen yet, so the row details stay hidden.
    EXPECT_FALSE(widget("frameRivinTiedot")->isVisible());

    // A row of the income model becomes current and takes its model with it, and the income-model
    // choice is hidden again for an income model.
    clickNode(mr(myynti));
    EXPECT_EQ(window->curModel->id(), tulos);
    EXPECT_EQ(window->curModelRow->id(), myynti);
    EXPECT_FALSE(widget("cmbTuloslaskelma")->isVisible());
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Myynti"));
    EXPECT_EQ(markedAccounts(), QStringList{QStringLiteral("3000 Myynti")});
    // The account text has one line per marked account, each ending in a newline.
    EXPECT_EQ(control<QPlainTextEdit>(window, QStringLiteral("lblTilit"))->toPlainText(),
              QStringLiteral("3000 Myynti\n"));

    // A model node keeps the current row, also of another model.
    clickNode(ma(tase));
    EXPECT_EQ(window->curModel->id(), tase);
    EXPECT_EQ(window->curModelRow->id(), myynti);
    EXPECT_TRUE(widget("frameRivinTiedot")->isVisible());
}

TEST_F(ModelBook, TypingNamesRenamesTheNodesAndAPressInTheTreeStoresThem) {
    open();
    clickNode(mr(kulut));
    // Typing renames the node at once, but the row in the book keeps its old text until a press in
    // the tree stores it.
    type(edit("tOtsake"), QStringLiteral("Kulut yhteensä"));
    EXPECT_EQ(node(mr(kulut))->text(0), QStringLiteral("Kulut yhteensä"));
    clickNode(ma(tulos));
    EXPECT_EQ(rowText(kulut, "mrTeksti"), QStringLiteral("Kulut yhteensä"));
    type(edit("tMallinNimi"), QStringLiteral("Tulos B"));
    EXPECT_EQ(node(ma(tulos))->text(0), QStringLiteral("Tulos B"));
    // A press on a root also stores the changed model name.
    clickItem(window->IncomeRoot());
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT maNimi FROM ma WHERE maID = ?"), {tulos}).toString(),
              QStringLiteral("Tulos B"));
}

// Cause: an empty or a taken name was refused on a save, a press in the tree and the close, which
// held the user in the window. The box takes what is typed; the model keeps its first 50 characters.
TEST_F(ModelBook, AnEmptyOrTakenModelNameIsStoredAndShown) {
    const qint32 toinen = book.addModel(QStringLiteral("Toinen"), 1);
    open();
    // Each case is typed text and the name stored: empty text is stored as one space, a taken name
    // is stored as is, and 60 characters keep their first 50.
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {QString(), QStringLiteral(" ")},
        {QStringLiteral("Toinen"), QStringLiteral("Toinen")},
        {QString(60, QLatin1Char('x')), QString(50, QLatin1Char('x'))},
    };
    for (const auto& c : cases) {
        clickNode(ma(tulos));
        edit("tMallinNimi")->clear();
        type(edit("tMallinNimi"), c.typed);
        EXPECT_EQ(edit("tMallinNimi")->text(), c.typed);
        EXPECT_EQ(window->curModel->Nimi(), c.stored);
        // The press on another model stores the name; the node then shows the stored form, such as
        // " " for an empty name.
        clickNode(ma(tase));
        EXPECT_EQ(window->curModel->id(), tase);
        EXPECT_EQ(book.scalar(QStringLiteral("SELECT maNimi FROM ma WHERE maID = ?"), {tulos}).toString(),
                  c.stored);
        EXPECT_EQ(node(ma(tulos))->text(0), c.stored);
    }
    // The whole loop shows no message at all.
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();

    // Two models of one name: both in the tree and in the balance model's choice of income models.
    clickNode(ma(tulos));
    type(edit("tMallinNimi"), QStringLiteral("Toinen"));
    clickNode(ma(tase));
    EXPECT_EQ(childTexts(window->IncomeRoot()),
              (QStringList{QStringLiteral("Toinen"), QStringLiteral("Toinen")}));
    auto* combo = control<QComboBox>(window, QStringLiteral("cmbTuloslaskelma"));
    // Combo items carry model ids under kItemDataRole, so both models named "Toinen" can be found
    // and told apart by id.
    EXPECT_GE(combo->findData(tulos, kItemDataRole), 0);
    EXPECT_EQ(combo->itemText(combo->findData(toinen, kItemDataRole)), QStringLiteral("Toinen"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Toinen")) << "the linked model, by its new name";
    // The window closes with them.
    EXPECT_TRUE(window->close());
}

// A database path that names no book makes Open tell the user to check the settings.
TEST_F(StatementWindow, WithoutABookTheWindowTellsAndDoesNotStay) {
    Settings().DatabasePath = QStringLiteral("unknown");
    frmNewTulosJaTase::Open();
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!")});
    frmNewTulosJaTase* w = WindowRegistry::find<frmNewTulosJaTase>();
    // The window either was never registered or is not shown; both count as not staying.
    EXPECT_TRUE(!w || !w->isVisible());
}

// ---- New and delete ----

TEST_F(ModelBook, NewOnTheRootsMakesModelsAndOnAModelOrRowMakesRowsLast) {
    open();
    // "Uusi" on the balance root makes a new balance model with two main groups: "Vastaavaa" on
    // side D with order 0, and "Vastattavaa" on side K with order 1.
    clickItem(window->BalanceRoot());
    click(window, QStringLiteral("cUusi"));
    const qint32 newTase = window->curModel->id();
    ASSERT_NE(newTase, 0);
    EXPECT_EQ(window->curModel->Nimi(), QStringLiteral("Uusi tasemalli"));
    EXPECT_EQ(window->curModel->Tyyppi(), 2);
    EXPECT_EQ(
        book.rows(QStringLiteral("SELECT mrTeksti, mrSaldoPuoli, mrGroupOrder FROM mr WHERE mrmaID = %1 "
                                 "ORDER BY mrGroupOrder")
                      .arg(newTase)),
        (std::vector<QStringList>{{"Vastaavaa", "D", "0"}, {"Vastattavaa", "K", "1"}}));
    // The first main group becomes the current row, while the focus goes to the model name for
    // typing.
    EXPECT_EQ(window->curModelRow->Teksti(), QStringLiteral("Vastaavaa"));
    EXPECT_TRUE(edit("tMallinNimi")->hasFocus());
    EXPECT_EQ(childTexts(node(ma(newTase))),
              (QStringList{QStringLiteral("Vastaavaa"), QStringLiteral("Vastattavaa")}));

    clickItem(window->IncomeRoot());
    click(window, QStringLiteral("cUusi"));
    EXPECT_EQ(window->curModel->Nimi(), QStringLiteral("Uusi tuloslaskelmamalli"));

    // On an income model the new top-level row gets side K and, after Tuotot 1 and Kulut 2, order
    // 3; it shows last and takes the focus in the row title.
    clickNode(ma(tulos));
    click(window, QStringLiteral("cUusi"));
    const qint32 top = window->curModelRow->id();
    EXPECT_EQ(rowText(top, "mrSaldoPuoli"), QStringLiteral("K"));
    EXPECT_EQ(rowLong(top, "mrGroupOrder"), 3);
    EXPECT_EQ(childTexts(node(ma(tulos))).last(), QStringLiteral("Uusi rivi"));
    EXPECT_TRUE(edit("tOtsake")->hasFocus());

    // A row added under "Vastaavaa" gets that row as its parent and its side D.
    clickNode(mr(vastaavaa));
    click(window, QStringLiteral("cUusi"));
    const qint32 child = window->curModelRow->id();
    EXPECT_EQ(rowLong(child, "mrBelongsToGroup"), vastaavaa);
    EXPECT_EQ(rowText(child, "mrSaldoPuoli"), QStringLiteral("D"));
}

// "after `SetCurrentModel`, the command runs itself once more. In that second run the new model's
// node is the selected node, so step 6 adds the model's two main groups", and the first of them, made
// the selected node, is "Vastaavaa": the commands that follow act on that row.
TEST_F(ModelBook, UusiOnTaseLeavesTheNewVastaavaaRowSelected) {
    open();
    // Runs once from the balance root, which makes a new model, and once from the existing balance
    // model, which gets a second pair of main groups.
    for (const bool onRoot : {true, false}) {
        SCOPED_TRACE(onRoot ? "on the root Tase" : "on a balance-sheet model");
        if (onRoot) {
            clickItem(window->BalanceRoot());
        } else {
            clickNode(ma(tase));
        }
        click(window, QStringLiteral("cUusi"));
        const qint32 model = window->curModel->id();
        const qint32 first = window->curModelRow->id();
        EXPECT_EQ(window->curModelRow->Teksti(), QStringLiteral("Vastaavaa"));
        EXPECT_EQ(tree()->currentItem(), node(mr(first)));
        // The root run counts the new model's 2 rows; the model run counts Tase A's 2 rows plus
        // the 2 just added, so 4.
        EXPECT_EQ(book.count(QStringLiteral("mr"), QStringLiteral("mrmaID = %1").arg(model)), onRoot ? 2 : 4);

        prompts.clearShown();
        // Answering No to the delete question shows that a row, not the model, is current, and
        // deletes nothing.
        prompts.answerNo();
        click(window, QStringLiteral("cPoista"));
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Poistetaanko näytössä oleva rivi?")});
        // A second "Uusi" adds a row under "Vastaavaa", no second pair.
        click(window, QStringLiteral("cUusi"));
        EXPECT_EQ(window->curModelRow->BelongsToGroup(), first);
        // The second "Uusi" adds a single row, so 2 becomes 3 and 4 becomes 5.
        EXPECT_EQ(book.count(QStringLiteral("mr"), QStringLiteral("mrmaID = %1").arg(model)), onRoot ? 3 : 5);
    }
}

TEST_F(ModelBook, DeleteRefusesRootsAndGroupsAndAsksBeforeDeleting) {
    open();
    // Clicking a model first shows that the root press, not an empty choice, is what the refusal
    // answers.
    clickNode(ma(tulos));
    clickItem(window->IncomeRoot());
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Valitse poistettavaksi malli tai mallin rivi!")});

    prompts.clearShown();
    // "Tuotot" has two child rows, so it is refused before any question is asked.
    clickNode(mr(tuotot));
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Ryhmää, jolla on alaryhmiä, ei voi poistaa.\r\n\r\n"
                                         "Poista ensin poistettavan ryhmän alaryhmät.")});

    prompts.clearShown();
    clickNode(mr(muut));
    // No keeps the row; Yes deletes it, removes its node and leaves no current row.
    prompts.answerNo();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(book.count(QStringLiteral("mr"), QStringLiteral("mrID = %1").arg(muut)), 1);
    prompts.answerYes();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(book.count(QStringLiteral("mr"), QStringLiteral("mrID = %1").arg(muut)), 0);
    EXPECT_EQ(window->FindNode(mr(muut)), nullptr);
    EXPECT_EQ(window->curModelRow->id(), 0);

    // Deleting the model takes its remaining rows, Tuotot, Myynti and Kulut, while Tase A's 2 rows
    // stay.
    clickNode(ma(tulos));
    prompts.answerYes();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Poistetaanko näytössä oleva malli?"));
    EXPECT_EQ(book.count(QStringLiteral("mr"), QStringLiteral("mrmaID = %1").arg(tulos)), 0);
    EXPECT_EQ(book.count(QStringLiteral("mr"), QStringLiteral("mrmaID = %1").arg(tase)), 2);
}

// ---- The account list ----

TEST_F(ModelBook, MarkingAccountsStoresThemInListOrder) {
    open();
    clickNode(mr(muut));
    // Marked in the order 4000 then 3000, the ids are kept in the list's order: 3000 first, then
    // 4000.
    toggleAccount(QStringLiteral("4000 Ostot"));
    toggleAccount(QStringLiteral("3000 Myynti"));
    EXPECT_EQ(window->curModelRow->Tilit(), Book::ids({a3000, a4000}));
    EXPECT_EQ(control<QPlainTextEdit>(window, QStringLiteral("lblTilit"))->toPlainText(),
              QStringLiteral("3000 Myynti\n4000 Ostot\n"));
    // The save writes the same id text to mrTilit.
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(rowText(muut, "mrTilit"), Book::ids({a3000, a4000}));
    toggleAccount(QStringLiteral("4000 Ostot"));
    EXPECT_EQ(window->curModelRow->Tilit(), Book::ids({a3000}));
}

// Cause: showing a row stored its list again from the list box, dropping ids that the box does not
// hold and marking the row changed, even on a protected model.
TEST_F(ModelBook, ShowingARowNeverRewritesItsAccountsAndKeepsIdsTheBoxDoesNotShow) {
    // The row holds 4000 and id 999, which no account has, so the box cannot show 999.
    const qint32 row = book.addRow(tulos, QStringLiteral("Sekalaiset"),
                                   {.order = 3, .accounts = QStringLiteral("%1,%2,").arg(a4000).arg(999)});
    open();
    clickNode(mr(row));
    // Showing the row marks 4000 and leaves the row unchanged.
    EXPECT_FALSE(window->curModelRow->IsChanged());
    EXPECT_EQ(markedAccounts(), QStringList{QStringLiteral("4000 Ostot")});
    // A change by the user keeps the account the list does not show.
    toggleAccount(QStringLiteral("1910 Pankki"));
    // The new list has the marked ids in the list's text order, 1910 before 4000, with the id the
    // box does not hold kept after them.
    EXPECT_EQ(window->curModelRow->Tilit(), QStringLiteral("%1,%2,%3,").arg(a1910).arg(a4000).arg(999));
}

// "No message is shown by these routines except the two of the group-row rule."
TEST_F(ModelBook, AnAccountListEditedIntoNonsenseIsShownUntoldAndNotRewrittenByShowingIt) {
    // The stored list has an empty term and a letter term beside the valid 4000.
    const qint32 row = book.addRow(tulos, QStringLiteral("Sotku"),
                                   {.order = 3, .accounts = QStringLiteral("%1,,x,").arg(a4000)});
    open();
    clickNode(mr(row));
    // No message is shown, only 4000 is marked, and after a press in the tree the stored text is
    // still exactly what it was.
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_EQ(markedAccounts(), QStringList{QStringLiteral("4000 Ostot")});
    EXPECT_FALSE(window->curModelRow->IsChanged());
    clickNode(ma(tulos));
    EXPECT_EQ(rowText(row, "mrTilit"), QStringLiteral("%1,,x,").arg(a4000));
}

TEST_F(ModelBook, MarkingAnAccountOnAGroupAsksToClearTheGroupsAccounts) {
    // "Tuotot" has child rows, so marking an account on it asks whether to clear the group's
    // accounts.
    open();
    clickNode(mr(tuotot));
    prompts.answerYes();
    toggleAccount(QStringLiteral("3000 Myynti"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                   "Pääryhmään ei pidä valita tilejä. Valitse tilejä vain alimman tason "
                                   "ryhmiin.\r\n\r\nPoistetaanko tämän ryhmän tilivalinnat?")});
    // Yes clears both the marks and the row's list; after No the mark is kept and stored on the
    // row.
    EXPECT_TRUE(markedAccounts().isEmpty());
    EXPECT_EQ(window->curModelRow->Tilit(), QString());
    prompts.answerNo();
    toggleAccount(QStringLiteral("3000 Myynti"));
    EXPECT_EQ(window->curModelRow->Tilit(), Book::ids({a3000}));
}

// Cause: a list longer than mrTilit's 255 characters was cut mid-term, turning the last id into another
// account.
TEST_F(ModelBook, AnAccountListTooLongForItsColumnIsRefused) {
    // Keys of seven digits: each id with its comma takes eight characters, 31 of them 248.
    QString stored;
    // Thirty-two accounts with seven-digit keys and numbers 5000 to 5031. The row holds the first
    // 31, 248 characters, so a 32nd id would bring it to 256.
    for (int i = 0; i < 32; ++i) {
        book.database().Execute(QStringLiteral("INSERT INTO tl (tlID, tlNumero, tlNimi) VALUES (?, ?, ?)"),
                                {1000000 + i, 5000 + i, QStringLiteral("Tili %1").arg(i)});
        if (i < 31) {
            stored += QString::number(1000000 + i) + QLatin1Char(',');
        }
    }
    const qint32 row = book.addRow(tulos, QStringLiteral("Paljon"), {.order = 3, .accounts = stored});
    open();
    clickNode(mr(row));
    toggleAccount(QStringLiteral("5031 Tili 31"));
    // The mark is refused with a message; the row's list, the item's mark and the count of 31
    // marks all stay as they were.
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral(
                  "Rivin tililuettelo ei mahdu 255 merkkiin: valitse riville vähemmän tilejä.")});
    EXPECT_EQ(window->curModelRow->Tilit(), stored);
    EXPECT_FALSE(accountItem(QStringLiteral("5031 Tili 31"))->isSelected());
    EXPECT_EQ(markedAccounts().size(), 31);
}

TEST_F(ModelBook, LisaaTiliAddsTheAccountToTheListAndToTheRowAndItsCloseBoxCancels) {
    open();
    clickNode(mr(muut));
    // The close box of the dialog adds nothing.
    test::whileModal([&] { window->mLisaaTili_Click(); }, [](QDialog& d) { d.close(); });
    EXPECT_EQ(list("lstTilit")->count(), 4);
    // Typing a number and a name and pressing "Lisää" adds the account to the book.
    test::whileModal([&] { window->mLisaaTili_Click(); },
                     [](QDialog& d) {
                         type(control<QLineEdit>(&d, QStringLiteral("tTilinumero")), QStringLiteral("3100"));
                         type(control<QLineEdit>(&d, QStringLiteral("tNimi")), QStringLiteral("Jäsenmaksut"));
                         click(&d, QStringLiteral("cLisaa"));
                     });
    // The new account is found by its number, so the check does not depend on which id it got.
    const qint32 added = book.scalar(QStringLiteral("SELECT tlID FROM tl WHERE tlNumero = 3100")).toLong();
    ASSERT_NE(added, 0);
    // The new account is marked on the current row, and by text order it sits at index 3, between
    // "3000 Myynti" and "4000 Ostot".
    EXPECT_EQ(markedAccounts(), QStringList{QStringLiteral("3100 Jäsenmaksut")});
    EXPECT_EQ(window->curModelRow->Tilit(), Book::ids({added}));
    EXPECT_EQ(list("lstTilit")->item(3)->text(), QStringLiteral("3100 Jäsenmaksut"));
}

// ---- The formula ----

TEST_F(ModelBook, SummaaVahennaAndTyhjennaEditTheFormulaShownInReadableForm) {
    open();
    clickNode(mr(kulut));
    // The formula box turns the row into a formula row.
    box("chkUseEquation")->click();
    EXPECT_TRUE(window->curModelRow->IsEquation());
    click(window, QStringLiteral("cPlussaa")); // nothing chosen: nothing added
    EXPECT_EQ(window->curModelRow->Kaava(), QString());
    // Terms are stored as a sign, the row id and a comma, and shown as the sign and the row text
    // in brackets.
    chooseSumRow(QStringLiteral("Tuotot"));
    click(window, QStringLiteral("cPlussaa"));
    chooseSumRow(QStringLiteral("Myynti"));
    click(window, QStringLiteral("cMiinusta"));
    EXPECT_EQ(window->curModelRow->Kaava(), QStringLiteral("+%1,-%2,").arg(tuotot).arg(myynti));
    EXPECT_EQ(edit("lblKaava")->text(), QStringLiteral("+[Tuotot]-[Myynti]"));
    // Emptying clears the stored formula and its shown form together.
    click(window, QStringLiteral("cTyhjennaKaava"));
    EXPECT_EQ(window->curModelRow->Kaava(), QString());
    EXPECT_EQ(edit("lblKaava")->text(), QString());
}

TEST_F(ModelBook, ABalanceRowOffersEveryProfitRowAndShowsItAsTheModelsProfit) {
    // Kulut is made a profit row straight in the book before the window opens.
    book.database().Execute(QStringLiteral("UPDATE mr SET mrIsVoitto = 1 WHERE mrID = ?"), db::Params{kulut});
    open();
    clickNode(mr(vastattavaa));
    QListWidget* rows = list("lstSummaRivit");
    ASSERT_GE(rows->count(), 4);
    // The list starts with "[Ei rivejä]", then the linked income model's profit entry.
    EXPECT_EQ(rows->item(0)->text(), QStringLiteral("[Ei rivejä]"));
    EXPECT_EQ(rows->item(1)->text(), QStringLiteral("Tuloslaskelma A : [Voitto / Tappio]"));
    chooseSumRow(QStringLiteral("Tuloslaskelma A : [Voitto / Tappio]"));
    click(window, QStringLiteral("cPlussaa"));
    // The profit term is stored as "+-" followed by the income model's id and shown with the model
    // name before the words Voitto/Tappio.
    EXPECT_EQ(window->curModelRow->Kaava(), QStringLiteral("+-%1,").arg(tulos));
    EXPECT_EQ(edit("lblKaava")->text(), QStringLiteral("+[Tuloslaskelma A : Voitto/Tappio]"));
}

// "A formula term whose row has been deleted shows its sign and empty brackets: +[]"; a term that
// cannot be read is skipped, and "None of these shows a message".
TEST_F(ModelBook, AStoredFormulaWithLettersOrUnknownRowsIsShownWithoutHarm) {
    // Three stored terms: a valid row, row 9999, which does not exist, and "abc", which is not a
    // number.
    const qint32 row =
        book.addRow(tulos, QStringLiteral("Laskettu"),
                    {.order = 3, .formula = QStringLiteral("+%1,+9999,+abc,").arg(tuotot), .equation = true});
    open();
    clickNode(mr(row));
    // The valid term shows its row text, the unknown row shows as "+[]", and the letters term is
    // not shown at all.
    EXPECT_EQ(edit("lblKaava")->text(), QStringLiteral("+[Tuotot]+[]"));
    EXPECT_EQ(prompts.texts(), QStringList{});
    clickNode(ma(tulos));
    // Storing the row leaves the formula text as it was read.
    EXPECT_EQ(rowText(row, "mrKaava"), QStringLiteral("+%1,+9999,+abc,").arg(tuotot));
}

// Cause: a formula longer than mrKaava's 255 characters was cut mid-term.
TEST_F(ModelBook, AFormulaTermThatWouldNotFitIsRefused) {
    open();
    clickNode(mr(kulut));
    chooseSumRow(QStringLiteral("Tuotot"));
    int pressed = 0;
    // Adds the same term until the first message appears, with a cap of 100 presses so a run that
    // never refuses still ends. With a one-digit id each term is three characters, so 85 terms
    // fill 255 and the 86th is refused.
    while (prompts.texts().isEmpty() && pressed < 100) {
        click(window, QStringLiteral("cPlussaa"));
        ++pressed;
    }
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Kaava ei mahdu 255 merkkiin: termiä ei lisätty.")});
    // The stored formula fits its column and ends on a comma, so its last term is whole.
    EXPECT_LE(window->curModelRow->Kaava().size(), 255);
    EXPECT_TRUE(window->curModelRow->Kaava().endsWith(QLatin1Char(',')));
}

// ---- Drag and drop ----

TEST_F(ModelBook, RootsAndModelsCannotBeDragged) {
    // Each refused drag tells its own message: the root's first, then the model's.
    open();
    clickItem(window->IncomeRoot());
    EXPECT_FALSE(window->tvMalli_OLEStartDrag());
    clickNode(ma(tulos));
    EXPECT_FALSE(window->tvMalli_OLEStartDrag());
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Et voi siirtää pääryhmiä!"),
                                            QStringLiteral("Et voi siirtää kokonaista mallia!")}));
}

// Cause: a drop into another model left the moved subtree's mrmaID and order stale, so deleting the
// old model later destroyed rows of the new one.
TEST_F(ModelBook, ADropIntoAnotherModelMovesTheWholeSubtreeWithItsOrderNumber) {
    // A grandchild under Myynti, so the move covers rows two levels down.
    const qint32 grandChild = book.addRow(tulos, QStringLiteral("Alarivi"), {.parent = myynti});
    open();
    // Dropping Tuotot on Vastaavaa moves it into Tase A under that row and gives it side D.
    dragAndDrop(mr(tuotot), mr(vastaavaa));
    EXPECT_EQ(rowLong(tuotot, "mrmaID"), tase);
    EXPECT_EQ(rowLong(tuotot, "mrBelongsToGroup"), vastaavaa);
    EXPECT_EQ(rowText(tuotot, "mrSaldoPuoli"), QStringLiteral("D"));
    // Every row under the moved one gets the new model and side D as well.
    for (const qint32 id : {myynti, muut, grandChild}) {
        EXPECT_EQ(rowLong(id, "mrmaID"), tase) << id;
        EXPECT_EQ(rowText(id, "mrSaldoPuoli"), QStringLiteral("D")) << id;
    }
    EXPECT_EQ(node(mr(tuotot))->parent(), node(mr(vastaavaa)));
    EXPECT_EQ(childTexts(node(mr(tuotot))),
              (QStringList{QStringLiteral("Myynti"), QStringLiteral("Muut tuotot")}));

    // Dropped on a model: a top-level row, its side and order number kept.
    dragAndDrop(mr(kulut), ma(tase));
    EXPECT_EQ(rowLong(kulut, "mrmaID"), tase);
    EXPECT_EQ(rowLong(kulut, "mrBelongsToGroup"), 0);
    EXPECT_EQ(rowLong(kulut, "mrGroupOrder"), 2);
    EXPECT_EQ(rowText(kulut, "mrSaldoPuoli"), QStringLiteral("K"));

    // Deleting the income model leaves 7 rows in Tase A: its 2 own rows, the four of the moved
    // subtree and Kulut.
    clickNode(ma(tulos));
    prompts.answerYes();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(book.count(QStringLiteral("mr"), QStringLiteral("mrmaID = %1").arg(tase)), 7);
}

TEST_F(ModelBook, ADroppedRowShowsLastAtOnceAndAtItsOrderNumbersPlaceAfterARebuild) {
    open();
    // Myynti dropped on its own model becomes top-level with its order 1, and is shown last at
    // once.
    dragAndDrop(mr(myynti), ma(tulos));
    EXPECT_EQ(rowLong(myynti, "mrGroupOrder"), 1);
    EXPECT_EQ(childTexts(node(ma(tulos))),
              (QStringList{QStringLiteral("Tuotot"), QStringLiteral("Kulut"), QStringLiteral("Myynti")}));
    // After "Selaa" rebuilds the tree, its order 1 places it ahead of Kulut's 2.
    click(window, QStringLiteral("cSelaa"));
    EXPECT_EQ(childTexts(node(ma(tulos))),
              (QStringList{QStringLiteral("Tuotot"), QStringLiteral("Myynti"), QStringLiteral("Kulut")}));
}

// Cause: a drop onto the dragged row's own descendant made a cycle of parent links.
TEST_F(ModelBook, ADropOntoItsOwnDescendantOrItselfIsRefused) {
    open();
    // Tuotot dropped onto its child Myynti is refused with a message; both parent links stay and
    // the node remains.
    dragAndDrop(mr(tuotot), mr(myynti));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Riviä ei voi siirtää oman alarivinsä alle.")});
    EXPECT_EQ(rowLong(tuotot, "mrBelongsToGroup"), 0);
    EXPECT_EQ(rowLong(myynti, "mrBelongsToGroup"), tuotot);
    EXPECT_TRUE(node(mr(myynti)));
    prompts.clearShown();
    // A drop on itself does nothing and shows no message.
    dragAndDrop(mr(tuotot), mr(tuotot));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(rowLong(tuotot, "mrBelongsToGroup"), 0);
}

// Cause: after a drop of the current row, the next save wrote its old parent back from the stale object.
TEST_F(ModelBook, AfterADropOfTheCurrentRowTheNextSaveKeepsItsNewPlace) {
    open();
    // The dropped row stays current, and the save after it keeps Kulut as its parent while storing
    // the new text.
    dragAndDrop(mr(muut), mr(kulut));
    EXPECT_EQ(window->curModelRow->id(), muut);
    type(edit("tOtsake"), QStringLiteral("Muut"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(rowLong(muut, "mrBelongsToGroup"), kulut);
    EXPECT_EQ(rowText(muut, "mrTeksti"), QStringLiteral("Muut"));
}

// Cause: a click on the node already selected ran no node click, so the row just dropped into
// another model stayed shown below the model it had left.
TEST_F(ModelBook, AClickOnTheRowJustDroppedIntoAnotherModelShowsThatModel) {
    open();
    // After the drop the moved row is selected, but the frame still shows the income model it came
    // from.
    dragAndDrop(mr(kulut), ma(tase));
    EXPECT_EQ(tree()->currentItem(), node(mr(kulut)));
    EXPECT_EQ(edit("tMallinNimi")->text(), QStringLiteral("Tuloslaskelma A")) << "the drop leaves the frame";
    type(edit("tOtsake"), QStringLiteral("Menot"));

    // A press on the node already selected stores the typed text first, then shows the row under
    // Tase A.
    clickNode(mr(kulut));
    EXPECT_EQ(rowText(kulut, "mrTeksti"), QStringLiteral("Menot")) << "the press saved first";
    EXPECT_EQ(window->curModel->id(), tase);
    EXPECT_EQ(edit("tMallinNimi")->text(), QStringLiteral("Tase A"));
    EXPECT_TRUE(widget("cmbTuloslaskelma")->isVisible());
    EXPECT_EQ(window->curModelRow->id(), kulut);
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Menot"));
    EXPECT_EQ(rowLong(kulut, "mrmaID"), tase);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
}

// A click on a node newly chosen loads it once: the group question of a group with accounts is
// asked once per click.
TEST_F(ModelBook, AClickOnTheSelectedNodeLoadsItAgainAndANewNodeOnce) {
    // Tuotot, a group, is given an account straight in the book.
    book.database().Execute(QStringLiteral("UPDATE mr SET mrTilit = ? WHERE mrID = ?"),
                            db::Params{Book::ids({a3000}), tuotot});
    const QString question =
        QStringLiteral("Pääryhmään ei pidä valita tilejä. Valitse tilejä vain alimman tason ryhmiin.\r\n\r\n"
                       "Poistetaanko tämän ryhmän tilivalinnat?");
    open();
    prompts.answerNo();
    // Each press asks the group question again, the second on the node already selected; No leaves
    // the stored list as it was.
    clickNode(mr(tuotot));
    EXPECT_EQ(prompts.texts(), QStringList{question});
    prompts.answerNo();
    clickNode(mr(tuotot));
    EXPECT_EQ(prompts.texts(), QStringList(2, question));
    EXPECT_EQ(rowText(tuotot, "mrTilit"), Book::ids({a3000}));
}

// ---- Editing tells nothing of the figures; the model checks find it ----

TEST_F(ModelBook, AddingAnAccountAnotherRowHoldsGoesThroughWithNoNotice) {
    // Another row already holds 4000 when Muut tuotot marks it too.
    const qint32 toinen =
        book.addRow(tulos, QStringLiteral("Toinen"), {.order = 3, .accounts = Book::ids({a4000})});
    open();
    clickNode(mr(muut));
    toggleAccount(QStringLiteral("4000 Ostot"));
    toggleAccount(QStringLiteral("3000 Myynti"));
    clickNode(mr(toinen));
    clickNode(mr(muut));
    // No message is shown, and both ids are stored on Muut tuotot.
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rowText(muut, "mrTilit"), Book::ids({a3000, a4000}));
}

TEST_F(ModelBook, UusiUnderARowWithAccountsAddsTheRowWithNoNotice) {
    open();
    // Covers a row holding accounts, a group and a leaf; each gets a child row with no message.
    for (const qint32 row : {kulut, tuotot, muut}) {
        prompts.clearShown();
        clickNode(mr(row));
        click(window, QStringLiteral("cUusi"));
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(window->curModelRow->BelongsToGroup(), row) << "the row is added";
    }
}

TEST_F(ModelBook, TheSumRowListHoldsTheStoredRowTextsInTheBooksTextOrder) {
    // A second "Myynti" under Kulut and rows starting with a small letter, "ä" and "Ö" set the
    // expected text order.
    const qint32 second = book.addRow(tulos, QStringLiteral("Myynti"), {.parent = kulut, .order = 1});
    book.addRow(tulos, QStringLiteral("ämpärit"), {.parent = kulut, .order = 2});
    book.addRow(tulos, QStringLiteral("alv"), {.parent = kulut, .order = 3});
    book.addRow(tulos, QStringLiteral("Öljy"), {.parent = kulut, .order = 4});
    open();
    clickNode(mr(muut));
    const QStringList stored{
        QStringLiteral("[Ei rivejä]"), QStringLiteral("alv"),     QStringLiteral("Kulut"),
        QStringLiteral("Muut tuotot"), QStringLiteral("Myynti"),  QStringLiteral("Myynti"),
        QStringLiteral("Tuotot"),      QStringLiteral("ämpärit"), QStringLiteral("Öljy")};
    // In that order "alv" comes before "Kulut", and "ämpärit" and "Öljy" come after "Tuotot".
    EXPECT_EQ(test::listLines(list("lstSummaRivit")), stored);
    // A rename shows once it is stored.
    type(edit("tOtsake"), QStringLiteral("Zeta"));
    EXPECT_EQ(test::listLines(list("lstSummaRivit")), stored);
    // Pressing Tuotot stores "Zeta" and rebuilds the list with it.
    clickNode(mr(tuotot));
    EXPECT_EQ(test::listLines(list("lstSummaRivit")),
              (QStringList{QStringLiteral("[Ei rivejä]"), QStringLiteral("alv"), QStringLiteral("Kulut"),
                           QStringLiteral("Myynti"), QStringLiteral("Myynti"), QStringLiteral("Tuotot"),
                           QStringLiteral("Zeta"), QStringLiteral("ämpärit"), QStringLiteral("Öljy")}));
    // Rows of one text are told apart by their place: the second "Myynti" is the later row.
    list("lstSummaRivit")->setCurrentRow(4);
    click(window, QStringLiteral("cPlussaa"));
    EXPECT_EQ(window->curModelRow->Kaava(), QStringLiteral("+%1,").arg(second));
}

// "Disable `lstSummaRivit`, empty it and add "[Ei rivejä]" with item data -1": the row chosen while
// another row was shown is not chosen for the next, so "Summaa" there adds nothing.
TEST_F(ModelBook, TheSumRowListComesBackWithNothingChosenWhenARowIsShown) {
    open();
    // Chooses a sum row on Kulut, then shows another row or the model; with the model node Kulut
    // stays the current row.
    for (const bool otherRow : {true, false}) {
        SCOPED_TRACE(otherRow ? "another row" : "the row again, below its model");
        clickNode(mr(kulut));
        chooseSumRow(QStringLiteral("Tuotot"));
        clickNode(otherRow ? mr(muut) : ma(tulos));
        // Nothing is chosen in the list, so "Summaa" adds no term to the row now current.
        EXPECT_TRUE(list("lstSummaRivit")->selectedItems().isEmpty());
        click(window, QStringLiteral("cPlussaa"));
        EXPECT_EQ(window->curModelRow->id(), otherRow ? muut : kulut);
        EXPECT_EQ(window->curModelRow->Kaava(), QString());
    }
}

// Cause: an income model whose name the older window had cleared (stored as Null) was missing
// from the combo, so showing its balance model and saving stored the link as 0.
TEST_F(ModelBook, AnIncomeModelWithoutANameStaysLinkedAsOneBlank) {
    // A NULL name and an empty name, each written straight into the book before the window opens.
    for (const char* name : {"NULL", "''"}) {
        SCOPED_TRACE(name);
        book.database().Execute(
            QStringLiteral("UPDATE ma SET maNimi = %1 WHERE maID = ?").arg(QLatin1String(name)),
            db::Params{tulos});
        open();
        clickNode(ma(tase));
        auto* combo = control<QComboBox>(window, QStringLiteral("cmbTuloslaskelma"));
        // Either is shown as one blank, with the model's id still in the item's data.
        EXPECT_EQ(combo->currentText(), QStringLiteral(" "));
        EXPECT_EQ(combo->currentData(kItemDataRole).toInt(), tulos);
        // The save keeps the link to the income model.
        click(window, QStringLiteral("cTallenna"));
        EXPECT_EQ(book.scalar(QStringLiteral("SELECT maTulosMaID FROM ma WHERE maID = ?"), {tase}).toLong(),
                  tulos);
        // Closed so the next round opens the window anew over the changed name.
        window->close();
        QApplication::processEvents();
    }
}

// ---- Row order ----

TEST_F(StatementWindow, OrderButtonsExchangeOrdersWithTheNeighbouringSibling) {
    // A model of its own whose rows each case lays down afresh.
    const qint32 m = book.addModel(QStringLiteral("T"), 1);
    // Each case gives the sibling rows' orders, the row moved, the direction, and the orders
    // expected after the press.
    struct Case {
        std::vector<qint32> orders;
        int moved;
        bool down;
        std::vector<qint32> expected;
    } cases[] = {
        {{1, 2, 3}, 1, true, {1, 3, 2}},  {{1, 2, 3}, 0, false, {0, 2, 3}}, {{0, 0, 0}, 1, true, {0, 1, 0}},
        {{0, 0, 0}, 1, false, {1, 0, 1}}, {{1, 3}, 0, true, {2, 3}},        {{2, 3, 3}, 0, true, {3, 2, 3}},
    };
    // In the plain case the moved row trades orders with its neighbour: {1,2,3} with the middle
    // row moved down gives {1,3,2}. The equal and gapped cases pin their results in the table.
    for (const Case& c : cases) {
        // Every row is removed first, so only this case's rows are in the model.
        book.database().Execute(QStringLiteral("DELETE FROM mr"));
        std::vector<qint32> ids;
        for (size_t i = 0; i < c.orders.size(); ++i) {
            ids.push_back(book.addRow(m, QStringLiteral("R%1").arg(i), {.order = c.orders[i]}));
        }
        open();
        // "Selaa" rebuilds the tree from the book so the new rows have nodes.
        window->cSelaa_Click();
        clickNode(mr(ids[static_cast<size_t>(c.moved)]));
        click(window, c.down ? QStringLiteral("cHigherGroupOrder") : QStringLiteral("cLowerGroupOrder"));
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(rowLong(ids[i], "mrGroupOrder"), c.expected[i])
                << "case moving " << c.moved << " row " << i;
        }
        // The moved row stays selected after the press.
        EXPECT_EQ(tree()->currentItem(), window->FindNode(mr(ids[static_cast<size_t>(c.moved)])));
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(ModelBook, MovingDownShowsTheRowAfterItsSiblingAndALoneRowStaysPut) {
    open();
    clickNode(mr(myynti));
    // Myynti moved down is shown after Muut tuotot, and the model's top level is untouched.
    click(window, QStringLiteral("cHigherGroupOrder"));
    EXPECT_EQ(childTexts(node(mr(tuotot))),
              (QStringList{QStringLiteral("Muut tuotot"), QStringLiteral("Myynti")}));
    EXPECT_EQ(childTexts(node(ma(tulos))), (QStringList{QStringLiteral("Tuotot"), QStringLiteral("Kulut")}));
    // A row alone under Vastaavaa, added in the book after the window opened.
    const qint32 lone = book.addRow(tase, QStringLiteral("Yksin"), {.parent = vastaavaa});
    window->cSelaa_Click();
    clickNode(mr(lone));
    click(window, QStringLiteral("cHigherGroupOrder"));
    // With no sibling to trade with, its order stays 0.
    EXPECT_EQ(rowLong(lone, "mrGroupOrder"), 0);
}

TEST_F(ModelBook, OrderButtonsRebuildTheBranchClosedWithTheMovedRowStillSelected) {
    // Kulut is given accounts and a child so its branch can be expanded.
    book.database().Execute(QStringLiteral("UPDATE mr SET mrTilit = ' ' WHERE mrID = ?"), db::Params{kulut});
    book.addRow(tulos, QStringLiteral("Henkilöstökulut"), {.parent = kulut, .order = 1});
    open();
    clickNode(mr(kulut));
    // Presses up, then down, each with both branches opened first.
    for (const char* button : {"cLowerGroupOrder", "cHigherGroupOrder"}) {
        SCOPED_TRACE(button);
        node(mr(tuotot))->setExpanded(true);
        node(mr(kulut))->setExpanded(true);
        click(window, QString::fromLatin1(button));
        // Each press rebuilds the branch with its nodes closed, Kulut still selected and current.
        EXPECT_FALSE(node(mr(tuotot))->isExpanded());
        EXPECT_FALSE(node(mr(kulut))->isExpanded());
        EXPECT_TRUE(node(mr(kulut))->isSelected());
        EXPECT_EQ(window->curModelRow->id(), kulut);
    }
    // Up then down puts the rows back in their first order.
    EXPECT_EQ(childTexts(node(ma(tulos))), (QStringList{QStringLiteral("Tuotot"), QStringLiteral("Kulut")}));
}

TEST_F(ModelBook, ALongRowNameIsShownWholeWithNoTooltip) {
    // The name is cut to its first 50 characters before being stored.
    const QString name = QStringLiteral("Edellisten tilikausien ylijäämä (alijäämä) yhteensä").left(50);
    const qint32 pitka = book.addRow(tase, name, {.parent = vastattavaa});
    open();
    clickNode(mr(pitka));
    // The node shows the name whole, and no tooltip is set.
    EXPECT_EQ(node(mr(pitka))->text(0), name);
    EXPECT_EQ(node(mr(pitka))->toolTip(0), QString());
}

// ---- Protection, flags and undo ----

TEST_F(ModelBook, AProtectedModelCanBeLookedAtButNotChanged) {
    open();
    clickNode(mr(myynti));
    box("chkMaSuojattu")->click();
    EXPECT_TRUE(window->curModel->Suojattu());
    // Protection locks the commands, the row title, the account list and the formula buttons.
    for (const char* name : {"cUusi", "cTallenna", "cPoista", "cPeru", "tOtsake", "lstTilit", "cPlussaa"}) {
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    }
    for (const char* name : {"mUusi", "mTallenna", "mPoista", "mPeru"}) {
        EXPECT_FALSE(control<QAction>(window, QString::fromLatin1(name))->isEnabled()) << name;
    }
    // The model name and the protection box stay open, so the protection can be taken off again.
    EXPECT_TRUE(widget("tMallinNimi")->isEnabled());
    EXPECT_TRUE(widget("chkMaSuojattu")->isEnabled());
    // Pressing another model stores the flag; showing the row again shows it locked.
    clickNode(ma(tase));
    EXPECT_TRUE(book.scalar(QStringLiteral("SELECT maSuojattu FROM ma WHERE maID = ?"), {tulos}).toBool());
    clickNode(mr(myynti));
    EXPECT_FALSE(widget("tOtsake")->isEnabled());
    // Taking the protection off opens the editing again.
    box("chkMaSuojattu")->click();
    EXPECT_TRUE(widget("tOtsake")->isEnabled());
    EXPECT_TRUE(widget("cUusi")->isEnabled());
}

// "a change of the value runs the box's click handler `chkMaSuojattu_Click` …: it writes the flag
// back into the model, enables or locks the edit commands and shows the current row again".
TEST_F(ModelBook, AModelOfAnotherProtectionShowsTheCurrentRowAgainLockedOrOpenAsItIs) {
    open();
    clickNode(mr(myynti));
    box("chkMaSuojattu")->click();
    // A row of the open Tase A shows with its editing open.
    clickNode(mr(vastaavaa));
    EXPECT_TRUE(widget("tOtsake")->isEnabled());
    // The row of "Tase A" stays current below each model.
    clickNode(ma(tulos));
    EXPECT_EQ(window->curModelRow->id(), vastaavaa);
    for (const char* name : {"tOtsake", "lstTilit", "cPlussaa", "cUusi"}) {
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    }
    // Back below Tase A the row opens again, and the model is not marked changed by that.
    clickNode(ma(tase));
    for (const char* name : {"tOtsake", "lstTilit", "cPlussaa", "chkUseEquation", "cUusi", "cPeru"}) {
        EXPECT_TRUE(widget(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(window->curModel->IsChanged()) << "the flag written back is the one stored";
}

// Showing the row again asks the group-row question again, as the steps give it: once when the row
// is shown below the model, once more when the protection box changes.
TEST_F(ModelBook, AGroupWithAccountsShownBelowAModelOfAnotherProtectionIsAskedAboutTwice) {
    // Tuotot, a group, is given an account, and Tase A is protected, both straight in the book.
    book.database().Execute(QStringLiteral("UPDATE mr SET mrTilit = ? WHERE mrID = ?"),
                            db::Params{Book::ids({a3000}), tuotot});
    book.database().Execute(QStringLiteral("UPDATE ma SET maSuojattu = 1 WHERE maID = ?"), db::Params{tase});
    const QString rule = QStringLiteral(
        "Pääryhmään ei pidä valita tilejä. Valitse tilejä vain alimman tason ryhmiin.\r\n\r\n");
    open();
    prompts.answerNo();
    // Below the open income model the question offers to clear the accounts.
    clickNode(mr(tuotot));
    EXPECT_EQ(prompts.texts(), QStringList{rule + QStringLiteral("Poistetaanko tämän ryhmän tilivalinnat?")});

    prompts.clearShown();
    // Below the protected model the message tells the user to remove the protection first, and it
    // is shown twice.
    clickNode(ma(tase));
    EXPECT_EQ(
        prompts.texts(),
        QStringList(
            2, rule + QStringLiteral("Poista ensin mallin suojaus poistaaksesi tämän ryhmän tilivalinnat.")));

    prompts.clearShown();
    // Two No answers are queued for the two questions asked below the open model, which leave the
    // stored list as it was.
    prompts.answerNo().answerNo();
    clickNode(ma(tulos));
    EXPECT_EQ(prompts.texts(),
              QStringList(2, rule + QStringLiteral("Poistetaanko tämän ryhmän tilivalinnat?")));
    EXPECT_EQ(rowText(tuotot, "mrTilit"), Book::ids({a3000}));
}

// "P&eru" (Ctrl+Z): the key is the command also while a text box has the focus, so it takes back the
// model and the row, not the typing of the one box.
TEST_F(ModelBook, CtrlZInATextBoxIsPeruOfTheModelAndTheRow) {
    open();
    // Runs with each text box holding the focus.
    for (const char* focused : {"tOtsake", "tMallinNimi"}) {
        SCOPED_TRACE(focused);
        clickNode(mr(kulut));
        box("chkVoitto")->click();
        type(edit("tMallinNimi"), QStringLiteral("Muutettu"));
        type(edit("tOtsake"), QStringLiteral("Menot"));
        // Ctrl+Z goes to the box with the focus.
        edit(focused)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit(focused), Qt::Key_Z, Qt::ControlModifier);
        // The row title, the model name and the profit flag all come back, on screen and in the
        // loaded model and row.
        EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Kulut"));
        EXPECT_EQ(edit("tMallinNimi")->text(), QStringLiteral("Tuloslaskelma A"));
        EXPECT_FALSE(box("chkVoitto")->isChecked());
        EXPECT_FALSE(window->curModelRow->IsVoitto());
        EXPECT_EQ(window->curModel->Nimi(), QStringLiteral("Tuloslaskelma A"));
    }
}

TEST_F(ModelBook, FlagBoxesWriteTheRowAndPeruTakesBackTheRowAndTheModel) {
    open();
    clickNode(mr(kulut));
    // The turnover and profit boxes write the row at once, and the typed name changes the model.
    box("chkIsLiikevaihto")->click();
    box("chkVoitto")->click();
    type(edit("tMallinNimi"), QStringLiteral("Muutettu"));
    EXPECT_TRUE(window->curModelRow->IsLiikevaihto());
    EXPECT_TRUE(window->curModelRow->IsVoitto());
    // "Peru" takes back the row's flags and the model name, and the node shows the old name again.
    click(window, QStringLiteral("cPeru"));
    EXPECT_FALSE(window->curModelRow->IsLiikevaihto());
    EXPECT_FALSE(box("chkVoitto")->isChecked());
    EXPECT_EQ(edit("tMallinNimi")->text(), QStringLiteral("Tuloslaskelma A"));
    EXPECT_EQ(node(ma(tulos))->text(0), QStringLiteral("Tuloslaskelma A"));
    // Checking again and pressing another model stores the flag.
    box("chkVoitto")->click();
    clickNode(ma(tase));
    EXPECT_TRUE(book.scalar(QStringLiteral("SELECT mrIsVoitto FROM mr WHERE mrID = ?"), {kulut}).toBool());
}

TEST_F(ModelBook, TheIncomeModelChoiceListsTheModelsInTheOrderTheBookReturnsThem) {
    // Models added after Tuloslaskelma A, with names that sort ahead of it and behind it.
    const qint32 later = book.addModel(QStringLiteral("Öljy"), 1);
    const qint32 last = book.addModel(QStringLiteral("Aalto"), 1);
    open();
    clickNode(ma(tase));
    auto* combo = control<QComboBox>(window, QStringLiteral("cmbTuloslaskelma"));
    QStringList texts;
    QList<qint32> keys;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
        keys << combo->itemData(i, kItemDataRole).toInt();
    }
    // A blank item with id 0 comes first, then the models in the order the book returns them, not
    // in name order.
    EXPECT_EQ(texts, (QStringList{QStringLiteral(" "), QStringLiteral("Tuloslaskelma A"),
                                  QStringLiteral("Öljy"), QStringLiteral("Aalto")}));
    EXPECT_EQ(keys, (QList<qint32>{0, tulos, later, last}));
}

// Cause: a typed income-model text that matched no model linked the balance model to the last
// model of the list at the next save.
TEST_F(ModelBook, ATypedIncomeModelThatMatchesNoneKeepsTheStoredLink) {
    const qint32 other = book.addModel(QStringLiteral("Viimeinen"), 1);
    open();
    clickNode(ma(tase));
    auto* combo = control<QComboBox>(window, QStringLiteral("cmbTuloslaskelma"));
    // Text typed into the combo's edit that matches no model.
    type(combo->lineEdit(), QStringLiteral("xyz"));
    click(window, QStringLiteral("cTallenna"));
    // The save asks for an income model and keeps the stored link.
    EXPECT_TRUE(prompts.texts().contains(
        QStringLiteral("Valitse tuloslaskelmamalli, jolta tilikauden voitto kirjataan.")));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT maTulosMaID FROM ma WHERE maID = ?"), {tase}).toLong(),
              tulos);
    // The first letters of a name, in any case, pick that model.
    type(combo->lineEdit(), QStringLiteral("vii"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT maTulosMaID FROM ma WHERE maID = ?"), {tase}).toLong(),
              other);
}

TEST_F(ModelBook, ClosingTheWindowStoresTheChangedRowAndModel) {
    open();
    clickNode(mr(kulut));
    type(edit("tOtsake"), QStringLiteral("Menot"));
    // Closing stores the typed title.
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(rowText(kulut, "mrTeksti"), QStringLiteral("Menot"));
}

// Cause: with the disk full, the failed save of a press in the tree or of the close was told but
// the window could not tell whether what was typed was kept.
TEST_F(ModelBook, WithTheDiskFullTheTypedRowStaysUntilASaveWithRoomStoresItWhole) {
    open();
    clickNode(mr(kulut));
    // The window's records connection is the one filled, so its writes fail with a full disk.
    db::Database records = SharedDBC().AvaaDB();
    book.fillDisk({records});
    type(edit("tOtsake"), QStringLiteral("Menot"));
    box("chkVoitto")->click();
    // A copy of every row taken before any save is tried.
    const auto before = book.rows(QStringLiteral("SELECT * FROM mr ORDER BY mrID"));

    // The press in the tree, "Uusi" and the close each fail, three disk-full messages in all. The
    // lose question is answered No, so the window stays open.
    clickNode(mr(myynti));
    click(window, QStringLiteral("cUusi"));
    prompts.answerNo();
    EXPECT_FALSE(window->close());
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts(), QStringList(3, QStringLiteral("Tietokantavirhe: Levy on täynnä"))
                                   << kLoseQuestion);
    EXPECT_TRUE(window->isVisible());
    // Kulut stays current with its typed title and checked flag, and the table matches the copy.
    EXPECT_EQ(window->curModelRow->id(), kulut);
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Menot"));
    EXPECT_TRUE(box("chkVoitto")->isChecked());
    EXPECT_EQ(book.rows(QStringLiteral("SELECT * FROM mr ORDER BY mrID")), before);

    // With room again, a save stores both changes and the close then goes through.
    book.freeDisk({records});
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(rowText(kulut, "mrTeksti"), QStringLiteral("Menot"));
    EXPECT_TRUE(book.scalar(QStringLiteral("SELECT mrIsVoitto FROM mr WHERE mrID = ?"), {kulut}).toBool());
    EXPECT_TRUE(window->close());
}

// The four ways out of the window that the parameterised test tries.
enum class WayOut { PeruThenSulje, SuljeAsked, CloseBoxAsked, MainWindowSulje };

// The row-deleted test run once for each way out.
class RowDeletedUnderTheWindow : public ModelBook, public ::testing::WithParamInterface<WayOut> {};

// Cause: with the row shown deleted by a typed command, every save of a change typed into it failed,
// and "Peru" and "Sulje", the close box and the main window's "Sulje" all saved first and stayed
// open on the failure, so the program had to be killed.
TEST_P(RowDeletedUnderTheWindow, NeitherTheWindowNorTheProgramIsTrapped) {
    // Records each program ending in its endings list, which the main window's "Sulje" case checks
    // for exit code 0.
    RecordingSystemServices system;
    frmMain& main = WindowRegistry::instance<frmMain>();
    open();
    clickNode(mr(kulut));
    // The typed answer to the main window's database command, which removes the income models'
    // rows while Kulut is shown.
    prompts.answerInput(QStringLiteral("POISTA TULOSLASKELMAMALLIT"));
    control<QAction>(&main, QStringLiteral("mMuokkaaTietokantaa"))->trigger();
    ASSERT_EQ(book.count(QStringLiteral("mr"), QStringLiteral("mrmaID = %1").arg(tulos)), 0);
    const QStringList tables{QStringLiteral("ma"), QStringLiteral("mr"), QStringLiteral("tl")};
    // A copy of the three tables after the command, for comparing at the end.
    const auto afterCommand = book.tableRows(tables);
    prompts.clearShown();

    const QString refused = QStringLiteral("Tietokantavirhe: Ei nykyistä tietuetta");
    // The save and the press in the tree each fail with "Ei nykyistä tietuetta"; Kulut stays
    // current with its typed title.
    type(edit("tOtsake"), QStringLiteral("Menot"));
    click(window, QStringLiteral("cTallenna"));
    clickNode(mr(vastaavaa));
    EXPECT_EQ(prompts.texts(), QStringList(2, refused));
    EXPECT_EQ(window->curModelRow->id(), kulut);
    EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Menot"));
    prompts.clearShown();

    // Held by QPointer so the end check also holds if the window has been deleted.
    const QPointer<frmNewTulosJaTase> shown = window;
    switch (GetParam()) {
    case WayOut::PeruThenSulje:
        // "Peru" brings back the loaded title with no save, so "Sulje" then closes with nothing
        // asked.
        click(window, QStringLiteral("cPeru"));
        EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Kulut"));
        EXPECT_EQ(node(mr(kulut))->text(0), QStringLiteral("Kulut"));
        click(window, QStringLiteral("cSulje"));
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
        break;
    case WayOut::SuljeAsked:
        // No to the lose question keeps the window open with the typed title; Yes closes it.
        prompts.answerNo();
        click(window, QStringLiteral("cSulje"));
        EXPECT_EQ(prompts.texts(), (QStringList{refused, kLoseQuestion}));
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(edit("tOtsake")->text(), QStringLiteral("Menot"));
        prompts.clearShown();
        prompts.answerYes();
        click(window, QStringLiteral("cSulje"));
        EXPECT_EQ(prompts.texts(), (QStringList{refused, kLoseQuestion}));
        break;
    case WayOut::CloseBoxAsked:
        // Yes lets the close box close the window.
        prompts.answerYes();
        EXPECT_TRUE(window->close());
        EXPECT_EQ(prompts.texts(), (QStringList{refused, kLoseQuestion}));
        break;
    case WayOut::MainWindowSulje:
        // No keeps the program running; Yes ends it with exit code 0.
        prompts.answerNo();
        main.Sulje();
        EXPECT_TRUE(system.endings.isEmpty());
        ASSERT_TRUE(window->isVisible());
        prompts.clearShown();
        prompts.answerYes();
        main.Sulje();
        EXPECT_EQ(system.endings, QList<int>{0});
        EXPECT_EQ(prompts.texts(), (QStringList{refused, kLoseQuestion}));
        break;
    }
    // Shows any message kept for later, so the next check covers those too.
    ShowPendingInfo();
    EXPECT_FALSE(shown && shown->isVisible());
    // Only the refused save and the lose question are told, none after them; "Peru" then "Sulje"
    // tells nothing.
    EXPECT_EQ(prompts.texts().size(), GetParam() == WayOut::PeruThenSulje ? 0 : 2) << "nothing told later";
    // No way out has written to the tables since the command.
    EXPECT_EQ(book.tableRows(tables), afterCommand);
    if (GetParam() != WayOut::MainWindowSulje) {
        EXPECT_TRUE(system.endings.isEmpty());
    }
}

// Names the test cases by the enum's order, so the array must list the names in the order WayOut
// declares them.
std::string wayOutName(const ::testing::TestParamInfo<WayOut>& info) {
    constexpr const char* names[] = {"PeruThenSulje", "SuljeAsked", "CloseBoxAsked", "MainWindowSulje"};
    return names[static_cast<int>(info.param)];
}

// Runs the row-deleted test once for each way out.
INSTANTIATE_TEST_SUITE_P(WaysOut, RowDeletedUnderTheWindow,
                         ::testing::Values(WayOut::PeruThenSulje, WayOut::SuljeAsked, WayOut::CloseBoxAsked,
                                           WayOut::MainWindowSulje),
                         wayOutName);

TEST_F(ModelBook, AvaaKaikkiRebuildsTheTreeWithEveryNodeOpen) {
    open();
    // A row added in the book after the window opened.
    book.addRow(tulos, QStringLiteral("Uusi ulkoa"), {.order = 9});
    // "Avaa kaikki" rebuilds from the book, showing the new row and opening every node that has
    // children.
    click(window, QStringLiteral("cAvaaKaikki"));
    EXPECT_EQ(childTexts(node(ma(tulos))).last(), QStringLiteral("Uusi ulkoa"));
    for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
        if ((*it)->childCount() > 0) {
            EXPECT_TRUE((*it)->isExpanded()) << (*it)->text(0).toStdString();
        }
    }
}

TEST_F(ModelBook, ResizingGrowsTheTreeAndMovesThePanelsRightOnly) {
    open();
    const int treeWidth = tree()->width();
    const int frameLeft = widget("frameMalli")->x();
    // Growing the window by 100 by 50 widens the tree by 100 and moves the panel right by 100.
    window->resize(window->width() + 100, window->height() + 50);
    QApplication::processEvents();
    EXPECT_EQ(tree()->width(), treeWidth + 100);
    EXPECT_EQ(widget("frameMalli")->x(), frameLeft + 100);
    // Shrinking to 200 narrower than the opened window leaves the tree and the panel at their
    // first size.
    window->resize(window->width() - 300, window->height() - 200);
    QApplication::processEvents();
    EXPECT_EQ(tree()->width(), treeWidth);
    EXPECT_EQ(widget("frameMalli")->x(), frameLeft);
}

// ---- Opening from the main window ----

TEST_F(ModelBook, TheMainWindowOpensItUnlessTheOlderWindowIsChosen) {
    frmMain& main = WindowRegistry::instance<frmMain>();
    // With the older window chosen, the button opens no window of this kind.
    Settings().UseOldStatementWindow = true;
    click(&main, QStringLiteral("cTulosJaTase"));
    EXPECT_EQ(WindowRegistry::find<frmNewTulosJaTase>(), nullptr);
    Settings().UseOldStatementWindow = false;
    click(&main, QStringLiteral("cTulosJaTase"));
    frmNewTulosJaTase* w = WindowRegistry::find<frmNewTulosJaTase>();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tuloslaskelma ja tase"));
    // The menu command finds the open window and brings it forward instead of opening a second
    // one.
    control<QAction>(&main, QStringLiteral("mTulosJaTase"))->trigger();
    EXPECT_EQ(WindowRegistry::find<frmNewTulosJaTase>(), w) << "the open window comes forward";
    // The model checks and the chart listing by model are wired to their commands.
    for (const char* name : {"mTarkistaTilikartta", "mAvaaTarkistusikkuna", "mTulTililuettelo"}) {
        // The check and listing commands are enabled in the opened window.
        EXPECT_TRUE(control<QAction>(w, QString::fromLatin1(name))->isEnabled()) << name;
    }
}
