// The voucher check over a small book with one fault of each kind.
#include "shell/settings.h"
#include "template_book.h"
#include "vouchers/templates/cTositeTarkistus.h"

#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::TemplateBook;

namespace {

// Each test gets a fresh TemplateBook holding two accounts, Kassa numbered 1000 and Myynti
// numbered 3000. The kassa and myynti fields hold their keys, which the entries below refer to.
class VoucherCheck : public ::testing::Test {
protected:
    // Runs a new check and turns each finding into its display text with VoucherCheckLine, in the
    // order the check returns them. The texts carry the opening and closing prefixes, so tests
    // that compare lines also check those prefixes.
    QStringList lines() {
        QStringList result;
        for (const cTositeTarkistusVirhe& f : cTositeTarkistus().TarkistaTositteet()) {
            result << VoucherCheckLine(f);
        }
        return result;
    }
    // Marks the voucher as automatic by writing toAutomaatti directly in table to. The key is
    // formatted into the SQL text. The test on automatic vouchers uses this to show that their
    // date and balance go unchecked.
    void setAutomatic(qint32 voucher) {
        book.database().Execute(
            QStringLiteral("UPDATE to SET toAutomaatti = True WHERE toID = %1").arg(voucher));
    }
    // Adds a voucher described as "Tasan" with a debit of 10 on kassa and a credit of 10 on
    // myynti. Its totals agree and both accounts exist, so only its date can produce a finding.
    // The opening and closing flags are passed through, and the voucher key is returned.
    qint32 balanced(qint32 number, const QDate& date, bool opening = false, bool closing = false) {
        const qint32 key = book.addVoucher(number, date, QStringLiteral("Tasan"), opening, closing);
        book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("10"));
        book.addEntry(key, myynti, QStringLiteral("K"), QStringLiteral("10"));
        return key;
    }

    // Fields are initialised in declaration order, so book exists before addAccount runs for kassa
    // and myynti. Moving book below them would call addAccount on an unconstructed object.
    TemplateBook book;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));
};

} // namespace

// An empty book gives no findings. Two balanced vouchers on the period's first and last days add
// none, and neither does voucher 3, which has no entries at all.
TEST_F(VoucherCheck, ABookWithoutVouchersOrFaultsHasNoFindings) {
    EXPECT_TRUE(cTositeTarkistus().TarkistaTositteet().empty());
    balanced(1, QDate(2012, 1, 1));
    balanced(2, QDate(2012, 12, 31));
    book.addVoucher(3, QDate(2012, 6, 1), QStringLiteral("Ei vientejä"));
    EXPECT_TRUE(cTositeTarkistus().TarkistaTositteet().empty());
}

