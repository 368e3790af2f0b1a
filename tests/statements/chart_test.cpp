// The chart of accounts listed by model: the lines of work table tk and what "tilikart.rpt" prints
// of them, read from the text dump; a failing print tried once more and then reported.
#include "db/database.h"
#include "platform/report/report_control.h"
#include "shell/dbc.h"
#include "shell/report_access.h"
#include "statements/chart_listing.h"
#include "test_book.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace kontava;
using namespace kontava::statements;
using kontava::test::Book;

namespace {

// Fails the first `failures` prints and previews with a reason, as a missing printer does.
class FailingOutput final : public report::ReportOutput {
public:
    // The first `failures` calls to print or showPreview return a reason instead of printing. With
    // 1, the first call is refused and the second reaches the captured output.
    explicit FailingOutput(int failures) : failures_(failures) {}
    std::optional<QString> showPreview(std::shared_ptr<const report::PageModel> model,
                                       const report::PrintJob& job) override {
        return attempt([&] { captured.showPreview(std::move(model), job); });
    }
    std::optional<QString> print(const report::PageModel& model, const report::PrintJob& job) override {
        return attempt([&] { captured.print(model, job); });
    }
    // Counts every call to print and showPreview, refused or not, so previews and prints use up
    // the same budget of failures.
    int attempts = 0;
    test::CapturedOutput captured;

private:
    // attempts is incremented before the comparison. With failures_ = 2, calls 1 and 2 return the
    // reason and call 3 runs show; std::nullopt means the output succeeded.
    std::optional<QString> attempt(const std::function<void()>& show) {
        ++attempts;
        if (attempts <= failures_) {
            return QStringLiteral("tulostinta ei ole käytettävissä");
        }
        show();
        return std::nullopt;
    }
    int failures_;
};

class ChartListing : public ::testing::Test {
protected:
    Book book;
    // Members initialize in declaration order, so each row below can use the account and row ids
    // declared above it.
    db::Database db = SharedDBC().AvaaDB();
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 pankki = book.addAccount(1100, QStringLiteral("Pankki"));
    qint32 paaoma = book.addAccount(2000, QStringLiteral("Oma pääoma"));
    qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));
    qint32 ostot = book.addAccount(4000, QStringLiteral("Ostot"));

    // Rows are added out of order; mrGroupOrder alone decides.
    qint32 tase = book.addModel(QStringLiteral("Tase"), 2);
    // Added before Varat but given order 2, so fullListing puts it second among the balance
    // model's top rows.
    qint32 vastattavaa = book.addRow(tase, QStringLiteral("Oma ja vieras"), {.order = 2});
    qint32 vastaavaa = book.addRow(tase, QStringLiteral("Varat"), {.order = 1});
    qint32 rahat = book.addRow(tase, QStringLiteral("Rahat"),
                               {.parent = vastaavaa, .order = 1, .accounts = Book::ids({pankki, kassa})});
    // A row with no text and a blank account list shows in fullListing as a level-1 line " " with
    // no account lines.
    qint32 tyhja =
        book.addRow(tase, QString(), {.parent = vastaavaa, .order = 2, .accounts = QStringLiteral(" ")});
    qint32 omaPaaoma = book.addRow(tase, QStringLiteral("Pääomat"),
                                   {.parent = vastattavaa, .order = 1, .accounts = Book::ids({paaoma})});
    // In fullListing, Edelliset has no account line under it.
    qint32 edelliset = book.addRow(tase, QStringLiteral("Edelliset"),
                                   {.parent = omaPaaoma, .order = 1, .accounts = QStringLiteral("9999,")});

    qint32 tulos = book.addModel(QStringLiteral("Tuloslaskelma"), 1);
    qint32 tuotot =
        book.addRow(tulos, QStringLiteral("Tuotot"), {.order = 1, .accounts = Book::ids({myynti})});
    // fullListing has no line for this top-level formula row, yet it does list Laskettu, a formula
    // row under Kulut.
    qint32 rTulos = book.addRow(tulos, QStringLiteral("Tulos"),
                                {.order = 2, .formula = QStringLiteral("+1,"), .equation = true});
    qint32 kulut = book.addRow(tulos, QStringLiteral("Kulut"), {.order = 3});
    qint32 rOstot = book.addRow(tulos, QStringLiteral("Ostot"),
                                {.parent = kulut, .order = 1, .accounts = Book::ids({ostot})});
    qint32 laskettu =
        book.addRow(tulos, QStringLiteral("Laskettu"),
                    {.parent = kulut, .order = 2, .formula = QStringLiteral("+1,"), .equation = true});

    // Ordering by tkID gives the lines in the order the listing wrote them.
    std::vector<QStringList> tk() const {
        return book.rows(QStringLiteral("SELECT tkTyyppi, tkTeksti, tkParam FROM tk ORDER BY tkID"));
    }
    // Fields follow the query: tkTyyppi as level, tkTeksti as text, tkParam as part. In
    // fullListing, part 1 is the balance model's first top row, 2 its second and 3 the income
    // model.
    static QStringList line(int level, const char* text, int part) {
        return {QString::number(level), QString::fromUtf8(text), QString::number(part)};
    }
    // The fixture's two models listed whole, with account numbers.
    static std::vector<QStringList> fullListing() {
        // Accounts follow a row's sub-rows: under Pääomat, Edelliset comes before 2000 Oma pääoma.
        // Rahat's accounts keep the order of its list, Pankki before Kassa.
        return {
            line(0, "Varat", 1),      line(1, "Rahat", 1),       line(2, "1100 Pankki", 1),
            line(2, "1000 Kassa", 1), line(1, " ", 1),           line(0, "Oma ja vieras", 2),
            line(1, "Pääomat", 2),    line(2, "Edelliset", 2),   line(2, "2000 Oma pääoma", 2),
            line(0, "Tuotot", 3),     line(1, "3000 Myynti", 3), line(0, "Kulut", 3),
            line(1, "Ostot", 3),      line(2, "4000 Ostot", 3),  line(1, "Laskettu", 3),
        };
    }
};

