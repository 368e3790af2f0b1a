// The backup into the backup folder with the compaction of the book, and the restore from a folder.
#include "db/database.h"
#include "maintenance_fixture.h"
#include "qt_printing.h"
#include "raw_book.h"
#include "shell/dbc.h"
#include "shell/maintenance/folder_backup.h"
#include "shell/maintenance/maintenance_progress.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kontava;
using namespace kontava::test;

namespace {

const QString kCopyFailed = QStringLiteral(
    "Tietokantaa ei voida kopioida \nhakemistosta: %1\nhakemistoon: %2\n\nTarkista asetuksista tietokanta ja "
    "varmistushakemistot!\nYritä tämän jälkeen uudestaan.");

class FolderBackupTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        book = useDemoBook();
        folder = QFileInfo(book).absolutePath();
        backups = makeFolder(QStringLiteral("varmistus"));
        Settings().BackupFolder = backups + QLatin1Char('/');
        contents = bookContents(book);
    }

    QString intro() const {
        return QStringLiteral(
                   "Aloitetaan tietokannan varmuuskopiointi ja uudelleenjärjestely.\nVarmista että kohde ") +
               Settings().BackupFolder + QStringLiteral(" on valmiina.\nKopiointi kestää hetken...");
    }
    // The files in the book's folder: the copy of a closed book leaves no side file beside it.
    QStringList filesBesideBook() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    QString book;
    QString folder;
    QString backups;
    QString contents;
    NoProgress progress;
};

TEST_F(FolderBackupTest, TheBackupCopiesTheBookAndCompactsItKeepingTheOldOneUnderThree) {
    // A change the program has made through its connection is in the copy.
    SharedDBC().AvaaDB().Execute(QStringLiteral("UPDATE tl SET tlNimi = 'Muutettu' WHERE tlNumero = 1910"));
    contents = bookContents(book);
    Varmistus(progress);

    EXPECT_EQ(prompts.texts(),
              (QStringList{intro(),
                           QStringLiteral("Tietokannan varmuuskopiointi ja uudelleenjärjestely valmis.")}));
    const QString copy = backups + QStringLiteral("/seura.mdb");
    EXPECT_EQ(bookContents(copy), contents);
    EXPECT_EQ(bookContents(book), contents);
    EXPECT_EQ(bookContents(folder + QStringLiteral("/seura.md3")), contents);
    EXPECT_EQ(filesBesideBook(), (QStringList{QStringLiteral("seura.md3"), QStringLiteral("seura.mdb")}));
    EXPECT_FALSE(SharedDBC().IsOpen());
    EXPECT_TRUE(opensAndReads(book));
}

