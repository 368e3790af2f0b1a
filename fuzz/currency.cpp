// Amounts typed in Finnish: parse, format, parse again gives the same amount.
#include "db/currency.h"

#include "db/errors.h"
#include "fuzz_support.h"

using db::Currency;
using db::Rounding;
using kontava::fuzz::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the rounding; the rest is the typed text.
    const Rounding rounding = (data[0] & 1) ? Rounding::HalfAwayFromZero : Rounding::HalfEven;
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<Currency> amount = Currency::parseFinnish(typed, rounding);
    if (!amount) {
        return 0;
    }
    const auto show = [&](const QString& text) {
        return typed + QStringLiteral(" -> ") + QString::number(amount->ticks()) + QStringLiteral(" -> ") +
               text;
    };
    for (const bool grouping : {true, false}) {
        const QString shown = amount->toFinnish(4, rounding, grouping);
        const auto again = Currency::parseFinnish(shown);
        if (!again || *again != *amount) {
            Fail("four decimals do not read back", show(shown));
        }
        const QString withSign = shown + QStringLiteral(" \u20AC");
        if (Currency::parseFinnish(withSign) != amount) {
            Fail("the amount with the euro sign does not read back", show(withSign));
        }
    }
    const QString invariant = amount->toInvariantText();
    if (Currency::fromInvariantText(invariant) != amount) {
        Fail("the invariant text does not read back", show(invariant));
    }
    // Fewer decimals: the text reads back as the amount rounded the same way.
    for (int decimals = 0; decimals < 4; ++decimals) {
        std::optional<Currency> expected;
        try {
            expected = amount->rounded(decimals, Rounding::HalfAwayFromZero);
        } catch (const db::DbError&) {
            continue; // rounding past the range
        }
        const QString shown = amount->toFinnish(decimals);
        if (Currency::parseFinnish(shown) != expected) {
            Fail("rounded text does not read back as the rounded amount", show(shown));
        }
    }
    return 0;
}
