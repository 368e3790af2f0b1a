#pragma once
// Lists typed into one text, their pieces parted by a delimiter.

#include <QChar>
#include <QString>
#include <optional>
#include <vector>

namespace kontava {

// Splits text, trimmed of blanks, at delimiter into array from index 0 on; one trailing delimiter
// adds no empty piece, pieces beyond the array's end are dropped and later elements keep their
// contents. Returns the index of the last element filled, or nothing for an all-blank text.
// Throws std::out_of_range for an array without elements (and a text to split).
std::optional<int> SplitToArray(const QString& text, std::vector<QString>& array, QChar delimiter);

} // namespace kontava
