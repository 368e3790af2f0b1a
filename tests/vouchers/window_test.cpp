// The voucher window driven through its controls, offscreen, with scripted prompts.
#include "amounts_at_the_limits.h"
#include "book_db.h"
#include "check_hindrances.h"
#include "mainwindow/frmMain.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "records/record.h"
#include "shell/dbc.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/maintenance/typed_commands.h"
#include "shell/number_text.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "test_book.h"
#include "test_environment.h"
#include "vouchers/input_text.h"
#include "vouchers/journal/journal_print.h"
#include "vouchers/older/ui/frmTositteet.h"
#include "vouchers/templates/cTositeTarkistus.h"
#include "vouchers/ui/frmNewTositteet.h"
#include "window_driving.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

using namespace kontava;
using kontava::test::Book;
using kontava::test::DialogScript;
using kontava::test::leaveTo;
using kontava::test::paste;
using kontava::test::type;
using kontava::test::typeAccount;
using Mode = frmNewTositteet::Mode;

namespace {

class VoucherWindow : public ::testing::Test {
protected:
    // The voucher check has tests of its own; these cases open the window without it.
    void SetUp() override { frmNewTositteet::SetVoucherCheck({}); }
    void TearDown() override {
        // Closed while the prompts and the book are still there: closing stores the rows.
        WindowRegistry::closeAll();
        QApplication::processEvents();
        frmNewTositteet::SetVoucherCheck({});
    }

    frmNewTositteet& open(Mode mode = Mode::Ordinary) {
        window = &test::openActive<frmNewTositteet>(mode);
        return *window;
    }

    template <class T> T* get(const QString& name) const { return test::control<T>(window, name); }
    QLineEdit* edit(const QString& name) const { return get<QLineEdit>(name); }
    QComboBox* combo(const QString& name) const { return get<QComboBox>(name); }
    QLabel* label(const QString& name) const { return get<QLabel>(name); }
    void click(const QString& name) const { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    QAction* action(const QString& name) const { return get<QAction>(name); }

    void closeWindow() {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    QStringList listLines() const {
        QStringList lines;
        const QAbstractItemModel* list = get<QListView>(QStringLiteral("lstTositteet"))->model();
        for (int i = 0; i < list->rowCount(); ++i) {
            lines.append(list->index(i, 0).data().toString());
        }
        return lines;
    }
    QString text(const QString& name) const { return edit(name)->text(); }
    db::Currency eur(const char* text) const {
        return *db::Currency::fromInvariantText(QString::fromLatin1(text));
    }

    // Enters one row of the voucher shown: debit account and amount in row r.
    void enterDebit(int r, const QString& account, const QString& amount) {
        typeAccount(combo(QStringLiteral("cmbDebetTili_%1").arg(r)), account);
        leaveTo(edit(QStringLiteral("tDebetSumma_%1").arg(r)));
        type(edit(QStringLiteral("tDebetSumma_%1").arg(r)), amount);
    }

    Book book;
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    frmNewTositteet* window = nullptr;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 pankki = book.addAccount(1910, QStringLiteral("Pankkitili"));
    qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));
    qint32 ostot = book.addAccount(4000, QStringLiteral("Ostot"));
    qint32 ostot2 = book.addAccount(4010, QStringLiteral("Muut ostot"));
};

} // namespace

TEST_F(VoucherWindow, OpensWithItsModesListAndNoVoucher) {
    book.addVoucher(2, QDate(2012, 2, 2), QStringLiteral("Sähkö"));
    book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Vuokra"));
    book.addVoucher(0, QDate(2012, 1, 1), QStringLiteral("Tilinavausviennit"), true);
    book.addVoucher(3, QDate(2012, 1, 1), QStringLiteral("Avaus"), true);
    book.addVoucher(4, QDate(2012, 12, 31), QStringLiteral("Päätös"), false, true);
    book.addVoucher(-1, QDate(2012, 1, 1), QStringLiteral("Pääkirja"));

    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositteet"));
    EXPECT_EQ(listLines(), (QStringList{QStringLiteral("1 Vuokra"), QStringLiteral("2 Sähkö")}));
    EXPECT_TRUE(window->curTosite->IsEmpty());
    EXPECT_FALSE(edit(QStringLiteral("tTositenumero"))->isEnabled());
    EXPECT_FALSE(combo(QStringLiteral("cmbDebetTili_0"))->isEnabled());
    EXPECT_FALSE(get<QPushButton>(QStringLiteral("cLisaaVienteja"))->isEnabled());
    EXPECT_TRUE(get<QPushButton>(QStringLiteral("cUusi"))->isEnabled());
    EXPECT_EQ(window->RowCount(), 6);
    EXPECT_FALSE(get<QScrollBar>(QStringLiteral("scrlViennit"))->isEnabled());
    EXPECT_EQ(label(QStringLiteral("lblHalutunTilinSaldo"))->text(), QStringLiteral("- -"));
    EXPECT_EQ(combo(QStringLiteral("cmbKreditTili_5"))->count(), 6);
    EXPECT_EQ(combo(QStringLiteral("cmbKreditTili_5"))->itemText(2), QStringLiteral("1910 Pankkitili"));
    EXPECT_TRUE(get<QPushButton>(QStringLiteral("cHaku"))->isEnabled());
    EXPECT_TRUE(action(QStringLiteral("mHaku"))->isEnabled());
    EXPECT_TRUE(action(QStringLiteral("mMuokkaaTositepohjia"))->isEnabled());
    // Without a voucher check its menu item is off, never a stand-in.
    EXPECT_FALSE(action(QStringLiteral("mTositteidenTarkistus"))->isEnabled());
    EXPECT_FALSE(get<QPushButton>(QStringLiteral("cPikavalinta_1"))->isVisible());
    EXPECT_EQ(action(QStringLiteral("mViimeiseen"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(VoucherWindow, ANewVoucherIsTypedSavedAndReadBack) {
    book.addVoucher(4, QDate(2012, 3, 10), QStringLiteral("Edellinen"));
    open();
    click(QStringLiteral("cUusi"));
    ASSERT_FALSE(window->curTosite->IsEmpty());
    const qint32 key = window->curTosite->id();
    EXPECT_NE(key, 0) << "stored at once";
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("5"));
    EXPECT_EQ(text(QStringLiteral("tTositepvm")), QStringLiteral("10.3.2012")) << "the latest voucher's date";
    EXPECT_EQ(listLines().last(), QStringLiteral("5 "));

    type(edit(QStringLiteral("tTositepvm")), QStringLiteral("15.6.2012"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvimyynti"));
    EXPECT_EQ(listLines().last(), QStringLiteral("5 Kahvimyynti"));
    enterDebit(0, QStringLiteral("1910"), QStringLiteral("1 234,50"));
    // Leaving the debit amount fills the credit of the same row.
    leaveTo(combo(QStringLiteral("cmbKreditTili_0")));
    EXPECT_EQ(text(QStringLiteral("tKreditSumma_0")), QStringLiteral("1234,5"));
    typeAccount(combo(QStringLiteral("cmbKreditTili_0")), QStringLiteral("30"));
    leaveTo(edit(QStringLiteral("tKreditSumma_0")));
    EXPECT_EQ(combo(QStringLiteral("cmbKreditTili_0"))->currentText(), QStringLiteral("3000 Myynti"));
    EXPECT_EQ(label(QStringLiteral("lblErotus"))->text(), QStringLiteral("0,00\u00a0€"));
    click(QStringLiteral("cTallenna"));

    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toPvm FROM to WHERE toID = %1").arg(key)).toDate(),
              QDate(2012, 6, 15));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(key)).toString(),
              QStringLiteral("Kahvimyynti"));
    EXPECT_EQ(book.count(QStringLiteral("vi")), 2) << "the blank rows are never stored";
    EXPECT_EQ(
        book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1 AND viTyyppi = 'D' AND vitlID = %2 AND "
                                                        "viArvo = 1234.5 AND viSelite = 'Kahvimyynti'")
                                             .arg(key)
                                             .arg(pankki)),
        1);
    EXPECT_EQ(
        book.count(QStringLiteral("vi"),
                   QStringLiteral("vitoID = %1 AND viTyyppi = 'K' AND vitlID = %2").arg(key).arg(myynti)),
        1);

    // Read back in a window opened anew.
    closeWindow();
    open();
    click(QStringLiteral("cViimeinen"));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("5"));
    EXPECT_EQ(text(QStringLiteral("tTositepvm")), QStringLiteral("15.6.2012"));
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvimyynti"));
    EXPECT_EQ(combo(QStringLiteral("cmbDebetTili_0"))->currentText(), QStringLiteral("1910 Pankkitili"));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("1234,5"));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_1")), QStringLiteral("0"));
    EXPECT_EQ(combo(QStringLiteral("cmbKreditTili_0"))->currentText(), QStringLiteral("3000 Myynti"));
    EXPECT_EQ(label(QStringLiteral("lblDebetSumma"))->text(), QStringLiteral("1\u00a0234,50\u00a0€"));
}

TEST_F(VoucherWindow, TheDifferenceIsRedUntilTheSidesBalance) {
    open();
    click(QStringLiteral("cUusi"));
    QLabel* difference = label(QStringLiteral("lblErotus"));
    const QColor normal = QApplication::palette().color(QPalette::ButtonText);
    const QColor red(255, 0, 0);
    struct Step {
        const char* field;
        const char* amount;
        const char* shown;
        bool isRed;
    };
    // Credits first: leaving a debit amount would fill the credit of its row.
    const Step steps[] = {
        {"tKreditSumma_0", "40", "-40,00", true}, {"tKreditSumma_4", "60", "-100,00", true},
        {"tDebetSumma_2", "100", "0,00", false},  {"tKreditSumma_5", "0,01", "-0,01", true},
        {"tKreditSumma_5", "", "0,00", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.field);
        type(edit(QString::fromLatin1(step.field)), QString::fromLatin1(step.amount));
        if (*step.amount == 0) {
            edit(QString::fromLatin1(step.field))->clear();
        }
        EXPECT_EQ(difference->text(), QString::fromLatin1(step.shown) + QStringLiteral("\u00a0€"));
        EXPECT_EQ(difference->palette().color(QPalette::WindowText), step.isRed ? red : normal);
    }
}

