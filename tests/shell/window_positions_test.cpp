// Every window that keeps its place in the settings file, closed where the user left it and opened
// again: it comes back exactly there. The stored value is the frame's place and the inside's size,
// so a window that reads one and applies the other moves by its frame at every opening (the
// offscreen platform gives windows a frame of a few pixels, as a window manager gives a title bar).
#include "demo_book_windows.h"
#include "platform/widgets/twips.h"
#include "shell/dialogs/form_position.h"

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

class WindowPositions : public kontava::test::DemoBookWindows {
protected:
    void SetUp() override {
        DemoBookWindows::SetUp();
        whileModal([&] { main->Load(); }, [](QDialog& d) { d.reject(); }); // the demonstration notice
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
    void checkModeless(const char* what, const std::function<QWidget*()>& open) override {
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
    void checkModal(const char* what, const std::function<void()>& open) override {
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
    check({"frmNewTositteet", "frmTositteet", "frmTilitNew", "frmAsetukset", "frmNewTulosJaTase",
           "frmAboutOrvanta", "frmService"},
          main);
}

TEST_F(WindowPositions, TheDialogsAndViewsOfTheOtherWindowsComeBackWhereTheyWereClosed) {
    QWidget* vouchers = open("frmNewTositteet");
    ASSERT_NE(vouchers, nullptr);
    check({"frmTilienSaldot", "frmTilitarkastelu", "frmPaivaSaldot", "frmTositeTarkistusVirheet",
           "frmTarkistusVirheet", "frmTositepohja", "frmTositeHaku", "frmTulostus", "frmDates", "frmDates2",
           "frmDates3", "frmTilikartta", "frmLisaaTili", "frmTarkistaMallit"},
          vouchers);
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
