// The outputs that need a window system: PDF files read back with pdftotext, the preview window
// paged through by its buttons, and the printer.
#include "report_control.h"
#include "report_page_painter.h"
#include "report_pdf.h"
#include "report_preview_window.h"
#include "report_qt_output.h"
#include "report_test_book.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QtMath>
#include <gtest/gtest.h>

using namespace kontava::report;
using namespace kontava::report::test;

namespace {

QString runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // that return void, and this helper returns the output.
    EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0x00A0), QLatin1Char(' '));
}

// With -layout, pdftotext keeps the words of one printed row on one line, which the column-order
// check relies on; "-" sends the text to stdout.
QString pdfText(const QString& path) {
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}
// Its "Pages:" and "Page size:" lines are what the tests match with regular expressions.
QString pdfInfo(const QString& path) {
    return runTool(QStringLiteral("pdfinfo"), {path});
}

// The name may hold subfolders; the tests use folders that were never created to get a path that
// cannot be written.
QString tempFile(const char* name) {
    return QString::fromStdString((kontava::test::tempRoot() / name).string());
}

// Each prompt is answered from a public field that the test sets beforehand, and each question is
// recorded, so a test can both script the user and check what was asked.
class ScriptedPreviewPrompts : public PreviewPrompts {
public:
    // Records the suggested name and returns answer. While answer is empty, the preview test
    // expects the save to write nothing.
    QString choosePdfPath(const QString& suggested) override {
        suggestions << suggested;
        return answer;
    }
    // Errors are collected rather than shown; the tests check their count and exact text.
    void showError(const QString& text) override { errors << text; }
    // Logs the output file of the choice the dialog opens on (empty when none was set) and returns
    // the scripted printer, or nullopt to cancel.
    std::optional<PrinterChoice> choosePrinter(const PrinterChoice& current) override {
        offered << current.outputFile;
        return printer;
    }
    QString answer;
    QStringList suggestions;
    QStringList errors;
    std::optional<PrinterChoice> printer; // the printer dialog's answer; nullopt cancels
    QStringList offered;                  // the file each printer dialog opened on
};

// A choice with only the output file set and every other field left at its default.
PrinterChoice printToFile(const QString& path) {
    PrinterChoice choice;
    choice.outputFile = path;
    return choice;
}

// The tests of the printer dialog need a system that has no default printer, as the tests' has.
bool hasDefaultPrinter() {
    // When Qt reports a default printer, the print goes there without asking, so the tests of the
    // printer dialog skip.
    return !QPrinterInfo::defaultPrinter().isNull();
}

// Every test starts with the control reading from a fresh smallBook; journal or manyAccounts then
// picks the template.
class ReportWindowTest : public ::testing::Test {
protected:
    // The data source is set first, then pointAtBook from the test helpers is applied to the
    // control.
    void SetUp() override {
        control.setDataSource(book);
        pointAtBook(control);
    }

    // The PdfReadsBack test expects both formula strings, the club name and the title, to appear
    // in the PDF text.
    void journal() {
        control.setTemplateFile(fixturePath("paivakirja.rpt"));
        control.setFormula(0, QStringLiteral("Seurannimi= 'Kontavan Kerho ry'"));
        control.setFormula(1, QStringLiteral("Otsake= 'Päiväkirja -- 1.1.2024 - 31.12.2024'"));
    }

    // Adds a "tl" table with count rows: ids 1..count, numbers 1000..999+count, names "Tili
    // 1000".., balance 0. For count 150 the last row is "Tili 1149". In these tests 150 rows fill
    // three pages and 60 rows fill two.
    void manyAccounts(int count) {
        std::vector<ReportRow> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back({ReportValue::integer(i + 1), ReportValue::integer(1000 + i),
                            ReportValue::text(QStringLiteral("Tili %1").arg(1000 + i)),
                            ReportValue::money(0)});
        }
        book->addTable(QStringLiteral("tl"), {"tlID", "tlNumero", "tlNimi", "tlAlkusaldo"}, std::move(rows));
        control.setTemplateFile(fixturePath("tilit.rpt"));
    }

    // Held by shared_ptr so that a test can replace it with a fresh book and hand that to the
    // control again.
    std::shared_ptr<MemoryDataSource> book = smallBook();
    ReportControl control;
};