// Every case empties the book first, so the check sees only voucher 7 on the case's date. Zero
// findings on 2012-01-01 and 2012-12-31 mean both ends of the period count as inside it. One day
// past either end, an invalid date, or a later year each give exactly one finding.
TEST_F(VoucherCheck, DatesOutsideThePeriodMissingOrOnItsEnds) {
    struct Case {
        const char* name;
        QDate date;
        int findings;
    };
    const std::vector<Case> cases = {
        {"first day", QDate(2012, 1, 1), 0},
        {"last day", QDate(2012, 12, 31), 0},
        {"day before", QDate(2011, 12, 31), 1},
        {"day after", QDate(2013, 1, 1), 1},
        {"no date", QDate(), 1},
        {"years later", QDate(2020, 5, 5), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are cleared so that no voucher or entry from the previous case is checked
        // again.
        book.database().Execute(QStringLiteral("DELETE FROM vi"));
        book.database().Execute(QStringLiteral("DELETE FROM to"));
        balanced(7, c.date);
        const auto findings = cTositeTarkistus().TarkistaTositteet();
        ASSERT_EQ(static_cast<int>(findings.size()), c.findings);
        if (c.findings == 1) {
            EXPECT_EQ(findings[0].VirheTeksti, QStringLiteral("Tositteen no: 7 päivä ei kuulu tilikauteen."));
            // A dateless voucher's finding reports QDate(1899, 12, 30), the same Paiva that a
            // default-constructed finding has, as the kinds-and-prefix test shows.
            EXPECT_EQ(findings[0].Paiva, c.date.isValid() ? c.date : QDate(1899, 12, 30));
        }
    }

    // The time of day plays no part.
    book.database().Execute(QStringLiteral("DELETE FROM vi"));
    book.database().Execute(QStringLiteral("DELETE FROM to"));
    // The last day's voucher is moved to 23:30 on that day. No finding means the check compares
    // dates only; comparing full date-times would put it past the period end.
    const qint32 late = balanced(8, QDate(2012, 12, 31));
    book.database().Execute(QStringLiteral("UPDATE to SET toPvm = ? WHERE toID = ?"),
                            {QDateTime(QDate(2012, 12, 31), QTime(23, 30)), late});
    EXPECT_TRUE(cTositeTarkistus().TarkistaTositteet().empty());

    // With the period's end before its start a voucher between them fails both bounds.
    Settings().PeriodEnd = QDate(2011, 6, 30);
    book.database().Execute(QStringLiteral("UPDATE to SET toPvm = #9/1/2011# WHERE toID = ?"),
                            db::Params{late});
    EXPECT_EQ(lines(), QStringList(2, QStringLiteral("Tositteen no: 8 päivä ei kuulu tilikauteen.")));
    // CountVoucherFindings gives the same number as the listed findings, so a count shown
    // elsewhere and the list stay in step.
    EXPECT_EQ(CountVoucherFindings(), 2);
}

// All entries go on kassa, so only the totals matter. They may differ by at most one
// ten-thousandth: 100 against 99.9999 passes, 100 against 99.9998 fails. Only an upper-case "D" or
// "K" counts, so "d" 100 leaves 0 against 100, while the "X" 3 is ignored and 100 against 100
// passes. Equal negative totals also pass.
TEST_F(VoucherCheck, DebitAndCreditMustAgreeToTheTenThousandth) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries; // side, amount
        bool finding;
    };
    const std::vector<Case> cases = {
        {"60 + 40 against 100", {{"D", "60"}, {"D", "40"}, {"K", "100"}}, false},
        {"a cent off", {{"D", "100"}, {"K", "99.99"}}, true},
        {"one ten-thousandth off", {{"D", "100"}, {"K", "99.9999"}}, false},
        {"two ten-thousandths off", {{"D", "100"}, {"K", "99.9998"}}, true},
        {"debit only", {{"D", "5"}}, true},
        {"a lower-case d counts in neither total", {{"d", "100"}, {"K", "100"}}, true},
        {"an unknown side is skipped", {{"D", "100"}, {"K", "100"}, {"X", "3"}}, false},
        {"negative amounts", {{"D", "-20"}, {"K", "-20"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        book.database().Execute(QStringLiteral("DELETE FROM vi"));
        book.database().Execute(QStringLiteral("DELETE FROM to"));
        // The finding must carry this voucher's key as ToId and its description as Selite, not
        // just its number in the text.
        const qint32 key = book.addVoucher(12, QDate(2012, 3, 3), QStringLiteral("Sähkölasku"));
        for (const auto& [side, amount] : c.entries) {
            book.addEntry(key, kassa, QString::fromLatin1(side), QString::fromLatin1(amount));
        }
        const auto findings = cTositeTarkistus().TarkistaTositteet();
        ASSERT_EQ(findings.size(), c.finding ? 1u : 0u);
        if (c.finding) {
            EXPECT_EQ(findings[0].VirheTeksti,
                      QStringLiteral("Tositteen no: 12 debet ja kredit saldo ei täsmää."));
            EXPECT_EQ(findings[0].ToId, key);
            EXPECT_EQ(findings[0].Selite, QStringLiteral("Sähkölasku"));
        }
    }
}

// Debits are 10 + 0 + 0 and credits 10 + 0 + 0, so the voucher balances and only accounts are at
// fault. Four entries lack a real account: two on 999, one on 0, and one whose account is set to
// Null below. Each gives its own line, so findings are counted per entry, not per voucher.
TEST_F(VoucherCheck, EveryEntryOnAMissingAccountIsOneFinding) {
    const qint32 key = book.addVoucher(4, QDate(2012, 4, 4));
    book.addEntry(key, 999, QStringLiteral("D"), QStringLiteral("10"));
    book.addEntry(key, 0, QStringLiteral("K"), QStringLiteral("10"));
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("0"));
    book.addEntry(key, myynti, QStringLiteral("K"), QStringLiteral("0"));
    book.addEntry(key, 999, QStringLiteral("K"), QStringLiteral("0"));
    const qint32 none = book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("0"));
    // Sets the account of the last entry to Null, a case distinct from key 0.
    book.database().Execute(QStringLiteral("UPDATE vi SET vitlID = Null WHERE viID = ?"), db::Params{none});
    EXPECT_EQ(lines(), QStringList(4, QStringLiteral("Jokin tilivalinta puuttuu tositteelta no: 4.")));
    EXPECT_EQ(CountVoucherFindings(), 4);
}

