#include "statements/model_encoding.h"

#include <limits>

namespace kontava::statements {

namespace {

// The pieces between commas of a trimmed text; one trailing comma gives no empty last piece.
QStringList pieces(const QString& text) {
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char(','))) {
        t.chop(1);
    }
    if (t.trimmed().isEmpty()) {
        return {};
    }
    return t.split(QLatin1Char(','));
}

bool readKey(const QString& text, qint32& key) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == QLatin1Char('-'))) {
            return false;
        }
    }
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
        return false;
    }
    key = static_cast<qint32>(value);
    return true;
}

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

} // namespace

AccountList ParseAccountList(const QString& mrTilit) {
    AccountList list;
    for (const QString& piece : pieces(mrTilit)) {
        qint32 id = 0;
        if (readKey(piece, id)) {
            list.ids.push_back(id);
        } else if (list.error.isEmpty()) {
            list.error =
                QStringLiteral("Rivin tililuettelo \"%1\" on virheellinen: \"%2\" ei ole tilin tunnus.")
                    .arg(mrTilit.trimmed(), piece.trimmed());
        }
    }
    return list;
}

QString FormatAccountList(std::span<const qint32> ids) {
    QString text;
    for (qint32 id : ids) {
        text += QString::number(id) + QLatin1Char(',');
    }
    return text;
}

bool IsNoAccountsList(const QString& mrTilit) {
    const QString t = mrTilit.trimmed();
    return t.isEmpty() || t == QLatin1String("-1,");
}

namespace {

// One piece of a formula into its term; the first piece that is no term sets the error.
void readTerm(const QString& mrKaava, const QString& raw, Formula& formula) {
    const QString piece = raw.trimmed();
    qint32 key = 0;
    const bool signOk =
        !piece.isEmpty() && (piece.at(0) == QLatin1Char('+') || piece.at(0) == QLatin1Char('-'));
    if (signOk && readKey(piece.mid(1), key) && key != 0) {
        formula.terms.push_back({piece.at(0) == QLatin1Char('+'), key});
    } else if (formula.error.isEmpty()) {
        formula.error = QStringLiteral("Rivin kaava \"%1\" on virheellinen: \"%2\" ei ole kaavan termi.")
                            .arg(mrKaava.trimmed(), piece);
    }
}

} // namespace

Formula ParseFormula(const QString& mrKaava) {
    Formula formula;
    for (const QString& raw : pieces(mrKaava)) {
        readTerm(mrKaava, raw, formula);
    }
    return formula;
}

Formula ParseFirstFormulaTerm(const QString& mrKaava) {
    Formula formula;
    const QStringList all = pieces(mrKaava);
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
    const bool adds = IsDebitRow(saldoPuoli) == IsDebitEntry(viTyyppi);
    return adds ? amount : -amount;
}

db::Currency SignedSum(const QString& saldoPuoli, db::Currency debit, db::Currency other) {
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
