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

QString CurrencyAmountText(db::Currency amount) {
    return amount.toFinnish(2) + QChar(0x00A0) + currencySymbol();
}

std::optional<QDate> ReadDate(const QString& text, const QDate& today) {
    static const QRegularExpression finnish(
        QStringLiteral(R"(^\s*(\d{1,2})\.(\d{1,2})(?:\.(\d{2}|\d{4})?)?\s*$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})\s*$)"));
    int day = 0;
    int month = 0;
    int year = 0;
    if (const auto m = finnish.match(text); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        const QString y = m.captured(3);
        if (y.isEmpty()) {
            year = today.year();
        } else if (y.size() == 2) {
            year = y.toInt() < 30 ? 2000 + y.toInt() : 1900 + y.toInt();
        } else {
            year = y.toInt();
        }
    } else if (const auto i = iso.match(text); i.hasMatch()) {
        year = i.captured(1).toInt();
        month = i.captured(2).toInt();
        day = i.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid() || year < 100) {
        return std::nullopt;
    }
    return date;
}

QString ShortDateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("d.M.yyyy")) : QString();
}

} // namespace kontava
