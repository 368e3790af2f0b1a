#pragma once
// The general ledger (pääkirja): account by account, the entries of a date range between the
// account's opening and closing balance. Before each print the balances and the print marks are
// computed into the work columns tl.tlAlkusaldo, tl.tlLoppusaldo and tl.tlPrint, and the
// auxiliary voucher numbered -1 is rebuilt with one entry of amount 0 per account, so that every
// marked account prints even without entries in the range.
//
// Sign rule of the balances: an entry whose side is exactly "D" adds its amount, any other side
// subtracts it. An entry without amount counts as 0.
//
// What a run writes is work data only: the three work columns, the auxiliary voucher and the
// removal of the vouchers numbered below 0 (the previous run's -1 and the automatic profit
// vouchers -2, which the profit booking writes anew). It never changes nor deletes an entry of a
// voucher numbered 0 or above.

#include "vouchers/journal/report_modes.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Database;
}

namespace kontava {

// Every account's opening and closing balance becomes 0.
void ClearAccountBalances(db::Database& database);

// Adds to each account's tlAlkusaldo, by the entry mode: opening entries nothing; closing
// entries every entry that is not a closing entry, of any date; ordinary entries every opening
// entry and, when start is not Settings().PeriodStart, every ordinary entry dated before start.
// Only vouchers numbered 0 and above take part, as in the closing balances; an entry whose account
// is missing is passed over.
void ComputeOpeningBalances(db::Database& database, const QDate& start, ReportMode entryMode);

// tlLoppusaldo := tlAlkusaldo plus the entries of the mode on vouchers numbered 0 and above: every
// opening entry (opening mode, any date), the closing or the ordinary entries of the range.
// Returns, for each such entry whose account is missing, its voucher's number: one per entry, in
// the order of the entries' account keys (an entry without one first), then of their own keys.
// Those entries are left as they are for the voucher check.
std::vector<int32_t> ComputeClosingBalances(db::Database& database, const QDate& start, const QDate& end,
                                            ReportMode entryMode);

// tlPrint of every account. With usedAccountsOnly off every account is marked. On, the auxiliary
// vouchers are deleted first, and an account is marked when one of its balances is not 0 or it
// has an entry of the mode (opening mode: any date; the others: within the range).
void MarkPrintedAccounts(db::Database& database, const QDate& start, const QDate& end, bool usedAccountsOnly,
                         ReportMode entryMode);

// Deletes every voucher numbered below 0 with its entries.
void DeleteAuxiliaryVouchers(db::Database& database);

// Deletes the auxiliary vouchers, then writes voucher -1 dated the day after start with the
// voucher-level flags, and one entry per account with the entry-level flags and amount 0.
// Returns the new voucher's key.
int32_t BuildLedgerVoucher(db::Database& database, const QDate& start, const VoucherWindowFlags& flags);

// "{tl.tlPrint} = True AND (...)": the marked accounts with their entries of the range and mode,
// and each account's row of the auxiliary voucher.
QString LedgerSelectionFormula(const QDate& start, const QDate& end, ReportMode voucherMode);

// "paakirjb.rpt", landscape "paakivab.rpt".
QString LedgerTemplateName(bool landscape);

// "Pääkirja -- 1.1.2024 - 31.12.2024", with " - Avausviennit" or " - Tilinpäätösviennit" after
// "Pääkirja" in the other modes.
QString LedgerTitle(ReportMode voucherMode, const QDate& start, const QDate& end);

// "Tarkista tositteen numero 12 viennit."
QString MissingAccountMessage(int32_t voucherNumber);

} // namespace kontava
