// The statement print's formulas and templates, and the start a balance sheet is built from.
#include "platform/report/report_control.h"
#include "statements/statement_print.h"
#include "test_book.h"

#include <gtest/gtest.h>

using namespace kontava;
using namespace kontava::statements;

namespace {

StatementPrint sample(bool balance, bool wide) {
    StatementPrint p;
    p.balanceSheet = balance;
    p.wide = wide;
    p.start = QDate(2024, 3, 1);
    p.end = QDate(2024, 8, 31);
    p.periodStart = QDate(2024, 1, 1);
    p.periodEnd = QDate(2024, 12, 31);
    p.prevPeriodStart = QDate(2023, 1, 1);
    p.prevPeriodEnd = QDate(2023, 12, 31);
    p.associationName = QStringLiteral("Kerho ry");
    p.destination = 0;
    p.copies = 2;
    return p;
}

QStringList formulas(const report::ReportControl& control) {
    QStringList out;
    for (int i = 0; i < report::ReportControl::FormulaCount && !control.formula(i).isEmpty(); ++i) {
        out << control.formula(i);
    }
    return out;
}

} // namespace

// Cause: the start was chosen by calendar year, wrong for a fiscal year across New Year.
TEST(StatementPrint, ABalanceSheetStartsAtTheStartOfThePeriodTheChosenStartLiesIn) {
    const QDate periodStart(2024, 7, 1);
    const QDate prevStart(2023, 7, 1);
    const struct {
        QDate chosen;
        QDate expected;
    } cases[] = {
        {QDate(2025, 2, 1), periodStart}, // after New Year, still the current period
        {QDate(2024, 7, 1), periodStart}, {QDate(2024, 12, 1), periodStart},
        {QDate(2024, 3, 1), prevStart}, // before the current period
        {QDate(2023, 8, 1), prevStart},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BalanceSheetStart(c.chosen, periodStart, prevStart), c.expected)
            << c.chosen.toString().toStdString();
    }
    // No previous period: the current one.
    EXPECT_EQ(BalanceSheetStart(QDate(2024, 3, 1), periodStart, QDate()), periodStart);
}

TEST(StatementPrint, IncomeStatementFormulasTemplatesAndSort) {
    test::Book book; // settings, fonts and the program folder
    for (const bool wide : {true, false}) {
        report::ReportControl control;
        PrepareStatementPrint(control, sample(false, wide));
        EXPECT_TRUE(control.templateFile().endsWith(wide ? QStringLiteral("/tula.rpt")
                                                         : QStringLiteral("/tulas.rpt")));
        EXPECT_EQ(
            formulas(control),
            (QStringList{"Seurannimi= 'Kerho ry'", "Jakso= '0324-0824'", "EdJakso= '0323-0823'",
                         "Tilikausi= '0124-1224'", "EdTilikausi= '0123-1223'",
                         "Otsake= 'Kirjanpidon tuloslaskelma : Ajalle : 1.3.2024 - 31.8.2024 Tilikaudella : "
                         "1.1.2024 - 31.12.2024'"}));
        EXPECT_EQ(control.sortField(0), QStringLiteral("+{tula.tulaID}"));
        EXPECT_EQ(control.copies(), 2);
    }
}

TEST(StatementPrint, BalanceSheetFormulasDifferBetweenTheTwoTemplates) {
    test::Book book;
    report::ReportControl wide;
    StatementPrint leap = sample(true, true);
    leap.end = QDate(2024, 2, 29);
    PrepareStatementPrint(wide, leap);
    EXPECT_TRUE(wide.templateFile().endsWith(QStringLiteral("/tase.rpt")));
    EXPECT_EQ(formulas(wide), (QStringList{"Seurannimi= 'Kerho ry'", "AlkuPvm= '0324'", "Jakso= '0324-0224'",
                                           "LoppuPvm = '0224'", "EdLoppuPvm= '0223'",
                                           "Otsake= 'Kirjanpidon tase : 29.2.2024'"}));
    report::ReportControl concise;
    PrepareStatementPrint(concise, sample(true, false));
    EXPECT_TRUE(concise.templateFile().endsWith(QStringLiteral("/tases.rpt")));
    EXPECT_EQ(formulas(concise),
              (QStringList{"Seurannimi= 'Kerho ry'", "LoppuPvm = '0824'", "EdLoppuPvm= '0823'",
                           "Otsake= 'Kirjanpidon tase : 31.8.2024'"}));
    EXPECT_EQ(concise.sortField(0), QStringLiteral("+{tase.taseID}"));
}

// "EdJakso= '", start one year earlier as "MMYY", "-", end one year earlier as "MMYY", "'", where
// "one year earlier means the same day and month one year back (29 February becomes 28 February)":
// the heading starts where the computation starts.
TEST(StatementPrint, ThePreviousRangeHeadingStartsWhereTheComputationStarts) {
    test::Book book;
    const struct {
        QDate start;
        QDate end;
        QString edJakso;
    } cases[] = {
        {QDate(2024, 2, 29), QDate(2024, 3, 31), QStringLiteral("EdJakso= '0223-0323'")},
        {QDate(2024, 2, 28), QDate(2024, 2, 29), QStringLiteral("EdJakso= '0223-0223'")},
        {QDate(2025, 2, 28), QDate(2025, 2, 28), QStringLiteral("EdJakso= '0224-0224'")},
    };
    for (const auto& c : cases) {
        report::ReportControl control;
        StatementPrint p = sample(false, true);
        p.start = c.start;
        p.end = c.end;
        PrepareStatementPrint(control, p);
        EXPECT_EQ(control.formula(2), c.edJakso) << c.start.toString(Qt::ISODate).toStdString();
    }
}

// Every row of the work table prints: no selection formula, whatever an earlier print set. The
// statement window sorts on the table's key; the older window sets no sort field.
TEST(StatementPrint, NoSelectionFormulaAndTheSortFieldOnlyWhereTheWindowSetsIt) {
    test::Book book;
    const struct {
        bool balance;
        bool wide;
        bool sortByKey;
        QString sortField;
    } cases[] = {
        {false, true, true, QStringLiteral("+{tula.tulaID}")},
        {false, false, false, QString()},
        {true, false, true, QStringLiteral("+{tase.taseID}")},
        {true, true, false, QString()},
    };
    for (const auto& c : cases) {
        report::ReportControl control;
        control.setSelectionFormula(QStringLiteral("{tula.tulaID} <= 3"));
        control.setSortField(0, QStringLiteral("-{tase.taseID}"));
        StatementPrint p = sample(c.balance, c.wide);
        p.sortByKey = c.sortByKey;
        PrepareStatementPrint(control, p);
        EXPECT_EQ(control.selectionFormula(), QString()) << c.balance << c.wide;
        EXPECT_EQ(control.sortField(0), c.sortField) << c.balance << c.wide;
    }
}
