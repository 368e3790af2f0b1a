#pragma once
// The statement engine: computes an income statement into work table tula and a balance sheet
// into tase, prunes and trims them, and books the period's profit into automatic vouchers.
// Both statement windows and the period change use it; no window holds a copy of the algorithms.
//
//     statements::StatementEngine engine(book, statements::PeriodFromSettings());
//     engine.setOptions({.perAccount = Settings().ReportPerAccount, ...});
//     engine.setProgress([&](int done, int total) { bar->setRange(0, total); bar->setValue(done); });
//     const statements::Outcome out = engine.RunIncomeStatement(maID, start, end);
//     for (const QString& m : out.messages) ShowInfo(m);   // notices, refusals
//     if (out.ok) print tula ...
//
// The callers:
//  - statement window (print): options from the date dialog (perAccount, usedAccountsOnly,
//    groupsOnly, showAccountNumbers); RunIncomeStatement(curModel id, start,
//    end) for type 1, RunBalanceSheet(curModel id, start, end) for type 2 (the dialog's range as
//    typed; the engine books the linked model's profit itself, then builds from BalanceSheetStart,
//    which the print's heading takes too). A refused booking (no profit account) does not stop the
//    run: its messages come back and the statement is built without new automatic vouchers. A
//    balance model without a linked income statement stops the run (ok false). Show out.messages;
//    print when out.ok.
//  - period change, inside its own db::Transaction: ClearStatementTables(); with opening entries
//    options {.perAccount = true} and RunBalanceSheet(maID, PeriodStart, PeriodEnd); a refused
//    booking (out.bookingRefused) stops the change, since the opening entries would miss the
//    year's result; then read tase rows with tasetlID > 0 and taseIsGroupRow False.
//  - older statement window: as the statement window, with options {.groupsOnly = false,
//    .cleanUp = false, .deeperLeafIndent = true, .emptyListAccountId = 0} and bookProfit false:
//    it books nothing, its balance sheet takes the profit through a formula row.
// Pass the same connection the caller's transaction and records use (SharedDBC().AvaaDB()).
//
// One engine object holds one run's state (the model rows read once, each account's sums per
// date range read once with grouped queries, the turnover and the profit sums). Every entry
// point that writes runs in one db::Transaction: the outermost one of the connection, or a
// savepoint inside the caller's (the period change). A refused or failed run leaves the book as
// it was: a database failure propagates as db::DbError after the rollback, a refusal comes back
// as an Outcome with ok false and its Finnish message. A refused profit booking changes nothing
// either, but a run goes on without it. A range is taken as given and booked as given, backwards
// or outside the periods (the automatic vouchers are then dated outside the fiscal period). Bad
// input (no rows, rows without accounts, malformed account lists or formulas, no previous period)
// gives a Finnish message or an empty statement, never an SQL error.

#include "db/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Database;
}

namespace kontava::statements {

// The fiscal period and the previous one, both days included. A book without a previous period
// has invalid previous dates: its previous-period amounts are 0.
struct Period {
    QDate start;
    QDate end;
    QDate prevStart;
    QDate prevEnd;
};
// The program-wide period (Settings().PeriodStart ... PrevPeriodEnd).
Period PeriodFromSettings();

struct StatementOptions {
    bool perAccount = false;       // one line per account of a leaf (ReportPerAccount)
    bool usedAccountsOnly = false; // leave out account lines whose amounts are all 0
    bool groupsOnly = false;       // prune groups and lines without amounts (ReportGroupsOnly)
    bool clearTables = true;       // empty tula and tase first (ClearStatementTables)
    // Remove the separator rows after a build: the last tula row, the row after each top-level
    // "**" row of tase. The older window keeps them (false).
    bool cleanUp = true;
    // The older window's layout: a leaf below the top level is written one level deeper than
    // its depth.
    bool deeperLeafIndent = false;
    // The account id (tasetlID) of the one line an empty account list gives when itemising: by
    // default -1 in an income statement and 0 in a balance sheet; the older window passes 0 for
    // both. The line's amounts are always 0.
    std::optional<qint32> emptyListAccountId;
    // The label of an account line: number, blank and name when true, the name alone otherwise.
    bool showAccountNumbers = true;
};

// What an entry point tells its caller: ok false when it was refused (nothing changed), and the
// Finnish messages to show in order, each once (refusals, the missing-turnover notice, rows whose
// group links form a cycle). A formula term that finds nothing adds nothing, untold.
struct Outcome {
    bool ok = true;
    QStringList messages;
    // The profit booking was refused: nothing was booked, its refusals are in messages.
    bool bookingRefused = false;
};

// The sums of the last profit booking (all by the rows' sign rule).
struct ProfitSums {
    db::Currency current;           // the range
    db::Currency currentFromStart;  // period start to the range's end
    db::Currency previous;          // the range one year back
    db::Currency previousFromStart; // previous period start to the range's end one year back
};

// (done, total): called after each processed model row and between the phases of a run. It may
// throw to abandon the run; the run's transaction then rolls back.
using ProgressCallback = std::function<void(int done, int total)>;

class StatementEngine {
public:
    // profitAccountId: the balance sheet's profit account (setting VoittoTaseella), 0 none.
    StatementEngine(db::Database& book, const Period& period, qint32 profitAccountId);
    ~StatementEngine();
    StatementEngine(const StatementEngine&) = delete;
    StatementEngine& operator=(const StatementEngine&) = delete;

