#pragma once
// How the logic reaches windows and printers: the window library installs an implementation on
// the control, so the control itself stays free of widgets.

#include "report_page_model.h"

#include <QString>
#include <memory>
#include <optional>

namespace kontava::report {

struct PrinterChoice {
    QString name; // empty: the system's default printer
    QString driver;
    QString port;
};

struct PrintJob {
    QString documentName; // the template's file name
    QString caption;      // the report's title
    PrinterChoice printer;
    int copies = 1;
};

class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // Opens the report in a modeless preview window and returns at once; nullopt when shown,
    // else the Finnish reason.
    virtual std::optional<QString> showPreview(std::shared_ptr<const PageModel> model,
                                               const PrintJob& job) = 0;
    // Sends the report to the printer; nullopt when the printer took it, else the Finnish reason.
    virtual std::optional<QString> print(const PageModel& model, const PrintJob& job) = 0;
};

} // namespace kontava::report
