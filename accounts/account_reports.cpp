/*
 * Sets up the shared report control for one of three reports. The shared preparation resets the
 * formulas, names the template, and takes destination, copies and font from the settings. It then
 * fills formula 0 with the association name and formula 1 with the title. Each printer afterwards
 * adds its own sort, where it has one, and sets the run action.
 */
#include "accounts/account_reports.h"

#include "platform/report/report_control.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"

namespace kontava {

namespace {
void prepare(report::ReportControl& control, const char* templateName, const QString& title) {
    const SettingsState& s = Settings();
    ResetReportFormulas(control);
    control.setTemplateFile(ReportTemplateFile(QString::fromLatin1(templateName)));
    control.setDestination(s.PrintDestination);
    control.setCopies(s.PrintCopies);
    ApplyReportFont(control, false);
    control.setFormula(0, ReportFormula(QStringLiteral("Seurannimi"), s.AssociationName));
    control.setFormula(1, ReportFormula(QStringLiteral("Otsake"), title));
}
} // namespace

void PrintAccountList(report::ReportControl& control) {
    // The template lists table tl itself, in its own order.
    prepare(control, "tilit.rpt", QStringLiteral("Tililuettelo"));
    control.setRunAction(1);
}

void PrintAccountBalances(report::ReportControl& control) {
    prepare(control, "tilisald.rpt", QStringLiteral("Tilien saldot"));
    // The balance rows are sorted on the work table's key field tlsID.
    control.setSortField(0, QStringLiteral("+{tlSaldot.tlsID}"));
    control.setRunAction(1);
}

void PrintAccountLedger(report::ReportControl& control) {
    prepare(control, "tilitark.rpt", QStringLiteral("Tilitarkastelu"));
    control.setSortField(0, QStringLiteral("+{tlTarkastelut.tltID}"));
    control.setRunAction(1);
}

} // namespace kontava
