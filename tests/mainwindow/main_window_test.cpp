// The main window, offscreen: its start, its controls and its ending.
#include "accounts/ui/frmTilitNew.h"
#include "book_fixture.h"
#include "mainwindow/frmMain.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/report/report_control.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "raw_book.h"
#include "shell/dbc.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "test_environment.h"
#include "vouchers/cTosite.h"
#include "vouchers/ui/frmNewTositteet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kontava;
using kontava::test::iniValue;
using kontava::test::makeBook;
using kontava::test::tempPath;
using kontava::test::writeIni;

namespace {

// Fixture for the main window tests: each test starts from reset settings, a fresh book whose
// Yhdistys value is "Testiseura", and an ini file whose Database key names that book. The prompts
// and system members are what the tests read afterwards, to see which dialogs were shown and which
// program endings were asked for.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings are reset before the book and ini are written, so the ini written last is the
        // one load() finds, naming this test's book.
        ResetSettings();
        book = tempPath(QStringLiteral("seura.mdb"));
        makeBook(book, {{QStringLiteral("Yhdistys"), QStringLiteral("Testiseura")}});
        writeIni(QStringLiteral("[KONTAVA]\nDatabase=") + book + QLatin1Char('\n'));
    }
    void TearDown() override {
        // Every window the registry knows is closed before the settings are reset, so no window
        // and no setting carries over into the next test.
        WindowRegistry::closeAll();
        ResetSettings();
    }

    frmMain& load() {
        // The main window comes from the window registry, not a local object, so Sulje and the
        // later tests reach the same instance through WindowRegistry::find.
        frmMain& main = WindowRegistry::instance<frmMain>();
        main.Load();
        return main;
    }

    // The chart of accounts of the book in the preview window, through the program's report control.
    QWidget* previewOfAccounts(frmMain& main) {
        // Sets up the main window's own report control with the fixture template, names this
        // test's book for each data file slot from 0 to 18, and runs it with destination 0. It
        // then returns the first visible top-level widget named frmEsikatselu, or nullptr when no
        // such window showed.
        report::ReportControl& control = main.CrystalReport1();
        control.setTemplateFile(QString::fromStdString(
            (kontava::test::sourceDir() / "tests/fixtures/reports/tilit.rpt").string()));
        for (int i = 0; i < 19; ++i) {
            control.setDataFile(i, book);
        }
        control.setDestination(0);
        const auto error = control.run();
        // The text after << is only built when the expectation fails, that is when error holds a
        // value, so error-> is only dereferenced in that case.
        EXPECT_FALSE(error.has_value()) << error->text.toStdString();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QStringLiteral("frmEsikatselu") && w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    }

    // prompts gives scripted answers and records every dialog the program shows; system records
    // each program ending with its code and each URL opened, so nothing really exits or starts a
    // browser.
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    QString book;
};

// A window of a later part with work of its own to save when it closes.
class WindowWithWork : public QWidget {
public:
    // When refuse is true, closeEvent ignores the event and the window stays open. closings counts
    // every close request, whether it was accepted or refused.
    bool refuse = false;
    int closings = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closings;
        if (refuse) {
            event->ignore();
        } else {
            event->accept();
        }
    }
};

// The caption is "Kontava - " followed by the book's Yhdistys value. The size 598 x 135 is 8970 x
// 2025 twips at 15 twips per pixel, and resize(900, 400) must leave it unchanged. The window's
// report control must be the same object MainReportControl returns, and a normal start shows no
// prompt.
TEST_F(MainWindow, StartsWithTheAssociationInItsCaption) {
    frmMain& main = load();
    EXPECT_EQ(main.objectName(), QStringLiteral("frmMain"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Kontava - Testiseura"));
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.size(), QSize(598, 135)); // 8970 x 2025 twips
    main.resize(900, 400);
    EXPECT_EQ(main.size(), QSize(598, 135));
    EXPECT_EQ(&main.CrystalReport1(), &MainReportControl());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(MainWindow, ButtonsCarryTheirCaptionsAndTips) {
    frmMain& main = load();
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
        bool enabled;
    } buttons[] = {
        {"cTositteet", "Tositteet", "Avaa Tositteet", true},
        {"cTulosJaTase", "Tulos ja tase", "Avaa Tulos ja tase", true},
        {"cTilit", "Tilit", "Avaa Tilit", true},
        {"cKayttotuki", "Käyttötuki", "Avaa käyttötukisivu selainohjelmaan", true},
        {"cSulje", "Sulje", "", true},
        {"cAboutOrvanta", "", "", true},
    };
    // Each button is looked up by object name and its caption, tool tip and enabled state are
    // compared with the row. ASSERT_NE ends the whole test at the first missing button, so the
    // rows after it go unchecked.
    for (const auto& b : buttons) {
        auto* button = main.findChild<QAbstractButton*>(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption)) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.tip)) << b.name;
        EXPECT_EQ(button->isEnabled(), b.enabled) << b.name;
    }
    // cAboutOrvanta must sit inside the Frame1 widget, not only somewhere in the window.
    EXPECT_NE(main.findChild<QWidget*>(QStringLiteral("Frame1"))
                  ->findChild<QAbstractButton*>(QStringLiteral("cAboutOrvanta")),
              nullptr);
}

