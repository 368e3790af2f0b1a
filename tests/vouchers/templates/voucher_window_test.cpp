// The voucher window's templates, quick choices, search and check, driven offscreen through the
// window and the real dialogs, with scripted prompts.
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "qt_printing.h"
#include "shell/settings.h"
#include "template_book.h"
#include "vouchers/templates/ui/frmTositeTarkistusVirheet.h"
#include "vouchers/templates/ui/frmTositepohja.h"
#include "vouchers/ui/frmNewTositteet.h"
#include "window_driving.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace kontava;
using namespace kontava::test;
using Mode = frmNewTositteet::Mode;

namespace {

// Each test gets a fresh book holding the accounts 1000 Kassa, 1910 Pankkitili and 4000 Vuokrat,
// plus scripted prompts and recorded system services. Members are built in declaration order, so
// book exists before the account fields call addAccount on it.
class VoucherWindowTemplates : public ::testing::Test {
protected:
    void TearDown() override {
        WindowRegistry::closeAll();
        // Lets deferred work of the closed windows run, so none of it reaches the next test.
        QApplication::processEvents();
    }

    // Opens the window in the given mode and records it for get() and the other helpers. It then
    // waits until the window is active and flushes events, so work done on activation has run
    // before the test looks.
    frmNewTositteet& open(Mode mode = Mode::Ordinary) {
        frmNewTositteet& w = frmNewTositteet::Open(mode);
        window = &w;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QApplication::processEvents();
        return w;
    }
    // Finds a child of the open window by object name, so open() must come first.
    template <class T> T* get(const QString& name) const { return control<T>(window, name); }
    QAction* action(const QString& name) const { return get<QAction>(name); }
    // The quick-choice buttons are cPikavalinta_1 to _4, matching the quick-choice number stored
    // on a template.
    QPushButton* button(int i) const { return get<QPushButton>(QStringLiteral("cPikavalinta_%1").arg(i)); }
    QString text(const QString& name) const { return get<QLineEdit>(name)->text(); }
    // The visible template items of the menu, in order.
    QStringList templateItems() const {
        QStringList items;
        const auto actions = get<QMenu>(QStringLiteral("mTositepohjat"))->actions();
        for (QAction* a : actions) {
            // Only actions named mTositepohjaX_ count. The editor item and the separator lack that
            // prefix, and hidden items are skipped.
            if (a->objectName().startsWith(QLatin1String("mTositepohjaX_")) && a->isVisible()) {
                items << a->text();
            }
        }
        return items;
    }
    // Looks up the template item by name, counting from 0 in menu order. With Jäsenmaksu,
    // Kahvikassa and Vuokra listed, item 1 is Kahvikassa.
    QAction* templateItem(int k) const {
        const auto actions = get<QMenu>(QStringLiteral("mTositepohjat"))->actions();
        for (QAction* a : actions) {
            if (a->objectName() == QStringLiteral("mTositepohjaX_%1").arg(k)) {
                return a;
            }
        }
        // Records a failure without aborting, because ASSERT macros can only be used in functions
        // returning void.
        ADD_FAILURE() << "no template item " << k;
        return nullptr;
    }
    // The script is armed before opener runs, so its one step acts on the modal dialog that opener
    // shows and closes it. done() confirms the step was used.
    void runModal(DialogScript::Step step, const std::function<void()>& opener) {
        DialogScript script({std::move(step)});
        opener();
        EXPECT_TRUE(script.done());
    }
    // Debits 450 + 50 against a credit of 500, so the template balances. Returns the template's
    // key.
    qint32 rentTemplate(qint32 quickChoice = 0) {
        const qint32 key =
            book.addTemplate(QStringLiteral("Vuokra"), QStringLiteral("Toimiston vuokra"), quickChoice);
        book.addTemplateRow(key, vuokrat, QStringLiteral("D"), QStringLiteral("450"));
        book.addTemplateRow(key, kassa, QStringLiteral("D"), QStringLiteral("50"));
        book.addTemplateRow(key, pankki, QStringLiteral("K"), QStringLiteral("500"));
        return key;
    }

    TemplateBook book;
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    // Set by open(). It is null before that, so get() and the helpers must not run earlier.
    frmNewTositteet* window = nullptr;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 pankki = book.addAccount(1910, QStringLiteral("Pankkitili"));
    qint32 vuokrat = book.addAccount(4000, QStringLiteral("Vuokrat"));
};

} // namespace

TEST_F(VoucherWindowTemplates, WithoutTemplatesOnlyTheEditorIsOffered) {
    open();
    // With no templates, the menu holds only the editor item and a separator, and no quick-choice
    // button shows.
    EXPECT_TRUE(templateItems().isEmpty());
    const auto actions = get<QMenu>(QStringLiteral("mTositepohjat"))->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Muokkaa tositepohjia"));
    EXPECT_TRUE(actions[1]->isSeparator());
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(button(i)->isVisible()) << i;
    }
}

