#pragma once
// The day and copy lists that the stick's management and restore windows share.

#include "platform/files/file_system.h"

#include <QString>
#include <initializer_list>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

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

// The controls of a window's form that has them all under these names.
template <class Form> StickListControls StickListsOf(Form* form) {
    return {form->lblVaihe1,     form->lblVaihe2,          form->lstPaiva,        form->lblVaihe3,
            form->lstTietokanta, form->lblVapaaTilaStatus, form->cEtsiMuistitikku};
}

// A window's first look: step 1 alone, with also hidden too; the search button shows when the
// file system is there, else step 1 tells that the stick is not supported.
void PrepareStickSteps(const StickListControls& c, std::initializer_list<QWidget*> also, bool fileSystemOk);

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
