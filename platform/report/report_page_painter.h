#pragma once
// The one paint path: a page of the model onto any QPainter (PDF writer, printer, preview).

#include "report_page_model.h"

class QPainter;

namespace kontava::report {

// Paints page `page` with the paper's top left corner at the painter's origin, `dotsPerMm` device
// pixels to a millimetre, on a device whose logical resolution is `deviceDpi`.
void paintPage(QPainter& painter, const PageModel& model, int page, double dotsPerMm, double deviceDpi);

} // namespace kontava::report
