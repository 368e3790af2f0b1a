// The template editor driven through its controls, offscreen, with scripted prompts.
#include "amounts_at_the_limits.h"
#include "book_db.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "qt_printing.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/number_text.h"
#include "template_book.h"
#include "vouchers/input_text.h"
#include "vouchers/templates/ui/frmTositepohja.h"
#include "window_driving.h"

#include <QAction>
#include <QLabel>
#include <algorithm>
#include <vector>

using namespace kontava;
using namespace kontava::test;

namespace {

// The fixture has three accounts: Kassa 1000, Pankkitili 1910 and Vuokrat 4000. The helpers find
// controls by object name inside window, so they can be used only after open().
class TemplateEditor : public ::testing::Test {
protected:
    void TearDown() override {
        // Closed while the prompts and the book are still there: closing stores the records.
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    // Loads the registry's editor, shows it and waits until it is active. Focus tests such as
    // hasFocus and the fill run when a box is left need an active window.
    frmTositepohja& open() {
        auto& w = WindowRegistry::instance<frmTositepohja>();
        w.Load();
        w.show();
        window = &w;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    // Exactly one list line must have the name. setCurrentItem then takes the same path as a
    // user's choice, including storing the template being left.
    void choose(const QString& name) {
        auto* list = get<QListWidget>(QStringLiteral("lstTositePohjat"));
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->setCurrentItem(items.front());
    }

    template <class T> T* get(const QString& name) const { return control<T>(window, name); }
    QLineEdit* edit(const QString& name) const { return get<QLineEdit>(name); }
    QComboBox* combo(const QString& name) const { return get<QComboBox>(name); }
    QString text(const QString& name) const { return edit(name)->text(); }
    QString label(const QString& name) const { return get<QLabel>(name)->text(); }
    void click(const QString& name) const { test::click(window, name); }
    QStringList lines() const { return listLines(get<QListWidget>(QStringLiteral("lstTositePohjat"))); }
    // Returns the first value of the query as text.
    QString column(const QString& sql) const { return book.scalar(sql).toString(); }

    TemplateBook book;
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    frmTositepohja* window = nullptr;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 pankki = book.addAccount(1910, QStringLiteral("Pankkitili"));
    qint32 vuokrat = book.addAccount(4000, QStringLiteral("Vuokrat"));
};

} // namespace

// The expected list puts the lower-case name first and "Äänitteet" after "Vuokra", with nothing
// selected and every field disabled. The account choices are a blank " " and then the accounts in
// number order, showing "number name" with the key as item data. The quick choices are "-" and
// then 1 to 4, each with its own number as data.
TEST_F(TemplateEditor, OpensWithEveryTemplateByNameAndNothingChosen) {
    book.addTemplate(QStringLiteral("Vuokra"));
    book.addTemplate(QStringLiteral("Äänitteet"));
    book.addTemplate(QStringLiteral("jäsenmaksu"));
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositepohjat"));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("jäsenmaksu"), QStringLiteral("Vuokra"),
                                    QStringLiteral("Äänitteet")}));
    EXPECT_TRUE(get<QListWidget>(QStringLiteral("lstTositePohjat"))->selectedItems().isEmpty());
    EXPECT_TRUE(window->current()->IsEmpty());
    for (const char* name : {"tNimi", "tSelite", "tDebetSumma_0", "tKreditSumma_5"}) {
        EXPECT_FALSE(edit(QString::fromLatin1(name))->isEnabled()) << name;
        EXPECT_TRUE(edit(QString::fromLatin1(name))->text().isEmpty()) << name;
    }
    EXPECT_FALSE(combo(QStringLiteral("cmbDebetTili_0"))->isEnabled());
    EXPECT_TRUE(get<QPushButton>(QStringLiteral("cUusi"))->isEnabled());

    QComboBox* account = combo(QStringLiteral("cmbKreditTili_5"));
    ASSERT_EQ(account->count(), 4);
    EXPECT_EQ(account->itemText(0), QStringLiteral(" "));
    EXPECT_EQ(account->itemText(2), QStringLiteral("1910 Pankkitili"));
    EXPECT_EQ(account->itemData(2).toInt(), pankki);
    QComboBox* quick = combo(QStringLiteral("cmbPikavalinta"));
    ASSERT_EQ(quick->count(), 5);
    EXPECT_EQ(quick->itemText(0), QStringLiteral("-"));
    EXPECT_EQ(quick->itemData(4).toInt(), 4);
    EXPECT_EQ(get<QAction>(QStringLiteral("mSelaa"))->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(get<QAction>(QStringLiteral("mPeru"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
}

// cUusi stores the row at once with a blank name and description and quick choice 0, so current()
// already has a key. The typed name shows in the list immediately, placed last until a browse
// sorts again.
TEST_F(TemplateEditor, ANewTemplateIsStoredAtOnceAndListedOnceNamed) {
    book.addTemplate(QStringLiteral("Vuokra"));
    open();
    click(QStringLiteral("cUusi"));
    const qint32 key = window->current()->id();
    ASSERT_NE(key, 0);
    EXPECT_EQ(
        book.count(QStringLiteral("tpPohjat"),
                   QStringLiteral("tpID = %1 AND Nimi = ' ' AND Selite = ' ' AND Pikavalinta = 0").arg(key)),
        1);
    EXPECT_TRUE(edit(QStringLiteral("tNimi"))->isEnabled());
    EXPECT_TRUE(edit(QStringLiteral("tNimi"))->hasFocus());
    type(edit(QStringLiteral("tNimi")), QStringLiteral("Sähkö"));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Vuokra"), QStringLiteral("Sähkö")})) << "at the end";
    type(edit(QStringLiteral("tSelite")), QStringLiteral("Sähkölasku"));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM tpPohjat WHERE tpID = %1").arg(key)),
              QStringLiteral("Sähkö"));
    EXPECT_EQ(column(QStringLiteral("SELECT Selite FROM tpPohjat WHERE tpID = %1").arg(key)),
              QStringLiteral("Sähkölasku"));

    // A name of 300 characters keeps the column's 50.
    type(edit(QStringLiteral("tNimi")), QString(300, QLatin1Char('n')));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM tpPohjat WHERE tpID = %1").arg(key)),
              QString(50, QLatin1Char('n')));
    // An emptied name is stored as one blank, and reads back as one.
    type(edit(QStringLiteral("tNimi")), QString());
    edit(QStringLiteral("tNimi"))->clear();
    click(QStringLiteral("cSelaa"));
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM tpPohjat WHERE tpID = %1").arg(key)),
              QStringLiteral(" "));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral(" "), QStringLiteral("Vuokra")}));
}

