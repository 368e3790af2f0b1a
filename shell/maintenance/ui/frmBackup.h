#pragma once
// "RUDAVIZUDU-Varmuuskopiointi": copies the book onto the backup stick, then compacts it in place
// when the user asks for it. The steps appear one after another.

#include "platform/files/file_system.h"

#include <QWidget>
#include <memory>

namespace Ui {
class frmBackup;
}

namespace kontava {

class frmBackup : public QWidget {
    Q_OBJECT
public:
    explicit frmBackup(QWidget* parent = nullptr);
    ~frmBackup() override;

    bool InitFileSystem();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cEtsiMuistitikku_Click();
    void cKopioi_Click();
    void cTiivista_Click();

    std::unique_ptr<Ui::frmBackup> ui;
    std::unique_ptr<FileSystemObject> fso_;
    bool fsoOk_ = false;
    qint64 fileSize_ = 0;
    bool fileFound_ = false;
    QString driveLetter_;
    bool stickFound_ = false;
    qint64 freeSpace_ = 0;
    bool enoughSpace_ = false;
};

} // namespace kontava
