// The journal of a 100,000-voucher book (about 250,000 entries) shown in the preview window:
// book opened, figures computed, report laid out, window opened and its first page painted.
// Prints the time to the first page, each step, the raw SQLite rows of the journal read in the
// same run, and the program's peak memory. The book is written by kontava-bookgen in a process of
// its own, so that its memory does not count; give a book's path to reuse it.
#include "bench_support.h"
#include "db/database.h"
#include "platform/report/db/report_db_source.h"
#include "platform/report/report_control.h"
#include "platform/report/ui/report_preview_window.h"
#include "raw_floor.h"
#include "shell/dbc.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"
#include "vouchers/journal/journal_print.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace kontava;

namespace {

constexpr int kVouchers = 100'000;

using bench::cpuSeconds;

double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// What the process holds in memory now: heap, and the large pages the rows and orders lie in.
double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
        }
    }
    return 0;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Counts the paints of the page view.
class PaintWatch : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString path = app.arguments().value(1);
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("suuri.mdb"));
        QProcess gen;
        gen.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kontava-bookgen"),
                  {QString::number(kVouchers), path});
        if (!gen.waitForFinished(-1) || gen.exitCode() != 0) {
            std::fprintf(stderr, "kontava-bookgen failed: %s\n", gen.readAllStandardError().constData());
            return 1;
        }
        std::printf("%s", gen.readAllStandardOutput().constData());
    }
    // The journal's rows as the engine asks for them, read with raw SQLite before anything else.
    bench::Floor floor;
    try {
        floor = bench::bestRawScan(path, bench::kJournalRows);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const double baseMemory = peakMegabytes();

    auto& s = Settings();
    s.DatabasePath = path;
    s.PeriodStart = QDate(2024, 1, 1);
    s.PeriodEnd = QDate(2024, 12, 31);
    s.AssociationName = QStringLiteral("Suuri Yhdistys ry");
    s.ReportFontName = QStringLiteral("Times New Roman");
    s.ReportFontSize = 10;
    const QDate start = s.PeriodStart;
    const QDate end = s.PeriodEnd;

    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuSeconds();
    std::shared_ptr<const report::PageModel> model;
    double opened = 0;
    double figured = 0;
    try {
        db::Database database = SharedDBC().AvaaDB();
        opened = seconds(timer);
        const JournalFigures figures = ComputeJournalFigures(database, start, end, ReportMode::Ordinary);
        figured = seconds(timer);
        report::ReportControl control;
        control.setDataSource(std::make_shared<report::DatabaseDataSource>());
        ResetReportFormulas(control);
        control.setTemplateFile(ReportTemplateFile(JournalTemplateName(ReportMode::Ordinary, false)));
        ApplyReportFont(control, false);
        SetJournalFormulas(control, figures, JournalTitle(ReportMode::Ordinary, start, end));
        control.setSelectionFormula(JournalSelectionFormula(start, end, ReportMode::Ordinary));
        model = std::make_shared<const report::PageModel>(control.layout());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const double laidOut = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const double laidOutCpu = cpuSeconds() - cpuStart;
    // What stays allocated once the rows are gone: the page model and the program's own.
    const double heldAfterLayout = residentMegabytes();

    auto* window = new report::ReportPreviewWindow(model, report::PrintJob{}, nullptr);
    PaintWatch watch;
    window->findChild<QWidget*>(QStringLiteral("pageView"))->installEventFilter(&watch);
    window->show();
    while (watch.paints == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const double shown = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const double shownCpu = cpuSeconds() - cpuStart;
    // The last page is made when shown; paging to the end and back keeps no pages.
    const int paintsBefore = watch.paints;
    QElapsedTimer paging;
    paging.start();
    window->lastPage();
    while (watch.paints == paintsBefore) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const double lastShown = static_cast<double>(paging.nsecsElapsed()) / 1e9;
    window->firstPage();
    QCoreApplication::processEvents();

    std::printf("journal preview, %zu pages\n", model->pages.size());
    std::printf("  book opened           : %7.3f s  (the program's own book, once per opening)\n", opened);
    std::printf("  journal's figures     : %7.3f s\n", figured - opened);
    std::printf("  read, select, lay out : %7.3f s\n", laidOut - figured);
    std::printf("  computed and laid out : %7.3f s  (cpu %.3f s)\n", laidOut, laidOutCpu);
    std::printf("  first page shown      : %7.3f s  (cpu %.3f s)  %s; %.3f s from an open book\n", shown,
                shownCpu, shown < 1.0 ? "(under 1 s)" : "(OVER 1 s)", shown - opened);
    std::printf("  raw SQLite, the rows  : %7.3f s  (cpu %.3f s, %lld rows)  first page %.1fx the rows\n",
                floor.wall, floor.cpu, floor.rows, shown / floor.wall);
    std::printf("  last page shown after : %7.3f s\n", lastShown);
    std::printf("  peak memory           : %7.1f MB  (%.1f MB before the report)  %s\n", peakMegabytes(),
                baseMemory, peakMegabytes() < 150 ? "(under 150 MB)" : "(OVER 150 MB)");
    std::printf(
        "  held after layout     : %7.1f MB  (resident: the page model, its rows, and the program's own)\n",
        heldAfterLayout);
    delete window;
    ResetSettings();
    return 0;
}
