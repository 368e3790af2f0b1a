// The print-options and report-date dialogs on the offscreen platform, driven by their control
// names inside their real modal showing; answers come from the scripted prompts and results are
// read from the program-wide variables.
#include "mainwindow/frmMain.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/report/report_control.h"
#include "platform/shell/system.h"
#include "qt_printing.h"
#include "shell/report_access.h"
#include "shell/reportdialogs/frmDates.h"
#include "shell/reportdialogs/frmTulostus.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"
#include "window_driving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace kontava;

namespace {

// The question frmTulostus asks when the copies text cannot be taken for the printer; the tests
// compare it with the recorded prompt texts.
const QString kCopiesQuestion =
    QStringLiteral("Antamasi kopiomäärä on virheellinen. Haluatko tulostaa yhden kopion?");

// Runs show(), a dialog's modal showing, and drive() on the dialog once its modal loop runs. A dialog that
// drive() leaves open fails the test and is cancelled, so no test blocks.
void whileShown(void (*show)(QWidget*), const std::function<void(QDialog&)>& drive) {
    // The dialog is shown without a parent. Activating it and waiting until it is active makes the
    // key clicks and focus checks in drive() land on it.
    test::whileModal([show] { show(nullptr); },
                     [&](QDialog& dialog) {
                         dialog.activateWindow();
                         EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
                         drive(dialog);
                     });
}

// A missing control stops the run with the control's and dialog's names, so no caller ever works
// on a null widget.
template <class W> W& control(QWidget& dialog, const char* name) {
    auto* widget = dialog.findChild<W*>(QLatin1String(name));
    if (!widget) {
        qFatal("control %s missing from %s", name, qPrintable(dialog.objectName()));
    }
    return *widget;
}

// Leaves a field for the next control as the Tab key does, and lets the dialog react.
void leaveByTab(QLineEdit& field, const QString& text) {
    // Focus goes in first and its events are processed, so the Tab below is a real leave of the
    // field. The second processEvents lets the dialog's leave handling (notice, beep, focus
    // return) run before the caller checks.
    field.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    field.setText(text);
    QTest::keyClick(&field, Qt::Key_Tab);
    QApplication::processEvents();
}

class ReportDialogs : public ::testing::Test {
protected:
    // The period is 2012 and the report range equals it, so an untouched date field reads 1.1.2012
    // or 31.12.2012. Sound is on so an invalid date's beep is counted, and AppTitle gives the
    // "Kontava - " at the start of the window titles checked below.
    void SetUp() override {
        ResetSettings();
        auto& s = Settings();
        s.AppTitle = QStringLiteral("Kontava");
        s.IniFileName = QStringLiteral("ovkontava.ini");
        s.PeriodStart = QDate(2012, 1, 1);
        s.PeriodEnd = QDate(2012, 12, 31);
        s.ReportStartDate = s.PeriodStart;
        s.ReportEndDate = s.PeriodEnd;
        s.SoundEnabled = true;
        s.PrintCopies = 1;
    }
    void TearDown() override { ResetSettings(); }

    // Only information messages; the copies question is read separately through prompts_.texts().
    QStringList infos() const { return prompts_.messages(MessageIcon::Information); }

    // Both live for the whole test, so every prompt, answer and beep produced while a dialog is
    // shown is recorded here.
    ScriptedPrompts prompts_;
    RecordingSystemServices system_;
};

// ---- frmTulostus ----------------------------------------------------------------------------

TEST_F(ReportDialogs, PrintOptionsOpenOnTheWindowWithTheLastNumberOfCopies) {
    // PrintCancelled starts false, so its being true afterwards shows that Peruuta set it.
    Settings().PrintCopies = 3;
    Settings().PrintCancelled = false;
    whileShown(frmTulostus::ShowModal, [](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmTulostus"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Kontava - Tulostusasetukset"));
        EXPECT_EQ(control<QLabel>(d, "Label1").text(), QStringLiteral("Tulosta:"));
        EXPECT_EQ(control<QLabel>(d, "Label2").text(), QStringLiteral("Kopioita:"));
        auto& device = control<QComboBox>(d, "cmbTulostusLaite");
        ASSERT_EQ(device.count(), 2);
        EXPECT_EQ(device.itemText(0), QStringLiteral("Ikkuna"));
        EXPECT_EQ(device.itemText(1), QStringLiteral("Tulostin"));
        EXPECT_EQ(device.currentIndex(), 0);
        EXPECT_EQ(control<QLineEdit>(d, "tKopioita").text(), QStringLiteral("3"));
        EXPECT_EQ(control<QPushButton>(d, "cTulostin").text(), QStringLiteral("&Vaihda tulostin"));
        EXPECT_TRUE(control<QPushButton>(d, "cTulosta").isDefault());
        EXPECT_EQ(control<QPushButton>(d, "cPeruTulostus").text(), QStringLiteral("Peruuta"));
        // The pixel size is the twips size divided by 15: 5670 / 15 = 378 and 2085 / 15 = 139.
        EXPECT_EQ(d.size(), QSize(378, 139)); // 5670 x 2085 twips
        control<QPushButton>(d, "cPeruTulostus").click();
    });
    // Cancelling keeps the 3 copies the dialog opened with.
    EXPECT_TRUE(Settings().PrintCancelled);
    EXPECT_EQ(Settings().PrintCopies, 3);
}

