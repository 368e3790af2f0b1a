#pragma once
// Numbers as the user types them, under the Finnish regional rules.

#include <QString>

namespace kontava {

// Cuts text from its end until it reads as a number under the Finnish regional rules (12,5 and
// 1 234,5 read; so do a trailing comma and a lone sign while typing is under way when allowed).
QString NumericOnlyText(QString text, bool minusAllowed);
// NumericOnlyText, then cuts further until the value is whole and fits 32 bits.
QString IntegerOnlyText(QString text, bool minusAllowed);
// Whether text reads as a number under the Finnish regional rules.
bool IsNumericText(const QString& text);

} // namespace kontava
