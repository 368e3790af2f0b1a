#pragma once
// The chart of accounts listed by model: work table tk holds one line per model row and per
// account, the chosen balance-sheet model first (part 1 under its first top-level row, part 2
// under its second), then the income-statement model (part 3, computed top-level rows left out);
// "tilikart.rpt" prints it in tkID order. The statement window and the older one both call this.
//
//     ClearChartTable(book);                       // before the model choice: tk is empty whatever follows
//     frmTilikartta; stop when cancelled
//     for (const QString& m : ListChartByModels(book, balanceId, incomeId, showNumbers)) ShowInfo(m);
//     frmTulostus; unless cancelled: PrintChartByModels(control, {...});   // throws on a failed print

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace kontava {

namespace report {
class ReportControl;
}

namespace statements {

// The model choice's refusal of a balance-sheet model without exactly two top-level rows.
extern const QString kBalanceModelNotStandard;

// Empties tk.
void ClearChartTable(db::Database& book);

// Appends the lines of both models to tk, in one transaction, and returns the messages to show
// (a balance-sheet model without exactly two top-level rows is not listed and told).
QStringList ListChartByModels(db::Database& book, qint32 balanceModelId, qint32 incomeModelId,
                              bool showAccountNumbers);

struct ChartPrint {
    QString associationName;
    QDate periodStart;
    QDate periodEnd;
    qint32 destination = 0;
    qint16 copies = 1;
};

// Prints tk through "tilikart.rpt". A print that fails with report::ReportErrorNumber::PrintFailed
// is tried once more; a failure of that second try, or any other failure, is thrown as
// report::ReportException for the caller to tell.
void PrintChartByModels(report::ReportControl& control, const ChartPrint& print);

} // namespace statements
} // namespace kontava
