// The settings window, offscreen, driven by its controls' names.
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/report/report_control.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "settings_books.h"
#include "settingswindow/frmAsetukset.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace kontava {
namespace {

using namespace test;

const QString kQuestion = QStringLiteral("Asetuksia on muutettu, tallennetaanko?");

// Each test starts from reset program settings and a fresh book, so the tests share no state.
// ScriptedPrompts records every message the window shows and supplies answers queued beforehand.
// RecordingSystemServices counts beeps. Results are read back from the book with storedSetting,
// from the settings file with iniValue, and from Settings().
class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        book = tempPath(QStringLiteral("seura.mdb"));
        makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Rämpijät")},
                        {QStringLiteral("TilikausiAlku"), QStringLiteral("1.1.2024")},
                        {QStringLiteral("TilikausiLoppu"), QStringLiteral("31.12.2024")},
                        {QStringLiteral("EdTilikausiAlku"), QStringLiteral("1.1.2023")},
                        {QStringLiteral("EdTilikausiLoppu"), QStringLiteral("31.12.2023")},
                        {QStringLiteral("MargYla"), QStringLiteral("10")},
                        {QStringLiteral("VoittoTaseella"), QStringLiteral("9999")},
                        {QStringLiteral("Fontti"), QStringLiteral("Ei Tällaista Fonttia")},
                        {QStringLiteral("Email"), QStringLiteral("rahasto@rampijat.fi")}});
        // Accounts are added after makeBook, so their database ids are unknown when the settings
        // are written. LaskettavaTili is therefore saved below, from accountId, and not in the
        // makeBook list.
        addAccounts(book, {{101, QStringLiteral("Pankki")},
                           {1000, QStringLiteral("Kassa")},
                           {3000, QStringLiteral("Jäsenmaksut")}});
        {
            // The scope closes the database before startOn opens the book again.
            db::Database open = db::Engine::OpenDatabase(book);
            db::DbSettings table;
            table.SetDatabase(open);
            table.SetSection(QStringLiteral("KONTAVA"));
            table.Save(QString::number(accountId(book, 101)), QStringLiteral("LaskettavaTili"));
            open.Close();
        }
        // The book becomes the open one, and "/varmistus/" becomes the backup folder that the
        // window shows in tVarmistus.
        startOn(book, QStringLiteral("/varmistus/"));
    }
    void TearDown() override {
        // Unsaved edits would ask their question while the windows close.
        if (auto* w = WindowRegistry::find<frmAsetukset>()) {
            w->Peru();
        }
        WindowRegistry::closeAll();
        ResetSettings();
    }

    frmAsetukset& open() { return WindowRegistry::show<frmAsetukset>(); }

    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void. A missing name is reported as a failure, and the caller still receives null.
    template <class T> static T* control(QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QLineEdit* field(QWidget& w, const char* name) { return control<QLineEdit>(w, name); }

    // The user leaves the field with Tab.
    static void leave(QWidget* widget) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &out);
    }
    // Replaces the text as typing would (QTest types ASCII only).
    static void retype(QLineEdit* box, const QString& text) {
        // The Delete key goes through the widget's own key handling, so the removal counts as a
        // user edit. insert then adds text that QTest::keyClicks could not type.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        box->insert(text);
    }
    static bool closed() {
        // A closed window can stay alive until its deferred deletion runs. Flushing DeferredDelete
        // first means the registry reports a closed window as gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return WindowRegistry::find<frmAsetukset>() == nullptr;
    }

    // Answers must be queued before the click that shows the question, because the question is
    // shown and answered inside that click.
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    QString book;
};

