#include "statements/ui/model_tree.h"

#include "shell/dialogs/window_helpers.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>

namespace kontava {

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
}

void ModelTree::startDrag(Qt::DropActions supportedActions) {
    if (onStartDrag && !onStartDrag()) {
        return;
    }
    // Only the window changes the tree: the drag carries the item but the view never moves it.
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData(selectedItems()));
    drag->exec(supportedActions & Qt::MoveAction ? Qt::MoveAction : supportedActions);
    if (onCompleteDrag) {
        onCompleteDrag();
    }
}

void ModelTree::dragEnterEvent(QDragEnterEvent* event) {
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

namespace {
class SortedItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override {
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
    setSortingEnabled(true);
}

QListWidgetItem* SortedMarkList::addSorted(const QString& text, qint32 itemData) {
    auto* item = new SortedItem(text);
    item->setData(kItemDataRole, itemData);
    addItem(item);
    return item;
}

} // namespace kontava
