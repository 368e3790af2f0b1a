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

} // namespace kontava::test
