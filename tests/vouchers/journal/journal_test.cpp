// The journal: header figures and printed entries per mode and range, the voucher saved before
// the figures, the templates by mode and orientation, and bad input.
#include "db/database.h"
#include "report_book.h"
#include "shell/settings.h"
#include "test_environment.h"
#include "vouchers/journal/journal_print.h"

#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::money;
using kontava::test::ReportBook;

namespace {

// Each test gets its own ReportBook with the fixture vouchers added in SetUp. The helpers below
// pick their lines out of what r.lines() returns.
class Journal : public ::testing::Test {
protected:
    ReportBook r;
    void SetUp() override { r.addFixtureVouchers(); }

    // The printed lines from the header figures' caption on.
    QStringList figures() const {
        const QStringList all = r.lines();
        // Every line after the caption is taken as a figure, so a line printed after the figures
        // block would join the comparison. A missing caption gives an empty list, which fails any
        // comparison with the four expected lines.
        const int at = all.indexOf(QStringLiteral("Päiväkirjan luvut"));
        return at < 0 ? QStringList() : all.mid(at + 1);
    }
    // The printed voucher lines: "number | date | description".
    QStringList voucherLines() const {
        QStringList result;
        for (const QString& line : r.lines()) {
            // A voucher line has exactly two " | " separators and a 2012 date. Entry lines such as
            // "4000 | Vuokrakulut | 400,00" also have two separators but no ".2012 | ", so they
            // are left out. A voucher dated in another year would not be found either.
            if (line.count(QStringLiteral(" | ")) == 2 && line.contains(QStringLiteral(".2012 | "))) {
                result << line;
            }
        }
        return result;
    }
};

// One row of the table test: the mode and range handed to the journal, the title expected at the
// start of the second line, the voucher lines in printed order, and the seven header figures.
struct FigureCase {
    const char* name;
    ReportMode mode;
    QDate start;
    QDate end;
    QString title;
    QStringList vouchers;
    // Tositteita, Vienteja, debit count, credit count, debit sum, credit sum, difference.
    QStringList figures;
};

} // namespace

