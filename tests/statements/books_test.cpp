// The statement models of every book the build makes: each account of the chart stands in exactly
// one row of the book's income-statement and balance-sheet models, and both statements run with
// the profit booking, the balance sheet balancing; the model checks find nothing in them.
#include "db/database.h"
#include "shell/field_values.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "statements/model_checks.h"
#include "statements/model_encoding.h"
#include "statements/statement_engine.h"
#include "test_environment.h"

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
