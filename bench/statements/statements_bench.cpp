// kontava-statementsbench [VOUCHERS]: the statement engine on a generated book of about 100 000
// entries (40 000 vouchers by default): the income statement and the balance sheet, each with its
// profit booking, beside the raw SQLite grouped queries that read the same sums. The book's own
// statement models are used when the generator wrote linked ones; otherwise models over its chart
// are made here (said in the output). Each figure is the best of five runs.
#include "bench_support.h"
#include "bookgen.h"
#include "db/database.h"
#include "raw_sqlite.h"
#include "shell/settings.h"
#include "statements/statement_engine.h"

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
using bench::scalar;
using bench::setting;

// Prepares sql and binds each string in dates to the parameter at the same position, so the first
// date goes to ?1 and the second to ?2. It then steps through every row and returns the row count.
// Columns 1 and 2 are added into a volatile sink so that each row's values are really fetched, as
// the engine fetches them. A failed prepare throws with SQLite's message and the query text. An
// empty list binds nothing, which suits queries without parameters.
qint64 rawRows(sqlite3* db, const char* sql, const QStringList& dates) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
    }
    for (int i = 0; i < dates.size(); ++i) {
        const QByteArray text = dates[i].toUtf8();
        // SQLITE_TRANSIENT makes SQLite keep its own copy, which is needed because text is
        // destroyed at the end of each turn of the loop.
        sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    qint64 rows = 0;
    volatile qint64 sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        sink = sink + sqlite3_column_int64(st, 1) + sqlite3_column_int64(st, 2);
    }
    sqlite3_finalize(st);
    return rows;
}

// Every statement uses IF NOT EXISTS, so a generated book that already has these tables keeps them
// and their rows. ma holds the models, and maTulosMaID links a balance-sheet model to its
// income-statement model. mr holds the model rows, and tula and tase are work tables.
const char* const WorkTables[] = {
    "CREATE TABLE IF NOT EXISTS ma (maID INTEGER PRIMARY KEY AUTOINCREMENT, maNimi VARCHAR(50), maTyyppi "
    "SMALLINT, "
    "maSuojattu BOOLEAN NOT NULL DEFAULT 0, maTulosMaID INTEGER)",
    "CREATE TABLE IF NOT EXISTS mr (mrID INTEGER PRIMARY KEY AUTOINCREMENT, mrmaID INTEGER, mrBelongsToGroup "
    "INTEGER, mrGroupOrder INTEGER, mrtlID INTEGER, mrTeksti VARCHAR(50), mrSaldoPuoli VARCHAR(1), "
    "mrviTyyppi "
    "VARCHAR(1), mrTilit VARCHAR(255), mrKaava VARCHAR(255), mrIsLiikevaihto BOOLEAN NOT NULL DEFAULT 0, "
    "mrIsEquation BOOLEAN NOT NULL DEFAULT 0, mrIsVoitto BOOLEAN NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS tula (tulaID INTEGER PRIMARY KEY AUTOINCREMENT, tulaTyyppi SMALLINT, "
    "tulaTeksti "
    "VARCHAR(50), tulaMerkki VARCHAR(10), tulamrID INTEGER, tulaIsGroupRow BOOLEAN NOT NULL DEFAULT 0, "
    "tulaToteutunutKuluva CURRENCY, tulaToteutunutEdellinen CURRENCY, tulaToteutunutKuluvaAlusta CURRENCY, "
    "tulaToteutunutEdellinenAlusta CURRENCY, tulaMuutosAlusta CURRENCY, tulaProsLvastaKuluva DOUBLE, "
    "tulaProsLvastaKuluvaAlusta DOUBLE, tulaProsMuutos DOUBLE, tulaProsMuutosAlusta DOUBLE)",
    "CREATE TABLE IF NOT EXISTS tase (taseID INTEGER PRIMARY KEY AUTOINCREMENT, taseTyyppi SMALLINT, "
    "taseteksti "
    "VARCHAR(50), taseMerkki VARCHAR(10), tasemrID INTEGER, taseIsGroupRow BOOLEAN NOT NULL DEFAULT 0, "
    "taseAlkusaldo CURRENCY, taseMuutos CURRENCY, taseLoppusaldo CURRENCY, taseLoppusaldoEdellinen CURRENCY, "
    "taseMuutosEdelliseen CURRENCY, taseMuutosProsEdelliseen DOUBLE, tasetlID INTEGER, taseviTyyppi "
    "VARCHAR(1), "
    "tasePrintGroup SMALLINT)",
};

