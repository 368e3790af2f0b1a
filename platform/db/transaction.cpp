// Transactions: BEGIN IMMEDIATE outermost, savepoints inside, rollback unless committed.
#include "db/transaction.h"

#include "db/errors.h"
#include "internal.h"

#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace db {

namespace detail {
namespace {

// A function-local static, so the mutex exists on first use whatever the order of static
// initialization; every read or write of holders() in this file happens under it.
QMutex& holdersMutex() {
    static QMutex m;
    return m;
}

// The connection of this process that holds an open transaction on a book, by file key.
QHash<QString, const Connection*>& holders() {
    // An entry is added only after an outermost BEGIN IMMEDIATE succeeds, and it is removed only
    // by forgetTransaction. It lets a second connection to the same file in this process fail at
    // once instead of waiting.
    static QHash<QString, const Connection*> h;
    return h;
}

// Depth 1 is the plain BEGIN, so savepoints start at 2. When transactionDepth is 1, the next
// transaction runs SAVEPOINT kontava_tx_2.
QString savepointName(int depth) {
    return QStringLiteral("kontava_tx_%1").arg(depth);
}

} // namespace

// Returns false both when nobody holds the file and when c itself is the holder.
bool anotherConnectionHolds(const Connection& c) {
    QMutexLocker lock(&holdersMutex());
    const Connection* holder = holders().value(c.fileKey, nullptr);
    return holder && holder != &c;
}

// The entry is compared by pointer, so one connection never erases another connection's claim on
// the same fileKey.
void forgetTransaction(Connection& c) noexcept {
    QMutexLocker lock(&holdersMutex());
    auto it = holders().find(c.fileKey);
    if (it != holders().end() && it.value() == &c) {
        holders().erase(it);
    }
}

} // namespace detail

Transaction::Transaction(Database& book) : m_connection(book.d) {
    if (!m_connection) {
        throw DbError(err::ObjectClosed, QStringLiteral("Tietokanta ei ole auki"));
    }
    detail::Connection& c = *m_connection;
    c.ensureOpen();
    // The read-only check comes before any SQL, so a read-only book never starts a transaction.
    if (c.readOnly) {
        throw DbError(err::ReadOnly, QStringLiteral("Tietokantaa voi vain lukea"));
    }
    if (c.transactionDepth == 0) {
        {
            // The lock is released before the statement runs and taken again to insert. Any
            // connection other than c is refused here.
            QMutexLocker lock(&detail::holdersMutex());
            const detail::Connection* holder = detail::holders().value(c.fileKey, nullptr);
            if (holder && holder != &c) {
                // Waiting would only time out: the holder runs on this same thread.
                throw DbError(err::Locked,
                              QStringLiteral("Tietokanta on toisen ikkunan kesken olevan tallennuksen "
                                             "varaama"),
                              c.path);
            }
        }
        // settle runs before every statement in this file; the rollback path shows that it
        // finishes pending result sets.
        c.settle();
        c.exec(QStringLiteral("BEGIN IMMEDIATE"));
        QMutexLocker lock(&detail::holdersMutex());
        // The claim is recorded only once BEGIN IMMEDIATE has succeeded. If exec throws, neither
        // holders() nor the depth changes.
        detail::holders().insert(c.fileKey, &c);
    } else {
        c.settle();
        c.exec(QStringLiteral("SAVEPOINT ") + detail::savepointName(c.transactionDepth + 1));
    }
    // The depth rises only after the statement succeeded, and m_depth is the level this object
    // owns. The outermost goes 0 to 1 with m_depth 1; the next nested one goes 1 to 2 and owns
    // kontava_tx_2.
    m_depth = ++c.transactionDepth;
}

// This rolls back anything not committed. rollback is noexcept and returns at once when m_done is
// set, so destruction never throws.
Transaction::~Transaction() {
    rollback();
}

void Transaction::commit() {
    if (m_done) {
        throw DbError(err::InvalidOperation, QStringLiteral("Tapahtuma on jo päättynyt"));
    }
    detail::Connection& c = *m_connection;
    // The object is marked done so that the destructor does not touch a closed connection.
    if (!c.isOpen()) {
        m_done = true;
        throw DbError(err::ObjectClosed,
                      QStringLiteral("Tietokanta suljettiin ennen kuin tapahtuma vahvistettiin"));
    }
    // Only the innermost open level may commit. m_done stays false, so this object can still
    // commit later or be rolled back by its destructor.
    if (c.transactionDepth != m_depth) {
        throw DbError(err::InvalidOperation, QStringLiteral("Sisempi tapahtuma on vielä kesken"));
    }
    c.settle();
    // On failure this level is rolled back before the error is rethrown, so the connection is
    // never left with a half-ended transaction.
    if (m_depth == 1) {
        try {
            c.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            rollback();
            throw;
        }
        m_done = true;
        c.transactionDepth = 0;
        detail::forgetTransaction(c);
    } else {
        try {
            c.exec(QStringLiteral("RELEASE ") + detail::savepointName(m_depth));
        } catch (...) {
            rollback();
            throw;
        }
        m_done = true;
        --c.transactionDepth;
    }
}

void Transaction::rollback() noexcept {
    if (m_done) {
        return;
    }
    m_done = true;
    detail::Connection& c = *m_connection;
    // When transactionDepth is below m_depth, an enclosing level has already rolled back past this
    // one, so there is nothing left to undo.
    if (!c.isOpen() || c.transactionDepth < m_depth) {
        return; // closed meanwhile: SQLite rolled back on close
    }
    try {
        c.settle();
    } catch (const std::exception& e) {
        // A result set that cannot finish reading is dropped with the transaction; the log keeps why.
        qWarning("Kontava: a result set could not finish before a rollback: %s", e.what());
    } catch (...) {
        qWarning("Kontava: a result set could not finish before a rollback");
    }
    // Raw sqlite3_exec reports errors by return code and does not throw, which keeps this method
    // noexcept; its results are ignored.
    sqlite3* db = c.db;
    if (m_depth == 1) {
        // Also fine when SQLite has already rolled back on its own after an I/O error.
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        c.transactionDepth = 0;
        detail::forgetTransaction(c);
    } else {
        const QByteArray name = detail::savepointName(m_depth).toUtf8();
        // ROLLBACK TO undoes the work but keeps the savepoint open, and RELEASE then removes it.
        // At depth 3 this runs "ROLLBACK TO kontava_tx_3; RELEASE kontava_tx_3".
        const QByteArray sql = "ROLLBACK TO " + name + "; RELEASE " + name;
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        // Setting the depth to m_depth - 1 also drops any deeper levels that are still counted.
        c.transactionDepth = m_depth - 1;
    }
}

} // namespace db
