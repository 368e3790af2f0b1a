// Result sets as the record classes and bound views use them.
#include "book_fixture.h"
#include "error_of.h"

#include <QFile>
#include <db/database.h>
#include <db/transaction.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

using db::Currency;
using db::Value;

namespace {

class Recordsets : public ::testing::Test {
protected:
    void SetUp() override {
        path = dbtest::makeBook();
        book = db::Engine::OpenDatabase(path);
    }
    QString path;
    db::Database book;
};

} // namespace

TEST_F(Recordsets, NewRowKeyIsKnownBeforeUpdateAndKeysAreConsecutive) {
    qint64 keys[3] = {};
    for (qint64& key : keys) {
        db::Recordset rs = book.OpenRecordset("SELECT * FROM to WHERE toID = 0", db::RecordsetType::Dynaset);
        EXPECT_TRUE(rs.Bof() && rs.Eof());
        rs.AddNew();
        EXPECT_EQ(rs.EditMode(), db::EditMode::Add);
        rs.SetField("toNumero", 7);
        rs.SetField("toPvm", QDate(2024, 5, 31));
        rs.SetField("toSelite", QStringLiteral("Jäsenmaksu"));
        rs.SetField("toAvaustosite", true);
        key = rs.Field("toID").toLong();
        rs.Update();
        EXPECT_EQ(rs.EditMode(), db::EditMode::None);
        rs.Close();
    }
    EXPECT_EQ(keys[0], 1);
    EXPECT_EQ(keys[1], 2);
    EXPECT_EQ(keys[2], 3);

    db::Recordset stored = book.OpenRecordset("SELECT * FROM to WHERE toID = 2");
    EXPECT_EQ(stored.Field("TONUMERO").toLong(), 7);
    EXPECT_EQ(stored.Field("toPvm").toDate(), QDate(2024, 5, 31));
    EXPECT_EQ(stored.Field("toSelite").toString(), QStringLiteral("Jäsenmaksu"));
    EXPECT_TRUE(stored.Field("toAvaustosite").toBool());
}

TEST_F(Recordsets, CounterKeysDoNotCollide) {
    db::Database other = db::Engine::OpenDatabase(path);
    db::Recordset a = book.OpenRecordset("SELECT * FROM vi WHERE viID = 0");
    db::Recordset b = other.OpenRecordset("SELECT * FROM vi WHERE viID = 0");
    a.AddNew();
    b.AddNew();
    const qint64 ka = a.Field("viID").toLong();
    const qint64 kb = b.Field("viID").toLong();
    EXPECT_EQ(ka, 1);
    EXPECT_EQ(kb, 2);
    b.Update();
    a.Update();
    // A key is reserved in the book itself, so a cancelled add leaves a gap, as Jet's counters did.
    a.AddNew();
    EXPECT_EQ(a.Field("viID").toLong(), 3);
    a.CancelUpdate();
    a.AddNew();
    EXPECT_EQ(a.Field("viID").toLong(), 4);
    // A key written by the caller is the row's key.
    a.SetField("viID", 40);
    a.Update();
    db::Recordset check =
        book.OpenRecordset("SELECT viID FROM vi ORDER BY viID", db::RecordsetType::Snapshot);
    QList<qint64> stored;
    for (; !check.Eof(); check.MoveNext()) {
        stored << check.Field("viID").toLong();
    }
    EXPECT_EQ(stored, (QList<qint64>{1, 2, 40}));
    // A new row takes the field defaults: Boolean False, others Null.
    a.AddNew();
    EXPECT_EQ(a.Field("viAvausvienti"), Value(false));
    EXPECT_TRUE(a.Field("viArvo").isNull());
    EXPECT_EQ(a.Field("viID").toLong(), 41);
}