TEST_F(MainWindow, MenusHoldEveryItemInOrder) {
    frmMain& main = load();
    // For an action that opens a submenu the submenu's object name is taken, otherwise the
    // action's own name. This lets a single string list show the order of plain items, separators
    // and submenus.
    auto names = [](const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* a : actions) {
            out << (a->menu() ? a->menu()->objectName() : a->objectName());
        }
        return out;
    };
    // The menu bar holds exactly these three entries in this order; each menu's contents are then
    // compared the same way.
    EXPECT_EQ(names(main.menuBar()->actions()),
              (QStringList{QStringLiteral("mTiedosto"), QStringLiteral("mTietokanta"),
                           QStringLiteral("mTietoja")}));
    auto* tiedosto = main.findChild<QMenu*>(QStringLiteral("mTiedosto"));
    EXPECT_EQ(tiedosto->title(), QStringLiteral("&Tiedosto"));
    EXPECT_EQ(names(tiedosto->actions()),
              QStringList({"mTositteet", "mTulosJaTase", "mTilit", "mVali2", "mAsetukset", "mAvausviennit",
                           "mTilinpaatosviennit", "mVali4", "mKopioTikku", "mVarmistusKansioon", "mVali3",
                           "mSulje"}));
    EXPECT_EQ(names(main.findChild<QMenu*>(QStringLiteral("mKopioTikku"))->actions()),
              QStringList({"mKopiotikkuVarmistus", "mKopiotikkuPalautus", "mKopioTikkuHallinta"}));
    EXPECT_EQ(names(main.findChild<QMenu*>(QStringLiteral("mVarmistusKansioon"))->actions()),
              QStringList({"mVarmistus", "mPalautus"}));
    auto* tietokanta = main.findChild<QMenu*>(QStringLiteral("mTietokanta"));
    EXPECT_EQ(tietokanta->title(), QStringLiteral("T&ietokanta"));
    EXPECT_EQ(names(tietokanta->actions()),
              QStringList({"mMuokkaaTietokantaa", "mLuoTietokantaMallista", "mVali5", "mService"}));
    EXPECT_EQ(names(main.findChild<QMenu*>(QStringLiteral("mLuoTietokantaMallista"))->actions()),
              QStringList({"mLuoTietokantaMallistaYhdistys", "mLuoTietokantaMallistaAOY",
                           "mLuoTietokantaMallistaTervakko", "mLuoTietokantaMallistaKuparo", "mVali7",
                           "mLuoTietokantaNykyisesta"}));

    const struct {
        const char* name;
        const char* caption;
        bool enabled;
    } items[] = {
        {"mTositteet", "&Tositteet", true},
        {"mTulosJaTase", "T&ulos ja tase", true},
        {"mTilit", "T&ilit", true},
        {"mAsetukset", "&Asetukset", true},
        {"mAvausviennit", "Avausviennit", true},
        {"mTilinpaatosviennit", "Tilinpäätösviennit", true},
        {"mKopiotikkuVarmistus", "Varmuuskopio", true},
        {"mKopiotikkuPalautus", "Palautus", true},
        {"mKopioTikkuHallinta", "Hallinta", true},
        {"mVarmistus", "Tietokannan &varmuuskopio", true},
        {"mPalautus", "Tietokannan palautus", true},
        {"mSulje", "&Sulje", true},
        {"mMuokkaaTietokantaa", "Muokkaa tietokantaa", true},
        {"mLuoTietokantaMallistaYhdistys", "Yhdistyksen malli", true},
        {"mLuoTietokantaMallistaAOY", "Asunto OY:n malli", true},
        {"mLuoTietokantaMallistaTervakko", "Tervakko", true},
        {"mLuoTietokantaMallistaKuparo", "Kuparoliitto", true},
        {"mLuoTietokantaNykyisesta", "Kopio nykyisestä", true},
        {"mService", "Huoltotiedoston lähetys", true},
        {"mTietoja", "Tietoja", true},
    };
    // Captions keep their & mnemonic markers, so "&Tositteet" and "T&ulos ja tase" are compared as
    // written.
    for (const auto& item : items) {
        auto* action = main.findChild<QAction*>(QString::fromLatin1(item.name));
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
        EXPECT_EQ(action->isEnabled(), item.enabled) << item.name;
    }
    // The mVali items are checked only for being separators; their order was already checked in
    // the lists above.
    for (const char* name : {"mVali2", "mVali3", "mVali4", "mVali5", "mVali7"}) {
        EXPECT_TRUE(main.findChild<QAction*>(QString::fromLatin1(name))->isSeparator()) << name;
    }
    EXPECT_EQ(main.findChild<QMenu*>(QStringLiteral("mKopioTikku"))->title(),
              QStringLiteral("Varmistus Kopiotikulle"));
    EXPECT_EQ(main.findChild<QMenu*>(QStringLiteral("mVarmistusKansioon"))->title(),
              QStringLiteral("Varmistus kansioon"));
    EXPECT_EQ(main.findChild<QMenu*>(QStringLiteral("mLuoTietokantaMallista"))->title(),
              QStringLiteral("Luo tietokanta mallista"));
}

