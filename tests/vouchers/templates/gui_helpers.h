#pragma once
// Driving a window of the template tests through its controls, offscreen.

#include "qt_printing.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace kontava::test {

template <class T> T* child(const QWidget* window, const QString& name) {
    T* widget = window ? window->findChild<T*>(name) : nullptr;
    EXPECT_TRUE(widget) << name.toStdString();
    return widget;
}

inline void clickButton(const QWidget* window, const QString& name) {
    QTest::mouseClick(child<QPushButton>(window, name), Qt::LeftButton);
}

// Typing replaces the field's text, as after the select-all of entering it.
inline void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    // QTest types ASCII only; other letters go in as the user's input method would.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; })) {
        QTest::keyClicks(box, text);
    } else {
        box->insert(text);
    }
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

// Answers the modal dialogs as they open, one step each.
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