// "EnableVoucherControls(bEnable): sets the enabled state of … lblErotus, lblErotusTeksti, …";
// Regression: the difference's colour was set for every colour group, so it stayed black (or red)
// beside the greyed sums when no voucher was shown.
TEST_F(VoucherWindow, TheDifferenceGreysWithTheSumsWhenNoVoucherIsShown) {
    open();
    click(QStringLiteral("cUusi"));
    type(edit(QStringLiteral("tKreditSumma_0")), QStringLiteral("40"));
    QLabel* difference = label(QStringLiteral("lblErotus"));
    QLabel* debit = label(QStringLiteral("lblDebetSumma"));
    EXPECT_EQ(difference->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    prompts.answerYes(); // "Haluatko varmasti poistaa valitun tositteen?"
    click(QStringLiteral("cPoista"));
    ASSERT_TRUE(window->curTosite->IsEmpty());
    for (const char* name : {"lblErotus", "lblErotusTeksti", "lblDebetSumma", "lblKreditSumma"}) {
        EXPECT_FALSE(label(QString::fromLatin1(name))->isEnabled()) << name;
    }
    const QColor grey = debit->palette().color(QPalette::Disabled, QPalette::WindowText);
    EXPECT_EQ(difference->palette().color(QPalette::Disabled, QPalette::WindowText), grey);
    EXPECT_NE(grey, QApplication::palette().color(QPalette::ButtonText)) << "grey is told apart";

    click(QStringLiteral("cUusi"));
    EXPECT_TRUE(difference->isEnabled());
    type(edit(QStringLiteral("tKreditSumma_0")), QStringLiteral("40"));
    EXPECT_EQ(difference->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    edit(QStringLiteral("tKreditSumma_0"))->clear();
}

TEST_F(VoucherWindow, TheCreditFillWritesOnlyAPositiveDifferenceIntoAnEmptyCredit) {
    open();
    click(QStringLiteral("cUusi"));
    type(edit(QStringLiteral("tKreditSumma_1")), QStringLiteral("500"));
    enterDebit(2, QStringLiteral("1000"), QStringLiteral("100"));
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    EXPECT_EQ(text(QStringLiteral("tKreditSumma_2")), QStringLiteral("0")) << "credit already larger";

    enterDebit(3, QStringLiteral("1000"), QStringLiteral("500"));
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    EXPECT_EQ(text(QStringLiteral("tKreditSumma_3")), QStringLiteral("100"));
    EXPECT_EQ(window->creditRows()[3]->Arvo(), eur("100"));
}

TEST_F(VoucherWindow, ACompleteBalancedLastVoucherStartsTheNextOneWhenSwitchedOn) {
    Settings().AutoNewVoucher = true;
    open();
    click(QStringLiteral("cUusi"));
    const qint32 first = window->curTosite->id();
    enterDebit(0, QStringLiteral("1000"), QStringLiteral("25"));
    leaveTo(combo(QStringLiteral("cmbKreditTili_0")));
    typeAccount(combo(QStringLiteral("cmbKreditTili_0")), QStringLiteral("3000"));
    leaveTo(edit(QStringLiteral("tKreditSumma_0")));
    leaveTo(combo(QStringLiteral("cmbDebetTili_1")));
    EXPECT_EQ(window->curTosite->id(), first) << "the first row never starts a voucher";

    leaveTo(edit(QStringLiteral("tDebetSumma_1")));
    ASSERT_NE(window->curTosite->id(), first);
    EXPECT_EQ(window->curTosite->Numero(), 2);
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1").arg(first)), 2);
}

TEST_F(VoucherWindow, NoAutomaticVoucherWhenSwitchedOffOrNotTheLastNumber) {
    book.addVoucher(9, QDate(2012, 1, 1));
    book.addVoucher(12, QDate(2012, 1, 1));
    struct Case {
        bool on;
        const char* step;
        qint32 shown;
    };
    for (const Case& c : {Case{true, "cEnsimmäinen", 9}, Case{false, "cViimeinen", 12}}) {
        SCOPED_TRACE(c.step);
        Settings().AutoNewVoucher = c.on;
        open();
        click(QString::fromUtf8(c.step));
        ASSERT_EQ(window->curTosite->Numero(), c.shown);
        enterDebit(0, QStringLiteral("1000"), QStringLiteral("10"));
        leaveTo(combo(QStringLiteral("cmbKreditTili_0")));
        typeAccount(combo(QStringLiteral("cmbKreditTili_0")), QStringLiteral("3000"));
        leaveTo(combo(QStringLiteral("cmbDebetTili_1")));
        leaveTo(edit(QStringLiteral("tDebetSumma_1")));
        EXPECT_EQ(window->curTosite->Numero(), c.shown);
        EXPECT_EQ(book.count(QStringLiteral("to")), 2);
        closeWindow();
    }
}

TEST_F(VoucherWindow, DeleteAsksAndThenRemovesTheVoucherItsEntriesAndItsLine) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Poistettava"));
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("10"));
    book.addEntry(key, myynti, QStringLiteral("K"), QStringLiteral("10"));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    ASSERT_EQ(window->curTosite->id(), key);

    prompts.answerNo();
    click(QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Haluatko varmasti poistaa valitun tositteen?"));
    EXPECT_EQ(prompts.shown().last().icon, MessageIcon::Question);
    EXPECT_EQ(book.count(QStringLiteral("to")), 1);
    EXPECT_EQ(window->curTosite->id(), key);

    prompts.answerYes();
    type(edit(QStringLiteral("tDebetSumma_1")), QStringLiteral("5")); // pending, must not come back
    click(QStringLiteral("cPoista"));
    EXPECT_EQ(book.count(QStringLiteral("to")), 0);
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
    EXPECT_TRUE(listLines().isEmpty());
    EXPECT_TRUE(window->curTosite->IsEmpty());
    EXPECT_FALSE(edit(QStringLiteral("tTositepvm"))->isEnabled());
    closeWindow();
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
}

TEST_F(VoucherWindow, EachModeHasItsCaptionListAndNewVoucherFlags) {
    book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Tavallinen"));
    book.addVoucher(2, QDate(2012, 1, 1), QStringLiteral("Avaus"), true);
    book.addVoucher(3, QDate(2012, 1, 1), QStringLiteral("Päätös"), false, true);
    struct Case {
        Mode mode;
        const char* caption;
        const char* line;
        bool opening;
        bool closing;
    };
    const Case cases[] = {
        {Mode::Ordinary, "Tositteet", "1 Tavallinen", false, false},
        {Mode::Opening, "Tositteet - Avausviennit", "2 Avaus", true, false},
        {Mode::Closing, "Tositteet - Tilinpäätösviennit", "3 Päätös", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        open(c.mode);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(window->bAvausvienti, c.opening);
        EXPECT_EQ(window->bAvaustosite, c.opening);
        EXPECT_EQ(window->bPaatosvienti, c.closing);
        EXPECT_EQ(window->bPaatostosite, c.closing);
        EXPECT_EQ(listLines(), QStringList{QString::fromUtf8(c.line)});
        click(QStringLiteral("cEnsimmäinen"));
        EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QString::fromUtf8(c.line).mid(2));
        click(QStringLiteral("cUusi"));
        EXPECT_EQ(window->curTosite->Avaustosite(), c.opening);
        EXPECT_EQ(window->curTosite->Paatostosite(), c.closing);
        EXPECT_EQ(window->debitRows()[0]->Avausvienti(), c.opening);
        EXPECT_EQ(window->creditRows()[0]->Paatosvienti(), c.closing);
        closeWindow();
    }
    EXPECT_EQ(book.count(QStringLiteral("to")), 6);
    EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toNumero = 6 AND toPaatostosite = True")), 1);
}

TEST_F(VoucherWindow, ReopeningInAnotherModeChangesOnlyTheFlagsAndTheCaption) {
    book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Tavallinen"));
    book.addVoucher(2, QDate(2012, 12, 31), QStringLiteral("Päätös"), false, true);
    open(Mode::Ordinary);
    click(QStringLiteral("cEnsimmäinen"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Muokattu"));
    // Even an amount without an account: no check runs.
    type(edit(QStringLiteral("tDebetSumma_0")), QStringLiteral("12"));
    const std::shared_ptr<cTosite> shown = window->curTosite;

    frmNewTositteet& again = frmNewTositteet::Open(Mode::Closing);
    EXPECT_EQ(&again, window) << "one instance";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositteet - Tilinpäätösviennit"));
    EXPECT_FALSE(window->bAvausvienti);
    EXPECT_FALSE(window->bAvaustosite);
    EXPECT_TRUE(window->bPaatosvienti);
    EXPECT_TRUE(window->bPaatostosite);
    EXPECT_EQ(window->curTosite, shown);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Muokattu"));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("12"));
    EXPECT_EQ(listLines(), QStringList{QStringLiteral("1 Muokattu")}) << "until browse";
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toNumero = 1")).toString(),
              QStringLiteral("Tavallinen"))
        << "nothing stored";

    // New vouchers and moves follow the new flags.
    edit(QStringLiteral("tDebetSumma_0"))->clear();
    click(QStringLiteral("cUusi"));
    EXPECT_TRUE(window->curTosite->Paatostosite());
    EXPECT_FALSE(window->curTosite->Avaustosite());
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toNumero = 1")).toString(),
              QStringLiteral("Muokattu"));
    click(QStringLiteral("cEnsimmäinen"));
    EXPECT_EQ(window->curTosite->Numero(), 2);
    click(QStringLiteral("cSelaa"));
    EXPECT_EQ(listLines(), (QStringList{QStringLiteral("2 Päätös"), QStringLiteral("3 ")}));
}

TEST_F(VoucherWindow, AnAmountWithoutAnAccountStopsEveryCommandThatLeavesOrStoresTheVoucher) {
    book.addVoucher(1, QDate(2012, 1, 1));
    book.addVoucher(2, QDate(2012, 1, 2));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    const qint32 key = window->curTosite->id();
    type(edit(QStringLiteral("tKreditSumma_3")), QStringLiteral("12"));
    // "Lisää vientejä" runs no check: it stores the row as it is (below).
    for (const char* command : {"cUusi", "cTallenna", "cSelaa", "cSeuraava", "cViimeinen", "cSulje"}) {
        SCOPED_TRACE(command);
        prompts.clearShown();
        click(QString::fromLatin1(command));
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tilivalinta.")});
        EXPECT_EQ(window->curTosite->id(), key);
        EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
        EXPECT_EQ(book.count(QStringLiteral("to")), 2);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->RowCount(), 6);
    }
    EXPECT_EQ(QApplication::focusWidget(), combo(QStringLiteral("cmbKreditTili_3")));
    edit(QStringLiteral("tKreditSumma_3"))->clear();
}

// Regression: the row held 0 for a refused amount text, so a save stored a debit of 0 and a scroll
// redrew the box as "0,00".
TEST_F(VoucherWindow, ARefusedAmountStopsEveryCommandThatLeavesOrStoresTheVoucherAndSurvivesAScroll) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1));
    for (int i = 0; i < 7; ++i) {
        book.addEntry(key, kassa, QStringLiteral("D"), QString::number(i + 1));
    }
    book.addVoucher(2, QDate(2012, 1, 2));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    QLineEdit* amount = edit(QStringLiteral("tDebetSumma_1"));
    paste(amount, QStringLiteral("1.234,56"));
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    const QStringList refused{
        QStringLiteral("\"1.234,56\" ei ole rahamäärä. Kirjoita rahamäärä muodossa 1234,56.")};
    EXPECT_EQ(prompts.texts(), refused);

    QScrollBar* bar = get<QScrollBar>(QStringLiteral("scrlViennit"));
    bar->setValue(1);
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("1.234,56")) << "slot 1 one row up";
    bar->setValue(0);
    EXPECT_EQ(amount->text(), QStringLiteral("1.234,56"));

    for (const char* command :
         {"cTallenna", "cUusi", "cSelaa", "cSeuraava", "cViimeinen", "cLisaaVienteja", "cSulje"}) {
        SCOPED_TRACE(command);
        leaveTo(edit(QStringLiteral("tTositeSelite")));
        prompts.clearShown();
        click(QString::fromLatin1(command));
        // Told once, by the check the command runs, not by the box the click leaves.
        EXPECT_EQ(prompts.texts(), refused);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), amount);
        EXPECT_EQ(amount->text(), QStringLiteral("1.234,56"));
        EXPECT_EQ(window->curTosite->id(), key);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viArvo = 2")), 1) << "the stored 2 stays";
        EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viArvo = 0")), 0);
    }
    // A click on another voucher's line: told once, and the list stays on the voucher shown.
    auto* list = get<QListView>(QStringLiteral("lstTositteet"));
    leaveTo(amount);
    prompts.clearShown();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts(), refused);
    EXPECT_EQ(window->curTosite->id(), key);
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_EQ(list->selectionModel()->selectedIndexes(), QModelIndexList{list->model()->index(0, 0)});

    // "Peru" undoes the refused text with the rest: the stored voucher is shown, nothing told.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Ctrl+Z" : "Peru");
        paste(amount, QStringLiteral("1.234,56"));
        prompts.clearShown();
        if (byKey) {
            QTest::keyClick(amount, Qt::Key_Z, Qt::ControlModifier);
        } else {
            click(QStringLiteral("cPeru"));
        }
        QApplication::processEvents();
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_EQ(amount->text(), QStringLiteral("2"));
        EXPECT_EQ(window->debitRows()[1]->Arvo(), eur("2"));
        // Through the menu, so that no box is left (leaving the debit would fill the credit).
        action(QStringLiteral("mSeuraavaan"))->trigger();
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_NE(window->curTosite->id(), key) << "the voucher may be left";
        action(QStringLiteral("mEnsimmaiseen"))->trigger();
    }

    prompts.clearShown();
    type(amount, QStringLiteral("1 234,56"));
    // Leaving the debit fills the row's credit, which then needs its account.
    typeAccount(combo(QStringLiteral("cmbKreditTili_1")), QStringLiteral("3000"));
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    click(QStringLiteral("cTallenna"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viArvo = 1234.56")), 1);
}

TEST_F(VoucherWindow, AddingARowStoresTheRowsAndScrollsToTheNewLastRow) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1));
    for (int i = 0; i < 7; ++i) {
        book.addEntry(key, kassa, QStringLiteral("D"), QString::number(i + 1));
    }
    open();
    EXPECT_EQ(window->RowCount(), 7);
    QScrollBar* bar = get<QScrollBar>(QStringLiteral("scrlViennit"));
    EXPECT_EQ(bar->maximum(), 1);
    click(QStringLiteral("cEnsimmäinen"));
    EXPECT_TRUE(bar->isEnabled());
    typeAccount(combo(QStringLiteral("cmbKreditTili_2")), QStringLiteral("3000"));
    leaveTo(edit(QStringLiteral("tKreditSumma_2")));
    type(edit(QStringLiteral("tKreditSumma_2")), QStringLiteral("28"));
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    click(QStringLiteral("cLisaaVienteja"));
    EXPECT_EQ(window->RowCount(), 8);
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(QApplication::focusWidget(), combo(QStringLiteral("cmbDebetTili_5")));
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viTyyppi = 'K' AND viArvo = 28")), 1);
    // The stored credit comes first on its side, bound again after the add.
    EXPECT_EQ(window->creditRows()[0]->Arvo(), eur("28"));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_5")), QStringLiteral("0")) << "slot 7 is the new blank row";
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_4")), QStringLiteral("7"));
}

