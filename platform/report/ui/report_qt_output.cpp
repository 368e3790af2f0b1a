/*
 * Sends a page model to a printer or a PDF file, or opens a preview window for it. The overload of
 * printOnPrinter that takes prompts decides the printer. The session's choice wins over the job's,
 * and the user is asked only when nothing is chosen and no default printer exists. That overload
 * then builds a QPrinter for a file, a named printer or the default printer. The QPrinter overload
 * sets A4 with no margins and paints page by page with a PagePainter at the printer's resolution.
 * QtReportOutput hands printing to these functions and opens previews only when a QApplication
 * runs.
 */
#include "report_qt_output.h"

#include "report_page_painter.h"
#include "report_pdf.h"
#include "report_preview_window.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace kontava::report {

std::optional<QString> printOnPrinter(const PageModel& model, const PrintJob& job, QPrinter& printer) {
    if (!printer.isValid()) {
        return QStringLiteral("tulostin \"%1\" ei ole käytettävissä.").arg(printer.printerName());
    }
    keepPdfPageBuffers();
    // Full page with zero margins makes PagePainter's millimetre coordinates start at the paper's
    // corner, as in the preview.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      model.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    // A job with zero or negative copies still prints one.
    printer.setCopyCount(std::max(1, job.copies));
    printer.setDocName(job.documentName);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // A file as the preview saves it: Qt's PDF engine leaves characters beyond U+FFFF, ligatures
        // and glyphs of faces it cannot embed out of the file's text.
        return writePdf(model, printer.outputFileName());
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return QStringLiteral("tulostin \"%1\" ei ota tulostetta vastaan.").arg(printer.printerName());
    }
    // Dots per millimetre come from the printer's resolution: at 1200 dpi this is about 47.2.
    const double dpi = printer.resolution();
    PagePainter pages(model, dpi / 25.4, dpi);
    for (int p = 0; p < static_cast<int>(model.pages.size()); ++p) {
        // newPage is called only between pages. If it fails, the painter is ended and the page
        // that could not start is named, counted from 1.
        if (p > 0 && !printer.newPage()) {
            painter.end();
            return QStringLiteral("tulostus keskeytyi sivulla %1.").arg(p + 1);
        }
        pages.paint(painter, p);
    }
    if (!painter.end()) {
        return QStringLiteral("tulostin \"%1\" ei saanut tulostetta valmiiksi.").arg(printer.printerName());
    }
    return std::nullopt;
}

std::optional<QString> printOnPrinter(const PageModel& model, const PrintJob& job, PreviewPrompts* prompts) {
    // When the job carries a session printer, it wins over the job's own choice.
    PrinterChoice choice = job.sessionPrinter ? *job.sessionPrinter : job.printer;
    // The user is asked only when nothing is chosen and there is no default printer. Otherwise the
    // default printer is used below without asking.
    if (!choice.chosen() && QPrinterInfo::defaultPrinter().isNull()) {
        if (!prompts) {
            return QStringLiteral("tulostinta ei ole valittu eikä oletustulostinta ole.");
        }
        const auto picked = prompts->choosePrinter(choice);
        if (!picked) {
            // Declining the choice is not an error: nothing is printed and no reason is returned.
            return std::nullopt;
        }
        choice = *picked;
        // The pick is written back so that later prints in the session use it without asking.
        if (job.sessionPrinter) {
            *job.sessionPrinter = choice;
        }
    }
    if (choice.toFile()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.outputFile);
        // Any failure of the inner call is reported as the file not being writable, whatever
        // reason that call gave.
        if (printOnPrinter(model, job, printer)) {
            return QStringLiteral("tiedostoon \"%1\" ei voi kirjoittaa.").arg(choice.outputFile);
        }
        return std::nullopt;
    }
    QPrinterInfo info;
    if (choice.name.isEmpty()) {
        info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            return QStringLiteral("tulostinta ei ole valittu eikä oletustulostinta ole.");
        }
    } else {
        info = QPrinterInfo::printerInfo(choice.name);
        if (info.isNull()) {
            return QStringLiteral("tulostinta \"%1\" ei löydy.").arg(choice.name);
        }
    }
    QPrinter printer(info, QPrinter::HighResolution);
    return printOnPrinter(model, job, printer);
}

QtReportOutput::QtReportOutput(std::shared_ptr<PreviewPrompts> prompts) : prompts_(std::move(prompts)) {}

std::optional<QString> QtReportOutput::showPreview(std::shared_ptr<const PageModel> model,
                                                   const PrintJob& job) {
    // A preview needs a widget application; under a plain QCoreApplication a reason is returned
    // instead.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return QStringLiteral("ohjelmalla ei ole ikkunoita.");
    }
    auto* window = new ReportPreviewWindow(std::move(model), job, prompts_);
    // The window deletes itself when closed, so nothing here keeps a pointer to it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return std::nullopt;
}

std::optional<QString> QtReportOutput::print(const PageModel& model, const PrintJob& job) {
    return printOnPrinter(model, job, prompts_.get());
}

} // namespace kontava::report
