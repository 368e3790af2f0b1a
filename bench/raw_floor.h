#pragma once
// The floor a report is measured against: every column of every row of a query read with raw
// SQLite prepared statements on a connection opened as the program opens its books (no locking
// around each call), what reading those rows costs at the least.
#include "bench_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace bench {

// The rows the journal's template reads: vouchers, their entries and the entries' accounts.
inline constexpr const char* kJournalRows =
    "SELECT \"to\".toID, toNumero, toPvm, toSelite, toAvaustosite, toPaatostosite, viID, viTyyppi, viArvo, "
    "viSelite, tlNumero, tlNimi FROM \"to\" LEFT JOIN vi ON \"to\".toID = vi.vitoID LEFT JOIN tl ON "
    "vi.vitlID "
    "= tl.tlID";

struct Floor {
    double wall = 0;
    double cpu = 0;
    long long rows = 0;
};

inline Floor rawScan(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open the book");
    }
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message);
    }
    long long sink = 0;
    long long rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            if (sqlite3_column_type(stmt, i) == SQLITE_TEXT) {
                // The text itself, not only its length: a reader of the row needs its characters.
                const unsigned char* text = sqlite3_column_text(stmt, i);
                sink += sqlite3_column_bytes(stmt, i) + (text ? text[0] : 0);
            } else {
                sink += sqlite3_column_int64(stmt, i);
            }
        }
    }
    sqlite3_finalize(stmt);
    Floor floor{static_cast<double>(timer.nsecsElapsed()) / 1e9, cpuSeconds() - cpu, rows};
    sqlite3_close(db);
    return sink == -1 ? Floor{} : floor;
}

// The best wall-clock and the best processor time of a few scans: a loaded machine slows single
// runs by whole factors.
inline Floor bestRawScan(const QString& path, const char* sql, int runs = 3) {
    Floor best = rawScan(path, sql);
    for (int run = 1; run < runs; ++run) {
        const Floor f = rawScan(path, sql);
        best.wall = std::min(best.wall, f.wall);
        best.cpu = std::min(best.cpu, f.cpu);
    }
    return best;
}

} // namespace bench
