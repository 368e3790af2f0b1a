#include "shell/account_search.h"

namespace kontava {

int FirstItemBeginningWith(int count, const std::function<QString(int)>& itemText, const QString& typed) {
    const QString prefix = typed.trimmed();
    if (prefix.isEmpty()) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        if (itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            return i;
        }
    }
    return -1;
}

} // namespace kontava
