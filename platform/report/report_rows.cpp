#include "report_rows.h"

#include "report_memory.h"

#include <algorithm>

namespace kontava::report {
namespace {

// Enough for the account names, sides and descriptions that repeat in a column; texts that never
// repeat stop filling the set once it is full.
constexpr qsizetype kSeenTexts = 4096;
constexpr int kTrialLookups = 2048;
// Blocks taken from the heap before the table moves to large pages.
constexpr std::size_t kHeapBlocks = 16;

} // namespace

RowTable::RowTable(std::vector<int> sourceColumns)
    : sources_(std::move(sourceColumns)), latest_(sources_.size(), nullptr), columns_(sources_.size()) {
    const std::size_t rowBytes = std::max<std::size_t>(1, sources_.size()) * sizeof(ReportValue);
    while ((std::size_t{2} << blockShift_) * rowBytes <= 64 * 1024) {
        ++blockShift_;
    }
    blockMask_ = (std::size_t{1} << blockShift_) - 1;
    blockValues_ = (blockMask_ + 1) * sources_.size();
}

RowTable::~RowTable() {
    const bool heapOnly = blockValues_ * sizeof(ReportValue) > kLargePage;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        std::destroy_n(blocks_[b], blockValues_);
        if (b < kHeapBlocks || heapOnly) {
            std::allocator<ReportValue>().deallocate(blocks_[b], blockValues_);
        }
    }
    for (const Slab& slab : slabs_) {
        freeLarge(slab.memory, slab.bytes);
    }
}

ReportValue* RowTable::newBlock() {
    ReportValue* block = nullptr;
    // A row wider than a large page keeps to the heap.
    if (blocks_.size() < kHeapBlocks || blockValues_ * sizeof(ReportValue) > kLargePage) {
        block = std::allocator<ReportValue>().allocate(blockValues_);
    } else {
        if (slabBlocksLeft_ == 0) {
            const std::size_t bytes = kLargePage;
            slabs_.push_back(Slab{allocateLarge(bytes), bytes});
            slabBlocksLeft_ = bytes / (blockValues_ * sizeof(ReportValue));
        }
        const Slab& slab = slabs_.back();
        const std::size_t perSlab = slab.bytes / (blockValues_ * sizeof(ReportValue));
        block = static_cast<ReportValue*>(slab.memory) + (perSlab - slabBlocksLeft_) * blockValues_;
        --slabBlocksLeft_;
    }
    std::uninitialized_default_construct_n(block, blockValues_);
    blocks_.push_back(block);
    return block;
}

void RowTable::append(ReportRow& row) {
    const std::size_t columns = sources_.size();
    if (columns == 0) {
        ++rows_;
        return;
    }
    ReportValue* cells =
        ((rows_ & blockMask_) == 0 ? newBlock() : blocks_.back()) + (rows_ & blockMask_) * columns;
    for (std::size_t c = 0; c < columns; ++c) {
        const auto source = static_cast<std::size_t>(sources_[c]);
        if (source >= row.size()) {
            continue;
        }
        ReportValue& value = row[source];
        if (value.kind() != ReportValue::Kind::Text) {
            cells[c] = std::move(value);
            continue;
        }
        const ReportValue* latest = latest_[c];
        if (latest && latest->kind() == ReportValue::Kind::Text) {
            if (latest->sharesTextWith(value)) {
                cells[c] = std::move(value);
                latest_[c] = &cells[c];
                continue;
            }
            if (latest->textView() == value.textView()) {
                cells[c] = *latest;
                latest_[c] = &cells[c];
                continue;
            }
        }
        // A text that the source holds elsewhere is one it shares among its rows already.
        Column& column = columns_[c];
        if (!value.textIsShared() && column.lookups >= 0) {
            const QString text = value.asText();
            const auto it = column.seen.constFind(text);
            if (it != column.seen.constEnd()) {
                value = *it;
                ++column.hits;
            } else if (column.seen.size() < kSeenTexts) {
                column.seen.insert(text, value);
            }
            // A column whose texts seldom repeat (each entry's own description) is not
            // looked up further.
            if (++column.lookups == kTrialLookups && column.hits * 4 < kTrialLookups) {
                column.lookups = -1;
                column.seen = {};
            }
        }
        cells[c] = std::move(value);
        latest_[c] = &cells[c];
    }
    ++rows_;
}

void RowTable::finishReading() {
    latest_ = {};
    columns_ = {};
}

} // namespace kontava::report
