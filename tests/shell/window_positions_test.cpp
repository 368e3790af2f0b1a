// Every window that keeps its place in the settings file, closed where the user left it and opened
// again: it comes back exactly there. The stored value is the frame's place and the inside's size,
// so a window that reads one and applies the other moves by its frame at every opening (the
// offscreen platform gives windows a frame of a few pixels, as a window manager gives a title bar).
#include "accounts/ui/account_view_windows.h"
#include "accounts/ui/frmLisaaTili.h"
#include "accounts/ui/frmTilikartta.h"
#include "accounts/ui/frmTilitNew.h"
#include "book_fixture.h"
#include "mainwindow/frmMain.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/desktop_setup.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_registry.h"
#include "settingswindow/frmAsetukset.h"
#include "shell/about/frmAboutOrvanta.h"
#include "shell/about/frmService.h"
#include "shell/dialogs/form_position.h"
#include "shell/reportdialogs/frmDates.h"
#include "shell/reportdialogs/frmTulostus.h"
#include "shell/settings.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "statements/ui/frmTarkistaMallit.h"
#include "statements/ui/frmTarkistusVirheet.h"
#include "test_environment.h"
#include "vouchers/older/ui/frmTositteet.h"
#include "vouchers/templates/ui/frmTositeHaku.h"
#include "vouchers/templates/ui/frmTositeTarkistusVirheet.h"
#include "vouchers/templates/ui/frmTositepohja.h"
#include "vouchers/ui/frmNewTositteet.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

// Where a window stands: its frame's place and its inside's size, in pixels.
struct Place {
    QPoint frame;
    QSize inside;

    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Place& p) {
    return os << "frame at " << p.frame.x() << "," << p.frame.y() << ", inside " << p.inside.width() << "x"
              << p.inside.height();
}

Place placeOf(const QWidget* window) {
    return {window->frameGeometry().topLeft(), window->size()};
}

// The settings file's value of a place: Left,Top,Width,Height in twips.
QString stored(const Place& p) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(pixelsToTwips(p.frame.x()))
        .arg(pixelsToTwips(p.frame.y()))
        .arg(pixelsToTwips(p.inside.width()))
        .arg(pixelsToTwips(p.inside.height()));
}

// Where a window left at this place opens again: there, unless it reaches past the screen's right or
// bottom edge, which moves it back inside (to 0 when it is larger than the screen).
Place keptOnScreen(Place p) {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    if (p.frame.x() + p.inside.width() > screen.width()) {
        p.frame.setX(std::max(0, screen.width() - p.inside.width()));
    }
    if (p.frame.y() + p.inside.height() > screen.height()) {
        p.frame.setY(std::max(0, screen.height() - p.inside.height()));
    }
    return p;
}

// A place away from where any window first opens, near the top left so that every window fits
// on the offscreen screen below and right of it.
constexpr QPoint kLeftAt(23, 17);

