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

// An amount as a plain number: no grouping, no symbol, no trailing zeros (12,5; 0).
QString PlainAmountText(db::Currency amount);

// What an amount box shows once left: a typed amount with more than two decimals rounded to cents
// (half away from zero, as the sums and reports show it) in the plain form; any other text as it is.
QString AmountTextInCents(const QString& text);

// The message for a voucher date box whose text is no date; an empty text says the date is missing.
QString NoDateMessage(const QString& typed);

// An amount as the sums show it: "1 234,56 €".
QString CurrencyAmountText(db::Currency amount);

} // namespace kontava
