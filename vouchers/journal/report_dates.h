#pragma once
// Dates in the journal's and the ledger's selection formulas and titles.

#include "vouchers/journal/report_modes.h"

#include <QDate>
#include <QString>

namespace kontava {

// Dates as the system's short date text: 31.3.2024.
inline QString ReportDateText(const QDate& date) {
    return date.toString(QStringLiteral("d.M.yyyy"));
}

// Date(year,month,day) in plain numbers: 31 March 2024 is Date(2024,3,31).
inline QString SelectionDate(const QDate& date) {
    return QStringLiteral("Date(%1,%2,%3)").arg(date.year()).arg(date.month()).arg(date.day());
}

// "<report> -- 1.1.2024 - 31.12.2024", the mode named after the report's name in the opening and
// closing modes.
inline QString ReportTitle(const QString& report, ReportMode mode, const QDate& start, const QDate& end) {
    QString title = report;
    if (mode == ReportMode::Opening) {
        title += QStringLiteral(" - Avausviennit");
    } else if (mode == ReportMode::Closing) {
        title += QStringLiteral(" - Tilinpäätösviennit");
    }
    return title + QStringLiteral(" -- ") + ReportDateText(start) + QStringLiteral(" - ") +
           ReportDateText(end);
}

} // namespace kontava
