#pragma once
// The print of a computed statement: the work table tula (income statement) or tase (balance
// sheet) through its template, extensive ("tula.rpt", "tase.rpt") or concise ("tulas.rpt",
// "tases.rpt"), with the formulas that name the association, the range and the periods.

#include <QDate>
#include <QString>

namespace kontava {

namespace report {
class ReportControl;
}

namespace statements {

struct Period;

struct StatementPrint {
    bool balanceSheet = false;
    bool wide = true; // extensive template, else concise
    QDate start;      // for a balance sheet the start of BalanceSheetStart
    QDate end;
    QDate periodStart;
    QDate periodEnd;
    QDate prevPeriodStart;
    QDate prevPeriodEnd;
    QString associationName;
    qint32 destination = 0;
    qint16 copies = 1;
    // The report control's setting 50 before and after the print (the older window puts 1).
    qint32 printSetting = 0;
    // Sort field 0 on the work table's key; the older window sets none and leaves the order to the
    // template.
    bool sortByKey = true;
};

// The print's four period dates, as the period gives them.
void SetPrintPeriod(StatementPrint& print, const Period& period);

// The start a balance sheet is built and printed from: the start of the fiscal period that the
// chosen start lies in (the current one, else the previous one).
QDate BalanceSheetStart(const QDate& chosenStart, const QDate& periodStart, const QDate& prevPeriodStart);

// "MMYY" of a date (March 2024: "0324").
QString MonthYear(const QDate& date);

// Sets template, destination, copies, section fonts, formulas and sort field on the control, after
// ResetReportFormulas; the selection formula stays empty, so every row of the work table prints.
void PrepareStatementPrint(report::ReportControl& control, const StatementPrint& print);
// PrepareStatementPrint, then starts the print (run action 1).
void PrintStatement(report::ReportControl& control, const StatementPrint& print);

} // namespace statements
} // namespace kontava
