// The three windows of the backup stick, driven by their controls, with folders presented as drives.
#include "db/database.h"
#include "maintenance_fixture.h"
#include "platform/widgets/window_registry.h"
#include "qt_printing.h"
#include "raw_book.h"
#include "shell/dbc.h"
#include "shell/maintenance/backup_stick.h"
#include "shell/maintenance/ui/frmBackup.h"
#include "shell/maintenance/ui/frmBackupManagement.h"
#include "shell/maintenance/ui/frmBackupRestore.h"
#include "shell/settings.h"
#include "shell/windows_closer.h"
#include "test_environment.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace kontava;
using namespace kontava::test;

namespace {

const QString kNoStick = QStringLiteral("Sopivaa muistitikkua ei löydy.");

// Fixture for the three stick windows: the demo book is the book in use, and two temporary folders
// are presented as drives. The folder "levy" is a fixed drive labelled DATA, and the folder
// "tikku" is a drive labelled rudavizudu. Tests open a window through the registry, press buttons
// by object name and read labels, while prompts and system record the message boxes and the
// program's end.
class StickWindowTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        book = useDemoBook();
        stick = makeFolder(QStringLiteral("tikku"));
        // The drive list takes entries separated by ';', each label=path with optional flags such
        // as fixed or free=N. The lower-case label here is still found by the windows, as the
        // tests that expect a stick show; the fixed DATA drive never is.
        setDrives(
            QStringLiteral("DATA=%1,fixed;rudavizudu=%2").arg(makeFolder(QStringLiteral("levy")), stick));
    }
    void TearDown() override {
        // Closes every window a test left open before the base teardown runs, so no window of one
        // test is still shown in the next.
        WindowRegistry::closeAll();
        MaintenanceTest::TearDown();
    }

    // Returns the window the registry shows; tests hold it by reference and drive it through its
    // children.
    template <class W> W& open() { return WindowRegistry::show<W>(); }
    // Finds a child by its object name; a missing one records a failure naming it, but the null
    // pointer is still returned to the caller.
    template <class T = QLabel> static T* child(QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString text(QWidget& window, const char* name) { return child(window, name)->text(); }
    static bool shown(QWidget& window, const char* name) {
        // Visibility is judged relative to the window itself, so the answer does not depend on the
        // window being mapped on a screen.
        return child<QWidget>(window, name)->isVisibleTo(&window);
    }
    static bool enabled(QWidget& window, const char* name) {
        // isEnabled also reports false when a disabled parent holds the child, so a disabled step
        // counts here too.
        return child<QWidget>(window, name)->isEnabled();
    }
    // The click is delivered synchronously, so the window's handler has run when this returns.
    static void click(QWidget& window, const char* name) { child<QPushButton>(window, name)->click(); }

    // A copy of the demonstration book on the stick for a day.
    QString stickCopy(const QString& day, const QString& name = QStringLiteral("seura.mdb")) {
        // Copies the demo book to stick/Kontava/<day>/<name> and returns that path. The day is the
        // folder name, for example 20240131, which the windows read as a date.
        return bookCopy(QStringLiteral("demo1.mdb"),
                        stick + QStringLiteral("/Kontava/") + day + QLatin1Char('/') + name);
    }

    // Path of the book in use, set from the demo book in SetUp.
    QString book;
    // Folder standing in for the stick's root, behind the rudavizudu drive.
    QString stick;
};

// ---- frmBackup

TEST_F(StickWindowTest, BackupWindowStartsAtStepOne) {
    // Before the stick is searched, only step one, the book's path and the search and close
    // buttons are visible.
    frmBackup& w = open<frmBackup>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("RUDAVIZUDU-Varmuuskopiointi"));
    EXPECT_EQ(text(w, "lblVaihe1"), QStringLiteral("1. Aseta muistitikku tietokoneeseen"));
    EXPECT_EQ(text(w, "lblKopioitavaTiedostoNimi"), book);
    EXPECT_TRUE(shown(w, "cEtsiMuistitikku"));
    EXPECT_TRUE(shown(w, "cSulje"));
    // Every later step, the free-space status and the copy and compact buttons stay hidden until a
    // stick is found.
    for (const char* hidden :
         {"lblVaihe2", "lblVaihe3", "lblVaihe4", "lblVaihe5", "lblVapaaTilaStatus", "cKopioi", "cTiivista"}) {
        EXPECT_FALSE(shown(w, hidden)) << hidden;
    }
}

TEST_F(StickWindowTest, BackupWindowWithoutTheBookOffersNothingToCopy) {
    // Points the book in use at a file that does not exist in the temp folder; the window then has
    // nothing to copy, shows "-" as the name and hides the search button.
    Settings().DatabasePath = tempPath(QStringLiteral("poissa.mdb"));
    frmBackup& w = open<frmBackup>();
    EXPECT_EQ(text(w, "lblVaihe1"), QStringLiteral("Kopioitavaa tiedostoa ei löydy."));
    EXPECT_EQ(text(w, "lblKopioitavaTiedostoNimi"), QStringLiteral("-"));
    EXPECT_FALSE(shown(w, "cEtsiMuistitikku"));
}

TEST_F(StickWindowTest, BackupWindowTellsWhenNoStickIsFound) {
    // The only drive with the expected label is fixed, so it does not count as a stick; the window
    // both sets the status label and shows the longer message box.
    setDrives(QStringLiteral("RUDAVIZUDU=%1,fixed").arg(stick));
    frmBackup& w = open<frmBackup>();
    click(w, "cEtsiMuistitikku");
    EXPECT_EQ(text(w, "lblVapaaTilaStatus"), kNoStick);
    EXPECT_TRUE(shown(w, "lblVapaaTilaStatus"));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral(
                  "Sopivaa muistitikkua ei löydy.\n\nTutustu ohjelman käyttöohjeesta kappaleeseen "
                  "\"Varmistus kopiotikulle\".\nSieltä löytyy ohjeet miten muistitikulle annetaan "
                  "nimeksi \"RUDAVIZUDU\".")});
    // The search stays enabled after a miss so the user can insert a stick and search again.
    EXPECT_TRUE(enabled(w, "cEtsiMuistitikku"));
    EXPECT_FALSE(shown(w, "cKopioi"));
}