TEST_F(Recordsets, MovesAsJetDid) {
    dbtest::addVouchers(book, 3);
    db::Recordset rs = book.OpenRecordset("SELECT * FROM to ORDER BY toNumero");
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.Field("toNumero").toLong(), 1);
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(errorOf<db::DbError>([&] { (void)rs.Field("toNumero"); }), db::err::NoCurrentRecord);
    EXPECT_EQ(errorOf<db::DbError>([&] { rs.MovePrevious(); }), db::err::NoCurrentRecord);
    rs.MoveNext();
    EXPECT_EQ(rs.Field("toNumero").toLong(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.Field("toNumero").toLong(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(errorOf<db::DbError>([&] { rs.MoveNext(); }), db::err::NoCurrentRecord);
    rs.MovePrevious();
    EXPECT_EQ(rs.Field("toNumero").toLong(), 3);
    rs.MoveFirst();
    EXPECT_EQ(rs.Field("toNumero").toLong(), 1);
    EXPECT_EQ(errorOf<db::DbError>([&] { (void)rs.Field("eiOle"); }), db::err::ItemNotFound);
    EXPECT_EQ(rs.FieldIndex("TOSELITE"), rs.FieldIndex("toSelite"));

    db::Recordset empty = book.OpenRecordset("SELECT * FROM to WHERE toNumero > 99");
    EXPECT_TRUE(empty.Bof() && empty.Eof());
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(errorOf<db::DbError>([&] { empty.MoveFirst(); }), db::err::NoCurrentRecord);
}

TEST_F(Recordsets, EditUpdateDeleteAndRequery) {
    dbtest::addVouchers(book, 3);
    db::Recordset rs = book.OpenRecordset("SELECT * FROM vi WHERE vitoID = 2 ORDER BY viID");
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(errorOf<db::DbError>([&] { rs.SetField("viArvo", 1); }), db::err::UpdateWithoutEdit);
    EXPECT_EQ(errorOf<db::DbError>([&] { rs.Update(); }), db::err::UpdateWithoutEdit);
    rs.Edit();
    EXPECT_EQ(rs.EditMode(), db::EditMode::InProgress);
    rs.SetField("viArvo", Value(*Currency::parseFinnish(QStringLiteral("1 234,5"))));
    rs.SetField("viSelite", QStringLiteral("korjattu"));
    EXPECT_EQ(rs.Field("viSelite").toString(), QStringLiteral("korjattu")); // the edit buffer
    rs.Update();
    EXPECT_EQ(rs.Field("viArvo").toCurrency().ticks(), 12345000);
    EXPECT_EQ(rs.Field("viArvo").kind(), Value::Kind::Currency);

    // Moving away drops a pending edit.
    rs.Edit();
    rs.SetField("viSelite", QStringLiteral("unohtuu"));
    rs.MoveNext();
    rs.MoveFirst();
    EXPECT_EQ(rs.Field("viSelite").toString(), QStringLiteral("korjattu"));

    rs.Delete();
    EXPECT_EQ(errorOf<db::DbError>([&] { (void)rs.Field("viID"); }), db::err::RecordDeleted);
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.MoveNext();
    EXPECT_EQ(rs.Field("viTyyppi").toString(), QStringLiteral("K"));
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());

    book.Execute("INSERT INTO vi (vitoID, viTyyppi) VALUES (2, 'D')");
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Field("viTyyppi").toString(), QStringLiteral("K"));
}

TEST_F(Recordsets, FieldValuesAreCheckedAgainstTheirTypes) {
    db::Recordset rs = book.OpenRecordset("SELECT * FROM ma WHERE maID = 0");
    rs.AddNew();
    EXPECT_EQ(errorOf<db::DbError>([&] { rs.SetField("maNimi", QString(51, QLatin1Char('x'))); }),
              db::err::FieldTooSmall);
    EXPECT_EQ(errorOf<db::DbError>([&] { rs.SetField("maTyyppi", 40000); }), db::err::Overflow);
    EXPECT_EQ(errorOf<db::DbError>([&] { rs.SetField("maTyyppi", QStringLiteral("kaksi")); }),
              db::err::TypeMismatch);
    rs.SetField("maTyyppi", QStringLiteral("2"));
    rs.SetField("maNimi", QString(50, QLatin1Char('x')));
    rs.Update();
    db::Recordset vi = book.OpenRecordset("SELECT * FROM vi WHERE viID = 0");
    vi.AddNew();
    vi.SetField("viArvo", 0.1 + 0.2); // a double becomes four decimals
    vi.SetField("viAvausvienti", -1);
    vi.Update();
    db::Recordset back =
        book.OpenRecordset("SELECT viArvo, viAvausvienti FROM vi", db::RecordsetType::Snapshot);
    EXPECT_EQ(back.Field("viArvo").toCurrency().ticks(), 3000);
    EXPECT_EQ(back.Field("viAvausvienti"), Value(true));
    EXPECT_EQ(
        book.OpenRecordset("SELECT COUNT(*) AS n FROM vi WHERE viAvausvienti = True").Field("n").toLong(), 1);
}

