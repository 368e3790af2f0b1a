#pragma once
// Driving the account windows in tests: controls by objectName, typing, and answering a modal
// dialog that a command opens.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace kontava::test {

template <class T> T* control(const QObject* window, const QString& name) {
    T* widget = window->findChild<T*>(name);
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
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; })) {
        QTest::keyClicks(box, text);
    } else {
        box->insert(text);
    }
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

} // namespace kontava::test
