#pragma once
// The voucher search "Tositehaku": finds vouchers by an entry's amount or a part of the
// description and hands the chosen one back in Settings().FoundVoucherID (0 for none). Modal;
// each opening starts empty.

#include <QDialog>
#include <memory>

namespace Ui {
class frmTositeHaku;
}

namespace kontava {

class frmTositeHaku : public QDialog {
    Q_OBJECT

public:
    explicit frmTositeHaku(QWidget* parent = nullptr);
    ~frmTositeHaku() override;

    // Shows the dialog modally and unloads it; the result is in Settings().FoundVoucherID.
    static void ShowModal(QWidget* parent = nullptr);

    void done(int result) override;

private:
    void cmdSearch();
    void cmdOpen();

    std::unique_ptr<Ui::frmTositeHaku> ui;
};

} // namespace kontava