class WindowPositions : public ::testing::Test {
protected:
    void SetUp() override {
        UseProgramFont();
        ResetSettings();
        const auto demo = kontava::test::copyFromBuildProgramDir("demo1.mdb");
        kontava::test::writeIni(QStringLiteral("[KONTAVA]\nDatabase=") +
                                QString::fromStdString(demo.string()) + QLatin1Char('\n'));
        frmNewTositteet::SetVoucherCheck({});
        main = &WindowRegistry::instance<frmMain>();
        whileModal([&] { main->Load(); }, [](QDialog& d) { d.reject(); }); // the demonstration notice
    }
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
        ResetSettings();
    }

    // Runs open, which shows a modal dialog, and act on the dialog once it shows.
    static void whileModal(const std::function<void()>& open, const std::function<void(QDialog&)>& act) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                return;
            }
            seen = true;
            QApplication::processEvents();
            act(*dialog);
        });
        open();
        QApplication::processEvents();
        EXPECT_TRUE(seen) << "no dialog opened";
    }

    // A modeless window: moved to kLeftAt, closed, the place stored compared, opened again and its
    // place compared.
    void checkModeless(const char* what, const std::function<QWidget*()>& open) {
        SCOPED_TRACE(what);
        QWidget* window = open();
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        window->move(kLeftAt);
        QApplication::processEvents();
        const Place left = placeOf(window);
        ASSERT_EQ(left.frame, kLeftAt);
        const QString key = FormPositionKey(window);
        window->close();
        QApplication::processEvents();
        EXPECT_EQ(kontava::test::iniValue("FORMS", key.toLatin1().constData()), stored(left));

        QWidget* again = open();
        ASSERT_NE(again, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(placeOf(again), keptOnScreen(left));
        again->close();
        QApplication::processEvents();
    }

    // A modal dialog likewise, closed by its close box.
    void checkModal(const char* what, const std::function<void()>& open) {
        SCOPED_TRACE(what);
        Place left;
        QString key;
        whileModal(open, [&](QDialog& d) {
            d.move(kLeftAt);
            QApplication::processEvents();
            left = placeOf(&d);
            key = FormPositionKey(&d);
            d.close();
        });
        ASSERT_EQ(left.frame, kLeftAt);
        EXPECT_EQ(kontava::test::iniValue("FORMS", key.toLatin1().constData()), stored(left));

        Place again;
        whileModal(open, [&](QDialog& d) {
            again = placeOf(&d);
            d.close();
        });
        EXPECT_EQ(again, keptOnScreen(left));
    }

    QAction* action(QWidget* window, const char* name) {
        auto* a = window->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    ScriptedPrompts prompts;
    RecordingSystemServices system;
    frmMain* main = nullptr;
};

// Cause: the main window is shown before it takes its place, when its frame is not known yet; the
// frame's stored place was taken for the inside's, and the window moved up by its title bar at
// every start.
TEST_F(WindowPositions, TheMainWindowStartsWhereItWasClosed) {
    main->move(kLeftAt);
    QApplication::processEvents();
    const Place left = placeOf(main);
    ASSERT_EQ(left.frame, kLeftAt);
    main->close();
    QApplication::processEvents();
    EXPECT_EQ(kontava::test::iniValue("FORMS", "frmMain10"), stored(left));

    WindowRegistry::closeAll();
    QApplication::processEvents();
    auto* started = &WindowRegistry::instance<frmMain>();
    whileModal([&] { started->Load(); }, [](QDialog& d) { d.reject(); });
    EXPECT_EQ(placeOf(started), left);
}

TEST_F(WindowPositions, TheWindowsOfTheMainWindowComeBackWhereTheyWereClosed) {
    checkModeless("frmNewTositteet", [&]() -> QWidget* {
        action(main, "mTositteet")->trigger();
        return WindowRegistry::find<frmNewTositteet>();
    });
    checkModeless("frmTositteet",
                  [&]() -> QWidget* { return &frmTositteet::Open(frmTositteet::Mode::Ordinary); });
    checkModeless("frmTilitNew", [&]() -> QWidget* {
        action(main, "mTilit")->trigger();
        return WindowRegistry::find<frmTilitNew>();
    });
    checkModeless("frmAsetukset", [&]() -> QWidget* {
        action(main, "mAsetukset")->trigger();
        return WindowRegistry::find<frmAsetukset>();
    });
    checkModeless("frmNewTulosJaTase", [&]() -> QWidget* {
        action(main, "mTulosJaTase")->trigger();
        return WindowRegistry::find<frmNewTulosJaTase>();
    });
    checkModal("frmAboutOrvanta", [&] { action(main, "mTietoja")->trigger(); });
    checkModal("frmService", [&] { action(main, "mService")->trigger(); });
}

TEST_F(WindowPositions, TheDialogsAndViewsOfTheOtherWindowsComeBackWhereTheyWereClosed) {
    action(main, "mTositteet")->trigger();
    QWidget* vouchers = WindowRegistry::find<frmNewTositteet>();
    ASSERT_NE(vouchers, nullptr);
    checkModeless("frmTilienSaldot", [&]() -> QWidget* { return &frmTilienSaldot::Open(); });
    checkModeless("frmTilitarkastelu", [&]() -> QWidget* { return &frmTilitarkastelu::Open(); });
    checkModeless("frmPaivaSaldot", [&]() -> QWidget* {
        action(vouchers, "mTilinPaivasaldot")->trigger();
        return WindowRegistry::find<frmPaivaSaldot>();
    });
    checkModeless("frmTositeTarkistusVirheet", [&]() -> QWidget* {
        frmTositeTarkistusVirheet::Open();
        return WindowRegistry::find<frmTositeTarkistusVirheet>();
    });
    checkModeless("frmTarkistusVirheet", [&]() -> QWidget* {
        frmTarkistusVirheet::Open();
        return WindowRegistry::find<frmTarkistusVirheet>();
    });
    checkModal("frmTositepohja", [&] { frmTositepohja::ShowModal(vouchers); });
    checkModal("frmTositeHaku", [&] { frmTositeHaku::ShowModal(vouchers); });
    checkModal("frmTulostus", [&] { frmTulostus::ShowModal(vouchers); });
    checkModal("frmDates", [&] { frmDates::ShowModal(vouchers); });
    checkModal("frmDates2", [&] { frmDates2::ShowModal(vouchers); });
    checkModal("frmDates3", [&] { frmDates3::ShowModal(vouchers); });
    checkModal("frmTilikartta", [&] { frmTilikartta::ShowModal(vouchers); });
    checkModal("frmLisaaTili", [&] {
        frmLisaaTili dialog(vouchers);
        dialog.ShowModal();
    });
    checkModal("frmTarkistaMallit", [&] {
        frmTarkistaMallit dialog(vouchers);
        if (dialog.IsLoaded()) {
            dialog.exec();
        }
    });
}

// Cause: a window already on the screen but not yet framed by the window manager took a stored
// place as the place of its inside. Without a frame the two are one, and the place is the frame's.
TEST_F(WindowPositions, AWindowShownBeforeItTakesItsPlaceTakesItExactly) {
    kontava::test::writeIni(QStringLiteral("[FORMS]\nfrmTesti10=4500,3000,3000,1500\n"));
    Settings().IniFileName = QStringLiteral("ovkontava.ini");
    for (const bool framed : {true, false}) {
        QWidget window;
        window.setObjectName(QStringLiteral("frmTesti"));
        window.setWindowFlag(Qt::FramelessWindowHint, !framed);
        window.resize(100, 50);
        window.show();
        LoadFormPosition(&window);
        QApplication::processEvents();
        EXPECT_EQ(placeOf(&window), (Place{{300, 200}, {200, 100}})) << (framed ? "framed" : "frameless");
    }
}

} // namespace