TEST_F(ChartListing, BothModelsInModelOrderWithTheirAccountsAfterTheirSubRows) {
    // Clearing before each listing makes tk() hold that listing alone. Without it, tk()[2] below
    // would still be the first listing's "1100 Pankki".
    ClearChartTable(db);
    // An empty result means the listing raised no notice.
    EXPECT_TRUE(ListChartByModels(db, tase, tulos, true).isEmpty());
    EXPECT_EQ(tk(), fullListing());
    // Without account numbers the labels are the names.
    ClearChartTable(db);
    ListChartByModels(db, tase, tulos, false);
    // Index 2 is the first account line, labelled "1100 Pankki" in the numbered listing.
    EXPECT_EQ(tk()[2], line(2, "Pankki", 1));
}

TEST_F(ChartListing, ABalanceSheetModelWithoutExactlyTwoTopRowsIsToldAndLeftOut) {
    // A third top row in the balance model. The listing still fills tk, but all its lines carry
    // part 3.
    book.addRow(tase, QStringLiteral("Kolmas"), {.order = 3});
    ClearChartTable(db);
    EXPECT_EQ(ListChartByModels(db, tase, tulos, true), QStringList{kBalanceModelNotStandard});
    const std::vector<QStringList> lines = tk();
    ASSERT_FALSE(lines.empty());
    // No line keeps part 1 or 2 once the balance model is not standard.
    for (const QStringList& l : lines) {
        EXPECT_EQ(l[2], QStringLiteral("3")) << l.join(QLatin1Char('|')).toStdString();
    }
}

