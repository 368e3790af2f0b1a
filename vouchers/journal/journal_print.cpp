/*
 * Gathers what the journal report needs: header figures read from the book, the selection formula
 * and template name the control filters and lays out with, and the formulas it prints. The voucher
 * condition is written twice: as SQL in ComputeJournalFigures, and in the control's formula syntax
 * in JournalSelectionFormula. Both must pick the same vouchers: numbered 0 and above, dated within
 * the range, of the mode. The entry figures come from SumEntries through journalEntries, which
 * sets the same number, date and mode limits.
 */
#include "vouchers/journal/journal_print.h"

#include "db/database.h"
#include "entries/entry_sums.h"
#include "platform/report/report_control.h"
#include "shell/field_values.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"
#include "vouchers/journal/report_dates.h"

namespace kontava {
namespace {

// The mode's condition on the journal's vouchers, with the table named.
QString voucherModeCondition(ReportMode mode) {
    // Opening and closing mode each test only their own flag, so a voucher with both flags set is
    // counted in either report.
    switch (mode) {
    case ReportMode::Opening:
        return QStringLiteral(" AND to.toAvaustosite = True");
    case ReportMode::Closing:
        return QStringLiteral(" AND to.toPaatostosite = True");
    case ReportMode::Ordinary:
        break;
    }
    return QStringLiteral(" AND to.toAvaustosite = False AND to.toPaatostosite = False");
}

// The entries of the journal's vouchers; sides compare without regard to case, as the template's.
EntrySelection journalEntries(const QDate& start, const QDate& end, ReportMode mode) {
    EntrySelection which;
    which.rule = SideRule::CaseBlind;
    // Keeps the entries to the vouchers numbered 0 and above, as the toNumero >= 0 of the voucher
    // count does.
    which.numberedVouchersOnly = true;
    which.from = start;
    which.to = end;
    switch (mode) {
    case ReportMode::Opening:
        // The voucher-level flags are used here, matching the condition on the voucher count.
        which.openingVoucher = true;
        break;
    case ReportMode::Closing:
        which.closingVoucher = true;
        break;
    case ReportMode::Ordinary:
        which.openingVoucher = false;
        which.closingVoucher = false;
        break;
    }
    return which;
}

} // namespace

JournalFigures ComputeJournalFigures(db::Database& database, const QDate& start, const QDate& end,
                                     ReportMode mode) {
    JournalFigures f;
    // The parameters follow the placeholders: end for toPvm <= ?, then start for toPvm >= ?.
    const db::Params range{end, start};
    const QString where = QStringLiteral(" WHERE to.toNumero >= 0 AND to.toPvm <= ? AND to.toPvm >= ?") +
                          voucherModeCondition(mode);

    db::Recordset vouchers = database.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM to") + where,
                                                    db::RecordsetType::Snapshot, range);
    // COUNT(*) gives one row; the Eof test and NzLong still turn a missing or Null count into 0.
    f.Tositteita = vouchers.Eof() ? 0 : NzLong(vouchers.Field(0), 0);
    vouchers.Close();

    const SideSums sums = SumEntries(database, journalEntries(start, end, mode));
    f.Vienteja = sums.count;
    f.DebetVienteja = sums.debitCount;
    f.KreditVienteja = sums.creditCount;
    f.DebetSumma = sums.debit;
    f.KreditSumma = sums.credit;
    // Example: a debit sum of 100,00 and a credit sum of 120,50 give -20,50.
    f.ErotusSummista = f.DebetSumma - f.KreditSumma;
    return f;
}

QString JournalSelectionFormula(const QDate& start, const QDate& end, ReportMode mode) {
    // Both ends are included, as in the SQL of ComputeJournalFigures; the parenthesis opened here
    // is closed by each branch's suffix.
    QString text = QStringLiteral("({to.toPvm} <= ") + SelectionDate(end) +
                   QStringLiteral(" AND {to.toPvm} >= ") + SelectionDate(start);
    switch (mode) {
    case ReportMode::Opening:
        return text + QStringLiteral(") AND {to.toNumero} >= 0 AND {to.toAvaustosite} = True");
    case ReportMode::Closing:
        return text + QStringLiteral(") AND {to.toNumero} >= 0 AND {to.toPaatostosite} = True");
    case ReportMode::Ordinary:
        break;
    }
    return text +
           QStringLiteral(
               ") AND {to.toNumero} >= 0 AND {to.toAvaustosite} = False AND {to.toPaatostosite} = False");
}

QString JournalTemplateName(ReportMode mode, bool landscape) {
    // Each mode has its own pair of templates, so the figures and the selection must use the same
    // mode as the template name.
    switch (mode) {
    case ReportMode::Opening:
        return landscape ? QStringLiteral("paikivab.rpt") : QStringLiteral("paikirjb.rpt");
    case ReportMode::Closing:
        return landscape ? QStringLiteral("paikivae.rpt") : QStringLiteral("paikirje.rpt");
    case ReportMode::Ordinary:
        break;
    }
    return landscape ? QStringLiteral("paikivaa.rpt") : QStringLiteral("paikirja.rpt");
}

QString JournalTitle(ReportMode mode, const QDate& start, const QDate& end) {
    return ReportTitle(QStringLiteral("Päiväkirja"), mode, start, end);
}

void SetJournalFormulas(report::ReportControl& control, const JournalFigures& f, const QString& title) {
    control.setFormula(0, ReportFormula(QStringLiteral("Seurannimi"), Settings().AssociationName));
    control.setFormula(1, ReportFormula(QStringLiteral("Otsake"), title));
    control.setFormula(2, ReportFormula(QStringLiteral("DebetVienteja"), QString::number(f.DebetVienteja)));
    control.setFormula(3, ReportFormula(QStringLiteral("KreditVienteja"), QString::number(f.KreditVienteja)));
    control.setFormula(4, ReportFormula(QStringLiteral("KreditSumma"), ReportMoneyText(f.KreditSumma)));
    control.setFormula(5, ReportFormula(QStringLiteral("DebetSumma"), ReportMoneyText(f.DebetSumma)));
    control.setFormula(6, ReportFormula(QStringLiteral("Tositteita"), QString::number(f.Tositteita)));
    control.setFormula(7, ReportFormula(QStringLiteral("Vienteja"), QString::number(f.Vienteja)));
    control.setFormula(8, ReportFormula(QStringLiteral("ErotusSummista"), ReportMoneyText(f.ErotusSummista)));
}

QString ReportMoneyText(db::Currency amount) {
    return amount.toFinnish(2);
}

} // namespace kontava
