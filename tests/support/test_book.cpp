/*
 * Builds a fresh book file for each test from the schema fixture, brings it up to date through the
 * program's own schema upgrade, and points the program's settings and shared connection at it. The
 * add helpers insert through the program's database layer and return the table's largest key,
 * which is the new row's key only while keys grow. The read helpers turn query results into text
 * for comparison. Failure conditions are set up either through the program's layer or through a
 * separate sqlite connection: a read-only file, a held write lock, or a full disk. Each is lifted
 * by a returned function, by freeDisk or by a teardown hook. CapturedOutput replaces the report
 * output and keeps the last laid-out page model.
 */
#include "test_book.h"

#include "book_builder.h"
#include "book_settings.h"
#include "platform/report/db/report_db_source.h"
#include "platform/report/report_control.h"
#include "platform/report/report_text_dump.h"
#include "shell/dbc.h"
#include "shell/report_access.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QFile>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace kontava::test {

namespace {

// Parses a fixture amount in invariant form such as "100.25". Text that does not parse throws
// instead of storing some default, so a mistyped amount fails the test at once.
db::Currency amountOf(const QString& amount) {
    const auto value = db::Currency::fromInvariantText(amount);
    if (!value) {
        throw std::invalid_argument("fixture amount is no amount: " + amount.toStdString());
    }
    return *value;
}

// Runs sql on the book through a connection of its own, beside the program's.
void execBeside(const QString& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A connection of its own, independent of the program's shared one, so a failure here cannot
    // leave the program's connection in a half-done state.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        // Waits up to 5 s for the program's connection to release a lock, instead of failing at
        // once with SQLITE_BUSY.
        sqlite3_busy_timeout(db, 5000);
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // The message is read before the close because it belongs to the handle. A null handle after
    // open_v2 happens only when sqlite could not allocate one.
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    // Runs after a failed open too, because open_v2 usually returns a handle that still has to be
    // closed.
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        throw std::runtime_error(sql + ": " + message);
    }
}

// Each of these six tables gets one ballast trigger per operation below, 12 triggers in all.
// Deletes get none, so deleting rows still works on the full disk.
const char* const kBallastTables[] = {"to", "vi", "tpPohjat", "vipPohjat", "ma", "mr"};
const char* const kBallastGrowth[] = {"INSERT", "UPDATE"};

} // namespace

// The order matters. Settings are reset and the reset-after-test hook is registered before the
// settings point at the new book. Only then is the shared connection opened, so the upgrade runs
// on the connection the program itself uses.
Book::Book() {
    const auto file = tempRoot() / "kirja.mdb";
    data::buildBookFile(file, {sourceDir() / "data" / "schema.sql"});
    path = QString::fromStdString(file.string());
    ResetSettings();
    addTearDownHook([] { ResetSettings(); });
    PointSettingsAtBook(path, QStringLiteral("Testiyhdistys ry"), 2012);
    Settings().SoundEnabled = true;
    db::Database db = SharedDBC().AvaaDB();
    UpdateDatabase(db);
}

db::Database Book::database() const {
    return SharedDBC().AvaaDB();
}

// The new account's key is read back as the largest tlID; an account of number 100 added to an
// empty tl returns that row's key.
qint32 Book::addAccount(qint32 number, const std::optional<QString>& name) {
    database().Execute(QStringLiteral("INSERT INTO tl (tlNumero, tlNimi) VALUES (?, ?)"),
                       {number, name ? db::Value(*name) : db::Value()});
    return scalar(QStringLiteral("SELECT MAX(tlID) FROM tl")).toLong();
}