// Cause: a row whose parent is Null (older books, the older window's new rows) was no top row of
// the listing, so the listing left out a row, and its accounts, that the statements count.
TEST_F(ChartListing, ARowWhoseParentIsNullIsATopRowAsInTheStatements) {
    // These three rows had parent 0 as top rows. With Null parents, the listing must come out
    // exactly as before.
    db.Execute(QStringLiteral("UPDATE mr SET mrBelongsToGroup = NULL WHERE mrID IN (?, ?, ?)"),
               {vastaavaa, vastattavaa, tuotot});
    ClearChartTable(db);
    EXPECT_TRUE(ListChartByModels(db, tase, tulos, true).isEmpty());
    EXPECT_EQ(tk(), fullListing());
    // One more such row in the income model is listed in its place, with its accounts.
    const qint32 vanha =
        book.addRow(tulos, QStringLiteral("Vanha rivi"), {.order = 0, .accounts = Book::ids({ostot})});
    db.Execute(QStringLiteral("UPDATE mr SET mrBelongsToGroup = NULL WHERE mrID = ?"), {vanha});
    ClearChartTable(db);
    EXPECT_TRUE(ListChartByModels(db, tase, tulos, true).isEmpty());
    std::vector<QStringList> expected = fullListing();
    // Order 0 sorts before Tuotot's order 1, so the new row and its account line go just before
    // Tuotot.
    const auto income = std::find(expected.begin(), expected.end(), line(0, "Tuotot", 3));
    expected.insert(income, {line(0, "Vanha rivi", 3), line(1, "4000 Ostot", 3)});
    EXPECT_EQ(tk(), expected);
    // A third one in the balance model makes it non-standard, as any third top row does.
    const qint32 irrallinen = book.addRow(tase, QStringLiteral("Irrallinen"), {.order = 3});
    db.Execute(QStringLiteral("UPDATE mr SET mrBelongsToGroup = NULL WHERE mrID = ?"), {irrallinen});
    ClearChartTable(db);
    EXPECT_EQ(ListChartByModels(db, tase, tulos, true), QStringList{kBalanceModelNotStandard});
    const std::vector<QStringList> lines = tk();
    ASSERT_FALSE(lines.empty());
    for (const QStringList& l : lines) {
        EXPECT_EQ(l[2], QStringLiteral("3")) << l.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(ChartListing, ThePrintShowsTheLinesInModelOrderUnderTheirTitle) {
    // The captured output records what MainReportControl prints, so the test can search its text
    // dump and page model.
    std::shared_ptr<test::CapturedOutput> output = test::CaptureReports();
    ClearChartTable(db);
    ListChartByModels(db, tase, tulos, true);
    PrintChartByModels(MainReportControl(),
                       {QStringLiteral("Testiyhdistys ry"), QDate(2012, 1, 1), QDate(2012, 12, 31), 0, 1});
    const QString dump = output->dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("Testiyhdistys ry"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("Tilikartta ajalle 1.1.2012 - 31.12.2012")))
        << dump.toStdString();
    // Each text must be found after the previous one's position, so this loop checks the order of
    // the dump, model titles included.
    qsizetype at = 0;
    for (const char* text : {"Tase", "Varat", "Rahat", "1100 Pankki", "1000 Kassa", "Oma ja vieras",
                             "Pääomat", "Edelliset", "2000 Oma pääoma", "Tuloslaskelma", "Tuotot",
                             "3000 Myynti", "Kulut", "Ostot", "4000 Ostot", "Laskettu"}) {
        const qsizetype next = dump.indexOf(QString::fromUtf8(text), at);
        ASSERT_GE(next, 0) << text << " missing after position " << at << "\n" << dump.toStdString();
        at = next + 1;
    }
    // Deeper lines stand further right.
    const auto left = [&output](const char* text) {
        for (const report::PageText& t : output->model->pages.front().texts) {
            if (t.text == QString::fromUtf8(text)) {
                return t.rect.left();
            }
        }
        return -1.0;
    };
    EXPECT_LT(left("Varat"), left("Rahat"));
    EXPECT_LT(left("Rahat"), left("1100 Pankki"));
    // Top rows of both models start at the same indent.
    EXPECT_EQ(left("Varat"), left("Tuotot"));
    EXPECT_EQ(MainReportControl().extraSetting(50), 1);
}

TEST_F(ChartListing, APrintThatFailsOnceIsTriedAgain) {
    test::CaptureReports();
    // One failure: the first attempt is refused and the retry prints. No exception reaches the
    // test: there are 2 attempts and 1 captured print.
    auto output = std::make_shared<FailingOutput>(1);
    // Set after CaptureReports, so the failing output is the one the report control uses.
    MainReportControl().setOutput(output);
    ClearChartTable(db);
    ListChartByModels(db, tase, tulos, true);
    EXPECT_NO_THROW(
        PrintChartByModels(MainReportControl(), {QString(), QDate(2012, 1, 1), QDate(2012, 12, 31), 1, 1}));
    EXPECT_EQ(output->attempts, 2);
    EXPECT_EQ(output->captured.prints, 1);
}

// Every failure of the print was passed over without a word; it now reaches the caller.
TEST_F(ChartListing, APrintThatFailsAgainIsReported) {
    test::CaptureReports();
    // Two failures: the first try and the retry are both refused, so PrintChartByModels throws.
    // attempts == 2 below shows that no third try is made.
    auto output = std::make_shared<FailingOutput>(2);
    MainReportControl().setOutput(output);
    try {
        PrintChartByModels(MainReportControl(), {QString(), QDate(2012, 1, 1), QDate(2012, 12, 31), 1, 1});
        // Reached only when the print returned without throwing.
        FAIL() << "no error";
    } catch (const report::ReportException& e) {
        EXPECT_EQ(e.number(), report::ReportErrorNumber::PrintFailed);
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Raportin \"Tilikartta\" tulostus epäonnistui")))
            << e.text().toStdString();
    }
    EXPECT_EQ(output->attempts, 2);
    // The setting numbered 50 reads 1 after a failed print too, as after a successful one.
    EXPECT_EQ(MainReportControl().extraSetting(50), 1);
}

} // namespace