// The loaded credit row shows "4000 Vuokrat". Typing "19" and leaving picks 1910, the first
// account whose number starts with it. "xyz" matches nothing: one prompt, one beep, the row keeps
// pankki and the choice shows it again.
TEST_F(TemplateEditor, ATypedAccountFindsTheFirstAccountItBegins) {
    const qint32 key = book.addTemplate(QStringLiteral("Vuokra"));
    book.addTemplateRow(key, vuokrat, QStringLiteral("K"), QStringLiteral("0"));
    open();
    choose(QStringLiteral("Vuokra"));
    EXPECT_EQ(combo(QStringLiteral("cmbKreditTili_0"))->currentText(), QStringLiteral("4000 Vuokrat"));

    typeAccount(combo(QStringLiteral("cmbDebetTili_0")), QStringLiteral("19"));
    leaveTo(edit(QStringLiteral("tDebetSumma_0")));
    EXPECT_EQ(combo(QStringLiteral("cmbDebetTili_0"))->currentText(), QStringLiteral("1910 Pankkitili"));
    EXPECT_EQ(window->debitRows()[0]->tlID(), pankki);

    // "When no item matches: BeepIfEnabled, then ShowInfo with "Valitse tili, jolle vienti
    // tehdään."; … the row's tlID is not changed"; the choice shows the row's account again.
    typeAccount(combo(QStringLiteral("cmbDebetTili_0")), QStringLiteral("xyz"));
    leaveTo(edit(QStringLiteral("tDebetSumma_0")));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Valitse tili, jolle vienti tehdään.")});
    EXPECT_EQ(system.beeps, 1);
    EXPECT_EQ(window->debitRows()[0]->tlID(), pankki) << "the row keeps its account";
    EXPECT_EQ(combo(QStringLiteral("cmbDebetTili_0"))->currentText(), QStringLiteral("1910 Pankkitili"));
    const auto storedDebitAccount = [&] {
        return book
            .scalar(QStringLiteral("SELECT viptlID FROM vipPohjat WHERE viptpID = %1 AND vipTyyppi = 'D'")
                        .arg(key))
            .toLong();
    };
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(storedDebitAccount(), pankki) << "the miss itself stores no other account";
    // Left a second time, the account shown is the row's own.
    combo(QStringLiteral("cmbDebetTili_0"))->setFocus(Qt::TabFocusReason);
    leaveTo(edit(QStringLiteral("tDebetSumma_0")));
    EXPECT_EQ(window->debitRows()[0]->tlID(), pankki);
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(system.beeps, 1);
    // The blank item's choice now for the rest of the case.
    combo(QStringLiteral("cmbDebetTili_0"))->setFocus(Qt::TabFocusReason);
    // Index 3 is "4000 Vuokrat", after the blank item, 1000 and 1910.
    combo(QStringLiteral("cmbDebetTili_0"))->setCurrentIndex(3);
    leaveTo(edit(QStringLiteral("tDebetSumma_0")));
    EXPECT_EQ(window->debitRows()[0]->tlID(), vuokrat);

    // The blank item takes the account away; with amount 0 the stored row goes on save.
    QComboBox* credit = combo(QStringLiteral("cmbKreditTili_0"));
    credit->setFocus(Qt::TabFocusReason);
    credit->setCurrentIndex(0);
    leaveTo(edit(QStringLiteral("tKreditSumma_0")));
    EXPECT_EQ(window->creditRows()[0]->tlID(), 0);
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat"), QStringLiteral("vipTyyppi = 'K'")), 0);
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat"),
                         QStringLiteral("viptpID = %1 AND vipTyyppi = 'D' AND viptlID = %2 AND vipArvo = 0")
                             .arg(key)
                             .arg(vuokrat)),
              1);
}

