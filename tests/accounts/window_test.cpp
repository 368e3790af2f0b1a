// The chart-of-accounts window, the add-account dialog and the chart-printing dialog, driven
// through their controls offscreen with scripted prompts.
#include "accounts/ui/frmLisaaTili.h"
#include "accounts/ui/frmTilikartta.h"
#include "accounts/ui/frmTilitNew.h"
#include "gui_helpers.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "shell/settings.h"
#include "test_book.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <functional>

using namespace kontava;
using kontava::test::Book;
using kontava::test::click;
using kontava::test::control;
using kontava::test::type;

namespace {

const QString kHasEntries =
    QStringLiteral("Tilillä on vientejä kuluvalla tai edellisellä tilikaudella eikä sitä voida poistaa.");
const QString kConfirmDelete = QStringLiteral("Haluatko varmasti poistaa valitun tilin?");

class ChartWindow : public ::testing::Test {
protected:
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    frmTilitNew& open() {
        frmTilitNew& w = frmTilitNew::Open();
        window = &w;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    QTreeWidget* tree() const { return control<QTreeWidget>(window, QStringLiteral("tvTilit")); }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(window, QString::fromLatin1(name)); }
    QString label(const char* name) const {
        return control<QLabel>(window, QString::fromLatin1(name))->text();
    }

    QStringList topLevelTexts() const {
        QStringList texts;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            texts << tree()->topLevelItem(i)->text(0);
        }
        return texts;
    }
    // The texts of a group's account nodes, by the group's key ("1000PN", "MuutPN").
    QStringList group(const char* key) const {
        QStringList texts;
        QTreeWidgetItem* node = window->FindNode(QString::fromLatin1(key));
        EXPECT_TRUE(node) << key;
        for (int i = 0; node && i < node->childCount(); ++i) {
            texts << node->child(i)->text(0);
        }
        return texts;
    }
    void clickNode(qint32 id) {
        QTreeWidgetItem* node = window->FindNode(QString::number(id) + QStringLiteral("ID"));
        ASSERT_TRUE(node) << id;
        tree()->scrollToItem(node);
        tree()->setCurrentItem(node);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(node).center());
    }
    QString storedName(qint32 id) const {
        return book.scalar(QStringLiteral("SELECT tlNimi FROM tl WHERE tlID = ?"), {id}).toString();
    }

    Book book;
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    frmTilitNew* window = nullptr;
};

TEST_F(ChartWindow, TheTreeGroupsByThousandsAndPutsEveryOtherNumberUnderMuut) {
    book.addAccount(2500, QStringLiteral("Saamiset"));
    book.addAccount(11000, QStringLiteral("Iso"));
    book.addAccount(999, QStringLiteral("Pieni"));
    book.addAccount(1000, QStringLiteral("Kassa"));
    book.addAccount(9999, QStringLiteral("Viimeinen"));
    book.addAccount(10000, QStringLiteral("Kymppitonni"));
    book.addAccount(-5, QStringLiteral("Apu"));
    book.addAccount(12000, QStringLiteral("Vielä isompi"));
    open();
    EXPECT_EQ(topLevelTexts(), (QStringList{" 1000 ", " 2000 ", " 3000 ", " 4000 ", " 5000 ", " 6000 ",
                                            " 7000 ", " 8000 ", " 9000 ", "Muut"}));
    EXPECT_EQ(group("1000PN"), QStringList{"1000 Kassa"});
    EXPECT_EQ(group("2000PN"), QStringList{"2500 Saamiset"});
    EXPECT_EQ(group("9000PN"), QStringList{"9999 Viimeinen"});
    // Regression: an account from 11000 up stopped the build and hid every account after it.
    EXPECT_EQ(group("MuutPN"),
              (QStringList{"-5 Apu", "999 Pieni", "10000 Kymppitonni", "11000 Iso", "12000 Vielä isompi"}));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
        EXPECT_FALSE(tree()->topLevelItem(i)->isExpanded());
    }
    EXPECT_FALSE(edit("tTilinumero")->isVisible()) << "no account is shown after the load";
    EXPECT_FALSE(control<QWidget>(window, QStringLiteral("frameAvausviennit"))->isVisible());
}

