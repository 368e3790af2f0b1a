// The model-check window, the model-check choice and the chart listing by model, driven through
// their controls offscreen, and reached from the statement window's menu.
#include "gui_helpers.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/report/report_control.h"
#include "platform/widgets/window_registry.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "statements/ui/frmTarkistaMallit.h"
#include "statements/ui/frmTarkistusVirheet.h"
#include "test_book.h"
#include "test_environment.h"
#include "window_fixture.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <filesystem>

using namespace kontava;
using kontava::test::Book;
using kontava::test::click;
using kontava::test::control;

namespace {

// The fixture builds one income model holding a Tuotot row for Myynti, and one balance model where
// Kassa sits under the debit group Vastaavaa. Each account is in exactly one row, so a check of
// these two models gives the single no-findings line. Members initialize in declaration order, so
// each addRow call sees the account and model ids declared above it. Reordering the members would
// pass ids that are not yet set.
class CheckWindows : public ::testing::Test {
protected:
    Book book;
    // Tests queue answers with answerYes or answerNo before triggering an action that asks.
    // Afterwards they read every prompt the windows raised through texts() and shown().
    ScriptedPrompts prompts;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));
    // Type 1 puts the model in the cmbTulosmalli list and type 2 in the cmbTasemalli list, as the
    // test with extra models shows by its combo counts.
    qint32 tulos = book.addModel(QStringLiteral("Tuloslaskelma"), 1);
    qint32 tuotot =
        book.addRow(tulos, QStringLiteral("Tuotot"), {.order = 1, .accounts = Book::ids({myynti})});
    qint32 tase = book.addModel(QStringLiteral("Tase"), 2, tulos);
    qint32 vastaavaa =
        book.addRow(tase, QStringLiteral("Vastaavaa"), {.order = 1, .side = QStringLiteral("D")});
    qint32 bKassa = book.addRow(
        tase, QStringLiteral("Kassa"),
        {.parent = vastaavaa, .order = 1, .side = QStringLiteral("D"), .accounts = Book::ids({kassa})});
    qint32 vastattavaa = book.addRow(tase, QStringLiteral("Vastattavaa"), {.order = 2});

    // processEvents lets the events posted by closing the windows run while the fixture's book
    // still exists, so no window of one test outlives it into the next.
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    // Open registers the window, and the test looks it up through WindowRegistry by type. Waiting
    // until the window is exposed lets later clicks, control lookups and geometry checks act on a
    // shown window.
    frmTarkistusVirheet& openCheckWindow() {
        frmTarkistusVirheet::Open();
        auto* w = WindowRegistry::find<frmTarkistusVirheet>();
        EXPECT_TRUE(w);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return *w;
    }
    // Reads the lstVirheet items in list order, so comparisons also check the order in which
    // findings are shown.
    QStringList lines(QWidget* w) const {
        QStringList texts;
        auto* list = control<QListWidget>(w, QStringLiteral("lstVirheet"));
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }
    QString side(qint32 mrID) const {
        return book.scalar(QStringLiteral("SELECT mrSaldoPuoli FROM mr WHERE mrID = ?"), {mrID}).toString();
    }
    // Writes straight to the mr table, bypassing the windows. A window sees the new side only when
    // its next check or repair reads the book.
    void setSide(qint32 mrID, const char* value) {
        book.database().Execute(QStringLiteral("UPDATE mr SET mrSaldoPuoli = ? WHERE mrID = ?"),
                                {QString::fromLatin1(value), mrID});
    }
    // The shared answerer of the modal dialogs (window_fixture.h).
    void answerDialogs(const std::function<void()>& trigger,
                       std::vector<std::function<void(QDialog&)>> drives) {
        test::AnswerDialogs(trigger, std::move(drives));
    }
    // Follows the same open, find and wait pattern as openCheckWindow, for the statement window.
    frmNewTulosJaTase& openStatementWindow() {
        frmNewTulosJaTase::Open();
        auto* w = WindowRegistry::find<frmNewTulosJaTase>();
        EXPECT_TRUE(w);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return *w;
    }
};

