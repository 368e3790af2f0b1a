// The chart-of-accounts window, the add-account dialog and the chart-printing dialog, driven
// through their controls offscreen with scripted prompts.
#include "accounts/ui/frmLisaaTili.h"
#include "accounts/ui/frmTilikartta.h"
#include "accounts/ui/frmTilitNew.h"
#include "gui_helpers.h"
#include "mainwindow/frmMain.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "records/record.h"
#include "shell/settings.h"
#include "test_book.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTreeWidget>
#include <functional>

using namespace kontava;
using kontava::test::Book;
using kontava::test::click;
using kontava::test::control;
using kontava::test::type;

namespace {

// Tests compare prompts.texts() with this text exactly, so a change of wording breaks every test
// that uses it. Poista shows it alone, with no confirmation question before it, when the account
// has entries in either period.
const QString kHasEntries =
    QStringLiteral("Tilillä on vientejä kuluvalla tai edellisellä tilikaudella eikä sitä voida poistaa.");
// Each Poista click that gets past the entry check asks this once, even when no account is shown.
// The number of times it appears in prompts.texts() therefore equals the number of such clicks.
const QString kConfirmDelete = QStringLiteral("Haluatko varmasti poistaa valitun tilin?");

// Each test gets its own Book, ScriptedPrompts and RecordingSystemServices as members. The prompts
// record the texts shown and take scripted answers, and the system records beeps and program
// endings. window stays null until open() sets it, or a test takes it from the registry.
class ChartWindow : public ::testing::Test {
protected:
    // Google Test calls TearDown before the fixture's members are destroyed. Closing every
    // registered window and then running the event loop once lets the close handling, including
    // the save on close, run while book and prompts still exist.
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    // The pointer is kept so that the control helpers below can find the window's controls.
    // Waiting for exposure keeps visibility checks and mouse clicks from running before the window
    // is on screen. Tests call this again after Sulje to get a fresh window, and that reopening
    // also runs the tree build.
    frmTilitNew& open() {
        frmTilitNew& w = frmTilitNew::Open();
        window = &w;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    // Each helper looks the control up by object name on every call rather than caching it. That
    // way they still work after window has been replaced by a reopened one.
    QTreeWidget* tree() const { return control<QTreeWidget>(window, QStringLiteral("tvTilit")); }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(window, QString::fromLatin1(name)); }
    QString label(const char* name) const {
        return control<QLabel>(window, QString::fromLatin1(name))->text();
    }

    // Reads column 0 of the top-level items in tree order. These are the group headers, which
    // include the surrounding spaces (" 1000 ") and the final "Muut".
    QStringList topLevelTexts() const {
        QStringList texts;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            texts << tree()->topLevelItem(i)->text(0);
        }
        return texts;
    }
    // The texts of a group's account nodes, by the group's key ("1000PN", "MuutPN").
    QStringList group(const char* key) const {
        // EXPECT rather than ASSERT is used because an ASSERT cannot be used in a function that
        // returns a value. A missing group records a failure and yields an empty list, and the
        // node && in the loop keeps a null node from being dereferenced.
        QStringList texts;
        QTreeWidgetItem* node = window->FindNode(QString::fromLatin1(key));
        EXPECT_TRUE(node) << key;
        for (int i = 0; node && i < node->childCount(); ++i) {
            texts << node->child(i)->text(0);
        }
        return texts;
    }
    void clickNode(qint32 id) {
        // Account nodes are keyed by the account id followed by "ID", while group nodes use keys
        // such as "1000PN". The ASSERT only leaves this helper, so the calling test goes on after
        // a missing node.
        QTreeWidgetItem* node = window->FindNode(QString::number(id) + QStringLiteral("ID"));
        ASSERT_TRUE(node) << id;
        // Scrolling first brings the node into view, so that visualItemRect gives a point inside
        // the viewport. A real mouse click then runs the window's own click handling, which
        // includes saving the account shown before another one is chosen.
        tree()->scrollToItem(node);
        tree()->setCurrentItem(node);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(node).center());
    }
    QString storedName(qint32 id) const {
        // Reads the name from the table rather than from the window, so the checks see what was
        // actually stored, not what the fields show.
        return book.scalar(QStringLiteral("SELECT tlNimi FROM tl WHERE tlID = ?"), {id}).toString();
    }

    Book book;
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    frmTilitNew* window = nullptr;
};

TEST_F(ChartWindow, TheTreeGroupsByThousandsAndPutsEveryOtherNumberUnderMuut) {
    // The accounts are added out of number order, so the expectations below also check that each
    // group lists its accounts in ascending number order.
    book.addAccount(2500, QStringLiteral("Saamiset"));
    book.addAccount(11000, QStringLiteral("Iso"));
    book.addAccount(999, QStringLiteral("Pieni"));
    book.addAccount(1000, QStringLiteral("Kassa"));
    book.addAccount(9999, QStringLiteral("Viimeinen"));
    book.addAccount(10000, QStringLiteral("Kymppitonni"));
    book.addAccount(-5, QStringLiteral("Apu"));
    book.addAccount(12000, QStringLiteral("Vielä isompi"));
    open();
    // The headers 3000 to 8000 appear even though no account falls in them, so every thousand from
    // 1000 to 9000 has a group. Numbers below 1000, negative numbers, and numbers from 10000 up
    // all go under "Muut": -5, 999, 10000, 11000 and 12000 land there.
    EXPECT_EQ(topLevelTexts(), (QStringList{" 1000 ", " 2000 ", " 3000 ", " 4000 ", " 5000 ", " 6000 ",
                                            " 7000 ", " 8000 ", " 9000 ", "Muut"}));
    EXPECT_EQ(group("1000PN"), QStringList{"1000 Kassa"});
    EXPECT_EQ(group("2000PN"), QStringList{"2500 Saamiset"});
    EXPECT_EQ(group("9000PN"), QStringList{"9999 Viimeinen"});
    // Regression: an account from 11000 up stopped the build and hid every account after it.
    EXPECT_EQ(group("MuutPN"),
              (QStringList{"-5 Apu", "999 Pieni", "10000 Kymppitonni", "11000 Iso", "12000 Vielä isompi"}));
    // Building the tree must not show any prompt. The joined texts are printed only to make a
    // failure readable.
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
        EXPECT_FALSE(tree()->topLevelItem(i)->isExpanded());
    }
    // Right after loading, no account is current, so the edit fields and the opening-entries frame
    // stay hidden until a node is chosen.
    EXPECT_FALSE(edit("tTilinumero")->isVisible()) << "no account is shown after the load";
    EXPECT_FALSE(control<QWidget>(window, QStringLiteral("frameAvausviennit"))->isVisible());
}

