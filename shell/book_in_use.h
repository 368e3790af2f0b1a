#pragma once
// Putting another book in use while the program runs: the settings window's choice of a book and
// the folder restore taken into use go the same road, so that the program goes on with the
// chosen book's own settings and never with those of the book it leaves.

#include "db/database.h"

#include <QString>
#include <functional>

namespace kontava {

// Opens the book at path with a connection of its own, to read or store its settings: a missing
// book is told with the start-up's message, a damaged one goes the repair road (and its repaired
// file is opened), any other failure is told with its reason. A book whose upgrade failed in this
// run is opened with its writes held until an upgrade succeeds. False when nothing opened.
bool OpenBookForSettings(const QString& path, db::Database& book);

// Puts the book at path in use for the rest of the run: opens it (OpenBookForSettings), brings its
// schema up to date, then DatabasePath := path and LoadSettings from it, which replaces the
// program-wide settings and the report control's margins with the book's own. A book that does
// not open or upgrade is told, and the program's settings stay as they were. beforeLoad, when
// given, runs once the book is upgraded and before anything of the settings changes (a restore
// writes the settings file there); when it returns false, the settings stay as they were too.
bool PutBookInUse(const QString& path, const std::function<bool()>& beforeLoad = {});

} // namespace kontava
