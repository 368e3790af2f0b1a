#pragma once
// A date typed for the fiscal period, moved into it.

#include <QDate>

namespace kontava {

// Moves a date outside the fiscal period (Settings().PeriodStart..PeriodEnd) one calendar year
// towards it, once; the result may still lie outside. 29 February may become 28 February.
QDate DateIntoPeriod(const QDate& date);
// The same towards a given period.
QDate DateIntoPeriod(const QDate& date, const QDate& periodStart, const QDate& periodEnd);

} // namespace kontava
