#include "vouchers/input_text.h"

namespace kontava {

QString NoAmountMessage(const QString& typed) {
    return QStringLiteral("\"%1\" ei ole rahamäärä. Kirjoita rahamäärä muodossa 1234,56.")
        .arg(typed.trimmed());
}

} // namespace kontava
