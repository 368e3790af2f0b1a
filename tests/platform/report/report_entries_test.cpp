// The text forms the program hands to the control, and the Finnish formats of printed values.
#include "report_entries.h"
#include "report_format.h"

#include <gtest/gtest.h>

using namespace kontava::report;

// parseFormulaEntry splits each entry into a name and a value. Surrounding quotes are removed, and
// a doubled apostrophe becomes one.
TEST(FormulaEntry, ReadsNameAndValue) {
    struct Case {
        const char* entry;
        const char* name;
        const char* value;
    };
    // Values may be single-quoted, double-quoted or bare, blanks may stand around "=", and an "="
    // inside the quotes does not end the name.
    const Case cases[] = {
        {"Seurannimi= 'Kontavan Kerho ry'", "Seurannimi", "Kontavan Kerho ry"},
        {"LoppuPvm = '31.12.2024'", "LoppuPvm", "31.12.2024"}, // the balance sheets' blank before "="
        {"Seurannimi= 'Matin ''Paja'' Oy'", "Seurannimi", "Matin 'Paja' Oy"},
        {"Seurannimi= 'Oy A'B'", "Seurannimi", "Oy A'B"}, // an undoubled apostrophe still reads whole
        {"Otsake= ''", "Otsake", ""},
        {"Otsake= 'Päiväkirja -- 1.1.2024 - 31.12.2024'", "Otsake", "Päiväkirja -- 1.1.2024 - 31.12.2024"},
        {"DebetSumma= '1 234,56'", "DebetSumma", "1 234,56"},
        {"Jakso= \"0324\"", "Jakso", "0324"},
        {"Tositteita=12", "Tositteita", "12"},
        {"Otsake= 'a = b'", "Otsake", "a = b"},
    };
    for (const Case& c : cases) {
        const auto e = parseFormulaEntry(QString::fromUtf8(c.entry));
        ASSERT_TRUE(e) << c.entry;
        EXPECT_EQ(e->name, QString::fromUtf8(c.name)) << c.entry;
        EXPECT_EQ(e->value, QString::fromUtf8(c.value)) << c.entry;
    }
    // Rejected entries, which give an empty optional: no "=", an empty name, a blank inside the
    // name, and a quote that is never closed.
    for (const char* bad : {"Seurannimi 'x'", "= 'x'", "Seuran nimi= 'x'", "Otsake= 'kesken"}) {
        EXPECT_FALSE(parseFormulaEntry(QString::fromUtf8(bad))) << bad;
    }
}

// A sort field is a sign followed by a {table.field} reference; "+" reads as ascending and "-" as
// descending.
TEST(SortFieldEntry, ReadsDirectionAndField) {
    const auto up = parseSortField(QStringLiteral("+{tl.tlNumero}"));
    ASSERT_TRUE(up);
    EXPECT_FALSE(up->descending);
    EXPECT_EQ(up->field.text(), QStringLiteral("{tl.tlNumero}"));
    const auto down = parseSortField(QStringLiteral("-{to.toNumero}"));
    ASSERT_TRUE(down);
    EXPECT_TRUE(down->descending);
    // Rejected: a reference without braces, one without a table part, an unknown sign, and a
    // missing closing brace.
    for (const char* bad : {"+tl.tlNumero", "+{tlNumero}", "*{tl.tlNumero}", "+{tl.tlNumero"}) {
        EXPECT_FALSE(parseSortField(QString::fromUtf8(bad))) << bad;
    }
}

// An entry has seven ';'-separated parts: a section name, a font family, a point size, then four
// parts that are "X" in every accepted case here.
TEST(SectionFontEntry, ReadsTheFormsApplyReportFontWrites) {
    const auto all = parseSectionFont(QStringLiteral("ALL;Arial;10;X;X;X;X"));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->section, QStringLiteral("ALL"));
    EXPECT_EQ(all->family, QStringLiteral("Arial"));
    EXPECT_EQ(all->pointSize, 10.0);
    const auto header = parseSectionFont(QStringLiteral("HEADER;Times New Roman;X;X;X;X;X"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->family, QStringLiteral("Times New Roman"));
    // "X" in the size place leaves pointSize empty instead of failing.
    EXPECT_FALSE(header->pointSize);
    for (const char* s :
         {"TITLE;A;12;X;X;X;X", "DETAIL;A;9;X;X;X;X", "GRNDTTL;A;9;X;X;X;X", "FOOTER;A;9;X;X;X;X"}) {
        EXPECT_TRUE(parseSectionFont(QString::fromUtf8(s))) << s;
    }
    // Rejected: an unknown section, too few parts, a size that is not a number, an empty family, a
    // last part other than "X", and a size of zero.
    for (const char* bad : {"BODY;Arial;10;X;X;X;X", "ALL;Arial;10", "ALL;Arial;kymmenen;X;X;X;X",
                            "ALL;;10;X;X;X;X", "ALL;Arial;10;X;X;X;1", "ALL;Arial;0;X;X;X;X"}) {
        EXPECT_FALSE(parseSectionFont(QString::fromUtf8(bad))) << bad;
    }
}

