/*
 * Picks the message for a refused amount: numeric text is told it is too large, any other text the
 * expected form, both quoting the trimmed text.
 */
#include "vouchers/input_text.h"

#include "shell/number_text.h"

namespace kontava {

QString NoAmountMessage(const QString& typed) {
    if (IsNumericText(typed)) {
        return QStringLiteral("\"%1\" on liian suuri rahamäärä. Kirjoita pienempi rahamäärä tai vähemmän "
                              "desimaaleja.")
            .arg(typed.trimmed());
    }
    return QStringLiteral("\"%1\" ei ole rahamäärä. Kirjoita rahamäärä muodossa 1234,56.")
        .arg(typed.trimmed());
}

} // namespace kontava
