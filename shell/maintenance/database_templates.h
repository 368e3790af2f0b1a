#pragma once
// New books: a copy of a template book of the program folder's "mallit", or of the book in use,
// placed in the program's folder in the user's documents folder. The new book becomes the book
// of the settings file and the program ends, so that the next start opens it.

#include <QString>

namespace kontava {

enum class BookTemplate { Yhdistys, AOY, Tervakko, Kuparo };

// The template's file name in "mallit" ("perusmalli.mdb", ...).
QString TemplateFileName(BookTemplate which);
// The notice shown before the name is asked.
QString TemplateNotice(BookTemplate which);
QString CopyOfCurrentNotice();

// A name that stays a file name of its own in the target folder: not blank, no folder part or
// drive, no characters that a file name cannot hold on every system, no "..", no leading dot.
bool IsPlainFileName(const QString& name);

// Asks for the new book's name (at most 8 characters) and copies FileName (a template's file
// name, or with FromCurrent the path of the book in use) to "<documents>/<program title>/<name>.mdb".
// The other windows close before the copy, storing their work into the book in use; while one stays
// open nothing is made. On success the program ends at once; on every failure nothing changes and
// a notice tells why.
void CreateDatabaseCopy(const QString& Message, const QString& FileName, bool FromCurrent);

// The menu commands.
void LuoTietokantaMallista(BookTemplate which);
void LuoTietokantaNykyisesta();

} // namespace kontava
