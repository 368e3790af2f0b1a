#pragma once
// The voucher windows' message for a typed amount that they refuse.

#include <QString>

namespace kontava {

// The message for an amount box whose text is refused, by its reason: a text that is no number is
// told the form of an amount; a number is told that it is too large, as a number past the range
// of the book's money, one the book would not give back unchanged, or one that takes the sums
// past the range is.
QString NoAmountMessage(const QString& typed);

} // namespace kontava
