// The statement window's run: the date dialog, the computation through the statement engine, the
// print dialog and the printed statement, read from the text dump of what the report shows.
#include "golden_files.h"
#include "gui_helpers.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/report/report_control.h"
#include "platform/report/ui/report_qt_output.h"
#include "platform/widgets/window_registry.h"
#include "shell/field_values.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "statement_book.h"
#include "statements/older/ui/frmTulosJaTaseOLD.h"
#include "statements/ui/frmKaudenVaihto.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "test_book.h"
#include "test_environment.h"
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <sqlite3.h>

using namespace kontava;
using kontava::test::Book;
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

    // Opens the statement window; the helpers below drive it until another window is opened.
    void open() {
        frmNewTulosJaTase::Open();
        window = WindowRegistry::find<frmNewTulosJaTase>();
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        shown = window;
        findNode = [this](const QString& key) { return window->FindNode(key); };
    }
    // The older statement window likewise.
    void openOlder() {
        frmTulosJaTaseOLD::Open();
        older = WindowRegistry::find<frmTulosJaTaseOLD>();
        ASSERT_TRUE(older);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(older));
        shown = older;
        findNode = [this](const QString& key) { return older->FindNode(key); };
    }
    void clickNode(const QString& key) {
        QTreeWidgetItem* node = findNode(key);
        ASSERT_TRUE(node) << key.toStdString();
        clickItem(node);
    }
    void clickItem(QTreeWidgetItem* node) {
        auto* tree = control<QTreeWidget>(shown, QStringLiteral("tvMalli"));
        ASSERT_TRUE(node);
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
    // The shared answerer of the modal dialogs (window_fixture.h).
    void answerDialogs(const std::function<void()>& trigger,
                       std::vector<std::function<void(QDialog&)>> drives) {
        test::AnswerDialogs(trigger, std::move(drives));
    }

    // Print through the date dialog with these options and the print dialog; print false cancels
    // the print dialog.
    void run(const Options& o, bool print = true) {
        answerDialogs(
            [&] { click(shown, QStringLiteral("cTulosta")); },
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
    frmTulosJaTaseOLD* older = nullptr;
    QWidget* shown = nullptr;
    std::function<QTreeWidgetItem*(const QString&)> findNode;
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

// Fault: amounts of sixteen characters and more lost their leading digits and sign on the printed
// statements ("000 007 413,68", "02 000 020 343,19"): the columns were narrower than the figures.
TEST_F(StatementRun, BothStatementsPrintEveryDigitAndSignOfTheWidestFigures) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    // The largest amounts on one account, sums past 10^12, a negative asset.
    voucher(5, QDate(2012, 6, 1), kassa, myynti, "999999999999.99");
    voucher(6, QDate(2012, 6, 2), kassa, myynti, "2000312131.65");
    voucher(7, QDate(2012, 6, 3), vuokrat, saamiset, "1000999999989.99");
    const auto expectFigures = [&](std::initializer_list<const char*> figures) {
        ASSERT_TRUE(output->model);
        for (const QString& text :
             {output->dump().replace(QChar(0x00A0), QLatin1Char(' ')), test::pdfText(*output->model)}) {
            for (const char* figure : figures) {
                EXPECT_TRUE(text.contains(QString::fromLatin1(figure))) << figure << "\n"
                                                                        << text.toStdString();
            }
        }
    };
    open();
    clickNode(ma(tulos));
    run({.wide = true});
    ASSERT_EQ(output->previews, 1) << prompts.texts().join(QLatin1Char('|')).toStdString();
    // Sales 1000 + both large; rents 200 + the large one; costs with the purchases' 300; the
    // surplus 550 + 1 002 000 312 131,64 - 1 000 999 999 989,99.
    expectFigures(
        {"1 002 000 313 131,64", "-1 001 000 000 189,99", "-1 001 000 000 489,99", "1 000 312 691,65"});

    clickNode(ma(tase));
    run({.wide = true});
    ASSERT_EQ(output->previews, 2) << prompts.texts().join(QLatin1Char('|')).toStdString();
    // Cash 1050 + both large; the receivables below zero; the assets 500 of capital + the surplus.
    expectFigures({"1 002 000 313 181,64", "-1 000 999 999 989,99", "1 000 313 191,65", "1 000 312 691,65"});
}

TEST_F(StatementRun, ABalanceModelWithoutItsIncomeModelStopsAndPrintsNothing) {
    book.database().Execute(QStringLiteral("UPDATE ma SET maTulosMaID = 0 WHERE maID = ?"), db::Params{tase});
    open();
    clickNode(ma(tase));
    // No print dialog follows the date dialog.
    answerDialogs([&] { click(window, QStringLiteral("cTulosta")); },
                  {[&](QDialog& d) { click(&d, QStringLiteral("cSeuraava")); }});
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tasemallille ei ole määritelty tuloslaskelmaa, "
                                                          "jonka perusteella tilikauden voitto kirjataan.")});
    EXPECT_EQ(output->previews, 0);
    EXPECT_EQ(book.count(QStringLiteral("tase")), 0);
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viAutomaatti = 1")), 0);
    EXPECT_TRUE(control<QWidget>(window, QStringLiteral("frameMalli"))->isVisible());
}

