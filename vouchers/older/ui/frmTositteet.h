#pragma once
// The older voucher window, opened instead of frmNewTositteet when the setting VanhatTositteet is
// on. The voucher fields are bound to the record view Data1 over table to; the entries of the
// current voucher are listed read-only in the grid, bound to the record view Data2, and one entry
// at a time (CurrentEntry) is edited in the fields below the grid. The same three modes as the
// voucher window: ordinary vouchers, opening entries, closing entries.

#include "db/value.h"
#include "vouchers/cVienti.h"
#include "vouchers/journal/report_road.h"
#include "vouchers/ui/voucher_window_interface.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QComboBox;
class QRadioButton;

namespace Ui {
class frmTositteet;
}

namespace kontava {

class RecordView;

// The four mode flags (VoucherWindowFlags) are set by the main window before the window loads.
class frmTositteet : public QMainWindow, public VoucherWindowInterface<frmTositteet> {
    Q_OBJECT

public:
    explicit frmTositteet(QWidget* parent = nullptr);
    ~frmTositteet() override;

    // How the main window opens the window: the four mode flags and the caption, the load when the
    // window is not loaded, then shown and brought forward. An open window opened in another mode
    // stores what is pending and shows that mode's vouchers.
    void OpenInMode(bool avausvienti, bool avaustosite, bool paatosvienti, bool paatostosite,
                    const QString& caption);

    // The check's menu item follows the check set.
    void VoucherCheckChanged();
    bool bAddingNew = false;
    bool bNewAdded = false;
    bool bAutomateButtonOrder = false;
    bool bDoCountBalance = false;
    bool bHighlightingRow = false;

    RecordView& Data1() const { return *m_data1; }
    RecordView& Data2() const { return *m_data2; }
    const std::shared_ptr<cVienti>& currentEntry() const { return CurrentEntry; }
    bool IsLoaded() const { return m_loaded; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Load();
    void wire();

    // Voucher side.
    void FillVoucherList();
    void RefreshVoucherList();
    // Stores the edited entry and the voucher's pending change (a new voucher too, date or not)
    // together, in one transaction on the view's connection. False when they could not be stored
    // (told); the typed work then stays as it was.
    bool SavePendingEdits(bool* voucherStored = nullptr);
    void DropNewVoucher();
    std::shared_ptr<cVienti> NewEntry() const;
    bool CheckVouchersPrompt();
    void CreateEmptyEntry();
    void Data1Changed();
    void ShowEntriesOfVoucher();
    void beginVoucherEdit();
    void setVoucherField(const QString& name, const db::Value& value);
    void onListClicked(int row);
    // Whether the voucher shown is a stored one whose row was deleted under the window (the typed
    // command, the voucher window): nothing of it can be stored any more.
    bool ShownVoucherDeleted();
    // Whether work typed on the voucher or its edited entry would be lost with them.
    bool HoldsTypedWork();
    // Lets the voucher deleted under the window go, nothing of it stored, at once or after the
    // question when work was typed on it. False when the user keeps it.
    bool LetGoOfDeletedVoucher();
    // The same, and the view runs its source again, so that no deleted row is left in it.
    bool LeaveDeletedVoucher();
    // The view past its last voucher: no voucher, its fields, the grid and the totals empty.
    void ShowNoVoucher();
    enum class Move { First, Previous, Next, Last };
    // A move from a voucher deleted under the window, by number, to a voucher still in the book,
    // or none when there is none that way. False when the shown voucher is no such voucher.
    bool MoveFromDeletedVoucher(Move move);
    void cmdNew();
    bool cmdSave(); // False when refused or failed (told)
    // The list's line of the voucher shown, or none when it has no line.
    void selectShownLine();
    // That line of the list chosen and highlighted, or none for -1, also after a press on the list.
    void chooseListLine(int row);
    void cmdUndo();
    void cmdDelete();
    void RefreshEntryGrid();
    void cmdBrowse();
    void cmdFirst();
    void cmdPrevious();
    void cmdNext();
    void cmdLast();
    void cmdVoucherCheck();
    VoucherWindowHooks reportHooks();
    void onNumberLeft();
    // A number text that is no voucher number: a beep, and the voucher's number back in the field.
    void settleNumber();
    QString storedNumberText() const;
    void onDateKey(int days);
    void onDateLeft();
    void onDescriptionLeft();

    // Entry side.
    void FillAccountList();
    void SetGridColumnWidths();
    void ShowEntry();
    void ClearEntryFields();
    void SelectAccountById(QComboBox* box, qint32 key);
    void HighlightEntryRow();
    void CountTotals();
    void ShowCalcAccountBalance();
    void setCurrentEntry(std::shared_ptr<cVienti> entry);
    void Data2Reposition();
    void onGridCell(int row);
    void cmdNewEntry();
    void cmdDeleteEntry();
    void onAccountChanged();
    void onAccountLeft();
    void onSideChosen();
    // Enter, the keypad's digits and the arrows; false for a key left to the button.
    bool onSideKey(QRadioButton* focused, int key, Qt::KeyboardModifiers modifiers);
    // Only the side chosen takes the focus by Tab and Shift+Tab.
    void KeepChosenSideTabStop();
    void onAmountChanged();
    void onAmountLeft(Qt::FocusReason reason);
    void onNewEntryFocused();
    bool entryFieldFocused();
    bool LetGoOfEntry();
    bool AmountTextRefused() const;
    // The grid's current row back on the edited entry, none for an entry not in it.
    void SelectEntryRow();

    std::unique_ptr<Ui::frmTositteet> ui;
    RecordView* m_data1 = nullptr;
    RecordView* m_data2 = nullptr;
    std::shared_ptr<cVienti> CurrentEntry;
    std::shared_ptr<cVienti> EmptyEntry;
    db::Currency m_shownDifference; // the difference CountTotals last showed
    bool m_loaded = false;
    bool m_listFilling = false;
    int m_rowBeforePress = -1;
    bool m_newEntryRefused = false;
    // A click into the account box started an entry: its press, then its release, select "---".
    bool m_accountClickStartedEntry = false;
    bool m_selectAccountOnRelease = false;
};

} // namespace kontava
