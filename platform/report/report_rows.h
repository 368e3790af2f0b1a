#pragma once
// The rows of one report as the engine keeps them from reading to the last page shown: only the
// columns that the layout reads, in blocks that never move, equal texts of a column shared.

#include "report_value.h"

#include <QHash>
#include <memory>
#include <vector>

namespace kontava::report {

class RowTable {
public:
    // For each kept column, the column of the read rows it is taken from.
    explicit RowTable(std::vector<int> sourceColumns);

    // Keeps the row's kept columns.
    void append(const ReportRow& row);
    // Drops what appending needs once the last row is in.
    void finishReading();

    std::size_t rowCount() const { return rows_; }
    std::size_t columnCount() const { return sources_.size(); }
    // The row's values, columnCount() of them; valid as long as the table.
    const ReportValue* row(std::size_t index) const {
        return blocks_[index >> blockShift_].get() + (index & blockMask_) * sources_.size();
    }

private:
    std::vector<int> sources_;
    // Blocks small enough for the allocator to take from memory it keeps, and to reuse for the
    // next report: a power of two rows in at most 64 KiB.
    unsigned blockShift_ = 0;
    std::size_t blockMask_ = 0;
    std::vector<std::unique_ptr<ReportValue[]>> blocks_;
    std::size_t rows_ = 0;
    // Per column: the latest text and a bounded set of texts met, so repeats share one text.
    struct Column {
        QHash<QString, ReportValue> seen;
        int lookups = 0; // -1: no more look-ups
        int hits = 0;
    };
    std::vector<ReportValue> latest_;
    std::vector<Column> columns_;
};

} // namespace kontava::report
