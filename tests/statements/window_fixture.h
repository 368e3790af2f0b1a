#pragma once
// What the statement windows' tests share: a fixture over one window on a test book (opened as the
// main window opens it, its controls found by name, every window closed after the test), and the
// answering of the modal dialogs a command opens.
#include "gui_helpers.h"
#include "platform/prompts/scripted_prompts.h"
#include "platform/widgets/window_registry.h"
#include "test_book.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <vector>

namespace kontava::test {

// Runs trigger and answers each modal dialog that shows, in turn, with the next of drives. A dialog
// with no drive left is cancelled and fails the test, so no test blocks.
inline void AnswerDialogs(const std::function<void()>& trigger,
                          std::vector<std::function<void(QDialog&)>> drives) {
    size_t next = 0;
    QPointer<QDialog> handled;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == handled || !dialog->isVisible()) {
            return;
        }
        handled = dialog;
        if (next >= drives.size()) {
            ADD_FAILURE() << "unexpected dialog " << dialog->objectName().toStdString();
            dialog->reject();
            return;
        }
        drives[next++](*dialog);
    });
    poll.start();
    trigger();
    poll.stop();
    EXPECT_EQ(next, drives.size()) << "dialogs answered";
}

template <class Window> class StatementWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    Window& open() {
        Window::Open();
        window = WindowRegistry::find<Window>();
        EXPECT_TRUE(window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return *window;
    }

    QTreeWidget* tree() const { return control<QTreeWidget>(window, QStringLiteral("tvMalli")); }
    QListWidget* list(const char* name) const {
        return control<QListWidget>(window, QString::fromLatin1(name));
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(window, QString::fromLatin1(name)); }
    QCheckBox* box(const char* name) const { return control<QCheckBox>(window, QString::fromLatin1(name)); }
    QWidget* widget(const char* name) const { return control<QWidget>(window, QString::fromLatin1(name)); }

    // A click on the sum row's item in "lstSummaRivit".
    void chooseSumRow(const QString& text) {
        QListWidget* l = list("lstSummaRivit");
        const auto found = l->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        l->scrollToItem(found[0]);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found[0]).center());
    }

    Book book;
    ScriptedPrompts prompts;
    Window* window = nullptr;
};

} // namespace kontava::test