// The book is opened first so the test can see that Sulje closes it. move(150, 90) is stored at 15
// twips per pixel as "2250,1350", followed by the size 8970,2025. endings {0} means exactly one
// program ending, with code 0.
TEST_F(MainWindow, SuljeStoresThePlaceClosesTheBookAndEndsAtOnce) {
    frmMain& main = load();
    SharedDBC().AvaaDB();
    main.move(150, 90);
    QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("cSulje")), Qt::LeftButton);
    EXPECT_EQ(system.endings, QList<int>{0});
    EXPECT_FALSE(SharedDBC().IsOpen());
    EXPECT_TRUE(iniValue("FORMS", "frmMain10").startsWith(QStringLiteral("2250,1350,8970,2025")));
}

// Regression: after "Tietokanta on toisen ohjelman käytössä" at the start, the main window opened
// with the book's settings unread (caption "Kontava - "), and once the other program let go the
// voucher window worked on the book with no period. The program ends, as the message says.
TEST_F(MainWindow, ABookAnotherProgramHoldsAtTheStartEndsTheProgramAfterTheMessage) {
    // A second connection holds the book through an exclusive transaction. journal_mode=DELETE
    // comes first because in write-ahead-log mode an exclusive transaction would still let other
    // connections read.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(book).constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const int timeout = db::Engine::BusyTimeout();
    // The busy timeout is set to 100 only while load() runs, so the program gives up on the locked
    // book quickly. It is restored before the holder lets go.
    db::Engine::SetBusyTimeout(100);
    frmMain& main = load();
    db::Engine::SetBusyTimeout(timeout);
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // Exactly one prompt is allowed, the "in use" message. The program must then end with code 0
    // and leave the main window hidden.
    ASSERT_EQ(prompts.texts().size(), 1) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts.texts().at(0).startsWith(QStringLiteral("Tietokanta on toisen ohjelman käytössä")));
    EXPECT_EQ(system.endings, QList<int>{0});
    EXPECT_FALSE(main.isVisible());
}

TEST_F(MainWindow, TheSuljeMenuItemEndsAsTheButtonDoes) {
    frmMain& main = load();
    // Triggering the menu action must give the same single ending with code 0 as the button.
    main.findChild<QAction*>(QStringLiteral("mSulje"))->trigger();
    EXPECT_EQ(system.endings, QList<int>{0});
}

// Regression: "Sulje" ended the program at once, so a voucher typed but not saved was lost.
TEST_F(MainWindow, SuljeClosesTheOtherWindowsThroughTheirOwnClosingFirst) {
    load();
    auto* other = new WindowWithWork;
    // WA_DeleteOnClose is turned off so the object outlives its close. The test can then read
    // closings and isVisible and delete it itself at the end.
    other->setAttribute(Qt::WA_DeleteOnClose, false);
    other->show();
    // Sulje is called on the instance found through the registry. The other window must get
    // exactly one close request and be hidden before the program ends.
    WindowRegistry::find<frmMain>()->Sulje();
    EXPECT_EQ(other->closings, 1);
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(system.endings, QList<int>{0});
    delete other;
}

