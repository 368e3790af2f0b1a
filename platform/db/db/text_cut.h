#pragma once
// Texts cut to a column's size in UTF-16 units, as Jet's Text(n) counts them.

#include <QString>

namespace db {

// The first limit UTF-16 units of text, one fewer where the cut would split a surrogate pair:
// half a pair is no character and is stored as "?".
inline QString cutToUnits(const QString& text, qsizetype limit) {
    if (limit < 0 || text.size() <= limit) {
        return text;
    }
    if (limit > 0 && text.at(limit - 1).isHighSurrogate() && text.at(limit).isLowSurrogate()) {
        --limit;
    }
    return text.left(limit);
}

} // namespace db
