// The main window's voucher commands open the older voucher window when the setting asks for it.
#include "../../shell/book_fixture.h"
#include "mainwindow/frmMain.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "shell/settings.h"
#include "vouchers/older/ui/frmTositteet.h"
#include "vouchers/ui/frmNewTositteet.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

// TearDown resets the settings so that the next test's load starts again from defaults.
class MainWindowOlderVouchers : public ::testing::Test {
protected:
    void TearDown() override {
        WindowRegistry::closeAll();
        ResetSettings();
    }

    // This writes a book whose VanhatTositteet setting has the given value, writes an ini file
    // that points at that book, and then loads the main window, which reads the book.
    frmMain& load(const QString& setting) {
        ResetSettings();
        const QString book = kontava::test::tempPath(QStringLiteral("seura.mdb"));
        kontava::test::makeBook(book, {{QStringLiteral("VanhatTositteet"), setting}});
        kontava::test::writeIni(QStringLiteral("[KONTAVA]\nDatabase=") + book + QLatin1Char('\n'));
        frmMain& main = WindowRegistry::instance<frmMain>();
        main.Load();
        return main;
    }

    ScriptedPrompts prompts;
    RecordingSystemServices system;
};

TEST_F(MainWindowOlderVouchers, TheSettingChoosesTheOlderWindowInEveryMode) {
    frmMain& main = load(QStringLiteral("1"));
    // The four flags in a fixed order let one comparison cover the whole mode.
    const auto flags = [](const frmTositteet& w) {
        return QList<bool>{w.bAvausvienti, w.bAvaustosite, w.bPaatosvienti, w.bPaatostosite};
    };
    // The opening-entries command opens the older window with both opening flags set and without a
    // voucher window.
    main.findChild<QAction*>(QStringLiteral("mAvausviennit"))->trigger();
    auto* window = WindowRegistry::find<frmTositteet>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(WindowRegistry::find<frmNewTositteet>(), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositteet - Avausviennit"));
    EXPECT_EQ(flags(*window), (QList<bool>{true, true, false, false}));

    // The closing command reuses the same window and switches its title and flags instead of
    // opening a second one.
    main.findChild<QAction*>(QStringLiteral("mTilinpaatosviennit"))->trigger();
    EXPECT_EQ(WindowRegistry::find<frmTositteet>(), window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositteet - Tilinpäätösviennit"));
    EXPECT_EQ(flags(*window), (QList<bool>{false, false, true, true}));

    main.findChild<QPushButton*>(QStringLiteral("cTositteet"))->click();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositteet"));
    EXPECT_EQ(flags(*window), (QList<bool>{false, false, false, false}));
}

// With the setting "0", the same button opens the voucher window and not the older one.
TEST_F(MainWindowOlderVouchers, WithTheSettingOffTheVoucherWindowOpens) {
    frmMain& main = load(QStringLiteral("0"));
    main.findChild<QPushButton*>(QStringLiteral("cTositteet"))->click();
    EXPECT_NE(WindowRegistry::find<frmNewTositteet>(), nullptr);
    EXPECT_EQ(WindowRegistry::find<frmTositteet>(), nullptr);
}

} // namespace
