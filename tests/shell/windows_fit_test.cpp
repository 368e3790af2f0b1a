// Every window that the main window opens, directly or from the windows it opens, on the
// demonstration book with the fonts the program ships with: no visible control reaches past the
// edge of the window or of the frame it stands in, and no caption is cut inside its control.
#include "demo_book_windows.h"
#include "vouchers/input_text.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <tuple>

using namespace kontava;

namespace {

// Controls that a scroll area, a combo box or a spin box places inside itself are theirs to fit.
bool placedByItsOwner(const QWidget* widget, const QWidget* window) {
    for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p)) {
            return true;
        }
    }
    return false;
}

QString plainCaption(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// What of the window is cut: a control past its window's or its frame's edge, or a caption wider
// or taller than its control.
QStringList clipped(QWidget* window) {
    QStringList found;
    const auto name = [](const QWidget* w) {
        return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                          : w->objectName());
    };
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->isWindow() || !c->isVisibleTo(window) || placedByItsOwner(c, window)) {
            continue;
        }
        const QWidget* parent = c->parentWidget();
        if (!parent->rect().contains(c->geometry())) {
            found << QStringLiteral("%1 (%2,%3 %4x%5) past the edge of %6 (%7x%8)")
                         .arg(name(c))
                         .arg(c->x())
                         .arg(c->y())
                         .arg(c->width())
                         .arg(c->height())
                         .arg(name(parent))
                         .arg(parent->width())
                         .arg(parent->height());
        }
        const QFontMetrics fm = c->fontMetrics();
        QString caption;
        int room = 0;
        int height = c->height();
        if (auto* button = qobject_cast<QPushButton*>(c)) {
            caption = plainCaption(button->text());
            room = c->width() - 6; // the button's frame and a little air
            height -= 2;
        } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
            caption = plainCaption(static_cast<QAbstractButton*>(c)->text());
            room = c->width() - (c->sizeHint().width() - fm.horizontalAdvance(caption));
        } else if (auto* label = qobject_cast<QLabel*>(c); label && !label->wordWrap() &&
                                                           label->pixmap().isNull() &&
                                                           !Qt::mightBeRichText(label->text())) {
            caption = plainCaption(label->text());
            room = label->contentsRect().width() - 2 * label->margin() - label->indent() * 0;
            height = label->contentsRect().height();
        }
        if (caption.isEmpty()) {
            continue;
        }
        for (const QString& line : caption.split(QLatin1Char('\n'))) {
            if (fm.horizontalAdvance(line) > room) {
                found << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                             .arg(name(c), line)
                             .arg(fm.horizontalAdvance(line))
                             .arg(room);
            }
        }
        const int lines = static_cast<int>(caption.count(QLatin1Char('\n'))) + 1;
        if (fm.height() * lines > height + 1) {
            found << QStringLiteral("%1: \"%2\" needs %3 px high, has %4")
                         .arg(name(c), caption)
                         .arg(fm.height() * lines)
                         .arg(height);
        }
    }
    return found;
}

void expectWhole(const char* what, QWidget* window) {
    const QStringList found = clipped(window);
    EXPECT_TRUE(found.isEmpty()) << what << ":\n" << found.join(QLatin1Char('\n')).toStdString();
}

class WindowsFit : public kontava::test::DemoBookWindows {
protected:
    void SetUp() override {
        DemoBookWindows::SetUp();
        // The demonstration book brings its notice up as the main window loads.
        checkModal("frmDBHuomautus", [&] { main->Load(); });
    }

    // A modeless window: shown by open, checked, closed.
    void checkModeless(const char* what, const std::function<QWidget*()>& open) override {
        QWidget* window = open();
        ASSERT_NE(window, nullptr) << what;
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible()) << what;
        expectWhole(what, window);
        window->close();
        QApplication::processEvents();
    }

    // A modal dialog: checked while open runs it, then cancelled.
    void checkModal(const char* what, const std::function<void()>& open) override {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) {
                return;
            }
            seen = true;
            expectWhole(what, dialog);
            if (auto* d = qobject_cast<QDialog*>(dialog)) {
                d->reject();
            } else {
                dialog->close();
            }
        });
        open();
        QApplication::processEvents();
        EXPECT_TRUE(seen) << what << " did not open";
    }

    void checkStatementWindow(const char* what, QWidget* window);
};

TEST_F(WindowsFit, TheMainWindowAndTheWindowsItOpensShowEveryControlWhole) {
    expectWhole("frmMain", main);
    check({"frmNewTositteet", "frmTilitNew", "frmAsetukset", "frmBackup", "frmBackupRestore",
           "frmBackupManagement", "frmAboutOrvanta", "frmService"},
          main);
}

TEST_F(WindowsFit, TheWindowsTheVoucherWindowOpensShowEveryControlWhole) {
    QWidget* vouchers = open("frmNewTositteet");
    ASSERT_NE(vouchers, nullptr);
    check({"frmTilienSaldot", "frmTilitarkastelu", "frmPaivaSaldot", "frmTositeTarkistusVirheet",
           "frmTositepohja", "frmTositeHaku", "frmTulostus", "frmDates", "frmDates2", "frmDates3",
           "frmTilikartta", "ReportPreviewWindow"},
          vouchers);
}

// A statement window as it opens and with each of its models and their rows chosen in turn (the
// kinds of row show different controls); each clipped control is told once.
void WindowsFit::checkStatementWindow(const char* what, QWidget* window) {
    ASSERT_NE(window, nullptr) << what;
    QApplication::processEvents();
    QStringList found = clipped(window);
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("tvMalli"));
    ASSERT_NE(tree, nullptr) << what;
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        (*it)->setExpanded(true);
        items.push_back(*it);
    }
    EXPECT_GT(items.size(), 2u) << what << ": no models with rows";
    for (QTreeWidgetItem* item : items) {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QApplication::processEvents();
        EXPECT_EQ(tree->currentItem(), item) << what << ": " << item->text(0).toStdString();
        for (const QString& clip : clipped(window)) {
            if (!found.contains(clip)) {
                found << clip;
            }
        }
    }
    EXPECT_TRUE(found.isEmpty()) << what << ":\n" << found.join(QLatin1Char('\n')).toStdString();
}