// The build deletes the accounts at the head of the chart whose name is missing or blank, up to
// the first one named otherwise; a blank account further on stays. An account with entries is
// never deleted this way, and it ends the removal.
TEST_F(ChartWindow, BuildingTheTreeRemovesLeadingBlankAccountsWithoutEntries) {
    // The chart starts with two number-0 accounts, one named " " and one with no name. Both are
    // removed at load, and Pankki ends the removal. That takes the count from 4 to 2 and leaves
    // the blank 3000 account, shown as "3000  " (number, space, then the name " ").
    book.addAccount(0, QStringLiteral(" "));
    book.addAccount(0, std::nullopt);
    const qint32 pankki = book.addAccount(2000, QStringLiteral("Pankki"));
    const qint32 later = book.addAccount(3000, QStringLiteral(" "));
    open();
    EXPECT_EQ(book.count(QStringLiteral("tl")), 2);
    EXPECT_TRUE(window->FindNode(QString::number(pankki) + QStringLiteral("ID")));
    EXPECT_EQ(group("3000PN"), QStringList{"3000  "});
    // Both number-0 accounts are gone, so "Muut" is empty.
    EXPECT_EQ(group("MuutPN"), QStringList{});

    // Zero amounts count too: deleting the account would leave them without one.
    for (const bool previous : {false, true}) {
        SCOPED_TRACE(previous ? "previous period" : "current period");
        const qint32 used = book.addAccount(-1, QStringLiteral(" "));
        if (previous) {
            book.addPreviousEntry(used, QStringLiteral("K"), QStringLiteral("0"), false);
        } else {
            book.addEntry(book.addVoucher(1, QDate(2012, 2, 2)), used, QStringLiteral("D"),
                          QStringLiteral("0"));
        }
        const qint32 after = book.addAccount(0, QStringLiteral(" "));
        click(window, QStringLiteral("cSelaa"));
        EXPECT_TRUE(window->FindNode(QString::number(used) + QStringLiteral("ID")));
        EXPECT_TRUE(window->FindNode(QString::number(after) + QStringLiteral("ID")));
        EXPECT_EQ(book.count(QStringLiteral("tl")), 4);
        // The pass's two accounts are deleted, so that the next pass starts again from the two
        // accounts kept at load.
        book.database().Execute(QStringLiteral("DELETE FROM tl WHERE tlID IN (?, ?)"), {used, after});
    }
    // Avaa kaikki also runs the build, as a later test shows when it removes a new account. Here
    // the blank 3000 account must still survive it, since it comes after Pankki.
    click(window, QStringLiteral("cAvaaKaikki"));
    EXPECT_TRUE(tree()->topLevelItem(0)->isExpanded()) << "Avaa kaikki expands every group";
    EXPECT_TRUE(window->FindNode(QString::number(later) + QStringLiteral("ID")));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(ChartWindow, ANewAccountJoinsTheTreeWhenItsNumberHasFourDigits) {
    // Uusi writes a row at once, numbered 0 and named " ". The number field shows "0" fully
    // selected, so the first digit typed replaces it.
    open();
    click(window, QStringLiteral("cUusi"));
    ASSERT_EQ(book.count(QStringLiteral("tl")), 1) << "a new account is stored at once";
    const qint32 id = window->curTili->id();
    EXPECT_EQ(storedName(id), QStringLiteral(" "));
    EXPECT_TRUE(edit("tTilinumero")->isVisible());
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("0"));
    EXPECT_EQ(edit("tTilinumero")->selectedText(), QStringLiteral("0"));

    const QString key = QString::number(id) + QStringLiteral("ID");
    QLineEdit* number = edit("tTilinumero");
    // Without selectAll, the first key would append to the "0" instead of replacing it.
    number->selectAll();
    // After 1, 12 and 123 the account has no node yet. Only the fourth character puts it in the
    // tree, under the group of its thousands: 1234 lands in 1000PN, which stays collapsed.
    for (const char* digit : {"1", "2", "3"}) {
        QTest::keyClicks(number, QString::fromLatin1(digit));
        EXPECT_FALSE(window->FindNode(key)) << number->text().toStdString();
    }
    QTest::keyClicks(number, QStringLiteral("4"));
    EXPECT_EQ(group("1000PN"), QStringList{"1234 "});
    EXPECT_FALSE(window->FindNode(QStringLiteral("1000PN"))->isExpanded());

    // While the account is under edit, its node text follows the name field on each key: first
    // "1234 Ka", then "1234 Kassa".
    QLineEdit* name = edit("tNimi");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Ka"));
    EXPECT_EQ(group("1000PN"), QStringList{"1234 Ka"});
    QTest::keyClicks(name, QStringLiteral("ssa"));
    EXPECT_EQ(group("1000PN"), QStringList{"1234 Kassa"});

    // The description that was never touched is stored as the single space that Uusi gave it.
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(book.rows(QStringLiteral("SELECT tlNumero, tlNimi, tlKuvaus FROM tl")),
              (std::vector<QStringList>{{"1234", "Kassa", " "}}));
}

TEST_F(ChartWindow, ANumberChangeMovesTheNodeToItsGroupOnceItHasFourCharacters) {
    // Changing 1500 to 2500 removes the node from 1000PN and appends it to the end of 2000PN,
    // after Saamiset, without sorting. The target group is expanded, unlike the case where a
    // brand-new account appears in a group.
    const qint32 id = book.addAccount(1500, QStringLiteral("Koneet"));
    book.addAccount(2000, QStringLiteral("Saamiset"));
    open();
    clickNode(id);
    type(edit("tTilinumero"), QStringLiteral("2500"));
    EXPECT_EQ(group("1000PN"), QStringList{});
    EXPECT_EQ(group("2000PN"), (QStringList{"2000 Saamiset", "2500 Koneet"})) << "added as the group's last";
    EXPECT_TRUE(window->FindNode(QStringLiteral("2000PN"))->isExpanded());

    // With only three characters, the node stays where it last was. The minus in "-150" is not
    // accepted into the field, so the text and the number are 150.
    type(edit("tTilinumero"), QStringLiteral("150"));
    EXPECT_EQ(group("2000PN"), (QStringList{"2000 Saamiset", "2500 Koneet"}))
        << "three digits: left as it was";
    type(edit("tTilinumero"), QStringLiteral("-150"));
    EXPECT_EQ(group("2000PN"), (QStringList{"2000 Saamiset", "2500 Koneet"}))
        << "a minus is not kept, so the number is 150";
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("150"));

    // Tallenna stores 150, and Selaa rebuilds the tree. In the rebuilt tree the account sits under
    // "Muut", because 150 is below 1000, and it stays the account shown.
    click(window, QStringLiteral("cTallenna"));
    click(window, QStringLiteral("cSelaa"));
    EXPECT_EQ(group("MuutPN"), QStringList{"150 Koneet"}) << "a rebuilt tree has it in its group";
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("150")) << "Selaa keeps the account shown";
}

TEST_F(ChartWindow, TheNumberFieldKeepsDigitsOnly) {
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    open();
    clickNode(id);
    // The letter is dropped from "12a", so the field keeps "12" and Numero() reads 12.
    type(edit("tTilinumero"), QStringLiteral("12a"));
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("12"));
    EXPECT_EQ(window->curTili->Numero(), 12);
    // A whole value keeps its text: "the text's value as a Double equals its value converted to a
    // 32-bit integer".
    type(edit("tTilinumero"), QStringLiteral("12,0"));
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("12,0"));
    EXPECT_EQ(window->curTili->Numero(), 12);
    type(edit("tTilinumero"), QStringLiteral("12,5"));
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("12,"));
    EXPECT_EQ(window->curTili->Numero(), 12);
    // An empty field reads as number 0.
    edit("tTilinumero")->clear();
    EXPECT_EQ(window->curTili->Numero(), 0);
}

TEST_F(ChartWindow, ANumberPastThirtyTwoBitsIsRefusedAtTheField) {
    // Regression: such a number was taken until the save failed on it.
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    open();
    clickNode(id);
    type(edit("tTilinumero"), QStringLiteral("2147483648"));
    ASSERT_EQ(prompts.messages(MessageIcon::Information).size(), 1);
    EXPECT_TRUE(prompts.messages(MessageIcon::Information)
                    .front()
                    .startsWith(QStringLiteral("Tilinumero on liian suuri.")));
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("214748364"));
    EXPECT_EQ(system.beeps, 1);

    // setText bypasses typing, but the field still cuts the text back. Of the eleven nines, nine
    // remain, because ten nines would already pass the limit. A second message is added, and the
    // nine-digit value then saves.
    edit("tTilinumero")->setText(QStringLiteral("99999999999"));
    EXPECT_EQ(prompts.messages(MessageIcon::Information).size(), 2);
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("999999999"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT tlNumero FROM tl")).toLong(), 999999999);

    // 2147483647 is exactly the largest value, so no further message appears and Numero() takes it
    // whole.
    type(edit("tTilinumero"), QStringLiteral("2147483647"));
    EXPECT_EQ(prompts.messages(MessageIcon::Information).size(), 2) << "the largest number passes";
    EXPECT_EQ(window->curTili->Numero(), 2147483647);
}

