// The report engine on a large journal: 100,000 entries in 20,000 vouchers, grouped by voucher
// with debit and credit sums per voucher and in total, selected and sorted as the program asks,
// laid out and written as a PDF. Prints rows/s and pages/s for each step and the whole run. Laying
// out places the bands and computes the sums; the texts of a page are made when an output asks
// for the page, which the PDF step does for every page. The same tables written to an SQLite book
// give the floor: the report's rows read with raw SQLite.
#include "bench_support.h"
#include "raw_floor.h"
#include "report_control.h"
#include "report_data_source.h"
#include "report_pdf.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kontava::report;

namespace {

// The count of detail rows, and the divisor of every rows/s figure printed at the end. With
// kEntriesPerVoucher it gives 100,000 / 5 = 20,000 vouchers.
constexpr int kEntries = 100'000;
// The last entry of each voucher is the credit; the first four are debits (see the debit test
// below).
constexpr int kEntriesPerVoucher = 5;
// Accounts get ids 1..60. An entry's account is id % 60 + 1, so every entry joins to an existing
// account.
constexpr int kAccounts = 60;

// The tables element joins to, vi and tl. The tl join is left. The group on to.toNumero prints one
// header per voucher. The sums use the when conditions to split viArvo into the D column and the K
// column, per group and in the grand total.
const char* kTemplate = R"(<report title="Päiväkirja">
  <margins left="15" right="15" top="12" bottom="12"/>
  <tables>
    <table name="to"/>
    <table name="vi" on="to.toID = vi.vitoID"/>
    <table name="tl" join="left" on="vi.vitlID = tl.tlID"/>
  </tables>
  <title height="16">
    <formula x="0" y="0" name="Seurannimi" size="12" bold="true"/>
    <formula x="0" y="7" name="Otsake" size="14" bold="true"/>
  </title>
  <pageHeader height="8">
    <text x="0" y="1" width="20" bold="true">Tosite</text>
    <text x="22" y="1" width="25" bold="true">Päivä</text>
    <text x="50" y="1" width="60" bold="true">Tili</text>
    <text x="115" y="1" width="30" bold="true" align="right">Debet</text>
    <text x="150" y="1" width="30" bold="true" align="right">Kredit</text>
    <line x1="0" y1="7" x2="180" y2="7"/>
  </pageHeader>
  <group field="to.toNumero">
    <header height="6">
      <field x="0" y="0" width="20" name="to.toNumero"/>
      <field x="22" y="0" width="25" name="to.toPvm"/>
      <field x="50" y="0" width="100" name="to.toSelite"/>
    </header>
    <footer height="6">
      <text x="50" y="0" width="60">Tosite yhteensä</text>
      <sum x="115" y="0" width="30" field="vi.viArvo" when="{vi.viTyyppi} = 'D'" align="right"/>
      <sum x="150" y="0" width="30" field="vi.viArvo" when="{vi.viTyyppi} = 'K'" align="right"/>
    </footer>
  </group>
  <detail height="4.5">
    <field x="50" y="0" width="15" name="tl.tlNumero"/>
    <field x="66" y="0" width="48" name="tl.tlNimi"/>
    <field x="115" y="0" width="30" name="vi.viArvo" when="{vi.viTyyppi} = 'D'" align="right"/>
    <field x="150" y="0" width="30" name="vi.viArvo" when="{vi.viTyyppi} = 'K'" align="right"/>
  </detail>
  <grandTotal height="8">
    <text x="0" y="2" width="30" bold="true">Yhteensä</text>
    <sum x="115" y="2" width="30" field="vi.viArvo" when="{vi.viTyyppi} = 'D'" align="right"/>
    <sum x="150" y="2" width="30" field="vi.viArvo" when="{vi.viTyyppi} = 'K'" align="right"/>
  </grandTotal>
  <pageFooter height="8">
    <text x="140" y="2" width="15" align="right">Sivu</text>
    <special x="156" y="2" width="24" kind="pageNofM"/>
  </pageFooter>
</report>
)";

using bench::cpuSeconds;

// Each timed step runs this many times, and only the smallest time of each step is kept.
constexpr int kRuns = 3;

