#include "shell/text_lists.h"

#include <cstddef>
#include <stdexcept>

namespace kontava {

std::optional<int> SplitToArray(const QString& text, std::vector<QString>& array, QChar delimiter) {
    // Only blanks are trimmed, as the program's lists are typed with blanks, never with tabs.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) {
        ++first;
    }
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) {
        --last;
    }
    const QString work = text.mid(first, last - first) + delimiter;
    if (work.size() == 1) {
        return std::nullopt;
    }
    if (array.empty()) {
        throw std::out_of_range("SplitToArray: the array has no elements");
    }
    const qsizetype upper = static_cast<qsizetype>(array.size()) - 1;
    qsizetype pos = 0;
    qsizetype k = 0;
    for (;;) {
        const qsizetype p = work.indexOf(delimiter, pos);
        array[static_cast<std::size_t>(k)] = work.mid(pos, p - pos);
        pos = p + 1;
        ++k;
        // The appended delimiter is the last character: once only it remains, every piece is in.
        if (pos >= work.size() - 1 || k > upper) {
            return static_cast<int>(k - 1);
        }
    }
}

} // namespace kontava
