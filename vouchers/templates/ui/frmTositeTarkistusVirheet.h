#pragma once
// The voucher-check window "Tositteiden tarkistus": runs the check when it opens and on
// "Tarkista", and lists the findings. Modeless, one instance; both voucher windows open it.

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class frmTositeTarkistusVirheet;
}

namespace kontava {

// The voucher check behind a voucher window's first activation and its menu item: countFindings
// runs the check and returns the number of findings, openWindow shows the check window. An empty
// one asks nothing and opens nothing.
struct VoucherCheckHooks {
    std::function<qsizetype()> countFindings;
    std::function<void()> openWindow;
};
// The program's own: the check of the book and this window.
VoucherCheckHooks ProgramVoucherCheck();
// At the first activation after a load (pending, then cleared): runs the check and, when it finds
// something, asks "Tositteissa puutteita, haluatko avata tositteiden tarkistusikkunan?" and opens
// the window on Yes. A failure of the check asks nothing; when the check could not run because
// another program holds the book locked or the book can only be read, that is told instead.
void OfferVoucherCheckOnce(bool& pending, const VoucherCheckHooks& check);
// The check's True on Yes to the question above; False without findings or on a failure.
bool AskToOpenVoucherCheck(const VoucherCheckHooks& check);
// Opens the check window; the window tells its own failures.
void OpenVoucherCheckWindow(const VoucherCheckHooks& check);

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
