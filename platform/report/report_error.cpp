/*
 * Builds what() from the error number, " : " and the error's text.
 */
#include "report_error.h"

namespace kontava::report {

ReportException::ReportException(ReportError error)
    : error_(std::move(error)),
      what_(QString::number(error_.number).toStdString() + " : " + error_.text.toStdString()) {}

} // namespace kontava::report
