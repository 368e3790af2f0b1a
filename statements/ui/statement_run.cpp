// The statement run of the window: dates, save, computation through the statement engine under
// the progress frame, print options and the print. The window computes nothing itself.
#include "accounts/ui/window_support.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/recordset.h"
#include "platform/report/report_error.h"
#include "shell/dbc.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/helpers.h"
#include "shell/report_access.h"
#include "shell/reportdialogs/frmDates.h"
#include "shell/reportdialogs/frmTulostus.h"
#include "shell/reportdialogs/report_preparation.h"
#include "shell/settings.h"
#include "statements/statement_engine.h"
#include "statements/statement_print.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "ui_frmNewTulosJaTase.h"

namespace kontava {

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
    if (curModel->IsEmpty() || curModel->id() == 0) {
        return;
    }
    StartReportRoad();
    frmDates::ShowModal(this);
    const SettingsState& s = Settings();
    if (s.DatesCancelled) {
        return;
    }
    if (!cTallenna_Click()) {
        return;
    }
    const qint32 maID = curModel->id();
    const bool balance = curModel->Tyyppi() != cMalli::IncomeStatement;
    QDate start = s.ReportStartDate;
    const QDate end = s.ReportEndDate;
    if (balance) {
        start = statements::BalanceSheetStart(start, s.PeriodStart, s.PrevPeriodStart);
    }

    db::Database book = SharedDBC().AvaaDB();
    statements::StatementEngine engine(book, statements::PeriodFromSettings(), s.ProfitAccountID);
    statements::StatementOptions options;
    options.perAccount = s.ReportPerAccount;
    options.usedAccountsOnly = s.ReportUsedAccountsOnly;
    options.groupsOnly = s.ReportGroupsOnly;
    options.showAccountNumbers = s.ShowAccountNumbers;
    engine.setOptions(options);
    engine.setTurnoverNotice(!balance);
    engine.setProgress([this](int done, int total) {
        ui->pBar->setRange(0, std::max(total, 1));
        ui->pBar->setValue(std::clamp(done, 0, std::max(total, 1)));
        ui->pBar->repaint();
    });

    // The editing area gives way to the progress frame; the rest of the window waits, so that no
    // edit reaches the book while the run writes it.
    ui->pBar->setRange(0, 2);
    ui->pBar->setValue(0);
    ui->frameMalli->hide();
    ui->frameLasketaan->show();
    ui->tvMalli->setEnabled(false);
    ui->frameToolbar->setEnabled(false);
    menuBar()->setEnabled(false);
    repaint();
    statements::Outcome outcome;
    try {
        cMouseCursor busy;
        busy.SetCursor(this, 11);
        outcome =
            balance ? engine.RunBalanceSheet(maID, start, end) : engine.RunIncomeStatement(maID, start, end);
    } catch (...) {
        // The engine's transaction has put the book back; the window comes back and the error is told.
        RestoreModelPanel();
        throw;
    }
    RestoreModelPanel();
    for (const QString& message : outcome.messages) {
        ShowInfo(message);
    }
    if (!outcome.ok) {
        return;
    }

    frmTulostus::ShowModal(this);
    if (Settings().PrintCancelled) {
        return;
    }
    statements::StatementPrint print;
    print.balanceSheet = balance;
    print.wide = s.ReportWide;
    print.start = start;
    print.end = end;
    print.periodStart = s.PeriodStart;
    print.periodEnd = s.PeriodEnd;
    print.prevPeriodStart = s.PrevPeriodStart;
    print.prevPeriodEnd = s.PrevPeriodEnd;
    print.associationName = s.AssociationName;
    print.destination = s.PrintDestination;
    print.copies = s.PrintCopies;
    statements::PrintStatement(MainReportControl(), print);
}

} // namespace kontava
