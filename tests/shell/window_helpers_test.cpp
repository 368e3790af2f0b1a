// The window helpers on real widgets, offscreen.
#include "book_fixture.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

// NumericOnly keeps the text up to its first disallowed character ("12a3" becomes "12", not "123")
// and puts the caret at the end. With true a lone "-" stands; with false it is cleared.
// IntegerOnly turns "15,75" into "15," with the caret at 3.
TEST(WindowHelpers, NumericOnlyAndIntegerOnlyCutTheBoxAndPutTheCaretAtTheEnd) {
    QLineEdit box;
    box.setText(QStringLiteral("12a3"));
    NumericOnly(&box, false);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    EXPECT_EQ(box.cursorPosition(), 2);
    box.setText(QStringLiteral("-"));
    NumericOnly(&box, true);
    EXPECT_EQ(box.text(), QStringLiteral("-"));
    NumericOnly(&box, false);
    EXPECT_EQ(box.text(), QString());
    box.setText(QStringLiteral("15,75"));
    IntegerOnly(&box, false);
    EXPECT_EQ(box.text(), QStringLiteral("15,"));
    EXPECT_EQ(box.cursorPosition(), 3);
}

TEST(WindowHelpers, NumericOnlyOnEveryChangeKeepsTypingUsable) {
    // Wired to textChanged as the windows do: typing 12,5 must survive the comma.
    QLineEdit box;
    // NumericOnly rewrites the text from inside textChanged, which fires again. Typing must still
    // go on: the comma and the later digit land, and only the final x is cut.
    QObject::connect(&box, &QLineEdit::textChanged, &box, [&box] { NumericOnly(&box, true); });
    QTest::keyClicks(&box, QStringLiteral("-12,5x"));
    EXPECT_EQ(box.text(), QStringLiteral("-12,5"));
}

// An empty box gets no selection. Otherwise the whole text is selected wherever the caret stood.
TEST(WindowHelpers, SelectAllTextSelectsWholeTextOnly) {
    QLineEdit box;
    SelectAllText(&box);
    EXPECT_FALSE(box.hasSelectedText());
    box.setText(QStringLiteral("Kassa"));
    box.setCursorPosition(2);
    SelectAllText(&box);
    EXPECT_EQ(box.selectedText(), QStringLiteral("Kassa"));
}

// "The search takes the text exactly as typed": "19 " begins no item, as " 1910" does not; only
// letter case is ignored.
TEST(WindowHelpers, TheTypedPrefixSearchTakesTheTextAsTypedIgnoringLetterCase) {
    QComboBox box;
    box.addItems({QStringLiteral(" "), QStringLiteral("1900 Käteisvarat"), QStringLiteral("1910 Pankkitili"),
                  QStringLiteral("3000 Myynti")});
    const struct {
        const char* typed;
        int found;
    } cases[] = {{"1910", 2},  {" 1910", -1},  {"1910  ", -1}, {"19", 1},   {"19 ", -1}, {"3000 m", 3},
                 {"3000 ", 3}, {"pankki", -1}, {"", -1},       {"   ", -1}, {"1920", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(FindTypedItem(&box, QString::fromUtf8(c.typed)), c.found) << '"' << c.typed << '"';
    }
}

TEST(WindowHelpers, RemoveByItemDataRemovesOnlyTheFirstMatch) {
    QListWidget list;
    const struct {
        const char* text;
        int data;
    } items[] = {{"a", 5}, {"b", 7}, {"c", 7}};
    for (const auto& it : items) {
        auto* item = new QListWidgetItem(QString::fromLatin1(it.text), &list);
        // RemoveByItemData compares its value with the item's data under kItemDataRole.
        item->setData(kItemDataRole, it.data);
    }
    // A value no item holds leaves the list as it was. The duplicate 7 then removes only "b", the
    // first item holding it.
    RemoveByItemData(&list, 99);
    EXPECT_EQ(list.count(), 3);
    RemoveByItemData(&list, 7);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("a"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("c"));
}

TEST(WindowHelpers, MouseCursorRestoresTheFirstObjectsPointer) {
    QWidget window;
    QWidget other;
    window.setCursor(Qt::PointingHandCursor);
    {
        // A SetCursor with 11 makes the pointer a wait cursor. When busy leaves scope, only the
        // first object given gets its own pointer back: the later call with 0 for window does not
        // change that, and other keeps the wait cursor.
        cMouseCursor busy;
        busy.SetCursor(&window, 11);
        EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
        busy.SetCursor(&window, 0);
        busy.SetCursor(&other, 11);
    }
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(other.cursor().shape(), Qt::WaitCursor); // only the first object comes back

    QWidget plain;
    {
        cMouseCursor busy;
        busy.SetCursor(&plain, 11);
    }
    // A widget with no pointer of its own returns to the arrow.
    EXPECT_EQ(plain.cursor().shape(), Qt::ArrowCursor);
}

TEST(WindowHelpers, MouseCursorOutlivingItsWindowDoesNotCrash) {
    // The window is destroyed while busy still refers to it. The test passes if busy's end does
    // not crash.
    cMouseCursor busy;
    {
        QWidget window;
        busy.SetCursor(&window, 11);
    }
}

// Counts the releases that reach the list itself, to show which ones the hook lets through.
class ReleaseCounter : public QListWidget {
public:
    int rightReleases = 0;
    int leftReleases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        (e->button() == Qt::RightButton ? rightReleases : leftReleases)++;
        QListWidget::mouseReleaseEvent(e);
    }
};

