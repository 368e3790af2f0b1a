/*
 * Feeds the report control from a book file. Each call opens a BookConnection for the named file
 * and drops it when it returns. For the configured database path the connection is the program's
 * shared one; for any other path it is a read-only connection of its own, closed on return.
 * fieldNames lists a table's columns; fetch runs the query's SQL forward-only and converts every
 * column of every row through reportValue.
 */
#include "vouchers/journal/book_report_source.h"

#include "db/database.h"
#include "shell/dbc.h"
#include "shell/settings.h"

namespace kontava {
namespace {

// A connection to the book at path, closed when it goes unless it is the program's own.
class BookConnection {
public:
    explicit BookConnection(const QString& path) {
        // The comparison is plain text equality, so another spelling of the same file gets a
        // separate read-only connection.
        if (path == Settings().DatabasePath) {
            database_ = SharedDBC().AvaaDB();
        } else {
            database_ =
                db::Engine::OpenDatabase(path, db::OpenOptions{.readOnly = true, .checkIntegrity = false});
            own_ = true;
        }
    }
    ~BookConnection() {
        // Only a connection opened here is closed; the shared connection is left as it is.
        if (own_) {
            database_.Close();
        }
    }
    BookConnection(const BookConnection&) = delete;
    BookConnection& operator=(const BookConnection&) = delete;

    db::Database& database() { return database_; }

private:
    db::Database database_;
    bool own_ = false;
};

// Money is passed as its ticks and a date-time keeps only its date. Null, and any kind outside the
// switch, give an empty value.
report::ReportValue reportValue(const db::Value& v) {
    using K = db::Value::Kind;
    switch (v.kind()) {
    case K::Null:
        return {};
    case K::Boolean:
        return report::ReportValue::boolean(v.toBool());
    case K::Integer:
        return report::ReportValue::integer(v.toInt64());
    case K::Double:
        return report::ReportValue::real(v.toDouble());
    case K::Currency:
        return report::ReportValue::money(v.toCurrency().ticks());
    case K::Text:
        return report::ReportValue::text(v.toString());
    case K::Date:
        return report::ReportValue::date(v.toDate());
    case K::DateTime:
        return report::ReportValue::date(v.toDateTime().date());
    }
    return {};
}

} // namespace

std::optional<QStringList> BookReportSource::fieldNames(const QString& dataFile, const QString& table) {
    BookConnection book(dataFile);
    if (!book.database().HasTable(table)) {
        // A missing table gives nullopt, not an empty list, so the caller can tell it apart from a
        // table without fields.
        return std::nullopt;
    }
    QStringList names;
    for (const db::FieldDef& field : book.database().TableDefNamed(table).Fields()) {
        names << field.Name();
    }
    return names;
}

std::vector<report::ReportRow> BookReportSource::fetch(const QString& dataFile,
                                                       const report::ReportQuery& query) {
    BookConnection book(dataFile);
    db::Recordset rs = book.database().OpenRecordset(query.sql(), db::RecordsetType::ForwardOnly);
    const int columns = rs.FieldCount();
    std::vector<report::ReportRow> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        report::ReportRow row;
        row.reserve(static_cast<std::size_t>(columns));
        // Columns keep their recordset order, so position i in a row is field i of the query.
        for (int i = 0; i < columns; ++i) {
            row.push_back(reportValue(rs.Field(i)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace kontava
