#pragma once
// A book read and left apart from the program, for the tests of the open and the repair.

#include <QByteArray>
#include <QString>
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

} // namespace kontava::test
