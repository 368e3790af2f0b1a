// The report templates beside the program against the books the build makes: every account name,
// voucher and entry description, every fixed text and the widest amount and per cent the book's
// money can sum to fits its column whole in the font it prints with, so that nothing printed is
// cut at the column's edge.
#include "book_db.h"
#include "report_format.h"
#include "report_template.h"
#include "test_environment.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace fs = std::filesystem;
using kontava::report::ObjectKind;
using kontava::report::ReportObject;
using kontava::report::ReportTemplate;
using kontava::report::SectionKind;
using kontava::report::SectionTemplate;
using kontava::report::TemplateFont;

namespace {

const std::vector<std::string> kBooks = {"demo1.mdb", "mallit/perusmalli.mdb", "mallit/aoymalli.mdb",
                                         "mallit/tervakko.mdb", "mallit/kuparo.mdb"};

// The longest value of a text column over every book ("tl.tlNimi" → "Ennakkoon maksetut ...").
const QStringList& longestTexts(const QString& tableField) {
    static std::map<QString, QStringList> cache;
    auto it = cache.find(tableField);
    if (it != cache.end()) {
        return it->second;
    }
    const QString table = tableField.section(QLatin1Char('.'), 0, 0);
    const QString field = tableField.section(QLatin1Char('.'), 1);
    QStringList texts;
    for (const std::string& book : kBooks) {
        kontava::test::BookDb db(kontava::test::buildProgramDir() / book);
        // The widest text need not be the one with most characters; the longest few are measured.
        for (const auto& row :
             db.rows("SELECT DISTINCT \"" + field.toStdString() + "\" FROM \"" + table.toStdString() +
                     "\" ORDER BY length(\"" + field.toStdString() + "\") DESC LIMIT 12")) {
            texts.append(QString::fromStdString(row[0].text));
        }
    }
    return cache.emplace(tableField, texts).first->second;
}

// The declared type of a column of the books' schema ("CURRENCY", "DOUBLE", "TEXT", ...).
QString declaredType(const QString& tableField) {
    static std::map<QString, QString> cache;
    const QString key = tableField.toLower();
    if (const auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    kontava::test::BookDb db(kontava::test::buildProgramDir() / "demo1.mdb");
    QString type;
    for (const auto& row :
         db.rows("PRAGMA table_info(\"" + key.section(QLatin1Char('.'), 0, 0).toStdString() + "\")")) {
        if (QString::fromStdString(row[1].text)
                .compare(key.section(QLatin1Char('.'), 1), Qt::CaseInsensitive) == 0) {
            type = QString::fromStdString(row[2].text).toUpper();
        }
    }
    return cache.emplace(key, type).first->second;
}

// The widest figure a money or per-cent column must show whole in the object's own format:
// ±999 999 999 999,99, per cents to ±99 999 999,99 (what sums of that size make of a modest
// turnover); nothing for columns that hold no such figure. Wider ones are drawn smaller.
QString widestFigure(const ReportObject& o) {
    static const QStringList moneyFormulas = {QStringLiteral("DebetSumma"), QStringLiteral("KreditSumma"),
                                              QStringLiteral("ErotusSummista")};
    if (o.kind == ObjectKind::Formula) {
        return moneyFormulas.contains(o.text, Qt::CaseInsensitive)
                   ? kontava::report::formatMoney(-Q_INT64_C(9999999999999900))
                   : QString();
    }
    if (o.kind != ObjectKind::Field && o.kind != ObjectKind::Sum) {
        return {};
    }
    if (o.kind == ObjectKind::Sum && o.function != kontava::report::SumFunction::Sum) {
        return {};
    }
    const QString type = declaredType(o.field.table + QLatin1Char('.') + o.field.field);
    if (type.startsWith(QLatin1String("CURRENCY"))) {
        return kontava::report::formatMoney(-Q_INT64_C(9999999999999900),
                                            o.format.decimals < 0 ? 2 : o.format.decimals,
                                            o.format.grouping != 0);
    }
    if (type.startsWith(QLatin1String("DOUBLE")) || type.startsWith(QLatin1String("REAL"))) {
        return kontava::report::formatDouble(-99999999.94, o.format.decimals < 0 ? 2 : o.format.decimals,
                                             o.format.grouping != 0);
    }
    return {};
}

TemplateFont effective(const TemplateFont& inner, const TemplateFont& outer) {
    TemplateFont f = outer;
    if (inner.family)
        f.family = inner.family;
    if (inner.pointSize)
        f.pointSize = inner.pointSize;
    if (inner.bold)
        f.bold = inner.bold;
    if (inner.italic)
        f.italic = inner.italic;
    if (inner.underline)
        f.underline = inner.underline;
    return f;
}

// Width in millimetres of text in the font, measured at ten times the size on a 72 dpi device so
// that a point is a pixel and hinting does not round the figure.
double widthMm(const QString& text, const TemplateFont& font) {
    static QImage device = [] {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835); // 72 dpi
        image.setDotsPerMeterY(2835);
        return image;
    }();
    QFont f(font.family.value_or(QStringLiteral("Times New Roman")));
    f.setPointSizeF(font.pointSize.value_or(10) * 10);
    f.setBold(font.bold.value_or(false));
    f.setItalic(font.italic.value_or(false));
    const QFontMetricsF metrics(f, &device);
    return metrics.horizontalAdvance(text) / 10 * 25.4 / 72;
}

// Millimetres between two figures side by side at their widest: about a blank of the font.
constexpr double kFigureGap = 0.9;

// The sizes the program's section-font entries give a section besides the template's own, at the
// report font's default family: the settings offer 8, 10 and 12 points for every section but the
// title (12) and the page header (its own size). A figure wider than its box at such a size is
// drawn smaller, as wide as the box, and must still keep its gap.
std::vector<double> programSizes(SectionKind kind) {
    switch (kind) {
    case SectionKind::Title:
        return {12};
    case SectionKind::PageHeader:
        return {};
    default:
        return {8, 10, 12};
    }
}

struct Clip {
    std::string what;
    double needed;
    double width;
};

void checkSection(const SectionTemplate& section, const TemplateFont& reportFont, std::vector<Clip>& clips) {
    if (!section.present) {
        return;
    }
    const TemplateFont sectionFont = effective(section.font, reportFont);
    for (const ReportObject& o : section.objects) {
        if (o.width < 0) {
            continue; // to the right margin
        }
        const TemplateFont font = effective(o.font, sectionFont);
        QStringList texts;
        QString name;
        if (o.kind == ObjectKind::Text) {
            texts = {o.text};
            name = o.text;
        } else if (o.kind == ObjectKind::Field) {
            name = o.field.table + QLatin1Char('.') + o.field.field;
            // Account names and voucher and entry descriptions; an account's free description
            // (up to 255 characters) cannot fit any one-line column and is left out.
            static const QStringList textFields = {QStringLiteral("tl.tlNimi"), QStringLiteral("to.toSelite"),
                                                   QStringLiteral("vi.viSelite")};
            if (textFields.contains(name, Qt::CaseInsensitive)) {
                texts = longestTexts(name);
            }
        }
        if (const QString figure = widestFigure(o); !figure.isEmpty()) {
            texts = {figure};
            name = o.kind == ObjectKind::Formula ? o.text : o.field.table + QLatin1Char('.') + o.field.field;
        }
        // The widest text only, so that a column too narrow is told once.
        QString widest;
        double needed = 0;
        for (const QString& text : texts) {
            if (const double w = widthMm(text, font); w > needed) {
                needed = w;
                widest = text;
            }
        }
        if (needed > o.width + 1e-6) {
            clips.push_back(
                {(name + QStringLiteral(" \"") + widest + QLatin1Char('"')).toStdString(), needed, o.width});
        }
        // A right-aligned figure at its widest keeps a visible gap to the figure column on its left
        // ("86 436,02 1 000 065 934,98" touched in the general ledger, the journal's debit and
        // credit totals at the program's report font), in the template's font and in the program's.
        if (!widestFigure(o).isEmpty() && o.align == kontava::report::Align::Right) {
            std::vector<std::pair<QString, double>> widths{{QString(), needed}};
            for (const double size : programSizes(section.kind)) {
                TemplateFont program = font;
                program.family = QStringLiteral("Times New Roman");
                program.pointSize = size;
                widths.emplace_back(QStringLiteral(" at %1 pt").arg(size),
                                    std::min(o.width, widthMm(widestFigure(o), program)));
            }
            for (const ReportObject& left : section.objects) {
                if (&left == &o || widestFigure(left).isEmpty() || left.width < 0 || left.x >= o.x ||
                    std::abs(left.y - o.y) >= 1) {
                    continue;
                }
                for (const auto& [at, width] : widths) {
                    const double gap = o.x + (o.width - width) - (left.x + left.width);
                    if (gap < kFigureGap) {
                        clips.push_back({(name + QStringLiteral(" beside ") + left.field.field + left.text +
                                          QStringLiteral(": gap") + at)
                                             .toStdString(),
                                         kFigureGap - gap + o.width, o.width});
                    }
                }
            }
        }
    }
}

class TemplatesFitTest : public ::testing::TestWithParam<const char*> {};

// Fault: the journals cut "Ennakkoon maksetut jäsenmaksu..." and "Tilintarkastus ja
// toiminnantarkas..." because their name columns were narrower than the books' names.
// Fault: amounts of sixteen characters and more lost their leading digits and sign
// (")2 000 312 131,64"): the amount columns were as wide as the demonstration book's sums.
TEST_P(TemplatesFitTest, EveryTextOfTheBooksFitsItsColumn) {
    QFile file(QString::fromStdString((kontava::test::buildProgramDir() / GetParam()).string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam();
    const ReportTemplate report = kontava::report::parseTemplate(file.readAll());
    std::vector<Clip> clips;
    for (const SectionTemplate* section :
         {&report.titleSection, &report.pageHeader, &report.detail, &report.grandTotal, &report.pageFooter}) {
        checkSection(*section, report.font, clips);
    }
    for (const auto& group : report.groups) {
        checkSection(group.header, report.font, clips);
        checkSection(group.footer, report.font, clips);
    }
    for (const Clip& clip : clips) {
        ADD_FAILURE() << GetParam() << ": " << clip.what << " needs " << clip.needed << " mm, has "
                      << clip.width;
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplatesFitTest,
                         ::testing::Values("paakirjb.rpt", "paakivab.rpt", "paikirja.rpt", "paikirjb.rpt",
                                           "paikirje.rpt", "paikivaa.rpt", "paikivab.rpt", "paikivae.rpt",
                                           "tase.rpt", "tases.rpt", "tilikart.rpt", "tilisald.rpt",
                                           "tilit.rpt", "tilitark.rpt", "tula.rpt", "tulas.rpt"));

} // namespace
