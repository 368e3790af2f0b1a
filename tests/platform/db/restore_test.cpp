// Writing a book file under a name: a restore puts a chosen copy of a book in place of another, and
// the copies and the compaction write theirs. The new book holds what a read of the copy with its
// log gives, and nothing of the files that lay beside the name it takes.
#include "book_fixture.h"
#include "qt_printing.h"
#include "raw_book.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <db/database.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using dbtest::makeBook;
using dbtest::readFile;
using dbtest::sideFiles;
using dbtest::tempPath;
using kontava::test::Crash;
using kontava::test::CrashDuring;

namespace {

const QStringList kLogAndIndex{"-wal", "-shm"};

// Every row of every table of the book as SQLite reads it with its log, read from a copy of the
// book's files so that the book and its side files stay as they are.
QString contentsWithLog(const QString& path) {
    const QString scratch = tempPath(QStringLiteral("luettava-%1").arg(QFileInfo(path).fileName()));
    for (const char* side : {"", "-wal"}) {
        QFile::remove(scratch + QLatin1String(side));
        if (QFileInfo::exists(path + QLatin1String(side))) {
            EXPECT_TRUE(QFile::copy(path + QLatin1String(side), scratch + QLatin1String(side)));
        }
    }
    const QString text = dbtest::dump(scratch);
    for (const char* side : {"", "-wal", "-shm"}) {
        QFile::remove(scratch + QLatin1String(side));
    }
    return text;
}

int restoreError(const QString& source, const QString& target, bool replace) {
    try {
        db::Engine::RestoreDatabase(source, target, replace);
    } catch (const db::DbError& e) {
        return e.number();
    }
    return 0;
}

// The files whose names begin with the book's, the book included.
QStringList filesNamedAfter(const QString& path) {
    const QFileInfo info(path);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name);
}

// The permission bits of a file.
int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

void setMode(const QString& path, int mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

// Another program with the book open while this lives: it has read the book, and holds it until
// it is let go.
class HeldByAnotherProcess {
public:
    explicit HeldByAnotherProcess(const QString& path) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            sqlite3* raw = nullptr;
            sqlite3_open(QFile::encodeName(path).constData(), &raw);
            const bool read =
                sqlite3_exec(raw, "SELECT COUNT(*) FROM tl", nullptr, nullptr, nullptr) == SQLITE_OK;
            char byte = read ? '1' : '0';
            (void)!::write(ready[1], &byte, 1);
            (void)!::read(release[0], &byte, 1);
            sqlite3_close(raw);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
        EXPECT_EQ(byte, '1') << "the other program read the book";
        ::close(ready[0]);
    }
    ~HeldByAnotherProcess() {
        if (child_ > 0) {
            ::close(release_);
            int status = 0;
            ::waitpid(child_, &status, 0);
        }
    }
    HeldByAnotherProcess(const HeldByAnotherProcess&) = delete;
    HeldByAnotherProcess& operator=(const HeldByAnotherProcess&) = delete;

private:
    pid_t child_ = -1;
    int release_ = -1;
};

