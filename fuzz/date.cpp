// Typed dates: a date read is valid, and its short form reads back as the same date.
#include "db/finnish_date.h"
#include "fuzz_support.h"

using kontava::fuzz::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first two bytes pick today's year, for texts without one.
    const QDate today(1900 + (data[0] | (data[1] << 8)) % 300, 6, 15);
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const std::optional<QDate> date = db::ReadDate(typed, today);
    if (!date) {
        return 0;
    }
    if (!date->isValid() || date->year() < 100) {
        Fail("a date out of range was read", typed);
    }
    const QString shown = db::ShortDateText(*date);
    if (db::ReadDate(shown, today) != date) {
        Fail("the short date does not read back", typed + QStringLiteral(" -> ") + shown);
    }
    return 0;
}
