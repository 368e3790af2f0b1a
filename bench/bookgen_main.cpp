// kontava-bookgen VOUCHERS PATH: writes a large book for trying the program and the benchmarks.
#include "bookgen.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int vouchers = args.size() == 3 ? args[1].toInt(&ok) : 0;
    if (!ok || vouchers <= 0) {
        std::fprintf(stderr, "usage: kontava-bookgen VOUCHERS PATH   (e.g. 1000, 10000 or 100000)\n");
        return 2;
    }
    try {
        bench::BookSize size;
        size.vouchers = vouchers;
        const qint64 entries = bench::generateBook(args[2], size);
        std::printf("%s: %d vouchers, %lld entries, %d accounts\n", qPrintable(args[2]), vouchers,
                    static_cast<long long>(entries), size.accounts);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kontava-bookgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
