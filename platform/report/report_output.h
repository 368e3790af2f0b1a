#pragma once
// How the logic reaches windows and printers: the window library installs an implementation on
// the control, so the control itself stays free of widgets.

#include "report_page_model.h"

#include <QString>
#include <memory>
#include <optional>

namespace kontava::report {

struct PrinterChoice {
    QString name; // empty: the system's default printer, or the file below
    QString driver;
    QString port;
    QString outputFile; // with no name: print into this PDF file

    bool toFile() const { return name.isEmpty() && !outputFile.isEmpty(); }
    bool chosen() const { return !name.isEmpty() || !outputFile.isEmpty(); }
};

struct PrintJob {
    QString documentName; // the template's file name
    QString caption;      // the report's title
    PrinterChoice printer;
    int copies = 1;
    // The printer choice of the report control, which lasts the session: a print reads it when it
    // starts and keeps there a printer the user picks then. Without it the job's own is used.
    std::shared_ptr<PrinterChoice> sessionPrinter{};
};

class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // Opens the report in a modeless preview window and returns at once; nullopt when shown,
    // else the Finnish reason.
    virtual std::optional<QString> showPreview(std::shared_ptr<const PageModel> model,
                                               const PrintJob& job) = 0;
    // Sends the report to the printer; nullopt when the printer took it or the user cancelled the
    // choice of a printer, else the Finnish reason.
    virtual std::optional<QString> print(const PageModel& model, const PrintJob& job) = 0;
};

} // namespace kontava::report
