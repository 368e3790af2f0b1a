/*
 * Turns a report query into SQL text and answers queries from tables held in memory.
 * ReportQuery::sql writes a SELECT with bracket-quoted names and one JOIN clause per join. The
 * filtering fetch runs the plain fetch and keeps the rows a filter accepts. MemoryDataSource holds
 * tables registered with addTable, keyed by lower-cased name, records each data file and query it
 * is asked for, and evaluates joins itself by matching key values.
 */
#include "report_data_source.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace kontava::report {
namespace {

QString quoted(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}
QString quoted(const FieldRef& f) {
    return quoted(f.table) + QLatin1Char('.') + quoted(f.field);
}

// Equality of join keys: numbers by value, everything else within its own kind.
struct KeyLess {
    bool operator()(const ReportValue& a, const ReportValue& b) const {
        const int ka = a.isNumber() ? 2 : static_cast<int>(a.kind());
        const int kb = b.isNumber() ? 2 : static_cast<int>(b.kind());
        if (ka != kb) {
            return ka < kb;
        }
        return compareValues(a, b).value_or(0) < 0;
    }
};

// Case-insensitive; gives the first matching field, or -1 when none matches.
int fieldIndex(const QStringList& fields, const QString& name) {
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

// For example, column Orders.Id, table Orders and a left join of Customers on Orders.CustId =
// Customers.Id give "SELECT [Orders].[Id] FROM [Orders] LEFT JOIN [Customers] ON [Orders].[CustId]
// = [Customers].[Id]"; no columns gives "*".
QString ReportQuery::sql() const {
    QStringList cols;
    for (const FieldRef& c : columns) {
        cols << quoted(c);
    }
    QString s = QStringLiteral("SELECT ") +
                (cols.isEmpty() ? QStringLiteral("*") : cols.join(QStringLiteral(", "))) +
                QStringLiteral(" FROM ") + quoted(table);
    for (const ReportJoin& j : joins) {
        s += j.kind == JoinKind::Inner ? QStringLiteral(" INNER JOIN ") : QStringLiteral(" LEFT JOIN ");
        s += quoted(j.table) + QStringLiteral(" ON ") + quoted(j.left) + QStringLiteral(" = ") +
             quoted(j.right);
    }
    return s;
}

// Rows are moved out of the unfiltered result, so kept rows keep their order.
std::vector<ReportRow> ReportDataSource::fetch(const QString& dataFile, const ReportQuery& query,
                                               const RowFilter& keep) {
    std::vector<ReportRow> kept;
    for (ReportRow& row : fetch(dataFile, query)) {
        if (keep(row)) {
            kept.push_back(std::move(row));
        }
    }
    return kept;
}

void MemoryDataSource::addTable(const QString& name, const QStringList& fields, std::vector<ReportRow> rows) {
    // Pads or cuts each row to the field count, so a column index found in fields can be read from
    // every row.
    for (ReportRow& r : rows) {
        r.resize(static_cast<std::size_t>(fields.size()));
    }
    tables_.insert(name.toLower(), Table{fields, std::move(rows)});
}

const MemoryDataSource::Table* MemoryDataSource::find(const QString& name) const {
    const auto it = tables_.find(name.toLower());
    return it == tables_.end() ? nullptr : &*it;
}

// The data file is not consulted; only the table name decides.
std::optional<QStringList> MemoryDataSource::fieldNames(const QString&, const QString& table) {
    const Table* t = find(table);
    if (!t) {
        return std::nullopt;
    }
    return t->fields;
}

std::vector<ReportRow> MemoryDataSource::fetch(const QString& dataFile, const ReportQuery& query) {
    // Kept so the files and queries asked for can be looked at afterwards.
    dataFilesRead_ << dataFile;
    queries_.push_back(query);

    std::vector<QString> names{query.table};
    std::vector<const Table*> tables{find(query.table)};
    for (const ReportJoin& j : query.joins) {
        names.push_back(j.table);
        tables.push_back(find(j.table));
    }
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (!tables[i]) {
            throw std::runtime_error("no such table: " + names[i].toStdString());
        }
    }
    // Resolves to the first table of that name, so a table joined twice is always read through its
    // first position.
    const auto tableOf = [&](const QString& name) -> std::size_t {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        throw std::runtime_error("no such table: " + name.toStdString());
    };
    const auto column = [&](const FieldRef& f) -> std::pair<std::size_t, int> {
        const std::size_t t = tableOf(f.table);
        const int c = fieldIndex(tables[t]->fields, f.field);
        if (c < 0) {
            throw std::runtime_error("no such column: " + f.text().toStdString());
        }
        return {t, c};
    };

    // A combined row: one source row per table, null where a left join found nothing.
    using Combined = std::vector<const ReportRow*>;
    // Starts with one combined row per base-table row, in base-table order.
    std::vector<Combined> combined;
    combined.reserve(tables[0]->rows.size());
    for (const ReportRow& r : tables[0]->rows) {
        Combined c(tables.size(), nullptr);
        c[0] = &r;
        combined.push_back(std::move(c));
    }
    // Join j fills slot j + 1; its left key may come from any table already combined.
    for (std::size_t j = 0; j < query.joins.size(); ++j) {
        const ReportJoin& join = query.joins[j];
        const std::size_t right = j + 1;
        const auto [leftTable, leftColumn] = column(join.left);
        const int rightColumn = column(join.right).second;
        // Rows whose right key is null are left out, so a null key never matches.
        std::multimap<ReportValue, const ReportRow*, KeyLess> index;
        for (const ReportRow& r : tables[right]->rows) {
            if (!r[static_cast<std::size_t>(rightColumn)].isNull()) {
                index.emplace(r[static_cast<std::size_t>(rightColumn)], &r);
            }
        }
        std::vector<Combined> next;
        next.reserve(combined.size());
        // A base row with key 5 and two right rows with key 5 becomes two combined rows, in the
        // right table's row order; a combined row with no left row or a null left key finds no
        // match.
        for (Combined& c : combined) {
            const ReportRow* leftRow = c[leftTable];
            bool matched = false;
            if (leftRow && !(*leftRow)[static_cast<std::size_t>(leftColumn)].isNull()) {
                const auto [from, to] = index.equal_range((*leftRow)[static_cast<std::size_t>(leftColumn)]);
                for (auto it = from; it != to; ++it) {
                    Combined m = c;
                    m[right] = it->second;
                    next.push_back(std::move(m));
                    matched = true;
                }
            }
            // An unmatched row stays, with a null right slot, only for a left join; an inner join
            // drops it.
            if (!matched && join.kind == JoinKind::Left) {
                next.push_back(std::move(c));
            }
        }
        combined = std::move(next);
    }

    // With no query columns every output row is empty, unlike the "*" that sql writes.
    std::vector<std::pair<std::size_t, int>> columns;
    for (const FieldRef& f : query.columns) {
        columns.push_back(column(f));
    }
    std::vector<ReportRow> out;
    out.reserve(combined.size());
    for (const Combined& c : combined) {
        ReportRow row;
        row.reserve(columns.size());
        for (const auto& [t, col] : columns) {
            // A slot left null by a left join reads as a default ReportValue.
            row.push_back(c[t] ? (*c[t])[static_cast<std::size_t>(col)] : ReportValue());
        }
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace kontava::report