TEST_F(VoucherWindowTemplates, TheMenuListsTemplatesByNameAndButtonsShowTheQuickChoices) {
    rentTemplate(2);
    const qint32 member = book.addTemplate(QStringLiteral("Jäsenmaksu"), QStringLiteral("Jäsenmaksut"), 4);
    // Shares quick choice 4 with Jäsenmaksu and has no rows.
    book.addTemplate(QStringLiteral("Kahvikassa & kahvit"), QStringLiteral("Kahvit"), 4);
    book.addTemplateRow(member, kassa, QStringLiteral("D"), QStringLiteral("20"));
    open();
    // Listed by name. The ampersand comes back doubled so that Qt shows it as text, not as a
    // mnemonic.
    EXPECT_EQ(templateItems(),
              (QStringList{QStringLiteral("Jäsenmaksu"), QStringLiteral("Kahvikassa && kahvit"),
                           QStringLiteral("Vuokra")}));
    EXPECT_FALSE(button(1)->isVisible());
    EXPECT_FALSE(button(3)->isVisible());
    EXPECT_TRUE(button(2)->isVisible());
    EXPECT_TRUE(button(2)->isEnabled());
    // The quick-choice number comes first as an Alt mnemonic, followed by the template name.
    EXPECT_EQ(button(2)->text(), QStringLiteral("(&2) Vuokra"));
    EXPECT_EQ(button(4)->text(), QStringLiteral("(&4) Jäsenmaksu")) << "of two, the one stored first";

    // Item 1 is the rowless Kahvikassa template. It still makes a voucher, carrying the template's
    // description.
    templateItem(1)->trigger();
    ASSERT_FALSE(window->curTosite->IsEmpty());
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvit"));
    click(window, QStringLiteral("cPikavalinta_4"));
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Jäsenmaksut"));
    EXPECT_EQ(get<QComboBox>(QStringLiteral("cmbDebetTili_0"))->currentText(), QStringLiteral("1000 Kassa"));
    // Each template pressed stored a voucher of its own, so table to holds two.
    EXPECT_EQ(book.count(QStringLiteral("to")), 2);
}

TEST_F(VoucherWindowTemplates, ATemplateMakesAStoredVoucherOfTheWindowsMode) {
    rentTemplate(1);
    // The earlier voucher's date, 5.5.2012, is the date the template's voucher shows.
    book.addVoucher(3, QDate(2012, 5, 5), QStringLiteral("Aiempi"));
    struct Case {
        Mode mode;
        bool opening;
        bool closing;
    };
    for (const Case& c : {Case{Mode::Ordinary, false, false}, Case{Mode::Opening, true, false},
                          Case{Mode::Closing, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        open(c.mode);
        click(window, QStringLiteral("cPikavalinta_1"));
        ASSERT_FALSE(window->curTosite->IsEmpty());
        const qint32 key = window->curTosite->id();
        EXPECT_TRUE(get<QLineEdit>(QStringLiteral("tTositepvm"))->hasFocus());
        EXPECT_EQ(text(QStringLiteral("tTositepvm")), QStringLiteral("5.5.2012"));
        EXPECT_EQ(get<QComboBox>(QStringLiteral("cmbDebetTili_0"))->currentText(),
                  QStringLiteral("4000 Vuokrat"));
        // Debit slot 1 holds the template's second debit, 50 from the Kassa row. lblErotus showing
        // 0,00 € confirms the rows balance.
        EXPECT_EQ(text(QStringLiteral("tDebetSumma_1")), QStringLiteral("50"));
        EXPECT_EQ(get<QComboBox>(QStringLiteral("cmbKreditTili_0"))->currentText(),
                  QStringLiteral("1910 Pankkitili"));
        EXPECT_EQ(get<QLabel>(QStringLiteral("lblErotus"))->text(), QStringLiteral("0,00\u00a0€"));
        EXPECT_EQ(window->curTosite->Avaustosite(), c.opening);
        EXPECT_EQ(window->curTosite->Paatostosite(), c.closing);
        // The three entries are already stored with the mode's flags and the template description
        // before cTallenna is pressed.
        EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1 AND viAvausvienti = %2 AND "
                                                                  "viPaatosvienti = %3 AND viSelite = "
                                                                  "'Toimiston vuokra'")
                                                       .arg(key)
                                                       .arg(c.opening ? 1 : 0)
                                                       .arg(c.closing ? 1 : 0)),
                  3);
        click(window, QStringLiteral("cTallenna"));
        EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(key)).toString(),
                  QStringLiteral("Toimiston vuokra"));
        // Closing here means the next pass opens a window in its own mode.
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
    // Three modes times three template rows gives nine entries.
    EXPECT_EQ(book.count(QStringLiteral("vi")), 9);
}

