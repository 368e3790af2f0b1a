/*
 * Lays out a list of label cells inside a frame, with a separator line under each row, and pages a
 * data set through them with a scroll bar. Row 0 and its line exist from construction; InitRows
 * copies them into rows 1 to 18, and ClearRows removes those again. cells_ is indexed by column
 * and then by row. ShowPage writes the rows from the scroll bar's value on, using the source the
 * window hands it.
 */
#include "accounts/ui/paged_list_grid.h"

#include "db/finnish_date.h"
#include "platform/widgets/twips.h"
#include "shell/number_text.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>
#include <limits>

namespace kontava {

namespace {
// Row r's cells start at 180 + 300 * r twips, so row 2 starts at 780; its line lies at 420 + 300 *
// r, so row 2's line is at 1020.
constexpr int kTopTwips = 180;
constexpr int kPitchTwips = 300;
constexpr int kCellHeightTwips = 255;
constexpr int kLineTwips = 420;
constexpr int kLineLeftTwips = 60;
} // namespace

PagedListGrid::PagedListGrid(QFrame* frame, QScrollBar* scrollBar, std::vector<Column> columns,
                             int lineRightTwips)
    : QObject(frame), frame_(frame), scrollBar_(scrollBar), columns_(std::move(columns)),
      lineRightTwips_(lineRightTwips) {
    cells_.resize(columns_.size());
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        // Row 0 is made here so that the window can style it before InitRows copies it.
        cells_[static_cast<size_t>(c)].push_back(makeCell(0, c));
    }
    auto* line = new QFrame(frame_);
    line->setObjectName(QStringLiteral("lineSeparator_0"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    placeLine(line, 0);
    lines_.push_back(line);

    scrollBar_->setMinimum(0);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(1);
    // Only a settled value counts, not the thumb being dragged.
    scrollBar_->setTracking(false);
    connect(scrollBar_, &QScrollBar::valueChanged, this, &PagedListGrid::Scrolled);
}

QLabel* PagedListGrid::makeCell(int row, int column) {
    const Column& design = columns_[static_cast<size_t>(column)];
    auto* label = new QLabel(frame_);
    // Gives cells names such as "name_3" for row 3.
    label->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(design.name)).arg(row));
    label->setGeometry(twipsToPixels(design.leftTwips), twipsToPixels(kTopTwips + kPitchTwips * row),
                       twipsToPixels(design.widthTwips), twipsToPixels(kCellHeightTwips));
    label->setAlignment((design.kind == Kind::Amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // Later rows copy row 0's font. They must be shown explicitly, because widgets made inside a
    // parent that is already visible stay hidden until show().
    if (row > 0) {
        label->setFont(cells_[static_cast<size_t>(column)].front()->font());
        label->show();
    }
    return label;
}

void PagedListGrid::placeLine(QFrame* line, int row) const {
    QPalette palette = line->palette();
    // Draws the line in the palette's Mid colour.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Mid));
    line->setPalette(palette);
    const int y = twipsToPixels(kLineTwips + kPitchTwips * row);
    line->setGeometry(twipsToPixels(kLineLeftTwips), y, twipsToPixels(lineRightTwips_ - kLineLeftTwips), 1);
}

void PagedListGrid::InitRows(bool emptyCells) {
    // Once the rows exist, a second call adds nothing, so the rows are never doubled.
    if (HasRows()) {
        return;
    }
    for (int row = 1; row < kVisibleRows; ++row) {
        for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
            QLabel* label = makeCell(row, c);
            if (emptyCells) {
                label->clear();
            }
            cells_[static_cast<size_t>(c)].push_back(label);
        }
        auto* line = new QFrame(frame_);
        line->setObjectName(QStringLiteral("lineSeparator_%1").arg(row));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        placeLine(line, row);
        // Each line is raised above the cells it overlaps.
        line->raise();
        line->show();
        lines_.push_back(line);
    }
}

void PagedListGrid::ClearRows() {
    for (auto& column : cells_) {
        // Row 0 and its line are always kept.
        while (column.size() > 1) {
            delete column.back();
            column.pop_back();
        }
    }
    while (lines_.size() > 1) {
        delete lines_.back();
        lines_.pop_back();
    }
}

namespace {
int scrollMaximum(qsizetype rowCount) {
    // 0 to 19 rows give maximum 1, 20 rows also give 1, and 25 give 6; a very large count is
    // clamped to int.
    const qsizetype maximum =
        rowCount < PagedListGrid::kVisibleRows + 1 ? 1 : rowCount - PagedListGrid::kVisibleRows;
    return static_cast<int>(std::min<qsizetype>(maximum, std::numeric_limits<int>::max()));
}
} // namespace

void PagedListGrid::SetScrollRange(qsizetype rowCount) {
    // Scrolled is not emitted while the value is reset to 0.
    const QSignalBlocker blocker(scrollBar_);
    scrollBar_->setValue(0);
    scrollBar_->setMaximum(scrollMaximum(rowCount));
}

void PagedListGrid::GrowScrollRange(qsizetype rowCount) {
    const QSignalBlocker blocker(scrollBar_);
    // The maximum only grows here and the current value stays, so the rows shown do not jump.
    scrollBar_->setMaximum(std::max(scrollBar_->maximum(), scrollMaximum(rowCount)));
}

int PagedListGrid::FirstShown() const {
    return scrollBar_->value();
}

QString PagedListGrid::Format(Kind kind, const Cell& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        return QString();
    }
    // The value's type must match the column's kind, or std::get throws std::bad_variant_access.
    // An empty value gives empty text whatever the kind.
    switch (kind) {
    case Kind::Text:
        return std::get<QString>(value);
    case Kind::WholeNumber:
        return QString::number(std::get<qint32>(value));
    case Kind::Date:
        return db::ShortDateText(std::get<QDate>(value));
    case Kind::Amount:
        return CurrencyAmountText(std::get<db::Currency>(value));
    }
    return QString();
}

void PagedListGrid::ShowPage(qsizetype rowCount, const CellSource& source) {
    // Undoes any widening done by ShowNotice.
    restoreWidths();
    const qsizetype first = FirstShown();
    // Gives 1 row before InitRows and 19 after it. With first 5 and rowCount 20, rows 0 to 14 show
    // indexes 5 to 19 and rows 15 to 18 are blanked.
    const int rows = static_cast<int>(cells_.front().size());
    for (int r = 0; r < rows; ++r) {
        const qsizetype index = first + r;
        for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
            QLabel* label = cells_[static_cast<size_t>(c)][static_cast<size_t>(r)];
            label->setText(index < rowCount ? Format(columns_[static_cast<size_t>(c)].kind, source(index, c))
                                            : QString());
        }
    }
}

void PagedListGrid::restoreWidths() {
    for (size_t c = 0; c < columns_.size(); ++c) {
        for (QLabel* label : cells_[c]) {
            label->resize(twipsToPixels(columns_[c].widthTwips), label->height());
        }
    }
}

void PagedListGrid::ShowNotice(int row, int column, const QString& text) {
    QLabel* label = cell(row, column);
    label->setText(text);
    // The cell only widens, never shrinks; restoreWidths puts it back on the next page.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}

void PagedListGrid::BlankPage() {
    restoreWidths();
    for (auto& column : cells_) {
        for (QLabel* label : column) {
            label->clear();
        }
    }
}

QLabel* PagedListGrid::cell(int row, int column) const {
    // A row or column out of range throws std::out_of_range.
    return cells_.at(static_cast<size_t>(column)).at(static_cast<size_t>(row));
}

QString PagedListGrid::text(int row, int column) const {
    return cell(row, column)->text();
}

} // namespace kontava
