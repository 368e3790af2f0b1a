// The statement models of every book the build makes: each account of the chart stands in exactly
// one row of the book's income-statement and balance-sheet models, and both statements run with
// the profit booking, the balance sheet balancing; the model checks find nothing in them. And the
// demonstration book's statements and chart listing where its models or periods are unusual.
#include "db/database.h"
#include "shell/field_values.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "statements/chart_listing.h"
#include "statements/model_checks.h"
#include "statements/model_encoding.h"
#include "statements/statement_engine.h"
#include "test_environment.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace kontava;
using namespace kontava::statements;

namespace {

QString settingOf(db::Database& book, const char* key) {
    db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT setString FROM Settings WHERE setKey = ?"),
                                          db::RecordsetType::Snapshot, {QString::fromLatin1(key)});
    return rs.Eof() ? QString() : NzString(rs.Field(0), QString());
}

class BookModels : public ::testing::TestWithParam<const char*> {};

// The demonstration book: period 2026, previous 2025, its income model 1 and balance model 2.
class DemoBook : public ::testing::Test {
protected:
    static constexpr qint32 income = 1;
    static constexpr qint32 balance = 2;

    void SetUp() override {
        const auto path = test::copyFromBuildProgramDir("demo1.mdb");
        book = db::Engine::OpenDatabase(QString::fromStdString(path.string()));
        UpdateDatabase(book);
    }
    void TearDown() override { book.Close(); }

    qint32 account(qint32 number) {
        db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT tlID FROM tl WHERE tlNumero = ?"),
                                              db::RecordsetType::Snapshot, {number});
        return rs.Eof() ? 0 : NzLong(rs.Field(0), 0);
    }
    // The rows of a query, each value as text (amounts in invariant form).
    std::vector<QStringList> rows(const QString& sql) {
        std::vector<QStringList> all;
        db::Recordset rs = book.OpenRecordset(sql, db::RecordsetType::Snapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const db::Value v = rs.Field(i);
                row << (v.isNull()                                  ? QStringLiteral("<null>")
                        : rs.FieldType(i) == db::DataType::Currency ? v.toCurrency().toInvariantText()
                                                                    : v.toString());
            }
            all.push_back(row);
        }
        return all;
    }

    db::Database book;
};

} // namespace

TEST_P(BookModels, EveryAccountInExactlyOneRowAndBothStatementsRun) {
    const auto path = test::copyFromBuildProgramDir(GetParam());
    db::Database book = db::Engine::OpenDatabase(QString::fromStdString(path.string()));
    UpdateDatabase(book);

    db::Recordset models = book.OpenRecordset(
        QStringLiteral("SELECT maID, maTulosMaID FROM ma WHERE maTyyppi = 2 ORDER BY maID"),
        db::RecordsetType::Snapshot);
    ASSERT_FALSE(models.Eof()) << "no balance-sheet model";
    const qint32 balance = NzLong(models.Field(0), 0);
    const qint32 income = NzLong(models.Field(1), 0);
    models.Close();
    ASSERT_NE(income, 0) << "the balance-sheet model names no income-statement model";

    // The model checks find nothing in the models the book ships with.
    for (const cMalliVirhe& f : CheckModels(book, income, balance)) {
        ADD_FAILURE() << f.VirheTeksti.toStdString() << " @ " << f.HierarkiaTeksti.simplified().toStdString();
    }

    std::map<qint32, int> rowsOf;
    db::Recordset rows =
        book.OpenRecordset(QStringLiteral("SELECT mrTilit FROM mr WHERE mrmaID = ? OR mrmaID = ?"),
                           db::RecordsetType::Snapshot, {balance, income});
    for (; !rows.Eof(); rows.MoveNext()) {
        const AccountList list = ParseAccountList(NzString(rows.Field(0), QString()));
        ASSERT_TRUE(list.ok()) << list.error.toStdString();
        for (qint32 id : list.ids) {
            ++rowsOf[id];
        }
    }
    rows.Close();
    db::Recordset accounts =
        book.OpenRecordset(QStringLiteral("SELECT tlID, tlNumero FROM tl"), db::RecordsetType::Snapshot);
    for (; !accounts.Eof(); accounts.MoveNext()) {
        EXPECT_EQ(rowsOf[NzLong(accounts.Field(0), 0)], 1) << "account " << NzLong(accounts.Field(1), 0);
    }
    accounts.Close();

    Period period;
    period.start = ParseSettingDate(settingOf(book, "TilikausiAlku")).value_or(QDate(2024, 1, 1));
    period.end = ParseSettingDate(settingOf(book, "TilikausiLoppu")).value_or(QDate(2024, 12, 31));
    period.prevStart =
        ParseSettingDate(settingOf(book, "EdTilikausiAlku")).value_or(OneYearBack(period.start));
    period.prevEnd = ParseSettingDate(settingOf(book, "EdTilikausiLoppu")).value_or(OneYearBack(period.end));
    const qint32 profitAccount = settingOf(book, "VoittoTaseella").toInt();
    ASSERT_NE(profitAccount, 0) << "VoittoTaseella is not set";

    StatementEngine engine(book, period, profitAccount);
    Outcome out = engine.RunIncomeStatement(income, period.start, period.end);
    EXPECT_TRUE(out.ok) << out.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(out.bookingRefused);
    out = engine.RunBalanceSheet(balance, period.start, period.end);
    EXPECT_TRUE(out.ok) << out.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(out.bookingRefused);
    // The closing totals of the two main groups are equal.
    db::Recordset totals = book.OpenRecordset(
        QStringLiteral(
            "SELECT tasePrintGroup, taseLoppusaldo FROM tase WHERE taseTyyppi = 0 AND taseMerkki = '**' "
            "ORDER BY taseID"),
        db::RecordsetType::Snapshot);
    std::map<int, db::Currency> closing;
    for (; !totals.Eof(); totals.MoveNext()) {
        closing[NzLong(totals.Field(0), 0)] = NzCurrency(totals.Field(1), db::Currency());
    }
    totals.Close();
    EXPECT_EQ(closing[1], closing[2])
        << closing[1].toInvariantText().toStdString() << " / " << closing[2].toInvariantText().toStdString();
    book.Close();
}

