// Every window that the main window opens, directly or from the windows it opens, on the
// demonstration book with the fonts the program ships with: no visible control reaches past the
// edge of the window or of the frame it stands in, and no caption is cut inside its control.
#include "accounts/ui/account_view_windows.h"
#include "accounts/ui/frmLisaaTili.h"
#include "accounts/ui/frmTilikartta.h"
#include "accounts/ui/frmTilitNew.h"
#include "book_fixture.h"
#include "mainwindow/frmMain.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/report/report_page_model.h"
#include "platform/report/ui/report_preview_window.h"
#include "platform/report/ui/report_qt_output.h"
#include "platform/shell/system.h"
#include "platform/widgets/desktop_setup.h"
#include "platform/widgets/window_registry.h"
#include "settingswindow/frmAsetukset.h"
#include "shell/about/frmAboutOrvanta.h"
#include "shell/about/frmService.h"
#include "shell/maintenance/ui/frmBackup.h"
#include "shell/maintenance/ui/frmBackupManagement.h"
#include "shell/maintenance/ui/frmBackupRestore.h"
#include "shell/reportdialogs/frmDates.h"
#include "shell/reportdialogs/frmTulostus.h"
#include "shell/settings.h"
#include "statements/older/ui/frmTulosJaTaseOLD.h"
#include "statements/ui/frmKaudenVaihto.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "statements/ui/frmTarkistaMallit.h"
#include "statements/ui/frmTarkistusVirheet.h"
#include "test_environment.h"
#include "vouchers/input_text.h"
#include "vouchers/older/ui/frmTositteet.h"
#include "vouchers/templates/ui/frmTositeHaku.h"
#include "vouchers/templates/ui/frmTositeTarkistusVirheet.h"
#include "vouchers/templates/ui/frmTositepohja.h"
#include "vouchers/ui/frmNewTositteet.h"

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

