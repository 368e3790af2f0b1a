// The general ledger: each account's opening and closing balance per mode and start, the printed
// entries, the print marks, the auxiliary voucher, entries on a missing account, and bad input.
#include "book_db.h"
#include "db/database.h"
#include "report_book.h"
#include "shell/dbc.h"
#include "shell/settings.h"
#include "vouchers/journal/ledger_print.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kontava;
using kontava::test::money;
using kontava::test::PrintedBalances;
using kontava::test::ReportBook;

namespace {

using Ledger = QMap<QString, PrintedBalances>;

// Builds the expected PrintedBalances of one account from decimal strings formatted by money(),
// with debit and credit joined by " | " into one field: row("1050", "350", "800", "600") is an
// account opening at 1050, moving 350 debit and 800 credit, and closing at 1050 + 350 − 800 = 600.
PrintedBalances row(const char* opening, const char* debit, const char* credit, const char* closing) {
    return {money(opening), money(debit) + QStringLiteral(" | ") + money(credit), money(closing)};
}

// Each test starts from a ReportBook with the fixture vouchers added in SetUp; the helpers read
// back what a print wrote to the book's work columns and what it printed.
class GeneralLedger : public ::testing::Test {
protected:
    ReportBook r;
    void SetUp() override { r.addFixtureVouchers(); }

    int count(const QString& table, const QString& where) const { return r.book.count(table, where); }

    // Reads one column of table tl for one account and formats it with two decimals, turning
    // no-break spaces into plain ones, so it can be compared with the opening and closing fields
    // of PrintedBalances.
    QString stored(const char* column, qint32 account) const {
        return r.book
            .scalar(
                QStringLiteral("SELECT %1 FROM tl WHERE tlID = %2").arg(QLatin1String(column)).arg(account))
            .toCurrency()
            .toFinnish(2)
            .replace(QChar(0x00A0), QLatin1Char(' '));
    }

    // The printed entry lines: "voucher | date | description | amount".
    QStringList entryLines() const {
        QStringList result;
        for (const QString& line : r.lines()) {
            // Kept are lines of exactly four fields in which a 2012 date ends a field, such as
            // voucher number, date, description and amount; lines with fewer or more separators
            // are left out.
            if (line.count(QStringLiteral(" | ")) == 3 && line.contains(QStringLiteral(".2012 | "))) {
                result << line;
            }
        }
        return result;
    }
};

// Passes every prompt on to the scripted ones, and notes at each message whether another
// connection could write to the book then: a box shown inside the computation's transaction would
// keep the book locked for as long as it stays open.
class WritableAtEachMessage final : public Prompts {
public:
    // The constructor installs this object as the current prompts and keeps what setPrompts
    // returns, so the destructor can put it back when the object leaves scope.
    WritableAtEachMessage(Prompts& next, QString path)
        : next_(next), path_(std::move(path)), previous_(setPrompts(this)) {}
    ~WritableAtEachMessage() override { setPrompts(previous_); }
    // Copying is deleted: a copy would restore the same previous prompts a second time.
    WritableAtEachMessage(const WritableAtEachMessage&) = delete;
    WritableAtEachMessage& operator=(const WritableAtEachMessage&) = delete;

    // One flag for each message shown, in the order shown.
    std::vector<bool> writable;

    void message(MessageIcon icon, const QString& text) override {
        // A second connection to the same file tries to take a write lock with BEGIN IMMEDIATE and
        // rolls straight back; SQLITE_OK means no other connection held a write transaction at
        // that moment.
        sqlite3* other = nullptr;
        sqlite3_open(path_.toUtf8().constData(), &other);
        writable.push_back(sqlite3_exec(other, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr) ==
                           SQLITE_OK);
        // The probe connection is closed before the message goes on, so the check holds no lock
        // while the scripted prompt runs.
        sqlite3_close(other);
        next_.message(icon, text);
    }
    // Questions, input, file and printer choices go to the next prompts unchanged.
    Answer question(const QString& text, MessageIcon icon) override { return next_.question(text, icon); }
    std::optional<QString> input(const QString& prompt, const QString& defaultText) override {
        return next_.input(prompt, defaultText);
    }
    std::optional<QString> openFile(const FileDialogOptions& o) override { return next_.openFile(o); }
    std::optional<PrinterChoice> choosePrinter(const PrinterChoice& c) override {
        return next_.choosePrinter(c);
    }

protected:
    // This object's saveFile asks before replacing; the next one must not ask again.
    std::optional<QString> saveFileDialog(const FileDialogOptions& o) override {
        // The options are copied, so the caller's own options keep their flag as they were.
        FileDialogOptions dialogOnly = o;
        dialogOnly.callerAsksBeforeReplacing = true;
        return next_.saveFile(dialogOnly);
    }

private:
    // next_ must outlive this object; previous_ is whatever prompts were installed before it.
    Prompts& next_;
    QString path_;
    Prompts* previous_;
};

// One row of the balance table: the mode and range handed to the ledger, the expected balances
// keyed by printed account name, and the expected entry lines in printed order.
struct BalanceCase {
    const char* name;
    ReportMode mode;
    QDate start;
    QDate end;
    Ledger accounts;
    QStringList entries;
};

} // namespace