TEST_F(ReportDialogs, PrintOptionsHandTheDestinationAndTheCopiesOn) {
    struct Case {
        int destination;
        const char* copies;
        bool asked; // the copies question, answered Yes
        int16_t expected;
    };
    // Copies round half to even: "2,5" gives 2, "3,5" gives 4. Text that is no number asks the
    // question only when the printer is chosen; with the window as destination it silently becomes
    // 1.
    const Case cases[] = {
        {1, "3", false, 3},
        {0, "3", false, 3},
        {1, "2,5", false, 2},
        {1, "3,5", false, 4},
        {1, "abc", true, 1},
        {0, "abc", false, 1},
        {1, "", true, 1},
        // "When the text of tKopioita reads as a number: PrintCopies := that number rounded to a
        // whole 16-bit number (any number is taken, also 0 or a negative one)".
        {1, "0", false, 0},
        {1, "-1", false, -1},
        {1, "-0,4", false, 0},
        {1, "-32768", false, -32768},
        {0, "0", false, 0},
        {0, "-3", false, -3},
        // A number beyond 16 bits is refused like a text that is no number.
        {1, "70000", true, 1},
        {1, "-32769", true, 1},
        {0, "70000", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.copies) + (c.destination ? " Tulostin" : " Ikkuna"));
        // Every field the dialog writes starts on a different value: 7 copies, the other
        // destination (1 - 0 = 1, 1 - 1 = 0) and cancelled, so each expectation shows the dialog's
        // own write.
        Settings().PrintCopies = 7;
        Settings().PrintDestination = static_cast<int16_t>(1 - c.destination);
        Settings().PrintCancelled = true;
        // Cleared so the texts check sees only this case's prompts; a Yes is queued only where the
        // question is expected.
        prompts_.clearShown();
        if (c.asked) {
            prompts_.answerYes();
        }
        whileShown(frmTulostus::ShowModal, [&c](QDialog& d) {
            control<QComboBox>(d, "cmbTulostusLaite").setCurrentIndex(c.destination);
            control<QLineEdit>(d, "tKopioita").setText(QString::fromUtf8(c.copies));
            control<QPushButton>(d, "cTulosta").click();
        });
        EXPECT_EQ(Settings().PrintDestination, c.destination);
        EXPECT_EQ(Settings().PrintCopies, c.expected);
        EXPECT_FALSE(Settings().PrintCancelled);
        EXPECT_EQ(prompts_.texts(), c.asked ? QStringList{kCopiesQuestion} : QStringList{});
    }
}

// Answering No keeps the dialog open with the focus on the copies and writes nothing. The second
// click with "2" needs no question, so only one is recorded and the printer and 2 copies go on.
TEST_F(ReportDialogs, InvalidCopiesForThePrinterAnsweredNoKeepTheDialogOpenOnTheCopies) {
    Settings().PrintCopies = 7;
    prompts_.answerNo();
    whileShown(frmTulostus::ShowModal, [](QDialog& d) {
        control<QComboBox>(d, "cmbTulostusLaite").setCurrentIndex(1);
        auto& copies = control<QLineEdit>(d, "tKopioita");
        copies.setText(QStringLiteral("abc"));
        control<QPushButton>(d, "cTulosta").click();
        // Lets the focus move back to the copies field before it is checked.
        QApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(copies.hasFocus());
        EXPECT_FALSE(Settings().PrintCancelled);
        EXPECT_EQ(Settings().PrintCopies, 7);
        copies.setText(QStringLiteral("2"));
        control<QPushButton>(d, "cTulosta").click();
    });
    EXPECT_EQ(prompts_.texts(), QStringList{kCopiesQuestion});
    EXPECT_EQ(Settings().PrintCopies, 2);
    EXPECT_EQ(Settings().PrintDestination, 1);
    EXPECT_FALSE(Settings().PrintCancelled);
}

