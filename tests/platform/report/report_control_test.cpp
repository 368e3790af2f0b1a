// The report control end to end over a book in memory: what the program sets reaches the page
// model (groups, sums, sorting, page breaks, margins, fonts, orientation, formulas), and every
// fault comes back as a numbered Finnish error naming the template.
#include "report_control.h"
#include "report_layout.h"
#include "report_test_book.h"
#include "report_text_dump.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <numeric>

using namespace kontava::report;
using namespace kontava::report::test;

namespace {

// The journal's date range and voucher-number test, with both the opening and the closing voucher
// flags required false.
const char* kJournalSelection =
    "({to.toPvm} <= Date(2024,12,31) AND {to.toPvm} >= Date(2024,1,1)) AND {to.toNumero} >= 0 "
    "AND {to.toAvaustosite} = False AND {to.toPaatostosite} = False";

// Every kGroupSeparator becomes a blank, so expected dumps can write thousands as "1 497,06".
QString plain(QString s) {
    return s.replace(kGroupSeparator, QLatin1Char(' '));
}

// A control on the small book with a recording output.
struct Rig {
    // Members are built in declaration order (book, output, control) before the body runs. The
    // body can therefore hand the book and the output to control.
    Rig() {
        control.setDataSource(book);
        control.setOutput(output);
        pointAtBook(control);
    }
    // Shared, so a test can still add or replace tables after the control holds the book, as
    // manyAccounts does.
    std::shared_ptr<MemoryDataSource> book = smallBook();
    std::shared_ptr<RecordingOutput> output = std::make_shared<RecordingOutput>();
    ReportControl control;
};

// Both the fixture and a Rig, so tests reach control, book and output directly. Cases that need a
// book of their own build a fresh Rig.
class ReportControlTest : public ::testing::Test, public Rig {
protected:
    // Sets the journal template, the four formula entries its header prints, and the journal
    // selection. A test can override any of them afterwards.
    void journal() {
        control.setTemplateFile(fixturePath("paivakirja.rpt"));
        control.setFormula(0, QStringLiteral("Seurannimi= 'Kontavan Kerho ry'"));
        control.setFormula(1, QStringLiteral("Otsake= 'Päiväkirja -- 1.1.2024 - 31.12.2024'"));
        control.setFormula(2, QStringLiteral("Tositteita= '3'"));
        control.setFormula(3, QStringLiteral("DebetSumma= '1 497,06'"));
        control.setSelectionFormula(QString::fromUtf8(kJournalSelection));
    }

    // A chart of `count` accounts numbered from 1000.
    void manyAccounts(int count) {
        // Every account opens with 1,25, so n accounts total n × 1,25. For example, 150 accounts
        // give 187,50.
        std::vector<ReportRow> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back({ReportValue::integer(i + 1), ReportValue::integer(1000 + i),
                            ReportValue::text(QStringLiteral("Tili %1").arg(1000 + i)),
                            ReportValue::money(euros(1.25)), ReportValue::money(0),
                            ReportValue::boolean(true)});
        }
        // Takes the place of the small book's tl. Later tests see only these accounts, numbered
        // 1000 upward.
        book->addTable(QStringLiteral("tl"),
                       {"tlID", "tlNumero", "tlNimi", "tlAlkusaldo", "tlLoppusaldo", "tlPrint"},
                       std::move(rows));
    }

    // Lays the report out again on each call, so a test can change a setting and dump again.
    QString dump() { return plain(textDump(control.layout())); }

    // run() gives an error only on failure. Here a success is itself a failure, and it yields a
    // default ReportError.
    ReportError failure() {
        const auto error = control.run();
        EXPECT_TRUE(error);
        return error.value_or(ReportError{});
    }
};

} // namespace

TEST_F(ReportControlTest, JournalPrintsGroupsSumsFormulasAndPageNumbers) {
    journal();
    // Action 1 starts a run, and the recording output keeps the previewed page model.
    control.setRunAction(1);
    ASSERT_EQ(output->previews.size(), 1u);
    const QString today = QDate::currentDate().toString(QStringLiteral("d.M.yyyy"));
    EXPECT_EQ(plain(textDump(*output->previews[0])), QStringLiteral("=== sivu 1 / 1 ===\n"
                                                                    "Kontavan Kerho ry | %1\n"
                                                                    "Päiväkirja -- 1.1.2024 - 31.12.2024\n"
                                                                    "Tositteita: | 3 | Debet: | 1 497,06\n"
                                                                    "Tosite | Päivä | Tili | Debet | Kredit\n"
                                                                    "1 | 15.1.2024 | Jäsenmaksut\n"
                                                                    "1910 | Pankkitili | 250,00\n"
                                                                    "3000 | Jäsenmaksut | 250,00\n"
                                                                    "Tosite yhteensä | 250,00 | 250,00\n"
                                                                    "2 | 1.2.2024 | Matin 'Paja' lasku\n"
                                                                    "4000 | Kulut | 1 234,56\n"
                                                                    "1910 | Pankkitili | 1 234,56\n"
                                                                    "Tosite yhteensä | 1 234,56 | 1 234,56\n"
                                                                    "3 | 10.3.2024 | Kahvit\n"
                                                                    "4000 | Kulut | 12,50\n"
                                                                    "1910 | Pankkitili | 12,50\n"
                                                                    "Tosite yhteensä | 12,50 | 12,50\n"
                                                                    "Yhteensä | 6 | 1 497,06 | 1 497,06\n"
                                                                    "Sivu | 1 / 1\n")
                                                         .arg(today));
    // Debit and credit land in their own columns, right-aligned at the template's positions.
    const Page& page = output->previews[0]->pages[0];
    // Finds the debit 1 234,56 by its grouped text, as the page model holds it before plain() is
    // applied.
    const auto run = std::find_if(page.texts.begin(), page.texts.end(), [](const PageText& t) {
        return t.text == QStringLiteral("1") + kGroupSeparator + "234,56";
    });
    ASSERT_NE(run, page.texts.end());
    // The template's 15 mm left margin plus 115 mm.
    EXPECT_DOUBLE_EQ(run->rect.left(), 15 + 115);
    EXPECT_EQ(run->align, Align::Right);
    EXPECT_EQ(output->jobs[0].documentName, QStringLiteral("paivakirja.rpt"));
    EXPECT_EQ(output->jobs[0].caption, QStringLiteral("Päiväkirja"));
    // The last data file the book was asked to read is kBookPath.
    EXPECT_EQ(book->dataFilesRead().back(), QString::fromUtf8(kBookPath));
}

TEST_F(ReportControlTest, TheQueryNamesOnlyTheTemplatesTablesWithTheBooksSpelling) {
    journal();
    // Written in upper case, to show that the query spells the field as the book does.
    control.setSortField(0, QStringLiteral("+{VI.VIARVO}"));
    control.layout();
    // The whole report is read with a single query.
    ASSERT_EQ(book->queries().size(), 1u);
    const QString sql = book->queries()[0].sql();
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT [to].[toNumero], [vi].[viID], "))) << sql.toStdString();
    // Join keys that nothing prints, sorts or selects by are joined on but not read.
    const QString selectList = sql.section(QStringLiteral(" FROM "), 0, 0);
    for (const char* key : {"[to].[toID]", "[vi].[vitoID]", "[vi].[vitlID]", "[tl].[tlID]"}) {
        EXPECT_FALSE(selectList.contains(QString::fromLatin1(key))) << key << ": " << sql.toStdString();
    }
    EXPECT_TRUE(sql.contains(QStringLiteral("[vi].[viArvo]"))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("VIARVO"))) << sql.toStdString();
    // to is inner-joined to vi and tl is left-joined. An entry with no matching account therefore
    // still comes through, with empty tl values.
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" FROM [to] INNER JOIN [vi] ON [to].[toID] = [vi].[vitoID] "
                                            "LEFT JOIN [tl] ON [vi].[vitlID] = [tl].[tlID]")))
        << sql.toStdString();
}