// A voucher numbered 2147483647 leaves no number for a new one: every road of the voucher window
// to a new voucher, its templates' too, refuses, tells why and makes no voucher, and the voucher
// shown stays.
TEST_F(VoucherWindowTemplates, EveryRoadToANewVoucherRefusesANumberPastTheLargest) {
    rentTemplate(1);
    const qint32 last = book.addVoucher(2147483647, QDate(2012, 5, 5), QStringLiteral("Viimeinen"));
    book.addVoucher(3, QDate(2012, 5, 5), QStringLiteral("Aiempi"), true);
    // Keys and numbers of every voucher, compared after each road to show that nothing was
    // inserted or renumbered.
    const auto vouchers = [&] {
        return book.rows(QStringLiteral("SELECT toID, toNumero FROM to ORDER BY toID"));
    };
    const std::vector<QStringList> before = vouchers();
    const auto entries = book.count(QStringLiteral("vi"));
    open();
    // Shows the voucher with the largest number, as the assert checks, so the window stands on it
    // when each road is tried.
    click(window, QStringLiteral("cViimeinen"));
    ASSERT_EQ(window->curTosite->id(), last);
    struct Road {
        const char* name;
        std::function<void()> take;
    };
    const Road roads[] = {
        {"Uusi", [&] { click(window, QStringLiteral("cUusi")); }},
        {"Uusi tosite", [&] { click(window, QStringLiteral("cUusiTosite")); }},
        {"F2", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); }},
        {"quick choice", [&] { click(window, QStringLiteral("cPikavalinta_1")); }},
        {"template menu", [&] { templateItem(0)->trigger(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Each road must show exactly one prompt, so earlier prompts are cleared first.
        prompts.clearShown();
        road.take();
        QApplication::processEvents();
        EXPECT_EQ(prompts.texts(),
                  QStringList{QStringLiteral("Tietokantavirhe 6: Tositenumero ei mahdu lukualueelle.")});
        EXPECT_EQ(vouchers(), before);
        EXPECT_EQ(book.count(QStringLiteral("vi")), entries);
        // The number field still shows the largest voucher, not a new one.
        EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("2147483647"));
    }
}

