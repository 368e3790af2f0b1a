// Selection formulas: any text parses or gives a ConditionSyntaxError; a formula evaluates on rows
// of every value kind or gives a ConditionTypeError; a formula that holds makes "not (formula)" fail.
#include "fuzz_support.h"
#include "report_condition.h"

#include <fuzzer/FuzzedDataProvider.h>

using kontava::fuzz::Fail;
using kontava::fuzz::Text;
using namespace kontava::report;

namespace {

// The first consumed value picks one of seven kinds; 0 gives a default-built value. Dates run from
// 1900-01-01 up to 80000 days later, about 219 years.
ReportValue Value(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
        return {};
    case 1:
        return ReportValue::text(Text(in.ConsumeRandomLengthString(12)));
    case 2:
        return ReportValue::integer(in.ConsumeIntegral<qint64>());
    case 3:
        return ReportValue::money(in.ConsumeIntegral<qint64>());
    case 4:
        return ReportValue::real(in.ConsumeFloatingPoint<double>());
    case 5:
        return ReportValue::date(QDate(1900, 1, 1).addDays(in.ConsumeIntegralInRange(0, 80000)));
    default:
        return ReportValue::boolean(in.ConsumeBool());
    }
}

// A type error becomes nullopt, so the caller can check that a formula and its negation fail
// alike; an error with an empty message aborts.
std::optional<bool> Evaluate(const Condition& c, const std::vector<ReportValue>& row) {
    try {
        return c.matches(row);
    } catch (const ConditionTypeError& e) {
        if (e.message.isEmpty()) {
            Fail("a type error without a message", c.text());
        }
        return std::nullopt;
    }
}

// Syntax errors are checked and then rethrown. Positions count from 1 and may be one past the end:
// for a 5-character text, 1 to 6 pass. With mustParse set, any syntax error other than the nesting
// one is a finding.
Condition Parse(const QString& text, bool mustParse) {
    try {
        return Condition::parse(text);
    } catch (const ConditionSyntaxError& e) {
        // The negation adds a level of parentheses and a "not", which may pass the bound on nesting.
        if (mustParse && !e.message.contains(QStringLiteral("sisäkkäistä"))) {
            Fail("the negation of a formula does not parse", text + QStringLiteral("\n") + e.message);
        }
        if (e.message.isEmpty() || e.position < 1 || e.position > text.size() + 1) {
            Fail("a syntax error without a message or a place in the text",
                 text + QStringLiteral("\n") + e.message + QStringLiteral(" @ ") +
                     QString::number(e.position));
        }
        throw;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<ReportValue> row;
    // At least one column is always made, so row.size() is never zero and the modulo in columnOf
    // is defined.
    const int columns = in.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < columns; ++i) {
        row.push_back(Value(in));
    }
    // The bytes left after the row values become the formula text, so one input shapes both.
    const QString text = Text(in.ConsumeRemainingBytesAsString());
    Condition formula;
    try {
        formula = Parse(text, false);
    } catch (const ConditionSyntaxError&) {
        return 0;
    }
    if (formula.isEmpty()) {
        return 0;
    }
    // Each field reads a column of the row.
    const auto columnOf = [&](const FieldRef& f) {
        // Field i reads column i mod the row size: with 2 columns, the third field (i = 2) reads
        // column 0. Both formulas are bound through the original formula's field list, so each
        // field of the negation must match one of those by sameAs, or the run fails.
        const auto& fields = formula.fields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].sameAs(f)) {
                return int(i % row.size());
            }
        }
        Fail("a field to bind is not among the formula's fields", f.text());
    };
    formula.bind(columnOf);
    const std::optional<bool> holds = Evaluate(formula, row);

    Condition negation;
    try {
        negation = Parse(QStringLiteral("not (") + text + QStringLiteral(")"), true);
    } catch (const ConditionSyntaxError&) {
        return 0;
    }
    negation.bind(columnOf);
    const std::optional<bool> negated = Evaluate(negation, row);
    // Either both evaluate or both fail with a type error. Only both holding is a finding, so both
    // false passes.
    if (holds.has_value() != negated.has_value() || (holds == true && negated == true)) {
        Fail("a formula and its negation disagree", text);
    }
    return 0;
}