TEST(WindowHelpers, PopupHookTakesTheRightButtonReleaseAndPassesTheRest) {
    ReleaseCounter list;
    list.resize(200, 200);
    list.show();
    int shown = 0;
    QPoint shownAt;
    // The hook takes the right button's release and calls the function with the click mapped to
    // global coordinates. The left release still reaches the list.
    HookPopupMenu(&list, [&](const QPoint& pos) {
        ++shown;
        shownAt = pos;
    });
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shownAt, list.viewport()->mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(list.rightReleases, 0);
    EXPECT_EQ(list.leftReleases, 1);
}

TEST(WindowHelpers, PopupHookShowsTheGivenMenu) {
    QListWidget list;
    list.resize(200, 200);
    list.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Lisää tili"));
    // This overload pops the given menu up on a right click. The menu is hidden afterwards so it
    // does not stay open past the test.
    HookPopupMenu(&list, &menu);
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST(WindowHelpers, EnterMovesTheFocusOnAsTabDoes) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    InstallEnterAsTab(first);
    window.show();
    window.activateWindow();
    // The window must be active before setting focus, or the focus check below could fail for that
    // reason alone.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QSignalSpy returns(first, &QLineEdit::returnPressed);
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    // Return moves the focus to the next box and returnPressed is never emitted, so the key is
    // taken rather than passed on.
    EXPECT_EQ(returns.count(), 0);
}

} // namespace

namespace {

class FormPosition : public ::testing::Test {
protected:
    // Settings are reset before and after each test, so the file name set here reaches no other
    // test. Places are read from and written to "ovkontava.ini".
    void SetUp() override {
        kontava::ResetSettings();
        kontava::Settings().IniFileName = QStringLiteral("ovkontava.ini");
    }
    void TearDown() override { kontava::ResetSettings(); }
};

// Stored values are twips at 15 per pixel here: "1500,1200" gives (100,80), and width and height
// 3000,1500 match the window's 200x100. The stored size never changes the window's, and the key is
// the object's name followed by "10".
TEST_F(FormPosition, AStoredPlaceIsTakenAndPulledOntoTheScreen) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const struct {
        const char* stored;
        QPoint expected;
    } cases[] = {
        {"1500,1200,3000,1500", {100, 80}},
        // Past the right and bottom edges: moved back inside, the size kept.
        {"99000,99000,3000,1500", {screen.width() - 200, screen.height() - 100}},
        // Left or top not above 0, or a part missing: the window stays where it was.
        {"0,1200,3000,1500", {30, 40}},
        {"-15,300,3000,1500", {30, 40}},
        {"1200,900,3000", {30, 40}},
        {"a,b,c,d", {30, 40}},
    };
    for (const auto& c : cases) {
        // The FORMS section is written afresh for each case, so no earlier case's value is read.
        kontava::test::writeIni(QStringLiteral("[FORMS]\nfrmTesti10=") + QString::fromLatin1(c.stored) +
                                QLatin1Char('\n'));
        QWidget window;
        window.setObjectName(QStringLiteral("frmTesti"));
        window.resize(200, 100);
        window.move(30, 40);
        LoadFormPosition(&window);
        EXPECT_EQ(window.pos(), c.expected) << c.stored;
        EXPECT_EQ(window.size(), QSize(200, 100)) << c.stored;
    }
}

TEST_F(FormPosition, StoreWritesTwipsUnderTheNameAndVersion) {
    QWidget window;
    window.setObjectName(QStringLiteral("frmTesti"));
    window.resize(200, 100);
    window.move(30, 40);
    // 30,40 and 200x100 are written as 450,600,3000,1500, the same 15 twips per pixel that loading
    // divides by.
    StoreFormPosition(&window);
    EXPECT_EQ(FormPositionKey(&window), QStringLiteral("frmTesti10"));
    EXPECT_EQ(kontava::test::iniValue("FORMS", "frmTesti10"), QStringLiteral("450,600,3000,1500"));
}

} // namespace
