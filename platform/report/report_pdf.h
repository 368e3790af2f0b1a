#pragma once
// The page model as a PDF file. Needs a QGuiApplication (fonts); answers with a reason instead
// of failing hard when there is none or the file cannot be written.

#include "report_page_model.h"

#include <QString>
#include <optional>

namespace kontava::report {

// nullopt when written, else the Finnish reason.
std::optional<QString> writePdf(const PageModel& model, const QString& path);

// Lets the PDF engine (also behind the printers) reuse its per-page buffers; writePdf calls it.
void keepPdfPageBuffers();

} // namespace kontava::report
