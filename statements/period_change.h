#pragma once
// The fiscal period change: closes the current period and opens the next one.
//
//     const statements::PeriodChangeResult r = statements::ChangePeriod(
//         book, statements::PeriodFromSettings(), Settings().ProfitAccountID,
//         {.balanceModelId = maID, .openingEntries = true},
//         [&](int finished, const QString& status) { label->setText(status); bar->setValue(finished); });
//     if (r.ok) { the program-wide dates := r.period; ShowInfo("Tilikauden vaihto tehty."); }
//     else for (const QString& m : r.messages) ShowInfo(m);
//
// Everything runs in one db::Transaction, the new dates in table Settings included, so a refusal,
// a database failure (db::DbError, after the rollback) or a crash leaves the book as it was or
// as after the whole change, never between. First of all, before phase 1, a period some of whose
// vouchers (numbered 0 or above, or without a number) are dated outside it or not at all is
// refused, naming them: moved on, their entries would count in no statement of either period.
// Then, before anything moves, the profit is booked and the balance sheet computed with one line
// per account (the statement engine, as savepoints), and the opening entries drawn from it are
// checked against every balance-sheet account's closing balance computed from the entries
// themselves; a refused booking or a failed check stops the change with its Finnish messages and
// nothing changed.
//
// Then: the previous-period tables toE and viE are emptied and receive the current period's
// vouchers and entries with their keys (set operations), to and vi are emptied, the dates move
// on (NextPeriod) in table Settings, and the opening voucher "Tilinavausviennit" (number 0, dated
// the new start) is written with one entry per account line of the balance sheet whose closing
// balance is not 0. The work tables keep that balance sheet.

#include "statements/statement_engine.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}

namespace kontava::statements {

// The period after this one: the previous period becomes the current one; the new one starts the
// day after the current end and ends twelve months later, the day before the same day a year on
// (1.3.2023 - 29.2.2024, 1.1.2024 - 31.12.2024; a start on 29.2. ends on 28.2.).
Period NextPeriod(const Period& current);

// The six phases, 1 to 6, and the status text shown while each runs.
inline constexpr int kPeriodChangePhases = 6;
QString PeriodChangeStatus(int phase);

struct PeriodChangeOptions {
    qint32 balanceModelId = 0;  // the balance-sheet model whose closing balances open the next period
    bool openingEntries = true; // book the profit, compute the balance sheet, write the opening voucher
    // Tell a missing turnover row of the income statement that a formula row of the balance sheet
    // reads: on unless the statement window last ran a balance sheet.
    bool turnoverNotice = true;
    // Where the balance sheet's notices (that missing turnover row, model faults found on the way)
    // are told as soon as it is built, during phase 1; without one they come back in messages.
    std::function<void(const QString&)> notice;
};

// (finished phases 0..6, the status text of the running phase): called as each phase starts, on
// the way through the balance sheet, and once at the end with 6; never for a change refused before
// phase 1. It may throw to abandon the change, which then rolls back.
using PeriodChangeProgress = std::function<void(int finished, const QString& status)>;

struct PeriodChangeResult {
    bool ok = false;
    // Refusals (nothing changed), or the balance sheet's notices when no notice function was given.
    QStringList messages;
    Period period;               // the new period when ok
    qint32 openingVoucherId = 0; // 0 when no opening voucher was written
    int openingEntryCount = 0;
};

PeriodChangeResult ChangePeriod(db::Database& book, const Period& period, qint32 profitAccountId,
                                const PeriodChangeOptions& options,
                                const PeriodChangeProgress& progress = {});

} // namespace kontava::statements
