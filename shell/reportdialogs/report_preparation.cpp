/*
 * Clears the cancel flags, resets and fills the report control, builds formula and template-path
 * text, and converts dates and copy counts between dialog text and values. Everything it reads or
 * writes besides the control lives in the program-wide Settings().
 */
#include "shell/reportdialogs/report_preparation.h"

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
    // Every data-file slot points at the same database path.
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
    // With font name "Sans" and size 10, entry("DETAIL", "10") gives "DETAIL;Sans;10;X;X;X;X".
    const auto entry = [&font](const char* section, const QString& sizeText) {
        return QLatin1String(section) + u';' + font + u';' + sizeText + QLatin1String(";X;X;X;X");
    };
    control.setSectionFont(0, entry(detailed ? "DETAIL" : "ALL", size));
    control.setSectionFont(1, entry("TITLE", QStringLiteral("12")));
    control.setSectionFont(2, entry("HEADER", QStringLiteral("X")));
    // Reports that are not detailed empty slots 3 and 4 instead of leaving what an earlier report
    // put there.
    control.setSectionFont(3, detailed ? entry("GRNDTTL", size) : QString());
    control.setSectionFont(4, detailed ? entry("FOOTER", size) : QString());
}

QString ReportFormula(const QString& name, const QString& value) {
    QString quoted = value;
    // ReportFormula("Selite", "it's") gives "Selite= 'it''s'".
    quoted.replace(u'\'', QLatin1String("''"));
    return name + QLatin1String("= '") + quoted + u'\'';
}

QString ReportTemplateFile(const QString& fileName) {
    return programFolder() + u'/' + fileName;
}

QString DialogDateText(const QDate& date) {
    // An invalid or null date gives an empty field.
    return date.isValid() ? date.toString(QStringLiteral("d.M.yyyy")) : QString();
}

std::optional<QDate> ReadDialogDate(const QString& text, const QDate& today) {
    // Day and month take one or two digits, then an optional dot and an optional year of two or
    // four digits. "5.3" and "5.3." both take today's year, and a three-digit year matches
    // nothing.
    static const QRegularExpression finnish(QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})(?:\.(\d{2}|\d{4})?)?$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})$)"));
    const QString trimmed = text.trimmed();
    int day = 0;
    int month = 0;
    // The year used when the text gives none.
    int year = today.year();
    if (const auto m = finnish.match(trimmed); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        const QString y = m.captured(3);
        if (y.size() == 2) {
            // Two-digit years below 30 go to the 2000s and the rest to the 1900s, so 29 gives 2029
            // and 30 gives 1930.
            year = y.toInt() < 30 ? 2000 + y.toInt() : 1900 + y.toInt();
        } else if (y.size() == 4) {
            year = y.toInt();
        }
    } else if (const auto i = iso.match(trimmed); i.hasMatch()) {
        year = i.captured(1).toInt();
        month = i.captured(2).toInt();
        day = i.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    // QDate refuses impossible days such as 31.4. Years below 100, reachable only through four
    // digits such as 0050 or the ISO form, are refused as well.
    if (!date.isValid() || year < 100) {
        return std::nullopt;
    }
    return date;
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
    // Accepts 1 to 32767 only. 0, negatives and anything past 16 bits give nothing; a text that
    // reads as 0.4 in the locale rounds to 0 and is refused.
    if (copies < 1 || copies > std::numeric_limits<int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int16_t>(copies);
}

} // namespace kontava
