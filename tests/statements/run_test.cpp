// The statement window's run: the date dialog, the computation through the statement engine, the
// print dialog and the printed statement, read from the text dump of what the report shows.
#include "account_book.h"
#include "gui_helpers.h"
#include "platform/prompts/scripted_prompts.h"
#include "platform/widgets/window_registry.h"
#include "shell/settings.h"
#include "statement_book.h"
#include "statements/ui/frmNewTulosJaTase.h"

#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <sqlite3.h>

using namespace kontava;
using kontava::test::AccountBook;
using kontava::test::click;
using kontava::test::control;
using kontava::test::type;

namespace {

// The statement tests' book (statement_book.h): a surplus of 550 in 2012, 400 in 2011.
class StatementRun : public ::testing::Test, public test::StatementBook {
protected:
    ScriptedPrompts prompts;
    std::shared_ptr<test::CapturedOutput> output = test::CaptureReports();

    void SetUp() override {
        Settings().ProfitAccountID = voittoTase;
        addEntries();
        Settings().ReportStartDate = QDate(2012, 1, 1);
        Settings().ReportEndDate = QDate(2012, 12, 31);
    }

    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    void open() {
        frmNewTulosJaTase::Open();
        window = WindowRegistry::find<frmNewTulosJaTase>();
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void clickNode(const QString& key) {
        auto* tree = control<QTreeWidget>(window, QStringLiteral("tvMalli"));
        QTreeWidgetItem* node = window->FindNode(key);
        ASSERT_TRUE(node) << key.toStdString();
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) {
            p->setExpanded(true);
        }
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }

    struct Options {
        bool wide = true;
        bool groupsOnly = false;
        bool perAccount = false;
        QString start;
        QString end;
    };
    // Runs trigger and answers each modal dialog that shows, in turn, with the next of drives. A
    // dialog with no drive left is cancelled and fails the test, so no test blocks.
    void answerDialogs(const std::function<void()>& trigger,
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

    // Print through the date dialog with these options and the print dialog; print false cancels
    // the print dialog.
    void run(const Options& o, bool print = true) {
        answerDialogs(
            [&] { click(window, QStringLiteral("cTulosta")); },
            {[&](QDialog& d) {
                 EXPECT_EQ(d.objectName(), QStringLiteral("frmDates"));
                 if (!o.start.isEmpty()) {
                     type(control<QLineEdit>(&d, QStringLiteral("tAlkupvm")), o.start);
                     type(control<QLineEdit>(&d, QStringLiteral("tLoppupvm")), o.end);
                 }
                 control<QRadioButton>(&d, o.wide ? QStringLiteral("optLaaja") : QStringLiteral("optSuppea"))
                     ->setChecked(true);
                 control<QCheckBox>(&d, QStringLiteral("chkVainRyhmat"))->setChecked(o.groupsOnly);
                 control<QCheckBox>(&d, QStringLiteral("chkTiliErottelu"))->setChecked(o.perAccount);
                 click(&d, QStringLiteral("cSeuraava"));
             },
             [&](QDialog& p) {
                 EXPECT_EQ(p.objectName(), QStringLiteral("frmTulostus"));
                 if (print) {
                     click(&p, QStringLiteral("cTulosta"));
                 } else {
                     p.reject();
                 }
             }});
    }

    static QString ma(qint32 id) { return QStringLiteral("ma") + QString::number(id); }
    static QString mr(qint32 id) { return QStringLiteral("mr") + QString::number(id); }
    // The dump's lines that hold the text, blanks squeezed.
    QStringList linesWith(const QString& text) const {
        QStringList found;
        for (const QString& line : output->dump().split(QLatin1Char('\n'))) {
            if (line.contains(text)) {
                found << line.simplified();
            }
        }
        return found;
    }

    frmNewTulosJaTase* window = nullptr;
};

} // namespace

TEST_F(StatementRun, TheIncomeStatementPrintsTheFiguresOfTheBooksWithTheirTitles) {
    open();
    clickNode(ma(tulos));
    run({.wide = true});
    ASSERT_EQ(output->previews, 1) << prompts.texts().join(QLatin1Char('|')).toStdString();
    const QString dump = output->dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("Testiyhdistys ry")));
    EXPECT_TRUE(dump.contains(QStringLiteral(
        "Kirjanpidon tuloslaskelma : Ajalle : 1.1.2012 - 31.12.2012 Tilikaudella : 1.1.2012 - 31.12.2012")));
    EXPECT_TRUE(dump.contains(QStringLiteral("0112-1212")));
    // Sales, current and previous, and the per cent of turnover.
    ASSERT_FALSE(linesWith(QStringLiteral("Myynti")).isEmpty()) << dump.toStdString();
    const QString sales = linesWith(QStringLiteral("Myynti")).first();
    EXPECT_TRUE(sales.contains(QStringLiteral("1 000,00"))) << sales.toStdString();
    EXPECT_TRUE(sales.contains(QStringLiteral("800,00"))) << sales.toStdString();
    const QString surplus = linesWith(QStringLiteral("Ylijäämä")).value(0);
    EXPECT_TRUE(surplus.contains(QStringLiteral("550,00"))) << surplus.toStdString();
    EXPECT_TRUE(surplus.contains(QStringLiteral("400,00"))) << surplus.toStdString();
    EXPECT_TRUE(linesWith(QStringLiteral("Vuokrat")).value(0).contains(QStringLiteral("-200,00")));
    EXPECT_TRUE(dump.contains(QStringLiteral("Sivu")));
    // The window is back to the model after the run.
    EXPECT_TRUE(control<QWidget>(window, QStringLiteral("frameMalli"))->isVisible());
    EXPECT_FALSE(control<QWidget>(window, QStringLiteral("frameLasketaan"))->isVisible());
}

