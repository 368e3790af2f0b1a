// The account search of the voucher windows: typed text against the account choices (the demo
// book's chart, number blank name, and items made of the input).
#include "shell/account_search.h"

#include "fuzz_support.h"

#include <QStringList>
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

using kontava::fuzz::Fail;
using kontava::fuzz::Text;

namespace {

QStringList DemoChart() {
    QStringList items;
    items << QStringLiteral(" ");
    sqlite3* db = nullptr;
    const QByteArray path = kontava::fuzz::DemoBookCopy("accounts.mdb").toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        Fail("cannot open the demo book");
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT tlNumero, tlNimi FROM tl ORDER BY tlNumero", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        items << QString::number(sqlite3_column_int(st, 0)) + QLatin1Char(' ') +
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (items.size() < 10) {
        Fail("the demo book has no chart of accounts");
    }
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QStringList chart = DemoChart();
    FuzzedDataProvider in(data, size);
    QStringList items = chart;
    const int extra = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < extra; ++i) {
        items.insert(in.ConsumeIntegralInRange<qsizetype>(0, items.size()),
                     Text(in.ConsumeRandomLengthString(24)));
    }
    const qsizetype pick = in.ConsumeIntegralInRange<qsizetype>(0, items.size() - 1);
    const qsizetype cut = in.ConsumeIntegralInRange<qsizetype>(1, 12);
    const QString typed = Text(in.ConsumeRemainingBytesAsString());

    const auto search = [&items](const QString& text) {
        return kontava::FirstItemBeginningWith(
            int(items.size()), [&items](int i) { return items[i]; }, text);
    };
    const int found = search(typed);
    // Blanks alone are nothing typed; any other text is searched for as it stands.
    const bool nothingTyped = typed.trimmed().isEmpty();
    if (found < -1 || found >= items.size()) {
        Fail("the search gave no item and no -1", typed);
    }
    if (nothingTyped && found != -1) {
        Fail("blanks alone found an item", typed);
    }
    for (int i = 0; i < (found < 0 && !nothingTyped ? items.size() : found); ++i) {
        if (items[i].startsWith(typed, Qt::CaseInsensitive)) {
            Fail("an earlier item begins with the typed text", typed + QStringLiteral(" / ") + items[i]);
        }
    }
    if (found >= 0 && !items[found].startsWith(typed, Qt::CaseInsensitive)) {
        Fail("the item found does not begin with the typed text",
             typed + QStringLiteral(" / ") + items[found]);
    }
    // The beginning of an item, as typed or in capitals, finds that item or one before it.
    const QString start = items[pick].left(cut);
    if (start.trimmed().isEmpty()) {
        return 0; // blanks alone are no search
    }
    for (const QString& text : {start, start.toUpper(), start.toLower()}) {
        if (text.compare(start, Qt::CaseInsensitive) != 0) {
            continue;
        }
        const int at = search(text);
        if (at < 0 || at > pick) {
            Fail("the beginning of an item does not find it", text + QStringLiteral(" / ") + items[pick]);
        }
    }
    return 0;
}
