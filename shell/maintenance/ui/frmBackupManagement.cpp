/*
 * Lets the user delete copies from the backup stick. The search and the day and copy lists come
 * from the shared stick-list helpers, and the stick's program folder is kept in programFolder_ for
 * the later steps. Selecting copies shows the delete button. Deleting asks about each selected
 * copy, stops at the first failure and lists the day again.
 */
#include "shell/maintenance/ui/frmBackupManagement.h"

#include "platform/prompts/prompts.h"
#include "shell/maintenance/backup_stick.h"
#include "shell/maintenance/maintenance_errors.h"
#include "shell/messages.h"
#include "ui_frmBackupManagement.h"

namespace kontava {

frmBackupManagement::frmBackupManagement(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmBackupManagement>()) {
    ui->setupUi(this);
    lists_ = StickListsOf(ui.get());
    connect(ui->cEtsiMuistitikku, &QPushButton::clicked, this, &frmBackupManagement::cEtsiMuistitikku_Click);
    connect(ui->lstPaiva, &QListWidget::itemSelectionChanged, this, &frmBackupManagement::lstPaiva_Click);
    connect(ui->lstTietokanta, &QListWidget::itemSelectionChanged, this,
            &frmBackupManagement::lstTietokanta_Click);
    connect(ui->cPoistaValitut, &QPushButton::clicked, this, &frmBackupManagement::cPoistaValitut_Click);
    connect(ui->cSulje, &QPushButton::clicked, this, &QWidget::close);

    fsoOk_ = InitFileSystem();
    stickFound_ = false;
    PrepareStickSteps(lists_, {ui->lblPaiva, ui->lblTietokanta, ui->cPoistaValitut}, fsoOk_);
}

frmBackupManagement::~frmBackupManagement() = default;

bool frmBackupManagement::InitFileSystem() {
    fso_ = std::make_unique<FileSystemObject>();
    return true;
}

void frmBackupManagement::cEtsiMuistitikku_Click() {
    programFolder_ = SearchStickAndListDays(
        *fso_, lists_, QStringLiteral("2. Sopiva muistitikku löytyi (%1-asema), valitse päivä:"));
    stickFound_ = !programFolder_.isEmpty();
}

void frmBackupManagement::lstPaiva_Click() {
    // The button stays hidden until a copy in the new day's list is selected.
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
        // Nothing is deleted without a chosen day, and items that are unselected or shorter than
        // two characters are passed over.
        if (dayText.size() < 2 || !item->isSelected() || item->text().size() < 2) {
            continue;
        }
        const QString copy = fso_->BuildPath(dayFolder, item->text());
        // Any answer but Yes skips only this copy; the loop goes on to the next selected one.
        if (prompts().question(QStringLiteral("Haluatko varmasti poistaa kopion ") + dayText +
                                   QStringLiteral(" / ") + item->text() + QLatin1Char('?'),
                               MessageIcon::None) != Answer::Yes) {
            continue;
        }
        try {
            fso_->DeleteFile(copy);
        } catch (const std::exception& e) {
            // The first failure stops the loop. Copies deleted before it stay deleted, and the
            // list is not refreshed.
            ShowWarning(QStringLiteral("Kopion poisto ei onnistu: ") + ErrorOf(e).Text());
            return;
        }
    }
    // The day is listed again so that the deleted copies leave the list.
    lstPaiva_Click();
    ui->cPoistaValitut->setVisible(false);
}

} // namespace kontava
