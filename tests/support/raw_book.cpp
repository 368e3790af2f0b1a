/*
 * Reads and rewrites SQLite book files byte by byte and through SQLite's own C interface, so that
 * tests can stage crashes, damaged pages and crafted b-trees without the program's own code. The
 * query helpers RawNumbers and RawTexts open the file read-only and feed the byte-level functions
 * their page size, page numbers and schema keys, so a bytes argument must be a copy of the file at
 * path for the two to agree. RawPages then edits such a copy in place, page by page, keeping the
 * header's page count and each page's header in step with the cells it writes.
 */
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

// An unreadable file gives an empty array rather than failing the test.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Big-endian, as the file format stores its numbers: bytes 0x10 0x00 give 4096.
quint32 get16(const QByteArray& b, qint64 at) {
    return quint32(quint8(b[at])) << 8 | quint8(b[at + 1]);
}

void put16(QByteArray& b, qint64 at, quint32 v) {
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}

void put32(QByteArray& b, qint64 at, quint32 v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = char(v >> (24 - 8 * i));
    }
}

// Builds the varint most significant group first, so each prepended byte but the last one written
// carries the 0x80 continuation bit: 300 gives 0x82 0x2C.
QByteArray varint(quint64 v) {
    QByteArray out;
    do {
        out.prepend(char((v & 0x7F) | (out.isEmpty() ? 0 : 0x80)));
        v >>= 7;
    } while (v);
    return out;
}

// Reads up to nine bytes, seven bits each, until one has its top bit clear; length returns how
// many were read, so 0x82 0x2C gives 300 with length 2.
quint64 readVarint(const QByteArray& b, qint64 at, int& length) {
    quint64 v = 0;
    for (length = 1; length <= 9; ++length) {
        const quint8 c = quint8(b[at + length - 1]);
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80)) {
            break;
        }
    }
    return v;
}

// The b-tree page header follows the file header on page 1.
int headerOf(quint32 page) {
    // Page 1 begins with the 100-byte database file header.
    return page == 1 ? 100 : 0;
}

} // namespace

QString CrashDuring(const QString& path, Crash crash, const char* sql) {
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &raw);
    // With automatic checkpoints off and the checkpoint on close disabled, the committed change
    // stays only in the -wal file when the connection closes.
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
    // Taken before sql runs, to prove afterwards that the book itself changed.
    const QByteArray before = bytesOf(path);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    // The book and its hot journal are copied while the transaction is still open, which is the
    // state a crash would leave on disk.
    const QString crashed = path + QStringLiteral(".kaatunut");
    QFile::copy(path, crashed);
    EXPECT_NE(bytesOf(crashed), before) << "the change reached the book before the crash";
    QFile::copy(path + QStringLiteral("-journal"), crashed + QStringLiteral("-journal"));
    // The rollback restores the live book and removes its journal; the copies then take their
    // place, so the book on disk holds half-written pages with a journal to undo them.
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    QFile::remove(path);
    QFile::rename(crashed, path);
    QFile::rename(crashed + QStringLiteral("-journal"), path + QStringLiteral("-journal"));
    return QStringLiteral("-journal");
}

