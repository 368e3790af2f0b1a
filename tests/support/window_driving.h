#pragma once
// Driving windows in tests, offscreen: controls by objectName, typing as a user would, and
// answering the modal dialogs that a command opens.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace kontava::test {

template <class T> T* control(const QObject* window, const QString& name) {
    T* widget = window ? window->findChild<T*>(name) : nullptr;
    EXPECT_TRUE(widget) << "control " << name.toStdString() << " missing";
    return widget;
}

inline void click(const QObject* window, const QString& name) {
    if (auto* button = control<QPushButton>(window, name)) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// Replaces the box's text as a user typing after the select-all of entering it.
inline void type(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    // QTest types ASCII only; other letters go in as the user's input method would.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; })) {
        QTest::keyClicks(box, text);
    } else {
        box->insert(text);
    }
}

// Puts text into the box whole, as a paste does: no key is typed.
inline void paste(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    box->insert(text);
}

inline void typeAccount(QComboBox* choice, const QString& text) {
    choice->setFocus(Qt::TabFocusReason);
    choice->lineEdit()->selectAll();
    QTest::keyClicks(choice->lineEdit(), text);
}

// Moves the focus on, so the field left runs its handling.
inline void leaveTo(QWidget* next) {
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

inline QStringList listLines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) {
        lines.append(list->item(i)->text());
    }
    return lines;
}

// Opens a window by its Open(...) and waits until it is the active one.
template <class W, class... Args> W& openActive(Args&&... args) {
    W& window = W::Open(std::forward<Args>(args)...);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    return window;
}

// Runs trigger, which opens a modal dialog, and drive on the dialog once it shows. A dialog left
// open fails the test and is cancelled, so no test blocks.
inline void whileModal(const std::function<void()>& trigger, const std::function<void(QDialog&)>& drive) {
    bool reached = false;
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog is showing";
            return;
        }
        reached = true;
        drive(*dialog);
        QApplication::processEvents();
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog " << dialog->objectName().toStdString() << " stayed open";
            dialog->reject();
        }
    });
    trigger();
    EXPECT_TRUE(reached);
}

// Answers the print-options dialog with "Tulosta" (to the preview window).
inline void printThrough(const std::function<void()>& trigger) {
    whileModal(trigger, [](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmTulostus"));
        if (auto* print = control<QPushButton>(&d, QStringLiteral("cTulosta"))) {
            print->click();
        }
    });
}

// Answers the modal dialogs as they open, one step each, for commands that open several in turn.
class DialogScript {
public:
    using Step = std::function<void(QDialog&)>;
    explicit DialogScript(std::deque<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(5);
    }
    bool done() const { return steps_.empty(); }

private:
    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == last_.data() || steps_.empty()) {
            return;
        }
        last_ = dialog;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(*dialog);
    }
    std::deque<Step> steps_;
    QTimer timer_;
    QPointer<QDialog> last_;
};

} // namespace kontava::test