// A window whose closing lets go of a voucher with an edit that cannot be stored any more.
class WindowWithFailingEdit : public QWidget {
public:
    // The window holds its voucher through a shared pointer. closeEvent drops that reference, so
    // the voucher is let go during the window's closing.
    std::shared_ptr<cTosite> voucher = std::make_shared<cTosite>();

protected:
    void closeEvent(QCloseEvent* event) override {
        voucher.reset();
        event->accept();
    }
};

// Regression: a failed save on release was told only through a deferred call, and "Sulje" ends
// before any deferred call runs, so the user never learned the edit was lost.
TEST_F(MainWindow, AFailedSaveWhileSuljeClosesTheWindowsIsShownBeforeTheEnd) {
    frmMain& main = load();
    WindowWithFailingEdit other;
    // The voucher is given a number, a date and the text "Kesken" so that it has an unsaved edit
    // when it is let go.
    other.voucher->SetTositeNumeroJaPaiva(QDate(2012, 1, 1), false);
    other.voucher->setSelite(QStringLiteral("Kesken"));
    SharedDBC().SuljeDB();      // the voucher's book handle closes with it,
    SharedDBC().BookReplaced(); // and a restore put other content in the book's place
    other.show();
    // The shown prompts are cleared so that only what Sulje shows is counted. Exactly one
    // Information message must appear, starting with "Muutosten tallennus epäonnistui (to,", and
    // the program must still end with code 0.
    prompts.clearShown();
    main.Sulje();
    EXPECT_EQ(system.endings, QList<int>{0});
    const QStringList shown = prompts.messages(MessageIcon::Information);
    ASSERT_EQ(shown.size(), 1) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("Muutosten tallennus epäonnistui (to,")));
}

TEST_F(MainWindow, AWindowThatStaysOpenKeepsTheProgramRunning) {
    frmMain& main = load();
    WindowWithWork other;
    // With refuse set, the other window's single close request is ignored. Sulje must then leave
    // both windows visible and ask for no ending.
    other.refuse = true;
    other.show();
    main.Sulje();
    EXPECT_EQ(other.closings, 1);
    EXPECT_TRUE(other.isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(system.endings.isEmpty());
}

TEST_F(MainWindow, TheCloseBoxOnlyStoresThePlace) {
    frmMain& main = load();
    // move(300, 150) is stored at 15 twips per pixel as "4500,2250". Closing through the window's
    // own close box asks for no program ending.
    main.move(300, 150);
    main.close();
    EXPECT_TRUE(system.endings.isEmpty());
    EXPECT_TRUE(iniValue("FORMS", "frmMain10").startsWith(QStringLiteral("4500,2250,")));
}

TEST_F(MainWindow, ShowsAtItsStoredPlace) {
    // The stored place 1500,1200 twips divided by 15 gives the expected position 100,80 pixels.
    writeIni(QStringLiteral("[KONTAVA]\nDatabase=") + book +
             QStringLiteral("\n[FORMS]\nfrmMain10=1500,1200,8970,2025\n"));
    frmMain& main = load();
    EXPECT_EQ(main.pos(), QPoint(100, 80));
}

TEST_F(MainWindow, KayttotukiOpensTheSupportPage) {
    frmMain& main = load();
    QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("cKayttotuki")), Qt::LeftButton);
    // Exactly one URL is opened; only its scheme is checked.
    ASSERT_EQ(system.openedUrls.size(), 1);
    EXPECT_EQ(system.openedUrls.at(0).scheme(), QStringLiteral("https"));
}

