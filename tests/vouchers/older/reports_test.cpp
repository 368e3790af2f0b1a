// The journal and the general ledger from the older voucher window's menu, offscreen, through the
// real date and print-options dialogs and the program's report control.
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "report_book.h"
#include "report_dialogs.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "vouchers/older/ui/frmTositteet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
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
using Mode = frmTositteet::Mode;

namespace {

// Each test gets a fresh ReportBook holding the fixture vouchers, and every print goes to
// r.output, whose run count, job and printed lines the tests read back.
class OlderWindowReports : public ::testing::Test {
protected:
    // The report control is pointed at r.output before any window opens, so a report run from a
    // menu lands where r.lines() and r.printedBalances() can read it.
    void SetUp() override {
        r.addFixtureVouchers();
        MainReportControl().setOutput(r.output);
    }
    // Closing every registered window and letting events run means the next test starts with no
    // window open on the old book.
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    // Every helper below dereferences window, so open must be called first.
    void open(Mode mode) { window = &test::openActive<frmTositteet>(mode); }
    // The steps answer, in order, the dialogs the menu action opens: the date range first, then
    // the print options.
    void trigger(const char* action, std::deque<test::DialogScript::Step> steps) {
        test::triggerMenu(window, action, std::move(steps));
    }
    void type(const char* field, const QString& text) {
        test::type(window->findChild<QLineEdit*>(QLatin1String(field)), text);
    }
    // The window acts on focus changes (starting an entry, storing it), so tests move the focus
    // instead of setting values directly.
    void leaveTo(const char* name) { test::leaveTo(window->findChild<QWidget*>(QLatin1String(name))); }
    void click(const char* button) {
        QTest::mouseClick(window->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The focus goes to the amount before it is typed, because leaving the account box is what
    // takes the typed account into the entry.
    void typeEntry(const QString& account, const QString& amount) {
        test::typeAccount(window->findChild<QComboBox*>(QStringLiteral("cmbTililuettelo")), account);
        leaveTo("tSumma");
        type("tSumma", amount);
    }

    ReportBook r;
    frmTositteet* window = nullptr;
};

} // namespace

TEST_F(OlderWindowReports, TheJournalPrintsAndCountsTheVoucherOnScreen) {
    open(Mode::Ordinary);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cUusi")), Qt::LeftButton);
    type("tTositepvm", QStringLiteral("5.5.2012"));
    type("tTositeSelite", QStringLiteral("Vuokra toukokuu"));
    leaveTo("cmbTililuettelo");
    typeEntry(QStringLiteral("4000"), QStringLiteral("25"));
    // Arriving at the new-entry button stores the entry and the voucher, as the window tests show.
    leaveTo("cUusiVienti");
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cUusiVienti")), Qt::LeftButton);
    // The new entry is proposed as a credit of 25 that balances the debit, so only the account and
    // the amount are typed.
    typeEntry(QStringLiteral("1910"), QStringLiteral("25"));

    trigger("mPaivakirja",
            {dates(QStringLiteral("1.1.2012"), QStringLiteral("31.12.2012")), printToWindow()});
    // On failure, any prompt shown instead of a print, such as a refusal or an error, is listed in
    // the message.
    ASSERT_EQ(r.output->runs, 1) << r.prompts.texts().join('\n').toStdString();
    EXPECT_EQ(r.output->job.documentName, QStringLiteral("paikirja.rpt"));
    const QStringList all = r.lines();
    EXPECT_TRUE(all.contains(QStringLiteral("Tositteita | 5 | Debet yhteensä | %1").arg(money("1175"))));
    EXPECT_TRUE(all.contains(QStringLiteral("Yhteensä | %1 | %1").arg(money("1175"))));
    EXPECT_TRUE(all.contains(QStringLiteral("4000 | Vuokrakulut | %1").arg(money("25"))));
    // The voucher description was copied to both entries when the focus entered the account box,
    // hence 2.
    EXPECT_EQ(r.book.count(QStringLiteral("vi"), QStringLiteral("viSelite = 'Vuokra toukokuu'")), 2);
}

TEST_F(OlderWindowReports, TheLedgersClosingBalancesLeaveOutTheAuxiliaryVouchers) {
    // They counted the automatic profit voucher and the previous run's auxiliary voucher.
    open(Mode::Ordinary);
    // The ledger runs twice. Between the runs, a voucher numbered -2 debits 12.34 to the equity
    // account, and the second run must still print -1050 for it.
    for (int run = 0; run < 2; ++run) {
        trigger("mPaakirja",
                {dates(QStringLiteral("1.1.2012"), QStringLiteral("31.12.2012")), printToWindow()});
        ASSERT_EQ(r.output->runs, run + 1) << r.prompts.texts().join('\n').toStdString();
        const auto balances = r.printedBalances();
        EXPECT_EQ(balances.value(QStringLiteral("2000 Oma pääoma")).closing, money("-1050"));
        EXPECT_EQ(balances.value(QStringLiteral("3000 Jäsenmaksutuotot")).closing, money("-350"));
        EXPECT_EQ(balances.value(QStringLiteral("1910 Pankkitili")).closing, money("600"));
        // A negative number marks an auxiliary voucher. The ledger deletes these, so the 12.34
        // must never reach a printed closing balance.
        r.addVoucher(-2, {2012, 3, 31}, QStringLiteral("Automaattikirjaukset"), ReportMode::Ordinary,
                     {{r.paaoma, QStringLiteral("D"), "12.34"}});
    }
    // The document name checked is the one from the last job.
    EXPECT_EQ(r.output->job.documentName, QStringLiteral("paakirjb.rpt"));
}

TEST_F(OlderWindowReports, TheLedgerOfTheOpeningModeTitlesItsMode) {
    open(Mode::Opening);
    trigger("mPaakirja",
            {dates(QStringLiteral("1.1.2012"), QStringLiteral("31.1.2012"), true), printToWindow()});
    ASSERT_EQ(r.output->runs, 1) << r.prompts.texts().join('\n').toStdString();
    // The title is the second printed line, and it names the opening mode and the chosen range.
    EXPECT_TRUE(
        r.lines().value(1).startsWith(QStringLiteral("Pääkirja - Avausviennit -- 1.1.2012 - 31.1.2012")));
    EXPECT_EQ(r.printedBalances().value(QStringLiteral("1910 Pankkitili")).closing, money("1050"));
}

// A voucher keeps a number of 0 or more: the lists, the journal and the voucher check read only
// those, and the general ledger deletes every voucher with a negative number with its entries.
// Regression: "-3" was stored, and the next "Pääkirja" deleted the voucher and its entries without a
// word; "abc", "99999999999" and "5b" stored no number, so the voucher left every list while the
// statements still counted it.
TEST_F(OlderWindowReports, ANumberTextThatIsNoVoucherNumberGetsTheNumberBackAndTheLedgerDeletesNoVoucher) {
    RecordingSystemServices system;
    // Entries of vouchers numbered 0 or more; these rows must be the same after the ledger has
    // deleted its auxiliary vouchers.
    const QString ownEntries =
        QStringLiteral("SELECT viID, vitoID, vitlID, viTyyppi, viArvo FROM vi WHERE vitoID IN "
                       "(SELECT toID FROM to WHERE toNumero >= 0) ORDER BY viID");
    const std::vector<QStringList> entriesBefore = r.book.rows(ownEntries);
    open(Mode::Ordinary);
    // The window opens on voucher 1, and every attempt below must leave this row at number 1 with
    // the latest description.
    const qint64 first = r.book.scalar(QStringLiteral("SELECT toID FROM to WHERE toNumero = 1")).toInt64();
    auto* number = window->findChild<QLineEdit*>(QStringLiteral("tTositenumero"));
    // Typing an empty text leaves nothing to refuse by itself, so a Backspace follows to leave the
    // field empty.
    const auto typeNumber = [number](const QString& text) {
        test::type(number, text);
        if (text.isEmpty()) {
            QTest::keyClick(number, Qt::Key_Backspace);
        }
    };
    // Tab leaves the field first and then F3 saves; F3 and Tallenna save while the refused text is
    // still in the field.
    enum class Leave { Tab, F3, Tallenna };
    const char* const texts[] = {"abc",     "",     "99999999999", "2147483648", "-3",
                                 "\u22123", "-0,6", "5b",          "12.5"};
    // n gives every attempt its own description, so the stored row proves that the save after each
    // refusal ran; 9 texts times 3 ways ends at 27.
    int n = 0;
    for (const char* typed : texts) {
        for (const Leave leave : {Leave::Tab, Leave::F3, Leave::Tallenna}) {
            SCOPED_TRACE(testing::Message() << typed << " " << int(leave));
            const QString description = QStringLiteral("Jäsenmaksut %1").arg(++n);
            type("tTositeSelite", description);
            typeNumber(QString::fromUtf8(typed));
            const int beeps = system.beeps;
            if (leave == Leave::Tab) {
                QTest::keyClick(number, Qt::Key_Tab);
                QApplication::processEvents();
                EXPECT_EQ(number->text(), QStringLiteral("1"));
                EXPECT_NE(QApplication::focusWidget(), number);
            }
            if (leave == Leave::Tallenna) {
                QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cTallenna")),
                                  Qt::LeftButton);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
            }
            QApplication::processEvents();
            // One beep per attempt: in the Tab case the Tab already gave the number back, so the
            // F3 that follows has nothing to refuse.
            EXPECT_EQ(system.beeps, beeps + 1);
            EXPECT_EQ(number->text(), QStringLiteral("1"));
            EXPECT_EQ(
                r.book.rows(QStringLiteral("SELECT toNumero, toSelite FROM to WHERE toID = %1").arg(first)),
                (std::vector<QStringList>{{QStringLiteral("1"), description}}));
            EXPECT_TRUE(r.prompts.texts().isEmpty());
        }
    }
    // Still listed: by this window, and by every list that reads the numbers of 0 and above.
    window->findChild<QAction*>(QStringLiteral("mSelaa"))->trigger();
    EXPECT_EQ(test::listLines(window->findChild<QListWidget*>(QStringLiteral("lstTositteet"))).value(0),
              QStringLiteral("1 Jäsenmaksut %1").arg(n));
    // 7 vouchers are numbered 0 or more; the ledger below must leave all 7 of them.
    EXPECT_EQ(r.book.count(QStringLiteral("to"), QStringLiteral("toNumero >= 0")), 7);

