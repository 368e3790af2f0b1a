/*
 * Builds small SQLite books for the database tests and reads them back without going through the
 * program. makeBook creates a book through db::Engine with six tables, four accounts in tl and two
 * rows in ma, then closes it; addVouchers fills an open book with balanced vouchers. The other
 * helpers look at the files directly, through QFile or the sqlite3 C API. Every path comes from
 * tempPath under the test's temporary root.
 */
#include "book_fixture.h"

#include "test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace dbtest {

QString tempPath(const QString& name) {
    // The name is joined onto tempRoot as it is; the file is neither created nor checked.
    return QString::fromStdString((kontava::test::tempRoot() / name.toStdString()).string());
}

QString makeBook(const QString& name) {
    const QString path = tempPath(name);
    db::Database book = db::Engine::CreateDatabase(path);
    // The tables are created in this order before any rows are inserted. to is bracketed because
    // it is an SQL keyword.
    const char* ddl[] = {
        "CREATE TABLE [to] (toID INTEGER PRIMARY KEY AUTOINCREMENT, toNumero INTEGER, toPvm DATETIME, "
        "toSelite VARCHAR(255), toAvaustosite BOOLEAN NOT NULL DEFAULT 0)",
        "CREATE TABLE vi (viID INTEGER PRIMARY KEY AUTOINCREMENT, vitoID INTEGER, vitlID INTEGER, "
        "viTyyppi VARCHAR(1), viArvo CURRENCY, viSelite VARCHAR(255), viAvausvienti BOOLEAN NOT NULL DEFAULT "
        "0)",
        "CREATE TABLE tl (tlID INTEGER PRIMARY KEY AUTOINCREMENT, tlNumero INTEGER, tlNimi VARCHAR(50), "
        "tlAlkusaldo CURRENCY, tlLoppusaldo CURRENCY)",
        "CREATE TABLE ma (maID INTEGER PRIMARY KEY AUTOINCREMENT, maNimi VARCHAR(50), maTyyppi SMALLINT)",
        "CREATE TABLE mr (mrID INTEGER PRIMARY KEY AUTOINCREMENT, mrmaID INTEGER, mrTeksti VARCHAR(255), "
        "mrBelongsToGroup INTEGER, mrSaldoPuoli VARCHAR(1), mrIsVoitto BOOLEAN NOT NULL DEFAULT 0)",
        "CREATE TABLE Settings (setID INTEGER PRIMARY KEY AUTOINCREMENT, setSection VARCHAR(255), "
        "setKey VARCHAR(255), setString VARCHAR(255))",
    };
    for (const char* sql : ddl) {
        book.Execute(QString::fromUtf8(sql));
    }
    // In a fresh book these rows get tlID 1 to 4 in order: 1000 Kassa is 1, 1910 Pankki is 2, 3000
    // Jäsenmaksut is 3 and 4000 Vuokrat is 4. addVouchers relies on the ids 2 and 3.
    const char* accounts[] = {"1000, 'Kassa'", "1910, 'Pankki'", "3000, 'Jäsenmaksut'", "4000, 'Vuokrat'"};
    for (const char* a : accounts) {
        book.Execute(
            QStringLiteral("INSERT INTO tl (tlNumero, tlNimi) VALUES (%1)").arg(QString::fromUtf8(a)));
    }
    book.Execute("INSERT INTO ma (maNimi, maTyyppi) VALUES ('Tuloslaskelma', 1)");
    book.Execute("INSERT INTO ma (maNimi, maTyyppi) VALUES ('Tase', 2)");
    book.Close();
    return path;
}

void addVouchers(db::Database& book, int n) {
    // Voucher i is dated 2024-01-01 plus i % 365 days, so i = 1 falls on January 2 and i = 365 on
    // January 1 again.
    for (int i = 1; i <= n; ++i) {
        const QDate date = QDate(2024, 1, 1).addDays(i % 365);
        book.Execute("INSERT INTO [to] (toNumero, toPvm, toSelite) VALUES (?, ?, ?)",
                     {db::Value(i), db::Value(date), db::Value(QStringLiteral("Tosite %1 maksu").arg(i))});
        // The voucher's key is taken to be i, which holds only when the to table had no rows
        // before the call.
        const qint64 to = i;
        // Each voucher gets a debit on account id 2 and a credit on id 3 of the same amount,
        // 100500 + i ticks; for i = 1 that is 100501 ticks, or 10,0501. Every voucher therefore
        // balances.
        book.Execute("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) VALUES (?, 2, 'D', ?, ?)",
                     {db::Value(to), db::Value(db::Currency::fromTicks(100500 + i)),
                      db::Value(QStringLiteral("Rivi %1 debet").arg(i))});
        book.Execute("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) VALUES (?, 3, 'K', ?, ?)",
                     {db::Value(to), db::Value(db::Currency::fromTicks(100500 + i)),
                      db::Value(QStringLiteral("Rivi %1 kredit").arg(i))});
    }
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // The file is truncated before writing; if it cannot be opened, nothing is written and nothing
    // is reported.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(bytes);
    }
}

QStringList sideFiles(const QString& path) {
    QStringList found;
    // Only the side files that exist are returned, always in the order -wal, -shm, -journal.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        if (QFileInfo::exists(path + QLatin1String(side))) {
            found << QString::fromLatin1(side);
        }
    }
    return found;
}

// The output lists each table name on its own line, sorted by name, followed by its rows in rowid
// order. Each value ends with '|' and NULL is written <null>, so a fresh tl row reads
// "1|1000|Kassa|<null>|<null>|".
QString dump(const QString& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    QStringList tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    QString text;
    for (const QString& table : tables) {
        text += table + QLatin1Char('\n');
        const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
        sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                text += sqlite3_column_type(st, i) == SQLITE_NULL
                            ? QStringLiteral("<null>")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                text += QLatin1Char('|');
            }
            text += QLatin1Char('\n');
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return text;
}

int count(const QString& path, const char* sql) {
    sqlite3* raw = nullptr;
    // Returns -1 when the query cannot be prepared or yields no row. Otherwise it returns the
    // first column of the first row as an int; finalizing a null statement is a no-op in SQLite.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        n = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return n;
}

} // namespace dbtest
