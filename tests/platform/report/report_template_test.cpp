// The template loader: the fixture templates load, and each kind of fault names its line.
#include "report_template.h"
#include "test_environment.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kontava::report;

namespace {

// Reads a fixture's bytes. A failed open is recorded by EXPECT_TRUE, and the test goes on with
// whatever readAll returns.
QByteArray fixture(const char* name) {
    QFile f(QString::fromStdString((kontava::test::sourceDir() / "tests/fixtures/reports" / name).string()));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QByteArray wrap(const char* body) {
    return QByteArray("<report>\n<tables><table name=\"tl\"/><table name=\"vi\" on=\"tl.tlID = "
                      "vi.vitlID\"/></tables>\n") +
           body + "\n</report>";
}

} // namespace

TEST(ReportTemplateLoad, FixturesDescribeTheirReports) {
    const ReportTemplate journal = parseTemplate(fixture("paivakirja.rpt"));
    EXPECT_EQ(journal.title, QStringLiteral("Päiväkirja"));
    EXPECT_FALSE(journal.landscape);
    // The journal's third table uses a left join, and the second table's join condition is kept as
    // left and right field references.
    ASSERT_EQ(journal.tables.size(), 3u);
    EXPECT_EQ(journal.tables[2].join, JoinKind::Left);
    EXPECT_EQ(journal.tables[1].left.text(), QStringLiteral("{to.toID}"));
    EXPECT_EQ(journal.tables[1].right.text(), QStringLiteral("{vi.vitoID}"));
    ASSERT_EQ(journal.groups.size(), 1u);
    EXPECT_EQ(journal.groups[0].field.text(), QStringLiteral("{to.toNumero}"));
    // The journal sets a left margin of 15, while the ledger below keeps the default top margin of
    // 10.
    EXPECT_EQ(journal.marginLeft, 15);
    EXPECT_EQ(*journal.font.family, QStringLiteral("Times New Roman"));

    const ReportTemplate ledger = parseTemplate(fixture("paakirja_vaaka.rpt"));
    EXPECT_TRUE(ledger.landscape);
    EXPECT_FALSE(ledger.detail.suppress.isEmpty());
    EXPECT_EQ(ledger.marginTop, 10); // the default
    // fields() gives every field reference the template uses; one field from each of two tables is
    // checked.
    std::vector<QString> fields;
    for (const FieldRef& f : ledger.fields()) {
        fields.push_back(f.text());
    }
    EXPECT_NE(std::find(fields.begin(), fields.end(), QStringLiteral("{to.toNumero}")), fields.end());
    EXPECT_NE(std::find(fields.begin(), fields.end(), QStringLiteral("{vi.viTyyppi}")), fields.end());
}

// Each fault pairs an input with the line it should name (0 means unchecked) and a fragment of the
// expected Finnish message.
TEST(ReportTemplateLoad, FaultsNameTheirLine) {
    struct Fault {
        QByteArray xml;
        int line;
        const char* message;
    };
    const Fault faults[] = {
        {fixture("rikki.rpt"), 8, "XML-rakenne on virheellinen"},
        {"", 0, "XML-rakenne on virheellinen"},
        {"<raportti/>", 1, "juurielementin pitää olla <report>"},
        {"<report/>", 1, "pohja ei nimeä yhtään taulua"},
        {wrap("<detail height=\"5\"><field x=\"0\" name=\"tl.tlNumero\" colour=\"red\"/></detail>"), 3,
         "elementillä <field> ei ole määrettä colour"},
        {wrap("<detail><field name=\"tl.tlNumero\"/></detail>"), 3, "osiolta <detail> puuttuu korkeus"},
        {wrap("<detail height=\"5\"><field x=\"0\"/></detail>"), 3, "elementiltä <field> puuttuu määre name"},
        {wrap("<detail height=\"5\"><field name=\"tlNumero\"/></detail>"), 3, "ei ole muotoa taulu.kenttä"},
        {wrap("<detail height=\"5\"><field name=\"to.toNumero\"/></detail>"), 3,
         "taulusta, jota pohja ei nimeä"},
        {wrap("<detail height=\"5\"><picture/></detail>"), 3, "tuntematon elementti <picture>"},
        {wrap("<detail height=\"5\" suppress=\"{tl.tlID} &lt;\"/>"), 3,
         "ehto \"{tl.tlID} <\" on virheellinen"},
        {wrap("<detail height=\"5\"><sum field=\"vi.viArvo\"/></detail>"), 3,
         "summa <sum> ei käy rivien osioon"},
        {wrap("<detail height=\"x\"/>"), 3, "määreen height arvo \"x\" ei ole luku"},
        // Found while writing the fuzz target: "nan" reads as a number and passed every range check
        // (NaN compares false).
        {wrap("<detail height=\"nan\"/>"), 3, "määreen height arvo \"nan\" ei ole luku"},
        {wrap("<detail height=\"5\"><field name=\"tl.tlNumero\" decimals=\"NaN\"/></detail>"), 3,
         "määreen decimals arvo \"NaN\""},
        {"<report><margins left=\"nan\"/><tables><table name=\"tl\"/></tables></report>", 1,
         "määreen left arvo \"nan\""},
        {wrap("<detail height=\"5\"><text align=\"middle\">a</text></detail>"), 3,
         "määreen align arvo \"middle\""},
        {wrap("<detail height=\"5\"/><detail height=\"5\"/>"), 3, "osio <detail> on pohjassa kahdesti"},
        {wrap("<title height=\"5\" suppress=\"True\"/>"), 3, "suppress-ehto käy vain"},
        {wrap("<pageFooter height=\"5\"><special/></pageFooter>"), 3, "puuttuu määre kind"},
        {"<report><tables><table name=\"tl\"/><table name=\"vi\"/></tables></report>", 1,
         "taulu vi tarvitsee liitoksen"},
        {"<report><tables><table name=\"tl\"/><table name=\"vi\" on=\"to.toID = "
         "vi.vitoID\"/></tables></report>",
         1, "pitää yhdistää taulu vi aiemmin nimettyyn tauluun"},
        {"<report><tables><table name=\"t]l\"/></tables></report>", 1, "taulun nimi \"t]l\" ei kelpaa"},
        {"<report orientation=\"sideways\"><tables><table name=\"tl\"/></tables></report>", 1, "orientation"},
    };
    // Every input must throw TemplateError. Loading without a throw is a failure, and the message
    // must contain the expected fragment.
    for (const Fault& f : faults) {
        try {
            parseTemplate(f.xml);
            ADD_FAILURE() << "loaded: " << f.xml.toStdString();
        } catch (const TemplateError& e) {
            EXPECT_TRUE(e.message.contains(QString::fromUtf8(f.message))) << e.message.toStdString();
            // Empty input has no line to name, so its expected line of 0 skips the line check.
            if (f.line > 0) {
                EXPECT_EQ(e.line, f.line) << e.message.toStdString();
            }
        }
    }
}
