// The voucher window on a book of 100,000 entries in 10,000 vouchers (200 accounts): opening the
// window (offscreen) and stepping through 1,000 vouchers with "Seur.". Each figure is printed next
// to the raw SQLite queries of the same step, the floor it is measured against, and the load's
// entry count is compared with the two counting queries per voucher it replaced. Then the window
// opens on a book of 100,000 vouchers and 250,000 entries, first and second time, next to the raw
// SQLite statements of its parts (row count, voucher list, the voucher check of the first
// activation), with the list as one item per voucher and the row count over every voucher as before.
#include "book_builder.h"
#include "db/database.h"
#include "platform/prompts/prompts.h"
#include "platform/widgets/window_registry.h"
#include "shell/dbc.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "vouchers/templates/cTositeTarkistus.h"
#include "vouchers/ui/frmNewTositteet.h"
#include "vouchers/voucher_queries.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <sqlite3.h>
#include <vector>

using namespace kontava;

namespace {

// The window asks at its first activation whether to check the vouchers; the bench answers No to
// every question, so only the opening is measured.
class AnswerNo final : public Prompts {
public:
    // Messages are printed rather than dropped, so any the window raises stay visible in the bench
    // output.
    void message(MessageIcon, const QString& text) override {
        std::printf("(message: %s)\n", qPrintable(text));
    }
    Answer question(const QString&, MessageIcon) override { return Answer::No; }
    // Input, file and printer prompts all return no value.
    std::optional<QString> input(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<PrinterChoice> choosePrinter(const PrinterChoice&) override { return std::nullopt; }

protected:
    std::optional<QString> saveFileDialog(const FileDialogOptions&) override { return std::nullopt; }
};

// 10,000 vouchers × 2 sides × 5 entries gives the 100,000 entries of the book; kSteps stays well
// below kVouchers, so every step from number 0 still finds a later voucher.
constexpr int kVouchers = 10'000;
constexpr int kEntriesPerSide = 5;
constexpr int kAccounts = 200;
constexpr int kSteps = 1'000;

// Any failing statement ends the whole bench with exit code 1 after printing the error and the
// SQL, so a broken fill never yields figures.
void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "SQL failed: %s\n%s\n", error, sql);
        std::exit(1);
    }
}

// The vouchers and entries in a few statements, straight into SQLite.
void fillBook(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    exec(db, "BEGIN");
    // The recursive CTE counts i from 1 to kAccounts; the accounts get numbers 1010, 1020, up to
    // 3000.
    exec(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO tl (tlNumero, tlNimi) SELECT 1000 + i * 10, 'Tili ' || i FROM n")
                 .arg(kAccounts)
                 .toUtf8()
                 .constData());
    // Dates cycle through 2012: i % 365 days after 1 January, so voucher 364 falls on 30 December
    // (2012 has 366 days) and voucher 365 back on 1 January, all inside the period main sets.
    exec(db,
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO \"to\" (toNumero, toPvm, toSelite) "
                        "SELECT i, date('2012-01-01', '+' || (i % 365) || ' days'), 'Tosite ' || i FROM n")
             .arg(kVouchers)
             .toUtf8()
             .constData());
    // The cross join of every voucher, j = 1..5 and the two sides gives 10 entries per voucher;
    // amounts are 10.5 × j on both sides so each voucher balances, and the account id spreads over
    // 1..200, e.g. toID 1 and j 1 give 1 + 8 % 200 = 9.
    exec(db, QStringLiteral("WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < %1) "
                            "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) "
                            "SELECT t.toID, 1 + (t.toID * 7 + k.j) % %2, s.side, 10.5 * k.j, t.toSelite "
                            "FROM \"to\" t, k, (SELECT 'D' AS side UNION ALL SELECT 'K') s")
                 .arg(kEntriesPerSide)
                 .arg(kAccounts)
                 .toUtf8()
                 .constData());
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The same steps in raw SQLite: the next voucher, its row, and its two sides.
double rawStepMs(const QString& path, int steps) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* next = nullptr;
    sqlite3_stmt* row = nullptr;
    sqlite3_stmt* side = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT toID, toNumero FROM \"to\" WHERE toNumero > ? AND toAvaustosite = 0 AND "
                       "toPaatostosite = 0 ORDER BY toNumero ASC LIMIT 1",
                       -1, &next, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM \"to\" WHERE toID = ?", -1, &row, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM vi WHERE vitoID = ? AND viTyyppi = ?", -1, &side, nullptr);
    QElapsedTimer timer;
    timer.start();
    // Starts at 0; each step binds the number reached by the previous one.
    int number = 0;
    for (int i = 0; i < steps; ++i) {
        sqlite3_bind_int(next, 1, number);
        sqlite3_step(next);
        const int id = sqlite3_column_int(next, 0);
        number = sqlite3_column_int(next, 1);
        sqlite3_reset(next);
        sqlite3_bind_int(row, 1, id);
        // Every row is stepped through and dropped, so fetching counts but no copying into objects
        // does.
        while (sqlite3_step(row) == SQLITE_ROW) {
        }
        sqlite3_reset(row);
        for (const char* s : {"D", "K"}) {
            sqlite3_bind_int(side, 1, id);
            sqlite3_bind_text(side, 2, s, -1, SQLITE_STATIC);
            while (sqlite3_step(side) == SQLITE_ROW) {
            }
            sqlite3_reset(side);
        }
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6 / steps;
    sqlite3_finalize(next);
    sqlite3_finalize(row);
    sqlite3_finalize(side);
    sqlite3_close(db);
    return ms;
}

