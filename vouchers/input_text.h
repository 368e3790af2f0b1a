#pragma once
// The voucher windows' message for a typed amount that they refuse.

#include <QString>

namespace kontava {

// The message for an amount box whose text is no amount.
QString NoAmountMessage(const QString& typed);

} // namespace kontava
