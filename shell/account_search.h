#pragma once
// The account search of every account choice.

#include <QString>
#include <functional>

namespace kontava {

// The first of count items whose text begins with the typed text exactly as it stands, blanks
// included, letters compared without regard to case; -1 when none does or nothing but blanks was
// typed. Items begin with the account number, so typed text finds an account by its number's
// beginning (or by the number, a blank and the beginning of the name).
int FirstItemBeginningWith(int count, const std::function<QString(int)>& itemText, const QString& typed);

} // namespace kontava
