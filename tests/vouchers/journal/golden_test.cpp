// What the journal and the ledger show, held to the text and PDF of the fixture book as printed
// before the report engine was made faster: the text dump of every template in every mode and
// orientation, and the text read back from the PDF of the portrait journal and ledger.
// KONTAVA_WRITE_GOLDEN=1 writes the files instead of comparing.
#include "golden_files.h"
#include "platform/report/report_pdf.h"
#include "platform/report/report_text_dump.h"
#include "report_book.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::ReportBook;

namespace {

class PrintedAsBefore : public ::testing::Test {
protected:
    void SetUp() override {
        r.addFixtureVouchers();
        addManyVouchers();
    }

    // Enough ordinary vouchers for page breaks, groups split across pages and the page count:
    // some entries with their own description, some sides in lower case.
    void addManyVouchers() {
        const qint32 accounts[] = {r.pankki, r.paaoma, r.tuotot, r.vuokrat};
        for (int v = 0; v < 70; ++v) {
            const QDate date = QDate(2012, 4, 1).addDays(v * 3);
            const qint32 id = r.book.addVoucher(10 + v, date, QStringLiteral("Tosite %1").arg(10 + v));
            const QString amount =
                QStringLiteral("%1.%2").arg(v * 37 % 2000 + 1).arg(v % 100, 2, 10, QChar('0'));
            const int entries = 2 + v % 3;
            for (int e = 0; e < entries; ++e) {
                const bool debit = e + 1 < entries;
                const QString side =
                    debit ? (v % 11 == 0 ? QStringLiteral("d") : QStringLiteral("D")) : QStringLiteral("K");
                const qint32 account = accounts[(v + e) % 4];
                const QString own = e == 1 && v % 4 == 0 ? QStringLiteral("Oma selite %1").arg(v) : QString();
                const QString value = debit ? amount
                                            : QStringLiteral("%1.%2")
                                                  .arg((v * 37 % 2000 + 1) * (entries - 1))
                                                  .arg((v % 100) * (entries - 1) % 100, 2, 10, QChar('0'));
                r.book.addEntry(
                    id, account, side, value,
                    {.description = own.isEmpty() ? QStringLiteral("Tosite %1").arg(10 + v) : own});
            }
        }
    }

    ReportBook r;
};

const std::pair<const char*, ReportMode> kModes[] = {{"tavalliset", ReportMode::Ordinary},
                                                     {"avaus", ReportMode::Opening},
                                                     {"tilinpaatos", ReportMode::Closing}};

} // namespace

TEST_F(PrintedAsBefore, JournalAndLedgerTextOfEveryTemplate) {
    for (const bool landscape : {false, true}) {
        Settings().LandscapeJournals = landscape;
        for (const auto& [name, mode] : kModes) {
            const QString suffix =
                QStringLiteral("_%1_%2.txt")
                    .arg(QLatin1String(name), landscape ? QStringLiteral("vaaka") : QStringLiteral("pysty"));
            ASSERT_EQ(r.journal(mode, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
            test::expectGolden(QStringLiteral("paivakirja") + suffix, report::textDump(*r.output->model));
            ASSERT_EQ(r.ledger(mode, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
            test::expectGolden(QStringLiteral("paakirja") + suffix, report::textDump(*r.output->model));
        }
    }
    // Part of the period, and only the accounts with entries.
    Settings().LandscapeJournals = false;
    ASSERT_EQ(r.journal(ReportMode::Ordinary, {2012, 2, 1}, {2012, 6, 30}), ReportRoadEnd::Printed);
    test::expectGolden(QStringLiteral("paivakirja_osa.txt"), report::textDump(*r.output->model));
    ASSERT_EQ(r.ledger(ReportMode::Ordinary, {2012, 2, 1}, {2012, 6, 30}, true), ReportRoadEnd::Printed);
    test::expectGolden(QStringLiteral("paakirja_osa.txt"), report::textDump(*r.output->model));
}

TEST_F(PrintedAsBefore, JournalAndLedgerPdfText) {
    Settings().LandscapeJournals = false;
    ASSERT_EQ(r.journal(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
    test::expectGoldenPdfText(QStringLiteral("paivakirja_pdf.txt"), *r.output->model);
    ASSERT_EQ(r.ledger(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
    test::expectGoldenPdfText(QStringLiteral("paakirja_pdf.txt"), *r.output->model);
    Settings().LandscapeJournals = true;
    ASSERT_EQ(r.ledger(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
    test::expectGoldenPdfText(QStringLiteral("paakirja_vaaka_pdf.txt"), *r.output->model);
}

// Fault: amounts of sixteen characters and more lost their leading digits and sign on paper
// (")2 000 312 131,64", "0 999 999 989,99"): the columns were narrower than the figures and the
// painter cut them at the column's edge.
TEST(ExtremeFigures, JournalAndLedgerShowEveryDigitAndSign) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    ReportBook r;
    // The largest amounts on one account, sums past 10^12, an emoji in a description.
    r.addVoucher(1, {2012, 3, 1}, QStringLiteral("Suuri \U0001F600 tosite"), ReportMode::Ordinary,
                 {{r.pankki, QStringLiteral("D"), "999999999999.99"},
                  {r.pankki, QStringLiteral("D"), "2000312131.65"},
                  {r.paaoma, QStringLiteral("K"), "1002000312131.64"}});
    r.addVoucher(2, {2012, 3, 2}, QStringLiteral("Takaisin"), ReportMode::Ordinary,
                 {{r.pankki, QStringLiteral("K"), "1000999999989.99"},
                  {r.tuotot, QStringLiteral("D"), "1000999999989.99"}});
    for (const bool landscape : {false, true}) {
        Settings().LandscapeJournals = landscape;
        ASSERT_EQ(r.journal(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
        for (const QString& text :
             {report::textDump(*r.output->model).replace(QChar(0x00A0), QLatin1Char(' ')),
              test::pdfText(*r.output->model)}) {
            EXPECT_TRUE(text.contains(QStringLiteral("1 002 000 312 131,64"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("999 999 999 999,99"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("2 003 000 312 121,63"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Suuri \U0001F600 tosite"))) << text.toStdString();
        }
        // Fault: the totals row read "Yhteensä 2 003 000 312 121,632 003 000 312 121,63": at the
        // report font's size the debit total filled its box, which met the credit total's.
        const QString pdf = QString::fromStdString((test::tempRoot() / "yhteensa.pdf").string());
        ASSERT_FALSE(report::writePdf(*r.output->model, pdf));
        QProcess layout;
        layout.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(layout.waitForFinished(60000));
        const QString page = QString::fromUtf8(layout.readAllStandardOutput()).replace(QChar(0x00A0), u' ');
        EXPECT_TRUE(page.contains(
            QRegularExpression(QStringLiteral("Yhteensä +2 003 000 312 121,63 +2 003 000 312 121,63\\n"))))
            << page.toStdString();
        ASSERT_EQ(r.ledger(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
        for (const QString& text :
             {report::textDump(*r.output->model).replace(QChar(0x00A0), QLatin1Char(' ')),
              test::pdfText(*r.output->model)}) {
            EXPECT_TRUE(text.contains(QStringLiteral("-1 002 000 312 131,64"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("1 002 000 312 131,64"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("1 000 999 999 989,99"))) << text.toStdString();
        }
    }
}