// Voucher 5, dated 2015 and holding only a debit, is automatic and gives nothing at first. Its
// date and balance are not checked, yet its entry on account 0 still gives an account finding.
// After its entries are cleared, vouchers numbered -1 and -2, with no date and entries on account
// 0, give nothing at all.
TEST_F(VoucherCheck, AutomaticVouchersOnlyForAccountsAndAuxiliaryVouchersNever) {
    const qint32 automatic = book.addVoucher(5, QDate(2015, 1, 1));
    book.addEntry(automatic, kassa, QStringLiteral("D"), QStringLiteral("10"));
    setAutomatic(automatic);
    EXPECT_TRUE(lines().isEmpty()) << "date and balance are not tested";
    book.addEntry(automatic, 0, QStringLiteral("K"), QStringLiteral("3"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Jokin tilivalinta puuttuu tositteelta no: 5.")});

    book.database().Execute(QStringLiteral("DELETE FROM vi"));
    for (const qint32 number : {-1, -2}) {
        const qint32 key = book.addVoucher(number, QDate());
        book.addEntry(key, 0, QStringLiteral("D"), QStringLiteral("1"));
    }
    EXPECT_TRUE(lines().isEmpty());
}

// The check reads "toNumero >= 0": a voucher without a number is not date-checked, though the
// period change, which shares the reading of the dates, names it.
TEST_F(VoucherCheck, AVoucherWithoutANumberIsNotDateChecked) {
    // A balanced voucher dated 2013-02-01, outside the period, gives no finding while its number
    // is Null. Setting the number to 2 brings back the date finding. The failure message joins
    // whatever lines came with '|'.
    const qint32 unnumbered = balanced(1, QDate(2013, 2, 1));
    book.database().Execute(QStringLiteral("UPDATE to SET toNumero = Null WHERE toID = ?"),
                            db::Params{unnumbered});
    EXPECT_TRUE(lines().isEmpty()) << lines().join(QLatin1Char('|')).toStdString();
    book.database().Execute(QStringLiteral("UPDATE to SET toNumero = 2 WHERE toID = ?"),
                            db::Params{unnumbered});
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Tositteen no: 2 päivä ei kuulu tilikauteen.")});
}

// Three vouchers each have one fault: closing voucher 3 is dated outside the period, opening
// voucher 2 holds only a debit of 1, and voucher 1 uses account 77, which the book lacks. Findings
// come grouped by kind (date, then balance, then account), not by voucher number.
TEST_F(VoucherCheck, FindingsComeByKindWithTheirVoucherAndPrefix) {
    const qint32 closing = book.addVoucher(3, QDate(2013, 2, 1), QStringLiteral("Päätös"), true, true);
    const qint32 opening = book.addVoucher(2, QDate(2012, 1, 1), QStringLiteral("Avaus"), true, false);
    book.addEntry(opening, kassa, QStringLiteral("D"), QStringLiteral("1"));
    const qint32 ordinary = book.addVoucher(1, QDate(2012, 5, 1), QStringLiteral("Tavallinen"));
    book.addEntry(ordinary, 77, QStringLiteral("D"), QStringLiteral("5"));
    book.addEntry(ordinary, kassa, QStringLiteral("K"), QStringLiteral("5"));

    const auto findings = cTositeTarkistus().TarkistaTositteet();
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].ToId, closing);
    EXPECT_EQ(findings[0].Numero, 3);
    EXPECT_EQ(findings[0].Paiva, QDate(2013, 2, 1));
    EXPECT_EQ(findings[0].Selite, QStringLiteral("Päätös"));
    // This voucher has both the opening and the closing flag set, and its line carries only the
    // closing prefix.
    EXPECT_TRUE(findings[0].Avaustosite);
    EXPECT_TRUE(findings[0].Paatostosite);
    EXPECT_EQ(findings[1].ToId, opening);
    EXPECT_EQ(findings[2].ToId, ordinary);
    EXPECT_EQ(lines(),
              (QStringList{
                  QStringLiteral("Tarkista päätöstosite: Tositteen no: 3 päivä ei kuulu tilikauteen."),
                  QStringLiteral("Tarkista avaustosite: Tositteen no: 2 debet ja kredit saldo ei täsmää."),
                  QStringLiteral("Jokin tilivalinta puuttuu tositteelta no: 1."),
              }));
    EXPECT_EQ(CountVoucherFindings(), 3);
    // A default-constructed finding has Numero -999999 and Paiva 1899-12-30.
    const cTositeTarkistusVirhe fresh;
    EXPECT_EQ(fresh.Numero, -999999);
    EXPECT_EQ(fresh.Paiva, QDate(1899, 12, 30));
}