// Looks up a child by object name and records a failure that names the missing child; the pointer
// it returns is null in that case.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Returns the first visible top-level window with that object name, or nullptr. Hidden windows
// left over from earlier tests are skipped.
QWidget* previewWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmEsikatselu") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(ReportWindowTest, PdfReadsBackWithTheReportsText) {
    journal();
    const QString path = tempFile("paivakirja.pdf");
    // writePdf returns an optional error reason, so ASSERT_FALSE means the file was written.
    ASSERT_FALSE(writePdf(control.layout(), path));
    const QString text = pdfText(path);
    for (const char* expected : {"Kontavan Kerho ry", "Päiväkirja -- 1.1.2024 - 31.12.2024",
                                 "Matin 'Paja' lasku", "Tosite yhteensä", "1 234,56", "Sivu", "1 / 1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    // Columns stay in their order on the line.
    const QString row = text.split(QLatin1Char('\n'))
                            .filter(QStringLiteral("Kulut"))
                            .filter(QStringLiteral("234,56"))
                            .value(0);
    // When no line holds both words, value(0) gives an empty string, both indexOf calls return -1,
    // and -1 < -1 fails the check.
    EXPECT_LT(row.indexOf(QStringLiteral("Kulut")), row.indexOf(QStringLiteral("1 234,56")))
        << row.toStdString();
    // 595 x 842 points is A4 portrait.
    EXPECT_TRUE(
        pdfInfo(path).contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts \\(A4\\)"))));
}

TEST_F(ReportWindowTest, LandscapeAndManyPagesReachThePdf) {
    // 150 accounts give three pages, and "Tili 1149", the last account, must reach the PDF.
    manyAccounts(150);
    const QString path = tempFile("tilit.pdf");
    ASSERT_FALSE(writePdf(control.layout(), path));
    const QString info = pdfInfo(path);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << info.toStdString();
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Tili 1149")));

    // Switches to the landscape template, with a selection formula, over a fresh book from
    // smallBook instead of the one the rows were added to; the page size expected is 842 x 595.
    control.setTemplateFile(fixturePath("paakirja_vaaka.rpt"));
    control.setSelectionFormula(QStringLiteral("{to.toNumero} >= 0"));
    book = smallBook();
    control.setDataSource(book);
    const QString landscape = tempFile("paakirja.pdf");
    ASSERT_FALSE(writePdf(control.layout(), landscape));
    EXPECT_TRUE(pdfInfo(landscape).contains(
        QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)"))));
}

TEST_F(ReportWindowTest, PdfIntoAFolderThatDoesNotExistIsAnError) {
    journal();
    // The folders "puuttuva/kansio" are never created, so writing must fail; the reason is
    // expected to start with "tiedostoa \"".
    const auto reason = writePdf(control.layout(), tempFile("puuttuva/kansio/raportti.pdf"));
    ASSERT_TRUE(reason);
    EXPECT_TRUE(reason->startsWith(QStringLiteral("tiedostoa \""))) << reason->toStdString();
}

TEST_F(ReportWindowTest, PreviewWindowPagesZoomsAndSavesAsPdf) {
    manyAccounts(150);
    auto prompts = std::make_shared<ScriptedPreviewPrompts>();
    // The Qt output with scripted prompts turns destination PreviewWindow into a window and routes
    // its questions and errors to prompts.
    control.setOutput(std::make_shared<QtReportOutput>(prompts));
    control.setDestination(ReportControl::PreviewWindow);
    // Opens a non-modal preview, so the call returns with the window shown and the test can drive
    // its buttons.
    control.setRunAction(1);
    QWidget* window = previewWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Esikatselu - Tililuettelo"));
    EXPECT_FALSE(window->isModal());
    auto* label = child<QLabel>(window, "lblSivu");
    auto* next = child<QPushButton>(window, "cSeuraava");
    auto* previous = child<QPushButton>(window, "cEdellinen");
    auto* first = child<QPushButton>(window, "cEnsimmainen");
    auto* last = child<QPushButton>(window, "cViimeinen");
    EXPECT_EQ(label->text(), QStringLiteral("Sivu 1 / 3"));
    // On page 1 "previous" is disabled; on the last page both "next" and "last" are, as checked
    // below.
    EXPECT_FALSE(previous->isEnabled());
    next->click();
    EXPECT_EQ(label->text(), QStringLiteral("Sivu 2 / 3"));
    next->click();
    EXPECT_EQ(label->text(), QStringLiteral("Sivu 3 / 3"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(last->isEnabled());
    first->click();
    EXPECT_EQ(label->text(), QStringLiteral("Sivu 1 / 3"));
    last->click();
    EXPECT_EQ(label->text(), QStringLiteral("Sivu 3 / 3"));
    previous->click();
    EXPECT_EQ(label->text(), QStringLiteral("Sivu 2 / 3"));

    // The page is painted (grab renders it) and zoom resizes it.
    auto* view = child<QWidget>(window, "pageView");
    // The view's size at the default zoom; at 200 % each side should double, give or take 2 pixels
    // of rounding.
    const QSize at100 = view->size();
    auto* zoom = child<QComboBox>(window, "cmbZoom");
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("200 %")));
    EXPECT_NEAR(view->width(), at100.width() * 2, 2);
    EXPECT_NEAR(view->height(), at100.height() * 2, 2);
    // grab renders the page widget. Every second pixel in both directions is sampled until one
    // with gray below 128 is found, which proves the page has ink.
    const QImage image = view->grab().toImage();
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; y += 2) {
        for (int x = 0; x < image.width() && !inked; x += 2) {
            inked = qGray(image.pixel(x, y)) < 128;
        }
    }
    EXPECT_TRUE(inked);

    // Save as PDF: the chooser proposes the template's name; a cancelled choice writes nothing.
    auto* save = child<QPushButton>(window, "cTallennaPdf");
    // The first click has an empty answer: it records the suggested name, derived from the
    // template tilit.rpt, and writes nothing.
    save->click();
    EXPECT_EQ(prompts->suggestions, QStringList{QStringLiteral("tilit.pdf")});
    prompts->answer = tempFile("esikatselu.pdf");
    save->click();
    // The second click writes to the chosen path, whose text holds the first account.
    EXPECT_TRUE(pdfText(prompts->answer).contains(QStringLiteral("Tili 1000")));
    EXPECT_TRUE(prompts->errors.isEmpty());

    // Printing on a printer that is not there tells so through the prompts.
    control.setPrinterName(QStringLiteral("Ei tällaista tulostinta"));
    // The first window is still open, so the search below skips it and takes the visible one that
    // differs.
    control.setRunAction(1); // a second preview with the new printer choice
    // A QPointer becomes null if the window is deleted when closed, so the final check never
    // touches a freed widget.
    QPointer<QWidget> second;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmEsikatselu") && w != window && w->isVisible()) {
            second = w;
        }
    }
    ASSERT_NE(second, nullptr);
    // In a preview, the failed print is reported through showError, once, and no exception is
    // thrown.
    child<QPushButton>(second, "cTulosta")->click();
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_EQ(prompts->errors[0],
              QStringLiteral("Raportin \"Tililuettelo\" tulostus epäonnistui: tulostinta \"Ei tällaista "
                             "tulostinta\" ei löydy."));
    child<QPushButton>(second, "cSulje")->click();
    // Lets the queued close and any deferred deletion run before the window is checked.
    QApplication::processEvents();
    EXPECT_TRUE(second.isNull() || !second->isVisible());
}

