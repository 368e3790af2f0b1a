#include "vouchers/input_text.h"

#include "db/errors.h"
#include "platform/shell/system.h"

#include <QRegularExpression>

namespace kontava {

std::optional<db::Currency> ReadAmount(const QString& text) {
    QString t = text;
    // Digit groups may be typed with any blank, also while the group is still being typed.
    t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    // While typing, "12," is twelve; "1,2," is no amount.
    if ((t.endsWith(QLatin1Char(',')) || t.endsWith(QLatin1Char('.'))) &&
        t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) == 1) {
        t.chop(1);
    }
    return db::Currency::parseFinnish(t);
}

std::optional<db::Currency> ReadTypedAmount(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return db::Currency();
    }
    static const QRegularExpression form(QStringLiteral(
        "^(-?)([0-9]{1,3}(?:[ \\x{00A0}\\x{202F}][0-9]{3})+|[0-9]*)(?:,([0-9]*))?(?:\\s*\\x{20AC})?$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0)) {
        return std::nullopt;
    }
    QString whole = m.captured(2);
    whole.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    // Only the third decimal decides the rounding to cents; the rest cannot change it.
    const QString decimals = m.captured(3).left(3);
    const auto exact =
        db::Currency::fromInvariantText(m.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole) +
                                        (decimals.isEmpty() ? QString() : QLatin1Char('.') + decimals));
    if (!exact) {
        return std::nullopt; // past the range
    }
    try {
        const db::Currency cents = exact->rounded(2, db::Rounding::HalfAwayFromZero);
        static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
        if (cents.isZero() && QString(whole + m.captured(3)).contains(nonZeroDigit)) {
            return std::nullopt; // "0,001" is no amount of zero
        }
        return cents;
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

QString NoAmountMessage(const QString& typed) {
    return QStringLiteral("\"%1\" ei ole rahamäärä. Kirjoita rahamäärä muodossa 1234,56.")
        .arg(typed.trimmed());
}

QString AmountBoxText(db::Currency amount) {
    return amount.toFinnish(2);
}

QString PlainAmountText(db::Currency amount) {
    QString text = amount.toFinnish(4, db::Rounding::HalfEven, false);
    if (text.contains(QLatin1Char(','))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char(','))) {
            text.chop(1);
        }
    }
    if (text == QLatin1String("-0")) {
        text = QStringLiteral("0");
    }
    return text;
}

QString CurrencyAmountText(db::Currency amount) {
    return amount.toFinnish(2) + QChar(0x00A0) + currencySymbol();
}

} // namespace kontava
