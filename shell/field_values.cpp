/*
 * Reads database fields with a fallback and writes dates into query text. Each Nz function hands
 * its own conversion to the shared nz template, which returns the default for a Null value and for
 * any std::exception the conversion throws, so a bad field never escapes as an exception.
 * SqlDateLiteral is separate and formats a valid date for a query.
 */
#include "shell/field_values.h"

#include <QChar>
#include <exception>

namespace kontava {

namespace {

template <class T, class Read> T nz(const db::Value& value, const T& def, Read read) {
    if (value.isNull()) {
        return def;
    }
    try {
        return read(value);
    } catch (const std::exception&) { // DbError and the conversions' own range errors
        return def;
    }
}

} // namespace

QDate NzDate(const db::Value& value, const QDate& def) {
    return nz(value, def, [&def](const db::Value& v) {
        const QDate d = v.toDate();
        // toDate can give an invalid date without throwing, so the lambda falls back to def for
        // that case as well.
        return d.isValid() ? d : def;
    });
}

int32_t NzLong(const db::Value& value, int32_t def) {
    return nz(value, def, [](const db::Value& v) { return v.toLong(); });
}

db::Currency NzCurrency(const db::Value& value, db::Currency def) {
    return nz(value, def, [](const db::Value& v) { return v.toCurrency(); });
}

bool NzBool(const db::Value& value, bool def) {
    return nz(value, def, [](const db::Value& v) { return v.toBool(); });
}

double NzDouble(const db::Value& value, double def) {
    return nz(value, def, [](const db::Value& v) { return v.toDouble(); });
}

QString NzString(const db::Value& value, const QString& def) {
    return nz(value, def, [](const db::Value& v) { return v.toString(); });
}

QString SqlDateLiteral(const QDate& date) {
    if (!date.isValid()) {
        return {};
    }
    // Month and day are not padded, but the year is zero-filled to four digits: 1 January 812
    // gives #1/1/0812#.
    return QStringLiteral("#%1/%2/%3#")
        .arg(date.month())
        .arg(date.day())
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace kontava