// The build deletes the accounts at the head of the chart whose name is missing or blank, up to
// the first one named otherwise; a blank account further on stays. An account with entries is
// never deleted this way, and it ends the removal.
TEST_F(ChartWindow, BuildingTheTreeRemovesLeadingBlankAccountsWithoutEntries) {
    book.addAccount(0, QStringLiteral(" "));
    book.addAccount(0, std::nullopt);
    const qint32 pankki = book.addAccount(2000, QStringLiteral("Pankki"));
    const qint32 later = book.addAccount(3000, QStringLiteral(" "));
    open();
    EXPECT_EQ(book.count(QStringLiteral("tl")), 2);
    EXPECT_TRUE(window->FindNode(QString::number(pankki) + QStringLiteral("ID")));
    EXPECT_EQ(group("3000PN"), QStringList{"3000  "});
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
        book.database().Execute(QStringLiteral("DELETE FROM tl WHERE tlID IN (?, ?)"), {used, after});
    }
    click(window, QStringLiteral("cAvaaKaikki"));
    EXPECT_TRUE(tree()->topLevelItem(0)->isExpanded()) << "Avaa kaikki expands every group";
    EXPECT_TRUE(window->FindNode(QString::number(later) + QStringLiteral("ID")));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(ChartWindow, ANewAccountJoinsTheTreeWhenItsNumberHasFourDigits) {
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
    number->selectAll();
    for (const char* digit : {"1", "2", "3"}) {
        QTest::keyClicks(number, QString::fromLatin1(digit));
        EXPECT_FALSE(window->FindNode(key)) << number->text().toStdString();
    }
    QTest::keyClicks(number, QStringLiteral("4"));
    EXPECT_EQ(group("1000PN"), QStringList{"1234 "});
    EXPECT_FALSE(window->FindNode(QStringLiteral("1000PN"))->isExpanded());

    QLineEdit* name = edit("tNimi");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Ka"));
    EXPECT_EQ(group("1000PN"), QStringList{"1234 Ka"});
    QTest::keyClicks(name, QStringLiteral("ssa"));
    EXPECT_EQ(group("1000PN"), QStringList{"1234 Kassa"});

    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(book.rows(QStringLiteral("SELECT tlNumero, tlNimi, tlKuvaus FROM tl")),
              (std::vector<QStringList>{{"1234", "Kassa", " "}}));
}

TEST_F(ChartWindow, ANumberChangeMovesTheNodeToItsGroupOnceItHasFourCharacters) {
    const qint32 id = book.addAccount(1500, QStringLiteral("Koneet"));
    book.addAccount(2000, QStringLiteral("Saamiset"));
    open();
    clickNode(id);
    type(edit("tTilinumero"), QStringLiteral("2500"));
    EXPECT_EQ(group("1000PN"), QStringList{});
    EXPECT_EQ(group("2000PN"), (QStringList{"2000 Saamiset", "2500 Koneet"})) << "added as the group's last";
    EXPECT_TRUE(window->FindNode(QStringLiteral("2000PN"))->isExpanded());

    type(edit("tTilinumero"), QStringLiteral("150"));
    EXPECT_EQ(group("2000PN"), (QStringList{"2000 Saamiset", "2500 Koneet"}))
        << "three digits: left as it was";
    type(edit("tTilinumero"), QStringLiteral("-150"));
    EXPECT_EQ(group("2000PN"), (QStringList{"2000 Saamiset", "2500 Koneet"}))
        << "a minus is not kept, so the number is 150";
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("150"));

    click(window, QStringLiteral("cTallenna"));
    click(window, QStringLiteral("cSelaa"));
    EXPECT_EQ(group("MuutPN"), QStringList{"150 Koneet"}) << "a rebuilt tree has it in its group";
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("150")) << "Selaa keeps the account shown";
}

