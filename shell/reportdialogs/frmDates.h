#pragma once
// The report date dialogs, one family: frmDates (income statements and balance sheets, with the
// statement options), frmDates2 (journal) and frmDates3 (general ledger). Modal; the range goes
// to Settings().ReportStartDate and ReportEndDate, the options to ReportWide, ReportGroupsOnly,
// ReportPerAccount and ReportUsedAccountsOnly, and DatesCancelled tells whether the report goes
// on. Every dialog opens with the last range chosen in any of them. "Peru" and Esc cancel; the close
// box cancels frmDates2 and frmDates3, while frmDates goes on with the range and options of its
// previous use.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace kontava {

class ReportDatesDialog : public QDialog {
    Q_OBJECT
public:
    // "Peru", Esc: DatesCancelled := True.
    void reject() override;
    // Unload: stores the window position.
    void done(int result) override;

protected:
    // cancelledAtLoad is what DatesCancelled holds while the dialog is open; a True there also
    // keeps the fiscal-period notice of the date fields quiet.
    ReportDatesDialog(const QString& formName, bool cancelledAtLoad, int widthTwips, int heightTwips,
                      QWidget* parent);

    // Where a dialog puts its own options, between the dates and the buttons.
    QVBoxLayout* optionsLayout() const { return options_; }
    // The load; each dialog calls it once its own controls are in place.
    void Load();
    // Accept, after the range: the dialog's own options into the program-wide variables.
    virtual void storeOptions() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close box: a cancel, except where DatesCancelled is False at load (frmDates), which
    // closes and leaves it False.
    void closeEvent(QCloseEvent* event) override;

private:
    void cSeuraava_Click();
    void dateFieldLeft(QLineEdit* field);

    bool cancelledAtLoad_;
    bool returningFocus_ = false;
    QLineEdit* tAlkupvm_ = nullptr;
    QLineEdit* tLoppupvm_ = nullptr;
    QVBoxLayout* options_ = nullptr;
};

// Income statements and balance sheets: the range, extensive or concise, groups with values
// only, per-account itemising and, with it, accounts with entries only.
class frmDates : public ReportDatesDialog {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 4515;
    static constexpr int kHeightTwips = 4395;

    explicit frmDates(QWidget* parent = nullptr);
    static void ShowModal(QWidget* parent = nullptr);

private:
    void storeOptions() override;
    void chkTiliErottelu_Click();

    QRadioButton* optLaaja_ = nullptr;
    QRadioButton* optSuppea_ = nullptr;
    QCheckBox* chkVainRyhmat_ = nullptr;
    QCheckBox* chkTiliErottelu_ = nullptr;
    QCheckBox* chkVainTap_ = nullptr;
};

// The journal: the range only.
class frmDates2 : public ReportDatesDialog {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 3615;
    static constexpr int kHeightTwips = 2265;

    explicit frmDates2(QWidget* parent = nullptr);
    static void ShowModal(QWidget* parent = nullptr);
};

// The general ledger: the range and accounts with entries only.
class frmDates3 : public ReportDatesDialog {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 4365;
    static constexpr int kHeightTwips = 2745;

    explicit frmDates3(QWidget* parent = nullptr);
    static void ShowModal(QWidget* parent = nullptr);

private:
    void storeOptions() override;

    QCheckBox* chkVainTap_ = nullptr;
};

} // namespace kontava
