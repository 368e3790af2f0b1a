#pragma once
// The page model as a PDF file. Needs a QGuiApplication (fonts); answers with a reason instead
// of failing hard when there is none or the file cannot be written.

#include "report_page_model.h"

#include <QString>
#include <optional>

namespace kontava::report {

// nullopt when written, else the Finnish reason. The pages are written here, glyphs placed as Qt
// lays the texts out; reports in fonts other than TrueType go through writePdfWithPainter.
std::optional<QString> writePdf(const PageModel& model, const QString& path);

// The pages painted by the page painter onto Qt's own PDF engine: many times slower, for any font.
std::optional<QString> writePdfWithPainter(const PageModel& model, const QString& path);

// Lets the PDF engine (also behind the printers) reuse its per-page buffers; writePdf calls it.
void keepPdfPageBuffers();

} // namespace kontava::report