TEST_F(ReportWindowTest, AMissingPrinterGives20691) {
    journal();
    // With no prompts object there is nobody to tell, so setRunAction throws a ReportException.
    // Its number is PrintFailed and its text names the report by its title, "Päiväkirja".
    control.setOutput(std::make_shared<QtReportOutput>(nullptr));
    control.setDestination(ReportControl::Printer);
    control.setPrinterName(QStringLiteral("Kadonnut"));
    try {
        control.setRunAction(1);
        FAIL() << "printed on a missing printer";
    } catch (const ReportException& e) {
        EXPECT_EQ(e.number(), ReportErrorNumber::PrintFailed);
        EXPECT_EQ(e.text(),
                  QStringLiteral(
                      "Raportin \"Päiväkirja\" tulostus epäonnistui: tulostinta \"Kadonnut\" ei löydy."));
    }
}

// Cause: a print-to-file choice reached the control as a printer without a name, so the print
// looked for the default printer and failed.
TEST_F(ReportWindowTest, PrintToFileChosenForTheControlWritesThePdf) {
    // 60 accounts give two pages ending at "Tili 1059"; run() returns an optional error, empty
    // here.
    manyAccounts(60);
    const QString path = tempFile("tiedostoon.pdf");
    control.setOutput(std::make_shared<QtReportOutput>(nullptr));
    control.setDestination(ReportControl::Printer);
    control.setPrinterOutputFile(path);
    ASSERT_FALSE(control.run());
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Tili 1059")));
    EXPECT_TRUE(pdfInfo(path).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));

    // A file that cannot be written is told, the report named by its title.
    const QString unwritable = tempFile("puuttuva/kansio/tase.pdf");
    // A path in folders that don't exist: run() reports PrintFailed with a text that names the
    // report's title and the path.
    control.setPrinterOutputFile(unwritable);
    const auto error = control.run();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, ReportErrorNumber::PrintFailed);
    EXPECT_EQ(error->text,
              QStringLiteral("Raportin \"Tililuettelo\" tulostus epäonnistui: tiedostoon \"%1\" ei "
                             "voi kirjoittaa.")
                  .arg(unwritable));
}

