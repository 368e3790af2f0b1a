/*
 * Reads a report's rows and a table's field names from a book opened read-only, with one open per
 * call. fetch runs the query's single SELECT as a forward-only recordset and reads each column's
 * declared type once. It then turns each field into a ReportValue, lets equal texts share one
 * string, and hands the row to the optional filter. The two-argument fetch is the filtered one
 * without a filter, so it keeps every row.
 */
#include "report_db_source.h"

#include "db/database.h"

#include <QHash>

namespace kontava::report {
namespace {

// Reports only read, and the integrity check on open would cost a scan of the book per report.
db::Database openForReading(const QString& dataFile) {
    db::OpenOptions options;
    options.readOnly = true;
    options.checkIntegrity = false;
    return db::Engine::OpenDatabase(dataFile, options);
}

// A null of any declared type gives the null ReportValue, and a kind outside the switch also falls
// through to null.
ReportValue toReportValue(const db::Value& v, db::DataType type) {
    if (v.isNull()) {
        return ReportValue();
    }
    // Booleans are stored as 0/1: only the declared type tells them from numbers.
    if (type == db::DataType::Boolean) {
        return ReportValue::boolean(v.toBool());
    }
    switch (v.kind()) {
    case db::Value::Kind::Null:
        return ReportValue();
    case db::Value::Kind::Boolean:
        return ReportValue::boolean(v.toBool());
    case db::Value::Kind::Integer:
        return ReportValue::integer(v.toInt64());
    case db::Value::Kind::Double:
        return ReportValue::real(v.toDouble());
    case db::Value::Kind::Currency:
        return ReportValue::money(v.toCurrency().ticks());
    case db::Value::Kind::Text:
        return ReportValue::text(v.toString());
    case db::Value::Kind::Date:
    case db::Value::Kind::DateTime:
        return ReportValue::date(v.toDate());
    }
    return ReportValue();
}

} // namespace

std::optional<QStringList> DatabaseDataSource::fieldNames(const QString& dataFile, const QString& table) {
    db::Database book = openForReading(dataFile);
    if (!book.HasTable(table)) {
        return std::nullopt;
    }
    QStringList names;
    for (const db::FieldDef& field : book.TableDefNamed(table).Fields()) {
        names << field.Name();
    }
    return names;
}

std::vector<ReportRow> DatabaseDataSource::fetch(const QString& dataFile, const ReportQuery& query) {
    return fetch(dataFile, query, {});
}

std::vector<ReportRow> DatabaseDataSource::fetch(const QString& dataFile, const ReportQuery& query,
                                                 const RowFilter& keep) {
    db::Database book = openForReading(dataFile);
    db::Recordset rs = book.OpenRecordset(query.sql(), db::RecordsetType::ForwardOnly);
    // The types are read once per query rather than once per row, because toReportValue needs a
    // column's declared type to tell booleans from integers.
    const int columns = rs.FieldCount();
    std::vector<db::DataType> types;
    types.reserve(columns);
    for (int i = 0; i < columns; ++i) {
        types.push_back(rs.FieldType(i));
    }
    // The texts of a report repeat (account names, sides, a voucher's description on each of its
    // entries): equal texts share one string, in the rows and in the pages made of them.
    constexpr qsizetype kSharedTexts = 8192;
    QHash<QString, QString> shared;
    // Per column, the last text seen there. Repeats down a column, such as one voucher's
    // description on each of its entries, match here before any hash lookup.
    std::vector<QString> previous(static_cast<std::size_t>(columns));
    std::vector<ReportRow> rows;
    while (!rs.Eof()) {
        ReportRow row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            ReportValue value = toReportValue(rs.Field(i), types[i]);
            if (value.kind() == ReportValue::Kind::Text && !value.asText().isEmpty()) {
                QString& last = previous[static_cast<std::size_t>(i)];
                if (value.asText() == last) {
                    // Assigning the stored QString shares its data through Qt's implicit sharing
                    // instead of keeping a second copy.
                    value = ReportValue::text(last);
                } else if (const auto it = shared.constFind(value.asText()); it != shared.constEnd()) {
                    value = ReportValue::text(*it);
                    last = *it;
                } else {
                    // The table stops growing at kSharedTexts entries. Texts met after that still
                    // share with their column's previous equal text, but they are not found in the
                    // table.
                    if (shared.size() < kSharedTexts) {
                        shared.insert(value.asText(), value.asText());
                    }
                    last = value.asText();
                }
            }
            row.push_back(std::move(value));
        }
        // The filter sees the row after conversion and sharing, and a row it rejects is dropped
        // before the next row is read.
        if (!keep || keep(row)) {
            rows.push_back(std::move(row));
        }
        rs.MoveNext();
    }
    return rows;
}

} // namespace kontava::report