// Builds the three tables in memory. Each row's values are positional and must follow the column
// list given to its addTable call.
std::shared_ptr<MemoryDataSource> largeBook() {
    auto book = std::make_shared<MemoryDataSource>();
    std::vector<ReportRow> accounts;
    for (int a = 0; a < kAccounts; ++a) {
        // Account a gets id a + 1 and number 1000 + a * 10. For example, a = 2 gives id 3, number
        // 1020, and name text with 1020.
        accounts.push_back({ReportValue::integer(a + 1), ReportValue::integer(1000 + a * 10),
                            ReportValue::text(QStringLiteral("Tili numero %1").arg(1000 + a * 10))});
    }
    book->addTable(QStringLiteral("tl"), {"tlID", "tlNumero", "tlNimi"}, std::move(accounts));
    // 100,000 / 5 = 20,000 vouchers, numbered 1..20000.
    const int vouchers = kEntries / kEntriesPerVoucher;
    std::vector<ReportRow> to;
    std::vector<ReportRow> vi;
    // Reserving the final sizes up front keeps the vectors from reallocating while 120,000 rows
    // are appended.
    to.reserve(vouchers);
    vi.reserve(kEntries);
    // Stored newest first, so the sort has work to do.
    for (int v = vouchers; v >= 1; --v) {
        // A voucher's id and number are both v. Its date is 2024-01-01 plus v % 366 days, for
        // example v = 400 gives 34 days, 2024-02-04. Since 2024 has 366 days, every date falls
        // inside 2024. Both flags are false, so every voucher passes the selection formula set in
        // main.
        to.push_back({ReportValue::integer(v), ReportValue::integer(v),
                      ReportValue::date(QDate(2024, 1, 1).addDays(v % 366)),
                      ReportValue::text(QStringLiteral("Tosite %1").arg(v)), ReportValue::boolean(false),
                      ReportValue::boolean(false)});
        // A voucher's entries are appended as one run of five consecutive rows. The balancing loop
        // below relies on that layout.
        for (int e = 0; e < kEntriesPerVoucher; ++e) {
            // Entry ids are v * 5 + e, unique because e < 5. Voucher 1 holds ids 5..9 and voucher
            // 20000 holds 100000..100004.
            const int id = v * kEntriesPerVoucher + e;
            const bool debit = e < kEntriesPerVoucher - 1;
            // A debit amount is (id % 997 + 1) * 1250, for example id 5 gives 6 * 1250 = 7500. The
            // credit is written as 0 here and filled in below.
            const qint64 amount = debit ? (id % 997 + 1) * 1250 : 0;
            vi.push_back({ReportValue::integer(id), ReportValue::integer(v),
                          ReportValue::integer(id % kAccounts + 1),
                          ReportValue::text(debit ? QStringLiteral("D") : QStringLiteral("K")),
                          ReportValue::money(amount)});
        }
    }
    // The credit row carries the voucher's debit total, so every voucher balances.
    for (std::size_t i = 0; i < vi.size(); i += kEntriesPerVoucher) {
        // The loop steps i by 5 because each voucher's entries lie together. It sums the four
        // debits in column 4 (viArvo) into the fifth row. For voucher 1 that is (6 + 7 + 8 + 9) *
        // 1250 = 37500.
        qint64 total = 0;
        for (int e = 0; e < kEntriesPerVoucher - 1; ++e) {
            total += vi[i + static_cast<std::size_t>(e)][4].asMoney();
        }
        vi[i + kEntriesPerVoucher - 1][4] = ReportValue::money(total);
    }
    // The column names must follow the order of the values pushed into each to row above.
    book->addTable(QStringLiteral("to"),
                   {"toID", "toNumero", "toPvm", "toSelite", "toAvaustosite", "toPaatostosite"},
                   std::move(to));
    book->addTable(QStringLiteral("vi"), {"viID", "vitoID", "vitlID", "viTyyppi", "viArvo"}, std::move(vi));
    return book;
}