// Current period: two entries point to the nonexistent key + 100, and one points to no voucher.
// Previous period: the voucher with key 5 gets one entry, and voucher 6, which does not exist,
// gets two. The check reports nothing, not even the orphan on account 0. Afterwards only the
// balanced voucher's two entries and the single viE entry on voucher 5 remain.
TEST_F(VoucherCheck, EntriesOfMissingVouchersAreDeletedInBothPeriods) {
    const qint32 key = balanced(1, QDate(2012, 2, 2));
    book.addEntry(key + 100, kassa, QStringLiteral("D"), QStringLiteral("10"));
    book.addEntry(key + 100, 0, QStringLiteral("K"), QStringLiteral("99"));
    const qint32 keyless = book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("5"));
    book.database().Execute(QStringLiteral("UPDATE vi SET vitoID = Null WHERE viID = ?"),
                            db::Params{keyless});
    // The arguments are key 5 and number 1; the repaired-book tests show the second argument as
    // the voucher's number.
    book.addPreviousVoucherWithKey(5, 1, QDate(2011, 2, 2));
    // Each insert takes the next viEID as the current maximum plus one, starting at 1 on an empty
    // table.
    for (const qint32 voucher : {5, 6, 6}) {
        book.database().Execute(
            QStringLiteral("INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo) VALUES "
                           "((SELECT COALESCE(MAX(viEID), 0) + 1 FROM viE), ?, ?, 'D', 1)"),
            {voucher, kassa});
    }
    EXPECT_TRUE(cTositeTarkistus().TarkistaTositteet().empty()) << "the orphans are gone before the tests";
    EXPECT_EQ(book.count(QStringLiteral("vi")), 2);
    EXPECT_EQ(book.count(QStringLiteral("viE")), 1);
    EXPECT_EQ(book.count(QStringLiteral("viE"), QStringLiteral("viEtoID = 5")), 1);
}

