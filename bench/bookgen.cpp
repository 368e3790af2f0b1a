#include "bookgen.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sqlite3.h>
#include <stdexcept>

namespace bench {

namespace {

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown failure";
        sqlite3_free(message);
        throw std::runtime_error(text + " in: " + sql);
    }
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
        }
    }
    ~Stmt() { sqlite3_finalize(s); }
    void run() {
        if (sqlite3_step(s) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
        }
        sqlite3_reset(s);
    }
};

void bindText(sqlite3_stmt* s, int i, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// An amount with two decimals as the layer stores Currency: whole amounts as integers.
void bindAmount(sqlite3_stmt* s, int i, qint64 cents) {
    if (cents % 100 == 0) {
        sqlite3_bind_int64(s, i, cents / 100);
    } else {
        sqlite3_bind_double(s, i, double(cents) / 100.0);
    }
}

const char* const Schema[] = {
    R"(CREATE TABLE "to" (toID INTEGER PRIMARY KEY AUTOINCREMENT, toNumero INTEGER, toPvm DATETIME,
       toSelite VARCHAR(255), toAvaustosite BOOLEAN NOT NULL DEFAULT 0, toPaatostosite BOOLEAN NOT NULL DEFAULT 0,
       toAutomaatti BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE vi (viID INTEGER PRIMARY KEY AUTOINCREMENT, vitoID INTEGER, vitlID INTEGER, viTyyppi VARCHAR(1),
       viArvo CURRENCY, viSelite VARCHAR(255), viAvausvienti BOOLEAN NOT NULL DEFAULT 0,
       viPaatosvienti BOOLEAN NOT NULL DEFAULT 0, viAutomaatti BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE toE (toEID INTEGER PRIMARY KEY AUTOINCREMENT, toENumero INTEGER, toEPvm DATETIME,
       toESelite VARCHAR(255), toEAvaustosite BOOLEAN NOT NULL DEFAULT 0, toEPaatostosite BOOLEAN NOT NULL DEFAULT 0,
       toEAutomaatti BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE viE (viEID INTEGER PRIMARY KEY AUTOINCREMENT, viEtoID INTEGER, viEtlID INTEGER,
       viETyyppi VARCHAR(1), viEArvo CURRENCY, viESelite VARCHAR(255), viEAvausvienti BOOLEAN NOT NULL DEFAULT 0,
       viEPaatosvienti BOOLEAN NOT NULL DEFAULT 0, viEAutomaatti BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE tl (tlID INTEGER PRIMARY KEY AUTOINCREMENT, tlNumero INTEGER, tlNimi VARCHAR(50),
       tlKuvaus VARCHAR(255), tlAlkusaldo CURRENCY, tlLoppusaldo CURRENCY, tlPrint BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE Settings (setID INTEGER PRIMARY KEY AUTOINCREMENT, setSection VARCHAR(255), setKey VARCHAR(255),
       setString VARCHAR(255)))",
};

qint64 writeVouchers(sqlite3* db, const char* voucherSql, const char* entrySql, int vouchers, int accounts,
                     int year, QRandomGenerator& random) {
    Stmt voucher(db, voucherSql);
    Stmt entry(db, entrySql);
    qint64 entries = 0;
    const QDate start(year, 1, 1);
    for (int v = 1; v <= vouchers; ++v) {
        const QDate date = start.addDays(qint64(v) * 365 / (vouchers + 1));
        sqlite3_bind_int64(voucher.s, 1, v);
        bindText(voucher.s, 2, date.toString(QStringLiteral("yyyy-MM-dd")));
        bindText(voucher.s, 3, QStringLiteral("Tosite %1: jäsenmaksu, vuokra tai lasku").arg(v));
        voucher.run();
        const qint64 voucherId = sqlite3_last_insert_rowid(db);
        const int count = v % 2 == 0 ? 2 : 3;
        const qint64 total = 100 + random.bounded(500000);
        for (int e = 0; e < count; ++e) {
            const bool debit = e == 0;
            // The credit side splits the debit amount in two when there are three entries.
            const qint64 amount =
                debit ? total : (count == 2 ? total : (e == 1 ? total / 2 : total - total / 2));
            sqlite3_bind_int64(entry.s, 1, voucherId);
            sqlite3_bind_int64(entry.s, 2, 1 + random.bounded(accounts));
            bindText(entry.s, 3, debit ? QStringLiteral("D") : QStringLiteral("K"));
            bindAmount(entry.s, 4, amount);
            bindText(entry.s, 5, QStringLiteral("Vienti %1/%2 Åbo–Öljy").arg(v).arg(e + 1));
            entry.run();
            ++entries;
        }
    }
    return entries;
}

} // namespace

qint64 generateBook(const QString& path, const BookSize& size) {
    if (QFileInfo::exists(path)) {
        throw std::runtime_error("the book exists already: " + path.toStdString());
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + path.toStdString());
    }
    qint64 entries = 0;
    try {
        exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; BEGIN");
        for (const char* ddl : Schema) {
            exec(db, ddl);
        }
        {
            Stmt account(db, "INSERT INTO tl (tlNumero, tlNimi, tlKuvaus) VALUES (?, ?, ?)");
            for (int a = 0; a < size.accounts; ++a) {
                sqlite3_bind_int64(account.s, 1, 1000 + a * 10);
                bindText(account.s, 2, QStringLiteral("Tili %1").arg(1000 + a * 10));
                bindText(account.s, 3, QStringLiteral("Kuvaus tilille %1").arg(a));
                account.run();
            }
        }
        QRandomGenerator random(20240101);
        entries = writeVouchers(
            db, "INSERT INTO \"to\" (toNumero, toPvm, toSelite) VALUES (?, ?, ?)",
            "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) VALUES (?, ?, ?, ?, ?)",
            size.vouchers, size.accounts, 2024, random);
        writeVouchers(
            db, "INSERT INTO toE (toENumero, toEPvm, toESelite) VALUES (?, ?, ?)",
            "INSERT INTO viE (viEtoID, viEtlID, viETyyppi, viEArvo, viESelite) VALUES (?, ?, ?, ?, ?)",
            size.vouchers, size.accounts, 2023, random);
        exec(db, "COMMIT");
        exec(db,
             "CREATE INDEX kontava_vi_vitoID ON vi (vitoID); CREATE INDEX kontava_vi_vitlID ON vi (vitlID); "
             "CREATE INDEX kontava_to_toPvm ON \"to\" (toPvm); CREATE INDEX kontava_to_toNumero ON \"to\" "
             "(toNumero)");
    } catch (...) {
        sqlite3_close(db);
        QFile::remove(path);
        throw;
    }
    sqlite3_close(db);
    return entries;
}

} // namespace bench
