/*
 * Drives the step-by-step lists shared by the stick's restore and management windows. The window
 * prepares its steps first. A search then finds the stick and fills the day list, and a chosen day
 * fills the copy list. The program folder that the search returns is passed back into the later
 * calls. Failures end as a status line rather than an exception.
 */
#include "shell/maintenance/ui/stick_lists.h"

#include "shell/dialogs/window_helpers.h"
#include "shell/maintenance/backup_stick.h"
#include "shell/maintenance/maintenance_errors.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace kontava {

void ShowStatus(QLabel* status, const QString& text) {
    status->setText(text);
    status->setVisible(true);
}

// Resets to the first step: the six step-2/3 and status controls plus the caller's extra widgets
// are hidden before the search button is shown, or step 1 shows the not-supported text.
void PrepareStickSteps(const StickListControls& c, std::initializer_list<QWidget*> also, bool fileSystemOk) {
    for (QWidget* hidden :
         {static_cast<QWidget*>(c.lblVaihe2), static_cast<QWidget*>(c.lstPaiva),
          static_cast<QWidget*>(c.lblVaihe3), static_cast<QWidget*>(c.lstTietokanta),
          static_cast<QWidget*>(c.lblVapaaTilaStatus), static_cast<QWidget*>(c.cEtsiMuistitikku)}) {
        hidden->setVisible(false);
    }
    for (QWidget* hidden : also) {
        hidden->setVisible(false);
    }
    if (fileSystemOk) {
        c.cEtsiMuistitikku->setVisible(true);
    } else {
        c.lblVaihe1->setText(StickNotSupportedText());
    }
}

QString SearchStickAndListDays(const FileSystemObject& fs, const StickListControls& c,
                               const QString& step2Text) {
    {
        // Signals are blocked while clearing, so selection handlers do not run for the emptied
        // lists.
        const QSignalBlocker days(c.lstPaiva);
        const QSignalBlocker copies(c.lstTietokanta);
        c.lstPaiva->clear();
        c.lstTietokanta->clear();
    }
    std::optional<Drive> stick;
    // A failing search is treated like finding no stick.
    try {
        stick = FindBackupStick(fs);
    } catch (const std::exception&) {
    }
    if (!stick) {
        ShowStatus(c.lblVapaaTilaStatus, QStringLiteral("Sopivaa muistitikkua ei löydy."));
        return {};
    }
    // %1 in step2Text takes the drive letter.
    c.lblVaihe2->setText(step2Text.arg(stick->DriveLetter));

    const QString programFolder = StickProgramFolder(fs, stick->DriveLetter);
    QList<BackupDay> days;
    try {
        // A missing program folder is created, so a fresh stick reaches the "no backups" status
        // instead of an error.
        if (!fs.FolderExists(programFolder)) {
            fs.CreateFolder(programFolder);
        }
        if (fs.GetFolder(programFolder).SubFolders().isEmpty()) {
            ShowStatus(c.lblVapaaTilaStatus, QStringLiteral("Muistitikulta ei löydy varmuuskopioita."));
            return {};
        }
        days = ListBackupDays(fs, programFolder);
    } catch (const std::exception& e) {
        // A write-protected stick without the program folder, or a stick pulled out meanwhile.
        ShowStatus(c.lblVapaaTilaStatus,
                   QStringLiteral("Muistitikun lukeminen ei onnistunut: ") + ErrorOf(e).Text());
        return {};
    }
    {
        const QSignalBlocker blocker(c.lstPaiva);
        for (const BackupDay& day : days) {
            auto* item = new QListWidgetItem(day.Text, c.lstPaiva);
            // The day number is kept in the item so ChosenDayFolder can rebuild the day's folder
            // from it.
            item->setData(kItemDataRole, day.Number);
        }
    }
    c.lblVapaaTilaStatus->setVisible(false);
    c.lblVaihe2->setVisible(true);
    c.lstPaiva->setVisible(true);
    // Once days are listed, step 1 and its search button are disabled.
    c.lblVaihe1->setEnabled(false);
    c.cEtsiMuistitikku->setEnabled(false);
    return programFolder;
}

QString ChosenDayText(const StickListControls& c) {
    const QListWidgetItem* day = c.lstPaiva->currentItem();
    // The current item counts only while it is also selected, so a list with focus but no
    // selection gives "".
    return day && day->isSelected() ? day->text() : QString();
}

QString ChosenDayFolder(const FileSystemObject& fs, const QString& programFolder,
                        const StickListControls& c) {
    const QListWidgetItem* day = c.lstPaiva->currentItem();
    if (!day || !day->isSelected()) {
        return {};
    }
    return BackupDayFolder(fs, programFolder, day->data(kItemDataRole).toInt());
}

bool ListCopiesOfChosenDay(const FileSystemObject& fs, const QString& programFolder,
                           const StickListControls& c, const QString& step3Tail) {
    const QSignalBlocker blocker(c.lstTietokanta);
    c.lstTietokanta->clear();
    const QString dayText = ChosenDayText(c);
    // A day text of one character or less lists nothing and falls through to the "no databases"
    // text.
    if (dayText.size() > 1) {
        try {
            c.lstTietokanta->addItems(ListDayCopies(fs, ChosenDayFolder(fs, programFolder, c)));
        } catch (const std::exception& e) {
            ShowStatus(c.lblVapaaTilaStatus,
                       QStringLiteral("Muistitikun lukeminen ei onnistunut: ") + ErrorOf(e).Text());
        }
    }
    // This also covers a read failure: the status line then shows the error, and step 3 says the
    // day has no databases.
    if (c.lstTietokanta->count() == 0) {
        c.lblVaihe3->setText(QStringLiteral("3. Valitulle päivälle ei löydy tietokantoja."));
        c.lblVaihe3->setVisible(true);
        c.lstTietokanta->setVisible(false);
        return false;
    }
    c.lblVaihe3->setText(QStringLiteral("3. Valitulle päivälle ") + dayText + step3Tail);
    c.lblVaihe3->setVisible(true);
    c.lstTietokanta->setVisible(true);
    return true;
}

} // namespace kontava