class WindowsFit : public ::testing::Test {
protected:
    void SetUp() override {
        UseProgramFont();
        ResetSettings();
        const auto demo = kontava::test::copyFromBuildProgramDir("demo1.mdb");
        kontava::test::writeIni(QStringLiteral("[KONTAVA]\nDatabase=") +
                                QString::fromStdString(demo.string()) + QLatin1Char('\n'));
        frmNewTositteet::SetVoucherCheck({});
        main = &WindowRegistry::instance<frmMain>();
        // The demonstration book brings its notice up as the main window loads.
        checkModal("frmDBHuomautus", [&] { main->Load(); });
    }
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
        ResetSettings();
    }

    // A modeless window: shown by open, checked, closed.
    void checkModeless(const char* what, const std::function<QWidget*()>& open) {
        QWidget* window = open();
        ASSERT_NE(window, nullptr) << what;
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible()) << what;
        expectWhole(what, window);
        window->close();
        QApplication::processEvents();
    }

    // A modal dialog: checked while open runs it, then cancelled.
    void checkModal(const char* what, const std::function<void()>& open) {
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

    QAction* action(QWidget* window, const char* name) {
        auto* a = window->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    void checkStatementWindow(const char* what, QWidget* window);

    ScriptedPrompts prompts;
    RecordingSystemServices system;
    frmMain* main = nullptr;
};

TEST_F(WindowsFit, TheMainWindowAndTheWindowsItOpensShowEveryControlWhole) {
    expectWhole("frmMain", main);
    checkModeless("frmNewTositteet", [&]() -> QWidget* {
        action(main, "mTositteet")->trigger();
        return WindowRegistry::find<frmNewTositteet>();
    });
    checkModeless("frmTilitNew", [&]() -> QWidget* {
        action(main, "mTilit")->trigger();
        return WindowRegistry::find<frmTilitNew>();
    });
    checkModeless("frmAsetukset", [&]() -> QWidget* {
        action(main, "mAsetukset")->trigger();
        return WindowRegistry::find<frmAsetukset>();
    });
    checkModeless("frmBackup", [&]() -> QWidget* {
        action(main, "mKopiotikkuVarmistus")->trigger();
        return WindowRegistry::find<frmBackup>();
    });
    checkModeless("frmBackupRestore", [&]() -> QWidget* {
        action(main, "mKopiotikkuPalautus")->trigger();
        return WindowRegistry::find<frmBackupRestore>();
    });
    checkModeless("frmBackupManagement", [&]() -> QWidget* {
        action(main, "mKopioTikkuHallinta")->trigger();
        return WindowRegistry::find<frmBackupManagement>();
    });
    checkModal("frmAboutOrvanta", [&] { action(main, "mTietoja")->trigger(); });
    checkModal("frmService", [&] { action(main, "mService")->trigger(); });
}

TEST_F(WindowsFit, TheWindowsTheVoucherWindowOpensShowEveryControlWhole) {
    action(main, "mTositteet")->trigger();
    QWidget* vouchers = WindowRegistry::find<frmNewTositteet>();
    ASSERT_NE(vouchers, nullptr);
    checkModeless("frmTilienSaldot", [&]() -> QWidget* {
        action(vouchers, "mTilienSaldot")->trigger();
        return WindowRegistry::find<frmTilienSaldot>();
    });
    checkModeless("frmTilitarkastelu", [&]() -> QWidget* {
        action(vouchers, "mTilitarkastelu")->trigger();
        return WindowRegistry::find<frmTilitarkastelu>();
    });
    checkModeless("frmPaivaSaldot", [&]() -> QWidget* {
        action(vouchers, "mTilinPaivasaldot")->trigger();
        return WindowRegistry::find<frmPaivaSaldot>();
    });
    checkModeless("frmTositeTarkistusVirheet", [&]() -> QWidget* {
        frmTositeTarkistusVirheet::Open();
        return WindowRegistry::find<frmTositeTarkistusVirheet>();
    });
    checkModal("frmTositepohja", [&] { frmTositepohja::ShowModal(vouchers); });
    checkModal("frmTositeHaku", [&] { frmTositeHaku::ShowModal(vouchers); });
    checkModal("frmTulostus", [&] { frmTulostus::ShowModal(vouchers); });
    checkModal("frmDates", [&] { frmDates::ShowModal(vouchers); });
    checkModal("frmDates2", [&] { frmDates2::ShowModal(vouchers); });
    checkModal("frmDates3", [&] { frmDates3::ShowModal(vouchers); });
    checkModal("frmTilikartta", [&] { frmTilikartta::ShowModal(vouchers); });
    checkModeless("ReportPreviewWindow", [&]() -> QWidget* {
        auto model = std::make_shared<report::PageModel>();
        model->pages.resize(1);
        auto* preview = new report::ReportPreviewWindow(model, report::PrintJob{}, nullptr);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->show();
        return preview;
    });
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
    action(main, "mTulosJaTase")->trigger();
    auto* statements = WindowRegistry::find<frmNewTulosJaTase>();
    checkStatementWindow("frmNewTulosJaTase", statements);
    ASSERT_NE(statements, nullptr);
    // Both statement windows add an account to a row through this dialog.
    checkModal("frmLisaaTili", [&] {
        frmLisaaTili dialog(statements);
        dialog.ShowModal();
    });
    checkModal("frmTarkistaMallit", [&] {
        frmTarkistaMallit dialog(statements);
        if (dialog.IsLoaded()) {
            dialog.exec();
        }
    });
    checkModeless("frmTarkistusVirheet", [&]() -> QWidget* {
        frmTarkistusVirheet::Open();
        return WindowRegistry::find<frmTarkistusVirheet>();
    });
    statements->close();
    QApplication::processEvents();

    Settings().UseOldStatementWindow = true;
    action(main, "mTulosJaTase")->trigger();
    auto* older = WindowRegistry::find<frmTulosJaTaseOLD>();
    checkStatementWindow("frmTulosJaTaseOLD", older);
    ASSERT_NE(older, nullptr);
    older->close();
    QApplication::processEvents();

    // The period change, which the settings window opens.
    checkModal("frmKaudenVaihto", [&] {
        frmKaudenVaihto dialog(main);
        dialog.exec();
    });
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
    QApplication::processEvents();
    for (const auto& [window, cell, texts] :
         {std::tuple{balances, "lblTili_0", accounts}, std::tuple{ledger, "lblSelite_0", descriptions}}) {
        auto* label = window->findChild<QLabel*>(QString::fromLatin1(cell));
        ASSERT_NE(label, nullptr) << cell;
        const QString cut = cutIn(label, texts);
        EXPECT_TRUE(cut.isEmpty()) << cut.toStdString();
    }
    // Fault: totals from "1 000 000 000,00 €" up lost their leading digits in both windows: the
    // amount columns had the design's widths.
    const QStringList widest = {
        CurrencyAmountText(-*db::Currency::fromInvariantText(QStringLiteral("999999999999.99"))),
        CurrencyAmountText(*db::Currency::fromInvariantText(QStringLiteral("999999999999.99")))};
    for (QWidget* window : {balances, ledger}) {
        for (const char* cell : {"lblDebet_0", "lblKredit_0", "lblErotus_0", "lblDebetSumma",
                                 "lblKreditSumma", "lblErotusSumma"}) {
            auto* label = window->findChild<QLabel*>(QString::fromLatin1(cell));
            ASSERT_NE(label, nullptr) << cell;
            const QString cut = cutIn(label, widest);
            EXPECT_TRUE(cut.isEmpty()) << window->objectName().toStdString() << " " << cut.toStdString();
        }
    }
    expectWhole("frmTilienSaldot", balances);
    expectWhole("frmTilitarkastelu", ledger);
}

TEST_F(WindowsFit, TheOlderVoucherWindowShowsEveryControlWhole) {
    checkModeless("frmTositteet",
                  [&]() -> QWidget* { return &frmTositteet::Open(frmTositteet::Mode::Ordinary); });
}

} // namespace