    void setOptions(const StatementOptions& options);
    void setProgress(ProgressCallback progress);
    // Whether a missing turnover row is told ("Liikevaihtoriviä ei ole määritelty. ..."): on by
    // default for the income statement; the balance sheet never tells it.
    void setTurnoverNotice(bool on);

    // The income-statement run: empties the work tables (option), books the profit of the range
    // (when bookProfit; a refused booking is told and the run goes on), computes the
    // turnover, builds the statement into tula, prunes it (groupsOnly) and removes its last
    // separator row (cleanUp). One transaction.
    Outcome RunIncomeStatement(qint32 maID, const QDate& start, const QDate& end, bool bookProfit = true);
    // The balance-sheet run: empties the work tables (option), books the profit of the linked
    // income-statement model (maTulosMaID) over the range as given when bookProfit (a refused
    // booking is told and the run goes on; a model without a link stops the run, ok false, with
    // the tables emptied and nothing booked), builds the balance sheet at the range's end into
    // tase, prunes it and removes the separators after the top-level totals. The balance figures
    // run from the period start whatever the range's start; the build's start, BalanceSheetStart
    // of the range's start, only bounds the income statements that formula rows read. A formula
    // row shows the profit of the model its first term names (that model's id negated), computed
    // in memory, not written into tula. One transaction.
    Outcome RunBalanceSheet(qint32 maID, const QDate& start, const QDate& end, bool bookProfit = true);
    // The profit booking of an income-statement model over a range: deletes every automatic
    // voucher and entry of both periods and writes the new ones (number -2, "Automaattikirjaukset"):
    // one per period for the range, and a second one for the part of the period before it when the
    // range starts after the period start, in the previous period also when that period begins
    // before the range one year back (a previous period longer than a year).
    // Refused, with no change, when the model's profit account or the balance sheet's profit
    // account is missing or they are the same; any range is booked. One transaction (a savepoint
    // inside a caller's).
    Outcome BookPeriodProfit(qint32 incomeModelId, const QDate& start, const QDate& end);
    const ProfitSums& profitSums() const;

    // Empties tula and tase (a missing table is passed over) / the chart listing's tk.
    void ClearStatementTables();
    void ClearChartListTable();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// ---- Lookups that the windows share with the engine ----

// Whether some model row (of any model) has this row as its parent.
bool HasSubRows(db::Database& book, qint32 mrID);
// A model row's caption; empty when no row has that key.
QString ModelRowText(db::Database& book, qint32 mrID);
// An account's label in model lists: number, blank and name when showAccountNumbers, else the
// name; empty when no account has that key.
QString ModelAccountLabel(db::Database& book, qint32 tlID, bool showAccountNumbers);
// The caption of a model's profit row (the one with the smallest key), empty when none.
QString ProfitRowText(db::Database& book, qint32 maID);
// The profit account of an income-statement model: the first account of its profit row (the one
// with the smallest key); 0 when the model has no profit row or the row no accounts.
qint32 ProfitAccount(db::Database& book, qint32 maID);

} // namespace kontava::statements
