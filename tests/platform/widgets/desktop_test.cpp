// What the program sets up for the desktop at start: windows kept within the free screen area,
// and Qt's own texts in Finnish.
#include "platform/widgets/desktop_setup.h"
#include "platform/widgets/screen_fit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

TEST(ScreenFit, AFrameIsMovedInsideTheAreaAndShrunkOnlyWhenLarger) {
    const QRect area(0, 30, 1280, 870); // 1280 x 900 less a 30 pixel panel
    const struct {
        QRect frame;
        QRect fitted;
    } cases[] = {
        {{100, 100, 600, 400}, {100, 100, 600, 400}}, // inside: untouched
        {{900, 700, 600, 400}, {680, 500, 600, 400}}, // past the right and bottom edges
        {{-50, 0, 600, 400}, {0, 30, 600, 400}},      // above the panel, left of the screen
        {{200, 100, 900, 1000}, {200, 30, 900, 870}}, // the preview of old: taller than the area
        {{0, 0, 2000, 1200}, {0, 30, 1280, 870}},     // larger both ways
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitIntoArea(c.frame, area), c.fitted) << c.frame.x() << "," << c.frame.y();
    }
    EXPECT_EQ(FitIntoArea(QRect(5, 5, 10, 10), QRect()), QRect(5, 5, 10, 10)) << "no area, no change";
}

// Fault: the preview window opened at 900 x 1000 on a 1280 x 900 screen, its lower part unreachable.
TEST(ScreenFit, EveryShownWindowLiesWithinTheAvailableScreenArea) {
    QObject owner;
    KeepWindowsOnScreen(&owner);
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    QWidget large;
    large.resize(area.width() + 300, area.height() + 400);
    large.move(area.left() + 50, area.top() + 50);
    QWidget fixed;
    fixed.setFixedSize(area.width() / 2, area.height() + 100);
    fixed.move(area.right() - 10, area.top());
    for (QWidget* w : {&large, &fixed}) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height() << " in " << area.width() << "x" << area.height();
    }
    EXPECT_EQ(fixed.width(), area.width() / 2) << "a width that fits stays";
    EXPECT_EQ(fixed.minimumHeight(), fixed.maximumHeight()) << "still not resizable by the user";
}

// Fault: the standard buttons, file, input and print dialogs of Qt showed English.
TEST(QtTranslations, QtsOwnButtonsSpeakFinnish) {
    QObject owner;
    ASSERT_TRUE(InstallQtTranslations(&owner)) << "the Qt 6 translations package is missing";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Peru"));
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Kyllä"));
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Ei"));
}

TEST(ProgramFont, TheWindowsUseAFontTheProgramInstalls) {
    UseProgramFont();
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QApplication::font().pointSize(), 9);
}

} // namespace
