#pragma once
// A small book in the storage convention the book builder writes, for the database tests.

#include <QString>
#include <QStringList>
#include <db/database.h>
#include <filesystem>

namespace dbtest {

// Path of a file in the test's own temporary folder.
QString tempPath(const QString& name);

// A book with the base tables to, vi, tl, ma, mr and Settings (a few columns each), closed
// again; its path is returned.
QString makeBook(const QString& name = QStringLiteral("kirja.mdb"));

// Adds n vouchers with two entries each (keys 1..n and 1..2n).
void addVouchers(db::Database& book, int n);

// The whole file as bytes, and back.
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// The files beside a book that are there: its log, the log's index and a journal ("-wal", "-shm",
// "-journal", in this order).
QStringList sideFiles(const QString& path);

// Every row of every table of the book, read by SQLite alone (with its log), as text.
QString dump(const QString& path);
// The first value of a query over the book, read by SQLite alone.
int count(const QString& path, const char* sql);

} // namespace dbtest