// Cause: a refused booking stopped the run in both windows, so a book whose settings name no
// balance-sheet profit account (VoittoTaseella "0", the default), or whose income model has no
// profit row, could print no statement at all.
TEST_F(StatementRun, BothWindowsPrintWhateverTheBookingsFateTheStatementWindowTellingTheRefusalOnce) {
    const QString no = QStringLiteral("\r\nTilikauden ylijäämän kirjauksia ei tehdä.");
    const QString noBalanceAccount =
        QStringLiteral("Taseen \"Tilikauden voitto\" tiliä ei ole määritelty asetuksissa.") + no;
    struct Case {
        const char* name;
        bool olderWindow;
        bool profitRow; // else no balance-sheet profit account
        qint32 model;
        QString message;
        QString line;   // a printed line
        QString figure; // on it
    };
    const Case cases[] = {
        {"no balance-sheet profit account, income statement", false, true, tulos, noBalanceAccount,
         QStringLiteral("Myynti"), QStringLiteral("1 000,00")},
        {"no balance-sheet profit account, balance sheet", false, true, tase, noBalanceAccount,
         QStringLiteral("Kassa"), QStringLiteral("1 050,00")},
        {"no profit row", false, false, tulos,
         QStringLiteral("Voittotiliä ei ole määritelty tuloslaskelmaan.") + no,
         QStringLiteral("Tilikauden tulos"), QStringLiteral("550,00")},
        // The older window books nothing, so it has no refusal to tell.
        {"older window, no balance-sheet profit account, income statement", true, true, tulos, QString(),
         QStringLiteral("Myynti"), QStringLiteral("1 000,00")},
        {"older window, no balance-sheet profit account, balance sheet", true, true, tase, QString(),
         QStringLiteral("Kassa"), QStringLiteral("1 050,00")},
        {"older window, no profit row", true, false, tulos, QString(), QStringLiteral("Tilikauden tulos"),
         QStringLiteral("550,00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        book.database().Execute(QStringLiteral("UPDATE mr SET mrIsVoitto = ? WHERE mrID = ?"),
                                {c.profitRow, rVoitto});
        Settings().ProfitAccountID = c.profitRow ? 0 : voittoTase;
        book.setSetting(QStringLiteral("VoittoTaseella"), QString::number(Settings().ProfitAccountID));
        prompts.clearShown();
        const int printed = output->previews;
        if (c.olderWindow) {
            openOlder();
        } else {
            open();
        }
        clickNode(ma(c.model));
        run({.wide = true});
        EXPECT_EQ(prompts.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        ASSERT_EQ(output->previews, printed + 1);
        EXPECT_TRUE(linesWith(c.line).value(0).contains(c.figure)) << output->dump().toStdString();
        EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toAutomaatti = 1")) +
                      book.count(QStringLiteral("vi"), QStringLiteral("viAutomaatti = 1")) +
                      book.count(QStringLiteral("viE"), QStringLiteral("viEAutomaatti = 1")),
                  0);
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
}

// The model checks are where these mistakes are found; a run prints the figures as the model gives
// them, with no notice: an account in a second row counts twice, a row given sub-rows no longer
// counts its own accounts, an account in no row is left out.
TEST_F(StatementRun, BothWindowsPrintTheModelsFiguresWithNoNoticeOfModelMistakes) {
    qint32 added = 0;
    struct Case {
        const char* name;
        std::function<void()> put;
        std::function<void()> undo;
        QString line; // the printed line and its figure as the model gives it
        QString figure;
    };
    const Case cases[] = {
        {"a faultless model", [] {}, [] {}, QStringLiteral("Kulut"), QStringLiteral("-500,00")},
        {"an account in two rows",
         [&] {
             added = book.addRow(tulos, QStringLiteral("Uusi rivi"),
                                 {.parent = kulut, .order = 3, .accounts = Book::ids({vuokrat})});
         },
         [&] { book.database().Execute(QStringLiteral("DELETE FROM mr WHERE mrID = ?"), db::Params{added}); },
         QStringLiteral("Kulut"), QStringLiteral("-700,00")},
        {"accounts on a row that has sub-rows",
         [&] { added = book.addRow(tulos, QStringLiteral("Uusi rivi"), {.parent = rOstot, .order = 1}); },
         [&] { book.database().Execute(QStringLiteral("DELETE FROM mr WHERE mrID = ?"), db::Params{added}); },
         QStringLiteral("Kulut"), QStringLiteral("-200,00")},
        {"an account with entries in no row",
         [&] {
             book.database().Execute(QStringLiteral("UPDATE mr SET mrTilit = ' ' WHERE mrID = ?"),
                                     db::Params{rVuokrat});
         },
         [&] {
             book.database().Execute(QStringLiteral("UPDATE mr SET mrTilit = ? WHERE mrID = ?"),
                                     {Book::ids({vuokrat}), rVuokrat});
         },
         QStringLiteral("Kulut"), QStringLiteral("-300,00")},
    };
    for (const bool olderWindow : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(olderWindow ? "older window, " : "") + c.name);
            c.put();
            prompts.clearShown();
            const int printed = output->previews;
            if (olderWindow) {
                openOlder();
            } else {
                open();
            }
            clickNode(ma(tulos));
            run({.wide = true});
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
            ASSERT_EQ(output->previews, printed + 1);
            EXPECT_TRUE(linesWith(c.line).value(1).contains(c.figure)) << output->dump().toStdString();
            WindowRegistry::closeAll();
            QApplication::processEvents();
            c.undo();
        }
    }
}