TEST_F(Recordsets, UnnamedAggregatesReadAsExpr1000) {
    dbtest::addVouchers(book, 4);
    db::Recordset rs = book.OpenRecordset("SELECT MAX(toNumero), MAX(toPvm) FROM to WHERE toNumero >= 0");
    EXPECT_EQ(rs.FieldName(0), QStringLiteral("Expr1000"));
    EXPECT_EQ(rs.Field("Expr1000").toLong(), 4);
    EXPECT_EQ(rs.Field("Expr1001").toDate(), QDate(2024, 1, 5));
    db::Recordset none = book.OpenRecordset("SELECT MAX(toNumero) FROM to WHERE toNumero < 0");
    EXPECT_TRUE(none.Field("Expr1000").isNull());
    // Sums of amounts stay exact when read as Currency.
    for (int i = 0; i < 1000; ++i) {
        book.Execute("INSERT INTO vi (vitoID, viTyyppi, viArvo) VALUES (0, 'X', ?)",
                     {Value(*Currency::parseFinnish(QStringLiteral("0,10")))});
    }
    db::Recordset sum = book.OpenRecordset("SELECT SUM(viArvo) AS Yht FROM vi WHERE viTyyppi = 'X'");
    EXPECT_EQ(sum.Field("Yht").toCurrency(), Currency::fromUnits(100));
}

TEST_F(Recordsets, FindFirstAndBookmarks) {
    book.Execute("INSERT INTO ma (maNimi, maTyyppi) VALUES ('Laaja tase', 2)");
    db::Recordset rs = book.OpenRecordset("SELECT * FROM ma ORDER BY maNimi");
    EXPECT_EQ(rs.Field("maNimi").toString(), QStringLiteral("Laaja tase"));
    EXPECT_TRUE(rs.FindFirst("maID = 2"));
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Field("maNimi").toString(), QStringLiteral("Tase"));
    const db::Bookmark tase = rs.Bookmark();
    EXPECT_TRUE(rs.FindFirst("maNimi = 'TULOSLASKELMA' AND maTyyppi = 1"));
    EXPECT_EQ(rs.Field("maID").toLong(), 1);
    EXPECT_FALSE(rs.FindFirst("maID = 99"));
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.Field("maID").toLong(), 1); // no match keeps the row
    EXPECT_TRUE(rs.FindFirst("[ma].[maNimi] LIKE '*aaja*'"));
    EXPECT_EQ(rs.Field("maID").toLong(), 3);

    rs.SetBookmark(tase);
    EXPECT_EQ(rs.Field("maID").toLong(), 2);
    rs.AddNew();
    rs.SetField("maNimi", QStringLiteral("Uusi malli"));
    rs.Update();
    EXPECT_EQ(rs.Field("maID").toLong(), 2); // the row before AddNew stays current
    rs.SetBookmark(rs.LastModified());
    EXPECT_EQ(rs.Field("maNimi").toString(), QStringLiteral("Uusi malli"));
    EXPECT_EQ(rs.RecordCount(), 4);

    db::Recordset other = book.OpenRecordset("SELECT * FROM ma");
    EXPECT_EQ(errorOf<db::DbError>([&] { other.SetBookmark(tase); }), db::err::InvalidBookmark);
    // The older windows store, requery and then go to the row they stored last.
    rs.MoveFirst();
    rs.Edit();
    rs.SetField("maNimi", QStringLiteral("Ö-malli"));
    rs.Update();
    rs.Requery();
    rs.SetBookmark(rs.LastModified());
    EXPECT_EQ(rs.Field("maNimi").toString(), QStringLiteral("Ö-malli"));
    rs.SetBookmark(tase);
    EXPECT_EQ(rs.Field("maID").toLong(), 2);

    db::Recordset snapshot = book.OpenRecordset("SELECT * FROM ma", db::RecordsetType::Snapshot);
    const db::Bookmark first = snapshot.Bookmark();
    snapshot.Requery();
    EXPECT_EQ(errorOf<db::DbError>([&] { snapshot.SetBookmark(first); }), db::err::InvalidBookmark);
}

