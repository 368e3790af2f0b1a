#pragma once
// What the statement windows' tests share: a fixture over one window on a test book (opened as the
// main window opens it, its controls found by name, every window closed after the test), and the
// answering of the modal dialogs a command opens.
#include "gui_helpers.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/widgets/window_registry.h"
#include "test_book.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <initializer_list>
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

// "Tulosta tilikartta" of a statement window, its two dialogs answered on to the print: the chart
// dialog's "Seuraava", then the print dialog's "Tulosta".
inline void PrintChartOfAccounts(QWidget* window) {
    AnswerDialogs([&] { control<QAction>(window, QStringLiteral("mTulTililuettelo"))->trigger(); },
                  {[&](QDialog& d) {
                       EXPECT_EQ(d.objectName(), QStringLiteral("frmTilikartta"));
                       click(&d, QStringLiteral("cSeuraava"));
                   },
                   [&](QDialog& p) {
                       EXPECT_EQ(p.objectName(), QStringLiteral("frmTulostus"));
                       click(&p, QStringLiteral("cTulosta"));
                   }});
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

    // A press and release on the node, as the user clicks it.
    void clickItem(QTreeWidgetItem* item) {
        ASSERT_TRUE(item);
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) {
            p->setExpanded(true);
        }
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item).center());
    }
    void clickNode(const QString& key) {
        QTreeWidgetItem* item = window->FindNode(key);
        ASSERT_TRUE(item) << key.toStdString();
        clickItem(item);
    }
    // Drags the node with key from onto the node with key onto through the tree's drag handlers.
    void dragAndDrop(const QString& from, const QString& onto) {
        clickNode(from);
        if (window->tvMalli_OLEStartDrag()) {
            QTreeWidgetItem* target = window->FindNode(onto);
            ASSERT_TRUE(target);
            tree()->scrollToItem(target);
            window->tvMalli_OLEDragOver(tree()->visualItemRect(target).center());
            window->tvMalli_OLEDragDrop();
        }
        window->tvMalli_OLECompleteDrag();
    }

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

// The windows' model book: an income-statement model with a group of two leaves and a
// balance-sheet model with its two main groups, over three accounts.
struct WindowModels {
    void addModels(Book& book) {
        a3000 = book.addAccount(3000, QStringLiteral("Myynti"));
        a4000 = book.addAccount(4000, QStringLiteral("Ostot"));
        a1910 = book.addAccount(1910, QStringLiteral("Pankki"));
        tulos = book.addModel(QStringLiteral("Tuloslaskelma A"), 1);
        tuotot = book.addRow(tulos, QStringLiteral("Tuotot"), {.order = 1});
        myynti = book.addRow(tulos, QStringLiteral("Myynti"),
                             {.parent = tuotot, .order = 1, .accounts = Book::ids({a3000})});
        muut = book.addRow(tulos, QStringLiteral("Muut tuotot"), {.parent = tuotot, .order = 2});
        kulut = book.addRow(tulos, QStringLiteral("Kulut"), {.order = 2, .accounts = Book::ids({a4000})});
        tase = book.addModel(QStringLiteral("Tase A"), 2, tulos);
        vastaavaa = book.addRow(tase, QStringLiteral("Vastaavaa"), {.order = 0, .side = QStringLiteral("D")});
        vastattavaa = book.addRow(tase, QStringLiteral("Vastattavaa"), {.order = 1});
    }

    qint32 a3000 = 0, a4000 = 0, a1910 = 0;
    qint32 tulos = 0, tuotot = 0, myynti = 0, muut = 0, kulut = 0;
    qint32 tase = 0, vastaavaa = 0, vastattavaa = 0;
};

} // namespace kontava::test