// This departs from "the last item stays selected" to mend a fault: after a search that found
// nothing, the choice showed the last account of the list ("9990 Tilikauden ylijäämä
// (alijäämä), tuloslaskelma") while the row held none, and a later click into the choice, Tab and
// "Tallenna" stored that account, which nobody chose, into every voucher made from the template.
TEST_F(TemplateEditor, AnAccountThatTheSearchPassedOverIsNeverStored) {
    // The new account sorts last in the choice.
    const qint32 last =
        book.addAccount(9990, QStringLiteral("Tilikauden ylijäämä (alijäämä), tuloslaskelma"));
    open();
    click(QStringLiteral("cUusi"));
    const qint32 key = window->current()->id();
    type(edit(QStringLiteral("tNimi")), QStringLiteral("Kahvit"));
    QComboBox* choice = combo(QStringLiteral("cmbDebetTili_1"));
    // "19 " with its trailing space matches nothing, so the prompt and beep come and the choice
    // falls back to the blank item.
    typeAccount(choice, QStringLiteral("19 "));
    leaveTo(edit(QStringLiteral("tDebetSumma_1")));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Valitse tili, jolle vienti tehdään.")});
    EXPECT_EQ(system.beeps, 1);
    EXPECT_EQ(choice->currentIndex(), 0) << "the blank item, as the row has no account";
    // The debit of 50 on row 1 is filled into credit row 1 as the box is left, so both stored rows
    // have account 0 and 50.
    type(edit(QStringLiteral("tDebetSumma_1")), QStringLiteral("50"));
    const auto storedAccounts = [&] {
        return book.rows(
            QStringLiteral("SELECT vipTyyppi, viptlID, vipArvo FROM vipPohjat WHERE viptpID = %1 "
                           "ORDER BY vipID")
                .arg(key));
    };
    // The credit side took the amount by the fill; neither has an account.
    const std::vector<QStringList> none{{QStringLiteral("D"), QStringLiteral("0"), QStringLiteral("50")},
                                        {QStringLiteral("K"), QStringLiteral("0"), QStringLiteral("50")}};
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(storedAccounts(), none);

    // A click into the choice's text and a Tab leave it without a search. Both saves store the
    // same rows, account 9990 never appears, and no second prompt comes.
    QTest::mouseClick(choice->lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(storedAccounts(), none);
    EXPECT_EQ(window->debitRows()[1]->tlID(), 0);
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat"), QStringLiteral("viptlID = %1").arg(last)), 0);
    EXPECT_EQ(prompts.texts().size(), 1);
}

TEST_F(TemplateEditor, AmountsKeepOnlyANumberAndTheDebitFillsOnlyAnEmptyOrZeroCredit) {
    book.addTemplate(QStringLiteral("Vuokra"));
    open();
    choose(QStringLiteral("Vuokra"));
    // Typing keeps only a number, a lone "-" stays and counts as 0, 0,001 is 0,001; a text pasted
    // whole that is no amount is kept, told when the box is left, and the row holds 0.
    const struct {
        const char* text;
        bool pasted;
        const char* kept;
        const char* amount; // nullptr: refused
    } cases[] = {
        {"1.234,56", true, "1.234,56", nullptr},
        {"12,3,4", true, "12,3,4", nullptr},
        {"12a", false, "12", "12"},
        {"-", false, "-", "0"},
        {"0,001", false, "0,001", "0.001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prompts.clearShown();
        const int beeps = system.beeps;
        (c.pasted ? paste : type)(edit(QStringLiteral("tDebetSumma_1")), QString::fromLatin1(c.text));
        EXPECT_EQ(text(QStringLiteral("tDebetSumma_1")), QString::fromLatin1(c.kept));
        leaveTo(edit(QStringLiteral("tSelite")));
        EXPECT_EQ(text(QStringLiteral("tDebetSumma_1")), QString::fromLatin1(c.kept));
        EXPECT_EQ(window->debitRows()[1]->Arvo(), money(c.amount ? c.amount : "0"));
        QApplication::processEvents();
        if (c.amount) {
            EXPECT_TRUE(prompts.texts().isEmpty());
            EXPECT_EQ(system.beeps, beeps);
        } else {
            EXPECT_EQ(prompts.texts(), QStringList{NoAmountMessage(QString::fromLatin1(c.text))});
            EXPECT_EQ(system.beeps, beeps + 1);
            EXPECT_EQ(QApplication::focusWidget(), edit(QStringLiteral("tDebetSumma_1")));
            EXPECT_EQ(text(QStringLiteral("tKreditSumma_1")), QStringLiteral("0"))
                << "nothing filled from it";
        }
        // For "12,3,4" the save is refused with the same single message and focus goes back to the
        // box. cPeru then shows the stored 0 without a word.
        if (c.text == std::string_view("12,3,4")) {
            // Regression: the save stored 0 for the refused text. It is told once, by the save.
            prompts.clearShown();
            click(QStringLiteral("cTallenna"));
            EXPECT_EQ(prompts.texts(), QStringList{NoAmountMessage(QStringLiteral("12,3,4"))});
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), edit(QStringLiteral("tDebetSumma_1")));
            // "Peru" puts the row back without a word.
            prompts.clearShown();
            click(QStringLiteral("cPeru"));
            EXPECT_TRUE(prompts.texts().isEmpty());
            EXPECT_EQ(text(QStringLiteral("tDebetSumma_1")), QStringLiteral("0"));
        }
    }
    // Debit row 1 goes back to 0 so the fill cases see only row 0's 100.
    type(edit(QStringLiteral("tDebetSumma_1")), QStringLiteral("0"));
    prompts.clearShown();

    struct Case {
        const char* name;
        QString credit;
        QString creditAfter;
        QString difference;
    };
    // The fill writes row 0's debit into its credit only when the credit is empty, "0" or "0,00".
    // The difference is the debit sum minus the credit sum: 100 − 5 gives 95,00 €, and 100 − 0,50
    // gives 99,50 €. Amounts show a comma decimal and a non-breaking space before €.
    const std::vector<Case> fills = {
        {"empty", QString(), QStringLiteral("100"), QStringLiteral("0,00\u00a0€")},
        {"exactly 0", QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0,00\u00a0€")},
        {"0,00", QStringLiteral("0,00"), QStringLiteral("100"), QStringLiteral("0,00\u00a0€")},
        {"five", QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("95,00\u00a0€")},
        // Regression: "0,50" read as 0 with a point as the decimal sign and was overwritten.
        {"half a euro", QStringLiteral("0,50"), QStringLiteral("0,50"), QStringLiteral("99,50\u00a0€")},
    };
    for (const Case& c : fills) {
        SCOPED_TRACE(c.name);
        leaveTo(edit(QStringLiteral("tSelite")));
        for (const char* box : {"tDebetSumma_0", "tDebetSumma_1", "tKreditSumma_1"}) {
            edit(QString::fromLatin1(box))->clear();
        }
        edit(QStringLiteral("tKreditSumma_0"))->setText(c.credit);
        type(edit(QStringLiteral("tDebetSumma_0")), QStringLiteral("100"));
        leaveTo(combo(QStringLiteral("cmbKreditTili_0")));
        EXPECT_EQ(text(QStringLiteral("tKreditSumma_0")), c.creditAfter);
        EXPECT_EQ(label(QStringLiteral("lblErotus")), c.difference);
        EXPECT_EQ(label(QStringLiteral("lblDebetSumma")), QStringLiteral("100,00\u00a0€"));
    }
    // The last case's "0,50" is held as 0.5, read with the comma as the decimal sign.
    EXPECT_EQ(window->creditRows()[0]->Arvo(), money("0.5"));
    // Leaving a credit box fills nothing.
    type(edit(QStringLiteral("tKreditSumma_1")), QString());
    edit(QStringLiteral("tKreditSumma_1"))->clear();
    leaveTo(edit(QStringLiteral("tDebetSumma_2")));
    EXPECT_TRUE(text(QStringLiteral("tKreditSumma_1")).isEmpty());
}

TEST_F(TemplateEditor, AQuickChoiceInUseIsToldAndKept) {
    // Sähkö already holds quick choice 3.
    const qint32 first = book.addTemplate(QStringLiteral("Sähkö"), {}, 3);
    const qint32 second = book.addTemplate(QStringLiteral("Vuokra"));
    open();
    choose(QStringLiteral("Vuokra"));
    QComboBox* quick = combo(QStringLiteral("cmbPikavalinta"));
    quick->setFocus(Qt::TabFocusReason);
    // Choosing 3 for Vuokra tells nothing until the choice is left. The taken number is kept and
    // stored, so two templates end up holding 3.
    quick->setCurrentIndex(3);
    EXPECT_TRUE(prompts.texts().isEmpty()) << "told when the choice is left";
    leaveTo(edit(QStringLiteral("tNimi")));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Pikavalinta 3 on jo käytössä.")});
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("tpPohjat"), QStringLiteral("Pikavalinta = 3")), 2);

    // A number of its own, or none, is told nothing.
    prompts.clearShown();
    // Vuokra goes back to 0, and Sähkö's own 3 is left untouched. Neither gives a prompt, and
    // switching templates stores Vuokra's 0.
    quick->setFocus(Qt::TabFocusReason);
    quick->setCurrentIndex(0);
    leaveTo(edit(QStringLiteral("tNimi")));
    choose(QStringLiteral("Sähkö"));
    quick->setFocus(Qt::TabFocusReason);
    leaveTo(edit(QStringLiteral("tNimi")));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(
        book.scalar(QStringLiteral("SELECT Pikavalinta FROM tpPohjat WHERE tpID = %1").arg(second)).toLong(),
        0)
        << "stored when the editor switched templates";
    EXPECT_EQ(
        book.scalar(QStringLiteral("SELECT Pikavalinta FROM tpPohjat WHERE tpID = %1").arg(first)).toLong(),
        3);
}

