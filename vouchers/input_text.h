#pragma once
// The voucher windows' messages for typed amounts and dates that they refuse.

#include <QString>

namespace kontava {

// The message for an amount box whose text is no amount.
QString NoAmountMessage(const QString& typed);

// The message for a voucher date box whose text is no date; an empty text says the date is missing.
QString NoDateMessage(const QString& typed);

} // namespace kontava