// Fault: a search re-read each row in turn and stopped with 3167 at the first row that another
// connection had deleted since the set read its keys, so no row after it could be found.
TEST_F(Recordsets, RowsDeletedElsewhereMatchNoSearchAndSayTheyAreGone) {
    dbtest::addVouchers(book, 5);
    db::Database other = db::Engine::OpenDatabase(path);
    db::Recordset rs = book.OpenRecordset("SELECT * FROM to ORDER BY toNumero");
    rs.MoveNext(); // toNumero 2, read before the deletion
    EXPECT_EQ(rs.Field("toNumero").toLong(), 2);
    EXPECT_FALSE(rs.CurrentDeleted());
    EXPECT_EQ(other.Execute("DELETE FROM [to] WHERE toNumero IN (1, 2, 4)"), 3);

    EXPECT_TRUE(rs.CurrentDeleted()) << "asked of the book, not of the row read before";
    EXPECT_TRUE(rs.FindFirst("toNumero >= 2"));
    EXPECT_EQ(rs.Field("toNumero").toLong(), 3);
    EXPECT_FALSE(rs.CurrentDeleted());
    EXPECT_TRUE(rs.FindFirst("toID = 5"));
    EXPECT_EQ(rs.Field("toNumero").toLong(), 5);
    for (const char* gone : {"toID = 4", "toNumero = 2", "toSelite = 'Tosite 1 maksu'", "True"}) {
        SCOPED_TRACE(gone);
        const bool found = rs.FindFirst(gone);
        EXPECT_EQ(found, std::string(gone) == "True");
        EXPECT_EQ(rs.Field("toNumero").toLong(), found ? 3 : 5) << "no match keeps the row";
    }

    // Moves still stop on a row deleted elsewhere, as Jet's did; the set says so.
    rs.MoveFirst();
    EXPECT_TRUE(rs.CurrentDeleted());
    EXPECT_EQ(errorOf<db::DbError>([&] { (void)rs.Field("toNumero"); }), db::err::RecordDeleted);
    rs.MoveLast();
    rs.Delete();
    EXPECT_TRUE(rs.CurrentDeleted()) << "deleted through the set";
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_FALSE(rs.CurrentDeleted()) << "no current row";
    rs.AddNew();
    EXPECT_FALSE(rs.CurrentDeleted()) << "the row being added";
    rs.CancelUpdate();
    db::Recordset snapshot = book.OpenRecordset("SELECT * FROM to", db::RecordsetType::Snapshot);
    other.Execute("DELETE FROM [to]");
    EXPECT_FALSE(snapshot.CurrentDeleted()) << "a snapshot holds its rows";
}

TEST_F(Recordsets, SnapshotsJoinsAndForwardOnlyAreReadOnly) {
    dbtest::addVouchers(book, 3);
    db::Recordset join = book.OpenRecordset("SELECT * FROM vi, to WHERE vitoID = toID AND toNumero = 2");
    EXPECT_FALSE(join.Updatable());
    EXPECT_EQ(join.RecordCount(), 2);
    EXPECT_EQ(join.Field("toSelite").toString(), QStringLiteral("Tosite 2 maksu"));
    EXPECT_EQ(join.Field("viTyyppi").toString(), QStringLiteral("D"));
    EXPECT_EQ(errorOf<db::DbError>([&] { join.Edit(); }), db::err::ReadOnly);

    db::Recordset snapshot = book.OpenRecordset("SELECT * FROM tl", db::RecordsetType::Snapshot);
    EXPECT_EQ(errorOf<db::DbError>([&] { snapshot.AddNew(); }), db::err::ReadOnly);

    db::Recordset forward =
        book.OpenRecordset("SELECT * FROM vi ORDER BY viID", db::RecordsetType::ForwardOnly);
    int rows = 0;
    Currency total;
    while (!forward.Eof()) {
        total += forward.Field("viArvo").toCurrency();
        ++rows;
        forward.MoveNext();
    }
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(forward.RecordCount(), 6);
    EXPECT_EQ(total.ticks(), 2 * (100501 + 100502 + 100503));
    EXPECT_EQ(errorOf<db::DbError>([&] { forward.MoveFirst(); }), db::err::InvalidOperation);
    // The whole set was read, so a writer is not kept waiting by it.
    book.Execute("DELETE FROM vi");
}