// Enter in the copies field triggers the default button cTulosta; Esc, Peruuta and the close box
// all cancel.
TEST_F(ReportDialogs, PrintOptionsAcceptOnEnterAndCancelOnEscPeruutaAndTheCloseBox) {
    const struct {
        const char* how;
        std::function<void(QDialog&)> close;
        bool cancelled;
    } cases[] = {
        {"Enter", [](QDialog& d) { QTest::keyClick(&control<QLineEdit>(d, "tKopioita"), Qt::Key_Return); },
         false},
        {"Esc", [](QDialog& d) { QTest::keyClick(&control<QLineEdit>(d, "tKopioita"), Qt::Key_Escape); },
         true},
        {"Peruuta", [](QDialog& d) { control<QPushButton>(d, "cPeruTulostus").click(); }, true},
        {"close box", [](QDialog& d) { d.close(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Starting from the opposite value shows that the closing path itself set PrintCancelled.
        Settings().PrintCancelled = !c.cancelled;
        whileShown(frmTulostus::ShowModal, [&c](QDialog& d) {
            // The focus is placed in the copies field so the key clicks reach the dialog through
            // it.
            control<QLineEdit>(d, "tKopioita").setFocus(Qt::OtherFocusReason);
            c.close(d);
        });
        EXPECT_EQ(Settings().PrintCancelled, c.cancelled);
    }
}

// The first showing accepts 3 copies for the window; the second proposes "3" again and opens on
// the window.
TEST_F(ReportDialogs, PrintOptionsProposeTheCopiesOfTheLastPrint) {
    whileShown(frmTulostus::ShowModal, [](QDialog& d) {
        control<QLineEdit>(d, "tKopioita").setText(QStringLiteral("3"));
        control<QPushButton>(d, "cTulosta").click();
    });
    whileShown(frmTulostus::ShowModal, [](QDialog& d) {
        EXPECT_EQ(control<QLineEdit>(d, "tKopioita").text(), QStringLiteral("3"));
        EXPECT_EQ(control<QComboBox>(d, "cmbTulostusLaite").currentIndex(), 0);
        control<QPushButton>(d, "cPeruTulostus").click();
    });
}

// Cause: the dialog cancelled itself whenever DatesCancelled was still True from an earlier
// cancelled date dialog, so reports without a date dialog stopped printing without a word.
TEST_F(ReportDialogs, StaleDatesCancelledNoLongerStopsThePrintOptions) {
    // A DatesCancelled left true by an earlier date dialog must not make the print options cancel
    // themselves.
    Settings().DatesCancelled = true;
    whileShown(frmTulostus::ShowModal, [](QDialog& d) { control<QPushButton>(d, "cTulosta").click(); });
    EXPECT_FALSE(Settings().PrintCancelled);
}

TEST_F(ReportDialogs, AReportRoadWithoutADateDialogPrintsAfterAnEarlierCancelledOne) {
    // Cancelling frmDates2 through Peru leaves DatesCancelled true, as a cancelled date dialog
    // does.
    StartReportRoad();
    whileShown(frmDates2::ShowModal, [](QDialog& d) { control<QPushButton>(d, "cPeru").click(); });
    ASSERT_TRUE(Settings().DatesCancelled);

    // The account list: no date dialog, straight to the print options.
    StartReportRoad();
    EXPECT_FALSE(Settings().DatesCancelled);
    whileShown(frmTulostus::ShowModal, [](QDialog& d) { control<QPushButton>(d, "cTulosta").click(); });
    EXPECT_FALSE(Settings().PrintCancelled);
}

TEST_F(ReportDialogs, ChangingThePrinterSetsTheReportControlsPrinterAndCancelKeepsIt) {
    // The destination is set to the preview window first, so the last check shows that changing
    // the printer leaves it alone.
    auto& report = MainReportControl();
    report.setDestination(report::ReportControl::PreviewWindow);
    Settings().PrintCopies = 2;
    // The first printer dialog is answered with the printer Toimisto and its driver; the second is
    // cancelled.
    prompts_.answerPrinter(
        {QStringLiteral("Toimisto"), QStringLiteral("HP LaserJet 4"), QString(), QString()});
    prompts_.cancel(PromptKind::Printer);
    whileShown(frmTulostus::ShowModal, [&report](QDialog& d) {
        auto& change = control<QPushButton>(d, "cTulostin");
        change.click();
        EXPECT_EQ(report.printer().name, QStringLiteral("Toimisto"));
        EXPECT_EQ(report.printer().driver, QStringLiteral("HP LaserJet 4"));
        // The cancelled second dialog leaves the printer chosen in the first.
        change.click();
        EXPECT_EQ(report.printer().name, QStringLiteral("Toimisto"));
        EXPECT_EQ(report.printer().driver, QStringLiteral("HP LaserJet 4"));
        // The destination and the copies are the dialog's own.
        EXPECT_EQ(control<QComboBox>(d, "cmbTulostusLaite").currentIndex(), 0);
        EXPECT_EQ(control<QLineEdit>(d, "tKopioita").text(), QStringLiteral("2"));
        control<QPushButton>(d, "cPeruTulostus").click();
    });
    // Exactly two printer dialogs were shown, one per click.
    ASSERT_EQ(prompts_.shown().size(), 2);
    // The second dialog opens on the printer chosen in the first.
    EXPECT_EQ(prompts_.shown().at(1).text, QStringLiteral("Toimisto"));
    EXPECT_EQ(report.destination(), report::ReportControl::PreviewWindow);
}

// ResetReportFormulas empties the formula, the sort field and the selection formula. It also
// points the data file at index 18 at DatabasePath.
TEST_F(ReportDialogs, TheMainWindowClearsItsReportControlForTheNextReport) {
    Settings().DatabasePath = QStringLiteral("/kirjat/yhdistys.mdb");
    frmMain main;
    auto& report = main.CrystalReport1();
    report.setFormula(0, ReportFormula(QStringLiteral("Otsake"), QStringLiteral("Päiväkirja")));
    report.setSortField(0, QStringLiteral("+{to.toNumero}"));
    report.setSelectionFormula(QStringLiteral("{to.toNumero} >= 0"));
    main.ResetReportFormulas();
    EXPECT_TRUE(report.formula(0).isEmpty());
    EXPECT_TRUE(report.sortField(0).isEmpty());
    EXPECT_TRUE(report.selectionFormula().isEmpty());
    EXPECT_EQ(report.dataFile(18), QStringLiteral("/kirjat/yhdistys.mdb"));
}

// ---- frmDates, frmDates2, frmDates3 ---------------------------------------------------------

struct DateDialog {
    // cancelledWhileOpen is what DatesCancelled reads while the dialog is showing; size is the
    // expected pixel size.
    const char* name;
    void (*show)(QWidget*);
    bool cancelledWhileOpen;
    QSize size;
};

// Pixel sizes are twips divided by 15: 4515 / 15 = 301, 3615 / 15 = 241, 4365 / 15 = 291.
const DateDialog kDateDialogs[] = {
    {"frmDates", frmDates::ShowModal, false, {301, 293}},  // 4515 x 4395 twips
    {"frmDates2", frmDates2::ShowModal, true, {241, 151}}, // 3615 x 2265
    {"frmDates3", frmDates3::ShowModal, true, {291, 183}}, // 4365 x 2745
};

TEST_F(ReportDialogs, DateDialogsOpenWithTheLastRangeAndTheirOwnDesign) {
    auto& s = Settings();
    s.ReportStartDate = QDate(2012, 3, 1);
    s.ReportEndDate = QDate(2012, 6, 30);
    // Options chosen last time do not come back.
    s.ReportWide = false;
    s.ReportGroupsOnly = false;
    s.ReportPerAccount = true;
    s.ReportUsedAccountsOnly = true;
    for (const DateDialog& dialog : kDateDialogs) {
        SCOPED_TRACE(dialog.name);
        // DatesCancelled starts on the opposite of the expected value, so the check inside shows
        // the dialog set it when opening.
        s.DatesCancelled = !dialog.cancelledWhileOpen;
        whileShown(dialog.show, [&dialog](QDialog& d) {
            EXPECT_EQ(d.objectName(), QLatin1String(dialog.name));
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Kontava - Päivämäärät"));
            EXPECT_EQ(d.size(), dialog.size);
            EXPECT_EQ(Settings().DatesCancelled, dialog.cancelledWhileOpen);
            EXPECT_EQ(control<QLabel>(d, "Label1").text(), QStringLiteral("Alkupäivä:"));
            EXPECT_EQ(control<QLabel>(d, "Label2").text(), QStringLiteral("Loppupäivä:"));
            // Dates show as day.month.year without leading zeros.
            EXPECT_EQ(control<QLineEdit>(d, "tAlkupvm").text(), QStringLiteral("1.3.2012"));
            EXPECT_EQ(control<QLineEdit>(d, "tLoppupvm").text(), QStringLiteral("30.6.2012"));
            EXPECT_EQ(control<QPushButton>(d, "cSeuraava").text(), QStringLiteral("Seuraava -->"));
            EXPECT_TRUE(control<QPushButton>(d, "cSeuraava").isDefault());
            EXPECT_EQ(control<QPushButton>(d, "cPeru").text(), QStringLiteral("Peru"));
            const QString name = d.objectName();
            if (name == QLatin1String("frmDates")) {
                EXPECT_TRUE(control<QRadioButton>(d, "optLaaja").isChecked());
                EXPECT_FALSE(control<QRadioButton>(d, "optSuppea").isChecked());
                EXPECT_EQ(control<QRadioButton>(d, "optSuppea").text(), QStringLiteral("Suppea"));
                auto& groups = control<QCheckBox>(d, "chkVainRyhmat");
                EXPECT_EQ(groups.text(), QStringLiteral("Vain ryhmät, joilla arvoja"));
                EXPECT_TRUE(groups.isChecked());
                auto& perAccount = control<QCheckBox>(d, "chkTiliErottelu");
                EXPECT_EQ(perAccount.text(), QStringLiteral("Erottele tileittäin"));
                EXPECT_FALSE(perAccount.isChecked());
                auto& used = control<QCheckBox>(d, "chkVainTap");
                EXPECT_EQ(used.text(), QStringLiteral("Vain tilit, joille vientejä"));
                EXPECT_FALSE(used.isChecked());
                // chkVainTap stays disabled while chkTiliErottelu is unchecked.
                EXPECT_FALSE(used.isEnabled());
            } else if (name == QLatin1String("frmDates3")) {
                auto& used = control<QCheckBox>(d, "chkVainTap");
                EXPECT_EQ(used.text(), QStringLiteral("Vain tilit, joissa vientejä"));
                EXPECT_FALSE(used.isChecked());
                EXPECT_TRUE(used.isEnabled());
            } else {
                // frmDates2 has no check boxes at all.
                EXPECT_EQ(d.findChild<QCheckBox*>(), nullptr);
            }
            control<QPushButton>(d, "cPeru").click();
        });
    }
}

TEST_F(ReportDialogs, AcceptHandsTheRangeAndTheOptionsOn) {
    auto& s = Settings();
    for (const DateDialog& dialog : kDateDialogs) {
        SCOPED_TRACE(dialog.name);
        // Set true so that accepting has to clear it.
        s.DatesCancelled = true;
        // Marks that show which options a dialog leaves alone.
        s.ReportWide = true;
        s.ReportGroupsOnly = true;
        s.ReportPerAccount = false;
        s.ReportUsedAccountsOnly = false;
        whileShown(dialog.show, [](QDialog& d) {
            control<QLineEdit>(d, "tAlkupvm").setText(QStringLiteral("1.4.2012"));
            control<QLineEdit>(d, "tLoppupvm").setText(QStringLiteral("31.8.2012"));
            if (d.objectName() == QLatin1String("frmDates")) {
                control<QRadioButton>(d, "optSuppea").click();
                control<QCheckBox>(d, "chkVainRyhmat").click();
                // chkTiliErottelu is clicked before chkVainTap because the latter is disabled
                // until per-account itemising is on.
                control<QCheckBox>(d, "chkTiliErottelu").click();
                control<QCheckBox>(d, "chkVainTap").click();
            } else if (d.objectName() == QLatin1String("frmDates3")) {
                control<QCheckBox>(d, "chkVainTap").click();
            }
            control<QPushButton>(d, "cSeuraava").click();
        });
        const QString name = QLatin1String(dialog.name);
        EXPECT_FALSE(s.DatesCancelled);
        EXPECT_EQ(s.ReportStartDate, QDate(2012, 4, 1));
        EXPECT_EQ(s.ReportEndDate, QDate(2012, 8, 31));
        // frmDates writes all four options: narrow, not groups only, per account, used accounts
        // only. frmDates3 writes only UsedAccountsOnly, and frmDates2 writes none, so its false
        // mark remains.
        EXPECT_EQ(s.ReportWide, name != QLatin1String("frmDates"));
        EXPECT_EQ(s.ReportGroupsOnly, name != QLatin1String("frmDates"));
        EXPECT_EQ(s.ReportPerAccount, name == QLatin1String("frmDates"));
        EXPECT_EQ(s.ReportUsedAccountsOnly, name != QLatin1String("frmDates2"));
    }
}

TEST_F(ReportDialogs, PeruAndEscCancelEveryDateDialogTheCloseBoxAllButFrmDatesAndTheRangeStays) {
    const struct {
        const char* how;
        std::function<void(QDialog&)> close;
    } ways[] = {
        {"Peru", [](QDialog& d) { control<QPushButton>(d, "cPeru").click(); }},
        {"Esc", [](QDialog& d) { QTest::keyClick(&control<QLineEdit>(d, "tAlkupvm"), Qt::Key_Escape); }},
        {"close box", [](QDialog& d) { d.close(); }},
    };
    auto& s = Settings();
    for (const DateDialog& dialog : kDateDialogs) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(dialog.name) + " " + way.how);
            // Reset each time, so a true afterwards was set by this close.
            s.DatesCancelled = false;
            whileShown(dialog.show, [&way](QDialog& d) {
                control<QLineEdit>(d, "tAlkupvm").setText(QStringLiteral("1.4.2012"));
                way.close(d);
            });
            // Only frmDates' close box goes on; every other way cancels. In every case the start
            // date typed but never accepted is not handed on and stays 1.1.2012.
            const bool goesOn =
                dialog.name == QLatin1String("frmDates") && way.how == std::string("close box");
            EXPECT_EQ(s.DatesCancelled, !goesOn);
            EXPECT_EQ(s.ReportStartDate, QDate(2012, 1, 1));
        }
    }
    // No close path shows a prompt, since the typed date was never left by Tab.
    EXPECT_TRUE(prompts_.texts().isEmpty());
}

