#pragma once
// "Tarkista tulos- ja tasemallit": the modal choice of the two models to check. The caller reads
// TulosMaID and TaseMaID after it closes; 0 for a model not chosen, both 0 when cancelled.

#include <QDialog>
#include <memory>

namespace Ui {
class frmTarkistaMallit;
}

namespace kontava {

class ModelChoice;

class frmTarkistaMallit : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 6930;
    static constexpr int kHeightTwips = 1515;

    // The load; without a usable book it tells so and stays unloaded (IsLoaded() false).
    explicit frmTarkistaMallit(QWidget* parent = nullptr);
    ~frmTarkistaMallit() override;

    bool IsLoaded() const { return loaded_; }
    void done(int result) override;

    qint32 TulosMaID = 0;
    qint32 TaseMaID = 0;

private:
    std::unique_ptr<Ui::frmTarkistaMallit> ui;
    ModelChoice* choice_ = nullptr;
    bool loaded_ = false;
};

} // namespace kontava
