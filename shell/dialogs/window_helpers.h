#pragma once
// Window helpers that every window of the program calls: text-box filters, the list helper, the
// busy cursor, the popup hook and the program's picture.

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QComboBox;
class QEvent;
class QLineEdit;
class QListWidget;
class QMenu;
class QPoint;
class QWidget;

namespace kontava {

// The role under which list and combo items keep their item data (a record key).
inline constexpr int kItemDataRole = 0x0100; // Qt::UserRole

// Selects the box's whole text; nothing for an empty box. Windows call it when a box gets the focus.
void SelectAllText(QLineEdit* box);
// Makes box select its whole text whenever it gets the focus, also by a mouse click.
void SelectAllOnFocus(QLineEdit* box);

// For a key code of Enter (13, or Qt's Return and Enter keys): moves the focus on from the focused
// widget as if Tab had been pressed. Any other code does nothing.
void EnterAsTab(int keyCode);
// Makes Enter in field move the focus on (EnterAsTab); the Enter itself goes no further, so it
// does not also press a dialog's default button.
void InstallEnterAsTab(QWidget* field);

// Cut the box's text from its end until it is a number / a whole number (see NumericOnlyText
// and IntegerOnlyText); the caret goes to the end. Windows call them on every change.
void NumericOnly(QLineEdit* box, bool minusAllowed);
void IntegerOnly(QLineEdit* box, bool minusAllowed);

// Ctrl with one of keys: the window's menu key wins over a text box's own (Ctrl+A, Ctrl+Z, ...).
bool IsWindowKey(const QEvent* event, std::initializer_list<int> keys);

// The typed-prefix search of the account boxes: the first item whose text begins with the typed
// text as it stands, letter case ignored; -1 when none does or nothing but blanks was typed.
int FindTypedItem(const QComboBox* box, const QString& typed);

// Removes the first item whose item data (kItemDataRole) equals value; nothing when none does.
void RemoveByItemData(QListWidget* list, int32_t value);

// Busy cursor: the first SetCursor on an object remembers that object's pointer and it comes back
// when this object is released, also when the procedure holding it leaves early. Pointer codes:
// 0 default, 1 arrow, 2 cross, 3 I-beam, 11 hourglass, 13 arrow and hourglass.
class cMouseCursor {
public:
    cMouseCursor() = default;
    cMouseCursor(const cMouseCursor&) = delete;
    cMouseCursor& operator=(const cMouseCursor&) = delete;
    ~cMouseCursor();

    void SetCursor(QWidget* frm, int NewCursor);

private:
    QPointer<QWidget> first_;
    bool saved_ = false;
    bool hadOwnCursor_ = false;
    int savedShape_ = 0;
};

// Popup hook: a right-button release on list shows a popup menu at the mouse position and goes no
// further, so the list never sees it; every other event reaches the list as before. The hook lives
// as long as the list. The second form hands the release to a callback with the global position.
void HookPopupMenu(QWidget* list, QMenu* menu);
void HookPopupMenu(QWidget* list, std::function<void(const QPoint& globalPos)> show);

// Closes every other visible top-level window through its own closing, so that each saves its
// pending work, then shows the messages that closing left (ShowPendingInfo). The windows in keep
// stay. False when a window refuses to close; the ones after it are left open too.
bool CloseOtherWindows(std::initializer_list<const QWidget*> keep);

// The program's picture: a blue tile with the initial (the main window's About button, the About window).
QPixmap ProgramPicture();

} // namespace kontava