TEST_F(ChartWindow, AnAccountWithEntriesIsNotDeleted) {
    // A 0,01 entry in the current period keeps one account, and an entry of 5 in the previous
    // period keeps the other. For each account, Poista must show only kHasEntries and leave the
    // node in place.
    const qint32 current = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 previous = book.addAccount(1910, QStringLiteral("Pankki"));
    const qint32 v = book.addVoucher(1, QDate(2012, 2, 2), QStringLiteral("Myynti"));
    book.addEntry(v, current, QStringLiteral("K"), QStringLiteral("0.01"));
    book.addPreviousEntry(previous, QStringLiteral("D"), QStringLiteral("5"), false);
    open();
    for (const qint32 id : {current, previous}) {
        // The prompt record is cleared for each account, so each pass checks exactly one message.
        prompts.clearShown();
        clickNode(id);
        click(window, QStringLiteral("cPoista"));
        EXPECT_EQ(prompts.texts(), QStringList{kHasEntries});
        EXPECT_TRUE(window->FindNode(QString::number(id) + QStringLiteral("ID")));
    }
    EXPECT_EQ(book.count(QStringLiteral("tl")), 2);
}

TEST_F(ChartWindow, AnAccountWithoutEntriesIsDeletedAfterTheQuestion) {
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 v = book.addVoucher(1, QDate(2012, 2, 2), QStringLiteral("Nolla"));
    // Unlike the tree build, which keeps an account that has a zero amount, Poista ignores a zero
    // entry and offers to delete the account.
    book.addEntry(v, id, QStringLiteral("D"), QStringLiteral("0")); // a zero entry does not keep it
    open();
    clickNode(id);

    // With the answer No, the account stays. With Yes on the second click it is deleted, so both
    // questions appear in the record.
    prompts.answerNo();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(book.count(QStringLiteral("tl")), 1);

    prompts.answerYes();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts(), (QStringList{kConfirmDelete, kConfirmDelete}));
    EXPECT_EQ(book.count(QStringLiteral("tl")), 0);
    EXPECT_FALSE(window->FindNode(QString::number(id) + QStringLiteral("ID")));
    // After the delete, the fields stay visible and are reset: the number reads 0, the name is
    // empty, and the current debit label reads 0,00 €. The formatted amount uses a non-breaking
    // space before the euro sign.
    EXPECT_TRUE(edit("tTilinumero")->isVisible()) << "the emptied record is shown";
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("0"));
    EXPECT_EQ(edit("tNimi")->text(), QString());
    EXPECT_EQ(label("lblKuluvaDebet"), QStringLiteral("0,00\u00a0€"));

    // What is typed there becomes a new account when saved.
    type(edit("tNimi"), QStringLiteral("Uusi"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(book.rows(QStringLiteral("SELECT tlNumero, tlNimi FROM tl")),
              (std::vector<QStringList>{{"0", "Uusi"}}));
}

TEST_F(ChartWindow, DeletingWithNoAccountShownDeletesNothing) {
    // With no account shown, Poista still asks and gets Yes, but it deletes nothing and the hidden
    // number field stays hidden.
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    open();
    prompts.answerYes();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts(), QStringList{kConfirmDelete});
    EXPECT_EQ(book.count(QStringLiteral("tl")), 1);
    EXPECT_TRUE(window->FindNode(QString::number(id) + QStringLiteral("ID")));
    EXPECT_FALSE(edit("tTilinumero")->isVisible());

    // Entries without an account count as the entries of "no account".
    const qint32 v = book.addVoucher(1, QDate(2012, 2, 2), QStringLiteral("Tilitön"));
    // An entry with account id 0 makes Poista show kHasEntries even though no account is shown.
    // The shown "no account" is checked for entries like any other.
    book.addEntry(v, 0, QStringLiteral("D"), QStringLiteral("5"));
    prompts.clearShown();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts(), QStringList{kHasEntries});
}

TEST_F(ChartWindow, UndoPutsTheSavedNameBackInTheFieldAndTheTree) {
    // After the rename, Peru puts back the stored name, both in the field and in the node text.
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    open();
    clickNode(id);
    type(edit("tNimi"), QStringLiteral("Käteinen"));
    EXPECT_EQ(group("1000PN"), QStringList{"1000 Käteinen"});
    click(window, QStringLiteral("cPeru"));
    EXPECT_EQ(edit("tNimi")->text(), QStringLiteral("Kassa"));
    EXPECT_EQ(group("1000PN"), QStringList{"1000 Kassa"});
}

TEST_F(ChartWindow, TheAccountShownCarriesItsOpeningEntriesOfBothPeriods) {
    // The description is set straight in the table, so that loading it into tKuvaus can be
    // checked.
    const qint32 id = book.addAccount(1910, QStringLiteral("Pankki"));
    book.database().Execute(QStringLiteral("UPDATE tl SET tlKuvaus = 'Päätili'"));
    const qint32 v = book.addVoucher(0, QDate(2012, 1, 1), QStringLiteral("Tilinavausviennit"));
    // The current period's opening debit of 1234,5 shows as "1 234,50 €", with non-breaking spaces
    // for thousands grouping and before the euro sign. The previous period's credit of 20 shows in
    // lblEdellinenKredit, and both other labels read 0,00 €.
    book.addEntry(v, id, QStringLiteral("D"), QStringLiteral("1234.5"), {.opening = true});
    book.addPreviousEntry(id, QStringLiteral("K"), QStringLiteral("20"), true);
    open();
    clickNode(id);
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("1910"));
    EXPECT_EQ(edit("tNimi")->text(), QStringLiteral("Pankki"));
    EXPECT_EQ(control<QPlainTextEdit>(window, QStringLiteral("tKuvaus"))->toPlainText(),
              QStringLiteral("Päätili"));
    EXPECT_EQ(label("lblKuluvaDebet"), QStringLiteral("1\u00a0234,50\u00a0€"));
    EXPECT_EQ(label("lblKuluvaKredit"), QStringLiteral("0,00\u00a0€"));
    EXPECT_EQ(label("lblEdellinenDebet"), QStringLiteral("0,00\u00a0€"));
    EXPECT_EQ(label("lblEdellinenKredit"), QStringLiteral("20,00\u00a0€"));
    EXPECT_FALSE(window->curTili->IsChanged()) << "showing an account changes nothing";
}

TEST_F(ChartWindow, TheStepButtonsMoveByNumberAndBeepAtTheEnds) {
    // In number order, the accounts are Nolla (0), Kassa (1000) and Pankki (1910). Ensimmäinen
    // lands on Kassa, not on Nolla, yet Edellinen from Kassa does reach Nolla.
    book.addAccount(1910, QStringLiteral("Pankki"));
    book.addAccount(1000, QStringLiteral("Kassa"));
    book.addAccount(0, QStringLiteral("Nolla"));
    open();
    const auto shown = [this] { return edit("tNimi")->text(); };
    click(window, QStringLiteral("cSeuraava"));
    // Each step past either end beeps through the recorded system services instead of moving. So
    // does Seuraava while nothing is shown.
    EXPECT_EQ(system.beeps, 1) << "nothing shown: nothing next";
    click(window, QStringLiteral("cEnsimmäinen"));
    EXPECT_EQ(shown(), QStringLiteral("Kassa"));
    click(window, QStringLiteral("cSeuraava"));
    EXPECT_EQ(shown(), QStringLiteral("Pankki"));
    click(window, QStringLiteral("cSeuraava"));
    EXPECT_EQ(system.beeps, 2);
    EXPECT_EQ(shown(), QStringLiteral("Pankki"));
    click(window, QStringLiteral("cEdellinen"));
    click(window, QStringLiteral("cEdellinen"));
    EXPECT_EQ(shown(), QStringLiteral("Nolla")) << "previous reaches numbers of 0 and below";
    click(window, QStringLiteral("cViimeinen"));
    EXPECT_EQ(shown(), QStringLiteral("Pankki"));
    control<QAction>(window, QStringLiteral("mEnsimmäinen"))->trigger();
    EXPECT_EQ(shown(), QStringLiteral("Kassa"));
    // Sound is turned off before the last steps. The first Edellinen moves from Kassa to Nolla,
    // and the second meets the start and still beeps, bringing the count to 3.
    Settings().SoundEnabled = false;
    click(window, QStringLiteral("cEdellinen"));
    click(window, QStringLiteral("cEdellinen"));
    EXPECT_EQ(system.beeps, 3) << "the end of the chart beeps whatever the sound setting";
}