// "Re-create DebitRows, CreditRows, EmptyDebitRows and EmptyCreditRows … The entry objects they
// held are released, and those with changes save themselves on release", then the voucher is shown
// again; no check runs, and an entry with an amount and no account "is stored like any other".
// Regression: the button ran the voucher check ("Tarkista tilivalinta.") and stored the voucher's
// own fields, so that "Peru" could no longer bring back a typed-over description.
TEST_F(VoucherWindow, AddingARowStoresOnlyTheChangedEntriesAndNeverTheVoucher) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Vuokra"));
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("100"),
                  {false, false, QStringLiteral("Vuokra")});
    open();
    click(QStringLiteral("cEnsimmäinen"));
    type(edit(QStringLiteral("tTositenumero")), QStringLiteral("7"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Vuokra ja vesi"));
    type(edit(QStringLiteral("tKreditSumma_3")), QStringLiteral("12"));
    prompts.clearShown();
    click(QStringLiteral("cLisaaVienteja"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(window->RowCount(), 7);
    EXPECT_EQ(book.rows(QStringLiteral("SELECT toNumero, toSelite FROM to")),
              (std::vector<QStringList>{{QStringLiteral("1"), QStringLiteral("Vuokra")}}))
        << "the voucher's own fields stay pending";
    EXPECT_EQ(book.rows(QStringLiteral("SELECT viTyyppi, vitlID, viArvo, viSelite FROM vi ORDER BY viID")),
              (std::vector<QStringList>{
                  {QStringLiteral("D"), QString::number(kassa), QStringLiteral("100"),
                   QStringLiteral("Vuokra ja vesi")},
                  {QStringLiteral("K"), QStringLiteral("0"), QStringLiteral("12"),
                   QStringLiteral("Vuokra ja vesi")},
              }));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("7"));
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Vuokra ja vesi"));
    EXPECT_EQ(window->creditRows()[0]->Arvo(), eur("12")) << "the stored credit is bound first";
    EXPECT_EQ(listLines(), QStringList{QStringLiteral("7 Vuokra ja vesi")});

    click(QStringLiteral("cPeru"));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Vuokra"));
    EXPECT_EQ(listLines(), QStringList{QStringLiteral("1 Vuokra")});
    // The stored row without an account is the check's to find when the voucher is left.
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tilivalinta.")});
    EXPECT_EQ(QApplication::focusWidget(), combo(QStringLiteral("cmbKreditTili_0")));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to")).toString(), QStringLiteral("Vuokra"));
}

// "Peru" after "Lisää vientejä" gives every row the description it had when the voucher was shown
// or last stored by "Tallenna", with no comparison of texts; the rows the rebinding stored are
// stored again by the next save or release. Regression: the rebinding stored the typed description
// in the rows and took it as their undo copy, so "Peru" gave back only the voucher's own.
TEST_F(VoucherWindow, UndoAfterAddingARowGivesEveryRowBackItsDescription) {
    const QString old = QStringLiteral("Kerhohuoneen vuokra, tammikuu");
    const QString own = QStringLiteral("Oma");
    const qint32 key = book.addVoucher(2, QDate(2012, 1, 31), old);
    book.addEntry(key, ostot, QStringLiteral("D"), QStringLiteral("320"), {.description = old});
    book.addEntry(key, pankki, QStringLiteral("K"), QStringLiteral("320"), {.description = old});
    const qint32 ownEntry =
        book.addEntry(key, ostot2, QStringLiteral("D"), QStringLiteral("5"), {.description = own});
    book.addEntry(key, kassa, QStringLiteral("K"), QStringLiteral("5"), {.description = old});
    book.addVoucher(3, QDate(2012, 2, 1), QStringLiteral("Seuraava"));
    // The voucher's description, then its entries' in the order stored (the own one third).
    const auto stored = [this, key] {
        QStringList all{
            book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(key)).toString()};
        for (const QStringList& row :
             book.rows(QStringLiteral("SELECT viSelite FROM vi WHERE vitoID = %1 ORDER BY viID").arg(key))) {
            all += row;
        }
        return all;
    };
    const auto expected = [&](const QString& text, const QString& third, int added = 0) {
        QStringList all{text, text, text, third, text};
        for (int i = 0; i < added; ++i) {
            all += text;
        }
        return all;
    };
    const auto rowsHold = [&](const QString& text, const QString& third) {
        for (const auto* rows : {&window->debitRows(), &window->creditRows()}) {
            for (const auto& row : *rows) {
                EXPECT_EQ(row->Selite(), row->id() == ownEntry ? third : text) << "entry " << row->id();
            }
        }
    };
    const auto addRow = [this] { click(QStringLiteral("cLisaaVienteja")); };
    open();
    QLineEdit* description = edit(QStringLiteral("tTositeSelite"));
    click(QStringLiteral("cEnsimmäinen"));

    type(description, QStringLiteral("Muutettu selite"));
    addRow();
    EXPECT_EQ(stored(), (QStringList{old} + QStringList(4, QStringLiteral("Muutettu selite"))))
        << "the rebinding stores the rows, not the voucher";
    click(QStringLiteral("cPeru"));
    EXPECT_EQ(description->text(), old);
    rowsHold(old, own);
    click(QStringLiteral("cSelaa"));
    EXPECT_EQ(stored(), expected(old, own));
    EXPECT_EQ(listLines(), (QStringList{QStringLiteral("2 ") + old, QStringLiteral("3 Seuraava")}));

    // Twice bound anew, with a row stored in between: it was new when the voucher was shown.
    type(description, QStringLiteral("AAA"));
    typeAccount(combo(QStringLiteral("cmbKreditTili_2")), QStringLiteral("1000"));
    leaveTo(edit(QStringLiteral("tKreditSumma_2")));
    type(edit(QStringLiteral("tKreditSumma_2")), QStringLiteral("7"));
    addRow();
    type(description, QStringLiteral("BBB"));
    addRow();
    EXPECT_EQ(stored(), (QStringList{old} + QStringList(5, QStringLiteral("BBB"))));
    click(QStringLiteral("cPeru"));
    rowsHold(old, own);
    click(QStringLiteral("cSelaa"));
    EXPECT_EQ(stored(), expected(old, own, 1));

    // The typed text equals the row's own: the row still keeps it, the others get theirs.
    type(description, own);
    addRow();
    click(QStringLiteral("cPeru"));
    click(QStringLiteral("cSelaa"));
    EXPECT_EQ(stored(), expected(old, own, 1));

    // Stored whole by "Tallenna", the new text is what "Peru" keeps.
    type(description, QStringLiteral("Uusi selite"));
    addRow();
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(stored(), expected(QStringLiteral("Uusi selite"), QStringLiteral("Uusi selite"), 1));
    click(QStringLiteral("cPeru"));
    click(QStringLiteral("cSelaa"));
    EXPECT_EQ(stored(), expected(QStringLiteral("Uusi selite"), QStringLiteral("Uusi selite"), 1));

    // Released by closing the window after "Peru".
    type(description, QStringLiteral("CCC"));
    addRow();
    click(QStringLiteral("cPeru"));
    closeWindow();
    EXPECT_EQ(stored(), expected(QStringLiteral("Uusi selite"), QStringLiteral("Uusi selite"), 1));

    // Browsing, "Peru" on the way, writes nothing.
    book.database().Execute(QStringLiteral("UPDATE vi SET viSelite = ? WHERE viID = ?"), {own, ownEntry});
    const auto before = book.tableRows({QStringLiteral("to"), QStringLiteral("vi")});
    open();
    for (const char* step : {"cEnsimmäinen", "cPeru", "cSeuraava", "cEdellinen", "cPeru", "cViimeinen"}) {
        click(QString::fromUtf8(step));
    }
    closeWindow();
    EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), before);
}

// Regression: a typed account that matched nothing left the last account of the list selected,
// and it was taken when the choice lost the focus again.
TEST_F(VoucherWindow, ATypedAccountFindsByPrefixOrKeepsTheRowsAccount) {
    open();
    click(QStringLiteral("cUusi"));
    QComboBox* choice = combo(QStringLiteral("cmbDebetTili_1"));
    typeAccount(choice, QStringLiteral("40"));
    leaveTo(edit(QStringLiteral("tDebetSumma_1")));
    EXPECT_EQ(choice->currentText(), QStringLiteral("4000 Ostot"));
    EXPECT_EQ(window->debitRows()[1]->tlID(), ostot);

    typeAccount(choice, QStringLiteral("Ostot"));
    leaveTo(edit(QStringLiteral("tDebetSumma_1")));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Valitse tili, jolle vienti tehdään.")});
    EXPECT_EQ(system.beeps, 1);
    EXPECT_EQ(window->debitRows()[1]->tlID(), ostot);
    EXPECT_EQ(choice->currentText(), QStringLiteral("4000 Ostot"));
    choice->setFocus(Qt::TabFocusReason);
    leaveTo(edit(QStringLiteral("tDebetSumma_1")));
    EXPECT_EQ(window->debitRows()[1]->tlID(), ostot) << "leaving again takes no other account";
    EXPECT_EQ(prompts.texts().size(), 1);

    typeAccount(choice, QStringLiteral("4010 m"));
    leaveTo(edit(QStringLiteral("tDebetSumma_1")));
    EXPECT_EQ(window->debitRows()[1]->tlID(), ostot2) << "number, blank and the beginning of the name";
    choice->setCurrentIndex(0);
    choice->setFocus(Qt::TabFocusReason);
    leaveTo(edit(QStringLiteral("tDebetSumma_1")));
    EXPECT_EQ(window->debitRows()[1]->tlID(), 0) << "the blank item clears the account";
}

TEST_F(VoucherWindow, BadInputKeepsTheFieldsSaneAndStoresNothingWrong) {
    open();
    click(QStringLiteral("cUusi"));
    // The number: "IntegerOnly on the field with a lone minus sign not allowed", which cuts the
    // text from its end without a sound; "then curTosite.Numero becomes the text's whole-number
    // value when the text reads as a number, else 0". A minus sign is refused with a beep.
    const struct {
        const char* typed;
        bool pasted;
        const char* kept;
        qint32 number;
    } numbers[] = {
        {"12a", false, "12", 12},
        {"-5", false, "5", 5},
        {"7.5", true, "7", 7},
        // Regression: a whole number with a comma or a digit group read as 0.
        {"12,5", false, "12,", 12},
        // Regression: "12,0" became "12,". "the text's value as a Double equals its value
        // converted to a 32-bit integer": the text stays.
        {"12,0", false, "12,0", 12},
        {"1 000", true, "1 000", 1000},
        {"99999999999", false, "999999999", 999999999},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.typed);
        (c.pasted ? paste : type)(edit(QStringLiteral("tTositenumero")), QString::fromLatin1(c.typed));
        EXPECT_EQ(text(QStringLiteral("tTositenumero")), QString::fromLatin1(c.kept));
        EXPECT_EQ(window->curTosite->Numero(), c.number);
    }
    EXPECT_EQ(system.beeps, 1) << "only the minus sign beeps";
    EXPECT_TRUE(prompts.texts().isEmpty());

    // Amounts: a typed character that leaves no number is cut away; a lone "-" and an empty box
    // count as 0; a text pasted whole that is no amount, or one past the book's money, is kept,
    // told after a beep when the box is left, and the focus comes back to it.
    QLineEdit* amount = edit(QStringLiteral("tDebetSumma_0"));
    const struct {
        const char* text;
        bool pasted;
        const char* kept;
        const char* amount; // nullptr: refused
    } amounts[] = {
        {"12abc", false, "12", "12"},
        {"1.5", false, "15", "15"},
        {"-", false, "-", "0"},
        {"", true, "", "0"},
        {"0,001", false, "0,001", "0.001"},
        {"1000000000", false, "1000000000", "1000000000"},
        {"99999999999999999999", false, "99999999999999999999", nullptr},
        {"1,2,3", true, "1,2,3", nullptr},
        {"1.234,56", true, "1.234,56", nullptr},
        {"1,234.5", true, "1,234.5", nullptr},
        {"1e3", true, "1e3", nullptr},
    };
    for (const auto& c : amounts) {
        SCOPED_TRACE(c.text);
        amount->setText(QStringLiteral("7"));
        prompts.clearShown();
        const int beeps = system.beeps;
        (c.pasted ? paste : type)(amount, QString::fromLatin1(c.text));
        EXPECT_EQ(amount->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(system.beeps, beeps) << "nothing told while typing";
        leaveTo(edit(QStringLiteral("tTositeSelite")));
        EXPECT_EQ(amount->text(), QString::fromLatin1(c.kept)) << "never rewritten";
        EXPECT_EQ(window->debitRows()[0]->Arvo(), eur(c.amount ? c.amount : "0"));
        QApplication::processEvents();
        if (c.amount) {
            EXPECT_TRUE(prompts.texts().isEmpty());
            EXPECT_EQ(system.beeps, beeps);
        } else {
            EXPECT_EQ(system.beeps, beeps + 1);
            EXPECT_EQ(prompts.texts(), QStringList{NoAmountMessage(QString::fromLatin1(c.text))});
            EXPECT_EQ(QApplication::focusWidget(), amount);
        }
    }
    amount->setText(QStringLiteral("7"));
    prompts.clearShown();

    // Dates: no date empties the field without a word, one far outside the period is kept with the
    // message.
    QLineEdit* date = edit(QStringLiteral("tTositepvm"));
    type(date, QStringLiteral("31.2."));
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    EXPECT_EQ(date->text(), QString());
    EXPECT_FALSE(window->curTosite->Paiva().isValid());
    EXPECT_TRUE(prompts.texts().isEmpty());

    type(date, QStringLiteral("15.6.2013"));
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    EXPECT_EQ(date->text(), QStringLiteral("15.6.2012")) << "moved one year into the period";
    EXPECT_TRUE(prompts.texts().isEmpty());

    type(date, QStringLiteral("15.6.1990"));
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    EXPECT_EQ(date->text(), QStringLiteral("15.6.1990"));
    EXPECT_EQ(window->curTosite->Paiva(), QDate(1990, 6, 15));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Tositteen päivämäärän tulee kuulua tilikauteen!\n\n"
                                         "Tilikausi: 1.1.2012 - 31.12.2012")});
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), date);

    // "+" and "-" step the date and are never typed.
    type(date, QStringLiteral("31.12.2012"));
    QTest::keyClick(date, Qt::Key_Plus);
    EXPECT_EQ(date->text(), QStringLiteral("1.1.2013"));
    QTest::keyClick(date, Qt::Key_Minus);
    QTest::keyClick(date, Qt::Key_Minus);
    EXPECT_EQ(date->text(), QStringLiteral("30.12.2012"));
    date->clear();
    QTest::keyClick(date, Qt::Key_Plus);
    EXPECT_EQ(date->text(), QString());

    edit(QStringLiteral("tDebetSumma_0"))->clear();
    edit(QStringLiteral("tDebetSumma_1"))->clear();
    edit(QStringLiteral("tTositenumero"))->setText(QStringLiteral("1"));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
}

// Regression: showing a voucher whose totals are past the amount range cut a stored amount (and
// the release stored the cut), and typing there threw out of a Qt slot, which ends the program.
TEST_F(VoucherWindow, AVoucherWhoseTotalsOverflowIsShownAsStoredAndTypingThereNeverThrows) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Suuri"));
    const QString big = QStringLiteral("500000000000000");
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("0"));
    book.addEntry(key, pankki, QStringLiteral("D"), QStringLiteral("0"));
    book.database().Execute(QStringLiteral("UPDATE vi SET viArvo = %1").arg(big));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    for (int r : {0, 1}) {
        EXPECT_EQ(window->debitRows()[r]->Arvo(), db::Currency::fromUnits(500000000000000));
    }
    EXPECT_EQ(label(QStringLiteral("lblDebetSumma"))->text(), QString());

    EXPECT_NO_THROW(type(edit(QStringLiteral("tDebetSumma_2")), QStringLiteral("7")));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_2")), QStringLiteral("7"));
    EXPECT_EQ(window->debitRows()[2]->Arvo(), eur("7"));
    EXPECT_NO_THROW(edit(QStringLiteral("tDebetSumma_2"))->clear());
    EXPECT_TRUE(prompts.texts().isEmpty());

    closeWindow();
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viArvo = %1").arg(big)), 2);
    EXPECT_EQ(book.count(QStringLiteral("vi")), 2);
}

