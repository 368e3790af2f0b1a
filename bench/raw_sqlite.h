#pragma once
// The raw SQLite floor of the benchmarks: statements run and rows read without the program's layers.

#include <QString>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace bench {

// Runs sql; a failure throws unless mayFail (a column that may already be there).
inline void execRaw(sqlite3* db, const char* sql, bool mayFail = false) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown failure";
        sqlite3_free(message);
        if (!mayFail) {
            throw std::runtime_error(text + " in: " + sql);
        }
    }
}

// Steps through every row of a query with one bound integer (or none), reading every column.
inline qint64 rawRows(sqlite3* db, const char* sql, std::optional<qint64> parameter = std::nullopt) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
    }
    if (parameter) {
        sqlite3_bind_int64(st, 1, *parameter);
    }
    qint64 rows = 0;
    volatile qint64 sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            sink = sink + sqlite3_column_bytes(st, c);
        }
    }
    sqlite3_finalize(st);
    return rows;
}

// The first column of the first row, 0 without a row.
inline qint64 scalar(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const qint64 value = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return value;
}

// The text of a key of table Settings, empty without one.
inline QString setting(sqlite3* db, const char* key) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT setString FROM Settings WHERE setKey = ?", -1, &st, nullptr) !=
        SQLITE_OK) {
        return {};
    }
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    QString value;
    if (sqlite3_step(st) == SQLITE_ROW) {
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return value;
}

} // namespace bench
