#pragma once
// A small book in the storage convention the book builder writes, for the database tests.

#include <QString>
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

} // namespace dbtest
