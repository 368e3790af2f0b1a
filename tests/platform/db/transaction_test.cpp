// Transactions: all or nothing, savepoints inside, and connections of one process that never
// wait for each other.
#include "book_fixture.h"
#include "error_of.h"

#include <db/transaction.h>
#include <functional>
#include <gtest/gtest.h>

using dbtest::makeBook;

namespace {

// Runs a query expected to yield one row, such as an aggregate, and returns its first field as a
// 64-bit number.
qint64 count(db::Database& book, const QString& sql) {
    db::Recordset rs = book.OpenRecordset(sql, db::RecordsetType::Snapshot);
    return rs.Field(0).toInt64();
}

// Counts the rows of table [to]; every test uses this count to see which inserts survived.
qint64 vouchers(db::Database& book) {
    return count(book, QStringLiteral("SELECT count(*) FROM [to]"));
}

// Adds one voucher with only toNumero set, passed as a parameter.
void addVoucher(db::Database& book, int number) {
    book.Execute(QStringLiteral("INSERT INTO [to] (toNumero) VALUES (?)"), {number});
}

} // namespace

// Tries four ways out of a transaction scope on one connection: commit, leaving the scope, a throw
// from inside, and an explicit rollback. Only the commit keeps its rows.
TEST(Transaction, CommitKeepsAndEveryOtherEndRollsBack) {
    db::Database book = db::Engine::OpenDatabase(makeBook());
    {
        db::Transaction tx(book);
        addVoucher(book, 1);
        addVoucher(book, 2);
        tx.commit();
    }
    EXPECT_EQ(vouchers(book), 2);
    {
        // The destructor runs without a commit and undoes voucher 3.
        db::Transaction tx(book); // left without commit
        addVoucher(book, 3);
    }
    EXPECT_EQ(vouchers(book), 2);
    // The INSERT into a missing table throws DbError before commit is reached. Unwinding destroys
    // tx, which undoes voucher 4 as well.
    EXPECT_THROW(
        {
            db::Transaction tx(book);
            addVoucher(book, 4);
            book.Execute(QStringLiteral("INSERT INTO nosuchtable VALUES (1)"));
            tx.commit();
        },
        db::DbError);
    EXPECT_EQ(vouchers(book), 2);
    {
        db::Transaction tx(book);
        addVoucher(book, 5);
        tx.rollback();
        EXPECT_EQ(vouchers(book), 2); // at once, not only at the end of the scope
    }
    // The connection is usable for a new transaction after each of these.
    db::Transaction tx(book);
    addVoucher(book, 6);
    tx.commit();
    // Two vouchers from the first commit plus voucher 6 make 3.
    EXPECT_EQ(vouchers(book), 3);
}

// A Transaction opened while the connection already has one is nested. The first inner scope ends
// without commit and drops only voucher 2. The second inner scope commits voucher 3 into the outer
// work, and the outer commit keeps 1 and 3.
TEST(Transaction, ASavepointRolledBackInsideKeepsTheOuterWork) {
    db::Database book = db::Engine::OpenDatabase(makeBook());
    {
        db::Transaction outer(book);
        addVoucher(book, 1);
        {
            db::Transaction inner(book);
            EXPECT_TRUE(inner.isNested());
            addVoucher(book, 2);
        }
        {
            db::Transaction inner(book);
            addVoucher(book, 3);
            inner.commit();
        }
        outer.commit();
    }
    db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT toNumero FROM [to] ORDER BY toNumero"),
                                          db::RecordsetType::Snapshot);
    QList<qint64> numbers;
    for (; !rs.Eof(); rs.MoveNext()) {
        numbers << rs.Field(0).toInt64();
    }
    EXPECT_EQ(numbers, (QList<qint64>{1, 3}));
}

