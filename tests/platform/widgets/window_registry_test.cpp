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

// The comma expression lets the teardown hook be registered in a namespace-scope initializer;
// SetUp asserts the flag, so every test runs with closeAll called after the one before.
const bool g_closeAllBetweenTests = (kontava::test::addTearDownHook(&WindowRegistry::closeAll), true);

// Each window class counts its constructions and destructions here, and SetUp resets both counts.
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
    // Ignoring the event keeps the window open and alive after close().
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// A window whose load refuses while g_refuseLoad is set: it tells so, closes itself and waits to
// be deleted, as the check windows do without a book.
bool g_refuseLoad = false;
// Counts Load calls, so a test can tell whether Open loaded a window that was already open.
int g_loads = 0;

class frmLoading : public QWidget {
public:
    frmLoading() { ++g_built; }
    ~frmLoading() override { ++g_destroyed; }
    // Hands the registry the loaded_ flag and the load member; the tests show that a refused
    // window is replaced on the next Open and that a loaded one is only brought forward.
    static void Open() { WindowRegistry::showLoaded(&frmLoading::loaded_, &frmLoading::Load); }

protected:
    void closeEvent(QCloseEvent* event) override {
        // An accepted close clears the flag, so a closed window is no longer taken as loaded.
        loaded_ = false;
        event->accept();
    }

private:
    // loaded_ is set before the check; on refusal close() runs closeEvent, which clears the flag
    // again, so a refused window ends up hidden and not loaded.
    bool Load() {
        ++g_loads;
        loaded_ = true;
        if (g_refuseLoad) {
            close();
            return false;
        }
        return true;
    }
    bool loaded_ = false;
};

class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(g_closeAllBetweenTests);
        g_built = 0;
        g_destroyed = 0;
        g_refuseLoad = false;
        g_loads = 0;
    }
    // Runs the pending deleteLater requests now, so a closed window is destroyed before the next
    // check instead of at the next event loop.
    static void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

// instance builds a hidden window once per type; find never builds one; show returns the same
// object and makes it visible.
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

// Showing an already open window activates it and restores it from minimized without building
// another, so g_built stays at 2.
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
    // Closing deletes the window once the deferred deletes run, and the registry then forgets it.
    first->close();
    runDeferredDeletes();
    EXPECT_EQ(g_destroyed, 1) << "closing unloads the window";
    EXPECT_EQ(WindowRegistry::find<frmFirst>(), nullptr);
    EXPECT_EQ(WindowRegistry::count(), 0);

    WindowRegistry::instance<frmFirst>();
    EXPECT_EQ(g_built, 2);

    // A direct delete is noticed at once, without any deferred events.
    delete WindowRegistry::find<frmFirst>();
    EXPECT_EQ(WindowRegistry::find<frmFirst>(), nullptr);
    WindowRegistry::show<frmFirst>();
    EXPECT_EQ(g_built, 3);
}

// The stubborn window survives its close; closeAll still destroys it and the hidden, never-shown
// frmSecond, three windows in all.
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

TEST_F(WindowRegistryTest, AWindowWhoseLoadRefusedIsBuiltAnewAndALoadedOneOnlyBroughtForward) {
    g_refuseLoad = true;
    frmLoading::Open();
    frmLoading* refused = WindowRegistry::find<frmLoading>();
    ASSERT_NE(refused, nullptr) << "waits to be deleted";
    EXPECT_FALSE(refused->isVisible());

    g_refuseLoad = false;
    // The refused window is still waiting for deletion; Open destroys it at once and builds a new
    // one, so g_destroyed is 1 before any deferred delete runs.
    frmLoading::Open(); // before the deferred delete
    frmLoading* loaded = WindowRegistry::find<frmLoading>();
    EXPECT_EQ(g_built, 2);
    EXPECT_EQ(g_destroyed, 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->isVisible());

    loaded->showMinimized();
    frmLoading::Open();
    EXPECT_EQ(WindowRegistry::find<frmLoading>(), loaded);
    EXPECT_FALSE(loaded->isMinimized());
    // Two loads: the refused one and the one that succeeded; the third Open only restores the
    // minimized window.
    EXPECT_EQ(g_loads, 2) << "an open window is not loaded again";
    EXPECT_EQ(g_built, 2);
}

// These two run in this order: the first leaves windows open, the second finds none.
TEST_F(WindowRegistryTest, LeavesWindowsOpen) {
    // gtest runs the tests of one file in the order they are written, and the teardown hook must
    // remove these windows before the next test starts.
    WindowRegistry::show<frmFirst>();
    WindowRegistry::show<frmStubborn>();
    EXPECT_EQ(WindowRegistry::count(), 2);
}

TEST_F(WindowRegistryTest, FindsNoWindowOfTheEarlierTest) {
    EXPECT_EQ(WindowRegistry::count(), 0);
    EXPECT_EQ(WindowRegistry::find<frmStubborn>(), nullptr);
    // Having no top-level widgets at all shows that closeAll destroyed the windows instead of only
    // hiding them.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}