TEST_F(ReportControlTest, SortFieldsOrderTheRowsAndReplaceTheTemplatesOrder) {
    control.setTemplateFile(fixturePath("tilit.rpt"));
    // Collects the first cell of each dump line that is a whole number and is followed by more
    // cells. In this template those are the account numbers of the detail rows.
    const auto rowsOf = [&] {
        QStringList rows;
        for (const QString& line : dump().split(QLatin1Char('\n'))) {
            const QString first = line.section(QStringLiteral(" | "), 0, 0);
            bool number = false;
            first.toInt(&number);
            if (number && line.contains(QStringLiteral(" | "))) {
                rows << first;
            }
        }
        return rows;
    };
    EXPECT_EQ(rowsOf(), QStringList({"1910", "3000", "4000"})); // the template's own order
    control.setSortField(0, QStringLiteral("-{tl.tlNumero}"));
    // Sorting downward by number reverses the template's order.
    EXPECT_EQ(rowsOf(), QStringList({"4000", "3000", "1910"}));
    control.setSortField(0, QStringLiteral("+{tl.tlNimi}"));
    EXPECT_EQ(rowsOf(), QStringList({"3000", "4000", "1910"})); // Jäsenmaksut, Kulut, Pankkitili
    control.setSortField(0, QString());                         // emptied: takes no part
    // With the entry emptied, the template's own order comes back.
    EXPECT_EQ(rowsOf(), QStringList({"1910", "3000", "4000"}));

    // Texts sort by Finnish collation without regard to case: å, ä, ö after z.
    book->addTable(QStringLiteral("tl"), {"tlID", "tlNumero", "tlNimi", "tlAlkusaldo"},
                   {{ReportValue::integer(1), ReportValue::integer(1), ReportValue::text("Ööljy")},
                    {ReportValue::integer(2), ReportValue::integer(2), ReportValue::text("zeta")},
                    {ReportValue::integer(3), ReportValue::integer(3), ReportValue::text("Äes")},
                    {ReportValue::integer(4), ReportValue::integer(4), ReportValue::text("Aatami")}});
    control.setSortField(0, QStringLiteral("+{tl.tlNimi}"));
    // That gives Aatami (4), zeta (2), Äes (3), Ööljy (1): upper and lower case mix, and Ä and Ö
    // come after z.
    EXPECT_EQ(rowsOf(), QStringList({"4", "2", "3", "1"}));
    // A second sort field breaks ties of the first.
    book->addTable(QStringLiteral("tl"), {"tlID", "tlNumero", "tlNimi", "tlAlkusaldo"},
                   {{ReportValue::integer(1), ReportValue::integer(3), ReportValue::text("B")},
                    {ReportValue::integer(2), ReportValue::integer(1), ReportValue::text("A")},
                    {ReportValue::integer(3), ReportValue::integer(2), ReportValue::text("B")}});
    // Field 0 still sorts by name, so A (number 1) comes first. The two Bs tie and are then
    // ordered downward by number, 3 before 2.
    control.setSortField(1, QStringLiteral("-{tl.tlNumero}"));
    EXPECT_EQ(rowsOf(), QStringList({"1", "3", "2"}));
}

TEST_F(ReportControlTest, GeneralLedgerInLandscapeKeepsEveryMarkedAccount) {
    control.setTemplateFile(fixturePath("paakirja_vaaka.rpt"));
    control.setFormula(0, QStringLiteral("Seurannimi= 'Kerho'"));
    control.setFormula(1, QStringLiteral("Otsake= 'Pääkirja -- 1.1.2024 - 31.12.2024'"));
    control.setSelectionFormula(QStringLiteral(
        "{tl.tlPrint} = True AND (({vi.viAvausvienti} = False AND {vi.viPaatosvienti} = False) AND "
        "({to.toPvm} <= Date(2024,12,31) AND {to.toPvm} >= Date(2024,1,1)) OR ({tl.tlID} > 0 AND "
        "{to.toNumero} < 0))"));
    control.setSortField(0, QStringLiteral("+{tl.tlNumero}"));
    control.setSortField(1, QStringLiteral("+{to.toNumero}"));
    // The ledger's formula names entry flags that this small book lacks: a clear error first.
    ReportError error = failure();
    EXPECT_EQ(error.number, ReportErrorNumber::FieldMissing);
    EXPECT_EQ(error.text, QStringLiteral("Raportin \"paakirja_vaaka.rpt\" kenttää {vi.viAvausvienti} ei ole "
                                         "tietokannassa \"/kirjat/demo1.mdb\"."));

    auto withFlags = smallBook();
    std::vector<ReportRow> entries;
    for (qint64 id = 1; id <= 9; ++id) {
        // Ids 7 to 9 are auxiliary rows on voucher 4, with no side and no amount.
        const bool aux = id >= 7;
        // (id + 1) / 2 pairs ids 1–6 into vouchers 1, 1, 2, 2, 3, 3.
        const qint64 voucher = aux ? 4 : (id + 1) / 2;
        // Ids 1, 4 and 6 go to account 1, id 2 to account 2, ids 3 and 5 to account 3, and
        // auxiliary ids 7, 8 and 9 to accounts 1, 2 and 3.
        const qint64 account = aux ? id - 6 : (id == 1 || id == 4 || id == 6 ? 1 : (id == 2 ? 2 : 3));
        // 250 for ids 1–2, 1234.56 for ids 3–4 and 12.5 for ids 5–6. Odd ids are debits and even
        // ids credits, with both entry flags false.
        const double amount = id <= 2 ? 250 : (id <= 4 ? 1234.56 : 12.5);
        entries.push_back({ReportValue::integer(id), ReportValue::integer(voucher),
                           ReportValue::integer(account),
                           aux ? ReportValue() : ReportValue::text(id % 2 ? "D" : "K"),
                           aux ? ReportValue() : ReportValue::money(euros(amount)),
                           ReportValue::boolean(false), ReportValue::boolean(false)});
    }
    withFlags->addTable(QStringLiteral("vi"),
                        {"viID", "vitoID", "vitlID", "viTyyppi", "viArvo", "viAvausvienti", "viPaatosvienti"},
                        std::move(entries));
    // Swapping the source makes the next layout query the book that has the flags.
    control.setDataSource(withFlags);
    const PageModel model = control.layout();
    // The template is landscape, so the paper is A4 turned: 297 mm wide and 210 mm high.
    EXPECT_TRUE(model.landscape);
    EXPECT_EQ(model.paperSize, QSizeF(297, 210));
    EXPECT_EQ(plain(textDump(model)), QStringLiteral("=== sivu 1 / 1 ===\n"
                                                     "Kerho\n"
                                                     "Pääkirja -- 1.1.2024 - 31.12.2024\n"
                                                     "Tosite | Päivä | Debet | Kredit\n"
                                                     "1910 | Pankkitili | Alkusaldo | 1 000,00\n"
                                                     "1 | 15.01.2024 | 250,00\n"
                                                     "2 | 01.02.2024 | 1 234,56\n"
                                                     "3 | 10.03.2024 | 12,50\n"
                                                     "Loppusaldo | 2,94\n"
                                                     "3000 | Jäsenmaksut | Alkusaldo\n"
                                                     "1 | 15.01.2024 | 250,00\n"
                                                     "Loppusaldo | -250,00\n"
                                                     "4000 | Kulut | Alkusaldo\n"
                                                     "2 | 01.02.2024 | 1 234,56\n"
                                                     "3 | 10.03.2024 | 12,50\n"
                                                     "Loppusaldo | 1 247,06\n"
                                                     "1 | 1\n"));
    // The right margin column ends inside the landscape paper.
    for (const PageText& t : model.pages[0].texts) {
        EXPECT_LE(t.rect.right(), 297 - 10 + 1e-9) << t.text.toStdString();
    }
}

