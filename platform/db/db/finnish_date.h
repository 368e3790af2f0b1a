#pragma once
// Dates as Finnish users type and read them.

#include <QDate>
#include <QString>
#include <optional>

namespace db {

// A typed date: d.M.yyyy, d.M.yy (00-29 this century, 30-99 the last), d.M. or d.M (this year),
// or yyyy-M-d. Nothing for text that is no date (31.2.2012).
std::optional<QDate> ReadDate(const QString& text, const QDate& today = QDate::currentDate());

// The short date form d.M.yyyy; empty text for the empty date.
QString ShortDateText(const QDate& date);

} // namespace db
