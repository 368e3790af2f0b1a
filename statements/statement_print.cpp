/*
 * Turns a StatementPrint into report-control settings. PrepareStatementPrint picks the income or
 * balance template, extensive or concise, and fills the numbered formula slots in a fixed order,
 * using the dates that BalanceSheetStart and MonthYear supply. PrintStatement prepares the control
 * and then starts the run. SetPrintPeriod copies a Period's four dates into the print beforehand.
 */
#include "statements/statement_print.h"

#include "db/finnish_date.h"
#include "platform/report/report_control.h"
#include "shell/reports/report_preparation.h"
#include "statements/model_encoding.h"
#include "statements/statement_engine.h"

namespace kontava::statements {

QDate BalanceSheetStart(const QDate& chosenStart, const QDate& periodStart, const QDate& prevPeriodStart) {
    // By the period and not by the calendar year, so that a fiscal year across New Year keeps its start.
    if (!periodStart.isValid() || chosenStart >= periodStart || !prevPeriodStart.isValid()) {
        return periodStart.isValid() ? periodStart : chosenStart;
    }
    return prevPeriodStart;
}

QString MonthYear(const QDate& date) {
    // An invalid date gives an empty text, so a range of two invalid dates prints as a lone "-".
    return date.isValid() ? date.toString(QStringLiteral("MMyy")) : QString();
}

void SetPrintPeriod(StatementPrint& print, const Period& period) {
    print.periodStart = period.start;
    print.periodEnd = period.end;
    print.prevPeriodStart = period.prevStart;
    print.prevPeriodEnd = period.prevEnd;
}

void PrepareStatementPrint(report::ReportControl& control, const StatementPrint& p) {
    ResetReportFormulas(control);
    control.setDestination(p.destination);
    control.setCopies(p.copies);
    ApplyReportFont(control, p.balanceSheet);
    const auto range = [](const QDate& a, const QDate& b) {
        return MonthYear(a) + QLatin1Char('-') + MonthYear(b);
    };
    // index numbers the slots consecutively from 0 in call order, so each name's slot depends on
    // the branch. Income statement: Seurannimi 0 to Otsake 5. Extensive balance sheet: Seurannimi
    // 0, AlkuPvm 1, Jakso 2, LoppuPvm 3, EdLoppuPvm 4, Otsake 5. Concise balance sheet: Seurannimi
    // 0, LoppuPvm 1, EdLoppuPvm 2, Otsake 3.
    int index = 0;
    const auto formula = [&control, &index](const QString& name, const QString& value) {
        control.setFormula(index++, ReportFormula(name, value));
    };
    formula(QStringLiteral("Seurannimi"), p.associationName);
    if (!p.balanceSheet) {
        control.setTemplateFile(
            ReportTemplateFile(p.wide ? QStringLiteral("tula.rpt") : QStringLiteral("tulas.rpt")));
        formula(QStringLiteral("Jakso"), range(p.start, p.end));
        formula(QStringLiteral("EdJakso"), range(OneYearBackStart(p.start), OneYearBack(p.end)));
        formula(QStringLiteral("Tilikausi"), range(p.periodStart, p.periodEnd));
        formula(QStringLiteral("EdTilikausi"), range(p.prevPeriodStart, p.prevPeriodEnd));
        formula(QStringLiteral("Otsake"), QStringLiteral("Kirjanpidon tuloslaskelma : Ajalle : ") +
                                              db::ShortDateText(p.start) + QStringLiteral(" - ") +
                                              db::ShortDateText(p.end) + QStringLiteral(" Tilikaudella : ") +
                                              db::ShortDateText(p.periodStart) + QStringLiteral(" - ") +
                                              db::ShortDateText(p.periodEnd));
        if (p.sortByKey) {
            control.setSortField(0, QStringLiteral("+{tula.tulaID}"));
        }
    } else {
        control.setTemplateFile(
            ReportTemplateFile(p.wide ? QStringLiteral("tase.rpt") : QStringLiteral("tases.rpt")));
        if (p.wide) {
            formula(QStringLiteral("AlkuPvm"), MonthYear(p.start));
            formula(QStringLiteral("Jakso"), range(p.start, p.end));
        }
        // The blank before the equals sign is the template's formula name as the program has always
        // written it.
        control.setFormula(index++, QStringLiteral("LoppuPvm = '") + MonthYear(p.end) + QLatin1Char('\''));
        // The LoppuPvm slot just above is set by hand but still advances index, so EdLoppuPvm and
        // Otsake keep consecutive slots.
        formula(QStringLiteral("EdLoppuPvm"), MonthYear(OneYearBack(p.end)));
        formula(QStringLiteral("Otsake"), QStringLiteral("Kirjanpidon tase : ") + db::ShortDateText(p.end));
        if (p.sortByKey) {
            control.setSortField(0, QStringLiteral("+{tase.taseID}"));
        }
    }
}

void PrintStatement(report::ReportControl& control, const StatementPrint& print) {
    PrepareStatementPrint(control, print);
    control.setExtraSetting(50, print.printSetting);
    control.setRunAction(1);
    control.setExtraSetting(50, print.printSetting);
}

} // namespace kontava::statements
