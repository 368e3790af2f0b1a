#pragma once
// Amounts as the voucher window's user types and reads them (Finnish forms).

#include "db/currency.h"

#include <QString>
#include <functional>
#include <optional>

namespace kontava {

// A typed amount ("1 234,56", "-0,5", "12," while typing; blanks between digits are dropped); nothing for
// text that is no amount or lies outside the Currency range. More than four decimals round half to even.
std::optional<db::Currency> ReadAmount(const QString& text);

// An amount as the voucher windows and the template editor take it from their boxes: a minus
// at most, digits with blanks between groups of three, one decimal comma ("-1 234,56", "12,5");
// decimals past the cents round half away from zero. Nothing for any other text ("1.234,56",
// "1e3", "-"), for a non-zero text that would round to no amount ("0,001") and for an amount past
// the range of the book's money. An empty text is no amount typed: 0.
std::optional<db::Currency> ReadTypedAmount(const QString& text);

// The message for an amount box whose text ReadTypedAmount refuses.
QString NoAmountMessage(const QString& typed);

// An amount as the boxes show it: cents always, digit groups ("1 012,50", "0,00").
QString AmountBoxText(db::Currency amount);

// An amount as a plain number: no grouping, no symbol, no trailing zeros (12,5; 0).
QString PlainAmountText(db::Currency amount);

// An amount as the sums show it: "1 234,56 €".
QString CurrencyAmountText(db::Currency amount);

} // namespace kontava
