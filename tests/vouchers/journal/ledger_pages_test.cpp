// The general ledger's pages with the program's templates: every account's header on the page of
// its first printed line, no page beginning with an account's totals, and the settings' side
// margins heeded, on the demonstration book and on a book of many accounts.
#include "db/database.h"
#include "golden_files.h"
#include "platform/report/report_text_dump.h"
#include "report_book.h"
#include "shell/dbc.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>

using namespace kontava;
using kontava::test::ReportBook;

namespace {

// The lines of each page between its column heads and the end; the ledger has no page footer.
std::vector<QStringList> pageBodies(const report::PageModel& model) {
    std::vector<QStringList> bodies;
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        QStringList lines = report::pageLines(model, static_cast<int>(p));
        for (QString& line : lines) {
            line.replace(QChar(0x00A0), QLatin1Char(' '));
        }
        const auto heads = lines.indexOf(QStringLiteral("Tosite | Päivä | Selite | Debet | Kredit | Saldo"));
        EXPECT_GE(heads, 0) << p;
        bodies.push_back(lines.mid(heads + 1));
    }
    return bodies;
}

// An account's header is its name and its opening balance; its footer its totals and closing
// balance.
void expectAccountsKeptTogether(const report::PageModel& model, const char* book) {
    const std::vector<QStringList> bodies = pageBodies(model);
    ASSERT_GT(bodies.size(), 1u) << book;
    int headers = 0;
    int footers = 0;
    for (std::size_t p = 0; p < bodies.size(); ++p) {
        const QStringList& body = bodies[p];
        ASSERT_FALSE(body.isEmpty()) << book << ", page " << p + 1;
        EXPECT_FALSE(body.last().startsWith(QStringLiteral("Alkusaldo")))
            << book << ": page " << p + 1 << " ends with an account's header";
        EXPECT_FALSE(body.first().startsWith(QStringLiteral("Yhteensä")) ||
                     body.first().startsWith(QStringLiteral("Loppusaldo")))
            << book << ": page " << p + 1 << " begins with " << body.first().toStdString();
        headers += static_cast<int>(body.filter(QRegularExpression(QStringLiteral("^Alkusaldo"))).size());
        footers += static_cast<int>(body.filter(QRegularExpression(QStringLiteral("^Loppusaldo"))).size());
    }
    EXPECT_EQ(headers, footers) << book;
}

// Every word lies between the margins, and every amount of the page model reads whole from the
// PDF.
void expectOnThePaperBetween(const report::PageModel& model, double left, double right, const char* book) {
    const std::vector<test::PdfWord> words = test::pdfWords(model);
    ASSERT_FALSE(words.empty()) << book;
    for (const test::PdfWord& w : words) {
        EXPECT_GE(w.box.left(), left) << book << ", page " << w.page + 1 << ": " << w.text.toStdString();
        EXPECT_LE(w.box.right(), right) << book << ", page " << w.page + 1 << ": " << w.text.toStdString();
    }
    std::map<QString, int> printed;
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        for (const report::PageText& t : model.pages[p].texts) {
            if (t.text.contains(QLatin1Char(',')) && report::isFigure(t.text)) {
                ++printed[QString(t.text).replace(QChar(0x00A0), QLatin1Char(' '))];
            }
        }
    }
    ASSERT_FALSE(printed.empty()) << book;
    const QString text = test::pdfText(model);
    for (const auto& [amount, times] : printed) {
        const QRegularExpression whole(
            QStringLiteral("(?<![\\d,-])%1(?![\\d])").arg(QRegularExpression::escape(amount)));
        EXPECT_GE(static_cast<int>(text.count(whole)), times) << book << ": " << amount.toStdString();
    }
}

class LedgerPages : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        }
    }

    // The ledger of the whole period with the given side margins of the settings, handed to the
    // report control as the settings hand them: 48 twips to one.
    const report::PageModel& ledger(qint16 left, qint16 right) {
        r.control.setLeftMargin(static_cast<qint16>(left * 48));
        r.control.setRightMargin(static_cast<qint16>(right * 48));
        EXPECT_EQ(r.ledger(ReportMode::Ordinary, Settings().PeriodStart, Settings().PeriodEnd),
                  ReportRoadEnd::Printed);
        return *r.output->model;
    }

    void checkEveryOrientation(const char* book) {
        for (const bool landscape : {false, true}) {
            Settings().LandscapeJournals = landscape;
            const double paper = landscape ? 297 : 210;
            SCOPED_TRACE(landscape ? "landscape" : "portrait");
            expectAccountsKeptTogether(ledger(0, 0), book);
            // 40 × 48 twips are 33,87 mm: in portrait the words lie between 33,9 and 176,1 mm.
            const double margin = 40 * 48 * 25.4 / 1440;
            const report::PageModel& narrow = ledger(40, 40);
            expectAccountsKeptTogether(narrow, book);
            expectOnThePaperBetween(narrow, margin - 0.01, paper - margin + 0.01, book);
        }
    }

    ReportBook r;
};

} // namespace

// Fault: an account's header stayed at a page's foot with the account's auxiliary row, which
// prints nothing, while its entries and totals went to the next page (the demonstration book's
// ledger: pages 1, 7 and 17); with the margins 40 and 40 of the settings the text ran to 210,5 mm,
// cutting the Saldo column and the page number at the paper's edge.
TEST_F(LedgerPages, DemonstrationBook) {
    Settings().DatabasePath = QString::fromStdString(test::copyFromBuildProgramDir("demo1.mdb").string());
    db::Database database = SharedDBC().AvaaDB();
    LoadSettings(database);
    checkEveryOrientation("demo1.mdb");
}

// Fault: pages began with an account's "Yhteensä" and "Loppusaldo" while its entries ended on the
// page before, and accounts' headers stayed at a page's foot: a footer kept with nothing and a
// header with the auxiliary row.
TEST_F(LedgerPages, ManyAccountsOfFewAndManyEntries) {
    std::vector<qint32> accounts;
    for (int a = 0; a < 60; ++a) {
        accounts.push_back(
            r.book.addAccount(1000 + a * 10, QStringLiteral("Tili numero %1").arg(1000 + a * 10)));
    }
    // Vouchers of two entries on pairs of accounts, 0 to 12 entries each.
    int voucher = 0;
    for (int a = 0; a + 1 < 60; a += 2) {
        for (int e = 0; e < a * 7 % 13; ++e) {
            ++voucher;
            const qint32 id = r.book.addVoucher(voucher, QDate(2012, 1, 1).addDays(voucher % 360),
                                                QStringLiteral("Tosite %1").arg(voucher));
            const QString amount = QStringLiteral("%1.%2").arg(voucher * 37 % 5000 + 1).arg(voucher % 100);
            r.book.addEntry(id, accounts[static_cast<std::size_t>(a)], QStringLiteral("D"), amount);
            r.book.addEntry(id, accounts[static_cast<std::size_t>(a + 1)], QStringLiteral("K"), amount);
        }
    }
    checkEveryOrientation("many accounts");
}
