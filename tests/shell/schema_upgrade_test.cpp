// The schema upgrade on books of earlier versions.
#include "../data/book_db.h"
#include "book_fixture.h"
#include "db/database.h"
#include "db/transaction.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace kontava;
using db::DataType;
using kontava::test::makeOldBook;
using kontava::test::tempPath;

namespace {

// Checks UpdateDatabase on a book made in an older schema. The run must add fields, create tables
// with their keys, write the three stored queries and set currency formats, and a repeated run
// must leave an up-to-date book as it is. kAddedFields, createdTables and kSelect describe the
// finished schema, and expectUpToDate compares against them. kSteps lists the upgrade's steps in
// order, so stepDone can tell on a separate connection which steps were committed. The failure
// tests copy a pristine book for each attempt, arm a fault and compare bookText before and after,
// proving that a failed run is rolled back except where a missing base table stops it and keeps
// the earlier steps.
const QString kSelect = QStringLiteral(
    "SELECT tl.tlNimi, tl.tlNumero, vi.vitoID, vi.viTyyppi, vi.viArvo, vi.vitlID, vi.viID, vi.viSelite, "
    "vi.viAvausvienti, vi.viPaatosvienti, vi.viAutomaatti FROM vi INNER JOIN tl ON vi.vitlID = tl.tlID "
    "WHERE ");

struct AddedField {
    const char* table;
    const char* field;
    DataType type;
};

// expectUpToDate checks only that each field is present and has its type, so the order of this
// list does not matter.
const AddedField kAddedFields[] = {
    {"vi", "viPaatosvienti", DataType::Boolean}, {"viE", "viEPaatosvienti", DataType::Boolean},
    {"to", "toPaatostosite", DataType::Boolean}, {"toE", "toEPaatostosite", DataType::Boolean},
    {"tula", "tulamrID", DataType::Long},        {"tase", "tasemrID", DataType::Long},
    {"tl", "tlPrint", DataType::Boolean},        {"ma", "maTulosMaID", DataType::Long},
    {"vi", "viAutomaatti", DataType::Boolean},   {"viE", "viEAutomaatti", DataType::Boolean},
    {"to", "toAutomaatti", DataType::Boolean},   {"toE", "toEAutomaatti", DataType::Boolean},
};

struct CreatedTable {
    const char* name;
    std::vector<std::pair<const char*, DataType>> fields;
    // textSizes is read one entry per Text field, in field order, so it must hold exactly as many
    // sizes as the table has Text fields. For example, tpPohjat gives Nimi 50 and Selite 255.
    std::vector<int> textSizes; // of the Text fields, in order
};

// The function-local static builds the list once, on the first call. expectUpToDate requires each
// table's first field to be an auto-increment key and the only field of PrimaryKey.
const std::vector<CreatedTable>& createdTables() {
    static const std::vector<CreatedTable> tables{
        {"tk",
         {{"tkID", DataType::Long},
          {"tkTeksti", DataType::Text},
          {"tkTyyppi", DataType::Integer},
          {"tkParam", DataType::Integer}},
         {255}},
        {"Settings",
         {{"setID", DataType::Long},
          {"setSection", DataType::Text},
          {"setKey", DataType::Text},
          {"setString", DataType::Text}},
         {255, 255, 255}},
        {"tlSaldot",
         {{"tlsID", DataType::Long},
          {"Tili", DataType::Text},
          {"Debet", DataType::Currency},
          {"Kredit", DataType::Currency},
          {"Erotus", DataType::Currency}},
         {255}},
        {"tlTarkastelut",
         {{"tltID", DataType::Long},
          {"Numero", DataType::Long},
          {"Paiva", DataType::Date},
          {"Selite", DataType::Text},
          {"Debet", DataType::Currency},
          {"Kredit", DataType::Currency},
          {"Erotus", DataType::Currency}},
         {255}},
        {"tpPohjat",
         {{"tpID", DataType::Long},
          {"Nimi", DataType::Text},
          {"Selite", DataType::Text},
          {"Pikavalinta", DataType::Long}},
         {50, 255}},
        {"vipPohjat",
         {{"vipID", DataType::Long},
          {"viptlID", DataType::Long},
          {"viptpID", DataType::Long},
          {"vipTyyppi", DataType::Text},
          {"vipArvo", DataType::Currency}},
         {1}},
    };
    return tables;
}

QString format(const db::Database& book, const char* table, const char* field) {
    db::FieldDef f = book.TableDefNamed(QString::fromLatin1(table)).FieldNamed(QString::fromLatin1(field));
    return f.HasProperty(QStringLiteral("Format")) ? f.Property(QStringLiteral("Format")).toString()
                                                   : QStringLiteral("<none>");
}

// Gives an empty array when the file cannot be opened.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The schema and every row, read beside the connection under test.
std::string bookText(const QString& path) {
    // Uses its own raw connection, so it sees only what the connection under test has committed.
    // The schema rows are ordered by name, so two texts compare equal only when schema and rows
    // match.
    test::BookDb raw(path.toStdString());
    std::string text;
    for (const test::Row& row : raw.rows("SELECT type, name, sql FROM sqlite_master ORDER BY name")) {
        text += row[0].text + " " + row[1].text + ": " + row[2].text + "\n";
    }
    return text + test::allTables(path.toStdString());
}

// Presence is checked with ASSERT, so a missing table or field ends this helper before a
// definition that isn't there is read. Each created table must match its field count, names,
// order, types and text sizes.
void expectUpToDate(const db::Database& book) {
    for (const auto& added : kAddedFields) {
        const db::TableDef table = book.TableDefNamed(QString::fromLatin1(added.table));
        ASSERT_TRUE(table.HasField(QString::fromLatin1(added.field))) << added.field;
        const db::FieldDef field = table.FieldNamed(QString::fromLatin1(added.field));
        EXPECT_EQ(field.Type(), added.type) << added.field;
    }
    for (const auto& created : createdTables()) {
        ASSERT_TRUE(book.HasTable(QString::fromLatin1(created.name))) << created.name;
        const db::TableDef table = book.TableDefNamed(QString::fromLatin1(created.name));
        const auto fields = table.Fields();
        ASSERT_EQ(fields.size(), static_cast<qsizetype>(created.fields.size())) << created.name;
        // Indexes textSizes and advances only past Text fields.
        std::size_t text = 0;
        for (std::size_t i = 0; i < created.fields.size(); ++i) {
            EXPECT_EQ(fields[i].Name(), QString::fromLatin1(created.fields[i].first)) << created.name;
            EXPECT_EQ(fields[i].Type(), created.fields[i].second) << created.fields[i].first;
            if (created.fields[i].second == DataType::Text) {
                EXPECT_EQ(fields[i].Size(), created.textSizes.at(text++)) << created.fields[i].first;
            }
        }
        EXPECT_TRUE(fields[0].Attributes() & db::AutoIncrField) << created.name;
        const db::IndexDef key = table.IndexNamed(QStringLiteral("PrimaryKey"));
        EXPECT_TRUE(key.Primary()) << created.name;
        EXPECT_EQ(key.Fields(), QStringList{QString::fromLatin1(created.fields[0].first)}) << created.name;
    }
    // The three queries share kSelect and differ only in their WHERE condition. viennit takes
    // viAvausvienti False, viennitA takes it True, and viennitL takes viPaatosvienti True.
    EXPECT_EQ(book.QueryDefNamed(QStringLiteral("viennit")).SQL(),
              kSelect + QStringLiteral("(((vi.viAvausvienti)=False));"));
    EXPECT_EQ(book.QueryDefNamed(QStringLiteral("viennitA")).SQL(),
              kSelect + QStringLiteral("(((vi.viAvausvienti)=True));"));
    EXPECT_EQ(book.QueryDefNamed(QStringLiteral("viennitL")).SQL(),
              kSelect + QStringLiteral("(((vi.viPaatosvienti)=True));"));
    // An old book has "#,##0.00 mk" on tlAlkusaldo, as the missing-table test shows. So after an
    // upgrade tlAlkusaldo and viArvo carry the euro format, while viEArvo keeps its MK format.
    EXPECT_EQ(format(book, "tl", "tlAlkusaldo"), QStringLiteral("#,##0.00 €"));
    EXPECT_EQ(format(book, "vi", "viArvo"), QStringLiteral("#,##0.00 €"));
    EXPECT_EQ(format(book, "tl", "tlLoppusaldo"), QStringLiteral("0.00"));
    EXPECT_EQ(format(book, "viE", "viEArvo"), QStringLiteral("#,##0.00 MK"));
    EXPECT_EQ(format(book, "tula", "tulaToteutunutKuluva"), QStringLiteral("<none>"));
}

class SchemaUpgrade : public ::testing::Test {
protected:
    // Each test gets a fresh old book at a temporary path. TearDown closes whatever book holds,
    // including one the test reopened.
    void SetUp() override {
        ResetSettings();
        path = tempPath(QStringLiteral("vanha.mdb"));
        makeOldBook(path);
        book = db::Engine::OpenDatabase(path);
    }
    void TearDown() override {
        book.Close();
        ResetSettings();
    }
    QString path;
    db::Database book;
};

TEST_F(SchemaUpgrade, AnOldBookGetsEveryFieldTableAndQuery) {
    UpdateDatabase(book);
    expectUpToDate(book);
}

TEST_F(SchemaUpgrade, TheNewFieldsWorkOnRowsThatExistedBefore) {
    book.Execute(
        QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) VALUES (1, 1, 'D', 12.5)"));
    UpdateDatabase(book);
    db::Recordset rs =
        book.OpenRecordset(QStringLiteral("SELECT viPaatosvienti, viAutomaatti, viArvo FROM vi"));
    EXPECT_FALSE(rs.Field(0).toBool());
    EXPECT_FALSE(rs.Field(1).toBool());
    EXPECT_EQ(rs.Field(2).toCurrency(), db::Currency::fromTicks(125000));
}

TEST_F(SchemaUpgrade, RunningTwiceChangesNothingButTheQueries) {
    UpdateDatabase(book);
    // The row added between runs shows that the second run neither re-creates nor empties tk. The
    // query count staying at 3 shows that queries are not duplicated.
    book.Execute(QStringLiteral("INSERT INTO tk (tkTeksti) VALUES ('rivi')"));
    UpdateDatabase(book);
    expectUpToDate(book);
    db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM tk"));
    EXPECT_EQ(rs.Field(QStringLiteral("n")).toLong(), 1);
    EXPECT_EQ(book.QueryDefs().size(), 3);
}

// Regression: the existence tests compared names with letter case while the engine does not,
// so a table stored as "TK" counted as missing and creating "tk" stopped the upgrade halfway.
TEST_F(SchemaUpgrade, TablesAndFieldsNamedInAnotherCaseCountAsPresent) {
    // Upper-case names for a table, its fields, a field on vi and a query are made before the
    // upgrade. The upgrade must treat them as present, keep the stored name TK, and still rewrite
    // the query text and the viArvo format.
    db::TableDef tk = book.CreateTableDef(QStringLiteral("TK"));
    db::FieldDef key = tk.CreateField(QStringLiteral("TKID"), DataType::Long);
    key.SetAttributes(key.Attributes() | db::AutoIncrField);
    tk.AppendField(key);
    tk.AppendField(tk.CreateField(QStringLiteral("tkteksti"), DataType::Text, 255));
    book.AppendTableDef(tk);
    db::TableDef vi = book.TableDefNamed(QStringLiteral("vi"));
    vi.AppendField(vi.CreateField(QStringLiteral("VIPAATOSVIENTI"), DataType::Boolean));
    book.CreateQueryDef(QStringLiteral("VIENNIT"), QStringLiteral("SELECT * FROM tl"));

    ASSERT_NO_THROW(UpdateDatabase(book));
    EXPECT_TRUE(book.HasTable(QStringLiteral("vipPohjat")));
    EXPECT_EQ(book.TableDefNamed(QStringLiteral("tk")).Name(), QStringLiteral("TK"));
    EXPECT_EQ(book.QueryDefNamed(QStringLiteral("viennit")).SQL(),
              kSelect + QStringLiteral("(((vi.viAvausvienti)=False));"));
    EXPECT_EQ(format(book, "vi", "viArvo"), QStringLiteral("#,##0.00 €"));
}

// What each step of the upgrade leaves in the book, in the upgrade's order.
struct Step {
    const char* table; // the table the step looks up or creates
    const char* field; // the field it adds; nullptr for a step that creates the table
};
// An entry with a field counts as done when that column exists. An entry with nullptr counts as
// done when its name is in sqlite_master; the viennit query is looked up this way too.
const Step kSteps[] = {
    {"vi", "viPaatosvienti"},
    {"viE", "viEPaatosvienti"},
    {"to", "toPaatostosite"},
    {"toE", "toEPaatostosite"},
    {"tk", nullptr},
    {"tula", "tulamrID"},
    {"tase", "tasemrID"},
    {"tl", "tlPrint"},
    {"Settings", nullptr},
    {"ma", "maTulosMaID"},
    {"vi", "viAutomaatti"},
    {"viennit", nullptr},
    {"viE", "viEAutomaatti"},
    {"to", "toAutomaatti"},
    {"toE", "toEAutomaatti"},
    {"tlSaldot", nullptr},
    {"tlTarkastelut", nullptr},
    {"tpPohjat", nullptr},
    {"vipPohjat", nullptr},
};

// Read on a connection of its own, so only what was committed counts.
bool stepDone(const QString& path, const Step& step) {
    test::BookDb raw(path.toStdString());
    const std::string table = step.table;
    if (step.field) {
        for (const test::Row& row : raw.rows("PRAGMA table_info(\"" + table + "\")")) {
            if (row[1].text == step.field) {
                return true;
            }
        }
        return false;
    }
    return !raw.rows("SELECT name FROM sqlite_master WHERE name = '" + table + "'").empty();
}

// "A database without table `ma` gets steps 1 to 9 and then stops; the queries and later tables
// are not created in that run." The steps before the one that looks up a missing base table stay
// done, and the upgrade fails with that step's error; a book without vi gets no upgrade at all.
TEST_F(SchemaUpgrade, ABookWithoutABaseTableGetsTheStepsBeforeTheFirstThatLooksItUp) {
    book.Close();
    const QString original = tempPath(QStringLiteral("alkuperainen.mdb"));
    ASSERT_TRUE(QFile::copy(path, original));
    const struct {
        const char* missing;
        std::size_t stepsDone;
    } cases[] = {{"ma", 9}, {"tula", 5}, {"vi", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        const QString file = tempPath(QStringLiteral("ilman-%1.mdb").arg(QLatin1String(c.missing)));
        ASSERT_TRUE(QFile::copy(original, file));
        db::Database old = db::Engine::OpenDatabase(file);
        old.DeleteTableDef(QString::fromLatin1(c.missing));
        // before is taken after the deletion, so it records the book the upgrade starts from.
        const std::string before = bookText(file);
        try {
            UpdateDatabase(old);
            ADD_FAILURE() << "the upgrade went past a missing table";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::ItemNotFound);
        }
        // Steps on the missing table itself are skipped, since that table is gone whether or not
        // its step ran.
        for (std::size_t i = 0; i < std::size(kSteps); ++i) {
            if (kSteps[i].table != std::string(c.missing)) {
                EXPECT_EQ(stepDone(file, kSteps[i]), i < c.stepsDone) << "step " << i + 1;
            }
        }
        // Only a run that finished no step must leave the book's text unchanged. The others keep
        // their committed steps.
        if (c.stepsDone == 0) {
            EXPECT_EQ(bookText(file), before);
        }
        // A run stopped at a missing table leaves the old "mk" format in place.
        EXPECT_EQ(format(old, "tl", "tlAlkusaldo"), QStringLiteral("#,##0.00 mk"));
        // Opening and committing a transaction shows the failed run left no transaction open on
        // this connection.
        EXPECT_NO_THROW({
            db::Transaction next(old);
            next.commit();
        });
        old.Close();
    }
}

// Regression: every run dropped and re-created the stored queries, so a start that had nothing
// to do still rewrote the book file.
TEST_F(SchemaUpgrade, AnUpToDateBookIsOnlyRead) {
    // The book is closed before each read of its bytes, so both reads see the file as stored. The
    // second run, on a reopened connection, must leave it byte for byte the same.
    UpdateDatabase(book);
    book.Close();
    const QByteArray before = fileBytes(path);
    book = db::Engine::OpenDatabase(path);
    UpdateDatabase(book);
    book.Close();
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
}

TEST_F(SchemaUpgrade, AQueryWithAnotherTextIsWrittenAnew) {
    UpdateDatabase(book);
    book.DeleteQueryDef(QStringLiteral("viennitA"));
    // Only viennitA gets a different text. The next run must notice it and restore the expected
    // SQL.
    book.CreateQueryDef(QStringLiteral("viennitA"), QStringLiteral("SELECT * FROM tl"));
    UpdateDatabase(book);
    expectUpToDate(book);
}

// A step that fails, whether at a full disk (the book may grow by only so many pages) or at a
// refused row (a trigger on the side table that keeps query texts and formats), leaves the book
// as it was before the upgrade, and the connection free for the next transaction.
TEST_F(SchemaUpgrade, AFailureAtAnyStepLeavesTheBookAsItWasAndNoTransactionOpen) {
    book.Close();
    const QString original = tempPath(QStringLiteral("alkuperainen.mdb"));
    ASSERT_TRUE(QFile::copy(path, original));
    // arm receives the copy and a counter n before the book opens. For a full disk it sets the
    // growth limit that is in force at OpenDatabase; the limit is reset to -1 right after, so
    // later copies and reads are not limited. For a refused row it makes the nth INSERT into
    // kontava_properties fail.
    struct Fault {
        const char* name;
        std::function<void(const QString&, int)> arm;
        int first; // the first n to try
        int expectedNumber;
    };
    const Fault faults[] = {
        {"full disk", [](const QString&, int n) { db::Engine::SetGrowthLimit(n); }, 0, db::err::DiskFull},
        {"refused row",
         [](const QString& file, int n) {
             test::failNthWrite(file.toStdString(), "kontava_properties", "INSERT", n);
         },
         1, db::err::General},
    };
    for (const Fault& fault : faults) {
        int failures = 0;
        bool succeeded = false;
        // n rises from first until a run succeeds, so the fault is tried at each successive point
        // of the upgrade, and each try uses a fresh copy. The cap of 200 ends the loop, and
        // EXPECT_TRUE(succeeded) then reports it. At least three failures are required, so the
        // fault hit several distinct points before the run got through.
        for (int n = fault.first; n < 200 && !succeeded; ++n) {
            const QString file = tempPath(QStringLiteral("vika%1.mdb").arg(n));
            // QFile::copy does not overwrite an existing file, so a leftover copy from an earlier
            // run is removed first.
            QFile::remove(file);
            ASSERT_TRUE(QFile::copy(original, file));
            fault.arm(file, n);
            db::Database faulty = db::Engine::OpenDatabase(file);
            db::Engine::SetGrowthLimit(-1);
            const std::string before = bookText(file);
            try {
                UpdateDatabase(faulty);
                succeeded = true;
                expectUpToDate(faulty);
            } catch (const db::DbError& e) {
                ++failures;
                EXPECT_EQ(e.number(), fault.expectedNumber) << fault.name << " " << n;
                // Equal text before and after shows that every step of the failed run was rolled
                // back together.
                EXPECT_EQ(bookText(file), before) << fault.name << " " << n;
                EXPECT_NO_THROW({
                    db::Transaction next(faulty);
                    next.commit();
                }) << fault.name
                   << " " << n;
            }
            faulty.Close();
        }
        EXPECT_TRUE(succeeded) << fault.name;
        EXPECT_GE(failures, 3) << fault.name;
    }
}

// Only the stop at a missing base table keeps the steps before it: a full disk on the way there
// leaves a book without ma as it was, and once there is room the steps 1 to 9 are done together.
TEST_F(SchemaUpgrade, AFullDiskLeavesABookWithoutMaAsItWas) {
    // Without ma the run, once it has room, stops at step 10 with ItemNotFound.
    book.DeleteTableDef(QStringLiteral("ma"));
    book.Close();
    // Without the pages ma left free, every step needs room.
    test::BookDb(path.toStdString(), false).exec("VACUUM");
    const QString original = tempPath(QStringLiteral("ilman-ma.mdb"));
    ASSERT_TRUE(QFile::copy(path, original));
    int fullDisks = 0;
    bool stopped = false;
    // Each n lets the book grow a little more. A run either hits DiskFull and must leave the book
    // untouched, or reaches the missing ma. In that case steps up to Settings (step 9) are kept
    // and viAutomaatti (step 11) is not.
    for (int n = 0; n < 200 && !stopped; ++n) {
        SCOPED_TRACE(n);
        const QString file = tempPath(QStringLiteral("tayteen%1.mdb").arg(n));
        ASSERT_TRUE(QFile::copy(original, file));
        db::Engine::SetGrowthLimit(n);
        db::Database faulty = db::Engine::OpenDatabase(file);
        db::Engine::SetGrowthLimit(-1);
        const std::string before = bookText(file);
        try {
            UpdateDatabase(faulty);
            ADD_FAILURE() << "the upgrade went past a missing table";
        } catch (const db::DbError& e) {
            if (e.number() == db::err::DiskFull) {
                ++fullDisks;
                EXPECT_EQ(bookText(file), before);
            } else {
                EXPECT_EQ(e.number(), db::err::ItemNotFound);
                stopped = true;
                EXPECT_TRUE(stepDone(file, kSteps[8]));   // Settings
                EXPECT_FALSE(stepDone(file, kSteps[10])); // vi.viAutomaatti
            }
        }
        faulty.Close();
    }
    EXPECT_TRUE(stopped);
    // At least two full-disk failures must come before the stop, so the limit was hit at more than
    // one point.
    EXPECT_GE(fullDisks, 2);
}

TEST_F(SchemaUpgrade, TheBooksThatComeWithTheProgramUpgradeCleanly) {
    for (const char* name : {"demo1.mdb", "mallit/perusmalli.mdb", "mallit/aoymalli.mdb",
                             "mallit/tervakko.mdb", "mallit/kuparo.mdb"}) {
        // Each book is copied out of the build's program folder, so the shipped file itself is
        // never written.
        const QString copy = QString::fromStdString(test::copyFromBuildProgramDir(name).string());
        // Regression: the shipped books were built in an older schema and journal mode, so the
        // first start rewrote them (and failed in a write-protected program folder).
        const QByteArray built = fileBytes(copy);
        EXPECT_EQ(built.mid(18, 2), QByteArray("\x02\x02", 2))
            << name << " is not in the shared journal mode";
        // The first run on the unchanged shipped copy must write nothing. Two further runs on a
        // new connection must still succeed and find every created table, every added field and
        // exactly three queries.
        db::Database first = db::Engine::OpenDatabase(copy);
        ASSERT_NO_THROW(UpdateDatabase(first)) << name;
        first.Close();
        EXPECT_EQ(fileBytes(copy), built) << name;
        db::Database shipped = db::Engine::OpenDatabase(copy);
        ASSERT_NO_THROW(UpdateDatabase(shipped)) << name;
        ASSERT_NO_THROW(UpdateDatabase(shipped)) << name;
        for (const auto& created : createdTables()) {
            EXPECT_TRUE(shipped.HasTable(QString::fromLatin1(created.name))) << name << " " << created.name;
        }
        for (const auto& added : kAddedFields) {
            EXPECT_TRUE(shipped.TableDefNamed(QString::fromLatin1(added.table))
                            .HasField(QString::fromLatin1(added.field)))
                << name << " " << added.field;
        }
        EXPECT_EQ(shipped.QueryDefs().size(), 3) << name;
        shipped.Close();
    }
}

// The repair makes anew every table of the program's book that it cannot bring over: it leaves to
// the upgrade exactly the tables the upgrade makes, and makes the others itself.
TEST_F(SchemaUpgrade, TheRepairKnowsEveryTableOfTheProgramsBook) {
    // leftOut must name exactly the tables the upgrade creates, compared as sorted lists. leftOut
    // together with madeEmpty must name every table of the demo book.
    const db::SalvageOptions options = RepairSalvageOptions();
    QStringList leftOut = options.leftOut;
    QStringList created;
    for (const auto& table : createdTables()) {
        created << QString::fromLatin1(table.name);
    }
    leftOut.sort();
    created.sort();
    EXPECT_EQ(leftOut, created);
    QStringList repaired = options.leftOut;
    for (const db::TableDef& table : options.madeEmpty) {
        repaired << table.Name();
    }
    repaired.sort();
    const QString demo = QString::fromStdString(test::copyFromBuildProgramDir("demo1.mdb").string());
    db::Database book = db::Engine::OpenDatabase(demo);
    QStringList tables;
    for (const db::TableDef& table : book.TableDefs()) {
        tables << table.Name();
    }
    book.Close();
    tables.sort();
    EXPECT_EQ(repaired, tables);
}

// Runs on the book from SetUp before any upgrade, so tk, tlPrint and viennit do not exist yet.
// Existing items are still found under names in another letter case.
TEST_F(SchemaUpgrade, TheExistenceTestsIgnoreLetterCase) {
    EXPECT_TRUE(TableExists(book, QStringLiteral("TL")));
    EXPECT_TRUE(TableExists(book, QStringLiteral("toe")));
    EXPECT_FALSE(TableExists(book, QStringLiteral("tk")));
    EXPECT_TRUE(FieldExists(book.TableDefNamed(QStringLiteral("tl")), QStringLiteral("TLNIMI")));
    EXPECT_FALSE(FieldExists(book.TableDefNamed(QStringLiteral("tl")), QStringLiteral("tlPrint")));
    EXPECT_FALSE(QueryExists(book, QStringLiteral("viennit")));
}

} // namespace