TEST_F(Journal, HeaderFiguresAndEntriesFollowModeAndRange) {
    // The fixture has ordinary vouchers 1 to 4, opening vouchers 0 and 5, and closing voucher 6.
    // In the second case, 15.1 to 10.2 takes vouchers 2 and 3: four entries summing 600 on each
    // side, with voucher 2 at 400. Voucher 0 is printed in opening mode, so number zero is not cut
    // off as below zero.
    const std::vector<FigureCase> cases = {
        {"ordinary, whole period",
         ReportMode::Ordinary,
         {2012, 1, 1},
         {2012, 12, 31},
         QStringLiteral("Päiväkirja -- 1.1.2012 - 31.12.2012"),
         {QStringLiteral("1 | 1.1.2012 | Jäsenmaksut tammikuu"),
          QStringLiteral("2 | 15.1.2012 | Vuokra tammikuu"),
          QStringLiteral("3 | 10.2.2012 | Jäsenmaksut helmikuu"),
          QStringLiteral("4 | 20.3.2012 | Vuokra maaliskuu")},
         {"4", "8", "4", "4", money("1150"), money("1150"), money("0")}},
        {"ordinary, both ends of the range belong to it",
         ReportMode::Ordinary,
         {2012, 1, 15},
         {2012, 2, 10},
         QStringLiteral("Päiväkirja -- 15.1.2012 - 10.2.2012"),
         {QStringLiteral("2 | 15.1.2012 | Vuokra tammikuu"),
          QStringLiteral("3 | 10.2.2012 | Jäsenmaksut helmikuu")},
         {"2", "4", "2", "2", money("600"), money("600"), money("0")}},
        {"opening entries",
         ReportMode::Opening,
         {2012, 1, 1},
         {2012, 12, 31},
         QStringLiteral("Päiväkirja - Avausviennit -- 1.1.2012 - 31.12.2012"),
         {QStringLiteral("0 | 1.1.2012 | Tilinavaus"), QStringLiteral("5 | 15.3.2012 | Avauksen korjaus")},
         {"2", "4", "2", "2", money("1050"), money("1050"), money("0")}},
        {"closing entries",
         ReportMode::Closing,
         {2012, 1, 1},
         {2012, 12, 31},
         QStringLiteral("Päiväkirja - Tilinpäätösviennit -- 1.1.2012 - 31.12.2012"),
         {QStringLiteral("6 | 31.12.2012 | Jaksotus")},
         {"1", "2", "1", "1", money("30"), money("30"), money("0")}},
        {"a range without vouchers of the mode",
         ReportMode::Closing,
         {2012, 1, 1},
         {2012, 6, 30},
         QStringLiteral("Päiväkirja - Tilinpäätösviennit -- 1.1.2012 - 30.6.2012"),
         {},
         {"0", "0", "0", "0", money("0"), money("0"), money("0")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(r.journal(c.mode, c.start, c.end), ReportRoadEnd::Printed)
            << r.prompts.texts().join('\n').toStdString();
        const QStringList all = r.lines();
        ASSERT_GE(all.size(), 3);
        // In every case the fixture fits on one page, even with no voucher selected, so the first
        // line is always the association name with page 1 / 1.
        EXPECT_EQ(all[0], QStringLiteral("Kylän 'Hirvi' ry | Sivu | 1 / 1"));
        // Only the start of the title line is compared, because the line goes on with more columns
        // after the separator.
        EXPECT_TRUE(all[1].startsWith(c.title + QStringLiteral(" | "))) << all[1].toStdString();
        EXPECT_EQ(voucherLines(), c.vouchers);
        const QStringList& f = c.figures;
        // The seven figures fill the four-line block row by row. Counts stand on the left, and the
        // sums and difference on the right. The credit-entry count stands alone on the last row.
        EXPECT_EQ(figures(),
                  (QStringList{QStringLiteral("Tositteita | %1 | Debet yhteensä | %2").arg(f[0], f[4]),
                               QStringLiteral("Vientejä | %1 | Kredit yhteensä | %2").arg(f[1], f[5]),
                               QStringLiteral("Debet-vientejä | %1 | Erotus | %2").arg(f[2], f[6]),
                               QStringLiteral("Kredit-vientejä | %1").arg(f[3])}));
        // The page's own column sums agree with the figures.
        EXPECT_TRUE(all.contains(QStringLiteral("Yhteensä | %1 | %2").arg(f[4], f[5])));
    }
}

TEST_F(Journal, EntriesPrintWithAccountAndAmountInTheirColumn) {
    // A one-day range takes only voucher 2, so the two lines after its heading are its entries.
    ASSERT_EQ(r.journal(ReportMode::Ordinary, {2012, 1, 15}, {2012, 1, 15}), ReportRoadEnd::Printed);
    const QStringList all = r.lines();
    const int at = all.indexOf(QStringLiteral("2 | 15.1.2012 | Vuokra tammikuu"));
    ASSERT_GE(at, 0);
    // Debit first; the entry's own description only where it differs from the voucher's.
    EXPECT_EQ(all.mid(at + 1, 2), (QStringList{QStringLiteral("4000 | Vuokrakulut | %1").arg(money("400")),
                                               QStringLiteral("1910 | Pankkitili | %1").arg(money("400"))}));
    // The amounts stand under their headings.
    const auto& texts = r.output->model->pages.front().texts;
    // Returns the right edge of the nth matching text on the first page, counting from 0, or -1
    // when there are fewer matches. The two "400,00" texts come in printing order, debit then
    // credit, and each must end where its heading ends.
    const auto right = [&](const QString& text, int nth) {
        for (const auto& t : texts) {
            if (t.text == text && nth-- == 0) {
                return t.rect.right();
            }
        }
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(right(QStringLiteral("400,00"), 0), right(QStringLiteral("Debet"), 0));
    EXPECT_DOUBLE_EQ(right(QStringLiteral("400,00"), 1), right(QStringLiteral("Kredit"), 0));
}

TEST_F(Journal, VouchersNumberedBelowZeroAreNeitherCountedNorPrinted) {
    // The profit voucher -2 of the fixture lies in the range, and so does a stale ledger voucher.
    r.addVoucher(-1, {2012, 3, 1}, QStringLiteral("Apu"), ReportMode::Ordinary, {{r.pankki, "D", "99"}});
    ASSERT_EQ(r.journal(ReportMode::Ordinary, {2012, 3, 1}, {2012, 3, 31}), ReportRoadEnd::Printed);
    EXPECT_EQ(voucherLines(), QStringList{QStringLiteral("4 | 20.3.2012 | Vuokra maaliskuu")});
    EXPECT_EQ(figures().value(0), QStringLiteral("Tositteita | 1 | Debet yhteensä | %1").arg(money("400")));
}

TEST_F(Journal, SideNeitherDebitNorCreditCountsOnlyAmongAllEntries) {
    // Side "X" is neither debit nor credit, and lower-case "d" counts as debit. That makes three
    // entries, one debit and one credit, with sums of 7 and 7; the 5 on X is in neither sum.
    r.addVoucher(7, {2012, 5, 5}, QStringLiteral("Outo"), ReportMode::Ordinary,
                 {{r.pankki, "X", "5"}, {r.pankki, "d", "7"}, {r.tuotot, "K", "7"}});
    ASSERT_EQ(r.journal(ReportMode::Ordinary, {2012, 5, 1}, {2012, 5, 31}), ReportRoadEnd::Printed);
    EXPECT_EQ(figures(), (QStringList{QStringLiteral("Tositteita | 1 | Debet yhteensä | %1").arg(money("7")),
                                      QStringLiteral("Vientejä | 3 | Kredit yhteensä | %1").arg(money("7")),
                                      QStringLiteral("Debet-vientejä | 1 | Erotus | %1").arg(money("0")),
                                      QStringLiteral("Kredit-vientejä | 1")}));
}

// The voucher on screen is stored before the figures are computed, so the figures count what the
// journal prints; before, a typed amount printed in the journal but was missing from its figures.
TEST_F(Journal, CurrentVoucherIsSavedBeforeTheFigures) {
    // steps records the order in which the window's check, the date dialog and the save run. The
    // save adds voucher 8 with 5 on each side. The figures then read 5 vouchers, 10 entries and
    // 1150 + 5 = 1155 only if the save ran before they were computed.
    QStringList steps;
    VoucherWindowHooks window{VoucherWindowFlags::of(ReportMode::Ordinary),
                              [&] {
                                  steps << QStringLiteral("check");
                                  return true;
                              },
                              [&] {
                                  steps << QStringLiteral("save");
                                  r.addVoucher(8, {2012, 4, 4}, QStringLiteral("Kesken"),
                                               ReportMode::Ordinary,
                                               {{r.vuokrat, "D", "5"}, {r.pankki, "K", "5"}});
                              }};
    auto dialogs = r.dialogs({2012, 1, 1}, {2012, 12, 31});
    const auto dates = dialogs.showDates;
    // The dialog's own showDates is kept and called after recording, so the range it sets still
    // reaches the journal.
    dialogs.showDates = [&] {
        steps << QStringLiteral("dates");
        dates();
    };
    ASSERT_EQ(RunJournalCommand(window, dialogs, r.control), ReportRoadEnd::Printed);
    EXPECT_EQ(steps, (QStringList{"check", "dates", "save"}));
    EXPECT_EQ(figures().mid(0, 2),
              (QStringList{QStringLiteral("Tositteita | 5 | Debet yhteensä | %1").arg(money("1155")),
                           QStringLiteral("Vientejä | 10 | Kredit yhteensä | %1").arg(money("1155"))}));
    EXPECT_TRUE(r.lines().contains(QStringLiteral("Yhteensä | %1 | %1").arg(money("1155"))));
}

TEST_F(Journal, FailedCheckOrCancelledDialogStopsAndOnlyThePrintDialogFollowsTheSave) {
    int saves = 0;
    const auto save = [&] { ++saves; };
    // The window's check has shown its own message.
    EXPECT_EQ(RunJournalCommand({{}, [] { return false; }, save}, r.dialogs({2012, 1, 1}, {2012, 12, 31}),
                                r.control),
              ReportRoadEnd::Refused);
    EXPECT_EQ(saves, 0);

    auto dialogs = r.dialogs({2012, 1, 1}, {2012, 12, 31});
    // Cancelling is signalled through Settings().DatesCancelled, which the stub sets in place of
    // choosing dates.
    dialogs.showDates = [] { Settings().DatesCancelled = true; };
    EXPECT_EQ(RunJournalCommand({{}, {}, save}, dialogs, r.control), ReportRoadEnd::Cancelled);
    EXPECT_EQ(saves, 0);

    dialogs = r.dialogs({2012, 1, 1}, {2012, 12, 31});
    // The same stop later in the sequence: the print dialog reports its cancel through
    // Settings().PrintCancelled.
    dialogs.showPrintOptions = [] { Settings().PrintCancelled = true; };
    EXPECT_EQ(RunJournalCommand({{}, {}, save}, dialogs, r.control), ReportRoadEnd::Cancelled);
    // One save here, because the save runs after the date dialog but before the print options.
    // Cancelling at the print dialog comes too late to avoid it, yet still prevents any report run
    // or message.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(r.output->runs, 0);
    EXPECT_TRUE(r.prompts.texts().isEmpty());
}

TEST_F(Journal, TemplateByModeAndLandscapeSetting) {
    // Each pair of mode and orientation has its own template file. The file name is checked both
    // as the end of the control's template path and as the print job's document name. No sort
    // field is set on the control for any of them.
    const std::vector<std::tuple<ReportMode, bool, const char*>> cases = {
        {ReportMode::Ordinary, false, "paikirja.rpt"}, {ReportMode::Opening, false, "paikirjb.rpt"},
        {ReportMode::Closing, false, "paikirje.rpt"},  {ReportMode::Ordinary, true, "paikivaa.rpt"},
        {ReportMode::Opening, true, "paikivab.rpt"},   {ReportMode::Closing, true, "paikivae.rpt"},
    };
    for (const auto& [mode, landscape, file] : cases) {
        SCOPED_TRACE(file);
        Settings().LandscapeJournals = landscape;
        ASSERT_EQ(r.journal(mode, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
        // The leading slash keeps a longer name that merely ends the same way, such as
        // "xpaikirja.rpt", from matching.
        EXPECT_TRUE(r.control.templateFile().endsWith(QLatin1Char('/') + QLatin1String(file)));
        EXPECT_EQ(r.output->job.documentName, QLatin1String(file));
        EXPECT_EQ(r.output->model->landscape, landscape);
        EXPECT_TRUE(r.control.sortField(0).isEmpty());
    }
}

TEST_F(Journal, FormulasAndSelectionAsTheTemplatesReadThem) {
    Settings().AssociationName = QStringLiteral("Yhdistys");
    ASSERT_EQ(r.journal(ReportMode::Opening, {2012, 3, 5}, {2012, 10, 31}), ReportRoadEnd::Printed);
    // The date bounds are inclusive in the formula, and numbers below zero are excluded. Opening
    // mode adds only toAvaustosite = True, while ordinary mode requires both flags False, as the
    // calls below show.
    EXPECT_EQ(r.control.selectionFormula(),
              QStringLiteral("({to.toPvm} <= Date(2012,10,31) AND {to.toPvm} >= Date(2012,3,5)) AND "
                             "{to.toNumero} >= 0 AND {to.toAvaustosite} = True"));
    // Formulas are compared by index, so the order of these nine assignments matters as much as
    // their text. Amounts use a decimal comma. For example, '50,00' comes from voucher 5 alone,
    // the only opening voucher between 5.3 and 31.10.
    const QStringList expected = {
        QStringLiteral("Seurannimi= 'Yhdistys'"),
        QStringLiteral("Otsake= 'Päiväkirja - Avausviennit -- 5.3.2012 - 31.10.2012'"),
        QStringLiteral("DebetVienteja= '1'"),
        QStringLiteral("KreditVienteja= '1'"),
        QStringLiteral("KreditSumma= '50,00'"),
        QStringLiteral("DebetSumma= '50,00'"),
        QStringLiteral("Tositteita= '1'"),
        QStringLiteral("Vienteja= '2'"),
        QStringLiteral("ErotusSummista= '0,00'"),
    };
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.control.formula(i), expected[i]);
    }
    EXPECT_EQ(
        JournalSelectionFormula({2024, 1, 1}, {2024, 3, 31}, ReportMode::Ordinary),
        QStringLiteral("({to.toPvm} <= Date(2024,3,31) AND {to.toPvm} >= Date(2024,1,1)) AND "
                       "{to.toNumero} >= 0 AND {to.toAvaustosite} = False AND {to.toPaatostosite} = False"));
    EXPECT_EQ(JournalSelectionFormula({2024, 1, 1}, {2024, 3, 31}, ReportMode::Closing),
              QStringLiteral("({to.toPvm} <= Date(2024,3,31) AND {to.toPvm} >= Date(2024,1,1)) AND "
                             "{to.toNumero} >= 0 AND {to.toPaatostosite} = True"));
}

TEST_F(Journal, BadInputGivesAClearReportAndNeverChangesTheBook) {
    const QString before = r.booksSnapshot();
    // An end before the start is handed on: the voucher is saved and the journal prints empty.
    int saves = 0;
    // dialogs(end, start) hands the dates over reversed. No prompt is shown, the save still runs
    // once, the report runs once, and the title keeps the dates in the order given.
    EXPECT_EQ(
        RunJournalCommand({{}, {}, [&] { ++saves; }}, r.dialogs({2012, 12, 31}, {2012, 1, 1}), r.control),
        ReportRoadEnd::Printed);
    EXPECT_TRUE(r.prompts.texts().isEmpty());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(r.output->runs, 1);
    EXPECT_TRUE(r.lines().contains(QStringLiteral("Tositteita | 0 | Debet yhteensä | 0,00")));
    EXPECT_TRUE(voucherLines().isEmpty());
    EXPECT_EQ(r.control.formula(1), QStringLiteral("Otsake= 'Päiväkirja -- 31.12.2012 - 1.1.2012'"));

    // A deleted account: the entry still prints, without account, and counts.
    r.book.database().Execute(QStringLiteral("DELETE FROM tl WHERE tlID = ?"), db::Params{r.tuotot});
    ASSERT_EQ(r.journal(ReportMode::Ordinary, {2012, 1, 1}, {2012, 1, 1}), ReportRoadEnd::Printed);
    const QStringList all = r.lines();
    const int at = all.indexOf(QStringLiteral("1 | 1.1.2012 | Jäsenmaksut tammikuu"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(all.mid(at + 1, 2),
              (QStringList{QStringLiteral("1910 | Pankkitili | %1").arg(money("150")), money("150")}));
    EXPECT_EQ(figures().value(1), QStringLiteral("Vientejä | 2 | Kredit yhteensä | %1").arg(money("150")));
    EXPECT_EQ(r.booksSnapshot(), before);
}

TEST(JournalEmptyBook, PrintsZerosAndNoVouchers) {
    // A ReportBook without the fixture vouchers: the journal still prints, with zero counts and
    // 0,00 totals on both the figures row and the column sums row.
    ReportBook r;
    ASSERT_EQ(r.journal(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
    const QStringList all = r.lines();
    EXPECT_TRUE(all.contains(QStringLiteral("Tositteita | 0 | Debet yhteensä | 0,00")));
    EXPECT_TRUE(all.contains(QStringLiteral("Yhteensä | 0,00 | 0,00")));
}

TEST_F(Journal, FailureOfThePrintIsToldWithItsNumber) {
    // paikirja.rpt is the ordinary portrait template, as the template test maps it. Removing it
    // from the program directory makes this ordinary journal fail with error 20501, shown as one
    // Information message that names the file.
    std::filesystem::remove(kontava::test::programDir() / "paikirja.rpt");
    EXPECT_EQ(r.journal(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Failed);
    EXPECT_EQ(r.prompts.messages(MessageIcon::Information),
              QStringList{QStringLiteral("Päiväkirjaa tulostettaessa tapahtui virhe: 20501 : Raporttipohjaa "
                                         "\"paikirja.rpt\" ei löydy.")});
}