TEST_F(MainWindow, TheDemonstrationBookShowsTheNoticeUntilJatka) {
    // The demonstration book is made in the program folder under the name demo1.mdb, and the ini
    // is rewritten to point at it instead of the fixture's book.
    const QString demo = programFolder() + QStringLiteral("/demo1.mdb");
    makeBook(demo, {{QStringLiteral("Yhdistys"), QStringLiteral("Esittely")}});
    writeIni(QStringLiteral("[KONTAVA]\nDatabase=") + demo + QLatin1Char('\n'));
    QStringList seen;
    bool startUpConnectionClosed = false;
    // The zero-delay timer is queued before load(), so it runs while load() waits in the notice's
    // modal loop. It records every label text, checks that no -wal file is beside the book at that
    // moment, then clicks cJatka to let load() go on. ASSERT_NE inside the lambda returns only
    // from the lambda.
    QTimer::singleShot(0, [&] {
        QWidget* notice = QApplication::activeModalWidget();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->objectName(), QStringLiteral("frmDBHuomautus"));
        EXPECT_EQ(notice->windowTitle(), QStringLiteral("Kontava"));
        for (QLabel* label : notice->findChildren<QLabel*>()) {
            seen << label->text();
        }
        // The start-up's own connection is closed before the notice shows: the last connection to
        // close folds the write-ahead log back into the book.
        startUpConnectionClosed = !QFileInfo::exists(demo + QStringLiteral("-wal"));
        QTest::mouseClick(notice->findChild<QPushButton*>(QStringLiteral("cJatka")), Qt::LeftButton);
    });
    frmMain& main = load();
    // After Jatka the caption carries the demo book's Yhdistys value. The notice showed exactly
    // six labels, and no modal window is left open.
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Kontava - Esittely"));
    EXPECT_TRUE(startUpConnectionClosed);
    EXPECT_EQ(seen.size(), 6);
    EXPECT_TRUE(seen.contains(QStringLiteral("Tärkeää!")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Neuvoja ongelmatilanteisiin:")));
    EXPECT_TRUE(seen.contains(
        QStringLiteral("Yhdistyksen oma tietokanta luodaan seuraavaksi avautuvan pääikkunan valikosta "
                       "Tietokanta / Luo tietokanta mallista toiminnon avulla.")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace

TEST_F(MainWindow, VoucherCommandsOpenTheVoucherWindowInTheirModes) {
    frmMain& main = load();
    // The flags are listed in the order bAvausvienti, bAvaustosite, bPaatosvienti, bPaatostosite.
    const auto flags = [](const frmNewTositteet& w) {
        return QList<bool>{w.bAvausvienti, w.bAvaustosite, w.bPaatosvienti, w.bPaatostosite};
    };
    // Avausviennit must open the voucher window with the title "Tositteet - Avausviennit" and the
    // first two flags set.
    main.findChild<QAction*>(QStringLiteral("mAvausviennit"))->trigger();
    auto* window = WindowRegistry::find<frmNewTositteet>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositteet - Avausviennit"));
    EXPECT_EQ(flags(*window), (QList<bool>{true, true, false, false}));

    // Tilinpäätösviennit reuses the same window, changes the title to "Tositteet -
    // Tilinpäätösviennit" and sets only the last two flags.
    main.findChild<QAction*>(QStringLiteral("mTilinpaatosviennit"))->trigger();
    EXPECT_EQ(WindowRegistry::find<frmNewTositteet>(), window); // one instance, brought forward
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositteet - Tilinpäätösviennit"));
    EXPECT_EQ(flags(*window), (QList<bool>{false, false, true, true}));

    // Closing entries, then ordinary vouchers: all four flags end False.
    main.findChild<QPushButton*>(QStringLiteral("cTositteet"))->click();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositteet"));
    EXPECT_EQ(flags(*window), (QList<bool>{false, false, false, false}));
}

// Regression: "Tilit" on a text file named as the book called it damaged, unlike the start-up,
// and then opened an empty accounts window.
TEST_F(MainWindow, TilitOnATextFileSaysWhatTheStartUpSaysAndOpensNothing) {
    frmMain& main = load();
    // The open book is closed first so the button has to open the path set below. That path is a
    // plain text file with the .mdb ending, written straight into the settings.
    SharedDBC().SuljeDB();
    const QString text = tempPath(QStringLiteral("muistio.mdb"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Kokouksen muistiinpanot\n");
    }
    Settings().DatabasePath = text;
    prompts.clearShown();
    main.findChild<QPushButton*>(QStringLiteral("cTilit"))->click();
    // Exactly one prompt is expected: the start-up's "not a Kontava database" text, a newline,
    // then the file's path. No accounts window may be registered afterwards.
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Tiedosto ei ole Kontavan tietokanta, korjaa asetuksista "
                                         "tietokannan nimi.\n") +
                          text});
    EXPECT_EQ(WindowRegistry::find<frmTilitNew>(), nullptr);
}

TEST_F(MainWindow, ReportsOfTheProgramReadTheBookAndShowInThePreviewWindow) {
    // A non-null result means the report ran against the book and a visible preview window
    // appeared.
    EXPECT_NE(previewOfAccounts(load()), nullptr);
}

// Regression: "Tallenna PDF" proposes the report's name in the documents folder and replaced
// another club's PDF of that name without a word; the save dialog was told that its callers ask
// before replacing, and the preview does not.
TEST_F(MainWindow, TallennaPdfAsksBeforeReplacingAFileOfTheSameName) {
    // The PDF save button is reached inside the preview window. The other club's bytes are written
    // first under the name the save dialog proposes, tilit.pdf in the documents folder.
    QWidget* preview = previewOfAccounts(load());
    ASSERT_NE(preview, nullptr);
    auto* save = preview->findChild<QPushButton*>(QStringLiteral("cTallennaPdf"));
    ASSERT_NE(save, nullptr);
    const QString pdf = QString::fromStdString((kontava::test::documentsDir() / "tilit.pdf").string());
    const QString other = QString::fromStdString((kontava::test::documentsDir() / "tilit-2.pdf").string());
    const QByteArray otherClub("%PDF-1.4 toisen seuran tililuettelo");
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(otherClub);
    }
    // A missing or unreadable file reads as an empty byte array, so it compares unequal to the
    // other club's bytes.
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The replace question ends with a blank line and the full path in parentheses.
    const QString question =
        QStringLiteral("Tiedosto on jo olemassa, korvataanko se?\n\n(") + pdf + QLatin1Char(')');

    // Ei: the dialog again at the same file, then Peruuta: nothing is written.
    prompts.clearShown();
    // The answers are used in order: the save dialog returns pdf, the replace question gets No,
    // and the reopened save dialog is cancelled. The recorded texts are the first dialog's
    // proposed name, the question, and the second dialog proposing pdf itself.
    prompts.answerSaveFile(pdf).answerNo().cancel(PromptKind::SaveFile);
    save->click();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("tilit.pdf"), question, pdf}));
    EXPECT_EQ(prompts.shown()[0].options.title, QStringLiteral("Tallenna PDF-tiedostona"));
    EXPECT_EQ(prompts.shown()[0].options.folder,
              QString::fromStdString(kontava::test::documentsDir().string()));
    EXPECT_EQ(bytes(pdf), otherClub);
    // After the cancel, tilit.pdf must be the only PDF in the documents folder.
    EXPECT_EQ(QDir(QString::fromStdString(kontava::test::documentsDir().string()))
                  .entryList({QStringLiteral("*.pdf")}, QDir::Files),
              QStringList{QStringLiteral("tilit.pdf")});

    // Ei, then another name: that one is written and the other club's file stays.
    prompts.clearShown();
    // No, then a different name in the reopened dialog: tilit-2.pdf is written as a real PDF
    // larger than the other club's bytes, and tilit.pdf keeps those bytes.
    prompts.answerSaveFile(pdf).answerNo().answerSaveFile(other);
    save->click();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("tilit.pdf"), question, pdf}));
    EXPECT_EQ(bytes(pdf), otherClub);
    EXPECT_TRUE(bytes(other).startsWith("%PDF"));
    EXPECT_GT(bytes(other).size(), otherClub.size());

    // A new name asks nothing.
    QFile::remove(other);
    prompts.clearShown();
    prompts.answerSaveFile(other);
    save->click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("tilit.pdf")});
    EXPECT_TRUE(bytes(other).startsWith("%PDF"));

    // Kyllä: the report is written over it.
    prompts.clearShown();
    // Yes replaces tilit.pdf with the same bytes the report wrote to tilit-2.pdf, and no Critical
    // message is shown.
    prompts.answerSaveFile(pdf).answerYes();
    save->click();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("tilit.pdf"), question}));
    EXPECT_EQ(bytes(pdf), bytes(other));
    EXPECT_TRUE(prompts.messages(MessageIcon::Critical).isEmpty());
}

