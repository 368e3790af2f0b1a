// The journal and the general ledger from the voucher window's menu, offscreen, through the real
// date and print-options dialogs and the program's report control.
#include "platform/report/report_text_dump.h"
#include "platform/widgets/window_registry.h"
#include "report_book.h"
#include "report_dialogs.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "vouchers/ui/frmNewTositteet.h"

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
using Mode = frmNewTositteet::Mode;

namespace {

class ReportMenus : public ::testing::Test {
protected:
    void SetUp() override {
        r.addFixtureVouchers();
        MainReportControl().setOutput(r.output);
    }
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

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
        box->selectAll();
        QTest::keyClicks(box, amount);
    }
    void chooseAccount(const char* choice, const QString& number) {
        auto* combo = window->findChild<QComboBox*>(QLatin1String(choice));
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), number);
        window->findChild<QLineEdit*>(QStringLiteral("tTositeSelite"))->setFocus();
        QApplication::processEvents();
    }

    ReportBook r;
    frmNewTositteet* window = nullptr;
};

} // namespace

TEST_F(ReportMenus, JournalPrintsTheVoucherOnScreenAndCountsIt) {
    open(Mode::Ordinary);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cUusi")), Qt::LeftButton);
    chooseAccount("cmbDebetTili_0", QStringLiteral("4000"));
    typeAmount("tDebetSumma_0", QStringLiteral("25"));
    chooseAccount("cmbKreditTili_0", QStringLiteral("1910"));
    typeAmount("tKreditSumma_0", QStringLiteral("25"));

    trigger("mPaivakirja",
            {dates(QStringLiteral("1.1.2012"), QStringLiteral("31.12.2012")), printToWindow()});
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
    trigger("mPaakirja", {[](QDialog& d) {
                              d.findChild<QCheckBox*>(QStringLiteral("chkVainTap"))->setChecked(true);
                              dates(QStringLiteral("1.1.2012"), QStringLiteral("31.12.2012"))(d);
                          },
                          printToWindow()});
    ASSERT_EQ(r.output->runs, 1) << r.prompts.texts().join('\n').toStdString();
    EXPECT_EQ(r.output->job.documentName, QStringLiteral("paakivab.rpt"));
    const auto balances = r.printedBalances();
    EXPECT_EQ(balances.keys(), (QStringList{"1910 Pankkitili", "2000 Oma pääoma", "3000 Jäsenmaksutuotot",
                                            "4000 Vuokrakulut"}));
    EXPECT_EQ(balances.value(QStringLiteral("4000 Vuokrakulut")).closing, money("830"));
    EXPECT_TRUE(r.lines().value(1).startsWith(
        QStringLiteral("Pääkirja - Tilinpäätösviennit -- 1.1.2012 - 31.12.2012")));
}

TEST_F(ReportMenus, AnAmountWithoutAccountStopsBothReports) {
    open(Mode::Ordinary);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cUusi")), Qt::LeftButton);
    typeAmount("tDebetSumma_0", QStringLiteral("12"));
    for (const char* action : {"mPaivakirja", "mPaakirja"}) {
        r.prompts.clearShown();
        trigger(action, {});
        EXPECT_EQ(r.prompts.messages(MessageIcon::Information),
                  QStringList{QStringLiteral("Tarkista tilivalinta.")});
    }
    EXPECT_EQ(r.output->runs, 0);
}
