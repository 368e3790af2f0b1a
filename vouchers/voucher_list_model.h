#pragma once
// The voucher window's list of vouchers as a model for a list view: one small line (key and
// text) per voucher, and no item object per voucher, so a list of a hundred thousand vouchers
// fills as fast as the book can be read.

#include "vouchers/voucher_queries.h"

#include <QAbstractListModel>
#include <vector>

namespace kontava {

class VoucherListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The display text, and the voucher's key under the item-data role (Qt::UserRole).
    static constexpr int KeyRole = Qt::UserRole;

    void setLines(QList<VoucherListLine> lines);
    // The row of the voucher with this key, -1 when it has none.
    int rowOfKey(qint32 key) const;
    qint32 keyAt(int row) const;
    // Removes the voucher's line; nothing when it has none.
    void removeKey(qint32 key);
    // Sets the voucher's line text, appending a line when the voucher has none; returns its row.
    int setText(qint32 key, const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<VoucherListLine> lines_;
};

} // namespace kontava
