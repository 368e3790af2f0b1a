#pragma once
// "Tuloslaskelma ja tase": the statement window. On its left the tree of every income-statement
// and balance-sheet model with their rows; on its right the current model and, inside it, the
// current row, both edited in place; the commands keep the models and run and print the
// statement of the model shown through the statement engine.
//
// Editing model: one current model (curModel) and one current row (curModelRow), placeholders when
// none. Every field writes into them at once; they reach the book when saved by "Tallenna", by the
// save before every press in the tree, or when they are let go (the records save themselves).

#include "statements/model_records.h"
#include "statements/ui/model_tree.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class QTreeWidgetItem;
class QListWidgetItem;

namespace Ui {
class frmNewTulosJaTase;
}

namespace kontava {

class frmNewTulosJaTase : public QMainWindow, public ModelTreeHost {
    Q_OBJECT

public:
    explicit frmNewTulosJaTase(QWidget* parent = nullptr);
    ~frmNewTulosJaTase() override;

    // How the main window opens it: the one instance, shown and brought forward. Without a usable
    // book it tells so and nothing stays open.
    static void Open();

    // Whether the load went through (a book was there).
    bool IsLoaded() const { return loaded_; }

    std::shared_ptr<cMalli> curModel;
    std::shared_ptr<cMalliRivi> curModelRow;

    void SetCurrentModel(std::shared_ptr<cMalli> model);
    void SetCurrentRow(std::shared_ptr<cMalliRivi> row);
    void DisplayModelDetails();
    void DisplayRowDetails();

    void BuildModelTree();
    void FillAccountList();
    void FillSumRowList(qint32 maID, qint16 type);

    // The commands.
    void cUusi_Click();
    // Saves the current row, then the current model. A failing save throws, the objects keep
    // what was typed, and the caller's move does not happen; the close asks whether to lose it.
    bool cTallenna_Click();
    void cPoista_Click();
    void cSelaa_Click();
    void cPeru_Click();
    void cTulosta_Click();
    void cAvaaKaikki_Click();
    void mLisaaTili_Click();
    void cPlussaa_Click();
    void cMiinusta_Click();
    void cTyhjennaKaava_Click();
    void cHigherGroupOrder_Click();
    void cLowerGroupOrder_Click();
    void cmbTuloslaskelma_LostFocus();

    // The hooks of the model checks and of the chart listing by model, which come with their own
    // windows; until set, their menu items are disabled.
    static void SetModelCheckHooks(std::function<void(QWidget*)> checkModels,
                                   std::function<void(QWidget*)> openCheckWindow,
                                   std::function<void(QWidget*)> printChartByModel);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void ClearModelDetails();
    void SetModelControls(bool shown, qint16 type);
    void FillIncomeModelCombo();
    void ClearRowDetails();
    void SetRowControls(bool shown);
    void chkMaSuojattu_Click();
    void tvMalli_NodeClick();
    void ShowRowAccounts(const QString& tilit);
    void ApplyAccountSelection(bool userChange);
    void ShowFormulaText(const QString& kaava);
    void AppendFormulaTerm(const QChar& sign);
    void RefreshBranch();
    void DropRow(const QString& draggedKey, const QString& targetKey) override;
    void curModel_NameChanged(qint32 id, const QString& sName, qint16 type);
    void curModelRow_NameChanged(qint32 id, const QString& sName);
    void RunStatement();
    void RestoreModelPanel();

    std::unique_ptr<Ui::frmNewTulosJaTase> ui;
    bool loaded_ = false;
    bool displaying_ = false;          // the display writes the controls: their handlers stay out
    bool AccountListLoading = false;   // code changes the account marks
    bool pressedSelectedNode_ = false; // the last press in the tree hit the node already selected
};

} // namespace kontava
