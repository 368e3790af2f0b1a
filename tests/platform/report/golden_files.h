#pragma once
// Reports held to what they showed when the golden files were written: the text dump, and the
// text that pdftotext reads back from the PDF. The print date becomes "<tulostuspäivä>". With
// KONTAVA_WRITE_GOLDEN=1 in the environment the files are written instead of compared.

#include "report_page_model.h"

#include <QRectF>
#include <QString>
#include <vector>

namespace kontava::test {

// Compares `text` with tests/fixtures/reports/golden/<name>.
void expectGolden(const QString& name, const QString& text);

// The text pdftotext reads from the model written as PDF, no-break spaces as blanks; empty (with a
// failure) when the PDF cannot be written or read.
QString pdfText(const report::PageModel& model);

// A word of the PDF as `pdftotext -bbox` finds it: its page (from 0) and its box in millimetres
// from the paper's top left corner.
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

// The words of the model written as PDF; empty (with a failure) when the PDF cannot be written or
// read.
std::vector<PdfWord> pdfWords(const report::PageModel& model);

// Writes the model as PDF and compares pdftotext's reading of it; skipped without pdftotext.
void expectGoldenPdfText(const QString& name, const report::PageModel& model);

} // namespace kontava::test
