// The statement run that both statement windows share, and the statement window's print command:
// dates, save, computation through the statement engine under the progress frame, print options
// and the print. No window computes anything itself.
#include "statements/ui/statement_run.h"

#include "accounts/ui/window_support.h"
#include "db/database.h"
#include "shell/dbc.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/messages.h"
#include "shell/report_access.h"
#include "shell/reportdialogs/frmDates.h"
#include "shell/reportdialogs/frmTulostus.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"
#include "statements/statement_engine.h"
#include "statements/statement_print.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "ui_frmNewTulosJaTase.h"

#include <QProgressBar>

namespace kontava {

void ComputeAndPrintStatement(const StatementRunView& view, qint32 maID, bool balanceSheet,
                              StatementLayout layout) {
    const SettingsState& s = Settings();
    const bool older = layout == StatementLayout::Older;
    const QDate start = s.ReportStartDate;
    const QDate end = s.ReportEndDate;

    db::Database book = SharedDBC().AvaaDB();
    statements::StatementEngine engine(book, statements::PeriodFromSettings(), s.ProfitAccountID);
    statements::StatementOptions options;
    options.perAccount = s.ReportPerAccount;
    options.usedAccountsOnly = s.ReportUsedAccountsOnly;
    options.showAccountNumbers = s.ShowAccountNumbers;
    if (older) {
        options.cleanUp = false;
        options.deeperLeafIndent = true;
        options.emptyListAccountId = 0;
    } else {
        options.groupsOnly = s.ReportGroupsOnly;
    }
    engine.setOptions(options);
    engine.setTurnoverNotice(!balanceSheet);
    if (!older) {
        Settings().SuppressTurnoverNotice = balanceSheet;
    }
    QProgressBar* bar = view.bar;
    engine.setProgress([bar](int done, int total) {
        bar->setRange(0, std::max(total, 1));
        bar->setValue(std::clamp(done, 0, std::max(total, 1)));
        bar->repaint();
    });

    bar->setRange(0, 2);
    bar->setValue(0);
    view.showRunning(true);
    view.window->repaint();
    statements::Outcome outcome;
    try {
        cMouseCursor busy;
        busy.SetCursor(view.window, 11);
        // The older window only computes and prints: its balance sheet takes the profit through a
        // formula row.
        const bool bookProfit = !older;
        outcome = balanceSheet ? engine.RunBalanceSheet(maID, start, end, bookProfit)
                               : engine.RunIncomeStatement(maID, start, end, bookProfit);
    } catch (...) {
        // The engine's transaction has put the book back; the window comes back and the error is told.
        view.showRunning(false);
        throw;
    }
    view.showRunning(false);
    for (const QString& message : outcome.messages) {
        ShowInfo(message);
    }
    if (!outcome.ok) {
        return;
    }

    frmTulostus::ShowModal(view.window);
    if (Settings().PrintCancelled) {
        return;
    }
    statements::StatementPrint print;
    print.balanceSheet = balanceSheet;
    print.wide = s.ReportWide;
    // A balance sheet is headed from the start it was built from; the engine booked the range as typed.
    print.start =
        balanceSheet ? statements::BalanceSheetStart(start, s.PeriodStart, s.PrevPeriodStart) : start;
    print.end = end;
    statements::SetPrintPeriod(print, statements::PeriodFromSettings());
    print.associationName = s.AssociationName;
    print.destination = s.PrintDestination;
    print.copies = s.PrintCopies;
    print.printSetting = older ? 1 : 0;
    print.sortByKey = !older;
    statements::PrintStatement(MainReportControl(), print);
}

void frmNewTulosJaTase::cTulosta_Click() {
    RunStatement();
}

void frmNewTulosJaTase::RestoreModelPanel() {
    ui->pBar->setValue(0);
    ui->frameLasketaan->hide();
    ui->frameMalli->show();
    ui->tvMalli->setEnabled(true);
    ui->frameToolbar->setEnabled(true);
    menuBar()->setEnabled(true);
}

void frmNewTulosJaTase::RunStatement() {
    StartReportRoad();
    frmDates::ShowModal(this);
    if (Settings().DatesCancelled) {
        return;
    }
    if (!cTallenna_Click()) {
        return;
    }
    ComputeAndPrintStatement({this, ui->pBar,
                              [this](bool running) {
                                  if (!running) {
                                      RestoreModelPanel();
                                      return;
                                  }
                                  // The editing area gives way to the progress frame; the rest of
                                  // the window waits, so that no edit reaches the book while the run
                                  // writes it.
                                  ui->frameMalli->hide();
                                  ui->frameLasketaan->show();
                                  ui->tvMalli->setEnabled(false);
                                  ui->frameToolbar->setEnabled(false);
                                  menuBar()->setEnabled(false);
                              }},
                             curModel->id(), curModel->Tyyppi() != cMalli::IncomeStatement,
                             StatementLayout::Current);
}

} // namespace kontava
