#pragma once
// Where a report's rows come from. The engine names the tables, joins and columns it needs; a data
// source reads them from the book at a data-file path and gives typed rows. Selection and order
// are the engine's own work, so a source over the database runs one plain SELECT (query.sql()).

#include "report_template.h"
#include "report_value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kontava::report {

struct ReportJoin {
    JoinKind kind = JoinKind::Inner;
    QString table;
    FieldRef left;  // a field of an earlier table
    FieldRef right; // a field of this table
};

struct ReportQuery {
    QString table; // the first table
    std::vector<ReportJoin> joins;
    std::vector<FieldRef> columns; // each row holds these, in this order

    // SELECT [t].[f], ... FROM [t0] INNER JOIN [t1] ON [t0].[a] = [t1].[b] LEFT JOIN ...
    // Names are checked by the template loader and the book, so the text holds no outside input.
    QString sql() const;
};

class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    // The field names of a table of the book, or nullopt when the book has no such table.
    // May throw any std::exception when the book cannot be read.
    virtual std::optional<QStringList> fieldNames(const QString& dataFile, const QString& table) = 0;
    // The rows of the query. May throw any std::exception.
    virtual std::vector<ReportRow> fetch(const QString& dataFile, const ReportQuery& query) = 0;
    // The rows of the query that `keep` takes; a source that reads row by row leaves the others
    // unstored. `keep` may take values out of a row it does not take. Exceptions of `keep` pass
    // through.
    using RowFilter = std::function<bool(ReportRow&)>;
    virtual std::vector<ReportRow> fetch(const QString& dataFile, const ReportQuery& query,
                                         const RowFilter& keep);
};

// Tables held in memory: the source of the tests and the benchmark. Names are case-blind, joins
// work as the database's inner and left joins.
class MemoryDataSource : public ReportDataSource {
public:
    using ReportDataSource::fetch;
    void addTable(const QString& name, const QStringList& fields, std::vector<ReportRow> rows);
    std::optional<QStringList> fieldNames(const QString& dataFile, const QString& table) override;
    std::vector<ReportRow> fetch(const QString& dataFile, const ReportQuery& query) override;

    // Data files and queries asked for, in order.
    const QStringList& dataFilesRead() const { return dataFilesRead_; }
    const std::vector<ReportQuery>& queries() const { return queries_; }

private:
    struct Table {
        QStringList fields;
        std::vector<ReportRow> rows;
    };
    const Table* find(const QString& name) const;
    QHash<QString, Table> tables_; // by lower-case name
    QStringList dataFilesRead_;
    std::vector<ReportQuery> queries_;
};

} // namespace kontava::report
