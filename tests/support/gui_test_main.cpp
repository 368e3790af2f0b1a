// Main of the window tests: a real QApplication on the offscreen platform, Finnish locale.
#include "test_environment.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    kontava::test::installTestEnvironment();
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kontava"));
    kontava::test::addTearDownHook([] {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            w->close();
        }
        QApplication::processEvents();
    });
    return RUN_ALL_TESTS();
}