TEST_F(ReportControlTest, PageBreaksKeepBandsWholeAndRepeatHeaderAndFooter) {
    manyAccounts(150);
    control.setTemplateFile(fixturePath("tilit.rpt"));
    control.setFormula(1, QStringLiteral("Otsake= 'Tililuettelo'"));
    const PageModel model = control.layout();
    // 297 mm less margins 10 + 10 and footer 6: the first page has title 14 and header 6 over
    // 251 mm of rows of 5 mm (50 rows), later pages a header over 265 mm (53 rows).
    ASSERT_EQ(model.pages.size(), 3u);
    // Account numbers must run on without a gap across the pages, starting from 1000.
    int next = 1000;
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = pageLines(model, p);
        int first = 0;
        // Only the first page carries the title line, so its column header sits one line lower.
        if (p == 0) {
            EXPECT_EQ(lines[0], QStringLiteral("Tililuettelo"));
            first = 1;
        }
        EXPECT_EQ(lines[first], QStringLiteral("Numero | Nimi")) << p;
        // Each page ends with its footer's "n / 3".
        EXPECT_EQ(lines.last(), QStringLiteral("%1 / 3").arg(p + 1));
        for (int i = first + 1; i < lines.size() - 1; ++i) {
            // The grand total appears on the last page only: 150 × 1,25 = 187,50.
            if (lines[i].startsWith(QStringLiteral("Yhteensä"))) {
                EXPECT_EQ(p, 2);
                EXPECT_EQ(plain(lines[i]), QStringLiteral("Yhteensä | 187,50"));
                continue;
            }
            EXPECT_EQ(plain(lines[i]), QStringLiteral("%1 | Tili %1 | 1,25").arg(next++));
        }
        // Nothing but the page footer below the body; nothing crosses into the footer.
        for (const PageText& t : model.pages[static_cast<std::size_t>(p)].texts) {
            if (t.text.contains(QStringLiteral(" / "))) {
                // The footer's top is 297 − 10 − 6 = 281 mm.
                EXPECT_DOUBLE_EQ(t.rect.top(), 297 - 10 - 6);
            } else {
                // A 5 mm row must end no lower than 281 mm.
                EXPECT_LE(t.rect.top() + 5, 297 - 10 - 6 + 1e-9) << t.text.toStdString();
            }
        }
    }
    // Every one of accounts 1000 to 1149 was printed exactly once.
    EXPECT_EQ(next, 1150);
    // Title, column header, 50 rows and footer.
    EXPECT_EQ(pageLines(model, 0).size(), 2 + 50 + 1);
}

TEST_F(ReportControlTest, AGroupHeaderMovesToTheNextPageWithItsFirstRow) {
    // Vouchers of two entries each: header 6 + row 5 + row 5 + footer 7 = 23 mm per voucher.
    std::vector<ReportRow> vouchers;
    std::vector<ReportRow> entries;
    // 40 vouchers on the same day, each with one debit and one credit of 10 euros on account 1.
    for (int v = 1; v <= 40; ++v) {
        vouchers.push_back({ReportValue::integer(v), ReportValue::integer(v),
                            ReportValue::date(QDate(2024, 5, 1)),
                            ReportValue::text(QStringLiteral("Tosite %1").arg(v)),
                            ReportValue::boolean(false), ReportValue::boolean(false)});
        for (int side = 0; side < 2; ++side) {
            entries.push_back({ReportValue::integer(v * 2 + side), ReportValue::integer(v),
                               ReportValue::integer(1), ReportValue::text(side ? "K" : "D"),
                               ReportValue::money(euros(10)), ReportValue::text("")});
        }
    }
    // Replaces the book's to and vi tables before journal() picks the template, so the layout
    // reads these vouchers.
    book->addTable(QStringLiteral("to"),
                   {"toID", "toNumero", "toPvm", "toSelite", "toAvaustosite", "toPaatostosite"},
                   std::move(vouchers));
    book->addTable(QStringLiteral("vi"), {"viID", "vitoID", "vitlID", "viTyyppi", "viArvo", "viSelite"},
                   std::move(entries));
    journal();
    const PageModel model = control.layout();
    // At 23 mm per voucher, 40 vouchers run well past three pages.
    ASSERT_GT(model.pages.size(), 3u);
    const QString footer = QStringLiteral("Tosite yhteensä");
    int vouchersSeen = 0;
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        const QStringList lines = pageLines(model, static_cast<int>(p));
        // Each page ends (before its footer) with a voucher's sum or the grand total, or with
        // a row of a voucher that goes on, never with a voucher's header.
        const QString beforeFooter = lines[lines.size() - 2];
        // Only voucher header lines carry the vouchers' date, so such a line must never be last
        // before the footer.
        EXPECT_FALSE(beforeFooter.contains(QStringLiteral("1.5.2024")))
            << p << ": " << beforeFooter.toStdString();
        // Counts the voucher sums across pages; all 40 must appear exactly once.
        vouchersSeen += static_cast<int>(lines.filter(footer).size());
    }
    EXPECT_EQ(vouchersSeen, 40);
    const QStringList last = pageLines(model, static_cast<int>(model.pages.size()) - 1);
    // 80 entries: 40 debits and 40 credits of 10 give 400,00 on each side.
    EXPECT_EQ(plain(last[last.size() - 2]), QStringLiteral("Yhteensä | 80 | 400,00 | 400,00"));
}

namespace {

// The lines of each page between its page header and its page footer.
std::vector<QStringList> pageBodies(const PageModel& model, const QString& pageHeader) {
    std::vector<QStringList> bodies;
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        QStringList lines = pageLines(model, static_cast<int>(p));
        const auto header = lines.indexOf(pageHeader);
        EXPECT_GE(header, 0) << p;
        // Drops the header and everything above it, and the last line, which is the page footer.
        bodies.push_back(lines.mid(header + 1, lines.size() - header - 2));
    }
    return bodies;
}

} // namespace

