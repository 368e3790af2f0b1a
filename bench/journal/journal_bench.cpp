// The journal and the general ledger of a 100,000-entry book (40,000 vouchers, 200 accounts):
// the figures or balances computed in the book and the report laid out to the page model with
// the program's own templates. Each step is printed beside the floor it is measured against, the
// report's rows read with raw SQLite prepared statements, and beside every row it reads: the rows
// the figures or balances read in the book first, then the report's.
#include "bench_support.h"
#include "bookgen.h"
#include "db/database.h"
#include "db/transaction.h"
#include "platform/report/db/report_db_source.h"
#include "platform/report/report_control.h"
#include "raw_floor.h"
#include "shell/dbc.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"
#include "vouchers/journal/journal_print.h"
#include "vouchers/journal/ledger_print.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <stdexcept>

using namespace kontava;

namespace {

// At 2.5 entries per voucher on average, 40,000 vouchers give the 100,000 entries named above,
// plus each period's opening entries.
constexpr int kVouchers = 40'000;
constexpr int kAccounts = 200;
// Each report runs this many times, and printFigures reports the best run.
constexpr int kRuns = 3;

// Wall-clock seconds since the timer's last start() or restart().
double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

using bench::bestRawScan;
using bench::cpuSeconds;
using bench::Floor;

// The figures of one run. The time spent in the book (compute) and the time from template to
// finished pages (layout) are kept apart, as wall-clock and as processor time. pages is the page
// count that layout produced.
struct Step {
    double compute = 0;
    double layout = 0;
    double computeCpu = 0;
    double layoutCpu = 0;
    std::size_t pages = 0;
    double total() const { return compute + layout; }
    double totalCpu() const { return computeCpu + layoutCpu; }
};

// Opening the database counts as compute time. Pages are only produced by the layout() call at the
// end, so the layout span covers setting up the control, reading the rows, applying the selection
// formula and paginating.
Step journal(const QDate& start, const QDate& end) {
    Step step;
    QElapsedTimer timer;
    timer.start();
    double cpu = cpuSeconds();
    db::Database database = SharedDBC().AvaaDB();
    const JournalFigures figures = ComputeJournalFigures(database, start, end, ReportMode::Ordinary);
    step.compute = seconds(timer);
    step.computeCpu = cpuSeconds() - cpu;

    timer.restart();
    cpu = cpuSeconds();
    report::ReportControl control;
    // The control is set up in this order: data source, formula reset, template, font, the
    // journal's figures and title, and the selection formula last.
    control.setDataSource(std::make_shared<report::DatabaseDataSource>());
    ResetReportFormulas(control);
    control.setTemplateFile(ReportTemplateFile(JournalTemplateName(ReportMode::Ordinary, false)));
    ApplyReportFont(control, false);
    SetJournalFormulas(control, figures, JournalTitle(ReportMode::Ordinary, start, end));
    control.setSelectionFormula(JournalSelectionFormula(start, end, ReportMode::Ordinary));
    // layout() does the real work of the second span, and its page count is kept for the printout.
    step.pages = control.layout().pages.size();
    step.layout = seconds(timer);
    step.layoutCpu = cpuSeconds() - cpu;
    return step;
}

// Clears the stored account balances, then writes the opening and closing balances, the
// printed-account marks and the ledger voucher. The commit comes before the timer is read, so the
// writes' time is part of compute.
Step ledger(const QDate& start, const QDate& end) {
    Step step;
    QElapsedTimer timer;
    timer.start();
    double cpu = cpuSeconds();
    db::Database database = SharedDBC().AvaaDB();
    const auto flags = VoucherWindowFlags::of(ReportMode::Ordinary);
    ClearAccountBalances(database);
    // In one transaction, as the report road writes them.
    db::Transaction transaction(database);
    ComputeOpeningBalances(database, start, flags.entryMode());
    ComputeClosingBalances(database, start, end, flags.entryMode());
    MarkPrintedAccounts(database, start, end, false, flags.entryMode());
    BuildLedgerVoucher(database, start, flags);
    transaction.commit();
    step.compute = seconds(timer);
    step.computeCpu = cpuSeconds() - cpu;

    timer.restart();
    cpu = cpuSeconds();
    report::ReportControl control;
    control.setDataSource(std::make_shared<report::DatabaseDataSource>());
    ResetReportFormulas(control);
    control.setTemplateFile(ReportTemplateFile(LedgerTemplateName(false)));
    ApplyReportFont(control, false);
    // Formula slots 0 and 1 take the association name from Settings and the period's title.
    control.setFormula(0, ReportFormula(QStringLiteral("Seurannimi"), Settings().AssociationName));
    control.setFormula(
        1, ReportFormula(QStringLiteral("Otsake"), LedgerTitle(ReportMode::Ordinary, start, end)));
    control.setSelectionFormula(LedgerSelectionFormula(start, end, ReportMode::Ordinary));
    // Rows are sorted by account number first, then by voucher number within each account.
    control.setSortField(0, QStringLiteral("+{tl.tlNumero}"));
    control.setSortField(1, QStringLiteral("+{to.toNumero}"));
    step.pages = control.layout().pages.size();
    step.layout = seconds(timer);
    step.layoutCpu = cpuSeconds() - cpu;
    return step;
}

// The floors of several queries read one after another.
Floor floorOf(const QString& path, std::initializer_list<const char*> queries) {
    // Adds up the wall time, processor time and rows of each query's own best raw scan, taken one
    // query after another.
    Floor sum;
    for (const char* sql : queries) {
        const Floor f = bestRawScan(path, sql);
        sum.wall += f.wall;
        sum.cpu += f.cpu;
        sum.rows += f.rows;
    }
    return sum;
}

// Wall-clock and processor time, each the best of the runs.
// `floor`: the report's own rows; `computeFloor`: the rows the step reads in the book before them.
void printFigures(const char* name, const std::function<Step()>& run, const Floor& floor,
                  const Floor& computeFloor) {
    // Every run is kept, because the run with the best wall time and the run with the best
    // processor time can differ. The wall figures come from the first of these and the cpu figures
    // from the second.
    std::vector<Step> steps;
    for (int i = 0; i < kRuns; ++i) {
        steps.push_back(run());
    }
    const Step best = *std::min_element(steps.begin(), steps.end(),
                                        [](const Step& a, const Step& b) { return a.total() < b.total(); });
    const Step bestCpu = *std::min_element(
        steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.totalCpu() < b.totalCpu(); });
    // The first run's total is printed as well, since the best-of figure alone would not show it.
    std::printf("%s (best of %d runs, first run %.3f s; raw floor best of 3)\n", name, kRuns,
                steps.front().total());
    std::printf("  compute in the book        : %7.3f s  (cpu %.3f s)\n", best.compute, bestCpu.computeCpu);
    std::printf("  read, select, lay out      : %7.3f s  (cpu %.3f s, %zu pages)\n", best.layout,
                bestCpu.layoutCpu, best.pages);
    // The marker compares the best total with a 0.5-second target.
    std::printf("  total                      : %7.3f s  (cpu %.3f s)  %s\n", best.total(),
                bestCpu.totalCpu(), best.total() < 0.5 ? "(under 0.5 s)" : "(OVER 0.5 s)");
    // The ratio is the best total over the floor of the report's own rows. For example, 0.40 s
    // against a 0.10 s floor prints 4.0x.
    std::printf("  raw SQLite, the same rows  : %7.3f s  (cpu %.3f s)  %.1fx, cpu %.1fx\n", floor.wall,
                floor.cpu, best.total() / floor.wall, bestCpu.totalCpu() / floor.cpu);
    // Adding the compute floor gives a floor for every row the step reads, so this ratio is never
    // above the one on the previous line.
    const double allWall = floor.wall + computeFloor.wall;
    const double allCpu = floor.cpu + computeFloor.cpu;
    std::printf("  raw SQLite, every row read : %7.3f s  (cpu %.3f s)  %.1fx, cpu %.1fx\n", allWall, allCpu,
                best.total() / allWall, bestCpu.totalCpu() / allCpu);
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    // Without a temporary folder there is no place for the book, so the benchmark exits with 1.
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("suuri.mdb"));
    try {
        QElapsedTimer timer;
        timer.start();
        // The braces fill BookSize's vouchers and accounts in that order.
        const qint64 entries = bench::generateBook(path, {kVouchers, kAccounts});
        std::printf("book: %d vouchers, %lld entries, %d accounts (generated in %.2f s)\n", kVouchers,
                    static_cast<long long>(entries), kAccounts, seconds(timer));

        // Settings are filled before either report runs. The 2024 period matches one of the two
        // periods generateBook writes, and the ledger reads AssociationName from here.
        auto& s = Settings();
        s.DatabasePath = path;
        s.PeriodStart = QDate(2024, 1, 1);
        s.PeriodEnd = QDate(2024, 12, 31);
        s.AssociationName = QStringLiteral("Suuri Yhdistys ry");
        s.ReportFontName = QStringLiteral("Times New Roman");
        s.ReportFontSize = 10;
        const QDate start = s.PeriodStart;
        const QDate end = s.PeriodEnd;

        const Floor journalFloor = bestRawScan(path, bench::kJournalRows);
        // What the figures read: the vouchers counted, then their entries' sides and amounts.
        const Floor figuresFloor = floorOf(
            path,
            {"SELECT COUNT(*) FROM \"to\" WHERE toNumero >= 0 AND toPvm <= '2024-12-31' AND toPvm >= "
             "'2024-01-01' AND toAvaustosite = 0 AND toPaatostosite = 0",
             "SELECT vi.viTyyppi, vi.viArvo FROM vi INNER JOIN \"to\" ON vi.vitoID = \"to\".toID WHERE "
             "\"to\".toPvm >= '2024-01-01' AND \"to\".toPvm <= '2024-12-31' AND \"to\".toNumero >= 0 AND "
             "\"to\".toAvaustosite = 0 AND \"to\".toPaatostosite = 0"});
        printFigures(
            "journal, ordinary vouchers of the whole period", [&] { return journal(start, end); },
            journalFloor, figuresFloor);

        // Joins every entry to its account and voucher with no date filter.
        const Floor ledgerFloor = bestRawScan(
            path,
            "SELECT tlID, tlNumero, tlNimi, tlAlkusaldo, tlLoppusaldo, tlPrint, viID, viTyyppi, viArvo, "
            "viSelite, viAvausvienti, viPaatosvienti, toNumero, toPvm, toAvaustosite FROM tl INNER JOIN vi "
            "ON "
            "tl.tlID = vi.vitlID INNER JOIN \"to\" ON vi.vitoID = \"to\".toID");
        // What the balances read: the opening entries, then the period's entries by account.
        const Floor balancesFloor = floorOf(
            path, {"SELECT vi.vitlID, vi.viTyyppi, vi.viArvo FROM vi INNER JOIN \"to\" ON vi.vitoID = "
                   "\"to\".toID WHERE \"to\".toNumero >= 0 AND vi.viAvausvienti = 1",
                   "SELECT vi.vitlID, vi.viTyyppi, vi.viArvo FROM vi INNER JOIN \"to\" ON vi.vitoID = "
                   "\"to\".toID WHERE \"to\".toPvm >= '2024-01-01' AND \"to\".toPvm <= '2024-12-31' AND "
                   "\"to\".toNumero >= 0 AND vi.viAvausvienti = 0 AND vi.viPaatosvienti = 0"});
        printFigures(
            "general ledger, ordinary entries of the whole period", [&] { return ledger(start, end); },
            ledgerFloor, balancesFloor);
        // Settings are reset only when nothing above threw. On an exception the program exits with
        // 1 and skips the reset.
        ResetSettings();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