TEST_F(ChartWindow, EditsAreSavedWhenAnotherAccountIsChosenOrTheWindowCloses) {
    // Leaving an account saves it in each of three ways: choosing another node, choosing the same
    // node again, and closing with Sulje. The last also empties the window registry.
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 pankki = book.addAccount(1910, QStringLiteral("Pankki"));
    open();
    clickNode(kassa);
    type(edit("tNimi"), QStringLiteral("Käteinen"));
    clickNode(pankki);
    EXPECT_EQ(storedName(kassa), QStringLiteral("Käteinen"));
    clickNode(kassa);
    type(edit("tNimi"), QStringLiteral("Kassa 2"));
    clickNode(kassa); // the same account again: it shows what was just stored
    EXPECT_EQ(edit("tNimi")->text(), QStringLiteral("Kassa 2"));
    EXPECT_EQ(storedName(kassa), QStringLiteral("Kassa 2"));
    clickNode(pankki);
    type(edit("tNimi"), QStringLiteral("Pankkitili"));
    click(window, QStringLiteral("cSulje"));
    // Runs the close that Sulje started, so the save on close has happened before the stored name
    // is read.
    QApplication::processEvents();
    EXPECT_EQ(storedName(pankki), QStringLiteral("Pankkitili"));
    EXPECT_EQ(WindowRegistry::count(), 0);
}

// Fault: the window stored a number that another account already had, which the add-account
// dialog refuses; it is refused here with the dialog's message, whichever way the account is left.
TEST_F(ChartWindow, ANumberThatAnotherAccountHasIsRefused) {
    // Pankki's number is changed to the 1000 that Kassa already has. It is then left in five ways,
    // one after another, each of which must refuse with the same message.
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 pankki = book.addAccount(1910, QStringLiteral("Pankki"));
    open();
    clickNode(pankki);
    type(edit("tTilinumero"), QStringLiteral("1000"));
    // Putting each way of leaving in one array runs the same four checks after each. These checks
    // are: one message, Pankki still shown, focus back in the number field, and the window still
    // open.
    const std::function<void()> leaving[] = {
        [&] { click(window, QStringLiteral("cTallenna")); }, [&] { clickNode(kassa); },
        [&] { click(window, QStringLiteral("cSeuraava")); }, [&] { click(window, QStringLiteral("cUusi")); },
        [&] { click(window, QStringLiteral("cSulje")); },
    };
    for (const auto& leave : leaving) {
        prompts.clearShown();
        leave();
        // Lets a queued close or node change run before the checks, so that isVisible reflects a
        // refused Sulje.
        QApplication::processEvents();
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tilinumerolla 1000 löytyy jo tili.")});
        EXPECT_EQ(window->curTili->id(), pankki);
        EXPECT_EQ(QApplication::focusWidget(), edit("tTilinumero"));
        EXPECT_TRUE(window->isVisible());
    }
    // The duplicate never reached the table, so exactly one row has number 1000 and no row was
    // added by Uusi.
    EXPECT_EQ(book.count(QStringLiteral("tl"), QStringLiteral("tlNumero = 1000")), 1);
    EXPECT_EQ(book.count(QStringLiteral("tl")), 2);

    // Once the number is free, the same Tallenna saves it.
    type(edit("tTilinumero"), QStringLiteral("1920"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("tl"), QStringLiteral("tlNumero = 1920")), 1);
}