// Fault: an account's header stayed at a page's foot with the account's suppressed auxiliary row,
// its entries and totals on the next page, and pages began with an account's or a voucher's
// footer: a header was kept with its first row, printed or not, and a footer with nothing.
TEST_F(ReportControlTest, GroupHeadersAndFootersStayOnThePageOfTheirGroupsPrintedBands) {
    const auto i = [](qint64 v) { return ReportValue::integer(v); };
    const auto m = [](double v) { return ReportValue::money(euros(v)); };
    const auto t = [](const QString& s) { return ReportValue::text(s); };
    // Accounts of 0 to 6 entries each besides the auxiliary row, so that every account's header
    // and footer meets a page's foot somewhere.
    const auto ledger = [&](Rig& r) {
        std::vector<ReportRow> accounts, vouchers, entries;
        // Voucher id 1 is numbered -1. It carries each account's auxiliary row.
        vouchers.push_back({i(1), i(-1), ReportValue::date(QDate(2024, 1, 1))});
        for (int v = 1; v <= 6; ++v) {
            // Voucher ids 2–7 are numbered 1–6.
            vouchers.push_back({i(v + 1), i(v), ReportValue::date(QDate(2024, 2, v))});
        }
        for (int a = 1; a <= 90; ++a) {
            // Account a opens and closes with a euros.
            accounts.push_back({i(a), i(1000 + a), t(QStringLiteral("Tili %1").arg(a)), m(a), m(a)});
            // Each account starts with an auxiliary row on voucher -1, with no side and no amount.
            entries.push_back({i(static_cast<qint64>(entries.size()) + 1), i(1), i(a), {}, {}});
            // a × 5 % 7 entries per account: a = 1 gives 5, a = 2 gives 3 and a = 7 gives 0, so
            // the count cycles through all of 0–6.
            for (int e = 1; e <= a * 5 % 7; ++e) {
                // Entry e goes on voucher id e + 1, which is numbered e.
                entries.push_back({i(static_cast<qint64>(entries.size()) + 1), i(e + 1), i(a), t("D"), m(e)});
            }
        }
        r.book->addTable(QStringLiteral("tl"), {"tlID", "tlNumero", "tlNimi", "tlAlkusaldo", "tlLoppusaldo"},
                         std::move(accounts));
        r.book->addTable(QStringLiteral("to"), {"toID", "toNumero", "toPvm"}, std::move(vouchers));
        r.book->addTable(QStringLiteral("vi"), {"viID", "vitoID", "vitlID", "viTyyppi", "viArvo"},
                         std::move(entries));
        r.control.setTemplateFile(fixturePath("paakirja_vaaka.rpt"));
        r.control.setSortField(0, QStringLiteral("+{tl.tlNumero}"));
        r.control.setSortField(1, QStringLiteral("+{to.toNumero}"));
    };
    // Vouchers of 1 to 5 entries.
    const auto journal = [&](Rig& r) {
        std::vector<ReportRow> vouchers, entries;
        for (int v = 1; v <= 80; ++v) {
            vouchers.push_back({i(v), i(v), ReportValue::date(QDate(2024, 5, 1)),
                                t(QStringLiteral("Tosite %1").arg(v)), ReportValue::boolean(false),
                                ReportValue::boolean(false)});
            // e runs from 0 to v × 3 % 5, giving 1 to 5 entries: v = 1 gives 4, v = 2 gives 2, v =
            // 3 gives 5 and v = 5 gives 1.
            for (int e = 0; e <= v * 3 % 5; ++e) {
                entries.push_back({i(static_cast<qint64>(entries.size()) + 1), i(v), i(1),
                                   t(e % 2 ? "K" : "D"), m(10), t("")});
            }
        }
        r.book->addTable(QStringLiteral("to"),
                         {"toID", "toNumero", "toPvm", "toSelite", "toAvaustosite", "toPaatostosite"},
                         std::move(vouchers));
        r.book->addTable(QStringLiteral("vi"), {"viID", "vitoID", "vitlID", "viTyyppi", "viArvo", "viSelite"},
                         std::move(entries));
        r.control.setTemplateFile(fixturePath("paivakirja.rpt"));
    };
    struct Case {
        const char* name;
        std::function<void(Rig&)> setUp;
        QString pageHeader;
        QRegularExpression header;
        QRegularExpression footer;
        int groups;
    };
    // A ledger account header ends with its Alkusaldo cell, and a journal voucher header begins
    // with number, date and Tosite. Footers begin with Loppusaldo or "Tosite yhteensä".
    const Case cases[] = {
        {"ledger", ledger, QStringLiteral("Tosite | Päivä | Debet | Kredit"),
         QRegularExpression(QStringLiteral("\\| Alkusaldo")),
         QRegularExpression(QStringLiteral("^Loppusaldo")), 90},
        {"journal", journal, QStringLiteral("Tosite | Päivä | Tili | Debet | Kredit"),
         QRegularExpression(QStringLiteral("^\\d+ \\| 1\\.5\\.2024 \\| Tosite")),
         QRegularExpression(QStringLiteral("^Tosite yhteensä")), 80},
    };
    for (const Case& c : cases) {
        // A fresh Rig per case, because each set-up replaces the book's tables and picks its own
        // template.
        Rig r;
        c.setUp(r);
        const PageModel model = r.control.layout();
        const std::vector<QStringList> bodies = pageBodies(model, c.pageHeader);
        ASSERT_GT(bodies.size(), 3u) << c.name;
        int headers = 0;
        int footers = 0;
        for (std::size_t p = 0; p < bodies.size(); ++p) {
            const QStringList& body = bodies[p];
            // An empty body would be a page holding nothing but its header and footer.
            ASSERT_FALSE(body.isEmpty()) << c.name << " " << p;
            // A group header must not be the last line of a body, and a group footer must not be
            // the first.
            EXPECT_FALSE(body.last().contains(c.header))
                << c.name << ", page " << p + 1 << " ends with " << body.last().toStdString();
            EXPECT_FALSE(body.first().contains(c.footer))
                << c.name << ", page " << p + 1 << " begins with " << body.first().toStdString();
            headers += static_cast<int>(body.filter(c.header).size());
            footers += static_cast<int>(body.filter(c.footer).size());
        }
        // Each of the 90 accounts or 80 vouchers shows its header and its footer exactly once over
        // all the pages.
        EXPECT_EQ(headers, c.groups) << c.name;
        EXPECT_EQ(footers, c.groups) << c.name;
    }
}

// Fault: the settings' left margin moved the whole layout right and their right margin was not
// heeded, so with 40 and 40 the last column and the page number ran off the paper.
TEST_F(ReportControlTest, SideMarginsThatLeaveTooLittleRoomDrawTheLayoutSmallerEvenly) {
    journal();
    const PageModel asDesigned = control.layout(); // 180 mm wide between the template's 15 and 15
    // Twips to millimetres: 1440 twips make an inch. For example, 1920 twips ≈ 33.87 mm.
    const double mm = 25.4 / 1440;
    struct Case {
        const char* name;
        qint16 left;
        qint16 right;
        double scale;
    };
    // 480 twips ≈ 8.47 mm a side leaves about 193 mm for the 180 mm layout. 850 twips ≈ 14.99 mm
    // leaves 180.007 mm, so scale stays 1. 1920 on the right leaves ≈ 161.13 mm, a scale of ≈
    // 0.895. 1920 on both sides leaves ≈ 142.27 mm, a scale of ≈ 0.790.
    const Case cases[] = {
        {"the template's margins", 0, 0, 1},
        {"narrower margins move the layout only", 480, 480, 1},
        {"a room a hair wider than the layout", 0, 850, 1},
        {"a wider right margin", 0, 1920, (210 - 15 - 1920 * mm) / 180},
        {"40 and 40", 1920, 1920, (210 - 2 * 1920 * mm) / 180},
    };
    const std::size_t fonts = asDesigned.fonts.size();
    for (const Case& c : cases) {
        control.setLeftMargin(c.left);
        control.setRightMargin(c.right);
        const PageModel model = control.layout();
        // Zero stands for the template's 15 mm.
        const double left = c.left > 0 ? c.left * mm : 15;
        const double right = 210 - (c.right > 0 ? c.right * mm : 15);
        ASSERT_EQ(model.pages.size(), 1u) << c.name;
        ASSERT_EQ(model.fonts.size(), fonts) << c.name;
        for (std::size_t f = 0; f < fonts; ++f) {
            // Every font shrinks by the same scale as the layout.
            EXPECT_NEAR(model.fonts[f].pointSize, asDesigned.fonts[f].pointSize * c.scale, 1e-9) << c.name;
        }
        // Every text, line and box where the template puts it, drawn smaller by the same scale
        // from the top left margin corner; the page footer stays on the bottom margin.
        const double footerTop = 297 - 12 - 8;
        // 277 mm is the designed footer top (297 − 12 − 8). Above it, positions scale from the 12
        // mm top. At or below it, they scale from the footer's new top, 285 − 8 × scale, so the
        // footer stays on the bottom margin. For example, scale 0.79 puts the footer top at 278.68
        // mm.
        const auto top = [&](double designed) {
            return designed < footerTop ? 12 + (designed - 12) * c.scale
                                        : 297 - 12 - 8 * c.scale + (designed - footerTop) * c.scale;
        };
        const Page& page = model.pages[0];
        const Page& designed = asDesigned.pages[0];
        ASSERT_EQ(page.texts.size(), designed.texts.size()) << c.name;
        for (std::size_t k = 0; k < page.texts.size(); ++k) {
            const PageText& a = page.texts[k];
            const PageText& d = designed.texts[k];
            EXPECT_EQ(a.text, d.text) << c.name;
            EXPECT_NEAR(a.rect.left(), left + (d.rect.left() - 15) * c.scale, 1e-9) << c.name;
            // A text without a width of its own reaches the right margin.
            if (d.rect.right() < 195 - 1e-9) {
                EXPECT_NEAR(a.rect.width(), d.rect.width() * c.scale, 1e-9) << c.name;
            } else if (std::abs(a.rect.right() - right) > 1e-9) {
                EXPECT_NEAR(a.rect.right(), left + 180 * c.scale, 1e-9) << c.name;
            }
            EXPECT_NEAR(a.rect.top(), top(d.rect.top()), 1e-9) << c.name << " " << a.text.toStdString();
            EXPECT_NEAR(a.rect.height(), d.rect.height() * c.scale, 1e-9) << c.name;
            // Nothing may pass the right margin.
            EXPECT_LE(a.rect.right(), right + 1e-9) << c.name << " " << a.text.toStdString();
        }
        ASSERT_EQ(page.lines.size(), designed.lines.size()) << c.name;
        for (std::size_t k = 0; k < page.lines.size(); ++k) {
            EXPECT_NEAR(page.lines[k].to.x(), left + (designed.lines[k].to.x() - 15) * c.scale, 1e-9)
                << c.name;
            EXPECT_NEAR(page.lines[k].from.y(), top(designed.lines[k].from.y()), 1e-9) << c.name;
            EXPECT_LE(page.lines[k].to.x(), right + 1e-9) << c.name;
        }
    }
}