// The report control holds 48 units per millimetre, so its margins are set before the window
// opens. 480/48 shows "10", 500/48 shows "10,4166666666667" with a comma as the decimal separator,
// 0 shows "0", and 48 shows "1".
TEST_F(SettingsWindow, OpensShowingTheSettings) {
    auto& report = MainReportControl();
    report.setTopMargin(480);
    report.setBottomMargin(500);
    report.setLeftMargin(0);
    report.setRightMargin(48);

    frmAsetukset& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Asetukset"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Changed());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();

    EXPECT_EQ(field(w, "tTietokanta")->text(), book);
    EXPECT_TRUE(field(w, "tTietokanta")->isReadOnly());
    EXPECT_EQ(field(w, "tVarmistus")->text(), QStringLiteral("/varmistus/"));
    EXPECT_EQ(field(w, "tYhdistys")->text(), QStringLiteral("Rämpijät"));
    EXPECT_EQ(field(w, "tEmail")->text(), QStringLiteral("rahasto@rampijat.fi"));
    EXPECT_EQ(field(w, "tTilikausiAlku")->text(), QStringLiteral("1.1.2024"));
    EXPECT_EQ(field(w, "tEdTilikausiLoppu")->text(), QStringLiteral("31.12.2023"));
    // The margins come from the report control, not from the stored settings.
    EXPECT_EQ(field(w, "tMargYla")->text(), QStringLiteral("10"));
    EXPECT_EQ(field(w, "tMargAla")->text(), QStringLiteral("10,4166666666667"));
    EXPECT_EQ(field(w, "tMargVas")->text(), QStringLiteral("0"));
    EXPECT_EQ(field(w, "tMargOik")->text(), QStringLiteral("1"));

    auto* calc = control<QComboBox>(w, "cmbLaskettavaTili");
    // The list holds the blank entry plus all three accounts. They sort as text: "1000 Kassa"
    // comes before "101 Pankki" because its third character '0' is below '1', and "3000
    // Jäsenmaksut" comes last.
    ASSERT_EQ(calc->count(), 4);
    EXPECT_EQ(calc->itemText(0), QStringLiteral(" "));
    EXPECT_EQ(calc->itemText(1), QStringLiteral("1000 Kassa")); // numbers compare as text
    EXPECT_EQ(calc->itemText(2), QStringLiteral("101 Pankki"));
    // LaskettavaTili was stored as the id of account 101 in SetUp, so that entry is selected.
    EXPECT_EQ(calc->currentText(), QStringLiteral("101 Pankki"));
    // A stored account that no longer exists shows the blank entry.
    EXPECT_EQ(control<QComboBox>(w, "cmbVoittoTaseella")->currentIndex(), 0);

    // Fault: a stored font this machine lacks selected the last font of the list, which the next
    // save stored. The stored name stays.
    auto* fonts = control<QComboBox>(w, "cmbFonts");
    EXPECT_GT(fonts->count(), 0);
    // The font list is editable, so the missing name can stand as its text without being in the
    // list.
    EXPECT_EQ(fonts->currentText(), QStringLiteral("Ei Tällaista Fonttia"));
    EXPECT_EQ(control<QComboBox>(w, "cmbFonttiKoko")->currentText(), QStringLiteral("10"));
    EXPECT_EQ(control<QProgressBar>(w, "pBar1")->value(), 0);
    EXPECT_TRUE(control<QPushButton>(w, "cVaihdaTilikausi")->isEnabled());
    EXPECT_EQ(control<QCheckBox>(w, "chkVanhatTositteet")->text(),
              QStringLiteral("Käytä Kontava 2.x tapaa vientien kirjauksessa "));
    EXPECT_EQ(field(w, "tMargYla")->toolTip(), QStringLiteral("Tulosteen ylämarginaali millimetreinä"));
}

// Both a text field and a checkbox are changed, to show that cPeru restores more than one kind of
// control.
TEST_F(SettingsWindow, CancelShowsTheSettingsAgainAndACloseWithoutChangesAsksNothing) {
    frmAsetukset& w = open();
    retype(field(w, "tYhdistys"), QStringLiteral("Muutettu"));
    control<QCheckBox>(w, "chkVaakatulostus")->click();
    EXPECT_TRUE(w.Changed());
    control<QPushButton>(w, "cPeru")->click();
    EXPECT_EQ(field(w, "tYhdistys")->text(), QStringLiteral("Rämpijät"));
    EXPECT_FALSE(control<QCheckBox>(w, "chkVaakatulostus")->isChecked());
    EXPECT_FALSE(w.Changed());
    control<QPushButton>(w, "cSulje")->click();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(prompts.texts().isEmpty());
    // The window's place is written under [FORMS] on closing, even when no setting is saved.
    EXPECT_FALSE(iniValue("FORMS", "frmAsetukset10").isEmpty()); // its place is kept
}

// "Sulje" with changes asks whether to save them: No closes without storing, Yes stores and
// closes. The close box asks nothing and loses the edits.
TEST_F(SettingsWindow, SuljeWithChangesAsksWhetherToSaveTheCloseBoxDoesNot) {
    // Each row gives the way of closing, the scripted answer, whether the question is expected,
    // and whether the name reaches the book.
    const struct {
        const char* how;
        bool yes;
        bool asks;
        bool stores;
    } cases[] = {{"Sulje", false, true, false},
                 {"Sulje", true, true, true},
                 {"mSulje", true, true, true},
                 {"close box", false, false, false}};
    // The book persists across the rows, so stored follows the last saved name. After the "Sulje"
    // Yes row it is that row's name, and the close-box row must leave it there.
    QString stored = QStringLiteral("Rämpijät");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.yes ? " Yes" : " No"));
        // Each row checks only its own messages, and opens a new window because the previous row
        // closed its window.
        prompts.clearShown();
        frmAsetukset& w = open();
        // Each row types a different name, so a row that wrongly saved would leave a value that no
        // other row produces.
        const QString name = QStringLiteral("Uusi nimi %1 %2").arg(QString::fromLatin1(c.how)).arg(c.yes);
        retype(field(w, "tYhdistys"), name);
        if (c.asks) {
            c.yes ? prompts.answerYes() : prompts.answerNo();
        }
        const QString how = QString::fromLatin1(c.how);
        if (how == u"Sulje") {
            control<QPushButton>(w, "cSulje")->click();
        } else if (how == u"mSulje") {
            w.findChild<QAction*>(QStringLiteral("mSulje"))->trigger();
        } else {
            // close() stands for the close box: the window closes directly, without the question
            // that cSulje and mSulje ask.
            w.close();
        }
        EXPECT_EQ(prompts.texts(), c.asks ? QStringList{kQuestion} : QStringList{});
        EXPECT_TRUE(closed());
        if (c.stores) {
            stored = name;
        }
        EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), stored);
    }
}

