#include "vouchers/input_text.h"

namespace kontava {

QString NoAmountMessage(const QString& typed) {
    return QStringLiteral("\"%1\" ei ole rahamäärä. Kirjoita rahamäärä muodossa 1234,56.")
        .arg(typed.trimmed());
}

QString NoDateMessage(const QString& typed) {
    const QString form = QStringLiteral("Kirjoita päivämäärä muodossa pp.kk.vvvv.");
    if (typed.trimmed().isEmpty()) {
        return QStringLiteral("Tositteella ei ole päivämäärää. ") + form;
    }
    return QStringLiteral("\"%1\" ei ole päivämäärä. ").arg(typed.trimmed()) + form;
}

} // namespace kontava