TEST_F(FolderBackupTest, ASecondBackupReplacesTheCopyAndTheOldFilesLeftBefore) {
    Varmistus(progress);
    exec(book, QStringLiteral("DELETE FROM viE"));
    contents = bookContents(book);
    // A compaction target left over from a broken run is removed first.
    QFile leftover(folder + QStringLiteral("/seura.md2"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("jäänne");
    leftover.close();

    Varmistus(progress);
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Tietokannan varmuuskopiointi ja uudelleenjärjestely valmis."));
    EXPECT_EQ(bookContents(backups + QStringLiteral("/seura.mdb")), contents);
    EXPECT_EQ(bookContents(folder + QStringLiteral("/seura.md3")), contents);
    EXPECT_EQ(filesBesideBook(), (QStringList{QStringLiteral("seura.md3"), QStringLiteral("seura.mdb")}));
}

TEST_F(FolderBackupTest, ABackupFolderThatIsNotThereStopsBeforeTheCompaction) {
    Settings().BackupFolder = QStringLiteral("a:\\");
    Varmistus(progress);
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.shown()[1].icon, MessageIcon::Critical);
    // Fault: the message showed "a:\/seura.mdb", the folder and the name joined with mixed separators.
    EXPECT_EQ(prompts.shown()[1].text, kCopyFailed.arg(book, QStringLiteral("a:/seura.mdb")));
    EXPECT_EQ(filesBesideBook(), QStringList{QStringLiteral("seura.mdb")});
    EXPECT_EQ(bookContents(book), contents);
}

TEST_F(FolderBackupTest, TheBooksOwnFolderIsNoBackupFolder) {
    Settings().BackupFolder = folder;
    Varmistus(progress);
    EXPECT_EQ(prompts.texts().last(), kCopyFailed.arg(book, book));
    EXPECT_EQ(filesBesideBook(), QStringList{QStringLiteral("seura.mdb")});
    EXPECT_EQ(bookContents(book), contents);
}

TEST_F(FolderBackupTest, ACopyThatFailsHalfWayLeavesTheBookAndNoPartialCopy) {
    growBook(book, 1'000'000);
    contents = bookContents(book);
    {
        const FileSizeLimit full(300'000);
        Varmistus(progress);
    }
    EXPECT_EQ(prompts.texts().last(), kCopyFailed.arg(book, backups + QStringLiteral("/seura.mdb")));
    EXPECT_EQ(QDir(backups).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(filesBesideBook(), QStringList{QStringLiteral("seura.mdb")});
    EXPECT_EQ(bookContents(book), contents);
    EXPECT_TRUE(opensAndReads(book));
}

TEST_F(FolderBackupTest, AFailedCompactionLeavesTheBookAsItWas) {
    // A folder in the compaction target's place cannot be removed as a left-over file.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("seura.md2")));
    Varmistus(progress);
    EXPECT_EQ(prompts.shown().last().icon, MessageIcon::Critical);
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Tietokannan uudelleenjärjestely ei onnistunut. Tietokanta on ennallaan.\n"
                             "Tiedosto on jo olemassa"));
    EXPECT_EQ(bookContents(backups + QStringLiteral("/seura.mdb")), contents);
    EXPECT_EQ(filesBesideBook(), QStringList{QStringLiteral("seura.mdb")});
    EXPECT_EQ(bookContents(book), contents);
    EXPECT_TRUE(opensAndReads(book));
}

// Fault: a full backup folder was told as wrong settings ("Tarkista asetuksista tietokanta ja
// varmistushakemistot!"), which sent the user to change settings that were right.
TEST_F(FolderBackupTest, ABackupToAFullFolderSaysTheDiskIsFull) {
    {
        const FullFolder full(backups);
        Varmistus(progress);
    }
    EXPECT_EQ(prompts.shown().last().icon, MessageIcon::Critical);
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Tietokantaa ei voida kopioida \nhakemistosta: %1\nhakemistoon: %2\n\nLevy on "
                             "täynnä. Vapauta levytilaa.\nYritä tämän jälkeen uudestaan.")
                  .arg(book, backups + QStringLiteral("/seura.mdb")));
    EXPECT_EQ(QDir(backups).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(filesBesideBook(), QStringList{QStringLiteral("seura.mdb")});
    EXPECT_EQ(bookContents(book), contents);
}

// Fault: a compaction that failed on a full disk told the user to restore the book from a backup,
// although the compaction writes a copy and the book was intact.
TEST_F(FolderBackupTest, ACompactionOnAFullDiskSaysTheBookIsUnchanged) {
    {
        const FullFolder full(folder);
        Varmistus(progress);
    }
    EXPECT_EQ(prompts.shown().last().icon, MessageIcon::Critical);
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Tietokannan uudelleenjärjestely ei onnistunut. Tietokanta on ennallaan.\n"
                             "Levy on täynnä"));
    EXPECT_EQ(bookContents(backups + QStringLiteral("/seura.mdb")), contents);
    EXPECT_EQ(filesBesideBook(), QStringList{QStringLiteral("seura.mdb")});
    EXPECT_EQ(bookContents(book), contents);
    EXPECT_TRUE(opensAndReads(book));
}

// A book whose upgrade failed at the start (the program's connection refuses it) is still backed
// up and compacted, and the book set aside is the book as it was: neither the copy nor the
// compaction wrote the layer's indexes or the shared journal mode into it.
TEST_F(FolderBackupTest, ABookWhoseUpgradeFailedIsBackedUpAndSetAsideAsItWas) {
    exec(book, QStringLiteral("DROP INDEX kontava_vi_vitoID; PRAGMA journal_mode=DELETE"));
    SharedDBC().UpgradeFailed(book, db::DbError(db::err::DiskFull, QStringLiteral("Levy on täynnä")), true);
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes(book);
    Varmistus(progress);
    EXPECT_EQ(prompts.texts(),
              (QStringList{intro(),
                           QStringLiteral("Tietokannan varmuuskopiointi ja uudelleenjärjestely valmis.")}));
    EXPECT_EQ(bookContents(backups + QStringLiteral("/seura.mdb")), contents);
    EXPECT_EQ(bookContents(book), contents);
    EXPECT_EQ(bytes(folder + QStringLiteral("/seura.md3")), before);
}