TEST_F(CheckWindows, TheCheckWindowListsTheFindingsWithTheirPlaceAndRepairsTheSides) {
    frmTarkistusVirheet& w = openCheckWindow();
    // With one model of each type in the book, each combo preselects that model, so cTarkista runs
    // at once without a choice.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mallien tarkistus"));
    EXPECT_EQ(control<QComboBox>(&w, QStringLiteral("cmbTulosmalli"))->currentText(),
              QStringLiteral("Tuloslaskelma"));
    EXPECT_EQ(control<QComboBox>(&w, QStringLiteral("cmbTasemalli"))->currentText(), QStringLiteral("Tase"));
    click(&w, QStringLiteral("cTarkista"));
    EXPECT_EQ(lines(&w), QStringList{QStringLiteral("Tarkistus suoritettu virheettömästi.")});

    setSide(bKassa, "K");
    click(&w, QStringLiteral("cTarkista"));
    // A finding line joins the message, " -- Tarkista: " and the row's place. The place is the
    // path with each CrLf turned into " / ". For example, "Tase\r\n  Vastaavaa\r\n    Kassa\r\n"
    // becomes "Tase /   Vastaavaa /     Kassa / ".
    EXPECT_EQ(lines(&w),
              QStringList{QStringLiteral("Vastaavaa-puolella on valittuna saldopuoleksi kredit. -- "
                                         "Tarkista: Tase /   Vastaavaa /     Kassa / ")});

    // No: nothing changes and nothing more is said.
    prompts.answerNo();
    // The repair always asks its question first. Answering No leaves the side at K, and the
    // question is the only prompt.
    control<QAction>(&w, QStringLiteral("mKorjausSaldopuoli"))->trigger();
    EXPECT_EQ(side(bKassa), QStringLiteral("K"));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Tämä toiminto käy läpi tuloslaskelma ja tasemallin ja korjaa "
                                         "niiden saldopuoli valinnan.\r\n\r\nHaluatko jatkaa?")});
    // After Yes, bKassa is set back to D, and the closing prompt is the last text.
    prompts.answerYes();
    control<QAction>(&w, QStringLiteral("mKorjausSaldopuoli"))->trigger();
    EXPECT_EQ(side(bKassa), QStringLiteral("D"));
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Korjaukset tehty."));
    // The repair does not refresh the list. The old finding stays as the one line until cTarkista
    // runs again.
    EXPECT_EQ(lines(&w).size(), 1) << "the list waits for the next check";
    click(&w, QStringLiteral("cTarkista"));
    EXPECT_EQ(lines(&w), QStringList{QStringLiteral("Tarkistus suoritettu virheettömästi.")});
}

// A second type-1 model means the income combo holds two entries. The type-3 model is listed
// nowhere.
TEST_F(CheckWindows, WithOneModelChosenTheWindowShowsTheTwoNotices) {
    book.addModel(QStringLiteral("Toinen tuloslaskelma"), 1);
    book.addModel(QStringLiteral("Outo"), 3);
    frmTarkistusVirheet& w = openCheckWindow();
    auto* income = control<QComboBox>(&w, QStringLiteral("cmbTulosmalli"));
    EXPECT_EQ(income->count(), 2) << "a model of another type is in neither list";
    EXPECT_EQ(control<QComboBox>(&w, QStringLiteral("cmbTasemalli"))->count(), 1);
    click(&w, QStringLiteral("cTarkista"));
    // With only the balance model chosen, the check gives just the two not-checked notices. Each
    // has an empty place after the separator, because such notices carry no row.
    EXPECT_EQ(lines(&w),
              (QStringList{QStringLiteral("Ei tarkistettu: Onko kaikki tilit käytössä. -- Tarkista: "),
                           QStringLiteral("Ei tarkistettu: Onko sama tili useampaan kertaan taseessa tai "
                                          "tuloslaskelmassa. -- Tarkista: ")}));
}

