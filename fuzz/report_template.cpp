// The report-template reader: any bytes give a template or a TemplateError, nothing else; a
// template read holds finite lengths and binds its fields.
#include "report_template.h"

#include "fuzz_support.h"

#include <cmath>

using kontava::fuzz::Fail;
using namespace kontava::report;

namespace {

// Fail aborts the process, so the first NaN or infinity ends the run, with the label in what as
// the detail; a finite value passes without effect.
void CheckFinite(double v, const char* what) {
    if (!std::isfinite(v)) {
        Fail("a template length is not a number", QString::fromLatin1(what));
    }
}

void CheckFont(const TemplateFont& f) {
    // An empty optional means the font sets no size, so only a size that is present is checked.
    if (f.pointSize) {
        CheckFinite(*f.pointSize, "font size");
    }
}

void CheckSection(const SectionTemplate& s) {
    CheckFinite(s.height, "section height");
    CheckFont(s.font);
    for (const ReportObject& o : s.objects) {
        // All seven place and size values of each object must be finite, including the line end
        // points and the line width.
        for (const double v : {o.x, o.y, o.width, o.height, o.x2, o.y2, o.lineWidth}) {
            CheckFinite(v, "object place or size");
        }
        CheckFont(o.font);
        // The allowed range is -1 to 4, so for example 5 or -2 is a finding.
        if (o.format.decimals < -1 || o.format.decimals > 4) {
            Fail("decimals out of range", QString::number(o.format.decimals));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    ReportTemplate report;
    // A TemplateError is an expected outcome and ends the run normally unless its message is
    // empty; any other exception escapes to libFuzzer.
    try {
        report = parseTemplate(xml);
    } catch (const TemplateError& e) {
        if (e.message.isEmpty()) {
            Fail("a template error without a message", QString::fromUtf8(xml));
        }
        return 0;
    }
    for (const double v : {report.marginLeft, report.marginRight, report.marginTop, report.marginBottom}) {
        CheckFinite(v, "margin");
    }
    CheckFont(report.font);
    // The five fixed sections are checked here, and then the header and footer of each group.
    for (const SectionTemplate* s :
         {&report.titleSection, &report.pageHeader, &report.detail, &report.grandTotal, &report.pageFooter}) {
        CheckSection(*s);
    }
    for (const GroupTemplate& g : report.groups) {
        CheckSection(g.header);
        CheckSection(g.footer);
    }
    const std::vector<FieldRef> fields = report.fields();
    // Each field is bound to the position of the first entry in fields() that it is sameAs; a
    // field not in that list is a finding.
    report.bind([&fields](const FieldRef& f) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].sameAs(f)) {
                return int(i);
            }
        }
        Fail("a field to bind is not among the template's fields", f.text());
    });
    for (const TableTemplate& t : report.tables) {
        // A negative index from tableIndex means the table's own name did not find it.
        if (report.tableIndex(t.name) < 0) {
            Fail("a table of the template is not found by its name", t.name);
        }
    }
    return 0;
}
