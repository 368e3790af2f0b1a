/*
 * Turns a report's page model into text and holds it against fixture files. expectGolden masks
 * today's date, then either rewrites the fixture or compares against it. The three PDF helpers
 * each write the model to a PDF of their own fixed name under tempRoot() and read it back with
 * pdftotext. pdfText and pdfWords use non-fatal checks and go on after a failure, while
 * expectGoldenPdfText skips without pdftotext and stops at its first failure. A second call of the
 * same helper overwrites that helper's PDF.
 */
#include "golden_files.h"

#include "report_pdf.h"
#include "test_environment.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace kontava::test {
namespace {

// The date is matched only in d.M.yyyy form, with no leading zeros on day or month. Every
// occurrence is replaced, so a data date that happens to equal today is masked as well.
QString withoutPrintDate(QString text) {
    return text.replace(QDate::currentDate().toString(QStringLiteral("d.M.yyyy")),
                        QStringLiteral("<tulostuspäivä>"));
}

// The name is appended after a forward slash to tests/fixtures/reports/golden under sourceDir().
// Reads and writes therefore both go to that directory.
QString goldenPath(const QString& name) {
    return QString::fromStdString((sourceDir() / "tests" / "fixtures" / "reports" / "golden").string()) +
           QLatin1Char('/') + name;
}

} // namespace

void expectGolden(const QString& name, const QString& text) {
    const QString actual = withoutPrintDate(text);
    QFile file(goldenPath(name));
    // Any non-empty value switches to writing, not only 1. In that mode the test passes without
    // comparing anything, so the rewritten file has to be checked by hand.
    if (!qEnvironmentVariableIsEmpty("KONTAVA_WRITE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        // The masked text is written, so the file holds the placeholder rather than the day's
        // date, and a later comparison on another day still matches.
        file.write(actual.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QString expected = QString::fromUtf8(file.readAll());
    // Both sides are compared as std::string so that gtest can print them on a mismatch. The file
    // name is added to the message.
    EXPECT_EQ(actual.toStdString(), expected.toStdString()) << name.toStdString();
}

QString pdfText(const report::PageModel& model) {
    const QString pdf = QString::fromStdString((tempRoot() / "read.pdf").string());
    const auto reason = report::writePdf(model, pdf);
    // reason holds a message only when writing fails. The check is non-fatal, so pdftotext still
    // runs on whatever file is there, and its own failure follows.
    EXPECT_FALSE(reason) << reason.value_or(QString()).toStdString();
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // No-break spaces (U+00A0) become ordinary blanks, so expectations can be written with plain
    // spaces.
    return QString::fromUtf8(process.readAllStandardOutput()).replace(QChar(0x00A0), QLatin1Char(' '));
}

std::vector<PdfWord> pdfWords(const report::PageModel& model) {
    const QString pdf = QString::fromStdString((tempRoot() / "words.pdf").string());
    const auto reason = report::writePdf(model, pdf);
    EXPECT_FALSE(reason) << reason.value_or(QString()).toStdString();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // There are two alternatives. A "<page " tag matches with every group empty and marks a new
    // page. A word tag captures its four coordinates and its text.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // pdftotext gives positions in points (1/72 inch). For example, 72 pt × 25.4/72 = 25.4 mm.
    constexpr double mmPerPoint = 25.4 / 72;
    std::vector<PdfWord> words;
    // Starts at -1 so that the first page tag brings it to 0. Words therefore carry 0-based pages.
    int page = -1;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Only the page alternative can leave group 1 empty, because a word's coordinate needs at
        // least one digit or dot.
        if (m.capturedLength(1) == 0) {
            ++page;
            continue;
        }
        const double x1 = m.captured(1).toDouble() * mmPerPoint;
        const double y1 = m.captured(2).toDouble() * mmPerPoint;
        const double x2 = m.captured(3).toDouble() * mmPerPoint;
        const double y2 = m.captured(4).toDouble() * mmPerPoint;
        QString text = m.captured(5);
        // Undoes the XML escapes in the -bbox output, so the word text matches the model's
        // characters.
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        words.push_back({page, QRectF(QPointF(x1, y1), QPointF(x2, y2)), text});
    }
    return words;
}

void expectGoldenPdfText(const QString& name, const report::PageModel& model) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    const QString pdf = QString::fromStdString((tempRoot() / "golden.pdf").string());
    const auto reason = report::writePdf(model, pdf);
    // Unlike pdfText, this is fatal. A failed write ends the test before pdftotext runs, and
    // reason is dereferenced only when it holds a message.
    ASSERT_FALSE(reason) << reason->toStdString();
    QProcess process;
    process.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Goes through expectGolden, so the print date is masked and KONTAVA_WRITE_GOLDEN applies here
    // as well.
    expectGolden(name, QString::fromUtf8(process.readAllStandardOutput()));
}

} // namespace kontava::test