// With two models of each type, neither combo is preset, so neither the check nor the repair has a
// model to work on.
TEST_F(CheckWindows, WithNoModelChosenNothingRuns) {
    book.addModel(QStringLiteral("Toinen tuloslaskelma"), 1);
    book.addModel(QStringLiteral("Toinen tase"), 2);
    frmTarkistusVirheet& w = openCheckWindow();
    setSide(bKassa, "K");
    click(&w, QStringLiteral("cTarkista"));
    EXPECT_TRUE(lines(&w).isEmpty());
    prompts.answerYes();
    control<QAction>(&w, QStringLiteral("mKorjausSaldopuoli"))->trigger();
    // The prompts come in order. The check asks for a choice, the repair asks its question, then
    // after Yes it asks for a choice. The side stays K because nothing was repaired.
    EXPECT_EQ(
        prompts.texts(),
        (QStringList{QStringLiteral("Valitse tarkistettava tulos- ja tasemalli."),
                     QStringLiteral("Tämä toiminto käy läpi tuloslaskelma ja tasemallin ja korjaa niiden "
                                    "saldopuoli valinnan.\r\n\r\nHaluatko jatkaa?"),
                     QStringLiteral("Valitse korjattava tulos- ja / tai tasemalli.")}));
    EXPECT_EQ(side(bKassa), QStringLiteral("K"));
}

// mTarkistaTilikartta opens the modal frmTarkistaMallit. answerDialogs drives that dialog while
// the trigger is blocked in it.
TEST_F(CheckWindows, TheStatementWindowsCheckShowsOneBoxPerFindingThenTheNote) {
    frmNewTulosJaTase& w = openStatementWindow();
    setSide(bKassa, "K");
    answerDialogs([&] { control<QAction>(&w, QStringLiteral("mTarkistaTilikartta"))->trigger(); },
                  {[&](QDialog& d) {
                      EXPECT_EQ(d.objectName(), QStringLiteral("frmTarkistaMallit"));
                      EXPECT_EQ(d.windowTitle(), QStringLiteral("Tarkista tulos- ja tasemallit"));
                      click(&d, QStringLiteral("cTarkista"));
                  }});
    // Here each finding is its own prompt. The message is followed by a blank line, "Kohdassa:"
    // and the CrLf path. The closing note comes after the findings.
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("Vastaavaa-puolella on valittuna saldopuoleksi kredit."
                                          "\r\n\r\nKohdassa:\r\nTase\r\n  Vastaavaa\r\n    Kassa\r\n"),
                           QStringLiteral("Tarkistus suoritettu.")}));
    EXPECT_EQ(prompts.shown().first().icon, MessageIcon::None);

    // Cancelled: nothing is checked and nothing said.
    prompts.clearShown();
    answerDialogs([&] { control<QAction>(&w, QStringLiteral("mTarkistaTilikartta"))->trigger(); },
                  {[&](QDialog& d) { click(&d, QStringLiteral("cPeruuta")); }});
    EXPECT_TRUE(prompts.texts().isEmpty());

    // Only the balance sheet typed over in the first list: the notices, then the note.
    answerDialogs([&] { control<QAction>(&w, QStringLiteral("mTarkistaTilikartta"))->trigger(); },
                  {[&](QDialog& d) {
                      auto* income = control<QComboBox>(&d, QStringLiteral("cmbTulosmalli"));
                      income->setFocus();
                      // Typing into the editable combo leaves text that matches no listed model.
                      // The dialog then hands back 0 for the income model, so only the balance
                      // sheet is checked.
                      QTest::keyClicks(income->lineEdit(), QStringLiteral("x"));
                      // Restoring the debit side before the check leaves the balance sheet with
                      // nothing to report. The three prompts are then the two notices and the
                      // closing note.
                      setSide(bKassa, "D");
                      click(&d, QStringLiteral("cTarkista"));
                  }});
    EXPECT_EQ(prompts.texts().size(), 3) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(
        prompts.texts().first().startsWith(QStringLiteral("Ei tarkistettu: Onko kaikki tilit käytössä.")));
}

