/*
 * Implements ModelTree, the tree of every income and balance model and its rows, whose nodes carry
 * "ma"/"mr" keys. It also holds ModelTreeHost's wiring of the tree to its window, SortedMarkList,
 * and the sum-row helpers. Build reads the book and hangs each model under one of two unkeyed
 * roots; RefreshBranch and MoveRow rebuild parts of the tree. A drag runs through callbacks.
 * startDrag asks onStartDrag, where BeginRowDrag records dragKey_. dragMoveEvent calls onDragOver,
 * which highlights the target. dropEvent calls onDrop, which the host defers to DropRow, and
 * onCompleteDrag clears both keys. While HoldSelection's flag is set, code changes of the current
 * node emit no NodeChosen. The lists keep account or row ids in item data, with -1 for the "none"
 * item.
 */
#include "statements/ui/model_tree.h"

#include "accounts/ui/frmLisaaTili.h"
#include "accounts/ui/window_support.h"
#include "db/database.h"
#include "db/recordset.h"
#include "platform/prompts/prompts.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/field_values.h"
#include "shell/messages.h"
#include "statements/model_editing.h"
#include "statements/model_encoding.h"
#include "statements/model_records.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <algorithm>

namespace kontava {

namespace {

constexpr int kKeyRole = Qt::UserRole;
// mrTilit and mrKaava hold at most 255 characters; a longer text would be cut mid-term.
constexpr int kListLimit = 255;

// Recurses once per level of row nesting; each node's key is built from its row id.
void addRowTree(QTreeWidgetItem* parent, const std::vector<statements::ModelRowNode>& rows) {
    for (const statements::ModelRowNode& row : rows) {
        auto* node = new QTreeWidgetItem(parent);
        node->setText(0, row.text);
        node->setData(0, kKeyRole, ModelTree::RowKey(row.id));
        addRowTree(node, row.children);
    }
}

} // namespace

ModelTree::ModelTree(QWidget* parent) : QTreeWidget(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);
    // Long row texts scroll sideways instead of being cut short.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The flag set by HoldSelection filters out current-node changes made by code, such as clear()
    // in Build.
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        if (!selectingByCode_) {
            emit NodeChosen();
        }
    });
}

void ModelTree::FollowWindow(QWidget* window, QWidget* expandAll,
                             std::initializer_list<QWidget*> rightPanels) {
    window_ = window;
    // The size at this call is taken as the design size; every later resize is measured from it.
    designSize_ = window->size();
    expandAll_ = expandAll;
    rightPanels_.assign(rightPanels.begin(), rightPanels.end());
    window->installEventFilter(this);
}

bool ModelTree::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) {
        // The growth is clamped at 0, so a window smaller than the design size keeps the fixed
        // layout. For example, a window 100 px wider gives a tree 336 px wide and panels at x 344.
        const int d = std::max(0, window_->width() - designSize_.width());
        const int e = std::max(0, window_->height() - designSize_.height());
        resize(236 + d, 566 + e);
        expandAll_->setGeometry(4, 574 + e, 236 + d, expandAll_->height());
        for (QWidget* panel : rightPanels_) {
            panel->move(244 + d, panel->y());
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

void ModelTree::startDrag(Qt::DropActions supportedActions) {
    if (onStartDrag && !onStartDrag()) {
        return;
    }
    // Only the window changes the tree: the drag carries the item but the view never moves it.
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData(selectedItems()));
    // Move is used whenever it is offered; otherwise the view's own actions pass through
    // unchanged.
    drag->exec(supportedActions & Qt::MoveAction ? Qt::MoveAction : supportedActions);
    // This runs once exec returns, for a drop and a cancelled drag alike.
    if (onCompleteDrag) {
        onCompleteDrag();
    }
}

void ModelTree::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags started in this same tree are accepted; drags from elsewhere get no drop.
    if (event->source() == this) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ModelTree::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() != this) {
        event->ignore();
        return;
    }
    if (onDragOver) {
        onDragOver(event->position().toPoint());
    }
    event->acceptProposedAction();
}

void ModelTree::dropEvent(QDropEvent* event) {
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // Ignored for the view, so that it removes nothing itself.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (onDrop) {
        onDrop();
    }
}

