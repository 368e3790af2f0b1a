#pragma once
// Work on the book file as a whole: consistent copies, the check that a file is a book, and
// putting a compacted book in place of the original.

#include "shell/settings.h"

#include <QString>

namespace kontava {

// Closes the shared connection and keeps it from opening the book again until released, so that
// no handler that runs between the long steps of a backup reopens a book that is half replaced.
class MaintenanceLock {
public:
    MaintenanceLock();
    ~MaintenanceLock();
    MaintenanceLock(const MaintenanceLock&) = delete;
    MaintenanceLock& operator=(const MaintenanceLock&) = delete;
};

// A consistent copy of the book at source through the engine, also while the program or another
// connection has it open. The copy takes the target's name only when it is complete, as every book
// written under a name (db::Engine::PutBookInPlace): the side files left beside that name go, and
// a target that a connection has open is not replaced. The copy takes the book's read and write
// permission bits. Throws db::DbError (err::AlreadyExists for an existing target without replace,
// err::FileInUse for a target open elsewhere).
void CopyBook(const QString& source, const QString& target, bool replace);

// Puts the chosen copy at source in place of target, as the check of the copy reads it, and takes
// the target's old side files away with it (db::Engine::RestoreDatabase). Failures of the files
// come as FileSystemError, with the numbers the restore's messages tell (58 for an existing target
// without replace, 70 for a target still open elsewhere); any other as db::DbError.
void RestoreBook(const QString& source, const QString& target, bool replace);

// Whether the file is a book that passes the engine's integrity check.
bool IsBook(const QString& path);

// Whether a connection outside the shared one still has the book open: its write-ahead log is
// there only while a connection holds it. Renaming the book away from its log would lose the
// log's changes or apply them to the wrong file.
bool BookInUseElsewhere(const QString& path);

// Puts the complete file replacement in place of target in one rename (both in the same folder),
// after writing it to disk, as every book written under a name (db::Engine::PutBookInPlace): the
// side files that lay beside target go. Until the rename the target stays as it was; when the
// rename fails both files and the side files stay. Failures as RestoreBook's.
void ReplaceBookFile(const QString& replacement, const QString& target);

// Gives the closed book file at source the free name target in the same folder, as every book
// written under a name: side files left beside that name go. Failures as RestoreBook's (58 when
// the name is taken).
void MoveBookFile(const QString& source, const QString& target);

// A plain copy of the book file at source (a template) under target's name, which must be free,
// put in place as every book written under a name. It takes source's read and write permission
// bits and the owner's write permission. Throws FileSystemError.
void CopyTemplateBook(const QString& source, const QString& target);

// Names target as the book of the next start in the settings file; with BookSwitch::Now the running
// program goes over to it too. When the file cannot be written the user is told, the program stays
// on the book it has and false is returned: ending the program then would start it again on the
// old book.
bool TakeBookIntoUseAtNextStart(const QString& target, BookSwitch when);

} // namespace kontava
