// Reports over a real book: the rows, their types and the selection as the engine reads them.
#include "db/database.h"
#include "report_control.h"
#include "report_db_source.h"
#include "report_text_dump.h"
#include "test_environment.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kontava::report;

namespace {

// Builds the path of a report fixture under the source tree's tests/fixtures/reports and returns
// it as a QString for the control.
QString fixture(const char* name) {
    return QString::fromStdString((kontava::test::sourceDir() / "tests/fixtures/reports" / name).string());
}

// Each test gets a fresh book file holding one table tl of three accounts, and a control that
// reads it through DatabaseDataSource with the tilit.rpt template.
class DatabaseReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = QString::fromStdString((kontava::test::tempRoot() / "kirja.mdb").string());
        db::Database book = db::Engine::CreateDatabase(path);
        // tlAlkusaldo is declared CURRENCY and tlPrint BOOLEAN, so the tests see how those
        // declared types reach the report as money and true/false values.
        book.Execute("CREATE TABLE tl (tlID INTEGER PRIMARY KEY AUTOINCREMENT, tlNumero INTEGER, "
                     "tlNimi VARCHAR(50), tlAlkusaldo CURRENCY, tlPrint BOOLEAN NOT NULL DEFAULT 0)");
        // The opening balances sum to 1234.5 + (-0.1) + 0.2 = 1234.6, the grand total the first
        // test expects. Only 4000 has both tlPrint True and a number above 2000, which the
        // selection test relies on.
        book.Execute("INSERT INTO tl (tlNumero, tlNimi, tlAlkusaldo, tlPrint) VALUES "
                     "(1910, 'Pankkitili', 1234.5, True), (3000, 'Jäsenmaksut', -0.1, False), "
                     "(4000, 'Kulut', 0.2, True)");
        // The book is closed here, and the control opens the file again on its own when the report
        // is laid out.
        book.Close();
        control.setDataSource(std::make_shared<DatabaseDataSource>());
        control.setTemplateFile(fixture("tilit.rpt"));
        // All 19 data file slots, 0 to 18, point at the one book file.
        for (int i = 0; i < 19; ++i) {
            control.setDataFile(i, path);
        }
        // Entries in the "name= 'value'" form that parseFormulaEntry reads, giving the report
        // values for Seurannimi and Otsake.
        control.setFormula(0, QStringLiteral("Seurannimi= 'Testiyhdistys ry'"));
        control.setFormula(1, QStringLiteral("Otsake= 'Tililuettelo'"));
    }
    // Turns no-break spaces into plain spaces so the expected strings can write the thousands
    // separator as an ordinary blank.
    QString dump() { return textDump(control.layout()).replace(QChar(0x00a0), QLatin1Char(' ')); }

    QString path;
    ReportControl control;
};

} // namespace

