#pragma once
// The start-up of the program, up to the main window's caption: names the program, warns about an
// old currency symbol, reads the settings file, lets the user pick the book when MultiDb is on,
// opens the book (offering the demonstration book when it is missing, repairing a damaged one),
// upgrades its schema and loads its settings. It talks to the user only through prompts(); the
// main window runs it in its load handler and then shows itself.

#include "db/database.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kontava {

// Why a book did not open.
enum class OpenFailure {
    None,         // open
    Missing,      // no file, no folder, an empty path or a folder's path (3024, 3044)
    Damaged,      // a book whose integrity check fails: the repair road
    NotABook,     // a file that is no book at all (a text file, an empty file)
    OldFormat,    // an Access file of the old program, which this version cannot read
    Locked,       // another program holds the book locked (3045, 3260)
    NoPermission, // the user may not read or write the file or its folder (3051)
    DiskFull,     // no space left for what opening the book writes (3026)
    Other,        // any other failure of the engine or the disk
};

// Opens the book at path into book (only for reading when readOnly), judging why it failed;
// message gets the engine's text.
// With holdWrites the book is left unwritten until its CompleteOpen().
OpenFailure OpenBook(const QString& path, db::Database& book, QString* message = nullptr,
                     bool readOnly = false, bool holdWrites = false);

// What a file that failed to open as damaged is by its first bytes: a damaged book (Damaged), an
// Access file of the old program (OldFormat) or no book at all (NotABook).
OpenFailure JudgeDamagedFile(const QString& path);

// The Finnish message for a failure that is neither Missing nor Damaged.
QString OpenFailureText(OpenFailure failure, const QString& path, const QString& engineMessage);

// A change that waited for another program's write lock past the timeout: the statement is one
// that writes (its text begins INSERT, UPDATE, DELETE, a transaction's or a definition's word).
// A read that met a lock, or a lock of another window of this program, is none.
bool LockedWhileWriting(const db::DbError& e);
// The message for such a change: nothing was stored, try again.
QString LockedWhileWritingText(const QString& path);

// The repair road of a damaged book at path: every readable row is salvaged into path & "2", the
// damaged file becomes path & "OLD" and the repaired one takes its place. Plain boxes tell the
// user each step and each failure, and the log each failure's cause. Nothing is overwritten or
// deleted: when a name is taken or a step fails, the road stops with the damaged book still at
// its place; a salvage that could not bring every table over or write all it read (a full disk,
// told as such with the book's folder) leaves no copy. A table of the program whose stored
// definition or entry in the schema no longer reads does not stop it: the table is made anew,
// empty (RepairSalvageOptions). Where the road stops beside a repaired copy path & "2" (made now,
// or by an earlier road, which then stops this one) the message names it, and the earlier damaged
// book path & "OLD" when there is one; a copy made now that cannot take the damaged book's place
// has its losses told as AcceptRepairedBook tells them. True when the repaired book is at path;
// salvaged then gets what the salvage could not bring over.
bool RepairRoad(const QString& path, db::SalvageReport* salvaged = nullptr);
// For tests: called just before each rename of the repair road with its source and target, where
// another program could take a name meanwhile.
void WatchRepairRenames(std::function<void(const QString& from, const QString& to)> watcher);

// After the repair road opened the repaired book at path: tells the user how many vouchers,
// entries and accounts it holds and that the damaged original is kept as path & "OLD", then what
// was lost: what the repaired-book check finds in either period (vouchers left without entries or
// unbalanced, entries whose voucher is gone, voucher rows no voucher can have; the first twenty of
// each, with the full count) and, from salvaged, each stretch of the vouchers and entries of
// either period, the accounts, the statement models and their rows, the voucher templates and
// their entries and the book's settings that could not be read, named by the rows on its sides,
// and each of these tables that was made anew empty or is missing, with the advice to compare
// with the kept original or a backup; and, when one of the main tables came back empty, asks
// whether to go on with it. True to go on. Nothing of the book is deleted here: the voucher
// check deletes entries without a voucher only later, after this has told of them.
bool AcceptRepairedBook(db::Database& book, const QString& path, const db::SalvageReport* salvaged = nullptr);

// A voucher as the repair's message names it: by its number, or, when it has none, by its date,
// or by its key when it has no date either.
struct NamedVoucher {
    std::optional<qint32> number;
    QDate date;
    qint64 key = 0;
    bool operator==(const NamedVoucher&) const = default;
};

// What a repaired book lost in one period: vouchers left without entries, and vouchers whose
// debit and credit no longer balance (those without a number among them; numbers below 0 stay
// out); by voucher key: the vouchers that entries name but that are gone (with those entries'
// count, account numbers and sums by side), and salvaged voucher rows that no stored voucher can
// have (a key of 0 or below or beyond a Long, a number or a date of the wrong type; a voucher may
// lack a number or a date).
struct PeriodLosses {
    std::vector<NamedVoucher> withoutEntries;
    std::vector<NamedVoucher> unbalanced;
    qint64 entriesWithoutVoucher = 0;
    std::vector<qint32> missingVouchers;
    std::vector<qint32> accountsOfThoseEntries;
    db::Currency debitOfThoseEntries;
    db::Currency creditOfThoseEntries;
    std::vector<qint64> impossibleVouchers;
};
struct RepairLosses {
    PeriodLosses current;  // to, vi
    PeriodLosses previous; // toE, viE
};
// The check that AcceptRepairedBook runs on the repaired book. The voucher check that knows how
// lives above the shell, so the program hands it in before the start-up; without one, only the
// counts and what the salvage could not read are told.
void SetRepairedBookCheck(std::function<RepairLosses(db::Database&)> check);

// The currency notice, when the user's currency format still shows "mk".
void CheckCurrencySymbol();

// The system version as the start-up judges it: 9 for the NT 6 family, which is what every
// system reports on Linux (see platform osVersion), 1..8 for the older ones, 0 for unknown.
int GetOSVersion();

class StartUp {
public:
    // The whole start-up: afterwards the book (when one opened) is upgraded, its settings are
    // loaded and the start-up's own connection to it is closed again. Never throws.
    void Run();

    // "Kontava - " and the association name.
    QString Caption() const { return caption_; }
    // The demonstration-book notice applies: the book in use is a demonstration book ("demo" in
    // its name) in the program folder, on a system that counts as version 9 (every Linux does).
    bool ShouldShowDemoNotice() const;

    // How the start ended, for the window and the tests.
    bool BookOpened() const { return opened_; }
    bool FellBack() const { return fallback_; }
    bool Repaired() const { return repaired_; }
    // The start told that another program holds the book: the program ends, as the message says,
    // instead of running on a book whose settings it could not read.
    bool EndsForLock() const { return locked_; }

private:
    void ChooseDatabase();
    void OpenTheBook(db::Database& book);
    void PrepareTheBook(db::Database& book);

    QString caption_;
    bool opened_ = false;
    bool fallback_ = false;
    bool repaired_ = false;
    bool locked_ = false;
};

} // namespace kontava
