/*
 * Walks the user through a backup, revealing each step only when the one before succeeds. The
 * constructor hides every later step. It shows the stick search only when the book file named in
 * the settings exists, and records that file's size. The search finds the stick and checks its
 * free space against that size before offering the copy. The copy prepares a target on the stick
 * for today's date and copies the book there; only after that is compaction offered, which runs
 * with an hourglass progress and shows its outcome as step 5.
 */
#include "shell/maintenance/ui/frmBackup.h"

#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/maintenance/backup_stick.h"
#include "shell/maintenance/book_files.h"
#include "shell/maintenance/maintenance_errors.h"
#include "shell/maintenance/ui/hourglass_progress.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "ui_frmBackup.h"

#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>

namespace kontava {

frmBackup::frmBackup(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmBackup>()) {
    ui->setupUi(this);
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->lblVaihe2), static_cast<QWidget*>(ui->lblVaihe3),
          static_cast<QWidget*>(ui->lblVaihe4), static_cast<QWidget*>(ui->lblVaihe5),
          static_cast<QWidget*>(ui->lblVapaaTilaStatus), static_cast<QWidget*>(ui->cEtsiMuistitikku),
          static_cast<QWidget*>(ui->cKopioi), static_cast<QWidget*>(ui->cTiivista)}) {
        hidden->setVisible(false);
    }
    connect(ui->cEtsiMuistitikku, &QPushButton::clicked, this, &frmBackup::cEtsiMuistitikku_Click);
    connect(ui->cKopioi, &QPushButton::clicked, this, &frmBackup::cKopioi_Click);
    connect(ui->cTiivista, &QPushButton::clicked, this, &frmBackup::cTiivista_Click);
    connect(ui->cSulje, &QPushButton::clicked, this, &QWidget::close);

    fsoOk_ = InitFileSystem();
    stickFound_ = false;
    driveLetter_.clear();
    // Without the file system the form shows only the not-supported text, and the search is never
    // offered.
    if (!fsoOk_) {
        ui->lblVaihe1->setText(StickNotSupportedText());
        ui->lblKopioitavaTiedostoNimi->setText(QStringLiteral("-"));
        return;
    }
    const QString book = Settings().DatabasePath;
    // fileSize_ is the book file plus its -wal file. QFileInfo reports 0 for a missing -wal file,
    // so in that case the size is the book alone.
    if (fso_->FileExists(book)) {
        ui->lblKopioitavaTiedostoNimi->setText(book);
        // The copy holds the pages still waiting in the book's log as well.
        fileSize_ = fso_->GetFile(book).Size + QFileInfo(book + QStringLiteral("-wal")).size();
        fileFound_ = true;
        ui->cEtsiMuistitikku->setVisible(true);
    } else {
        ui->lblKopioitavaTiedostoNimi->setText(QStringLiteral("-"));
        ui->lblVaihe1->setText(QStringLiteral("Kopioitavaa tiedostoa ei löydy."));
    }
}

frmBackup::~frmBackup() = default;

bool frmBackup::InitFileSystem() {
    fso_ = std::make_unique<FileSystemObject>();
    return true;
}

void frmBackup::closeEvent(QCloseEvent* event) {
    // The window's position is stored on every close, including a close through the close button.
    StoreFormPosition(this);
    event->accept();
}

void frmBackup::cEtsiMuistitikku_Click() {
    // stickFound_ is reset first, so it is true only after this search succeeds.
    stickFound_ = false;
    std::optional<Drive> stick;
    try {
        stick = FindBackupStick(*fso_);
    } catch (...) {
        // Told below as no stick found; the log keeps why.
        LogFailure("looking for the backup stick");
    }
    if (!stick) {
        ui->lblVapaaTilaStatus->setText(QStringLiteral("Sopivaa muistitikkua ei löydy."));
        ui->lblVapaaTilaStatus->setVisible(true);
        ShowInfo(QStringLiteral("Sopivaa muistitikkua ei löydy.\n\n"
                                "Tutustu ohjelman käyttöohjeesta kappaleeseen \"Varmistus kopiotikulle\".\n"
                                "Sieltä löytyy ohjeet miten muistitikulle annetaan nimeksi \"") +
                 QLatin1String(kStickLabel) + QStringLiteral("\"."));
        return;
    }
    stickFound_ = true;
    driveLetter_ = stick->DriveLetter;
    freeSpace_ = stick->FreeSpace;
    ui->lblVaihe2->setText(QStringLiteral("2. Sopiva muistitikku löytyi (") + driveLetter_ +
                           QStringLiteral("-asema), tee kopio."));
    // Free space is compared with the size measured in the constructor. Without room the copy is
    // not offered, and the search stays available for another stick.
    enoughSpace_ = StickHasRoom(freeSpace_, fileSize_);
    if (!enoughSpace_) {
        ui->lblVapaaTilaStatus->setText(QStringLiteral("Muistitikun vapaa tila ei riitä."));
        ui->lblVapaaTilaStatus->setVisible(true);
        return;
    }
    ui->lblVapaaTilaStatus->setVisible(false);
    ui->lblVaihe2->setVisible(true);
    ui->cKopioi->setVisible(true);
    // Step 1 is greyed out once a stick with room is found, so the stick cannot change under the
    // copy.
    ui->lblVaihe1->setEnabled(false);
    ui->cEtsiMuistitikku->setEnabled(false);
}

void frmBackup::cKopioi_Click() {
    const QString book = Settings().DatabasePath;
    auto copyFailed = [this](const std::exception& e) {
        ui->lblVaihe3->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        ui->lblVaihe3->setText(QStringLiteral("3. Kopiointi ei onnitunut: ") + ErrorOf(e).Text());
        ui->lblVaihe3->setVisible(true);
    };
    QString target;
    try {
        // The target path is built from the stick's drive, the book and today's date. A failure
        // here shows as a red step 3 before the cursor changes.
        target = PrepareStickCopy(*fso_, driveLetter_, book, QDate::currentDate());
    } catch (const std::exception& e) {
        copyFailed(e);
        return;
    }

    cMouseCursor cursor;
    cursor.SetCursor(this, 11);
    // The copy button is disabled while the copy runs, so a second click cannot start another
    // copy.
    ui->cKopioi->setEnabled(false);
    try {
        CopyBook(book, target, true);
    } catch (const std::exception& e) {
        copyFailed(e);
        return;
    }
    cursor.SetCursor(this, 0);
    // Success greys out step 2 and its button and reveals step 4, the compaction offer.
    ui->lblVaihe3->setText(QStringLiteral("3. Kopiointi valmis."));
    ui->lblVaihe3->setVisible(true);
    ui->lblVaihe2->setEnabled(false);
    ui->cKopioi->setEnabled(false);
    ui->lblVaihe4->setVisible(true);
    ui->cTiivista->setVisible(true);
}

void frmBackup::cTiivista_Click() {
    // The progress object receives the compaction's step reports for this window.
    HourglassProgress progress(this);
    const CompactionResult result = CompactBookInPlace(Settings().DatabasePath, progress);
    // On failure, step 5 shows the failure text; on success it keeps the text the form gave it.
    if (!result.Compacted) {
        ui->lblVaihe5->setText(result.Failure);
    }
    // Everything up to step 4 is greyed out, so compaction runs at most once in this window.
    ui->cTiivista->setEnabled(false);
    ui->lblVaihe3->setEnabled(false);
    ui->lblVaihe4->setEnabled(false);
    ui->lblVaihe5->setVisible(true);
}

} // namespace kontava
