// kontava-periodbench [VOUCHERS]: the whole period change on a generated book of about 100 000
// entries (40 000 vouchers by default) with its linked models: the profit booking, the balance
// sheet with one line per account, the check of the opening entries, the copy into the previous
// period, the new dates and the opening voucher, in one transaction; beside the raw SQLite
// statements of the copy (delete the previous period, copy, empty the current one) in one
// transaction. Each run starts from a fresh copy of the book; each figure is the best of three.
#include "bookgen.h"
#include "db/database.h"
#include "raw_sqlite.h"
#include "shell/settings.h"
#include "statements/period_change.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

using bench::execRaw;
using bench::scalar;
using bench::setting;

// A fresh copy of the generated book (its WAL folded in), so every run changes the same period.
void freshCopy(const QString& from, const QString& to) {
    // The work copy and its -wal and -shm files are removed first. QFile::copy does not overwrite
    // an existing file, and a leftover WAL would be applied to the new copy.
    QFile::remove(to);
    QFile::remove(to + QStringLiteral("-wal"));
    QFile::remove(to + QStringLiteral("-shm"));
    if (!QFile::copy(from, to)) {
        throw std::runtime_error("cannot copy the book");
    }
}

// Each call of run must bring its own fresh copy of the book, because a run changes the book. The
// best time of three is returned.
double bestOfThree(const std::function<double()>& run) {
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        best = std::min(best, run());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    using namespace kontava;
    QCoreApplication app(argc, argv);
    // An argument that is not a number gives 0 vouchers.
    const int vouchers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 40000;
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("suuri.mdb"));
    const QString work = dir.filePath(QStringLiteral("vaihto.mdb"));
    bench::BookSize size;
    size.vouchers = vouchers;
    // generateBook writes the book and returns how many entries it put in vi.
    const qint64 entries = bench::generateBook(original, size);

    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(original).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // scalar returns 0 when no row matches. The check below then stops the bench.
    const qint64 balanceModel =
        scalar(raw, "SELECT b.maID FROM ma b, ma t WHERE b.maTyyppi = 2 AND "
                    "t.maID = b.maTulosMaID AND t.maTyyppi = 1 ORDER BY b.maID LIMIT 1");
    // toInt gives 0 for a missing or non-numeric setting, which also stops the bench below.
    const qint32 profitAccount = setting(raw, "VoittoTaseella").toInt();
    statements::Period period;
    // A missing or unparsable date becomes an invalid QDate rather than an error.
    period.start = ParseSettingDate(setting(raw, "TilikausiAlku")).value_or(QDate());
    period.end = ParseSettingDate(setting(raw, "TilikausiLoppu")).value_or(QDate());
    period.prevStart = ParseSettingDate(setting(raw, "EdTilikausiAlku")).value_or(QDate());
    period.prevEnd = ParseSettingDate(setting(raw, "EdTilikausiLoppu")).value_or(QDate());
    const qint64 previousEntries = scalar(raw, "SELECT COUNT(*) FROM viE");
    // The raw connection is closed before any run copies or opens the book.
    sqlite3_close(raw);
    if (balanceModel == 0 || profitAccount == 0) {
        std::fprintf(stderr, "the generated book has no linked models or no profit account\n");
        return 1;
    }
    std::printf(
        "Book: %d vouchers, %lld entries in vi, %lld in viE, %d accounts, period %s - %s, SQLite %s\n",
        vouchers, static_cast<long long>(entries), static_cast<long long>(previousEntries), size.accounts,
        qPrintable(SettingDateText(period.start)), qPrintable(SettingDateText(period.end)),
        sqlite3_libversion());

    // One slot per phase plus one last slot, printed as the commit. The slots start at 1e300 so
    // the first std::min always replaces them.
    std::vector<double> phaseMs(statements::kPeriodChangePhases + 1, 1e300);
    int openingEntries = 0;
    const double change = bestOfThree([&] {
        freshCopy(original, work);
        db::Database book = db::Engine::OpenDatabase(work);
        std::vector<double> marks;
        QElapsedTimer timer;
        timer.start();
        // Starting at -1 makes the first progress call record a mark.
        int last = -1;
        const auto result = statements::ChangePeriod(book, period, profitAccount,
                                                     {.balanceModelId = static_cast<qint32>(balanceModel)},
                                                     [&](int finished, const QString&) {
                                                         // A mark is taken only when the reported phase
                                                         // changes. Repeated reports within one phase add no
                                                         // mark.
                                                         if (finished != last) {
                                                             marks.push_back(timer.nsecsElapsed() / 1e6);
                                                             last = finished;
                                                         }
                                                     });
        const double total = timer.nsecsElapsed() / 1e6;
        // A failed change becomes an exception carrying its messages joined by '|'.
        if (!result.ok) {
            throw std::runtime_error(result.messages.join(QLatin1Char('|')).toStdString());
        }
        openingEntries = result.openingEntryCount;
        // The total is appended as the last mark, so the final gap runs to the end of the change.
        // For example, marks 5, 40, 90 and total 150 give gaps 35, 50 and 60.
        marks.push_back(total);
        // Gap i - 1 is stored in slot i - 1. The bound keeps at most one gap per slot.
        for (size_t i = 1; i < marks.size() && i < phaseMs.size() + 1; ++i) {
            phaseMs[i - 1] = std::min(phaseMs[i - 1], marks[i] - marks[i - 1]);
        }
        // The book is closed before the next run's freshCopy removes its files.
        book.Close();
        return total;
    });

    const double copy = bestOfThree([&] {
        freshCopy(original, work);
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(work).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The journal mode and sync level are set before the timer starts, so only the copy itself
        // is timed.
        execRaw(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
        QElapsedTimer timer;
        timer.start();
        // BEGIN IMMEDIATE takes the write lock at once. All six statements commit together, like
        // the one transaction of the full change.
        execRaw(db, "BEGIN IMMEDIATE");
        // The previous period's tables are emptied first, so the copy inserts into empty tables.
        execRaw(db, "DELETE FROM viE");
        execRaw(db, "DELETE FROM toE");
        // The copy keeps the current ids: viID becomes viEID and toID becomes toEID.
        execRaw(db,
                "INSERT INTO viE (viEID, viEtlID, viEtoID, viETyyppi, viEArvo, viESelite, viEAvausvienti, "
                "viEPaatosvienti, viEAutomaatti) SELECT viID, vitlID, vitoID, viTyyppi, viArvo, viSelite, "
                "viAvausvienti, viPaatosvienti, viAutomaatti FROM vi");
        execRaw(db, "INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite, toEPaatostosite, "
                    "toEAutomaatti) SELECT toID, toNumero, toPvm, toSelite, toAvaustosite, toPaatostosite, "
                    "toAutomaatti FROM \"to\"");
        // Emptying the current tables after the copy leaves the current period with no vouchers.
        execRaw(db, "DELETE FROM vi");
        execRaw(db, "DELETE FROM \"to\"");
        execRaw(db, "COMMIT");
        const double ms = timer.nsecsElapsed() / 1e6;
        sqlite3_close(db);
        return ms;
    });

    std::printf("%-52s %10s\n", "", "ms");
    // Phases are numbered from 1, while phaseMs is indexed from 0.
    for (int phase = 1; phase <= statements::kPeriodChangePhases; ++phase) {
        std::printf("  phase %d %-42s %10.1f\n", phase, qPrintable(statements::PeriodChangeStatus(phase)),
                    phaseMs[phase - 1]);
    }
    // The last slot holds the gap from the last progress mark to the end, printed here as the
    // commit.
    std::printf("  %-50s %10.1f\n", "commit", phaseMs[statements::kPeriodChangePhases]);
    // The whole change is flagged against a 2000 ms aim.
    std::printf("%-52s %10.1f   %s (aim: under 2000 ms)\n", "the whole change", change,
                change < 2000 ? "ok" : "OVER");
    std::printf("%-52s %10.1f\n", "raw SQLite: delete, copy and empty in one transaction", copy);
    std::printf("opening voucher: %d entries\n", openingEntries);
    return 0;
}
