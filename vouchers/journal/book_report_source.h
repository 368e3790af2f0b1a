#pragma once
// The report control's rows from a book file: the control names the data file and the tables,
// this source reads them through the database layer. The book in use is read through the
// program's own connection, so the report sees everything the commands before it have stored;
// any other book gets a read-only connection of its own for the one call.

#include "platform/report/report_data_source.h"

namespace kontava {

class BookReportSource : public report::ReportDataSource {
public:
    std::optional<QStringList> fieldNames(const QString& dataFile, const QString& table) override;
    std::vector<report::ReportRow> fetch(const QString& dataFile, const report::ReportQuery& query) override;
};

} // namespace kontava
