/*
 * Holds the voucher lines as one flat list behind a list view. setLines swaps the whole list under
 * a model reset. removeKey and setText find a line by its key with a linear scan and signal only
 * the removal, insertion or change of that row. data gives each line's text for display and its
 * key under KeyRole.
 */
#include "vouchers/voucher_list_model.h"

namespace kontava {

void VoucherListModel::setLines(QList<VoucherListLine> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int VoucherListModel::rowOfKey(qint32 key) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (lines_[i].id == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

qint32 VoucherListModel::keyAt(int row) const {
    // Rows out of range, including the -1 that rowOfKey returns for an unknown key, give key 0.
    return row >= 0 && row < lines_.size() ? lines_[row].id : 0;
}

void VoucherListModel::removeKey(qint32 key) {
    const int row = rowOfKey(key);
    if (row < 0) {
        return;
    }
    beginRemoveRows({}, row, row);
    lines_.removeAt(row);
    endRemoveRows();
}

int VoucherListModel::setText(qint32 key, const QString& text) {
    int row = rowOfKey(key);
    if (row < 0) {
        // A new voucher's line goes after the last one, so its row is the list's old size.
        row = static_cast<int>(lines_.size());
        beginInsertRows({}, row, row);
        lines_.append({key, text});
        endInsertRows();
        return row;
    }
    // Unchanged text emits nothing, so the view is not told to redraw the row.
    if (lines_[row].text != text) {
        lines_[row].text = text;
        const QModelIndex at = index(row);
        emit dataChanged(at, at, {Qt::DisplayRole});
    }
    return row;
}

int VoucherListModel::rowCount(const QModelIndex& parent) const {
    // The list has no children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant VoucherListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lines_.size()) {
        return {};
    }
    const VoucherListLine& line = lines_[index.row()];
    if (role == Qt::DisplayRole) {
        return line.text;
    }
    if (role == KeyRole) {
        return line.id;
    }
    return {};
}

} // namespace kontava