TEST_F(StatementRun, ConciseIncomeStatementPerAccountOverAPartOfThePeriod) {
    open();
    clickNode(ma(tulos));
    run({.wide = false,
         .perAccount = true,
         .start = QStringLiteral("1.1.2012"),
         .end = QStringLiteral("30.6.2012")});
    ASSERT_EQ(output->previews, 1);
    EXPECT_TRUE(output->dump().contains(QStringLiteral("Ajalle : 1.1.2012 - 30.6.2012")));
    EXPECT_TRUE(output->dump().contains(QStringLiteral("0112-0612")));
    EXPECT_TRUE(linesWith(QStringLiteral("3000 Myynti")).value(0).contains(QStringLiteral("1 000,00")));
    // Rent falls after the range; the heading line of the profit row has no amounts, its sum has.
    EXPECT_EQ(linesWith(QStringLiteral("Ylijäämä")).last(), QStringLiteral("Ylijäämä | 700,00 | 400,00"));
    EXPECT_EQ(linesWith(QStringLiteral("Vuokrat")).last(), QStringLiteral("Vuokrat | 0,00 | 0,00"));
}

TEST_F(StatementRun, TheBalanceSheetPrintsExtensiveAndConcise) {
    open();
    clickNode(ma(tase));
    run({.wide = true});
    ASSERT_EQ(output->previews, 1) << prompts.texts().join(QLatin1Char('|')).toStdString();
    QString dump = output->dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("Kirjanpidon tase : 31.12.2012"))) << dump.toStdString();
    // Cash: 500 opening + 1000 - 300 - 200 + 50 = 1050; the booked surplus 550.
    EXPECT_TRUE(linesWith(QStringLiteral("Kassa")).value(0).contains(QStringLiteral("1 050,00")))
        << dump.toStdString();
    EXPECT_TRUE(linesWith(QStringLiteral("Tilikauden voitto")).value(0).contains(QStringLiteral("550,00")));
    run({.wide = false});
    ASSERT_EQ(output->previews, 2);
    dump = output->dump();
    EXPECT_TRUE(linesWith(QStringLiteral("Kassa")).value(0).contains(QStringLiteral("1 050,00")));
    EXPECT_TRUE(dump.contains(QStringLiteral("1212")));
}

TEST_F(StatementRun, ABalanceModelWithoutItsIncomeModelIsToldAndNothingPrints) {
    book.database().Execute(QStringLiteral("UPDATE ma SET maTulosMaID = 0 WHERE maID = ?"), db::Params{tase});
    open();
    clickNode(ma(tase));
    answerDialogs([&] { click(window, QStringLiteral("cTulosta")); },
                  {[](QDialog& d) { click(&d, QStringLiteral("cSeuraava")); }});
    EXPECT_EQ(output->previews, 0);
    ASSERT_FALSE(prompts.texts().isEmpty());
    EXPECT_TRUE(
        prompts.texts().last().startsWith(QStringLiteral("Tasemallille ei ole määritelty tuloslaskelmaa")))
        << prompts.texts().last().toStdString();
    EXPECT_TRUE(control<QWidget>(window, QStringLiteral("frameMalli"))->isVisible());
}

