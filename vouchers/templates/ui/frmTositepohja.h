#pragma once
// The voucher-template editor "Tositepohjat": the list of templates by name, the shown template's
// name, description and quick-choice number, and its six debit and six credit rows. Typing
// changes the records only; they store themselves on "Tallenna", on switching to another
// template and on closing. Modal, opened from the voucher window.

#include "shell/dialogs/window_command.h"
#include "vouchers/entry_widgets/entry_widgets.h"
#include "vouchers/templates/cTositePohja.h"
#include "vouchers/voucher_editor.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <tuple>

class QComboBox;
class QLineEdit;
class QMenuBar;

namespace Ui {
class frmTositepohja;
}

namespace kontava {

class frmTositepohja : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRows = 6;

    explicit frmTositepohja(QWidget* parent = nullptr);
    ~frmTositepohja() override;

    // Loads the editor, shows it modally and unloads it when it closes.
    static void ShowModal(QWidget* parent = nullptr);
    // Prepares the window as its opening does (also for tests, which show it themselves).
    void Load();

    const std::shared_ptr<cTositePohja>& current() const { return Editor.Current; }
    const std::vector<std::shared_ptr<cVientiPohja>>& debitRows() const { return Editor.DebitRows; }
    const std::vector<std::shared_ptr<cVientiPohja>>& creditRows() const { return Editor.CreditRows; }

    // The editor has no Esc key; a reject from elsewhere closes it through the closing's store,
    // so nothing typed goes unstored or untold.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wire();
    void buildMenu();
    void run(const std::function<void()>& handler) { RunWindowCommand(FailureWording::Numbered(), handler); }

    void FillTemplateList();
    void FillTemplateAccountCombos();
    void FillQuickChoiceCombo();
    std::shared_ptr<cTositePohja> CreateTemplate();
    void LoadTemplateRows(std::shared_ptr<cTositePohja> pohja);
    void ShowTemplate();
    void SelectTemplateAccount(QComboBox* choice, qint32 tlID);
    void ClearTemplateFields();
    void EnableTemplateFields(bool on);
    void ClearTemplateSums();
    db::Currency UpdateSums();
    void CheckQuickChoice();
    void releaseRecords();
    // Stores the shown template's pending changes, it and its rows together. False when the book
    // refused them (told): the template stays on screen as typed.
    bool StorePending();
    // Before another template is shown or the editor closes: the pending changes are stored, or
    // the template stays (False). A template that "Uusi" stored and whose first save failed goes
    // from the book when it is left as "Uusi" stored it.
    bool LeaveTemplate();
    // Lets the shown template go without storing its pending changes; a new one whose first save
    // failed is removed from the book, or the user is told that it stayed there empty.
    void DropTemplate();
    void selectShownLine();

    void onNameChanged(qint32 id, const QString& sName);
    void onListChosen(int row);
    void onAccountLeft(int i, bool debit);
    void onAmountChanged(int i, bool debit);
    void onDebitAmountLeft(int i);
    void onQuickChoiceChanged();

    void cmdNew();
    void cmdSave();
    void cmdDelete();
    void cmdBrowse();
    void cmdUndo();
    void cmdClose();

    std::unique_ptr<Ui::frmTositepohja> ui;
    QMenuBar* m_menuBar = nullptr;
    std::array<QComboBox*, kRows> cmbDebetTili{};
    std::array<QLineEdit*, kRows> tDebetSumma{};
    std::array<QComboBox*, kRows> cmbKreditTili{};
    std::array<QLineEdit*, kRows> tKreditSumma{};

    // The template shown and its rows; curTositePohja is the template.
    EntryEditor<cTositePohja, cVientiPohja> Editor;
    std::shared_ptr<cTositePohja>& curTositePohja = Editor.Current;
    QMetaObject::Connection m_nameConnection;
    bool ListUpdating = false;
    bool m_loaded = false;
    bool m_inAmountChange = false;
    // The shown template's storing. The one "Uusi" stored is untouched while its name, description
    // and quick choice are as stored.
    using NewTemplateFields = std::tuple<QString, QString, qint32>;
    PendingHead<cTositePohja, cVientiPohja, NewTemplateFields> m_pending{
        Editor, [](const cTositePohja& pohja) {
            return NewTemplateFields{pohja.Nimi(), pohja.Selite(), pohja.Pikavalinta()};
        }};
};

} // namespace kontava