TEST_F(VoucherWindow, NavigationBeepsAtTheEndsAndNeverReachesTheAuxiliaryVouchers) {
    const QDate d(2012, 5, 5);
    book.addVoucher(-2, d, QStringLiteral("Automaattikirjaukset"));
    book.addVoucher(-1, d, QStringLiteral("Pääkirja"));
    book.addVoucher(1, d, QStringLiteral("Yksi"));
    book.addVoucher(2, d, QStringLiteral("Kaksi"));
    open();
    click(QStringLiteral("cEdellinen"));
    EXPECT_EQ(system.beeps, 1) << "no voucher shown";
    click(QStringLiteral("cEnsimmäinen"));
    click(QStringLiteral("cEdellinen"));
    EXPECT_EQ(system.beeps, 2);
    EXPECT_EQ(window->curTosite->Numero(), 1);
    action(QStringLiteral("mSeuraavaan"))->trigger();
    EXPECT_EQ(window->curTosite->Numero(), 2);
    EXPECT_EQ(get<QListView>(QStringLiteral("lstTositteet"))->currentIndex().data().toString(),
              QStringLiteral("2 Kaksi"));
    click(QStringLiteral("cSeuraava"));
    EXPECT_EQ(system.beeps, 3);
    Settings().SoundEnabled = false;
    click(QStringLiteral("cSeuraava"));
    EXPECT_EQ(system.beeps, 4) << "the ends beep whatever the sound setting";

    // The menu keys win over the text boxes' own.
    edit(QStringLiteral("tTositeSelite"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window->curTosite->Numero(), 1);

    auto* list = get<QListView>(QStringLiteral("lstTositteet"));
    list->setCurrentIndex(list->model()->index(1, 0));
    EXPECT_EQ(window->curTosite->Numero(), 2);
}

// A move whose target is the voucher shown stores it first and then reads it from the book, so the
// window, its list line and the book agree. Regression: the target was read before the shown
// voucher stored its edits, so the window showed the old description while the book held the
// typed one, and the next save wrote the old one back.
TEST_F(VoucherWindow, AMoveToTheVoucherShownShowsWhatItStored) {
    const qint32 first = book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    book.addEntry(first, ostot, QStringLiteral("D"), QStringLiteral("320"),
                  {.description = QStringLiteral("Vuokra")});
    book.addEntry(first, pankki, QStringLiteral("K"), QStringLiteral("320"),
                  {.description = QStringLiteral("Vuokra")});
    const qint32 last = book.addVoucher(2, QDate(2012, 1, 20), QStringLiteral("Sähkö"));
    book.addEntry(last, ostot, QStringLiteral("D"), QStringLiteral("80"),
                  {.description = QStringLiteral("Sähkö")});
    book.addEntry(last, pankki, QStringLiteral("K"), QStringLiteral("80"),
                  {.description = QStringLiteral("Sähkö")});
    const struct {
        const char* name;
        const char* show;
        std::function<void()> move;
        qint32 key;
        int line;
    } moves[] = {
        {"Ensimm. on the first", "cEnsimmäinen", [this] { click(QStringLiteral("cEnsimmäinen")); }, first, 0},
        {"Ctrl+A in the description box", "cEnsimmäinen",
         [this] {
             edit(QStringLiteral("tTositeSelite"))->setFocus(Qt::TabFocusReason);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
         },
         first, 0},
        {"Viim. on the last", "cViimeinen", [this] { click(QStringLiteral("cViimeinen")); }, last, 1},
    };
    open();
    int n = 0;
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        const QString typed = QStringLiteral("Muutettu selite %1").arg(++n);
        click(QString::fromUtf8(m.show));
        type(edit(QStringLiteral("tTositeSelite")), typed);
        type(edit(QStringLiteral("tDebetSumma_0")), QStringLiteral("1234,5"));
        type(edit(QStringLiteral("tKreditSumma_0")), QStringLiteral("1234,5"));
        m.move();
        EXPECT_EQ(window->curTosite->id(), m.key);
        EXPECT_EQ(text(QStringLiteral("tTositeSelite")), typed);
        EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("1234,5"));
        EXPECT_EQ(listLines().value(m.line), QStringLiteral("%1 %2").arg(m.line + 1).arg(typed));
        EXPECT_EQ(get<QListView>(QStringLiteral("lstTositteet"))->currentIndex().row(), m.line);
        EXPECT_EQ(book.rows(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(m.key)),
                  std::vector<QStringList>{{typed}});
        EXPECT_EQ(
            book.rows(
                QStringLiteral("SELECT viArvo, viSelite FROM vi WHERE vitoID = %1 ORDER BY viID LIMIT 2")
                    .arg(m.key)),
            (std::vector<QStringList>{{QStringLiteral("1234.5"), typed}, {QStringLiteral("1234.5"), typed}}));

        // Edited on and stored, nothing of the old voucher comes back.
        type(edit(QStringLiteral("tTositepvm")), QStringLiteral("5.3.2012"));
        leaveTo(edit(QStringLiteral("tTositeSelite")));
        enterDebit(1, QStringLiteral("1000"), QStringLiteral("10"));
        typeAccount(combo(QStringLiteral("cmbKreditTili_1")), QStringLiteral("3000"));
        leaveTo(edit(QStringLiteral("tKreditSumma_1")));
        type(edit(QStringLiteral("tKreditSumma_1")), QStringLiteral("10"));
        leaveTo(edit(QStringLiteral("tTositeSelite")));
        click(QStringLiteral("cTallenna"));
        EXPECT_EQ(book.scalar(QStringLiteral("SELECT toPvm FROM to WHERE toID = %1").arg(m.key)).toDate(),
                  QDate(2012, 3, 5));
        EXPECT_EQ(
            book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(m.key)).toString(),
            typed);
        EXPECT_EQ(book.rows(QStringLiteral("SELECT DISTINCT viSelite FROM vi WHERE vitoID = %1").arg(m.key)),
                  std::vector<QStringList>{{typed}});
        EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1").arg(m.key)), 4);

        // A click on its own list line changes and stores nothing.
        type(edit(QStringLiteral("tTositeSelite")), typed + QStringLiteral(" ja vielä"));
        const auto before = book.tableRows({QStringLiteral("to"), QStringLiteral("vi")});
        auto* list = get<QListView>(QStringLiteral("lstTositteet"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(m.line, 0)).center());
        QApplication::processEvents();
        EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), before);
        EXPECT_EQ(text(QStringLiteral("tTositeSelite")), typed + QStringLiteral(" ja vielä"));
        click(QStringLiteral("cPeru"));
    }
}

TEST_F(VoucherWindow, UndoShowsTheStoredValuesAgainAndWritesNothing) {
    const qint32 key = book.addVoucher(3, QDate(2012, 3, 3), QStringLiteral("Tallessa"));
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("8"));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    type(edit(QStringLiteral("tTositenumero")), QStringLiteral("33"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Muutos"));
    type(edit(QStringLiteral("tDebetSumma_0")), QStringLiteral("80"));
    EXPECT_EQ(listLines(), QStringList{QStringLiteral("33 Muutos")});
    action(QStringLiteral("mPeru"))->trigger();
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("3"));
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Tallessa"));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("8"));
    EXPECT_EQ(listLines(), QStringList{QStringLiteral("3 Tallessa")});
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT viArvo FROM vi")).toCurrency(), eur("8"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toNumero FROM to")).toLong(), 3);
}

TEST_F(VoucherWindow, TheBalanceOfTheChosenAccountCountsTheRowsAsTyped) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1));
    const qint32 opening = book.addVoucher(2, QDate(2012, 1, 1), {}, true);
    book.addEntry(key, pankki, QStringLiteral("D"), QStringLiteral("100"));
    book.addEntry(opening, pankki, QStringLiteral("D"), QStringLiteral("1000"));
    Settings().CalcAccountID = pankki;
    open();
    EXPECT_EQ(label(QStringLiteral("lblHalutunTilinSaldo"))->text(), QStringLiteral("1\u00a0100,00\u00a0€"));
    click(QStringLiteral("cEnsimmäinen"));
    typeAccount(combo(QStringLiteral("cmbKreditTili_0")), QStringLiteral("1910"));
    leaveTo(edit(QStringLiteral("tKreditSumma_0")));
    type(edit(QStringLiteral("tKreditSumma_0")), QStringLiteral("30"));
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    EXPECT_EQ(label(QStringLiteral("lblHalutunTilinSaldo"))->text(), QStringLiteral("1\u00a0070,00\u00a0€"));
}

TEST_F(VoucherWindow, TheFirstActivationAsksAboutTheVoucherCheck) {
    int opened = 0;
    frmNewTositteet::SetVoucherCheck({[] { return 2; }, [&opened] { ++opened; }});
    prompts.answerYes();
    open();
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                   "Tositteissa puutteita, haluatko avata tositteiden tarkistusikkunan?")});
    EXPECT_EQ(prompts.shown().front().icon, MessageIcon::None);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(action(QStringLiteral("mTositteidenTarkistus"))->isEnabled());

    // Only once per load; nothing found asks nothing.
    frmNewTositteet::SetVoucherCheck({[] { return 0; }, [&opened] { ++opened; }});
    closeWindow();
    open();
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(opened, 1);
}

// Regression: on a book that can only be read the check's removals failed and the failure went
// only to the log, so the window opened as if the vouchers had no shortcomings; a lock of another
// program got the start-up's text, which bids to start the program again.
TEST_F(VoucherWindow, TheFirstActivationSaysWhyTheVoucherCheckCouldNotRun) {
    frmNewTositteet::SetVoucherCheck(ProgramVoucherCheck());
    const qint32 unbalanced = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Vinossa"));
    book.addEntry(unbalanced, kassa, QStringLiteral("D"), QStringLiteral("10"));
    for (const test::CheckHindrance& c : test::VoucherCheckHindrances(book)) {
        SCOPED_TRACE(c.name);
        SharedDBC().SuljeDB();
        const auto lift = c.hinder();
        prompts.clearShown();
        open();
        QApplication::processEvents();
        window->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(prompts.texts(), QStringList{c.told}) << "told once, and no question";
        lift();
        closeWindow();
    }
    prompts.clearShown();
    prompts.answerNo();
    open();
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                   "Tositteissa puutteita, haluatko avata tositteiden tarkistusikkunan?")});
}

// Regression: after the start had said "Levy on täynnä … Tietokantaa ei ole muutettu", the first
// window to open the old book wrote the layer's indexes and the shared journal mode into it, and
// the voucher window then said "Kenttää ei löydy: toPaatostosite"; an old write-protected book
// failed the same way. The real reason is told, and the book stays byte for byte as it was.
// "Tositteet": "a failure while opening shows ShowInfo with "Odottamaton virhe: ", the failure
// number, " / " and the failure's description, then clears it. mAvausviennit and
// mTilinpaatosviennit clear a failure without a message."
TEST_F(VoucherWindow, AnOldBookWhoseUpgradeFailedAtTheStartIsLeftAsItWasAndToldWhy) {
    SharedDBC().SuljeDB();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(book.path).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(
                      raw,
                      "ALTER TABLE \"to\" DROP COLUMN toPaatostosite; DROP TABLE tlTarkastelut; DROP INDEX "
                      "kontava_vi_vitoID; PRAGMA journal_mode=DELETE; VACUUM;",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    {
        QFile ini(QString::fromStdString((test::iniDir() / "ovkontava.ini").string()));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[KONTAVA]\nDatabase=") + book.path.toUtf8() + '\n');
    }
    const auto bytes = [this] {
        QFile file(book.path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    struct Case {
        const char* name;
        std::function<void()> hinder;
        QString told;
    };
    const Case cases[] = {
        {"full disk", [this] { book.fillDisk(); },
         QStringLiteral(
             "Odottamaton virhe: 3026 / Levy on täynnä, eikä tietokannan rakennetta voitu päivittää "
             "tämän Kontavan version mukaiseksi. Vapauta levytilaa ja käynnistä Kontava uudelleen.")},
        {"write-protected",
         [this] {
             book.freeDisk();
             QFile::setPermissions(book.path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             prompts.answerNo(); // "Haluatko, että Kontava muuttaa tietokannan kirjoitettavaan tilaan?"
         },
         QStringLiteral(
             "Odottamaton virhe: 3027 / Tietokanta on kirjoitussuojatussa tilassa, eikä sen rakennetta "
             "voitu päivittää tämän Kontavan version mukaiseksi. Muuta tietokanta kirjoitettavaan tilaan ja "
             "käynnistä Kontava uudelleen.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettings();
        c.hinder();
        const QByteArray before = bytes();
        StartUp start;
        start.Run();
        ASSERT_TRUE(start.BookOpened());
        frmMain& main = WindowRegistry::instance<frmMain>();
        main.show();
        const struct {
            const char* command;
            bool told;
        } commands[] = {{"cTositteet", true},
                        {"mTositteet", true},
                        {"mAvausviennit", false},
                        {"mTilinpaatosviennit", false}};
        for (const auto& command : commands) {
            SCOPED_TRACE(command.command);
            prompts.clearShown();
            const QString name = QString::fromLatin1(command.command);
            if (name.startsWith(QLatin1Char('c'))) {
                test::click(&main, name);
            } else {
                test::control<QAction>(&main, name)->trigger();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(WindowRegistry::find<frmNewTositteet>(), nullptr);
            EXPECT_EQ(prompts.texts(), command.told ? QStringList{c.told} : QStringList{});
        }
        EXPECT_EQ(bytes(), before);
        for (const char* side : {"-wal", "-shm", "-journal"}) {
            EXPECT_FALSE(QFileInfo::exists(book.path + QLatin1String(side))) << side;
        }
    }
    QFile::setPermissions(book.path, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(VoucherWindow, ClosingStoresPendingEditsUnlessARowFailsTheCheck) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Ennen"));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Jälkeen"));
    type(edit(QStringLiteral("tKreditSumma_0")), QStringLiteral("3"));
    enterDebit(1, QStringLiteral("1000"), QStringLiteral("3"));
    window->close();
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible()) << "the credit amount has no account";
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tilivalinta.")});
    typeAccount(combo(QStringLiteral("cmbKreditTili_0")), QStringLiteral("3000"));
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    click(QStringLiteral("cSulje"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::find<frmNewTositteet>(), nullptr);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(key)).toString(),
              QStringLiteral("Jälkeen"));
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1").arg(key)), 2);
}

TEST_F(VoucherWindow, ASaveThatTheBookRefusesHalfWayIsToldAndStoresNothingUntilItSucceeds) {
    // Regression: the header and the rows were written one by one, so a refused row left the
    // voucher stored with only some of its entries.
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Ennen"));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Jälkeen"));
    enterDebit(0, QStringLiteral("1000"), QStringLiteral("10"));
    typeAccount(combo(QStringLiteral("cmbKreditTili_0")), QStringLiteral("3000"));
    leaveTo(edit(QStringLiteral("tKreditSumma_0")));
    const std::filesystem::path file = book.path.toStdString();
    const std::string before = test::allTables(file);
    test::failNthWrite(file, "vi", "INSERT", 2);
    click(QStringLiteral("cTallenna"));
    // The book's own words, and no statement.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tietokantavirhe 3000: kirjoitus estetty")});
    EXPECT_EQ(test::allTables(file), before);

    test::dropFailures(file);
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(key)).toString(),
              QStringLiteral("Jälkeen"));
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1").arg(key)), 2);
}

