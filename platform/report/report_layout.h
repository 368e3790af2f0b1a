#pragma once
// The one layout pass: template, rows in their final order, formulas, section fonts and margins
// in, page model out. Bands (title, headers, rows, footers, totals) never split across pages; a
// group's header keeps with the band printed after it and its footer with the band printed before
// it. A layout wider than the room between the side margins is drawn smaller, evenly, to fit.
// The pass places every band, checks every condition and computes every sum; the texts of a page
// are made from the rows when the page is first asked for, so a model of thousands of pages holds
// its rows and the places of its bands instead of every page's texts.

#include "report_entries.h"
#include "report_page_model.h"
#include "report_rows.h"
#include "report_template.h"

#include <QDate>
#include <QHash>
#include <memory>
#include <vector>

namespace kontava::report {

struct LayoutInput {
    std::shared_ptr<const ReportTemplate> report; // bound to the table's columns (ReportTemplate::bind)
    std::shared_ptr<const RowTable> table;
    std::vector<const ReportValue*> rows;  // rows of the table, selected and sorted
    QHash<QString, QString> formulas;      // by lower-case name
    std::vector<SectionFont> sectionFonts; // in entry order; later entries win
    // Margins in twips (1/1440 inch) in the order left, right, top, bottom; 0 or less keeps the
    // template's own margin.
    int marginTwips[4] = {0, 0, 0, 0};
    QDate printDate;
    QString title;
};

// A layout that cannot be made: a band taller than the page leaves room, or a template condition
// that compares values that do not meet. `templateFault` tells the two apart.
struct LayoutError {
    QString message;
    bool templateFault = false;
};

// Throws LayoutError.
PageModel layoutReport(LayoutInput input);

// Height of one line of text in the font, in millimetres.
double lineHeight(double pointSize);

} // namespace kontava::report