TEST_F(ReportControlTest, MarginsAndSectionFontsReachThePageModel) {
    journal();
    control.setLeftMargin(1440); // an inch
    control.setTopMargin(720);
    control.setRightMargin(240); // leaves the layout its 180 mm
    control.setBottomMargin(0);  // keeps the template's 12 mm
    // Each entry gives a section, a face and a size, with X keeping the template's value, as the
    // header's kept size 10 shows.
    control.setSectionFont(0, QStringLiteral("ALL;Arial;9;X;X;X;X"));
    control.setSectionFont(1, QStringLiteral("TITLE;Arial;12;X;X;X;X"));
    control.setSectionFont(2, QStringLiteral("HEADER;Courier New;X;X;X;X;X"));
    const PageModel model = control.layout();
    // 1440 twips = 25.4 mm.
    EXPECT_DOUBLE_EQ(model.marginLeft, 25.4);
    // 720 twips = 12.7 mm.
    EXPECT_DOUBLE_EQ(model.marginTop, 12.7);
    EXPECT_DOUBLE_EQ(model.marginRight, 240 * 25.4 / 1440);
    EXPECT_DOUBLE_EQ(model.marginBottom, 12);
    const auto find = [&](const QString& text) -> const PageText& {
        for (const PageText& t : model.pages[0].texts) {
            if (t.text == text) {
                return t;
            }
        }
        ADD_FAILURE() << text.toStdString();
        // After recording the missing text, returns the first text so that the reference stays
        // valid.
        return model.pages[0].texts.front();
    };
    const auto font = [&](const PageText& t) { return model.fonts[static_cast<std::size_t>(t.font)]; };
    const PageText& name = find(QStringLiteral("Kontavan Kerho ry"));
    EXPECT_DOUBLE_EQ(name.rect.left(), 25.4);
    EXPECT_DOUBLE_EQ(name.rect.top(), 12.7);
    // The title's 14-point heading prints at the entry's 12 points, bold kept.
    const PageText& title = find(QStringLiteral("Päiväkirja -- 1.1.2024 - 31.12.2024"));
    EXPECT_EQ(font(title), (PageFont{"Arial", 12, true, false, false}));
    // The title sits 7 mm under the 12.7 mm top.
    EXPECT_DOUBLE_EQ(title.rect.top(), 12.7 + 7);
    // The header takes the font but keeps the template's size.
    EXPECT_EQ(font(find(QStringLiteral("Kredit"))), (PageFont{"Courier New", 10, true, false, false}));
    // Rows, groups and totals take ALL.
    EXPECT_EQ(font(find(QStringLiteral("Pankkitili"))), (PageFont{"Arial", 9, false, false, false}));
    // The voucher text takes ALL's face and size but keeps its template style flag.
    EXPECT_EQ(font(find(QStringLiteral("Kahvit"))), (PageFont{"Arial", 9, false, true, false}));
    EXPECT_EQ(font(find(QStringLiteral("Sivu"))), (PageFont{"Arial", 9, false, false, false}));
    // The footer sits on the template's bottom margin.
    EXPECT_DOUBLE_EQ(find(QStringLiteral("Sivu")).rect.top(), 297 - 12 - 8 + 2);

    // Without entries the template's own fonts and margins stand.
    for (int i = 0; i < 3; ++i) {
        // Emptied entries drop every font override.
        control.setSectionFont(i, QString());
    }
    // Zero margins fall back to the template's own.
    control.setLeftMargin(0);
    control.setTopMargin(0);
    const PageModel plainModel = control.layout();
    EXPECT_DOUBLE_EQ(plainModel.marginLeft, 15);
    for (const PageText& t : plainModel.pages[0].texts) {
        if (t.text == QStringLiteral("Pankkitili")) {
            EXPECT_EQ(plainModel.fonts[static_cast<std::size_t>(t.font)],
                      (PageFont{"Times New Roman", 10, false, false, false}));
        }
    }
}

TEST_F(ReportControlTest, FormulaValuesKeepTheirApostrophesAndSettingsStayUntilSetAgain) {
    control.setTemplateFile(fixturePath("tilit.rpt"));
    // Doubled apostrophes inside the quoted value print as one.
    control.setFormula(0, QStringLiteral("Seurannimi= 'Matin ''Paja'' ry'"));
    control.setFormula(1, QStringLiteral("Otsake = 'Tilit'"));
    // An entry naming a formula the template does not have prints nothing and is not an error.
    control.setFormula(2, QStringLiteral("Tuntematon= 'ei tulostu'"));
    QStringList lines = pageLines(control.layout(), 0);
    EXPECT_EQ(lines[0], QStringLiteral("Matin 'Paja' ry"));
    EXPECT_EQ(lines[1], QStringLiteral("Tilit"));
    // A second run without new settings prints the same; an emptied entry takes no part.
    EXPECT_EQ(pageLines(control.layout(), 0), lines);
    control.setFormula(1, QString());
    lines = pageLines(control.layout(), 0);
    // With the title emptied, the column header is now the second line.
    EXPECT_EQ(lines[1], QStringLiteral("Numero | Nimi"));
    EXPECT_EQ(control.formula(0), QStringLiteral("Seurannimi= 'Matin ''Paja'' ry'"));
}

TEST_F(ReportControlTest, DestinationCopiesPrinterAndExtraSettingsReachTheOutput) {
    control.setTemplateFile(fixturePath("tilit.rpt"));
    control.setDestination(ReportControl::Printer);
    control.setCopies(3);
    control.setPrinterName(QStringLiteral("Toimisto"));
    control.setPrinterDriver(QStringLiteral("winspool"));
    control.setPrinterPort(QStringLiteral("LPT1:"));
    // Extra setting 50 is stored and read back. 67 was never set and reads as empty.
    control.setExtraSetting(50, 2);
    control.setRunAction(1);
    ASSERT_EQ(output->printed.size(), 1u);
    EXPECT_TRUE(output->previews.empty());
    EXPECT_EQ(output->jobs[0].copies, 3);
    EXPECT_EQ(output->jobs[0].printer.name, QStringLiteral("Toimisto"));
    EXPECT_EQ(output->jobs[0].printer.port, QStringLiteral("LPT1:"));
    EXPECT_EQ(control.extraSetting(50), 2);
    EXPECT_FALSE(control.extraSetting(67));
    control.setCopies(0); // fewer than one copy prints one
    control.setRunAction(1);
    EXPECT_EQ(output->jobs[1].copies, 1);
    control.setRunAction(0); // only 1 runs
    EXPECT_EQ(output->jobs.size(), 2u);
    // Margins read back as they were set.
    control.setRightMargin(480);
    EXPECT_EQ(control.rightMargin(), 480);
}

