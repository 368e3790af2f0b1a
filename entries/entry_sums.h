#pragma once
// The sums of entries by side, for every window, report and computation that adds entries up:
// which side texts count as debit and credit, and the sums per account, voucher, day or in total
// of the entries of either period picked by account, voucher, date range and flags. Every value
// is bound; money is added up exactly, each amount read as the book's field converter reads it
// (Null, or text that is no amount, as 0).

#include "db/currency.h"
#include "db/value.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>

namespace db {
class Database;
}

namespace kontava {

// Which side texts count as debit and credit. The callers differ, and each keeps its own rule.
enum class SideRule {
    // "D" debit and "K" credit, exactly so; anything else ("d", " D", "", Null, "X") neither.
    Exact,
    // "D" or "d" debit and "K" or "k" credit, compared without regard to case as the book compares
    // text; anything else neither.
    CaseBlind,
    // Exactly "D" debit; every other side, Null included, credit.
    DebitElseCredit,
};

enum class EntrySide { Debit, Credit, Neither };

// The side texts as the books store them and the windows show them: an entry's side, and the
// balance side of a statement's row.
inline constexpr QLatin1String kDebitSide("D");
inline constexpr QLatin1String kCreditSide("K");

EntrySide SideOf(const QString& side, SideRule rule);
// Null as the empty text.
EntrySide SideOf(const db::Value& side, SideRule rule);

struct SideSums {
    db::Currency debit;
    db::Currency credit;
    qint32 debitCount = 0;
    qint32 creditCount = 0;
    qint32 count = 0; // every entry read, of any side
    db::Currency difference() const { return debit - credit; }
    void add(EntrySide side, db::Currency amount);
    SideSums& operator+=(const SideSums& other);
};

// The current period's entries (vi, vouchers to) or the previous period's (viE, toE).
enum class BookPeriod { Current, Previous };

// Which entries take part: every condition that is set. A condition on the voucher takes only the
// entries whose voucher exists, as does withVoucherOnly.
struct EntrySelection {
    BookPeriod period = BookPeriod::Current;
    SideRule rule = SideRule::Exact;
    bool withVoucherOnly = false;
    std::optional<qint32> account;
    std::optional<qint32> voucher;       // the entry's voucher key
    std::optional<qint32> exceptVoucher; // every entry of another voucher key
    // The voucher's date: on or after from, on or before to, before `before`.
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<QDate> before;
    bool numberedVouchersOnly = false; // vouchers numbered 0 and above
    std::optional<bool> openingVoucher;
    std::optional<bool> closingVoucher;
    std::optional<bool> automaticVoucher;
    std::optional<bool> openingEntry;
    std::optional<bool> closingEntry;
    std::optional<bool> automaticEntry;
};

// The FROM and WHERE texts of a selection with their parameters, for a caller that reads more of
// the same entries. Tables are named by themselves (vi, to; viE, toE); where is "1 = 1" when no
// condition is set.
struct EntrySql {
    QString from;
    QString where;
    db::Params params;
};
EntrySql SelectionSql(const EntrySelection& which);

SideSums SumEntries(db::Database& book, const EntrySelection& which);

struct AccountSums {
    std::map<qint32, SideSums> accounts;
    SideSums withoutAccount; // entries whose account key is Null
};
AccountSums SumEntriesByAccount(db::Database& book, const EntrySelection& which);

// By the voucher's date; needs the voucher, so only entries whose voucher exists take part and
// a voucher without a date has no day.
std::map<QDate, SideSums> SumEntriesByDay(db::Database& book, const EntrySelection& which);

// By the entry's voucher key; an entry without one is left out.
std::map<qint32, SideSums> SumEntriesByVoucher(db::Database& book, const EntrySelection& which);

} // namespace kontava
