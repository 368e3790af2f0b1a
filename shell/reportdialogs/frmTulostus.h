#pragma once
// The print options of every report: destination (preview window or printer), number of copies
// and, on request, another printer. Modal; the results go to Settings().PrintDestination,
// PrintCopies and PrintCancelled. Closing it any other way than "Tulosta" cancels the print.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kontava {

class frmTulostus : public QDialog {
    Q_OBJECT
public:
    // 5670 x 2085 twips.
    static constexpr int kWidthTwips = 5670;
    static constexpr int kHeightTwips = 2085;

    explicit frmTulostus(QWidget* parent = nullptr);

    // Loads the dialog, shows it modally and unloads it; read the results afterwards.
    static void ShowModal(QWidget* parent = nullptr);

    // "Peruuta", Esc and the close box.
    void reject() override;
    // Unload: stores the window position.
    void done(int result) override;

private:
    void cTulosta_Click();
    void cTulostin_Click();

    QComboBox* cmbTulostusLaite_ = nullptr;
    QLineEdit* tKopioita_ = nullptr;
};

} // namespace kontava
