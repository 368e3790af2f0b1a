#pragma once
// The backup stick: a removable drive labelled "RUDAVIZUDU" that holds dated copies of the book
// in "<drive>/<program title>/<yyyymmdd>/<book file name>".

#include "platform/files/file_system.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kontava {

class MaintenanceProgress;

inline constexpr char kStickLabel[] = "RUDAVIZUDU";

// "Tietokoneesi ei tue RUDAVIZUDU-muistitikkuvarmistusta."
QString StickNotSupportedText();

// The first drive that is ready, removable and labelled "RUDAVIZUDU" (in any letter case).
std::optional<Drive> FindBackupStick(const FileSystemObject& fs);

// The stick must have more room than the book takes; equal is not enough.
inline bool StickHasRoom(qint64 freeSpace, qint64 bookSize) {
    return freeSpace > bookSize;
}

// The program's folder on the stick: the drive joined with the program title.
QString StickProgramFolder(const FileSystemObject& fs, const QString& driveLetter);
// A day's folder name, eight digits: 20240131.
QString DayFolderName(const QDate& day);
// The day number of a folder name of exactly eight digits; nothing for any other name.
std::optional<int> BackupDayNumber(const QString& folderName);
// A day number as the lists show it: 31.01.2024.
QString BackupDayText(int dayNumber);
// The folder of a day in the program folder.
QString BackupDayFolder(const FileSystemObject& fs, const QString& programFolder, int dayNumber);

struct BackupDay {
    int Number = 0;
    QString Text;
};

// The days that have a folder in the program folder, newest first; other sub-folders are left
// out. Throws FileSystemError when the folder cannot be read.
QList<BackupDay> ListBackupDays(const FileSystemObject& fs, const QString& programFolder);
// The names of the copies in a day's folder. Throws FileSystemError.
QStringList ListDayCopies(const FileSystemObject& fs, const QString& dayFolder);

// The path of the book's copy in the day's folder on the stick, creating the program and day
// folders when missing. Throws FileSystemError. The copy itself is CopyBook with replace, so a
// copy made earlier the same day is replaced, and only by a complete one.
QString PrepareStickCopy(const FileSystemObject& fs, const QString& driveLetter, const QString& bookPath,
                         const QDate& day);

// The outcome of compacting the book in place.
struct CompactionResult {
    bool Compacted = false;
    // The step's text after a failure: "5. Tiivistys ei onnistunut: ...".
    QString Failure;
};

// Compacts the book into a temporary file in its own folder and puts that in the book's place in
// one rename once it is complete. The original stays untouched until then; after a failed
// compaction or a failed rename the temporary file is removed. The shared connection is closed
// and refuses to reopen the book until the work is done.
CompactionResult CompactBookInPlace(const QString& bookPath, MaintenanceProgress& progress);

} // namespace kontava
