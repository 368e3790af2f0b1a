#pragma once
// The queries of the older voucher window that are not its record views' own: the sources of
// its two views, the number of a new voucher, the totals of a voucher's stored entries, the
// balance of the balance account and the removal of a deleted voucher's entries.

#include "db/currency.h"
#include "entries/entry_sums.h"

#include <QString>

namespace db {
class Database;
}

namespace kontava {

// The vouchers of the window's mode numbered 0 and above, in number order (Data1).
QString OlderVoucherSource(bool bAvaustosite, bool bPaatostosite);

// The entries of one voucher joined with their accounts (Data2): Tilinumero, Tilinimi, Tyyppi,
// Summa, viID. An entry whose account is missing has empty account columns.
QString EntrySource(qint32 voucherKey);

// The largest number of the mode's sequence plus one, 1 when there is none. Opening-entry
// vouchers have a sequence of their own; ordinary and closing-entry vouchers share one. Negative
// (auxiliary) numbers never count. Past the largest Long: db::err::Overflow (VoucherNumberAfter).
qint32 NextVoucherNumber(db::Database& database, bool bAvaustosite);

// The stored entries of a voucher: side "D" adds to the debit total, any other side to the
// credit total; an entry without amount adds nothing.
SideSums VoucherEntryTotals(db::Database& database, qint32 voucherKey);

// Debit minus credit of every stored entry of the account whose voucher exists, in every mode and
// number, read through a connection of its own to the book file; sides other than "D" and "K"
// are passed over.
db::Currency CalcAccountBalance(const QString& databasePath, qint32 accountId);

// Deletes the entries of a voucher.
void DeleteVoucherEntries(db::Database& database, qint32 voucherKey);

} // namespace kontava