TEST(ValueFormat, FinnishNumbersAndDates) {
    // The group separator goes into the expected strings so they match formatValue exactly.
    const QString nb(kGroupSeparator);
    struct Case {
        ReportValue value;
        // As the cases use them, the fields are, in order: decimals (-1 for the default), grouping
        // (0 off, 1 on, -1 default), a flag that suppresses zero, and a date pattern.
        ValueFormat format;
        QString text;
    };
    // Money is in ten-thousandths. 12'345'650 is 1234.5650, which rounds half away from zero to
    // 1234,57. -49 is -0.0049, which rounds to 0,00 and prints with no sign. The qint64 minimum is
    // -922337203685477.5808, which rounds to ...477,58.
    const Case cases[] = {
        {ReportValue::money(12'345'600), {}, "1" + nb + "234,56"},
        {ReportValue::money(-12'345'600), {}, "-1" + nb + "234,56"},
        {ReportValue::money(12'345'650), {}, "1" + nb + "234,57"},   // half away from zero
        {ReportValue::money(-12'345'650), {}, "-1" + nb + "234,57"}, // also below zero
        {ReportValue::money(12'345'649), {}, "1" + nb + "234,56"},
        {ReportValue::money(-49), {}, "0,00"}, // no "-0,00"
        {ReportValue::money(0), {}, "0,00"},
        {ReportValue::money(0), {-1, -1, true, {}}, ""},
        {ReportValue::money(49), {-1, -1, true, {}}, ""}, // prints as zero, so suppressed
        {ReportValue::money(10'000'000'000'000), {}, "1" + nb + "000" + nb + "000" + nb + "000,00"},
        {ReportValue::money(std::numeric_limits<qint64>::min()),
         {},
         "-922" + nb + "337" + nb + "203" + nb + "685" + nb + "477,58"},
        {ReportValue::money(1'000'000'000), {}, "100" + nb + "000,00"},
        {ReportValue::money(12'345'600), {2, 0, false, {}}, "1234,56"},
        {ReportValue::money(12'345'678), {4, 0, false, {}}, "1234,5678"},
        {ReportValue::money(12'345'678), {0, -1, false, {}}, "1" + nb + "235"},
        {ReportValue::integer(1234), {}, "1234"},
        {ReportValue::integer(-1), {}, "-1"},
        {ReportValue::integer(1234), {-1, 1, false, {}}, "1" + nb + "234"},
        {ReportValue::integer(0), {-1, -1, true, {}}, ""},
        {ReportValue::integer(5), {2, -1, false, {}}, "5,00"},
        {ReportValue::real(12.345), {1, -1, false, {}}, "12,3"},
        {ReportValue::real(-0.04), {1, -1, false, {}}, "0,0"},
        {ReportValue::real(-1234.5), {}, "-1" + nb + "234,50"},
        {ReportValue::date(QDate(2026, 12, 31)), {}, "31.12.2026"},
        {ReportValue::date(QDate(2024, 3, 5)), {}, "5.3.2024"},
        {ReportValue::date(QDate(987, 10, 25)), {}, "25.10.0987"},
        {ReportValue::date(QDate(2024, 3, 5)), {-1, -1, false, "dd.MM.yyyy"}, "05.03.2024"},
        {ReportValue::text("Pankkitili"), {}, "Pankkitili"},
        {ReportValue::boolean(true), {}, "Kyllä"},
        {ReportValue(), {}, ""},
    };
    // The expected text is streamed with each failure so the failing case can be seen.
    for (const Case& c : cases) {
        EXPECT_EQ(formatValue(c.value, c.format), c.text) << c.text.toStdString();
    }
}
