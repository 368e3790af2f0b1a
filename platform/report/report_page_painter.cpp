/*
 * Draws model pages onto a QPainter in device pixels. The constructor turns the model's fonts into
 * QFonts scaled for the device. paint takes each page from the model's list, keeping none, and
 * draws its lines, boxes and then texts. Each text is laid out once per font and device through
 * QTextLayout and cached as glyph runs. Later draws of the same text only place those runs.
 * Underlined fonts, out-of-range font indices and texts with the variant separator go through
 * QPainter::drawText instead.
 */
#include "report_page_painter.h"

#include <QPainter>
#include <QPen>
#include <QTextLayout>

namespace kontava::report {
namespace {

// Per-font cap: a cache that reaches this many texts is emptied whole before the next insert.
constexpr qsizetype kCachedTexts = 8192;

} // namespace

PagePainter::PagePainter(const PageModel& model, double dotsPerMm, double deviceDpi)
    : model_(model), dotsPerMm_(dotsPerMm) {
    // Points become device pixels through the device's own resolution; scale them so a point stays
    // 1/72 inch at any zoom.
    const double pointScale = dotsPerMm * 25.4 / deviceDpi;
    // fonts_ keeps the model's font order, so a PageText's font index addresses both.
    fonts_.reserve(model.fonts.size());
    for (const PageFont& f : model.fonts) {
        QFont font(f.family);
        // Example: 2 dots per mm on a 96 dpi screen gives pointScale 2 × 25.4 / 96 ≈ 0.529, so 10
        // pt becomes 5.29 pt. At 96 dpi that is 7.06 px, which is 3.53 mm × 2 dots.
        font.setPointSizeF(f.pointSize * pointScale);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        font.setUnderline(f.underline);
        fonts_.push_back(font);
    }
    cache_.resize(fonts_.size());
}

// The layout that QPainter::drawText(rect, AlignVCenter | TextSingleLine | ...) makes of a text:
// one line, no wrapping, trailing blanks counted, left to right.
const PagePainter::Shaped& PagePainter::shaped(int font, const QString& text) {
    // Only reached from drawText during paint, which has already set device_ and checked the font
    // index.
    QHash<QString, Shaped>& cache = cache_[static_cast<std::size_t>(font)];
    const auto it = cache.constFind(text);
    if (it != cache.constEnd()) {
        return *it;
    }
    QString line = text;
    // QTextLayout would break or expand these; the painter's single-line form shows them as
    // blanks, so the cached layout does too.
    for (QChar& c : line) {
        if (c == u'\r' || c == u'\n' || c == u'\t') {
            c = u' ';
        }
    }
    QTextLayout layout(line, fonts_[static_cast<std::size_t>(font)], device_);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    Shaped s;
    if (l.isValid()) {
        l.setLineWidth(0x01000000);
        l.setPosition(QPointF(0, 0));
        // width includes trailing blanks and decides clipping. advance is what the alignment
        // offsets use, as in the painter's own layout.
        s.width = l.naturalTextWidth();
        s.advance = l.horizontalAdvance();
        s.height = l.height();
    }
    layout.endLayout();
    s.runs = layout.glyphRuns();
    // Paging through thousands of pages meets texts by the million: the repeating ones are kept.
    if (cache.size() >= kCachedTexts) {
        // Clearing all at once keeps the cost bounded without tracking which texts repeat.
        cache.clear();
    }
    return *cache.insert(text, std::move(s));
}

void PagePainter::drawText(QPainter& painter, const PageText& t) {
    const QRectF r(t.rect.x() * dotsPerMm_, t.rect.y() * dotsPerMm_, t.rect.width() * dotsPerMm_,
                   t.rect.height() * dotsPerMm_);
    // -1 marks an index outside the model's fonts; such a text keeps the painter's current font.
    const int font = t.font >= 0 && static_cast<std::size_t>(t.font) < fonts_.size() ? t.font : -1;
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    flags |= t.align == Align::Right ? Qt::AlignRight
                                     : (t.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
    // Underlined fonts and texts with mnemonics or length variants keep the painter's own way.
    if (font < 0 || fonts_[static_cast<std::size_t>(font)].underline() || t.text.contains(u'\x9c')) {
        if (font >= 0) {
            painter.setFont(fonts_[static_cast<std::size_t>(font)]);
        }
        painter.drawText(r, flags, t.text);
        return;
    }
    const Shaped& s = shaped(font, t.text);
    const double natural = std::max(s.width, s.advance);
    // Example: natural 25 px in a 20 px box gives scale 0.8. The runs are drawn at 80 % from the
    // box's left edge, with the scaled height centred vertically.
    if (natural > r.width() && r.width() > 0 && isFigure(t.text)) {
        // Smaller, as wide as the box, centred on its line.
        const double scale = r.width() / natural;
        painter.save();
        painter.translate(r.x(), r.y() + (r.height() - s.height * scale) / 2);
        painter.scale(scale, scale);
        for (const QGlyphRun& run : s.runs) {
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
        painter.restore();
        return;
    }
    const double yoff = (r.height() - s.height) / 2;
    double boundsX = 0;
    double x = 0;
    if (t.align == Align::Right) {
        // For right and centre alignment the clip test uses the width with trailing blanks, while
        // the glyphs are placed by the advance.
        boundsX = r.width() - s.width;
        x = r.width() - s.advance;
    } else if (t.align == Align::Center) {
        boundsX = (r.width() - s.width) / 2;
        x = (r.width() - s.advance) / 2;
    }
    const QPointF origin(r.x() + x, r.y() + yoff);
    // As the painter does: clipped to the object's box only when the text leaves it.
    const bool clip = !r.contains(QRectF(r.x() + boundsX, r.y() + yoff, s.width, s.height));
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    for (const QGlyphRun& run : s.runs) {
        painter.drawGlyphRun(origin, run);
    }
    if (clip) {
        painter.restore();
    }
}

void PagePainter::paint(QPainter& painter, int page) {
    // A page number outside the model paints nothing.
    if (page < 0 || static_cast<std::size_t>(page) >= model_.pages.size()) {
        return;
    }
    // view makes an unkept page into scratch_, so painting every page of a long report does not
    // keep them all.
    const Page& p = model_.pages.view(static_cast<std::size_t>(page), scratch_);
    // Cached glyph runs were shaped at the old device's resolution, so a new device invalidates
    // every font's cache.
    if (painter.device() != device_) {
        device_ = painter.device();
        for (auto& cache : cache_) {
            cache.clear();
        }
    }
    const auto mm = [this](double v) { return v * dotsPerMm_; };

    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const PageLine& l : p.lines) {
        // Widths below one device pixel are raised to one pixel so thin rules stay visible at low
        // zoom.
        painter.setPen(QPen(Qt::black, std::max(1.0, mm(l.width))));
        painter.drawLine(QPointF(mm(l.from.x()), mm(l.from.y())), QPointF(mm(l.to.x()), mm(l.to.y())));
    }
    for (const PageBox& b : p.boxes) {
        painter.setPen(QPen(Qt::black, std::max(1.0, mm(b.width))));
        painter.drawRect(QRectF(mm(b.rect.x()), mm(b.rect.y()), mm(b.rect.width()), mm(b.rect.height())));
    }
    // Texts drawn through QPainter::drawText take this pen; glyph runs are drawn with it as well.
    painter.setPen(Qt::black);
    for (const PageText& t : p.texts) {
        drawText(painter, t);
    }
    painter.restore();
}

// Builds the fonts and caches anew for this one page, with nothing kept between calls.
void paintPage(QPainter& painter, const PageModel& model, int page, double dotsPerMm, double deviceDpi) {
    PagePainter(model, dotsPerMm, deviceDpi).paint(painter, page);
}

} // namespace kontava::report