// ---- Nodes ----

QString ModelTree::NodeKey(const QTreeWidgetItem* node) {
    return node ? node->data(0, kKeyRole).toString() : QString();
}

QString ModelTree::ModelKey(qint32 id) {
    return QStringLiteral("ma") + QString::number(id);
}

QString ModelTree::RowKey(qint32 id) {
    return QStringLiteral("mr") + QString::number(id);
}

bool ModelTree::IsModelKey(const QString& key) {
    return key.startsWith(QLatin1String("ma"));
}

bool ModelTree::IsRowKey(const QString& key) {
    return key.startsWith(QLatin1String("mr"));
}

qint32 ModelTree::KeyNumber(const QString& key) {
    // The two-letter prefix is dropped: "mr42" gives 42. An empty root key, or a non-numeric rest,
    // gives 0, because toInt returns 0 on failure.
    return key.mid(2).toInt();
}

QTreeWidgetItem* ModelTree::FindNode(const QString& key) const {
    if (key.isEmpty()) {
        return nullptr;
    }
    // Walks every node in tree order and returns the first match; the iterator needs a non-const
    // tree, hence the cast.
    for (QTreeWidgetItemIterator it(const_cast<ModelTree*>(this)); *it; ++it) {
        if (NodeKey(*it) == key) {
            return *it;
        }
    }
    return nullptr;
}

QTreeWidgetItem* ModelTree::AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text) {
    QTreeWidgetItem* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, kKeyRole, key);
    return node;
}

void ModelTree::AddRowNodes(db::Database& book, QTreeWidgetItem* parent, qint32 maID, qint32 parentRowId) {
    addRowTree(parent, statements::ReadRowChildren(book, maID, parentRowId));
}

void ModelTree::Build(db::Database& book) {
    const std::vector<statements::ModelTreeEntry> models = statements::ReadModelTree(book);
    // Held so that clear() and the rebuild do not raise NodeChosen.
    const auto hold = HoldSelection();
    setUpdatesEnabled(false);
    clear();
    incomeRoot_ = AddNode(nullptr, QString(), QStringLiteral("Tuloslaskelma"));
    balanceRoot_ = AddNode(nullptr, QString(), QStringLiteral("Tase"));
    for (const statements::ModelTreeEntry& model : models) {
        // Any model type other than IncomeStatement goes under the balance root.
        QTreeWidgetItem* node = AddNode(model.type == cMalli::IncomeStatement ? incomeRoot_ : balanceRoot_,
                                        ModelKey(model.id), model.name);
        addRowTree(node, model.rows);
    }
    setUpdatesEnabled(true);
}

void ModelTree::RefreshBranch(db::Database& book, qint32 rowId, qint32 maID) {
    const QString key = RowKey(rowId);
    QTreeWidgetItem* node = FindNode(key);
    QTreeWidgetItem* parent = node ? node->parent() : nullptr;
    // A row not in the tree returns quietly.
    if (!parent) {
        return;
    }
    const auto hold = HoldSelection();
    const QString parentKey = NodeKey(parent);
    // The rebuilt nodes come back closed.
    qDeleteAll(parent->takeChildren());
    // Below a row node, that row's children are read for maID. Below a model node, that model's
    // top rows are read, with the id taken from the node's key rather than from maID.
    if (IsRowKey(parentKey)) {
        AddRowNodes(book, parent, maID, KeyNumber(parentKey));
    } else {
        AddRowNodes(book, parent, KeyNumber(parentKey), 0);
    }
    // Reselected under the hold; if the row did not come back, setCurrentItem gets nullptr and
    // nothing is current.
    SelectByCode(FindNode(key));
}

QTreeWidgetItem* ModelTree::NodeToAddTo() {
    QTreeWidgetItem* node = currentItem();
    if (!node) {
        ShowInfo(QStringLiteral("Valitse ensin listalta kohde, johon lisätään."));
        setFocus(Qt::OtherFocusReason);
    }
    return node;
}

