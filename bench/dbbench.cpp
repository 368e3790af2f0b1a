// kontava-dbbench [VOUCHERS [PART]]: the database layer beside raw SQLite prepared statements on the same
// book, for a full scan, inserts, an UPDATE and a DELETE. The default book has 40 000 vouchers,
// about 100 000 entries. Each figure is the best of five runs on a fresh copy of the book, in
// the temporary folder (TMPDIR; a tmpfs such as /dev/shm takes the disk out of the figures).
#include "bookgen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <db/database.h>
#include <functional>
#include <sqlite3.h>

namespace {

QString g_master;
QString g_work;

void freshCopy() {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile::remove(g_work + QLatin1String(suffix));
    }
    QFile::copy(g_master, g_work);
}

db::Database openEngine() {
    db::OpenOptions options;
    options.checkIntegrity = false; // measured separately below; the raw side does no check either
    return db::Engine::OpenDatabase(g_work, options);
}

sqlite3* openRaw() {
    sqlite3* raw = nullptr;
    // Without SQLite's per-call mutex, as the layer opens its connections.
    sqlite3_open_v2(QFile::encodeName(g_work).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return raw;
}

void report(const char* what, qint64 rows, double engine, double raw) {
    std::printf("%-44s %8lld %10.1f %10.1f %7.2fx\n", what, static_cast<long long>(rows), engine, raw,
                engine / raw);
}

db::Currency amountOf(sqlite3_stmt* st, int column) {
    if (sqlite3_column_type(st, column) == SQLITE_INTEGER) {
        return db::Currency::fromUnits(sqlite3_column_int64(st, column));
    }
    return db::Currency::fromDouble(sqlite3_column_double(st, column));
}

volatile qint64 g_sink = 0; // keeps the work of the loops

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int vouchers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 40000;
    // PART (scan, insert, update, delete, open) runs one part alone, for profiling.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    auto wanted = [&only](const char* part) { return only.isEmpty() || only == QLatin1String(part); };
    QTemporaryDir dir;
    g_master = dir.filePath(QStringLiteral("suuri.mdb"));
    g_work = dir.filePath(QStringLiteral("tyo.mdb"));
    bench::BookSize size;
    size.vouchers = vouchers;
    const qint64 entries = bench::generateBook(g_master, size);
    // Let the layer add its indexes once, so that both sides start from the same book.
    db::Engine::OpenDatabase(g_master).Close();
    std::printf("Book: %d vouchers, %lld entries in vi, %d accounts (SQLite %s)\n\n", vouchers,
                static_cast<long long>(entries), size.accounts, sqlite3_libversion());
    std::printf("%-44s %8s %10s %10s %8s\n", "operation", "rows", "layer ms", "raw ms", "ratio");

    // Best of five runs in milliseconds on a fresh copy of the book; setup is not timed.
    auto timed = [](const std::function<void()>& setup, const std::function<void()>& work) {
        double result = 1e300;
        for (int i = 0; i < 5; ++i) {
            freshCopy();
            setup();
            QElapsedTimer timer;
            timer.start();
            work();
            result = std::min(result, timer.nsecsElapsed() / 1e6);
        }
        return result;
    };

    db::Database book;
    sqlite3* raw = nullptr;
    auto openBoth = [&] {
        book = openEngine();
        raw = openRaw();
    };
    auto closeBoth = [&] {
        book.Close();
        sqlite3_close(raw);
        raw = nullptr;
    };

    // Full scan: every entry's account, amount (as Currency) and description (as text).
    auto layerScan = [&](db::RecordsetType type) {
        db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT * FROM vi"), type);
        db::Currency total;
        qint64 accounts = 0;
        qint64 chars = 0;
        while (!rs.Eof()) {
            accounts += rs.Field(QStringLiteral("vitlID")).toLong();
            total += rs.Field(QStringLiteral("viArvo")).toCurrency();
            chars += rs.Field(QStringLiteral("viSelite")).toString().size();
            rs.MoveNext();
        }
        g_sink = g_sink + total.ticks() + accounts + chars;
    };
    auto rawScan = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT * FROM vi", -1, &st, nullptr);
        db::Currency total;
        qint64 accounts = 0;
        qint64 chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            accounts += sqlite3_column_int(st, 2);
            total += amountOf(st, 4);
            chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 5)),
                                       sqlite3_column_bytes(st, 5))
                         .size();
        }
        sqlite3_finalize(st);
        g_sink = g_sink + total.ticks() + accounts + chars;
    };
    if (wanted("scan")) {
        double layer = 0;
        double layerForward = 0;
        double rawMs = 0;
        layer = timed(openBoth, [&] { layerScan(db::RecordsetType::Dynaset); });
        closeBoth();
        layerForward = timed(openBoth, [&] { layerScan(db::RecordsetType::ForwardOnly); });
        closeBoth();
        rawMs = timed(openBoth, rawScan);
        closeBoth();
        report("scan, dynaset (Field by name)", entries, layer, rawMs);
        report("scan, forward-only (Field by name)", entries, layerForward, rawMs);
    }

    // Inserts: the record classes' way, a result set of no rows, AddNew, fields, key, Update.
    const int inserts = 20000;
    auto setEntry = [](db::Recordset& rs, int i) {
        rs.AddNew();
        rs.SetField(QStringLiteral("vitoID"), i % 1000 + 1);
        rs.SetField(QStringLiteral("vitlID"), i % 200 + 1);
        rs.SetField(QStringLiteral("viTyyppi"), QStringLiteral("D"));
        rs.SetField(QStringLiteral("viArvo"), db::Currency::fromTicks(1234500 + i));
        rs.SetField(QStringLiteral("viSelite"), QStringLiteral("Uusi vienti %1").arg(i));
        rs.SetField(QStringLiteral("viAvausvienti"), false);
        rs.SetField(QStringLiteral("viPaatosvienti"), false);
        rs.SetField(QStringLiteral("viAutomaatti"), false);
        g_sink = g_sink + rs.Field(QStringLiteral("viID")).toLong();
        rs.Update();
    };
    auto rawInsert = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            raw,
            "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti, viPaatosvienti, "
            "viAutomaatti) VALUES (?, ?, ?, ?, ?, 0, 0, 0)",
            -1, &st, nullptr);
        for (int i = 0; i < inserts; ++i) {
            sqlite3_bind_int(st, 1, i % 1000 + 1);
            sqlite3_bind_int(st, 2, i % 200 + 1);
            sqlite3_bind_text(st, 3, "D", 1, SQLITE_STATIC);
            sqlite3_bind_double(st, 4, (1234500 + i) / 10000.0);
            const QByteArray text = QStringLiteral("Uusi vienti %1").arg(i).toUtf8();
            sqlite3_bind_text(st, 5, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
            g_sink = g_sink + sqlite3_last_insert_rowid(raw);
        }
        sqlite3_finalize(st);
    };
    if (wanted("insert")) {
        const double perRow = timed(openBoth, [&] {
            for (int i = 0; i < inserts; ++i) {
                db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT * FROM vi WHERE viID = 0"));
                setEntry(rs, i);
            }
        });
        closeBoth();
        const double reused = timed(openBoth, [&] {
            db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT * FROM vi WHERE viID = 0"));
            for (int i = 0; i < inserts; ++i) {
                setEntry(rs, i);
            }
        });
        closeBoth();
        const double rawMs = timed(openBoth, rawInsert);
        closeBoth();
        report("insert, AddNew/Update, a new set per row", inserts, perRow, rawMs);
        report("insert, AddNew/Update, one set", inserts, reused, rawMs);
    }

    // UPDATE through Execute: one statement per account, the key pasted as the program does.
    if (wanted("update")) {
        const double layer = timed(openBoth, [&] {
            for (int a = 1; a <= size.accounts; ++a) {
                book.Execute(QStringLiteral("UPDATE vi SET viArvo = viArvo + 1 WHERE vitlID = %1").arg(a));
            }
        });
        closeBoth();
        const double bound = timed(openBoth, [&] {
            for (int a = 1; a <= size.accounts; ++a) {
                book.Execute(QStringLiteral("UPDATE vi SET viArvo = viArvo + 1 WHERE vitlID = ?"),
                             {db::Value(a)});
            }
        });
        closeBoth();
        const double rawMs = timed(openBoth, [&] {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw, "UPDATE vi SET viArvo = viArvo + 1 WHERE vitlID = ?", -1, &st, nullptr);
            for (int a = 1; a <= size.accounts; ++a) {
                sqlite3_bind_int(st, 1, a);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        });
        closeBoth();
        report("UPDATE by account (200 statements), pasted", entries, layer, rawMs);
        report("UPDATE by account (200 statements), bound", entries, bound, rawMs);
    }

    // DELETE through Execute: the entries of 10 000 vouchers, one statement each.
    if (wanted("delete")) {
        const int deletes = std::min(10000, vouchers);
        const double layer = timed(openBoth, [&] {
            for (int v = 1; v <= deletes; ++v) {
                book.Execute(QStringLiteral("DELETE FROM vi WHERE vitoID = %1").arg(v));
            }
        });
        closeBoth();
        const double bound = timed(openBoth, [&] {
            for (int v = 1; v <= deletes; ++v) {
                book.Execute(QStringLiteral("DELETE FROM vi WHERE vitoID = ?"), {v});
            }
        });
        closeBoth();
        const double rawMs = timed(openBoth, [&] {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw, "DELETE FROM vi WHERE vitoID = ?", -1, &st, nullptr);
            for (int v = 1; v <= deletes; ++v) {
                sqlite3_bind_int(st, 1, v);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        });
        closeBoth();
        report("DELETE by voucher (10 000 statements), pasted", deletes * 5 / 2, layer, rawMs);
        report("DELETE by voucher (10 000 statements), bound", deletes * 5 / 2, bound, rawMs);
    }

    // Opening: the quick integrity check that lets a damaged book be found at the start.
    if (wanted("open")) {
        freshCopy();
        QElapsedTimer t;
        t.start();
        db::Engine::OpenDatabase(g_work).Close();
        const double checked = t.nsecsElapsed() / 1e6;
        t.restart();
        openEngine().Close();
        std::printf("\nopen with integrity check %.1f ms, without %.1f ms\n", checked,
                    t.nsecsElapsed() / 1e6);
    }
    return 0;
}
