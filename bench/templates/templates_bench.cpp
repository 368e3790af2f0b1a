// The voucher check and the voucher search on a book of 100,000 entries in 40,000 vouchers, with a
// few faults of each kind planted. The check is measured against the one-query-per-voucher way it
// replaced and against the raw SQLite queries of the same findings, the floor it is measured
// against; the search against its raw SQLite queries.
#include "bench_support.h"
#include "bookgen.h"
#include "db/database.h"
#include "shell/dbc.h"
#include "shell/field_values.h"
#include "shell/settings.h"
#include "vouchers/templates/cTositeTarkistus.h"
#include "vouchers/templates/voucher_search.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

using namespace kontava;

namespace {

// The size of the generated book and the number of timed runs whose best figure is kept.
constexpr int kVouchers = 40'000;
constexpr int kAccounts = 200;
constexpr int kRuns = 5;

// Nanoseconds to milliseconds; for example, 2 500 000 ns gives 2.5.
double ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Any SQL failure prints SQLite's message, or "failure" when there is none, and ends the process
// with status 1. The message is freed with sqlite3_free because SQLite allocated it.
void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s in: %s\n", message ? message : "failure", sql);
        sqlite3_free(message);
        std::exit(1);
    }
}

// The columns the program's schema upgrade adds, and faults: vouchers dated outside the period,
// one without a date, unbalanced ones, entries on missing accounts and entries of missing vouchers.
void plantFaults(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // One transaction writes all the planted faults together.
    exec(db, "BEGIN");
    // Vouchers 1, 4001, 8001 and so on get a date just before the 2024 period that main sets.
    exec(db, "UPDATE \"to\" SET toPvm = '2023-12-31' WHERE toID % 4000 = 1");
    // A single voucher loses its date; the first check query catches it through toPvm IS NULL.
    exec(db, "UPDATE \"to\" SET toPvm = NULL WHERE toID = 20000");
    // Adds 0.01 to some debit entries. That is 100 ten-thousandths, well past the check's
    // tolerance of 1.
    exec(db, "UPDATE vi SET viArvo = viArvo + 0.01 WHERE viID % 1000 = 6 AND viTyyppi = 'D'");
    exec(db, "UPDATE vi SET vitlID = 0 WHERE viID % 2500 = 3");
    // One entry of a voucher id the generator does not reach. According to main's output, the
    // first check run deletes it, so later runs do not see it.
    exec(db, "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) VALUES (999999, 1, 'D', 1)");
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The same findings in raw SQLite: the three queries of the check, every row read.
double rawCheck(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The check's three findings: vouchers outside the period or without a date, vouchers whose
    // debit and credit differ by more than one ten-thousandth, and entries whose account is not in
    // tl.
    const char* queries[] = {
        "SELECT toID, toNumero, toPvm, toSelite FROM \"to\" WHERE toNumero >= 0 AND toAutomaatti = 0 AND "
        "(toPvm IS NULL OR toPvm < '2024-01-01' OR toPvm >= '2025-01-01')",
        "SELECT t.toID, t.toNumero, t.toPvm, t.toSelite FROM \"to\" t INNER JOIN (SELECT vitoID, "
        "SUM(CASE WHEN viTyyppi = 'D' THEN CAST(round(viArvo * 10000) AS INTEGER) ELSE 0 END) AS d, "
        "SUM(CASE WHEN viTyyppi = 'K' THEN CAST(round(viArvo * 10000) AS INTEGER) ELSE 0 END) AS k "
        "FROM vi GROUP BY vitoID) s ON s.vitoID = t.toID WHERE t.toNumero >= 0 AND t.toAutomaatti = 0 "
        "AND abs(s.d - s.k) > 1",
        "SELECT t.toID, t.toNumero, t.toPvm, t.toSelite FROM vi INNER JOIN \"to\" t ON vi.vitoID = t.toID "
        "WHERE t.toNumero >= 0 AND NOT EXISTS (SELECT * FROM tl WHERE vi.vitlID = tl.tlID)",
    };
    const double result = bench::bestOf(kRuns, [&] {
        for (const char* sql : queries) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            // Columns 0 and 3 are read so that each row's values are really fetched.
            while (sqlite3_step(st) == SQLITE_ROW) {
                (void)sqlite3_column_int64(st, 0);
                (void)sqlite3_column_text(st, 3);
            }
            sqlite3_finalize(st);
        }
    });
    sqlite3_close(db);
    return result;
}