// Fault: a click into a box showing the blank item kept its blank, so typing 1910 gave " 1910",
// which matched no account; the click now leaves the blank selected, wherever it put the caret.
TEST_F(VoucherWindow, AnAccountTypedAfterAClickIntoTheBlankItemIsFound) {
    open();
    click(QStringLiteral("cUusi"));
    QComboBox* choice = combo(QStringLiteral("cmbDebetTili_0"));
    QLineEdit* field = choice->lineEdit();
    const struct {
        const char* where;
        bool atStart;
        bool pasted;
    } cases[] = {{"clicked after the blank", false, false},
                 {"clicked before the blank", true, false},
                 {"pasted", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        choice->setCurrentIndex(0);
        choice->setEditText(choice->itemText(0));
        window->debitRows()[0]->settlID(0);
        ASSERT_EQ(choice->currentText(), QStringLiteral(" "));
        const QPoint at(c.atStart ? 1 : field->width() - 2, field->height() / 2);
        QTest::mouseClick(field, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        if (c.pasted) {
            QApplication::clipboard()->setText(QStringLiteral("1910"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(field, QStringLiteral("1910"));
        }
        EXPECT_EQ(field->text(), QStringLiteral("1910"));
        leaveTo(edit(QStringLiteral("tDebetSumma_0")));
        EXPECT_EQ(choice->currentText(), QStringLiteral("1910 Pankkitili"));
        EXPECT_EQ(window->debitRows()[0]->tlID(), pankki);
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// Fault: where the program put the focus into an account choice ("Lisää vientejä", the "Tarkista
// tilivalinta." check), the caret stood before the blank item's " ", so a typed 19 read "19 " and
// the row refused it with "Valitse tili, jolle vienti tehdään.". The blank is selected there, as a
// click into the choice leaves it, so that what is typed replaces it.
TEST_F(VoucherWindow, AnAccountTypedWhereTheProgramPutsTheFocusReplacesTheBlankItem) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    const auto typeThere = [](const QString& typed) {
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    // The check's focus: the credit account of the row with an amount and no account.
    type(edit(QStringLiteral("tKreditSumma_3")), QStringLiteral("12"));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tilivalinta.")});
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), combo(QStringLiteral("cmbKreditTili_3")));
    typeThere(QStringLiteral("19"));
    EXPECT_EQ(combo(QStringLiteral("cmbKreditTili_3"))->currentText(), QStringLiteral("1910 Pankkitili"));
    EXPECT_EQ(window->creditRows()[3]->tlID(), pankki);

    // "Lisää vientejä": the debit account of the bottom row, the new seventh.
    prompts.clearShown();
    click(QStringLiteral("cLisaaVienteja"));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), combo(QStringLiteral("cmbDebetTili_5")));
    typeThere(QStringLiteral("19"));
    EXPECT_EQ(combo(QStringLiteral("cmbDebetTili_5"))->currentText(), QStringLiteral("1910 Pankkitili"));
    EXPECT_EQ(window->debitRows()[6]->tlID(), pankki);
    type(edit(QStringLiteral("tDebetSumma_5")), QStringLiteral("12"));
    click(QStringLiteral("cTallenna"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(system.beeps, 0);
    EXPECT_EQ(
        book.rows(QStringLiteral("SELECT viTyyppi, vitlID, viArvo FROM vi WHERE vitoID = %1 ORDER BY viID")
                      .arg(key)),
        (std::vector<QStringList>{{QStringLiteral("K"), QString::number(pankki), QStringLiteral("12")},
                                  {QStringLiteral("D"), QString::number(pankki), QStringLiteral("12")}}));
}

// "The search takes the text exactly as typed": no item begins with "19 ", so the search beeps
// and tells "Valitse tili, jolle vienti tehdään."; the row keeps its account. Regression: blanks
// around the text were dropped and "19 " found "1910 Pankkitili".
TEST_F(VoucherWindow, TheAccountSearchTakesTheTextExactlyAsTyped) {
    open();
    click(QStringLiteral("cUusi"));
    QComboBox* choice = combo(QStringLiteral("cmbDebetTili_1"));
    typeAccount(choice, QStringLiteral("3000 "));
    leaveTo(edit(QStringLiteral("tDebetSumma_1")));
    EXPECT_EQ(window->debitRows()[1]->tlID(), myynti) << "a blank after the number is part of the item";
    EXPECT_TRUE(prompts.texts().isEmpty());
    for (const char* typed : {"19 ", " 1910", "1910  "}) {
        SCOPED_TRACE(typed);
        prompts.clearShown();
        system.beeps = 0;
        typeAccount(choice, QString::fromLatin1(typed));
        leaveTo(edit(QStringLiteral("tDebetSumma_1")));
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Valitse tili, jolle vienti tehdään.")});
        EXPECT_EQ(system.beeps, 1);
        EXPECT_EQ(window->debitRows()[1]->tlID(), myynti);
    }
}

// Only the amount boxes, the date and the description select their text when clicked into; the
// account choices react to keys and to being left only.
TEST_F(VoucherWindow, AClickSelectsTheTextOfTheAmountDateAndDescriptionButNotOfAnAccountChoice) {
    const qint32 v = book.addVoucher(1, QDate(2012, 3, 10), QStringLiteral("Vuokra"));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("100"));
    book.addEntry(v, myynti, QStringLiteral("K"), QStringLiteral("100"));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    const struct {
        const char* name;
        bool selects;
    } cases[] = {{"cmbDebetTili_0", false}, {"tDebetSumma_0", true}, {"cmbKreditTili_0", false},
                 {"tKreditSumma_0", true},  {"tTositepvm", true},    {"tTositeSelite", true},
                 {"cmbDebetTili_0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        QLineEdit* box = name.startsWith(QLatin1String("cmb")) ? combo(name)->lineEdit() : edit(name);
        ASSERT_FALSE(box->text().trimmed().isEmpty());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, 4));
        QApplication::processEvents();
        EXPECT_TRUE(box->hasFocus() || box->parentWidget()->hasFocus());
        EXPECT_EQ(box->selectedText(), c.selects ? box->text() : QString());
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// A text that is no date leaves the voucher without one, and such a voucher is stored and left
// like any other; the voucher check names it.
TEST_F(VoucherWindow, ADateThatIsNoDateEmptiesTheFieldAndTheVoucherIsStoredWithoutOne) {
    book.addVoucher(1, QDate(2012, 3, 10), QStringLiteral("Vuokra"));
    open();
    click(QStringLiteral("cUusi"));
    const qint32 key = window->curTosite->id();
    for (const char* typed : {"31.2.2012", "0.0.0", "kesäkuu", " "}) {
        SCOPED_TRACE(typed);
        type(edit(QStringLiteral("tTositepvm")), QString::fromUtf8(typed));
        leaveTo(edit(QStringLiteral("tTositeSelite")));
        EXPECT_EQ(text(QStringLiteral("tTositepvm")), QString());
        EXPECT_TRUE(window->curTosite->Paiva().isNull());
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), edit(QStringLiteral("tTositeSelite")));
    }
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Päivätön"));
    action(QStringLiteral("mTallenna"))->trigger();
    EXPECT_EQ(book.count(QStringLiteral("to"),
                         QStringLiteral("toID = %1 AND toPvm IS NULL AND toSelite = 'Päivätön'").arg(key)),
              1);
    click(QStringLiteral("cEnsimmäinen"));
    EXPECT_EQ(window->curTosite->Numero(), 1);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(system.beeps, 0);

    const auto findings = cTositeTarkistus().TarkistaTositteet();
    ASSERT_EQ(findings.size(), 1U);
    EXPECT_EQ(findings[0].ToId, key);
}

// A stored amount shows as a plain number (12,5; 0), and an account name wider than its box shows
// its beginning, where the account number is.
TEST_F(VoucherWindow, AStoredVoucherShowsPlainAmountsAndTheBeginningOfItsAccounts) {
    const qint32 longName = book.addAccount(
        2250, QStringLiteral("Edellisten tilikausien ylijäämä (alijäämä) ja muut vapaat rahastot"));
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Avaus"));
    book.addEntry(key, pankki, QStringLiteral("D"), QStringLiteral("1012.5"));
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("0"));
    book.addEntry(key, longName, QStringLiteral("K"), QStringLiteral("1012.5"));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("1012,5"));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_1")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("tKreditSumma_0")), QStringLiteral("1012,5"));
    EXPECT_EQ(label(QStringLiteral("lblDebetSumma"))->text(), CurrencyAmountText(eur("1012.5")));
    QComboBox* credit = combo(QStringLiteral("cmbKreditTili_0"));
    ASSERT_TRUE(credit->currentText().startsWith(QStringLiteral("2250 Edellisten")));
    EXPECT_EQ(credit->lineEdit()->cursorPosition(), 0) << "the box scrolls to where the cursor is";
    EXPECT_EQ(combo(QStringLiteral("cmbDebetTili_0"))->lineEdit()->cursorPosition(), 0);
}

// Fault: showing a voucher wrote its description into every one of its entries, so that merely
// browsing past vouchers whose entries carry descriptions of their own (made in the older window)
// replaced them. Typing still does: "On every change: curTosite.Selite becomes the text …, and the
// entry of every position of DebitRows and CreditRows gets the same Selite".
TEST_F(VoucherWindow, ShowingAVoucherKeepsItsEntriesDescriptionsAndTypingOneCopiesItIntoEveryRow) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Kokous"));
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("30"),
                  {false, false, QStringLiteral("Kahvit")});
    book.addEntry(key, ostot, QStringLiteral("D"), QStringLiteral("20"),
                  {false, false, QStringLiteral("Pullat")});
    book.addEntry(key, pankki, QStringLiteral("K"), QStringLiteral("50"));
    const qint32 other = book.addVoucher(2, QDate(2012, 1, 2), QStringLiteral("Vuokra"));
    book.addEntry(other, ostot2, QStringLiteral("D"), QStringLiteral("5"),
                  {false, false, QStringLiteral("Oma")});
    const auto stored = [this] { return book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}); };
    const auto before = stored();
    open();
    for (const char* step :
         {"cEnsimmäinen", "cSeuraava", "cEdellinen", "cViimeinen", "cPeru", "cEnsimmäinen"}) {
        click(QString::fromUtf8(step));
    }
    auto* list = get<QListView>(QStringLiteral("lstTositteet"));
    list->setCurrentIndex(list->model()->index(1, 0));
    list->setCurrentIndex(list->model()->index(0, 0));
    ASSERT_EQ(window->curTosite->id(), key);
    EXPECT_EQ(window->debitRows()[0]->Selite(), QStringLiteral("Kahvit"));
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    leaveTo(edit(QStringLiteral("tTositepvm")));
    click(QStringLiteral("cSelaa"));
    click(QStringLiteral("cTallenna"));
    click(QStringLiteral("cSeuraava"));
    EXPECT_EQ(stored(), before);

    click(QStringLiteral("cEnsimmäinen"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Kokouskahvit"));
    for (const auto* rows : {&window->debitRows(), &window->creditRows()}) {
        for (const auto& row : *rows) {
            EXPECT_EQ(row->Selite(), QStringLiteral("Kokouskahvit")) << "the empty rows too";
        }
    }
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.rows(QStringLiteral("SELECT viSelite FROM vi WHERE vitoID = %1 ORDER BY viID").arg(key)),
              (std::vector<QStringList>{{QStringLiteral("Kokouskahvit")},
                                        {QStringLiteral("Kokouskahvit")},
                                        {QStringLiteral("Kokouskahvit")}}));
    EXPECT_EQ(book.count(QStringLiteral("vi")), 4) << "only the rows with an account or an amount";
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT viSelite FROM vi WHERE vitoID = %1").arg(other)).toString(),
              QStringLiteral("Oma"));
}

// Fault: a stored 12,345 was shown as 12,35 and read back from the box, so that merely passing
// through the box changed the voucher, which its release then stored.
TEST_F(VoucherWindow, ShowingAndPassingThroughTheAmountsNeverChangesThem) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Neljä desimaalia"));
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("12.345"));
    book.addEntry(key, pankki, QStringLiteral("D"), QStringLiteral("-0.0001"));
    book.addEntry(key, myynti, QStringLiteral("K"), QStringLiteral("12.3449"));
    book.addVoucher(2, QDate(2012, 1, 2), QStringLiteral("Toinen"));
    const auto stored = [this] { return book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}); };
    const auto before = stored();
    ASSERT_EQ(before[1].size(), 3u) << "the rows compared are there";
    open();
    for (const char* step : {"cEnsimmäinen", "cSeuraava", "cEdellinen"}) {
        click(QString::fromUtf8(step));
    }
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("12,345"));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_1")), QStringLiteral("-0,0001"));
    EXPECT_EQ(text(QStringLiteral("tKreditSumma_0")), QStringLiteral("12,3449"));
    for (int r = 0; r < 3; ++r) {
        for (const char* box : {"cmbDebetTili_%1", "tDebetSumma_%1", "cmbKreditTili_%1", "tKreditSumma_%1"}) {
            leaveTo(get<QWidget>(QString::fromLatin1(box).arg(r)));
        }
    }
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    EXPECT_EQ(window->debitRows()[0]->Arvo(), eur("12.345"));
    EXPECT_FALSE(window->debitRows()[0]->IsChanged());
    closeWindow();
    EXPECT_EQ(stored(), before);
}