INSTANTIATE_TEST_SUITE_P(Books, BookModels,
                         ::testing::Values("demo1.mdb", "mallit/perusmalli.mdb", "mallit/aoymalli.mdb",
                                           "mallit/tervakko.mdb", "mallit/kuparo.mdb"));

// Cause: with a previous period longer than a year, the booking over the whole period wrote the
// previous period's result from one year back only, while the balance sheet's previous column
// counts from the previous period's start, so that column's two sides differed by the result of
// the months before.
TEST_F(DemoBook, APreviousPeriodLongerThanAYearBalancesTheBalanceSheetsPreviousColumn) {
    // A first period of eighteen months, with a fee of 1 000 in its first half year.
    const Period period{QDate(2026, 1, 1), QDate(2026, 12, 31), QDate(2024, 7, 1), QDate(2025, 12, 31)};
    book.Execute(QStringLiteral("INSERT INTO toE (toEID, toENumero, toEPvm, toESelite) VALUES (900, 900, ?, "
                                "'Osallistumismaksut')"),
                 {QDate(2024, 9, 15)});
    for (const auto& [number, side] : {std::pair{1910, "D"}, std::pair{3010, "K"}}) {
        book.Execute(
            QStringLiteral("INSERT INTO viE (viEtoID, viEtlID, viETyyppi, viEArvo) VALUES (900, ?, ?, 1000)"),
            {account(number), QString::fromLatin1(side)});
    }
    StatementEngine engine(book, period, account(2370));
    engine.setTurnoverNotice(false);
    Outcome out = engine.RunBalanceSheet(balance, period.start, period.end);
    ASSERT_TRUE(out.ok) << out.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT taseteksti, taseLoppusaldoEdellinen FROM tase WHERE taseTyyppi = 0 "
                                  "AND taseMerkki = '**' ORDER BY taseID")),
              (std::vector<QStringList>{{"Vastaavaa", "13854.52"}, {"Vastattavaa", "13854.52"}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT taseLoppusaldoEdellinen FROM tase WHERE taseteksti = "
                                  "'Tilikauden ylijäämä (alijäämä)' AND taseIsGroupRow = False")),
              (std::vector<QStringList>{{"2436.77"}}));

    // The income statement: one year back the previous year's 1 436,77 as before; from the
    // previous period's start its whole result, on the profit line as on the result row.
    engine.setTurnoverNotice(true);
    out = engine.RunIncomeStatement(income, period.start, period.end);
    ASSERT_TRUE(out.ok) << out.messages.join(QLatin1Char('|')).toStdString();
    const QString line = QStringLiteral("SELECT tulaToteutunutEdellinen, tulaToteutunutEdellinenAlusta FROM "
                                        "tula WHERE tulaTeksti = '%1'");
    EXPECT_EQ(rows(line.arg(QStringLiteral("Tilikauden ylijäämä (alijäämä)"))),
              (std::vector<QStringList>{{"1436.77", "2436.77"}}));
    EXPECT_EQ(rows(line.arg(QStringLiteral("Tilikauden tulos"))),
              (std::vector<QStringList>{{"1436.77", "2436.77"}}));
}

// Cause: the listing took as top rows only those whose parent is stored as 0, so a row whose
// parent is Null, which the statements count, was missing with its accounts.
TEST_F(DemoBook, TheChartListingHoldsARowWhoseParentIsNullWithItsAccounts) {
    book.Execute(QStringLiteral("UPDATE mr SET mrBelongsToGroup = NULL WHERE mrID = 13"));
    ClearChartTable(book);
    EXPECT_TRUE(ListChartByModels(book, balance, income, true).isEmpty());
    const std::vector<QStringList> lines =
        rows(QStringLiteral("SELECT tkTyyppi, tkTeksti, tkParam FROM tk ORDER BY tkID"));
    const std::vector<QStringList> expected = {
        {"0", "Yleisavustukset", "3"},     {"1", "9500 Kunnan toiminta-avustus", "3"},
        {"1", "9510 Valtionavustus", "3"}, {"1", "9520 Muut yleisavustukset", "3"},
        {"0", "Tuloverot", "3"},
    };
    const auto at = std::search(lines.begin(), lines.end(), expected.begin(), expected.end());
    EXPECT_NE(at, lines.end()) << [&] {
        QStringList all;
        for (const QStringList& l : lines) {
            all << l.join(QLatin1Char('|'));
        }
        return all.join(QLatin1Char('\n')).toStdString();
    }();
}
