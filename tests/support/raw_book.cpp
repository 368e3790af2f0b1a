#include "raw_book.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace kontava::test {

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString CrashDuring(const QString& path, Crash crash, const char* sql) {
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &raw);
    if (crash == Crash::Log) {
        sqlite3_exec(raw, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(raw);
        return QStringLiteral("-wal");
    }
    // A small cache spills the changed pages into the book before the end; the files are taken
    // at that moment, as a crash leaves them.
    sqlite3_exec(raw, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=2; BEGIN", nullptr, nullptr, nullptr);
    const QByteArray before = bytesOf(path);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    const QString crashed = path + QStringLiteral(".kaatunut");
    QFile::copy(path, crashed);
    EXPECT_NE(bytesOf(crashed), before) << "the change reached the book before the crash";
    QFile::copy(path + QStringLiteral("-journal"), crashed + QStringLiteral("-journal"));
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    QFile::remove(path);
    QFile::rename(crashed, path);
    QFile::rename(crashed + QStringLiteral("-journal"), path + QStringLiteral("-journal"));
    return QStringLiteral("-journal");
}

std::vector<qint64> RawNumbers(const QString& path, const QByteArray& sql) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sql.constData();
    std::vector<qint64> numbers;
    while (sqlite3_step(st) == SQLITE_ROW) {
        numbers.push_back(sqlite3_column_int64(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return numbers;
}

std::vector<QString> RawTexts(const QString& path, const QByteArray& sql) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sql.constData();
    std::vector<QString> texts;
    while (sqlite3_step(st) == SQLITE_ROW) {
        texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                          sqlite3_column_bytes(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return texts;
}

std::vector<qint64> LeafPages(const QString& path, const char* table) {
    return RawNumbers(path, QByteArray("SELECT pageno FROM dbstat WHERE name = '") + table +
                                "' AND pagetype = 'leaf' ORDER BY path");
}

void ZeroMiddleLeaf(QByteArray& bytes, const QString& path, const char* table) {
    const std::vector<qint64> leaves = LeafPages(path, table);
    ASSERT_FALSE(leaves.empty()) << table;
    const qint64 pageSize = RawNumbers(path, "PRAGMA page_size").at(0);
    bytes.replace(int((leaves[leaves.size() / 2] - 1) * pageSize), int(pageSize),
                  QByteArray(int(pageSize), '\0'));
}

} // namespace kontava::test
