#pragma once
// Whether a book file may be written, and giving it back the right to be.

#include <QString>

namespace kontava {

// The read-only state of a book file. On this system a file counts as read-only when none of
// its write permission bits is set (what chmod a-w or a copy from a read-only medium leaves),
// whoever runs the program; a missing file is not read-only.
bool IsReadOnly(const QString& path);
// Gives the owner write permission back, to the book and to the -wal and -shm files beside it
// (one that cannot be changed is removed when it holds nothing to keep); false when the file is
// missing or a change fails. Called while no connection of the program holds the book.
bool ClearReadOnly(const QString& path);

} // namespace kontava
