// The main window opens the settings, About and service-mail windows, and settings saved from it
// are there after a restart.
#include "mainwindow/frmMain.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/report/report_control.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "settings_books.h"
#include "settingswindow/frmAsetukset.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace kontava {
namespace {

using namespace test;

// Each test starts from reset settings and a new book whose Yhdistys setting is Rämpijät, named by
// a settings file written in SetUp. TearDown closes every registered window and resets the
// settings again, so nothing carries over into the next test.
class MainWindowOpens : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        book = tempPath(QStringLiteral("seura.mdb"));
        makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Rämpijät")}});
        writeIni(QStringLiteral("[KONTAVA]\nDatabase=") + book + QLatin1Char('\n'));
    }
    void TearDown() override {
        WindowRegistry::closeAll();
        ResetSettings();
    }

    // The registry hands out one frmMain. Load reads the settings file and the book it names,
    // which is where the window title comes from.
    static frmMain& start() {
        frmMain& main = WindowRegistry::instance<frmMain>();
        main.Load();
        return main;
    }

    // The name of the modal window the action opens; it is closed again at once.
    static QString modalOpenedBy(const std::function<void()>& action) {
        QString shown;
        // A zero-delay timer fires only once events are handled. That happens inside the modal
        // window's own event loop, started by action(). Closing the window there records its
        // object name and lets action() return.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->objectName();
                modal->close();
            }
        });
        action();
        return shown;
    }

    ScriptedPrompts prompts;
    RecordingSystemServices system;
    QString book;
};

TEST_F(MainWindowOpens, TheSettingsAboutAndServiceMailWindows) {
    frmMain& main = start();
    main.findChild<QAction*>(QStringLiteral("mAsetukset"))->trigger();
    auto* settings = WindowRegistry::find<frmAsetukset>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    // A second trigger must bring back the same settings window rather than open another one.
    main.findChild<QAction*>(QStringLiteral("mAsetukset"))->trigger();
    EXPECT_EQ(WindowRegistry::find<frmAsetukset>(), settings); // one instance

    EXPECT_EQ(modalOpenedBy([&] { main.findChild<QAction*>(QStringLiteral("mTietoja"))->trigger(); }),
              QStringLiteral("frmAboutOrvanta"));
    EXPECT_EQ(
        modalOpenedBy([&] { main.findChild<QAbstractButton*>(QStringLiteral("cAboutOrvanta"))->click(); }),
        QStringLiteral("frmAboutOrvanta"));
    EXPECT_EQ(modalOpenedBy([&] { main.findChild<QAction*>(QStringLiteral("mService"))->trigger(); }),
              QStringLiteral("frmService"));
}

TEST_F(MainWindowOpens, SettingsSavedThereAreKeptOverARestart) {
    frmMain& main = start();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Kontava - Rämpijät"));
    main.findChild<QAction*>(QStringLiteral("mAsetukset"))->trigger();
    frmAsetukset* w = WindowRegistry::find<frmAsetukset>();
    ASSERT_NE(w, nullptr);
    const auto set = [w](const char* name, const QString& text) {
        w->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
    };
    set("tYhdistys", QStringLiteral("Uusi seura"));
    set("tTilikausiAlku", QStringLiteral("1.7.2024"));
    set("tTilikausiLoppu", QStringLiteral("30.6.2025"));
    set("tMargYla", QStringLiteral("12"));
    // Clicking cTallenna saves the settings and renames the main window at once, before any
    // restart.
    w->findChild<QPushButton*>(QStringLiteral("cTallenna"))->click();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Kontava - Uusi seura"));
    // No prompt may appear, since any message would mean a field was refused or a store failed.
    // The joined texts are printed if one does.
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();

    // Closing every window and clearing the in-memory settings acts as a restart. The values
    // checked below can then come only from the settings file and the book.
    WindowRegistry::closeAll();
    ResetSettings();
    frmMain& again = start();
    EXPECT_EQ(again.windowTitle(), QStringLiteral("Kontava - Uusi seura"));
    EXPECT_EQ(Settings().PeriodStart, QDate(2024, 7, 1));
    EXPECT_EQ(Settings().PeriodEnd, QDate(2025, 6, 30));
    // The margin field's 12 reaches the report control as 12 × 48 = 576.
    EXPECT_EQ(MainReportControl().topMargin(), 12 * 48);
}

} // namespace
} // namespace kontava
