#pragma once
// The voucher search: current-period vouchers numbered 0 and above that have an entry of a given
// amount, or whose description contains a given text.

#include "db/currency.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kontava {

struct FoundVoucher {
    qint32 id = 0;
    qint32 Numero = 0;
    QDate Paiva;
    QString Selite;
};

// The vouchers with an entry of exactly amount (either side) in entry order, then those whose
// description matches *description* in voucher order; each voucher once, at its first finding.
// The description is bound as a parameter: quotes and "%" are ordinary characters, while "*" and
// "?" keep their meaning as wildcards. Nothing is searched for a criterion that is not given.
std::vector<FoundVoucher> FindVouchers(const std::optional<db::Currency>& amount,
                                       const std::optional<QString>& description);

// A result line: number, " - ", the short date, " - ", the description.
QString FoundVoucherLine(const FoundVoucher& voucher);

// The outcome under the list: "Ei löytynyt.", "Löytyi 1 tosite.", "Löytyi 3 tositetta.".
QString SearchMessage(qsizetype count);

} // namespace kontava
