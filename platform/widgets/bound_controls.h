#pragma once
// Controls bound to a record view: a text box that shows and edits one field of the current row,
// and a read-only grid that lists the view's rows as the data-bound grid of the older windows
// did: a fixed first column, the field names in the heading row, one grid row per row of the set,
// filled again whenever the view runs its source again.

#include "platform/recordview/record_view.h"

class QLineEdit;
class QTableWidget;

namespace kontava {

void BindLineEdit(RecordView& view, QLineEdit* box, const QString& dataField,
                  std::function<db::Value(const QString&)> parse = {},
                  std::function<QString(const db::Value&)> format = {});

// Grid column 0 is the fixed column; column c (1 and up) shows field c - 1, as format writes it
// (the view's own text when none).
void BindGrid(RecordView& view, QTableWidget* grid, std::function<QString(const db::Value&)> format = {});

} // namespace kontava
