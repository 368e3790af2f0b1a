// The backup stick without windows: finding it, the free-space rule, the day folders and the
// compaction in place, with the failures that must leave the book as it was.
#include "db/database.h"
#include "db/errors.h"
#include "maintenance_fixture.h"
#include "shell/dbc.h"
#include "shell/maintenance/backup_stick.h"
#include "shell/maintenance/book_files.h"
#include "shell/maintenance/maintenance_progress.h"
#include "shell/maintenance/modFolders.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kontava;
using namespace kontava::test;

namespace {

// Adds nothing to MaintenanceTest and only groups the tests of the backup stick and the compaction
// under one name.
class StickTest : public MaintenanceTest {};

TEST_F(StickTest, FoldersByKind) {
    // GetFolder turns a folder kind into a path, and the temporary folder it gives for FolderTemp
    // must equal what GetTempDir reports.
    EXPECT_EQ(GetFolder(FolderPersonal), QString::fromStdString(documentsDir().string()));
    EXPECT_EQ(GetFolder(FolderTemp), GetTempDir());
    EXPECT_FALSE(GetTempDir().isEmpty());
    // Kinds with no mapping, whether large or negative, give an empty QString instead of some
    // other folder.
    for (int kind : {43, 100, -1}) {
        EXPECT_EQ(GetFolder(kind), QString()) << kind;
    }
    // The program's kind numbers differ from the shell constants they stand for, so
    // CsidlOfFolderKind must look each one up rather than pass it through.
    EXPECT_EQ(CsidlOfFolderKind(28), 0x0005); // PERSONAL
    EXPECT_EQ(CsidlOfFolderKind(0), 0x0030);  // ADMINTOOLS
    EXPECT_EQ(CsidlOfFolderKind(42), 0x0024); // WINDOWS

    // GetTempFile creates an empty file in an existing folder and returns its path. For a folder
    // that does not exist it returns an empty string instead of throwing.
    const QString file = GetTempFile(makeFolder(QStringLiteral("t")));
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_EQ(GetTempFile(tempPath(QStringLiteral("ei-ole"))), QString());
}

// One drive scenario: the drive list given to setDrives, and which of the two test folders the
// search should report.
struct DriveCase {
    const char* name;
    const char* drives; // %1 and %2 stand for two folders
    int found;          // 0 none, 1 or 2 the folder of the drive found
};

TEST_F(StickTest, TheStickIsTheFirstReadyRemovableDriveWithTheLabel) {
    const QString a = makeFolder(QStringLiteral("a"));
    const QString b = makeFolder(QStringLiteral("b"));
    // Each case changes one thing. The label matches regardless of case, fixed, remote and
    // not-ready drives are passed over, a different label is skipped, and with two matching sticks
    // the first listed wins.
    const QList<DriveCase> cases = {
        {"label in lower case", "rudavizudu=%1", 1},
        {"fixed disk", "RUDAVIZUDU=%1,fixed", 0},
        {"network drive", "RUDAVIZUDU=%1,remote", 0},
        {"not ready", "RUDAVIZUDU=%1,notready;RUDAVIZUDU=%2", 2},
        {"other label", "MUISTI=%1;RUDAVIZUDU=%2", 2},
        {"two sticks", "RUDAVIZUDU=%1;RudaVizudu=%2", 1},
        {"none", "", 0},
    };
    const FileSystemObject fs;
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The real folders are put into the drive description, so the found drive's letter can be
        // compared with an actual path.
        setDrives(QString::fromLatin1(c.drives).arg(a, b));
        const std::optional<Drive> stick = FindBackupStick(fs);
        // An ASSERT, so a case that finds no stick stops before the optional is dereferenced.
        ASSERT_EQ(stick.has_value(), c.found != 0);
        if (stick) {
            EXPECT_EQ(stick->DriveLetter, c.found == 1 ? a : b);
        }
    }
}

TEST_F(StickTest, TheStickNeedsMoreRoomThanTheBookTakes) {
    // The free room must be strictly more than the book's size: 1001 against 1000 passes, while
    // exactly 1000 fails and so does 0.
    EXPECT_TRUE(StickHasRoom(1001, 1000));
    EXPECT_FALSE(StickHasRoom(1000, 1000));
    EXPECT_FALSE(StickHasRoom(0, 1000));
}

TEST_F(StickTest, DayFoldersAreListedNewestFirstAndOtherFoldersLeftOut) {
    const QString folder = makeFolder(QStringLiteral("stick/Kontava"));
    // Only names of exactly eight digits count as days. A word, a seven-digit name, a name ending
    // in a letter and a nine-digit name are all left out.
    for (const char* name :
         {"20231231", "20240105", "20240131", "kopiot", "2024013", "2024013a", "202401311"}) {
        QDir(folder).mkdir(QString::fromLatin1(name));
    }
    const QList<BackupDay> days = ListBackupDays(FileSystemObject(), folder);
    // Three of the seven folders are days. They come back newest first, with Text as dd.mm.yyyy
    // and Number as the folder name read as an integer.
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[0].Text, QStringLiteral("31.01.2024"));
    EXPECT_EQ(days[1].Text, QStringLiteral("05.01.2024"));
    EXPECT_EQ(days[2].Text, QStringLiteral("31.12.2023"));
    EXPECT_EQ(days[0].Number, 20240131);
    // BackupDayFolder joins the folder and the day number with a slash. DayFolderName pads the
    // month and day to two digits, so 5 March 2024 gives 20240305.
    EXPECT_EQ(BackupDayFolder(FileSystemObject(), folder, 20240105), folder + QStringLiteral("/20240105"));
    EXPECT_EQ(DayFolderName(QDate(2024, 3, 5)), QStringLiteral("20240305"));
}