// An amount is taken as typed, to four decimals: 0,001 is stored as 0,001, not refused or rounded.
TEST_F(VoucherWindow, ATypedAmountIsStoredToFourDecimalsAndTheFillIsAPlainNumber) {
    open();
    click(QStringLiteral("cUusi"));
    type(edit(QStringLiteral("tTositepvm")), QStringLiteral("1.2.2012"));
    enterDebit(0, QStringLiteral("1000"), QStringLiteral("12,50"));
    leaveTo(combo(QStringLiteral("cmbKreditTili_0")));
    EXPECT_EQ(text(QStringLiteral("tKreditSumma_0")), QStringLiteral("12,5")) << "the credit fill";
    typeAccount(combo(QStringLiteral("cmbKreditTili_0")), QStringLiteral("3000"));
    enterDebit(1, QStringLiteral("1910"), QStringLiteral("0,001"));
    leaveTo(combo(QStringLiteral("cmbKreditTili_1")));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_1")), QStringLiteral("0,001"));
    EXPECT_EQ(text(QStringLiteral("tKreditSumma_1")), QStringLiteral("0,001"));
    typeAccount(combo(QStringLiteral("cmbKreditTili_1")), QStringLiteral("3000"));
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    click(QStringLiteral("cTallenna"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(book.rows(QStringLiteral("SELECT viTyyppi, viArvo FROM vi ORDER BY viTyyppi, viArvo")),
              (std::vector<QStringList>{{QStringLiteral("D"), QStringLiteral("0.001")},
                                        {QStringLiteral("D"), QStringLiteral("12.5")},
                                        {QStringLiteral("K"), QStringLiteral("0.001")},
                                        {QStringLiteral("K"), QStringLiteral("12.5")}}));
}

// Regression: with a voucher that its own check refuses (an amount without an account, a box
// holding a text that is no amount), the main window's "Sulje" told the refusal once and the
// program went on without asking: only a save that the book refused asked.
TEST_F(VoucherWindow, TheMainWindowsSuljeAsksBeforeAVoucherItsCheckRefusesIsLost) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    const QString question = QStringLiteral(
        "Muutoksia ei voitu tallentaa.\n\nSuljetaanko silti? Tallentamattomat muutokset menetetään.");
    // The main window tells failed release-saves its own way; the other cases here do not have it.
    const auto reporter = qScopeGuard([] { SetRecordErrorReporter({}); });
    const auto sulje = [](frmMain& main, const QString& way) {
        if (way == u"cSulje") {
            test::click(&main, way);
        } else {
            test::control<QAction>(&main, way)->trigger();
        }
    };
    const struct {
        const char* name;
        std::function<void()> typeRow;
        QString refusal; // empty: the voucher passes and is stored without a question
        QString no, yes; // the two ways of "Sulje"
    } cases[] = {
        {"an amount without an account",
         [&] { type(edit(QStringLiteral("tDebetSumma_0")), QStringLiteral("30")); },
         QStringLiteral("Tarkista tilivalinta."), QStringLiteral("cSulje"), QStringLiteral("mSulje")},
        {"a text that is no amount",
         [&] {
             typeAccount(combo(QStringLiteral("cmbDebetTili_0")), QStringLiteral("1000"));
             leaveTo(edit(QStringLiteral("tDebetSumma_0")));
             paste(edit(QStringLiteral("tDebetSumma_0")), QStringLiteral("1.234,56"));
         },
         NoAmountMessage(QStringLiteral("1.234,56")), QStringLiteral("mSulje"), QStringLiteral("cSulje")},
        // The edits are stored before the end when they can be.
        {"a whole row",
         [&] { enterDebit(0, QStringLiteral("1000"), QStringLiteral("30")); },
         QString(),
         {},
         QStringLiteral("cSulje")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        book.database().Execute(QStringLiteral("UPDATE to SET toSelite = 'Vuokra'"));
        book.database().Execute(QStringLiteral("DELETE FROM vi"));
        system.endings.clear();
        frmMain& main = WindowRegistry::instance<frmMain>(); // a new one each time: it goes as it ends
        main.show();
        test::click(&main, QStringLiteral("cTositteet"));
        window = WindowRegistry::find<frmNewTositteet>();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        click(QStringLiteral("cEnsimmäinen"));
        type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Vuokra ja vesi"));
        c.typeRow();
        const QString typed = text(QStringLiteral("tDebetSumma_0"));
        prompts.clearShown();
        const QStringList asked = c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal, question};
        if (!c.refusal.isEmpty()) {
            prompts.answerNo();
            sulje(main, c.no);
            EXPECT_EQ(prompts.texts(), asked);
            EXPECT_TRUE(system.endings.isEmpty()) << "\"Ei\": the program goes on";
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(main.isVisible());
            EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Vuokra ja vesi"));
            EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), typed);
            prompts.clearShown();
            prompts.answerYes();
        }
        sulje(main, c.yes);
        EXPECT_EQ(prompts.texts(), asked);
        EXPECT_EQ(system.endings, QList<int>{0});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(WindowRegistry::find<frmNewTositteet>(), nullptr);
        EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(key)).toString(),
                  c.refusal.isEmpty() ? QStringLiteral("Vuokra ja vesi") : QStringLiteral("Vuokra"));
        EXPECT_EQ(book.count(QStringLiteral("vi")), c.refusal.isEmpty() ? 1 : 0);
    }
}

// Fault: 10 000 000 000 000,0001 was stored as 10 000 000 000 000 and 50 000 000 000 000,01 came back
// as 50 000 000 000 000,015625: an amount that is not whole is stored as a binary REAL. Each typed
// amount is stored as its text converted to Currency, or refused as too large before anything is
// stored; the stored amounts and the journal's totals of them are exact.
TEST_F(VoucherWindow, EveryTypedAmountIsStoredAsTypedOrRefusedAsTooLarge) {
    open();
    db::Currency debits;
    db::Currency credits;
    std::vector<QStringList> stored;
    for (const test::LimitAmount& c : test::AmountsAtTheLimits()) {
        SCOPED_TRACE(c.typed);
        click(QStringLiteral("cUusi"));
        ASSERT_TRUE(prompts.texts().isEmpty());
        typeAccount(combo(QStringLiteral("cmbKreditTili_0")), QStringLiteral("3000"));
        enterDebit(0, QStringLiteral("1000"), QString::fromLatin1(c.typed));
        leaveTo(edit(QStringLiteral("tTositeSelite")));
        QApplication::processEvents();
        EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QString::fromLatin1(c.typed)) << "never rewritten";
        if (c.taken) {
            const db::Currency amount = test::TakenAmount(c);
            EXPECT_TRUE(prompts.texts().isEmpty());
            EXPECT_EQ(window->debitRows()[0]->Arvo(), amount);
            debits += amount;
            stored.push_back({QStringLiteral("D"), amount.toInvariantText()});
            if (amount > db::Currency()) {
                // The credit fill writes the amount as a plain number, taken as exactly.
                EXPECT_EQ(window->creditRows()[0]->Arvo(), amount);
                credits += amount;
                stored.push_back({QStringLiteral("K"), amount.toInvariantText()});
            } else {
                stored.push_back({QStringLiteral("K"), QStringLiteral("0")});
            }
            click(QStringLiteral("cTallenna"));
            EXPECT_TRUE(prompts.texts().isEmpty());
            continue;
        }
        const QStringList refused{test::TooLargeAmountMessage(c.typed)};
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
    closeWindow();
    EXPECT_TRUE(prompts.texts().isEmpty());
    std::sort(stored.begin(), stored.end());
    auto inBook = book.rows(QStringLiteral("SELECT viTyyppi, viArvo FROM vi"));
    std::sort(inBook.begin(), inBook.end());
    EXPECT_EQ(inBook, stored);
    db::Database database = book.database();
    const JournalFigures figures =
        ComputeJournalFigures(database, QDate(2012, 1, 1), QDate(2012, 12, 31), ReportMode::Ordinary);
    EXPECT_EQ(figures.DebetSumma, debits);
    EXPECT_EQ(figures.KreditSumma, credits);
}

// Fault: a character typed at the end of a pasted "1.234,56" ran the cut over the whole refused
// text, which became 1: the row took 1 and the sums changed without a word.
TEST_F(VoucherWindow, TypingOnARefusedTextKeepsItRefused) {
    open();
    click(QStringLiteral("cUusi"));
    enterDebit(0, QStringLiteral("1000"), QStringLiteral("25"));
    QLineEdit* amount = edit(QStringLiteral("tDebetSumma_1"));
    paste(amount, QStringLiteral("1.234,56"));
    const auto before = book.tableRows({QStringLiteral("to"), QStringLiteral("vi")});
    const QString sum = label(QStringLiteral("lblDebetSumma"))->text();
    const QString difference = label(QStringLiteral("lblErotus"))->text();
    for (const char* key : {"7", "x", ","}) {
        SCOPED_TRACE(key);
        QTest::keyClicks(amount, QString::fromLatin1(key));
        EXPECT_EQ(window->debitRows()[1]->Arvo(), db::Currency()) << "what it held after the paste";
        EXPECT_EQ(label(QStringLiteral("lblDebetSumma"))->text(), sum);
        EXPECT_EQ(label(QStringLiteral("lblErotus"))->text(), difference);
    }
    EXPECT_EQ(amount->text(), QStringLiteral("1.234,567x,"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(prompts.texts(),
              QStringList{
                  QStringLiteral("\"1.234,567x,\" ei ole rahamäärä. Kirjoita rahamäärä muodossa 1234,56.")});
    EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), before);

    // Mended until it reads as a number, the text is taken and typing cuts as before.
    amount->setFocus(Qt::TabFocusReason);
    amount->setCursorPosition(1);
    QTest::keyClick(amount, Qt::Key_Delete);
    amount->end(false);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(amount, Qt::Key_Backspace);
    }
    EXPECT_EQ(amount->text(), QStringLiteral("1234,5"));
    EXPECT_EQ(window->debitRows()[1]->Arvo(), eur("1234.5"));
    QTest::keyClicks(amount, QStringLiteral("6x"));
    EXPECT_EQ(amount->text(), QStringLiteral("1234,56"));
    EXPECT_EQ(window->debitRows()[1]->Arvo(), eur("1234.56"));
    EXPECT_EQ(label(QStringLiteral("lblDebetSumma"))->text(), CurrencyAmountText(eur("1259.56")));
}

// ---- A full disk

namespace {

const QString kDiskFull = QStringLiteral("Tietokantavirhe 3026: Levy on täynnä");

class FullDiskVoucherWindow : public VoucherWindow {
protected:
    // Every way of leaving the voucher is refused with the failure told: the same voucher stays
    // with what was typed, its list line selected, the window open.
    void expectEveryWayOutRefused(const std::vector<const char*>& ways) {
        const qint32 key = window->curTosite->id();
        const QString description = text(QStringLiteral("tTositeSelite"));
        const QString debit = text(QStringLiteral("tDebetSumma_1"));
        for (const char* way : ways) {
            SCOPED_TRACE(way);
            prompts.clearShown();
            const QString name = QString::fromLatin1(way);
            auto* list = get<QListView>(QStringLiteral("lstTositteet"));
            if (name == u"lista") {
                list->setCurrentIndex(list->model()->index(0, 0));
            } else if (name == u"sulkuruutu") {
                window->close();
            } else {
                click(name);
            }
            QApplication::processEvents();
            EXPECT_EQ(prompts.texts(), QStringList{kDiskFull});
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->curTosite->id(), key);
            EXPECT_EQ(text(QStringLiteral("tTositeSelite")), description);
            EXPECT_EQ(text(QStringLiteral("tDebetSumma_1")), debit);
            EXPECT_EQ(window->debitRows()[1]->Arvo(), ReadAmount(debit).value_or(db::Currency()));
            EXPECT_TRUE(list->currentIndex().data().toString().endsWith(description));
        }
    }
    void enterCredit(int r, const QString& account, const QString& amount) {
        typeAccount(combo(QStringLiteral("cmbKreditTili_%1").arg(r)), account);
        leaveTo(edit(QStringLiteral("tKreditSumma_%1").arg(r)));
        type(edit(QStringLiteral("tKreditSumma_%1").arg(r)), amount);
        leaveTo(edit(QStringLiteral("tTositeSelite")));
    }
    int vouchers() const { return book.count(QStringLiteral("to")); }
};

} // namespace

// Fault: after "Levy on täynnä" the moves and the closing went on anyway: the records stored
// themselves only as they were let go, so the failure came after the typed rows were gone.
TEST_F(FullDiskVoucherWindow, ChangesToAStoredVoucherStayOnScreenUntilTheyAreStoredWhole) {
    book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    const qint32 key = book.addVoucher(2, QDate(2012, 2, 10), QStringLiteral("Sähkö"));
    book.addEntry(key, ostot, QStringLiteral("D"), QStringLiteral("40"));
    book.addEntry(key, pankki, QStringLiteral("K"), QStringLiteral("40"));
    book.addVoucher(3, QDate(2012, 3, 10), QStringLiteral("Kahvi"));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    click(QStringLiteral("cSeuraava"));
    ASSERT_EQ(window->curTosite->id(), key);
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Sähkö ja vesi"));
    enterDebit(1, QStringLiteral("4010"), QStringLiteral("12,50"));
    enterCredit(1, QStringLiteral("1910"), QStringLiteral("12,50"));
    const std::string before = test::allTables(book.path.toStdString());

    book.fillDisk();
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(prompts.texts(), QStringList{kDiskFull});
    expectEveryWayOutRefused({"cEdellinen", "cSeuraava", "cUusi", "lista", "cSulje", "sulkuruutu"});
    EXPECT_EQ(test::allTables(book.path.toStdString()), before) << "nothing half-stored";

    book.freeDisk();
    prompts.clearShown();
    click(QStringLiteral("cTallenna"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(key)).toString(),
              QStringLiteral("Sähkö ja vesi"));
    EXPECT_EQ(book.rows(QStringLiteral("SELECT viTyyppi, vitlID, viArvo, viSelite FROM vi WHERE vitoID = %1 "
                                       "ORDER BY viID")
                            .arg(key)),
              (std::vector<QStringList>{
                  {QStringLiteral("D"), QString::number(ostot), QStringLiteral("40"),
                   QStringLiteral("Sähkö ja vesi")},
                  {QStringLiteral("K"), QString::number(pankki), QStringLiteral("40"),
                   QStringLiteral("Sähkö ja vesi")},
                  {QStringLiteral("D"), QString::number(ostot2), QStringLiteral("12.5"),
                   QStringLiteral("Sähkö ja vesi")},
                  {QStringLiteral("K"), QString::number(pankki), QStringLiteral("12.5"),
                   QStringLiteral("Sähkö ja vesi")},
              }));
    click(QStringLiteral("cSeuraava"));
    EXPECT_EQ(window->curTosite->Numero(), 3);
}