TEST_F(StatementRun, ClosingTheDateDialogCancelsTheRunAndSavesNothing) {
    open();
    clickNode(mr(rMyynti));
    type(control<QLineEdit>(window, QStringLiteral("tOtsake")), QStringLiteral("Myynnit"));
    answerDialogs([&] { click(window, QStringLiteral("cTulosta")); }, {[](QDialog& d) { d.close(); }});
    EXPECT_TRUE(Settings().DatesCancelled);
    EXPECT_EQ(output->previews, 0);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT mrTeksti FROM mr WHERE mrID = ?"), {rMyynti}).toString(),
              QStringLiteral("Myynti"));
    EXPECT_EQ(book.count(QStringLiteral("tula")), 0);
}

TEST_F(StatementRun, ACancelledPrintLeavesTheComputedStatementAndTheBookedProfit) {
    open();
    clickNode(mr(rMyynti));
    type(control<QLineEdit>(window, QStringLiteral("tOtsake")), QStringLiteral("Myynnit"));
    run({.wide = true}, false);
    EXPECT_EQ(output->previews, 0);
    EXPECT_GT(book.count(QStringLiteral("tula")), 0);
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viAutomaatti = 1")), 2);
    // The run saved the row first.
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT mrTeksti FROM mr WHERE mrID = ?"), {rMyynti}).toString(),
              QStringLiteral("Myynnit"));
}

// Cause: the run had no error handling: a failure left the model panel hidden and the tables half built.
TEST_F(StatementRun, AFailingRunRestoresTheWindowTellsTheErrorAndLeavesTheTablesAsTheyWere) {
    book.database().Execute(QStringLiteral("INSERT INTO tula (tulaTeksti) VALUES ('edellinen')"));
    // Through SQLite itself: the layer takes one statement at a time.
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(book.path.toUtf8().constData(), &handle), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(
            handle,
            "CREATE TRIGGER stop_tula BEFORE INSERT ON tula BEGIN SELECT RAISE(ABORT, 'levy täynnä'); END;",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(handle);
    open();
    clickNode(ma(tulos));
    answerDialogs([&] { click(window, QStringLiteral("cTulosta")); },
                  {[](QDialog& d) { click(&d, QStringLiteral("cSeuraava")); }});
    EXPECT_EQ(output->previews, 0);
    ASSERT_FALSE(prompts.texts().isEmpty());
    EXPECT_TRUE(prompts.texts().last().contains(QStringLiteral("levy täynnä")))
        << prompts.texts().last().toStdString();
    EXPECT_TRUE(control<QWidget>(window, QStringLiteral("frameMalli"))->isVisible());
    EXPECT_FALSE(control<QWidget>(window, QStringLiteral("frameLasketaan"))->isVisible());
    EXPECT_TRUE(control<QWidget>(window, QStringLiteral("tvMalli"))->isEnabled());
    EXPECT_EQ(book.rows(QStringLiteral("SELECT tulaTeksti FROM tula")),
              (std::vector<QStringList>{{"edellinen"}}));
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viAutomaatti = 1")), 0);
}

TEST_F(StatementRun, ARangeOutsideThePeriodsOrBackwardsIsToldAndNothingPrints) {
    open();
    clickNode(ma(tulos));
    const struct {
        QString start;
        QString end;
        QString message;
    } cases[] = {
        {QStringLiteral("1.1.2030"), QStringLiteral("31.12.2030"),
         QStringLiteral("Aikaväli 1.1.2030 - 31.12.2030 ei osu nykyiselle eikä edelliselle tilikaudelle.")},
        {QStringLiteral("31.12.2012"), QStringLiteral("1.1.2012"), QStringLiteral("Aikavälin loppupäivä")},
    };
    for (const auto& c : cases) {
        prompts.clearShown();
        answerDialogs([&] { click(window, QStringLiteral("cTulosta")); }, {[&](QDialog& d) {
                          // The dialog's own notice of a date outside the period is answered as it comes.
                          type(control<QLineEdit>(&d, QStringLiteral("tAlkupvm")), c.start);
                          type(control<QLineEdit>(&d, QStringLiteral("tLoppupvm")), c.end);
                          click(&d, QStringLiteral("cSeuraava"));
                      }});
        EXPECT_EQ(output->previews, 0);
        ASSERT_FALSE(prompts.texts().isEmpty());
        EXPECT_TRUE(prompts.texts().last().startsWith(c.message))
            << prompts.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viAutomaatti = 1")), 0);
        EXPECT_TRUE(control<QWidget>(window, QStringLiteral("frameMalli"))->isVisible());
    }
}