TEST_F(SettingsWindow, YesToTheQuestionWithABadFieldKeepsTheWindowAndTheEdits) {
    frmAsetukset& w = open();
    retype(field(w, "tYhdistys"), QStringLiteral("Uusi"));
    // An empty bottom margin fails the check that the save runs after Yes.
    field(w, "tMargAla")->clear();
    prompts.answerYes();
    control<QPushButton>(w, "cSulje")->click();
    // Yes leads to the save, which refuses the margin, so the window stays. The name is neither
    // saved to the book nor lost from the field.
    EXPECT_EQ(prompts.texts(),
              (QStringList{kQuestion, QStringLiteral("Syötä marginaaliksi ainoastaan numeroita.")}));
    EXPECT_FALSE(closed());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Changed());
    EXPECT_EQ(field(w, "tYhdistys")->text(), QStringLiteral("Uusi"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), QStringLiteral("Rämpijät"));
}

// A margin is checked on every keystroke, not when the field is left.
TEST_F(SettingsWindow, LettersInAMarginAreRefusedAtOnce) {
    frmAsetukset& w = open();
    QLineEdit* margin = field(w, "tMargVas");
    margin->clear();
    QTest::keyClicks(margin, QStringLiteral("1"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    // One letter brings the information message and a beep, and empties the whole field: the "1"
    // typed before it is gone too.
    QTest::keyClicks(margin, QStringLiteral("a"));
    EXPECT_EQ(prompts.messages(MessageIcon::Information),
              QStringList{QStringLiteral("Syötä marginaaliksi ainoastaan numeroita.")});
    EXPECT_EQ(margin->text(), QString());
    EXPECT_EQ(system.beeps, 1);
    // A comma decimal is accepted. The count of shown messages stays at the one message from the
    // letter.
    QTest::keyClicks(margin, QStringLiteral("12,5"));
    EXPECT_EQ(margin->text(), QStringLiteral("12,5"));
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(w.Changed());
}

TEST_F(SettingsWindow, DateFieldsAreCheckedWhenLeft) {
    // endBefore and endAfter apply only when the field is a period start, whose end field is
    // filled from it. A null endBefore leaves the end field as the previous row left it, and a
    // null message means none is expected.
    const struct {
        const char* field;
        const char* typed;
        const char* endBefore; // of the period's end field
        const char* shown;
        const char* endAfter;
        const char* message; // nullptr: none
    } cases[] = {
        {"tTilikausiAlku", "1.7.2024", "", "1.7.2024", "30.6.2025", nullptr},
        {"tTilikausiAlku", "01.07.2024", "31.12.2024", "1.7.2024", "31.12.2024", nullptr},
        {"tEdTilikausiAlku", "1.3.2023", "", "1.3.2023", "29.2.2024", nullptr},
        {"tTilikausiAlku", "31.2.2024", "31.12.2024", "", "31.12.2024",
         "Syötä tilikauden aluksi päivämäärä."},
        {"tTilikausiLoppu", "loppu", nullptr, "", nullptr, "Syötä tilikauden lopuksi päivämäärä."},
        {"tEdTilikausiLoppu", "1.1.2024.", nullptr, "", nullptr,
         "Syötä edellisen tilikauden lopuksi päivämäärä."},
        {"tTilikausiAlku", "", "31.12.2024", "", "31.12.2024", nullptr},
        // Read as the other date fields read dates: a short year, a day of this year.
        {"tTilikausiAlku", "1.7.24", "", "1.7.2024", "30.6.2025", nullptr},
        {"tEdTilikausiLoppu", " 30.6.2024 ", nullptr, "30.6.2024", nullptr, nullptr},
        {"tTilikausiLoppu", "2025-6-30", nullptr, "30.6.2025", nullptr, nullptr},
        // Regression: a plain d.M.yyyy parse took a sign and any year, so "1.7.-2024" filled the end
        // "30.6.-2023".
        {"tTilikausiAlku", "1.7.-2024", "", "", "", "Syötä tilikauden aluksi päivämäärä."},
        {"tTilikausiAlku", "1.7.0024", "", "", "", "Syötä tilikauden aluksi päivämäärä."},
        {"tEdTilikausiAlku", "1.7.0099", "", "", "", "Syötä edellisen tilikauden aluksi päivämäärä."},
        {"tTilikausiLoppu", "+30.6.2025", nullptr, "", nullptr, "Syötä tilikauden lopuksi päivämäärä."},
        {"tEdTilikausiLoppu", "30.6.+2024", nullptr, "", nullptr,
         "Syötä edellisen tilikauden lopuksi päivämäärä."},
        {"tTilikausiLoppu", "30.-6.2025", nullptr, "", nullptr, "Syötä tilikauden lopuksi päivämäärä."},
    };
    // All rows share one window, so a field keeps what the row before it left, unless the row sets
    // the field again.
    frmAsetukset& w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        prompts.clearShown();
        QLineEdit* date = field(w, c.field);
        const QString name = QString::fromLatin1(c.field);
        // tEdTilikausiAlku pairs with tEdTilikausiLoppu and tTilikausiAlku with tTilikausiLoppu.
        // An end field has no partner and gets null.
        QLineEdit* end =
            name.endsWith(QStringLiteral("Alku"))
                ? field(w, name.startsWith(QStringLiteral("tEd")) ? "tEdTilikausiLoppu" : "tTilikausiLoppu")
                : nullptr;
        if (end && c.endBefore) {
            end->setText(QString::fromUtf8(c.endBefore));
        }
        // The beep count is taken per row, so each row checks only its own beeps.
        const int beeps = system.beeps;
        date->setText(QString::fromUtf8(c.typed));
        leave(date);
        EXPECT_EQ(date->text(), QString::fromUtf8(c.shown));
        if (end && c.endAfter) {
            EXPECT_EQ(end->text(), QString::fromUtf8(c.endAfter));
        }
        // A text that is no date: "BeepIfEnabled, ShowInfo with the field's message, and the field
        // is emptied".
        EXPECT_EQ(prompts.messages(MessageIcon::Information),
                  c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(system.beeps, beeps + (c.message ? 1 : 0));
    }
}

// A stored date that the fields would refuse still loads as before; the window shows it and the
// save asks for a date instead of replacing it unasked.
TEST_F(SettingsWindow, AStoredDateTheFieldsRefuseIsShownAndKept) {
    // A second book whose period starts on 1.7.0024, a year the date fields refuse.
    const QString old = tempPath(QStringLiteral("vanha.mdb"));
    makeBook(old, {{QStringLiteral("TilikausiAlku"), QStringLiteral("1.7.0024")},
                   {QStringLiteral("TilikausiLoppu"), QStringLiteral("30.6.2025")}});
    startOn(old, QStringLiteral("/varmistus/"));
    // The program-wide loading keeps the year as 24 and does not refuse it.
    EXPECT_EQ(Settings().PeriodStart, QDate(24, 7, 1));
    frmAsetukset& w = open();
    EXPECT_EQ(field(w, "tTilikausiAlku")->text(), QStringLiteral("1.7.0024"));
    // The save refuses the start date and shows the start field's message. The book and the
    // program's PeriodStart both keep year 24, and the window stays open.
    control<QPushButton>(w, "cTallenna")->click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Syötä tilikauden aluksi päivämäärä.")});
    EXPECT_FALSE(closed());
    EXPECT_EQ(storedSetting(old, QStringLiteral("TilikausiAlku")), QStringLiteral("1.7.0024"));
    EXPECT_EQ(Settings().PeriodStart, QDate(24, 7, 1));
}

TEST_F(SettingsWindow, TheBackupFolderGetsItsSeparatorWhenLeft) {
    frmAsetukset& w = open();
    QLineEdit* folder = field(w, "tVarmistus");
    folder->setText(QStringLiteral("/media/tikku"));
    leave(folder);
    EXPECT_EQ(folder->text(), QStringLiteral("/media/tikku/"));
    // Leaving the field a second time does not add a second separator.
    leave(folder);
    EXPECT_EQ(folder->text(), QStringLiteral("/media/tikku/"));
}

TEST_F(SettingsWindow, SaveStoresEveryFieldClosesAndRenamesTheMainWindow) {
    // A plain widget named frmMain, never shown, is enough for the save to find and retitle it.
    // Its title keeps the "Kontava - " prefix and takes the new name.
    QWidget main;
    main.setObjectName(QStringLiteral("frmMain"));
    main.setWindowTitle(QStringLiteral("Kontava - Rämpijät"));

    frmAsetukset& w = open();
    retype(field(w, "tYhdistys"), QStringLiteral("Uudet Rämpijät"));
    retype(field(w, "tSMTP"), QStringLiteral("smtp.rampijat.fi"));
    // 15 mm on the right is stored as "15" and reaches the report control as 15 × 48 = 720 units.
    retype(field(w, "tMargOik"), QStringLiteral("15"));
    control<QCheckBox>(w, "chkAutomaattisestiUusiTosite")->click();
    auto* profit = control<QComboBox>(w, "cmbVoittoTaseella");
    profit->setCurrentIndex(profit->findText(QStringLiteral("3000 Jäsenmaksut")));
    auto* size = control<QComboBox>(w, "cmbFonttiKoko");
    // The size list is editable; its typed text is what gets saved.
    size->setEditText(QStringLiteral("11"));
    control<QPushButton>(w, "cTallenna")->click();

    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
    EXPECT_TRUE(closed());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Kontava - Uudet Rämpijät"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), QStringLiteral("Uudet Rämpijät"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("SMTP")), QStringLiteral("smtp.rampijat.fi"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("AutomaattisestiUusiTosite")), QStringLiteral("1"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("VoittoTaseella")), QString::number(accountId(book, 3000)));
    EXPECT_EQ(storedSetting(book, QStringLiteral("LaskettavaTili")), QString::number(accountId(book, 101)));
    EXPECT_EQ(storedSetting(book, QStringLiteral("FonttiKoko")), QStringLiteral("11"));
    // The font that is missing on this machine is saved back unchanged, because no one edited the
    // font list.
    EXPECT_EQ(storedSetting(book, QStringLiteral("Fontti")), QStringLiteral("Ei Tällaista Fonttia"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("MargOik")), QStringLiteral("15"));
    EXPECT_EQ(MainReportControl().rightMargin(), 15 * 48);
    EXPECT_EQ(Settings().ProfitAccountID, accountId(book, 3000));
    EXPECT_TRUE(Settings().AutoNewVoucher);
}

// Regression: the lists completed what was typed, so "10" and Tab stored "1000 Kassa" and "1"
// became the size 10. "Text typed into an account list that matches no entry stores "0"".
TEST_F(SettingsWindow, TheListsTakeWhatIsTypedAsItIs) {
    frmAsetukset& w = open();
    // The text is typed into the list's line edit and then left with Tab. currentText is checked
    // both before and after Tab, so completion at either moment is caught.
    const auto typeInto = [&w](const char* list, const QString& text) {
        auto* box = control<QComboBox>(w, list);
        box->setFocus(Qt::TabFocusReason);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
        EXPECT_EQ(box->currentText(), text) << list;
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        EXPECT_EQ(box->currentText(), text) << list;
    };
    // "10" is the start of "101 Pankki" and "1000 Kassa" but matches neither entry exactly, so the
    // save must store "0".
    typeInto("cmbLaskettavaTili", QStringLiteral("10"));
    typeInto("cmbVoittoTaseella", QStringLiteral("1000 Kassa"));
    typeInto("cmbFonttiKoko", QStringLiteral("1"));
    // The beginning of a font the list holds.
    auto* fonts = control<QComboBox>(w, "cmbFonts");
    ASSERT_GT(fonts->count(), 0);
    // The first two characters of the first installed font, checked to be ASCII because
    // QTest::keyClicks types only ASCII.
    const QString fontStart = fonts->itemText(0).left(2);
    ASSERT_TRUE(std::all_of(fontStart.begin(), fontStart.end(), [](QChar c) { return c.unicode() < 128; }));
    typeInto("cmbFonts", fontStart);
    EXPECT_TRUE(w.Changed());

    control<QPushButton>(w, "cTallenna")->click();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
    EXPECT_TRUE(closed());
    EXPECT_EQ(storedSetting(book, QStringLiteral("LaskettavaTili")), QStringLiteral("0"));
    EXPECT_EQ(Settings().CalcAccountID, 0);
    EXPECT_EQ(storedSetting(book, QStringLiteral("VoittoTaseella")), QString::number(accountId(book, 1000)))
        << "a typed text equal to an entry is that entry";
    EXPECT_EQ(storedSetting(book, QStringLiteral("FonttiKoko")), QStringLiteral("1"));
    EXPECT_EQ(Settings().ReportFontSize, 1);
    EXPECT_EQ(storedSetting(book, QStringLiteral("Fontti")), fontStart);
    EXPECT_EQ(Settings().ReportFontName, fontStart);
}

// Regression: account lists that the book could not fill at the load (a full disk) stayed empty,
// and a save without any edit of them stored "0" for both accounts, so the next balance sheet
// booked no profit. Lists that could not be filled keep the stored accounts; the rest is saved.
TEST_F(SettingsWindow, AccountListsThatCouldNotBeFilledKeepTheStoredAccounts) {
    // 2 << 20 is 2,097,152 bytes, a 2 MiB filesystem that the test can fill.
    SmallDisk disk("pieni", 2 << 20);
    if (!disk.mounted()) {
        GTEST_SKIP() << "this system does not let the test mount a small filesystem";
    }
    const QString calc = QString::number(accountId(book, 101));
    const QString onDisk = QString::fromStdString((disk.folder() / "seura.mdb").string());
    // The book is copied onto the small disk so that loading it can fail for lack of space.
    ASSERT_TRUE(QFile::copy(book, onDisk));
    book = onDisk;
    startOn(book, QStringLiteral("/varmistus/"));
    // The disk is filled before the window opens, so filling the account lists fails. It is
    // emptied again right after, so the save can write.
    disk.fill();
    frmAsetukset& w = open();
    disk.empty();
    const QStringList opening = prompts.texts();
    ASSERT_EQ(opening.size(), 1);
    // The load error is shown once, with the number the test expects, and both account lists stay
    // empty.
    EXPECT_TRUE(opening[0].startsWith(QStringLiteral("Tililuettelon lataamisessa tapahtui virhe: 3026 / ")))
        << opening[0].toStdString();
    EXPECT_EQ(control<QComboBox>(w, "cmbLaskettavaTili")->count(), 0);
    EXPECT_EQ(control<QComboBox>(w, "cmbVoittoTaseella")->count(), 0);
    prompts.clearShown();

    retype(field(w, "tEmail"), QStringLiteral("uusi@rampijat.fi"));
    control<QPushButton>(w, "cTallenna")->click();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
    EXPECT_TRUE(closed());
    EXPECT_EQ(storedSetting(book, QStringLiteral("LaskettavaTili")), calc);
    // 9999 is kept as stored, whether or not the book has such an account, because the empty list
    // was not filled and so is not read.
    EXPECT_EQ(storedSetting(book, QStringLiteral("VoittoTaseella")), QStringLiteral("9999"));
    EXPECT_EQ(Settings().CalcAccountID, accountId(book, 101));
    EXPECT_EQ(Settings().ProfitAccountID, 9999);
    EXPECT_EQ(storedSetting(book, QStringLiteral("Email")), QStringLiteral("uusi@rampijat.fi"));
}

// A list that was filled and then emptied by the user is "none", stored as "0".
TEST_F(SettingsWindow, AFilledAccountListEmptiedByTheUserStoresNone) {
    // Captureless lambdas convert to the plain function pointer field.
    const struct {
        const char* what;
        void (*empty)(QComboBox*);
    } cases[] = {
        {"the blank entry chosen", [](QComboBox* box) { box->setCurrentIndex(0); }},
        {"its text deleted",
         [](QComboBox* box) {
             box->setFocus(Qt::TabFocusReason);
             box->lineEdit()->selectAll();
             QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
             QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Both accounts are stored again on every pass, because the previous pass saved "0"
            // for them. startOn then loads them into the program before the window opens.
            db::Database open = db::Engine::OpenDatabase(book);
            db::DbSettings table;
            table.SetDatabase(open);
            table.SetSection(QStringLiteral("KONTAVA"));
            table.Save(QString::number(accountId(book, 101)), QStringLiteral("LaskettavaTili"));
            table.Save(QString::number(accountId(book, 1000)), QStringLiteral("VoittoTaseella"));
            open.Close();
        }
        startOn(book, QStringLiteral("/varmistus/"));
        frmAsetukset& w = open();
        for (const char* list : {"cmbLaskettavaTili", "cmbVoittoTaseella"}) {
            auto* box = control<QComboBox>(w, list);
            ASSERT_EQ(box->count(), 4);
            // The list must start on a real account, so that emptying it is a change.
            ASSERT_NE(box->currentIndex(), 0) << list;
            c.empty(box);
            EXPECT_EQ(box->currentText().trimmed(), QString()) << list;
        }
        control<QPushButton>(w, "cTallenna")->click();
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
        EXPECT_TRUE(closed());
        // Both ways of emptying a filled list store "0", and the program's account ids become 0.
        EXPECT_EQ(storedSetting(book, QStringLiteral("LaskettavaTili")), QStringLiteral("0"));
        EXPECT_EQ(storedSetting(book, QStringLiteral("VoittoTaseella")), QStringLiteral("0"));
        EXPECT_EQ(Settings().CalcAccountID, 0);
        EXPECT_EQ(Settings().ProfitAccountID, 0);
    }
}

// Regression: a text box's own undo took Ctrl+Z, so the window's "Peru" ran only from outside the
// boxes. mPeru "&Peru", Ctrl+Z: "LoadControls shows the program-wide settings again, and the
// window counts as unchanged afterwards".
TEST_F(SettingsWindow, CtrlZIsPeruAlsoInATextBox) {
    frmAsetukset& w = open();
    // Qt delivers a window shortcut such as Ctrl+Z only while its window is active, so the test
    // waits until the window is active.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* name = field(w, "tYhdistys");
    QLineEdit* margin = field(w, "tMargVas");
    QLineEdit* size = control<QComboBox>(w, "cmbFonttiKoko")->lineEdit();
    // Taken once, because each Ctrl+Z must bring back this same shown margin.
    const QString marginShown = margin->text();
    // The loop covers plain text fields, a margin field and the font size list's line edit. In
    // each one Ctrl+Z must reach the window's Peru instead of the box's own undo.
    for (QLineEdit* box : {name, margin, size, field(w, "tEmail")}) {
        SCOPED_TRACE(box->objectName().toStdString());
        retype(name, QStringLiteral("Uusi nimi"));
        retype(margin, QStringLiteral("25"));
        box->setFocus(Qt::TabFocusReason);
        // Typing into the focused box makes that box's own undo history non-empty, so Ctrl+Z there
        // would have something to undo.
        QTest::keyClicks(box, QStringLiteral("7"));
        ASSERT_TRUE(w.Changed());
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(name->text(), QStringLiteral("Rämpijät"));
        EXPECT_EQ(margin->text(), marginShown);
        EXPECT_FALSE(w.Changed());
        // Peru reloads the contents of the fields but leaves the keyboard focus where it was.
        EXPECT_TRUE(box->hasFocus());
    }
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
    control<QPushButton>(w, "cSulje")->click();
    EXPECT_TRUE(prompts.texts().isEmpty()) << "nothing is left to ask about";
    EXPECT_TRUE(closed());
}

TEST_F(SettingsWindow, F3SavesToo) {
    frmAsetukset& w = open();
    retype(field(w, "tEmail"), QStringLiteral("uusi@rampijat.fi"));
    // The action is triggered directly, without pressing its key.
    w.findChild<QAction*>(QStringLiteral("mTallenna"))->trigger();
    EXPECT_TRUE(closed());
    EXPECT_EQ(storedSetting(book, QStringLiteral("Email")), QStringLiteral("uusi@rampijat.fi"));
}

// Fault: a save whose book was missing reported success and closed. The window stays open.
TEST_F(SettingsWindow, ASaveWithoutItsBookKeepsTheWindowOpen) {
    // The program points at a book that does not exist before the window opens, so loading the
    // account list fails with the number the test expects.
    Settings().DatabasePath = tempPath(QStringLiteral("poissa.mdb"));
    frmAsetukset& w = open();
    const QStringList opening = prompts.texts();
    ASSERT_EQ(opening.size(), 1);
    EXPECT_TRUE(opening[0].startsWith(QStringLiteral("Tililuettelon lataamisessa tapahtui virhe: 3024 / ")))
        << opening[0].toStdString();
    prompts.clearShown();

    control<QPushButton>(w, "cTallenna")->click();
    // The save reports the missing book and then that nothing was saved. The window stays open and
    // still counts as changed.
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("Tietokantaa ei löydy, korjaa asetuksista tietokannan nimi"),
                           QStringLiteral("Tietokannan asetuksia ei tallennettu.")}));
    EXPECT_FALSE(closed());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Changed());
}