// 1234.5 prints as "1 234,50", with grouped thousands and a decimal comma, and -0.1 prints as
// "-0,10", so no binary rounding shows.
TEST_F(DatabaseReportTest, RowsComeFromTheBookWithExactMoneyAndSums) {
    const QString text = dump();
    EXPECT_TRUE(text.contains(QStringLiteral("1910 | Pankkitili | 1 234,50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("3000 | Jäsenmaksut | -0,10"))) << text.toStdString();
    // The grand total of a Currency column read from the book.
    EXPECT_TRUE(text.contains(QStringLiteral("Yhteensä | 1 234,60"))) << text.toStdString();
}

TEST_F(DatabaseReportTest, ASelectionOnABooleanColumnReadsItAsTrueOrFalse) {
    // Only 4000 passes: 1910 has tlPrint True but a number under 2000, and 3000 has tlPrint False.
    control.setSelectionFormula(QStringLiteral("{tl.tlPrint} = True and {tl.tlNumero} > 2000"));
    const QString text = dump();
    EXPECT_TRUE(text.contains(QStringLiteral("4000 | Kulut"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1910"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("3000"))) << text.toStdString();
}

// With tl dropped, the table the template reads is gone from the book, so run() gives an error
// instead of a report.
TEST_F(DatabaseReportTest, ABookWithoutTheTemplatesTableIsAnErrorNamingTheTemplate) {
    db::Database book = db::Engine::OpenDatabase(path);
    book.Execute("DROP TABLE tl");
    book.Close();
    const auto error = control.run();
    ASSERT_TRUE(error.has_value());
    // Both the error number and a text naming the template file are checked.
    EXPECT_EQ(error->number, 20504);
    EXPECT_TRUE(error->text.contains(QStringLiteral("tilit.rpt"))) << error->text.toStdString();
}

TEST_F(DatabaseReportTest, TextsReadAsTheBookReadsThemHoweverManyAndLong) {
    // Texts that never repeat, long ones, empty ones, a byte-order mark, bytes that are no UTF-8
    // and texts equal to another column's, in more rows than one shared block of texts holds.
    sqlite3* raw = nullptr;
    // The table is written with the SQLite C API, and the path goes through QFile::encodeName to
    // get the file system's encoding.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    // A recursive CTE makes 6000 rows. teTeksti is different in each row, teMuistio depends on i %
    // 20, teTosi is the text 'True' for even i and 'False' for odd i, and teRaha is always the
    // text '12.5'.
    ASSERT_EQ(
        sqlite3_exec(raw,
                     "CREATE TABLE te (teID INTEGER PRIMARY KEY, teTeksti VARCHAR(255), teMuistio TEXT, "
                     "teTosi BOOLEAN, teRaha CURRENCY);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                     "INSERT INTO te SELECT i, 'Vienti ' || i || ' Åbo–Öljy', "
                     "CASE i % 20 WHEN 0 THEN '' WHEN 1 THEN NULL WHEN 2 THEN printf('%.*c', i, 'ä') "
                     "WHEN 3 THEN CAST(X'EFBBBF41' AS TEXT) || i || CAST(X'C3' AS TEXT) "
                     "WHEN 4 THEN CAST(X'F09F9982E282AC' AS TEXT) || i "
                     // One fault a text: overlong forms, a surrogate, noncharacters, cut and stray
                     // sequences, a byte-order mark first or inside; and the edges of two- and
                     // three-byte characters.
                     "WHEN 6 THEN CAST(X'E080AF' AS TEXT) || i "
                     "WHEN 7 THEN CAST(X'EDA080' AS TEXT) || i "
                     "WHEN 8 THEN CAST(X'EFBFBE' AS TEXT) || i "
                     "WHEN 9 THEN i || CAST(X'EFBBBF' AS TEXT) || i "
                     "WHEN 10 THEN i || CAST(X'E282' AS TEXT) "
                     "WHEN 11 THEN CAST(X'80' AS TEXT) || i "
                     "WHEN 12 THEN CAST(X'C280DFBFE0A080EFBFBD' AS TEXT) || i "
                     "WHEN 13 THEN CAST(X'C1BF' AS TEXT) || i "
                     "WHEN 14 THEN CAST(X'EFBBBF' AS TEXT) "
                     "WHEN 15 THEN CAST(X'EFB790' AS TEXT) || i "
                     "WHEN 16 THEN CAST(X'F5808080' AS TEXT) || i "
                     "WHEN 17 THEN CAST(X'EFBBBF41' AS TEXT) || i "
                     "WHEN 18 THEN 'ä' || i || CAST(X'C3' AS TEXT) "
                     "ELSE 'Vienti ' || i || ' Åbo–Öljy' END, "
                     "CASE i % 2 WHEN 0 THEN 'True' ELSE 'False' END, '12.5' FROM n;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);

    // The same query's sql() later drives the reference recordset, so both reads run the same
    // statement.
    ReportQuery query;
    query.table = QStringLiteral("te");
    for (const char* field : {"teTeksti", "teMuistio", "teTosi", "teRaha"}) {
        query.columns.push_back(FieldRef{QStringLiteral("te"), QString::fromLatin1(field)});
    }
    // fetch returns every row at once, and the recordset is walked in step with it, so both must
    // give the rows in the same order.
    std::vector<ReportRow> rows = DatabaseDataSource().fetch(path, query);
    db::Database book = db::Engine::OpenDatabase(path);
    db::Recordset rs = book.OpenRecordset(query.sql(), db::RecordsetType::ForwardOnly);
    ASSERT_EQ(rows.size(), 6000u);
    for (const ReportRow& row : rows) {
        ASSERT_FALSE(rs.Eof());
        // Only the two text columns are compared. A null field must stay null, and anything else
        // must be a Text value equal to the recordset's string.
        for (int i = 0; i < 2; ++i) {
            const db::Value field = rs.Field(i);
            const ReportValue& value = row[static_cast<std::size_t>(i)];
            if (field.isNull()) {
                EXPECT_TRUE(value.isNull());
                continue;
            }
            ASSERT_EQ(value.kind(), ReportValue::Kind::Text);
            const QString text = value.asText();
            EXPECT_EQ(text, field.toString());
            // Null-terminated, as every string of its own is.
            EXPECT_EQ(text.utf16()[text.size()], 0);
        }
        // teTosi is stored as 'True'/'False' text and must still come back as a Bool that agrees
        // with the recordset's toBool.
        EXPECT_EQ(row[2].kind(), ReportValue::Kind::Bool);
        EXPECT_EQ(row[2].asBool(), rs.Field(2).toBool());
        EXPECT_EQ(row[3].kind(), ReportValue::Kind::Money);
        // Money is held in ten-thousandths, so 12.5 × 10000 = 125000.
        EXPECT_EQ(row[3].asMoney(), 125000);
        rs.MoveNext();
    }
    // Far down a column of texts that never repeat, a text equal to its row's other one is that one.
    EXPECT_TRUE(rows[5998][1].sharesTextWith(rows[5998][0]));
}