TEST_F(VoucherWindowTemplates, AnAmountWithoutAnAccountStopsTheTemplate) {
    rentTemplate(1);
    book.addTemplate(QStringLiteral("Tyhjä"), QStringLiteral("Vain selite"));
    open();
    click(window, QStringLiteral("cUusi"));
    const qint32 key = window->curTosite->id();
    // A debit amount with no account on the current voucher, which the check before leaving
    // refuses.
    type(get<QLineEdit>(QStringLiteral("tDebetSumma_0")), QStringLiteral("10"));
    click(window, QStringLiteral("cPikavalinta_1"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tilivalinta.")});
    // The voucher shown stays, and table to still holds only that one voucher.
    EXPECT_EQ(window->curTosite->id(), key);
    EXPECT_EQ(book.count(QStringLiteral("to")), 1);

    // A template with no rows makes a voucher with its description only.
    // Leaving the debit amount filled the credit; both go back to 0.
    type(get<QLineEdit>(QStringLiteral("tKreditSumma_0")), QStringLiteral("0"));
    type(get<QLineEdit>(QStringLiteral("tDebetSumma_0")), QStringLiteral("0"));
    // Item 0 is Tyhjä, which sorts by name before Vuokra.
    templateItem(0)->trigger();
    ASSERT_NE(window->curTosite->id(), key);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Vain selite"));
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
}

TEST_F(VoucherWindowTemplates, ARowOnADeletedAccountAsksForAnAccount) {
    const qint32 key = book.addTemplate(QStringLiteral("Vanha"), QStringLiteral("Vanha pohja"), 3);
    const qint32 gone = book.addAccount(9000, QStringLiteral("Poistettu"));
    book.addTemplateRow(key, gone, QStringLiteral("D"), QStringLiteral("25"));
    book.addTemplateRow(key, kassa, QStringLiteral("K"), QStringLiteral("25"));
    // The account goes after its template row was stored, so the row names an account that no
    // longer exists.
    book.database().Execute(QStringLiteral("DELETE FROM tl WHERE tlID = %1").arg(gone));
    open();
    click(window, QStringLiteral("cPikavalinta_3"));
    // The debit combo stays on its first item while the amount 25 arrives, and no entry naming the
    // gone account is stored.
    EXPECT_EQ(get<QComboBox>(QStringLiteral("cmbDebetTili_0"))->currentIndex(), 0);
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("25"));
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitlID = %1").arg(gone)), 0)
        << "no entry names the deleted account";
    // Moving on then runs into the no-account check.
    click(window, QStringLiteral("cUusi"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tilivalinta.")});
}

TEST_F(VoucherWindowTemplates, TheEditorsChangesShowWhenItCloses) {
    rentTemplate(0);
    open();
    click(window, QStringLiteral("cUusi"));
    type(get<QLineEdit>(QStringLiteral("tTositeSelite")), QStringLiteral("Kesken"));
    // In the modal editor, the script picks the first template, renames it, sets quick-choice
    // index 1 and closes.
    runModal(
        [](QDialog& editor) {
            auto* list = control<QListWidget>(&editor, QStringLiteral("lstTositePohjat"));
            list->setCurrentRow(0);
            type(control<QLineEdit>(&editor, QStringLiteral("tNimi")), QStringLiteral("Vuokra 2012"));
            control<QComboBox>(&editor, QStringLiteral("cmbPikavalinta"))->setCurrentIndex(1);
            click(&editor, QStringLiteral("cSulje"));
        },
        [this] { get<QAction>(QStringLiteral("mMuokkaaTositepohjia"))->trigger(); });
    // Runs deferred deletes, so the closed editor has left the registry before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::find<frmTositepohja>(), nullptr);
    EXPECT_EQ(templateItems(), QStringList{QStringLiteral("Vuokra 2012")});
    EXPECT_TRUE(button(1)->isVisible());
    EXPECT_EQ(button(1)->text(), QStringLiteral("(&1) Vuokra 2012"));
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kesken"))
        << "the voucher stays as it was";
}

TEST_F(VoucherWindowTemplates, TheSearchShowsTheChosenVoucherOfAnyMode) {
    // A closing voucher with 99.9 on each side, plus an ordinary voucher whose amounts never match
    // the search.
    const qint32 closing = book.addVoucher(8, QDate(2012, 12, 31), QStringLiteral("Poistot"), false, true);
    book.addEntry(closing, kassa, QStringLiteral("D"), QStringLiteral("99.9"));
    book.addEntry(closing, pankki, QStringLiteral("K"), QStringLiteral("99.9"));
    book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Tavallinen"));
    open();
    // Builds a dialog step that searches by entry amount, selects the first hit and closes with
    // the given button.
    auto searchFor = [](const QString& amount, const char* closeWith) {
        return [amount, closeWith](QDialog& search) {
            control<QLineEdit>(&search, QStringLiteral("tVienninArvo"))->setText(amount);
            click(&search, QStringLiteral("cSearch"));
            control<QListWidget>(&search, QStringLiteral("lstTositteet"))->setCurrentRow(0);
            click(&search, QString::fromLatin1(closeWith));
        };
    };
    // The amount is typed in comma form. cUndo closes without showing anything, so the window
    // keeps no voucher.
    runModal(searchFor(QStringLiteral("99,90"), "cUndo"), [this] { click(window, QStringLiteral("cHaku")); });
    EXPECT_TRUE(window->curTosite->IsEmpty());
    runModal(searchFor(QStringLiteral("99,90"), "cOpen"),
             [this] { get<QAction>(QStringLiteral("mHaku"))->trigger(); });
    EXPECT_EQ(window->curTosite->id(), closing);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Poistot"));
    // Opening a hit also stores its key in Settings.
    EXPECT_EQ(Settings().FoundVoucherID, closing);
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(VoucherWindowTemplates, TheFirstActivationOffersTheCheckWindow) {
    const qint32 key = book.addVoucher(2, QDate(2012, 2, 2), QStringLiteral("Vajaa"));
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("5"));
    // The answer to the question that activation asks about the check window.
    prompts.answerYes();
    // The check window takes the activation from the voucher window.
    window = &frmNewTositteet::Open(Mode::Ordinary);
    // Waits up to about two seconds, 200 × 10 ms, because the check window appears after
    // activation rather than inside Open.
    for (int i = 0; i < 200 && !WindowRegistry::find<frmTositeTarkistusVirheet>(); ++i) {
        QTest::qWait(10);
    }
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                   "Tositteissa puutteita, haluatko avata tositteiden tarkistusikkunan?")});
    auto* check = WindowRegistry::find<frmTositeTarkistusVirheet>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(listLines(control<QListWidget>(check, QStringLiteral("lstVirheet"))),
              QStringList{QStringLiteral("Tositteen no: 2 debet ja kredit saldo ei täsmää.")});
    check->close();
    // Runs the deferred delete so the closed check window is gone before the menu path opens a new
    // one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The menu item opens it as well, without asking.
    EXPECT_TRUE(action(QStringLiteral("mTositteidenTarkistus"))->isEnabled());
    action(QStringLiteral("mTositteidenTarkistus"))->trigger();
    EXPECT_NE(WindowRegistry::find<frmTositeTarkistusVirheet>(), nullptr);
    // Still just the first prompt, because the menu path asks nothing.
    EXPECT_EQ(prompts.texts().size(), 1);
}
