#pragma once
// Numbers and amounts as the user types them and as the windows show them, under the Finnish
// regional rules: the one reader of typed amounts, the filters of typed numbers, and the two
// shown forms of an amount (the plain number of the amount boxes, the currency form of sums and
// balances).

#include "db/currency.h"

#include <QString>
#include <optional>

namespace kontava {

// Whether text reads as a number: a minus at most, digits (a blank between digits groups them, so
// that grouped numbers can be typed), one decimal comma ("12,5", "1 234,5", "-3", "12,", ",5");
// of any size.
bool IsNumericText(const QString& text);
// Cuts text from its end until it reads as a number (a lone "-" stays when allowed).
QString NumericOnlyText(QString text, bool minusAllowed);
// NumericOnlyText, then cuts further until the value is whole ("12,0" is) and fits 32 bits.
QString IntegerOnlyText(QString text, bool minusAllowed);

// A typed amount: text that reads as a number, converted to Currency (four decimals kept, a fifth
// rounds half to even as the Currency conversion does). Nothing for any other text, an empty one
// and a lone "-" included, for an amount past the range of the book's money, and for one that the
// book would not give back unchanged once stored (db::StoresExactly).
std::optional<db::Currency> ReadAmount(const QString& text);

// A typed whole number: text that reads as a number, a fraction rounded to the nearest whole
// number and a half to the even neighbour ("12,5" gives 12, "13,5" gives 14, "2001," 2001).
// Nothing for any other text, an empty one included, and for a number outside 32 bits.
std::optional<qint32> ReadWholeNumber(const QString& text);

// An amount as a plain number: no digit grouping, no currency symbol, no trailing zeros (12,5; 0).
QString PlainAmountText(db::Currency amount);
// An amount as the sums and balances show it: "1 234,56 €".
QString CurrencyAmountText(db::Currency amount);

} // namespace kontava
