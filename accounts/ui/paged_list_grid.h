#pragma once
// The list of the three account views: 19 visible rows of label cells with a separator line under
// each, and a vertical scroll bar whose value is the index of the first row shown. The window keeps
// its data and hands the cells' values to ShowPage; scrolling only rewrites the 19 rows.

#include "db/currency.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <variant>
#include <vector>

class QFrame;
class QLabel;
class QScrollBar;
class QWidget;

namespace kontava {

class PagedListGrid final : public QObject {
    Q_OBJECT

public:
    static constexpr int kVisibleRows = 19;

    enum class Kind { Text, WholeNumber, Date, Amount };
    struct Column {
        const char* name; // objectName of the cells: name_0 ... name_18
        Kind kind;
        int leftTwips;
        int widthTwips;
    };
    using Cell = std::variant<std::monostate, QString, qint32, QDate, db::Currency>;
    // The value of a column at a data index.
    using CellSource = std::function<Cell(qsizetype index, int column)>;

    // Makes row 0 of every column and of the separator line inside frame; the line runs from
    // x = 60 to lineRightTwips. The scroll bar is the window's.
    PagedListGrid(QFrame* frame, QScrollBar* scrollBar, std::vector<Column> columns, int lineRightTwips);

    // Rows 1 to 18, copies of row 0; emptyCells also blanks every new cell.
    void InitRows(bool emptyCells);
    // Removes rows 1 to 18.
    void ClearRows();
    bool HasRows() const { return cells_.front().size() > 1; }

    // The range rule: value 0, maximum 1 for fewer than 20 rows, else rowCount - 19.
    void SetScrollRange(qsizetype rowCount);
    // The range for rowCount rows by the same rule where it reaches further, the value kept: the
    // data grew without the rows being made anew.
    void GrowScrollRange(qsizetype rowCount);
    int FirstShown() const;

    // Writes the 19 rows from index FirstShown() on; indexes from rowCount on are empty.
    void ShowPage(qsizetype rowCount, const CellSource& source);
    // Every cell empty.
    void BlankPage();
    // A notice in one cell, which widens to show it whole; the next page puts the cell back.
    void ShowNotice(int row, int column, const QString& text);

    QLabel* cell(int row, int column) const;
    QString text(int row, int column) const;
    QScrollBar* scrollBar() const { return scrollBar_; }

    static QString Format(Kind kind, const Cell& value);

signals:
    // The scroll bar's value changed (by the user or by SetScrollRange).
    void Scrolled();

private:
    QLabel* makeCell(int row, int column);
    void restoreWidths();
    void placeLine(QFrame* line, int row) const;

    QFrame* frame_;
    QScrollBar* scrollBar_;
    std::vector<Column> columns_;
    int lineRightTwips_;
    std::vector<std::vector<QLabel*>> cells_; // by column, then row
    std::vector<QFrame*> lines_;
};

} // namespace kontava