// A formula term whose row or model has been deleted stays in the formula; the check passes it.
TEST_F(CheckWindows, AFormulaTermWhoseRowOrModelIsGonePassesTheStatementWindowsCheck) {
    // The "+-%3" term names a model by its id rather than a row. The formula row's account list of
    // one blank is accepted next to a formula.
    const qint32 gone = book.addRow(tulos, QStringLiteral("Poistuva"), {.order = 2});
    const qint32 goneModel = book.addModel(QStringLiteral("Poistuva malli"), 1);
    book.addRow(tulos, QStringLiteral("Tulos"),
                {.order = 3,
                 .accounts = QStringLiteral(" "),
                 .formula = QStringLiteral("+%1,-%2,+-%3,").arg(tuotot).arg(gone).arg(goneModel),
                 .equation = true});
    // Both deletes run before the window opens. The deleted type-1 model therefore never reaches
    // the income combo, which again holds only Tuloslaskelma and preselects it.
    book.database().Execute(QStringLiteral("DELETE FROM mr WHERE mrID = ?"), {gone});
    book.database().Execute(QStringLiteral("DELETE FROM ma WHERE maID = ?"), {goneModel});
    frmNewTulosJaTase& w = openStatementWindow();
    answerDialogs([&] { control<QAction>(&w, QStringLiteral("mTarkistaTilikartta"))->trigger(); },
                  {[&](QDialog& d) { click(&d, QStringLiteral("cTarkista")); }});
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkistus suoritettu virheettömästi.")});
}

// A second trigger reuses the registered window instead of opening another.
TEST_F(CheckWindows, TheStatementWindowOpensTheCheckWindowOnce) {
    frmNewTulosJaTase& w = openStatementWindow();
    control<QAction>(&w, QStringLiteral("mAvaaTarkistusikkuna"))->trigger();
    auto* first = WindowRegistry::find<frmTarkistusVirheet>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    control<QAction>(&w, QStringLiteral("mAvaaTarkistusikkuna"))->trigger();
    EXPECT_EQ(WindowRegistry::find<frmTarkistusVirheet>(), first);
}

TEST_F(CheckWindows, TheChartPrintsFromTheStatementWindowInModelOrder) {
    std::shared_ptr<test::CapturedOutput> output = test::CaptureReports();
    frmNewTulosJaTase& w = openStatementWindow();
    test::PrintChartOfAccounts(&w);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    const QString dump = output->dump();
    qsizetype at = 0;
    // Each search starts one past the previous match, so the texts must occur in this order.
    // "Kassa" and "1000 Kassa" must be two separate occurrences, with the row before the account
    // line. The balance sheet's rows come before the income statement's.
    for (const char* text : {"Vastaavaa", "Kassa", "1000 Kassa", "Vastattavaa", "Tuotot", "3000 Myynti"}) {
        const qsizetype next = dump.indexOf(QString::fromUtf8(text), at);
        ASSERT_GE(next, 0) << text << "\n" << dump.toStdString();
        at = next + 1;
    }
    EXPECT_EQ(book.count(QStringLiteral("tk")), 6);
}

// The chart print passed over every print failure without a word.
TEST_F(CheckWindows, AFailedChartPrintIsTold) {
    test::CaptureReports();
    frmNewTulosJaTase& w = openStatementWindow();
    // A template that cannot be read fails every try.
    std::filesystem::remove(test::programDir() / "tilikart.rpt");
    test::PrintChartOfAccounts(&w);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().contains(QStringLiteral("tilikart.rpt")))
        << prompts.texts().first().toStdString();
    EXPECT_EQ(MainReportControl().extraSetting(50), 1);
}