TEST_F(StickWindowTest, BackupWindowNeedsMoreFreeSpaceThanTheBookTakes) {
    const qint64 size = QFileInfo(book).size();
    // Free space equal to the book's size is refused: with a book of S bytes, free=S fails and
    // free=S+1, set below, passes, so strictly more than the book is needed.
    setDrives(QStringLiteral("RUDAVIZUDU=%1,free=%2").arg(stick).arg(size));
    frmBackup& w = open<frmBackup>();
    click(w, "cEtsiMuistitikku");
    EXPECT_EQ(text(w, "lblVapaaTilaStatus"), QStringLiteral("Muistitikun vapaa tila ei riitä."));
    EXPECT_TRUE(shown(w, "lblVapaaTilaStatus"));
    EXPECT_FALSE(shown(w, "cKopioi"));
    EXPECT_TRUE(enabled(w, "cEtsiMuistitikku"));

    // The user frees one byte more and tries again.
    setDrives(QStringLiteral("RUDAVIZUDU=%1,free=%2").arg(stick).arg(size + 1));
    click(w, "cEtsiMuistitikku");
    EXPECT_FALSE(shown(w, "lblVapaaTilaStatus"));
    EXPECT_TRUE(shown(w, "cKopioi"));
    // Once a stick passes, the search button and step one's label are disabled to mark the step as
    // done.
    EXPECT_FALSE(enabled(w, "cEtsiMuistitikku"));
    EXPECT_FALSE(enabled(w, "lblVaihe1"));
}

TEST_F(StickWindowTest, BackupWindowCopiesByDayAndCompactsTheBook) {
    // Deleting rows leaves room inside the file, so the compaction later can make the file smaller
    // than the size taken here while keeping the same contents.
    exec(book, QStringLiteral("DELETE FROM vi WHERE viID > 10"));
    const QString contents = bookContents(book);
    const qint64 size = QFileInfo(book).size();
    frmBackup& w = open<frmBackup>();
    click(w, "cEtsiMuistitikku");
    EXPECT_EQ(text(w, "lblVaihe2"), QStringLiteral("2. Sopiva muistitikku löytyi (") + stick +
                                        QStringLiteral("-asema), tee kopio."));
    click(w, "cKopioi");
    // The copy goes to a folder named by today's date as yyyyMMdd, for example
    // stick/Kontava/20240131/seura.mdb.
    const QString copy = stick + QStringLiteral("/Kontava/") +
                         QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral("/seura.mdb");
    EXPECT_EQ(text(w, "lblVaihe3"), QStringLiteral("3. Kopiointi valmis."));
    EXPECT_TRUE(shown(w, "lblVaihe3"));
    EXPECT_FALSE(enabled(w, "cKopioi"));
    EXPECT_FALSE(enabled(w, "lblVaihe2"));
    EXPECT_TRUE(shown(w, "lblVaihe4"));
    EXPECT_TRUE(shown(w, "cTiivista"));
    // The copy on the stick holds exactly what the book held before copying.
    EXPECT_EQ(bookContents(copy), contents);

    click(w, "cTiivista");
    EXPECT_EQ(text(w, "lblVaihe5"), QStringLiteral("5. Tiivistys valmis"));
    EXPECT_TRUE(shown(w, "lblVaihe5"));
    EXPECT_FALSE(enabled(w, "cTiivista"));
    EXPECT_FALSE(enabled(w, "lblVaihe3"));
    EXPECT_FALSE(enabled(w, "lblVaihe4"));
    // The compaction shrinks the file, keeps every row and leaves a book that still opens and
    // reads.
    EXPECT_LT(QFileInfo(book).size(), size);
    EXPECT_EQ(bookContents(book), contents);
    EXPECT_TRUE(opensAndReads(book));
}