    trigger("mPaakirja", {dates(QStringLiteral("1.1.2012"), QStringLiteral("31.12.2012")), printToWindow()});
    ASSERT_EQ(r.output->runs, 1) << r.prompts.texts().join('\n').toStdString();
    // The only negative left is -1, which the ledger wrote itself.
    EXPECT_EQ(r.book.rows(QStringLiteral("SELECT toNumero FROM to ORDER BY toNumero")),
              (std::vector<QStringList>{{"-1"}, {"0"}, {"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}}))
        << "only the auxiliary vouchers went";
    EXPECT_EQ(r.book.rows(ownEntries), entriesBefore);
    // The closing balance is the same 600 as before any of the typing.
    EXPECT_EQ(r.printedBalances().value(QStringLiteral("1910 Pankkitili")).closing, money("600"));
}

// Regression: with the last voucher numbered 2147483647, "Uusi" numbered the new voucher
// -2147483648; the voucher typed there left the list, and the next "Pääkirja" deleted it and its
// entries without a word. Every road to a new voucher now refuses, after storing the voucher shown,
// and the ledger deletes only its auxiliary vouchers.
TEST_F(OlderWindowReports, ANewVoucherPastTheLargestNumberIsRefusedAndTheLedgerKeepsEveryVoucherTyped) {
    RecordingSystemServices system;
    open(Mode::Ordinary);
    click("cViimeinen");
    // 2147483647 is the largest 32-bit int, so one past it cannot be a new voucher's number.
    type("tTositenumero", QStringLiteral("2147483647"));
    // Only keys are compared, so this snapshot is unaffected by the typed number not yet being
    // stored.
    const std::vector<QStringList> vouchersBefore =
        r.book.rows(QStringLiteral("SELECT toID FROM to ORDER BY toID"));
    struct Road {
        const char* name;
        std::function<void()> take;
    };
    const Road roads[] = {
        {"Uusi", [&] { click("cUusi"); }},
        {"Uusi tosite", [&] { click("cUusiTosite"); }},
        {"F2",
         [&] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
             QApplication::processEvents();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Cleared per road, so each road must show the refusal itself.
        r.prompts.clearShown();
        road.take();
        EXPECT_EQ(r.prompts.texts(),
                  QStringList{QStringLiteral("Tietokantavirhe 6: Tositenumero ei mahdu lukualueelle.")});
        // No voucher was added, and the shown one was stored with the typed number before the
        // refusal.
        EXPECT_EQ(r.book.rows(QStringLiteral("SELECT toID FROM to ORDER BY toID")), vouchersBefore);
        EXPECT_EQ(r.book.count(QStringLiteral("to"), QStringLiteral("toNumero = 2147483647 AND toSelite = "
                                                                    "'Vuokra maaliskuu'")),
                  1);
    }
    // Typed on the voucher that stays shown.
    type("tTositeSelite", QStringLiteral("Kuitti 77"));
    leaveTo("cmbTililuettelo");
    click("cUusiVienti");
    // Typing after the refusals goes into the voucher that stayed shown; the new entry is proposed
    // on the account 1910.
    typeEntry(QStringLiteral("1910"), QStringLiteral("100"));
    click("cTallenna");
    const QString ownEntries =
        QStringLiteral("SELECT viID, vitoID, vitlID, viTyyppi, viArvo FROM vi WHERE vitoID "
                       "IN (SELECT toID FROM to WHERE toNumero >= 0) ORDER BY viID");
    const QString ownVouchers =
        QStringLiteral("SELECT toID, toNumero, toSelite FROM to WHERE toNumero >= 0 ORDER BY toID");
    const std::vector<QStringList> entriesBefore = r.book.rows(ownEntries);
    const std::vector<QStringList> ownBefore = r.book.rows(ownVouchers);
    // 3 entries: the voucher's existing ones plus the 100 typed here.
    EXPECT_EQ(
        r.book.count(QStringLiteral("vi"), QStringLiteral("vitoID IN (SELECT toID FROM to WHERE toNumero "
                                                          "= 2147483647 AND toSelite = 'Kuitti 77')")),
        3);

    r.prompts.clearShown();
    trigger("mPaakirja", {dates(QStringLiteral("1.1.2012"), QStringLiteral("31.12.2012")), printToWindow()});
    ASSERT_EQ(r.output->runs, 1) << r.prompts.texts().join('\n').toStdString();
    EXPECT_EQ(r.book.rows(ownVouchers), ownBefore);
    EXPECT_EQ(r.book.rows(ownEntries), entriesBefore);
    // The profit voucher -2 is deleted and the ledger's own -1 is written; every voucher numbered
    // 0 or more stays with its entries.
    EXPECT_EQ(r.book.rows(QStringLiteral("SELECT toNumero FROM to WHERE toNumero < 0")),
              std::vector<QStringList>{{QStringLiteral("-1")}})
        << "the profit voucher -2 went, and the ledger's own -1 was written";
    // 600 before, plus the 100 typed on 1910, gives 700.
    EXPECT_EQ(r.printedBalances().value(QStringLiteral("1910 Pankkitili")).closing, money("700"));
}