// Fault: in a book that already held two accounts numbered 1000, a change of one's name could not
// be saved ("Tilinumerolla 1000 löytyy jo tili."), "Peru" did not release the account, and a second
// new account given only a name was refused as "Tilinumerolla 0 …". Only a number typed anew that
// another account has is refused.
TEST_F(ChartWindow, AStoredNumberThatAnotherAccountSharesDoesNotHoldTheAccount) {
    // Two accounts already share 1000. Renaming Kassa must save without any number check getting
    // in the way.
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 toinen = book.addAccount(1000, QStringLiteral("Toinen kassa"));
    const qint32 pankki = book.addAccount(1910, QStringLiteral("Pankki"));
    open();
    clickNode(kassa);
    type(edit("tNimi"), QStringLiteral("Käteinen"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(storedName(kassa), QStringLiteral("Käteinen"));
    clickNode(toinen);
    type(edit("tNimi"), QStringLiteral("Käsikassa"));
    // Typing 1001 and then 1000 brings Toinen kassa back to its stored number. That counts as
    // unchanged, so leaving saves the new name with no prompt.
    type(edit("tTilinumero"), QStringLiteral("1001"));
    type(edit("tTilinumero"), QStringLiteral("1000")); // back to its own number
    clickNode(pankki);
    EXPECT_EQ(storedName(toinen), QStringLiteral("Käsikassa"));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();

    // The shared number typed into a third account is refused; "Peru" releases it.
    type(edit("tNimi"), QStringLiteral("Pankkitili"));
    type(edit("tTilinumero"), QStringLiteral("1000"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tilinumerolla 1000 löytyy jo tili.")});
    prompts.clearShown();
    // After Peru, both fields show the stored 1910 and Pankki. The number is no longer a typed
    // change, so Edellinen leaves without a prompt and the row stays as stored.
    click(window, QStringLiteral("cPeru"));
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("1910"));
    EXPECT_EQ(edit("tNimi")->text(), QStringLiteral("Pankki"));
    click(window, QStringLiteral("cEdellinen"));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_NE(window->curTili->id(), pankki) << "the account may be left";
    EXPECT_EQ(book.rows(QStringLiteral("SELECT tlNumero, tlNimi FROM tl WHERE tlID = %1").arg(pankki)),
              (std::vector<QStringList>{{"1910", "Pankki"}}));

    // Two new accounts given only a name: both keep the number 0 they were made with.
    click(window, QStringLiteral("cUusi"));
    type(edit("tNimi"), QStringLiteral("Apu 1"));
    click(window, QStringLiteral("cUusi"));
    type(edit("tNimi"), QStringLiteral("Apu 2"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(book.rows(QStringLiteral("SELECT tlNimi FROM tl WHERE tlNumero = 0 ORDER BY tlID")),
              (std::vector<QStringList>{{"Apu 1"}, {"Apu 2"}}));
}

// Fault: a number that another account has, typed into the account shown, kept the main window's
// "Sulje" from ending the program. It asks now, as the voucher windows do; "Ei" keeps the program
// and the typing, "Kyllä" ends the program without storing the refused edits.
TEST_F(ChartWindow, TheMainWindowsSuljeAsksBeforeARefusedNumberIsLost) {
    const QString refused = QStringLiteral("Tilinumerolla 1000 löytyy jo tili.");
    const QString question = QStringLiteral(
        "Muutoksia ei voitu tallentaa.\n\nSuljetaanko silti? Tallentamattomat muutokset menetetään.");
    // The main window tells failed release-saves its own way; the other tests here do not have it.
    const auto reporter = qScopeGuard([] { SetRecordErrorReporter({}); });
    book.addAccount(1000, QStringLiteral("Kassa"));
    book.addAccount(1000, QStringLiteral("Toinen kassa"));
    const qint32 pankki = book.addAccount(1910, QStringLiteral("Pankki"));
    // The main window comes from the registry, and its cTilit button opens the chart window, which
    // is found through the registry rather than through open().
    frmMain& main = WindowRegistry::instance<frmMain>();
    main.show();
    click(&main, QStringLiteral("cTilit"));
    window = WindowRegistry::find<frmTilitNew>();
    ASSERT_NE(window, nullptr);
    clickNode(pankki);
    type(edit("tNimi"), QStringLiteral("Pankkitili"));
    type(edit("tTilinumero"), QStringLiteral("1000"));

    // With No, the prompt record holds the refused-number message and then the question, no
    // program ending is recorded, and the typed 1000 stays in the field.
    prompts.answerNo();
    click(&main, QStringLiteral("cSulje"));
    EXPECT_EQ(prompts.texts(), (QStringList{refused, question}));
    EXPECT_TRUE(system.endings.isEmpty()) << "\"Ei\": the program goes on";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("1000"));

    prompts.clearShown();
    prompts.answerYes();
    control<QAction>(&main, QStringLiteral("mSulje"))->trigger();
    EXPECT_EQ(prompts.texts(), (QStringList{refused, question}));
    // Yes through mSulje records one program ending with code 0.
    EXPECT_EQ(system.endings, QList<int>{0});
    // Dispatches the pending deferred deletions, so the closed chart window is destroyed before
    // the registry is asked for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::find<frmTilitNew>(), nullptr);
    // The refused edits, both the name and the number, never reached the row.
    EXPECT_EQ(book.rows(QStringLiteral("SELECT tlNumero, tlNimi FROM tl WHERE tlID = %1").arg(pankki)),
              (std::vector<QStringList>{{"1910", "Pankki"}}));
}

// Fault: clearing the name of account 1000, which a statement model row lists, then "Selaa",
// deleted the account; one made again under the number got another key, and its entries fell out
// of the balance sheet. An account that the book refers to ends the removal as a named one does,
// and an untouched "Uusi" account before it still goes.
TEST_F(ChartWindow, TheBuildKeepsABlankNamedAccountThatTheBookRefersTo) {
    // Each case makes Kassa referred to from a different place: an account list in a model row,
    // the account of a model row, a template row, or one of two settings. Every case must keep the
    // blanked Kassa through the build.
    const qint32 model = book.addModel(QStringLiteral("Tase"), 2);
    const struct {
        const char* name;
        std::function<void(qint32)> refer;
    } cases[] = {
        {"a model row's account list",
         [&](qint32 id) {
             Book::Row row;
             // The list is padded with spaces and ends in a comma, so the id has to be recognised
             // inside such a list.
             row.accounts = QStringLiteral(" 7, %1 ,").arg(id);
             book.addRow(model, QStringLiteral("Rahat"), row);
         }},
        {"a model row's account",
         [&](qint32 id) {
             Book::Row row;
             row.tlId = id;
             book.addRow(model, QStringLiteral("Tulos"), row);
         }},
        {"a template row",
         [&](qint32 id) {
             book.database().Execute(
                 QStringLiteral(
                     "INSERT INTO vipPohjat (viptpID, viptlID, vipTyyppi, vipArvo) VALUES (1, ?, 'D', 0)"),
                 {id});
         }},
        {"LaskettavaTili",
         [&](qint32 id) { book.setSetting(QStringLiteral("LaskettavaTili"), QString::number(id)); }},
        {"VoittoTaseella",
         [&](qint32 id) { book.setSetting(QStringLiteral("VoittoTaseella"), QString::number(id)); }},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds Kassa and a blank account 2000 after it, blanks Kassa's name and saves
        // it, then makes a "Uusi" account numbered 0, which sorts ahead of Kassa.
        const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
        const qint32 later = book.addAccount(2000, QStringLiteral(" "));
        c.refer(kassa);
        click(window, QStringLiteral("cSelaa"));
        clickNode(kassa);
        edit("tNimi")->setFocus(Qt::TabFocusReason);
        edit("tNimi")->clear();
        click(window, QStringLiteral("cTallenna"));
        click(window, QStringLiteral("cUusi"));
        const qint32 made = window->curTili->id();

        // The build removes the untouched new account at the head of the chart. It stops at Kassa,
        // which is referred to even though its name is " ", so the blank 2000 account after it
        // stays too.
        click(window, QStringLiteral("cSelaa"));
        EXPECT_EQ(book.count(QStringLiteral("tl"), QStringLiteral("tlID = %1").arg(made)), 0)
            << "an untouched new account still goes";
        ASSERT_EQ(book.count(QStringLiteral("tl"), QStringLiteral("tlID = %1").arg(kassa)), 1)
            << "the account that the book refers to stays";
        EXPECT_EQ(storedName(kassa), QStringLiteral(" "));
        EXPECT_EQ(group("1000PN"), QStringList{"1000  "});
        EXPECT_TRUE(window->FindNode(QString::number(later) + QStringLiteral("ID")))
            << "the removal ends at it";
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();

        // The accounts, model rows and template rows are deleted, and both settings are set back
        // to "0", so that the next case starts with nothing referring to any account.
        for (const char* sql : {"DELETE FROM tl", "DELETE FROM mr", "DELETE FROM vipPohjat"}) {
            book.database().Execute(QString::fromLatin1(sql));
        }
        book.setSetting(QStringLiteral("LaskettavaTili"), QStringLiteral("0"));
        book.setSetting(QStringLiteral("VoittoTaseella"), QStringLiteral("0"));
    }
}

// "Uusi" stores an account numbered 0 named " " at once; one never named stays until the tree is
// built again, which removes it. A name of its own keeps it.
TEST_F(ChartWindow, ANewAccountNeverNamedGoesAtTheNextBuild) {
    // Two Uusi accounts, both untouched, are still in the table after choosing Kassa (3 rows).
    // Selaa removes them (1 row).
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    open();
    click(window, QStringLiteral("cUusi"));
    click(window, QStringLiteral("cUusi"));
    clickNode(kassa);
    EXPECT_EQ(book.count(QStringLiteral("tl")), 3);
    click(window, QStringLiteral("cSelaa"));
    EXPECT_EQ(book.count(QStringLiteral("tl")), 1);

    // The named new account is saved when the window closes. Reopening runs the build, which keeps
    // it, and another untouched Uusi account then makes 3 rows.
    click(window, QStringLiteral("cUusi"));
    type(edit("tNimi"), QStringLiteral("Nimi ilman numeroa"));
    click(window, QStringLiteral("cSulje"));
    QApplication::processEvents();
    open();
    click(window, QStringLiteral("cUusi"));
    click(window, QStringLiteral("cSulje"));
    QApplication::processEvents();
    EXPECT_EQ(book.count(QStringLiteral("tl")), 3);

    // The next open removes only the untouched account. The named number-0 account stays and is
    // listed under "Muut".
    open();
    EXPECT_EQ(book.count(QStringLiteral("tl")), 2) << "a name alone keeps the account";
    EXPECT_EQ(group("MuutPN"), QStringList{"0 Nimi ilman numeroa"});
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

// Fault: "Selaa" and "Avaa kaikki" deleted a new account's row while the number and name typed
// into it were still pending (the build removes the leading accounts named " "), every later save
// failed on the missing row, and the account was lost. Now a save writes it anew and its node
// follows, whether the typing came before the build or after it.
TEST_F(ChartWindow, ANewAccountRemovedByABuildIsWrittenAnewByTheNextSave) {
    // Two builds times six ways of saving times two typing orders give 24 cases. Each case uses a
    // fresh number from 2001 to 2024, all within group 2000PN.
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    const std::pair<const char*, std::function<void()>> builds[] = {
        {"Selaa", [&] { click(window, QStringLiteral("cSelaa")); }},
        {"Avaa kaikki", [&] { click(window, QStringLiteral("cAvaaKaikki")); }},
    };
    // The Sulje case sets window to null after the close, so that the next case opens a new window
    // and checks that need a window are skipped.
    const std::pair<const char*, std::function<void()>> saves[] = {
        {"Tallenna", [&] { click(window, QStringLiteral("cTallenna")); }},
        {"mTallenna", [&] { control<QAction>(window, QStringLiteral("mTallenna"))->trigger(); }},
        {"a click on another account", [&] { clickNode(kassa); }},
        {"Edel.", [&] { click(window, QStringLiteral("cEdellinen")); }},
        {"Uusi", [&] { click(window, QStringLiteral("cUusi")); }},
        {"Sulje",
         [&] {
             click(window, QStringLiteral("cSulje"));
             QApplication::processEvents();
             window = nullptr;
         }},
    };
    qint32 number = 2000;
    for (const auto& [buildName, build] : builds) {
        for (const auto& [saveName, save] : saves) {
            for (const bool typedFirst : {true, false}) {
                SCOPED_TRACE(std::string(buildName) + ", " + saveName +
                             (typedFirst ? ", typed before the build" : ", typed after the build"));
                ++number;
                const QString name = QStringLiteral("Tili %1").arg(number);
                const auto typeAccount = [&] {
                    type(edit("tTilinumero"), QString::number(number));
                    type(edit("tNimi"), name);
                };
                if (!window) {
                    open();
                }
                click(window, QStringLiteral("cUusi"));
                const qint32 made = window->curTili->id();
                if (typedFirst) {
                    typeAccount();
                }
                build();
                // Checks that the build really removed the new row. Without that, the case would
                // not test writing anew.
                ASSERT_EQ(book.count(QStringLiteral("tl"), QStringLiteral("tlID = %1").arg(made)), 0);
                if (!typedFirst) {
                    typeAccount();
                }
                save();

                // Rows numbered 0 are left out because the Uusi way of saving makes another new
                // account. Exactly one other row must hold the typed number and name.
                EXPECT_EQ(book.rows(QStringLiteral("SELECT tlNumero, tlNimi FROM tl WHERE tlID <> %1 "
                                                   "AND tlNumero <> 0")
                                        .arg(kassa)),
                          (std::vector<QStringList>{{QString::number(number), name}}));
                const qint32 stored =
                    book.scalar(QStringLiteral("SELECT tlID FROM tl WHERE tlNumero = ?"), {number}).toLong();
                if (window) {
                    // The node under the deleted id is gone, and the node for the newly written id
                    // carries "number name" under 2000PN.
                    EXPECT_FALSE(window->FindNode(QString::number(made) + QStringLiteral("ID")));
                    QTreeWidgetItem* node = window->FindNode(QString::number(stored) + QStringLiteral("ID"));
                    ASSERT_TRUE(node);
                    EXPECT_EQ(node->text(0), QStringLiteral("%1 %2").arg(number).arg(name));
                    EXPECT_EQ(frmTilitNew::NodeKey(node->parent()), QStringLiteral("2000PN"));
                }
                EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
                // Every row but Kassa is deleted, so the number-0 accounts made by Uusi do not
                // lead the next case's chart.
                book.database().Execute(QStringLiteral("DELETE FROM tl WHERE tlID <> ?"), {kassa});
            }
        }
    }
}

// The account written anew is the one shown: a click on its node, which the number typed after the
// build made under the key that was deleted, shows it with what was typed. An untouched "Uusi"
// account is still removed by the build, and no save brings it back.
TEST_F(ChartWindow, TheNodeOfAnAccountWrittenAnewShowsItAndAnUntouchedNewAccountStaysRemoved) {
    // Selaa removes the new row. The number and name are then typed, and the click on the node
    // keyed by the old id saves the account anew under a new id and shows it.
    open();
    click(window, QStringLiteral("cUusi"));
    const qint32 made = window->curTili->id();
    click(window, QStringLiteral("cSelaa"));
    type(edit("tTilinumero"), QStringLiteral("1910"));
    type(edit("tNimi"), QStringLiteral("Pankki"));
    clickNode(made);
    const qint32 stored = window->curTili->id();
    EXPECT_NE(stored, made);
    // Exactly one row exists, under the new id. The current item's key follows that id, and the
    // node sits in 1000PN because 1910 is between 1000 and 1999.
    EXPECT_EQ(book.rows(QStringLiteral("SELECT tlID, tlNumero, tlNimi FROM tl")),
              (std::vector<QStringList>{{QString::number(stored), "1910", "Pankki"}}));
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("1910"));
    EXPECT_EQ(edit("tNimi")->text(), QStringLiteral("Pankki"));
    EXPECT_EQ(frmTilitNew::NodeKey(tree()->currentItem()), QString::number(stored) + QStringLiteral("ID"));
    EXPECT_EQ(group("1000PN"), QStringList{"1910 Pankki"});

    // A second Uusi account that is never typed into is removed by Avaa kaikki. Neither Tallenna
    // nor Sulje writes it back, so one row remains.
    click(window, QStringLiteral("cUusi"));
    click(window, QStringLiteral("cAvaaKaikki"));
    click(window, QStringLiteral("cTallenna"));
    click(window, QStringLiteral("cSulje"));
    QApplication::processEvents();
    EXPECT_EQ(book.count(QStringLiteral("tl")), 1);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(ChartWindow, PrintingSavesTheAccountAndPrintsTheList) {
    // CaptureReports collects the printed output, and dump() gives its text. The rename must be
    // stored and appear in the list as "1000 | Käteinen".
    const auto output = test::CaptureReports();
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    open();
    clickNode(id);
    type(edit("tNimi"), QStringLiteral("Käteinen"));
    test::printThrough([this] { click(window, QStringLiteral("cTulosta")); });
    EXPECT_EQ(storedName(id), QStringLiteral("Käteinen"));
    EXPECT_TRUE(output->dump().contains(QStringLiteral("1000 | Käteinen"))) << output->dump().toStdString();
    EXPECT_TRUE(output->dump().contains(QStringLiteral("Tililuettelo")));

    // Cancelled in the print options: nothing is printed.
    test::whileModal([this] { control<QAction>(window, QStringLiteral("mTulostaTilikartta"))->trigger(); },
                     [](QDialog& d) { d.reject(); });
    EXPECT_EQ(output->previews, 1);
}

// Whatever removed the row of the account shown, the save that printing runs first writes the
// account anew, and the list printed has it.
TEST_F(ChartWindow, PrintingWritesAnAccountWhoseRowIsGoneAnew) {
    // The table is emptied behind the window's back after the name is typed. The save that
    // printing runs first writes the account anew with no prompt, and the printed list and the
    // tree both show it.
    const auto output = test::CaptureReports();
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    open();
    clickNode(id);
    type(edit("tNimi"), QStringLiteral("Käteinen"));
    book.database().Execute(QStringLiteral("DELETE FROM tl"));
    test::printThrough([this] { click(window, QStringLiteral("cTulosta")); });
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(book.rows(QStringLiteral("SELECT tlNumero, tlNimi FROM tl")),
              (std::vector<QStringList>{{"1000", "Käteinen"}}));
    EXPECT_TRUE(output->dump().contains(QStringLiteral("1000 | Käteinen"))) << output->dump().toStdString();
    EXPECT_FALSE(window->FindNode(QString::number(id) + QStringLiteral("ID")));
    EXPECT_EQ(group("1000PN"), QStringList{"1000 Käteinen"});
}

// "`tKuvaus` … description, at most 255 characters": what is typed or pasted past it is taken
// out where it was put in. A longer description already in the book is shown whole, and showing it
// changes nothing.
TEST_F(ChartWindow, TheDescriptionHoldsAtMost255Characters) {
    // Pitkä gets a 300-character description straight in the table, past the 255 the box allows by
    // typing.
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 pitka = book.addAccount(1100, QStringLiteral("Pitkä"));
    const QString stored(300, QLatin1Char('s'));
    book.database().Execute(QStringLiteral("UPDATE tl SET tlKuvaus = ? WHERE tlID = ?"), {stored, pitka});
    open();
    clickNode(kassa);
    auto* box = control<QPlainTextEdit>(window, QStringLiteral("tKuvaus"));
    box->setFocus(Qt::TabFocusReason);
    // Of the 300 keys typed, only the first 255 characters stay.
    QTest::keyClicks(box, QString(300, QLatin1Char('x')));
    EXPECT_EQ(box->toPlainText(), QString(255, QLatin1Char('x')));

    // A paste into the middle keeps what fits, where it went in; the caret stays after it.
    box->setPlainText(QString(125, QLatin1Char('a')) + QString(125, QLatin1Char('b')));
    QTextCursor caret = box->textCursor();
    caret.setPosition(125);
    box->setTextCursor(caret);
    box->insertPlainText(QStringLiteral("0123456789"));
    EXPECT_EQ(box->toPlainText(),
              QString(125, QLatin1Char('a')) + QStringLiteral("01234") + QString(125, QLatin1Char('b')));
    EXPECT_EQ(box->textCursor().position(), 130);
    // Half a pair of surrogates is no character: the pair goes whole.
    box->setPlainText(QString(254, QLatin1Char('a')));
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QStringLiteral("\U0001F600b"));
    EXPECT_EQ(box->toPlainText(), QString(254, QLatin1Char('a')));
    box->insertPlainText(QStringLiteral("c\U0001F600"));
    EXPECT_EQ(box->toPlainText(), QString(254, QLatin1Char('a')) + QStringLiteral("c"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT tlKuvaus FROM tl WHERE tlID = ?"), {kassa}).toString(),
              QString(254, QLatin1Char('a')) + QStringLiteral("c"));

    // The 300-character description loads whole, does not mark the account changed, and is still
    // stored whole after moving away.
    clickNode(pitka);
    EXPECT_EQ(box->toPlainText(), stored);
    EXPECT_FALSE(window->curTili->IsChanged());
    clickNode(kassa);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT tlKuvaus FROM tl WHERE tlID = ?"), {pitka}).toString(),
              stored);

    // The add-account dialog's box holds the same.
    frmLisaaTili dialog;
    // The add-account dialog's tKuvaus cuts 260 typed characters to 255 as well. Peruuta then
    // closes the dialog so that whileModal returns.
    test::whileModal([&dialog] { dialog.ShowModal(); },
                     [](QDialog& d) {
                         auto* kuvaus = control<QPlainTextEdit>(&d, QStringLiteral("tKuvaus"));
                         kuvaus->setFocus(Qt::TabFocusReason);
                         QTest::keyClicks(kuvaus, QString(260, QLatin1Char('y')));
                         EXPECT_EQ(kuvaus->toPlainText(), QString(255, QLatin1Char('y')));
                         click(&d, QStringLiteral("cPeruuta"));
                     });
}

// The keys of the window's table ("Siirry ensimmäiseen [Ctrl+A]", "Peru tehdyt muutokset
// [Ctrl+Z]", ...) work while a text box has the focus; the box's own select-all and undo do not
// take them.
TEST_F(ChartWindow, TheWindowKeysWorkWhileATextBoxHasTheFocus) {
    // Control with F moves to the last account, S to the previous one, A to the first and D to the
    // next. Z runs Peru. Each must work from the number field, the name field and the description
    // box.
    book.addAccount(1000, QStringLiteral("Kassa"));
    book.addAccount(1910, QStringLiteral("Pankki"));
    book.addAccount(3000, QStringLiteral("Myynti"));
    open();
    // Waiting for the window to be active lets the key presses reach the window as they would in
    // use.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    click(window, QStringLiteral("cEnsimmäinen"));
    const auto shown = [this] { return edit("tNimi")->text(); };
    for (const char* name : {"tTilinumero", "tNimi", "tKuvaus"}) {
        SCOPED_TRACE(name);
        auto* box = control<QWidget>(window, QString::fromLatin1(name));
        const auto key = [box](Qt::Key k) { QTest::keyClick(box, k, Qt::ControlModifier); };
        box->setFocus(Qt::TabFocusReason);
        key(Qt::Key_F);
        EXPECT_EQ(shown(), QStringLiteral("Myynti"));
        // Focus is put back in the box before each key, because a step can move the focus
        // elsewhere.
        box->setFocus(Qt::TabFocusReason);
        key(Qt::Key_S);
        EXPECT_EQ(shown(), QStringLiteral("Pankki"));
        box->setFocus(Qt::TabFocusReason);
        key(Qt::Key_A);
        EXPECT_EQ(shown(), QStringLiteral("Kassa"));
        box->setFocus(Qt::TabFocusReason);
        key(Qt::Key_D);
        EXPECT_EQ(shown(), QStringLiteral("Pankki"));
        type(edit("tNimi"), QStringLiteral("Muutettu"));
        box->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Z);
        EXPECT_EQ(shown(), QStringLiteral("Pankki")) << "Peru puts the stored name back";
        // Returning to Kassa resets the starting point for the next box. Since Peru undid the
        // rename before any step, "Muutettu" is never stored.
        key(Qt::Key_A);
    }
    EXPECT_EQ(book.count(QStringLiteral("tl"), QStringLiteral("tlNimi = 'Muutettu'")), 0);
}

// ---- the add-account dialog ---------------------------------------------------------------------

class AddAccountDialog : public ::testing::Test {
protected:
    // Shows the dialog, lets fill type into it and press "Lisää"; returns the dialog afterwards.
    void add(frmLisaaTili& dialog, const QString& number, const QString& name,
             const QString& description = {}) {
        // whileModal shows the dialog and runs the callback while it is modal. When Lisää refuses
        // the input, the dialog stays visible, and Peruuta closes it so that the call returns.
        test::whileModal(
            [&dialog] { dialog.ShowModal(); },
            [&](QDialog& d) {
                type(control<QLineEdit>(&d, QStringLiteral("tTilinumero")), number);
                type(control<QLineEdit>(&d, QStringLiteral("tNimi")), name);
                control<QPlainTextEdit>(&d, QStringLiteral("tKuvaus"))->setPlainText(description);
                click(&d, QStringLiteral("cLisaa"));
                if (d.isVisible()) {
                    click(&d, QStringLiteral("cPeruuta"));
                }
            });
    }

    Book book;
    ScriptedPrompts prompts;
    // Initialised from book, which is declared before it, so each test of the dialog starts with
    // account 1000 in the chart.
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
};

TEST_F(AddAccountDialog, TheNumberMustHaveFourDigitsFrom1000Up) {
    // Four characters are not enough, since "0123" is below 1000. Three digits, a minus sign, a
    // letter and an empty field all get the same message. Cancelled is set because the dialog was
    // left with Peruuta.
    for (const char* number : {"0123", "999", "-123", "12a", ""}) {
        prompts.clearShown();
        frmLisaaTili dialog;
        add(dialog, QString::fromLatin1(number), QStringLiteral("Nimi"));
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tilinumeron tulee olla neljä numeroa pitkä.")})
            << number;
        EXPECT_TRUE(dialog.Cancelled) << "left with Peruuta";
    }
    EXPECT_EQ(book.count(QStringLiteral("tl")), 1);
}

TEST_F(AddAccountDialog, ATakenNumberAndAnEmptyNameAreRefused) {
    // A number already in the chart and an empty name are refused, each with its own message, in
    // that order, and nothing is stored.
    frmLisaaTili taken;
    add(taken, QStringLiteral("1000"), QStringLiteral("Toinen kassa"));
    frmLisaaTili unnamed;
    add(unnamed, QStringLiteral("1001"), QString());
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Tilinumerolla 1000 löytyy jo tili."),
                                            QStringLiteral("Tilillä tulee olla nimi.")}));
    EXPECT_EQ(book.count(QStringLiteral("tl")), 1);
}

