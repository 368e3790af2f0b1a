#include "shell/reports/report_preparation.h"

#include "platform/report/report_control.h"
#include "platform/shell/system.h"
#include "shell/settings.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace kontava {

using report::ReportControl;

void StartReportRoad() {
    auto& s = Settings();
    s.DatesCancelled = false;
    s.PrintCancelled = false;
}

void ResetReportFormulas(ReportControl& control) {
    control.setExtraSetting(kReportPreparationSetting, 2);
    const QString& database = Settings().DatabasePath;
    for (int i = 0; i < ReportControl::DataFileCount; ++i) {
        control.setDataFile(i, database);
    }
    control.setSelectionFormula(QString());
    for (int i = 0; i < ReportControl::FormulaCount; ++i) {
        control.setFormula(i, QString());
    }
    for (int i = 0; i < ReportControl::SortFieldCount; ++i) {
        control.setSortField(i, QString());
    }
}

void ApplyReportFont(ReportControl& control, bool detailed) {
    const auto& s = Settings();
    const QString font = s.ReportFontName;
    const QString size = QString::number(s.ReportFontSize);
    const auto entry = [&font](const char* section, const QString& sizeText) {
        return QLatin1String(section) + u';' + font + u';' + sizeText + QLatin1String(";X;X;X;X");
    };
    control.setSectionFont(0, entry(detailed ? "DETAIL" : "ALL", size));
    control.setSectionFont(1, entry("TITLE", QStringLiteral("12")));
    control.setSectionFont(2, entry("HEADER", QStringLiteral("X")));
    control.setSectionFont(3, detailed ? entry("GRNDTTL", size) : QString());
    control.setSectionFont(4, detailed ? entry("FOOTER", size) : QString());
}

QString ReportFormula(const QString& name, const QString& value) {
    QString quoted = value;
    quoted.replace(u'\'', QLatin1String("''"));
    return name + QLatin1String("= '") + quoted + u'\'';
}

QString ReportTemplateFile(const QString& fileName) {
    return programFolder() + u'/' + fileName;
}

std::optional<int16_t> ParseCopies(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    // The default rounding mode: a half goes to the even neighbour, as the regional number
    // conversion does.
    const double copies = std::nearbyint(value);
    // Any number is taken, also 0 or a negative one (the print road prints one copy for fewer
    // than one); one past 16 bits is refused like a text that is no number.
    if (copies < std::numeric_limits<int16_t>::min() || copies > std::numeric_limits<int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int16_t>(copies);
}

} // namespace kontava
