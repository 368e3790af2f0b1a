#pragma once
// The model tree and the two lists of the statement windows (the statement window and the older
// one), with what both do with them: the tree of every model and its rows keyed by "ma"/"mr" and
// the id, the drag of a row and the tree's side of its drop; the account list, sorted by its texts
// with any number of items marked, each click toggling one; the list of rows a formula can sum.
// The windows keep their own records and saves; they pass the book in.

#include "statements/model_editing.h"
#include "statements/model_encoding.h"

#include <QListWidget>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace kontava {

class ModelTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit ModelTree(QWidget* parent = nullptr);

    // Asked when a drag starts: false refuses it (nothing is dragged).
    std::function<bool()> onStartDrag;
    // While a drag moves over the tree, with the position in the viewport.
    std::function<void(const QPoint&)> onDragOver;
    // The drop; and the end of every drag, dropped or not.
    std::function<void()> onDrop;
    std::function<void()> onCompleteDrag;

    // The key of a node: "ma" or "mr" and the id of the model or row; empty for the two roots.
    static QString NodeKey(const QTreeWidgetItem* node);
    static QString ModelKey(qint32 id);
    static QString RowKey(qint32 id);
    static bool IsModelKey(const QString& key);
    static bool IsRowKey(const QString& key);
    static qint32 KeyNumber(const QString& key);

    // The node of a key, or nullptr.
    QTreeWidgetItem* FindNode(const QString& key) const;
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text);
    // The rows below a row (or, with parentRowId 0, the top rows of a model), read from the book.
    void AddRowNodes(db::Database& book, QTreeWidgetItem* parent, qint32 maID, qint32 parentRowId);
    // The two roots and every model below its own with all its rows. Read before the tree is
    // touched: a failing read leaves the tree as it was.
    void Build(db::Database& book);
    QTreeWidgetItem* IncomeRoot() const { return incomeRoot_; }
    QTreeWidgetItem* BalanceRoot() const { return balanceRoot_; }
    bool IsRoot(const QTreeWidgetItem* node) const { return node == incomeRoot_ || node == balanceRoot_; }
    // The branch holding a row read again (the rows moved within it), its nodes closed, the row
    // selected again.
    void RefreshBranch(db::Database& book, qint32 rowId, qint32 maID);

    // The selected node that "Uusi" adds to; nullptr when none is selected (told, and the tree takes
    // the focus).
    QTreeWidgetItem* NodeToAddTo();
    // The selected model or row that "Poista" deletes, with its question; nothing when no node or a
    // root is selected (told).
    struct DeleteChoice {
        QTreeWidgetItem* node;
        QString key;
        QString question;
    };
    std::optional<DeleteChoice> NodeToDelete() const;

    // The tree grows with its window: below the window's present (design) size everything keeps its
    // place; above it the tree and the expand button grow and the panels on the right move right.
    void FollowWindow(QWidget* window, QWidget* expandAll, std::initializer_list<QWidget*> rightPanels);

    // While held, the code changes the current node: NodeChosen stays quiet.
    [[nodiscard]] QScopedValueRollback<bool> HoldSelection() {
        return QScopedValueRollback(selectingByCode_, true);
    }
    void SelectByCode(QTreeWidgetItem* node);

    // The drag of a row: a root or a whole model is refused with its message.
    bool BeginRowDrag();
    // The node under the position becomes the drop highlight.
    void DragOverAt(const QPoint& viewportPos);
    QTreeWidgetItem* DropHighlight() const { return FindNode(dropTargetKey_); }
    const QString& DragKey() const { return dragKey_; }
    const QString& DropTargetKey() const { return dropTargetKey_; }
    void EndDrag();
    // Whether a drop goes anywhere: a row dragged onto another node still in the tree.
    bool CanDrop(const QString& draggedKey, const QString& targetKey) const;
    // Moves the dragged row below the target by the window's rule, in the book and in the tree:
    // the node of the moved row, or nullptr when the move is refused (told) or the target is gone.
    QTreeWidgetItem* MoveRow(db::Database& book, const QString& draggedKey, const QString& targetKey,
                             statements::DropRule rule);

