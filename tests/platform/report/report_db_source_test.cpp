// Reports over a real book: the rows, their types and the selection as the engine reads them.
#include "db/database.h"
#include "report_control.h"
#include "report_db_source.h"
#include "report_text_dump.h"
#include "test_environment.h"

#include <gtest/gtest.h>

using namespace kontava::report;

namespace {

QString fixture(const char* name) {
    return QString::fromStdString((kontava::test::sourceDir() / "tests/fixtures/reports" / name).string());
}

class DatabaseReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = QString::fromStdString((kontava::test::tempRoot() / "kirja.mdb").string());
        db::Database book = db::Engine::CreateDatabase(path);
        book.Execute("CREATE TABLE tl (tlID INTEGER PRIMARY KEY AUTOINCREMENT, tlNumero INTEGER, "
                     "tlNimi VARCHAR(50), tlAlkusaldo CURRENCY, tlPrint BOOLEAN NOT NULL DEFAULT 0)");
        book.Execute("INSERT INTO tl (tlNumero, tlNimi, tlAlkusaldo, tlPrint) VALUES "
                     "(1910, 'Pankkitili', 1234.5, True), (3000, 'Jäsenmaksut', -0.1, False), "
                     "(4000, 'Kulut', 0.2, True)");
        book.Close();
        control.setDataSource(std::make_shared<DatabaseDataSource>());
        control.setTemplateFile(fixture("tilit.rpt"));
        for (int i = 0; i < 19; ++i) {
            control.setDataFile(i, path);
        }
        control.setFormula(0, QStringLiteral("Seurannimi= 'Testiyhdistys ry'"));
        control.setFormula(1, QStringLiteral("Otsake= 'Tililuettelo'"));
    }
    QString dump() { return textDump(control.layout()).replace(QChar(0x00a0), QLatin1Char(' ')); }

    QString path;
    ReportControl control;
};

} // namespace

TEST_F(DatabaseReportTest, RowsComeFromTheBookWithExactMoneyAndSums) {
    const QString text = dump();
    EXPECT_TRUE(text.contains(QStringLiteral("1910 | Pankkitili | 1 234,50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("3000 | Jäsenmaksut | -0,10"))) << text.toStdString();
    // The grand total of a Currency column read from the book.
    EXPECT_TRUE(text.contains(QStringLiteral("Yhteensä | 1 234,60"))) << text.toStdString();
}

TEST_F(DatabaseReportTest, ASelectionOnABooleanColumnReadsItAsTrueOrFalse) {
    control.setSelectionFormula(QStringLiteral("{tl.tlPrint} = True and {tl.tlNumero} > 2000"));
    const QString text = dump();
    EXPECT_TRUE(text.contains(QStringLiteral("4000 | Kulut"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1910"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("3000"))) << text.toStdString();
}

TEST_F(DatabaseReportTest, ABookWithoutTheTemplatesTableIsAnErrorNamingTheTemplate) {
    db::Database book = db::Engine::OpenDatabase(path);
    book.Execute("DROP TABLE tl");
    book.Close();
    const auto error = control.run();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, 20504);
    EXPECT_TRUE(error->text.contains(QStringLiteral("tilit.rpt"))) << error->text.toStdString();
}
