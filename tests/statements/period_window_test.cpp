// The period-change window, offscreen, driven by its controls' names over the book of
// period_change_fixture.h, its questions and messages answered through ScriptedPrompts.
#include "book_db.h"
#include "period_change_fixture.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/widgets/twips.h"
#include "shell/settings.h"
#include "statements/period_change.h"
#include "statements/ui/frmKaudenVaihto.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace kontava {
namespace {

using test::PeriodChangeBook;

// Success is recognized by this exact text: tests compare the whole prompt list, or its last
// entry, against it.
const QString kDone = QStringLiteral("Tilikauden vaihto tehty.");

// A window that will not close, as a voucher window whose user keeps an unsaved voucher.
class StubbornWindow : public QWidget {
protected:
    // Ignoring the close event makes close() return false and leaves the window shown, so the
    // change finds an open window it cannot close.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Each test builds its window after the fixture, so the window reads the book of
// period_change_fixture.h. Every question and message the window puts up is collected in prompts
// and read back through prompts.texts() instead of being shown.
class PeriodWindow : public ::testing::Test {
protected:
    PeriodChangeBook f;
    ScriptedPrompts prompts;

    // Settings() is program-wide and outlives the window; tests also set ProfitAccountID and
    // ReportPerAccount in it and check the period dates written back to it.
    void SetUp() override { Settings().AppTitle = QStringLiteral("Kontava"); }

