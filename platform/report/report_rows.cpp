#include "report_rows.h"

namespace kontava::report {
namespace {

// Enough for the account names, sides and descriptions that repeat in a column; texts that never
// repeat stop filling the set once it is full.
constexpr qsizetype kSeenTexts = 4096;

} // namespace

RowTable::RowTable(std::vector<int> sourceColumns)
    : sources_(std::move(sourceColumns)), latest_(sources_.size()), seen_(sources_.size()) {}

void RowTable::append(const ReportRow& row) {
    const std::size_t columns = sources_.size();
    if (rows_ % kBlockRows == 0 && columns > 0) {
        blocks_.push_back(std::make_unique<ReportValue[]>(kBlockRows * columns));
    }
    if (columns > 0) {
        ReportValue* cells = blocks_.back().get() + (rows_ % kBlockRows) * columns;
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
            QHash<QString, ReportValue>& seen = seen_[c];
            const QString text = value.asText();
            const auto it = seen.constFind(text);
            if (it != seen.constEnd()) {
                latest = *it;
            } else {
                latest = value;
                if (seen.size() < kSeenTexts) {
                    seen.insert(text, value);
                }
            }
            cells[c] = latest;
        }
    }
    ++rows_;
}

void RowTable::finishReading() {
    latest_ = {};
    seen_ = {};
}

} // namespace kontava::report
