// The journal and the general ledger from the voucher window's menu, offscreen, through the real
// date and print-options dialogs and the program's report control.
#include "platform/report/report_text_dump.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "report_book.h"
#include "report_dialogs.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "vouchers/ui/frmNewTositteet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::dates;
using kontava::test::DialogScript;
using kontava::test::money;
using kontava::test::printToWindow;
using kontava::test::ReportBook;
using Mode = frmNewTositteet::Mode;

namespace {

// SetUp writes the fixture vouchers and sends the main report control's output into r.output, so
// reports started from the menus are counted and readable through r.
class ReportMenus : public ::testing::Test {
protected:
    void SetUp() override {
        r.addFixtureVouchers();
        MainReportControl().setOutput(r.output);
    }
    // Closing every window and then processing events lets the queued work of the closes run
    // before the next test builds its own window.
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    // This must run before trigger, typeAmount and chooseAccount, because they use the stored
    // window pointer.
    frmNewTositteet& open(Mode mode) {
        window = &test::openActive<frmNewTositteet>(mode);
        return *window;
    }
    void trigger(const char* action, std::deque<test::DialogScript::Step> steps) {
        test::triggerMenu(window, action, std::move(steps));
    }
    void typeAmount(const char* field, const QString& amount) {
        auto* box = window->findChild<QLineEdit*>(QLatin1String(field));
        box->setFocus();
        // Selecting all makes the typed amount replace the box's text instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, amount);
    }
    void chooseAccount(const char* choice, const QString& number) {
        auto* combo = window->findChild<QComboBox*>(QLatin1String(choice));
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), number);
        // Moving the focus to the description box and processing events lets whatever the window
        // does when the account box loses focus run before the next step.
        window->findChild<QLineEdit*>(QStringLiteral("tTositeSelite"))->setFocus();
        QApplication::processEvents();
    }

    ReportBook r;
    frmNewTositteet* window = nullptr;
};

} // namespace

// The new, unsaved voucher (4000 debit 25, 1910 credit 25) is counted with the ordinary vouchers 1
// to 4, giving 5 vouchers and 1150 + 25 = 1175 on each side. The opening, closing and
// negative-numbered fixture vouchers do not change these totals.
TEST_F(ReportMenus, JournalPrintsTheVoucherOnScreenAndCountsIt) {
    open(Mode::Ordinary);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cUusi")), Qt::LeftButton);
    chooseAccount("cmbDebetTili_0", QStringLiteral("4000"));
    typeAmount("tDebetSumma_0", QStringLiteral("25"));
    chooseAccount("cmbKreditTili_0", QStringLiteral("1910"));
    typeAmount("tKreditSumma_0", QStringLiteral("25"));

    trigger("mPaivakirja",
            {dates(QStringLiteral("1.1.2012"), QStringLiteral("31.12.2012")), printToWindow()});
    // On a failure, the prompts that were shown are printed to explain why no report ran.
    ASSERT_EQ(r.output->runs, 1) << r.prompts.texts().join('\n').toStdString();
    const QStringList all = r.lines();
    EXPECT_TRUE(all.contains(QStringLiteral("Tositteita | 5 | Debet yhteensä | %1").arg(money("1175"))));
    EXPECT_TRUE(all.contains(QStringLiteral("Yhteensä | %1 | %1").arg(money("1175"))));
    EXPECT_TRUE(all.contains(QStringLiteral("4000 | Vuokrakulut | %1").arg(money("25"))));
    EXPECT_TRUE(r.output->job.documentName == QStringLiteral("paikirja.rpt"));
}

TEST_F(ReportMenus, LedgerOfTheClosingModeWithOnlyUsedAccounts) {
    Settings().LandscapeJournals = true;
    open(Mode::Closing);
    // This step ticks "only used accounts" itself and then calls dates without that option, which
    // has the same effect as dates(..., true).
    trigger("mPaakirja", {[](QDialog& d) {
                              d.findChild<QCheckBox*>(QStringLiteral("chkVainTap"))->setChecked(true);
                              dates(QStringLiteral("1.1.2012"), QStringLiteral("31.12.2012"))(d);
                          },
                          printToWindow()});
    ASSERT_EQ(r.output->runs, 1) << r.prompts.texts().join('\n').toStdString();
    EXPECT_EQ(r.output->job.documentName, QStringLiteral("paakivab.rpt"));
    const auto balances = r.printedBalances();
    // 9999 has no entries, so the used-accounts option leaves it out of the keys.
    EXPECT_EQ(balances.keys(), (QStringList{"1910 Pankkitili", "2000 Oma pääoma", "3000 Jäsenmaksutuotot",
                                            "4000 Vuokrakulut"}));
    EXPECT_EQ(balances.value(QStringLiteral("4000 Vuokrakulut")).closing, money("830"));
    EXPECT_TRUE(r.lines().value(1).startsWith(
        QStringLiteral("Pääkirja - Tilinpäätösviennit -- 1.1.2012 - 31.12.2012")));
}

// The voucher has a debit amount but no account. Each command shows one information message and
// opens no dialog, which the empty step list checks, so no report ever runs.
TEST_F(ReportMenus, AnAmountWithoutAccountStopsBothReports) {
    open(Mode::Ordinary);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cUusi")), Qt::LeftButton);
    typeAmount("tDebetSumma_0", QStringLiteral("12"));
    for (const char* action : {"mPaivakirja", "mPaakirja"}) {
        // Clearing the prompts first makes each command's check see only its own message.
        r.prompts.clearShown();
        trigger(action, {});
        EXPECT_EQ(r.prompts.messages(MessageIcon::Information),
                  QStringList{QStringLiteral("Tarkista tilivalinta.")});
    }
    EXPECT_EQ(r.output->runs, 0);
}

