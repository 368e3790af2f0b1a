#include "vouchers/journal/report_road.h"

#include "db/database.h"
#include "db/transaction.h"
#include "platform/prompts/prompts.h"
#include "platform/report/report_control.h"
#include "shell/dbc.h"
#include "shell/messages.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"
#include "vouchers/journal/journal_print.h"
#include "vouchers/journal/ledger_print.h"

#include <QDate>
#include <optional>

namespace kontava {
namespace {

// Runs a road from the start both share, the window's check of its voucher first, and tells its
// failure the way both reports do.
ReportRoadEnd guarded(const QString& failurePrefix, const VoucherWindowHooks& window,
                      const std::function<ReportRoadEnd()>& road) {
    int number = 0;
    QString description;
    try {
        StartReportRoad();
        if (window.validateVoucher && !window.validateVoucher()) {
            return ReportRoadEnd::Refused;
        }
        return road();
    } catch (const db::DbError& e) {
        LogFailure("a report");
        number = e.number();
        description = e.message();
    } catch (const report::ReportException& e) {
        number = e.number();
        description = e.text();
    } catch (const std::exception& e) {
        description = QString::fromUtf8(e.what());
    }
    if (number == db::err::NoCurrentRecord) {
        ShowInfo(QStringLiteral("Tietuetta ei ole valittuna."));
    } else {
        ShowInfo(failurePrefix + QString::number(number) + QStringLiteral(" : ") + description);
    }
    return ReportRoadEnd::Failed;
}

// Shows the date dialog and takes its range. The road ends here, as returned, when the dialog is
// cancelled or a date is missing (told). An end before the start goes on: nothing lies in it.
std::optional<ReportRoadEnd> takeDates(const ReportDialogs& dialogs, QDate& start, QDate& end) {
    dialogs.showDates();
    if (Settings().DatesCancelled) {
        return ReportRoadEnd::Cancelled;
    }
    start = Settings().ReportStartDate;
    end = Settings().ReportEndDate;
    if (start.isValid() && end.isValid()) {
        return std::nullopt;
    }
    ShowInfo(QStringLiteral("Raportin alku- tai loppupäivämäärä puuttuu."));
    return ReportRoadEnd::Refused;
}

void prepareControl(report::ReportControl& control, const QString& templateName) {
    ResetReportFormulas(control);
    control.setTemplateFile(ReportTemplateFile(templateName));
    control.setDestination(Settings().PrintDestination);
    control.setCopies(Settings().PrintCopies);
    ApplyReportFont(control, false);
}

} // namespace

ReportRoadEnd RunJournalCommand(const VoucherWindowHooks& window, const ReportDialogs& dialogs,
                                report::ReportControl& control) {
    return guarded(QStringLiteral("Päiväkirjaa tulostettaessa tapahtui virhe: "), window, [&] {
        QDate start;
        QDate end;
        if (const auto stop = takeDates(dialogs, start, end)) {
            return *stop;
        }
        // Saved before the figures, which would otherwise leave out what the journal prints of
        // the voucher on screen.
        if (window.saveVoucher) {
            window.saveVoucher();
        }
        const ReportMode mode = window.flags.voucherMode();
        db::Database database = SharedDBC().AvaaDB();
        const JournalFigures figures = ComputeJournalFigures(database, start, end, mode);
        const QString selection = JournalSelectionFormula(start, end, mode);

        dialogs.showPrintOptions();
        if (Settings().PrintCancelled) {
            return ReportRoadEnd::Cancelled;
        }
        prepareControl(control, JournalTemplateName(mode, Settings().LandscapeJournals));
        SetJournalFormulas(control, figures, JournalTitle(mode, start, end));
        control.setSelectionFormula(selection);
        control.setRunAction(1);
        return ReportRoadEnd::Printed;
    });
}

ReportRoadEnd RunLedgerCommand(const VoucherWindowHooks& window, const ReportDialogs& dialogs,
                               report::ReportControl& control) {
    return guarded(QStringLiteral("Pääkirjaa tulostettaessa tapahtui virhe: "), window, [&] {
        if (window.saveVoucher) {
            window.saveVoucher();
        }
        db::Database database = SharedDBC().AvaaDB();
        ClearAccountBalances(database);
        QDate start;
        QDate end;
        if (const auto stop = takeDates(dialogs, start, end)) {
            return *stop;
        }
        const ReportMode entryMode = window.flags.entryMode();
        const ReportMode voucherMode = window.flags.voucherMode();
        // The balances, print marks and auxiliary voucher are written in one transaction, so a
        // failure leaves them as they were; the messages wait until it has ended.
        std::vector<int32_t> missing;
        {
            db::Transaction transaction(database);
            ComputeOpeningBalances(database, start, entryMode);
            missing = ComputeClosingBalances(database, start, end, entryMode);
            MarkPrintedAccounts(database, start, end, Settings().ReportUsedAccountsOnly, entryMode);
            BuildLedgerVoucher(database, start, window.flags);
            transaction.commit();
        }
        for (const int32_t number : missing) {
            prompts().plain(MissingAccountMessage(number));
        }
        const QString selection = LedgerSelectionFormula(start, end, voucherMode);

        dialogs.showPrintOptions();
        if (Settings().PrintCancelled) {
            return ReportRoadEnd::Cancelled;
        }
        prepareControl(control, LedgerTemplateName(Settings().LandscapeJournals));
        control.setSelectionFormula(selection);
        control.setFormula(0, ReportFormula(QStringLiteral("Seurannimi"), Settings().AssociationName));
        control.setFormula(1, ReportFormula(QStringLiteral("Otsake"), LedgerTitle(voucherMode, start, end)));
        // By account, then by voucher number, so the auxiliary row -1 leads each account.
        control.setSortField(0, QStringLiteral("+{tl.tlNumero}"));
        control.setSortField(1, QStringLiteral("+{to.toNumero}"));
        control.setRunAction(1);
        return ReportRoadEnd::Printed;
    });
}

} // namespace kontava
