#pragma once
// The day and copy lists that the stick's management and restore windows share.

#include "platform/files/file_system.h"

#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace kontava {

struct StickListControls {
    QLabel* lblVaihe1 = nullptr;
    QLabel* lblVaihe2 = nullptr;
    QListWidget* lstPaiva = nullptr;
    QLabel* lblVaihe3 = nullptr;
    QListWidget* lstTietokanta = nullptr;
    QLabel* lblVapaaTilaStatus = nullptr;
    QPushButton* cEtsiMuistitikku = nullptr;
};

// Finds the stick and lists its days, newest first. step2Text is the text of step 2 with the
// drive in place of %1. Returns the program folder on the stick, or "" when there is no stick, no
// copy on it or it cannot be read (the red status line then tells which).
QString SearchStickAndListDays(const FileSystemObject& fs, const StickListControls& c,
                               const QString& step2Text);

// Lists the copies of the chosen day; step3Tail follows "3. Valitulle päivälle <day>". Returns
// whether the day has copies.
bool ListCopiesOfChosenDay(const FileSystemObject& fs, const QString& programFolder,
                           const StickListControls& c, const QString& step3Tail);

// The chosen day's text and folder, "" when no day is chosen.
QString ChosenDayText(const StickListControls& c);
QString ChosenDayFolder(const FileSystemObject& fs, const QString& programFolder, const StickListControls& c);

void ShowStatus(QLabel* status, const QString& text);

} // namespace kontava
