// The journal and the general ledger from the older voucher window's menu, offscreen, through the
// real date and print-options dialogs and the program's report control.
#include "platform/widgets/window_registry.h"
#include "report_book.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "vouchers/older/ui/frmTositteet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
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
using kontava::test::money;
using kontava::test::ReportBook;
using Mode = frmTositteet::Mode;

namespace {

// Answers the modal dialogs as they open, one step each.
class DialogScript {
public:
    using Step = std::function<void(QDialog&)>;
    explicit DialogScript(std::deque<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(5);
    }
    bool done() const { return steps_.empty(); }

private:
    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == last_ || steps_.empty()) {
            return;
        }
        last_ = dialog;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(*dialog);
    }
    std::deque<Step> steps_;
    QTimer timer_;
    QDialog* last_ = nullptr;
};

DialogScript::Step dates(const QString& start, const QString& end, bool usedOnly = false) {
    return [=](QDialog& d) {
        if (usedOnly) {
            d.findChild<QCheckBox*>(QStringLiteral("chkVainTap"))->setChecked(true);
        }
        d.findChild<QLineEdit*>(QStringLiteral("tAlkupvm"))->setText(start);
        d.findChild<QLineEdit*>(QStringLiteral("tLoppupvm"))->setText(end);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cSeuraava")), Qt::LeftButton);
    };
}

DialogScript::Step printToWindow() {
    return [](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cTulosta")), Qt::LeftButton);
    };
}

class OlderWindowReports : public ::testing::Test {
protected:
    void SetUp() override {
        r.addFixtureVouchers();
        MainReportControl().setOutput(r.output);
    }
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    void open(Mode mode) {
        window = &frmTositteet::Open(mode);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void trigger(const char* action, std::deque<DialogScript::Step> steps) {
        DialogScript script(std::move(steps));
        QAction* a = window->findChild<QAction*>(QLatin1String(action));
        ASSERT_TRUE(a && a->isEnabled()) << action;
        a->trigger();
        EXPECT_TRUE(script.done());
    }
    void type(const char* field, const QString& text) {
        auto* box = window->findChild<QLineEdit*>(QLatin1String(field));
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void leaveTo(const char* name) {
        window->findChild<QWidget*>(QLatin1String(name))->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void typeEntry(const QString& account, const QString& amount) {
        auto* box = window->findChild<QComboBox*>(QStringLiteral("cmbTililuettelo"));
        box->setFocus(Qt::TabFocusReason);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), account);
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
    leaveTo("cUusiVienti");
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cUusiVienti")), Qt::LeftButton);
    typeEntry(QStringLiteral("1910"), QStringLiteral("25"));

    trigger("mPaivakirja",
            {dates(QStringLiteral("1.1.2012"), QStringLiteral("31.12.2012")), printToWindow()});
    ASSERT_EQ(r.output->runs, 1) << r.prompts.texts().join('\n').toStdString();
    EXPECT_EQ(r.output->job.documentName, QStringLiteral("paikirja.rpt"));
    const QStringList all = r.lines();
    EXPECT_TRUE(all.contains(QStringLiteral("Tositteita | 5 | Debet yhteensä | %1").arg(money("1175"))));
    EXPECT_TRUE(all.contains(QStringLiteral("Yhteensä | %1 | %1").arg(money("1175"))));
    EXPECT_TRUE(all.contains(QStringLiteral("4000 | Vuokrakulut | %1").arg(money("25"))));
    EXPECT_EQ(r.book.count(QStringLiteral("vi"), QStringLiteral("viSelite = 'Vuokra toukokuu'")), 2);
}

TEST_F(OlderWindowReports, TheLedgersClosingBalancesLeaveOutTheAuxiliaryVouchers) {
    // They counted the automatic profit voucher and the previous run's auxiliary voucher.
    open(Mode::Ordinary);
    for (int run = 0; run < 2; ++run) {
        trigger("mPaakirja",
                {dates(QStringLiteral("1.1.2012"), QStringLiteral("31.12.2012")), printToWindow()});
        ASSERT_EQ(r.output->runs, run + 1) << r.prompts.texts().join('\n').toStdString();
        const auto balances = r.printedBalances();
        EXPECT_EQ(balances.value(QStringLiteral("2000 Oma pääoma")).closing, money("-1050"));
        EXPECT_EQ(balances.value(QStringLiteral("3000 Jäsenmaksutuotot")).closing, money("-350"));
        EXPECT_EQ(balances.value(QStringLiteral("1910 Pankkitili")).closing, money("600"));
        r.addVoucher(-2, {2012, 3, 31}, QStringLiteral("Automaattikirjaukset"), ReportMode::Ordinary,
                     {{r.paaoma, QStringLiteral("D"), "12.34"}});
    }
    EXPECT_EQ(r.output->job.documentName, QStringLiteral("paakirjb.rpt"));
}

TEST_F(OlderWindowReports, TheLedgerOfTheOpeningModeTitlesItsMode) {
    open(Mode::Opening);
    trigger("mPaakirja",
            {dates(QStringLiteral("1.1.2012"), QStringLiteral("31.1.2012"), true), printToWindow()});
    ASSERT_EQ(r.output->runs, 1) << r.prompts.texts().join('\n').toStdString();
    EXPECT_TRUE(
        r.lines().value(1).startsWith(QStringLiteral("Pääkirja - Avausviennit -- 1.1.2012 - 31.1.2012")));
    EXPECT_EQ(r.printedBalances().value(QStringLiteral("1910 Pankkitili")).closing, money("1050"));
}
