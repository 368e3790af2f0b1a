/*
 * Reads typed dates in Finnish or ISO form and writes the short Finnish form. The Finnish pattern
 * is tried before the ISO one, day, month and year are filled, and QDate rejects impossible days.
 */
#include "db/finnish_date.h"

#include <QRegularExpression>

namespace db {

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
            // Two-digit years split at 30: "29" gives 2029, "30" gives 1930.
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
    // A four-digit year below 100, such as "0099", is refused.
    if (!date.isValid() || year < 100) {
        return std::nullopt;
    }
    return date;
}

QString ShortDateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("d.M.yyyy")) : QString();
}

} // namespace db
