/*
 * Pulls a date outside the fiscal period one year towards it, using either the stored period or a
 * given one.
 */
#include "shell/period_dates.h"

#include "shell/settings.h"

namespace kontava {

QDate DateIntoPeriod(const QDate& date) {
    return DateIntoPeriod(date, Settings().PeriodStart, Settings().PeriodEnd);
}

QDate DateIntoPeriod(const QDate& date, const QDate& periodStart, const QDate& periodEnd) {
    if (!date.isValid() || (date >= periodStart && date <= periodEnd)) {
        return date;
    }
    // A date after the end goes back a year and one before the start goes forward; an invalid date
    // is returned unchanged.
    return date >= periodStart ? date.addYears(-1) : date.addYears(1);
}

} // namespace kontava
