#pragma once
// The journal (päiväkirja): the vouchers of a date range and mode with their entries, and the
// header figures the template prints beside them. The journal's vouchers are those numbered 0
// and above, dated within the range (both ends included), of the mode: opening vouchers,
// closing vouchers, or the vouchers that are neither.

#include "db/currency.h"
#include "vouchers/journal/report_modes.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace db {
class Database;
}

namespace kontava {

namespace report {
class ReportControl;
}

struct JournalFigures {
    int32_t DebetVienteja = 0;  // entries with side "D"
    int32_t KreditVienteja = 0; // entries with side "K"
    db::Currency DebetSumma;
    db::Currency KreditSumma;
    db::Currency ErotusSummista; // debit sum minus credit sum
    int32_t Tositteita = 0;      // the journal's vouchers
    int32_t Vienteja = 0;        // their entries, whatever the side
};

// Reads the book; changes nothing. Sides compare without regard to case, as the book's own
// comparisons do; an entry of any other side counts only in Vienteja. An end before the start
// gives zeros.
JournalFigures ComputeJournalFigures(db::Database& database, const QDate& start, const QDate& end,
                                     ReportMode mode);

// "({to.toPvm} <= Date(2024,3,31) AND {to.toPvm} >= Date(2024,1,1)) AND {to.toNumero} >= 0 AND ..."
QString JournalSelectionFormula(const QDate& start, const QDate& end, ReportMode mode);

// "paikirja.rpt", "paikirjb.rpt", "paikirje.rpt"; landscape "paikivaa.rpt", "paikivab.rpt",
// "paikivae.rpt".
QString JournalTemplateName(ReportMode mode, bool landscape);

// "Päiväkirja -- 1.1.2024 - 31.12.2024", with " - Avausviennit" or " - Tilinpäätösviennit" after
// "Päiväkirja" in the other modes.
QString JournalTitle(ReportMode mode, const QDate& start, const QDate& end);

// Formulas 0 to 8: Seurannimi (Settings().AssociationName), Otsake, then the figures, the sums
// with two decimals in the Finnish form.
void SetJournalFormulas(report::ReportControl& control, const JournalFigures& figures, const QString& title);

// Money as the journal and the ledger print it: "1 234,56", "-0,50".
QString ReportMoneyText(db::Currency amount);

} // namespace kontava
