#pragma once
// Amounts and dates as the voucher window's user types and reads them (Finnish forms).

#include "db/currency.h"
#include "shell/helpers.h" // ReadDate, ShortDateText

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace kontava {

// A typed amount ("1 234,56", "-0,5", "12," while typing; blanks between digits are dropped); nothing for
// text that is no amount or lies outside the Currency range. More than four decimals round half to even.
std::optional<db::Currency> ReadAmount(const QString& text);

// The account search of the voucher windows' account choices: the first of count items whose text
// begins with the typed text, letters compared without regard to case; -1 when none does. The
// items begin with the account number, so typed text finds an account by its number's beginning.
int FirstItemBeginningWith(int count, const std::function<QString(int)>& itemText, const QString& typed);

// An amount as a plain number: no grouping, no symbol, no trailing zeros (12,5; 0).
QString PlainAmountText(db::Currency amount);

// An amount as the sums show it: "1 234,56 €".
QString CurrencyAmountText(db::Currency amount);

} // namespace kontava
