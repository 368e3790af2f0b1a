// Amounts typed in Finnish: parse, format, parse again gives the same amount. Whole numbers typed
// in Finnish: only a number reads as one, it reads back from its digits, and it is the typed
// amount rounded half to even wherever four decimals hold the half as typed.
#include "db/currency.h"

#include "db/errors.h"
#include "fuzz_support.h"
#include "shell/number_text.h"

#include <limits>

using db::Currency;
using db::Rounding;
using kontava::fuzz::Fail;

namespace {

void checkWholeNumber(const QString& typed) {
    const std::optional<qint32> whole = kontava::ReadWholeNumber(typed);
    const QString shown =
        typed + QStringLiteral(" -> ") + (whole ? QString::number(*whole) : QStringLiteral("none"));
    if (whole && !kontava::IsNumericText(typed)) {
        Fail("a text that is no number reads as a whole number", shown);
    }
    if (whole && kontava::ReadWholeNumber(QString::number(*whole)) != whole) {
        Fail("a whole number does not read back from its digits", shown);
    }
    // Four decimals keep the typed value on the same side of a half unless they hold a half.
    const std::optional<Currency> amount = kontava::ReadAmount(typed);
    const qint64 fraction = amount ? amount->ticks() % Currency::TicksPerUnit : 0;
    if (!amount || fraction == Currency::TicksPerUnit / 2 || fraction == -Currency::TicksPerUnit / 2) {
        return;
    }
    std::optional<qint64> rounded;
    try {
        rounded = amount->rounded(0, Rounding::HalfEven).ticks() / Currency::TicksPerUnit;
    } catch (const db::DbError&) {
        // rounding past the range: far outside 32 bits
    }
    const bool fits = rounded && *rounded >= std::numeric_limits<qint32>::min() &&
                      *rounded <= std::numeric_limits<qint32>::max();
    if (fits ? whole != qint32(*rounded) : whole.has_value()) {
        Fail("the whole number is not the amount rounded", shown);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the rounding; the rest is the typed text.
    const Rounding rounding = (data[0] & 1) ? Rounding::HalfAwayFromZero : Rounding::HalfEven;
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    checkWholeNumber(typed);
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