// Models over the generator's chart, 1000-2990 in steps of 10: assets 1000-1490, liabilities
// 1500-1990 (1990 the period's profit), income 2000-2490, expenses 2500-2980 (2990 the income
// statement's profit row). Leaves of ten accounts, groups of five leaves.
void makeModels(sqlite3* db) {
    // Returns the tlIDs of the accounts numbered from..to, in number order, each followed by a
    // comma. For example, if two accounts in the range had ids 5 and 6, the result would be
    // "5,6,". An empty range gives an empty string.
    auto ids = [&](int from, int to) {
        QString text;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT tlID FROM tl WHERE tlNumero >= ? AND tlNumero <= ? ORDER BY tlNumero",
                           -1, &st, nullptr);
        sqlite3_bind_int(st, 1, from);
        sqlite3_bind_int(st, 2, to);
        while (sqlite3_step(st) == SQLITE_ROW) {
            text += QString::number(sqlite3_column_int64(st, 0)) + QLatin1Char(',');
        }
        sqlite3_finalize(st);
        return text;
    };
    // Inserts one model row and returns its mrID, so that callers can pass that id as the parent
    // of child rows; a parent of 0 makes a top-level row. mrIsEquation is set exactly when a
    // formula is given, and mrtlID is always 0.
    auto row = [&](qint64 model, qint64 parent, int order, const QString& text, const char* side,
                   const QString& accounts, bool turnover = false, bool profit = false,
                   const QString& formula = {}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO mr (mrmaID, mrBelongsToGroup, mrGroupOrder, mrTeksti, mrSaldoPuoli, mrTilit, "
            "mrIsLiikevaihto, mrIsVoitto, mrKaava, mrIsEquation, mrtlID) VALUES (?,?,?,?,?,?,?,?,?,?,0)",
            -1, &st, nullptr);
        const QByteArray t = text.toUtf8(), a = accounts.toUtf8(), f = formula.toUtf8();
        sqlite3_bind_int64(st, 1, model);
        sqlite3_bind_int64(st, 2, parent);
        sqlite3_bind_int(st, 3, order);
        sqlite3_bind_text(st, 4, t.constData(), -1, SQLITE_TRANSIENT);
        // SQLITE_STATIC tells SQLite not to copy side, which holds because every caller here
        // passes a string literal.
        sqlite3_bind_text(st, 5, side, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, a.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 7, turnover);
        sqlite3_bind_int(st, 8, profit);
        sqlite3_bind_text(st, 9, f.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 10, !formula.isEmpty());
        sqlite3_step(st);
        sqlite3_finalize(st);
        // Reads the id of the insert just stepped on this connection, so no other insert may come
        // between the two calls.
        return sqlite3_last_insert_rowid(db);
    };
    // Makes one group row for each hundred numbers from `from` up to `to`, with leaf rows of
    // twenty numbers under it. For 2000-2490 the groups are 2000, 2100, …, 2400. Under group 2400
    // the leaves start at 2400, 2420, 2440, 2460 and 2480, and the last leaf's accounts stop at
    // 2490 because of the std::min.
    auto groups = [&](qint64 model, qint64 parent, int from, int to, const char* side, const char* caption) {
        int order = 1;
        for (int g = from; g <= to; g += 100) {
            const qint64 group = row(model, parent, order++,
                                     QStringLiteral("%1 %2").arg(QLatin1String(caption)).arg(g), side, {});
            int leafOrder = 1;
            // Both bounds are needed: the leaf must stay within its hundred and must not pass
            // `to`.
            for (int l = g; l < g + 100 && l <= to; l += 20) {
                row(model, group, leafOrder++, QStringLiteral("Tilit %1-%2").arg(l).arg(l + 19), side,
                    ids(l, std::min(l + 19, to)));
            }
        }
    };
    // The income-statement model is made first, with maTyyppi 1 and maTulosMaID 0, since it links
    // to no other model.
    execRaw(db, "INSERT INTO ma (maNimi, maTyyppi, maTulosMaID) VALUES ('Tuloslaskelma', 1, 0)");
    const qint64 income = sqlite3_last_insert_rowid(db);
    // The income row is the one flagged mrIsLiikevaihto.
    const qint64 tuotot = row(income, 0, 1, QStringLiteral("Tuotot"), "K", {}, true);
    groups(income, tuotot, 2000, 2490, "K", "Tuotot");
    const qint64 kulut = row(income, 0, 2, QStringLiteral("Kulut"), "K", {});
    groups(income, kulut, 2500, 2980, "K", "Kulut");
    // The formula refers to rows by their mrID. With ids 12 and 40 it reads "+12,+40,", so it can
    // only be written after both rows exist.
    row(income, 0, 3, QStringLiteral("Tilikauden tulos"), "K", {}, false, false,
        QStringLiteral("+%1,+%2,").arg(tuotot).arg(kulut));
    // A leaf of account 2990 alone, flagged as the profit row.
    row(income, 0, 4, QStringLiteral("Tilikauden ylijäämä"), "K", ids(2990, 2990), false, true);
    // The balance sheet's maTulosMaID points at the income model just made. This is the link the
    // query after the table set-up looks for.
    execRaw(db, QStringLiteral("INSERT INTO ma (maNimi, maTyyppi, maTulosMaID) VALUES ('Tase', 2, %1)")
                    .arg(income)
                    .toUtf8()
                    .constData());
    const qint64 balance = sqlite3_last_insert_rowid(db);
    const qint64 vastaavaa = row(balance, 0, 1, QStringLiteral("Vastaavaa"), "D", {});
    groups(balance, vastaavaa, 1000, 1490, "D", "Vastaavaa");
    const qint64 vastattavaa = row(balance, 0, 2, QStringLiteral("Vastattavaa"), "K", {});
    groups(balance, vastattavaa, 1500, 1980, "K", "Vastattavaa");
    // Order 9 puts the profit row after the five groups 1500-1900, which take orders 1-5 under
    // Vastattavaa.
    row(balance, vastattavaa, 9, QStringLiteral("Tilikauden voitto"), "K", ids(1990, 1990), false, true);
}

} // namespace