// The entry count of the load as it was: two counting queries per voucher.
double perVoucherCountMs() {
    QElapsedTimer timer;
    timer.start();
    db::Database db = SharedDBC().AvaaDB();
    db::Recordset vouchers =
        db.OpenRecordset(QStringLiteral("SELECT toID FROM to"), db::RecordsetType::Snapshot);
    // Only the time is returned; largest keeps each count read, across 20,000 counting queries on
    // the 10,000-voucher book.
    int largest = 0;
    for (; !vouchers.Eof(); vouchers.MoveNext()) {
        // The id is written into the SQL text, so each query is a different statement string
        // rather than a bound parameter.
        const QString id = vouchers.Field(0).toString();
        for (const char* side : {"D", "K"}) {
            db::Recordset count = db.OpenRecordset(
                QStringLiteral("SELECT COUNT(viID) FROM vi WHERE viTyyppi = '%1' AND vitoID = %2")
                    .arg(QLatin1String(side), id),
                db::RecordsetType::Snapshot);
            largest = std::max(largest, int(count.Field(0).toLong()));
        }
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// Each voucher here has 2 or 3 entries: 100,000 × 2 plus one more on each of the 50,000 even ids
// gives the 250,000 printed in largeBook.
constexpr int kLargeVouchers = 100'000;

// 100,000 vouchers with a debit and a credit entry each, and a third entry on every second one.
void fillLargeBook(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    exec(db, "BEGIN");
    exec(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO tl (tlNumero, tlNimi) SELECT 1000 + i * 10, 'Tili ' || i FROM n")
                 .arg(kAccounts)
                 .toUtf8()
                 .constData());
    exec(db, QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                 "INSERT INTO \"to\" (toNumero, toPvm, toSelite) "
                 "SELECT i, date('2012-01-01', '+' || (i % 365) || ' days'), 'Jäsenmaksu ' || i FROM n")
                 .arg(kLargeVouchers)
                 .toUtf8()
                 .constData());
    // Every voucher gets one debit and one credit of 25.5 on account 1 + toID % 200.
    exec(db, QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) "
                            "SELECT t.toID, 1 + t.toID % %1, s.side, 25.5, t.toSelite "
                            "FROM \"to\" t, (SELECT 'D' AS side UNION ALL SELECT 'K') s")
                 .arg(kAccounts)
                 .toUtf8()
                 .constData());
    // The extra entry is a debit of 1.5, so an even voucher has 27 on the debit side against 25.5
    // on credit.
    exec(db,
         QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) "
                        "SELECT toID, 1 + (toID * 3) % %1, 'D', 1.5, toSelite FROM \"to\" WHERE toID % 2 = 0")
             .arg(kAccounts)
             .toUtf8()
             .constData());
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The floor of the list: the same rows read in raw SQLite, each line's text made.
double rawListMs(const QString& path) {
    // The timer starts after prepare, so only stepping and building each line counts, e.g. number
    // 42 with text 'Jäsenmaksu 42' becomes "42 Jäsenmaksu 42".
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT toID, toNumero, toSelite FROM \"to\" WHERE toAvaustosite = 0 AND "
                       "toPaatostosite = 0 AND toNumero >= 0 ORDER BY toNumero",
                       -1, &list, nullptr);
    QElapsedTimer timer;
    timer.start();
    std::vector<std::pair<int, QString>> lines;
    while (sqlite3_step(list) == SQLITE_ROW) {
        lines.emplace_back(
            sqlite3_column_int(list, 0),
            QString::number(sqlite3_column_int(list, 1)) + QLatin1Char(' ') +
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 2))));
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_finalize(list);
    sqlite3_close(db);
    return ms;
}

