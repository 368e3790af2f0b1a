#pragma once
// "RUDAVIZUDU-Palautus": lists the days and copies on the backup stick, copies the chosen copy
// into the program's folder in the documents folder, makes it the book in use and ends the
// program, so that the next start opens it.

#include "platform/files/file_system.h"
#include "shell/maintenance/maintenance_errors.h"
#include "shell/maintenance/ui/stick_lists.h"

#include <QWidget>
#include <memory>

namespace Ui {
class frmBackupRestore;
}

namespace kontava {

class frmBackupRestore : public QWidget {
    Q_OBJECT
public:
    explicit frmBackupRestore(QWidget* parent = nullptr);
    ~frmBackupRestore() override;

    bool InitFileSystem();

private:
    void cEtsiMuistitikku_Click();
    void lstPaiva_Click();
    void lstTietokanta_Click();
    void cPalauta_Click();
    void DisableRestoreSteps();
    void HideRestoreChoice();
    void RestoreFailed(const QString& firstLine, const QString& path, const MaintenanceError& error);

    std::unique_ptr<Ui::frmBackupRestore> ui;
    StickListControls lists_;
    std::unique_ptr<FileSystemObject> fso_;
    bool fsoOk_ = false;
    QString programFolder_;
    bool stickFound_ = false;
};

} // namespace kontava