// The book's tables in an SQLite file, each column as SQLite stores the program's values.
void writeRawBook(MemoryDataSource& book, const QString& path) {
    sqlite3* db = nullptr;
    // sqlite3_open creates the file if it is missing. The handle is closed even on failure,
    // because SQLite can allocate one when the open fails.
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot create the raw book");
    }
    // All three tables are written inside one transaction, so the roughly 120,000 inserts are
    // committed once rather than once per row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // Each table is read back through the data source's own fetch and then copied into SQLite.
    for (const QString& table : {QStringLiteral("tl"), QStringLiteral("to"), QStringLiteral("vi")}) {
        const QStringList fields = *book.fieldNames(QString(), table);
        // The query asks for every column of the table, in fieldNames order. The fetched rows
        // therefore line up with the CREATE TABLE columns and the insert placeholders.
        ReportQuery query;
        query.table = table;
        for (const QString& f : fields) {
            query.columns.push_back(FieldRef{table, f});
        }
        // The columns get no declared types. SQLite then stores each bound value as it is bound,
        // with no conversion.
        const QString create = QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, fields.join(u','));
        sqlite3_exec(db, create.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (table == QLatin1String("vi")) {
            // The index on vi.vitoID serves the floor query's join on to.toID = vi.vitoID.
            sqlite3_exec(db, "CREATE INDEX vitoID ON vi (vitoID)", nullptr, nullptr, nullptr);
        }
        // One ? per column, so vi gets five placeholders and tl gets three.
        const QString insert = QStringLiteral("INSERT INTO \"%1\" VALUES (%2)")
                                   .arg(table, QStringList(fields.size(), QStringLiteral("?")).join(u','));
        sqlite3_stmt* stmt = nullptr;
        // One prepared insert per table is bound, stepped and reset for every row.
        sqlite3_prepare_v2(db, insert.toUtf8().constData(), -1, &stmt, nullptr);
        for (const ReportRow& row : book.fetch(QString(), query)) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int at = static_cast<int>(i) + 1;
                const ReportValue& v = row[i];
                switch (v.kind()) {
                case ReportValue::Kind::Text:
                    // SQLITE_TRANSIENT makes SQLite copy the text, because the UTF-8 buffer is a
                    // temporary that ends with this statement.
                    sqlite3_bind_text(stmt, at, v.asText().toUtf8().constData(), -1, SQLITE_TRANSIENT);
                    break;
                case ReportValue::Kind::Date:
                    // Dates are stored as ISO text, for example 2024-02-04.
                    sqlite3_bind_text(stmt, at, v.asDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                      SQLITE_TRANSIENT);
                    break;
                case ReportValue::Kind::Money:
                    // Money is stored as a real after dividing by 10000, so 7500 becomes 0.75.
                    sqlite3_bind_double(stmt, at, static_cast<double>(v.asMoney()) / 10000.0);
                    break;
                default:
                    // Every kind not named above, here the integer and boolean columns, is bound
                    // through asInteger.
                    sqlite3_bind_int64(stmt, at, v.asInteger());
                    break;
                }
            }
            sqlite3_step(stmt);
            // Reset lets the same statement run again. The next row's binds then overwrite this
            // row's values.
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    // The control reads its template from a file, so the text is written to the temporary
    // directory first.
    const QString templatePath = dir.filePath(QStringLiteral("paikirja.rpt"));
    {
        QFile f(templatePath);
        if (!f.open(QIODevice::WriteOnly) || f.write(kTemplate) < 0) {
            std::fprintf(stderr, "cannot write the template\n");
            return 1;
        }
    }

    QElapsedTimer timer;
    timer.start();
    // Building the book is timed on its own and reported apart. It is not part of any step's
    // figure or the total.
    auto book = largeBook();
    const double generate = timer.nsecsElapsed() / 1e9;
    const QString rawBook = dir.filePath(QStringLiteral("raaka.db"));
    bench::Floor floor;
    try {
        writeRawBook(*book, rawBook);
        // A single scan, not the best of several. The query joins to with vi and left-joins tl,
        // the same tables as the template. It reads the 100,000 entry rows, and the ratio printed
        // at the end is taken from its time.
        floor = bench::rawScan(
            rawBook, "SELECT \"to\".toID, toNumero, toPvm, toSelite, toAvaustosite, toPaatostosite, "
                     "viID, viTyyppi, viArvo, tlNumero, tlNimi FROM \"to\" INNER JOIN vi ON "
                     "\"to\".toID = vi.vitoID LEFT JOIN tl ON vi.vitlID = tl.tlID");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    ReportControl control;
    control.setDataSource(book);
    // Every data-file slot of the control gets the same name.
    for (int i = 0; i < ReportControl::DataFileCount; ++i) {
        control.setDataFile(i, QStringLiteral("suuri.mdb"));
    }
    control.setTemplateFile(templatePath);
    // Formulas 0 and 1 set Seurannimi and Otsake, the names the template's title formula elements
    // show.
    control.setFormula(0, QStringLiteral("Seurannimi= 'Suuri Yhdistys ry'"));
    control.setFormula(1, QStringLiteral("Otsake= 'Päiväkirja -- 1.1.2024 - 31.12.2024'"));
    // Every generated voucher is dated in 2024, numbered from 1 and has both flags false. The
    // selection is therefore evaluated on every row but drops none.
    control.setSelectionFormula(
        QStringLiteral("({to.toPvm} <= Date(2024,12,31) AND {to.toPvm} >= Date(2024,1,1)) AND "
                       "{to.toNumero} >= 0 AND {to.toAvaustosite} = False AND "
                       "{to.toPaatostosite} = False"));
    // Vouchers were stored newest first, so sorting by ascending viID reverses the whole input.
    // Ascending ids also keep each voucher's five entries together for the group on toNumero.
    control.setSortField(0, QStringLiteral("+{vi.viID}"));
    control.setSectionFont(0, QStringLiteral("ALL;Times New Roman;9;X;X;X;X"));

    // Each step's best of the runs, wall clock and processor time apart.
    double layout = 1e9, layoutCpu = 1e9, make = 1e9, makeCpu = 1e9, write = 1e9, writeCpu = 1e9;
    // Pages and texts are overwritten on each run. The printed counts come from the last run.
    double pages = 0;
    double textCount = 0;
    const QString pdf = dir.filePath(QStringLiteral("paikirja.pdf"));
    for (int run = 0; run < kRuns; ++run) {
        timer.restart();
        double cpu = cpuSeconds();
        // A fresh model on each run, so no run reuses the pages of the one before.
        PageModel model;
        try {
            model = control.layout();
        } catch (const ReportException& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        // Each step keeps its own minimum. The printed figures can come from different runs.
        layout = std::min(layout, timer.nsecsElapsed() / 1e9);
        layoutCpu = std::min(layoutCpu, cpuSeconds() - cpu);

        // The texts of every page, as an output that goes through the pages makes them.
        timer.restart();
        cpu = cpuSeconds();
        // One scratch Page is passed to every view call in the loop.
        Page scratch;
        std::size_t texts = 0;
        for (std::size_t p = 0; p < model.pages.size(); ++p) {
            // Summing the text counts makes each page's texts actually be produced and counted.
            texts += model.pages.view(p, scratch).texts.size();
        }
        make = std::min(make, timer.nsecsElapsed() / 1e9);
        makeCpu = std::min(makeCpu, cpuSeconds() - cpu);
        textCount = static_cast<double>(texts);

        timer.restart();
        cpu = cpuSeconds();
        // writePdf returns a reason only when it fails. An empty result means the PDF was written.
        if (const auto reason = writePdf(model, pdf)) {
            std::fprintf(stderr, "%s\n", qPrintable(*reason));
            return 1;
        }
        write = std::min(write, timer.nsecsElapsed() / 1e9);
        writeCpu = std::min(writeCpu, cpuSeconds() - cpu);
        pages = static_cast<double>(model.pages.size());
    }

    // The total leaves out the make step, because writing the PDF makes every page's texts again
    // itself.
    const double total = layout + write;
    std::printf("report engine, %d detail rows in %d groups (book generated in %.2f s), best of %d runs\n",
                kEntries, kEntries / kEntriesPerVoucher, generate, kRuns);
    // Rows/s divides kEntries by the step's time. For example, 100,000 rows in 0.5 s prints
    // 200000.
    std::printf("  read, select, sort, lay out : %7.3f s  %10.0f rows/s  %8.0f pages/s  (cpu %.3f s)\n",
                layout, kEntries / layout, pages / layout, layoutCpu);
    std::printf(
        "  make every page's texts     : %7.3f s  %10.0f rows/s  %8.0f pages/s  (cpu %.3f s, %.0f texts)\n",
        make, kEntries / make, pages / make, makeCpu, textCount);
    std::printf(
        "  write PDF (pages made again): %7.3f s  %10.0f rows/s  %8.0f pages/s  (cpu %.3f s, %.0f pages/s)\n",
        write, kEntries / write, pages / write, writeCpu, pages / writeCpu);
    std::printf("  total                       : %7.3f s  %10.0f rows/s  %8.0f pages/s  (cpu %.3f s)\n",
                total, kEntries / total, pages / total, layoutCpu + writeCpu);
    std::printf(
        "  raw SQLite, the same rows   : %7.3f s  %10.0f rows/s  (cpu %.3f s)  lay out %.1fx the rows\n",
        floor.wall, static_cast<double>(floor.rows) / floor.wall, floor.cpu, layout / floor.wall);
    // The size of the PDF written by the last run, in units of 10^6 bytes.
    std::printf("  %.0f pages, PDF %.1f MB\n", pages, QFileInfo(pdf).size() / 1e6);
    return 0;
}
