/*
 * Reads stored formula text into signed terms, formats one term back, applies the debit/credit
 * sign rule to amounts, and moves dates by a year. ParseFormula and ParseFirstFormulaTerm split
 * the text with StoredListPieces and pass each piece to readTerm, which appends a term or records
 * only the first error.
 */
#include "statements/model_encoding.h"

namespace kontava::statements {

namespace {

// The last day of February maps to the last day of February: 28.2.2025 with -1 builds 1.2.2024, a
// 29-day month, giving 29.2.2024. Other dates use addYears; an invalid date comes back unchanged.
QDate yearsAway(const QDate& date, int years) {
    if (!date.isValid()) {
        return date;
    }
    if (date.month() == 2 && date.day() == date.daysInMonth()) {
        const QDate first(date.year() + years, 2, 1);
        return QDate(first.year(), 2, first.daysInMonth());
    }
    return date.addYears(years);
}

// One piece of a formula into its term; the first piece that is no term sets the error.
void readTerm(const QString& mrKaava, const QString& raw, Formula& formula) {
    const QString piece = raw.trimmed();
    qint32 key = 0;
    const bool signOk =
        !piece.isEmpty() && (piece.at(0) == QLatin1Char('+') || piece.at(0) == QLatin1Char('-'));
    // The sign is the first character and the key the rest; key 0 is refused, so "+0" is an error
    // while "-15" gives add false, key 15.
    if (signOk && ReadStoredKey(piece.mid(1), key) && key != 0) {
        formula.terms.push_back({piece.at(0) == QLatin1Char('+'), key});
    } else if (formula.error.isEmpty()) {
        formula.error = QStringLiteral("Rivin kaava \"%1\" on virheellinen: \"%2\" ei ole kaavan termi.")
                            .arg(mrKaava.trimmed(), piece);
    }
}

} // namespace

Formula ParseFormula(const QString& mrKaava) {
    Formula formula;
    for (const QString& raw : StoredListPieces(mrKaava)) {
        readTerm(mrKaava, raw, formula);
    }
    return formula;
}

Formula ParseFirstFormulaTerm(const QString& mrKaava) {
    Formula formula;
    const QStringList all = StoredListPieces(mrKaava);
    if (!all.isEmpty()) {
        readTerm(mrKaava, all.front(), formula);
    }
    return formula;
}

QString FormatFormulaTerm(const FormulaTerm& term) {
    return QString(term.add ? QLatin1Char('+') : QLatin1Char('-')) + QString::number(term.key) +
           QLatin1Char(',');
}

db::Currency SignedAmount(const QString& saldoPuoli, const QString& viTyyppi, db::Currency amount) {
    // Matching sides keep the sign (a debit entry on a debit row), mixed sides negate it.
    const bool adds = IsDebitRow(saldoPuoli) == IsDebitEntry(viTyyppi);
    return adds ? amount : -amount;
}

db::Currency SignedSum(const QString& saldoPuoli, db::Currency debit, db::Currency other) {
    // Debit 100 and other 30 give 70 on a debit row and -70 on a credit row.
    return IsDebitRow(saldoPuoli) ? debit - other : other - debit;
}

QDate OneYearBack(const QDate& date) {
    return yearsAway(date, -1);
}

QDate OneYearBackStart(const QDate& start) {
    return start.isValid() ? start.addYears(-1) : start;
}

QDate OneYearOn(const QDate& date) {
    return yearsAway(date, 1);
}

} // namespace kontava::statements
