#pragma once
// "Tilikartan tulostus": the first dialog of the chart of accounts listed by statement model. The
// user picks one income-statement model and one balance-sheet model; the results go to
// Settings().DatesCancelled, ChartModelsFound, ChartIncomeModelID and ChartBalanceModelID.

#include <QDialog>

class QComboBox;

namespace kontava {

class frmTilikartta : public QDialog {
    Q_OBJECT

public:
    // 4185 x 1920 twips.
    static constexpr int kWidthTwips = 4185;
    static constexpr int kHeightTwips = 1920;

    // The load: fills the two lists from a connection of its own. Without a book, or without a
    // model of either kind, it tells so and unloads itself at once (IsLoaded() false).
    explicit frmTilikartta(QWidget* parent = nullptr);

    // Loads the dialog, shows it modally when it stayed loaded, and unloads it.
    static void ShowModal(QWidget* parent = nullptr);

    bool IsLoaded() const { return loaded_; }
    void done(int result) override;

private:
    void FillModelCombos(const QString& path);
    void cSeuraava_Click();

    QComboBox* cmbTuloslaskelma_ = nullptr;
    QComboBox* cmbTase_ = nullptr;
    bool loaded_ = false;
};

} // namespace kontava
