#pragma once
// Writes large books in the storage convention of the program's books, for benchmarks.

#include <QString>

namespace bench {

struct BookSize {
    int vouchers = 1000;
    int accounts = 200;
};

// A new book at path (which must not exist) with the given number of vouchers of the current and
// the previous period, 2 or 3 entries each (2.5 on average), and the accounts. Returns the number
// of entries written to vi.
qint64 generateBook(const QString& path, const BookSize& size);

} // namespace bench
