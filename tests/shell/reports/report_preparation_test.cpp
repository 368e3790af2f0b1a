// The shared report steps on a real report control, without windows.
#include "db/finnish_date.h"
#include "platform/report/report_control.h"
#include "platform/report/report_entries.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace kontava;
using report::ReportControl;

namespace {

// Exercises the shared steps that prepare a report control before a report runs. These steps clear
// what an earlier report left while keeping per-run and program-long values, write section fonts
// from the settings, build quoted formula entries, clear cancel flags and locate templates. The
// tests also read the date and copy-count texts typed in report dialogs. Each fixture test calls
// ResetSettings at start and end, so values written to Settings() in one test never reach another.
// The report-control tests work on a real ReportControl and check written entries through the
// engine's own parsers, so an entry passes only if the engine can read it back.
class ReportPreparation : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }
};

// What an earlier report leaves on the control.
void fillAsEarlierReport(ReportControl& control) {
    // Every slot of the data-file, formula and sort-field arrays gets a value, so the test can
    // tell a slot the reset cleared from one that was never set. The font, destination, copies,
    // margin and printer set here are the values that must survive the reset.
    control.setTemplateFile(QStringLiteral("/ohjelma/paikirja.rpt"));
    for (int i = 0; i < ReportControl::DataFileCount; ++i) {
        control.setDataFile(i, QStringLiteral("/vanha/kirja.mdb"));
    }
    control.setSelectionFormula(QStringLiteral("{to.toNumero} >= 0"));
    for (int i = 0; i < ReportControl::FormulaCount; ++i) {
        control.setFormula(i, QStringLiteral("Otsake= 'Päiväkirja %1'").arg(i));
    }
    for (int i = 0; i < ReportControl::SortFieldCount; ++i) {
        control.setSortField(i, QStringLiteral("+{to.toNumero}"));
    }
    control.setSectionFont(0, QStringLiteral("ALL;Arial;9;X;X;X;X"));
    control.setDestination(ReportControl::Printer);
    control.setCopies(3);
    control.setLeftMargin(480);
    control.setPrinterName(QStringLiteral("Toimisto"));
}

TEST_F(ReportPreparation, ResetReportFormulasClearsTheEarlierReportAndNamesTheCurrentBook) {
    ReportControl control;
    fillAsEarlierReport(control);
    Settings().DatabasePath = QStringLiteral("/kirjat/yhdistys.mdb");

    // The reset must point each data file at Settings().DatabasePath, which is set just before.
    // The selection formula, formulas and sort fields must come out empty.
    ResetReportFormulas(control);

    for (int i = 0; i < ReportControl::DataFileCount; ++i) {
        EXPECT_EQ(control.dataFile(i), QStringLiteral("/kirjat/yhdistys.mdb")) << "data file " << i;
    }
    EXPECT_TRUE(control.selectionFormula().isEmpty());
    for (int i = 0; i < ReportControl::FormulaCount; ++i) {
        EXPECT_TRUE(control.formula(i).isEmpty()) << "formula " << i;
    }
    for (int i = 0; i < ReportControl::SortFieldCount; ++i) {
        EXPECT_TRUE(control.sortField(i).isEmpty()) << "sort field " << i;
    }
    EXPECT_EQ(control.extraSetting(kReportPreparationSetting), 2);

    // What every report sets anew, and what lasts until the program ends, stays.
    EXPECT_EQ(control.templateFile(), QStringLiteral("/ohjelma/paikirja.rpt"));
    EXPECT_EQ(control.sectionFont(0), QStringLiteral("ALL;Arial;9;X;X;X;X"));
    EXPECT_EQ(control.destination(), ReportControl::Printer);
    EXPECT_EQ(control.copies(), 3);
    EXPECT_EQ(control.leftMargin(), 480);
    EXPECT_EQ(control.printer().name, QStringLiteral("Toimisto"));
}

