// What the three account reports show, held to the text dump and the PDF text of a small book as
// printed before the report engine was made faster (see tests/platform/report/golden_files.h).
#include "accounts/account_reports.h"
#include "accounts/account_views.h"
#include "golden_files.h"
#include "shell/report_access.h"
#include "shell/settings.h"
#include "test_book.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::Book;

namespace {

// A chart long enough for a second page, a nameless account, entries on both sides, a lower-case
// side and an empty voucher description.
class AccountReportsAsBefore : public ::testing::Test {
protected:
    AccountReportsAsBefore() {
        Settings().PrintDestination = 0;
        for (int i = 0; i < 60; ++i) {
            book.addAccount(1100 + i * 10, QStringLiteral("Tili %1 – Jäsenten lainat").arg(i));
        }
        book.addAccount(5000, std::nullopt);
        for (int v = 0; v < 80; ++v) {
            const qint32 id =
                book.addVoucher(v + 1, QDate(2012, 1, 2).addDays(v * 4),
                                v % 9 == 0 ? QString() : QStringLiteral("Tosite %1").arg(v + 1));
            const QString amount = QStringLiteral("%1.%2").arg(v * 53 % 3000 + 1).arg(v * 7 % 100);
            book.addEntry(id, kassa,
                          v % 3 == 0 ? QStringLiteral("K")
                                     : (v % 17 == 0 ? QStringLiteral("d") : QStringLiteral("D")),
                          amount);
            book.addEntry(id, pankki, v % 3 == 0 ? QStringLiteral("D") : QStringLiteral("K"), amount);
        }
    }

    Book book;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 pankki = book.addAccount(1910, QStringLiteral("Pankkitili"));
    std::shared_ptr<test::CapturedOutput> output = test::CaptureReports();
};

} // namespace

TEST_F(AccountReportsAsBefore, TextAndPdfOfEveryAccountReport) {
    PrintAccountList(MainReportControl());
    ASSERT_TRUE(output->model);
    test::expectGolden(QStringLiteral("tilit.txt"), output->dump());
    test::expectGoldenPdfText(QStringLiteral("tilit_pdf.txt"), *output->model);

    CalcBalances();
    PrintAccountBalances(MainReportControl());
    test::expectGolden(QStringLiteral("tilisald.txt"), output->dump());
    test::expectGoldenPdfText(QStringLiteral("tilisald_pdf.txt"), *output->model);

    FillLedger(kassa);
    PrintAccountLedger(MainReportControl());
    test::expectGolden(QStringLiteral("tilitark.txt"), output->dump());
    test::expectGoldenPdfText(QStringLiteral("tilitark_pdf.txt"), *output->model);
}

// Fault: amounts of sixteen characters and more lost their leading digits and sign on the account
// prints: the columns were narrower than the figures and the painter cut them at the edge.
TEST(ExtremeAccountFigures, BalancesAndLedgerPrintsShowEveryDigitAndSign) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    Settings().PrintDestination = 0;
    Book book;
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 paaoma = book.addAccount(2000, QStringLiteral("Oma pääoma"));
    // The largest amounts on one account, sums past 10^12.
    const qint32 first = book.addVoucher(1, QDate(2012, 3, 1), QStringLiteral("Suuri"));
    book.addEntry(first, kassa, QStringLiteral("D"), QStringLiteral("999999999999.99"));
    book.addEntry(first, kassa, QStringLiteral("D"), QStringLiteral("2000312131.65"));
    book.addEntry(first, paaoma, QStringLiteral("K"), QStringLiteral("1002000312131.64"));
    const qint32 second = book.addVoucher(2, QDate(2012, 3, 2), QStringLiteral("Takaisin"));
    book.addEntry(second, kassa, QStringLiteral("K"), QStringLiteral("1000999999989.99"));
    book.addEntry(second, paaoma, QStringLiteral("D"), QStringLiteral("1000999999989.99"));
    const auto output = test::CaptureReports();
    const auto texts = [&] {
        return std::array<QString, 2>{output->dump().replace(QChar(0x00A0), QLatin1Char(' ')),
                                      test::pdfText(*output->model)};
    };

    CalcBalances();
    PrintAccountBalances(MainReportControl());
    ASSERT_TRUE(output->model);
    for (const QString& text : texts()) {
        for (const char* figure : {"1 002 000 312 131,64", "1 000 999 999 989,99", "1 000 312 141,65",
                                   "-1 000 312 141,65", "2 003 000 312 121,63"}) {
            EXPECT_TRUE(text.contains(QString::fromLatin1(figure))) << figure << "\n" << text.toStdString();
        }
    }

    FillLedger(paaoma);
    PrintAccountLedger(MainReportControl());
    ASSERT_TRUE(output->model);
    for (const QString& text : texts()) {
        for (const char* figure : {"-1 002 000 312 131,64", "1 000 999 999 989,99", "-1 000 312 141,65"}) {
            EXPECT_TRUE(text.contains(QString::fromLatin1(figure))) << figure << "\n" << text.toStdString();
        }
    }
}
