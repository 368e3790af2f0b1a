#pragma once
// The chart-of-accounts window "Tilit": the accounts in a tree grouped by thousands, the current
// account's number, name, description and opening entries, and the commands to create, save,
// delete, undo, browse, step through and print the accounts.

#include "accounts/cTili.h"

#include <QMainWindow>
#include <array>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class frmTilitNew;
}

namespace kontava {

class PlainTextLimit;

class frmTilitNew : public QMainWindow {
    Q_OBJECT

public:
    // The load: the stored position, no account shown and the tree built.
    explicit frmTilitNew(QWidget* parent = nullptr);
    ~frmTilitNew() override;

    // How the main window opens it: the one instance, shown and brought forward.
    static frmTilitNew& Open();

    // The current account; a placeholder while no account is shown.
    std::shared_ptr<cTili> curTili;

    // Rebuilds the whole tree from the chart of accounts. Never changes the chart.
    void BuildTree();

    // The tree node of a key ("17ID", "1000PN", "MuutPN"), or nullptr.
    QTreeWidgetItem* FindNode(const QString& key) const;
    static QString NodeKey(const QTreeWidgetItem* node);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetCurrent(std::shared_ptr<cTili> t);
    void ShowCurrent();
    void ClearFields();
    void ShowFields(bool b);
    void RemoveNode(qint32 key, const QString& suffix);
    std::shared_ptr<cTili> NewAccount();
    void ResetCurrent();
    // False, with the add-account dialog's message, while the current account's number differs
    // from its stored one and is another account's.
    bool NumberFree();
    // Before another account is shown or the window closes: drops a new account still without a
    // number and a name; False (the current account stays) when NumberFree refuses.
    bool LeaveCurrent();
    // Saves the current account when it is changed. One whose row is gone (the tree's build deletes
    // a new account's row that is still unnamed in the book) is written anew under a new key, and
    // its node follows, so that what was typed is never lost. Gives the key of the row that was
    // gone, else 0.
    qint32 StoreCurrent();
    // StoreCurrent before the current account is let go; a failure is left to its release, which
    // tells it.
    qint32 StoreBeforeRelease();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text);
    void curTili_NameChanged(qint32 id, qint32 lNumero, const QString& sName);

    void cUusi_Click();
    bool cTallenna_Click();
    void cPoista_Click();
    void cSelaa_Click();
    void cPeru_Click();
    void cTulosta_Click();
    void Step(std::shared_ptr<cTili> (cTili::*move)() const);
    void cAvaaKaikki_Click();
    void tvTilit_Click();
    void tTilinumero_Change();
    void tNimi_Change();
    void tKuvaus_Change();

    std::unique_ptr<Ui::frmTilitNew> ui;
    PlainTextLimit* kuvausLimit_ = nullptr;
    std::array<QTreeWidgetItem*, 10> groups_{};
    bool inNumberChange_ = false;
};

} // namespace kontava