// The counts of findings once were 16-bit and failed past 32,767.
TEST_F(VoucherCheck, MoreFindingsThanASixteenBitCounterHolds) {
    // A recursive CTE adds vouchers numbered 1 to 33000, all dated 2012-06-01. The next statement
    // gives each a single debit of 1 on kassa. Each is then unbalanced, giving 33000 balance
    // findings, and the last belongs to voucher 33000.
    book.database().Execute(QStringLiteral(
        "INSERT INTO to (toNumero, toPvm, toSelite) SELECT n, '2012-06-01', 'Vajaa' FROM "
        "(WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 33000) SELECT n FROM k)"));
    book.database().Execute(
        QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) SELECT toID, ?, "
                       "'D', 1 FROM to"),
        db::Params{kassa});
    const auto findings = cTositeTarkistus().TarkistaTositteet();
    ASSERT_EQ(findings.size(), 33000u);
    EXPECT_EQ(findings.back().Numero, 33000);
    EXPECT_EQ(CountVoucherFindings(), 33000);
}

// Regression: a repaired book's previous period was not checked, so the first opening of the
// voucher window deleted the entries of its lost vouchers without a word.
TEST_F(VoucherCheck, ARepairedBookIsCheckedInEachPeriodOnItsOwnWithoutDeletingAnything) {
    // Current period: voucher 1 is balanced, 2 has no entries, 3 holds only a debit of 10, and a
    // debit of 5 on kassa points to the missing voucher 99.
    balanced(1, QDate(2012, 1, 1));
    book.addVoucher(2, QDate(2012, 1, 2), QStringLiteral("Tyhjä"));
    const qint32 lopsided = book.addVoucher(3, QDate(2012, 1, 3));
    book.addEntry(lopsided, kassa, QStringLiteral("D"), QStringLiteral("10"));
    book.addEntry(99, kassa, QStringLiteral("D"), QStringLiteral("5"));

    // Previous period: key 1 balances 4 against 4, key 2 (number 7) has no entries, and key 3
    // (number 8) holds only a credit of 2.25. Orphans point to 51 (D 12.50) and 50 (K 12.50 and K
    // 1), giving three entries, debit 12.50 and credit 13.50.
    book.addPreviousVoucherWithKey(1, 1, QDate(2011, 1, 1));
    book.addPreviousEntryTo(1, kassa, QStringLiteral("D"), QStringLiteral("4"));
    book.addPreviousEntryTo(1, myynti, QStringLiteral("K"), QStringLiteral("4"));
    book.addPreviousVoucherWithKey(2, 7, QDate(2011, 1, 2));
    book.addPreviousVoucherWithKey(3, 8, QDate(2011, 1, 3));
    book.addPreviousEntryTo(3, myynti, QStringLiteral("K"), QStringLiteral("2.25"));
    book.addPreviousEntryTo(51, kassa, QStringLiteral("D"), QStringLiteral("12.50"));
    book.addPreviousEntryTo(50, myynti, QStringLiteral("K"), QStringLiteral("12.50"));
    book.addPreviousEntryTo(50, myynti, QStringLiteral("K"), QStringLiteral("1"));

    db::Database db = book.database();
    // Each period is reported separately. NamedVoucher holds the number, the date and the key, so
    // key 2 with number 7 shows up as {7, date, 2}. Missing voucher keys and the account numbers
    // of their entries come sorted.
    const RepairLosses losses = CheckRepairedBook(db);
    EXPECT_EQ(losses.current.withoutEntries, std::vector<NamedVoucher>({{2, QDate(2012, 1, 2), 2}}));
    EXPECT_EQ(losses.current.unbalanced, std::vector<NamedVoucher>({{3, QDate(2012, 1, 3), 3}}));
    EXPECT_EQ(losses.current.entriesWithoutVoucher, 1);
    EXPECT_EQ(losses.current.missingVouchers, std::vector<qint32>{99});
    EXPECT_EQ(losses.current.accountsOfThoseEntries, std::vector<qint32>{1000});
    EXPECT_EQ(losses.current.debitOfThoseEntries, test::eur("5"));
    EXPECT_EQ(losses.current.creditOfThoseEntries, test::eur("0"));

    EXPECT_EQ(losses.previous.withoutEntries, std::vector<NamedVoucher>({{7, QDate(2011, 1, 2), 2}}));
    EXPECT_EQ(losses.previous.unbalanced, std::vector<NamedVoucher>({{8, QDate(2011, 1, 3), 3}}));
    EXPECT_EQ(losses.previous.entriesWithoutVoucher, 3);
    EXPECT_EQ(losses.previous.missingVouchers, (std::vector<qint32>{50, 51}));
    EXPECT_EQ(losses.previous.accountsOfThoseEntries, (std::vector<qint32>{1000, 3000}));
    EXPECT_EQ(losses.previous.debitOfThoseEntries, test::eur("12.50"));
    EXPECT_EQ(losses.previous.creditOfThoseEntries, test::eur("13.50"));
    EXPECT_TRUE(losses.current.impossibleVouchers.empty());
    EXPECT_TRUE(losses.previous.impossibleVouchers.empty());

    // Nothing is deleted. vi keeps 2 + 1 + 1 rows and viE keeps 2 + 1 + 3, orphans included.
    EXPECT_EQ(book.count(QStringLiteral("vi")), 4);
    EXPECT_EQ(book.count(QStringLiteral("viE")), 6);
}

