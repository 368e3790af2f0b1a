// The main window's maintenance menu items reach their commands and windows.
#include "maintenance_fixture.h"
#include "mainwindow/frmMain.h"
#include "platform/widgets/window_registry.h"
#include "shell/dbc.h"
#include "shell/maintenance/ui/frmBackup.h"
#include "shell/maintenance/ui/frmBackupManagement.h"
#include "shell/maintenance/ui/frmBackupRestore.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "test_environment.h"
#include "vouchers/cTosite.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>

using namespace kontava;
using namespace kontava::test;

namespace {

// The fixture adds a main window built for each test and a lookup of its menu actions by object
// name. The registry's windows close before the base teardown, so no window a trigger opened
// outlives the test.
class MaintenanceMenuTest : public MaintenanceTest {
protected:
    void TearDown() override {
        WindowRegistry::closeAll();
        MaintenanceTest::TearDown();
    }
    // Searches the main window's children by object name. A missing name records a non-fatal
    // failure that carries the name, and the call still returns null.
    QAction* item(const char* name) {
        QAction* found = main.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    frmMain main;
};

// Each listed action must be enabled, including those whose names end in Action.
TEST_F(MaintenanceMenuTest, TheItemsAreOn) {
    for (const char* name :
         {"mKopiotikkuVarmistus", "mKopiotikkuPalautus", "mKopioTikkuHallinta", "mVarmistus", "mPalautus",
          "mMuokkaaTietokantaa", "mLuoTietokantaMallistaYhdistys", "mLuoTietokantaMallistaAOY",
          "mLuoTietokantaMallistaTervakko", "mLuoTietokantaMallistaKuparo", "mLuoTietokantaNykyisesta",
          "mKopioTikkuAction", "mVarmistusKansioonAction", "mLuoTietokantaMallistaAction"}) {
        EXPECT_TRUE(item(name)->isEnabled()) << name;
    }
}

// The backup item is triggered a second time, yet the registry must hold exactly three windows. So
// a repeat brings the existing frmBackup back into view instead of adding another.
TEST_F(MaintenanceMenuTest, TheStickItemsOpenOneWindowEach) {
    item("mKopiotikkuVarmistus")->trigger();
    item("mKopiotikkuPalautus")->trigger();
    item("mKopioTikkuHallinta")->trigger();
    item("mKopiotikkuVarmistus")->trigger();
    ASSERT_NE(WindowRegistry::find<frmBackup>(), nullptr);
    ASSERT_NE(WindowRegistry::find<frmBackupRestore>(), nullptr);
    ASSERT_NE(WindowRegistry::find<frmBackupManagement>(), nullptr);
    EXPECT_TRUE(WindowRegistry::find<frmBackup>()->isVisible());
    EXPECT_EQ(WindowRegistry::count(), 3);
}

// Each prompt is cancelled before its trigger, so every command stops at its first question. Five
// texts are expected in all. Only those at 0, 2 and 4 are checked, the last one by its dialog
// title.
TEST_F(MaintenanceMenuTest, TheCommandItemsAskTheirFirstQuestion) {
    prompts.cancel(PromptKind::Input);
    item("mMuokkaaTietokantaa")->trigger();
    prompts.cancel(PromptKind::Input);
    item("mLuoTietokantaMallistaKuparo")->trigger();
    prompts.cancel(PromptKind::OpenFile);
    item("mPalautus")->trigger();
    const QStringList texts = prompts.texts();
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[0], QStringLiteral("Anna Kontava komento"));
    EXPECT_EQ(texts[2], QStringLiteral("Anna uudelle tietokannalle nimi (max. 8 kirjainta)."));
    EXPECT_EQ(prompts.shown()[4].options.title, QStringLiteral("Valitse palautettava tietokanta"));
}

// The folder backup runs under the main window's hourglass with no window of its own. Between its
// long steps the events run, and the shared connection keeps away from the book meanwhile.
TEST_F(MaintenanceMenuTest, TheFolderBackupRunsFromTheMenuUnderTheHourglass) {
    useDemoBook();
    Settings().BackupFolder = makeFolder(QStringLiteral("varmistus")) + QLatin1Char('/');
    main.show();
    struct Seen {
        Qt::CursorShape pointer;
        QWidget* modal;
        int windows;
        bool bookRefused;
    };
    QList<Seen> seen;
    // A zero-interval timer fires whenever the event loop runs during the backup. Each firing
    // samples the state between the backup's long steps.
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        int windows = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            windows += top->isVisible() ? 1 : 0;
        }
        bool refused = false;
        // If AvaaDB throws DbError, the sample counts the shared connection as refusing the book
        // at that moment.
        try {
            SharedDBC().AvaaDB();
        } catch (const db::DbError&) {
            refused = true;
        }
        seen.append({main.cursor().shape(), QApplication::activeModalWidget(), windows, refused});
    });
    probe.start();
    item("mVarmistus")->trigger();
    probe.stop();

    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Tietokannan varmuuskopiointi ja uudelleenjärjestely valmis."));
    // At least two samples show that events ran during the backup. Every sample must show the wait
    // cursor, no modal dialog and the main window as the only visible top-level window.
    ASSERT_GE(seen.size(), 2);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.pointer, Qt::WaitCursor);
        EXPECT_EQ(s.modal, nullptr);
        EXPECT_EQ(s.windows, 1);
    }
    // After the copy, the compaction and each rename the book is away and the connection waits.
    EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.bookRefused; }), 4);
    // The last sample, taken just before trigger returns, still sees the book away. Once it
    // returns, the cursor is normal again and the connection opens.
    EXPECT_TRUE(seen.last().bookRefused);
    EXPECT_NE(main.cursor().shape(), Qt::WaitCursor);
    EXPECT_NO_THROW(SharedDBC().AvaaDB());
}