int main(int argc, char** argv) {
    using namespace kontava;
    QCoreApplication app(argc, argv);
    // The optional first argument is the voucher count; text that is not a number gives 0.
    const int vouchers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 40000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("suuri.mdb"));
    bench::BookSize size;
    size.vouchers = vouchers;
    const qint64 entries = bench::generateBook(path, size);

    sqlite3* raw = nullptr;
    // A second connection to the same file runs the reference queries beside the engine's own
    // connection.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    execRaw(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    for (const char* ddl : WorkTables) {
        execRaw(raw, ddl);
    }
    // Adds maTulosMaID to an ma table that existed before without it. Where the CREATE TABLE above
    // made the table, the column is already there.
    execRaw(raw, "ALTER TABLE ma ADD COLUMN maTulosMaID INTEGER", true);
    // Takes the lowest-numbered balance-sheet model whose maTulosMaID names an income-statement
    // model. A result of 0 is read as "no linked pair", and models are then made here.
    qint64 balanceModel = scalar(
        raw,
        "SELECT b.maID FROM ma b, ma t WHERE b.maTyyppi = 2 AND t.maID = b.maTulosMaID AND t.maTyyppi = 1 "
        "ORDER BY b.maID LIMIT 1");
    const bool ownModels = balanceModel != 0;
    if (!ownModels) {
        makeModels(raw);
        // makeModels has just inserted the newest type 2 model, so the highest maID picks it.
        balanceModel = scalar(raw, "SELECT maID FROM ma WHERE maTyyppi = 2 ORDER BY maID DESC LIMIT 1");
    }
    // The income model is whichever model the chosen balance sheet links to.
    const qint64 incomeModel = scalar(
        raw,
        QStringLiteral("SELECT maTulosMaID FROM ma WHERE maID = %1").arg(balanceModel).toUtf8().constData());
    // The profit account comes from the VoittoTaseella setting. When that gives 0, the account
    // numbered 1990 is used, which is the account makeModels puts the period's profit on.
    qint64 profitAccount = setting(raw, "VoittoTaseella").toLongLong();
    if (profitAccount == 0) {
        profitAccount = scalar(raw, "SELECT tlID FROM tl WHERE tlNumero = 1990");
    }
    // The 2024 period and 2023 previous period are used unless the book has TilikausiAlku. When it
    // has, each of the other three dates falls back to its default on its own.
    statements::Period period{QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 1, 1), QDate(2023, 12, 31)};
    if (const auto s = ParseSettingDate(setting(raw, "TilikausiAlku"))) {
        period.start = *s;
        period.end = ParseSettingDate(setting(raw, "TilikausiLoppu")).value_or(period.end);
        period.prevStart = ParseSettingDate(setting(raw, "EdTilikausiAlku")).value_or(period.prevStart);
        period.prevEnd = ParseSettingDate(setting(raw, "EdTilikausiLoppu")).value_or(period.prevEnd);
    }
    const qint64 rowCount = scalar(raw, "SELECT COUNT(*) FROM mr");
    std::printf("Book: %d vouchers, %lld entries in vi, %d accounts, %lld model rows (%s), SQLite %s\n",
                vouchers, static_cast<long long>(entries), size.accounts, static_cast<long long>(rowCount),
                ownModels ? "the generator's models" : "models made by the benchmark", sqlite3_libversion());

    db::Database book = db::Engine::OpenDatabase(path);
    statements::StatementEngine engine(book, period, static_cast<qint32>(profitAccount));
    // A run whose outcome is not ok throws with its messages joined by '|'. main has no catch, so
    // this ends the benchmark.
    const double income = bestOfFive([&] {
        const auto out =
            engine.RunIncomeStatement(static_cast<qint32>(incomeModel), period.start, period.end);
        if (!out.ok) {
            throw std::runtime_error(out.messages.join(QLatin1Char('|')).toStdString());
        }
    });
    const double balance = bestOfFive([&] {
        const auto out = engine.RunBalanceSheet(static_cast<qint32>(balanceModel), period.start, period.end);
        if (!out.ok) {
            throw std::runtime_error(out.messages.join(QLatin1Char('|')).toStdString());
        }
    });
    // These runs pass false as the last argument and are reported as "without the booking"; their
    // outcome is not checked.
    const double incomeOnly = bestOfFive([&] {
        engine.RunIncomeStatement(static_cast<qint32>(incomeModel), period.start, period.end, false);
    });
    const double balanceOnly = bestOfFive(
        [&] { engine.RunBalanceSheet(static_cast<qint32>(balanceModel), period.start, period.end, false); });
    const QString cs = period.start.toString(Qt::ISODate), ce = period.end.toString(Qt::ISODate);
    const QString ps = period.prevStart.toString(Qt::ISODate),
                  pe = period.end.addYears(-1).toString(Qt::ISODate);
    // The grouped queries a run sends, straight to SQLite: the income run reads the range of both
    // periods once (the booking adds its own entries to the sums it has read); the balance run
    // also reads the opening entries and the change of the period.
    const char* current =
        "SELECT vitlID, hex(viTyyppi) = '44', SUM(CAST(round(viArvo * 10000) AS INTEGER)) FROM vi WHERE "
        "vitoID IN "
        "(SELECT toID FROM \"to\" WHERE toPvm >= ? AND toPvm <= ?) GROUP BY vitlID, hex(viTyyppi) = '44'";
    // Amounts are summed as whole ten-thousandths (12.345 becomes 123450), so the sums are exact
    // integers. The previous period's entries are read from viE and toE.
    const char* previous = "SELECT viEtlID, hex(viETyyppi) = '44', SUM(CAST(round(viEArvo * 10000) AS "
                           "INTEGER)) FROM viE WHERE viEtoID "
                           "IN (SELECT toEID FROM toE WHERE toEPvm >= ? AND toEPvm <= ?) GROUP BY viEtlID, "
                           "hex(viETyyppi) = '44'";
    // Opening vouchers of any date; this query has no parameters.
    const char* opening =
        "SELECT vitlID, hex(viTyyppi) = '44', SUM(CAST(round(viArvo * 10000) AS INTEGER)) FROM vi WHERE "
        "vitoID IN "
        "(SELECT toID FROM \"to\" WHERE toAvaustosite = 1) GROUP BY vitlID, hex(viTyyppi) = '44'";
    // The period's change excludes the opening vouchers, which the query above reads separately.
    const char* change =
        "SELECT vitlID, hex(viTyyppi) = '44', SUM(CAST(round(viArvo * 10000) AS INTEGER)) FROM vi WHERE "
        "vitoID IN "
        "(SELECT toID FROM \"to\" WHERE toPvm >= ? AND toPvm <= ? AND toAvaustosite = 0) GROUP BY vitlID, "
        "hex(viTyyppi) = '44'";
    // Mirrors the income run: the current and previous ranges, one read each.
    const double rawIncome = bestOfFive([&] {
        rawRows(raw, current, {cs, ce});
        rawRows(raw, previous, {ps, pe});
    });
    // Mirrors the balance run: the income run's two reads plus the opening entries and the
    // period's change.
    const double rawBalance = bestOfFive([&] {
        rawRows(raw, current, {cs, ce});
        rawRows(raw, previous, {ps, pe});
        rawRows(raw, opening, {});
        rawRows(raw, change, {cs, ce});
    });
    std::printf("%-44s %10s %10s %7s\n", "run", "engine ms", "raw ms", "ratio");
    std::printf("%-44s %10.1f %10.1f %7.2f\n", "income statement with its profit booking", income, rawIncome,
                income / rawIncome);
    std::printf("%-44s %10.1f %10.1f %7.2f\n", "balance sheet with its profit booking", balance, rawBalance,
                balance / rawBalance);
    std::printf("%-44s %10.1f %10.1f %7.2f\n", "  income statement without the booking", incomeOnly,
                rawIncome, incomeOnly / rawIncome);
    std::printf("%-44s %10.1f %10.1f %7.2f\n", "  balance sheet without the booking", balanceOnly, rawBalance,
                balanceOnly / rawBalance);
    // The verdict tests only the 500 ms bound on engine time. The 2x comparison with raw is
    // printed for the reader to judge.
    std::printf("%-44s %10.1f %10.1f %7.2f   %s (aim: under 500 ms and within 2x raw)\n", "both",
                income + balance, rawIncome + rawBalance, (income + balance) / (rawIncome + rawBalance),
                income + balance < 500 ? "ok" : "OVER");
    // The raw connection is closed before the book's own connection.
    sqlite3_close(raw);
    book.Close();
    return 0;
}