// The cases share one book and run in order, so each print follows one that has already written
// the balance columns, and each case still expects only its own balances.
TEST_F(GeneralLedger, OpeningAndClosingBalancesPerModeAndStart) {
    const QString pankki = QStringLiteral("1910 Pankkitili");
    const QString paaoma = QStringLiteral("2000 Oma pääoma");
    const QString tuotot = QStringLiteral("3000 Jäsenmaksutuotot");
    const QString vuokrat = QStringLiteral("4000 Vuokrakulut");
    const QString tyhja = QStringLiteral("9999 Käyttämätön tili");
    // Builds an expected entry line in the shape entryLines() keeps, with the amount formatted by
    // money().
    const auto entry = [](const char* voucher, const char* date, const char* text, const char* amount) {
        return QStringLiteral("%1 | %2 | %3 | %4")
            .arg(QLatin1String(voucher), QLatin1String(date), QString::fromUtf8(text), money(amount));
    };
    // In the first case the bank opens at 1050, takes 150 and 200 of fees as debit and two rents
    // of 400 as credit, and closes at 600; entries come account by account and by voucher number
    // within each, so vouchers 1 and 3 print again under the income account and 2 and 4 under
    // rents. Starting on 2 January moves voucher 1's 150 into the opening balances: 1050 + 150 =
    // 1200 for the bank, −150 for income.
    const std::vector<BalanceCase> cases = {
        {"ordinary from the period start: the opening entries alone",
         ReportMode::Ordinary,
         {2012, 1, 1},
         {2012, 12, 31},
         {{pankki, row("1050", "350", "800", "600")},
          {paaoma, row("-1050", "0", "0", "-1050")},
          {tuotot, row("0", "0", "350", "-350")},
          {vuokrat, row("0", "800", "0", "800")},
          {tyhja, row("0", "0", "0", "0")}},
         {entry("1", "1.1.2012", "Jäsenmaksut tammikuu", "150"),
          entry("2", "15.1.2012", "Vuokra tammikuu", "400"),
          entry("3", "10.2.2012", "Jäsenmaksut helmikuu", "200"),
          entry("4", "20.3.2012", "Vuokra maaliskuu", "400"),
          entry("1", "1.1.2012", "Jäsenmaksut tammikuu", "150"),
          entry("3", "10.2.2012", "Jäsenmaksut helmikuu", "200"),
          entry("2", "15.1.2012", "Vuokra tammikuu", "400"),
          entry("4", "20.3.2012", "Vuokra maaliskuu", "400")}},
        {"ordinary one day after the period start: the first day's entries join the opening balance",
         ReportMode::Ordinary,
         {2012, 1, 2},
         {2012, 12, 31},
         {{pankki, row("1200", "200", "800", "600")},
          {paaoma, row("-1050", "0", "0", "-1050")},
          {tuotot, row("-150", "0", "200", "-350")},
          {vuokrat, row("0", "800", "0", "800")},
          {tyhja, row("0", "0", "0", "0")}},
         {entry("2", "15.1.2012", "Vuokra tammikuu", "400"),
          entry("3", "10.2.2012", "Jäsenmaksut helmikuu", "200"),
          entry("4", "20.3.2012", "Vuokra maaliskuu", "400"),
          entry("3", "10.2.2012", "Jäsenmaksut helmikuu", "200"),
          entry("2", "15.1.2012", "Vuokra tammikuu", "400"),
          entry("4", "20.3.2012", "Vuokra maaliskuu", "400")}},
        {"ordinary in the middle of the period",
         ReportMode::Ordinary,
         {2012, 2, 1},
         {2012, 2, 29},
         {{pankki, row("800", "200", "0", "1000")},
          {paaoma, row("-1050", "0", "0", "-1050")},
          {tuotot, row("-150", "0", "200", "-350")},
          {vuokrat, row("400", "0", "0", "400")},
          {tyhja, row("0", "0", "0", "0")}},
         {entry("3", "10.2.2012", "Jäsenmaksut helmikuu", "200"),
          entry("3", "10.2.2012", "Jäsenmaksut helmikuu", "200")}},
        {"ordinary after the automatic profit voucher: it takes no part",
         ReportMode::Ordinary,
         {2012, 4, 1},
         {2012, 12, 31},
         {{pankki, row("600", "0", "0", "600")},
          {paaoma, row("-1050", "0", "0", "-1050")},
          {tuotot, row("-350", "0", "0", "-350")},
          {vuokrat, row("800", "0", "0", "800")},
          {tyhja, row("0", "0", "0", "0")}},
         {}},
        {"ordinary with the end before the start: the balances at the start and no entries",
         ReportMode::Ordinary,
         {2012, 12, 31},
         {2012, 1, 1},
         {{pankki, row("600", "0", "0", "600")},
          {paaoma, row("-1050", "0", "0", "-1050")},
          {tuotot, row("-350", "0", "0", "-350")},
          {vuokrat, row("800", "0", "0", "800")},
          {tyhja, row("0", "0", "0", "0")}},
         {}},
        {"opening entries: no opening balance, every opening entry in the closing balance",
         ReportMode::Opening,
         {2012, 1, 1},
         {2012, 1, 31},
         {{pankki, row("0", "1000", "0", "1050")},
          {paaoma, row("0", "0", "1000", "-1050")},
          {tuotot, row("0", "0", "0", "0")},
          {vuokrat, row("0", "0", "0", "0")},
          {tyhja, row("0", "0", "0", "0")}},
         {entry("0", "1.1.2012", "Tilinavaus", "1000"), entry("0", "1.1.2012", "Tilinavaus", "1000")}},
        {"closing entries: every other entry in the opening balance",
         ReportMode::Closing,
         {2012, 1, 1},
         {2012, 12, 31},
         {{pankki, row("600", "0", "30", "570")},
          {paaoma, row("-1050", "0", "0", "-1050")},
          {tuotot, row("-350", "0", "0", "-350")},
          {vuokrat, row("800", "30", "0", "830")},
          {tyhja, row("0", "0", "0", "0")}},
         {entry("6", "31.12.2012", "Jaksotus", "30"), entry("6", "31.12.2012", "Jaksotus", "30")}},
    };
    // SCOPED_TRACE names the case in every failure, and the ASSERT stops the loop at the first
    // print that does not end Printed, showing the texts of the prompts it raised.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(r.ledger(c.mode, c.start, c.end), ReportRoadEnd::Printed)
            << r.prompts.texts().join('\n').toStdString();
        EXPECT_EQ(r.printedBalances(), c.accounts);
        EXPECT_EQ(entryLines(), c.entries);
        // The work columns hold what was printed.
        EXPECT_EQ(stored("tlAlkusaldo", r.pankki), c.accounts.value(pankki).opening);
        EXPECT_EQ(stored("tlLoppusaldo", r.pankki), c.accounts.value(pankki).closing);
    }
}