// A window with an edit to store when it closes; it may refuse to close.
class WindowWithWork : public QWidget {
public:
    bool refuse = false;
    std::shared_ptr<cTosite> voucher;

protected:
    // A refused close ignores the event, so the window stays visible. An accepted close drops the
    // voucher before accepting.
    void closeEvent(QCloseEvent* event) override {
        if (refuse) {
            event->ignore();
            return;
        }
        voucher.reset();
        event->accept();
    }
};

// Regression: a new book from a template ended the program at once, so the open windows never
// stored their work.
TEST_F(MaintenanceMenuTest, ANewBookFromATemplateLetsTheWindowsStoreTheirWorkFirst) {
    copyFromBuildProgramDir(std::filesystem::path("mallit") / "perusmalli.mdb");
    const QString copied = QStringLiteral(
        "Mallitietokanta on kopioitu ja se tulee käyttöön, kun Kontava seuraavan kerran käynnistetään.");
    // Both runs are covered. A refused close leaves no copy and no ending, and the settings keep
    // the old book. A closed window stores its voucher into the old book, the copy is made, and
    // the program ends once.
    for (const bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "refused" : "closed");
        const QString book = useDemoBook(refuse ? QStringLiteral("a.mdb") : QStringLiteral("b.mdb"));
        db::Database opened = SharedDBC().AvaaDB();
        UpdateDatabase(opened);
        WindowWithWork other;
        other.refuse = refuse;
        other.voucher = std::make_shared<cTosite>();
        other.voucher->SetTositeNumeroJaPaiva(QDate(2012, 1, 1), false);
        other.voucher->setSelite(QStringLiteral("Kesken"));
        other.show();
        // Shown prompts and recorded endings are cleared on each run, so the checks below see only
        // this run's trigger.
        prompts.clearShown();
        system.endings.clear();
        prompts.answerInput(refuse ? QStringLiteral("uusia") : QStringLiteral("uusib"));
        item("mLuoTietokantaMallistaYhdistys")->trigger();

        EXPECT_EQ(other.isVisible(), refuse) << prompts.texts().join(QLatin1Char('|')).toStdString();
        // This counts vouchers described as Kesken in the old book. A count of 1 means the window
        // stored its work as it closed.
        EXPECT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM [to] WHERE toSelite = 'Kesken'")),
                  refuse ? 0 : 1);
        EXPECT_EQ(system.endings.size(), refuse ? 0 : 1);
        EXPECT_FALSE(prompts.texts().join(QLatin1Char('|')).contains(QStringLiteral("epäonnistui")));
        // A window kept open stops the command before the copy.
        EXPECT_EQ(prompts.texts().contains(copied), !refuse);
        EXPECT_EQ(prompts.texts().contains(
                      QStringLiteral("Uutta tietokantaa ei luotu, koska kaikkia ikkunoita ei suljettu.")),
                  refuse);
        // The new book lands in the documents folder's Kontava subfolder, under the typed name
        // with .mdb added, e.g. uusib.mdb.
        const QString made = QString::fromStdString((documentsDir() / "Kontava").string()) +
                             (refuse ? QStringLiteral("/uusia.mdb") : QStringLiteral("/uusib.mdb"));
        EXPECT_EQ(QFileInfo::exists(made), !refuse);
        EXPECT_EQ(
            prompts.texts().contains(QStringLiteral("Kontava suljetaan, koska tietokanta on vaihdettu.")),
            !refuse);
        if (refuse) {
            EXPECT_EQ(Settings().DatabasePath, book) << "the program goes on with its book";
            // The kept window's closeEvent never accepted, so its voucher is dropped here by hand.
            other.voucher.reset();
        }
    }
}

} // namespace