std::optional<ModelTree::DeleteChoice> ModelTree::NodeToDelete() const {
    QTreeWidgetItem* node = currentItem();
    if (!node) {
        prompts().information(QStringLiteral("Valitse poistettava rivi luettelosta!"));
        return std::nullopt;
    }
    const QString key = NodeKey(node);
    // The two roots have empty keys and so fall through to the last message.
    if (IsRowKey(key)) {
        return DeleteChoice{node, key, QStringLiteral("Poistetaanko näytössä oleva rivi?")};
    }
    if (IsModelKey(key)) {
        return DeleteChoice{node, key, QStringLiteral("Poistetaanko näytössä oleva malli?")};
    }
    prompts().information(QStringLiteral("Valitse poistettavaksi malli tai mallin rivi!"));
    return std::nullopt;
}

void ModelTree::SelectByCode(QTreeWidgetItem* node) {
    const auto hold = HoldSelection();
    setCurrentItem(node);
}

// ---- Drag and drop ----

bool ModelTree::BeginRowDrag() {
    QTreeWidgetItem* node = currentItem();
    // Cleared first, so after a refused drag DragOverAt finds no key and highlights nothing.
    dragKey_.clear();
    if (!node) {
        return false;
    }
    if (IsRoot(node)) {
        ShowInfo(QStringLiteral("Et voi siirtää pääryhmiä!"));
        return false;
    }
    const QString key = NodeKey(node);
    if (IsModelKey(key)) {
        ShowInfo(QStringLiteral("Et voi siirtää kokonaista mallia!"));
        return false;
    }
    dragKey_ = key;
    return true;
}

void ModelTree::DragOverAt(const QPoint& viewportPos) {
    if (dragKey_.isEmpty()) {
        return;
    }
    QTreeWidgetItem* node = itemAt(viewportPos);
    const QString key = NodeKey(node);
    // An empty spot or a root under the cursor leaves the previous highlight in place.
    if (!node || !(IsModelKey(key) || IsRowKey(key))) {
        return;
    }
    // The old highlight is found again by key, not kept as a pointer, so a node deleted since then
    // is never touched.
    if (QTreeWidgetItem* previous = FindNode(dropTargetKey_)) {
        previous->setBackground(0, QBrush());
    }
    dropTargetKey_ = key;
    node->setBackground(0, window()->palette().highlight());
}

void ModelTree::EndDrag() {
    if (QTreeWidgetItem* node = FindNode(dropTargetKey_)) {
        node->setBackground(0, QBrush());
    }
    dropTargetKey_.clear();
    dragKey_.clear();
}

bool ModelTree::CanDrop(const QString& draggedKey, const QString& targetKey) const {
    return FindNode(targetKey) && !draggedKey.isEmpty() && targetKey != draggedKey;
}

QTreeWidgetItem* ModelTree::MoveRow(db::Database& book, const QString& draggedKey, const QString& targetKey,
                                    statements::DropRule rule) {
    const qint32 rNo = KeyNumber(draggedKey);
    const qint32 tNo = KeyNumber(targetKey);
    // A row target is passed as the new parent row with model 0, and a model target as the model
    // with row 0. A non-empty return is the refusal text.
    const QString refused = IsRowKey(targetKey) ? statements::MoveRowTo(book, rNo, 0, tNo, rule)
                                                : statements::MoveRowTo(book, rNo, tNo, 0, rule);
    if (!refused.isEmpty()) {
        BeepIfEnabled();
        ShowInfo(refused);
        return nullptr;
    }
    const auto hold = HoldSelection();
    // Deleting the item removes its whole subtree; if the key is not found, delete gets nullptr
    // and does nothing.
    delete FindNode(draggedKey);
    // The target is looked up only after the delete: a target that lay below the dragged row is
    // gone now, and nullptr is returned.
    QTreeWidgetItem* target = FindNode(targetKey);
    if (!target) {
        return nullptr;
    }
    cMalliRivi moved;
    // The moved row is read again for its text and its model id, which the move may have changed.
    moved.Read(rNo);
    QTreeWidgetItem* node = AddNode(target, draggedKey, moved.Teksti());
    AddRowNodes(book, node, moved.MalliId(), rNo);
    target->setExpanded(true);
    node->setExpanded(true);
    return node;
}