TEST_F(StickTest, CopiesGoIntoADayFolderAndReplaceTheSameDaysCopy) {
    const QString book = useDemoBook();
    const QString stick = makeFolder(QStringLiteral("stick"));
    const FileSystemObject fs;

    // The copy goes under Kontava/<yyyymmdd> beneath the stick folder and keeps the book's own
    // file name.
    const QString first = PrepareStickCopy(fs, stick, book, QDate(2024, 1, 31));
    EXPECT_EQ(first, stick + QStringLiteral("/Kontava/20240131/seura.mdb"));
    CopyBook(book, first, true);
    ASSERT_TRUE(opensAndReads(first));

    // The book open in the program, with a change not yet written into its file: the copy holds it.
    db::Database open = SharedDBC().AvaaDB();
    open.Execute(QStringLiteral("DELETE FROM tl WHERE tlNumero = 1910"));
    // Preparing the same day again gives the same path, so the second copy replaces the first
    // instead of sitting beside it.
    const QString again = PrepareStickCopy(fs, stick, book, QDate(2024, 1, 31));
    EXPECT_EQ(again, first);
    CopyBook(book, again, true);
    EXPECT_EQ(number(again, QStringLiteral("SELECT COUNT(*) FROM tl WHERE tlNumero = 1910")), 0);
    // Exactly one file matches, so neither a second book nor a leftover working file is left in
    // the day folder.
    EXPECT_EQ(
        QDir(stick + QStringLiteral("/Kontava/20240131"))
            .entryList({QStringLiteral("*.mdb"), QStringLiteral("*kontava*")}, QDir::Files | QDir::Hidden)
            .size(),
        1);

    // A new date gives a new day folder, so the copies of earlier days stay as they are.
    const QString next = PrepareStickCopy(fs, stick, book, QDate(2024, 2, 1));
    EXPECT_EQ(next, stick + QStringLiteral("/Kontava/20240201/seura.mdb"));
}