// The statements of the window's row count and of the voucher check at its first activation, in
// raw SQLite: the floor of those two parts of the opening.
const char* const kRawRowsSql =
    "SELECT MAX(n) FROM (SELECT COUNT(vi.viID) AS n FROM vi INNER JOIN \"to\" ON vi.vitoID = \"to\".toID "
    "WHERE (vi.viTyyppi = 'D' OR vi.viTyyppi = 'K') AND vi.vitoID IN (SELECT vitoID FROM vi GROUP BY vitoID "
    "HAVING COUNT(*) > 6) GROUP BY vi.vitoID, vi.viTyyppi)";
// The two deletes run as one write between BEGIN IMMEDIATE and COMMIT; a unary + before a column
// keeps SQLite from using an index on it, and the date bounds are the 2012 period that main sets.
const char* const kRawCheckSql[] = {
    "BEGIN IMMEDIATE",
    "DELETE FROM vi WHERE vitoID IS NULL OR vitoID IN (SELECT vitoID FROM vi WHERE vitoID NOT IN "
    "(SELECT toID FROM \"to\"))",
    "DELETE FROM viE WHERE viEtoID IS NULL OR viEtoID IN (SELECT viEtoID FROM viE WHERE viEtoID NOT IN "
    "(SELECT toEID FROM toE))",
    "COMMIT",
    "SELECT t.toID, t.toNumero, t.toPvm, t.toSelite, t.toAvaustosite, t.toPaatostosite FROM \"to\" AS t "
    "WHERE +t.toNumero >= 0 AND +t.toAutomaatti = 0 AND (t.toPvm IS NULL OR t.toPvm < '2012-01-01' OR "
    "t.toPvm >= '2013-01-01') ORDER BY +t.toID",
    // The balance: every entry's voucher, side and amount, then the vouchers to tell.
    "SELECT vi.vitoID, vi.viTyyppi, vi.viArvo FROM vi",
    "SELECT t.toID, t.toNumero, t.toPvm, t.toSelite, t.toAvaustosite, t.toPaatostosite FROM \"to\" AS t "
    "WHERE t.toNumero >= 0 AND +t.toAutomaatti = 0 ORDER BY t.toID",
    "SELECT t.toID, t.toNumero, t.toPvm, t.toSelite, t.toAvaustosite, t.toPaatostosite FROM vi INNER JOIN "
    "\"to\" AS t ON vi.vitoID = t.toID WHERE t.toNumero >= 0 AND (vi.vitlID IS NULL OR vi.vitlID IN "
    "(SELECT vitlID FROM vi GROUP BY vitlID HAVING NOT EXISTS (SELECT * FROM tl WHERE vitlID = tl.tlID))) "
    "ORDER BY vi.viID",
};

// Every row of each statement stepped through in raw SQLite.
template <class Statements> double rawStatementsMs(const QString& path, const Statements& statements) {
    // Accepts any range of C strings, the kRawCheckSql array or an initializer_list; each call
    // opens its own connection and starts the timer after that, so preparing and stepping every
    // statement is what counts. A failing prepare ends the bench; a step ending in an error just
    // moves on to the next statement.
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QElapsedTimer timer;
    timer.start();
    for (const char* sql : statements) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "SQL failed: %s\n%s\n", sqlite3_errmsg(db), sql);
            std::exit(1);
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
        }
        sqlite3_finalize(statement);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return ms;
}

// The row count as it was: every voucher's sides counted.
double everySideCountMs() {
    // The same grouping as kRawRowsSql without its more-than-6 filter, so all 100,000 vouchers of
    // the large book form 200,000 side groups; the recordset is closed without its field being
    // read.
    QElapsedTimer timer;
    timer.start();
    db::Database db = SharedDBC().AvaaDB();
    db::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT MAX(n) AS suurin FROM (SELECT COUNT(vi.viID) AS n FROM vi INNER JOIN to ON "
                       "vi.vitoID = to.toID WHERE vi.viTyyppi = 'D' OR vi.viTyyppi = 'K' "
                       "GROUP BY vi.vitoID, vi.viTyyppi)"),
        db::RecordsetType::Snapshot);
    rs.Close();
    return double(timer.nsecsElapsed()) / 1e6;
}

