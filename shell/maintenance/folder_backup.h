#pragma once
// The backup of the book into the backup folder of the settings, with the compaction of the book,
// and the restore of a copy from a folder.

namespace kontava {

class MaintenanceProgress;

// "Tietokannan varmuuskopio": copies the book into the backup folder and compacts it in place,
// the book before the compaction kept under the name ending in "3".
void Varmistus(MaintenanceProgress& progress);

// "Tietokannan palautus": copies a chosen book to a chosen place and, when the user agrees, makes
// it the book of the settings file and of this run, with its own settings.
void Palautus();

} // namespace kontava
