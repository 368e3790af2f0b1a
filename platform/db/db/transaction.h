#pragma once
// One user action that writes several statements runs in one Transaction, so a failure or a
// crash leaves the book as it was before the action or as after it, never between.
//
//     db::Transaction tx(book);
//     book.Execute(...);            // as many statements and record saves as the action needs
//     tx.commit();                  // without it the destructor rolls everything back
//
// The outermost transaction of a connection runs BEGIN IMMEDIATE, so it takes the book's write
// lock at once (a second writer waits for it at the start, not half-way). A transaction begun
// while another is open on the same connection is a savepoint: its rollback undoes only its own
// work, and its commit becomes final only when the outer one commits (a profit booking inside a
// period change). Destruction without commit() rolls back and never throws.
//
// Several connections of this process (the bound record views keep their own) must never wait
// for each other: beginning a transaction on one connection while another connection of this
// process holds an open transaction on the same book throws err::Locked at once instead of
// waiting out the busy timeout. So: finish (commit or roll back) a transaction before writing
// through a record view's connection, and do not write through another connection inside one.
// Reads through other connections are never blocked (WAL).

#include "db/database.h"

#include <memory>

namespace db {

class Transaction {
public:
    explicit Transaction(Database& book);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Makes the work final (the outermost) or keeps it for the outer transaction (a savepoint).
    // A failed COMMIT throws and leaves the transaction rolled back.
    void commit();
    // Undoes the work now; the destructor then does nothing.
    void rollback() noexcept;

    bool isNested() const noexcept { return m_depth > 1; }

private:
    std::shared_ptr<detail::Connection> m_connection;
    int m_depth = 0; // 1 for the outermost
    bool m_done = false;
};

} // namespace db