// The balance test as it was: one entry query per voucher, summed in the program.
qsizetype perVoucherBalance() {
    // Uses the shared connection that main opened once beforehand.
    db::Database db = SharedDBC().AvaaDB();
    db::Recordset vouchers =
        db.OpenRecordset(QStringLiteral("SELECT toID FROM to WHERE toNumero >= 0 AND toAutomaatti = False"),
                         db::RecordsetType::Snapshot);
    qsizetype findings = 0;
    for (; !vouchers.Eof(); vouchers.MoveNext()) {
        db::Recordset entries = db.OpenRecordset(
            QStringLiteral("SELECT * FROM vi WHERE vitoID = %1").arg(NzLong(vouchers.Field(0), 0)),
            db::RecordsetType::Snapshot);
        db::Currency debit;
        db::Currency credit;
        for (; !entries.Eof(); entries.MoveNext()) {
            const QString side = NzString(entries.Field(QStringLiteral("viTyyppi")), QString());
            const db::Currency amount = NzCurrency(entries.Field(QStringLiteral("viArvo")), db::Currency());
            // Sides other than D and K add to neither sum.
            if (side == QLatin1String("D")) {
                debit += amount;
            } else if (side == QLatin1String("K")) {
                credit += amount;
            }
        }
        // The ±1 tolerance matches the raw query's abs(d - k) > 1.
        const qint64 difference = (debit - credit).ticks();
        findings += (difference > 1 || difference < -1) ? 1 : 0;
    }
    return findings;
}

// Times one query with best of kRuns. text, when given, binds ?1 without a copy, so it must
// outlive the runs; both callers pass literals.
double rawQuery(const QString& path, const char* sql, const char* text) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const double result = bench::bestOf(kRuns, [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (text) {
            sqlite3_bind_text(st, 1, text, -1, SQLITE_STATIC);
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            (void)sqlite3_column_int64(st, 0);
            (void)sqlite3_column_text(st, 3);
        }
        sqlite3_finalize(st);
    });
    sqlite3_close(db);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("suuri.mdb"));
    // Any std::exception from generation, settings or the checks is printed and ends with status
    // 1.
    try {
        QElapsedTimer timer;
        timer.start();
        const qint64 entries = bench::generateBook(path, {kVouchers, kAccounts});
        plantFaults(path);
        std::printf("book: %d vouchers, %lld entries, %d accounts (generated in %.2f s)\n", kVouchers,
                    static_cast<long long>(entries), kAccounts, ms(timer) / 1000.0);

        // The settings point at the generated book and the 2024 period before the first open,
        // because the check and the search read them.
        auto& s = Settings();
        s.DatabasePath = path;
        s.PeriodStart = QDate(2024, 1, 1);
        s.PeriodEnd = QDate(2024, 12, 31);
        SharedDBC().AvaaDB(); // the layer's indexes are made on the first open, outside the figures

        qsizetype findings = 0;
        // The first check run is timed alone because it changes the book; the best of five that
        // follows measures the book after that change.
        timer.restart();
        findings = static_cast<qsizetype>(cTositeTarkistus().TarkistaTositteet().size());
        std::printf("voucher check, first run (deletes the orphan entry): %.1f ms, %lld findings\n",
                    ms(timer), static_cast<long long>(findings));
        // findings keeps the count from the last run.
        const double check = bench::bestOf(
            kRuns, [&] { findings = static_cast<qsizetype>(cTositeTarkistus().TarkistaTositteet().size()); });
        const double floor = rawCheck(path);
        std::printf(
            "voucher check: %.1f ms (best of %d), %lld findings; raw SQLite of the same queries: %.1f ms\n",
            check, kRuns, static_cast<long long>(findings), floor);

        timer.restart();
        // Timed once rather than best of five: one query per voucher is the slow path being
        // compared.
        const qsizetype unbalanced = perVoucherBalance();
        std::printf("balance test one query per voucher, as it was: %.1f ms, %lld unbalanced\n", ms(timer),
                    static_cast<long long>(unbalanced));

        std::vector<FoundVoucher> found;
        const double byAmount =
            bench::bestOf(kRuns, [&] { found = FindVouchers(db::Currency::fromUnits(1234), std::nullopt); });
        // The raw floor compares viArvo with 1234 directly.
        const double byAmountFloor = rawQuery(path,
                                              "SELECT t.toID, t.toNumero, t.toPvm, t.toSelite FROM vi INNER "
                                              "JOIN \"to\" t ON vi.vitoID = t.toID "
                                              "WHERE vi.viArvo = 1234 AND t.toNumero >= 0 ORDER BY vi.viID",
                                              nullptr);
        std::printf("search by amount: %.1f ms, %zu vouchers; raw SQLite: %.1f ms\n", byAmount, found.size(),
                    byAmountFloor);
        const double byText =
            bench::bestOf(kRuns, [&] { found = FindVouchers(std::nullopt, QStringLiteral("tosite 1234")); });
        // The % on both sides makes the pattern match the words anywhere in the description.
        const double byTextFloor = rawQuery(
            path,
            "SELECT toID, toNumero, toPvm, toSelite FROM \"to\" WHERE toSelite LIKE ? AND toNumero >= 0 "
            "ORDER BY toID",
            "%tosite 1234%");
        std::printf("search by description: %.1f ms, %zu vouchers; raw SQLite: %.1f ms\n", byText,
                    found.size(), byTextFloor);
        // Resets the settings before the temporary folder and its book are removed.
        ResetSettings();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