// Fault: a save whose settings file could not be written closed the window as saved. It stays
// open with the user's edits, and the book's settings are not touched.
TEST_F(SettingsWindow, AnUnwritableSettingsFileKeepsTheWindowOpenWithTheEdits) {
    frmAsetukset& w = open();
    // The settings folder is made unwritable after the window opens, so only the save meets the
    // failure. The message names the returned path after a line break.
    const QString unwritable = test::blockSettingsFolder();
    retype(field(w, "tYhdistys"), QStringLiteral("Uudet Rämpijät"));
    retype(field(w, "tVarmistus"), QStringLiteral("/media/tikku"));
    control<QPushButton>(w, "cTallenna")->click();

    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Asetustiedostoon ei voitu tallentaa.\n") + unwritable});
    EXPECT_FALSE(closed());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Changed());
    EXPECT_EQ(field(w, "tYhdistys")->text(), QStringLiteral("Uudet Rämpijät"));
    EXPECT_EQ(field(w, "tVarmistus")->text(), QStringLiteral("/media/tikku"));
    // The book's Yhdistys and the program's BackupFolder both keep their old values. A failed
    // settings-file write therefore stops the whole save, not only the file.
    EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), QStringLiteral("Rämpijät"));
    // The edited folder stays "/media/tikku" in the field and gets no separator, because it was
    // never left.
    EXPECT_EQ(Settings().BackupFolder, QStringLiteral("/varmistus/"));
}

