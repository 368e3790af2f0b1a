// Saving 1,000 vouchers of 10 entries (5 debit, 5 credit) through the voucher record classes: each
// row committing on its own (as before), and one transaction per voucher. Printed next to the raw
// SQLite floor: the same rows through prepared statements, one transaction per voucher.
#include "book_builder.h"
#include "db/database.h"
#include "db/transaction.h"
#include "shell/dbc.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "vouchers/cTosite.h"
#include "vouchers/cVienti.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>

using namespace kontava;

namespace {

// 1,000 vouchers of 2 × 5 entries make 1,000 voucher rows and 10,000 entry rows per run; each
// printed per-voucher figure is the total divided by kVouchers.
constexpr int kVouchers = 1'000;
constexpr int kEntriesPerSide = 5;

// Builds a fresh book file named name inside dir and points Settings().DatabasePath at it;
// buildBookFile throws when the file already exists, so each run needs its own name, as main gives
// erikseen, yhdessa and raaka.
QString newBook(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    // The environment variable, when set, wins over the compiled-in KONTAVA_SOURCE_DIR for finding
    // data/schema.sql.
    const char* source = std::getenv("KONTAVA_SOURCE_DIR");
    const std::filesystem::path schema =
        std::filesystem::path(source ? source : KONTAVA_SOURCE_DIR) / "data" / "schema.sql";
    data::buildBookFile(path.toStdString(), {schema});
    Settings().DatabasePath = path;
    db::Database db = SharedDBC().AvaaDB();
    UpdateDatabase(db);
    // One account row for the entries to point at; both the record path (settlID(1)) and the raw
    // path (vitlID 1) give each entry account id 1.
    db.Execute(QStringLiteral("INSERT INTO tl (tlNumero, tlNimi) VALUES (1000, 'Kassa')"));
    return path;
}

// One voucher with its entries; together: in one transaction.
void saveVoucher(bool together) {
    // Declared outside the if so a transaction opened for together stays open until commit below;
    // when together is false it stays null and is never used.
    std::unique_ptr<db::Transaction> transaction;
    db::Database book = SharedDBC().AvaaDB();
    if (together) {
        transaction = std::make_unique<db::Transaction>(book);
    }
    // The voucher header is saved before its entries are added, so when together is true it is
    // inside the same transaction as they are.
    auto voucher = std::make_shared<cTosite>();
    voucher->SetTositeNumeroJaPaiva(Settings().PeriodStart, false);
    voucher->setSelite(QStringLiteral("Tosite"));
    voucher->Save(true);
    std::vector<std::shared_ptr<cVienti>> entries;
    // Raw pointers into entries, which owns the objects and lives until the function returns,
    // after every use of records.
    std::vector<Record*> records;
    for (const char* side : {"D", "K"}) {
        for (int i = 1; i <= kEntriesPerSide; ++i) {
            entries.push_back(voucher->AddNewVienti(QString::fromLatin1(side)));
            entries.back()->settlID(1);
            // Amounts grow per line: i = 1..5 gives 10000..50000 ticks on each side, so the debit
            // and credit totals of a voucher are equal.
            entries.back()->setArvo(db::Currency::fromTicks(i * 10000));
            records.push_back(entries.back().get());
        }
    }
    if (together) {
        Record::SaveTogether(records, false);
        transaction->commit();
    } else {
        for (Record* r : records) {
            r->Save(false);
        }
    }
}

// Only the kVouchers saves are timed: building the book comes before timer.start and SuljeDB after
// the time is read.
double recordsMs(const QTemporaryDir& dir, const QString& name, bool together) {
    newBook(dir, name);
    QElapsedTimer timer;
    timer.start();
    for (int v = 0; v < kVouchers; ++v) {
        saveVoucher(together);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    SharedDBC().SuljeDB();
    return ms;
}

// The same row counts as the together path, but through two prepared statements on a direct
// connection; SuljeDB is called first so the shared connection is not on this file while it
// writes.
double rawMs(const QTemporaryDir& dir) {
    const QString path = newBook(dir, QStringLiteral("raaka.mdb"));
    SharedDBC().SuljeDB();
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // journal_mode=WAL is kept in the file itself, synchronous=NORMAL holds only for this
    // connection.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt* header = nullptr;
    sqlite3_stmt* entry = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"to\" (toNumero, toPvm, toSelite) VALUES (?, '2012-01-01', 'Tosite')",
                       -1, &header, nullptr);
    sqlite3_prepare_v2(
        db, "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) VALUES (?, 1, ?, ?, 'Tosite')", -1,
        &entry, nullptr);
    QElapsedTimer timer;
    timer.start();
    for (int v = 1; v <= kVouchers; ++v) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(header, 1, v);
        sqlite3_step(header);
        // Reset before the next bind; the new voucher's rowid is read right after its insert and
        // becomes vitoID of its ten entries.
        sqlite3_reset(header);
        const sqlite3_int64 key = sqlite3_last_insert_rowid(db);
        for (const char* side : {"D", "K"}) {
            for (int i = 1; i <= kEntriesPerSide; ++i) {
                sqlite3_bind_int64(entry, 1, key);
                // SQLITE_STATIC fits because side points at a string literal that outlives the
                // statement.
                sqlite3_bind_text(entry, 2, side, -1, SQLITE_STATIC);
                sqlite3_bind_double(entry, 3, i);
                sqlite3_step(entry);
                sqlite3_reset(entry);
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_finalize(header);
    sqlite3_finalize(entry);
    sqlite3_close(db);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Settings().AppTitle = QStringLiteral("Kontava");
    Settings().PeriodStart = QDate(2012, 1, 1);
    Settings().PeriodEnd = QDate(2012, 12, 31);
    // Each run gets its own file, so each starts from a freshly built book; PeriodStart set above
    // is the date SetTositeNumeroJaPaiva receives.
    const double before = recordsMs(dir, QStringLiteral("erikseen.mdb"), false);
    const double after = recordsMs(dir, QStringLiteral("yhdessa.mdb"), true);
    const double raw = rawMs(dir);
    std::printf("save %d vouchers of %d entries through the records:\n", kVouchers, 2 * kEntriesPerSide);
    std::printf("  each row committed on its own: %.0f ms (%.2f ms per voucher)\n", before,
                before / kVouchers);
    std::printf("  one transaction per voucher:   %.0f ms (%.2f ms per voucher)\n", after, after / kVouchers);
    std::printf("  raw SQLite floor, one transaction per voucher: %.0f ms (%.2f ms per voucher)\n", raw,
                raw / kVouchers);
    return 0;
}
