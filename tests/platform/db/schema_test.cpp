// Table, field, index and stored-query definitions as the schema upgrade uses them.
#include "book_fixture.h"
#include "error_of.h"

#include <db/database.h>
#include <gtest/gtest.h>

using db::DataType;
using db::Value;

namespace {

// Reads the stored CREATE statement for one table from sqlite_master, with the table name bound as
// a parameter rather than spliced into the text, and returns the first column of the first row.
QString tableSql(db::Database& book, const QString& table) {
    // The layer's own schema text, as the book builder writes it.
    db::Recordset rs = book.OpenRecordset("SELECT sql FROM sqlite_master WHERE name = ?",
                                          db::RecordsetType::Snapshot, {Value(table)});
    return rs.Field(0).toString();
}

// SetUp runs before every test, so each test opens its own database from a fresh
// dbtest::makeBook() call instead of sharing one across tests.
class Schema : public ::testing::Test {
protected:
    void SetUp() override { book = db::Engine::OpenDatabase(dbtest::makeBook()); }
    db::Database book;
};

} // namespace

// Builds a table through the definition objects in the order the upgrade uses, then checks the
// generated SQL, how each field and the index read back, and that a second table whose name
// differs only in case is refused.
TEST_F(Schema, CreatesATableTheWayTheUpgradeDoes) {
    db::TableDef td = book.CreateTableDef("tlTarkastelut");
    db::FieldDef key = td.CreateField("tltID", DataType::Long);
    // AutoIncrField is OR'ed into the existing attributes rather than replacing them; the
    // read-back below expects FixedField alongside it.
    key.SetAttributes(key.Attributes() | db::AutoIncrField);
    td.AppendField(key);
    td.AppendField(td.CreateField("Numero", DataType::Long));
    td.AppendField(td.CreateField("Paiva", DataType::Date));
    td.AppendField(td.CreateField("Selite", DataType::Text, 255));
    td.AppendField(td.CreateField("Debet", DataType::Currency));
    td.AppendField(td.CreateField("Tyyppi", DataType::Integer));
    td.AppendField(td.CreateField("Valmis", DataType::Boolean));
    // The primary index on the auto-increment field does not become a separate index statement:
    // the expected SQL folds it into the column as INTEGER PRIMARY KEY AUTOINCREMENT.
    db::IndexDef pk = td.CreateIndex("PrimaryKey");
    pk.AppendField("tltID");
    pk.SetPrimary(true);
    td.AppendIndex(pk);
    book.AppendTableDef(td);
    // Reloads the definitions so the lookup below sees the table just appended.
    book.RefreshTableDefs();

    // The type mapping traced here: Long to INTEGER, Date to DATETIME, Text 255 to VARCHAR(255),
    // Currency to CURRENCY, Integer to SMALLINT, and Boolean to BOOLEAN NOT NULL DEFAULT 0, the
    // only column given a constraint.
    EXPECT_EQ(tableSql(book, "tlTarkastelut"),
              R"(CREATE TABLE "tlTarkastelut" ("tltID" INTEGER PRIMARY KEY AUTOINCREMENT, "Numero" INTEGER, )"
              R"("Paiva" DATETIME, "Selite" VARCHAR(255), "Debet" CURRENCY, "Tyyppi" SMALLINT, )"
              R"("Valmis" BOOLEAN NOT NULL DEFAULT 0))");
    // The upper-case lookup still finds the table, and Name() gives back the case it was created
    // with.
    const db::TableDef stored = book.TableDefNamed("TLTARKASTELUT");
    EXPECT_EQ(stored.Name(), QStringLiteral("tlTarkastelut"));
    struct Expect {
        const char* name;
        DataType type;
        int size;
        int attributes;
    };
    // Sizes read back in bytes: 4 for Long, 8 for Date and Currency, 2 for Integer and 1 for
    // Boolean, while Text reports its declared length of 255 and is the only VariableField.
    const Expect expected[] = {
        {"tltID", DataType::Long, 4, db::FixedField | db::AutoIncrField},
        {"Numero", DataType::Long, 4, db::FixedField},
        {"Paiva", DataType::Date, 8, db::FixedField},
        {"Selite", DataType::Text, 255, db::VariableField},
        {"Debet", DataType::Currency, 8, db::FixedField},
        {"Tyyppi", DataType::Integer, 2, db::FixedField},
        {"Valmis", DataType::Boolean, 1, db::FixedField},
    };
    const auto fields = stored.Fields();
    // ASSERT rather than EXPECT, so the loop below never indexes past a shorter list.
    ASSERT_EQ(fields.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(fields[i].Name(), QString::fromUtf8(expected[i].name));
        EXPECT_EQ(fields[i].Type(), expected[i].type) << expected[i].name;
        EXPECT_EQ(fields[i].Size(), expected[i].size) << expected[i].name;
        EXPECT_EQ(fields[i].Attributes(), expected[i].attributes) << expected[i].name;
    }
    const auto indexes = stored.Indexes();
    ASSERT_EQ(indexes.size(), 1);
    EXPECT_EQ(indexes[0].Name(), QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(indexes[0].Primary());
    EXPECT_EQ(indexes[0].Fields(), QStringList{"tltID"});
    EXPECT_EQ(errorOf<db::DbError>([&] { book.AppendTableDef(book.CreateTableDef("tltarkastelut")); }),
              db::err::ObjectExists);
}

// Lists the tables in the order TableDefs gives them, and checks that the layer's own bookkeeping
// table is neither listed nor reported by HasTable.
TEST_F(Schema, WalksTablesWithoutTheLayersOwn) {
    QStringList names;
    for (const db::TableDef& t : book.TableDefs()) {
        names << t.Name();
    }
    EXPECT_EQ(names, (QStringList{"to", "vi", "tl", "ma", "mr", "Settings"}));
    // HasTable matches case-blind: "TO" finds the table named "to".
    EXPECT_TRUE(book.HasTable("TO"));
    EXPECT_FALSE(book.HasTable("kontava_properties"));
    // A missing table and a missing field both raise ItemNotFound instead of returning an empty
    // definition.
    EXPECT_EQ(errorOf<db::DbError>([&] { (void)book.TableDefNamed("puuttuu"); }), db::err::ItemNotFound);
    EXPECT_EQ(errorOf<db::DbError>([&] { (void)book.TableDefNamed("vi").FieldNamed("puuttuu"); }),
              db::err::ItemNotFound);
}

// Adds Boolean and Long columns to tables that already hold rows, and checks what those existing
// rows read in the new columns.
TEST_F(Schema, BooleanAddedToATableWithRowsReadsFalse) {
    dbtest::addVouchers(book, 3);
    db::TableDef vi = book.TableDefNamed("vi");
    db::FieldDef f = vi.CreateField("viPaatosvienti", DataType::Boolean);
    f.SetDefaultValue(QString()); // as the upgrade does: no default of its own
    vi.AppendField(f);
    db::TableDef to = book.TableDefNamed("to");
    // Unlike the vi field above, these get no SetDefaultValue call.
    to.AppendField(to.CreateField("toPaatostosite", DataType::Boolean));
    to.AppendField(to.CreateField("toMaara", DataType::Long));

    EXPECT_EQ(vi.Fields().last().Name(), QStringLiteral("viPaatosvienti"));
    db::Recordset rs = book.OpenRecordset("SELECT COUNT(*) AS n FROM vi WHERE viPaatosvienti = False");
    // Six rows match because the three vouchers added six vi rows, and every one of them reads
    // False, not null.
    EXPECT_EQ(rs.Field("n").toLong(), 6);
    db::Recordset row = book.OpenRecordset("SELECT * FROM to WHERE toID = 1");
    // The Boolean column reads false on an existing row, but the Long column below reads null,
    // because only Boolean columns get NOT NULL DEFAULT 0.
    EXPECT_EQ(row.Field("toPaatostosite"), Value(false));
    EXPECT_TRUE(row.Field("toMaara").isNull());
    // A field name that differs only in case counts as existing.
    EXPECT_EQ(errorOf<db::DbError>([&] { vi.AppendField(vi.CreateField("VIPAATOSVIENTI", DataType::Long)); }),
              db::err::ObjectExists);
    vi.DeleteField("viPaatosvienti");
    EXPECT_FALSE(vi.HasField("viPaatosvienti"));
}

// A Format property is stored beside the field rather than in the column SQL; it can be set, found
// through a fresh walk, rewritten and read back.
TEST_F(Schema, FormatPropertyIsKeptBesideTheField) {
    db::FieldDef arvo = book.TableDefNamed("vi").FieldNamed("viArvo");
    // Reading an absent property throws PropertyNotFound, so callers test HasProperty first.
    EXPECT_FALSE(arvo.HasProperty("Format"));
    EXPECT_EQ(errorOf<db::DbError>([&] { (void)arvo.Property("Format"); }), db::err::PropertyNotFound);
    arvo.SetProperty("Format", Value(QStringLiteral("#,##0.00 mk")));
    // Read again through a fresh walk, as the upgrade does for every Currency field.
    for (const db::TableDef& t : book.TableDefs()) {
        // f is a non-const copy because SetProperty is called on it; the later lookup shows the
        // write reaches the database, not just this handle.
        for (db::FieldDef f : t.Fields()) {
            // Property names are case-blind, since "format" finds "Format". Without the
            // HasProperty guard, Property would throw on Currency fields that have none, such as
            // tlAlkusaldo.
            if (f.Type() != DataType::Currency || !f.HasProperty("format")) {
                continue;
            }
            // "#,##0.00 mk" becomes "#,##0.00 €".
            f.SetProperty("Format", Value(f.Property("Format").toString().replace("mk", "€")));
        }
    }
    EXPECT_EQ(book.TableDefNamed("vi").FieldNamed("viArvo").Property("FORMAT").toString(),
              QStringLiteral("#,##0.00 €"));
    EXPECT_FALSE(book.TableDefNamed("tl").FieldNamed("tlAlkusaldo").HasProperty("Format"));

    // A field appended with a property keeps it.
    db::TableDef tl = book.TableDefNamed("tl");
    db::FieldDef saldo = tl.CreateField("tlSaldo", DataType::Currency);
    // A property set before AppendField survives the append.
    saldo.SetProperty("Format", Value(QStringLiteral("0.00")));
    tl.AppendField(saldo);
    EXPECT_EQ(book.TableDefNamed("tl").FieldNamed("tlSaldo").Property("Format").toString(),
              QStringLiteral("0.00"));
}

// Stored queries are recreated the way the upgrade does it, deleting any existing one first, and
// they keep the program's SQL text as given.
TEST_F(Schema, StoredQueriesKeepTheProgramsSql) {
    const QString select = "SELECT tl.tlNimi, tl.tlNumero, vi.vitoID, vi.viArvo, vi.viAvausvienti";
    const QString viennit =
        select + " FROM vi INNER JOIN tl ON vi.vitlID = tl.tlID WHERE (((vi.viAvausvienti)=False));";
    const QString viennitA =
        select + " FROM vi INNER JOIN tl ON vi.vitlID = tl.tlID WHERE (((vi.viAvausvienti)=True));";
    // Two passes, so the second pass exercises delete-then-create; without the delete,
    // CreateQueryDef would throw ObjectExists, as checked below.
    for (int run = 0; run < 2; ++run) {
        for (const auto& [name, sql] : {std::pair{QStringLiteral("viennit"), viennit},
                                        std::pair{QStringLiteral("viennitA"), viennitA}}) {
            for (const db::QueryDef& q : book.QueryDefs()) {
                if (q.Name() == name) {
                    book.DeleteQueryDef(name);
                }
            }
            book.CreateQueryDef(name, sql);
        }
    }
    QStringList names;
    for (const db::QueryDef& q : book.QueryDefs()) {
        names << q.Name();
    }
    // After both passes there are still exactly two queries, in creation order.
    EXPECT_EQ(names, (QStringList{"viennit", "viennitA"}));
    // The case-blind lookup returns the SQL exactly as passed, with its trailing semicolon and
    // Jet-style parentheses, not the translated text.
    EXPECT_EQ(book.QueryDefNamed("VIENNITA").SQL(), viennitA);
    dbtest::addVouchers(book, 2);
    book.Execute("UPDATE vi SET viAvausvienti = True WHERE viID = 1");
    // OpenRecordset also accepts a stored query's name in place of SQL; only viID 1 is marked, so
    // one row.
    EXPECT_EQ(book.OpenRecordset("viennitA").RecordCount(), 1);
    // A stored query can also stand as a table in FROM, with its select-list names such as
    // tlNumero as columns.
    EXPECT_EQ(book.OpenRecordset("SELECT * FROM viennit WHERE tlNumero = 1910").RecordCount(), 1);
    EXPECT_EQ(errorOf<db::DbError>([&] { book.CreateQueryDef("viennit", viennit); }), db::err::ObjectExists);
    // A query that does not parse is refused with SyntaxError and is not stored, so the lookup and
    // delete that follow both get ItemNotFound.
    EXPECT_EQ(errorOf<db::DbError>([&] { book.CreateQueryDef("huono", "SELECT * FROM vi WHERE ("); }),
              db::err::SyntaxError);
    EXPECT_EQ(errorOf<db::DbError>([&] { (void)book.QueryDefNamed("huono"); }), db::err::ItemNotFound);
    EXPECT_EQ(errorOf<db::DbError>([&] { book.DeleteQueryDef("huono"); }), db::err::ItemNotFound);
}

// Index names match case-blind ("primarykey" finds "PrimaryKey"), a table accepts only one primary
// index, and a deleted index can no longer be looked up.
TEST_F(Schema, IndexesAnswerByTheirJetNames) {
    db::TableDef tl = book.TableDefNamed("tl");
    db::IndexDef byName = tl.CreateIndex("tlNimi");
    byName.AppendField("tlNimi");
    tl.AppendIndex(byName);
    QStringList names;
    for (const db::IndexDef& i : tl.Indexes()) {
        names << i.Name();
    }
    EXPECT_TRUE(names.contains("PrimaryKey"));
    EXPECT_TRUE(names.contains("tlNimi"));
    EXPECT_EQ(tl.IndexNamed("primarykey").Fields(), QStringList{"tlID"});
    db::IndexDef second = tl.CreateIndex("Toinen");
    second.AppendField("tlNumero");
    second.SetPrimary(true);
    // Appending a second primary index fails with PrimaryKeyExists while the existing PrimaryKey
    // stays in place.
    EXPECT_EQ(errorOf<db::DbError>([&] { tl.AppendIndex(second); }), db::err::PrimaryKeyExists);
    tl.DeleteIndex("tlNimi");
    EXPECT_EQ(errorOf<db::DbError>([&] { (void)tl.IndexNamed("tlNimi"); }), db::err::ItemNotFound);
}
