#pragma once
// Errors of the report engine: a number that callers can test and a Finnish text that names the
// template. The engine never shows them; the caller decides what the user sees.

#include <QString>
#include <exception>
#include <string>

namespace kontava::report {

namespace ReportErrorNumber {
constexpr int TemplateNotSet = 20500;
constexpr int TemplateMissing = 20501;
constexpr int TemplateInvalid = 20502;
constexpr int SelectionInvalid = 20503;
constexpr int FieldMissing = 20504;
constexpr int DataFailed = 20505;
constexpr int EntryInvalid = 20506;
constexpr int IndexOutOfRange = 20507;
constexpr int OutputFailed = 20508;
constexpr int LayoutFailed = 20509;
// A printer that is missing or refuses the job; callers answer it by printing again.
constexpr int PrintFailed = 20691;
} // namespace ReportErrorNumber

struct ReportError {
    int number = 0;
    QString text;
};

// Thrown where the control behaves like a property that raises a run-time error (the run action,
// an entry index out of range).
class ReportException : public std::exception {
public:
    explicit ReportException(ReportError error);
    const ReportError& error() const { return error_; }
    int number() const { return error_.number; }
    const QString& text() const { return error_.text; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    ReportError error_;
    std::string what_;
};

} // namespace kontava::report
