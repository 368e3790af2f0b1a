// The commands of the main window and the voucher window that open the account windows.
#include "accounts/ui/account_view_windows.h"
#include "accounts/ui/frmTilitNew.h"
#include "gui_helpers.h"
#include "mainwindow/frmMain.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "test_book.h"
#include "vouchers/ui/frmNewTositteet.h"

#include <QAction>

using namespace kontava;
using kontava::test::Book;
using kontava::test::control;

namespace {

// Each test gets its own book, scripted prompts and recording system services; the windows the
// tests open are kept by the WindowRegistry, so they are not fixture fields.
class Openers : public ::testing::Test {
protected:
    void TearDown() override {
        // The windows are closed here because TearDown runs before the fixture's fields, the book
        // among them, are destroyed; processEvents then lets the events queued by the closes run
        // before the next test.
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    Book book;
    ScriptedPrompts prompts;
    RecordingSystemServices system;
};

TEST_F(Openers, TheMainWindowOpensTheChartOfAccounts) {
    book.addAccount(1000, QStringLiteral("Kassa"));
    frmMain& main = WindowRegistry::instance<frmMain>();
    test::click(&main, QStringLiteral("cTilit"));
    frmTilitNew* chart = WindowRegistry::find<frmTilitNew>();
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Tilit"));

    // The menu item opens the same window as the button, and a second open must return the chart
    // that is already open rather than build another.
    control<QAction>(&main, QStringLiteral("mTilit"))->trigger();
    EXPECT_EQ(WindowRegistry::find<frmTilitNew>(), chart) << "the open window comes forward";
}

TEST_F(Openers, TheVoucherWindowOpensTheAccountViewsByTheirKeys) {
    frmNewTositteet& vouchers = frmNewTositteet::Open(frmNewTositteet::Mode::Ordinary);
    // Key clicks go to the focused window, so before each function key the test waits until the
    // voucher window is active again, after the view opened by the previous key took the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vouchers));
    QTest::keyClick(&vouchers, Qt::Key_F6);
    EXPECT_TRUE(WindowRegistry::find<frmTilienSaldot>());
    vouchers.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vouchers));
    QTest::keyClick(&vouchers, Qt::Key_F8);
    EXPECT_TRUE(WindowRegistry::find<frmTilitarkastelu>());
    vouchers.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vouchers));
    QTest::keyClick(&vouchers, Qt::Key_F9);
    EXPECT_TRUE(WindowRegistry::find<frmPaivaSaldot>());
    // No prompt may appear along the way; on failure the message lists every text that was shown.
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

} // namespace
