#pragma once
// The program-wide connection to the book. Record objects, windows and reports take the database
// from SharedDBC().AvaaDB() before each operation; backups and restores call SuljeDB() before
// they copy or replace the file.

#include "db/database.h"

#include <QString>
#include <map>

namespace kontava {

class DBC {
public:
    DBC() = default;
    DBC(const DBC&) = delete;
    DBC& operator=(const DBC&) = delete;
    ~DBC();

    // The open book, opened at the first call and reopened when Settings().DatabasePath differs
    // from the path it was opened with (letter case counts). Every caller gets a handle to the
    // same connection, opened with BookOpenOptions(). An open failure (db::DbError with 3024, 3044,
    // 3049, ...) goes to the caller and
    // leaves the connection closed, so a later call after the path is corrected opens normally.
    db::Database AvaaDB();

    // Closes the book. Handles given out before are closed with it: using one afterwards throws
    // db::DbError (err::ObjectClosed) instead of touching a file that may have been replaced.
    // Never fails; nothing happens when nothing is open.
    void SuljeDB() noexcept;

    bool IsOpen() const { return open_; }

    // While a backup or compaction has the book closed and is copying or replacing its file, AvaaDB
    // refuses to open it (db::DbError with err::FileInUse), so no handler that runs between the
    // long steps reopens a half-replaced book. Calls nest; the caller closes the book first.
    void BeginMaintenance() noexcept { ++maintenance_; }
    void EndMaintenance() noexcept { maintenance_ = maintenance_ > 0 ? maintenance_ - 1 : 0; }
    bool InMaintenance() const { return maintenance_ > 0; }

    // A book whose upgrade failed in this run for want of disk space or because it may not be
    // written: until an upgrade of it succeeds (the settings window's save runs one again),
    // AvaaDB writes nothing of the connection's own into it (the layer's indexes, the shared
    // journal mode), and, when the book lacks fields or tables the windows read, refuses it with
    // reason, so a window tells why it cannot open instead of failing on a missing field.
    void UpgradeFailed(const QString& path, const db::DbError& reason, bool refuse);
    void UpgradeSucceeded(const QString& path) { failedUpgrades_.erase(path); }
    bool UpgradeHasFailed(const QString& path) const { return failedUpgrades_.count(path) > 0; }

    // Counts the times a restore put another book's content in place of a file. A record that kept
    // a handle closed by SuljeDB goes on with its book only while this count is unchanged, so stale
    // edits never land by key in restored content.
    quint64 BookGeneration() const { return generation_; }
    void BookReplaced() noexcept { ++generation_; }

private:
    db::Database database_;
    bool open_ = false;
    QString path_;
    int maintenance_ = 0;
    quint64 generation_ = 0;
    struct FailedUpgrade {
        db::DbError reason;
        bool refuse;
    };
    std::map<QString, FailedUpgrade> failedUpgrades_;
};

// The one connection of the program, created on first use. ResetSettings() closes and drops it.
DBC& SharedDBC();

// How the program opens the book it is told to use: a file without the vouchers table and the
// chart of accounts, which books of every version have, is another program's and is refused
// (db::err::NotABook) before anything is written to it.
db::OpenOptions BookOpenOptions();

} // namespace kontava
