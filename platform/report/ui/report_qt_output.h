#pragma once
// The window side of the report control: the preview window and the printer. The shell installs
// a QtReportOutput on the control; its file chooser and messages come through PreviewPrompts so
// that no dialog is opened here.

#include "report_output.h"

#include <QString>
#include <memory>
#include <optional>

class QPrinter;

namespace kontava::report {

class PreviewPrompts {
public:
    virtual ~PreviewPrompts() = default;
    // The file to save the report as PDF into; empty when the user cancelled.
    virtual QString choosePdfPath(const QString& suggestedName) = 0;
    virtual void showError(const QString& text) = 0;
    // The printer dialog, preset to current; nullopt when the user cancelled.
    virtual std::optional<PrinterChoice> choosePrinter(const PrinterChoice& current) = 0;
};

// Prints the model on the job's printer: the one chosen, a PDF file when print-to-file was
// chosen, else the system's default printer. With none of them the user picks one through
// prompts, and the job's session choice keeps it. nullopt when printed or when the user
// cancelled that choice, else the Finnish reason.
std::optional<QString> printOnPrinter(const PageModel& model, const PrintJob& job, PreviewPrompts* prompts);
// Prints on a printer that the caller has set up; copies and the document name come from the job.
std::optional<QString> printOnPrinter(const PageModel& model, const PrintJob& job, QPrinter& printer);

class QtReportOutput : public ReportOutput {
public:
    explicit QtReportOutput(std::shared_ptr<PreviewPrompts> prompts);
    std::optional<QString> showPreview(std::shared_ptr<const PageModel> model, const PrintJob& job) override;
    std::optional<QString> print(const PageModel& model, const PrintJob& job) override;

private:
    std::shared_ptr<PreviewPrompts> prompts_;
};

} // namespace kontava::report
