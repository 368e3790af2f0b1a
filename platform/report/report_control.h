#pragma once
// The report control: the program sets its entries one at a time, then sets the run action to 1,
// which prints the template with the current settings to the preview window or the printer.
// Every setting stays until it is set again; emptied entries take no part.
//
// Errors: the run action throws ReportException (number and Finnish text naming the template, or
// the report's title once the template is read);
// run() gives the same error as a value. A printer that is missing or fails gives number 20691
// (ReportErrorNumber::PrintFailed), which callers answer by printing again. An entry index out of
// range throws ReportException with ReportErrorNumber::IndexOutOfRange.

#include "report_data_source.h"
#include "report_error.h"
#include "report_output.h"
#include "report_page_model.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace kontava::report {

class ReportControl {
public:
    static constexpr int DataFileCount = 19;
    static constexpr int FormulaCount = 21;
    static constexpr int SortFieldCount = 11;
    static constexpr int SectionFontCount = 5;

    enum Destination : qint32 { PreviewWindow = 0, Printer = 1 };

    ReportControl();

    // The template file: the program folder and the template's name ("\" read as "/").
    void setTemplateFile(const QString& path) { templateFile_ = path; }
    const QString& templateFile() const { return templateFile_; }

    // The book each of the template's tables is read from, by table order.
    void setDataFile(int index, const QString& path);
    QString dataFile(int index) const;

    void setSelectionFormula(const QString& formula) { selectionFormula_ = formula; }
    const QString& selectionFormula() const { return selectionFormula_; }

    // "<Name>= '<value>'"
    void setFormula(int index, const QString& entry);
    QString formula(int index) const;

    // "+{table.field}" or "-{table.field}"
    void setSortField(int index, const QString& entry);
    QString sortField(int index) const;

    // "<section>;<font>;<size>;X;X;X;X"
    void setSectionFont(int index, const QString& entry);
    QString sectionFont(int index) const;

    // Margins in twips; 0 keeps the template's own margin.
    void setBottomMargin(qint16 twips) { margins_[3] = twips; }
    void setLeftMargin(qint16 twips) { margins_[0] = twips; }
    void setRightMargin(qint16 twips) { margins_[1] = twips; }
    void setTopMargin(qint16 twips) { margins_[2] = twips; }
    qint16 bottomMargin() const { return margins_[3]; }
    qint16 leftMargin() const { return margins_[0]; }
    qint16 rightMargin() const { return margins_[1]; }
    qint16 topMargin() const { return margins_[2]; }

    void setDestination(qint32 destination) { destination_ = destination; }
    qint32 destination() const { return destination_; }

    // Fewer than one copy prints one.
    void setCopies(qint16 copies) { copies_ = copies; }
    qint16 copies() const { return copies_; }

    // The printer stays chosen until it is set again, also one picked when a print found none;
    // with no name, a PDF file name prints into that file.
    void setPrinterName(const QString& name) { printer_->name = name; }
    void setPrinterDriver(const QString& driver) { printer_->driver = driver; }
    void setPrinterPort(const QString& port) { printer_->port = port; }
    void setPrinterOutputFile(const QString& path) { printer_->outputFile = path; }
    const PrinterChoice& printer() const { return *printer_; }

    // Further numbered settings that the program sets; kept, they change nothing in the print.
    void setExtraSetting(int number, qint32 value) { extraSettings_.insert(number, value); }
    std::optional<qint32> extraSetting(int number) const;

    // 1 runs the report; other values are kept and do nothing. Throws ReportException.
    void setRunAction(qint32 action);

    // Runs the report as the run action does and gives its error as a value.
    std::optional<ReportError> run();
    // The error of the latest run, nullopt after a run that succeeded.
    const std::optional<ReportError>& lastError() const { return lastError_; }

    // Lays the report out with the current settings without showing it. Throws ReportException.
    PageModel layout();

    void setDataSource(std::shared_ptr<ReportDataSource> source) { dataSource_ = std::move(source); }
    void setOutput(std::shared_ptr<ReportOutput> output) { output_ = std::move(output); }

private:
    struct Build;
    PageModel build(QString& caption);
    static void checkIndex(int index, int count, const QString& what);

    QString templateFile_;
    std::array<QString, DataFileCount> dataFiles_;
    QString selectionFormula_;
    std::array<QString, FormulaCount> formulas_;
    std::array<QString, SortFieldCount> sortFields_;
    std::array<QString, SectionFontCount> sectionFonts_;
    qint16 margins_[4] = {0, 0, 0, 0}; // left, right, top, bottom
    qint32 destination_ = PreviewWindow;
    qint16 copies_ = 1;
    std::shared_ptr<PrinterChoice> printer_ = std::make_shared<PrinterChoice>();
    QHash<int, qint32> extraSettings_;
    std::optional<ReportError> lastError_;
    std::shared_ptr<ReportDataSource> dataSource_;
    std::shared_ptr<ReportOutput> output_;
};

} // namespace kontava::report