// Cause: with no printer chosen and none by default the print failed ("tulostinta ei ole valittu
// eikä oletustulostinta ole") instead of letting the user choose one.
TEST_F(ReportWindowTest, WithNoPrinterChosenAndNoDefaultThePrintAsksForOneAndKeepsIt) {
    if (hasDefaultPrinter()) {
        GTEST_SKIP() << "the system has a default printer";
    }
    manyAccounts(5);
    auto prompts = std::make_shared<ScriptedPreviewPrompts>();
    control.setOutput(std::make_shared<QtReportOutput>(prompts));
    control.setDestination(ReportControl::Printer);

    // Cancelled: nothing printed, and no failure for the caller to print again.
    EXPECT_FALSE(control.run());
    EXPECT_EQ(prompts->offered.size(), 1);
    EXPECT_FALSE(control.printer().chosen());

    const QString path = tempFile("kysytty.pdf");
    // This time the dialog answers with a print to file. The run writes it, and the control keeps
    // the choice as its printer.
    prompts->printer = printToFile(path);
    ASSERT_FALSE(control.run());
    EXPECT_EQ(prompts->offered.size(), 2);
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Tili 1004")));
    // The choice stays with the control: the next print goes there without a question.
    EXPECT_EQ(control.printer().outputFile, path);
    // The file is removed and the dialog is scripted to cancel. The third run prints without
    // asking (offered stays at 2), which the reappearing file proves.
    ASSERT_TRUE(QFile::remove(path));
    prompts->printer.reset();
    ASSERT_FALSE(control.run());
    EXPECT_EQ(prompts->offered.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(prompts->errors.isEmpty());

    // With nobody to ask, the failure names the report by its title.
    control.setPrinterOutputFile({});
    control.setOutput(std::make_shared<QtReportOutput>(nullptr));
    const auto error = control.run();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text, QStringLiteral("Raportin \"Tililuettelo\" tulostus epäonnistui: tulostinta ei ole "
                                          "valittu eikä oletustulostinta ole."));
}

// Cause: the preview's "Tulosta" failed as the print did, and printed on the printer of the moment
// the preview opened.
TEST_F(ReportWindowTest, ThePreviewPrintsOnTheSessionsPrinterAndAsksWhenThereIsNone) {
    if (hasDefaultPrinter()) {
        GTEST_SKIP() << "the system has a default printer";
    }
    manyAccounts(5);
    auto prompts = std::make_shared<ScriptedPreviewPrompts>();
    control.setOutput(std::make_shared<QtReportOutput>(prompts));
    control.setDestination(ReportControl::PreviewWindow);
    control.setRunAction(1);
    QWidget* window = previewWindow();
    ASSERT_NE(window, nullptr);
    auto* print = child<QPushButton>(window, "cTulosta");

    const QString first = tempFile("esikatselusta.pdf");
    prompts->printer = printToFile(first);
    // With nothing chosen, the first click opens the dialog on an empty output file. It writes
    // there and stores the choice in the control.
    print->click();
    EXPECT_EQ(prompts->offered, QStringList{QString()});
    EXPECT_TRUE(pdfText(first).contains(QStringLiteral("Tili 1004")));
    EXPECT_EQ(control.printer().outputFile, first);

    // A printer chosen for the control afterwards is the one the open preview prints on.
    const QString second = tempFile("vaihdettu.pdf");
    // Changing the control's printer while the preview is open redirects the preview's next print,
    // without asking again.
    control.setPrinterOutputFile(second);
    print->click();
    EXPECT_EQ(prompts->offered.size(), 1);
    EXPECT_TRUE(pdfText(second).contains(QStringLiteral("Tili 1000")));
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join(QLatin1Char('\n')).toStdString();
    // Closed so that previewWindow, which takes the first visible match, can't pick this window in
    // a later test.
    window->close();
    QApplication::processEvents();
}

