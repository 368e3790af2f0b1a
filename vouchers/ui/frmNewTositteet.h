#pragma once
// The voucher window: the vouchers of the current period in one of three modes (ordinary,
// opening entries, closing entries), one voucher at a time with its debit and credit rows.

#include "shell/dialogs/window_command.h"
#include "vouchers/cTosite.h"
#include "vouchers/cVienti.h"
#include "vouchers/entry_widgets/entry_widgets.h"
#include "vouchers/journal/report_road.h"
#include "vouchers/ui/voucher_window_interface.h"
#include "vouchers/voucher_editor.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class frmNewTositteet;
}

namespace kontava {

class cTositePohja;
class VoucherListModel;

// The four mode flags (VoucherWindowFlags) are set before the window loads.
class frmNewTositteet : public QMainWindow, public VoucherWindowInterface<frmNewTositteet> {
    Q_OBJECT

public:
    explicit frmNewTositteet(QWidget* parent = nullptr);
    ~frmNewTositteet() override;

    // How the main window opens the window: sets the four mode flags and the caption, loads the
    // window when it is not loaded, shows it and brings it forward. An open window keeps its list
    // and its voucher; new vouchers, moves and reports follow the new flags. A load that fails
    // throws, after the window is let go.
    void OpenInMode(bool avausvienti, bool avaustosite, bool paatosvienti, bool paatostosite,
                    const QString& caption);

    // The check's menu item follows the check set.
    void VoucherCheckChanged();

    // The voucher being edited and its rows; curTosite is its voucher.
    VoucherEditor Editor;
    std::shared_ptr<cTosite>& curTosite = Editor.Current;

    bool IsLoaded() const { return m_loaded; }
    int RowCount() const { return Editor.RowCount(); }
    const std::vector<std::shared_ptr<cVienti>>& debitRows() const { return Editor.DebitRows; }
    const std::vector<std::shared_ptr<cVienti>>& creditRows() const { return Editor.CreditRows; }

    qint16 MaxLkmViennitPerTosite();
    void FillVoucherList();
    void InitRowPlaceholders();

    bool ValidateVoucher();
    // Stores the shown voucher's pending changes, it and its rows together. False when the book
    // refused them (told): the voucher then stays on screen as typed, for "Tallenna" once there
    // is room.
    bool StorePending();
    // Before another voucher is shown or the window closes: the pending changes are stored, or
    // the voucher stays (False). A voucher that "Uusi" stored and whose first save failed goes
    // from the book when it is left as "Uusi" stored it.
    bool LeaveVoucher();
    // Whether the shown voucher's row was deleted under the window (the typed command, the older
    // voucher window): nothing of it can be stored any more.
    bool ShownVoucherDeleted() const;
    // Lets the voucher deleted under the window go, nothing of it stored, at once or after the
    // question when work was typed on it, and shows no voucher. False when the user keeps it.
    bool LetGoOfDeletedVoucher();
    // Before another voucher is shown or the window closes: the shown voucher passes its check
    // and is left (LeaveVoucher), or, deleted under the window, is let go. False when it stays.
    bool CheckAndLeaveVoucher();
    // First on every road that stores the shown voucher and stays on it ("Tallenna", "Selaa",
    // "Lisää vientejä", the reports): a voucher deleted under the window can store nothing, which
    // is told once; the road stops there with the typing on screen. False then.
    bool MayStoreShownVoucher();
    // Before the rows are bound anew: no amount box may hold a refused text (told, the focus
    // there), and the changed entries are stored, the voucher's own fields not (a refusal of the
    // book told). False when the rows stay as they are.
    bool CheckRefusedAmountText();
    bool StoreChangedEntries();
    void LoadVoucher(std::shared_ptr<cTosite> voucher);
    std::shared_ptr<cTosite> NewVoucher();
    std::shared_ptr<cTosite> NewVoucherFromTemplate(const cTositePohja& pohja);
    void ShowVoucher();
    bool CheckVouchersPrompt();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    void wire();
    void setScrollFor(int lastIndex);
    int scrollValue() const;
    void releaseRows();

    // Commands.
    void cmdNew();
    void cmdSave();
    void cmdDelete();
    void cmdUndo();
    void cmdBrowse();
    void cmdFirst();
    void cmdPrevious();
    void cmdNext();
    void cmdLast();
    void cmdClose();
    void cmdVoucherCheck();
    // The window's flags, check and save for the journal and the general ledger.
    VoucherWindowHooks reportHooks();
    void cmdAddRow();
    void navigate(std::shared_ptr<cTosite> (cTosite::*step)(bool, bool) const);
    void onListChanged(int row);
    void run(const std::function<void()>& command) { RunWindowCommand(FailureWording::Numbered(), command); }

    // Header fields.
    void onNumberChanged();
    void onDateChanged();
    void onDateKey(int key);
    void onDateLeft();
    void onDescriptionChanged();

    // Rows.
    void FillAccountCombos();
    void ClearSums();
    db::Currency UpdateSums();
    void ShowBalance();
    bool CheckAutoNewVoucher();
    void ClearVoucherFields();
    void EnableVoucherControls(bool bEnable);
    void ShowRows(int s);
    void SelectAccountById(QComboBox* choice, qint32 key);
    void FocusRow(bool debit, int index, bool amount);
    void RefreshTemplateChoices();
    void applyTemplate(const std::function<std::shared_ptr<cTositePohja>()>& find);
    void applyTemplateItem(int k);
    void cmdSearch();
    void cmdEditTemplates();
    void onAmountChanged(int r, bool debit);
    void onAmountLeft(int r, bool debit);
    void onAccountLeft(int r, bool debit);
    void onDebitAmountLeft(int r);
    void followUp(int r, bool debit);
    void onNameChanged(qint32 id, const QString& sName);
    void selectShownLine();

    // Lets the shown voucher go without storing its pending changes; a new one whose first save
    // failed is removed from the book, or the user is told that it stayed there empty.
    void DropVoucher();
    // The voucher deleted under the window goes without a word, and no voucher is shown.
    void DropDeletedVoucher();

    std::unique_ptr<Ui::frmNewTositteet> ui;
    std::array<QComboBox*, 6> cmbDebetTili{};
    std::array<QLineEdit*, 6> tDebetSumma{};
    std::array<QComboBox*, 6> cmbKreditTili{};
    std::array<QLineEdit*, 6> tKreditSumma{};
    // The quick-choice buttons; index 0 is the quick choice 1.
    std::array<QPushButton*, 4> cPikavalinta{};
    // The template items of the menu made by the last build, after mTositepohjaX_0.
    std::vector<QAction*> mTositepohjaX;

    bool ListUpdating = false;
    bool m_loaded = false;
    bool m_scrollOn = false;
    bool m_inNumberChange = false;
    bool m_inAmountChange = false;
    bool m_showingRows = false;
    bool m_showingDescription = false;
    // The shown voucher's storing. The one "Uusi" stored is untouched while its number, date and
    // description are as stored.
    using NewVoucherFields = std::tuple<qint32, QDate, QString>;
    PendingHead<cTosite, cVienti, NewVoucherFields> m_pending{
        Editor, [](const cTosite& voucher) {
            return NewVoucherFields{voucher.Numero(), voucher.Paiva(), voucher.Selite()};
        }};
    QMetaObject::Connection m_nameConnection;
    VoucherListModel* m_list = nullptr; // the lines of lstTositteet
};

} // namespace kontava