TEST_F(ReportPreparation, ApplyReportFontWritesTheSectionFontsOfBothKindsOfReport) {
    struct Case {
        bool detailed;
        QString font;
        int16_t size;
        QStringList entries;
    };
    // Plain reports start with an ALL entry and leave entries 3 and 4 empty. Detailed reports
    // start with DETAIL and fill GRNDTTL and FOOTER at the configured size. In every case here
    // TITLE is 12 and HEADER has X for its size, whatever size is set. The third case shows that
    // both the family and the first entry's size follow the settings: size 8 gives "ALL;Times New
    // Roman;8;X;X;X;X".
    const Case cases[] = {
        {false,
         QStringLiteral("Arial"),
         10,
         {"ALL;Arial;10;X;X;X;X", "TITLE;Arial;12;X;X;X;X", "HEADER;Arial;X;X;X;X;X", "", ""}},
        {true,
         QStringLiteral("Arial"),
         10,
         {"DETAIL;Arial;10;X;X;X;X", "TITLE;Arial;12;X;X;X;X", "HEADER;Arial;X;X;X;X;X",
          "GRNDTTL;Arial;10;X;X;X;X", "FOOTER;Arial;10;X;X;X;X"}},
        {false,
         QStringLiteral("Times New Roman"),
         8,
         {"ALL;Times New Roman;8;X;X;X;X", "TITLE;Times New Roman;12;X;X;X;X",
          "HEADER;Times New Roman;X;X;X;X;X", "", ""}},
    };
    for (const Case& c : cases) {
        // The first expected entry labels the case in failure output, since the cases carry no
        // other name.
        SCOPED_TRACE(c.entries.first().toStdString());
        Settings().ReportFontName = c.font;
        Settings().ReportFontSize = c.size;
        ReportControl control;
        // A balance sheet printed before leaves its grand-total and footer fonts behind.
        control.setSectionFont(3, QStringLiteral("GRNDTTL;Courier;14;X;X;X;X"));
        control.setSectionFont(4, QStringLiteral("FOOTER;Courier;14;X;X;X;X"));

        // The Courier entries at 3 and 4 must be overwritten for both kinds of report. A plain
        // report replaces them with empty strings and a detailed one with the new font, so nothing
        // of the earlier report remains.
        ApplyReportFont(control, c.detailed);

        for (int i = 0; i < ReportControl::SectionFontCount; ++i) {
            EXPECT_EQ(control.sectionFont(i), c.entries.at(i)) << "entry " << i;
        }
        // The engine reads every entry written as the font it names.
        for (int i = 0; i < 3; ++i) {
            // Only the first three entries are parsed, because for a plain report entries 3 and 4
            // are empty and have no family to compare.
            const auto parsed = report::parseSectionFont(control.sectionFont(i));
            ASSERT_TRUE(parsed) << "entry " << i;
            EXPECT_EQ(parsed->family, c.font);
        }
    }
}

TEST_F(ReportPreparation, ReportFormulaDoublesApostrophesAndTheEngineReadsTheValueBack) {
    const struct {
        QString value;
        QString entry;
    } cases[] = {
        {QStringLiteral("Kuparon Kyläyhdistys ry"), QStringLiteral("Seurannimi= 'Kuparon Kyläyhdistys ry'")},
        {QStringLiteral("Matin 'Pallo' ry"), QStringLiteral("Seurannimi= 'Matin ''Pallo'' ry'")},
        {QStringLiteral("'"), QStringLiteral("Seurannimi= ''''")},
        {QString(), QStringLiteral("Seurannimi= ''")},
    };
    // Each value goes out through ReportFormula and back through parseFormulaEntry, so quoting and
    // unquoting must be exact inverses. An apostrophe inside the value is doubled: a lone '
    // becomes '''' once the outer quotes are added. An empty value gives just the two outer
    // quotes.
    for (const auto& c : cases) {
        const QString entry = ReportFormula(QStringLiteral("Seurannimi"), c.value);
        EXPECT_EQ(entry, c.entry);
        const auto parsed = report::parseFormulaEntry(entry);
        ASSERT_TRUE(parsed) << entry.toStdString();
        EXPECT_EQ(parsed->name, QStringLiteral("Seurannimi"));
        EXPECT_EQ(parsed->value, c.value);
    }
}

TEST_F(ReportPreparation, StartReportRoadClearsTheCancelsOfAnEarlierReport) {
    Settings().DatesCancelled = true;
    Settings().PrintCancelled = true;
    // Both flags are set first, so the test shows StartReportRoad clears each of them, not just
    // one.
    StartReportRoad();
    EXPECT_FALSE(Settings().DatesCancelled);
    EXPECT_FALSE(Settings().PrintCancelled);
}