// The close box goes on with the settings as they stood, not with the typed date or the unchecked
// box.
TEST_F(ReportDialogs, TheCloseBoxOfFrmDatesGoesOnWithTheRangeAndOptionsOfThePreviousUse) {
    auto& s = Settings();
    s.DatesCancelled = true;
    s.ReportWide = false;
    s.ReportGroupsOnly = false;
    s.ReportPerAccount = true;
    whileShown(frmDates::ShowModal, [](QDialog& d) {
        control<QLineEdit>(d, "tAlkupvm").setText(QStringLiteral("1.4.2012"));
        control<QCheckBox>(d, "chkTiliErottelu").setChecked(false);
        d.close();
    });
    EXPECT_FALSE(s.DatesCancelled);
    EXPECT_EQ(s.ReportStartDate, QDate(2012, 1, 1));
    EXPECT_FALSE(s.ReportWide);
    EXPECT_FALSE(s.ReportGroupsOnly);
    EXPECT_TRUE(s.ReportPerAccount);
}

// setText does not leave either field, so Enter accepts both dates exactly as typed.
TEST_F(ReportDialogs, EnterAcceptsTheDatesAsTyped) {
    whileShown(frmDates2::ShowModal, [](QDialog& d) {
        control<QLineEdit>(d, "tAlkupvm").setText(QStringLiteral("15.3.2012"));
        auto& end = control<QLineEdit>(d, "tLoppupvm");
        end.setFocus(Qt::OtherFocusReason);
        end.setText(QStringLiteral("20.3.2012"));
        QTest::keyClick(&end, Qt::Key_Return);
    });
    EXPECT_FALSE(Settings().DatesCancelled);
    EXPECT_EQ(Settings().ReportStartDate, QDate(2012, 3, 15));
    EXPECT_EQ(Settings().ReportEndDate, QDate(2012, 3, 20));
}