    // Looks a child up by its object name. When none is found, EXPECT_NE records a failure that
    // carries the name, the test goes on, and the caller receives null.
    template <class T> static T* control(QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // findText gives -1 for a text no item has, which leaves no current item, the window's
    // starting state. The text " " chooses the blank entry whose data is 0.
    static void chooseModel(frmKaudenVaihto& w, const QString& name) {
        auto* box = control<QComboBox>(w, "cmbTasemalli");
        box->setCurrentIndex(box->findText(name));
    }
    // The change runs inside click(): a test reads its outcome as soon as start returns.
    static void start(frmKaudenVaihto& w) { control<QPushButton>(w, "cTilikaudenvaihto")->click(); }
};

TEST_F(PeriodWindow, OpensShowingThePeriodsAndTheBalanceModelsWithNoneChosen) {
    f.book.addModel(QStringLiteral("Ahtaampi tase"), 2);
    frmKaudenVaihto w;
    w.show();
    EXPECT_EQ(w.objectName(), QStringLiteral("frmKaudenVaihto"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tilikauden vaihto"));
    EXPECT_EQ(control<QLabel>(w, "lblTilikausiAlku")->text(), QStringLiteral("1.1.2012"));
    EXPECT_EQ(control<QLabel>(w, "lblTilikausiLoppu")->text(), QStringLiteral("31.12.2012"));
    EXPECT_EQ(control<QLabel>(w, "lblTilikausiUusiAlku")->text(), QStringLiteral("1.1.2013"));
    EXPECT_EQ(control<QLabel>(w, "lblTilikausiUusiLoppu")->text(), QStringLiteral("31.12.2013"));
    EXPECT_EQ(control<QLabel>(w, "Label1")->text(),
              QStringLiteral("Valitse tasemalli, jonka mukaan uudet avaussaldot kirjataan:"));
    auto* models = control<QComboBox>(w, "cmbTasemalli");
    // The blank entry, the model added above and the fixture's "Tase", whose item data is the
    // model id f.tase; the current index of -1 means no model is chosen yet.
    ASSERT_EQ(models->count(), 3);
    EXPECT_EQ(models->itemText(0), QStringLiteral(" "));
    EXPECT_EQ(models->itemData(0).toInt(), 0);
    EXPECT_EQ(models->itemText(1), QStringLiteral("Ahtaampi tase"));
    EXPECT_EQ(models->itemText(2), QStringLiteral("Tase"));
    EXPECT_EQ(models->itemData(2).toInt(), f.tase);
    EXPECT_EQ(models->currentIndex(), -1);
    auto* check = control<QCheckBox>(w, "chkTeeAvausviennit");
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(check->text(), QStringLiteral("Tee tilikauden avausviennit taseen perusteella"));
    EXPECT_EQ(control<QLabel>(w, "lblStatus")->text(), QString());
    auto* bar = control<QProgressBar>(w, "pBar");
    // One step of the bar for each of the six phases; it stays at 0 until the change starts.
    EXPECT_EQ(bar->maximum(), 6);
    EXPECT_EQ(bar->value(), 0);
    // A fixed size, at least the designed one and never smaller than the fonts need.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    // The designed size is given in twips and converted to pixels before comparing.
    EXPECT_GE(w.width(), twipsToPixels(frmKaudenVaihto::kWidthTwips));
    EXPECT_GE(w.height(), twipsToPixels(frmKaudenVaihto::kHeightTwips));
    EXPECT_GE(w.width(), w.minimumSizeHint().width());
    EXPECT_GE(w.height(), w.minimumSizeHint().height());
}

// The periods are shown by their labels alone: "start, "-", end" for the current period and for
// the new one, beside the picture; no caption of the window's own stands above them.
TEST_F(PeriodWindow, ThePeriodsAreShownAsStartDashEndWithNoCaptionsAboveThem) {
    frmKaudenVaihto w;
    w.show();
    QStringList labels;
    for (const QLabel* label : w.findChildren<QLabel*>()) {
        labels << label->objectName();
    }
    labels.sort();
    // Sorted so the comparison ignores creation order; Picture1 is also a QLabel and so is listed.
    EXPECT_EQ(labels, (QStringList{"Label1", "Label2", "Label4", "Picture1", "lblStatus", "lblTilikausiAlku",
                                   "lblTilikausiLoppu", "lblTilikausiUusiAlku", "lblTilikausiUusiLoppu"}));
    EXPECT_EQ(control<QLabel>(w, "Label2")->text(), QStringLiteral("-"));
    EXPECT_EQ(control<QLabel>(w, "Label4")->text(), QStringLiteral("-"));
    // Each period reads start, "-", end from left to right, the ending one above the new one.
    const auto x = [&](const char* name) { return control<QLabel>(w, name)->geometry().x(); };
    const auto y = [&](const char* name) { return control<QLabel>(w, name)->geometry().y(); };
    EXPECT_LT(x("lblTilikausiAlku"), x("Label2"));
    EXPECT_LT(x("Label2"), x("lblTilikausiLoppu"));
    EXPECT_LT(x("lblTilikausiUusiAlku"), x("Label4"));
    EXPECT_LT(x("Label4"), x("lblTilikausiUusiLoppu"));
    // Equal y puts the current period's start and end on one row; a smaller y puts that row above
    // the new period.
    EXPECT_EQ(y("lblTilikausiAlku"), y("lblTilikausiLoppu"));
    EXPECT_LT(y("lblTilikausiAlku"), y("lblTilikausiUusiAlku"));
}

TEST_F(PeriodWindow, WithoutAChosenModelItAsksForOneAndChangesNothing) {
    const auto before = f.contents();
    frmKaudenVaihto w;
    w.show();
    // With no model chosen the current index is -1, so the window only asks and the book's
    // contents stay equal to before.
    start(w);
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Valitse tasemalli, jonka mukaan kirjataan avausviennit!")});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(f.contents(), before);
}

TEST_F(PeriodWindow, WhileItRunsNothingStartsItAgainOrClosesItAndDoneIsToldAfterTheCommit) {
    // Regression: the change could be started twice while it ran, and its window closed mid-way.
    frmKaudenVaihto w;
    w.show();
    chooseModel(w, QStringLiteral("Tase"));
    bool checked = false;
    // A zero-delay timer fires only when events are processed, so it runs mid-change and shows
    // that the change lets the event loop run while it works; checked proves the callback ran at
    // all.
    QTimer::singleShot(0, &w, [&] {
        checked = true;
        EXPECT_TRUE(w.running());
        for (const char* name : {"cTilikaudenvaihto", "cPeru", "cmbTasemalli", "chkTeeAvausviennit"}) {
            EXPECT_FALSE(control<QWidget>(w, name)->isEnabled()) << name;
        }
        // Neither close() nor reject() may hide the window while running() is true.
        EXPECT_FALSE(w.close());
        w.reject();
        EXPECT_TRUE(w.isVisible());
        // Phase 1's status text is shown.
        EXPECT_EQ(control<QLabel>(w, "lblStatus")->text(), statements::PeriodChangeStatus(1));
        // Nothing is committed yet, and nothing told.
        test::BookDb other(f.book.path.toStdString(), false);
        EXPECT_EQ(other.value("SELECT setString FROM Settings WHERE setKey = 'TilikausiAlku'").text,
                  "1.1.2012");
        EXPECT_TRUE(prompts.texts().isEmpty());
    });
    start(w);
    EXPECT_TRUE(checked);
    // After the commit the only prompt is kDone; the window asks nothing of its own.
    EXPECT_EQ(prompts.texts(), QStringList{kDone}) << "no question of its own";
    EXPECT_TRUE(w.changed());
    EXPECT_FALSE(w.isVisible());
    // A finished change hides the window with Accepted and leaves the bar full at 6.
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(control<QProgressBar>(w, "pBar")->value(), 6);
    // The program-wide dates move with the book.
    const auto& s = Settings();
    EXPECT_EQ(s.PeriodStart, QDate(2013, 1, 1));
    EXPECT_EQ(s.PeriodEnd, QDate(2013, 12, 31));
    EXPECT_EQ(s.PrevPeriodStart, QDate(2012, 1, 1));
    EXPECT_EQ(s.PrevPeriodEnd, QDate(2012, 12, 31));
    EXPECT_EQ(s.ReportStartDate, QDate(2013, 1, 1));
    EXPECT_EQ(s.ReportEndDate, QDate(2013, 12, 31));
    EXPECT_TRUE(s.ReportPerAccount);
    EXPECT_EQ(f.setting(QStringLiteral("TilikausiAlku")), QStringLiteral("1.1.2013"));
    EXPECT_EQ(f.book.count(QStringLiteral("vi")), 8);
}

TEST_F(PeriodWindow, AFailureIsToldAndLeavesBookDatesAndWindowAsTheyWere) {
    {
        test::BookDb db(f.book.path.toStdString(), false);
        // The trigger aborts any insert into viE with viEAutomaatti = 0, so the change fails
        // partway through.
        db.exec("CREATE TRIGGER fails BEFORE INSERT ON viE WHEN NEW.viEAutomaatti = 0 "
                "BEGIN SELECT RAISE(ABORT, 'estetty'); END");
    }
    const auto before = f.contents();
    frmKaudenVaihto w;
    w.show();
    chooseModel(w, QStringLiteral("Tase"));
    start(w);
    ASSERT_EQ(prompts.texts().size(), 1);
    // The message starts with a fixed text and goes on with the database's error.
    EXPECT_TRUE(prompts.texts()[0].startsWith(
        QStringLiteral("Tilikauden vaihto ei onnistunut, kirjanpitoa ei muutettu.\n\nVirhe: ")))
        << prompts.texts()[0].toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.changed());
    EXPECT_TRUE(control<QPushButton>(w, "cTilikaudenvaihto")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "cPeru")->isEnabled());
    // After the failure the bar is back at 0, both buttons are enabled again, the period dates are
    // unchanged and the book's contents equal those taken before.
    EXPECT_EQ(control<QProgressBar>(w, "pBar")->value(), 0);
    EXPECT_EQ(Settings().PeriodStart, QDate(2012, 1, 1));
    EXPECT_EQ(f.contents(), before);
}

TEST_F(PeriodWindow, ARefusalIsToldWithItsOwnMessageAndTheWindowStaysForAnotherChoice) {
    // With no profit account the profit cannot be booked, so the change refuses after the
    // booking's own message.
    Settings().ProfitAccountID = 0;
    const auto before = f.contents();
    frmKaudenVaihto w;
    w.show();
    chooseModel(w, QStringLiteral("Tase"));
    start(w);
    // The booking's refusal, then why the period stays as it is.
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("Taseen \"Tilikauden voitto\" tiliä ei ole määritelty "
                                          "asetuksissa.\r\nTilikauden ylijäämän kirjauksia ei tehdä."),
                           QStringLiteral("Tilikauden voittoa ei voitu kirjata, joten avausviennit eivät "
                                          "sisältäisi tilikauden tulosta. Tilikautta ei vaihdettu.")}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.changed());
    EXPECT_TRUE(control<QPushButton>(w, "cTilikaudenvaihto")->isEnabled());
    EXPECT_EQ(f.contents(), before);
    // Without opening entries the blank model will do.
    chooseModel(w, QStringLiteral(" "));
    control<QCheckBox>(w, "chkTeeAvausviennit")->setChecked(false);
    start(w);
    EXPECT_EQ(prompts.texts().back(), kDone);
    // After this change no voucher is left in to.
    EXPECT_EQ(f.book.count(QStringLiteral("to")), 0);
    EXPECT_EQ(Settings().PeriodStart, QDate(2013, 1, 1));
}

// Regression: a voucher dated in the next year went into the previous period with the rest, out of
// every statement, and the next year opened without it; the change never looked at the dates.
TEST_F(PeriodWindow, AVoucherOutsideThePeriodIsNamedAndNothingIsTouchedUntilItsDateIsCorrected) {
    // Dated 1.2.2013, voucher 3 falls after the period's end of 31.12.2012.
    f.book.database().Execute(QStringLiteral("UPDATE to SET toPvm = #2/1/2013# WHERE toNumero = 3"));
    f.book.database().Execute(QStringLiteral("INSERT INTO tase (taseteksti) VALUES ('vanha')"));
    // Turned off first, so its value shows whether phase 1, which sets it, was reached.
    Settings().ReportPerAccount = false;
    const auto before = f.contents();
    frmKaudenVaihto w;
    w.show();
    chooseModel(w, QStringLiteral("Tase"));
    start(w);
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral(
                  "Tositteiden päivämäärät eivät kuulu tilikauteen 1.1.2012 - 31.12.2012:\r\n"
                  "Tosite 3: 1.2.2013\r\n\r\n"
                  "Korjaa tositteen päivämäärä. Jos tosite kuuluu seuraavalle tilikaudelle, poista se ja "
                  "kirjaa se uudelleen tilikauden vaihdon jälkeen. Tositteiden tarkistus näyttää nämä "
                  "tositteet. Tilikautta ei vaihdettu.")});
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.changed());
    EXPECT_TRUE(control<QPushButton>(w, "cTilikaudenvaihto")->isEnabled());
    EXPECT_EQ(control<QLabel>(w, "lblStatus")->text(), QString());
    EXPECT_EQ(control<QProgressBar>(w, "pBar")->value(), 0);
    // Refused before phase 1: not even the report choice per account was made.
    EXPECT_FALSE(Settings().ReportPerAccount);
    EXPECT_EQ(Settings().PeriodStart, QDate(2012, 1, 1));
    EXPECT_EQ(f.contents(), before);

    // With the date back inside the period the same window can start again and succeed.
    f.book.database().Execute(QStringLiteral("UPDATE to SET toPvm = #12/31/2012# WHERE toNumero = 3"));
    start(w);
    EXPECT_EQ(prompts.texts().back(), kDone);
    EXPECT_TRUE(w.changed());
    EXPECT_TRUE(Settings().ReportPerAccount);
    // Voucher 3's entry row carries the corrected date.
    EXPECT_EQ(f.book.rows(QStringLiteral("SELECT toEPvm FROM toE WHERE toENumero = 3")),
              std::vector<QStringList>{QStringList{"2012-12-31"}});
}

