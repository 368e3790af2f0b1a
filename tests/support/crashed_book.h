#pragma once
// A book left as a crash leaves it, for the tests of the open and the repair.

#include <QString>

namespace kontava::test {

enum class Crash {
    Log,     // sql committed in the write-ahead log beside the book ("-wal"), not yet in the book
    Journal, // sql cut off half-way in the rollback-journal mode: its pages already in the book, the
             // hot journal ("-journal") holding them as they were
};

// Leaves the book at path as a crash during sql leaves it; returns the side file's suffix.
QString CrashDuring(const QString& path, Crash crash, const char* sql);

} // namespace kontava::test
