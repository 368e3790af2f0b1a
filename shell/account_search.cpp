#include "shell/account_search.h"

namespace kontava {

int FirstItemBeginningWith(int count, const std::function<QString(int)>& itemText, const QString& typed) {
    // Blanks alone are nothing typed; any other text is searched for exactly as it stands, so that
    // "19 " finds no "1900 …".
    if (typed.trimmed().isEmpty()) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        if (itemText(i).startsWith(typed, Qt::CaseInsensitive)) {
            return i;
        }
    }
    return -1;
}

} // namespace kontava