TEST_F(Recordsets, OpensATableOrQueryByName) {
    db::Recordset rs = book.OpenRecordset("tl");
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_TRUE(rs.Updatable());
    book.CreateQueryDef("tilit", "SELECT tlNumero, tlNimi FROM tl WHERE tlNumero >= 3000");
    EXPECT_EQ(book.OpenRecordset("tilit").RecordCount(), 2);
}

TEST_F(Recordsets, AHalfReadSetNeverBlocksTheNextStatement) {
    dbtest::addVouchers(book, 50);
    db::Database other = db::Engine::OpenDatabase(path);
    db::Recordset dynaset = book.OpenRecordset("SELECT * FROM vi ORDER BY viID");
    db::Recordset forward =
        book.OpenRecordset("SELECT * FROM vi ORDER BY viID", db::RecordsetType::ForwardOnly);
    EXPECT_EQ(dynaset.Field("viID").toLong(), 1);
    forward.MoveNext();
    EXPECT_EQ(forward.Field("viID").toLong(), 2);
    // Another connection writes, then this one: its half-read sets must not hold an old snapshot.
    other.Execute("UPDATE vi SET viSelite = 'toinen' WHERE viID = 3");
    EXPECT_EQ(book.Execute("UPDATE vi SET viSelite = 'muutettu' WHERE viID <= 4"), 4);
    EXPECT_EQ(book.Execute("DELETE FROM vi WHERE viID = 5"), 1);

    // A dynaset reads its rows by key when they become current, as Jet's did.
    dynaset.MoveNext();
    dynaset.MoveNext();
    EXPECT_EQ(dynaset.Field("viSelite").toString(), QStringLiteral("muutettu"));
    dynaset.MoveNext();
    dynaset.MoveNext();
    EXPECT_EQ(errorOf<db::DbError>([&] { (void)dynaset.Field("viSelite"); }), db::err::RecordDeleted);
    EXPECT_EQ(dynaset.RecordCount(), 100);
    // A forward-only set goes on with the rows as they were when it was opened.
    forward.MoveNext();
    EXPECT_EQ(forward.Field("viID").toLong(), 3);
    EXPECT_EQ(forward.Field("viSelite").toString(), QStringLiteral("Rivi 2 debet"));
    int rest = 0;
    for (; !forward.Eof(); forward.MoveNext()) {
        ++rest;
    }
    EXPECT_EQ(rest, 98);
    other.Close();
}

// Reservations were kept by device and inode for the whole process, so a new book whose file
// took a deleted book's inode handed out keys after the old book's (3001 in place of 1).
TEST_F(Recordsets, CounterKeysFollowTheFileAfterEveryConnectionClosed) {
    {
        db::Recordset rs = book.OpenRecordset("SELECT * FROM vi WHERE viID = 0");
        for (int i = 0; i < 5; ++i) {
            rs.AddNew();
            rs.Update();
        }
    }
    book.Close();
    // Another file at the same device and inode, as far as the layer can tell.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    sqlite3_exec(raw, "DELETE FROM vi; DELETE FROM sqlite_sequence;", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    book = db::Engine::OpenDatabase(path);
    db::Recordset rs = book.OpenRecordset("SELECT * FROM vi WHERE viID = 0");
    rs.AddNew();
    EXPECT_EQ(rs.Field("viID").toLong(), 1);
}

