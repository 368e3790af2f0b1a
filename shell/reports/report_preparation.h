#pragma once
// The steps every report road shares: starting with nothing cancelled, clearing what the previous
// report left on the report control, the section fonts from the report-font settings, and the text
// forms the control takes. The road itself:
//   StartReportRoad(); date dialog (stop on DatesCancelled); work tables; frmTulostus (stop on
//   PrintCancelled); ResetReportFormulas; template, destination, copies, ApplyReportFont; formulas
//   from index 0; selection and sort fields; run.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace kontava {

namespace report {
class ReportControl;
}

// The first step of every report command. The cancel flags are program-wide and outlive the
// report that set them, so a report without a date dialog would otherwise inherit the cancel of
// an earlier one.
void StartReportRoad();

// The control's numbered setting that is put to 2 before each report (the start-up puts 1 and 2
// to 0).
inline constexpr int kReportPreparationSetting = 3;

// Points the 19 data files at Settings().DatabasePath and empties the selection formula, the 21
// formulas and the 11 sort fields. Template, destination, copies, section fonts, margins and the
// printer stay as they are.
void ResetReportFormulas(report::ReportControl& control);

// Section fonts 0 to 4 from Settings().ReportFontName and ReportFontSize: the balance sheets
// (detailed) set DETAIL, TITLE, HEADER, GRNDTTL and FOOTER; every other report ALL, TITLE and
// HEADER and empties 3 and 4. The title is always 12 points and the headers keep their size.
void ApplyReportFont(report::ReportControl& control, bool detailed);

// A formula entry: "<name>= '<value>'", an apostrophe inside the value doubled.
QString ReportFormula(const QString& name, const QString& value);

// The template file of a report: the program folder and the template's file name.
QString ReportTemplateFile(const QString& fileName);

// A typed number of copies under the Finnish regional rules, rounded half to even (2,5 gives 2,
// 3,5 gives 4; 0 and negative numbers too). Nothing when it is no number or lies beyond 16 bits.
std::optional<int16_t> ParseCopies(const QString& text);

} // namespace kontava