// Regression: the restores copied only the chosen file, so a log left beside the target by an
// earlier run was read into the restored book at its next open (the old change back, the copy's
// own gone), and a copy that carried its own log came back without the log's changes.
TEST(Restore, TheNewBookHoldsTheCopyWithItsLogAndNothingOfTheReplacedFiles) {
    enum class Left { Nothing, Log, Journal, LogWithoutTheBook };
    enum class Carries { Nothing, LogAndIndex, LogOnly };
    const struct {
        const char* name;
        Left target;
        Carries copy;
    } cases[] = {
        {"a log left beside the target, a plain copy", Left::Log, Carries::Nothing},
        {"a log left beside the target, a copy with its log", Left::Log, Carries::LogAndIndex},
        {"a crash's journal beside the target, a copy with only its log", Left::Journal, Carries::LogOnly},
        {"a log beside a target name whose file is gone", Left::LogWithoutTheBook, Carries::LogAndIndex},
        {"a new target, a copy with its log", Left::Nothing, Carries::LogAndIndex},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString source = makeBook(QStringLiteral("kopio-%1.mdb").arg(n));
        {
            db::Database copy = db::Engine::OpenDatabase(source);
            dbtest::addVouchers(copy, 30);
            copy.Close();
        }
        if (c.copy != Carries::Nothing) {
            ASSERT_EQ(CrashDuring(source, Crash::Log,
                                  "UPDATE [to] SET toSelite = 'WAL-MUUTOS' WHERE toNumero = 3; "
                                  "INSERT INTO tl (tlNumero, tlNimi) VALUES (5100, 'Lokissa')"),
                      "-wal");
            ASSERT_EQ(sideFiles(source), kLogAndIndex);
            if (c.copy == Carries::LogOnly) {
                QFile::remove(source + "-shm");
            }
        }
        const QStringList copySides = sideFiles(source);
        const QByteArray copyBook = readFile(source);
        const QByteArray copyLog = readFile(source + "-wal");
        const QString expected = contentsWithLog(source);

        const QString target = makeBook(QStringLiteral("kohde-%1.mdb").arg(n));
        {
            // Enough rows that a change of all of them spills into the book before its end.
            db::Database old = db::Engine::OpenDatabase(target);
            dbtest::addVouchers(old, 100);
            old.Close();
        }
        if (c.target == Left::Log || c.target == Left::LogWithoutTheBook) {
            CrashDuring(target, Crash::Log, "UPDATE [to] SET toSelite = 'OLD-WAL' WHERE toNumero = 2");
            ASSERT_EQ(sideFiles(target), kLogAndIndex);
        } else if (c.target == Left::Journal) {
            CrashDuring(target, Crash::Journal, "UPDATE vi SET viSelite = 'Kesken ' || hex(zeroblob(400))");
            ASSERT_EQ(sideFiles(target), QStringList{"-journal"});
        }
        if (c.target == Left::LogWithoutTheBook || c.target == Left::Nothing) {
            QFile::remove(target);
        }

        db::Engine::RestoreDatabase(source, target, c.target != Left::LogWithoutTheBook);

        EXPECT_EQ(filesNamedAfter(target), QStringList{QFileInfo(target).fileName()});
        EXPECT_EQ(dbtest::dump(target), expected);
        const bool logged = c.copy != Carries::Nothing;
        EXPECT_EQ(dbtest::count(target, "SELECT COUNT(*) FROM [to] WHERE toSelite = 'WAL-MUUTOS'"),
                  int(logged));
        EXPECT_EQ(dbtest::count(target, "SELECT COUNT(*) FROM tl WHERE tlNimi = 'Lokissa'"), int(logged));
        EXPECT_EQ(dbtest::count(target, "SELECT COUNT(*) FROM [to] WHERE toSelite = 'OLD-WAL'"), 0);
        EXPECT_EQ(dbtest::count(target, "SELECT COUNT(*) FROM [to]"), 30);
        // The copy itself: its book and log as they were (the log's index may be made anew).
        EXPECT_EQ(readFile(source), copyBook);
        EXPECT_EQ(readFile(source + "-wal"), copyLog);
        EXPECT_TRUE(sideFiles(source) == copySides || sideFiles(source) == kLogAndIndex);
    }
}

TEST(Restore, ACopyThatIsTheTargetItselfIsLeftWithItsLog) {
    const QString path = makeBook();
    CrashDuring(path, Crash::Log, "INSERT INTO tl (tlNumero, tlNimi) VALUES (5100, 'Lokissa')");
    const QByteArray book = readFile(path);
    const QByteArray log = readFile(path + "-wal");

    EXPECT_EQ(restoreError(path, path, false), db::err::AlreadyExists);
    EXPECT_EQ(restoreError(path, path, true), 0);
    EXPECT_EQ(readFile(path), book);
    EXPECT_EQ(readFile(path + "-wal"), log);
    EXPECT_EQ(filesNamedAfter(path), (QStringList{"kirja.mdb", "kirja.mdb-shm", "kirja.mdb-wal"}));
}

