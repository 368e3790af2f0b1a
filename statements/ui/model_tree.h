#pragma once
// The two controls of the statement window that need more than their Qt class: the model tree,
// whose drags of rows the window decides and whose drops the window applies, and the account
// list, sorted by its texts with any number of items marked, each click toggling one.

#include <QListWidget>
#include <QTreeWidget>
#include <functional>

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

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class SortedMarkList : public QListWidget {
    Q_OBJECT

public:
    explicit SortedMarkList(QWidget* parent = nullptr);

    // An item with its text and item data, put at its place in the text order; the item with data
    // -1 (the "no accounts" item) always stands first.
    QListWidgetItem* addSorted(const QString& text, qint32 itemData);
};

} // namespace kontava