TEST_F(ChartWindow, TheNumberFieldKeepsDigitsOnly) {
    const qint32 id = book.addAccount(1000, QStringLiteral("Kassa"));
    open();
    clickNode(id);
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

    edit("tTilinumero")->setText(QStringLiteral("99999999999"));
    EXPECT_EQ(prompts.messages(MessageIcon::Information).size(), 2);
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("999999999"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT tlNumero FROM tl")).toLong(), 999999999);

    type(edit("tTilinumero"), QStringLiteral("2147483647"));
    EXPECT_EQ(prompts.messages(MessageIcon::Information).size(), 2) << "the largest number passes";
    EXPECT_EQ(window->curTili->Numero(), 2147483647);
}

TEST_F(ChartWindow, AnAccountWithEntriesIsNotDeleted) {
    const qint32 current = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 previous = book.addAccount(1910, QStringLiteral("Pankki"));
    const qint32 v = book.addVoucher(1, QDate(2012, 2, 2), QStringLiteral("Myynti"));
    book.addEntry(v, current, QStringLiteral("K"), QStringLiteral("0.01"));
    book.addPreviousEntry(previous, QStringLiteral("D"), QStringLiteral("5"), false);
    open();
    for (const qint32 id : {current, previous}) {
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
    book.addEntry(v, id, QStringLiteral("D"), QStringLiteral("0")); // a zero entry does not keep it
    open();
    clickNode(id);

    prompts.answerNo();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(book.count(QStringLiteral("tl")), 1);

    prompts.answerYes();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts(), (QStringList{kConfirmDelete, kConfirmDelete}));
    EXPECT_EQ(book.count(QStringLiteral("tl")), 0);
    EXPECT_FALSE(window->FindNode(QString::number(id) + QStringLiteral("ID")));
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
    book.addEntry(v, 0, QStringLiteral("D"), QStringLiteral("5"));
    prompts.clearShown();
    click(window, QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts(), QStringList{kHasEntries});
}

TEST_F(ChartWindow, UndoPutsTheSavedNameBackInTheFieldAndTheTree) {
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
    const qint32 id = book.addAccount(1910, QStringLiteral("Pankki"));
    book.database().Execute(QStringLiteral("UPDATE tl SET tlKuvaus = 'Päätili'"));
    const qint32 v = book.addVoucher(0, QDate(2012, 1, 1), QStringLiteral("Tilinavausviennit"));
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
    book.addAccount(1910, QStringLiteral("Pankki"));
    book.addAccount(1000, QStringLiteral("Kassa"));
    book.addAccount(0, QStringLiteral("Nolla"));
    open();
    const auto shown = [this] { return edit("tNimi")->text(); };
    click(window, QStringLiteral("cSeuraava"));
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
    Settings().SoundEnabled = false;
    click(window, QStringLiteral("cEdellinen"));
    click(window, QStringLiteral("cEdellinen"));
    EXPECT_EQ(system.beeps, 3) << "the end of the chart beeps whatever the sound setting";
}

TEST_F(ChartWindow, EditsAreSavedWhenAnotherAccountIsChosenOrTheWindowCloses) {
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
    QApplication::processEvents();
    EXPECT_EQ(storedName(pankki), QStringLiteral("Pankkitili"));
    EXPECT_EQ(WindowRegistry::count(), 0);
}

// Fault: the window stored a number that another account already had, which the add-account
// dialog refuses; it is refused here with the dialog's message, whichever way the account is left.
TEST_F(ChartWindow, ANumberThatAnotherAccountHasIsRefused) {
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 pankki = book.addAccount(1910, QStringLiteral("Pankki"));
    open();
    clickNode(pankki);
    type(edit("tTilinumero"), QStringLiteral("1000"));
    const std::function<void()> leaving[] = {
        [&] { click(window, QStringLiteral("cTallenna")); }, [&] { clickNode(kassa); },
        [&] { click(window, QStringLiteral("cSeuraava")); }, [&] { click(window, QStringLiteral("cUusi")); },
        [&] { click(window, QStringLiteral("cSulje")); },
    };
    for (const auto& leave : leaving) {
        prompts.clearShown();
        leave();
        QApplication::processEvents();
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tilinumerolla 1000 löytyy jo tili.")});
        EXPECT_EQ(window->curTili->id(), pankki);
        EXPECT_EQ(QApplication::focusWidget(), edit("tTilinumero"));
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(book.count(QStringLiteral("tl"), QStringLiteral("tlNumero = 1000")), 1);
    EXPECT_EQ(book.count(QStringLiteral("tl")), 2);

    type(edit("tTilinumero"), QStringLiteral("1920"));
    click(window, QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("tl"), QStringLiteral("tlNumero = 1920")), 1);
}

// "Uusi" stores an account numbered 0 named " " at once; one never named stays until the tree is
// built again, which removes it. A name of its own keeps it.
TEST_F(ChartWindow, ANewAccountNeverNamedGoesAtTheNextBuild) {
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    open();
    click(window, QStringLiteral("cUusi"));
    click(window, QStringLiteral("cUusi"));
    clickNode(kassa);
    EXPECT_EQ(book.count(QStringLiteral("tl")), 3);
    click(window, QStringLiteral("cSelaa"));
    EXPECT_EQ(book.count(QStringLiteral("tl")), 1);

    click(window, QStringLiteral("cUusi"));
    type(edit("tNimi"), QStringLiteral("Nimi ilman numeroa"));
    click(window, QStringLiteral("cSulje"));
    QApplication::processEvents();
    open();
    click(window, QStringLiteral("cUusi"));
    click(window, QStringLiteral("cSulje"));
    QApplication::processEvents();
    EXPECT_EQ(book.count(QStringLiteral("tl")), 3);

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
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    const std::pair<const char*, std::function<void()>> builds[] = {
        {"Selaa", [&] { click(window, QStringLiteral("cSelaa")); }},
        {"Avaa kaikki", [&] { click(window, QStringLiteral("cAvaaKaikki")); }},
    };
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
                ASSERT_EQ(book.count(QStringLiteral("tl"), QStringLiteral("tlID = %1").arg(made)), 0);
                if (!typedFirst) {
                    typeAccount();
                }
                save();

                EXPECT_EQ(book.rows(QStringLiteral("SELECT tlNumero, tlNimi FROM tl WHERE tlID <> %1 "
                                                   "AND tlNumero <> 0")
                                        .arg(kassa)),
                          (std::vector<QStringList>{{QString::number(number), name}}));
                const qint32 stored =
                    book.scalar(QStringLiteral("SELECT tlID FROM tl WHERE tlNumero = ?"), {number}).toLong();
                if (window) {
                    EXPECT_FALSE(window->FindNode(QString::number(made) + QStringLiteral("ID")));
                    QTreeWidgetItem* node = window->FindNode(QString::number(stored) + QStringLiteral("ID"));
                    ASSERT_TRUE(node);
                    EXPECT_EQ(node->text(0), QStringLiteral("%1 %2").arg(number).arg(name));
                    EXPECT_EQ(frmTilitNew::NodeKey(node->parent()), QStringLiteral("2000PN"));
                }
                EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
                book.database().Execute(QStringLiteral("DELETE FROM tl WHERE tlID <> ?"), {kassa});
            }
        }
    }
}

