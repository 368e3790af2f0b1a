#pragma once
// The settings window: every program-wide setting in six groups, checked while the user types and
// stored by "Tallenna" (settings file, table Settings of the book, the running program). One
// instance, modeless. "Sulje" with unsaved changes asks whether to save them, and so does the
// closing of the windows before another book is put in use; the close box loses them without asking.

#include "shell/settings_save/settings_save.h"

#include <QMainWindow>
#include <memory>

class QComboBox;
class QLineEdit;

namespace Ui {
class frmAsetukset;
}

namespace kontava {

class frmAsetukset : public QMainWindow {
    Q_OBJECT
public:
    // The load: the window shows itself at its stored place, fills the font and account lists and
    // shows the settings.
    explicit frmAsetukset(QWidget* parent = nullptr);
    ~frmAsetukset() override;

    // Puts the program-wide settings into the fields; the margins come from the report control.
    void LoadControls();
    // Both account lists from the book named in tTietokanta (DatabasePath when it is empty).
    void FillAccountCombos();
    // The fonts that both the screen and the printer offer.
    void FillFonts();

    // The save of "Tallenna", F3 and the close question's Yes: closes the window when everything
    // was stored, else leaves it open with the focus on the refused field.
    void Tallenna();
    // "Peru": the program-wide settings again, unchanged.
    void Peru();
    // "Sulje": with unsaved changes asks whether to save them; Yes saves (and closes when the save
    // completes), No closes without saving.
    void Sulje();
    // "...": another book for this run.
    void TietokantaValitse();
    // "Vaihda tilikausi": the period-change window, modal; when it has closed, the period fields
    // show the program-wide dates (the new ones only when the change committed) and the whole
    // save runs.
    void VaihdaTilikausi();

    // The fields as the save reads them.
    SettingsFields Fields() const;
    // Some field was changed since the window opened, was cancelled or saved.
    bool Changed() const { return changed_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void connectFields();
    // The save without the closing; true when it completed.
    bool save();
    // The question of "Sulje" when something was changed, and the save on Yes: true when the window
    // may close.
    bool settledBeforeClosing();
    void dateFieldLeft(QLineEdit* field);
    void marginChanged(QLineEdit* field);
    void markChanged();

    std::unique_ptr<Ui::frmAsetukset> ui;
    bool changed_ = false;
    bool loading_ = false;
    // The last fill of the account lists read the book's accounts.
    bool accountListsFilled_ = false;
};

} // namespace kontava
