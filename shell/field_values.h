#pragma once
// Values between the book and the program: a field's value with a default, and a date written
// into a query.

#include "db/value.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace kontava {

// A field's value, or def when it is Null or does not convert (a text that is no number or date,
// a number out of range). None of them throws.
QDate NzDate(const db::Value& value, const QDate& def);
int32_t NzLong(const db::Value& value, int32_t def); // a fraction rounds half to even
db::Currency NzCurrency(const db::Value& value, db::Currency def);
bool NzBool(const db::Value& value, bool def); // 0 False, any other number True
double NzDouble(const db::Value& value, double def);
QString NzString(const db::Value& value, const QString& def);

// The SQL date literal of the program's queries: #month/day/year#, no leading zeros
// (5 March 2012 gives #3/5/2012#); empty text for a date that is not valid.
QString SqlDateLiteral(const QDate& date);

} // namespace kontava