// Only an upper-case "D" makes an entry debit: the "d" on rents is counted as credit, so rents,
// opening at 800 on 1 May, close at 800 − 25 = 775.
TEST_F(GeneralLedger, OnlyAnExactCapitalDIsDebit) {
    r.addVoucher(7, {2012, 5, 1}, QStringLiteral("Pieni d"), ReportMode::Ordinary,
                 {{r.vuokrat, "d", "25"}, {r.pankki, "K", "25"}});
    ASSERT_EQ(r.ledger(ReportMode::Ordinary, {2012, 5, 1}, {2012, 5, 31}), ReportRoadEnd::Printed);
    EXPECT_EQ(r.printedBalances().value(QStringLiteral("4000 Vuokrakulut")), row("800", "0", "25", "775"));
}

// The fourth value asks for used accounts only: with it the opening entries list just the two
// accounts they touch and the closing entries four accounts, while without it the unused 9999 is
// listed too. QMap keys come sorted, so each list is in string order.
TEST_F(GeneralLedger, OnlyAccountsWithEntriesOrBalancesWhenAsked) {
    const std::vector<std::tuple<ReportMode, QDate, QDate, bool, QStringList>> cases = {
        {ReportMode::Opening, {2012, 1, 1}, {2012, 1, 31}, true, {"1910 Pankkitili", "2000 Oma pääoma"}},
        {ReportMode::Closing,
         {2012, 1, 1},
         {2012, 12, 31},
         true,
         {"1910 Pankkitili", "2000 Oma pääoma", "3000 Jäsenmaksutuotot", "4000 Vuokrakulut"}},
        {ReportMode::Opening,
         {2012, 1, 1},
         {2012, 1, 31},
         false,
         {"1910 Pankkitili", "2000 Oma pääoma", "3000 Jäsenmaksutuotot", "4000 Vuokrakulut",
          "9999 Käyttämätön tili"}},
    };
    for (const auto& [mode, start, end, usedOnly, printed] : cases) {
        SCOPED_TRACE(printed.join(", ").toStdString());
        ASSERT_EQ(r.ledger(mode, start, end, usedOnly), ReportRoadEnd::Printed);
        EXPECT_EQ(r.printedBalances().keys(), printed);
    }
}