// UpdateDatabase runs in its own scope, so db is gone before SuljeDB and before fillLargeBook
// writes through a separate raw connection.
void largeBook(const QString& path) {
    const char* source = std::getenv("KONTAVA_SOURCE_DIR");
    const std::filesystem::path schema =
        std::filesystem::path(source ? source : KONTAVA_SOURCE_DIR) / "data" / "schema.sql";
    data::buildBookFile(path.toStdString(), {schema});
    Settings().DatabasePath = path;
    {
        db::Database db = SharedDBC().AvaaDB();
        UpdateDatabase(db);
    }
    SharedDBC().SuljeDB();
    QElapsedTimer timer;
    timer.start();
    fillLargeBook(path);
    // timer.elapsed() counts whole milliseconds, which is enough for a fill of this size.
    std::printf("\nlarge book: %d vouchers, %d entries, generated in %.0f ms\n", kLargeVouchers,
                kLargeVouchers * 5 / 2, double(timer.elapsed()));
    MaxLkmViennitPerTosite(); // the connection opened and the file in the cache

    timer.restart();
    const QList<VoucherListLine> lines = VoucherListLines(false, false);
    const double linesMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    {
        // Each item takes items as its parent, so the widget frees them; the time is read after
        // the block, so building, showing and destroying every item all count.
        QListWidget items;
        for (const VoucherListLine& line : lines) {
            auto* item = new QListWidgetItem(line.text, &items);
            item->setData(Qt::UserRole, line.id);
        }
        items.show();
        // processEvents lets the show and its first layout happen inside the timed span.
        QApplication::processEvents();
    }
    const double itemsMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("voucher list of %lld lines read through the layer: %.1f ms; raw SQLite floor: %.1f ms; "
                "one list item per voucher on top (as before): %.1f ms\n",
                static_cast<long long>(lines.size()), linesMs, rawListMs(path), itemsMs);
    timer.restart();
    // The 6 passed here is the same number as in the HAVING COUNT(*) > 6 of kRawRowsSql; on this
    // book every voucher has 2 or 3 entries, so that raw query forms no group and MAX returns a
    // single NULL row.
    const int rows = MaxLkmViennitPerTosite(6);
    const double rowsMs = double(timer.nsecsElapsed()) / 1e6;
    // rawStatementsMs takes a range, so the single statement is wrapped in an initializer_list.
    const double rawRowsMs = rawStatementsMs(path, std::initializer_list<const char*>{kRawRowsSql});
    std::printf("rows of the window (%d): %.1f ms; raw SQLite floor: %.1f ms; every voucher's sides counted "
                "(as before): %.1f ms\n",
                rows, rowsMs, rawRowsMs, everySideCountMs());
    timer.restart();
    const qsizetype findings = CountVoucherFindings();
    const double checkMs = double(timer.nsecsElapsed()) / 1e6;
    const double rawCheck = rawStatementsMs(path, kRawCheckSql);
    std::printf("voucher check at the first activation (%lld findings): %.1f ms; raw SQLite floor: %.1f ms\n",
                static_cast<long long>(findings), checkMs, rawCheck);
    // The opening's floor sums the three parts; rawListMs runs a second time here, so its value
    // can differ from the one printed above.
    const double rawOpenMs = rawRowsMs + rawListMs(path) + rawCheck;
    // Each pass opens the window anew; closeAll at the end of a pass means the second opening
    // starts with no window open.
    for (const char* when : {"first", "second"}) {
        timer.restart();
        frmNewTositteet::Open(frmNewTositteet::Mode::Ordinary);
        QApplication::processEvents();
        const double openMs = double(timer.nsecsElapsed()) / 1e6;
        std::printf(
            "open the window on the large book (%s time): %.1f ms (aim < 500 ms); raw SQLite floor of "
            "its statements: %.1f ms\n",
            when, openMs, rawOpenMs);
        WindowRegistry::closeAll();
    }
    SharedDBC().SuljeDB();
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    // Both variables are set before QApplication is built, which is when Qt reads QT_QPA_PLATFORM,
    // so the window runs with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KONTAVA_INI_DIR", dir.path().toUtf8());
    QApplication app(argc, argv);
    // answers lives until main returns, so the pointer given to setPrompts stays valid for every
    // window call.
    AnswerNo answers;
    setPrompts(&answers);

    const QString path = dir.filePath(QStringLiteral("suuri.mdb"));
    const char* source = std::getenv("KONTAVA_SOURCE_DIR");
    const std::filesystem::path schema =
        std::filesystem::path(source ? source : KONTAVA_SOURCE_DIR) / "data" / "schema.sql";
    data::buildBookFile(path.toStdString(), {schema});
    Settings().AppTitle = QStringLiteral("Kontava");
    Settings().IniFileName = QStringLiteral("ovkontava.ini");
    Settings().DatabasePath = path;
    Settings().PeriodStart = QDate(2012, 1, 1);
    Settings().PeriodEnd = QDate(2012, 12, 31);
    {
        // The schema is upgraded through the layer in its own scope, then SuljeDB is called before
        // fillBook writes through its own SQLite connection.
        db::Database db = SharedDBC().AvaaDB();
        UpdateDatabase(db);
    }
    SharedDBC().SuljeDB();
    QElapsedTimer timer;
    timer.start();
    fillBook(path);
    std::printf("book: %d vouchers, %d entries, %d accounts, generated in %.0f ms\n", kVouchers,
                kVouchers * kEntriesPerSide * 2, kAccounts, double(timer.elapsed()));

    // Warm the file cache and the connection, as a user's second opening would find them.
    MaxLkmViennitPerTosite();

    timer.restart();
    // The second call of the same query, after the warming one above, is the timed one.
    const int largest = MaxLkmViennitPerTosite();
    const double groupedMs = double(timer.nsecsElapsed()) / 1e6;
    // The old per-voucher counting runs on the same 10,000-voucher book for comparison.
    const double oldMs = perVoucherCountMs();
    std::printf(
        "entries per voucher (largest %d): one grouped query %.1f ms; two queries per voucher %.1f ms\n",
        largest, groupedMs, oldMs);

    timer.restart();
    // Open returns the window by reference; processEvents lets its pending events run inside the
    // timed span.
    frmNewTositteet& window = frmNewTositteet::Open(frmNewTositteet::Mode::Ordinary);
    QApplication::processEvents();
    const double openMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("open the window (load, list of %d vouchers, account choices): %.1f ms (aim < 500 ms)\n",
                kVouchers, openMs);

    // The buttons are found by object name; cEnsimmäinen is clicked once, untimed, so the timed
    // steps begin from the first voucher.
    auto* first = window.findChild<QPushButton*>(QStringLiteral("cEnsimmäinen"));
    auto* next = window.findChild<QPushButton*>(QStringLiteral("cSeuraava"));
    first->click();
    std::vector<double> steps;
    steps.reserve(kSteps);
    for (int i = 0; i < kSteps; ++i) {
        timer.restart();
        // Only the click's synchronous work is timed; queued events wait for the processEvents
        // call after the loop.
        next->click();
        steps.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    QApplication::processEvents();
    // Sorting puts the median at index 500, the 99th percentile at 990 and the maximum at back()
    // for 1,000 steps; the mean does not depend on the order.
    std::sort(steps.begin(), steps.end());
    double total = 0;
    for (double s : steps) {
        total += s;
    }
    // curTosite->Numero() shows which voucher the 1,000 steps ended on.
    std::printf("step to the next voucher, %d steps: mean %.2f ms, median %.2f ms, 99th %.2f ms, max %.2f ms "
                "(aim < 10 ms); "
                "shown %d\n",
                kSteps, total / kSteps, steps[kSteps / 2], steps[kSteps * 99 / 100], steps.back(),
                window.curTosite->Numero());
    // SuljeDB is called before the raw step run, which opens its own connection on the same file.
    SharedDBC().SuljeDB();
    std::printf("raw SQLite floor of one step (next, row, two sides): %.3f ms\n", rawStepMs(path, kSteps));

    // The window on the 10,000-voucher book is closed before the large book is built and opened;
    // ResetSettings runs last.
    WindowRegistry::closeAll();
    largeBook(dir.filePath(QStringLiteral("hyvin-suuri.mdb")));
    ResetSettings();
    return 0;
}