// Regression: vouchers without a number were left out of those told as left without entries or
// unbalanced, so a damaged page that emptied nine vouchers, two of them unnumbered, was told as
// seven. Every such voucher counts, numbered ones by number and the others by date or key;
// numbers below 0 stay out, as do automatic vouchers from the unbalanced ones.
TEST_F(VoucherCheck, ARepairedBooksVouchersWithoutANumberAreCountedAndNamedByDateOrKey) {
    // The same rows go once into to and vi and once into toE and viE. Column names are the table
    // name plus a suffix, so %1 builds both sets. On the toE pass the current-period rows are
    // still there, but only the matching period is compared.
    for (const char* table : {"to", "toE"}) {
        SCOPED_TRACE(table);
        const QString t = QString::fromLatin1(table);
        const QString v = t == QLatin1String("to") ? QStringLiteral("vi") : QStringLiteral("viE");
        // Numbers and dates are pasted in as SQL literals, so NULL and quoted dates reach the
        // table as written.
        const auto voucher = [&](qint64 key, const char* number, const char* date) {
            book.database().Execute(
                QStringLiteral("INSERT INTO %1 (%1ID, %1Numero, %1Pvm) VALUES (%2, %3, %4)")
                    .arg(t, QString::number(key), QString::fromLatin1(number), QString::fromLatin1(date)));
        };
        // The amount is bound through test::eur, and every entry goes on kassa.
        const auto entry = [&](qint64 key, qint64 voucherKey, const char* side, const char* amount) {
            book.database().Execute(
                QStringLiteral(
                    "INSERT INTO %1 (%1ID, %1toID, %1tlID, %1Tyyppi, %1Arvo) VALUES (?, ?, ?, ?, ?)")
                    .arg(v),
                {db::Value(key), db::Value(voucherKey), db::Value(kassa),
                 db::Value(QString::fromLatin1(side)), test::eur(amount)});
        };
        // Left without entries: numbered 4 and 2, unnumbered on two days and one without a date,
        // one numbered below 0 (out).
        voucher(1, "4", "'2012-02-01'");
        voucher(2, "NULL", "'2012-03-05'");
        voucher(3, "2", "'2012-01-01'");
        voucher(4, "NULL", "NULL");
        voucher(5, "NULL", "'2012-01-20'");
        voucher(6, "-1", "'2012-01-21'");
        // Unbalanced: numbered 9, unnumbered on one day; an automatic unnumbered one (out).
        voucher(7, "9", "'2012-04-01'");
        entry(1, 7, "D", "10");
        voucher(8, "NULL", "'2012-04-02'");
        entry(2, 8, "K", "3");
        voucher(9, "NULL", "'2012-04-03'");
        entry(3, 9, "K", "4");
        book.database().Execute(QStringLiteral("UPDATE %1 SET %1Automaatti = True WHERE %1ID = 9").arg(t));

        db::Database db = book.database();
        const RepairLosses losses = CheckRepairedBook(db);
        const PeriodLosses& period = t == QLatin1String("to") ? losses.current : losses.previous;
        // Numbered vouchers come first by number (2, then 4), then unnumbered ones by date, with
        // the dateless one (key 4) last. Key 6, numbered -1, is left out. Among the unbalanced,
        // key 9 is left out because it is automatic.
        EXPECT_EQ(period.withoutEntries, (std::vector<NamedVoucher>{{2, QDate(2012, 1, 1), 3},
                                                                    {4, QDate(2012, 2, 1), 1},
                                                                    {std::nullopt, QDate(2012, 1, 20), 5},
                                                                    {std::nullopt, QDate(2012, 3, 5), 2},
                                                                    {std::nullopt, QDate(), 4}}));
        EXPECT_EQ(period.unbalanced, (std::vector<NamedVoucher>{{9, QDate(2012, 4, 1), 7},
                                                                {std::nullopt, QDate(2012, 4, 2), 8}}));
        EXPECT_TRUE(period.impossibleVouchers.empty());
    }
}