void ModelTreeHost::AttachTree(ModelTree* tree, QWidget* window, std::function<void()> nodeChosen,
                               QWidget* expandAll, std::initializer_list<QWidget*> rightPanels) {
    tree_ = tree;
    QObject::connect(tree, &ModelTree::NodeChosen, window,
                     [nodeChosen = std::move(nodeChosen)] { RunHandler(nodeChosen); });
    tree->FollowWindow(window, expandAll, rightPanels);
    tree->onStartDrag = [this] {
        bool go = false;
        // If the lambda does not reach the assignment, go stays false and the drag is refused.
        RunHandler([this, &go] { go = tvMalli_OLEStartDrag(); });
        return go;
    };
    tree->onDragOver = [this](const QPoint& pos) { tvMalli_OLEDragOver(pos); };
    tree->onDrop = [this, window] {
        // Both keys are copied now, because onCompleteDrag's EndDrag clears them before the zero
        // timer fires.
        const QString dragged = tree_->DragKey();
        const QString target = tree_->DropTargetKey();
        // The zero timer runs after drag->exec has returned, so DropRow and its messages run
        // outside the drag.
        QTimer::singleShot(0, window, [this, dragged, target] {
            RunHandler([this, &dragged, &target] { DropRow(dragged, target); });
        });
    };
    tree->onCompleteDrag = [this] { tvMalli_OLECompleteDrag(); };
}

// ---- The lists ----

namespace {
class SortedItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override {
        // Items with data -1 sort ahead of all others; the rest go by locale-aware text
        // comparison.
        const bool mineFirst = data(kItemDataRole).toInt() == -1;
        const bool otherFirst = other.data(kItemDataRole).toInt() == -1;
        if (mineFirst != otherFirst) {
            return mineFirst;
        }
        return text().localeAwareCompare(other.text()) < 0;
    }
};
} // namespace

SortedMarkList::SortedMarkList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::MultiSelection);
    // With sorting on, addItem places each SortedItem by its operator<.
    setSortingEnabled(true);
}

QListWidgetItem* SortedMarkList::addSorted(const QString& text, qint32 itemData) {
    auto* item = new SortedItem(text);
    item->setData(kItemDataRole, itemData);
    addItem(item);
    return item;
}

SortedMarkList::Marks SortedMarkList::ShowMarks(const QString& tilit, CurrentMark current) {
    Marks marks;
    clearSelection();
    // A blank or all-space list marks nothing; row 0, the "[Ei tilejä]" item, becomes current
    // without being selected.
    if (tilit.trimmed().isEmpty()) {
        if (count() > 0) {
            setCurrentRow(0, QItemSelectionModel::NoUpdate);
        }
        return marks;
    }
    marks.accounts = statements::ParseAccountList(tilit);
    QHash<qint32, int> rowOf;
    // Built from the bottom up, so for a duplicated id the lowest row overwrites the others and
    // wins.
    for (int i = count() - 1; i >= 0; --i) {
        rowOf.insert(item(i)->data(kItemDataRole).toInt(), i);
    }
    setUpdatesEnabled(false);
    int firstInList = -1;
    int firstStored = 0;
    for (const qint32 id : marks.accounts.ids) {
        const auto found = rowOf.constFind(id);
        // Stored ids not in the list are neither marked nor added to the label.
        if (found == rowOf.cend()) {
            continue;
        }
        const int i = *found;
        item(i)->setSelected(true);
        marks.label += item(i)->text() + QLatin1Char('\n');
        // Row 0 always holds the -1 item, which sorts first, so a firstStored of 0 means no
        // account was found yet. With FirstStored and nothing found, row 0 becomes current.
        if (firstStored == 0) {
            firstStored = i;
        }
        if (firstInList < 0 || i < firstInList) {
            firstInList = i;
        }
    }
    if (current == CurrentMark::FirstStored) {
        setCurrentRow(firstStored, QItemSelectionModel::NoUpdate);
    } else if (firstInList >= 0) {
        setCurrentRow(firstInList, QItemSelectionModel::NoUpdate);
    }
    setUpdatesEnabled(true);
    return marks;
}

