#pragma once
// The page model as plain text, as tests read it: for each page a line "=== sivu N / M ===",
// then its text lines from top to bottom, the runs of one line from left to right joined by " | ".

#include "report_page_model.h"

#include <QString>
#include <QStringList>

namespace kontava::report {

QString textDump(const PageModel& model);
// The text lines of one page (0-based), without the page line.
QStringList pageLines(const PageModel& model, int page);

} // namespace kontava::report
