#pragma once
// The one paint path: a page of the model onto any QPainter (PDF writer, printer, preview).

#include "report_page_model.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <vector>

class QPainter;
class QPaintDevice;

namespace kontava::report {

// Paints pages of one model at one scale: `dotsPerMm` device pixels to a millimetre, on a device
// whose logical resolution is `deviceDpi`. Fonts are made once, and each distinct text of a font
// is laid out once and then drawn as positioned glyphs, so the headers, captions and account
// names that repeat on every page cost their layout only once.
class PagePainter {
public:
    PagePainter(const PageModel& model, double dotsPerMm, double deviceDpi);
    // Paints page `page` with the paper's top left corner at the painter's origin.
    void paint(QPainter& painter, int page);

private:
    // A text as the painter's rectangle-and-flags form lays it out on one line.
    struct Shaped {
        QList<QGlyphRun> runs; // relative to the line's top left corner
        double width = 0;      // the line's natural width, trailing blanks included
        double advance = 0;    // what alignment counts with
        double height = 0;
    };
    const Shaped& shaped(int font, const QString& text);
    void drawText(QPainter& painter, const PageText& text);

    const PageModel& model_;
    double dotsPerMm_;
    const QPaintDevice* device_ = nullptr; // the fonts' resolution comes from the device
    std::vector<QFont> fonts_;
    std::vector<QHash<QString, Shaped>> cache_; // by font
    Page scratch_;                              // the page painted, unless the model keeps it
};

// Paints one page; for many pages of a model keep a PagePainter.
void paintPage(QPainter& painter, const PageModel& model, int page, double dotsPerMm, double deviceDpi);

} // namespace kontava::report