TEST_F(ReportControlTest, APrinterThatFailsGives20691AndAnotherTryCanSucceed) {
    control.setTemplateFile(fixturePath("tilit.rpt"));
    control.setDestination(ReportControl::Printer);
    // The recording output fails the print with this reason, and the control puts the report's
    // title in front of it.
    output->printFailure = QStringLiteral("tulostinta \"Toimisto\" ei löydy.");
    try {
        control.setRunAction(1);
        FAIL() << "no error";
    } catch (const ReportException& e) {
        EXPECT_EQ(e.number(), 20691);
        EXPECT_EQ(e.text(),
                  QStringLiteral(
                      "Raportin \"Tililuettelo\" tulostus epäonnistui: tulostinta \"Toimisto\" ei löydy."));
    }
    // The error stays in lastError after the exception, until a later run succeeds.
    EXPECT_EQ(control.lastError()->number, ReportErrorNumber::PrintFailed);
    output->printFailure.reset();
    EXPECT_NO_THROW(control.setRunAction(1));
    EXPECT_FALSE(control.lastError());
}

TEST_F(ReportControlTest, TemplatePathsWithBackslashesAreFound) {
    // The fixture path with every / turned into \.
    control.setTemplateFile(fixturePath("tilit.rpt").replace(QLatin1Char('/'), QLatin1Char('\\')));
    EXPECT_FALSE(control.run());
}

TEST_F(ReportControlTest, EveryFaultIsANumberedFinnishErrorNamingTheTemplate) {
    struct Fault {
        const char* name;
        std::function<void(Rig&)> setUp;
        int number;
        QString text;
    };
    const Fault faults[] = {
        {"no template", [](Rig& t) { t.control.setTemplateFile({}); }, 20500,
         "Raporttipohjaa ei ole annettu."},
        {"missing template", [](Rig& t) { t.control.setTemplateFile(fixturePath("puuttuu.rpt")); }, 20501,
         "Raporttipohjaa \"puuttuu.rpt\" ei löydy."},
        {"malformed template", [](Rig& t) { t.control.setTemplateFile(fixturePath("rikki.rpt")); }, 20502,
         "Raporttipohja \"rikki.rpt\" on virheellinen (rivi 8): XML-rakenne on virheellinen (Opening and "
         "ending tag "
         "mismatch)."},
        {"selection syntax", [](Rig& t) { t.control.setSelectionFormula("{tl.tlNumero} >"); }, 20503,
         "Raportin \"tilit.rpt\" valintakaava on virheellinen: kaava päättyy kesken (merkki 16)."},
        {"selection of another table", [](Rig& t) { t.control.setSelectionFormula("{to.toNumero} > 0"); },
         20503, "Raportin \"tilit.rpt\" valintakaavan kenttä {to.toNumero} ei kuulu raportin tauluihin."},
        {"selection types", [](Rig& t) { t.control.setSelectionFormula("{tl.tlNimi} > 5"); }, 20503,
         "Raportin \"tilit.rpt\" valintakaava on virheellinen: {tl.tlNimi} (teksti) ja 5 (luku) eivät ole "
         "vertailukelpoisia."},
        {"selection field missing", [](Rig& t) { t.control.setSelectionFormula("{tl.tlPoistettu} = True"); },
         20504,
         "Raportin \"tilit.rpt\" kenttää {tl.tlPoistettu} ei ole tietokannassa \"/kirjat/demo1.mdb\"."},
        {"template field missing",
         [](Rig& t) { t.control.setTemplateFile(fixturePath("tuntematon_kentta.rpt")); }, 20504,
         "Raportin \"tuntematon_kentta.rpt\" kenttää {tl.tlPuuttuva} ei ole tietokannassa "
         "\"/kirjat/demo1.mdb\"."},
        {"table missing",
         [](Rig& t) {
             // An empty source, so the template's tl table is not found.
             t.book = std::make_shared<MemoryDataSource>();
             t.control.setDataSource(t.book);
         },
         20504, "Raportin \"tilit.rpt\" taulua tl ei ole tietokannassa \"/kirjat/demo1.mdb\"."},
        {"no data file",
         [](Rig& t) {
             // Empties every data file entry.
             for (int i = 0; i < ReportControl::DataFileCount; ++i) {
                 t.control.setDataFile(i, {});
             }
         },
         20505, "Raportille \"tilit.rpt\" ei ole annettu tietokantaa."},
        {"no data source", [](Rig& t) { t.control.setDataSource(nullptr); }, 20505,
         "Raportin \"tilit.rpt\" tietoja ei voi lukea: tietolähdettä ei ole asetettu."},
        {"formula entry", [](Rig& t) { t.control.setFormula(4, "Otsake 'x'"); }, 20506,
         "Raportin \"tilit.rpt\" kaava 4 on virheellinen: \"Otsake 'x'\"."},
        {"sort entry", [](Rig& t) { t.control.setSortField(0, "+tl.tlNumero"); }, 20506,
         "Raportin \"tilit.rpt\" lajittelukenttä 0 on virheellinen: \"+tl.tlNumero\"."},
        {"sort of another table", [](Rig& t) { t.control.setSortField(0, "+{to.toNumero}"); }, 20506,
         "Raportin \"tilit.rpt\" lajittelukenttä +{to.toNumero} ei kuulu raportin tauluihin."},
        {"font entry", [](Rig& t) { t.control.setSectionFont(3, "RUNKO;Arial;10;X;X;X;X"); }, 20506,
         "Raportin \"tilit.rpt\" osion fonttimääritys 3 on virheellinen: \"RUNKO;Arial;10;X;X;X;X\"."},
        {"destination", [](Rig& t) { t.control.setDestination(2); }, 20506,
         "Raportin \"tilit.rpt\" tulostuskohde 2 ei ole 0 (ikkuna) eikä 1 (tulostin)."},
        // Once the template is read, a failing preview or print names the report by its title.
        {"no windows", [](Rig& t) { t.control.setOutput(nullptr); }, 20508,
         "Raportin \"Tililuettelo\" esikatseluikkunaa ei voi avata: ikkunoita ei ole käytettävissä."},
        {"no printer",
         [](Rig& t) {
             // Without an output, printing fails as well as previewing.
             t.control.setOutput(nullptr);
             t.control.setDestination(1);
         },
         20691, "Raportin \"Tililuettelo\" tulostus epäonnistui: tulostinta ei ole käytettävissä."},
        {"margins", [](Rig& t) { t.control.setTopMargin(20000); }, 20509,
         "Raporttia \"tilit.rpt\" ei voi asetella sivuille: ylä- ja alamarginaali, otsikko-osio ja sivun "
         "ylä- ja "
         "alatunniste eivät mahdu samalle sivulle."},
        {"side margins",
         [](Rig& t) {
             // 6000 twips is ≈ 105.83 mm, so the two margins together take ≈ 211.67 mm of the 210
             // mm paper.
             t.control.setLeftMargin(6000);
             t.control.setRightMargin(6000);
         },
         20509,
         "Raporttia \"tilit.rpt\" ei voi asetella sivuille: vasen ja oikea marginaali eivät jätä sivulle "
         "tilaa."},
    };
    // Each case gets a fresh Rig on the accounts template. The set-up runs after the template is
    // set, so it can override it.
    for (const Fault& f : faults) {
        Rig t;
        t.control.setTemplateFile(fixturePath("tilit.rpt"));
        f.setUp(t);
        const auto error = t.control.run();
        ASSERT_TRUE(error) << f.name;
        EXPECT_EQ(error->number, f.number) << f.name;
        EXPECT_EQ(error->text, f.text) << f.name << ": " << error->text.toStdString();
        // A failing run produces no page at all.
        EXPECT_TRUE(t.output->previews.empty() && t.output->printed.empty()) << f.name;
        // setRunAction reports the same case by throwing rather than returning.
        EXPECT_THROW(t.control.setRunAction(1), ReportException) << f.name;
    }
}

