/*
 * A form for deleting backup copies from a stick, taken in steps: search for the stick, choose a
 * day, choose copies, then delete them. Every control after the first step starts hidden. The
 * handlers pass lists_ to the backup_stick helpers (SearchStickAndListDays, ListCopiesOfChosenDay,
 * ChosenDayText, ChosenDayFolder), which fill those widgets. programFolder_, returned by the stick
 * search, is the base folder for every later step, and fso_ carries out the file work.
 */
#include "shell/maintenance/frmBackupManagement.h"

#include "platform/prompts/prompts.h"
#include "shell/helpers.h"
#include "shell/maintenance/backup_stick.h"
#include "shell/maintenance/maintenance_errors.h"
#include "ui_frmBackupManagement.h"

namespace kontava {

frmBackupManagement::frmBackupManagement(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmBackupManagement>()) {
    ui->setupUi(this);
    // The same seven widgets are passed to every backup_stick helper call below.
    lists_ = {ui->lblVaihe1,     ui->lblVaihe2,          ui->lstPaiva,        ui->lblVaihe3,
              ui->lstTietokanta, ui->lblVapaaTilaStatus, ui->cEtsiMuistitikku};
    // Even the stick search button starts hidden; it is shown only after InitFileSystem reports
    // success.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->lblVaihe2), static_cast<QWidget*>(ui->lstPaiva),
          static_cast<QWidget*>(ui->lblVaihe3), static_cast<QWidget*>(ui->lstTietokanta),
          static_cast<QWidget*>(ui->lblVapaaTilaStatus), static_cast<QWidget*>(ui->lblPaiva),
          static_cast<QWidget*>(ui->lblTietokanta), static_cast<QWidget*>(ui->cEtsiMuistitikku),
          static_cast<QWidget*>(ui->cPoistaValitut)}) {
        hidden->setVisible(false);
    }
    connect(ui->cEtsiMuistitikku, &QPushButton::clicked, this, &frmBackupManagement::cEtsiMuistitikku_Click);
    connect(ui->lstPaiva, &QListWidget::itemSelectionChanged, this, &frmBackupManagement::lstPaiva_Click);
    connect(ui->lstTietokanta, &QListWidget::itemSelectionChanged, this,
            &frmBackupManagement::lstTietokanta_Click);
    connect(ui->cPoistaValitut, &QPushButton::clicked, this, &frmBackupManagement::cPoistaValitut_Click);
    connect(ui->cSulje, &QPushButton::clicked, this, &QWidget::close);

    fsoOk_ = InitFileSystem();
    stickFound_ = false;
    if (fsoOk_) {
        ui->cEtsiMuistitikku->setVisible(true);
    } else {
        ui->lblVaihe1->setText(StickNotSupportedText());
    }
}

frmBackupManagement::~frmBackupManagement() = default;

// Creates the fso_ that every handler dereferences; it returns true in every case.
bool frmBackupManagement::InitFileSystem() {
    fso_ = std::make_unique<FileSystemObject>();
    return true;
}

void frmBackupManagement::cEtsiMuistitikku_Click() {
    programFolder_ = SearchStickAndListDays(
        *fso_, lists_, QStringLiteral("2. Sopiva muistitikku löytyi (%1-asema), valitse päivä:"));
    // An empty programFolder_ means that no suitable stick was found.
    stickFound_ = !programFolder_.isEmpty();
}

void frmBackupManagement::lstPaiva_Click() {
    // Choosing a day refills the copy list, so the delete button hides until a copy is selected
    // again.
    ui->cPoistaValitut->setVisible(false);
    ListCopiesOfChosenDay(
        *fso_, programFolder_, lists_,
        QStringLiteral(" löytyy seuraavat tietokannat, valitse poistettavien tietokantojen nimet:"));
}

void frmBackupManagement::lstTietokanta_Click() {
    ui->cPoistaValitut->setVisible(!ui->lstTietokanta->selectedItems().isEmpty());
}

void frmBackupManagement::cPoistaValitut_Click() {
    const QString dayText = ChosenDayText(lists_);
    const QString dayFolder = ChosenDayFolder(*fso_, programFolder_, lists_);
    const int count = ui->lstTietokanta->count();
    for (int i = 0; i < count; ++i) {
        const QListWidgetItem* item = ui->lstTietokanta->item(i);
        // Each selected copy is handled on its own; rows with text shorter than two characters,
        // and every row when the day text is that short, are skipped.
        if (dayText.size() < 2 || !item->isSelected() || item->text().size() < 2) {
            continue;
        }
        const QString copy = fso_->BuildPath(dayFolder, item->text());
        if (prompts().question(QStringLiteral("Haluatko varmasti poistaa kopion ") + dayText +
                                   QStringLiteral(" / ") + item->text() + QLatin1Char('?'),
                               MessageIcon::None) != Answer::Yes) {
            // A "no" skips only that copy; the loop moves on to the next selected copy.
            continue;
        }
        try {
            fso_->DeleteFile(copy);
        } catch (const std::exception& e) {
            // The first failed delete stops the loop without refreshing the list; copies already
            // deleted stay deleted.
            ShowWarning(QStringLiteral("Kopion poisto ei onnistu: ") + ErrorOf(e).Text());
            return;
        }
    }
    // Relists the chosen day's remaining copies, which clears the selection, so the button is
    // hidden again.
    lstPaiva_Click();
    ui->cPoistaValitut->setVisible(false);
}

} // namespace kontava