// A minus sign, typed or pasted, never enters the voucher number: the box keeps its text and its
// caret, with a beep, and every save keeps the voucher's number. Regression: "-299" (a minus typed
// before 299) was stored, and the next general ledger deleted the voucher with its entries as one
// of its own auxiliary vouchers.
TEST_F(ReportMenus, AMinusSignNeverEntersTheVoucherNumberSoTheLedgerDeletesOnlyItsAuxiliaryVouchers) {
    // The recorder counts the beeps that the window asks for.
    RecordingSystemServices system;
    open(Mode::Ordinary);
    auto* number = window->findChild<QLineEdit*>(QStringLiteral("tTositenumero"));
    auto* date = window->findChild<QLineEdit*>(QStringLiteral("tTositepvm"));
    const auto click = [this](const char* button) {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromUtf8(button)), Qt::LeftButton);
    };
    // First and then next reach the voucher that the final check shows as 299, the rent voucher of
    // 15.1.2012. It is renumbered and saved before the minus cases run.
    click("cEnsimmäinen");
    click("cSeuraava");
    test::type(number, QStringLiteral("299"));
    click("cTallenna");
    const qint32 key = window->curTosite->id();
    // This lists the vouchers with a non-negative number and their entries, which is the part of
    // the books that none of the cases may change.
    const auto stored = [this] {
        return r.book.rows(
            QStringLiteral("SELECT toID, toNumero, toSelite FROM to WHERE toNumero >= 0 UNION ALL "
                           "SELECT viID, vitoID, vitlID || viTyyppi || viArvo FROM vi WHERE vitoID IN "
                           "(SELECT toID FROM to WHERE toNumero >= 0) ORDER BY 1, 2"));
    };
    const auto before = stored();
    // U+2212 is the typographic minus sign, separate from the ASCII hyphen-minus.
    const QString minus(QChar(0x2212));
    const auto typeKey = [number](const QString& text) {
        // The event carries only text and no key code, so the character arrives the way a layout
        // that produces it would send it.
        QTest::sendKeyEvent(QTest::Click, number, Qt::Key_unknown, text, Qt::NoModifier);
    };
    const auto pasteKeys = [number](const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    };
    // Each case is run twice, once leaving with Tab and saving, and once with F3.
    const struct {
        const char* name;
        int caret; // -1: the whole text selected
        std::function<void()> input;
    } cases[] = {
        {"a minus typed before 299", 0, [number] { QTest::keyClicks(number, QStringLiteral("-")); }},
        {"a minus typed after 299", 3, [number] { QTest::keyClick(number, Qt::Key_Minus); }},
        {"the keypad's minus between the digits", 1,
         [number] { QTest::keyClick(number, Qt::Key_Minus, Qt::KeypadModifier); }},
        {"the minus sign typed", 0, [&] { typeKey(minus); }},
        {"-5 pasted over the whole number", -1, [&] { pasteKeys(QStringLiteral("-5")); }},
        {"a lone minus pasted", 2, [&] { pasteKeys(QStringLiteral("-")); }},
        {"the minus sign and 299 put in whole", -1, [number, minus] { number->insert(minus + "299"); }},
    };
    // This is the running count of the beeps expected so far, one for each refused input.
    int beeps = 0;
    for (const auto& c : cases) {
        for (const bool tab : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (tab ? ", Tab and Tallenna" : ", F3"));
            // Before each input the caret or selection is set again, so the check after it can
            // compare against the starting position.
            number->setFocus(Qt::TabFocusReason);
            if (c.caret < 0) {
                number->selectAll();
            } else {
                number->setCursorPosition(c.caret);
            }
            c.input();
            EXPECT_EQ(number->text(), QStringLiteral("299"));
            if (c.caret < 0) {
                EXPECT_EQ(number->selectedText(), QStringLiteral("299"));
            } else {
                EXPECT_EQ(number->cursorPosition(), c.caret);
            }
            EXPECT_EQ(system.beeps, ++beeps);
            if (tab) {
                QTest::keyClick(number, Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), date);
                click("cTallenna");
            } else {
                QTest::keyClick(number, Qt::Key_F3);
            }
            // Whichever way the voucher is left, its stored number is still 299.
            EXPECT_EQ(r.book.scalar(QStringLiteral("SELECT toNumero FROM to WHERE toID = ?"), {key}).toLong(),
                      299);
        }
    }
    // With sound off, the minus is still refused but no beep is asked for.
    Settings().SoundEnabled = false;
    number->setCursorPosition(0);
    QTest::keyClicks(number, QStringLiteral("-"));
    EXPECT_EQ(number->text(), QStringLiteral("299"));
    EXPECT_EQ(system.beeps, beeps) << "the beep follows the sound setting";
    // All the refused inputs and the saves together changed no voucher or entry.
    EXPECT_EQ(stored(), before);

    // The ledger's clean-up removes the fixture's "Automaattikirjaukset" voucher (number -2),
    // while voucher 299 and its entries stay as they were.
    trigger("mPaakirja", {dates(QStringLiteral("1.1.2012"), QStringLiteral("31.12.2012")), printToWindow()});
    ASSERT_EQ(r.output->runs, 1) << r.prompts.texts().join('\n').toStdString();
    EXPECT_EQ(stored(), before) << "nothing deleted but the auxiliary vouchers";
    EXPECT_EQ(r.book.count(QStringLiteral("to"), QStringLiteral("toSelite = 'Automaattikirjaukset'")), 0);
    const QStringList printed = r.lines();
    // Voucher 299 has two entries of 400, one debit and one credit, so its line appears twice.
    EXPECT_EQ(printed.count(QStringLiteral("299 | 15.1.2012 | Vuokra tammikuu | %1").arg(money("400"))), 2)
        << printed.join('\n').toStdString();
}