// Two balance models leave cmbTasemalli with no current item, so a confirm hands back the income
// model and 0 for the balance sheet. Escape clears both ids.
TEST_F(CheckWindows, TheChoiceDialogHandsBackZerosWhenCancelledOrTyped) {
    book.addModel(QStringLiteral("Toinen tase"), 2);
    frmTarkistaMallit dialog;
    ASSERT_TRUE(dialog.IsLoaded());
    EXPECT_EQ(control<QComboBox>(&dialog, QStringLiteral("cmbTasemalli"))->currentIndex(), -1);
    dialog.show();
    click(&dialog, QStringLiteral("cTarkista"));
    EXPECT_EQ(dialog.TulosMaID, tulos);
    EXPECT_EQ(dialog.TaseMaID, 0);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.TulosMaID, 0);
    EXPECT_EQ(dialog.TaseMaID, 0);
}

// Both the check window's Open and the dialog's constructor raise the same settings prompt, one
// each. The dialog reports itself as not loaded.
TEST_F(CheckWindows, WithoutABookTheWindowsTellSoAndDoNotStay) {
    Settings().DatabasePath = QStringLiteral("unknown");
    frmTarkistusVirheet::Open();
    QApplication::processEvents();
    frmTarkistaMallit dialog;
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(prompts.texts(),
              QStringList(2, QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!")));
    auto* w = WindowRegistry::find<frmTarkistusVirheet>();
    EXPECT_TRUE(!w || !w->isVisible());
}

// The single prompt is the settings message, a CrLf, then the database's own error text. That is
// why its length must exceed the bare message.
TEST_F(CheckWindows, ABookThatFailsToOpenIsToldWithItsErrorAndTheCheckWindowDoesNotStay) {
    Settings().DatabasePath = book.path + QStringLiteral(".puuttuu");
    frmTarkistusVirheet::Open();
    QApplication::processEvents();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().front().startsWith(
        QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!\r\n")))
        << prompts.texts().front().toStdString();
    EXPECT_GT(prompts.texts().front().size(), 50) << "the book's own message follows";
    auto* w = WindowRegistry::find<frmTarkistusVirheet>();
    EXPECT_TRUE(!w || !w->isVisible());
    // Puts the setting back to the fixture's book once the checks are done.
    Settings().DatabasePath = book.path;
}

// Every visible control within its parent and every caption within its control.
QStringList clipped(QWidget* window) {
    QStringList found;
    // Skipped are child windows, hidden controls, and the inner parts of combo boxes and scroll
    // areas. Those inner parts are placed by their own parent rather than by the window's layout.
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->isWindow() || !c->isVisibleTo(window) || qobject_cast<QComboBox*>(c->parentWidget()) ||
            qobject_cast<QAbstractScrollArea*>(c->parentWidget())) {
            continue;
        }
        // Geometry is in the parent's coordinates, so it is compared against the parent's own
        // rect.
        if (!c->parentWidget()->rect().contains(c->geometry())) {
            found << c->objectName() + QStringLiteral(" past its parent's edge");
        }
        QString caption;
        int room = 0;
        if (auto* button = qobject_cast<QPushButton*>(c)) {
            caption = button->text();
            // A push button gets its width less 6 for the caption. An 80-pixel button whose
            // caption advances 75 pixels leaves 74 pixels of room and is reported cut.
            room = c->width() - 6;
        } else if (auto* label = qobject_cast<QLabel*>(c)) {
            caption = label->text();
            // A label's room is its contents rect, so margins and frame are not counted as space
            // for text.
            room = label->contentsRect().width();
        }
        if (!caption.isEmpty() && c->fontMetrics().horizontalAdvance(caption) > room) {
            found << c->objectName() + QStringLiteral(": \"") + caption + QStringLiteral("\" cut");
        }
    }
    return found;
}

} // namespace

TEST_F(CheckWindows, TheWindowsShowEveryControlWhole) {
    frmTarkistusVirheet& w = openCheckWindow();
    EXPECT_TRUE(clipped(&w).isEmpty()) << clipped(&w).join(QLatin1Char('\n')).toStdString();
    // The dialog is shown and exposed before measuring, so its layout has set the sizes being
    // checked.
    frmTarkistaMallit dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(clipped(&dialog).isEmpty()) << clipped(&dialog).join(QLatin1Char('\n')).toStdString();
}
