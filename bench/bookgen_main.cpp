// kontava-bookgen VOUCHERS PATH [ACCOUNTS]: writes a large book for trying the program and the
// benchmarks.
#include "bookgen.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Three or four arguments are accepted: the program name, VOUCHERS, PATH and an optional
    // ACCOUNTS. From here on, ok holds the result of each toInt, so a count that is not a number
    // also counts as a usage error.
    bool ok = args.size() == 3 || args.size() == 4;
    const int vouchers = ok ? args[1].toInt(&ok) : 0;
    bench::BookSize size;
    if (ok && args.size() == 4) {
        // ACCOUNTS replaces the default of 200 only when it is given.
        size.accounts = args[3].toInt(&ok);
    }
    // A voucher count of zero or less, or fewer accounts than kMinAccounts, is rejected here, so
    // generateBook's invalid_argument for too few accounts is not reached from this tool.
    if (!ok || vouchers <= 0 || size.accounts < bench::kMinAccounts) {
        std::fprintf(stderr,
                     "usage: kontava-bookgen VOUCHERS PATH [ACCOUNTS]   (e.g. 1000, 10000 or 100000 vouchers;"
                     " %d to 2000 accounts, 200 by default)\n",
                     bench::kMinAccounts);
        return 2;
    }
    try {
        size.vouchers = vouchers;
        const qint64 entries = bench::generateBook(args[2], size);
        std::printf("%s: %d vouchers, %lld entries, %d accounts\n", qPrintable(args[2]), vouchers,
                    static_cast<long long>(entries), size.accounts);
    } catch (const std::exception& e) {
        // Any failure while writing the book exits with 1, apart from the usage error's 2.
        std::fprintf(stderr, "kontava-bookgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