TEST_F(ReportDialogs, LeavingADateFieldMovesChecksAndExplains) {
    const QString period = QStringLiteral("1.1.2012-31.12.2012");
    struct Case {
        const char* dialog;
        const char* field;
        const char* typed;
        const char* shows; // the field's text afterwards
        QString message;   // the notice, or empty
        bool beeps;
        bool focusBack; // the focus returns to the field
        QDate accepted; // what "Seuraava -->" then hands on for this field
    };
    // Examples from the table: 15.3.2013 is moved silently to 15.3.2012. 15.3.2014 cannot be
    // brought in by one year, so it stays as typed, gets the period notice with the focus back,
    // and is still handed on. Text that is no date beeps, shows the format notice without taking
    // the focus back, and accepting keeps the previous date.
    const Case cases[] = {
        {"frmDates", "tAlkupvm", "15.3.2013", "15.3.2012", {}, false, false, {2012, 3, 15}},
        {"frmDates",
         "tAlkupvm",
         "15.3.2014",
         "15.3.2014",
         QStringLiteral("Alkupäivämäärä ei kuulu tilikauteen: ") + period,
         false,
         true,
         {2014, 3, 15}},
        {"frmDates",
         "tLoppupvm",
         "15.6.2010",
         "15.6.2010",
         QStringLiteral("Loppupäivämäärä ei kuulu tilikauteen: ") + period,
         false,
         true,
         {2010, 6, 15}},
        {"frmDates",
         "tAlkupvm",
         "abc",
         "abc",
         QStringLiteral("Anna alkupäivämäärä päivämäärämuodossa!"),
         true,
         false,
         {2012, 1, 1}},
        {"frmDates2",
         "tLoppupvm",
         "31.2.",
         "31.2.",
         QStringLiteral("Anna loppupäivämäärä päivämäärämuodossa!"),
         true,
         false,
         {2012, 12, 31}},
        {"frmDates3",
         "tAlkupvm",
         "",
         "",
         QStringLiteral("Anna alkupäivämäärä päivämäärämuodossa!"),
         true,
         false,
         {2012, 1, 1}},
        // The journal's and ledger's dialogs count as cancelled while open, which keeps the
        // period notice quiet; the focus still comes back.
        {"frmDates2", "tAlkupvm", "15.3.2014", "15.3.2014", {}, false, true, {2014, 3, 15}},
        {"frmDates3", "tLoppupvm", "1.2.2014", "1.2.2014", {}, false, true, {2014, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.field + " " + c.typed);
        prompts_.clearShown();
        // Each case counts its own prompts and beeps.
        system_.beeps = 0;
        // Every case names a dialog in kDateDialogs, so the search always finds one.
        const auto& dialog =
            *std::find_if(std::begin(kDateDialogs), std::end(kDateDialogs),
                          [&c](const DateDialog& d) { return qstrcmp(d.name, c.dialog) == 0; });
        whileShown(dialog.show, [this, &c](QDialog& d) {
            auto& field = control<QLineEdit>(d, c.field);
            leaveByTab(field, QString::fromUtf8(c.typed));
            EXPECT_EQ(field.text(), QString::fromUtf8(c.shows));
            EXPECT_EQ(infos(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
            EXPECT_EQ(system_.beeps, c.beeps ? 1 : 0);
            EXPECT_EQ(field.hasFocus(), c.focusBack);
            control<QPushButton>(d, "cSeuraava").click();
        });
        const bool start = qstrcmp(c.field, "tAlkupvm") == 0;
        // Only the field under test is checked; both dates then go back to the period so the next
        // case opens on 1.1.2012–31.12.2012.
        EXPECT_EQ(start ? Settings().ReportStartDate : Settings().ReportEndDate, c.accepted);
        Settings().ReportStartDate = Settings().PeriodStart;
        Settings().ReportEndDate = Settings().PeriodEnd;
    }
}

TEST_F(ReportDialogs, TwoDatesOutsideThePeriodDoNotBounceTheFocusBetweenThem) {
    // Returning the focus to the start field takes it from the end field, which holds a date
    // outside the period too; that must not count as leaving the end field.
    whileShown(frmDates::ShowModal, [this](QDialog& d) {
        auto& start = control<QLineEdit>(d, "tAlkupvm");
        control<QLineEdit>(d, "tLoppupvm").setText(QStringLiteral("15.3.2015"));
        leaveByTab(start, QStringLiteral("15.3.2014"));
        // Several passes give any focus bounce between the two fields time to happen; afterwards
        // the focus must still be in the start field with just one notice.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
        EXPECT_TRUE(start.hasFocus());
        EXPECT_EQ(infos(),
                  QStringList{QStringLiteral("Alkupäivämäärä ei kuulu tilikauteen: 1.1.2012-31.12.2012")});
        control<QPushButton>(d, "cPeru").click();
    });
}

TEST_F(ReportDialogs, EveryDialogOpensWhereItWasLastClosed) {
    // All four dialogs are covered: frmTulostus and the three date dialogs.
    void (*const dialogs[])(QWidget*) = {frmTulostus::ShowModal, frmDates::ShowModal, frmDates2::ShowModal,
                                         frmDates3::ShowModal};
    int offset = 0;
    for (auto* show : dialogs) {
        // Each dialog gets a new place, (120, 80) for the first, then (140, 100) and so on; it is
        // moved there, rejected, and must reopen there.
        offset += 20;
        const QPoint place(100 + offset, 60 + offset);
        whileShown(show, [&place](QDialog& d) {
            d.move(place);
            d.reject();
        });
        whileShown(show, [&place](QDialog& d) {
            EXPECT_EQ(d.pos(), place) << d.objectName().toStdString();
            d.reject();
        });
    }
}

// With sounds off an invalid date still shows its notice but does not beep, and accepting keeps
// the period start.
TEST_F(ReportDialogs, NoSoundsMeansNoBeepForAnInvalidDate) {
    Settings().SoundEnabled = false;
    whileShown(frmDates2::ShowModal, [](QDialog& d) {
        leaveByTab(control<QLineEdit>(d, "tAlkupvm"), QStringLiteral("31.2.2012"));
        control<QPushButton>(d, "cSeuraava").click();
    });
    EXPECT_EQ(system_.beeps, 0);
    EXPECT_EQ(infos(), QStringList{QStringLiteral("Anna alkupäivämäärä päivämäärämuodossa!")});
    EXPECT_EQ(Settings().ReportStartDate, QDate(2012, 1, 1));
}

// An end before the start is handed on as typed, with no check or notice.
TEST_F(ReportDialogs, AnEndBeforeTheStartGoesOnAsChosen) {
    whileShown(frmDates3::ShowModal, [](QDialog& d) {
        control<QLineEdit>(d, "tAlkupvm").setText(QStringLiteral("30.6.2012"));
        control<QLineEdit>(d, "tLoppupvm").setText(QStringLiteral("1.3.2012"));
        control<QPushButton>(d, "cSeuraava").click();
    });
    EXPECT_FALSE(Settings().DatesCancelled);
    EXPECT_EQ(Settings().ReportStartDate, QDate(2012, 6, 30));
    EXPECT_EQ(Settings().ReportEndDate, QDate(2012, 3, 1));
}

// Checking per-account enables chkVainTap. Unchecking it again clears and disables chkVainTap, so
// both are handed on false while the wide and groups-only defaults stay true.
TEST_F(ReportDialogs, UsedAccountsOnlyGoesWithThePerAccountItemising) {
    whileShown(frmDates::ShowModal, [](QDialog& d) {
        auto& perAccount = control<QCheckBox>(d, "chkTiliErottelu");
        auto& used = control<QCheckBox>(d, "chkVainTap");
        perAccount.click();
        EXPECT_TRUE(used.isEnabled());
        used.click();
        EXPECT_TRUE(used.isChecked());
        perAccount.click();
        EXPECT_FALSE(used.isChecked());
        EXPECT_FALSE(used.isEnabled());
        control<QPushButton>(d, "cSeuraava").click();
    });
    EXPECT_FALSE(Settings().ReportPerAccount);
    EXPECT_FALSE(Settings().ReportUsedAccountsOnly);
    EXPECT_TRUE(Settings().ReportWide);
    EXPECT_TRUE(Settings().ReportGroupsOnly);
}

} // namespace
