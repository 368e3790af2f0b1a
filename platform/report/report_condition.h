#pragma once
// Selection formulas and template conditions: {table.field}, Date(y,m,d), numbers, 'texts' and
// "texts", True/False, the comparisons = <> < <= > >=, and not/and/or with not binding tightest
// and or loosest, parentheses. A comparison with an empty (null) field is unknown, and a row is
// selected only when the whole formula is true.

#include "report_value.h"

#include <QString>
#include <functional>
#include <vector>

namespace kontava::report {

struct FieldRef {
    QString table;
    QString field;
    QString text() const { return QLatin1Char('{') + table + QLatin1Char('.') + field + QLatin1Char('}'); }
    bool sameAs(const FieldRef& o) const {
        return table.compare(o.table, Qt::CaseInsensitive) == 0 &&
               field.compare(o.field, Qt::CaseInsensitive) == 0;
    }
};

// "{table.field}" or "table.field" into a reference; false when the text is not of that form.
bool parseFieldRef(const QString& text, FieldRef& out);

// A formula that does not parse: the Finnish reason and the 1-based character position.
struct ConditionSyntaxError {
    QString message;
    int position = 0;
};

// Values that a formula compares but that do not meet (a date with a number, a text as a condition).
struct ConditionTypeError {
    QString message;
};

class Condition {
public:
    Condition() = default;
    // Throws ConditionSyntaxError. An empty or blank text gives the empty condition.
    static Condition parse(const QString& text);

    bool isEmpty() const { return root_ < 0; }
    const QString& text() const { return text_; }
    // The fields named by the formula, each once, in order of first appearance.
    const std::vector<FieldRef>& fields() const { return fields_; }
    // Gives each field its column in the rows that matches() will see.
    void bind(const std::function<int(const FieldRef&)>& columnOf);
    // True when the formula holds for the row; the empty condition holds for every row.
    // Throws ConditionTypeError.
    bool matches(const std::vector<ReportValue>& row) const { return matches(row.data(), row.size()); }
    bool matches(const ReportValue* row, std::size_t columns) const;

private:
    enum class Tri { False, True, Unknown };
    enum class NodeType { Or, And, Not, Compare, Literal, Field };
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    struct Node {
        NodeType type = NodeType::Literal;
        Op op = Op::Eq;
        std::vector<int> children;
        ReportValue literal;
        int field = -1;
        int column = -1;
        int position = 0;
    };
    friend class ConditionParser;

    struct Row {
        const ReportValue* values;
        std::size_t size;
    };
    Tri evalCondition(int node, Row row) const;
    const ReportValue& evalValue(int node, Row row, ReportValue& scratch) const;
    QString describe(int node) const;

    QString text_;
    std::vector<Node> nodes_;
    std::vector<FieldRef> fields_;
    int root_ = -1;
};

} // namespace kontava::report