TEST_F(Recordsets, StoredFieldsReadAsTheirFields) {
    dbtest::addVouchers(book, 2);
    book.Execute("UPDATE vi SET viArvo = NULL WHERE viID = 2");
    const char* sql =
        "SELECT viID, viTyyppi, viArvo, toPvm, toSelite FROM vi, to WHERE vitoID = toID ORDER BY viID";
    for (const auto type : {db::RecordsetType::ForwardOnly, db::RecordsetType::Snapshot}) {
        db::Recordset rs = book.OpenRecordset(sql, type);
        int rows = 0;
        std::vector<db::StoredField> row(static_cast<std::size_t>(rs.FieldCount()));
        for (; !rs.Eof(); rs.MoveNext(), ++rows) {
            rs.StoredRow(row.data());
            for (int i = 0; i < rs.FieldCount(); ++i) {
                EXPECT_EQ(rs.FieldOf(i, rs.Stored(i)), rs.Field(i)) << "row " << rows << ", field " << i;
                // The whole row at once stores what each field stores.
                const db::StoredField one = rs.Stored(i);
                const db::StoredField& all = row[static_cast<std::size_t>(i)];
                EXPECT_EQ(all.storage, one.storage) << "row " << rows << ", field " << i;
                EXPECT_EQ(all.integer, one.integer) << "row " << rows << ", field " << i;
                EXPECT_EQ(all.real, one.real) << "row " << rows << ", field " << i;
                EXPECT_EQ(all.text, one.text) << "row " << rows << ", field " << i;
            }
        }
        EXPECT_EQ(rows, 4);
        EXPECT_EQ(errorOf<db::DbError>([&] { rs.StoredRow(row.data()); }), db::err::NoCurrentRecord);
    }
    db::Recordset rs = book.OpenRecordset(sql, db::RecordsetType::ForwardOnly);
    const db::StoredField side = rs.Stored(1);
    EXPECT_EQ(side.storage, db::StoredField::Storage::Text);
    EXPECT_EQ(side.text, QByteArrayView("D"));
    EXPECT_EQ(rs.Stored(3).storage, db::StoredField::Storage::Text); // dates are stored as text
    EXPECT_EQ(rs.Field(3).kind(), db::Value::Kind::Date);
    rs.MoveNext();
    EXPECT_EQ(rs.Stored(2).storage, db::StoredField::Storage::Null);

    db::Recordset dynaset = book.OpenRecordset("SELECT * FROM vi");
    EXPECT_EQ(errorOf<db::DbError>([&] { dynaset.Stored(0); }), db::err::InvalidOperation);
    db::StoredField fields[16];
    EXPECT_EQ(errorOf<db::DbError>([&] { dynaset.StoredRow(fields); }), db::err::InvalidOperation);
}

TEST_F(Recordsets, AFieldSaysWhenItsStoredTextReadsAsThatText) {
    book.Close();
    // Texts in columns of every declared type, as another program may have stored them.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  raw,
                  "CREATE TABLE kirjo (b BOOLEAN, s SMALLINT, l LONG, c CURRENCY, d DATETIME, "
                  "r DOUBLE, v VARCHAR(20), m TEXT);"
                  "INSERT INTO kirjo VALUES ('True', 'x', 'x', '1234567890123.4567', '2024-01-05', 'x', "
                  "'2024-01-05', CAST(X'EFBBBF41C3' AS TEXT));"
                  "INSERT INTO kirjo VALUES ('False', '2024-01-05', 'y', 'y', 'y', '2024-01-05', 'x', 'y');",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    book = db::Engine::OpenDatabase(path);
    db::Recordset rs = book.OpenRecordset("SELECT b, s, l, c, d, r, v, m, v & m AS e FROM kirjo",
                                          db::RecordsetType::ForwardOnly);
    std::vector<bool> readOtherwise(static_cast<std::size_t>(rs.FieldCount()), false);
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            // Texts that look like numbers are stored as numbers by the columns' affinity.
            const db::StoredField stored = rs.Stored(i);
            if (stored.storage != db::StoredField::Storage::Text) {
                continue;
            }
            const Value asText(QString::fromUtf8(stored.text));
            if (!(rs.Field(i) == asText) || rs.Field(i).kind() != Value::Kind::Text) {
                readOtherwise[static_cast<std::size_t>(i)] = true;
                EXPECT_FALSE(rs.StoredTextIsText(i)) << "field " << i;
            }
        }
    }
    // Booleans and dates read their texts as values of their own and say so (a currency column
    // stores its amount texts as numbers); every other column read each text as it is.
    const std::vector<bool> converting = {true, false, false, true, true, false, false, false, false};
    EXPECT_TRUE(readOtherwise[0]);
    EXPECT_TRUE(readOtherwise[4]);
    for (int i = 0; i < rs.FieldCount(); ++i) {
        EXPECT_EQ(rs.StoredTextIsText(i), !converting[static_cast<std::size_t>(i)]) << "field " << i;
    }
}

