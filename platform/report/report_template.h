#pragma once
// A report template: our own declarative XML (reports/README.md tells its format). The loader
// checks everything it can without the book, so a template fault names its line.

#include "report_condition.h"
#include "report_entries.h"
#include "report_format.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace kontava::report {

enum class SectionKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, GrandTotal, PageFooter };

struct TemplateFont {
    std::optional<QString> family;
    std::optional<double> pointSize;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
};

enum class ObjectKind { Text, Field, Formula, Special, Sum, Line, Box };
enum class SpecialKind { PageNumber, PageCount, PageNofM, PrintDate };
enum class SumFunction { Sum, Count };
enum class Align { Left, Center, Right };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    double x = 0; // millimetres from the section's top left corner
    double y = 0;
    double width = -1;  // -1: to the right margin
    double height = -1; // -1: one line of the object's font
    double x2 = 0;      // a line's end
    double y2 = 0;
    double lineWidth = 0.2;
    Align align = Align::Left;
    TemplateFont font;
    QString text; // a text object's text, a formula object's formula name
    FieldRef field;
    SpecialKind special = SpecialKind::PageNumber;
    SumFunction function = SumFunction::Sum;
    ValueFormat format;
    Condition when; // printed (and summed) only for rows where it holds
    int line = 0;
    int column = -1; // the field's column in the rows, set by ReportTemplate::bind
};

struct SectionTemplate {
    SectionKind kind = SectionKind::Detail;
    bool present = false;
    double height = 0;
    TemplateFont font;
    Condition suppress; // rows for which the section is left out
    std::vector<ReportObject> objects;
};

struct GroupTemplate {
    FieldRef field;
    bool descending = false;
    int column = -1;
    SectionTemplate header;
    SectionTemplate footer;
};

enum class JoinKind { Inner, Left };

struct TableTemplate {
    QString name;
    JoinKind join = JoinKind::Inner;
    FieldRef left;  // a field of an earlier table
    FieldRef right; // a field of this table
};

struct ReportTemplate {
    QString title;
    bool landscape = false;
    double marginLeft = 10;
    double marginRight = 10;
    double marginTop = 10;
    double marginBottom = 10;
    TemplateFont font; // family and size always set by the loader
    std::vector<TableTemplate> tables;
    std::vector<SortField> sort;
    SectionTemplate titleSection;
    SectionTemplate pageHeader;
    std::vector<GroupTemplate> groups;
    SectionTemplate detail;
    SectionTemplate grandTotal;
    SectionTemplate pageFooter;

    // Every field that the template reads: joins, groups, sort, objects and conditions.
    std::vector<FieldRef> fields() const;
    // The fields that the layout reads: fields() without those only the joins name.
    std::vector<FieldRef> printedFields() const;
    // Gives every field object, group and condition its column in the rows.
    void bind(const std::function<int(const FieldRef&)>& columnOf);
    // Index of the table in tables, -1 when the template does not read it (case-blind).
    int tableIndex(const QString& name) const;
};

struct TemplateError {
    QString message;
    int line = 0; // 0: not tied to a line
};

// Throws TemplateError.
ReportTemplate parseTemplate(const QByteArray& xml);

} // namespace kontava::report
