/*
 * Connects Qt widgets to a RecordView through callbacks that the view holds and calls.
 * BindLineEdit hands the view a getter and a setter over the box's text, together with the
 * optional parse and format functions. BindGrid registers a callback that rebuilds the whole table
 * each time the view reloads its rows, and makes the grid read-only once at binding. Both capture
 * the widget through QPointer, so a callback that runs after the widget is gone does nothing.
 */
#include "platform/widgets/bound_controls.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

namespace kontava {

void BindLineEdit(RecordView& view, QLineEdit* box, const QString& dataField,
                  std::function<db::Value(const QString&)> parse,
                  std::function<QString(const db::Value&)> format) {
    // The view may outlive the box while its window is taken down.
    QPointer<QLineEdit> guarded(box);
    // A deleted box reads as an empty text and ignores writes, so the view can still call its
    // binding during teardown.
    view.Bind({dataField, [guarded] { return guarded ? guarded->text() : QString(); },
               [guarded](const QString& text) {
                   if (guarded) {
                       guarded->setText(text);
                   }
               },
               std::move(parse), std::move(format)});
}

void BindGrid(RecordView& view, QTableWidget* grid, std::function<QString(const db::Value&)> format) {
    QPointer<QTableWidget> guarded(grid);
    // The view is captured by raw pointer; the callback relies on the view still existing whenever
    // it runs.
    RecordView* source = &view;
    if (!format) {
        // With no format given, every cell is written with the view's own ValueToText.
        format = &RecordView::ValueToText;
    }
    view.onRowsReloaded([guarded, source, format] {
        if (!guarded) {
            return;
        }
        QTableWidget* g = guarded;
        const BoundRowSet& set = source->Recordset();
        const int fields = set.FieldCount();
        const std::vector<std::vector<db::Value>> rows = source->AllRows();
        // Signals stay blocked while the table is refilled, so listeners see no change per cell.
        const QSignalBlocker block(g);
        g->clearContents();
        // One extra column for the fixed column 0: with 3 fields the grid has 4 columns, headed by
        // an empty text and then the three field names.
        g->setColumnCount(fields + 1);
        QStringList headings{QString()};
        for (int i = 0; i < fields; ++i) {
            headings.append(set.FieldName(i));
        }
        g->setHorizontalHeaderLabels(headings);
        g->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            auto* fixed = new QTableWidgetItem();
            // Enabled but not selectable, and painted in the button colour, so column 0 looks like
            // a row heading.
            fixed->setFlags(Qt::ItemIsEnabled);
            fixed->setBackground(g->palette().button());
            g->setItem(r, 0, fixed);
            for (int c = 0; c < fields; ++c) {
                const db::Value& value = rows[size_t(r)][size_t(c)];
                auto* item = new QTableWidgetItem(format(value));
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                // Numbers line up on the right, as in the grids of the older windows.
                const auto kind = value.kind();
                if (kind == db::Value::Kind::Integer || kind == db::Value::Kind::Double ||
                    kind == db::Value::Kind::Currency) {
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                }
                g->setItem(r, c + 1, item);
            }
        }
    });
    // Set once at binding, as neither depends on the rows; the real row heading is hidden in
    // favour of column 0.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
}

} // namespace kontava