TEST_F(StickWindowTest, BackupWindowOnAWriteProtectedStick) {
    frmBackup& w = open<frmBackup>();
    // The stick is found while still writable; only the copy runs under the protection, so the
    // search succeeds and the copy fails.
    click(w, "cEtsiMuistitikku");
    {
        const ReadOnlyFolder readOnly(stick);
        if (!readOnly.active()) {
            // ReadOnlyFolder reports when the platform could not protect the folder; the test is
            // skipped then rather than passing without checking anything.
            GTEST_SKIP() << "no way to write-protect a folder here";
        }
        click(w, "cKopioi");
    }
    EXPECT_EQ(text(w, "lblVaihe3"), QStringLiteral("3. Kopiointi ei onnitunut: 70: Käyttöoikeus puuttuu"));
    // The failure text is coloured red through the label's style sheet.
    EXPECT_TRUE(child(w, "lblVaihe3")->styleSheet().contains(QStringLiteral("255, 0, 0")));
    EXPECT_TRUE(shown(w, "lblVaihe3"));
    // The copy button stays enabled so the user can try again.
    EXPECT_TRUE(enabled(w, "cKopioi")); // failed before the copy began: try again
    EXPECT_FALSE(shown(w, "cTiivista"));
    // Nothing at all is left on the stick, not even the Kontava folder.
    EXPECT_EQ(QDir(stick).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(StickWindowTest, BackupWindowWhenTheStickFailsHalfWay) {
    // The book is grown beyond the file size limit set below, so the copy breaks off part way
    // instead of failing before it starts.
    growBook(book, 1'000'000);
    const QString contents = bookContents(book);
    frmBackup& w = open<frmBackup>();
    click(w, "cEtsiMuistitikku");
    {
        const FileSizeLimit full(300'000);
        click(w, "cKopioi");
    }
    EXPECT_TRUE(text(w, "lblVaihe3").startsWith(QStringLiteral("3. Kopiointi ei onnitunut: ")))
        << text(w, "lblVaihe3").toStdString();
    EXPECT_FALSE(shown(w, "cTiivista"));
    const QString day =
        stick + QStringLiteral("/Kontava/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Hidden files are listed too, so neither a partial copy nor any temporary file may remain in
    // the day's folder; the book itself stays whole.
    EXPECT_EQ(QDir(day).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(bookContents(book), contents);
    EXPECT_TRUE(opensAndReads(book));
}

// Regression: "Kopioi" wrote the day's copy under its name and left a log that lay there (a copy
// once opened as a book, or one taken by hand while its book was open); the copy read with it, and
// "Palautus" of it, gave back the old change, and a log from before the book was compacted made
// the copy a damaged book that "Palautus" refused.
TEST_F(StickWindowTest, TheDaysCopyIsReadWithoutAnOldLogAndItsRestoreGivesTheBookBackedUp) {
    const QString day = stick + QStringLiteral("/Kontava/") + DayFolderName(QDate::currentDate());
    const QString copy = day + QStringLiteral("/seura.mdb");
    // The restore target is documents/Kontava with the copy's file name.
    const QString restored = QString::fromStdString((documentsDir() / "Kontava" / "seura.mdb").string());
    const char* oldChange = "UPDATE [to] SET toSelite = 'OLD-WAL' WHERE toNumero = 2";
    const QString done =
        QStringLiteral("Tietokantaa on vaihdettu. Kontava sammutetaan ja se tulee käynnistää uudestaan.");
    // Backs up from a fresh window and checks that the copy succeeded; the window is returned so a
    // case can go on to the compaction.
    const auto backUp = [&] {
        WindowRegistry::closeAll();
        frmBackup& w = open<frmBackup>();
        click(w, "cEtsiMuistitikku");
        click(w, "cKopioi");
        EXPECT_EQ(text(w, "lblVaihe3"), QStringLiteral("3. Kopiointi valmis."));
        return &w;
    };
    enum class Left { LogWithACopy, LogWithoutACopy, LogFromBeforeACompaction };
    const struct {
        const char* name;
        Left left;
    } cases[] = {
        {"a log beside the copy of the day", Left::LogWithACopy},
        {"a log beside the name, the copy gone", Left::LogWithoutACopy},
        {"a log left on the copy before the book was compacted", Left::LogFromBeforeACompaction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRegistry::closeAll();
        // Each case starts clean: recorded endings cleared, the book in use reset (a restore
        // changes it), and the copy, the target and their -wal and -shm files removed.
        system.endings.clear();
        Settings().DatabasePath = book;
        for (const QString& path : {copy, restored}) {
            for (const char* side : {"", "-wal", "-shm"}) {
                QFile::remove(path + QLatin1String(side));
            }
        }
        if (c.left == Left::LogFromBeforeACompaction) {
            growBook(book, 600'000);
            frmBackup* w = backUp();
            // The log is written against the copy of the book before the compaction. The next copy
            // is of the compacted, smaller book, so that log no longer fits it.
            CrashDuring(copy, Crash::Log, oldChange);
            // Removing rows lets the compaction below shrink the book.
            exec(book, QStringLiteral("DELETE FROM \"to\" WHERE toNumero > 9000"));
            click(*w, "cTiivista");
            EXPECT_EQ(text(*w, "lblVaihe5"), QStringLiteral("5. Tiivistys valmis"));
        } else {
            // The day's copy is placed by hand, then a crash leaves the old change in a log beside
            // it.
            stickCopy(DayFolderName(QDate::currentDate()));
            CrashDuring(copy, Crash::Log, oldChange);
            if (c.left == Left::LogWithoutACopy) {
                // Only the log and its -shm stay, under the copy's name.
                QFile::remove(copy);
            }
        }
        // Taken after the setup, these contents are what both the new copy and its restore must
        // give back.
        const QString contents = bookContents(book);
        prompts.clearShown();

        backUp();
        // Only the book file may be in the day's folder after the copy, with no log beside it.
        EXPECT_EQ(filesIn(day), QStringList{QStringLiteral("seura.mdb")});
        // Read together with any log it has, the copy still equals the book, so no old change
        // comes back.
        EXPECT_EQ(contentsWithLog(copy), contents);

        WindowRegistry::closeAll();
        frmBackupRestore& w = open<frmBackupRestore>();
        click(w, "cEtsiMuistitikku");
        // The first rows are the only day and the only copy on the stick.
        child<QListWidget>(w, "lstPaiva")->setCurrentRow(0);
        child<QListWidget>(w, "lstTietokanta")->setCurrentRow(0);
        ASSERT_EQ(text(w, "lblPalautettavaTiedostoNimi"), copy);
        click(w, "cPalauta");
        EXPECT_EQ(prompts.texts(), QStringList{done});
        EXPECT_TRUE(system.ended());
        // The restore ends the program and gives back the book as backed up.
        EXPECT_EQ(bookContents(restored), contents);
    }
}

// A copy that cannot be made whole (a full stick) leaves the day's earlier copy and the log beside
// it as they were.
TEST_F(StickWindowTest, ACopyOnAFullStickLeavesTheDaysEarlierCopyAndItsLogAsTheyWere) {
    const QString day = stick + QStringLiteral("/Kontava/") + DayFolderName(QDate::currentDate());
    // Sets up an earlier copy with a leftover log; expectAsBefore later checks that both are
    // untouched.
    const TargetWithLeftoverLog earlier(day + QStringLiteral("/seura.mdb"));
    frmBackup& w = open<frmBackup>();
    click(w, "cEtsiMuistitikku");
    {
        // Writes into the day's folder fail as on a full disk while this object lives.
        const FullFolder full(day);
        click(w, "cKopioi");
    }
    // The copy reports code 3026 here; the restore window reports a full disk with code 61.
    EXPECT_EQ(text(w, "lblVaihe3"), QStringLiteral("3. Kopiointi ei onnitunut: 3026: Levy on täynnä"));
    EXPECT_FALSE(shown(w, "cTiivista"));
    earlier.expectAsBefore();
}

// The day's copy opened as a book by another connection is not replaced under it, nor is its log
// taken away: "Kopioi" fails and tells why.
TEST_F(StickWindowTest, TheDaysCopyThatAConnectionHasOpenIsNotReplaced) {
    const QString copy = stickCopy(DayFolderName(QDate::currentDate()));
    // Opening and writing through another connection leaves the copy locked, with its -wal and
    // -shm beside it.
    db::Database holder = db::Engine::OpenDatabase(copy);
    holder.Execute(QStringLiteral("UPDATE [to] SET toSelite = 'AUKI' WHERE toNumero = 2"));
    frmBackup& w = open<frmBackup>();
    click(w, "cEtsiMuistitikku");
    click(w, "cKopioi");
    // The copy refuses with code 3045 instead of replacing the locked file.
    EXPECT_EQ(text(w, "lblVaihe3"),
              QStringLiteral("3. Kopiointi ei onnitunut: 3045: Tietokanta on toisen yhteyden lukitsema"));
    EXPECT_FALSE(shown(w, "cTiivista"));
    EXPECT_EQ(filesIn(QFileInfo(copy).absolutePath()),
              (QStringList{QStringLiteral("seura.mdb"), QStringLiteral("seura.mdb-shm"),
                           QStringLiteral("seura.mdb-wal")}));
    // The other connection still reads its own change, so neither the copy nor its log was taken
    // away.
    db::Recordset held =
        holder.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM [to] WHERE toSelite = 'AUKI'"));
    EXPECT_EQ(held.Field(QStringLiteral("n")).toInt64(), 1);
    // The recordset is closed before its database.
    held.Close();
    holder.Close();
}

// A private book stays private: its copy on the stick, also over the day's earlier copy readable
// by all, and the compacted book take its read and write bits.
TEST_F(StickWindowTest, APrivateBookStaysPrivateOnTheStickAndThroughTheCompaction) {
    // A book readable only by its owner, against an earlier copy readable by all: the new copy
    // takes 0600 and the compacted book keeps 0600.
    setMode(book, 0600);
    const QString copy = stickCopy(DayFolderName(QDate::currentDate()));
    setMode(copy, 0644);
    frmBackup& w = open<frmBackup>();
    click(w, "cEtsiMuistitikku");
    click(w, "cKopioi");
    EXPECT_EQ(text(w, "lblVaihe3"), QStringLiteral("3. Kopiointi valmis."));
    EXPECT_EQ(modeOf(copy), 0600);
    click(w, "cTiivista");
    EXPECT_EQ(text(w, "lblVaihe5"), QStringLiteral("5. Tiivistys valmis"));
    EXPECT_EQ(modeOf(book), 0600);
}

// ---- frmBackupManagement

TEST_F(StickWindowTest, ManagementListsTheDaysNewestFirst) {
    // Day folders are made out of order, plus a folder named omat that is not a date; only the
    // three dates are listed.
    stickCopy(QStringLiteral("20231231"));
    stickCopy(QStringLiteral("20240105"));
    stickCopy(QStringLiteral("20240131"));
    QDir(stick + QStringLiteral("/Kontava")).mkdir(QStringLiteral("omat"));
    frmBackupManagement& w = open<frmBackupManagement>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("RUDAVIZUDU-Hallinta"));
    EXPECT_FALSE(shown(w, "lstPaiva"));
    click(w, "cEtsiMuistitikku");
    auto* days = child<QListWidget>(w, "lstPaiva");
    ASSERT_EQ(days->count(), 3);
    // Days show as dd.MM.yyyy, newest first: 20240131 becomes 31.01.2024.
    EXPECT_EQ(days->item(0)->text(), QStringLiteral("31.01.2024"));
    EXPECT_EQ(days->item(1)->text(), QStringLiteral("05.01.2024"));
    EXPECT_EQ(days->item(2)->text(), QStringLiteral("31.12.2023"));
    EXPECT_EQ(text(w, "lblVaihe2"), QStringLiteral("2. Sopiva muistitikku löytyi (") + stick +
                                        QStringLiteral("-asema), valitse päivä:"));
    EXPECT_TRUE(shown(w, "lstPaiva"));
    // After a successful search the button is disabled and the day list takes over.
    EXPECT_FALSE(enabled(w, "cEtsiMuistitikku"));
    EXPECT_FALSE(shown(w, "lblPaiva"));
}

TEST_F(StickWindowTest, ManagementDeletesOnlyTheCopiesTheUserConfirms) {
    // Two copies under the same day, so one confirmation is asked for each.
    const QString first = stickCopy(QStringLiteral("20240131"), QStringLiteral("eka.mdb"));
    const QString second = stickCopy(QStringLiteral("20240131"), QStringLiteral("toka.mdb"));
    frmBackupManagement& w = open<frmBackupManagement>();
    click(w, "cEtsiMuistitikku");
    child<QListWidget>(w, "lstPaiva")->setCurrentRow(0);
    EXPECT_EQ(text(w, "lblVaihe3"),
              QStringLiteral("3. Valitulle päivälle 31.01.2024 löytyy seuraavat tietokannat, "
                             "valitse poistettavien tietokantojen nimet:"));
    auto* copies = child<QListWidget>(w, "lstTietokanta");
    ASSERT_EQ(copies->count(), 2);
    // The delete button appears only while some copy is selected.
    EXPECT_FALSE(shown(w, "cPoistaValitut"));
    copies->item(0)->setSelected(true);
    copies->item(1)->setSelected(true);
    EXPECT_TRUE(shown(w, "cPoistaValitut"));

    // Answers are queued in order: yes for the first copy, no for the second, so only eka.mdb is
    // deleted.
    prompts.answerYes().answerNo();
    click(w, "cPoistaValitut");
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.shown()[0].text,
              QStringLiteral("Haluatko varmasti poistaa kopion 31.01.2024 / eka.mdb?"));
    // The confirmation is shown without an icon.
    EXPECT_EQ(prompts.shown()[0].icon, MessageIcon::None);
    EXPECT_EQ(prompts.shown()[1].text,
              QStringLiteral("Haluatko varmasti poistaa kopion 31.01.2024 / toka.mdb?"));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
    // The list is read again after deleting, and with the selection gone the delete button hides.
    ASSERT_EQ(copies->count(), 1);
    EXPECT_FALSE(shown(w, "cPoistaValitut"));

    copies->item(0)->setSelected(true);
    prompts.answerYes();
    click(w, "cPoistaValitut");
    // With the last copy deleted, step three says the day has no books and the copy list hides.
    EXPECT_EQ(text(w, "lblVaihe3"), QStringLiteral("3. Valitulle päivälle ei löydy tietokantoja."));
    EXPECT_FALSE(shown(w, "lstTietokanta"));
    // The emptied day stays.
    EXPECT_EQ(child<QListWidget>(w, "lstPaiva")->count(), 1);
}

// Deleting stops at the first failure: a warning is shown, no further copy is asked about, and the
// list still shows both.
TEST_F(StickWindowTest, ManagementStopsAtTheFirstCopyThatCannotBeDeleted) {
    stickCopy(QStringLiteral("20240131"), QStringLiteral("eka.mdb"));
    stickCopy(QStringLiteral("20240131"), QStringLiteral("toka.mdb"));
    frmBackupManagement& w = open<frmBackupManagement>();
    click(w, "cEtsiMuistitikku");
    child<QListWidget>(w, "lstPaiva")->setCurrentRow(0);
    auto* copies = child<QListWidget>(w, "lstTietokanta");
    copies->selectAll();
    {
        // Only the day's folder is protected, so the search and the listing still work.
        const ReadOnlyFolder readOnly(stick + QStringLiteral("/Kontava/20240131"));
        if (!readOnly.active()) {
            GTEST_SKIP() << "no way to write-protect a folder here";
        }
        prompts.answerYes();
        click(w, "cPoistaValitut");
    }
    EXPECT_EQ(prompts.shown().last().icon, MessageIcon::Warning);
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Kopion poisto ei onnistu: 70: Käyttöoikeus puuttuu"));
    // One confirmation and one warning: the second copy was never asked about.
    EXPECT_EQ(prompts.shown().size(), 2); // the second copy was not asked for
    EXPECT_EQ(copies->count(), 2);
}

TEST_F(StickWindowTest, ManagementWithoutAStickOrWithoutCopies) {
    // With no drives at all, this window only sets the status and shows no message box, unlike the
    // backup window.
    setDrives(QString());
    frmBackupManagement& w = open<frmBackupManagement>();
    click(w, "cEtsiMuistitikku");
    EXPECT_EQ(text(w, "lblVapaaTilaStatus"), kNoStick);
    EXPECT_TRUE(shown(w, "lblVapaaTilaStatus"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(enabled(w, "cEtsiMuistitikku"));

    // A stick without the Kontava folder: the window makes the folder and reports that no backups
    // were found.
    setDrives(QStringLiteral("RUDAVIZUDU=%1").arg(stick));
    click(w, "cEtsiMuistitikku");
    EXPECT_EQ(text(w, "lblVapaaTilaStatus"), QStringLiteral("Muistitikulta ei löydy varmuuskopioita."));
    EXPECT_TRUE(QFileInfo(stick + QStringLiteral("/Kontava")).isDir());
    EXPECT_FALSE(shown(w, "lstPaiva"));
}

// A protected stick lacking the Kontava folder: making the folder fails, and the status gives code
// 70 while the search stays enabled.
TEST_F(StickWindowTest, ManagementOnAWriteProtectedStickWithoutTheProgramFolder) {
    frmBackupManagement& w = open<frmBackupManagement>();
    {
        const ReadOnlyFolder readOnly(stick);
        if (!readOnly.active()) {
            GTEST_SKIP() << "no way to write-protect a folder here";
        }
        click(w, "cEtsiMuistitikku");
    }
    EXPECT_EQ(text(w, "lblVapaaTilaStatus"),
              QStringLiteral("Muistitikun lukeminen ei onnistunut: 70: Käyttöoikeus puuttuu"));
    EXPECT_TRUE(enabled(w, "cEtsiMuistitikku"));
}

// ---- frmBackupRestore

class StickRestoreTest : public StickWindowTest {
protected:
    // Places vanha.mdb under 20240131 with one account renamed 'Palautettu', so a restored book
    // can be told from the demo book. It also opens the shared connection to the book in use.
    void SetUp() override {
        StickWindowTest::SetUp();
        copy = stickCopy(QStringLiteral("20240131"), QStringLiteral("vanha.mdb"));
        exec(copy, QStringLiteral("UPDATE tl SET tlNimi = 'Palautettu' WHERE tlNumero = 1910"));
        restored = QString::fromStdString((documentsDir() / "Kontava" / "vanha.mdb").string());
        SharedDBC().AvaaDB();
    }

    // Opens the restore window, searches and picks the first day and first copy, which is the
    // fixture's only copy.
    frmBackupRestore& chooseCopy() {
        frmBackupRestore& w = open<frmBackupRestore>();
        click(w, "cEtsiMuistitikku");
        child<QListWidget>(w, "lstPaiva")->setCurrentRow(0);
        child<QListWidget>(w, "lstTietokanta")->setCurrentRow(0);
        return w;
    }

    QString copy;
    QString restored;
};

TEST_F(StickRestoreTest, TheChosenCopyBecomesTheBookAndTheProgramEnds) {
    frmBackupRestore& w = chooseCopy();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("RUDAVIZUDU-Palautus"));
    EXPECT_EQ(text(w, "lblVaihe2"),
              QStringLiteral("2. Sopiva muistitikku löytyi (") + stick +
                  QStringLiteral("-asema), valitse palautettavan varmuuskopion päivä:"));
    EXPECT_EQ(text(w, "lblVaihe3"),
              QStringLiteral("3. Valitulle päivälle 31.01.2024 löytyy seuraavat tietokannat, "
                             "valitse palautettavan tietokannan nimi:"));
    // Choosing a copy shows its full path on the stick.
    EXPECT_EQ(text(w, "lblPalautettavaTiedostoNimi"), copy);
    EXPECT_TRUE(shown(w, "cPalauta"));

    click(w, "cPalauta");
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral(
                  "Tietokantaa on vaihdettu. Kontava sammutetaan ja se tulee käynnistää uudestaan.")});
    // The account renamed on the copy is in the restored book; the book in use now points at the
    // restored file and the program has ended.
    EXPECT_EQ(number(restored, QStringLiteral("SELECT COUNT(*) FROM tl WHERE tlNimi = 'Palautettu'")), 1);
    EXPECT_EQ(Settings().DatabasePath, restored);
    EXPECT_TRUE(system.ended());
}

TEST_F(StickRestoreTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    bookCopy(QStringLiteral("demo1.mdb"), restored);
    const QString existing = bookContents(restored);
    frmBackupRestore& w = chooseCopy();
    // Answering no keeps the existing file, the book path and the program running.
    prompts.answerNo();
    click(w, "cPalauta");
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Palautus kirjoittaa yli olemassa olevan tiedoston, "
                                         "korvataanko tämä tiedosto varmuuskopiolla?\n\n(") +
                          restored + QLatin1Char(')')});
    EXPECT_EQ(prompts.shown().last().icon, MessageIcon::Question);
    EXPECT_EQ(bookContents(restored), existing);
    EXPECT_EQ(Settings().DatabasePath, book);
    EXPECT_FALSE(system.ended());
    // Even after no, the shared connection to the book in use is found closed.
    EXPECT_FALSE(SharedDBC().IsOpen());
    // Restore stays offered, so the user can answer yes on a second press.
    EXPECT_TRUE(shown(w, "cPalauta"));

    prompts.answerYes();
    click(w, "cPalauta");
    EXPECT_EQ(number(restored, QStringLiteral("SELECT COUNT(*) FROM tl WHERE tlNimi = 'Palautettu'")), 1);
    EXPECT_TRUE(system.ended());
}

// "No ends the handler with nothing restored (the window keeps its state…)": the other windows
// are closed, each storing its work into the book in use, only when the restore goes on: after
// "Kyllä", or before the copy when there is no file to replace. A window that stays open with its
// work stops the restore.
TEST_F(StickRestoreTest, TheOtherWindowsAreClosedOnlyWhenTheRestoreGoesOn) {
    const QString question = QStringLiteral("Palautus kirjoittaa yli olemassa olevan tiedoston, korvataanko "
                                            "tämä tiedosto varmuuskopiolla?\n\n(") +
                             restored + QLatin1Char(')');
    const QString done =
        QStringLiteral("Tietokantaa on vaihdettu. Kontava sammutetaan ja se tulee käynnistää uudestaan.");
    const QString notRestored = QStringLiteral("Palautusta ei tehty, koska kaikkia ikkunoita ei suljettu.");
    // Reads the settings file's bytes, or a marker when it cannot be opened, to show that a
    // stopped restore changed no setting.
    const auto iniBytes = [] {
        QFile file(QString::fromStdString((iniDir() / "ovkontava.ini").string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    };
    const struct {
        const char* name;
        bool targetExists;
        bool replace; // the answer to the question, when it is asked
        bool windowsClose;
        bool closed; // the closing of the windows was run
    } cases[] = {
        {"replacing refused", true, false, true, false},
        {"replacing agreed", true, true, true, true},
        {"nothing to replace", false, false, true, true},
        {"replacing agreed, a window stays open", true, true, false, true},
        {"nothing to replace, a window stays open", false, false, false, true},
    };
    const auto restoredAccounts = [](const QString& path) {
        return number(path, QStringLiteral("SELECT COUNT(*) FROM tl WHERE tlNimi = 'Palautettu'"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRegistry::closeAll();
        prompts.clearShown();
        system.endings.clear();
        Settings().DatabasePath = book;
        QFile::remove(restored);
        if (c.targetExists) {
            bookCopy(QStringLiteral("demo1.mdb"), restored);
        }
        // A restore happens only when the windows close and either the user agrees or there is no
        // file to replace. For example, "replacing agreed, a window stays open" has windowsClose
        // false, so restores is false even though the closing ran.
        const bool restores = c.windowsClose && (c.replace || !c.targetExists);
        struct Closing {
            int times = 0;
            QStringList toldBefore;
            bool copiedBefore = true;
        } closing;
        // The hook records how often the other windows are closed, what had been asked by then and
        // whether the copy had already landed. It models a window saving its work into the book in
        // use, and its result says whether all windows closed.
        SetWindowsCloser([&](const QObject*) {
            ++closing.times;
            closing.toldBefore = prompts.texts();
            closing.copiedBefore = QFileInfo::exists(restored) && restoredAccounts(restored) > 0;
            // The closing window stores its work into the book in use.
            SharedDBC().AvaaDB().Execute(
                QStringLiteral("UPDATE tl SET tlNimi = 'Tallennettu' WHERE tlNumero = 1910"));
            return c.windowsClose;
        });
        frmBackupRestore& w = chooseCopy();
        if (c.targetExists) {
            c.replace ? prompts.answerYes() : prompts.answerNo();
        }
        const QByteArray iniBefore = iniBytes();
        click(w, "cPalauta");
        // The hook is reset so later cases and tests close windows the default way.
        SetWindowsCloser({});

        EXPECT_EQ(closing.times, c.closed ? 1 : 0);
        if (c.closed) {
            EXPECT_EQ(closing.toldBefore, c.targetExists ? QStringList{question} : QStringList{});
            // The windows are closed before the copy is made, and the saved work lands in the old
            // book, not the restored one.
            EXPECT_FALSE(closing.copiedBefore);
            EXPECT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM tl WHERE tlNimi = 'Tallennettu'")),
                      1);
        }
        QStringList told = c.targetExists ? QStringList{question} : QStringList{};
        if (restores) {
            told << done;
        }
        // Regression: a window kept open stopped the restore without a word.
        if (!c.windowsClose) {
            told << notRestored;
        }
        EXPECT_EQ(prompts.texts(), told);
        EXPECT_EQ(QFileInfo::exists(restored) && restoredAccounts(restored) > 0, restores);
        EXPECT_EQ(Settings().DatabasePath, restores ? restored : book);
        EXPECT_EQ(system.ended(), restores);
        if (!restores) {
            // A restore that did not go on leaves the settings file byte for byte as it was.
            EXPECT_EQ(iniBytes(), iniBefore);
            // The steps stay usable for another try, as after "Ei" to the question.
            for (const char* step : {"cPalauta", "lstPaiva", "lstTietokanta"}) {
                EXPECT_TRUE(shown(w, step)) << step;
                EXPECT_TRUE(enabled(w, step)) << step;
            }
            // Only a window that refused to close shows the interrupted status; a plain no leaves
            // it hidden.
            EXPECT_EQ(shown(w, "lblPalautusStatus"), !c.windowsClose);
            if (!c.windowsClose) {
                EXPECT_EQ(text(w, "lblPalautusStatus"), QStringLiteral("Palautus keskeytyi."));
            }
        }
        // Puts the account's name back so the next case's count of 'Tallennettu' starts from zero.
        exec(book, QStringLiteral("UPDATE tl SET tlNimi = 'Käteiskassa' WHERE tlNumero = 1910"));
    }
}

// Regression: the check of the chosen copy left an empty "-wal" and a "-shm" beside it on the
// stick, which the next list of the day showed as two more copies that read as damaged backups.
TEST_F(StickWindowTest, TheCheckOfAChosenCopyLeavesNothingBesideItOnTheStick) {
    frmBackup& backup = open<frmBackup>();
    click(backup, "cEtsiMuistitikku");
    click(backup, "cKopioi");
    const QString day = stick + QStringLiteral("/Kontava/") + DayFolderName(QDate::currentDate());
    // Hidden files are included, so any -wal or -shm beside the copy is seen.
    const auto dayFiles = [&] { return QDir(day).entryList(QDir::Files | QDir::Hidden); };
    ASSERT_EQ(dayFiles(), QStringList{QStringLiteral("seura.mdb")});
    // The backup window is closed so only the restore window works on the stick from here.
    backup.close();
    // A file of the copy's name in the documents folder: "Palauta" asks before replacing it.
    const QString existing = QString::fromStdString((documentsDir() / "Kontava" / "seura.mdb").string());
    bookCopy(QStringLiteral("demo1.mdb"), existing);

    const auto chooseTheCopy = [&]() -> frmBackupRestore& {
        WindowRegistry::closeAll();
        frmBackupRestore& w = open<frmBackupRestore>();
        click(w, "cEtsiMuistitikku");
        child<QListWidget>(w, "lstPaiva")->setCurrentRow(0);
        child<QListWidget>(w, "lstTietokanta")->setCurrentRow(0);
        return w;
    };
    frmBackupRestore& w = chooseTheCopy();
    EXPECT_EQ(text(w, "lblPalautettavaTiedostoNimi"), day + QStringLiteral("/seura.mdb"));
    // Answering no ends the restore after the copy was chosen and checked; the day's folder must
    // still hold only the copy.
    prompts.answerNo();
    click(w, "cPalauta");
    EXPECT_EQ(dayFiles(), QStringList{QStringLiteral("seura.mdb")});
    EXPECT_FALSE(system.ended());

    QListWidget* copies = child<QListWidget>(chooseTheCopy(), "lstTietokanta");
    // Guards the calls below, because child returns null after recording a failure.
    ASSERT_NE(copies, nullptr);
    ASSERT_EQ(copies->count(), 1);
    EXPECT_EQ(copies->item(0)->text(), QStringLiteral("seura.mdb"));
    EXPECT_EQ(dayFiles(), QStringList{QStringLiteral("seura.mdb")});
}

// Regression: the restore copied only the chosen file. A log left beside the target (the book in
// use after a crash, say) was read into the restored book at the next start, bringing back the old
// change over the copy's, and a copy with its own log came back without the log's changes.
TEST_F(StickRestoreTest, TheRestoredBookIsTheChosenCopyWithItsLogAndNothingOfTheOldFiles) {
    // The stick copy gets its own log with the 'STICK' change; its bytes and its contents read
    // with the log are kept as the expected result.
    CrashDuring(copy, Crash::Log, "UPDATE [to] SET toSelite = 'STICK' WHERE toNumero = 3");
    ASSERT_TRUE(QFileInfo::exists(copy + QStringLiteral("-wal")));
    const QByteArray copyBook = fileBytes(copy);
    const QByteArray copyLog = fileBytes(copy + QStringLiteral("-wal"));
    const QString expected = contentsWithLog(copy);
    const QString kontava = QFileInfo(restored).absolutePath();
    const QString question = QStringLiteral("Palautus kirjoittaa yli olemassa olevan tiedoston, korvataanko "
                                            "tämä tiedosto varmuuskopiolla?\n\n(") +
                             restored + QLatin1Char(')');
    const QString done =
        QStringLiteral("Tietokantaa on vaihdettu. Kontava sammutetaan ja se tulee käynnistää uudestaan.");
    enum class Target { LogLeft, InUse, NameOnly };
    const struct {
        const char* name;
        Target target;
    } cases[] = {
        {"a log left beside the target", Target::LogLeft},
        {"the book in use, its change in the log of the program's connection", Target::InUse},
        {"a log beside a target name whose file is gone", Target::NameOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRegistry::closeAll();
        prompts.clearShown();
        system.endings.clear();
        Settings().DatabasePath = book;
        // Closes the shared connection so each case starts without it, then lays down a fresh
        // target.
        SharedDBC().SuljeDB();
        bookCopy(QStringLiteral("demo1.mdb"), restored);
        const char* old = "UPDATE [to] SET toSelite = 'OLD-WAL' WHERE toNumero = 2";
        if (c.target == Target::InUse) {
            // Here the target is the book in use, and its old change sits in the log of the
            // program's own connection.
            Settings().DatabasePath = restored;
            SharedDBC().AvaaDB().Execute(QString::fromLatin1(old));
        } else {
            CrashDuring(restored, Crash::Log, old);
        }
        // Every case starts with the target, its log and its -shm in the Kontava folder.
        ASSERT_EQ(filesIn(kontava), (QStringList{QStringLiteral("vanha.mdb"), QStringLiteral("vanha.mdb-shm"),
                                                 QStringLiteral("vanha.mdb-wal")}));
        if (c.target == Target::NameOnly) {
            QFile::remove(restored);
        }
        frmBackupRestore& w = chooseCopy();
        // With the target file gone no question is asked, so no answer is queued.
        if (c.target != Target::NameOnly) {
            prompts.answerYes();
        }
        click(w, "cPalauta");

        EXPECT_EQ(prompts.texts(),
                  c.target == Target::NameOnly ? QStringList{done} : (QStringList{question, done}));
        EXPECT_TRUE(system.ended());
        EXPECT_EQ(Settings().DatabasePath, restored);
        // Only the restored book remains: the target's old log and -shm are gone.
        EXPECT_EQ(filesIn(kontava), QStringList{QStringLiteral("vanha.mdb")});
        EXPECT_EQ(bookContents(restored), expected);
        // Opening the book, which reads any log, leaves its contents the same, so no log of the
        // old file comes back into it.
        EXPECT_TRUE(opensAndReads(restored));
        EXPECT_EQ(bookContents(restored), expected);
        EXPECT_EQ(
            number(restored,
                   QStringLiteral("SELECT COUNT(*) FROM [to] WHERE toSelite = 'STICK' AND toNumero = 3")),
            1);
        EXPECT_EQ(number(restored, QStringLiteral("SELECT COUNT(*) FROM [to] WHERE toSelite = 'OLD-WAL'")),
                  0);
        // The copy and its log on the stick are left byte for byte as they were.
        EXPECT_EQ(fileBytes(copy), copyBook);
        EXPECT_EQ(fileBytes(copy + QStringLiteral("-wal")), copyLog);
    }
}

// A copy that cannot be made whole (a full disk) leaves the target and the files beside it as
// they were, and is told as a failed copy.
TEST_F(StickRestoreTest, ACopyOnAFullDiskLeavesTheTargetWithItsLog) {
    const TargetWithLeftoverLog target(restored);
    frmBackupRestore& w = chooseCopy();
    prompts.answerYes();
    {
        // Writes in the target's folder fail as on a full disk during the restore.
        const FullFolder full(target.folder);
        click(w, "cPalauta");
    }
    EXPECT_EQ(text(w, "lblPalautusStatus"), QStringLiteral("Palautus keskeytyi."));
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Kopiointi ei onnistunut: \n") + restored +
                                          QStringLiteral("\n\nVirhe: 61: Levy on täynnä"));
    // After the failure Restore is disabled, the program keeps running and the book in use is
    // unchanged.
    EXPECT_FALSE(enabled(w, "cPalauta"));
    EXPECT_FALSE(system.ended());
    EXPECT_EQ(Settings().DatabasePath, book);
    target.expectAsBefore();
}

// The restored book takes the read and write bits of its copy: a private copy gives a private
// book, and the execute bits a stick's file system gives its files are left.
TEST_F(StickRestoreTest, ARestoredBookTakesTheReadAndWriteBitsOfItsCopy) {
    // Only the read and write bits follow the copy: 0600 stays 0600, and 0755 gives 0644, which is
    // 0755 with its execute bits cleared.
    const struct {
        const char* name;
        int copyMode;
        int expected;
    } cases[] = {
        {"a private copy", 0600, 0600},
        {"a copy with execute bits", 0755, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRegistry::closeAll();
        system.endings.clear();
        Settings().DatabasePath = book;
        QFile::remove(restored);
        setMode(copy, c.copyMode);
        frmBackupRestore& w = chooseCopy();
        click(w, "cPalauta");
        EXPECT_TRUE(system.ended());
        EXPECT_EQ(modeOf(restored), c.expected);
    }
}

TEST_F(StickRestoreTest, ACopyThatIsNoBookIsNotRestored) {
    // Replaces the copy with a few bytes that are no database.
    QFile bad(copy);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("rikki");
    bad.close();
    frmBackupRestore& w = chooseCopy();
    click(w, "cPalauta");
    EXPECT_EQ(text(w, "lblPalautusStatus"), QStringLiteral("Palautus keskeytyi."));
    EXPECT_TRUE(shown(w, "lblPalautusStatus"));
    EXPECT_EQ(
        prompts.texts(),
        QStringList{QStringLiteral("Kopiointi ei onnistunut: \n") + copy +
                    QStringLiteral("\n\nVirhe: 3343: Tiedosto ei ole tietokanta tai se on vioittunut")});
    // The failed check disables Restore and the day list and creates no target.
    EXPECT_FALSE(enabled(w, "cPalauta"));
    EXPECT_FALSE(enabled(w, "lstPaiva"));
    EXPECT_FALSE(QFileInfo::exists(restored));
    EXPECT_EQ(Settings().DatabasePath, book);
    EXPECT_FALSE(system.ended());
}

TEST_F(StickRestoreTest, AFolderThatCannotBeMadeStopsTheRestore) {
    frmBackupRestore& w = chooseCopy();
    {
        // Protecting the documents folder keeps the Kontava folder from being made.
        const ReadOnlyFolder readOnly(QString::fromStdString(documentsDir().string()));
        if (!readOnly.active()) {
            GTEST_SKIP() << "no way to write-protect a folder here";
        }
        click(w, "cPalauta");
    }
    EXPECT_EQ(text(w, "lblPalautusStatus"), QStringLiteral("Palautus keskeytyi."));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Kansion luonti ei onnistunut: \n") +
                          QFileInfo(restored).absolutePath() +
                          QStringLiteral("\n\nVirhe: Käyttöoikeudet puuttuvat tai tiedosto on jonkin "
                                         "muun ohjelman käytössä.\n70: Käyttöoikeus puuttuu")});
    EXPECT_FALSE(enabled(w, "cPalauta"));
    EXPECT_FALSE(system.ended());
}

} // namespace

namespace {

// The compaction shows the hourglass and no window of its own; between its steps the window
// repaints, and the pointer comes back when it is done.
TEST_F(StickWindowTest, TheCompactionRunsUnderTheHourglass) {
    frmBackup& w = open<frmBackup>();
    click(w, "cEtsiMuistitikku");
    click(w, "cKopioi");
    ASSERT_TRUE(shown(w, "cTiivista"));

    struct Seen {
        Qt::CursorShape pointer;
        QWidget* modal;
        QWidgetList windows;
    };
    QList<Seen> seen;
    // A zero-interval timer fires each time the event loop runs, so it samples the window only
    // when the compaction lets events through between its steps.
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QWidgetList windows;
        // Collects the visible top-level windows, so any progress or other window shown by the
        // compaction would appear here.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible()) {
                windows << top;
            }
        }
        seen.append({w.cursor().shape(), QApplication::activeModalWidget(), windows});
    });
    probe.start();
    click(w, "cTiivista");
    probe.stop();

    EXPECT_EQ(text(w, "lblVaihe5"), QStringLiteral("5. Tiivistys valmis"));
    // A sample must exist, which proves that events were processed during the compaction.
    ASSERT_FALSE(seen.isEmpty());
    for (const Seen& s : seen) {
        // Each sample shows the wait cursor, no modal widget and the backup window alone.
        EXPECT_EQ(s.pointer, Qt::WaitCursor);
        EXPECT_EQ(s.modal, nullptr);
        EXPECT_EQ(s.windows, QWidgetList{&w});
    }
    // The pointer is restored once the compaction finishes.
    EXPECT_NE(w.cursor().shape(), Qt::WaitCursor);
}

} // namespace
