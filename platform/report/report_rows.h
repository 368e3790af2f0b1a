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
    // For each kept column, the column of the read rows it is taken from; each at most once.
    explicit RowTable(std::vector<int> sourceColumns);
    ~RowTable();
    RowTable(const RowTable&) = delete;
    RowTable& operator=(const RowTable&) = delete;

    // Keeps the row's kept columns; the row's values of those columns may be taken from it.
    void append(ReportRow& row);
    // Drops what appending needs once the last row is in.
    void finishReading();

    std::size_t rowCount() const { return rows_; }
    std::size_t columnCount() const { return sources_.size(); }
    // The row's values, columnCount() of them; valid as long as the table.
    const ReportValue* row(std::size_t index) const {
        return blocks_[index >> blockShift_] + (index & blockMask_) * sources_.size();
    }

private:
    ReportValue* newBlock();

    std::vector<int> sources_;
    // Blocks of a power of two rows in at most 64 KiB: the first few from the heap, so that a
    // small report stays small; then cut from large pages.
    unsigned blockShift_ = 0;
    std::size_t blockMask_ = 0;
    std::size_t blockValues_ = 0;
    std::vector<ReportValue*> blocks_;
    struct Slab {
        void* memory = nullptr;
        std::size_t bytes = 0;
    };
    std::vector<Slab> slabs_; // large pages, each holding several blocks
    std::size_t slabBlocksLeft_ = 0;
    std::size_t rows_ = 0;
    // Per column: the latest kept value and a bounded set of texts met, so repeats share one text.
    struct Column {
        QHash<QString, ReportValue> seen;
        int lookups = 0; // -1: no more look-ups
        int hits = 0;
    };
    std::vector<const ReportValue*> latest_;
    std::vector<Column> columns_;
};

} // namespace kontava::report