TEST_F(StickTest, ACopyThatFailsHalfWayLeavesNoPartFileAndTheBookIntact) {
    const QString book = useDemoBook();
    // The book is grown so that the 300'000 limit below is reached partway through the copy.
    growBook(book, 1'000'000);
    const QString contents = bookContents(book);
    const QString stick = makeFolder(QStringLiteral("stick"));
    const FileSystemObject fs;
    const QString target = PrepareStickCopy(fs, stick, book, QDate(2024, 1, 31));
    // An earlier copy of the day must survive a failed new one.
    exec(book, QStringLiteral("PRAGMA user_version = 1"));
    CopyBook(book, target, true);
    exec(book, QStringLiteral("PRAGMA user_version = 2"));
    {
        // The limit is scoped so that it is lifted before the checks read the files back.
        const FileSizeLimit full(300'000);
        EXPECT_THROW(CopyBook(book, target, true), db::DbError);
    }
    // A single file in the day folder means the partial copy was removed. user_version 1 shows the
    // earlier copy was not overwritten.
    EXPECT_EQ(QDir(fs.GetParentFolderName(target)).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(number(target, QStringLiteral("PRAGMA user_version")), 1);
    EXPECT_EQ(bookContents(book), contents);
    EXPECT_TRUE(opensAndReads(book));
}

// Records whether the shared connection refused the book while the compaction ran.
class ProbingProgress final : public MaintenanceProgress {
public:
    // The compaction calls this after each step. Only FileInUse refusals are counted, so any other
    // error leaves refusals below steps and fails the test.
    void StepDone() override {
        ++steps;
        try {
            SharedDBC().AvaaDB();
            // Reaching this line means the book opened during the compaction.
            opened = true;
        } catch (const db::DbError& e) {
            refusals += e.number() == db::err::FileInUse ? 1 : 0;
        }
    }
    void Finish() override { finished = true; }
    int steps = 0;
    int refusals = 0;
    bool opened = false;
    bool finished = false;
};

TEST_F(StickTest, CompactionPutsTheCompactedBookInPlaceWhileTheConnectionWaits) {
    const QString book = useDemoBook();
    growBook(book, 500'000);
    // Deleting rows leaves unused space for the compaction to reclaim, so the size check at the
    // end has something to measure.
    exec(book, QStringLiteral("DELETE FROM \"to\" WHERE toNumero > 9000"));
    const QString contents = bookContents(book);
    const qint64 size = QFileInfo(book).size();
    // The shared connection is opened first, so the compaction has to close it and keep it away
    // from the book.
    SharedDBC().AvaaDB();

    ProbingProgress progress;
    const CompactionResult result = CompactBookInPlace(book, progress);
    EXPECT_TRUE(result.Compacted) << result.Failure.toStdString();
    EXPECT_TRUE(result.Failure.isEmpty());
    EXPECT_LT(QFileInfo(book).size(), size);
    EXPECT_EQ(bookContents(book), contents);
    EXPECT_GT(progress.steps, 0);
    // Every step saw a FileInUse refusal, so the connection was held off from the first step to
    // the last.
    EXPECT_EQ(progress.refusals, progress.steps);
    EXPECT_FALSE(progress.opened);
    EXPECT_TRUE(progress.finished);
    // Only the book is left in its folder, and the connection opens it again afterwards.
    EXPECT_EQ(QDir(QFileInfo(book).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("seura.mdb")});
    EXPECT_NO_THROW(SharedDBC().AvaaDB());
}

TEST_F(StickTest, AFailedCompactionLeavesTheBookIntactAndNoTemporaryFile) {
    // Regression: the compacted file was copied over the book, and deleted when that failed.
    const QString book = useDemoBook();
    growBook(book, 1'000'000);
    const QString contents = bookContents(book);
    NoProgress progress;
    CompactionResult result;
    {
        // With the limit, writing the compacted copy fails, and CompactBookInPlace reports this in
        // its result instead of throwing.
        const FileSizeLimit full(300'000);
        result = CompactBookInPlace(book, progress);
    }
    EXPECT_FALSE(result.Compacted);
    // The failure text is the step-5 compaction prefix followed by the error.
    EXPECT_TRUE(result.Failure.startsWith(QStringLiteral("5. Tiivistys ei onnistunut: ")))
        << result.Failure.toStdString();
    EXPECT_EQ(bookContents(book), contents);
    EXPECT_TRUE(opensAndReads(book));
    // Only seura.mdb remains, so the temporary compacted file was removed as well.
    EXPECT_EQ(QDir(QFileInfo(book).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("seura.mdb")});
}

// "On failure delete the temporary file and set `lblVaihe5` to "5. Tiivistetyn tietokannan
// kopiointi käyttöön ei onnistunut: …"": the book is untouched by the swap that did not happen, so
// no compacted copy is kept beside it.
TEST_F(StickTest, ACompactedBookThatCannotTakeThePlaceIsDeletedAndTheBookUntouched) {
    const QString book = useDemoBook();
    const QString contents = bookContents(book);
    // Another connection holds the book: moving a file under it would lose its log.
    db::Database other = db::Engine::OpenDatabase(book);
    // A query through the second connection makes sure it has used the book before the compaction
    // starts.
    other.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM tl")).Close();
    NoProgress progress;
    const CompactionResult result = CompactBookInPlace(book, progress);
    // The second connection is closed only after the compaction, so it held the book the whole
    // time.
    other.Close();
    EXPECT_FALSE(result.Compacted);
    // The message is the step-5 prefix for putting the copy in use, followed by the error number
    // and its text.
    EXPECT_EQ(result.Failure, QStringLiteral("5. Tiivistetyn tietokannan kopiointi käyttöön ei onnistunut: "
                                             "3045: Tietokanta on toisen yhteyden lukitsema"));
    EXPECT_EQ(bookContents(book), contents);
    EXPECT_TRUE(opensAndReads(book));
    EXPECT_EQ(QDir(QFileInfo(book).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("seura.mdb")});
}

TEST_F(StickTest, NoTemporaryFileInAFolderThatCannotBeWritten) {
    const QString book = useDemoBook();
    CompactionResult result;
    {
        // ReadOnlyFolder write-protects the book's folder for its scope. Where the platform cannot
        // do that, active() is false and the test is skipped.
        const ReadOnlyFolder readOnly(QFileInfo(book).absolutePath());
        if (!readOnly.active()) {
            GTEST_SKIP() << "no way to write-protect a folder here";
        }
        NoProgress progress;
        result = CompactBookInPlace(book, progress);
    }
    // Creating the temporary file is what fails, and its error is nested inside the compaction
    // failure message.
    EXPECT_EQ(result.Failure, QStringLiteral("5. Tiivistys ei onnistunut: Väliaikaisen tiedoston luonti ei "
                                             "onnistunut: 70: Käyttöoikeus puuttuu"));
    EXPECT_TRUE(opensAndReads(book));
}

TEST_F(StickTest, TheConnectionRefusesTheBookOnlyWhileALockLives) {
    useDemoBook();
    SharedDBC().AvaaDB();
    {
        // While the lock lives, the shared connection is closed and each attempt to open it throws
        // FileInUse. Leaving the scope lifts the lock.
        const MaintenanceLock lock;
        EXPECT_FALSE(SharedDBC().IsOpen());
        try {
            SharedDBC().AvaaDB();
            // Reached only if AvaaDB returned instead of throwing.
            ADD_FAILURE() << "the book opened during maintenance";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::FileInUse);
        }
    }
    EXPECT_NO_THROW(SharedDBC().AvaaDB());
}

} // namespace