// Regression: every voucher without a date or a number counted as a damaged row, although the
// windows store such vouchers. Only values no stored voucher can have make a row damaged.
TEST_F(VoucherCheck, ARepairedBooksVoucherRowIsDamagedOnlyByAValueNoVoucherCanHave) {
    // A Null number, a Null date, a negative number or a date with a time of day are legal. A key
    // of 0 or below, a number that is text, fractional or too large for 32 bits, and a date that
    // is text, a plain number or a day that does not exist each mark the row as damaged.
    struct Case {
        qint64 key;
        const char* number;
        const char* date;
        bool damaged;
    };
    const Case cases[] = {
        {5, "NULL", "'2012-03-01'", false},
        {6, "12", "NULL", false},
        {7, "NULL", "NULL", false},
        {8, "-1", "'2012-03-01 10:15:00'", false},
        {0, "1", "'2012-03-01'", true},
        {-4, "2", "'2012-03-01'", true},
        {9, "'abc'", "'2012-03-01'", true},
        {10, "2.5", "'2012-03-01'", true},
        {11, "4294967296", "'2012-03-01'", true},
        {12, "14", "'ei päivä'", true},
        {13, "15", "45000", true},
        {14, "16", "'2012-02-30'", true},
    };
    for (const char* table : {"to", "toE"}) {
        for (const Case& c : cases) {
            book.database().Execute(
                QStringLiteral("INSERT INTO %1 (%1ID, %1Numero, %1Pvm) VALUES (%2, %3, %4)")
                    .arg(QString::fromLatin1(table), QString::number(c.key), QString::fromUtf8(c.number),
                         QString::fromUtf8(c.date)));
        }
    }
    db::Database db = book.database();
    const RepairLosses losses = CheckRepairedBook(db);
    // Both periods hold the same rows, so each must list the same damaged keys in ascending order:
    // -4, 0, then 9 to 14.
    for (const auto* period : {&losses.current, &losses.previous}) {
        SCOPED_TRACE(period == &losses.current ? "to" : "toE");
        std::vector<qint64> damaged;
        for (const Case& c : cases) {
            if (c.damaged) {
                damaged.push_back(c.key);
            }
        }
        std::sort(damaged.begin(), damaged.end());
        EXPECT_EQ(period->impossibleVouchers, damaged);
    }
}
