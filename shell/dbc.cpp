/*
 * Keeps one connection to the book for the whole program. AvaaDB opens it at the path named in the
 * settings and hands out the same handle until that path changes. It refuses to open during
 * maintenance, or for a book whose failed upgrade is recorded as refused. SuljeDB clears the path,
 * flag and handle together, so the next AvaaDB starts from a closed state.
 */
#include "shell/dbc.h"

#include "shell/settings.h"
#include "shell/startup.h"

namespace kontava {

DBC::~DBC() {
    SuljeDB();
}

db::Database DBC::AvaaDB() {
    if (InMaintenance()) {
        throw db::DbError(db::err::FileInUse,
                          QStringLiteral("Tietokannan varmistus tai tiivistys on kesken."));
    }
    const QString wanted = Settings().DatabasePath;
    // A failed upgrade that is recorded but not refused still opens the book, only with its writes
    // held, as set below.
    const auto failed = failedUpgrades_.find(wanted);
    if (failed != failedUpgrades_.end() && failed->second.refuse) {
        throw failed->second.reason;
    }
    if (open_ && wanted == path_ && database_.IsOpen()) {
        return database_;
    }
    if (open_) {
        SuljeDB();
    }
    try {
        db::OpenOptions options = BookOpenOptions();
        options.holdWrites = failed != failedUpgrades_.end();
        database_ = db::Engine::OpenDatabase(wanted, options);
    } catch (const db::DbError& e) {
        // A text file named as the book is no damaged book: told as the start-up tells it.
        if (e.number() == db::err::Damaged && JudgeDamagedFile(wanted) == OpenFailure::NotABook) {
            // The rethrow keeps the engine's message and SQLite code and changes only the number,
            // so callers tell it as a file that is not a book.
            throw db::DbError(db::err::NotABook, e.message(), {}, e.sqliteCode());
        }
        throw;
    }
    // Path and flag are set only after a successful open, so any throw above leaves the connection
    // closed.
    path_ = wanted;
    open_ = true;
    return database_;
}

void DBC::UpgradeFailed(const QString& path, const db::DbError& reason, bool refuse) {
    failedUpgrades_.insert_or_assign(path, FailedUpgrade{reason, refuse});
    // Closing the book that just failed its upgrade makes the next AvaaDB reopen it under the new
    // record's rules.
    if (path_ == path) {
        SuljeDB();
    }
}

void DBC::SuljeDB() noexcept {
    path_.clear();
    open_ = false;
    database_.Close();
    database_ = db::Database();
}

db::OpenOptions BookOpenOptions() {
    db::OpenOptions options;
    options.requiredTables = {QStringLiteral("to"), QStringLiteral("tl")};
    return options;
}

} // namespace kontava