// Regression: a settings file written on Windows showed its folder as "kirjanpit�", and a save
// without any edit wrote that field back as the replacement character and a "/".
TEST_F(SettingsWindow, ASaveWritesBackOnlyTheSettingsFileKeysTheUserChanged) {
    const QString iniPath = QString::fromStdString((test::iniDir() / "ovkontava.ini").string());
    // The section of the program's keys; closing the window adds its place under [FORMS].
    const auto iniBytes = [&iniPath] {
        QFile file(iniPath);
        const QByteArray all = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const qsizetype forms = all.indexOf("[FORMS]");
        return (forms < 0 ? all : all.left(forms)).trimmed();
    };
    {
        QFile file(iniPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is written with CRLF line ends and a folder name whose last byte is not valid
        // UTF-8. MultiDb=-1 is expected to show as a checked chkMoniseuratuki.
        file.write("[KONTAVA]\r\nDatabase=" + book.toUtf8() +
                   "\r\nDatabaseBackup=/media/Kirjat/kirjanpit\xF6\r\nMultiDb=-1\r\n");
    }
    // The program reads the hand-written file before the snapshot, so the snapshot is what the
    // save must leave alone.
    ReadIniSettings();
    const QByteArray before = iniBytes();

    frmAsetukset& w = open();
    EXPECT_EQ(field(w, "tVarmistus")->text(), QStringLiteral("/media/Kirjat/kirjanpitö"));
    EXPECT_TRUE(control<QCheckBox>(w, "chkMoniseuratuki")->isChecked());
    leave(field(w, "tVarmistus")); // the window's own separator is no edit of the user's
    retype(field(w, "tYhdistys"), QStringLiteral("Uudet Rämpijät"));
    control<QPushButton>(w, "cTallenna")->click();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
    EXPECT_TRUE(closed());
    // Only the book's name changed, so the bytes of the settings file must be identical, line ends
    // and the odd byte included.
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), QStringLiteral("Uudet Rämpijät"));
    EXPECT_EQ(Settings().BackupFolder, QStringLiteral("/media/Kirjat/kirjanpitö"));

    // An edited field is written, and only its line changes.
    frmAsetukset& again = open();
    // Only tVarmistus is retyped here. The save adds its separator, as leaving the field would,
    // and replaces only that one line.
    retype(field(again, "tVarmistus"), QStringLiteral("/media/tikku"));
    control<QPushButton>(again, "cTallenna")->click();
    EXPECT_TRUE(closed());
    QByteArray expected = before;
    expected.replace("DatabaseBackup=/media/Kirjat/kirjanpit\xF6", "DatabaseBackup=/media/tikku/");
    EXPECT_EQ(iniBytes(), expected);
    EXPECT_EQ(Settings().BackupFolder, QStringLiteral("/media/tikku/"));
}