std::vector<qint64> RawNumbers(const QString& path, const QByteArray& sql) {
    sqlite3* raw = nullptr;
    // Read-only, so a query here never changes the book being inspected.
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
        // A NULL column gives a null pointer and zero bytes, which becomes an empty string.
        texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                          sqlite3_column_bytes(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return texts;
}

std::vector<qint64> LeafPages(const QString& path, const char* table) {
    // dbstat lists every page of the b-tree; ordering by path walks the tree left to right, which
    // for leaves is key order. The table name is spliced into the query as given.
    return RawNumbers(path, QByteArray("SELECT pageno FROM dbstat WHERE name = '") + table +
                                "' AND pagetype = 'leaf' ORDER BY path");
}

void ZeroMiddleLeaf(QByteArray& bytes, const QString& path, const char* table) {
    const std::vector<qint64> leaves = LeafPages(path, table);
    ASSERT_FALSE(leaves.empty()) << table;
    const qint64 pageSize = RawNumbers(path, "PRAGMA page_size").at(0);
    // Of five leaves the third (index 2) is chosen; page number n starts at byte (n - 1) *
    // pageSize.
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

// Page numbers and page size come from the file at path, while the cell contents are read from
// bytes, which must still match the file on the schema's leaf pages.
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
        // The leaf header holds the cell count at offset 3 and the cell pointer array from offset
        // 8.
        for (int c = 0; c < at(header + 3) * 256 + at(header + 4); ++c) {
            SchemaCell cell{page, at(header + 8 + 2 * c) * 256 + at(header + 9 + 2 * c)};
            int p = cell.offset;
            // A table leaf cell starts with the payload length, then the rowid, then the payload
            // itself.
            const qint64 length = varint(p);
            cell.key = varint(p);
            cell.payload = p;
            // Clipped at the page end, so a payload that spills onto overflow pages is covered
            // only as far as this page.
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
    // The first leaf of the schema's tree in path order.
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
        // Each cell is taken to run up to the next cell's offset, or to the page end for the last
        // one; it is hit when that span overlaps bytes 2,366 up to 3,425.
        if (it->first < from + length && end > from) {
            hit << RawTexts(path,
                            "SELECT name FROM sqlite_master WHERE rowid = " + QByteArray::number(it->second))
                       .at(0);
        }
    }
    hit.sort();
    ASSERT_EQ(hit, (QStringList{QStringLiteral("ma"), QStringLiteral("mr"), QStringLiteral("tase")}))
        << "the demonstration book's schema lies otherwise than where the damage was measured";
    // The seed and length must stay as they are for the random bytes to repeat the damage measured
    // by hand.
    bytes.replace(int(page + from), length,
                  damage == SchemaDamage::Zeros ? QByteArray(length, '\0') : PythonRandomBytes(22, length));
}

void GarbleSchemaEntry(QByteArray& bytes, const QString& path, const char* name) {
    const std::vector<qint64> keys =
        RawNumbers(path, QByteArray("SELECT rowid FROM sqlite_master WHERE name = '") + name + "'");
    // The name has to match exactly one schema row; otherwise the fatal assertion returns before
    // anything is written.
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

void WriteTableFile(const QString& path, const std::vector<std::pair<qint64, QByteArray>>& rows) {
    // Removed first so that the new table is the only thing in the file.
    QFile::remove(path);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    // The DELETE journal mode leaves no -wal file beside it, and BEGIN puts every insert into the
    // single transaction committed below.
    ASSERT_EQ(sqlite3_exec(raw,
                           "PRAGMA page_size=4096; PRAGMA journal_mode=DELETE; "
                           "CREATE TABLE t (k INTEGER PRIMARY KEY, v BLOB); BEGIN",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO t (k, v) VALUES (?, ?)", -1, &insert, nullptr);
    for (const auto& [key, value] : rows) {
        sqlite3_bind_int64(insert, 1, key);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the value, since the QByteArray's
        // buffer is reused by the next row.
        sqlite3_bind_blob(insert, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    EXPECT_EQ(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

// The page size is read from bytes 16 and 17 of the file header.
RawPages::RawPages(QByteArray& bytes) : bytes_(bytes), size_(int(get16(bytes, 16))) {}

quint32 RawPages::append() {
    bytes_.append(QByteArray(size_, '\0'));
    // After the append, the file's size divided by the page size is the new page's own 1-based
    // number, which is also written as the page count at header offset 28.
    const quint32 count = quint32(bytes_.size() / size_);
    put32(bytes_, 28, count);
    return count;
}

void RawPages::copy(quint32 from, quint32 to) {
    // The source page is taken out with mid before the target is overwritten.
    bytes_.replace(start(to), size_, bytes_.mid(start(from), size_));
}

// Assumes a leaf page: an interior page's pointer array starts at offset 12, not 8.
std::vector<int> RawPages::pointers(quint32 page) const {
    const qint64 at = start(page) + headerOf(page);
    std::vector<int> offsets;
    for (quint32 i = 0; i < get16(bytes_, at + 3); ++i) {
        offsets.push_back(int(get16(bytes_, at + 8 + 2 * i)));
    }
    return offsets;
}

QByteArray RawPages::cell(quint32 page, qint64 key) const {
    std::vector<int> offsets = pointers(page);
    std::vector<int> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    // Pointers are tried in the page's order; the first varint skipped is the payload length, the
    // second is the rowid compared with key.
    for (const int offset : offsets) {
        int l1 = 0;
        int l2 = 0;
        readVarint(bytes_, start(page) + offset, l1);
        if (qint64(readVarint(bytes_, start(page) + offset + l1, l2)) == key) {
            // The cell's end is the nearest pointer offset above its own, so any free bytes
            // between it and the next cell come along.
            const auto next = std::upper_bound(sorted.begin(), sorted.end(), offset);
            const int end = next == sorted.end() ? size_ : *next;
            return bytes_.mid(start(page) + offset, end - offset);
        }
    }
    ADD_FAILURE() << "no cell of key " << key << " on page " << page;
    return {};
}

std::vector<int> RawPages::leaf(quint32 page, const std::vector<QByteArray>& cells,
                                const std::vector<size_t>& order) {
    const qint64 base = start(page);
    const int hdr = headerOf(page);
    // Everything after the page header area is zeroed, which also clears the freeblock and
    // fragment fields; page 1 keeps its file header.
    bytes_.replace(base + hdr, size_ - hdr, QByteArray(size_ - hdr, '\0'));
    std::vector<int> offsets;
    int end = size_;
    for (const QByteArray& cell : cells) {
        // Cells are laid downward from the page end in the order given: sizes 30 and 20 on a
        // 4096-byte page land at offsets 4066 and 4046.
        end -= int(cell.size());
        bytes_.replace(base + end, cell.size(), cell);
        offsets.push_back(end);
    }
    std::vector<int> pointed;
    for (const size_t i : order) {
        pointed.push_back(offsets.at(i));
    }
    // The type byte of a table leaf page; bytes 5 and 6 then hold the start of the cell content
    // area, the lowest cell offset.
    bytes_[base + hdr] = char(0x0D);
    put16(bytes_, base + hdr + 5, quint32(end));
    setPointers(page, pointed);
    // The pointer array must end at or before the first cell, or the two would overlap.
    EXPECT_LE(hdr + 8 + 2 * int(order.size()), end) << "the pointers fit beside the cells";
    return offsets;
}

void RawPages::setPointers(quint32 page, const std::vector<int>& offsets) {
    const qint64 at = start(page) + headerOf(page);
    // The count goes at offset 3 and the two-byte offsets from offset 8, the layout of a leaf
    // page.
    put16(bytes_, at + 3, quint32(offsets.size()));
    for (size_t i = 0; i < offsets.size(); ++i) {
        put16(bytes_, at + 8 + 2 * qint64(i), quint32(offsets[i]));
    }
}

void RawPages::interior(quint32 page, const std::vector<std::pair<quint32, qint64>>& children,
                        quint32 right) {
    const qint64 base = start(page);
    const int hdr = headerOf(page);
    bytes_.replace(base + hdr, size_ - hdr, QByteArray(size_ - hdr, '\0'));
    // An interior table page: its header is 12 bytes, with the rightmost child's page number at
    // offset 8.
    bytes_[base + hdr] = char(0x05);
    put16(bytes_, base + hdr + 3, quint32(children.size()));
    put32(bytes_, base + hdr + 8, right);
    int end = size_;
    for (size_t i = 0; i < children.size(); ++i) {
        // Each interior cell is the child's four-byte page number followed by its bounding key as
        // a varint.
        QByteArray cell(4, '\0');
        put32(cell, 0, children[i].first);
        cell += varint(quint64(children[i].second));
        end -= int(cell.size());
        bytes_.replace(base + end, cell.size(), cell);
        put16(bytes_, base + hdr + 12 + 2 * qint64(i), quint32(end));
    }
    put16(bytes_, base + hdr + 5, quint32(end));
    // As in leaf, checks that the pointer array still ends before the lowest cell.
    EXPECT_LE(hdr + 12 + 2 * int(children.size()), end) << "the pointers fit beside the cells";
}

} // namespace kontava::test
