#pragma once
// The report engine's rows read from a book through the database layer.

#include "report_data_source.h"

namespace kontava::report {

class DatabaseDataSource : public ReportDataSource {
public:
    using ReportDataSource::fetch;
    std::optional<QStringList> fieldNames(const QString& dataFile, const QString& table) override;
    std::vector<ReportRow> fetch(const QString& dataFile, const ReportQuery& query) override;
    std::vector<ReportRow> fetch(const QString& dataFile, const ReportQuery& query,
                                 const RowFilter& keep) override;
};

} // namespace kontava::report