TEST_F(ReportWindowTest, ThePrinterPaintsThePagesWithTheJobsCopies) {
    manyAccounts(60);
    const PageModel model = control.layout();
    // A high-resolution QPrinter writing PDF. printOnPrinter must set the job's copy count and
    // document name on it and paint both pages.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = tempFile("tulostin.pdf");
    printer.setOutputFileName(path);
    PrintJob job;
    job.documentName = QStringLiteral("tilit.rpt");
    job.copies = 2;
    ASSERT_FALSE(printOnPrinter(model, job, printer));
    EXPECT_EQ(printer.copyCount(), 2);
    EXPECT_EQ(printer.docName(), QStringLiteral("tilit.rpt"));
    EXPECT_TRUE(pdfInfo(path).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Tili 1059")));
}

namespace {

// The page painter before it laid texts out once and drew glyphs: every text through the
// painter's rectangle-and-flags form. The faster painter must put the same pixels down.
void paintWithRectangles(QPainter& painter, const PageModel& model, double dotsPerMm, double dpi) {
    // Scales font points to the target's dots per inch over dpi. At zoom 2 with dpi 96, dotsPerMm
    // is 192/25.4, so the scale is 192/96 = 2 and a 10 pt font is set at 20 pt.
    const double pointScale = dotsPerMm * 25.4 / dpi;
    // Only the first page is painted, and each text is clipped to no region: drawText alone places
    // it.
    for (const PageText& t : model.pages.front().texts) {
        const PageFont& f = model.fonts[static_cast<std::size_t>(t.font)];
        QFont font(f.family);
        font.setPointSizeF(f.pointSize * pointScale);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        font.setUnderline(f.underline);
        painter.setFont(font);
        // One line, centred vertically; the horizontal flag comes from the text's alignment, with
        // Left taken for any other value.
        int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        flags |= t.align == Align::Right ? Qt::AlignRight
                                         : (t.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
        // The text's rectangle is in millimetres and is converted to dots on both axes.
        painter.drawText(QRectF(t.rect.x() * dotsPerMm, t.rect.y() * dotsPerMm, t.rect.width() * dotsPerMm,
                                t.rect.height() * dotsPerMm),
                         flags, t.text);
    }
}

} // namespace

// Where a text's ink lies on a white page, in device pixels.
QRect inkOf(const QImage& image) {
    // The union of 1x1 rectangles at every pixel that isn't pure white; it stays an empty QRect
    // when nothing was drawn.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(line[x]) < 255) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

TEST(PagePainterTest, TextsLandWhereTheRectangleFormPutThem) {
    // Each text alone, so that its place, size, alignment and clipping are seen; the glyphs may
    // round to a neighbouring pixel on screen, no further.
    const QList<PageFont> fonts = {{QStringLiteral("Times New Roman"), 10, false, false, false},
                                   {QStringLiteral("Times New Roman"), 12, true, false, false},
                                   {QStringLiteral("Times New Roman"), 9, false, true, false},
                                   {QStringLiteral("Times New Roman"), 10, false, false, true}};
    const QStringList texts = {QStringLiteral("Päiväkirja"),
                               QStringLiteral("1\u00a0234\u00a0567,89"),
                               QStringLiteral("Tosite "),
                               QStringLiteral("  sisennetty"),
                               QStringLiteral("Liian pitkä teksti laatikkoonsa, joka leikataan"),
                               QStringLiteral("fi fl ffi AV To"),
                               QStringLiteral("rivi\nja\ttabulaattori"),
                               QStringLiteral("&Alleviivaamaton")};
    // Covers 2 zooms × 8 texts × 3 alignments × 4 fonts = 192 cases. Each case needs ink from the
    // old form, and each edge of the ink box must be within one pixel of the old form's.
    for (const double zoom : {1.0, 2.0}) {
        const double dpi = 96;
        const double dotsPerMm = dpi * zoom / 25.4;
        for (const QString& text : texts) {
            for (const Align align : {Align::Left, Align::Right, Align::Center}) {
                for (int font = 0; font < fonts.size(); ++font) {
                    PageModel model;
                    model.fonts = {fonts.begin(), fonts.end()};
                    model.pages.emplace_back();
                    model.pages.front().texts.push_back(
                        {QRectF(5, 10, text.size() > 30 ? 30 : 40, font == 1 ? 4 : 5), text, font, align});
                    // A 60 × 20 mm white canvas at this density: at zoom 1, 60 × 96 / 25.4 = 226.8
                    // rounds up to 227 pixels.
                    QImage before(qCeil(60 * dotsPerMm), qCeil(20 * dotsPerMm), QImage::Format_RGB32);
                    before.fill(Qt::white);
                    // A copy of the same white image, so both painters start from identical
                    // pixels.
                    QImage after = before;
                    {
                        QPainter p(&before);
                        paintWithRectangles(p, model, dotsPerMm, dpi);
                    }
                    {
                        QPainter p(&after);
                        PagePainter(model, dotsPerMm, dpi).paint(p, 0);
                    }
                    const QRect a = inkOf(after);
                    const QRect b = inkOf(before);
                    const auto near = [](int x, int y) { return std::abs(x - y) <= 1; };
                    EXPECT_TRUE(!b.isEmpty() && near(a.left(), b.left()) && near(a.right(), b.right()) &&
                                near(a.top(), b.top()) && near(a.bottom(), b.bottom()))
                        << text.toStdString() << " align " << static_cast<int>(align) << " font " << font
                        << " zoom " << zoom;
                }
            }
        }
    }
}

namespace {

struct PdfWord {
    QString text;
    // The word's bounding box in PDF points, as reported by pdftotext.
    QRectF box; // points
};

// The words of a PDF with their boxes, as pdftotext finds them.
std::vector<PdfWord> pdfWords(const QString& path) {
    // With -bbox, pdftotext writes HTML where each word is an element with xMin, yMin, xMax and
    // yMax attributes. The expression captures those four numbers and the raw word text, in
    // document order.
    const QString html =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

} // namespace

TEST(PdfWriterTest, TextsLandWhereQtsPdfEnginePutsThem) {
    // Every way a text is placed: alignments, styles, kerning, blanks, clipping, length variants,
    // the ligatures of a font that makes them and letters that need shaping.
    PageModel model;
    model.title = QStringLiteral("Sijoittelu");
    model.fonts = {{QStringLiteral("Times New Roman"), 10, false, false, false},
                   {QStringLiteral("Times New Roman"), 12, true, false, false},
                   {QStringLiteral("Times New Roman"), 9, false, true, false},
                   {QStringLiteral("Times New Roman"), 10, false, false, true},
                   {QStringLiteral("DejaVu Sans"), 8, false, false, false}};
    const QStringList texts = {QStringLiteral("Päiväkirja Åbo–Öljy"),
                               QStringLiteral("1\u00a0234\u00a0567,89"),
                               QStringLiteral("AV To Ty Wa -12,50"),
                               QStringLiteral("  sisennetty  "),
                               QStringLiteral("Liian pitkä teksti laatikkoonsa, joka leikataan reunasta"),
                               QStringLiteral("rivi\nja\ttabulaattori"),
                               QStringLiteral("fi fl ffi efficient"),
                               QStringLiteral("Pitkä vaihtoehto, joka ei mahdu\x9cLyhyt"),
                               QStringLiteral("αβγ שלום Ω")};
    model.pages.emplace_back();
    double y = 10;
    for (const QString& text : texts) {
        for (int font = 0; font < static_cast<int>(model.fonts.size()); ++font) {
            // The alignment cycles with font % 3, and the x position follows it: 15, 75 or 135 mm.
            // With five fonts, fonts 0–2 share a row and fonts 3–4 take the next, so each text
            // uses two 6 mm rows; the nine texts run y from 10 to 118.
            const Align align = static_cast<Align>(font % 3);
            model.pages.front().texts.push_back({QRectF(15 + 60 * (font % 3), y, 55, 5), text, font, align});
            y += font % 3 == 2 ? 6 : 0;
        }
        y += 6;
    }
    // A rule above the texts and a frame whose height y - 4 reaches from 6 mm to 2 mm below the
    // last row.
    model.pages.front().lines.push_back({QPointF(15, 8), QPointF(195, 8), 0.3});
    model.pages.front().boxes.push_back({QRectF(12, 6, 186, y - 4), 0.1});

    const QString ours = tempFile("oma.pdf");
    const QString qts = tempFile("qt.pdf");
    ASSERT_FALSE(writePdf(model, ours));
    // The same model written through Qt's painter-based PDF engine, the reference for both text
    // and word positions.
    ASSERT_FALSE(writePdfWithPainter(model, qts));
    // Qt's engine reads a ligature back as its presentation form ("eﬃcient"), ours as its letters.
    const auto letters = [](const QString& text) { return text.normalized(QString::NormalizationForm_KC); };
    // Compared twice: once with -layout, where positions shape the spacing, and once in raw
    // reading order.
    EXPECT_EQ(pdfText(ours).toStdString(), letters(pdfText(qts)).toStdString());
    EXPECT_EQ(runTool(QStringLiteral("pdftotext"), {ours, QStringLiteral("-")}).toStdString(),
              letters(runTool(QStringLiteral("pdftotext"), {qts, QStringLiteral("-")})).toStdString());
    const std::vector<PdfWord> a = pdfWords(ours);
    const std::vector<PdfWord> b = pdfWords(qts);
    // The same number of words, and over 100 of them, so the position checks below can't pass on
    // an empty or near-empty read.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 100u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].text, letters(b[i].text));
        // Within a twentieth of a point: what Qt's rounding to 1/64 of its 600 dpi leaves.
        for (const auto& [mine, theirs] :
             {std::pair{a[i].box.left(), b[i].box.left()}, std::pair{a[i].box.right(), b[i].box.right()},
              std::pair{a[i].box.top(), b[i].box.top()}, std::pair{a[i].box.bottom(), b[i].box.bottom()}}) {
            EXPECT_NEAR(mine, theirs, 0.05) << a[i].text.toStdString();
        }
    }
    // The model's title must appear in the metadata that pdfinfo prints.
    EXPECT_TRUE(pdfInfo(ours).contains(QStringLiteral("Sijoittelu")));
}

TEST(PdfWriterTest, AModelWithoutPagesGivesOneEmptyPage) {
    const QString path = tempFile("tyhja.pdf");
    // A model with no pages must still give a valid PDF with one page and no text.
    ASSERT_FALSE(writePdf(PageModel{}, path));
    EXPECT_TRUE(pdfInfo(path).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));
    EXPECT_TRUE(pdfText(path).trimmed().isEmpty());
}

// Fault: a figure wider than its column lost its leading digits and its sign at the column's edge
// (")2 000 312 131,64"); it is drawn smaller to fit, on every output.
TEST(PagePainterTest, AFigureWiderThanItsBoxIsDrawnSmallerInsideIt) {
    // The figure uses no-break spaces between digit groups. Its 20 mm box is too narrow for the 10
    // pt bold text, drawn at 96 dpi and zoom 2.
    const QString figure = QStringLiteral("-1\u00a0002\u00a0000\u00a0312\u00a0131,64");
    const double dotsPerMm = 96 * 2 / 25.4;
    const QRectF box(5, 10, 20, 5);
    for (const Align align : {Align::Left, Align::Right, Align::Center}) {
        PageModel model;
        model.fonts = {{QStringLiteral("Times New Roman"), 10, true, false, false}};
        model.pages.emplace_back();
        model.pages.front().texts.push_back({box, figure, 0, align});
        QImage image(qCeil(60 * dotsPerMm), qCeil(30 * dotsPerMm), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            PagePainter(model, dotsPerMm, 96).paint(p, 0);
        }
        const QRect ink = inkOf(image);
        const QRectF boxDots(box.x() * dotsPerMm, box.y() * dotsPerMm, box.width() * dotsPerMm,
                             box.height() * dotsPerMm);
        // For each alignment the ink must stay inside the box, widened to whole pixels. It must
        // also come within 3 pixels of both edges, which shows the whole figure was scaled to fit
        // rather than clipped.
        EXPECT_GE(ink.left(), qFloor(boxDots.left())) << static_cast<int>(align);
        EXPECT_LE(ink.right(), qCeil(boxDots.right())) << static_cast<int>(align);
        // The whole figure, the minus at its left, not a sliver of it.
        EXPECT_LE(ink.left(), boxDots.left() + 3) << static_cast<int>(align);
        EXPECT_GE(ink.right(), boxDots.right() - 3) << static_cast<int>(align);
    }
}

TEST(PdfWriterTest, AFigureWiderThanItsBoxIsReadWholeWithinIt) {
    PageModel model;
    model.fonts = {{QStringLiteral("Times New Roman"), 10, false, false, false}};
    model.pages.emplace_back();
    const QRectF box(30, 20, 18, 5);
    model.pages.front().texts.push_back(
        {box, QStringLiteral("-1\u00a0000\u00a0999\u00a0999\u00a0989,99"), 0, Align::Right});
    // Text that is no figure is still cut at its box.
    model.pages.front().texts.push_back(
        {QRectF(30, 40, 18, 5), QStringLiteral("Pitkä selite, joka leikataan"), 0, Align::Left});
    // Both writers, this project's own and the painter-based one, must keep the whole figure in
    // the text and inside its box.
    for (const bool painter : {false, true}) {
        const QString path = tempFile(painter ? "luku_qt.pdf" : "luku.pdf");
        ASSERT_FALSE(painter ? writePdfWithPainter(model, path) : writePdf(model, path));
        EXPECT_TRUE(pdfText(path).contains(QStringLiteral("-1 000 999 999 989,99"))) << painter;
        // Points per millimetre, about 2.835. The box spans 30–48 mm, about 85.0–136.1 pt, and
        // only words above 30 mm (85 pt), the figure's row at 20 mm, are held to it within 0.5 pt.
        const double pt = 72 / 25.4;
        for (const PdfWord& word : pdfWords(path)) {
            if (word.box.top() < 30 * pt) {
                EXPECT_GE(word.box.left(), box.left() * pt - 0.5) << word.text.toStdString();
                EXPECT_LE(word.box.right(), box.right() * pt + 0.5) << word.text.toStdString();
            }
        }
    }
}

// Fault: an emoji was drawn but missing from the PDF's text: the writer's Unicode map covered only
// the characters below U+10000.
TEST(PdfWriterTest, CharactersBeyondU10000AreReadBackFromThePdf) {
    // The same text in two faces, so each of the two emoji must be read back exactly twice, once
    // per row.
    PageModel model;
    model.fonts = {{QStringLiteral("Times New Roman"), 10, false, false, false},
                   {QStringLiteral("DejaVu Sans"), 10, false, false, false}};
    model.pages.emplace_back();
    const QString text = QStringLiteral("Kahvi \U0001F600 ja \U0001F603 kassaan");
    model.pages.front().texts.push_back({QRectF(20, 20, 150, 6), text, 0, Align::Left});
    model.pages.front().texts.push_back({QRectF(20, 30, 150, 6), text, 1, Align::Left});
    const QString path = tempFile("emoji.pdf");
    ASSERT_FALSE(writePdf(model, path));
    const QString read = pdfText(path);
    EXPECT_EQ(read.count(QStringLiteral("\U0001F600")), 2) << read.toStdString();
    EXPECT_EQ(read.count(QStringLiteral("\U0001F603")), 2) << read.toStdString();
}

// Fault: "Iso summa 😀 Ωž 中文" printed to a file read back as "Iso summa    Ωž 中文": the emoji came
// from another face than the row's, and Qt's PDF engine, which wrote printed files, maps only
// characters below U+10000 back. Every character drawn is in the text, in every face and style,
// whether no face has it, a ligature draws it, or the figure is drawn smaller, on both roads.
TEST(PdfWriterTest, EveryCharacterDrawnIsInTheTextOnBothRoads) {
    PageModel model;
    model.fonts = {{QStringLiteral("Times New Roman"), 10, false, false, false},
                   {QStringLiteral("Times New Roman"), 10, true, false, false},
                   {QStringLiteral("Times New Roman"), 9, false, true, false},
                   {QStringLiteral("DejaVu Sans"), 8, false, false, true}};
    const QStringList texts = {
        QStringLiteral("Iso summa \U0001F600 \u03A9\u017E \u4E2D\u6587"),
        QStringLiteral("Kahvi \U0001F603 efficient office \u0416\u0438\u0437\u043D\u044C"),
        QStringLiteral("-123\u00a0456\u00a0789\u00a0012,34 \u20AC")};
    model.pages.emplace_back();
    double y = 20;
    // 4 fonts × 3 texts give 12 right-aligned rows, 8 mm apart from 20 mm. Only the figure, the
    // text starting with '-', gets the narrow 20 mm box.
    for (int font = 0; font < static_cast<int>(model.fonts.size()); ++font) {
        for (const QString& text : texts) {
            // The figure in a box too narrow for it, the rest with room.
            const double width = text.startsWith(u'-') ? 20 : 150;
            model.pages.front().texts.push_back({QRectF(20, y, width, 6), text, font, Align::Right});
            y += 8;
        }
    }
    // The print road: a high-resolution QPrinter writing PDF, driven by printOnPrinter with a
    // default job.
    const auto printed = [&model](const QString& path) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return printOnPrinter(model, PrintJob{}, printer);
    };
    for (const bool print : {false, true}) {
        const QString path = tempFile(print ? "tulostettu_merkit.pdf" : "tallennettu_merkit.pdf");
        ASSERT_FALSE(print ? printed(path) : writePdf(model, path));
        // Raw pdftotext output, split into lines that are compared whole. Each text must occur
        // exactly 4 times, once per font, with its no-break spaces made plain as runTool does to
        // the output.
        const QStringList lines =
            runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).split(QLatin1Char('\n'));
        for (const QString& text : texts) {
            EXPECT_EQ(lines.count(QString(text).replace(QChar(0x00A0), QLatin1Char(' '))), 4)
                << (print ? "printed: " : "saved: ") << text.toStdString() << "\n"
                << lines.join(QLatin1Char('\n')).toStdString();
        }
    }
}