// Both windows run the engine's computation: a balance sheet's formula row "shows the result of an
// income-statement model; only the first term of its mrKaava is read", its sign dropped; in an
// income statement "a term for another model's profit row ... adds nothing"; and "Nothing is
// reported by this Part itself".
TEST_F(StatementRun, BothWindowsShowTheProfitAFormulaRowsFirstTermNamesAndNoProfitTermsInAnIncomeStatement) {
    book.database().Execute(QStringLiteral("UPDATE mr SET mrKaava = ? WHERE mrID = ?"),
                            {QStringLiteral("--%1,+%2,").arg(tulos).arg(bKassa), bTulos});
    book.database().Execute(QStringLiteral("UPDATE mr SET mrKaava = ? WHERE mrID = ?"),
                            {QStringLiteral("+%1,+-%2,").arg(toiminta).arg(tulos), rTulos});
    // The statement window books the profit that the older window reads: 1000 + 50 - 300 - 200,
    // a year back 800 - 400.
    for (const bool olderWindow : {false, true}) {
        SCOPED_TRACE(olderWindow ? "older window" : "statement window");
        prompts.clearShown();
        if (olderWindow) {
            openOlder();
        } else {
            open();
        }
        clickNode(ma(tase));
        run({.wide = true});
        EXPECT_EQ(book.rows(QStringLiteral("SELECT taseAlkusaldo, taseMuutos, taseLoppusaldo, "
                                           "taseLoppusaldoEdellinen FROM tase WHERE taseteksti = "
                                           "'Tuloslaskelman tulos'")),
                  (std::vector<QStringList>{{"0", "550", "550", "400"}}));
        const QString printed = linesWith(QStringLiteral("Tuloslaskelman tulos")).value(0);
        EXPECT_TRUE(printed.contains(QStringLiteral("550,00")) && printed.contains(QStringLiteral("400,00")))
            << printed.toStdString();
        clickNode(ma(tulos));
        run({.wide = true});
        EXPECT_EQ(book.rows(QStringLiteral("SELECT tulaToteutunutKuluva, tulaToteutunutEdellinen FROM tula "
                                           "WHERE tulaTeksti = 'Tilikauden tulos'")),
                  (std::vector<QStringList>{{"550", "400"}}));
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(output->previews, olderWindow ? 4 : 2);
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
}

// The statement window's last run decides whether the period change tells a missing turnover row
// of the income statement that its balance sheet's formula row reads.
TEST_F(StatementRun, ThePeriodChangeTellsAMissingTurnoverRowUnlessTheLastRunWasABalanceSheet) {
    const QString notice = QStringLiteral(
        "Liikevaihtoriviä ei ole määritelty.\r\n\r\nSuhdelukuja liikevaihtoon ei voida laskea ilman "
        "liikevaihtorivin määrittelyä.");
    book.database().Execute(QStringLiteral("UPDATE mr SET mrIsLiikevaihto = False"));
    const auto changePeriod = [&] {
        WindowRegistry::closeAll();
        QApplication::processEvents();
        prompts.clearShown();
        frmKaudenVaihto w;
        w.show();
        auto* models = control<QComboBox>(&w, QStringLiteral("cmbTasemalli"));
        models->setCurrentIndex(models->findText(QStringLiteral("Tase")));
        click(&w, QStringLiteral("cTilikaudenvaihto"));
        EXPECT_EQ(prompts.texts().back(), QStringLiteral("Tilikauden vaihto tehty."))
            << prompts.texts().join(QLatin1Char('|')).toStdString();
        return prompts.texts().mid(0, prompts.texts().size() - 1);
    };
    // The window starts out telling it; an income statement tells it too.
    EXPECT_FALSE(Settings().SuppressTurnoverNotice);
    open();
    clickNode(ma(tulos));
    run({.wide = true});
    EXPECT_EQ(prompts.texts(), QStringList{notice});
    EXPECT_EQ(changePeriod(), QStringList{notice});
    // A balance sheet does not, and neither does the period change after it.
    prompts.clearShown();
    open();
    clickNode(ma(tase));
    run({.wide = true});
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_TRUE(Settings().SuppressTurnoverNotice);
    EXPECT_EQ(changePeriod(), QStringList{});
    EXPECT_EQ(Settings().PeriodStart, QDate(2014, 1, 1));
}

TEST_F(StatementRun, ClosingTheDateDialogGoesOnWithTheRangeAndOptionsOfThePreviousUseInBothWindows) {
    for (const bool olderWindow : {false, true}) {
        SCOPED_TRACE(olderWindow ? "older window" : "statement window");
        Settings().ReportStartDate = QDate(2012, 1, 1);
        Settings().ReportEndDate = QDate(2012, 6, 30);
        Settings().ReportWide = true;
        const int printed = output->previews;
        if (olderWindow) {
            openOlder();
        } else {
            open();
        }
        clickNode(mr(rMyynti));
        type(control<QLineEdit>(shown, QStringLiteral("tOtsake")), QStringLiteral("Myynnit"));
        answerDialogs([&] { click(shown, QStringLiteral("cTulosta")); },
                      {[](QDialog& d) {
                           type(control<QLineEdit>(&d, QStringLiteral("tAlkupvm")),
                                QStringLiteral("1.3.2012"));
                           control<QRadioButton>(&d, QStringLiteral("optSuppea"))->setChecked(true);
                           d.close();
                       },
                       [](QDialog& p) {
                           EXPECT_EQ(p.objectName(), QStringLiteral("frmTulostus"));
                           click(&p, QStringLiteral("cTulosta"));
                       }});
        EXPECT_FALSE(Settings().DatesCancelled);
        ASSERT_EQ(output->previews, printed + 1);
        EXPECT_TRUE(output->dump().contains(QStringLiteral("Ajalle : 1.1.2012 - 30.6.2012")))
            << output->dump().toStdString();
        EXPECT_TRUE(Settings().ReportWide);
        EXPECT_EQ(book.scalar(QStringLiteral("SELECT mrTeksti FROM mr WHERE mrID = ?"), {rMyynti}).toString(),
                  QStringLiteral("Myynnit"));
        book.database().Execute(QStringLiteral("UPDATE mr SET mrTeksti = 'Myynti' WHERE mrID = ?"),
                                db::Params{rMyynti});
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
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

TEST_F(StatementRun, ARangeOutsideThePeriodsOrBackwardsIsPrintedAndBookedAsGiven) {
    open();
    clickNode(ma(tulos));
    const struct {
        QString start;
        QString end;
        std::vector<QStringList>
            booked; // the dates of the automatic vouchers: the range's end, the day before it
    } cases[] = {
        {QStringLiteral("1.1.2030"), QStringLiteral("31.12.2030"), {{"2029-12-31"}, {"2030-12-31"}}},
        {QStringLiteral("31.12.2012"), QStringLiteral("1.1.2012"), {{"2012-01-01"}, {"2012-12-30"}}},
    };
    for (const auto& c : cases) {
        prompts.clearShown();
        const int printed = output->previews;
        answerDialogs([&] { click(window, QStringLiteral("cTulosta")); },
                      {[&](QDialog& d) {
                           // The dialog's own notice of a date outside the period is answered as it comes.
                           type(control<QLineEdit>(&d, QStringLiteral("tAlkupvm")), c.start);
                           type(control<QLineEdit>(&d, QStringLiteral("tLoppupvm")), c.end);
                           click(&d, QStringLiteral("cSeuraava"));
                       },
                       [](QDialog& p) { click(&p, QStringLiteral("cTulosta")); }});
        ASSERT_EQ(output->previews, printed + 1) << prompts.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(
            output->dump().contains(QStringLiteral("Ajalle : ") + c.start + QStringLiteral(" - ") + c.end))
            << output->dump().toStdString();
        EXPECT_FALSE(prompts.texts().join(QLatin1Char('|')).contains(QStringLiteral("kirjauksia")));
        EXPECT_EQ(book.rows(QStringLiteral("SELECT toPvm FROM to WHERE toAutomaatti = True ORDER BY toPvm")),
                  c.booked);
        EXPECT_TRUE(control<QWidget>(window, QStringLiteral("frameMalli"))->isVisible());
    }
}

// Cause: a range ending after the period end, typed and accepted with Enter, was refused its
// booking, so the profit line printed the vouchers of an earlier run beside this run's result.
TEST_F(StatementRun, ARangeEndingAfterThePeriodPrintsItsOwnResultOnTheProfitLine) {
    open();
    clickNode(ma(tulos));
    run({.wide = false, .start = QStringLiteral("1.1.2012"), .end = QStringLiteral("30.6.2012")});
    ASSERT_EQ(linesWith(QStringLiteral("Ylijäämä")).value(0), QStringLiteral("Ylijäämä | 700,00 | 400,00"));
    for (const qint32 model : {tulos, tase}) {
        SCOPED_TRACE(model == tulos ? "income statement" : "balance sheet");
        prompts.clearShown();
        clickNode(ma(model));
        answerDialogs([&] { click(window, QStringLiteral("cTulosta")); },
                      {[&](QDialog& d) {
                           control<QRadioButton>(&d, QStringLiteral("optSuppea"))->setChecked(true);
                           type(control<QLineEdit>(&d, QStringLiteral("tAlkupvm")),
                                QStringLiteral("1.1.2012"));
                           QLineEdit* end = control<QLineEdit>(&d, QStringLiteral("tLoppupvm"));
                           type(end, QStringLiteral("31.1.2013"));
                           QTest::keyClick(end, Qt::Key_Return);
                       },
                       [](QDialog& p) { click(&p, QStringLiteral("cTulosta")); }});
        EXPECT_EQ(prompts.texts(), QStringList{});
        if (model == tulos) {
            EXPECT_TRUE(output->dump().contains(QStringLiteral("Ajalle : 1.1.2012 - 31.1.2013")))
                << output->dump().toStdString();
            EXPECT_EQ(linesWith(QStringLiteral("Tilikauden tulos")).value(0),
                      QStringLiteral("Tilikauden tulos | 550,00 | 400,00"));
            EXPECT_EQ(linesWith(QStringLiteral("Ylijäämä")).value(0),
                      QStringLiteral("Ylijäämä | 550,00 | 400,00"));
        } else {
            EXPECT_TRUE(output->dump().contains(QStringLiteral("Kirjanpidon tase : 31.1.2013")))
                << output->dump().toStdString();
            for (const char* line : {"Tilikauden voitto", "Tuloslaskelman tulos"}) {
                EXPECT_TRUE(linesWith(QString::fromUtf8(line)).value(0).contains(QStringLiteral("550,00")))
                    << output->dump().toStdString();
            }
        }
        // This run's vouchers only: the range's end, and one year back.
        EXPECT_EQ(book.rows(QStringLiteral("SELECT DISTINCT toPvm FROM to WHERE toAutomaatti = True")),
                  (std::vector<QStringList>{{"2013-01-31"}}));
        EXPECT_EQ(book.rows(QStringLiteral("SELECT DISTINCT toEPvm FROM toE WHERE toEAutomaatti = True")),
                  (std::vector<QStringList>{{"2012-01-31"}}));
    }
}

// The balance-sheet run books "BookPeriodProfit(TulosMaID, start, end)" before "Balance-sheet
// start: ... This start is used from here on, for the build and for the formulas".
TEST_F(StatementRun, ABalanceSheetBooksTheTypedRangeAsTheIncomeStatementDoesAndIsHeadedFromThePeriodStart) {
    const QString automaticRows = QStringLiteral(
        "SELECT toPvm, vitlID, viTyyppi, viArvo FROM vi, to WHERE vitoID = toID AND viAutomaatti = True "
        "UNION ALL SELECT toEPvm, viEtlID, viETyyppi, viEArvo FROM viE, toE WHERE viEtoID = toEID AND "
        "viEAutomaatti = True ORDER BY 1, 2");
    const Options range{
        .wide = true, .start = QStringLiteral("1.3.2012"), .end = QStringLiteral("31.12.2012")};
    open();
    clickNode(ma(tulos));
    run(range);
    const std::vector<QStringList> incomeBooking = book.rows(automaticRows);
    // Two vouchers of two entries in each period: the range's, and the one before the range.
    ASSERT_EQ(incomeBooking.size(), 8u);
    clickNode(ma(tase));
    run(range);
    ASSERT_EQ(output->previews, 2) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(book.rows(automaticRows), incomeBooking);
    const QString dump = output->dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("0112-1212"))) << dump.toStdString();
    EXPECT_FALSE(dump.contains(QStringLiteral("0312"))) << dump.toStdString();
    EXPECT_TRUE(linesWith(QStringLiteral("Tilikauden voitto")).value(0).contains(QStringLiteral("550,00")))
        << dump.toStdString();
}

// ---- The older statement window ----

namespace {

// The lines of a statement that carry text, without their levels: what both windows must agree on.
const QString kTulaLines = QStringLiteral(
    "SELECT tulaTeksti, tulaMerkki, tulaIsGroupRow, tulaToteutunutKuluva, tulaToteutunutEdellinen, "
    "tulaToteutunutKuluvaAlusta, tulaToteutunutEdellinenAlusta, tulaMuutosAlusta, tulaProsLvastaKuluva, "
    "tulaProsLvastaKuluvaAlusta, tulaProsMuutos, tulaProsMuutosAlusta FROM tula WHERE tulaTeksti IS NOT NULL "
    "ORDER BY tulaID");
const QString kTaseLines = QStringLiteral(
    "SELECT taseteksti, taseMerkki, taseIsGroupRow, taseAlkusaldo, taseMuutos, taseLoppusaldo, "
    "taseLoppusaldoEdellinen, taseMuutosEdelliseen, taseMuutosProsEdelliseen, tasetlID, tasePrintGroup "
    "FROM tase WHERE taseteksti IS NOT NULL ORDER BY taseID");

// The printed lines that hold anything, blanks squeezed: the older layout's blank rows and
// deeper indentation print no text of their own.
QStringList printedLines(const QString& dump) {
    QStringList lines;
    for (const QString& line : dump.split(QLatin1Char('\n'))) {
        if (!line.simplified().isEmpty()) {
            lines << line.simplified();
        }
    }
    return lines;
}

} // namespace

TEST_F(StatementRun, TheOlderWindowComputesAndPrintsTheSameFiguresAsTheStatementWindow) {
    struct Case {
        const char* name;
        qint32 model;
        Options options;
    };
    const Case cases[] = {
        {"income statement, extensive", tulos, {.wide = true}},
        {"income statement per account, concise, part of the period",
         tulos,
         {.wide = false,
          .perAccount = true,
          .start = QStringLiteral("1.3.2012"),
          .end = QStringLiteral("30.9.2012")}},
        {"balance sheet, extensive", tase, {.wide = true}},
        {"balance sheet per account, concise", tase, {.wide = false, .perAccount = true}},
    };
    for (const Case& c : cases) {
        const QString& lines = c.model == tulos ? kTulaLines : kTaseLines;
        // The statement window first: it books the profit of the range, which the older window,
        // booking nothing, then reads as it is.
        open();
        clickNode(ma(c.model));
        run(c.options);
        const std::vector<QStringList> newerRows = book.rows(lines);
        const QStringList newerPrint = printedLines(output->dump());
        ASSERT_FALSE(newerRows.empty()) << c.name;

        openOlder();
        clickNode(ma(c.model));
        // "Vain ryhmät, joilla arvoja" leaves the older window's statements as they are.
        Options older = c.options;
        older.groupsOnly = true;
        run(older);
        EXPECT_EQ(book.rows(lines), newerRows) << c.name;
        EXPECT_EQ(printedLines(output->dump()), newerPrint) << c.name;
        EXPECT_TRUE(prompts.texts().isEmpty())
            << c.name << prompts.texts().join(QLatin1Char('|')).toStdString();
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
    EXPECT_EQ(output->previews, 8);
}

TEST_F(StatementRun, TheOlderWindowsStatementsByHandInTheirOwnLayout) {
    // The profit booked by the statement window's run, which the older window reads and leaves be.
    open();
    clickNode(ma(tulos));
    run({.wide = true});
    WindowRegistry::closeAll();
    QApplication::processEvents();
    const auto booked = book.rows(QStringLiteral("SELECT * FROM vi WHERE viAutomaatti = True ORDER BY viID"));
    ASSERT_EQ(booked.size(), 2u);
    openOlder();
    clickNode(ma(tulos));
    run({.wide = true});
    // Leaves below the top level one level deeper than their depth; the separators stay, the last
    // one too.
    const std::vector<QStringList> income =
        book.rows(QStringLiteral("SELECT tulaTyyppi, tulaTeksti, tulaToteutunutKuluva, "
                                 "tulaToteutunutEdellinen FROM tula ORDER BY tulaID"));
    const QString N = QStringLiteral("<null>");
    EXPECT_EQ(income, (std::vector<QStringList>{
                          {"0", "Varsinainen toiminta", N, N},
                          {"2", "Myynti", "1000", "800"},
                          {"2", "Muut tuotot", "50", "0"},
                          {"1", "Kulut", N, N},
                          {"3", "Ostot", "-300", "-400"},
                          {"3", "Vuokrat", "-200", "0"},
                          {"1", "Kulut", "-500", "-400"},
                          {N, N, N, N},
                          {"0", "Varsinainen toiminta", "550", "400"},
                          {N, N, N, N},
                          {"7", "Tilikauden tulos", "550", "400"},
                          {N, N, N, N},
                          {"0", "Ylijäämä", "550", "400"},
                          {N, N, N, N},
                      }));
    EXPECT_EQ(book.rows(QStringLiteral("SELECT * FROM vi WHERE viAutomaatti = True ORDER BY viID")), booked);

    clickNode(ma(tase));
    run({.wide = true});
    EXPECT_EQ(book.count(QStringLiteral("tula")), 0) << "every run starts with both work tables empty";
    const std::vector<QStringList> balance = book.rows(QStringLiteral(
        "SELECT taseTyyppi, taseteksti, taseAlkusaldo, taseMuutos, taseLoppusaldo, taseLoppusaldoEdellinen "
        "FROM tase ORDER BY taseID"));
    EXPECT_EQ(balance, (std::vector<QStringList>{
                           {"0", "Vastaavaa", N, N, N, N},
                           {"2", "Kassa", "500", "550", "1050", "700"},
                           {"2", "Saamiset", "0", "0", "0", "0"},
                           {"0", "Vastaavaa", "500", "550", "1050", "700"},
                           {N, N, N, N, N, N},
                           {"0", "Vastattavaa", N, N, N, N},
                           {"1", "Oma pääoma", N, N, N, N},
                           {"3", "Pääoma", "500", "0", "500", "300"},
                           {"3", "Tilikauden voitto", "0", "550", "550", "400"},
                           {"1", "Oma pääoma", "500", "550", "1050", "700"},
                           {N, N, N, N, N, N},
                           {"0", "Vastattavaa", "500", "550", "1050", "700"},
                           {N, N, N, N, N, N},
                           {"0", "Tuloslaskelman tulos", "0", "550", "550", "400"},
                           {"0", "Tasetarkistus", "0", "0", "0", "0"},
                       }));
    EXPECT_TRUE(output->dump().contains(QStringLiteral("Kirjanpidon tase : 31.12.2012")));
    EXPECT_EQ(MainReportControl().extraSetting(50), 1);
}

TEST_F(StatementRun, TheOlderRunLeavesTheAutomaticVouchersOfAnEarlierBookingAsTheyAre) {
    const qint32 stale = book.addVoucher(-2, QDate(2012, 12, 31));
    book.addEntry(stale, ylijaama, "K", "999", {.automatic = true});
    book.addEntry(stale, voittoTase, "K", "999", {.automatic = true});
    book.database().Execute(QStringLiteral("UPDATE to SET toAutomaatti = True WHERE toID = ?"),
                            db::Params{stale});
    const auto before = book.rows(
        QStringLiteral("SELECT viID, vitlID, viArvo FROM vi WHERE viAutomaatti = True ORDER BY viID"));
    openOlder();
    clickNode(ma(tulos));
    run({.wide = true});
    ASSERT_EQ(output->previews, 1);
    EXPECT_EQ(book.rows(QStringLiteral(
                  "SELECT viID, vitlID, viArvo FROM vi WHERE viAutomaatti = True ORDER BY viID")),
              before);
}

// Cause: an error during the older run left the model panel hidden and told nothing.
TEST_F(StatementRun, AFailingOlderRunRestoresTheWindowAndTellsTheError) {
    book.database().Execute(QStringLiteral("INSERT INTO tase (taseteksti) VALUES ('edellinen')"));
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(book.path.toUtf8().constData(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle,
                           "CREATE TRIGGER stop_tase BEFORE INSERT ON tase BEGIN SELECT RAISE(ABORT, "
                           "'levy täynnä'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    openOlder();
    clickNode(ma(tase));
    answerDialogs([&] { click(older, QStringLiteral("cTulosta")); },
                  {[](QDialog& d) { click(&d, QStringLiteral("cSeuraava")); }});
    EXPECT_EQ(output->previews, 0);
    ASSERT_FALSE(prompts.texts().isEmpty());
    EXPECT_TRUE(prompts.texts().last().contains(QStringLiteral("levy täynnä")))
        << prompts.texts().last().toStdString();
    EXPECT_TRUE(control<QWidget>(older, QStringLiteral("frameMalli"))->isVisible());
    EXPECT_FALSE(control<QWidget>(older, QStringLiteral("frameLasketaan"))->isVisible());
    EXPECT_EQ(control<QProgressBar>(older, QStringLiteral("pBar"))->value(), 0);
    for (const char* name : {"tvMalli", "cTulosta", "cTallenna"}) {
        EXPECT_TRUE(control<QWidget>(older, QString::fromLatin1(name))->isEnabled()) << name;
    }
    EXPECT_TRUE(older->menuBar()->isEnabled());
    // Emptied before the date dialog; the failed run's booking rolled back.
    EXPECT_EQ(book.count(QStringLiteral("tase")), 0);
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viAutomaatti = 1")), 0);
}

// Cause: the older window chose the printed start of a balance sheet by calendar year, so a range
// in the second calendar year of a period across New Year printed the previous period's start.
TEST_F(StatementRun, TheOlderBalanceSheetPrintsFromThePeriodStartAcrossNewYear) {
    SettingsState& s = Settings();
    s.PeriodStart = QDate(2012, 7, 1);
    s.PeriodEnd = QDate(2013, 6, 30);
    s.PrevPeriodStart = QDate(2011, 7, 1);
    s.PrevPeriodEnd = QDate(2012, 6, 30);
    openOlder();
    clickNode(ma(tase));
    run({.wide = true, .start = QStringLiteral("1.1.2013"), .end = QStringLiteral("30.6.2013")});
    ASSERT_EQ(output->previews, 1) << prompts.texts().join(QLatin1Char('|')).toStdString();
    const QString dump = output->dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("0712-0613"))) << dump.toStdString();
    EXPECT_FALSE(dump.contains(QStringLiteral("0711"))) << dump.toStdString();
}

TEST_F(StatementRun, TheOlderRunStoresTheEditAndEmptiesBothTablesEvenWhenTheDatesAreCancelled) {
    book.database().Execute(QStringLiteral("INSERT INTO tula (tulaTeksti) VALUES ('edellinen')"));
    book.database().Execute(QStringLiteral("INSERT INTO tase (taseteksti) VALUES ('edellinen')"));
    openOlder();
    clickNode(mr(rMyynti));
    type(control<QLineEdit>(older, QStringLiteral("tOtsake")), QStringLiteral("Myynnit"));
    answerDialogs([&] { control<QAction>(older, QStringLiteral("mTulosta"))->trigger(); }, {[](QDialog& d) {
                      EXPECT_EQ(d.objectName(), QStringLiteral("frmDates"));
                      click(&d, QStringLiteral("cPeru"));
                  }});
    EXPECT_EQ(output->previews, 0);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT mrTeksti FROM mr WHERE mrID = ?"), {rMyynti}).toString(),
              QStringLiteral("Myynnit"));
    EXPECT_EQ(book.count(QStringLiteral("tula")) + book.count(QStringLiteral("tase")), 0);
    EXPECT_TRUE(control<QWidget>(older, QStringLiteral("frameMalli"))->isVisible());
}

TEST_F(StatementRun, ACancelledOlderPrintKeepsTheStatementAndPutsTheWindowBack) {
    openOlder();
    clickNode(mr(rMyynti));
    run({.wide = true}, false);
    EXPECT_EQ(output->previews, 0);
    EXPECT_EQ(book.count(QStringLiteral("tula"), QStringLiteral("tulaTeksti = 'Myynti'")), 1)
        << "the statement of the row's model";
    EXPECT_TRUE(control<QWidget>(older, QStringLiteral("frameMalli"))->isVisible());
    EXPECT_FALSE(control<QWidget>(older, QStringLiteral("frameLasketaan"))->isVisible());
    EXPECT_EQ(control<QProgressBar>(older, QStringLiteral("pBar"))->value(), 0);
}

TEST_F(StatementRun, TheOlderRunBooksNothingAndTellsNoRefusal) {
    // A balance model with and without its link, and a book whose settings name no profit account
    // (where a booking would be refused): no box and no automatic voucher.
    const struct {
        const char* name;
        bool linked;
        qint32 profitAccount;
    } cases[] = {
        {"linked", true, voittoTase}, {"no link", false, voittoTase}, {"no profit account", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        book.database().Execute(QStringLiteral("UPDATE ma SET maTulosMaID = ? WHERE maID = ?"),
                                {c.linked ? tulos : 0, tase});
        Settings().ProfitAccountID = c.profitAccount;
        prompts.clearShown();
        const int printed = output->previews;
        openOlder();
        for (const qint32 model : {tulos, tase}) {
            clickNode(ma(model));
            run({.wide = true});
        }
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(output->previews, printed + 2);
        EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toAutomaatti = 1")) +
                      book.count(QStringLiteral("vi"), QStringLiteral("viAutomaatti = 1")),
                  0);
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
}

// Cause: a drop in the older window gave the moved row its new parent's side, which turned the
// sign of its amounts in the printed statement.
TEST_F(StatementRun, AnOlderWindowDropKeepsTheRowsFiguresInThePrintedStatement) {
    openOlder();
    clickNode(mr(bKassa));
    auto* tree = control<QTreeWidget>(older, QStringLiteral("tvMalli"));
    ASSERT_TRUE(older->tvMalli_OLEStartDrag());
    QTreeWidgetItem* target = findNode(mr(omaPaaoma));
    for (QTreeWidgetItem* p = target->parent(); p; p = p->parent()) {
        p->setExpanded(true);
    }
    tree->scrollToItem(target);
    older->tvMalli_OLEDragOver(tree->visualItemRect(target).center());
    older->tvMalli_OLEDragDrop();
    older->tvMalli_OLECompleteDrag();
    ASSERT_EQ(
        NzLong(book.scalar(QStringLiteral("SELECT mrBelongsToGroup FROM mr WHERE mrID = ?"), {bKassa}), 0),
        omaPaaoma);
    EXPECT_EQ(
        book.rows(QStringLiteral("SELECT mrSaldoPuoli, mrGroupOrder FROM mr WHERE mrID = %1").arg(bKassa)),
        (std::vector<QStringList>{{"D", "1"}}));
    clickNode(ma(tase));
    run({.wide = true});
    ASSERT_EQ(output->previews, 1) << prompts.texts().join(QLatin1Char('|')).toStdString();
    const QString kassa = linesWith(QStringLiteral("Kassa")).value(0);
    EXPECT_TRUE(kassa.contains(QStringLiteral("1 050,00"))) << output->dump().toStdString();
    EXPECT_FALSE(kassa.contains(QStringLiteral("-1 050,00"))) << kassa.toStdString();
}

// The listing reads the book as it stands: a pending edit is neither stored nor listed.
TEST_F(StatementRun, TheOlderWindowListsTheChartOfAccountsByModelAsTheBookHoldsIt) {
    // The listing takes a balance model of exactly two top-level rows.
    book.database().Execute(QStringLiteral("DELETE FROM mr WHERE mrID IN (?, ?)"), {bTulos, bErotus});
    openOlder();
    clickNode(mr(rMyynti));
    type(control<QLineEdit>(older, QStringLiteral("tOtsake")), QStringLiteral("Myynnit"));
    test::PrintChartOfAccounts(older);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT mrTeksti FROM mr WHERE mrID = ?"), {rMyynti}).toString(),
              QStringLiteral("Myynti"));
    EXPECT_EQ(control<QLineEdit>(older, QStringLiteral("tOtsake"))->text(), QStringLiteral("Myynnit"));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(output->previews, 1);
    const QString dump = output->dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("Tilikartta ajalle 1.1.2012 - 31.12.2012")))
        << dump.toStdString();
    // The balance model first, then the income model without its computed top-level row.
    qsizetype at = 0;
    for (const char* text : {"Vastaavaa", "1000 Kassa", "1500 Saamiset", "Vastattavaa", "Oma pääoma",
                             "2000 Oma pääoma", "2100 Tilikauden voitto", "Varsinainen toiminta", "Myynti",
                             "3000 Myynti", "4100 Vuokrat", "Ylijäämä", "9000 Tilikauden ylijäämä"}) {
        const qsizetype next = dump.indexOf(QString::fromUtf8(text), at);
        ASSERT_GE(next, 0) << text << "\n" << dump.toStdString();
        at = next + 1;
    }
    EXPECT_FALSE(dump.contains(QStringLiteral("Tilikauden tulos")));
    EXPECT_FALSE(dump.contains(QStringLiteral("Tasetarkistus")));
    EXPECT_FALSE(dump.contains(QStringLiteral("Myynnit")));
}

