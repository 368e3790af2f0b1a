#pragma once
// The journal's and the general ledger's dialogs answered from a voucher window's menu, offscreen.

#include "window_driving.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace kontava::test {

// The date dialog: the range, optionally only the accounts used, then "Seuraava".
inline DialogScript::Step dates(const QString& start, const QString& end, bool usedOnly = false) {
    return [=](QDialog& d) {
        if (usedOnly) {
            d.findChild<QCheckBox*>(QStringLiteral("chkVainTap"))->setChecked(true);
        }
        d.findChild<QLineEdit*>(QStringLiteral("tAlkupvm"))->setText(start);
        d.findChild<QLineEdit*>(QStringLiteral("tLoppupvm"))->setText(end);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cSeuraava")), Qt::LeftButton);
    };
}

// The print-options dialog answered with "Tulosta" (to the report window).
inline DialogScript::Step printToWindow() {
    return [](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cTulosta")), Qt::LeftButton);
    };
}

// Triggers the window's menu command and answers the dialogs it opens with the steps, all of them.
inline void triggerMenu(const QWidget* window, const char* action, std::deque<DialogScript::Step> steps) {
    DialogScript script(std::move(steps));
    QAction* a = window->findChild<QAction*>(QLatin1String(action));
    ASSERT_TRUE(a && a->isEnabled()) << action;
    a->trigger();
    EXPECT_TRUE(script.done());
}

} // namespace kontava::test
