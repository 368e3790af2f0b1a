#pragma once
// Finnish formats of printed values: 1 234,56 and -1 234,56 with a no-break space between digit
// groups (as the system's Finnish number format writes them), dates as 31.12.2026.

#include "report_value.h"

#include <QString>

namespace kontava::report {

struct ValueFormat {
    int decimals = -1; // -1: by kind (money and doubles 2, integers 0)
    int grouping = -1; // -1: by kind (money and doubles grouped, integers not), 0 off, 1 on
    bool suppressZero = false;
    QString datePattern; // empty: d.M.yyyy
};

inline constexpr QChar kGroupSeparator = QChar(0x00A0);

// Money rounded half away from zero to the given decimals (0 to 4).
QString formatMoney(qint64 tenThousandths, int decimals = 2, bool grouping = true);
QString formatInteger(qint64 value, bool grouping = false);
QString formatDouble(double value, int decimals = 2, bool grouping = true);
QString formatDate(QDate date, const QString& pattern = {});

// The printed text of a value; empty for null and for a suppressed zero.
QString formatValue(const ReportValue& value, const ValueFormat& format = {});

} // namespace kontava::report
