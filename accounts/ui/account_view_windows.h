#pragma once
// The three account views that the voucher windows open: the balances of every account
// ("Tilien saldot"), the entries of one account ("Tilien tarkastelu") and its daily balances
// ("Kontava - Päiväsaldot"). Each lists its rows in a PagedListGrid and keeps them in memory, so
// scrolling reads nothing from the book.

#include "accounts/account_views.h"

#include <QMainWindow>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace kontava {

class AccountChooser;
class PagedListGrid;

// The totals row of a view: lblDebetSumma, lblKreditSumma and lblErotusSumma.
struct TotalsRow {
    QLabel* debet = nullptr;
    QLabel* kredit = nullptr;
    QLabel* erotus = nullptr;
    // The sums and their difference, debit minus credit.
    void Show(db::Currency debit, db::Currency credit) const;
};

class frmTilienSaldot : public QMainWindow {
    Q_OBJECT

public:
    // The load: the stored position, the rows for the accounts counted now, and the balances.
    explicit frmTilienSaldot(QWidget* parent = nullptr);
    ~frmTilienSaldot() override;
    static frmTilienSaldot& Open();

    PagedListGrid& grid() const { return *grid_; }
    qint64 iCountAtLoad = 0;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InitRows(qint64 count);
    void ClearRows();
    void ShowPage();
    void CalcBalances();
    void cPaivitaSaldot_Click();
    void mTulosta_Click();

    PagedListGrid* grid_ = nullptr;
    qsizetype slots_ = 0; // data rows the list holds: the larger of the account count and 19
    std::vector<BalanceRow> rows_;
    TotalsRow totals_;
};

class frmTilitarkastelu : public QMainWindow {
    Q_OBJECT

public:
    // The load: the stored position, the account chooser with nothing chosen and an empty list
    // (which also empties tlTarkastelut).
    explicit frmTilitarkastelu(QWidget* parent = nullptr);
    ~frmTilitarkastelu() override;
    static frmTilitarkastelu& Open();

    PagedListGrid& grid() const { return *grid_; }
    AccountChooser& chooser() const { return *chooser_; }
    bool bHasRows() const { return !ledger_.rows.empty(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillLedger(qint32 account);
    void ShowPage();
    void cPaivita_Click();
    void cSulje_Click();
    void mTulosta_Click();

    PagedListGrid* grid_ = nullptr;
    AccountChooser* chooser_ = nullptr;
    Ledger ledger_;
    TotalsRow totals_;
};

class frmPaivaSaldot : public QMainWindow {
    Q_OBJECT

public:
    // The load: the stored position, the account chooser with nothing chosen and "Ei tapahtumia.".
    explicit frmPaivaSaldot(QWidget* parent = nullptr);
    ~frmPaivaSaldot() override;
    static frmPaivaSaldot& Open();

    PagedListGrid& grid() const { return *grid_; }
    AccountChooser& chooser() const { return *chooser_; }
    bool bHasRows() const { return !days_.empty(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The days of the current fiscal period, read from the settings at every fill.
    void FillDailyBalances(qint32 account);
    void ShowPage();
    void cPaivita_Click();
    void cSulje_Click();

    PagedListGrid* grid_ = nullptr;
    AccountChooser* chooser_ = nullptr;
    std::vector<DailyBalanceRow> days_;
};

} // namespace kontava
