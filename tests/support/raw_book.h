#pragma once
// A book read and left apart from the program, for the tests of the open and the repair.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace kontava::test {

enum class Crash {
    Log,     // sql committed in the write-ahead log beside the book ("-wal"), not yet in the book
    Journal, // sql cut off half-way in the rollback-journal mode: its pages already in the book, the
             // hot journal ("-journal") holding them as they were
};

// Leaves the book at path as a crash during sql leaves it; returns the side file's suffix.
QString CrashDuring(const QString& path, Crash crash, const char* sql);

// The whole numbers in the first column of a query over the book, read by SQLite alone.
std::vector<qint64> RawNumbers(const QString& path, const QByteArray& sql);
// The texts in the first column of a query over the book, read by SQLite alone (Null as "").
std::vector<QString> RawTexts(const QString& path, const QByteArray& sql);
// The leaf pages of a table's b-tree, in key order.
std::vector<qint64> LeafPages(const QString& path, const char* table);
// Zeroes, in bytes (a copy of the book at path), the middle leaf page of a table, as a disk that
// lost one page of it leaves the book.
void ZeroMiddleLeaf(QByteArray& bytes, const QString& path, const char* table);

// The bytes Python's random.Random(seed).randbytes(count) gives, so that a damage made by hand
// with them is written again byte for byte.
QByteArray PythonRandomBytes(quint32 seed, int count);

// Damages of the schema's first page of the demonstration book as measured by hand: 1,060 bytes
// from its byte 2,366, over the entries of ma, mr and tase and no other, random bytes
// (random.Random(22)) or zeros; or the whole page zeroed, every entry on it lost.
enum class SchemaDamage { RandomBytes, Zeros, WholePage };
// Writes the damage into bytes, a copy of the book at path.
void DamageFirstSchemaPage(QByteArray& bytes, const QString& path, SchemaDamage damage);
// Makes the entry of the table, index or view name in the schema of bytes (a copy of the book at
// path) unreadable, the other entries as they were.
void GarbleSchemaEntry(QByteArray& bytes, const QString& path, const char* name);

// A file of one table t (k INTEGER PRIMARY KEY, v BLOB) with a row for each key and value, written
// by SQLite alone with pages of 4096 bytes, so the file alone holds it: the ground for trees crafted
// as a hostile or damaged file holds them.
void WriteTableFile(const QString& path, const std::vector<std::pair<qint64, QByteArray>>& rows);

// The pages of a book file in bytes, for crafting its tables' trees as the file format lays them
// out.
class RawPages {
public:
    explicit RawPages(QByteArray& bytes);
    int pageSize() const { return size_; }
    // The first byte of a page in the file.
    qint64 start(quint32 page) const { return qint64(page - 1) * size_; }
    const QByteArray& bytes() const { return bytes_; }
    // A new zeroed page at the end of the file, counted in its header.
    quint32 append();
    // Writes page from over page to, as a stale or misplaced write leaves it.
    void copy(quint32 from, quint32 to);
    // The offsets of a table leaf's cells, in the page's order.
    std::vector<int> pointers(quint32 page) const;
    // The bytes of the cell of the key on a table's leaf page as SQLite wrote it, the cell running
    // to the next cell or the page's end.
    QByteArray cell(quint32 page, qint64 key) const;
    // Writes a table leaf holding cells, laid from the page's end, and a pointer for each entry of
    // order (an index into cells; repeated, it points at the same cell); the cells' offsets are
    // returned.
    std::vector<int> leaf(quint32 page, const std::vector<QByteArray>& cells,
                          const std::vector<size_t>& order);
    // Replaces a leaf's cell pointers (and their count) with these offsets.
    void setPointers(quint32 page, const std::vector<int>& offsets);
    // Writes a table's interior page: a cell for each child and the key that bounds it, then the
    // rightmost child.
    void interior(quint32 page, const std::vector<std::pair<quint32, qint64>>& children, quint32 right);

private:
    QByteArray& bytes_;
    int size_;
};

} // namespace kontava::test