// "Lisää vientejä" binds the rows anew, which stores their changed entries: a store that the book
// refuses is told and stops the step, the rows staying as typed.
TEST_F(FullDiskVoucherWindow, AddingARowThatTheBookRefusesKeepsTheRowsAsTyped) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    book.addEntry(key, ostot, QStringLiteral("D"), QStringLiteral("40"));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Vuokra ja vesi"));
    enterCredit(0, QStringLiteral("1910"), QStringLiteral("52,50"));
    enterDebit(1, QStringLiteral("4010"), QStringLiteral("12,50"));
    const std::string before = test::allTables(book.path.toStdString());

    book.fillDisk();
    prompts.clearShown();
    click(QStringLiteral("cLisaaVienteja"));
    EXPECT_EQ(prompts.texts(), QStringList{kDiskFull});
    EXPECT_EQ(window->RowCount(), 6);
    EXPECT_EQ(test::allTables(book.path.toStdString()), before) << "nothing half-stored";
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Vuokra ja vesi"));
    EXPECT_EQ(text(QStringLiteral("tDebetSumma_1")), QStringLiteral("12,50"));
    EXPECT_EQ(window->debitRows()[1]->tlID(), ostot2);
    EXPECT_EQ(window->creditRows()[0]->Arvo(), eur("52.5"));

    book.freeDisk();
    prompts.clearShown();
    click(QStringLiteral("cLisaaVienteja"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(window->RowCount(), 7);
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1").arg(key)), 3);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to")).toString(), QStringLiteral("Vuokra"));
}

TEST_F(FullDiskVoucherWindow, ATypedNewVoucherStaysOnScreenUntilItIsStoredWhole) {
    book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    open();
    click(QStringLiteral("cUusi"));
    const qint32 key = window->curTosite->id();
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvimyynti"));
    enterDebit(1, QStringLiteral("1000"), QStringLiteral("30"));
    enterCredit(1, QStringLiteral("3000"), QStringLiteral("30"));

    book.fillDisk();
    expectEveryWayOutRefused({"cTallenna", "cEdellinen", "cUusi", "lista", "cSulje", "sulkuruutu"});
    EXPECT_EQ(vouchers(), 2);
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);

    book.freeDisk();
    prompts.clearShown();
    click(QStringLiteral("cTallenna"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(key)).toString(),
              QStringLiteral("Kahvimyynti"));
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1 AND viArvo = 30").arg(key)), 2);
    click(QStringLiteral("cEdellinen"));
    EXPECT_EQ(window->curTosite->Numero(), 1);
    EXPECT_EQ(listLines(), (QStringList{QStringLiteral("1 Vuokra"), QStringLiteral("2 Kahvimyynti")}));
}

// Fault: "Uusi" stores the header at once; when the save of what was typed failed and the user
// went on, a voucher with a number and a date and no entries stayed in the book.
TEST_F(FullDiskVoucherWindow, ANewVoucherLeftAfterItsFirstSaveFailedLeavesNoEmptyVoucher) {
    book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    open();
    click(QStringLiteral("cEnsimmäinen"));
    click(QStringLiteral("cUusi"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvimyynti"));
    enterDebit(1, QStringLiteral("1000"), QStringLiteral("30"));
    enterCredit(1, QStringLiteral("3000"), QStringLiteral("30"));
    book.fillDisk();
    click(QStringLiteral("cTallenna"));
    ASSERT_EQ(prompts.texts(), QStringList{kDiskFull});
    // The user gives the typing up and goes on, the disk still full.
    click(QStringLiteral("cPeru"));
    click(QStringLiteral("cEdellinen"));
    EXPECT_EQ(prompts.texts(), QStringList{kDiskFull});
    EXPECT_EQ(window->curTosite->Numero(), 1);
    EXPECT_EQ(vouchers(), 1);
    EXPECT_EQ(listLines(), QStringList{QStringLiteral("1 Vuokra")});

    // A new voucher left untouched after a successful "Uusi" is the user's own and stays.
    book.freeDisk();
    click(QStringLiteral("cUusi"));
    click(QStringLiteral("cEdellinen"));
    EXPECT_EQ(vouchers(), 2);
}

TEST_F(FullDiskVoucherWindow, ANewVoucherThatCannotBeRemovedEitherIsNamed) {
    open();
    click(QStringLiteral("cUusi"));
    enterDebit(0, QStringLiteral("1000"), QStringLiteral("30"));
    enterCredit(0, QStringLiteral("3000"), QStringLiteral("30"));
    book.fillDisk();
    click(QStringLiteral("cTallenna"));
    ASSERT_EQ(prompts.texts(), QStringList{kDiskFull});
    test::failNthWrite(book.path.toStdString(), "to", "DELETE", 1);
    click(QStringLiteral("cPeru"));
    prompts.clearShown();
    click(QStringLiteral("cSulje"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::find<frmNewTositteet>(), nullptr);
    // Regression: the deleting statement was shown after the book's words.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                   "Tyhjää tositetta 1 ei voitu poistaa, joten se jäi tietokantaan ilman "
                                   "vientejä.\n\nTietokantavirhe 3000: kirjoitus estetty")});
    EXPECT_EQ(vouchers(), 1);
    test::dropFailures(book.path.toStdString());
}

// Only a voucher left exactly as "Uusi" stored it goes: a number, a date or a description changed
// after the failed save makes it the user's, stored on leaving (refused while the disk is full).
TEST_F(FullDiskVoucherWindow, ANewVoucherChangedAfterItsFailedSaveIsKept) {
    book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    open();
    const std::vector<std::pair<QString, QString>> changes = {
        {QStringLiteral("tTositenumero"), QStringLiteral("7")},
        {QStringLiteral("tTositepvm"), QStringLiteral("20.1.2012")},
        {QStringLiteral("tTositeSelite"), QStringLiteral("Kahvimyynti")},
    };
    for (const auto& [field, typed] : changes) {
        SCOPED_TRACE(field.toStdString());
        click(QStringLiteral("cUusi"));
        const qint32 key = window->curTosite->id();
        enterDebit(0, QStringLiteral("1000"), QStringLiteral("30"));
        book.fillDisk();
        click(QStringLiteral("cTallenna"));
        click(QStringLiteral("cPeru"));
        type(edit(field), typed);
        prompts.clearShown();
        click(QStringLiteral("cEdellinen"));
        EXPECT_EQ(prompts.texts(), QStringList{kDiskFull});
        EXPECT_EQ(window->curTosite->id(), key);

        book.freeDisk();
        prompts.clearShown();
        click(QStringLiteral("cUusi"));
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_NE(window->curTosite->id(), key);
        EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toID = %1").arg(key)), 1);
    }
}

// Fault: closing the program said nothing and the typed voucher was gone.
TEST_F(FullDiskVoucherWindow, TheProgramEndingAsksBeforeTheTypedVoucherIsLost) {
    book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    open();
    click(QStringLiteral("cUusi"));
    enterDebit(0, QStringLiteral("1000"), QStringLiteral("30"));
    book.fillDisk();
    const QString question = QStringLiteral(
        "Muutoksia ei voitu tallentaa.\n\nSuljetaanko silti? Tallentamattomat muutokset menetetään.");
    {
        const ProgramEndingScope ending;
        prompts.answerNo();
        EXPECT_FALSE(CloseOtherWindows({}));
        EXPECT_EQ(prompts.texts(), (QStringList{kDiskFull, question}));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("30"));

        prompts.clearShown();
        prompts.answerYes();
        EXPECT_TRUE(CloseOtherWindows({}));
        EXPECT_EQ(prompts.texts(), (QStringList{kDiskFull, question}));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::find<frmNewTositteet>(), nullptr);
    EXPECT_EQ(vouchers(), 1) << "the header that \"Uusi\" stored went with the rest";
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
}

// Fault: "Uusi" on a full disk or a read-only book showed two boxes, the first
// "Muutosten tallennus epäonnistui (to, avain 0)", as the unstored voucher tried again when let go.
TEST_F(FullDiskVoucherWindow, UusiThatCannotStoreTheVoucherShowsOneMessage) {
    book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    const struct {
        const char* book;
        const char* message;
    } cases[] = {
        {"täynnä", "Tietokantavirhe 3026: Levy on täynnä"},
        {"vain luettava", "Tietokantavirhe 3027: Tietokantaan ei voi kirjoittaa: se on kirjoitussuojattu tai "
                          "avattu vain luettavaksi"},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book);
        prompts.clearShown();
        if (QByteArray(c.book) == "täynnä") {
            book.fillDisk();
        } else {
            book.database().Execute(QStringLiteral("PRAGMA query_only = 1"));
        }
        click(QStringLiteral("cUusi"));
        QApplication::processEvents();
        EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(vouchers(), 1);
        book.freeDisk();
        book.database().Execute(QStringLiteral("PRAGMA query_only = 0"));
    }
}

// Regression: "Uusi" while another program was writing to the book said the book could not be
// opened and to restart Kontava, though the book was open and a restart was not needed.
TEST_F(VoucherWindow, UusiWhileAnotherProgramWritesSaysNothingWasStoredAndWorksWhenTriedAgain) {
    book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    open();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(book.path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE tl SET tlNimi = tlNimi;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    const int timeout = db::Engine::BusyTimeout();
    db::Engine::SetBusyTimeout(100);
    click(QStringLiteral("cUusi"));
    QApplication::processEvents();
    db::Engine::SetBusyTimeout(timeout);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(
        prompts.texts(),
        QStringList{QStringLiteral("Muutosta ei voitu tallentaa, koska toinen ohjelma kirjoittaa parhaillaan "
                                   "tietokantaan. Mitään ei tallennettu. Yritä uudelleen.\n") +
                    book.path});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(book.count(QStringLiteral("to")), 1);

    prompts.clearShown();
    click(QStringLiteral("cUusi"));
    QApplication::processEvents();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(book.count(QStringLiteral("to")), 2);
}

// ---- A voucher deleted under the window

namespace {

const QString kCloseAndLose = QStringLiteral(
    "Muutoksia ei voitu tallentaa.\n\nSuljetaanko silti? Tallentamattomat muutokset menetetään.");

enum class DeletedBy { TypedCommand, OlderWindow };

const char* nameOf(DeletedBy by) {
    return by == DeletedBy::TypedCommand ? "POISTA NYKYISET TOSITTEET" : "the older window's Poista";
}

class DeletedVoucher : public VoucherWindow {
protected:
    void SetUp() override {
        VoucherWindow::SetUp();
        frmTositteet::SetVoucherCheck({});
    }
    void TearDown() override {
        VoucherWindow::TearDown();
        frmTositteet::SetVoucherCheck({});
    }

    // Vouchers 1 to 3 of a fresh book; voucher 2, with two entries, shown in the window (its
    // description typed on when typed) is then deleted by the typed command, which takes every
    // voucher, or by the older voucher window's "Poista".
    void showAndDelete(DeletedBy by, bool typed) {
        book.database().Execute(QStringLiteral("DELETE FROM vi"));
        book.database().Execute(QStringLiteral("DELETE FROM to"));
        first = book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
        second = book.addVoucher(2, QDate(2012, 2, 10), QStringLiteral("Sähkö"));
        book.addEntry(second, ostot, QStringLiteral("D"), QStringLiteral("40"));
        book.addEntry(second, pankki, QStringLiteral("K"), QStringLiteral("40"));
        third = book.addVoucher(3, QDate(2012, 3, 10), QStringLiteral("Kahvi"));
        open();
        click(QStringLiteral("cEnsimmäinen"));
        click(QStringLiteral("cSeuraava"));
        ASSERT_EQ(window->curTosite->id(), second);
        if (typed) {
            type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Sähkö FFF"));
        }
        if (by == DeletedBy::TypedCommand) {
            prompts.answerInput(QStringLiteral("POISTA NYKYISET TOSITTEET"));
            MuokkaaTietokantaa();
            ASSERT_EQ(prompts.texts().last(), QStringLiteral("Nykyiset tositteet poistettu."));
        } else {
            frmTositteet& older = test::openActive<frmTositteet>(Mode::Ordinary);
            test::control<QListWidget>(&older, QStringLiteral("lstTositteet"))->setCurrentRow(1);
            prompts.answerYes();
            test::click(&older, QStringLiteral("cPoista"));
            older.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        ASSERT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toID = %1").arg(second)), 0);
        ASSERT_EQ(window->curTosite->id(), second) << "the window still shows it";
        afterDeletion = book.tableRows({QStringLiteral("to"), QStringLiteral("vi")});
        prompts.clearShown();
    }
    void clickLine(int row) const {
        auto* list = get<QListView>(QStringLiteral("lstTositteet"));
        list->setCurrentIndex(list->model()->index(row, 0));
        QApplication::processEvents();
    }
    bool noVoucherShown() const {
        return window->curTosite->IsEmpty() && text(QStringLiteral("tTositenumero")).isEmpty() &&
               text(QStringLiteral("tTositeSelite")).isEmpty() &&
               !edit(QStringLiteral("tTositeSelite"))->isEnabled();
    }

    qint32 first = 0;
    qint32 second = 0;
    qint32 third = 0;
    std::vector<std::vector<QStringList>> afterDeletion;
};

} // namespace

// Fault: the close box, "Sulje" and a list click stored the deleted voucher, which the book refused
// with "Tietokantavirhe 3021: Ei nykyistä tietuetta" every time, so the window could not be left.
TEST_F(DeletedVoucher, TheCloseBoxSuljeAndAListClickLeaveItAfterOneQuestionWhenTyped) {
    for (const DeletedBy by : {DeletedBy::TypedCommand, DeletedBy::OlderWindow}) {
        for (const bool typed : {false, true}) {
            for (const char* way : {"sulkuruutu", "cSulje", "mSulje", "lista"}) {
                SCOPED_TRACE(std::string(nameOf(by)) + (typed ? ", typed, " : ", ") + way);
                showAndDelete(by, typed);
                const QString name = QString::fromLatin1(way);
                const auto leave = [&] {
                    if (name == u"sulkuruutu") {
                        window->close();
                    } else if (name == u"mSulje") {
                        action(name)->trigger();
                    } else if (name == u"lista") {
                        clickLine(2);
                    } else {
                        click(name);
                    }
                    QApplication::processEvents();
                };
                if (typed) {
                    prompts.answerNo();
                    leave();
                    EXPECT_EQ(prompts.texts(), QStringList{kCloseAndLose});
                    EXPECT_TRUE(window->isVisible());
                    EXPECT_EQ(window->curTosite->id(), second);
                    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Sähkö FFF"));
                    EXPECT_EQ(get<QListView>(QStringLiteral("lstTositteet"))->currentIndex().row(), 1);
                    prompts.clearShown();
                    prompts.answerYes();
                }
                leave();
                EXPECT_EQ(prompts.texts(), typed ? QStringList{kCloseAndLose} : QStringList{});
                if (name == u"lista") {
                    // The lines of the vouchers found deleted go.
                    if (by == DeletedBy::OlderWindow) {
                        EXPECT_EQ(window->curTosite->id(), third);
                        EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvi"));
                        EXPECT_EQ(listLines(),
                                  (QStringList{QStringLiteral("1 Vuokra"), QStringLiteral("3 Kahvi")}));
                    } else {
                        EXPECT_TRUE(noVoucherShown()) << "the clicked voucher is gone too";
                        EXPECT_EQ(listLines(), QStringList{QStringLiteral("1 Vuokra")});
                    }
                    closeWindow();
                } else {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    EXPECT_EQ(WindowRegistry::find<frmNewTositteet>(), nullptr);
                }
                EXPECT_TRUE(prompts.texts().size() <= 1) << "nothing told on the way out";
                EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), afterDeletion);
            }
        }
    }
}