// The prints pick no rows: every row of the work table is printed, in the order of the table's key
// (the older window leaves it to the template).
TEST_F(StatementRun, BothWindowsPrintEveryRowOfTheWorkTableInItsOrder) {
    for (int i = 1; i <= 3; ++i) {
        book.addRow(tase, QStringLiteral("Lisärivi %1").arg(i),
                    {.parent = vastaavaa, .order = 10 + i, .side = QStringLiteral("D")});
    }
    for (const bool olderWindow : {false, true}) {
        SCOPED_TRACE(olderWindow ? "older window" : "statement window");
        const int printed = output->previews;
        if (olderWindow) {
            openOlder();
        } else {
            open();
        }
        clickNode(ma(tase));
        run({.wide = true});
        ASSERT_EQ(output->previews, printed + 1) << prompts.texts().join(QLatin1Char('|')).toStdString();
        const report::ReportControl& control = MainReportControl();
        EXPECT_EQ(control.selectionFormula(), QString());
        EXPECT_EQ(control.sortField(0), olderWindow ? QString() : QStringLiteral("+{tase.taseID}"));
        const QString dump = output->dump();
        qsizetype at = 0;
        for (const char* text :
             {"Vastaavaa", "Kassa", "Lisärivi 1", "Lisärivi 2", "Lisärivi 3", "Vastattavaa"}) {
            const qsizetype next = dump.indexOf(QString::fromUtf8(text), at);
            ASSERT_GE(next, 0) << text << "\n" << dump.toStdString();
            at = next + 1;
        }
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
}

// Regression: with no model shown the print button waited, but its menu item and F7 ran the print:
// the date dialog, notices blaming a model that was not there, a booking, and an empty statement
// printed as the book's. The menu item was left out of the button's enabling.
TEST_F(StatementRun, WithNoModelShownNeitherF7NorTheMenuItemPrintsAsksOrBooksAnything) {
    // A model printed first, so that the work tables and the automatic vouchers hold rows; the window
    // opened again shows no model, and a root clicked shows none either.
    open();
    clickNode(ma(tulos));
    run({});
    ASSERT_EQ(output->runs, 1);
    ASSERT_GT(book.count(QStringLiteral("tula")), 0);
    ASSERT_GT(book.count(QStringLiteral("to"), QStringLiteral("toAutomaatti = True")), 0);
    const QStringList tables{QStringLiteral("tula"), QStringLiteral("tase"), QStringLiteral("to"),
                             QStringLiteral("vi"),   QStringLiteral("toE"),  QStringLiteral("viE")};
    const auto printed = book.tableRows(tables);
    const QString dump = output->dump();
    WindowRegistry::closeAll();
    QApplication::processEvents();

    const auto nothingPrints = [&] {
        ASSERT_TRUE(window->curModel->IsEmpty());
        QAction* item = control<QAction>(window, QStringLiteral("mTulosta"));
        EXPECT_FALSE(control<QWidget>(window, QStringLiteral("cTulosta"))->isEnabled());
        EXPECT_FALSE(item->isEnabled());
        prompts.clearShown();
        // No dialog may open: one that did would fail the test.
        answerDialogs(
            [&] {
                auto* tree = control<QTreeWidget>(window, QStringLiteral("tvMalli"));
                tree->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(tree, Qt::Key_F7);
                item->trigger();
            },
            {});
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(output->runs, 1);
        EXPECT_EQ(output->dump(), dump);
        EXPECT_EQ(book.tableRows(tables), printed);
    };
    struct Case {
        const char* what;
        std::function<void()> reach;
    } cases[] = {
        {"the window just opened", [] {}},
        {"the root Tuloslaskelma clicked", [&] { clickItem(window->IncomeRoot()); }},
        {"the root Tase clicked", [&] { clickItem(window->BalanceRoot()); }},
    };
    open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.reach();
        nothingPrints();
    }

    // A model clicked, F7 prints its statement as the button does.
    clickNode(ma(tulos));
    EXPECT_TRUE(control<QAction>(window, QStringLiteral("mTulosta"))->isEnabled());
    answerDialogs(
        [&] {
            auto* tree = control<QTreeWidget>(window, QStringLiteral("tvMalli"));
            tree->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(tree, Qt::Key_F7);
        },
        {[](QDialog& d) {
             EXPECT_EQ(d.objectName(), QStringLiteral("frmDates"));
             click(&d, QStringLiteral("cSeuraava"));
         },
         [](QDialog& p) {
             EXPECT_EQ(p.objectName(), QStringLiteral("frmTulostus"));
             click(&p, QStringLiteral("cTulosta"));
         }});
    EXPECT_EQ(output->runs, 2);
    EXPECT_EQ(output->dump(), dump);
    EXPECT_EQ(book.count(QStringLiteral("tula")), int(printed[0].size()));
}

