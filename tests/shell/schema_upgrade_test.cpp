// The schema upgrade on books of earlier versions.
#include "book_fixture.h"
#include "db/database.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <gtest/gtest.h>

using namespace kontava;
using db::DataType;
using kontava::test::makeOldBook;
using kontava::test::tempPath;

namespace {

const QString kSelect = QStringLiteral(
    "SELECT tl.tlNimi, tl.tlNumero, vi.vitoID, vi.viTyyppi, vi.viArvo, vi.vitlID, vi.viID, vi.viSelite, "
    "vi.viAvausvienti, vi.viPaatosvienti, vi.viAutomaatti FROM vi INNER JOIN tl ON vi.vitlID = tl.tlID "
    "WHERE ");

struct AddedField {
    const char* table;
    const char* field;
    DataType type;
};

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
    std::vector<int> textSizes; // of the Text fields, in order
};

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
    EXPECT_EQ(book.QueryDefNamed(QStringLiteral("viennit")).SQL(),
              kSelect + QStringLiteral("(((vi.viAvausvienti)=False));"));
    EXPECT_EQ(book.QueryDefNamed(QStringLiteral("viennitA")).SQL(),
              kSelect + QStringLiteral("(((vi.viAvausvienti)=True));"));
    EXPECT_EQ(book.QueryDefNamed(QStringLiteral("viennitL")).SQL(),
              kSelect + QStringLiteral("(((vi.viPaatosvienti)=True));"));
    EXPECT_EQ(format(book, "tl", "tlAlkusaldo"), QStringLiteral("#,##0.00 €"));
    EXPECT_EQ(format(book, "vi", "viArvo"), QStringLiteral("#,##0.00 €"));
    EXPECT_EQ(format(book, "tl", "tlLoppusaldo"), QStringLiteral("0.00"));
    EXPECT_EQ(format(book, "viE", "viEArvo"), QStringLiteral("#,##0.00 MK"));
    EXPECT_EQ(format(book, "tula", "tulaToteutunutKuluva"), QStringLiteral("<none>"));
}

class SchemaUpgrade : public ::testing::Test {
protected:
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

TEST_F(SchemaUpgrade, ABookWithoutMaStopsAfterTheSettingsTable) {
    book.DeleteTableDef(QStringLiteral("ma"));
    try {
        UpdateDatabase(book);
        ADD_FAILURE() << "the upgrade went past a missing table";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::ItemNotFound);
    }
    EXPECT_TRUE(book.HasTable(QStringLiteral("tk")));
    EXPECT_TRUE(book.HasTable(QStringLiteral("Settings")));
    EXPECT_TRUE(book.TableDefNamed(QStringLiteral("tl")).HasField(QStringLiteral("tlPrint")));
    EXPECT_FALSE(book.TableDefNamed(QStringLiteral("vi")).HasField(QStringLiteral("viAutomaatti")));
    EXPECT_TRUE(book.QueryDefs().isEmpty());
    EXPECT_FALSE(book.HasTable(QStringLiteral("tlSaldot")));
}

TEST_F(SchemaUpgrade, TheBooksThatComeWithTheProgramUpgradeCleanly) {
    for (const char* name : {"demo1.mdb", "mallit/perusmalli.mdb", "mallit/aoymalli.mdb",
                             "mallit/tervakko.mdb", "mallit/kuparo.mdb"}) {
        const QString copy = QString::fromStdString(test::copyFromBuildProgramDir(name).string());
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

TEST_F(SchemaUpgrade, TheExistenceTestsIgnoreLetterCase) {
    EXPECT_TRUE(TableExists(book, QStringLiteral("TL")));
    EXPECT_TRUE(TableExists(book, QStringLiteral("toe")));
    EXPECT_FALSE(TableExists(book, QStringLiteral("tk")));
    EXPECT_TRUE(FieldExists(book.TableDefNamed(QStringLiteral("tl")), QStringLiteral("TLNIMI")));
    EXPECT_FALSE(FieldExists(book.TableDefNamed(QStringLiteral("tl")), QStringLiteral("tlPrint")));
    EXPECT_FALSE(QueryExists(book, QStringLiteral("viennit")));
}

} // namespace
