// kontava-accountsbench [VOUCHERS]: the account views on a generated book of about 100 000 entries
// (40 000 vouchers by default): the balances of every account, and the ledger and the daily balances
// of the busiest account, each beside the raw SQLite query that reads the same rows. Run twice: on
// the generator's book, where over a quarter of the entries fall on its bank account and the rest
// spread over its 200 accounts, and after most debit entries were moved to its first account. Each
// figure is the best of five runs.
#include "accounts/account_views.h"
#include "bench_support.h"
#include "bookgen.h"
#include "db/database.h"
#include "raw_sqlite.h"
#include "shell/dbc.h"
#include "shell/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>

namespace {

using bench::bestOfFive;
using bench::execRaw;
using bench::rawRows;

void measure(const QString& path, const char* title) {
    using namespace kontava;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    execRaw(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT vitlID, COUNT(*) FROM vi GROUP BY vitlID ORDER BY COUNT(*) DESC LIMIT 1",
                       -1, &st, nullptr);
    sqlite3_step(st);
    const qint32 busiest = static_cast<qint32>(sqlite3_column_int64(st, 0));
    const qint64 busiestEntries = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);

    std::printf("\n%s: the busiest account has %lld entries\n", title,
                static_cast<long long>(busiestEntries));
    std::printf("%-42s %8s %10s %10s %9s\n", "view", "rows", "view ms", "raw ms", "aim ms");

    qint64 rows = 0;
    const double balances = bestOfFive([&] { rows = static_cast<qint64>(CalcBalances().rows.size()); });
    const double balancesRaw = bestOfFive([&] {
        rawRows(raw, "SELECT vitlID, viTyyppi, SUM(viArvo) FROM vi WHERE viAutomaatti = 0 AND vitoID IN "
                     "(SELECT toID FROM \"to\") GROUP BY vitlID, viTyyppi");
        rawRows(raw, "SELECT tlID, tlNumero, tlNimi FROM tl ORDER BY tlNumero");
    });
    bench::printFigure(42, "balances of all accounts (+ tlSaldot)", rows, balances, balancesRaw, 500);
    // For comparison: an entry query per account, summed row by row, without the work table.
    const double perAccount = bestOfFive([&] {
        db::Database db = SharedDBC().AvaaDB();
        db::Recordset accounts = db.OpenRecordset(QStringLiteral("SELECT tlID FROM tl ORDER BY tlNumero"),
                                                  db::RecordsetType::Snapshot);
        db::Currency total;
        for (; !accounts.Eof(); accounts.MoveNext()) {
            db::Recordset entries = db.OpenRecordset(
                QStringLiteral(
                    "SELECT * FROM to, vi WHERE toID = vitoID AND vitlID = %1 AND viAutomaatti = False")
                    .arg(accounts.Field(0).toLong()),
                db::RecordsetType::Snapshot);
            for (; !entries.Eof(); entries.MoveNext()) {
                total += entries.Field(QStringLiteral("viArvo")).toCurrency();
            }
        }
    });
    bench::printFigure(42, "  the same, one entry query per account", rows, perAccount, balancesRaw, 500);

    const double ledger = bestOfFive([&] { rows = static_cast<qint64>(FillLedger(busiest).rows.size()); });
    const double ledgerRaw = bestOfFive([&] {
        rawRows(raw,
                "SELECT toNumero, toPvm, toSelite, viTyyppi, viArvo FROM vi, \"to\" WHERE toNumero >= 0 AND "
                "vitoID = toID AND vitlID = ? ORDER BY toPvm",
                busiest);
    });
    bench::printFigure(42, "ledger of the busiest (+ tlTarkastelut)", rows, ledger, ledgerRaw, 300);

    const QDate start(2024, 1, 1);
    const QDate end(2024, 12, 31);
    const double daily =
        bestOfFive([&] { rows = static_cast<qint64>(FillDailyBalances(busiest, start, end).size()); });
    const double dailyRaw = bestOfFive([&] {
        rawRows(raw,
                "SELECT toPvm, viTyyppi, SUM(viArvo) FROM vi, \"to\" WHERE toNumero >= 0 AND toPvm >= "
                "'2024-01-01' "
                "AND toPvm <= '2024-12-31' AND vitoID = toID AND vitlID = ? GROUP BY toPvm, viTyyppi ORDER "
                "BY toPvm",
                busiest);
    });
    bench::printFigure(42, "daily balances of the busiest", rows, daily, dailyRaw, 300);
    sqlite3_close(raw);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int vouchers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 40000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("suuri.mdb"));
    bench::BookSize size;
    size.vouchers = vouchers;
    const qint64 entries = bench::generateBook(path, size);
    {
        // The work tables that the schema upgrade adds to every book the program opens.
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &raw);
        execRaw(raw, "CREATE TABLE tlSaldot (tlsID INTEGER PRIMARY KEY AUTOINCREMENT, Tili VARCHAR(255), "
                     "Debet CURRENCY, Kredit CURRENCY, Erotus CURRENCY)");
        execRaw(raw,
                "CREATE TABLE tlTarkastelut (tltID INTEGER PRIMARY KEY AUTOINCREMENT, Numero INTEGER, "
                "Paiva DATETIME, Selite VARCHAR(255), Debet CURRENCY, Kredit CURRENCY, Erotus CURRENCY)");
        sqlite3_close(raw);
    }
    kontava::Settings().DatabasePath = path;
    kontava::SharedDBC().AvaaDB(); // adds the layer's indexes once
    std::printf("Book: %d vouchers, %lld entries in vi, %d accounts (SQLite %s)\n", vouchers,
                static_cast<long long>(entries), size.accounts, sqlite3_libversion());

    measure(path, "Generated book");

    // Most vouchers pay through the bank: their debit entry goes to one account.
    kontava::SharedDBC().AvaaDB().Execute(
        QStringLiteral("UPDATE vi SET vitlID = 1 WHERE viTyyppi = 'D' AND vitoID MOD 5 <> 0"));
    measure(path, "Book with a bank account");
    kontava::SharedDBC().SuljeDB();
    return 0;
}
