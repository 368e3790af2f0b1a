// The voucher window's list model: checked by Qt's model tester through every change the window
// makes (fill, rename in place, append, remove).
#include "vouchers/voucher_list_model.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace kontava {
namespace {

// Collects each row's display text in row order, so one comparison checks both the texts and their
// order.
QStringList texts(const VoucherListModel& model) {
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row) {
        lines << model.index(row).data().toString();
    }
    return lines;
}

TEST(VoucherListModel, KeepsOneLinePerVoucherThroughTheWindowsChanges) {
    VoucherListModel model;
    // In fatal mode, any change whose signals break the model's rules stops the test at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setLines(
        {{11, QStringLiteral("1 Yksi")}, {12, QStringLiteral("2 Kaksi")}, {13, QStringLiteral("3 Kolme")}});
    EXPECT_EQ(texts(model), (QStringList{"1 Yksi", "2 Kaksi", "3 Kolme"}));
    EXPECT_EQ(model.index(1).data(VoucherListModel::KeyRole).toInt(), 12);
    EXPECT_EQ(model.rowOfKey(13), 2);
    EXPECT_EQ(model.rowOfKey(99), -1);
    EXPECT_EQ(model.keyAt(5), 0);

    // setText returns the row: the known key 12 is renamed in place at row 1, and the unknown key
    // 14 is appended as row 3.
    EXPECT_EQ(model.setText(12, QStringLiteral("2 Kaksi muutettu")), 1);
    EXPECT_EQ(model.setText(14, QStringLiteral("4 Uusi")), 3);
    model.removeKey(11);
    // Removing an unknown key changes nothing.
    model.removeKey(99);
    EXPECT_EQ(texts(model), (QStringList{"2 Kaksi muutettu", "3 Kolme", "4 Uusi"}));
    // Key 14 moved up from row 3 to 2 after row 0 went.
    EXPECT_EQ(model.keyAt(2), 14);

    model.setLines({});
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
} // namespace kontava