TEST_F(FolderBackupTest, ABookHeldByAnotherConnectionIsNotRenamedAway) {
    db::Database other = db::Engine::OpenDatabase(book);
    other.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM tl")).Close();
    Varmistus(progress);
    other.Close();
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Tietokannan uudelleen nimeäminen ei onnistu."));
    EXPECT_EQ(bookContents(book), contents);
    EXPECT_TRUE(opensAndReads(book));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/seura.md2")));
}

// Regression: the backup wrote its copy, and the compaction its files, under names beside which a
// log could lie (a copy once opened as a book, or one taken by hand while its book was open), and
// the next read of the name took that log in: the copy, and a restore of it, gave back the old
// change, and a log from before the book was compacted made the copy a damaged book.
TEST_F(FolderBackupTest, ABackupLeavesNoOldLogBesideItsFilesAndItsCopyRestoresTheBookBackedUp) {
    const QString copy = backups + QStringLiteral("/seura.mdb");
    const QString md2 = folder + QStringLiteral("/seura.md2");
    const QString md3 = folder + QStringLiteral("/seura.md3");
    const QString restored = QString::fromStdString((documentsDir() / "Kontava" / "seura.mdb").string());
    const char* oldChange = "UPDATE [to] SET toSelite = 'OLD-WAL' WHERE toNumero = 2";
    enum class Left { LogWithACopy, LogWithoutACopy, LogFromBeforeACompaction, LogsBesideTheCompactionNames };
    const struct {
        const char* name;
        Left left;
    } cases[] = {
        {"a log beside the copy of the same name", Left::LogWithACopy},
        {"a log beside the name, its copy gone", Left::LogWithoutACopy},
        {"a log left on the copy before the book was compacted", Left::LogFromBeforeACompaction},
        {"logs beside the compaction's names", Left::LogsBesideTheCompactionNames},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().DatabasePath = book;
        for (const QString& name : filesIn(backups)) {
            QFile::remove(backups + QLatin1Char('/') + name);
        }
        for (const QString& path : {md2, md3, restored}) {
            for (const char* side : {"", "-wal", "-shm"}) {
                QFile::remove(path + QLatin1String(side));
            }
        }
        switch (c.left) {
        case Left::LogWithACopy:
        case Left::LogWithoutACopy:
            bookCopy(QStringLiteral("demo1.mdb"), copy);
            CrashDuring(copy, Crash::Log, oldChange);
            if (c.left == Left::LogWithoutACopy) {
                QFile::remove(copy);
            }
            break;
        case Left::LogFromBeforeACompaction:
            growBook(book, 600'000);
            Varmistus(progress);
            CrashDuring(copy, Crash::Log, oldChange);
            exec(book, QStringLiteral("DELETE FROM \"to\" WHERE toNumero > 9000"));
            break;
        case Left::LogsBesideTheCompactionNames:
            bookCopy(QStringLiteral("demo1.mdb"), md3);
            CrashDuring(md3, Crash::Log, oldChange);
            bookCopy(QStringLiteral("demo1.mdb"), md2);
            CrashDuring(md2, Crash::Log, oldChange);
            QFile::remove(md2);
            break;
        }
        contents = bookContents(book);
        prompts.clearShown();

        Varmistus(progress);
        EXPECT_EQ(prompts.texts().last(),
                  QStringLiteral("Tietokannan varmuuskopiointi ja uudelleenjärjestely valmis."));
        EXPECT_EQ(filesIn(backups), QStringList{QStringLiteral("seura.mdb")});
        EXPECT_EQ(filesBesideBook(), (QStringList{QStringLiteral("seura.md3"), QStringLiteral("seura.mdb")}));
        EXPECT_EQ(contentsWithLog(copy), contents);
        EXPECT_EQ(contentsWithLog(md3), contents);
        EXPECT_EQ(contentsWithLog(book), contents);

        // The restore reads the copy with whatever lies beside it.
        prompts.answerOpenFile(copy).answerSaveFile(restored).answerNo();
        Palautus();
        EXPECT_EQ(prompts.texts().last(), QStringLiteral("Otetaanko palautettu tietokanta käyttöön?"));
        EXPECT_EQ(bookContents(restored), contents);
    }
}

// A copy that cannot be made whole (a full disk) leaves the earlier copy and the log beside it as
// they were.
TEST_F(FolderBackupTest, ABackupOnAFullDiskLeavesTheEarlierCopyAndItsLogAsTheyWere) {
    const TargetWithLeftoverLog earlier(backups + QStringLiteral("/seura.mdb"));
    {
        const FullFolder full(backups);
        Varmistus(progress);
    }
    EXPECT_EQ(prompts.shown().last().icon, MessageIcon::Critical);
    EXPECT_TRUE(prompts.texts().last().contains(QStringLiteral("Levy on täynnä. Vapauta levytilaa.")))
        << prompts.texts().last().toStdString();
    earlier.expectAsBefore();
    EXPECT_EQ(filesBesideBook(), QStringList{QStringLiteral("seura.mdb")});
    EXPECT_EQ(bookContents(book), contents);
}

// A copy in the backup folder that a connection has open (the user opened it as a book) is not
// replaced under it, nor is its log taken away: the backup fails as a failed copy, before the
// compaction.
TEST_F(FolderBackupTest, ACopyThatAConnectionHasOpenIsNotReplaced) {
    const QString copy = bookCopy(QStringLiteral("demo1.mdb"), backups + QStringLiteral("/seura.mdb"));
    db::Database holder = db::Engine::OpenDatabase(copy);
    holder.Execute(QStringLiteral("UPDATE [to] SET toSelite = 'AUKI' WHERE toNumero = 2"));
    Varmistus(progress);
    EXPECT_EQ(prompts.texts().last(), kCopyFailed.arg(book, copy));
    EXPECT_EQ(filesIn(backups), (QStringList{QStringLiteral("seura.mdb"), QStringLiteral("seura.mdb-shm"),
                                             QStringLiteral("seura.mdb-wal")}));
    db::Recordset held =
        holder.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM [to] WHERE toSelite = 'AUKI'"));
    EXPECT_EQ(held.Field(QStringLiteral("n")).toInt64(), 1);
    held.Close();
    holder.Close();
    EXPECT_EQ(filesBesideBook(), QStringList{QStringLiteral("seura.mdb")});
    EXPECT_EQ(bookContents(book), contents);
}

// A private book stays private: its copy (also over an earlier one readable by all), the compacted
// book and the book kept under "3" take its read and write bits.
TEST_F(FolderBackupTest, APrivateBookAndTheFilesOfItsBackupStayPrivate) {
    setMode(book, 0600);
    const QString copy = bookCopy(QStringLiteral("demo1.mdb"), backups + QStringLiteral("/seura.mdb"));
    setMode(copy, 0644);
    Varmistus(progress);
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Tietokannan varmuuskopiointi ja uudelleenjärjestely valmis."));
    EXPECT_EQ(modeOf(copy), 0600);
    EXPECT_EQ(modeOf(book), 0600);
    EXPECT_EQ(modeOf(folder + QStringLiteral("/seura.md3")), 0600);
}

class FolderRestoreTest : public FolderBackupTest {
protected:
    void SetUp() override {
        FolderBackupTest::SetUp();
        backup = bookCopy(QStringLiteral("mallit/perusmalli.mdb"), backups + QStringLiteral("/vanha.mdb"));
        restored = QString::fromStdString((documentsDir() / "Kontava" / "vanha.mdb").string());
        SharedDBC().AvaaDB();
    }
    QString backup;
    QString restored;
};

TEST_F(FolderRestoreTest, TheChosenCopyIsCopiedAndTakenIntoUse) {
    prompts.answerOpenFile(backup).answerSaveFile(restored).answerYes();
    Palautus();
    // The check of the chosen copy leaves nothing beside it.
    EXPECT_EQ(QDir(backups).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vanha.mdb")});
    ASSERT_EQ(prompts.shown().size(), 3);
    EXPECT_EQ(prompts.shown()[0].options.title, QStringLiteral("Valitse palautettava tietokanta"));
    EXPECT_EQ(prompts.shown()[0].options.folder, Settings().BackupFolder);
    EXPECT_EQ(prompts.shown()[0].options.filter, QStringLiteral("Database (*.mdb)|*.mdb"));
    EXPECT_EQ(prompts.shown()[1].options.title, QStringLiteral("Valitse palautettavan tietokannan kohde"));
    EXPECT_EQ(prompts.shown()[1].options.folder, QFileInfo(restored).absolutePath());
    EXPECT_EQ(prompts.shown()[1].options.fileName, QStringLiteral("vanha.mdb"));
    EXPECT_EQ(prompts.shown()[2].text, QStringLiteral("Otetaanko palautettu tietokanta käyttöön?"));
    EXPECT_EQ(bookContents(restored), bookContents(backup));
    EXPECT_EQ(Settings().DatabasePath, restored);
    EXPECT_FALSE(system.ended()); // the folder restore keeps the program running
}

// Regression: the restore copied only the chosen file. A log that an earlier run had left beside
// the target was read into the restored book at its next open, bringing back the old change over
// the copy's, and a copy taken with its log (by hand, while its book was open) came back without
// the log's changes, although its check had read them.
TEST_F(FolderRestoreTest, TheRestoredBookIsTheChosenCopyWithItsLogAndNothingOfTheOldFiles) {
    const QString chosen = bookCopy(QStringLiteral("demo1.mdb"), backups + QStringLiteral("/kasin.mdb"));
    CrashDuring(chosen, Crash::Log, "UPDATE [to] SET toSelite = 'WAL-MUUTOS' WHERE toNumero = 3");
    ASSERT_TRUE(QFileInfo::exists(chosen + QStringLiteral("-wal")));
    const QByteArray chosenBook = fileBytes(chosen);
    const QByteArray chosenLog = fileBytes(chosen + QStringLiteral("-wal"));
    const QString expected = contentsWithLog(chosen);
    const QString target = QFileInfo(restored).absolutePath() + QStringLiteral("/kasin.mdb");
    const struct {
        const char* name;
        bool targetThere;
    } cases[] = {
        {"a log left beside the target", true},
        {"a log beside a target name whose file is gone", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clearShown();
        Settings().DatabasePath = book;
        bookCopy(QStringLiteral("demo1.mdb"), target);
        CrashDuring(target, Crash::Log, "UPDATE [to] SET toSelite = 'OLD-WAL' WHERE toNumero = 2");
        ASSERT_EQ(filesIn(QFileInfo(target).absolutePath()),
                  (QStringList{QStringLiteral("kasin.mdb"), QStringLiteral("kasin.mdb-shm"),
                               QStringLiteral("kasin.mdb-wal")}));
        if (!c.targetThere) {
            QFile::remove(target);
        }
        prompts.answerOpenFile(chosen).answerSaveFile(target);
        if (c.targetThere) {
            prompts.answerYes();
        }
        prompts.answerYes();
        Palautus();

        QStringList asked{QStringLiteral("Otetaanko palautettu tietokanta käyttöön?")};
        if (c.targetThere) {
            asked.prepend(QStringLiteral("Tiedosto on jo olemassa, korvataanko varmuuskopiolla?"));
        }
        EXPECT_EQ(prompts.texts().mid(2), asked);
        EXPECT_EQ(filesIn(QFileInfo(target).absolutePath()), QStringList{QStringLiteral("kasin.mdb")});
        EXPECT_EQ(Settings().DatabasePath, target);
        EXPECT_EQ(bookContents(target), expected);
        EXPECT_TRUE(opensAndReads(target));
        EXPECT_EQ(bookContents(target), expected);
        EXPECT_EQ(number(target, QStringLiteral("SELECT COUNT(*) FROM [to] WHERE toSelite = 'WAL-MUUTOS' AND "
                                                "toNumero = 3")),
                  1);
        EXPECT_EQ(number(target, QStringLiteral("SELECT COUNT(*) FROM [to] WHERE toSelite = 'OLD-WAL'")), 0);
        EXPECT_EQ(fileBytes(chosen), chosenBook);
        EXPECT_EQ(fileBytes(chosen + QStringLiteral("-wal")), chosenLog);
    }
}

// A copy that cannot be made whole (a full disk) leaves the target and the files beside it as
// they were, and is told as a failed copy.
TEST_F(FolderRestoreTest, ACopyOnAFullDiskLeavesTheTargetWithItsLog) {
    const TargetWithLeftoverLog target(restored);
    prompts.answerOpenFile(backup).answerSaveFile(restored).answerYes();
    {
        const FullFolder full(target.folder);
        Palautus();
    }
    EXPECT_EQ(prompts.shown().last().icon, MessageIcon::Critical);
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Kopiointi ei onnistunut: \n") + restored +
                                          QStringLiteral("\n\nVirhe: 61: Levy on täynnä"));
    EXPECT_FALSE(prompts.texts().contains(QStringLiteral("Otetaanko palautettu tietokanta käyttöön?")));
    target.expectAsBefore();
    EXPECT_EQ(Settings().DatabasePath, book);
}

// The restored book takes the read and write bits of its copy, never execute bits: a private copy
// gives a private book, also in place of a file readable by all.
TEST_F(FolderRestoreTest, ARestoredBookTakesTheReadAndWriteBitsOfItsCopy) {
    const struct {
        const char* name;
        int copyMode;
        bool targetThere;
        int expected;
    } cases[] = {
        {"a private copy", 0600, false, 0600},
        {"a private copy over a book readable by all", 0600, true, 0600},
        {"a copy with execute bits", 0755, false, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(restored);
        if (c.targetThere) {
            setMode(bookCopy(QStringLiteral("demo1.mdb"), restored), 0644);
        }
        setMode(backup, c.copyMode);
        prompts.answerOpenFile(backup).answerSaveFile(restored);
        if (c.targetThere) {
            prompts.answerYes();
        }
        prompts.answerNo();
        Palautus();
        EXPECT_EQ(prompts.texts().last(), QStringLiteral("Otetaanko palautettu tietokanta käyttöön?"));
        EXPECT_EQ(modeOf(restored), c.expected);
        EXPECT_EQ(bookContents(restored), bookContents(backup));
    }
}

TEST_F(FolderRestoreTest, AnExistingTargetIsReplacedOnlyWhenTheUserSaysSo) {
    bookCopy(QStringLiteral("demo1.mdb"), restored);
    // No, do not replace; No, do not stop: the save dialog again; then Yes and No to the use. The
    // save dialog asks nothing of its own: the restore's question comes once.
    prompts.answerOpenFile(backup).answerSaveFile(restored).answerNo().answerNo();
    prompts.answerSaveFile(restored).answerYes().answerNo();
    Palautus();
    EXPECT_EQ(prompts.texts().mid(2),
              (QStringList{QStringLiteral("Tiedosto on jo olemassa, korvataanko varmuuskopiolla?"),
                           QStringLiteral("Haluatko keskeyttää tietokannan palautuksen?"),
                           QStringLiteral("vanha.mdb"),
                           QStringLiteral("Tiedosto on jo olemassa, korvataanko varmuuskopiolla?"),
                           QStringLiteral("Otetaanko palautettu tietokanta käyttöön?")}));
    EXPECT_EQ(bookContents(restored), bookContents(backup));
    EXPECT_EQ(Settings().DatabasePath, book);
}

TEST_F(FolderRestoreTest, StoppingAtTheQuestionOrCancellingChangesNothing) {
    prompts.cancel(PromptKind::OpenFile);
    Palautus();
    EXPECT_TRUE(SharedDBC().IsOpen()); // cancelled before the book was closed

    bookCopy(QStringLiteral("demo1.mdb"), restored);
    const QString existing = bookContents(restored);
    prompts.answerOpenFile(backup).answerSaveFile(restored).answerNo().answerYes();
    Palautus();
    EXPECT_EQ(bookContents(restored), existing);
    EXPECT_FALSE(SharedDBC().IsOpen());

    prompts.answerOpenFile(backup).cancel(PromptKind::SaveFile);
    Palautus();
    EXPECT_EQ(Settings().DatabasePath, book);
}

TEST_F(FolderRestoreTest, AFailedCopyIsReportedAndNotOfferedForUse) {
    // Regression: a copy that failed for any reason led on to the question of taking it into use.
    const QString nowhere = tempPath(QStringLiteral("ei-kansiota/vanha.mdb"));
    prompts.answerOpenFile(backup).answerSaveFile(nowhere);
    Palautus();
    EXPECT_EQ(prompts.shown().last().icon, MessageIcon::Critical);
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Kopiointi ei onnistunut: \n") + nowhere +
                                          QStringLiteral("\n\nVirhe: 76: Polkua ei löydy"));
    EXPECT_EQ(Settings().DatabasePath, book);
    EXPECT_FALSE(prompts.texts().contains(QStringLiteral("Otetaanko palautettu tietokanta käyttöön?")));
}

TEST_F(FolderRestoreTest, ASourceThatIsNoBookIsRefused) {
    QFile text(backups + QStringLiteral("/muistio.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Tämä ei ole tietokanta.\n");
    text.close();
    prompts.answerOpenFile(text.fileName());
    Palautus();
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Valittu tiedosto ei ole tietokanta tai se on vioittunut:\n") + text.fileName() +
                  QStringLiteral("\n\nPalautus keskeytetään."));
    EXPECT_TRUE(SharedDBC().IsOpen());
    EXPECT_FALSE(QFileInfo::exists(restored));
}

} // namespace