// Fault: the older statement window cut a long formula ("+[Varsinainen toiminta]+...") in a label
// of fixed width; it is a read-only field that scrolls, as in the newer window.
TEST_F(WindowsFit, TheStatementWindowsAndTheirDialogsShowEveryControlWhole) {
    QWidget* statements = open("frmNewTulosJaTase");
    checkStatementWindow("frmNewTulosJaTase", statements);
    ASSERT_NE(statements, nullptr);
    // Both statement windows add an account to a row through frmLisaaTili.
    check({"frmLisaaTili", "frmTarkistaMallit", "frmTarkistusVirheet"}, statements);
    statements->close();
    QApplication::processEvents();

    Settings().UseOldStatementWindow = true;
    QWidget* older = open("frmTulosJaTaseOLD");
    checkStatementWindow("frmTulosJaTaseOLD", older);
    ASSERT_NE(older, nullptr);
    older->close();
    QApplication::processEvents();

    check({"frmKaudenVaihto"}, main);
}

// The widest few texts of a query over every book the build makes, by the font's measure.
QStringList widestOfBooks(const char* sql) {
    QStringList texts;
    for (const char* book : {"demo1.mdb", "mallit/perusmalli.mdb", "mallit/aoymalli.mdb",
                             "mallit/tervakko.mdb", "mallit/kuparo.mdb"}) {
        const std::string path = (kontava::test::buildProgramDir() / book).string();
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << path;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    return texts;
}

// The widest of the texts when the cell cuts it, with the widths; empty when all fit.
QString cutIn(const QLabel* cell, const QStringList& texts) {
    QString widest;
    int needed = 0;
    for (const QString& text : texts) {
        if (const int w = cell->fontMetrics().horizontalAdvance(text); w > needed) {
            needed = w;
            widest = text;
        }
    }
    if (needed <= cell->contentsRect().width()) {
        return {};
    }
    return QStringLiteral("%1: \"%2\" needs %3 px, has %4")
        .arg(cell->objectName(), widest)
        .arg(needed)
        .arg(cell->contentsRect().width());
}

// Fault: the account balances cut "9990 Tilikauden ylijäämä (alijäämä), tuloslaskelma" and the
// account ledger cut the longest voucher descriptions: their columns had the design's widths.
TEST_F(WindowsFit, TheAccountViewsShowTheLongestTextsOfTheBooksWhole) {
    // Texts of the most characters are the widest but for a few; twelve of each book are measured.
    const QStringList accounts = widestOfBooks(
        "SELECT tlNumero || ' ' || tlNimi FROM tl ORDER BY length(tlNumero || ' ' || tlNimi) DESC LIMIT 12");
    const QStringList descriptions =
        widestOfBooks("SELECT toSelite FROM \"to\" WHERE toSelite IS NOT NULL ORDER BY length(toSelite) DESC "
                      "LIMIT 12");
    ASSERT_FALSE(accounts.isEmpty());
    ASSERT_FALSE(descriptions.isEmpty());
    QWidget* balances = &frmTilienSaldot::Open();
    QWidget* ledger = &frmTilitarkastelu::Open();
    QWidget* daily = &frmPaivaSaldot::Open();
    QApplication::processEvents();
    for (const auto& [window, cell, texts] :
         {std::tuple{balances, "lblTili_0", accounts}, std::tuple{ledger, "lblSelite_0", descriptions}}) {
        auto* label = window->findChild<QLabel*>(QString::fromLatin1(cell));
        ASSERT_NE(label, nullptr) << cell;
        const QString cut = cutIn(label, texts);
        EXPECT_TRUE(cut.isEmpty()) << cut.toStdString();
    }
    // Fault: totals from "1 000 000 000,00 €" up lost their leading digits in the balances and the
    // ledger, and the daily balances dropped the minus of "-98 765 431 614,67 €": the amount columns
    // had the design's widths.
    const QStringList widest = {
        CurrencyAmountText(-*db::Currency::fromInvariantText(QStringLiteral("999999999999.99"))),
        CurrencyAmountText(*db::Currency::fromInvariantText(QStringLiteral("999999999999.99")))};
    const std::vector<const char*> withTotals = {"lblDebet_0",    "lblKredit_0",    "lblErotus_0",
                                                 "lblDebetSumma", "lblKreditSumma", "lblErotusSumma"};
    const std::vector<const char*> days = {"lblDebet_0", "lblKredit_0", "lblErotus_0", "lblSaldo_0"};
    for (const auto& [window, cells] :
         {std::pair{balances, withTotals}, std::pair{ledger, withTotals}, std::pair{daily, days}}) {
        for (const char* cell : cells) {
            auto* label = window->findChild<QLabel*>(QString::fromLatin1(cell));
            ASSERT_NE(label, nullptr) << cell;
            const QString cut = cutIn(label, widest);
            EXPECT_TRUE(cut.isEmpty()) << window->objectName().toStdString() << " " << cut.toStdString();
        }
    }
    expectWhole("frmTilienSaldot", balances);
    expectWhole("frmTilitarkastelu", ledger);
    expectWhole("frmPaivaSaldot", daily);
}

TEST_F(WindowsFit, TheOlderVoucherWindowShowsEveryControlWhole) {
    check({"frmTositteet"}, main);
}

} // namespace