// Fault: an amount that is not whole is stored as a REAL, and past some size it came back as a
// neighbouring amount (10 000 000 000 000,0001 as 10 000 000 000 000). StoresExactly tells in
// advance what the book gives back: each amount is stored through a result set, as the records
// store theirs, and read back, and the two must agree, on both sides of the limits of four
// decimals (2^38 euros) and of cents (2^39 euros).
TEST_F(Recordsets, StoresExactlyTellsWhetherAStoredAmountComesBackAsItself) {
    const struct {
        const char* amount;
        bool exact;
    } named[] = {
        {"0.0001", true},
        {"-0.0001", true},
        {"274877906943.9999", true},
        {"274877906944.0006", true},
        {"274877906944.0007", false},
        {"-274877906944.0007", false},
        {"549755813888.05", true},
        {"549755813888.06", false},
        {"549767640152.8", true},
        {"549767640152.81", false},
        {"10000000000000.0001", false},
        {"10000000000000.5", false},
        {"50000000000000.01", false},
        {"50000000000000", true},
        {"922337203685477", true}, // every whole amount is stored as a whole number
        {"-922337203685477", true},
        {"922337203685477.5807", false},
    };
    std::vector<Currency> amounts;
    for (const auto& c : named) {
        const Currency amount = *Currency::fromInvariantText(QString::fromLatin1(c.amount));
        EXPECT_EQ(db::StoresExactly(amount), c.exact) << c.amount;
        amounts.push_back(amount);
    }
    // Every ten-thousandth around the limits, and every cent.
    for (const qint64 units : {Q_INT64_C(274877906943), Q_INT64_C(274877906944), Q_INT64_C(549755813887),
                               Q_INT64_C(549755813888), Q_INT64_C(900000000000)}) {
        for (qint64 ticks = 1; ticks < 300; ++ticks) {
            amounts.push_back(Currency::fromTicks(units * Currency::TicksPerUnit + ticks));
            amounts.push_back(Currency::fromTicks(-(units * Currency::TicksPerUnit + ticks)));
        }
        for (qint64 cents = 1; cents < 100; ++cents) {
            amounts.push_back(Currency::fromTicks(units * Currency::TicksPerUnit + cents * 100));
        }
    }
    {
        db::Transaction transaction(book);
        db::Recordset rs = book.OpenRecordset("SELECT * FROM vi WHERE viID = 0", db::RecordsetType::Dynaset);
        for (const Currency amount : amounts) {
            rs.AddNew();
            rs.SetField("vitoID", 1);
            rs.SetField("viArvo", amount);
            rs.Update();
        }
        transaction.commit();
    }
    db::Recordset rs =
        book.OpenRecordset("SELECT viArvo FROM vi ORDER BY viID", db::RecordsetType::ForwardOnly);
    int exact = 0;
    for (const Currency amount : amounts) {
        ASSERT_FALSE(rs.Eof());
        // A stored REAL past the range of the book's money reads as no amount at all.
        const bool back = errorOf<db::DbError>([&] { (void)rs.Field(0).toCurrency(); }) == 0 &&
                          rs.Field(0).toCurrency() == amount;
        EXPECT_EQ(db::StoresExactly(amount), back) << amount.toInvariantText().toStdString();
        exact += back ? 1 : 0;
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
    // Both outcomes are met in the sweep.
    EXPECT_GT(exact, 0);
    EXPECT_LT(exact, static_cast<int>(amounts.size()));
}