// The account written anew is the one shown: a click on its node, which the number typed after the
// build made under the key that was deleted, shows it with what was typed. An untouched "Uusi"
// account is still removed by the build, and no save brings it back.
TEST_F(ChartWindow, TheNodeOfAnAccountWrittenAnewShowsItAndAnUntouchedNewAccountStaysRemoved) {
    open();
    click(window, QStringLiteral("cUusi"));
    const qint32 made = window->curTili->id();
    click(window, QStringLiteral("cSelaa"));
    type(edit("tTilinumero"), QStringLiteral("1910"));
    type(edit("tNimi"), QStringLiteral("Pankki"));
    clickNode(made);
    const qint32 stored = window->curTili->id();
    EXPECT_NE(stored, made);
    EXPECT_EQ(book.rows(QStringLiteral("SELECT tlID, tlNumero, tlNimi FROM tl")),
              (std::vector<QStringList>{{QString::number(stored), "1910", "Pankki"}}));
    EXPECT_EQ(edit("tTilinumero")->text(), QStringLiteral("1910"));
    EXPECT_EQ(edit("tNimi")->text(), QStringLiteral("Pankki"));
    EXPECT_EQ(frmTilitNew::NodeKey(tree()->currentItem()), QString::number(stored) + QStringLiteral("ID"));
    EXPECT_EQ(group("1000PN"), QStringList{"1910 Pankki"});

    click(window, QStringLiteral("cUusi"));
    click(window, QStringLiteral("cAvaaKaikki"));
    click(window, QStringLiteral("cTallenna"));
    click(window, QStringLiteral("cSulje"));
    QApplication::processEvents();
    EXPECT_EQ(book.count(QStringLiteral("tl")), 1);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(ChartWindow, PrintingSavesTheAccountAndPrintsTheList) {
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

// ---- the add-account dialog ---------------------------------------------------------------------

class AddAccountDialog : public ::testing::Test {
protected:
    // Shows the dialog, lets fill type into it and press "Lisää"; returns the dialog afterwards.
    void add(frmLisaaTili& dialog, const QString& number, const QString& name,
             const QString& description = {}) {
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
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
};

TEST_F(AddAccountDialog, TheNumberMustHaveFourDigitsFrom1000Up) {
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
    Settings().DatabasePath = QStringLiteral("unknown");
    frmLisaaTili dialog;
    EXPECT_FALSE(dialog.IsLoaded());
    dialog.ShowModal(); // shows nothing
    EXPECT_TRUE(dialog.Cancelled) << "the caller must not take it for an added account";
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!")});
}

TEST_F(AddAccountDialog, ABookThatFailsToOpenIsToldWithItsErrorAndTheDialogClosesAsCancelled) {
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
        book.database().Execute(QStringLiteral("INSERT INTO ma (maNimi, maTyyppi) VALUES (?, ?)"),
                                {name, type});
        return book.scalar(QStringLiteral("SELECT MAX(maID) FROM ma")).toLong();
    }
    void show(const std::function<void(QDialog&)>& drive) {
        test::whileModal([] { frmTilikartta::ShowModal(); }, drive);
    }

    Book book;
    ScriptedPrompts prompts;
};

TEST_F(ChartPrintingDialog, ListsTheModelsByNameAndHandsBackTheChoice) {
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
        EXPECT_TRUE(Settings().DatesCancelled) << "until Seuraava";
        click(&d, QStringLiteral("cSeuraava"));
    });
    EXPECT_FALSE(Settings().DatesCancelled);
    EXPECT_TRUE(Settings().ChartModelsFound);
    EXPECT_EQ(Settings().ChartIncomeModelID, a);
    EXPECT_EQ(Settings().ChartBalanceModelID, tase);

    // An empty choice hands back 0; Peru keeps the earlier ids and cancels.
    show([&](QDialog& d) {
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
    addModel(QStringLiteral("Tuloslaskelma"), 1);
    frmTilikartta::ShowModal(); // closes at once
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tee ensin tuloslaskelman ja taseen mallit!")});
    EXPECT_TRUE(Settings().DatesCancelled);
    EXPECT_FALSE(Settings().ChartModelsFound);

    prompts.clearShown();
    Settings().DatabasePath.clear();
    frmTilikartta::ShowModal();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!")});
    EXPECT_TRUE(Settings().DatesCancelled);
}

} // namespace