// Cause: "Tulosta tiedostoon (PDF)" chosen with "Vaihda tulostin" reached the report control as a
// printer without a name, so printing on "Tulostin" failed with "tulostinta ei ole valittu eikä
// oletustulostinta ole" and wrote nothing.
TEST_F(StatementRun, TheBalanceSheetPrintsIntoTheFileChosenAsPrinterForTheRestOfTheSession) {
    MainReportControl().setOutput(std::make_shared<report::QtReportOutput>(nullptr));
    const QString path = QString::fromStdString((test::tempRoot() / "tase.pdf").string());
    PrinterChoice file;
    file.outputFile = path;
    prompts.answerPrinter(file);
    open();
    clickNode(ma(tase));
    const auto print = [&](bool changePrinter) {
        answerDialogs([&] { click(shown, QStringLiteral("cTulosta")); },
                      {[&](QDialog& d) { click(&d, QStringLiteral("cSeuraava")); },
                       [&](QDialog& p) {
                           EXPECT_EQ(p.objectName(), QStringLiteral("frmTulostus"));
                           if (changePrinter) {
                               click(&p, QStringLiteral("cTulostin"));
                           }
                           control<QComboBox>(&p, QStringLiteral("cmbTulostusLaite"))->setCurrentIndex(1);
                           click(&p, QStringLiteral("cTulosta"));
                       }});
    };
    const auto pdfText = [&] {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(60000));
        return QString::fromUtf8(pdftotext.readAllStandardOutput()).replace(QChar(0x00A0), QLatin1Char(' '));
    };

    print(true);
    EXPECT_TRUE(prompts.messages(MessageIcon::None).isEmpty())
        << prompts.texts().join(QLatin1Char('|')).toStdString();
    QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Kirjanpidon tase : 31.12.2012"))) << text.toStdString();
    QString cash;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("Kassa"))) {
            cash = line;
        }
    }
    EXPECT_TRUE(cash.contains(QStringLiteral("1 050,00"))) << text.toStdString();

    // The next print goes into the same file without the printer being chosen again.
    ASSERT_TRUE(QFile::remove(path));
    print(false);
    EXPECT_TRUE(pdfText().contains(QStringLiteral("Kirjanpidon tase : 31.12.2012")));
    EXPECT_EQ(prompts.shown().size(), 1);
}