// The lines the voucher window's list shows of the ordinary vouchers of a book, read apart from
// the program.
QStringList ordinaryVoucherLines(const QString& path) {
    // The rows are read apart from the program through RawTexts. Vouchers with a negative number
    // or either opening or closing flag set are left out. ifnull turns a missing text into an
    // empty one, so voucher 7 with no text gives the line "7 ".
    QStringList lines;
    for (const QString& line : test::RawTexts(
             path, "SELECT toNumero || ' ' || ifnull(toSelite, '') FROM \"to\" WHERE toAvaustosite = 0 "
                   "AND toPaatostosite = 0 AND toNumero >= 0 ORDER BY toNumero")) {
        lines << line;
    }
    return lines;
}

// Regression: random bytes over three entries of the demo book's first schema page left a repaired
// book without Settings, tula, the templates' tables and the tables of the next schema page; every
// start then said that the book's structure could not be updated, and "Tositteet" gave "Odottamaton
// virhe: 3078 / Taulua tai kyselyä ei löydy: tpPohjat". The same bytes as zeros, and the whole page
// zeroed, failed the repair. In each, the repaired book opens at once, the voucher window lists every
// voucher that could be read, and the statement window opens.
TEST_F(MainWindow, ABookRepairedFromADamagedSchemaOpensItsVouchersAndStatements) {
    // The copy is switched to the DELETE journal mode so that its whole content sits in the main
    // file. The test damages and copies only that file's bytes.
    const QString pristine = QString::fromStdString(test::copyFromBuildProgramDir("demo1.mdb").string());
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(pristine).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    const struct {
        const char* name;
        test::SchemaDamage damage;
        bool vouchersRead;
    } cases[] = {{"random bytes", test::SchemaDamage::RandomBytes, true},
                 {"zeros", test::SchemaDamage::Zeros, true},
                 {"the whole page", test::SchemaDamage::WholePage, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over: windows closed, book closed, settings reset, and the book removed
        // together with the files named as the book with OLD or 2 appended.
        WindowRegistry::closeAll();
        SharedDBC().SuljeDB();
        ResetSettings();
        for (const char* name : {"", "OLD", "2"}) {
            QFile::remove(book + QLatin1String(name));
        }
        QFile original(pristine);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        QByteArray bytes = original.readAll();
        // The bytes are damaged in memory and written over the book's path, so the pristine copy
        // stays intact for the next case and for the expected voucher lines.
        test::DamageFirstSchemaPage(bytes, pristine, c.damage);
        {
            QFile damaged(book);
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
            damaged.write(bytes);
        }
        if (!c.vouchersRead) {
            // In the whole-page case one more Yes is queued for the repaired book with no
            // vouchers, which is why four prompts are expected there instead of three. The second
            // prompt must report the repair in every case.
            prompts.answerYes(); // "Korjatussa tietokannassa ei ole yhtään …": go on with it
        }
        prompts.clearShown();
        frmMain& main = load();
        ASSERT_EQ(prompts.texts().size(), c.vouchersRead ? 3 : 4)
            << prompts.texts().join(QLatin1String("\n----\n")).toStdString();
        EXPECT_TRUE(prompts.texts().at(1).startsWith(QStringLiteral("Tietokanta on korjattu.")));
        EXPECT_TRUE(main.isVisible());

        prompts.clearShown();
        main.findChild<QPushButton*>(QStringLiteral("cTositteet"))->click();
        // Pending events are processed so the voucher window has shown and filled its list before
        // the list's model is read.
        QApplication::processEvents();
        auto* vouchers = WindowRegistry::find<frmNewTositteet>();
        ASSERT_NE(vouchers, nullptr);
        EXPECT_TRUE(vouchers->isVisible());
        const QAbstractItemModel* list =
            vouchers->findChild<QListView*>(QStringLiteral("lstTositteet"))->model();
        QStringList shown;
        for (int i = 0; i < list->rowCount(); ++i) {
            shown << list->index(i, 0).data().toString();
        }
        // Either every ordinary voucher of the pristine book is listed in number order, or, for
        // the whole-page case, none. The isEmpty check also fails if the pristine list is itself
        // empty in a case that should read vouchers.
        EXPECT_EQ(shown, c.vouchersRead ? ordinaryVoucherLines(pristine) : QStringList());
        EXPECT_EQ(shown.isEmpty(), !c.vouchersRead);

        main.findChild<QPushButton*>(QStringLiteral("cTulosJaTase"))->click();
        QApplication::processEvents();
        auto* statements = WindowRegistry::find<frmNewTulosJaTase>();
        ASSERT_NE(statements, nullptr);
        EXPECT_TRUE(statements->isVisible());
        // Opening both windows on the repaired book must show no prompt at all.
        EXPECT_EQ(prompts.texts(), QStringList()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    }
}
