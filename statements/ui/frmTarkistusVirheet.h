#pragma once
// "Mallien tarkistus": the model-check window. The user picks an income-statement and a
// balance-sheet model, runs the checks and reads the findings as a list; "Korjaustoiminnot /
// Saldopuoli" repairs the balance sides of the chosen models. Modeless, one instance.

#include <QMainWindow>
#include <memory>

namespace Ui {
class frmTarkistusVirheet;
}

namespace kontava {

class ModelChoice;

class frmTarkistusVirheet : public QMainWindow {
    Q_OBJECT

public:
    explicit frmTarkistusVirheet(QWidget* parent = nullptr);
    ~frmTarkistusVirheet() override;

    // Opens the window (its load fills the model lists) or brings the open one forward.
    static void Open();

    void cTarkista_Click();
    void mKorjausSaldopuoli_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool Load();

    std::unique_ptr<Ui::frmTarkistusVirheet> ui;
    ModelChoice* choice_ = nullptr;
    bool loaded_ = false;
};

} // namespace kontava