TEST_F(PeriodWindow, OtherWindowsCloseFirstAndOneThatStaysOpenStopsTheChange) {
    // Regression: open voucher windows kept rows that the change deleted, and an unsaved new
    // voucher landed in the new period.
    const auto before = f.contents();
    frmKaudenVaihto w;
    w.show();
    // A plain widget that closes when asked, beside one that refuses.
    QWidget willClose;
    willClose.show();
    StubbornWindow stubborn;
    stubborn.show();
    chooseModel(w, QStringLiteral("Tase"));
    start(w);
    // One window stays open, so the change refuses before touching the book.
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Sulje ensin muut ikkunat. Tilikautta ei vaihdettu.")});
    EXPECT_EQ(f.contents(), before);
    EXPECT_TRUE(w.isVisible());

    // Once hidden, the stubborn window no longer stops the change; showing willClose again gives
    // the change an open window it has to close.
    stubborn.hide();
    willClose.show();
    start(w);
    EXPECT_FALSE(willClose.isVisible());
    EXPECT_EQ(prompts.texts().back(), kDone);
}

TEST_F(PeriodWindow, PeruClosesWithoutAChange) {
    const auto before = f.contents();
    frmKaudenVaihto w;
    w.show();
    // Peru closes the window with Rejected, and the book stays as before.
    control<QPushButton>(w, "cPeru")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_FALSE(w.changed());
    EXPECT_EQ(f.contents(), before);
}

} // namespace
} // namespace kontava
