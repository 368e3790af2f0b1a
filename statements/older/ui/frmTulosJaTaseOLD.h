#pragma once
// "Tuloslaskelma ja tase", the older window: the same models as the statement window, edited through
// two bound record views, Data1 over the models (ma) and Data2 over the rows (mr), with the tree of
// every model and row on its left. Opened instead of the statement window when the settings ask for
// the older one.
//
// What it writes: only what the user changed. Showing a row or a model writes nothing; a change
// (typed text, side, flag, account marks, formula) begins an edit of the view's current row, which
// is stored when the view leaves that row, by "Tallenna", by a press in the tree, or when the window
// closes; "Peru" takes none back. What the book refuses as the window closes is let go only when
// the user answers the question whether to close all the same. Order, drop, new and delete commands go
// through the same functions as the statement window's, and so do the statement run, its print and the chart
// listing (the statements in the older layout).

#include "statements/ui/model_tree.h"

#include <QMainWindow>
#include <QVariant>
#include <functional>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class frmTulosJaTaseOLD;
}

namespace kontava {

class RecordView;
enum class ValidateAction : int;

class frmTulosJaTaseOLD : public QMainWindow, public ModelTreeHost {
    Q_OBJECT

public:
    explicit frmTulosJaTaseOLD(QWidget* parent = nullptr);
    ~frmTulosJaTaseOLD() override;

    // How the main window opens it: the one instance, shown and brought forward. Without a usable
    // book it tells so and nothing stays open.
    static void Open();
    bool IsLoaded() const { return loaded_; }

    RecordView& Data1() const { return *data1_; }
    RecordView& Data2() const { return *data2_; }

    // The commands.
    void cUusi_Click();
    // Stores the pending row and model edits; a failure is told ("Virhe: ") and False returned.
    bool cTallenna_Click();
    void cPoista_Click();
    void cSelaa_Click();
    void cPeru_Click();
    void cAvaaKaikki_Click();
    // "Tulosta": stores what is pending, empties the statement work tables, then the date dialog,
    // the statement of the model shown through the statement engine, the print dialog and the print.
    void cTulosta_Click();
    // "Tulosta tilikartta": the chart of accounts listed by model, as the statement window prints it.
    void mTulTililuettelo_Click();
    void mLisaaTili_Click();
    void cPlussaa_Click();
    void cMiinusta_Click();
    void cTyhjennaKaava_Click();
    void cHigherGroupOrder_Click();
    void cLowerGroupOrder_Click();
    // "Tarkista tilikartta": the choice of the models, the single checks one by one (the side
    // check for both models), one box per finding, then the closing note.
    void mTarkistaTilikartta_Click();
    // Loads the selected node into the panels.
    void tvMalli_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    bool Load();
    void BuildModelTree();
    void FillAccountList();
    void FillSumRowList(qint32 maID, qint16 type);
    void RefreshBranch(qint32 rowId);
    void DropRow(const QString& draggedKey, const QString& targetKey) override;

    void EnableModelControls();
    void DisableModelControls();
    void EnableNewOnly();
    void SetRowPanel(bool shown);
    // The progress frame in the model panel's place while a statement is computed; the window waits.
    void ShowRunning(bool running);

    void Data1_Reposition();
    void Data2_Reposition();
    void Data1_Validate(ValidateAction& action, bool& save);
    void Data2_Validate(ValidateAction& action, bool& save);
    // Stores the view's pending edit (typed texts included). A failure is told and False returned;
    // the edit stays pending and on screen (unless its row is gone), so that the caller stays
    // where it is and a later save can store it.
    bool StorePending(RecordView& view);
    // The row's pending edit, then the model's; False at the first that cannot be stored.
    bool StoreBoth();
    // The view's pending edit and typed texts go; it shows its row as stored.
    void DropPending(RecordView& view);
    // Whether the row is in the book; False for 0.
    bool RowInBook(qint32 rowId) const;
    // The node the panels show, as an id that outlives the tree's rebuilds (roots included).
    QString ShownNodeId(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* FindShownNode() const;
    bool HasRow() const;
    bool HasModel() const;
    qint32 CurrentModelId() const;
    qint16 CurrentModelType() const;
    qint32 CurrentRowId() const;
    bool Protected() const;
    void BeginRowEdit();
    void SetRowField(const QString& field, const QVariant& value);

    void chkMaSuojattu_Click();
    void ShowRowAccounts(const QString& tilit);
    void ShowSelectedAccounts();
    void lstTilit_UserChange();
    void ShowFormulaText();
    void AppendFormulaTerm(const QChar& sign);
    void ShowNodeTexts();
    bool selectedIsModel() const;

    std::unique_ptr<Ui::frmTulosJaTaseOLD> ui;
    RecordView* data1_ = nullptr;
    RecordView* data2_ = nullptr;
    bool loaded_ = false;
    bool AccountListLoading = false;
    QString shownNode_;         // ShownNodeId of the node last loaded into the panels
    bool pressRefused_ = false; // the last press in the tree could not store what was pending
};

} // namespace kontava
