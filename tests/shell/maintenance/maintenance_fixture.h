#pragma once
// Books, drives and failures for the maintenance tests.

#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>

namespace kontava::test {

// A path in the test's temporary folder.
QString tempPath(const QString& name);

// A copy of a book of the build's program folder ("demo1.mdb", "mallit/perusmalli.mdb") at
// target, opened and closed once through the engine so that its file is as the program leaves it.
QString bookCopy(const QString& relative, const QString& target);

// Adds vouchers with long descriptions until the book is larger than bytes.
void growBook(const QString& path, qint64 bytes);

// Every row of the base tables as text, to tell whether a book changed.
QString bookContents(const QString& path);
// bookContents of the book as SQLite reads it with its log, read from a copy of the book and its
// log, so that the book and its side files stay as they are.
QString contentsWithLog(const QString& path);
// The whole file as bytes, empty when there is no file.
QByteArray fileBytes(const QString& path);
// The names of the files in a folder, hidden ones included, in name order.
QStringList filesIn(const QString& folder);
// The first value of a query run on the book through plain SQLite.
qint64 number(const QString& path, const QString& sql);
// The first value of a query as text.
QString text(const QString& path, const QString& sql);
void exec(const QString& path, const QString& sql);

// A restore target at path, a copy of the demonstration book with a log left beside it by an
// earlier run (voucher 2 "OLD-WAL"), and what its folder held then: a restore that fails must
// leave the target, its log and the folder as they were.
struct TargetWithLeftoverLog {
    explicit TargetWithLeftoverLog(const QString& path);
    // The folder's file names and the target's and its log's bytes as they were.
    void expectAsBefore() const;

    QString path;
    QString folder;
    QStringList files;
    QByteArray book;
    QByteArray log;
};

// The permission bits of a file (-1 when it is not there), and setting them.
int modeOf(const QString& path);
void setMode(const QString& path, int mode);

// Whether the engine opens the book and reads its accounts.
bool opensAndReads(const QString& path);

// KONTAVA_DRIVES for the test.
void setDrives(const QString& description);
// A folder in the test's temporary folder (created) that a drive can present.
QString makeFolder(const QString& name);

// Writes past limit bytes into any regular file fail (EFBIG) while this lives, as when a stick
// fills up or goes away in the middle of a copy.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
};

// Makes a folder full for the book engine while this lives: a write that would make a file in it
// larger than it is fails as on a full disk (SQLITE_FULL, "Levy on täynnä"), for every file the
// engine opens right in that folder meanwhile. A shim over SQLite's default file layer, so no small disk is
// needed; files opened before stay as they were.
class FullFolder {
public:
    explicit FullFolder(const QString& folder);
    ~FullFolder();
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;
};

// Keeps the program from writing a book while this lives, as the user meets it: the book file
// write-protected (its permission bits, which the layer honours for the superuser too), or its
// folder full (FullFolder). Only connections opened meanwhile meet it, so close the book first.
enum class WritesRefused { ReadOnly, DiskFull };
class RefusedBook {
public:
    RefusedBook(const QString& path, WritesRefused how);
    ~RefusedBook();
    RefusedBook(const RefusedBook&) = delete;
    RefusedBook& operator=(const RefusedBook&) = delete;
    // "Virhe: " and the layer's number and message, as the older windows tell a refused store.
    QString refusedText() const;

private:
    QString path_;
    WritesRefused how_;
    std::optional<FullFolder> full_;
};

// Makes a folder refuse new entries while this lives, as a write-protected stick does: by its
// permissions, or for the superuser, who passes those, by the file system's immutable flag.
// active() is false when neither works here.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool active() const { return active_; }

private:
    bool refusesNewFiles() const;
    QString path_;
    bool immutable_ = false;
    bool active_ = false;
};

// The state every maintenance test starts from: program title "Kontava", settings file
// "ovkontava.ini", scripted prompts and a recorded end of the program.
class MaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A copy of demo1.mdb in a folder of its own, set as the book in use.
    QString useDemoBook(const QString& name = QStringLiteral("seura.mdb"));

    ScriptedPrompts prompts;
    RecordingSystemServices system;
};

} // namespace kontava::test
