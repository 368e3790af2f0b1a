// The journal and the general ledger from the older voucher window's menu, offscreen, through the
// real date and print-options dialogs and the program's report control.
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

    void open(Mode mode) { window = &test::openActive<frmTositteet>(mode); }
    void trigger(const char* action, std::deque<test::DialogScript::Step> steps) {
        test::triggerMenu(window, action, std::move(steps));
    }
    void type(const char* field, const QString& text) {
        test::type(window->findChild<QLineEdit*>(QLatin1String(field)), text);
    }
    void leaveTo(const char* name) { test::leaveTo(window->findChild<QWidget*>(QLatin1String(name))); }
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
