#include "report_page_painter.h"

#include <QFont>
#include <QPainter>
#include <QPen>

namespace kontava::report {

void paintPage(QPainter& painter, const PageModel& model, int page, double dotsPerMm, double deviceDpi) {
    if (page < 0 || static_cast<std::size_t>(page) >= model.pages.size()) {
        return;
    }
    const Page& p = model.pages[static_cast<std::size_t>(page)];
    const auto mm = [dotsPerMm](double v) { return v * dotsPerMm; };
    const auto rect = [&](const QRectF& r) {
        return QRectF(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()));
    };

    // Points become device pixels through the device's own resolution; scale them so a point stays
    // 1/72 inch at any zoom.
    const double pointScale = dotsPerMm * 25.4 / deviceDpi;
    std::vector<QFont> fonts;
    fonts.reserve(model.fonts.size());
    for (const PageFont& f : model.fonts) {
        QFont font(f.family);
        font.setPointSizeF(f.pointSize * pointScale);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        font.setUnderline(f.underline);
        fonts.push_back(font);
    }

    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const PageLine& l : p.lines) {
        painter.setPen(QPen(Qt::black, std::max(1.0, mm(l.width))));
        painter.drawLine(QPointF(mm(l.from.x()), mm(l.from.y())), QPointF(mm(l.to.x()), mm(l.to.y())));
    }
    for (const PageBox& b : p.boxes) {
        painter.setPen(QPen(Qt::black, std::max(1.0, mm(b.width))));
        painter.drawRect(rect(b.rect));
    }
    painter.setPen(Qt::black);
    int current = -1;
    for (const PageText& t : p.texts) {
        if (t.font != current && t.font >= 0 && static_cast<std::size_t>(t.font) < fonts.size()) {
            painter.setFont(fonts[static_cast<std::size_t>(t.font)]);
            current = t.font;
        }
        int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        flags |= t.align == Align::Right ? Qt::AlignRight
                                         : (t.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
        painter.drawText(rect(t.rect), flags, t.text);
    }
    painter.restore();
}

} // namespace kontava::report