TEST_F(ReportControlTest, ABookThatCannotBeReadIsADataError) {
    // A source whose every fetch throws. The control passes the exception's text on inside a data
    // error.
    class FailingSource : public MemoryDataSource {
    public:
        std::vector<ReportRow> fetch(const QString&, const ReportQuery&) override {
            throw std::runtime_error("database disk image is malformed");
        }
    };
    auto failing = std::make_shared<FailingSource>();
    // tl exists with its columns, so the template's fields are found and the error comes from
    // fetch alone.
    failing->addTable(QStringLiteral("tl"), {"tlID", "tlNumero", "tlNimi", "tlAlkusaldo"}, {});
    control.setDataSource(failing);
    control.setTemplateFile(fixturePath("tilit.rpt"));
    const ReportError error = failure();
    EXPECT_EQ(error.number, ReportErrorNumber::DataFailed);
    EXPECT_EQ(
        error.text,
        QStringLiteral("Raportin \"tilit.rpt\" tietoja ei voi lukea tietokannasta \"/kirjat/demo1.mdb\": "
                       "database disk image is malformed"));
}

TEST_F(ReportControlTest, EntryIndexesOutsideTheirRangeThrow) {
    // Formula entries take 0–20 and data files stop below 19; sort fields and section fonts reject
    // -1 and 5.
    EXPECT_THROW(control.setFormula(21, QString()), ReportException);
    EXPECT_THROW(control.setDataFile(19, QString()), ReportException);
    EXPECT_THROW(control.setSortField(-1, QString()), ReportException);
    EXPECT_THROW(control.setSectionFont(5, QString()), ReportException);
    try {
        control.setFormula(21, QString());
    } catch (const ReportException& e) {
        EXPECT_EQ(e.number(), ReportErrorNumber::IndexOutOfRange);
        EXPECT_EQ(e.text(), QStringLiteral("Raporttiohjaimen kaavan numero 21 ei ole väliltä 0–20."));
    }
    // The top of each range is accepted: formula 20 and sort field 10.
    EXPECT_NO_THROW(control.setFormula(20, QString()));
    EXPECT_NO_THROW(control.setSortField(10, QString()));
}

TEST_F(ReportControlTest, AnEmptySelectionPrintsTheFramesWithZeroTotals) {
    journal();
    // No voucher number exceeds 1000, so no row is selected.
    control.setSelectionFormula(QStringLiteral("{to.toNumero} > 1000"));
    const QString out = dump();
    // The column header, zero totals and the footer still print.
    EXPECT_TRUE(out.contains(
        QStringLiteral("Tosite | Päivä | Tili | Debet | Kredit\nYhteensä | 0 | 0,00 | 0,00\nSivu | 1 / 1\n")))
        << out.toStdString();
}

TEST_F(ReportControlTest, PageHeaderAndFooterSumsCountTheWholeReportOnEveryPage) {
    manyAccounts(150);
    const QString path = QString::fromStdString((kontava::test::tempRoot() / "sivusummat.rpt").string());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Both page bands sum over the whole report. The header sums the opening balances of accounts
    // below 1010 (10 × 1,25 = 12,50) and counts 150 accounts. The footer totals all 150 balances,
    // 187,50.
    file.write(R"(<report title="Tililuettelo">
  <tables><table name="tl"/></tables>
  <sort><by field="tl.tlNumero"/></sort>
  <pageHeader height="6">
    <sum x="0" y="0" width="30" field="tl.tlAlkusaldo" when="{tl.tlNumero} &lt; 1010"/>
    <sum x="40" y="0" width="30" field="tl.tlNumero" function="count"/>
  </pageHeader>
  <detail height="5"><field x="0" y="0" width="20" name="tl.tlNumero"/></detail>
  <pageFooter height="6"><sum x="0" y="0" width="30" field="tl.tlAlkusaldo"/></pageFooter>
</report>
)");
    file.close();
    control.setTemplateFile(path);
    const PageModel model = control.layout();
    ASSERT_GE(model.pages.size(), 3u);
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        const QStringList lines = pageLines(model, static_cast<int>(p));
        EXPECT_EQ(plain(lines.first()), QStringLiteral("12,50 | 150")) << p;
        EXPECT_EQ(plain(lines.last()), QStringLiteral("187,50")) << p;
    }
}

TEST_F(ReportControlTest, AGroupHeaderSumsItsGroupWhichAnOuterGroupAlsoEnds) {
    const auto row = [](qint64 number, bool print, const char* group, double amount) {
        return ReportRow{ReportValue::integer(number),
                         ReportValue::integer(number),
                         ReportValue::text(QStringLiteral("Tili")),
                         ReportValue::money(euros(amount)),
                         ReportValue::money(0),
                         ReportValue::boolean(print),
                         ReportValue::text(QString::fromUtf8(group))};
    };
    // Rows with tlPrint false come out first here: 3 (A), then 4 and 5 (B, 8 + 16 = 24,00), then 1
    // and 2 (B, 1 + 2 = 3,00). Each header sums its own group only.
    book->addTable(QStringLiteral("tl"),
                   {"tlID", "tlNumero", "tlNimi", "tlAlkusaldo", "tlLoppusaldo", "tlPrint", "tlRyhma"},
                   {row(1, true, "B", 1), row(2, true, "B", 2), row(3, false, "A", 4), row(4, false, "B", 8),
                    row(5, false, "B", 16)});
    const QString path = QString::fromStdString((kontava::test::tempRoot() / "ryhmat.rpt").string());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<report title="Ryhmät">
  <tables><table name="tl"/></tables>
  <sort><by field="tl.tlNumero"/></sort>
  <group field="tl.tlPrint"/>
  <group field="tl.tlRyhma">
    <header height="6">
      <field x="0" y="0" width="20" name="tl.tlRyhma"/>
      <sum x="30" y="0" width="30" field="tl.tlAlkusaldo"/>
      <sum x="70" y="0" width="20" field="tl.tlNumero" function="count"/>
    </header>
  </group>
  <detail height="5"><field x="0" y="0" width="20" name="tl.tlNumero"/></detail>
</report>
)");
    file.close();
    control.setTemplateFile(path);
    // The last B follows a B, but the outer group changes there.
    EXPECT_EQ(plain(pageLines(control.layout(), 0).join(QLatin1Char('\n'))),
              QStringLiteral("A | 4,00 | 1\n3\nB | 24,00 | 2\n4\n5\nB | 3,00 | 2\n1\n2"));
}

TEST_F(ReportControlTest, EachRowIsSelectedByItsOwnValuesWhateverTheRowBeforeHeld) {
    // Rows in a run repeat some of the selection's fields and not others, change kind, or empty.
    const auto i = [](qint64 v) { return ReportValue::integer(v); };
    const auto t = [](const char* v) { return ReportValue::text(QString::fromUtf8(v)); };
    const std::vector<ReportRow> rows = {
        {i(1), i(20), t("R01"), {}, {}, t("a")},                   // in
        {i(2), i(20), t("R02"), {}, {}, t("x")},                   // the number repeats, the text does not
        {i(3), i(20), t("R03"), {}, {}, t("x")},                   // both repeat an answer of out
        {i(4), i(5), t("R04"), {}, {}, t("x")},                    // the text repeats
        {i(5), i(5), t("R05"), {}, {}, t("a")},                    // the number repeats an answer of out
        {i(6), {}, t("R06"), {}, {}, t("a")},                      // empty: unknown
        {i(7), i(20), t("R07"), {}, {}, t("a")},                   // in again
        {i(8), i(20), t("R08"), {}, {}, t("a")},                   // a repeat of in
        {i(9), ReportValue::real(20.5), t("R09"), {}, {}, t("a")}, // another kind, in
        {i(10), ReportValue::real(-0.0), t("R10"), {}, {}, t("a")},
        {i(11), ReportValue::real(0.0), t("R11"), {}, {}, t("a")},
    };
    // A copy goes to the book, so the rows stay here for the check below.
    book->addTable(QStringLiteral("tl"),
                   {"tlID", "tlNumero", "tlNimi", "tlAlkusaldo", "tlLoppusaldo", "tlRyhma"},
                   std::vector<ReportRow>(rows));
    control.setTemplateFile(fixturePath("tilit.rpt"));
    control.setSortField(0, QStringLiteral("+{tl.tlID}"));
    // A row is in when its number exceeds 10 and its text is not x. R06's empty number makes the
    // comparison unknown and leaves it out. The zero reals of R10 and R11 are out.
    control.setSelectionFormula(QStringLiteral("{tl.tlNumero} > 10 AND {tl.tlRyhma} <> 'x'"));
    const QString out = dump();
    QStringList printed;
    for (const ReportRow& row : rows) {
        // A row counts as printed when its name appears anywhere in the dump.
        if (out.contains(row[2].asText())) {
            printed << row[2].asText();
        }
    }
    EXPECT_EQ(printed, (QStringList{"R01", "R07", "R08", "R09"})) << out.toStdString();
}

