#pragma once
// The period-change window: shows the period being closed and the next one, asks for the balance
// model whose closing balances open the next period, and runs the change (statements/
// period_change.h) with its status and progress. The settings window opens it modally. While the
// change runs its commands and its close box do nothing, so it can be neither started twice nor
// left half-way; the program-wide period dates move only after the change has committed.

#include <QDialog>
#include <memory>

namespace Ui {
class frmKaudenVaihto;
}

namespace kontava {

class frmKaudenVaihto : public QDialog {
    Q_OBJECT
public:
    // 4920 x 5835 twips, or more when the fonts need it.
    static constexpr int kWidthTwips = 4920;
    static constexpr int kHeightTwips = 5835;

    // The load: the period labels and the balance models, none chosen.
    explicit frmKaudenVaihto(QWidget* parent = nullptr);
    ~frmKaudenVaihto() override;

    // A blank entry (item data 0), then the balance-sheet models by name.
    void FillBalanceModels();

    // True once a change has committed.
    bool changed() const { return changed_; }
    bool running() const { return running_; }

    // "Peru", Esc: closes without a change, except while the change runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cTilikaudenvaihto_Click();
    void setRunning(bool running);

    std::unique_ptr<Ui::frmKaudenVaihto> ui;
    bool running_ = false;
    bool changed_ = false;
};

} // namespace kontava
