/*
 * Builds a fresh book file for each test from the schema script, points the shared settings at it
 * and runs the program's schema upgrade on the shared connection. Every helper afterwards works
 * through SharedDBC().AvaaDB(). Each add helper inserts one row and reads back the table's largest
 * key as the new row's key, so that key is only right if nothing else inserts between the two
 * statements. addPreviousVoucher instead returns the key it was given. scalar and count read
 * single values through a snapshot recordset.
 */
#include "book_fixture.h"

#include "book_builder.h"
#include "shell/dbc.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace kontava::test {

// Settings are reset before the test and again by a teardown hook, so values set here or in the
// test do not carry into the next test. DatabasePath and the period are set before
// SharedDBC().AvaaDB() is called, and the schema upgrade runs last on that connection.
Book::Book() {
    const auto file = tempRoot() / "kirja.mdb";
    data::buildBookFile(file, {sourceDir() / "data" / "schema.sql"});
    path = QString::fromStdString(file.string());
    ResetSettings();
    addTearDownHook([] { ResetSettings(); });
    Settings().AppTitle = QStringLiteral("Kontava");
    Settings().DatabasePath = path;
    Settings().PeriodStart = QDate(2012, 1, 1);
    Settings().PeriodEnd = QDate(2012, 12, 31);
    Settings().SoundEnabled = true;
    db::Database db = SharedDBC().AvaaDB();
    UpdateDatabase(db);
}

db::Database Book::database() const {
    return SharedDBC().AvaaDB();
}

qint32 Book::addAccount(qint32 number, const QString& name) {
    database().Execute(QStringLiteral("INSERT INTO tl (tlNumero, tlNimi) VALUES (?, ?)"), {number, name});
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

qint32 Book::addEntry(qint32 voucherId, qint32 accountId, const QString& side, const QString& amount,
                      const QString& description) {
    // The amount is parsed as invariant text such as "400" or "2000312131.65". Text that does not
    // parse throws std::invalid_argument before anything is inserted.
    const auto value = db::Currency::fromInvariantText(amount);
    if (!value) {
        throw std::invalid_argument("fixture amount is no amount: " + amount.toStdString());
    }
    database().Execute(QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {voucherId, accountId, side, *value, description});
    return scalar(QStringLiteral("SELECT MAX(viID) FROM vi")).toLong();
}

qint32 Book::addPreviousVoucher(qint32 key, qint32 number, const QDate& date) {
    database().Execute(QStringLiteral("INSERT INTO toE (toEID, toENumero, toEPvm) VALUES (?, ?, ?)"),
                       {key, number, date});
    return key;
}

// An empty result gives a default-constructed Value, which the header calls Null. Otherwise the
// result is the first field of the first row.
db::Value Book::scalar(const QString& sql) const {
    db::Recordset rs = database().OpenRecordset(sql, db::RecordsetType::Snapshot);
    if (rs.Eof()) {
        return {};
    }
    return rs.Field(0);
}

// table goes in unquoted and where is pasted after WHERE as raw SQL; an empty where counts every
// row. For example, count("vi", "vitoID = 3") runs SELECT COUNT(*) AS n FROM vi WHERE vitoID = 3.
int Book::count(const QString& table, const QString& where) const {
    return scalar(QStringLiteral("SELECT COUNT(*) AS n FROM %1 %2")
                      .arg(table, where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where))
        .toLong();
}

} // namespace kontava::test