// The moves, "Uusi" and "Haku" ask first when typed ("Ei" keeps the window and the typing), then
// show the chosen voucher, or none when there is none to show.
TEST_F(DeletedVoucher, TheMovesUusiAndHakuShowTheChosenVoucherOrNone) {
    const struct {
        DeletedBy by;
        const char* way;
        const char* shown; // the number shown after the step; empty for no voucher
    } cases[] = {
        {DeletedBy::OlderWindow, "cEdellinen", "1"},   {DeletedBy::OlderWindow, "cSeuraava", "3"},
        {DeletedBy::OlderWindow, "cViimeinen", "3"},   {DeletedBy::OlderWindow, "cUusi", "4"},
        {DeletedBy::OlderWindow, "cHaku", "3"},        {DeletedBy::TypedCommand, "cSeuraava", ""},
        {DeletedBy::TypedCommand, "cEnsimmäinen", ""}, {DeletedBy::TypedCommand, "cUusi", "1"},
        {DeletedBy::TypedCommand, "cHaku", ""},
    };
    for (const auto& c : cases) {
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(c.by)) + (typed ? ", typed, " : ", ") + c.way);
            showAndDelete(c.by, typed);
            const QString way = QString::fromUtf8(c.way);
            const auto step = [&] {
                if (way != u"cHaku") {
                    click(way);
                    return;
                }
                DialogScript script({[](QDialog& search) {
                    test::control<QLineEdit>(&search, QStringLiteral("tSelite"))
                        ->setText(QStringLiteral("Kahvi"));
                    test::click(&search, QStringLiteral("cSearch"));
                    auto* found = test::control<QListWidget>(&search, QStringLiteral("lstTositteet"));
                    found->setCurrentRow(0);
                    test::click(&search,
                                found->count() > 0 ? QStringLiteral("cOpen") : QStringLiteral("cUndo"));
                }});
                click(way);
                EXPECT_TRUE(script.done());
            };
            if (typed) {
                prompts.answerNo();
                click(way); // the question comes first: "Ei" opens no search
                EXPECT_EQ(prompts.texts(), QStringList{kCloseAndLose});
                EXPECT_EQ(window->curTosite->id(), second);
                EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Sähkö FFF"));
                prompts.clearShown();
                prompts.answerYes();
            }
            step();
            EXPECT_EQ(prompts.texts(), typed ? QStringList{kCloseAndLose} : QStringList{});
            if (*c.shown == 0) {
                EXPECT_TRUE(noVoucherShown());
            } else {
                EXPECT_EQ(text(QStringLiteral("tTositenumero")), QString::fromLatin1(c.shown));
                EXPECT_TRUE(edit(QStringLiteral("tTositeSelite"))->isEnabled());
            }
            EXPECT_FALSE(listLines().join(QLatin1Char('|')).contains(QStringLiteral("Sähkö")));
            // Nothing of the deleted voucher comes back; "Uusi" adds its own voucher only.
            const auto now = book.tableRows({QStringLiteral("to"), QStringLiteral("vi")});
            if (way == u"cUusi") {
                EXPECT_EQ(now[1], afterDeletion[1]);
                EXPECT_EQ(now[0].size(), afterDeletion[0].size() + 1);
                EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toID = %1").arg(second)), 0);
            } else {
                EXPECT_EQ(now, afterDeletion);
            }
            closeWindow();
        }
    }
}

// The main window's "Sulje" gets the one question: "Ei" keeps the window with its typing and the
// program going; "Kyllä" ends it with nothing of the deleted voucher stored.
TEST_F(DeletedVoucher, TheMainWindowsSuljeAsksOnceAndEiStopsIt) {
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "nothing typed");
        system.endings.clear();
        frmMain& main = WindowRegistry::instance<frmMain>();
        main.show();
        showAndDelete(DeletedBy::TypedCommand, typed);
        if (typed) {
            prompts.answerNo();
            test::click(&main, QStringLiteral("cSulje"));
            EXPECT_EQ(prompts.texts(), QStringList{kCloseAndLose});
            EXPECT_TRUE(system.endings.isEmpty());
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Sähkö FFF"));
            prompts.clearShown();
            prompts.answerYes();
        }
        test::click(&main, QStringLiteral("cSulje"));
        EXPECT_EQ(prompts.texts(), typed ? QStringList{kCloseAndLose} : QStringList{});
        EXPECT_EQ(system.endings, QList<int>{0});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(WindowRegistry::find<frmNewTositteet>(), nullptr);
        EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), afterDeletion);
    }
}

// A click on the line of a voucher deleted since the list was filled showed an empty voucher
// numbered 0 in its place, which typing then stored as a new voucher.
TEST_F(DeletedVoucher, AClickOnTheLineOfAVoucherDeletedSinceShowsNoVoucher) {
    showAndDelete(DeletedBy::OlderWindow, false);
    click(QStringLiteral("cEnsimmäinen"));
    ASSERT_EQ(window->curTosite->id(), first);
    EXPECT_EQ(listLines(), (QStringList{QStringLiteral("1 Vuokra"), QStringLiteral("3 Kahvi")}))
        << "the line of the voucher let go goes with it";
    book.database().Execute(QStringLiteral("DELETE FROM to WHERE toID = %1").arg(third));
    const auto before = book.tableRows({QStringLiteral("to"), QStringLiteral("vi")});
    clickLine(1);
    EXPECT_TRUE(noVoucherShown());
    QApplication::processEvents();
    EXPECT_FALSE(get<QListView>(QStringLiteral("lstTositteet"))->selectionModel()->hasSelection());
    EXPECT_EQ(listLines(), QStringList{QStringLiteral("1 Vuokra")});
    EXPECT_TRUE(prompts.texts().isEmpty());
    closeWindow();
    EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), before);
}

// Fault: a press on a line below the voucher let go highlighted the line after the one pressed, as
// the press selects by position once the deleted voucher's line has gone from above it.
TEST_F(DeletedVoucher, APressThatLeavesItHighlightsTheLineOfTheVoucherShown) {
    showAndDelete(DeletedBy::OlderWindow, false);
    auto* list = get<QListView>(QStringLiteral("lstTositteet"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(window->curTosite->id(), third);
    ASSERT_EQ(listLines(), (QStringList{QStringLiteral("1 Vuokra"), QStringLiteral("3 Kahvi")}));
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(1, {}));
    EXPECT_TRUE(prompts.texts().isEmpty());
    closeWindow();
}

// "Peru" gives the typing back: nothing is left to lose, and the close box closes at once.
TEST_F(DeletedVoucher, AfterPeruTheCloseBoxClosesAtOnce) {
    for (const DeletedBy by : {DeletedBy::TypedCommand, DeletedBy::OlderWindow}) {
        SCOPED_TRACE(nameOf(by));
        showAndDelete(by, true);
        click(QStringLiteral("cPeru"));
        EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Sähkö"));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_EQ(WindowRegistry::find<frmNewTositteet>(), nullptr);
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), afterDeletion);
    }
}

// Fault: "Tallenna", "Selaa", "Lisää vientejä" and the store that "Päiväkirja" and "Pääkirja" run
// stored the rows typed on a voucher deleted under the window under its key, without a word, and
// the voucher check of the next activation deleted them untold; "Lisää vientejä" then showed the
// deleted voucher as stored. Each road reads first whether the voucher is still there.
TEST_F(DeletedVoucher, TheRoadsThatStayOnItStoreNothingAndTellItOnce) {
    const QString deletedUnder =
        QStringLiteral("Tietokantavirhe 3167: Toinen käyttäjä on poistanut tietueen");
    const auto key = [](Qt::Key k) { return [k] { QTest::keyClick(QApplication::focusWidget(), k); }; };
    const auto button = [this](const char* name) {
        return [this, name] { click(QString::fromLatin1(name)); };
    };
    const auto menu = [this](const char* name) {
        return [this, name] { action(QString::fromLatin1(name))->trigger(); };
    };
    const struct {
        const char* road;
        std::function<void()> run;
    } roads[] = {
        {"cTallenna", button("cTallenna")},
        {"mTallenna", menu("mTallenna")},
        {"F3", key(Qt::Key_F3)},
        {"cSelaa", button("cSelaa")},
        {"F5", key(Qt::Key_F5)},
        {"cLisaaVienteja", button("cLisaaVienteja")},
        {"mPaivakirja", menu("mPaivakirja")},
        {"mPaakirja", menu("mPaakirja")},
    };
    enum class Typed { Row, RowAndDescription, Nothing };
    for (const auto& road : roads) {
        for (const DeletedBy by : {DeletedBy::TypedCommand, DeletedBy::OlderWindow}) {
            for (const Typed typed : {Typed::Row, Typed::RowAndDescription, Typed::Nothing}) {
                const bool row = typed != Typed::Nothing;
                const bool description = typed == Typed::RowAndDescription;
                SCOPED_TRACE(std::string(road.road) + ", " + nameOf(by) +
                             (description ? ", row and description typed"
                              : row       ? ", row typed"
                                          : ""));
                showAndDelete(by, description);
                if (row) {
                    // A new row typed after the deletion: debit 4000, and 1910 with the credit filled.
                    enterDebit(1, QStringLiteral("4000"), QStringLiteral("55"));
                    typeAccount(combo(QStringLiteral("cmbKreditTili_1")), QStringLiteral("1910"));
                    leaveTo(edit(QStringLiteral("tTositeSelite")));
                    ASSERT_EQ(text(QStringLiteral("tKreditSumma_1")), QStringLiteral("55"));
                }
                const auto books =
                    book.tableRows({QStringLiteral("to"), QStringLiteral("vi"), QStringLiteral("tl")});
                prompts.clearShown();
                // Twice: the first refusal leaves the typing for the next try, which refuses it again.
                for (int round = 0; round < 2; ++round) {
                    QStringList dialogs;
                    {
                        DialogScript script({[&dialogs](QDialog& d) {
                            dialogs << d.objectName();
                            d.reject();
                        }});
                        road.run();
                        QApplication::processEvents();
                    }
                    EXPECT_TRUE(dialogs.isEmpty()) << "no dates, no print options";
                    EXPECT_EQ(prompts.texts(), QStringList{deletedUnder});
                    EXPECT_EQ(book.count(QStringLiteral("vi"),
                                         QStringLiteral("vitoID NOT IN (SELECT toID FROM to)")),
                              0);
                    EXPECT_EQ(
                        book.tableRows({QStringLiteral("to"), QStringLiteral("vi"), QStringLiteral("tl")}),
                        books)
                        << "no voucher, entry, balance or auxiliary voucher written";
                    EXPECT_EQ(window->curTosite->id(), second);
                    EXPECT_EQ(window->RowCount(), 6) << "no row added";
                    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("2"));
                    EXPECT_EQ(text(QStringLiteral("tTositeSelite")),
                              description ? QStringLiteral("Sähkö FFF") : QStringLiteral("Sähkö"));
                    EXPECT_EQ(text(QStringLiteral("tDebetSumma_0")), QStringLiteral("40"));
                    if (row) {
                        EXPECT_TRUE(combo(QStringLiteral("cmbDebetTili_1"))
                                        ->currentText()
                                        .startsWith(QStringLiteral("4000")));
                        EXPECT_EQ(text(QStringLiteral("tDebetSumma_1")), QStringLiteral("55"));
                        EXPECT_TRUE(combo(QStringLiteral("cmbKreditTili_1"))
                                        ->currentText()
                                        .startsWith(QStringLiteral("1910")));
                        EXPECT_EQ(text(QStringLiteral("tKreditSumma_1")), QStringLiteral("55"));
                    }
                    prompts.clearShown();
                }
                // Leaving it asks the one question of the last round when typed on, and tells nothing more.
                if (row) {
                    prompts.answerYes();
                }
                closeWindow();
                EXPECT_EQ(prompts.texts(), row ? QStringList{kCloseAndLose} : QStringList{});
                EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi"), QStringLiteral("tl")}),
                          books);
            }
        }
    }
}
