#pragma once
// The queries of the voucher windows that are not a record's own: the row count, the largest
// voucher number, the list of one mode, whether a voucher is still there and an account's balance.

#include "db/currency.h"
#include "db/database.h"
#include "entries/entry_sums.h"

#include <QList>
#include <QString>

namespace kontava {

// The largest number of debit entries, or of credit entries, that one voucher has, when one has
// more than atLeast; atLeast otherwise (0 without vouchers). Entries whose voucher is missing do
// not count.
qint16 MaxLkmViennitPerTosite(qint16 atLeast = 0);

// Whether number is the largest voucher number of table to, any mode (True for an empty table).
bool IsLastVoucherNumber(qint32 number);

// The vouchers of a mode with a number of 0 and above, in number order.
QString VoucherListSql(bool bAvaustosite, bool bPaatostosite);

struct VoucherListLine {
    qint32 id;
    QString text; // number, one blank, description
};
} // namespace kontava
// A growing list of a hundred thousand lines moves them as bytes, not one by one.
Q_DECLARE_TYPEINFO(kontava::VoucherListLine, Q_RELOCATABLE_TYPE);
namespace kontava {
QList<VoucherListLine> VoucherListLines(bool bAvaustosite, bool bPaatostosite);

// Whether the voucher's row is still in the book. A window's voucher (a record, a record view's
// row) outlives its row when the typed command or the other voucher window deletes it.
bool VoucherExists(db::Database& book, qint32 voucherKey);

// Debit and credit totals of an account over the stored entries of the current period's
// vouchers, every mode and number, leaving out the entries of one voucher.
SideSums AccountTotalsExcept(qint32 accountId, qint32 voucherId);
// The same over a given connection to the book; voucherId 0 leaves out nothing.
SideSums AccountTotalsExcept(db::Database& book, qint32 accountId, qint32 voucherId);

} // namespace kontava