// The template has two stored rows, and debit row 1 gets a typed 7. Answering No keeps everything,
// the typed name included, and the question carries the question icon.
TEST_F(TemplateEditor, DeleteAsksAndThenRemovesTheTemplateWithItsRows) {
    const qint32 key = book.addTemplate(QStringLiteral("Vuokra"));
    book.addTemplateRow(key, vuokrat, QStringLiteral("D"), QStringLiteral("500"));
    book.addTemplateRow(key, pankki, QStringLiteral("K"), QStringLiteral("500"));
    book.addTemplate(QStringLiteral("Sähkö"));
    open();
    choose(QStringLiteral("Vuokra"));
    type(edit(QStringLiteral("tDebetSumma_1")), QStringLiteral("7"));

    prompts.answerNo();
    click(QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Haluatko varmasti poistaa valitun tositepohjan?")});
    EXPECT_EQ(prompts.shown().front().icon, MessageIcon::Question);
    EXPECT_EQ(book.count(QStringLiteral("tpPohjat")), 2);
    EXPECT_EQ(text(QStringLiteral("tNimi")), QStringLiteral("Vuokra"));

    // Answering Yes through mPoista removes the template and both stored rows, and the typed row
    // is never stored. The editor returns to its empty, disabled state with Sähkö still listed.
    prompts.answerYes();
    get<QAction>(QStringLiteral("mPoista"))->trigger();
    EXPECT_EQ(book.count(QStringLiteral("tpPohjat")), 1);
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat")), 0) << "the typed row is not stored either";
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Sähkö")});
    EXPECT_TRUE(window->current()->IsEmpty());
    EXPECT_FALSE(edit(QStringLiteral("tNimi"))->isEnabled());
    EXPECT_TRUE(text(QStringLiteral("tDebetSumma_0")).isEmpty());

    // In the empty state nothing is there to delete or save.
    prompts.answerYes();
    click(QStringLiteral("cPoista"));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("tpPohjat")), 1);
}

// The template is loaded with description "Kuun vuokra", quick choice 1 and a debit of 500. The
// edits change the list at once but store nothing.
TEST_F(TemplateEditor, UndoPutsBackTheStoredValuesAndKeepsNewRowsBound) {
    const qint32 key = book.addTemplate(QStringLiteral("Vuokra"), QStringLiteral("Kuun vuokra"), 1);
    book.addTemplateRow(key, vuokrat, QStringLiteral("D"), QStringLiteral("500"));
    open();
    choose(QStringLiteral("Vuokra"));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("500"));
    EXPECT_EQ(combo(QStringLiteral("cmbPikavalinta"))->currentIndex(), 1);
    type(edit(QStringLiteral("tNimi")), QStringLiteral("Muutettu"));
    type(edit(QStringLiteral("tDebetSumma_0")), QStringLiteral("450"));
    type(edit(QStringLiteral("tKreditSumma_2")), QStringLiteral("9"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Muutettu")});

    // mPeru brings back the stored name and 500 and shows the unstored credit row 2 as "0". The
    // book still holds "Vuokra".
    get<QAction>(QStringLiteral("mPeru"))->trigger();
    EXPECT_EQ(text(QStringLiteral("tNimi")), QStringLiteral("Vuokra"));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("500"));
    EXPECT_EQ(text(QStringLiteral("tKreditSumma_2")), QStringLiteral("0"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Vuokra")});
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM tpPohjat")), QStringLiteral("Vuokra"));

    // The new credit row typed again after the undo is stored with its template and side.
    type(edit(QStringLiteral("tKreditSumma_2")), QStringLiteral("500"));
    typeAccount(combo(QStringLiteral("cmbKreditTili_2")), QStringLiteral("1910"));
    leaveTo(edit(QStringLiteral("tKreditSumma_2")));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat"),
                         QStringLiteral("viptpID = %1 AND vipTyyppi = 'K' AND viptlID = %2 AND vipArvo = 500")
                             .arg(key)
                             .arg(pankki)),
              1);
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat"), QStringLiteral("viptpID <> %1").arg(key)), 0);
}