TEST_F(ReportControlTest, FaultsInTheRowsAreFoundBeforeAnyPageIsShown) {
    // Pages are made when shown; a condition or a sum that cannot be worked out on some row must
    // still stop the run, on the last page as on the first.
    const auto withDetail = [](const char* detail, const char* total) {
        return QStringLiteral(R"(<report title="Tililuettelo">
  <tables><table name="tl"/></tables>
  <sort><by field="tl.tlNumero"/></sort>
  <detail height="5">
    <field x="0" y="0" width="20" name="tl.tlNumero"/>
    %1
  </detail>
  <grandTotal height="6">%2</grandTotal>
  <pageFooter height="6"><special x="0" y="0" width="30" kind="pageNofM"/></pageFooter>
</report>
)")
            .arg(QString::fromUtf8(detail), QString::fromUtf8(total));
    };
    struct Case {
        const char* name;
        QString xml;
        int number;
        const char* text;
    };
    const Case cases[] = {
        {"a condition of a printed field",
         withDetail(R"(<field x="25" y="0" width="80" name="tl.tlNimi" when="{tl.tlNimi} > 5"/>)", ""), 20502,
         "Raporttipohja \"viallinen.rpt\" on virheellinen: rivin 6 ehto: {tl.tlNimi} (teksti) ja 5 (luku) "
         "eivät ole vertailukelpoisia."},
        {"a sum of texts", withDetail("", R"(<sum x="110" y="0" width="30" field="tl.tlNimi"/>)"), 20502,
         "Raporttipohja \"viallinen.rpt\" on virheellinen: rivin 8 summa: kenttä {tl.tlNimi} ei ole luku."},
        // The sums of a band are taken together; the first sum's fault is the one told, though
        // the second meets its own on an earlier row.
        {"the first of two faulty sums",
         withDetail("", R"(<sum x="110" y="0" width="30" field="tl.tlAlkusaldo" )"
                        R"(when="{tl.tlNumero} > 1150 and {tl.tlNimi} > 5"/>)"
                        R"(<sum x="150" y="0" width="30" field="tl.tlNimi"/>)"),
         20502,
         "Raporttipohja \"viallinen.rpt\" on virheellinen: rivin 8 ehto: {tl.tlNimi} (teksti) ja 5 (luku) "
         "eivät ole vertailukelpoisia."},
    };
    for (const Case& c : cases) {
        // 200 accounts, so the faulty rows and the sum's when test (numbers above 1150) reach
        // pages beyond the first.
        manyAccounts(200);
        const QString path = QString::fromStdString((kontava::test::tempRoot() / "viallinen.rpt").string());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.xml.toUtf8());
        file.close();
        control.setTemplateFile(path);
        const ReportError error = failure();
        EXPECT_EQ(error.number, c.number) << c.name;
        EXPECT_EQ(error.text.toStdString(), c.text) << c.name;
        // The run stops before any page reaches the output.
        EXPECT_TRUE(output->previews.empty()) << c.name;
    }
}

TEST_F(ReportControlTest, SortKeysOfEveryKindOrderTheRowsAsTheirValuesCompare) {
    // Numbers, money and texts with empty values and ties, up and down; reals and a column that
    // mixes kinds (texts met first, then numbers only) sort by another road.
    const auto i = [](qint64 v) { return ReportValue::integer(v); };
    const auto m = [](double v) { return ReportValue::money(euros(v)); };
    const auto r = [](double v) { return ReportValue::real(v); };
    const auto t = [](const char* v) { return ReportValue::text(QString::fromUtf8(v)); };
    const std::vector<ReportRow> rows = {
        {i(1), i(30), t("R01"), m(5), r(2.5), t("b"), t("b")},
        {i(2), {}, t("R02"), m(-5), r(-1), t("A"), t("x")},
        {i(3), i(-7), t("R03"), {}, {}, t("a"), i(7)},
        {i(4), i(30), t("R04"), m(5), r(2.5), {}, i(-2)},
        {i(5), i(1000000), t("R05"), m(0), r(1e9), t("ä"), i(7)},
        {i(6), {}, t("R06"), m(5), r(0), t("b"), {}},
        {i(7), i(0), t("R07"), m(-1e9), r(-0.5), t("B"), i(0)},
        {i(8), i(-7), t("R08"), m(5), r(2.5), t("a"), {}},
    };
    book->addTable(QStringLiteral("tl"),
                   {"tlID", "tlNumero", "tlNimi", "tlAlkusaldo", "tlLoppusaldo", "tlRyhma", "tlSekava"},
                   std::vector<ReportRow>(rows));
    control.setTemplateFile(fixturePath("tilit.rpt"));
    // Each key pairs a column index with whether it sorts downward.
    const std::vector<std::vector<std::pair<int, bool>>> orders = {
        {{1, false}},            // number, empty values first
        {{3, true}, {5, false}}, // money down, then text
        {{5, false}, {1, true}, {3, false}},
        {{4, false}, {1, false}}, // a real number
        {{5, true}, {4, true}},
        {{6, false}}, // kinds mixed
        {{6, true}, {1, true}},
    };
    const char* names[] = {"tlID",         "tlNumero", "tlNimi",  "tlAlkusaldo",
                           "tlLoppusaldo", "tlRyhma",  "tlSekava"};
    for (const auto& keys : orders) {
        std::vector<std::size_t> expected(rows.size());
        std::iota(expected.begin(), expected.end(), 0);
        // The expected order comes from sortCompare on the raw values. It is stable, so ties keep
        // the table's order.
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
            for (const auto& [column, down] : keys) {
                const int c = sortCompare(rows[a][column], rows[b][column]);
                if (c != 0) {
                    return down ? c > 0 : c < 0;
                }
            }
            return false;
        });
        QStringList want;
        for (const std::size_t e : expected) {
            want << rows[e][2].asText();
        }
        // Every sort field is cleared, so no key from the previous order lingers.
        for (int k = 0; k < ReportControl::SortFieldCount; ++k) {
            control.setSortField(k, {});
        }
        QString description;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // For example, {5, true} gives -{tl.tlRyhma}.
            const QString entry = QStringLiteral("%1{tl.%2}")
                                      .arg(keys[k].second ? QLatin1Char('-') : QLatin1Char('+'))
                                      .arg(QLatin1String(names[keys[k].first]));
            control.setSortField(static_cast<int>(k), entry);
            description += entry;
        }
        QStringList got;
        // Rows are picked out of the dump by their R-and-two-digit names.
        static const QRegularExpression name(QStringLiteral("R\\d\\d"));
        for (const QString& line : dump().split(QLatin1Char('\n'))) {
            const auto match = name.match(line);
            if (match.hasMatch()) {
                got << match.captured();
            }
        }
        EXPECT_EQ(got, want) << description.toStdString();
    }
}
