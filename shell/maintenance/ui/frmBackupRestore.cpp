/*
 * Restores a copy from the backup stick as the book in use. The search and the day and copy lists
 * come from the shared stick-list helpers. Choosing a copy writes its full path into
 * lblPalautettavaTiedostoNimi, and the restore reads its source back from that label. The restore
 * checks that the copy is a book, closes the shared book, makes the program's folder in the
 * documents folder and asks before overwriting. It then closes the other windows, copies under a
 * maintenance lock, switches to the copy and ends the program; each failure goes through
 * RestoreFailed, which greys out the steps.
 */
#include "shell/maintenance/ui/frmBackupRestore.h"

#include "db/errors.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/system.h"
#include "shell/dbc.h"
#include "shell/maintenance/backup_stick.h"
#include "shell/maintenance/book_files.h"
#include "shell/maintenance/maintenance_errors.h"
#include "shell/maintenance/modFolders.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/windows_closer.h"
#include "ui_frmBackupRestore.h"

namespace kontava {

frmBackupRestore::frmBackupRestore(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmBackupRestore>()) {
    ui->setupUi(this);
    lists_ = StickListsOf(ui.get());
    connect(ui->cEtsiMuistitikku, &QPushButton::clicked, this, &frmBackupRestore::cEtsiMuistitikku_Click);
    connect(ui->lstPaiva, &QListWidget::itemSelectionChanged, this, &frmBackupRestore::lstPaiva_Click);
    connect(ui->lstTietokanta, &QListWidget::itemSelectionChanged, this,
            &frmBackupRestore::lstTietokanta_Click);
    connect(ui->cPalauta, &QPushButton::clicked, this, &frmBackupRestore::cPalauta_Click);
    connect(ui->cSulje, &QPushButton::clicked, this, &QWidget::close);

    fsoOk_ = InitFileSystem();
    stickFound_ = false;
    PrepareStickSteps(lists_,
                      {ui->lblPalautettavaTiedosto, ui->lblPalautettavaTiedostoNimi, ui->lblPalautusStatus,
                       ui->lblPaiva, ui->lblTietokanta, ui->cPalauta},
                      fsoOk_);
}

frmBackupRestore::~frmBackupRestore() = default;

bool frmBackupRestore::InitFileSystem() {
    fso_ = std::make_unique<FileSystemObject>();
    return true;
}

void frmBackupRestore::cEtsiMuistitikku_Click() {
    // The previous choice and status are cleared, so a new search starts from nothing.
    ui->lblPalautettavaTiedostoNimi->clear();
    ui->lblVapaaTilaStatus->clear();
    programFolder_ = SearchStickAndListDays(
        *fso_, lists_,
        QStringLiteral(
            "2. Sopiva muistitikku löytyi (%1-asema), valitse palautettavan varmuuskopion päivä:"));
    stickFound_ = !programFolder_.isEmpty();
}

void frmBackupRestore::lstPaiva_Click() {
    ui->lblPalautettavaTiedostoNimi->clear();
    ListCopiesOfChosenDay(
        *fso_, programFolder_, lists_,
        QStringLiteral(" löytyy seuraavat tietokannat, valitse palautettavan tietokannan nimi:"));
    // Any restore choice belonged to the previous day's list, so it is hidden until a copy of this
    // day is chosen.
    HideRestoreChoice();
}

void frmBackupRestore::lstTietokanta_Click() {
    const QListWidgetItem* copy = ui->lstTietokanta->currentItem();
    // The current item can stay set after its selection is cleared, so it must also be selected. A
    // day or copy text shorter than two characters counts as no choice.
    if (ChosenDayText(lists_).size() >= 2 && copy && copy->isSelected() && copy->text().size() >= 2) {
        ui->lblPalautettavaTiedostoNimi->setText(
            fso_->BuildPath(ChosenDayFolder(*fso_, programFolder_, lists_), copy->text()));
        ui->lblPalautettavaTiedostoNimi->setVisible(true);
        ui->lblPalautettavaTiedosto->setVisible(true);
        ui->cPalauta->setVisible(true);
    } else {
        HideRestoreChoice();
    }
}

void frmBackupRestore::HideRestoreChoice() {
    ui->lblPalautettavaTiedosto->setVisible(false);
    ui->lblPalautettavaTiedostoNimi->setVisible(false);
    ui->cPalauta->setVisible(false);
}

void frmBackupRestore::DisableRestoreSteps() {
    for (QWidget* w :
         {static_cast<QWidget*>(ui->lblVaihe2), static_cast<QWidget*>(ui->lblPaiva),
          static_cast<QWidget*>(ui->lstPaiva), static_cast<QWidget*>(ui->lblVaihe3),
          static_cast<QWidget*>(ui->lblTietokanta), static_cast<QWidget*>(ui->lstTietokanta),
          static_cast<QWidget*>(ui->lblPalautettavaTiedosto),
          static_cast<QWidget*>(ui->lblPalautettavaTiedostoNimi), static_cast<QWidget*>(ui->cPalauta)}) {
        w->setEnabled(false);
    }
}

void frmBackupRestore::RestoreFailed(const QString& firstLine, const QString& path,
                                     const MaintenanceError& error) {
    // The status line shows first, then the notice, then the steps are greyed out, so no further
    // restore can start from this window after a failure.
    ShowStatus(ui->lblPalautusStatus, QStringLiteral("Palautus keskeytyi."));
    ShowInfo(RestoreFailureText(firstLine, path, error));
    DisableRestoreSteps();
}

void frmBackupRestore::cPalauta_Click() {
    const SettingsState& s = Settings();
    const QString source = ui->lblPalautettavaTiedostoNimi->text();
    // A copy that is no book would become a book that does not open at the next start.
    if (!IsBook(source)) {
        // This check comes before the shared book is closed, so a rejected copy leaves the book in
        // use open.
        RestoreFailed(QStringLiteral("Kopiointi ei onnistunut: "), source,
                      {db::err::Damaged, DatabaseErrorDescription(db::err::Damaged)});
        return;
    }

    SharedDBC().SuljeDB();
    // The target folder is named by the program title inside the documents folder: documents
    // folder D and title T give folder T inside D.
    const QString folder = fso_->BuildPath(GetFolder(FolderPersonal), s.AppTitle);
    try {
        if (!fso_->FolderExists(folder)) {
            fso_->CreateFolder(folder);
        }
    } catch (const std::exception& e) {
        RestoreFailed(QStringLiteral("Kansion luonti ei onnistunut: "), folder, ErrorOf(e));
        return;
    }

    // The restored file keeps the copy's own file name inside that folder.
    const QString target = fso_->BuildPath(folder, fso_->GetFileName(source));
    // The user is asked only when the file already exists. Declining ends the restore with the
    // steps still usable.
    if (fso_->FileExists(target) &&
        !prompts().askYesNo(
            QStringLiteral("Palautus kirjoittaa yli olemassa olevan tiedoston, korvataanko tämä "
                           "tiedosto varmuuskopiolla?\n\n(") +
            target + QLatin1Char(')'))) {
        return;
    }
    // Only a restore that goes on closes the other windows, each saving its work into the book it
    // came from; while one stays open with its work, nothing is restored, and the steps stay usable
    // for another try once it is closed.
    if (!CloseWindowsBeforeEnd(this)) {
        ShowStatus(ui->lblPalautusStatus, QStringLiteral("Palautus keskeytyi."));
        ShowInfo(QStringLiteral("Palautusta ei tehty, koska kaikkia ikkunoita ei suljettu."));
        return;
    }
    // The lock lives until the method returns, covering the copy, the switch and the end of the
    // program.
    const MaintenanceLock lock;
    try {
        RestoreBook(source, target, true);
        // The shared connection is told about the replaced book only after the copy succeeds.
        SharedDBC().BookReplaced();
    } catch (const std::exception& e) {
        RestoreFailed(QStringLiteral("Kopiointi ei onnistunut: "), target, ErrorOf(e));
        return;
    }

    // When the switch does not happen, the program keeps running and this method shows no notice
    // of its own.
    if (!TakeBookIntoUseAtNextStart(target, BookSwitch::Now)) {
        return;
    }
    ShowInfo(QStringLiteral("Tietokantaa on vaihdettu. ") + s.AppTitle +
             QStringLiteral(" sammutetaan ja se tulee käynnistää uudestaan."));
    endProgramNow();
}

} // namespace kontava
