#include "shell/number_text.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace kontava {

bool IsNumericText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    bool ok = false;
    const double v = QLocale().toDouble(t, &ok);
    return ok && std::isfinite(v);
}

QString NumericOnlyText(QString text, bool minusAllowed) {
    for (;;) {
        if (IsNumericText(text)) {
            return text;
        }
        if (minusAllowed && text == QLatin1String("-")) {
            return text;
        }
        if (text.isEmpty()) {
            return text;
        }
        text.chop(1);
    }
}

QString IntegerOnlyText(QString text, bool minusAllowed) {
    text = NumericOnlyText(std::move(text), minusAllowed);
    for (;;) {
        if (text.isEmpty() || (minusAllowed && text == QLatin1String("-"))) {
            return text;
        }
        bool ok = false;
        const double v = QLocale().toDouble(text.trimmed(), &ok);
        // A number beyond 32 bits is cut like a fraction, so the field always holds a usable value.
        if (ok && v == std::nearbyint(v) && v >= std::numeric_limits<int32_t>::min() &&
            v <= std::numeric_limits<int32_t>::max()) {
            return text;
        }
        text.chop(1);
        text = NumericOnlyText(std::move(text), minusAllowed);
    }
}

} // namespace kontava
