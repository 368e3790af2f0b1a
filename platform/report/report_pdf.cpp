#include "report_pdf.h"

#include "report_page_painter.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace kontava::report {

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
    const int pages = static_cast<int>(model.pages.size());
    for (int p = 0; p < pages; ++p) {
        if (p > 0 && !writer.newPage()) {
            painter.end();
            return QStringLiteral("tiedoston \"%1\" kirjoittaminen keskeytyi").arg(path);
        }
        paintPage(painter, model, p, kDpi / 25.4, kDpi);
    }
    if (!painter.end()) {
        return QStringLiteral("tiedoston \"%1\" kirjoittaminen epäonnistui").arg(path);
    }
    return std::nullopt;
}

} // namespace kontava::report
