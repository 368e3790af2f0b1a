#pragma once
// "RUDAVIZUDU-Hallinta": lists the days and copies on the backup stick and deletes the copies the
// user selects, asking for each.

#include "platform/files/file_system.h"
#include "shell/maintenance/ui/stick_lists.h"

#include <QWidget>
#include <memory>

namespace Ui {
class frmBackupManagement;
}

namespace kontava {

class frmBackupManagement : public QWidget {
    Q_OBJECT
public:
    explicit frmBackupManagement(QWidget* parent = nullptr);
    ~frmBackupManagement() override;

    bool InitFileSystem();

private:
    void cEtsiMuistitikku_Click();
    void lstPaiva_Click();
    void lstTietokanta_Click();
    void cPoistaValitut_Click();

    std::unique_ptr<Ui::frmBackupManagement> ui;
    StickListControls lists_;
    std::unique_ptr<FileSystemObject> fso_;
    bool fsoOk_ = false;
    QString programFolder_;
    bool stickFound_ = false;
};

} // namespace kontava