void SortedMarkList::Fill(db::Database& book) {
    setUpdatesEnabled(false);
    clear();
    addSorted(QStringLiteral("[Ei tilejä]"), -1);
    db::Recordset rs =
        book.OpenRecordset(QStringLiteral("SELECT tlID, tlNumero, tlNimi FROM tl ORDER BY tlNumero"),
                           db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        addSorted(QString::number(NzLong(rs.Field(1), 0)) + QLatin1Char(' ') +
                      NzString(rs.Field(2), QString()),
                  NzLong(rs.Field(0), 0));
    }
    setUpdatesEnabled(true);
}

std::optional<QString> SortedMarkList::AccountsFromMarks(const QString& stored) const {
    QSet<qint32> shown;
    std::vector<qint32> ids;
    for (int i = 0; i < count(); ++i) {
        const qint32 id = item(i)->data(kItemDataRole).toInt();
        shown.insert(id);
        if (item(i)->isSelected()) {
            ids.push_back(id);
        }
    }
    // Stored ids the list does not show are kept after the marked ones, in their stored order and
    // without repeats. For example, marks 5 and 7 with stored ids 7 and 9, where 9 is not shown,
    // give 5, 7, 9.
    for (const qint32 id : statements::ParseAccountList(stored).ids) {
        if (!shown.contains(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
    const QString text = statements::FormatAccountList(ids);
    if (text.size() > kListLimit) {
        ShowInfo(QStringLiteral("Rivin tililuettelo ei mahdu %1 merkkiin: valitse riville vähemmän tilejä.")
                     .arg(kListLimit));
        return std::nullopt;
    }
    return text;
}

void SortedMarkList::AddNewAccount(QWidget* parent) {
    frmLisaaTili dialog(parent);
    dialog.ShowModal();
    if (dialog.Cancelled) {
        return;
    }
    // Selecting the new item adds it to the marks like a user's click would.
    addSorted(dialog.NewtlNumero + QLatin1Char(' ') + dialog.NewtlNimi, dialog.NewtlID)->setSelected(true);
}

void FillSumRowList(QListWidget* list, db::Database& book, qint32 maID, qint16 type) {
    list->setUpdatesEnabled(false);
    list->clear();
    auto add = [list](const QString& text, qint32 data) {
        auto* item = new QListWidgetItem(text, list);
        item->setData(kItemDataRole, data);
    };
    add(QStringLiteral("[Ei rivejä]"), -1);
    // Each model's profit row is offered with the negated model id, so it cannot be mistaken for a
    // positive row id; e.g. model 3 gives -3.
    if (type == cMalli::BalanceSheet) {
        db::Recordset rs = book.OpenRecordset(
            QStringLiteral(
                "SELECT maID, maNimi FROM ma, mr WHERE mrmaID = maID AND mrIsVoitto = True ORDER BY mrID"),
            db::RecordsetType::ForwardOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            add(NzString(rs.Field(1), QString()) + QStringLiteral(" : [Voitto / Tappio]"),
                -NzLong(rs.Field(0), 0));
        }
    }
    {
        // The database's own text order, as it sorts the model's rows everywhere.
        db::Recordset rs = book.OpenRecordset(
            QStringLiteral("SELECT mrID, mrTeksti FROM mr WHERE mrmaID = ? ORDER BY mrTeksti, mrID"),
            db::RecordsetType::ForwardOnly, {maID});
        for (; !rs.Eof(); rs.MoveNext()) {
            add(NzString(rs.Field(1), QString()), NzLong(rs.Field(0), 0));
        }
    }
    list->setUpdatesEnabled(true);
}

std::optional<QString> FormulaWithTerm(const QListWidget* sumRows, const QString& kaava, QChar sign) {
    const QListWidgetItem* item = sumRows->currentItem();
    // A current item that is not selected counts as no choice, so toggling a row off leaves
    // nothing to add.
    if (!item || !item->isSelected()) {
        return std::nullopt;
    }
    // Each term is the sign, the id and a comma; for example, "+12," with '-' and row 15 gives
    // "+12,-15,".
    const QString longer =
        kaava + sign + QString::number(item->data(kItemDataRole).toInt()) + QLatin1Char(',');
    if (longer.size() > kListLimit) {
        ShowInfo(QStringLiteral("Kaava ei mahdu %1 merkkiin: termiä ei lisätty.").arg(kListLimit));
        return std::nullopt;
    }
    return longer;
}

} // namespace kontava
