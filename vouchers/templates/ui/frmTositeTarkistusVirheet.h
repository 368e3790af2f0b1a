#pragma once
// The voucher-check window "Tositteiden tarkistus": runs the check when it opens and on
// "Tarkista", and lists the findings. Modeless, one instance; both voucher windows open it.

#include <QWidget>
#include <memory>

namespace Ui {
class frmTositeTarkistusVirheet;
}

namespace kontava {

class frmTositeTarkistusVirheet : public QWidget {
    Q_OBJECT

public:
    explicit frmTositeTarkistusVirheet(QWidget* parent = nullptr);
    ~frmTositeTarkistusVirheet() override;

    // Opens the window (loading it, which runs a check) or brings the open one forward.
    static void Open();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // False when the window closed itself instead of showing.
    bool Load();
    void cmdCheck();
    void FillFindings();

    std::unique_ptr<Ui::frmTositeTarkistusVirheet> ui;
    bool m_loaded = false;
};

} // namespace kontava
