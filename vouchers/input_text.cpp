#include "vouchers/input_text.h"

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

QString AmountTextInCents(const QString& text) {
    const auto amount = ReadAmount(text);
    if (!amount) {
        return text;
    }
    const db::Currency cents = amount->rounded(2, db::Rounding::HalfAwayFromZero);
    return cents == *amount ? text : PlainAmountText(cents);
}

QString NoDateMessage(const QString& typed) {
    const QString form = QStringLiteral("Kirjoita päivämäärä muodossa pp.kk.vvvv.");
    if (typed.trimmed().isEmpty()) {
        return QStringLiteral("Tositteella ei ole päivämäärää. ") + form;
    }
    return QStringLiteral("\"%1\" ei ole päivämäärä. ").arg(typed.trimmed()) + form;
}

QString CurrencyAmountText(db::Currency amount) {
    return amount.toFinnish(2) + QChar(0x00A0) + currencySymbol();
}

} // namespace kontava
