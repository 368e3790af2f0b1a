#include "report_pdf.h"

#include "report_page_painter.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <malloc.h>

namespace kontava::report {

void keepPdfPageBuffers() {
    // Qt's PDF engine takes two 10 MB buffers to compress each page and frees them again; with
    // the allocator's adaptive defaults every page then grows and shrinks the heap, which costs
    // more than drawing the page. Set once: buffers up to 32 MB come from the heap and stay.
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)once;
}

std::optional<QString> writePdf(const PageModel& model, const QString& path) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return QStringLiteral("PDF-tiedoston kirjoittaminen vaatii graafisen ympäristön");
    }
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            return QStringLiteral("tiedostoa \"%1\" ei voi kirjoittaa: %2").arg(path, probe.errorString());
        }
    }
    keepPdfPageBuffers();
    constexpr int kDpi = 600;
    QPdfWriter writer(path);
    writer.setResolution(kDpi);
    writer.setCreator(QStringLiteral("Kontava"));
    writer.setTitle(model.title);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     model.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return QStringLiteral("tiedostoa \"%1\" ei voi kirjoittaa").arg(path);
    }
    PagePainter pages(model, kDpi / 25.4, kDpi);
    const int count = static_cast<int>(model.pages.size());
    for (int p = 0; p < count; ++p) {
        if (p > 0 && !writer.newPage()) {
            painter.end();
            return QStringLiteral("tiedoston \"%1\" kirjoittaminen keskeytyi").arg(path);
        }
        pages.paint(painter, p);
    }
    if (!painter.end()) {
        return QStringLiteral("tiedoston \"%1\" kirjoittaminen epäonnistui").arg(path);
    }
    return std::nullopt;
}

} // namespace kontava::report
