/*
 * Finds the backup stick among the drives, lays out and reads its dated folders, and compacts the
 * book in place. Day folders go from name to number and back: BackupDayNumber reads an eight-digit
 * name as an int, and BackupDayText and BackupDayFolder zero-pad that int to eight digits again.
 * ListBackupDays sorts the numbers ascending and walks them backwards, so the newest day comes
 * first. CompactBookInPlace holds a MaintenanceLock for its whole run, reserves a temporary name
 * beside the book, compacts into it, renames it over the book, and reports failed steps as text in
 * its result.
 */
#include "shell/maintenance/backup_stick.h"

#include "db/database.h"
#include "db/errors.h"
#include "shell/maintenance/book_files.h"
#include "shell/maintenance/maintenance_errors.h"
#include "shell/maintenance/maintenance_progress.h"
#include "shell/maintenance/modFolders.h"
#include "shell/settings.h"
#include "shell/sorting.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

namespace kontava {

QString StickNotSupportedText() {
    return QStringLiteral("Tietokoneesi ei tue ") + QLatin1String(kStickLabel) +
           QStringLiteral("-muistitikkuvarmistusta.");
}

std::optional<Drive> FindBackupStick(const FileSystemObject& fs) {
    // Drives are checked in the order Drives() gives them, and the first match wins.
    for (const Drive& drive : fs.Drives()) {
        if (drive.IsReady && drive.DriveType == DriveKind::Removable &&
            drive.VolumeName.toUpper() == QLatin1String(kStickLabel)) {
            return drive;
        }
    }
    return std::nullopt;
}

QString StickProgramFolder(const FileSystemObject& fs, const QString& driveLetter) {
    return fs.BuildPath(driveLetter, Settings().AppTitle);
}

QString DayFolderName(const QDate& day) {
    return day.toString(QStringLiteral("yyyyMMdd"));
}

std::optional<int> BackupDayNumber(const QString& folderName) {
    // Only exactly eight digits pass, so toInt cannot fail here. The date itself is not checked,
    // so a name like 20241399 is also accepted.
    if (folderName.size() != 8) {
        return std::nullopt;
    }
    for (const QChar c : folderName) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    return folderName.toInt();
}

QString BackupDayText(int dayNumber) {
    // 20240131 pads to "20240131", and its parts give "31", "01" and "2024", so the text is
    // "31.01.2024". 101 pads to "00000101" and gives "01.01.0000".
    const QString digits = QStringLiteral("%1").arg(dayNumber, 8, 10, QLatin1Char('0'));
    return digits.mid(6, 2) + QLatin1Char('.') + digits.mid(4, 2) + QLatin1Char('.') + digits.left(4);
}

QString BackupDayFolder(const FileSystemObject& fs, const QString& programFolder, int dayNumber) {
    return fs.BuildPath(programFolder, QStringLiteral("%1").arg(dayNumber, 8, 10, QLatin1Char('0')));
}

QList<BackupDay> ListBackupDays(const FileSystemObject& fs, const QString& programFolder) {
    std::vector<int> numbers;
    for (const Folder& sub : fs.GetFolder(programFolder).SubFolders()) {
        if (const auto number = BackupDayNumber(sub.Name)) {
            numbers.push_back(*number);
        }
    }
    // yyyymmdd numbers sort in date order, so after the ascending sort the reverse walk lists the
    // newest day first.
    QuickSort(numbers);
    QList<BackupDay> days;
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
        days.append({*it, BackupDayText(*it)});
    }
    return days;
}

QStringList ListDayCopies(const FileSystemObject& fs, const QString& dayFolder) {
    QStringList names;
    for (const File& file : fs.GetFolder(dayFolder).Files()) {
        names.append(file.Name);
    }
    return names;
}

QString PrepareStickCopy(const FileSystemObject& fs, const QString& driveLetter, const QString& bookPath,
                         const QDate& day) {
    const QString programFolder = StickProgramFolder(fs, driveLetter);
    // The program folder is made first because the day folder is created inside it.
    if (!fs.FolderExists(programFolder)) {
        fs.CreateFolder(programFolder);
    }
    const QString dayFolder = fs.BuildPath(programFolder, DayFolderName(day));
    if (!fs.FolderExists(dayFolder)) {
        fs.CreateFolder(dayFolder);
    }
    // Only the book's file name is kept, so two books with the same file name from different
    // folders share one path on the stick.
    return fs.BuildPath(dayFolder, fs.GetFileName(bookPath));
}

namespace {

// Why no temporary file could be made in the folder, as the file system would number it.
MaintenanceError tempFileFailure(const QString& folder) {
    const QFileInfo info(folder);
    // The folder decides the error number: not a directory gives PathNotFound, a directory that
    // cannot be written gives PermissionDenied, and anything else gives PathFileAccessError.
    const int number = !info.isDir()        ? FileSystemError::PathNotFound
                       : !info.isWritable() ? FileSystemError::PermissionDenied
                                            : FileSystemError::PathFileAccessError;
    return {number, FileSystemError::describe(number)};
}

} // namespace

CompactionResult CompactBookInPlace(const QString& bookPath, MaintenanceProgress& progress) {
    CompactionResult result;
    // The lock lives until the function returns, so it covers every exit path below.
    const MaintenanceLock lock;
    // Each exit calls Finish; StepDone marks only the end of the compaction.
    progress.Start();

    const QString folder = QFileInfo(bookPath).absolutePath();
    const QString temporary = GetTempFile(folder);
    // Only the name is wanted: the compaction writes a file that must not exist yet.
    if (temporary.isEmpty() || !QFile::remove(temporary)) {
        result.Failure =
            QStringLiteral("5. Tiivistys ei onnistunut: Väliaikaisen tiedoston luonti ei onnistunut: ") +
            tempFileFailure(folder).Text();
        progress.Finish();
        return result;
    }

    try {
        db::Engine::CompactDatabase(bookPath, temporary);
    } catch (const std::exception& e) {
        // The partial temporary file is removed, so a failed compaction leaves nothing behind in
        // the book's folder.
        QFile::remove(temporary);
        result.Failure = QStringLiteral("5. Tiivistys ei onnistunut: ") + ErrorOf(e).Text();
        progress.Finish();
        return result;
    }
    progress.StepDone();

    try {
        // Checked after compaction, right before the rename. It raises a FileInUse DbError, so
        // this case shares the catch and message of a failed rename.
        if (BookInUseElsewhere(bookPath)) {
            throw db::DbError(db::err::FileInUse, QStringLiteral("The book is open in another connection"));
        }
        ReplaceBookFile(temporary, bookPath);
        // Compacted becomes true only after ReplaceBookFile has returned.
        result.Compacted = true;
    } catch (const std::exception& e) {
        // A rename that fails leaves the book as it was, so the compacted copy guards nothing.
        QFile::remove(temporary);
        result.Failure = QStringLiteral("5. Tiivistetyn tietokannan kopiointi käyttöön ei onnistunut: ") +
                         ErrorOf(e).Text();
    }
    progress.Finish();
    return result;
}

} // namespace kontava