TEST_F(ReportPreparation, TemplatesAreReadFromTheProgramFolder) {
    // The expected path is the test environment's program directory joined with the bare template
    // name.
    EXPECT_EQ(ReportTemplateFile(QStringLiteral("paikirja.rpt")),
              QString::fromStdString((test::programDir() / "paikirja.rpt").string()));
}

TEST(ReportDialogTexts, DatesAreReadInTheFinnishShortFormsAndDaysThatDoNotExistAreRefused) {
    // A fixed today makes the short forms reproducible. A missing year takes 2013 from it, so
    // "29.2." is refused because that year has no 29 February, while "29.2.2012" is accepted.
    const QDate today(2013, 6, 1);
    const struct {
        const char* text;
        std::optional<QDate> date;
    } cases[] = {
        {"15.3.2012", QDate(2012, 3, 15)},
        {"01.01.2012", QDate(2012, 1, 1)},
        {" 31.12.2012 ", QDate(2012, 12, 31)},
        {"29.2.2012", QDate(2012, 2, 29)},
        {"15.3.12", QDate(2012, 3, 15)},
        {"15.3.29", QDate(2029, 3, 15)},
        {"15.3.30", QDate(1930, 3, 15)},
        {"15.3.", QDate(2013, 3, 15)},
        {"15.3", QDate(2013, 3, 15)},
        {"2012-03-15", QDate(2012, 3, 15)},
        {"31.2.", std::nullopt},
        {"29.2.", std::nullopt},
        {"31.2.2012", std::nullopt},
        {"29.2.2013", std::nullopt},
        {"0.1.2012", std::nullopt},
        {"15.13.2012", std::nullopt},
        {"15.3.5", std::nullopt},
        {"15.3.201", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"15", std::nullopt},
        {"15.3.2012 klo 12", std::nullopt},
    };
    // Two-digit years split between 29 and 30: "15.3.29" reads as 2029 and "15.3.30" as 1930. One-
    // and three-digit years, trailing words, a bare day and an empty text are refused. Surrounding
    // spaces and the ISO form are accepted.
    for (const auto& c : cases) {
        EXPECT_EQ(db::ReadDate(QString::fromUtf8(c.text), today), c.date) << c.text;
    }
    // ShortDateText drops leading zeros from day and month and gives an empty text for an invalid
    // date.
    EXPECT_EQ(db::ShortDateText(QDate(2012, 1, 5)), QStringLiteral("5.1.2012"));
    EXPECT_EQ(db::ShortDateText(QDate(2012, 12, 31)), QStringLiteral("31.12.2012"));
    EXPECT_EQ(db::ShortDateText(QDate()), QString());
}

TEST(ReportDialogTexts, ParseCopiesRoundsHalvesToEvenAndRefusesOnlyNumbersBeyondSixteenBits) {
    // Copies are typed under the user's regional rules, which the program sets to Finnish.
    const QLocale previous;
    // QLocale::setDefault changes the default for the whole process, so the previous default is
    // kept and restored at the end. The Finnish locale makes the comma the decimal separator, as
    // in "2,5".
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    // Fractions round half to even: "2,5" gives 2, "3,5" gives 4 and "-2,5" gives -2. A value is
    // refused only when the rounded result leaves int16_t. "32767,5" rounds to 32768 and is
    // refused along with "32768" and "-32769", while "-32768" is kept. Exponent forms, trailing
    // letters and an empty text are refused too.
    const struct {
        const char* text;
        std::optional<int16_t> copies;
    } cases[] = {
        {"3", 3},
        {" 3 ", 3},
        {"2,5", 2},
        {"3,5", 4},
        {"1,4", 1},
        {"32767", 32767},
        // "any number is taken, also 0 or a negative one"
        {"0", 0},
        {"-1", -1},
        {"0,4", 0},
        {"-0,4", 0},
        {"-2,5", -2},
        {"-32768", -32768},
        {"32768", std::nullopt},
        {"32767,5", std::nullopt},
        {"-32769", std::nullopt},
        {"1e9", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"3x", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCopies(QString::fromUtf8(c.text)), c.copies) << c.text;
    }
    QLocale::setDefault(previous);
}

} // namespace
