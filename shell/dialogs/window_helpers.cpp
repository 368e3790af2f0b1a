/*
 * Small helpers the windows share, mostly built on Qt event filters. Each filter is created with
 * the watched widget as its parent, so it lives and dies with that widget, and returns true only
 * for the events it takes over. The text-box helpers rewrite a box's text through shared number
 * rules and put the caret at the end. cMouseCursor restores the first widget's cursor in its
 * destructor, and CloseOtherWindows closes top-level windows one at a time through their own close
 * handling.
 */
#include "shell/dialogs/window_helpers.h"

#include "shell/account_search.h"
#include "shell/messages.h"
#include "shell/number_text.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace kontava {

void SelectAllText(QLineEdit* box) {
    if (box && !box->text().isEmpty()) {
        // The selection runs from 0 over the whole length.
        box->setSelection(0, static_cast<int>(box->text().size()));
    }
}

namespace {

class SelectAllFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // A click that gave the focus would clear a selection made at once; select after it.
            QPointer<QLineEdit> box = qobject_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, box, [box] { SelectAllText(box); });
        }
        // Returning false lets the focus event reach the box as usual.
        return false;
    }
};

class EnterAsTabFilter : public QObject {
public:
    using QObject::QObject;
    // The watched object is not needed, because EnterAsTab moves the focus from whichever widget
    // has it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EnterAsTab(key);
                return true;
            }
        }
        return false;
    }
};

class PopupFilter : public QObject {
public:
    PopupFilter(QObject* parent, std::function<void(const QPoint&)> show)
        : QObject(parent), show_(std::move(show)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // The global position is passed because a popup menu is placed in screen coordinates.
            show_(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        return false;
    }

private:
    std::function<void(const QPoint&)> show_;
};

} // namespace

void SelectAllOnFocus(QLineEdit* box) {
    if (box) {
        // The filter is a child of the box, so it is deleted together with the box.
        box->installEventFilter(new SelectAllFilter(box));
    }
}

bool IsWindowKey(const QEvent* event, std::initializer_list<int> keys) {
    // Only ShortcutOverride is looked at: Qt sends it before a shortcut fires, and in it a focused
    // widget can claim the key.
    if (event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The modifiers must be exactly Ctrl, so Ctrl+Shift with a listed key does not match.
    return key->modifiers() == Qt::ControlModifier &&
           std::find(keys.begin(), keys.end(), key->key()) != keys.end();
}

int FindTypedItem(const QComboBox* box, const QString& typed) {
    if (!box) {
        return -1;
    }
    return FirstItemBeginningWith(
        box->count(), [box](int i) { return box->itemText(i); }, typed);
}

void EnterAsTab(int keyCode) {
    // Code 13 counts as Enter alongside Qt's two Enter keys. With no widget focused, nothing
    // happens.
    if (keyCode != 13 && keyCode != Qt::Key_Return && keyCode != Qt::Key_Enter) {
        return;
    }
    if (QWidget* focused = QApplication::focusWidget()) {
        // The Tab is delivered at once to the focused widget, whose own focus handling then
        // follows the usual tab order.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focused, &tab);
    }
}

void InstallEnterAsTab(QWidget* field) {
    if (field) {
        field->installEventFilter(new EnterAsTabFilter(field));
    }
}

namespace {

void applyFilteredText(QLineEdit* box, const QString& text) {
    // The text is replaced only when the filter changed it. For example, a box holding "12a" gets
    // "12", and the caret goes to position 2.
    if (box->text() != text) {
        box->setText(text);
    }
    box->setCursorPosition(static_cast<int>(text.size()));
}

} // namespace

void NumericOnly(QLineEdit* box, bool minusAllowed) {
    if (box) {
        applyFilteredText(box, NumericOnlyText(box->text(), minusAllowed));
    }
}

void IntegerOnly(QLineEdit* box, bool minusAllowed) {
    if (box) {
        applyFilteredText(box, IntegerOnlyText(box->text(), minusAllowed));
    }
}

void RemoveByItemData(QListWidget* list, int32_t value) {
    if (!list) {
        return;
    }
    for (int i = 0; i < list->count(); ++i) {
        // Items without data are passed over. Data is compared as a 64-bit number, so text data
        // holding the same digits matches too.
        const QVariant data = list->item(i)->data(kItemDataRole);
        if (data.isValid() && data.toLongLong() == value) {
            // takeItem removes the item from the list and hands it over, so it is deleted here.
            // The loop stops at the first match.
            delete list->takeItem(i);
            return;
        }
    }
}

namespace {

// Codes other than 2, 3, 11 and 13 fall back to the arrow, 1 included.
Qt::CursorShape shapeOf(int code) {
    switch (code) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 11:
        return Qt::WaitCursor;
    case 13:
        return Qt::BusyCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

void cMouseCursor::SetCursor(QWidget* frm, int NewCursor) {
    if (!frm) {
        return;
    }
    // Only the first call records the widget and its cursor. Later calls, even on another widget,
    // change that widget's cursor but leave the restore target as first set.
    if (!saved_) {
        saved_ = true;
        first_ = frm;
        // WA_SetCursor tells whether the widget had a cursor of its own or inherited one, which
        // decides between setCursor and unsetCursor on restore.
        hadOwnCursor_ = frm->testAttribute(Qt::WA_SetCursor);
        savedShape_ = frm->cursor().shape();
    }
    // Code 0 drops the widget's own cursor so it inherits its parent's again.
    if (NewCursor == 0) {
        frm->unsetCursor();
    } else {
        frm->setCursor(shapeOf(NewCursor));
    }
}

cMouseCursor::~cMouseCursor() {
    // With no call made, or the widget already deleted so that the QPointer is null, there is
    // nothing to restore.
    if (!first_) {
        return;
    }
    if (hadOwnCursor_) {
        first_->setCursor(static_cast<Qt::CursorShape>(savedShape_));
    } else {
        first_->unsetCursor();
    }
}

void HookPopupMenu(QWidget* list, std::function<void(const QPoint&)> show) {
    if (!list || !show) {
        return;
    }
    // One filter, parented to the list, serves both the list and its viewport.
    auto* filter = new PopupFilter(list, std::move(show));
    list->installEventFilter(filter);
    // Mouse events of a list reach its viewport, not the list itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(list)) {
        area->viewport()->installEventFilter(filter);
    }
}

void HookPopupMenu(QWidget* list, QMenu* menu) {
    // The QPointer lets the hook outlive a deleted menu; a release then shows nothing.
    QPointer<QMenu> target = menu;
    HookPopupMenu(list, [target](const QPoint& pos) {
        if (target) {
            target->popup(pos);
        }
    });
}

QPixmap ProgramPicture() {
    // A 64 by 64 transparent pixmap with a rounded square inset by 2 pixels and a bold 40-pixel
    // letter centred on it.
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(40);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("K"));
    return picture;
}

bool CloseOtherWindows(std::initializer_list<const QWidget*> keep) {
    // The list is taken once up front, so windows opened while others close are not visited.
    const auto windows = QApplication::topLevelWidgets();
    bool closed = true;
    for (QWidget* window : windows) {
        // Windows in keep, hidden ones, popups and tooltips are skipped.
        if (std::find(keep.begin(), keep.end(), window) != keep.end() || !window->isVisible() ||
            window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) {
            continue;
        }
        if (!window->close()) {
            closed = false; // the user kept that window open, with its work
            break;
        }
    }
    // Pending messages are shown whether or not every window closed.
    ShowPendingInfo();
    return closed;
}

} // namespace kontava
