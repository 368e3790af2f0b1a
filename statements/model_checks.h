#pragma once
// The model checks: they examine the statement models (ma, mr) against each other and against the
// chart of accounts (tl) and append what they find, in the order found, to a findings collection.
// They only read; FixBalanceSides alone writes (mrSaldoPuoli). They read the tables, not the
// records, so a caller saves pending edits first.
//
// Callers:
//  - statement window, "Tarkista Tilikartta": the choice dialog, then CheckModels(book, T, B) and
//    one box per finding;
//  - the model-check window: CheckModels for its two combos, FixBalanceSides for its repair;
//  - older statement window: CheckModels with the side check of both models (SideCheck::BothModels).
//
// Faults of a model never end a check with an error: a malformed account list or formula, a
// formula term naming no row and parent links that form a cycle are findings of their own, with
// the row's place in the tree. Database failures propagate as db::DbError; findings appended
// before stay in the collection.

#include <QString>
#include <set>
#include <vector>

namespace db {
class Database;
}

namespace kontava {

// One finding.
struct cMalliVirhe {
    qint32 mrID = 0;         // the row concerned, 0 for an account, a formula-order step or a notice
    QString VirheTeksti;     // the message
    QString HierarkiaTeksti; // RowPath of the row, the account's label, or empty for a notice
};

using MalliVirheet = std::vector<cMalliVirhe>;

namespace statements {

// The two notices of a check with one model only.
extern const QString kNotCheckedAllUsed;
extern const QString kNotCheckedOnce;
// The finding of parent links that form a cycle.
extern const QString kRowCycle;

// Which chosen models get the side check (CheckBalanceSides): the statement window checks the
// balance model's only, the older window both.
enum class SideCheck { BalanceModel, BothModels };

// Every check of the chosen models (0 = not chosen); both 0 gives no findings and reads nothing.
MalliVirheet CheckModels(db::Database& book, qint32 incomeModelId, qint32 balanceModelId,
                         SideCheck sides = SideCheck::BalanceModel);

// The single checks of one model.
// Rows whose parent links run in a cycle (the rows of the cycle and those below it are in no tree).
void CheckRowCycles(db::Database& book, MalliVirheet& findings, qint32 maID);
void CheckFormulaAndAccounts(db::Database& book, MalliVirheet& findings, qint32 maID);
// Account lists that are no list of account keys ("12a,", "12 15,").
void CheckAccountLists(db::Database& book, MalliVirheet& findings, qint32 maID);
void CheckAccountsOnGroups(db::Database& book, MalliVirheet& findings, qint32 maID);
// An income-statement model: rows with accounts on the debit side; a balance sheet: rows on the
// wrong side of their main group (RowSide).
void CheckBalanceSides(db::Database& book, MalliVirheet& findings, qint32 maID);
void CheckProfitRows(db::Database& book, MalliVirheet& findings, qint32 maID);
void CheckUnusedFormula(db::Database& book, MalliVirheet& findings, qint32 maID);
// Formulas of the model's formula rows that cannot be read. A term naming a row (or a model's
// profit row) that is gone is no finding: such terms stay and add nothing.
void CheckFormulaTerms(db::Database& book, MalliVirheet& findings, qint32 maID);
// A formula (of any model) whose term names a row shown above the row of the term before it.
void CheckFormulaOrder(db::Database& book, MalliVirheet& findings, qint32 maID);

// The checks across both models.
void CheckAllAccountsUsed(db::Database& book, MalliVirheet& findings, qint32 incomeModelId,
                          qint32 balanceModelId);
void CheckAccountsOnce(db::Database& book, MalliVirheet& findings, qint32 incomeModelId,
                       qint32 balanceModelId);

// Sets the balance side of every row of the model: "K" throughout an income statement; in a
// balance sheet "D" under the "Vastaavaa" main group and "K" under "Vastattavaa" (RowSide). Rows
// under another main group, and rows whose side is Null, keep theirs. One transaction.
void FixBalanceSides(db::Database& book, qint32 maID);

// The place of a row: the model's name and a line break, then one line per level from the top
// row down to the row, indented two blanks per level, each ending with a line break. The walk up
// stops at a missing parent and at a cycle; a cycle is appended to findings (once) when given.
QString RowPath(db::Database& book, qint32 mrID, qint32 maID, MalliVirheet* findings = nullptr);
// The main group a row lies under, by the text of its top-level row: 2 when it holds
// "Vastattavaa", else 1 when it holds "Vastaavaa" (case-blind), else 0 (also for a row in a cycle).
int RowSide(db::Database& book, qint32 mrID);
// The model's row keys in the order of the model tree: each top-level row followed depth-first by
// the rows below it, except below a top-level formula row.
std::vector<qint32> DisplayOrder(db::Database& book, qint32 maID);
// An account's label: number, one blank and name; empty when no account has the key.
QString AccountLabel(db::Database& book, qint32 tlID);

} // namespace statements
} // namespace kontava
