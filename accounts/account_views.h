#pragma once
// What the chart-of-accounts window and the three account views compute: the tree's groups, the
// account choices, the entry check of a deletion, the balances of every account, the ledger of one
// account and its daily balances. The balances and the ledger also rewrite the work tables that
// their reports print. Every difference is debit minus credit; only the sides "D" and "K", exactly
// so, count.

#include "db/currency.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Database;
}

namespace kontava {

// The tree's ten groups: index 0 to 8 hold the accounts 1000-1999 ... 9000-9999, index 9 ("Muut")
// every other number, negative ones and those past 9999 included.
inline constexpr int kAccountGroupCount = 10;
inline constexpr int kOtherAccountsGroup = 9;
int AccountGroupIndex(qint32 number);

// The label of an account in lists and work tables: its number, one blank and its name.
QString AccountText(qint32 number, const QString& name);

qint64 AccountCount();

// Whether the account has an entry with an amount other than 0 in either period.
bool HasEntries(qint32 accountId);

// Deletes the accounts at the head of the chart (by number, then name) whose name is missing or
// begins with a blank, as "Uusi" leaves an account that is never named; the first account named
// otherwise ends the removal. An account that the book refers to is never deleted and ends the
// removal too, as a named one does: one with any entry in either period, one that a statement
// model row lists or names, one that a template row names, and the balance and profit accounts of
// the settings. When those references cannot be read, nothing is deleted. Gives the keys deleted.
std::vector<qint32> RemoveLeadingBlankAccounts(db::Database& book);

struct BalanceRow {
    QString Tili;
    db::Currency Debet;
    db::Currency Kredit;
    db::Currency Erotus;
};

struct Balances {
    std::vector<BalanceRow> rows; // one per account, ascending number
    db::Currency totalDebet;
    db::Currency totalKredit;
};

// Every account with the sums of its entries that are not flagged automatic, of any date and
// voucher; rewrites tlSaldot with the same rows in the same order.
Balances CalcBalances();

struct LedgerRow {
    qint32 Numero = 0;
    QDate Paiva;
    QString Selite; // the voucher's description
    db::Currency Debet;
    db::Currency Kredit;
    db::Currency Erotus; // of this entry alone
};

struct Ledger {
    std::vector<LedgerRow> rows; // by voucher date, then voucher number, then entry
    db::Currency totalDebet;
    db::Currency totalKredit;
};

// The entries of one account on vouchers numbered 0 and above (the opening voucher included),
// automatic or not, of any date; rewrites tlTarkastelut with the same rows in list order.
// Account 0 is the chooser's blank item: the list and the work table end empty.
Ledger FillLedger(qint32 accountId);

struct DailyBalanceRow {
    QDate Paiva;
    db::Currency Debet;
    db::Currency Kredit;
    db::Currency Erotus;
    db::Currency Saldo; // debit minus credit from the first day up to and including this one
};

// The days from start to end, both included, on which the account has entries on vouchers
// numbered 0 and above; a day whose entries have no "D" or "K" side still has its row. Account 0
// (the chooser's blank item) has no days.
std::vector<DailyBalanceRow> FillDailyBalances(qint32 accountId, const QDate& start, const QDate& end);

} // namespace kontava
