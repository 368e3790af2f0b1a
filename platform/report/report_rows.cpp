#include "report_rows.h"

#include <algorithm>

namespace kontava::report {
namespace {

// Enough for the account names, sides and descriptions that repeat in a column; texts that never
// repeat stop filling the set once it is full.
constexpr qsizetype kSeenTexts = 4096;
constexpr int kTrialLookups = 2048;

} // namespace

RowTable::RowTable(std::vector<int> sourceColumns)
    : sources_(std::move(sourceColumns)), latest_(sources_.size()), columns_(sources_.size()) {
    const std::size_t rowBytes = std::max<std::size_t>(1, sources_.size()) * sizeof(ReportValue);
    while ((std::size_t{2} << blockShift_) * rowBytes <= 64 * 1024) {
        ++blockShift_;
    }
    blockMask_ = (std::size_t{1} << blockShift_) - 1;
}

void RowTable::append(const ReportRow& row) {
    const std::size_t columns = sources_.size();
    if ((rows_ & blockMask_) == 0 && columns > 0) {
        blocks_.push_back(std::make_unique<ReportValue[]>((blockMask_ + 1) * columns));
    }
    if (columns > 0) {
        ReportValue* cells = blocks_.back().get() + (rows_ & blockMask_) * columns;
        for (std::size_t c = 0; c < columns; ++c) {
            const auto source = static_cast<std::size_t>(sources_[c]);
            if (source >= row.size()) {
                continue;
            }
            const ReportValue& value = row[source];
            if (value.kind() != ReportValue::Kind::Text) {
                cells[c] = value;
                continue;
            }
            ReportValue& latest = latest_[c];
            if (latest.kind() == ReportValue::Kind::Text &&
                (latest.sharesTextWith(value) || latest.textView() == value.textView())) {
                cells[c] = latest;
                continue;
            }
            // A text that the source holds elsewhere is one it shares among its rows already.
            const bool sharedBySource = value.textIsShared();
            latest = value;
            Column& column = columns_[c];
            if (!sharedBySource && column.lookups >= 0) {
                const QString text = value.asText();
                const auto it = column.seen.constFind(text);
                if (it != column.seen.constEnd()) {
                    latest = *it;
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
            cells[c] = latest;
        }
    }
    ++rows_;
}

void RowTable::finishReading() {
    latest_ = {};
    columns_ = {};
}

} // namespace kontava::report