qint32 Book::addVoucher(qint32 number, const QDate& date, const QString& description, bool opening,
                        bool closing) {
    database().Execute(
        QStringLiteral("INSERT INTO to (toNumero, toPvm, toSelite, toAvaustosite, toPaatostosite) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {number, date, description, opening, closing});
    return scalar(QStringLiteral("SELECT MAX(toID) FROM to")).toLong();
}

qint32 Book::addOpeningVoucher(const QDate& date) {
    return addVoucher(0, date, QStringLiteral("Avaus"), true);
}

// A null description (the default QString) is stored as Null, while an empty but non-null one is
// stored as empty text.
qint32 Book::addEntry(qint32 voucherId, qint32 accountId, const QString& side, const QString& amount,
                      const EntryFlags& flags) {
    database().Execute(
        QStringLiteral(
            "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti, viAutomaatti) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {voucherId, accountId, side, amountOf(amount),
         flags.description.isNull() ? db::Value() : db::Value(flags.description), flags.opening,
         flags.automatic});
    return scalar(QStringLiteral("SELECT MAX(viID) FROM vi")).toLong();
}

// The key is stored exactly as given, without the largest-plus-one rule of the helpers below.
qint32 Book::addPreviousVoucherWithKey(qint32 key, qint32 number, const QDate& date) {
    database().Execute(QStringLiteral("INSERT INTO toE (toEID, toENumero, toEPvm) VALUES (?, ?, ?)"),
                       {key, number, date});
    return key;
}

qint32 Book::addPreviousVoucher(qint32 number, const QDate& date, bool opening) {
    const db::Value largest = scalar(QStringLiteral("SELECT MAX(toEID) FROM toE"));
    // MAX over an empty table is Null, giving key 1; with keys 1 and 4 present the next key is 5.
    const qint32 key = (largest.isNull() ? 0 : largest.toLong()) + 1;
    database().Execute(
        QStringLiteral("INSERT INTO toE (toEID, toENumero, toEPvm, toEAvaustosite) VALUES (?, ?, ?, ?)"),
        {key, number, date, opening});
    return key;
}

qint32 Book::addPreviousEntryTo(qint32 voucherId, qint32 accountId, const QString& side,
                                const QString& amount) {
    const db::Value largest = scalar(QStringLiteral("SELECT MAX(viEID) FROM viE"));
    const qint32 key = (largest.isNull() ? 0 : largest.toLong()) + 1;
    database().Execute(QStringLiteral("INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {key, voucherId, accountId, side, amountOf(amount)});
    return key;
}

qint32 Book::addPreviousEntry(qint32 accountId, const QString& side, const QString& amount, bool opening) {
    const db::Value largest = scalar(QStringLiteral("SELECT MAX(viEID) FROM viE"));
    const qint32 key = (largest.isNull() ? 0 : largest.toLong()) + 1;
    // The entry is always attached to previous voucher 1, which this helper does not create.
    database().Execute(
        QStringLiteral("INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viEAvausvienti) "
                       "VALUES (?, 1, ?, ?, ?, ?)"),
        {key, accountId, side, amountOf(amount), opening});
    return key;
}

qint32 Book::addModel(const QString& name, qint16 type, qint32 incomeModelId) {
    database().Execute(QStringLiteral("INSERT INTO ma (maNimi, maTyyppi, maTulosMaID) VALUES (?, ?, ?)"),
                       {name, int(type), incomeModelId});
    return scalar(QStringLiteral("SELECT MAX(maID) FROM ma")).toLong();
}

qint32 Book::addRow(qint32 modelId, const QString& text, const Row& row) {
    database().Execute(
        QStringLiteral(
            "INSERT INTO mr (mrmaID, mrBelongsToGroup, mrGroupOrder, mrTeksti, mrSaldoPuoli, mrTilit, "
            "mrKaava, mrIsLiikevaihto, mrIsEquation, mrIsVoitto, mrtlID, mrviTyyppi) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {modelId, row.parent, row.order, text, row.side, row.accounts, row.formula, row.turnover,
         row.equation, row.profit, row.tlId, row.entrySide});
    return scalar(QStringLiteral("SELECT MAX(mrID) FROM mr")).toLong();
}

// Every id is followed by a comma, the last one included: {12, 15} gives "12,15,", and an empty
// list gives "".
QString Book::ids(std::initializer_list<qint32> accounts) {
    QString text;
    for (qint32 id : accounts) {
        text += QString::number(id) + QLatin1Char(',');
    }
    return text;
}

// A delete followed by an insert acts as add-or-replace, whatever keys the table has. The two
// statements are not run in one transaction.
void Book::setSetting(const QString& key, const QString& value) {
    database().Execute(QStringLiteral("DELETE FROM Settings WHERE setSection = 'KONTAVA' AND setKey = ?"),
                       {key});
    database().Execute(
        QStringLiteral("INSERT INTO Settings (setSection, setKey, setString) VALUES ('KONTAVA', ?, ?)"),
        {key, value});
}

// Returns the first column of the first row; a query with no rows gives a default Value, which is
// Null.
db::Value Book::scalar(const QString& sql, const db::Params& params) const {
    db::Recordset rs = database().OpenRecordset(sql, db::RecordsetType::Snapshot, params);
    if (rs.Eof()) {
        return {};
    }
    return rs.Field(0);
}

// An empty where adds no clause; count("tl", "tlNumero > 100") runs SELECT COUNT(*) AS n FROM tl
// WHERE tlNumero > 100.
int Book::count(const QString& table, const QString& where) const {
    return scalar(QStringLiteral("SELECT COUNT(*) AS n FROM %1 %2")
                      .arg(table, where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where))
        .toLong();
}

std::vector<std::vector<QStringList>> Book::tableRows(const QStringList& tables) const {
    std::vector<std::vector<QStringList>> result;
    for (const QString& table : tables) {
        // The brackets quote the table name, and ORDER BY 1 sorts by the first column, so two
        // snapshots of unchanged tables compare equal.
        result.push_back(rows(QStringLiteral("SELECT * FROM [%1] ORDER BY 1").arg(table)));
    }
    return result;
}

std::vector<QStringList> Book::rows(const QString& sql) const {
    std::vector<QStringList> result;
    db::Recordset rs = database().OpenRecordset(sql, db::RecordsetType::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const db::Value v = rs.Field(i);
            if (v.isNull()) {
                row << QStringLiteral("<null>");
            } else if (rs.FieldType(i) == db::DataType::Currency) {
                row << v.toCurrency().toInvariantText();
            } else {
                row << v.toString();
            }
        }
        result.push_back(row);
    }
    return result;
}

// The text must parse, because the result is dereferenced without a check.
db::Currency eur(const char* invariantText) {
    return *db::Currency::fromInvariantText(QString::fromLatin1(invariantText));
}

void installReportTemplates() {
    // Only .rpt files are copied, overwriting any copy already in this test's program folder.
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir() / "reports")) {
        if (entry.path().extension() == ".rpt") {
            std::filesystem::copy_file(entry.path(), programDir() / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

// Keeps the shared model itself and returns no message, so the caller carries on as after a shown
// preview; runs counts previews and prints together.
std::optional<QString> CapturedOutput::showPreview(std::shared_ptr<const report::PageModel> m,
                                                   const report::PrintJob& j) {
    model = std::move(m);
    job = j;
    ++previews;
    ++runs;
    return std::nullopt;
}

std::optional<QString> CapturedOutput::print(const report::PageModel& m, const report::PrintJob& j) {
    // print receives only a reference, so the model is copied into a new shared object that
    // outlives the call.
    model = std::make_shared<const report::PageModel>(m);
    job = j;
    ++prints;
    ++runs;
    return std::nullopt;
}

QString CapturedOutput::dump() const {
    return model ? report::textDump(*model) : QString();
}

std::shared_ptr<CapturedOutput> CaptureReports() {
    // The templates are copied first, so the report control finds them in the program folder when
    // a report runs.
    installReportTemplates();
    auto output = std::make_shared<CapturedOutput>();
    MainReportControl().setDataSource(std::make_shared<report::DatabaseDataSource>());
    MainReportControl().setOutput(output);
    return output;
}

std::function<void()> Book::makeReadOnly() const {
    // Removes every write bit. The returned function sets owner read and write only, not the mode
    // the file had before.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    return [p = path] { QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner); };
}

std::function<void()> Book::holdWriteLock() const {
    sqlite3* other = nullptr;
    // A second handle starts an exclusive transaction and keeps it open until the returned
    // function rolls it back, so every write the program tries meets a locked book.
    sqlite3_open(QFile::encodeName(path).constData(), &other);
    EXPECT_EQ(
        sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE tl SET tlNimi = tlNimi;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    const int timeout = db::Engine::BusyTimeout();
    // A 100 ms wait makes the program's writes fail quickly instead of waiting out the usual
    // timeout. The old value is captured and restored by the returned function before the lock is
    // released.
    db::Engine::SetBusyTimeout(100);
    return [other, timeout] {
        db::Engine::SetBusyTimeout(timeout);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    };
}

void Book::runBeside(const std::string& sql) const {
    execBeside(path, sql);
}

// The program's connection when it is open (a closed one opens later under the growth limit).
std::vector<db::Database> Book::programsConnection() const {
    // A closed shared connection is not opened here; it picks up the growth limit when it is
    // opened later.
    if (!SharedDBC().IsOpen()) {
        return {};
    }
    return {database()};
}

void Book::fillDisk(std::initializer_list<db::Database> alsoThrough) {
    // Builds a single script: the ballast table, then for each table and operation a trigger that
    // adds a 16384-byte zero blob after every row written. Each trigger is dropped first, so
    // calling fillDisk twice does not fail on a trigger that already exists.
    std::string sql = "CREATE TABLE IF NOT EXISTS kontava_test_ballast (b BLOB);";
    for (const char* table : kBallastTables) {
        for (const char* operation : kBallastGrowth) {
            const std::string name = std::string("kontava_test_ballast_") + table + "_" + operation;
            sql += "DROP TRIGGER IF EXISTS " + name + "; CREATE TRIGGER " + name + " AFTER " + operation +
                   " ON \"" + table +
                   "\" BEGIN INSERT INTO kontava_test_ballast VALUES (zeroblob(16384)); END;";
        }
    }
    execBeside(path, sql);
    // Connections opened while the disk is full (the start-up's, a window's own) cannot grow it
    // either, also when a test ends with the disk full.
    static const bool limitLiftedAfterEveryTest =
        (addTearDownHook([] { db::Engine::SetGrowthLimit(-1); }), true);
    (void)limitLiftedAfterEveryTest;
    // Connections the layer opens from now on get no room to grow; open ones are capped in the
    // loop below.
    db::Engine::SetGrowthLimit(0);
    std::vector<db::Database> connections = programsConnection();
    connections.insert(connections.end(), alsoThrough.begin(), alsoThrough.end());
    for (db::Database& connection : connections) {
        // A read first, so that the connection knows the size the triggers gave the book; a limit
        // below the size is taken as the size itself.
        connection.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM tl"), db::RecordsetType::Snapshot, {});
        // A cap of one page is below any book's size, so sqlite keeps the current size as the cap.
        connection.Execute(QStringLiteral("PRAGMA max_page_count = 1"));
    }
}

void Book::freeDisk(std::initializer_list<db::Database> alsoThrough) {
    // The limits are lifted before the ballast goes, in reverse order of fillDisk.
    db::Engine::SetGrowthLimit(-1);
    std::vector<db::Database> connections = programsConnection();
    connections.insert(connections.end(), alsoThrough.begin(), alsoThrough.end());
    for (db::Database& connection : connections) {
        // Raises the page cap of the open connections again.
        connection.Execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    }
    std::string sql;
    for (const char* table : kBallastTables) {
        for (const char* operation : kBallastGrowth) {
            sql +=
                std::string("DROP TRIGGER IF EXISTS kontava_test_ballast_") + table + "_" + operation + ";";
        }
    }
    // The triggers are dropped before the table they insert into.
    execBeside(path, sql + "DROP TABLE IF EXISTS kontava_test_ballast;");
}

} // namespace kontava::test