// Renaming shows in place, without sorting. Switching to Sähkö stores Vuokra's new name and reads
// "1 200,50", with its space, as 1200.5.
TEST_F(TemplateEditor, SwitchingAndClosingStoreTheEditsAndBrowseSortsAgain) {
    const qint32 vuokra = book.addTemplate(QStringLiteral("Vuokra"));
    const qint32 sahko = book.addTemplate(QStringLiteral("Sähkö"));
    open();
    choose(QStringLiteral("Vuokra"));
    type(edit(QStringLiteral("tNimi")), QStringLiteral("Autovuokra"));
    typeAccount(combo(QStringLiteral("cmbDebetTili_0")), QStringLiteral("4000"));
    leaveTo(edit(QStringLiteral("tDebetSumma_0")));
    type(edit(QStringLiteral("tDebetSumma_0")), QStringLiteral("1 200,50"));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Sähkö"), QStringLiteral("Autovuokra")}))
        << "renamed in place";
    choose(QStringLiteral("Sähkö"));
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM tpPohjat WHERE tpID = %1").arg(vuokra)),
              QStringLiteral("Autovuokra"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT vipArvo FROM vipPohjat WHERE viptpID = %1").arg(vuokra))
                  .toCurrency(),
              money("1200.5"));

    // cSelaa sorts the list again and clears the selection, while Sähkö stays shown.
    click(QStringLiteral("cSelaa"));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Autovuokra"), QStringLiteral("Sähkö")}));
    EXPECT_TRUE(get<QListWidget>(QStringLiteral("lstTositePohjat"))->selectedItems().isEmpty());
    EXPECT_EQ(window->current()->id(), sahko) << "the shown template stays";

    type(edit(QStringLiteral("tSelite")), QStringLiteral("Sähkölasku"));
    type(edit(QStringLiteral("tKreditSumma_0")), QStringLiteral("30"));
    // Closing stores Sähkö's description and its one credit row of 30. Only leaving a debit box
    // fills the other side, so no debit row is added.
    click(QStringLiteral("cSulje"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::find<frmTositepohja>(), nullptr);
    EXPECT_EQ(column(QStringLiteral("SELECT Selite FROM tpPohjat WHERE tpID = %1").arg(sahko)),
              QStringLiteral("Sähkölasku"));
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat"), QStringLiteral("viptpID = %1").arg(sahko)), 1);
}

// Fault: a stored 12,345 was shown as 12,35 and read back from the box, so that merely showing
// the template changed its row, which its release then stored.
TEST_F(TemplateEditor, ShowingAndPassingThroughTheAmountsNeverChangesThem) {
    // The stored amounts have up to four decimals, and one is negative. The size check makes sure
    // the comparison at the end covers real rows.
    const qint32 key = book.addTemplate(QStringLiteral("Neljä desimaalia"));
    book.addTemplateRow(key, kassa, QStringLiteral("D"), QStringLiteral("12.345"));
    book.addTemplateRow(key, pankki, QStringLiteral("D"), QStringLiteral("-0.0001"));
    book.addTemplateRow(key, vuokrat, QStringLiteral("K"), QStringLiteral("12.3449"));
    book.addTemplate(QStringLiteral("Toinen"));
    const auto stored = [this] {
        return book.tableRows({QStringLiteral("tpPohjat"), QStringLiteral("vipPohjat")});
    };
    const auto before = stored();
    ASSERT_EQ(before[1].size(), 3u) << "the rows compared are there";
    open();
    // Showing, leaving and showing again must display every decimal, with a comma.
    for (const char* name : {"Neljä desimaalia", "Toinen", "Neljä desimaalia"}) {
        choose(QString::fromUtf8(name));
    }
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("12,345"));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_1")), QStringLiteral("-0,0001"));
    EXPECT_EQ(text(QStringLiteral("tKreditSumma_0")), QStringLiteral("12,3449"));
    // Every choice and amount box of rows 0 to 2 is left in turn, and then the editor closes. Both
    // tables must match their earlier contents exactly.
    for (int r = 0; r < 3; ++r) {
        for (const char* box : {"cmbDebetTili_%1", "tDebetSumma_%1", "cmbKreditTili_%1", "tKreditSumma_%1"}) {
            leaveTo(get<QWidget>(QString::fromLatin1(box).arg(r)));
        }
    }
    leaveTo(edit(QStringLiteral("tSelite")));
    click(QStringLiteral("cSulje"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stored(), before);
}

// The row's account is deleted from tl before the editor opens. The choice shows the blank item,
// the amount stays at 25, and no prompt comes.
TEST_F(TemplateEditor, ARowWhoseAccountWasDeletedShowsNoAccount) {
    const qint32 key = book.addTemplate(QStringLiteral("Vuokra"));
    const qint32 gone = book.addAccount(9000, QStringLiteral("Poistettu"));
    book.addTemplateRow(key, gone, QStringLiteral("D"), QStringLiteral("25"));
    book.database().Execute(QStringLiteral("DELETE FROM tl WHERE tlID = %1").arg(gone));
    open();
    choose(QStringLiteral("Vuokra"));
    EXPECT_EQ(combo(QStringLiteral("cmbDebetTili_0"))->currentIndex(), 0);
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("25"));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// Fault: typed here, 10 000 000 000 000,0001 was stored as 10 000 000 000 000: an amount that is not
// whole is stored as a binary REAL. Each typed amount is stored as its text converted to Currency,
// or refused as too large before anything is stored.
TEST_F(TemplateEditor, EveryTypedAmountIsStoredAsTypedOrRefusedAsTooLarge) {
    open();
    std::vector<QStringList> stored;
    // Each case gets a new template with credit account 1910 and debit account 1000 and types a
    // limit amount into debit row 0. The typed text is never rewritten after the box is left.
    for (const LimitAmount& c : AmountsAtTheLimits()) {
        SCOPED_TRACE(c.typed);
        click(QStringLiteral("cUusi"));
        typeAccount(combo(QStringLiteral("cmbKreditTili_0")), QStringLiteral("1910"));
        typeAccount(combo(QStringLiteral("cmbDebetTili_0")), QStringLiteral("1000"));
        type(edit(QStringLiteral("tDebetSumma_0")), QString::fromLatin1(c.typed));
        leaveTo(edit(QStringLiteral("tSelite")));
        QApplication::processEvents();
        EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QString::fromLatin1(c.typed)) << "never rewritten";
        // A taken amount becomes the debit row's value. The credit fill takes the same amount when
        // it is positive and 0 otherwise. Both expected rows are kept as invariant text for the
        // comparison at the end.
        if (c.taken) {
            const db::Currency amount = TakenAmount(c);
            EXPECT_TRUE(prompts.texts().isEmpty());
            EXPECT_EQ(window->debitRows()[0]->Arvo(), amount);
            stored.push_back({QStringLiteral("D"), amount.toInvariantText()});
            // The credit fill writes the amount as a plain number, taken as exactly.
            const db::Currency fill = amount > db::Currency() ? amount : db::Currency();
            EXPECT_EQ(window->creditRows()[0]->Arvo(), fill);
            stored.push_back({QStringLiteral("K"), fill.toInvariantText()});
            click(QStringLiteral("cTallenna"));
            EXPECT_TRUE(prompts.texts().isEmpty());
            continue;
        }
        // A refused amount gives the too-large message and puts focus back in the box. The row
        // keeps 0 and the credit shows "0". The save gives the same message again, and cPeru drops
        // the typed row without a word.
        const QStringList refused{TooLargeAmountMessage(c.typed)};
        EXPECT_EQ(prompts.texts(), refused);
        EXPECT_EQ(QApplication::focusWidget(), edit(QStringLiteral("tDebetSumma_0")));
        EXPECT_EQ(window->debitRows()[0]->Arvo(), db::Currency());
        EXPECT_EQ(text(QStringLiteral("tKreditSumma_0")), QStringLiteral("0")) << "nothing filled from it";
        prompts.clearShown();
        click(QStringLiteral("cTallenna"));
        EXPECT_EQ(prompts.texts(), refused) << "the save is refused";
        prompts.clearShown();
        click(QStringLiteral("cPeru"));
        EXPECT_TRUE(prompts.texts().isEmpty());
    }
    click(QStringLiteral("cSulje"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prompts.texts().isEmpty());
    // Both lists are sorted, since the order of the stored rows is not what is checked.
    std::sort(stored.begin(), stored.end());
    auto inBook = book.rows(QStringLiteral("SELECT vipTyyppi, vipArvo FROM vipPohjat"));
    std::sort(inBook.begin(), inBook.end());
    EXPECT_EQ(inBook, stored);
}

// Fault: a character typed at the end of a pasted "1.234,56" ran the cut over the whole refused
// text, which became 1: the row took 1 and the sums changed without a word.
TEST_F(TemplateEditor, TypingOnARefusedTextKeepsItRefused) {
    const qint32 key = book.addTemplate(QStringLiteral("Vuokra"));
    book.addTemplateRow(key, kassa, QStringLiteral("D"), QStringLiteral("25"));
    book.addTemplateRow(key, pankki, QStringLiteral("D"), QStringLiteral("5"));
    const auto before = book.tableRows({QStringLiteral("tpPohjat"), QStringLiteral("vipPohjat")});
    open();
    choose(QStringLiteral("Vuokra"));
    QLineEdit* amount = edit(QStringLiteral("tDebetSumma_1"));
    // The pasted "1.234,56" is refused, so row 1 holds 0 and the debit sum is 25, from 25 + 0.
    paste(amount, QStringLiteral("1.234,56"));
    const QString sum = label(QStringLiteral("lblDebetSumma"));
    const QString difference = label(QStringLiteral("lblErotus"));
    EXPECT_EQ(sum, CurrencyAmountText(money("25")));
    // Typing a digit, a letter and a comma after the refused text leaves the row at 0 and both
    // labels unchanged. Nothing is told until the save, which quotes the whole text and stores
    // nothing.
    for (const char* key : {"7", "x", ","}) {
        SCOPED_TRACE(key);
        QTest::keyClicks(amount, QString::fromLatin1(key));
        EXPECT_EQ(window->debitRows()[1]->Arvo(), db::Currency()) << "what it held after the paste";
        EXPECT_EQ(label(QStringLiteral("lblDebetSumma")), sum);
        EXPECT_EQ(label(QStringLiteral("lblErotus")), difference);
    }
    EXPECT_EQ(amount->text(), QStringLiteral("1.234,567x,"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(prompts.texts(),
              QStringList{
                  QStringLiteral("\"1.234,567x,\" ei ole rahamäärä. Kirjoita rahamäärä muodossa 1234,56.")});
    EXPECT_EQ(book.tableRows({QStringLiteral("tpPohjat"), QStringLiteral("vipPohjat")}), before);
    // "Peru" puts the stored amount back.
    prompts.clearShown();
    // cPeru brings back the stored 5, so the debit sum becomes 25 + 5 = 30.
    click(QStringLiteral("cPeru"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(amount->text(), QStringLiteral("5"));
    EXPECT_EQ(label(QStringLiteral("lblDebetSumma")), CurrencyAmountText(money("30")));
}

// "Closing: by cSulje, mSulje or the window's close box": Esc, wherever it is pressed, neither
// closes the editor nor stores or loses anything typed.
TEST_F(TemplateEditor, EscNeitherClosesTheEditorNorTouchesWhatWasTyped) {
    const qint32 key = book.addTemplate(QStringLiteral("Vuokra"));
    book.addTemplate(QStringLiteral("Sähkö"));
    open();
    choose(QStringLiteral("Vuokra"));
    type(edit(QStringLiteral("tSelite")), QStringLiteral("Kuun vuokra"));
    typeAccount(combo(QStringLiteral("cmbDebetTili_0")), QStringLiteral("4000"));
    leaveTo(edit(QStringLiteral("tDebetSumma_0")));
    type(edit(QStringLiteral("tDebetSumma_0")), QStringLiteral("500"));
    typeAccount(combo(QStringLiteral("cmbKreditTili_0")), QStringLiteral("19"));
    // The typed description and the debit account and amount are already stored by this point; the
    // credit account "19" is still only typed.
    const auto stored = [this] {
        return book.tableRows({QStringLiteral("tpPohjat"), QStringLiteral("vipPohjat")});
    };
    const auto before = stored();
    // Esc is pressed in turn on the credit choice, a debit box, the description, the list and the
    // close button. The QPointer turns null if the editor was deleted. Each time the window stays
    // open, nothing is told or stored, and the typed values remain.
    for (const char* where : {"cmbKreditTili_0", "tDebetSumma_0", "tSelite", "lstTositePohjat", "cSulje"}) {
        SCOPED_TRACE(where);
        QWidget* target = get<QWidget>(QString::fromLatin1(where));
        target->setFocus(Qt::TabFocusReason);
        const QPointer<frmTositepohja> editor = window;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(editor) << "closed";
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_EQ(stored(), before) << "Esc stores nothing";
        EXPECT_EQ(text(QStringLiteral("tSelite")), QStringLiteral("Kuun vuokra"));
        EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("500"));
        EXPECT_EQ(window->debitRows()[0]->tlID(), vuokrat);
        EXPECT_EQ(window->current()->id(), key);
    }
    // The typed "19" became pankki once focus left that choice in the loop.
    EXPECT_EQ(window->creditRows()[0]->tlID(), pankki) << "the typed account was taken as the box was left";

    click(QStringLiteral("cSulje"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::find<frmTositepohja>(), nullptr);
    EXPECT_EQ(column(QStringLiteral("SELECT Selite FROM tpPohjat WHERE tpID = %1").arg(key)),
              QStringLiteral("Kuun vuokra"));
    // After closing, the book holds the debit of 500 on vuokrat and the credit of 500 on pankki
    // filled from it.
    EXPECT_EQ(
        book.rows(QStringLiteral("SELECT viptlID, vipTyyppi, vipArvo FROM vipPohjat WHERE viptpID = %1 "
                                 "ORDER BY vipTyyppi")
                      .arg(key)),
        (std::vector<QStringList>{{QString::number(vuokrat), QStringLiteral("D"), QStringLiteral("500")},
                                  {QString::number(pankki), QStringLiteral("K"), QStringLiteral("500")}}));
}

// ---- A full disk

namespace {

// The text every scripted prompt must show while the disk is full, compared whole.
const QString kDiskFull = QStringLiteral("Tietokantavirhe 3026: Levy on täynnä");

class FullDiskTemplateEditor : public TemplateEditor {
protected:
    // Every way of leaving the template is refused with the failure told: the same template stays
    // with what was typed, its list line selected, the editor open.
    void expectEveryWayOutRefused(const std::vector<const char*>& ways, const QString& other) {
        // Records the shown key, name and debit amount. "lista" chooses the other template,
        // "sulkuruutu" calls close(), "reject" calls reject(), and any other word clicks the
        // control of that name.
        const qint32 key = window->current()->id();
        const QString name = text(QStringLiteral("tNimi"));
        const QString amount = text(QStringLiteral("tDebetSumma_0"));
        for (const char* way : ways) {
            SCOPED_TRACE(way);
            prompts.clearShown();
            const QString w = QString::fromLatin1(way);
            if (w == u"lista") {
                choose(other);
            } else if (w == u"sulkuruutu") {
                window->close();
            } else if (w == u"reject") {
                window->reject();
            } else {
                click(w);
            }
            QApplication::processEvents();
            EXPECT_EQ(prompts.texts(), QStringList{kDiskFull});
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->current()->id(), key);
            EXPECT_EQ(text(QStringLiteral("tNimi")), name);
            EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), amount);
            const auto selected = get<QListWidget>(QStringLiteral("lstTositePohjat"))->selectedItems();
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected.front()->text(), name);
        }
    }
    // Sets debit row 0 to account 4000 and amount 500, then leaves to the description so the
    // credit fill runs.
    void typeRow() {
        typeAccount(combo(QStringLiteral("cmbDebetTili_0")), QStringLiteral("4000"));
        leaveTo(edit(QStringLiteral("tDebetSumma_0")));
        type(edit(QStringLiteral("tDebetSumma_0")), QStringLiteral("500"));
        leaveTo(edit(QStringLiteral("tSelite")));
    }
};

} // namespace

// Fault: after "Levy on täynnä" switching templates and closing went on, and what was typed was
// lost as the records failed to store themselves on their release.
TEST_F(FullDiskTemplateEditor, ChangesStayOnScreenUntilTheyAreStoredWhole) {
    const qint32 key = book.addTemplate(QStringLiteral("Vuokra"));
    book.addTemplate(QStringLiteral("Sähkö"));
    open();
    choose(QStringLiteral("Vuokra"));
    type(edit(QStringLiteral("tNimi")), QStringLiteral("Autovuokra"));
    typeRow();
    // allTables takes a dump of the whole file, so the comparison afterwards shows that no refused
    // attempt stored part of the changes.
    const std::string before = allTables(book.path.toStdString());

    book.fillDisk();
    expectEveryWayOutRefused({"cTallenna", "cUusi", "cSelaa", "lista", "cSulje", "sulkuruutu", "reject"},
                             QStringLiteral("Sähkö"));
    EXPECT_EQ(allTables(book.path.toStdString()), before) << "nothing half-stored";

    // Once the disk is freed, a plain save stores the name and both rows: the debit on vuokrat and
    // the credit of 500 with account 0 from the fill.
    book.freeDisk();
    prompts.clearShown();
    click(QStringLiteral("cTallenna"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM tpPohjat WHERE tpID = %1").arg(key)),
              QStringLiteral("Autovuokra"));
    EXPECT_EQ(
        book.rows(
            QStringLiteral("SELECT viptlID, vipTyyppi, vipArvo FROM vipPohjat WHERE viptpID = %1").arg(key)),
        (std::vector<QStringList>{{QString::number(vuokrat), QStringLiteral("D"), QStringLiteral("500")},
                                  {QStringLiteral("0"), QStringLiteral("K"), QStringLiteral("500")}}))
        << "with the credit filled as the debit was left";
    choose(QStringLiteral("Sähkö"));
    EXPECT_EQ(text(QStringLiteral("tNimi")), QStringLiteral("Sähkö"));
}

// Fault: an empty template with a blank name stayed in the menu when the first save of a new one
// failed and the user went on.
TEST_F(FullDiskTemplateEditor, ANewTemplateLeftAfterItsFirstSaveFailedLeavesNoEmptyTemplate) {
    book.addTemplate(QStringLiteral("Vuokra"));
    open();
    click(QStringLiteral("cUusi"));
    type(edit(QStringLiteral("tNimi")), QStringLiteral("Sähkö"));
    typeRow();
    book.fillDisk();
    // The save fails and cPeru returns the template to what cUusi stored. Switching away removes
    // that template, leaving only Vuokra in the book and the list. The prompts are not cleared, so
    // the single text at the end shows the switch told nothing more.
    click(QStringLiteral("cTallenna"));
    ASSERT_EQ(prompts.texts(), QStringList{kDiskFull});
    click(QStringLiteral("cPeru"));
    choose(QStringLiteral("Vuokra"));
    EXPECT_EQ(prompts.texts(), QStringList{kDiskFull});
    EXPECT_EQ(text(QStringLiteral("tNimi")), QStringLiteral("Vuokra"));
    EXPECT_EQ(book.count(QStringLiteral("tpPohjat")), 1);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Vuokra")});
}

// Only a template left exactly as "Uusi" stored it goes: a name, a description or a quick choice
// given after the failed save makes it the user's, stored on leaving (refused while the disk is
// full).
TEST_F(FullDiskTemplateEditor, ANewTemplateChangedAfterItsFailedSaveIsKept) {
    book.addTemplate(QStringLiteral("Vuokra"));
    open();
    // Each change is made after the failed save and cPeru: a name, a description, or a quick
    // choice that is taken when its box is left.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"name", [&] { type(edit(QStringLiteral("tNimi")), QStringLiteral("Sähkö")); }},
        {"description", [&] { type(edit(QStringLiteral("tSelite")), QStringLiteral("Sähkölasku")); }},
        {"quick choice",
         [&] {
             QComboBox* quick = combo(QStringLiteral("cmbPikavalinta"));
             quick->setFocus(Qt::TabFocusReason);
             quick->setCurrentIndex(2);
             leaveTo(edit(QStringLiteral("tNimi")));
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // With the disk full, cUusi is refused with one prompt and the changed template stays
        // shown. Once the disk is freed, cUusi goes through silently to a new key and the changed
        // template stays in the book.
        click(QStringLiteral("cUusi"));
        const qint32 key = window->current()->id();
        typeRow();
        book.fillDisk();
        click(QStringLiteral("cTallenna"));
        click(QStringLiteral("cPeru"));
        change();
        prompts.clearShown();
        click(QStringLiteral("cUusi"));
        EXPECT_EQ(prompts.texts(), QStringList{kDiskFull});
        EXPECT_EQ(window->current()->id(), key);

        book.freeDisk();
        prompts.clearShown();
        click(QStringLiteral("cUusi"));
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_NE(window->current()->id(), key);
        EXPECT_EQ(book.count(QStringLiteral("tpPohjat"), QStringLiteral("tpID = %1").arg(key)), 1);
    }
}

TEST_F(FullDiskTemplateEditor, ANewTemplateThatCannotBeRemovedEitherIsNamed) {
    open();
    click(QStringLiteral("cUusi"));
    typeRow();
    book.fillDisk();
    click(QStringLiteral("cTallenna"));
    ASSERT_EQ(prompts.texts(), QStringList{kDiskFull});
    // The first DELETE on tpPohjat is made to fail, so closing cannot remove the emptied new
    // template. The window still closes, one message names the template left empty together with
    // the database error, and the book keeps one template. dropFailures ends the injected failure.
    failNthWrite(book.path.toStdString(), "tpPohjat", "DELETE", 1);
    click(QStringLiteral("cPeru"));
    prompts.clearShown();
    click(QStringLiteral("cSulje"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::find<frmTositepohja>(), nullptr);
    // Regression: the deleting statement was shown after the book's words.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Uutta tositepohjaa ei voitu poistaa, joten se jäi "
                                                          "tietokantaan tyhjänä ja nimettömänä.\n\n"
                                                          "Tietokantavirhe 3000: kirjoitus estetty")});
    EXPECT_EQ(book.count(QStringLiteral("tpPohjat")), 1);
    dropFailures(book.path.toStdString());
}

TEST_F(FullDiskTemplateEditor, TheProgramEndingAsksBeforeTheTypedTemplateIsLost) {
    book.addTemplate(QStringLiteral("Vuokra"));
    open();
    click(QStringLiteral("cUusi"));
    type(edit(QStringLiteral("tNimi")), QStringLiteral("Sähkö"));
    book.fillDisk();
    const QString question = QStringLiteral(
        "Muutoksia ei voitu tallentaa.\n\nSuljetaanko silti? Tallentamattomat muutokset menetetään.");
    {
        // ProgramEndingScope marks the program as ending for this block. CloseOtherWindows shows
        // the disk-full text and then the question. No keeps the editor and its typed name and
        // returns false. Yes returns true and lets the editor go.
        const ProgramEndingScope ending;
        prompts.answerNo();
        EXPECT_FALSE(CloseOtherWindows({}));
        EXPECT_EQ(prompts.texts(), (QStringList{kDiskFull, question}));
        EXPECT_EQ(text(QStringLiteral("tNimi")), QStringLiteral("Sähkö"));
        prompts.clearShown();
        prompts.answerYes();
        EXPECT_TRUE(CloseOtherWindows({}));
        EXPECT_EQ(prompts.texts(), (QStringList{kDiskFull, question}));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::find<frmTositepohja>(), nullptr);
    // The only template left is Vuokra.
    EXPECT_EQ(book.count(QStringLiteral("tpPohjat")), 1) << "the template that \"Uusi\" stored went too";
}

// Fault: "Uusi" on a full disk showed a second box "Muutosten tallennus epäonnistui (tpPohjat,
// avain 0)", as the unstored template tried again when let go.
TEST_F(FullDiskTemplateEditor, UusiThatCannotStoreTheTemplateShowsOneMessage) {
    open();
    // The disk fills before cUusi, so the first store fails: one prompt, no row in tpPohjat, and
    // the editor stays empty. processEvents lets any posted prompt appear before the count.
    book.fillDisk();
    click(QStringLiteral("cUusi"));
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts(), QStringList{kDiskFull});
    EXPECT_EQ(book.count(QStringLiteral("tpPohjat")), 0);
    EXPECT_TRUE(window->current()->IsEmpty());
}
