#pragma once
// The laid-out report: pages of positioned text runs, lines and boxes, in millimetres from the
// paper's top left corner. Every output (preview, printer, PDF, text dump) draws this one model.

#include "report_template.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace kontava::report {

struct PageFont {
    QString family;
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const PageFont&, const PageFont&) = default;
};

struct PageText {
    QRectF rect; // the object's box; the text is aligned in it and not wrapped
    QString text;
    int font = 0; // index into PageModel::fonts
    Align align = Align::Left;
};

struct PageLine {
    QPointF from;
    QPointF to;
    double width = 0.2;
};

struct PageBox {
    QRectF rect;
    double width = 0.2;
};

struct Page {
    std::vector<PageText> texts;
    std::vector<PageLine> lines;
    std::vector<PageBox> boxes;
};

struct PageModel {
    QString title;
    bool landscape = false;
    QSizeF paperSize{210, 297};
    double marginLeft = 0;
    double marginRight = 0;
    double marginTop = 0;
    double marginBottom = 0;
    std::vector<PageFont> fonts;
    std::vector<Page> pages;

    int fontIndex(const PageFont& font);
};

} // namespace kontava::report