TEST_F(SettingsWindow, ChoosingAnotherBookShowsItsSettings) {
    const QString second = tempPath(QStringLiteral("toinen.mdb"));
    makeBook(second, {{QStringLiteral("Yhdistys"), QStringLiteral("Toinen seura")},
                      {QStringLiteral("MargAla"), QStringLiteral("7")}});
    addAccounts(second, {{1910, QStringLiteral("Shekkitili")}});

    frmAsetukset& w = open();
    // The file chooser's answer is queued before the button opens it.
    prompts.answerOpenFile(second);
    control<QPushButton>(w, "cTietokantavalita")->click();
    EXPECT_EQ(field(w, "tTietokanta")->text(), second);
    EXPECT_EQ(field(w, "tYhdistys")->text(), QStringLiteral("Toinen seura"));
    EXPECT_EQ(field(w, "tMargAla")->text(), QStringLiteral("7"));
    auto* calc = control<QComboBox>(w, "cmbLaskettavaTili");
    // The second book has a single account, so the list is the blank entry plus "1910 Shekkitili".
    ASSERT_EQ(calc->count(), 2);
    EXPECT_EQ(calc->itemText(1), QStringLiteral("1910 Shekkitili"));
    EXPECT_TRUE(w.Changed());
    // The program switches to the chosen book as soon as it is picked, but the settings file is
    // written only by a save.
    EXPECT_EQ(Settings().DatabasePath, second);
    EXPECT_EQ(iniValue("KONTAVA", "Database"), book);

    // Closing without saving keeps the settings file's book; this run goes on with the chosen one.
    prompts.answerNo();
    control<QPushButton>(w, "cSulje")->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(iniValue("KONTAVA", "Database"), book);
    EXPECT_EQ(Settings().DatabasePath, second);
}

