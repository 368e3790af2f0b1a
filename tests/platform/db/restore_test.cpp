// Putting a chosen copy of a book in place of another: the new book holds what a read of the copy
// with its log gives, and nothing of the files that lay beside the book it replaces.
#include "book_fixture.h"
#include "qt_printing.h"
#include "raw_book.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <db/database.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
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

    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another program with the book open: it reads, then holds the book until told to go.
        ::close(ready[0]);
        ::close(release[1]);
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(target).constData(), &raw);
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
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, '1');
    EXPECT_EQ(restoreError(source, target, true), db::err::FileInUse);
    ::close(release[1]);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(dbtest::count(target, "SELECT COUNT(*) FROM tl WHERE tlNimi = 'Auki'"), 1);

    // Once nothing has it open, it is replaced.
    EXPECT_EQ(restoreError(source, target, true), 0);
    EXPECT_EQ(dbtest::count(target, "SELECT COUNT(*) FROM tl WHERE tlNimi = 'Auki'"), 0);
}

} // namespace
