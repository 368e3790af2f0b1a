// One window per type: built on first use, brought forward when shown again, forgotten when
// destroyed, and all of them gone between tests.
#include "platform/widgets/window_registry.h"
#include "test_environment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

const bool g_closeAllBetweenTests = (kontava::test::addTearDownHook(&WindowRegistry::closeAll), true);

int g_built = 0;
int g_destroyed = 0;

class frmFirst : public QWidget {
public:
    frmFirst() { ++g_built; }
    ~frmFirst() override { ++g_destroyed; }
};

class frmSecond : public QWidget {
public:
    frmSecond() { ++g_built; }
    ~frmSecond() override { ++g_destroyed; }
};

// A window whose close handler says no, as a window with unsaved edits may.
class frmStubborn : public QWidget {
public:
    frmStubborn() { ++g_built; }
    ~frmStubborn() override { ++g_destroyed; }

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(g_closeAllBetweenTests);
        g_built = 0;
        g_destroyed = 0;
    }
    static void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

TEST_F(WindowRegistryTest, OneInstancePerWindowTypeBuiltOnFirstUse) {
    EXPECT_EQ(WindowRegistry::find<frmFirst>(), nullptr);
    frmFirst& first = WindowRegistry::instance<frmFirst>();
    EXPECT_EQ(&WindowRegistry::instance<frmFirst>(), &first);
    EXPECT_EQ(WindowRegistry::find<frmFirst>(), &first);
    EXPECT_FALSE(first.isVisible()) << "built, not shown";
    EXPECT_EQ(&WindowRegistry::show<frmFirst>(), &first);
    EXPECT_TRUE(first.isVisible());

    WindowRegistry::instance<frmSecond>();
    EXPECT_EQ(g_built, 2);
    EXPECT_EQ(WindowRegistry::count(), 2);
}

TEST_F(WindowRegistryTest, ShowingAnOpenWindowBringsItForward) {
    frmFirst& first = WindowRegistry::show<frmFirst>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
    frmSecond& second = WindowRegistry::show<frmSecond>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));

    EXPECT_EQ(&WindowRegistry::show<frmFirst>(), &first);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&first));
    EXPECT_EQ(QApplication::activeWindow(), &first);

    second.showMinimized();
    WindowRegistry::show<frmSecond>();
    EXPECT_FALSE(second.isMinimized());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&second));
    EXPECT_EQ(g_built, 2);
}

TEST_F(WindowRegistryTest, AClosedOrDestroyedWindowIsForgottenAndBuiltAnew) {
    frmFirst* first = &WindowRegistry::show<frmFirst>();
    first->close();
    runDeferredDeletes();
    EXPECT_EQ(g_destroyed, 1) << "closing unloads the window";
    EXPECT_EQ(WindowRegistry::find<frmFirst>(), nullptr);
    EXPECT_EQ(WindowRegistry::count(), 0);

    WindowRegistry::instance<frmFirst>();
    EXPECT_EQ(g_built, 2);

    delete WindowRegistry::find<frmFirst>();
    EXPECT_EQ(WindowRegistry::find<frmFirst>(), nullptr);
    WindowRegistry::show<frmFirst>();
    EXPECT_EQ(g_built, 3);
}

TEST_F(WindowRegistryTest, CloseAllDestroysEveryWindowAlsoOneThatRefusesToClose) {
    WindowRegistry::show<frmFirst>();
    WindowRegistry::instance<frmSecond>();
    frmStubborn& stubborn = WindowRegistry::show<frmStubborn>();
    stubborn.close();
    runDeferredDeletes();
    ASSERT_EQ(WindowRegistry::find<frmStubborn>(), &stubborn);

    WindowRegistry::closeAll();
    EXPECT_EQ(g_destroyed, 3);
    EXPECT_EQ(WindowRegistry::count(), 0);
    EXPECT_EQ(WindowRegistry::find<frmStubborn>(), nullptr);
}

// These two run in this order: the first leaves windows open, the second finds none.
TEST_F(WindowRegistryTest, LeavesWindowsOpen) {
    WindowRegistry::show<frmFirst>();
    WindowRegistry::show<frmStubborn>();
    EXPECT_EQ(WindowRegistry::count(), 2);
}

TEST_F(WindowRegistryTest, FindsNoWindowOfTheEarlierTest) {
    EXPECT_EQ(WindowRegistry::count(), 0);
    EXPECT_EQ(WindowRegistry::find<frmStubborn>(), nullptr);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}
