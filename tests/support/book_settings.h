#pragma once
// Points the program-wide settings at a book for a test or a bench: its path, the given year as
// the period and the year before it, and the report settings the printed pages are read with.
// Header only, so that the benches take it without the test libraries.

#include "shell/settings.h"

#include <QDate>
#include <QString>

namespace kontava::test {

inline void PointSettingsAtBook(const QString& path, const QString& associationName, int year) {
    SettingsState& s = Settings();
    s.AppTitle = QStringLiteral("Kontava");
    s.AssociationName = associationName;
    s.DatabasePath = path;
    s.PeriodStart = QDate(year, 1, 1);
    s.PeriodEnd = QDate(year, 12, 31);
    s.PrevPeriodStart = QDate(year - 1, 1, 1);
    s.PrevPeriodEnd = QDate(year - 1, 12, 31);
    s.ShowAccountNumbers = true;
    s.ReportFontName = QStringLiteral("Times New Roman");
    s.ReportFontSize = 10;
    s.PrintCopies = 1;
}

} // namespace kontava::test