// Before, the print deleted such entries; a print never changes the books' entries. "Each such
// entry gives its own message": a voucher with two of them is named twice, and the messages come
// in the order of the entries' accounts ("ORDER BY vitlID"), not of the vouchers.
TEST_F(GeneralLedger, EntriesOnAMissingAccountAreNamedOneByOneAndLeftInTheBook) {
    // Vouchers 7 to 9 post to account ids the book does not hold; voucher 8 does so on both sides,
    // voucher 9 on both sides with ids below and above the others.
    r.addVoucher(7, {2012, 6, 1}, QStringLiteral("Kadonnut tili"), ReportMode::Ordinary,
                 {{424242, "D", "75"}, {r.pankki, "K", "75"}});
    r.addVoucher(8, {2012, 6, 2}, QStringLiteral("Kaksi kadonnutta"), ReportMode::Ordinary,
                 {{424242, "D", "5"}, {424243, "K", "5"}});
    r.addVoucher(9, {2012, 6, 3}, QStringLiteral("Reunoilla"), ReportMode::Ordinary,
                 {{424244, "D", "3"}, {424241, "K", "3"}});
    // Voucher 10 is entered with account 0 on both sides, then its credit entry's account is set
    // to Null, so a zero id and a null id are both covered.
    const qint32 none = r.addVoucher(10, {2012, 6, 4}, QStringLiteral("Ei tiliä"), ReportMode::Ordinary,
                                     {{0, "D", "2"}, {0, "K", "2"}});
    r.book.database().Execute(
        QStringLiteral("UPDATE vi SET vitlID = Null WHERE vitoID = ? AND viTyyppi = 'K'"), {none});
    const QString before = r.booksSnapshot();

    {
        // The watch wraps the scripted prompts only for this print; its block ends before the
        // messages are read, so r.prompts is installed again by then.
        WritableAtEachMessage watch(r.prompts, r.book.path);
        ASSERT_EQ(r.ledger(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
        // Every message waits until the computation's transaction has ended.
        EXPECT_EQ(watch.writable, std::vector<bool>(7, true));
    }
    QStringList expected;
    // The seven messages follow the entries' account ids: the null and the 0 of voucher 10, then
    // 424241 of voucher 9, 424242 of vouchers 7 and 8, 424243 of voucher 8 and 424244 of voucher
    // 9.
    for (const int number : {10, 10, 9, 7, 8, 8, 9}) {
        expected << QStringLiteral("Tarkista tositteen numero %1 viennit.").arg(number);
    }
    EXPECT_EQ(r.prompts.messages(MessageIcon::None), expected);
    EXPECT_EQ(r.booksSnapshot(), before);
    // The bank's credits gain voucher 7's 75: 800 + 75 = 875, and it closes at 1050 + 350 − 875 =
    // 525; the unknown ids add no printed account, so five remain.
    EXPECT_EQ(r.printedBalances().value(QStringLiteral("1910 Pankkitili")), row("1050", "350", "875", "525"));
    EXPECT_EQ(r.printedBalances().size(), 5);

    // Before the range such entries are passed over without a word.
    r.prompts.clearShown();
    // From 1 July the June vouchers lie before the range.
    ASSERT_EQ(r.ledger(ReportMode::Ordinary, {2012, 7, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
    EXPECT_TRUE(r.prompts.texts().isEmpty());
    EXPECT_EQ(r.booksSnapshot(), before);
}

// The previous run's voucher -1 and the profit booking's -2 are work data, rebuilt by their
// owners; before, the opening balances counted the -2 entries until the print deleted them, so
// the same ledger printed twice gave two different sets of balances.
TEST_F(GeneralLedger, AuxiliaryVoucherIsRebuiltAndTheSamePrintTwiceAgrees) {
    // A Closing print from 1 March leaves no voucher −2 and one voucher −1, dated 2 March, marked
    // as a closing voucher and holding five closing entries of value zero.
    const QString books = r.booksSnapshot();
    ASSERT_EQ(r.ledger(ReportMode::Closing, {2012, 3, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
    const QStringList first = r.lines();
    EXPECT_EQ(count("to", "toNumero = -2"), 0);
    EXPECT_EQ(count("to", "toNumero = -1"), 1);
    const qint32 aux = r.book.scalar(QStringLiteral("SELECT toID FROM to WHERE toNumero = -1")).toLong();
    EXPECT_EQ(r.book.scalar(QStringLiteral("SELECT toPvm FROM to WHERE toID = %1").arg(aux)).toDate(),
              QDate(2012, 3, 2));
    EXPECT_TRUE(
        r.book.scalar(QStringLiteral("SELECT toPaatostosite FROM to WHERE toID = %1").arg(aux)).toBool());
    EXPECT_EQ(count("vi", QStringLiteral("vitoID = %1").arg(aux)), 5);
    EXPECT_EQ(count("vi", QStringLiteral("vitoID = %1 AND viPaatosvienti = True AND viArvo = 0").arg(aux)),
              5);

    // The same print again gives the same lines, still one voucher with a negative number, and a
    // book equal to the snapshot taken before the first print.
    ASSERT_EQ(r.ledger(ReportMode::Closing, {2012, 3, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
    EXPECT_EQ(r.lines(), first);
    EXPECT_EQ(count("to", "toNumero < 0"), 1);
    EXPECT_EQ(r.booksSnapshot(), books);
}

TEST_F(GeneralLedger, TemplateSortAndSelectionPerMode) {
    // For each mode the print's template file, orientation, selection formula, title formulas,
    // sort fields and first two page lines are checked; the name's single quotes are doubled
    // inside the formula string, and the dates of the range appear as Date(y,m,d) with the end
    // first.
    const std::vector<std::tuple<ReportMode, bool, const char*, QString, QString>> cases = {
        {ReportMode::Ordinary, false, "paakirjb.rpt", QStringLiteral("Pääkirja -- 1.2.2012 - 30.4.2012"),
         QStringLiteral(
             "{tl.tlPrint} = True AND (({vi.viAvausvienti} = False AND {vi.viPaatosvienti} = False) AND "
             "({to.toPvm} <= Date(2012,4,30) AND {to.toPvm} >= Date(2012,2,1)) OR ({tl.tlID} > 0 AND "
             "{to.toNumero} < 0))")},
        {ReportMode::Opening, true, "paakivab.rpt",
         QStringLiteral("Pääkirja - Avausviennit -- 1.2.2012 - 30.4.2012"),
         QStringLiteral(
             "{tl.tlPrint} = True AND ({vi.viAvausvienti} = True AND ({to.toPvm} <= Date(2012,4,30) AND "
             "{to.toPvm} >= Date(2012,2,1)) OR ({tl.tlID} > 0 AND {to.toNumero} < 0) AND "
             "{to.toAvaustosite} = True)")},
        {ReportMode::Closing, true, "paakivab.rpt",
         QStringLiteral("Pääkirja - Tilinpäätösviennit -- 1.2.2012 - 30.4.2012"),
         QStringLiteral(
             "{tl.tlPrint} = True AND ({vi.viPaatosvienti} = True AND ({to.toPvm} <= Date(2012,4,30) AND "
             "{to.toPvm} >= Date(2012,2,1)) OR ({tl.tlID} > 0 AND {to.toNumero} < 0) AND "
             "{to.toPaatostosite} = True)")},
    };
    for (const auto& [mode, landscape, file, title, selection] : cases) {
        SCOPED_TRACE(file);
        Settings().LandscapeJournals = landscape;
        ASSERT_EQ(r.ledger(mode, {2012, 2, 1}, {2012, 4, 30}), ReportRoadEnd::Printed);
        EXPECT_TRUE(r.control.templateFile().endsWith(QLatin1Char('/') + QLatin1String(file)));
        EXPECT_EQ(r.output->model->landscape, landscape);
        EXPECT_EQ(r.control.selectionFormula(), selection);
        EXPECT_EQ(r.control.formula(0), QStringLiteral("Seurannimi= 'Kylän ''Hirvi'' ry'"));
        EXPECT_EQ(r.control.formula(1), QStringLiteral("Otsake= '%1'").arg(title));
        EXPECT_EQ(r.control.sortField(0), QStringLiteral("+{tl.tlNumero}"));
        EXPECT_EQ(r.control.sortField(1), QStringLiteral("+{to.toNumero}"));
        const QStringList all = r.lines();
        ASSERT_GE(all.size(), 2);
        // The fixture book prints on one page, so the page line reads "1 / 1".
        EXPECT_EQ(all[0], QStringLiteral("Kylän 'Hirvi' ry | Sivu | 1 / 1"));
        EXPECT_TRUE(all[1].startsWith(title + QStringLiteral(" | ")));
    }
}

TEST_F(GeneralLedger, CancelledDatesLeaveTheVoucherSavedAndTheBalancesCleared) {
    // A full print first, so the balance columns hold values before the cancelled run.
    ASSERT_EQ(r.ledger(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
    int saves = 0;
    auto dialogs = r.dialogs({2012, 1, 1}, {2012, 12, 31});
    // The dates dialog sets DatesCancelled instead of choosing dates.
    dialogs.showDates = [] { Settings().DatesCancelled = true; };
    // The third callback counts saves: the cancelled run returns Cancelled and saves once, every
    // account's balances are zero, the voucher −1 stays, and the output has run only for the first
    // print.
    EXPECT_EQ(RunLedgerCommand({{}, {}, [&] { ++saves; }}, dialogs, r.control), ReportRoadEnd::Cancelled);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(count("tl", "tlAlkusaldo <> 0 OR tlLoppusaldo <> 0"), 0);
    EXPECT_EQ(count("to", "toNumero = -1"), 1);
    EXPECT_EQ(r.output->runs, 1);
}

// A book without the fixture vouchers: every account prints zeros; with used accounts only, no
// account prints but the grand total line of zeros does; after deleting every account nothing
// prints, vi holds no entries and one voucher −1 remains.
TEST(GeneralLedgerEmptyBook, EveryAccountWithZerosOrNoRowsAtAll) {
    ReportBook r;
    ASSERT_EQ(r.ledger(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
    EXPECT_EQ(r.printedBalances().size(), 5);
    EXPECT_EQ(r.printedBalances().value(QStringLiteral("1910 Pankkitili")), row("0", "0", "0", "0"));

    ASSERT_EQ(r.ledger(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}, true), ReportRoadEnd::Printed);
    EXPECT_TRUE(r.printedBalances().isEmpty());
    EXPECT_TRUE(r.lines().contains(QStringLiteral("Kaikki tilit yhteensä | 0,00 | 0,00")));

    r.book.database().Execute(QStringLiteral("DELETE FROM tl"));
    ASSERT_EQ(r.ledger(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
    EXPECT_TRUE(r.printedBalances().isEmpty());
    EXPECT_EQ(r.book.count(QStringLiteral("vi")), 0);
    EXPECT_EQ(r.book.count(QStringLiteral("to"), QStringLiteral("toNumero = -1")), 1);
}

TEST_F(GeneralLedger, AComputationThatFailsHalfWayLeavesBalancesMarksAndAuxiliaryVoucherAsTheyWere) {
    // Regression: each balance, mark and auxiliary row was written on its own, so a failure left
    // some accounts computed for the new range and others for the old one.
    ASSERT_EQ(r.ledger(ReportMode::Ordinary, {2012, 1, 1}, {2012, 12, 31}), ReportRoadEnd::Printed);
    db::Database database = r.book.database();
    ClearAccountBalances(database); // the road's own first step, before its dialogs
    // The connection is closed so allTables and failNthWrite work on the file itself.
    SharedDBC().SuljeDB();
    const std::filesystem::path file = r.book.path.toStdString();
    const std::string before = test::allTables(file);
    // The third INSERT into vi fails; the print over May must end Failed with one more Information
    // message, and every table must equal the snapshot taken before it.
    test::failNthWrite(file, "vi", "INSERT", 3);
    const qsizetype told = r.prompts.messages(MessageIcon::Information).size();
    EXPECT_EQ(r.ledger(ReportMode::Ordinary, {2012, 5, 1}, {2012, 5, 31}), ReportRoadEnd::Failed);
    EXPECT_EQ(r.prompts.messages(MessageIcon::Information).size(), told + 1);
    SharedDBC().SuljeDB();
    EXPECT_EQ(test::allTables(file), before);
}