// inner is destroyed first, after its commit, which only hands voucher 2 to the outer work. outer
// then ends without commit, so both 1 and 2 go and the count is 0.
TEST(Transaction, AnOuterRollbackDropsCommittedSavepointsToo) {
    db::Database book = db::Engine::OpenDatabase(makeBook());
    {
        db::Transaction outer(book);
        addVoucher(book, 1);
        db::Transaction inner(book);
        addVoucher(book, 2);
        inner.commit();
    }
    EXPECT_EQ(vouchers(book), 0);
}

// Two connections to the same file within one process.
TEST(Transaction, AnotherConnectionOfTheProcessFailsAtOnceInsteadOfWaiting) {
    const QString path = makeBook();
    db::Database first = db::Engine::OpenDatabase(path);
    db::Database second = db::Engine::OpenDatabase(path);
    {
        db::Transaction holding(first);
        addVoucher(first, 1);
        // A transaction on second, while first holds one, throws DbError with err::Locked at
        // construction instead of blocking. The lambda opens tx and drops it at once.
        EXPECT_EQ(errorOf<db::DbError>([&] { db::Transaction tx(second); }), db::err::Locked);
        // Reads of the other connection go on and see the book as last committed.
        EXPECT_EQ(vouchers(second), 0);
        holding.commit();
    }
    db::Transaction tx(second);
    addVoucher(second, 2);
    tx.commit();
    // first sees its own voucher 1 and the voucher 2 committed by second: 2 rows.
    EXPECT_EQ(vouchers(first), 2);
}

// Closing the connection while a transaction is open discards its work and releases the lock it
// held, so another connection can start a transaction afterwards.
TEST(Transaction, ClosingTheBookInsideDropsTheWorkAndFreesTheBook) {
    const QString path = makeBook();
    db::Database other = db::Engine::OpenDatabase(path);
    {
        db::Database book = db::Engine::OpenDatabase(path);
        db::Transaction tx(book);
        addVoucher(book, 1);
        // After Close, tx still exists, but commit reports ObjectClosed instead of writing.
        book.Close();
        EXPECT_EQ(errorOf<db::DbError>([&] { tx.commit(); }), db::err::ObjectClosed);
    } // the destructor after the close neither throws nor crashes
    // other never sees voucher 1, because it was not committed before the close.
    EXPECT_EQ(vouchers(other), 0);
    db::Transaction tx(other); // the lock went with the closed connection
    addVoucher(other, 2);
    tx.commit();
    EXPECT_EQ(vouchers(other), 1);
}

// A default-constructed Database is not open and counts as closed, so a Transaction on it throws
// ObjectClosed. A read-only open refuses a Transaction with ReadOnly, also at construction.
TEST(Transaction, RefusedOnAClosedOrReadOnlyBook) {
    const QString path = makeBook();
    db::Database closed;
    EXPECT_EQ(errorOf<db::DbError>([&] { db::Transaction tx(closed); }), db::err::ObjectClosed);
    db::OpenOptions readOnly;
    readOnly.readOnly = true;
    db::Database book = db::Engine::OpenDatabase(path, readOnly);
    EXPECT_EQ(errorOf<db::DbError>([&] { db::Transaction tx(book); }), db::err::ReadOnly);
}

// A snapshot opened before a transaction that is rolled back stays readable after the rollback.
TEST(Transaction, ResultSetsOpenAcrossTheEndKeepWorking) {
    db::Database book = db::Engine::OpenDatabase(makeBook());
    dbtest::addVouchers(book, 300);
    db::Recordset reading = book.OpenRecordset(QStringLiteral("SELECT toNumero FROM [to] ORDER BY toNumero"),
                                               db::RecordsetType::Snapshot);
    {
        db::Transaction tx(book);
        addVoucher(book, 1000);
    } // rolled back while the result set was open
    // Reading to the end after the rollback gives exactly 300: voucher 1000 is not in the snapshot
    // and no rows were lost.
    int seen = 0;
    for (; !reading.Eof(); reading.MoveNext()) {
        ++seen;
    }
    EXPECT_EQ(seen, 300);
}