TEST_F(AddAccountDialog, AnAddedAccountIsHandedBack) {
    frmLisaaTili dialog;
    // The dialog hands back the stored id, number, name and description. A description left empty
    // is stored and handed back as " ".
    add(dialog, QStringLiteral("1910"), QStringLiteral("Pankkitili"));
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(dialog.NewtlNumero, QStringLiteral("1910"));
    EXPECT_EQ(dialog.NewtlNimi, QStringLiteral("Pankkitili"));
    EXPECT_EQ(dialog.NewtlKuvaus, QStringLiteral(" "));
    EXPECT_EQ(
        book.rows(QStringLiteral("SELECT tlID, tlNumero, tlNimi, tlKuvaus FROM tl WHERE tlNumero = 1910")),
        (std::vector<QStringList>{{QString::number(dialog.NewtlID), "1910", "Pankkitili", " "}}));

    frmLisaaTili described;
    add(described, QStringLiteral("3000"), QStringLiteral("Myynti"), QStringLiteral("Jäsenmaksut"));
    EXPECT_EQ(described.NewtlKuvaus, QStringLiteral("Jäsenmaksut"));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(AddAccountDialog, PeruutaAndEscAddNothing) {
    // Both Peruuta and Escape leave Cancelled set and add no row.
    frmLisaaTili byButton;
    test::whileModal([&] { byButton.ShowModal(); },
                     [](QDialog& d) { click(&d, QStringLiteral("cPeruuta")); });
    EXPECT_TRUE(byButton.Cancelled);
    frmLisaaTili byEsc;
    test::whileModal([&] { byEsc.ShowModal(); }, [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_TRUE(byEsc.Cancelled);
    EXPECT_EQ(book.count(QStringLiteral("tl")), 1);
}

TEST_F(AddAccountDialog, WithoutABookTheDialogClosesAtOnceAsCancelled) {
    // With an unusable path the dialog does not load. ShowModal returns without showing anything,
    // and Cancelled is still set along with the database message.
    Settings().DatabasePath = QStringLiteral("unknown");
    frmLisaaTili dialog;
    EXPECT_FALSE(dialog.IsLoaded());
    dialog.ShowModal(); // shows nothing
    EXPECT_TRUE(dialog.Cancelled) << "the caller must not take it for an added account";
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!")});
}

TEST_F(AddAccountDialog, ABookThatFailsToOpenIsToldWithItsErrorAndTheDialogClosesAsCancelled) {
    // Pointing at a file that does not exist makes opening fail. The message starts with the fixed
    // line and a newline, and the length check over 50 confirms that the book's own error text
    // follows it. The path is set back at the end.
    Settings().DatabasePath = book.path + QStringLiteral(".puuttuu");
    frmLisaaTili dialog;
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_TRUE(dialog.Cancelled);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().front().startsWith(
        QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!\n")))
        << prompts.texts().front().toStdString();
    EXPECT_GT(prompts.texts().front().size(), 50) << "the book's own message follows";
    Settings().DatabasePath = book.path;
}

// ---- the chart-printing dialog ------------------------------------------------------------------

class ChartPrintingDialog : public ::testing::Test {
protected:
    qint32 addModel(const QString& name, int type) {
        // The newest row's id is taken as MAX(maID). The counts in the tests below show that
        // maTyyppi 1 fills cmbTuloslaskelma, 2 fills cmbTase, and 3 fills neither.
        book.database().Execute(QStringLiteral("INSERT INTO ma (maNimi, maTyyppi) VALUES (?, ?)"),
                                {name, type});
        return book.scalar(QStringLiteral("SELECT MAX(maID) FROM ma")).toLong();
    }
    void show(const std::function<void(QDialog&)>& drive) {
        // The dialog is opened through its static ShowModal, and drive runs while it is modal.
        test::whileModal([] { frmTilikartta::ShowModal(); }, drive);
    }

    Book book;
    ScriptedPrompts prompts;
};

TEST_F(ChartPrintingDialog, ListsTheModelsByNameAndHandsBackTheChoice) {
    // B is added before A, yet A is listed first and preselected, so the list is ordered by name.
    const qint32 b = addModel(QStringLiteral("B-tuloslaskelma"), 1);
    const qint32 a = addModel(QStringLiteral("A-tuloslaskelma"), 1);
    const qint32 tase = addModel(QStringLiteral("Tase"), 2);
    addModel(QStringLiteral("Outo"), 3);
    show([&](QDialog& d) {
        auto* income = control<QComboBox>(&d, QStringLiteral("cmbTuloslaskelma"));
        ASSERT_EQ(income->count(), 2);
        EXPECT_EQ(income->itemText(0), QStringLiteral("A-tuloslaskelma"));
        EXPECT_EQ(income->currentIndex(), 0);
        EXPECT_EQ(control<QComboBox>(&d, QStringLiteral("cmbTase"))->count(), 1);
        // DatesCancelled reads true while the dialog is open and becomes false only through
        // Seuraava, which also stores the chosen ids and ChartModelsFound.
        EXPECT_TRUE(Settings().DatesCancelled) << "until Seuraava";
        click(&d, QStringLiteral("cSeuraava"));
    });
    EXPECT_FALSE(Settings().DatesCancelled);
    EXPECT_TRUE(Settings().ChartModelsFound);
    EXPECT_EQ(Settings().ChartIncomeModelID, a);
    EXPECT_EQ(Settings().ChartBalanceModelID, tase);

    // An empty choice hands back 0; Peru keeps the earlier ids and cancels.
    show([&](QDialog& d) {
        // Index 1 chooses B, and an empty balance choice at index -1 stores 0. Peru then sets
        // DatesCancelled but keeps the ids stored earlier.
        auto* income = control<QComboBox>(&d, QStringLiteral("cmbTuloslaskelma"));
        income->setCurrentIndex(1);
        control<QComboBox>(&d, QStringLiteral("cmbTase"))->setCurrentIndex(-1);
        click(&d, QStringLiteral("cSeuraava"));
    });
    EXPECT_EQ(Settings().ChartIncomeModelID, b);
    EXPECT_EQ(Settings().ChartBalanceModelID, 0);
    show([](QDialog& d) { click(&d, QStringLiteral("cPeru")); });
    EXPECT_TRUE(Settings().DatesCancelled);
    EXPECT_EQ(Settings().ChartIncomeModelID, b);
}

TEST_F(ChartPrintingDialog, WithoutAModelOfBothKindsNothingIsPrinted) {
    // With only an income model, the dialog shows its message and closes at once, leaving
    // DatesCancelled set and ChartModelsFound false.
    addModel(QStringLiteral("Tuloslaskelma"), 1);
    frmTilikartta::ShowModal(); // closes at once
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tee ensin tuloslaskelman ja taseen mallit!")});
    EXPECT_TRUE(Settings().DatesCancelled);
    EXPECT_FALSE(Settings().ChartModelsFound);

    prompts.clearShown();
    // An empty DatabasePath gets the database message instead and again leaves DatesCancelled set.
    Settings().DatabasePath.clear();
    frmTilikartta::ShowModal();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!")});
    EXPECT_TRUE(Settings().DatesCancelled);
}

} // namespace
