#pragma once
// The laid-out report: pages of positioned text runs, lines and boxes, in millimetres from the
// paper's top left corner. Every output (preview, printer, PDF, text dump) draws this one model.
// A report's pages are made from its rows when first asked for: a model of thousands of pages
// holds the rows and where each page starts, not the texts of every page.

#include "report_template.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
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

// A figure (an amount, a per cent, a count, a date, a page number) is never cut at its box's
// edge, where a lost leading digit or sign would print a wrong figure: one wider than its box is
// drawn smaller to fit. Other texts are cut.
inline bool isFigure(const QString& text) {
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digit = true;
        } else if (!(c == u'-' || c == u'+' || c == u',' || c == u'.' || c == u' ' || c == u'\u00a0' ||
                     c == u'\u202f' || c == u'%' || c == u'\u20ac' || c == u'/' || c == u'\u2212')) {
            return false;
        }
    }
    return digit;
}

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

// Makes the pages of a laid-out report.
class PageSource {
public:
    virtual ~PageSource() = default;
    virtual std::size_t pageCount() const = 0;
    // Fills `page` (empty when given) with page `index`.
    virtual void makePage(std::size_t index, Page& page) const = 0;
};

// The pages of a model: made by its source when first asked for and then kept, or set by hand.
// Not for use from two threads at once.
class PageList {
public:
    PageList() = default;
    explicit PageList(std::shared_ptr<const PageSource> source);

    std::size_t size() const { return pages_.size(); }
    bool empty() const { return pages_.empty(); }
    const Page& operator[](std::size_t index) const;
    Page& operator[](std::size_t index);
    const Page& front() const { return (*this)[0]; }
    Page& front() { return (*this)[0]; }
    const Page& back() const { return (*this)[size() - 1]; }
    Page& back() { return (*this)[size() - 1]; }
    Page& emplace_back();
    void resize(std::size_t count);

    // The page without keeping it: made into `scratch` unless it is kept already. Outputs that
    // go through every page use this, so the pages do not pile up.
    const Page& view(std::size_t index, Page& scratch) const;

private:
    std::shared_ptr<const PageSource> source_;
    mutable std::vector<Page> pages_;
    mutable std::vector<bool> made_;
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
    PageList pages;
};

} // namespace kontava::report
