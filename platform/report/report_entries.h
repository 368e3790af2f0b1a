#pragma once
// The text forms that callers hand to the report control: formula entries, sort fields and
// section fonts. Each parser gives nullopt for a text that is not of its form.

#include "report_condition.h"

#include <QString>
#include <optional>

namespace kontava::report {

// "<Name>= '<value>'" (a blank before "=" too); an apostrophe inside the value is doubled.
// A value between double quotes or an unquoted value is taken as it stands.
struct FormulaEntry {
    QString name;
    QString value;
};
std::optional<FormulaEntry> parseFormulaEntry(const QString& text);

// "+{table.field}" ascending, "-{table.field}" descending; without a sign ascending.
struct SortField {
    FieldRef field;
    bool descending = false;
};
std::optional<SortField> parseSortField(const QString& text);

// "<section>;<font>;<size>;X;X;X;X", X leaving a property as the template has it.
// Sections: ALL, TITLE, HEADER, DETAIL, GRNDTTL, FOOTER.
struct SectionFont {
    QString section; // upper case
    std::optional<QString> family;
    std::optional<double> pointSize;
};
std::optional<SectionFont> parseSectionFont(const QString& text);

} // namespace kontava::report
