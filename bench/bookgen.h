#pragma once
// Writes large books in the storage convention of the program's books, for benchmarks.

#include <QString>

namespace bench {

struct BookSize {
    int vouchers = 1000;
    int accounts = 200;
};

// A new book at path (which must not exist) that looks like an association's: a chart of the
// given number of accounts over the balance sheet (1000-2999) and the income statement
// (3000-9999), the statutory income-statement and balance-sheet models over it (linked, with
// their profit rows, every account in one row), the periods 2024 and 2023 and the balance sheet's
// profit account in table Settings, and the given number of vouchers in each period. The first
// voucher of a period holds its opening entries, one per balance-sheet account with a balance (in
// 2024 the closing balances of 2023, the result moved to the retained surplus; 2023 opens with a
// few balances of its own); every other voucher has 2 or 3 entries (2.5 on average): money
// received for income, a bill paid from the bank, the cash box taken to the bank, or money moved
// between the bank and another balance-sheet account. Returns the number of entries written to
// vi. Throws std::invalid_argument for fewer accounts than the chart's fixed ones (kMinAccounts).
qint64 generateBook(const QString& path, const BookSize& size);

inline constexpr int kMinAccounts = 40;

} // namespace bench