TEST_F(SettingsWindow, CancellingTheBookChoiceChangesNothing) {
    frmAsetukset& w = open();
    // Cancelling the chooser leaves the field, the program's book and the window's changed state
    // as they were.
    prompts.cancel(PromptKind::OpenFile);
    control<QPushButton>(w, "cTietokantavalita")->click();
    EXPECT_EQ(field(w, "tTietokanta")->text(), book);
    EXPECT_EQ(Settings().DatabasePath, book);
    EXPECT_FALSE(w.Changed());
}

TEST_F(SettingsWindow, APeriodChangeMovesTheDatesThenTheFieldsShowThemAndTheSaveStoresAll) {
    frmAsetukset& w = open();
    // A date typed before the change gives way to the new period; the other edits are saved.
    retype(field(w, "tTilikausiAlku"), QStringLiteral("1.2.2024"));
    retype(field(w, "tYhdistys"), QStringLiteral("Uudet Rämpijät"));
    QString shown;
    // cVaihdaTilikausi's click blocks while the period dialog runs its own event loop. A zero
    // timer fires inside that loop, once the dialog is the active modal widget. An ASSERT failure
    // there only leaves the lambda.
    QTimer::singleShot(0, [&shown] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        shown = modal->objectName();
        // No opening entries: the blank model will do.
        modal->findChild<QComboBox*>(QStringLiteral("cmbTasemalli"))->setCurrentIndex(0);
        modal->findChild<QCheckBox*>(QStringLiteral("chkTeeAvausviennit"))->setChecked(false);
        modal->findChild<QPushButton*>(QStringLiteral("cTilikaudenvaihto"))->click();
    });
    // A completed change reports success, closes the window and saves. Every date moves one year:
    // 1.1.2024–31.12.2024 becomes the previous period, and the new period runs
    // 1.1.2025–31.12.2025.
    control<QPushButton>(w, "cVaihdaTilikausi")->click();
    EXPECT_EQ(shown, QStringLiteral("frmKaudenVaihto"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tilikauden vaihto tehty.")});
    EXPECT_TRUE(closed());
    EXPECT_EQ(storedSetting(book, QStringLiteral("TilikausiAlku")), QStringLiteral("1.1.2025"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("TilikausiLoppu")), QStringLiteral("31.12.2025"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("EdTilikausiAlku")), QStringLiteral("1.1.2024"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("EdTilikausiLoppu")), QStringLiteral("31.12.2024"));
    EXPECT_EQ(storedSetting(book, QStringLiteral("Yhdistys")), QStringLiteral("Uudet Rämpijät"));
    EXPECT_EQ(Settings().PeriodStart, QDate(2025, 1, 1));
    EXPECT_EQ(Settings().PrevPeriodEnd, QDate(2024, 12, 31));
}

TEST_F(SettingsWindow, ACancelledPeriodChangeShowsTheProgramDatesAndStillSaves) {
    frmAsetukset& w = open();
    retype(field(w, "tTilikausiAlku"), QStringLiteral("1.2.2024"));
    // The dialog's own cPeru cancels the period change.
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        modal->findChild<QPushButton*>(QStringLiteral("cPeru"))->click();
    });
    // Even after the cancel the click saves and closes. The start field shows the program's
    // 1.1.2024 again, so the typed 1.2.2024 is not stored.
    control<QPushButton>(w, "cVaihdaTilikausi")->click();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
    EXPECT_TRUE(closed());
    EXPECT_EQ(storedSetting(book, QStringLiteral("TilikausiAlku")), QStringLiteral("1.1.2024"));
    EXPECT_EQ(Settings().PeriodStart, QDate(2024, 1, 1));
}

TEST_F(SettingsWindow, TietojaOpensTheAboutWindow) {
    frmAsetukset& w = open();
    QString shown;
    // If no modal window is active, shown stays empty and the expectation below fails. The about
    // window is closed so that the trigger returns.
    QTimer::singleShot(0, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->objectName();
            modal->close();
        }
    });
    w.findChild<QAction*>(QStringLiteral("mTietoja"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("frmAboutOrvanta"));
}

} // namespace
} // namespace kontava
