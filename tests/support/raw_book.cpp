#include "raw_book.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sqlite3.h>
#include <sstream>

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

QByteArray PythonRandomBytes(quint32 seed, int count) {
    // Python seeds its Mersenne Twister by init_by_array with the seed as the key.
    constexpr int N = 624;
    std::array<quint32, N> mt{};
    mt[0] = 19650218u;
    for (int i = 1; i < N; ++i) {
        mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + quint32(i);
    }
    int i = 1;
    for (int k = N; k > 0; --k) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + seed;
        if (++i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
    }
    for (int k = N - 1; k > 0; --k) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) - quint32(i);
        if (++i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
    }
    mt[0] = 0x80000000u;
    std::stringstream state;
    for (const quint32 word : mt) {
        state << word << ' ';
    }
    std::mt19937 engine;
    state >> engine;
    // randbytes is getrandbits of 8 * count bits in little-endian order, the first word lowest.
    QByteArray bytes;
    while (bytes.size() < count) {
        const quint32 word = engine();
        for (int b = 0; b < 4 && bytes.size() < count; ++b) {
            bytes.append(char((word >> (8 * b)) & 0xFF));
        }
    }
    return bytes;
}

namespace {

// A cell of the schema's leaf pages: where it lies in the file, the key of its entry, and where its
// payload begins and ends on the page.
struct SchemaCell {
    qint64 page = 0; // the page's first byte in the file
    int offset = 0;  // the cell's, on the page
    qint64 key = 0;
    int payload = 0;
    int payloadEnd = 0;
};

std::vector<SchemaCell> schemaCells(const QByteArray& bytes, const QString& path) {
    const qint64 pageSize = RawNumbers(path, "PRAGMA page_size").at(0);
    std::vector<SchemaCell> cells;
    for (const qint64 number :
         RawNumbers(path, "SELECT pageno FROM dbstat WHERE name = 'sqlite_schema' AND pagetype = 'leaf' "
                          "ORDER BY path")) {
        const qint64 page = (number - 1) * pageSize;
        const int header = number == 1 ? 100 : 0;
        const auto at = [&](qint64 offset) { return quint8(bytes[int(page + offset)]); };
        const auto varint = [&](int& p) {
            qint64 value = 0;
            do {
                value = value * 128 + (at(p) & 0x7F);
            } while (at(p++) & 0x80);
            return value;
        };
        for (int c = 0; c < at(header + 3) * 256 + at(header + 4); ++c) {
            SchemaCell cell{page, at(header + 8 + 2 * c) * 256 + at(header + 9 + 2 * c)};
            int p = cell.offset;
            const qint64 length = varint(p);
            cell.key = varint(p);
            cell.payload = p;
            cell.payloadEnd = int(std::min<qint64>(p + length, pageSize));
            cells.push_back(cell);
        }
    }
    return cells;
}

} // namespace

void DamageFirstSchemaPage(QByteArray& bytes, const QString& path, SchemaDamage damage) {
    const std::vector<SchemaCell> cells = schemaCells(bytes, path);
    ASSERT_FALSE(cells.empty());
    const qint64 page = cells.front().page;
    const qint64 pageSize = RawNumbers(path, "PRAGMA page_size").at(0);
    if (damage == SchemaDamage::WholePage) {
        bytes.replace(int(page), int(pageSize), QByteArray(int(pageSize), '\0'));
        return;
    }
    const int from = 2366;
    const int length = 1060;
    // The cells the bytes fall on, each reaching up to the next one on the page: they must be
    // those of ma, mr and tase, as in the damage measured by hand.
    std::map<int, qint64> onPage; // offset: the entry's key
    for (const SchemaCell& cell : cells) {
        if (cell.page == page) {
            onPage[cell.offset] = cell.key;
        }
    }
    QStringList hit;
    for (auto it = onPage.begin(); it != onPage.end(); ++it) {
        const qint64 end = std::next(it) == onPage.end() ? pageSize : std::next(it)->first;
        if (it->first < from + length && end > from) {
            hit << RawTexts(path,
                            "SELECT name FROM sqlite_master WHERE rowid = " + QByteArray::number(it->second))
                       .at(0);
        }
    }
    hit.sort();
    ASSERT_EQ(hit, (QStringList{QStringLiteral("ma"), QStringLiteral("mr"), QStringLiteral("tase")}))
        << "the demonstration book's schema lies otherwise than where the damage was measured";
    bytes.replace(int(page + from), length,
                  damage == SchemaDamage::Zeros ? QByteArray(length, '\0') : PythonRandomBytes(22, length));
}

void GarbleSchemaEntry(QByteArray& bytes, const QString& path, const char* name) {
    const std::vector<qint64> keys =
        RawNumbers(path, QByteArray("SELECT rowid FROM sqlite_master WHERE name = '") + name + "'");
    ASSERT_EQ(keys.size(), 1u) << name;
    for (const SchemaCell& cell : schemaCells(bytes, path)) {
        if (cell.key == keys.front()) {
            // A record header of 0xFF bytes claims more than the payload holds.
            bytes.replace(int(cell.page + cell.payload), cell.payloadEnd - cell.payload,
                          QByteArray(cell.payloadEnd - cell.payload, char(0xFF)));
            return;
        }
    }
    ADD_FAILURE() << "no cell of the entry of " << name;
}

} // namespace kontava::test