signals:
    // The current node changed, other than by code.
    void NodeChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QTreeWidgetItem* incomeRoot_ = nullptr;
    QTreeWidgetItem* balanceRoot_ = nullptr;
    bool selectingByCode_ = false;
    QString dragKey_;       // the row being dragged; empty when no row drag is under way
    QString dropTargetKey_; // the drop highlight
    QWidget* window_ = nullptr;
    QSize designSize_;
    QWidget* expandAll_ = nullptr;
    std::vector<QWidget*> rightPanels_;
};

// What a statement window offers of its tree, to itself and to its tests, the drag events as the
// tree raises them; the window applies the drop.
class ModelTreeHost {
public:
    QTreeWidgetItem* FindNode(const QString& key) const { return tree_->FindNode(key); }
    static QString NodeKey(const QTreeWidgetItem* node) { return ModelTree::NodeKey(node); }
    QTreeWidgetItem* IncomeRoot() const { return tree_->IncomeRoot(); }
    QTreeWidgetItem* BalanceRoot() const { return tree_->BalanceRoot(); }

    bool tvMalli_OLEStartDrag() { return tree_->BeginRowDrag(); }
    void tvMalli_OLEDragOver(const QPoint& viewportPos) { tree_->DragOverAt(viewportPos); }
    void tvMalli_OLEDragDrop() { DropRow(tree_->DragKey(), tree_->DropTargetKey()); }
    void tvMalli_OLECompleteDrag() { tree_->EndDrag(); }
    // The node that a drop would go to, the drop highlight; nullptr when none.
    QTreeWidgetItem* DropHighlight() const { return tree_->DropHighlight(); }

protected:
    virtual ~ModelTreeHost() = default;
    // Hooks the tree to its window: a node chosen by the user runs nodeChosen; a drop is applied
    // once the drag has ended, so that its messages do not open inside the drag; the tree grows
    // with the window (ModelTree::FollowWindow).
    void AttachTree(ModelTree* tree, QWidget* window, std::function<void()> nodeChosen, QWidget* expandAll,
                    std::initializer_list<QWidget*> rightPanels);
    virtual void DropRow(const QString& draggedKey, const QString& targetKey) = 0;
    ModelTree& Tree() const { return *tree_; }

private:
    ModelTree* tree_ = nullptr;
};

class SortedMarkList : public QListWidget {
    Q_OBJECT

public:
    explicit SortedMarkList(QWidget* parent = nullptr);

    // An item with its text and item data, put at its place in the text order; the item with data
    // -1 (the "no accounts" item) always stands first.
    QListWidgetItem* addSorted(const QString& text, qint32 itemData);

    // Which item is current once a row's accounts are marked: the first marked one in the list's
    // order, or that of the first stored account found (the older window; the first item when none).
    enum class CurrentMark { FirstInList, FirstStored };
    struct Marks {
        statements::AccountList accounts; // the stored list as read
        QString label;                    // the marked accounts' texts in the stored order, a line each
    };
    // Marks the accounts of a row's stored list, and only those; an empty list marks none and makes
    // the first item current.
    Marks ShowMarks(const QString& tilit, CurrentMark current);
    // Every account of the book, after "[Ei tilejä]".
    void Fill(db::Database& book);
    // A row's account list as the marks give it: the marked accounts, then those of the stored list
    // that the list does not hold (added elsewhere since the window loaded). Nothing when the list
    // would not fit its column (the user is told).
    std::optional<QString> AccountsFromMarks(const QString& stored) const;
    // "Lisää tili": an account made in its dialog, added and marked (the user's change of the
    // row's accounts).
    void AddNewAccount(QWidget* parent);
};

// The rows a formula of the model can name, after "[Ei rivejä]"; for a balance sheet first the
// profit of every model with a profit row (as the negated model id). The rows by their stored
// text, in the database's order of texts. Filled afresh: nothing is chosen.
void FillSumRowList(QListWidget* list, db::Database& book, qint32 maID, qint16 type);
// The formula with the row selected in the sum-row list added as a term with the sign; nothing when
// no row is selected or the formula would not fit its column (the user is told).
std::optional<QString> FormulaWithTerm(const QListWidget* sumRows, const QString& kaava, QChar sign);

} // namespace kontava