TEST(Restore, AnExistingTargetIsReplacedOnlyWhenAskedAndAMissingFolderIsTold) {
    const QString source = makeBook(QStringLiteral("kopio.mdb"));
    const QString target = makeBook(QStringLiteral("kohde.mdb"));
    CrashDuring(target, Crash::Log, "INSERT INTO tl (tlNumero, tlNimi) VALUES (5100, 'Vanha')");
    const QByteArray book = readFile(target);
    const QByteArray log = readFile(target + "-wal");

    EXPECT_EQ(restoreError(source, target, false), db::err::AlreadyExists);
    EXPECT_EQ(restoreError(source, tempPath("ei-kansiota/kohde.mdb"), true), db::err::PathNotFound);
    EXPECT_EQ(restoreError(tempPath("ei-ole.mdb"), target, true), db::err::FileNotFound);
    EXPECT_EQ(readFile(target), book);
    EXPECT_EQ(readFile(target + "-wal"), log);
    EXPECT_EQ(filesNamedAfter(target), (QStringList{"kohde.mdb", "kohde.mdb-shm", "kohde.mdb-wal"}));
}

// A connection that has the target open reads its file and log: replacing the file under it, or
// taking its log away, would hand it a book that is neither. Checked for a connection of this
// process and for one of another process.
TEST(Restore, ATargetThatAConnectionHasOpenIsNotReplaced) {
    const QString source = makeBook(QStringLiteral("kopio.mdb"));
    const QString target = makeBook(QStringLiteral("kohde.mdb"));
    {
        db::Database holder = db::Engine::OpenDatabase(target);
        holder.Execute("INSERT INTO tl (tlNumero, tlNimi) VALUES (5100, 'Auki')");
        EXPECT_EQ(restoreError(source, target, true), db::err::FileInUse);
        db::Recordset open = holder.OpenRecordset("SELECT COUNT(*) AS n FROM tl WHERE tlNimi = 'Auki'");
        EXPECT_EQ(open.Field(0).toInt64(), 1);
        open.Close();
        holder.Close();
    }
    EXPECT_EQ(filesNamedAfter(target), QStringList{"kohde.mdb"});

    {
        const HeldByAnotherProcess other(target);
        EXPECT_EQ(restoreError(source, target, true), db::err::FileInUse);
    }
    EXPECT_EQ(dbtest::count(target, "SELECT COUNT(*) FROM tl WHERE tlNimi = 'Auki'"), 1);

    // Once nothing has it open, it is replaced.
    EXPECT_EQ(restoreError(source, target, true), 0);
    EXPECT_EQ(dbtest::count(target, "SELECT COUNT(*) FROM tl WHERE tlNimi = 'Auki'"), 0);
}

enum class Road { CopyTo, CopyDatabase, Compact, PutInPlace };

// Writes the book at source under target's name by a road.
void writeUnderTheName(Road road, const QString& source, const QString& target) {
    switch (road) {
    case Road::CopyTo: {
        db::Database book = db::Engine::OpenDatabase(source);
        book.CopyTo(target, true);
        book.Close();
        break;
    }
    case Road::CopyDatabase:
        db::Engine::CopyDatabase(source, target, true);
        break;
    case Road::Compact:
        db::Engine::CompactDatabase(source, target);
        break;
    case Road::PutInPlace: {
        // A closed book renamed, as the folder backup sets the book aside and puts its compacted
        // copy in its place.
        const QString made = target + QStringLiteral(".tehty");
        ASSERT_TRUE(QFile::copy(source, made));
        db::Engine::PutBookInPlace(made, target, true);
        break;
    }
    }
}

int writeError(Road road, const QString& source, const QString& target) {
    try {
        writeUnderTheName(road, source, target);
    } catch (const db::DbError& e) {
        return e.number();
    }
    return 0;
}

