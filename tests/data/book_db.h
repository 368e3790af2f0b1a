#pragma once
// A read-only look into a book file for the tests: plain sqlite3, rows as text or numbers.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace kontava::test {

struct Cell {
    bool null = true;
    std::string text;
    double number = 0;

    long long asInt() const { return std::llround(number); }
    // Currency as ten-thousandths, the way the program holds money.
    std::int64_t asMoney() const { return std::llround(number * 10000.0); }
};

using Row = std::vector<Cell>;

class BookDb {
public:
    explicit BookDb(const std::filesystem::path& file, bool readOnly = true) {
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw std::runtime_error("cannot open " + file.string() + ": " + message);
        }
    }
    ~BookDb() { sqlite3_close(db_); }
    BookDb(const BookDb&) = delete;
    BookDb& operator=(const BookDb&) = delete;

    std::vector<Row> rows(const std::string& sql) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        }
        std::vector<Row> result;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                Cell cell;
                cell.null = sqlite3_column_type(stmt, i) == SQLITE_NULL;
                if (!cell.null) {
                    cell.text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    cell.number = sqlite3_column_double(stmt, i);
                }
                row.push_back(cell);
            }
            result.push_back(std::move(row));
        }
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(sql + ": " + message);
        }
        return result;
    }

    Cell value(const std::string& sql) const {
        const auto r = rows(sql);
        if (r.empty() || r.front().empty()) {
            throw std::runtime_error(sql + ": no rows");
        }
        return r.front().front();
    }

    void exec(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        }
    }

private:
    sqlite3* db_ = nullptr;
};

// Every table of a book, row by row in storage order, as text: a book before and after an action
// compares equal only when the action left nothing of itself behind.
inline std::string allTables(const std::filesystem::path& file) {
    BookDb book(file);
    std::string text;
    for (const Row& table : book.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                      "'kontava_test_%' ORDER BY name")) {
        text += "[" + table[0].text + "]\n";
        for (const Row& row : book.rows("SELECT * FROM \"" + table[0].text + "\" ORDER BY rowid")) {
            for (const Cell& cell : row) {
                text += (cell.null ? std::string("<null>") : cell.text) + "|";
            }
            text += "\n";
        }
    }
    return text;
}

// From now on the nth INSERT, UPDATE or DELETE (operation) of a row of table fails, as a refused
// row or a full disk would; the count starts anew in every transaction that is rolled back.
inline void failNthWrite(const std::filesystem::path& file, const std::string& table,
                         const std::string& operation, int n) {
    BookDb book(file, false);
    const std::string name = "kontava_test_fail_" + table + "_" + operation;
    book.exec("CREATE TABLE IF NOT EXISTS kontava_test_faults (name TEXT PRIMARY KEY, n INTEGER)");
    book.exec("INSERT OR REPLACE INTO kontava_test_faults VALUES ('" + name + "', 0)");
    book.exec("DROP TRIGGER IF EXISTS " + name);
    book.exec("CREATE TRIGGER " + name + " BEFORE " + operation + " ON \"" + table +
              "\" BEGIN UPDATE kontava_test_faults SET n = n + 1 WHERE name = '" + name +
              "'; SELECT RAISE(ABORT, 'kirjoitus estetty') WHERE (SELECT n FROM kontava_test_faults WHERE "
              "name = '" +
              name + "') = " + std::to_string(n) + "; END");
}

inline void dropFailures(const std::filesystem::path& file) {
    BookDb book(file, false);
    for (const Row& trigger : book.rows(
             "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'kontava_test_fail_%'")) {
        book.exec("DROP TRIGGER " + trigger[0].text);
    }
}

} // namespace kontava::test