// The files of the folder the copies and the compaction work in beside a name.
QStringList workFiles(const QString& path) {
    return QDir(QFileInfo(path).absolutePath())
        .entryList({QStringLiteral("*kontava*"), QStringLiteral("*.tehty")}, QDir::Files | QDir::Hidden);
}

// Regression: the copies and the compaction wrote their file under the name and left the log, the
// log's index and a journal that lay there, and the next read of the name took them into the new
// file: a backup read with them gave back an old change, or, with a log from before the book was
// compacted, a damaged book that no restore took.
TEST(BookUnderAName, EveryRoadGivesTheNameExactlyTheBookWrittenAndNothingBesideIt) {
    enum class Left { Log, LogFromBeforeACompaction, Journal };
    const struct {
        const char* name;
        Road road;
        Left left;
        bool fileThere;
    } cases[] = {
        {"a copy over a copy with a log left beside it", Road::CopyTo, Left::Log, true},
        {"a copy under a name with only a log", Road::CopyDatabase, Left::Log, false},
        {"a copy over a copy with a log from before the compaction", Road::CopyDatabase,
         Left::LogFromBeforeACompaction, true},
        {"a copy over a copy with a crash's journal", Road::CopyTo, Left::Journal, true},
        {"a compaction into a name with only a log", Road::Compact, Left::Log, false},
        {"a compaction into a name with a log from before the compaction", Road::Compact,
         Left::LogFromBeforeACompaction, false},
        {"a compaction into a name with only a journal", Road::Compact, Left::Journal, false},
        {"a book renamed onto a copy with a log left beside it", Road::PutInPlace, Left::Log, true},
        {"a book renamed under a name with a log from before the compaction", Road::PutInPlace,
         Left::LogFromBeforeACompaction, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString source = makeBook(QStringLiteral("kirja-%1.mdb").arg(n));
        {
            db::Database book = db::Engine::OpenDatabase(source);
            dbtest::addVouchers(book, 400);
            book.Close();
        }
        const QString target = tempPath(QStringLiteral("kopio-%1.mdb").arg(n));
        // The copy that lay under the name: the book as it was before the compaction below.
        ASSERT_TRUE(QFile::copy(source, target));
        if (c.left == Left::Journal) {
            ASSERT_EQ(CrashDuring(target, Crash::Journal,
                                  "UPDATE vi SET viSelite = 'Kesken ' || hex(zeroblob(400))"),
                      "-journal");
        } else {
            CrashDuring(target, Crash::Log, "UPDATE [to] SET toSelite = 'OLD-WAL' WHERE toNumero = 2");
        }
        // The book then lost most of its rows and was compacted, or only changed a little.
        {
            db::Database book = db::Engine::OpenDatabase(source);
            book.Execute(c.left == Left::LogFromBeforeACompaction
                             ? "DELETE FROM vi WHERE viID > 40"
                             : "UPDATE [to] SET toSelite = 'UUSI' WHERE toNumero = 3");
            book.Close();
        }
        if (c.left == Left::LogFromBeforeACompaction) {
            const QString compacted = source + QStringLiteral(".tiivis");
            db::Engine::CompactDatabase(source, compacted);
            ASSERT_TRUE(QFile::remove(source));
            ASSERT_TRUE(QFile::rename(compacted, source));
        }
        if (!c.fileThere) {
            ASSERT_TRUE(QFile::remove(target));
        }
        ASSERT_FALSE(sideFiles(target).isEmpty());
        const QString written = dbtest::dump(source);

        writeUnderTheName(c.road, source, target);

        EXPECT_EQ(filesNamedAfter(target), QStringList{QFileInfo(target).fileName()});
        EXPECT_EQ(workFiles(target), QStringList{});
        EXPECT_TRUE(db::Engine::CheckIntegrity(target));
        EXPECT_EQ(dbtest::dump(target), written);
        EXPECT_EQ(dbtest::count(target, "SELECT COUNT(*) FROM [to] WHERE toSelite = 'OLD-WAL'"), 0);
    }
}

// A connection that has the target open reads its file and log: no copy replaces them under it.
TEST(BookUnderAName, ATargetThatAConnectionHasOpenIsNotReplacedByACopy) {
    const QString source = makeBook(QStringLiteral("kirja.mdb"));
    const QString target = makeBook(QStringLiteral("kopio.mdb"));
    const char* held = "SELECT COUNT(*) FROM tl WHERE tlNimi = 'Auki'";
    {
        db::Database holder = db::Engine::OpenDatabase(target);
        holder.Execute("INSERT INTO tl (tlNumero, tlNimi) VALUES (5100, 'Auki')");
        const QByteArray log = readFile(target + "-wal");
        for (const Road road : {Road::CopyTo, Road::CopyDatabase, Road::PutInPlace}) {
            SCOPED_TRACE(int(road));
            EXPECT_EQ(writeError(road, source, target), db::err::FileInUse);
            EXPECT_EQ(sideFiles(target), kLogAndIndex);
            EXPECT_EQ(readFile(target + "-wal"), log);
            QFile::remove(target + QStringLiteral(".tehty"));
            EXPECT_EQ(workFiles(target), QStringList{});
        }
        db::Recordset open = holder.OpenRecordset(QString::fromLatin1(held));
        EXPECT_EQ(open.Field(0).toInt64(), 1);
        open.Close();
        holder.Close();
    }
    {
        const HeldByAnotherProcess other(target);
        EXPECT_EQ(writeError(Road::CopyDatabase, source, target), db::err::FileInUse);
        EXPECT_EQ(workFiles(target), QStringList{});
    }
    EXPECT_EQ(dbtest::count(target, held), 1);
}

// A private book gives a private copy: every file written in place of a book or as its copy takes
// the read and write permission bits of the file it stands for, and never the execute bits that a
// copy on a stick's file system may carry.
TEST(BookUnderAName, ACopyTakesTheReadAndWriteBitsOfTheFileItStandsFor) {
    enum class Way { Copy, CopyOfTheOpenBook, Compact, Restore };
    const struct {
        const char* name;
        Way way;
        int sourceMode;
        int targetMode; // of a file already under the name; 0 for none
        int expected;
    } cases[] = {
        {"a copy of a private book", Way::Copy, 0600, 0, 0600},
        {"a copy of a private book over a copy readable by all", Way::Copy, 0600, 0644, 0600},
        {"a copy of the open book readable by its group", Way::CopyOfTheOpenBook, 0640, 0, 0640},
        {"a compaction of a private book", Way::Compact, 0600, 0, 0600},
        {"a restore of a private copy over a book readable by all", Way::Restore, 0600, 0644, 0600},
        {"a restore of a copy with execute bits", Way::Restore, 0755, 0, 0644},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString source = makeBook(QStringLiteral("oikeudet-%1.mdb").arg(n));
        const QString target = tempPath(QStringLiteral("oikeudet-kopio-%1.mdb").arg(n));
        setMode(source, c.sourceMode);
        if (c.targetMode) {
            ASSERT_TRUE(QFile::copy(source, target));
            setMode(target, c.targetMode);
        }
        switch (c.way) {
        case Way::Copy:
            db::Engine::CopyDatabase(source, target, true);
            break;
        case Way::CopyOfTheOpenBook: {
            db::Database book = db::Engine::OpenDatabase(source);
            book.CopyTo(target);
            book.Close();
            break;
        }
        case Way::Compact:
            db::Engine::CompactDatabase(source, target);
            break;
        case Way::Restore:
            db::Engine::RestoreDatabase(source, target, true);
            break;
        }
        EXPECT_EQ(modeOf(target), c.expected);
        EXPECT_EQ(modeOf(source), c.sourceMode);
    }
}

} // namespace
