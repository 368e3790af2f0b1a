/*
 * Builds the book that the journal and ledger tests print from, and reads back what the reports
 * laid out. The constructor copies the report templates, fills the report settings, points the
 * report control at the database and at the captured output, and adds five accounts.
 * addFixtureVouchers writes its vouchers through addVoucher, and journal and ledger run the report
 * commands with dialogs answered from settings. After a run, lines flattens the captured pages,
 * printedBalances parses the ledger's account blocks from those lines, and booksSnapshot dumps the
 * vouchers and entries so a test can compare the books before and after a print.
 */
#include "report_book.h"

#include "db/database.h"
#include "platform/report/db/report_db_source.h"
#include "platform/report/report_text_dump.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QRegularExpression>

namespace kontava::test {

ReportBook::ReportBook() {
    // The eight templates are copied before any report runs; the tests check the job's document
    // name against two of them, paikirja.rpt and paakivab.rpt.
    for (const char* name : {"paikirja.rpt", "paikirjb.rpt", "paikirje.rpt", "paikivaa.rpt", "paikivab.rpt",
                             "paikivae.rpt", "paakirjb.rpt", "paakivab.rpt"}) {
        copyFromBuildProgramDir(name);
    }
    auto& s = Settings();
    s.AssociationName = QStringLiteral("Kylän 'Hirvi' ry");
    s.ReportFontName = QStringLiteral("Times New Roman");
    s.ReportFontSize = 10;
    s.PrintCopies = 1;
    // The control reads the book's database and hands its layout to the shared output, so lines()
    // sees what the latest run produced.
    control.setDataSource(std::make_shared<report::DatabaseDataSource>());
    control.setOutput(output);

    // The members keep the account IDs that addAccount returns. The numbers 1910 and so on are
    // what the reports print, and 9999 gets no entries, so a ledger limited to used accounts
    // leaves it out.
    pankki = book.addAccount(1910, QStringLiteral("Pankkitili"));
    paaoma = book.addAccount(2000, QStringLiteral("Oma pääoma"));
    tuotot = book.addAccount(3000, QStringLiteral("Jäsenmaksutuotot"));
    vuokrat = book.addAccount(4000, QStringLiteral("Vuokrakulut"));
    kayttamaton = book.addAccount(9999, QStringLiteral("Käyttämätön tili"));
}

void ReportBook::addFixtureVouchers() {
    const auto D = QStringLiteral("D");
    const auto K = QStringLiteral("K");
    addVoucher(0, {2012, 1, 1}, QStringLiteral("Tilinavaus"), ReportMode::Opening,
               {{pankki, D, "1000"}, {paaoma, K, "1000"}});
    // The ordinary vouchers 1 to 4 debit 150 + 400 + 200 + 400 = 1150 in all, the base of the
    // journal totals the tests expect.
    addVoucher(1, {2012, 1, 1}, QStringLiteral("Jäsenmaksut tammikuu"), ReportMode::Ordinary,
               {{pankki, D, "150"}, {tuotot, K, "150"}});
    addVoucher(2, {2012, 1, 15}, QStringLiteral("Vuokra tammikuu"), ReportMode::Ordinary,
               {{vuokrat, D, "400"}, {pankki, K, "400"}});
    addVoucher(3, {2012, 2, 10}, QStringLiteral("Jäsenmaksut helmikuu"), ReportMode::Ordinary,
               {{pankki, D, "200"}, {tuotot, K, "200"}});
    addVoucher(4, {2012, 3, 20}, QStringLiteral("Vuokra maaliskuu"), ReportMode::Ordinary,
               {{vuokrat, D, "400"}, {pankki, K, "400"}});
    addVoucher(5, {2012, 3, 15}, QStringLiteral("Avauksen korjaus"), ReportMode::Opening,
               {{pankki, D, "50"}, {paaoma, K, "50"}});
    // With the two ordinary rent vouchers, account 4000 reaches 400 + 400 + 30 = 830 in a ledger
    // of the closing mode.
    addVoucher(6, {2012, 12, 31}, QStringLiteral("Jaksotus"), ReportMode::Closing,
               {{vuokrat, D, "30"}, {pankki, K, "30"}});
    // The profit booking's voucher: both entries on one side, as it writes them.
    addVoucher(-2, {2012, 3, 31}, QStringLiteral("Automaattikirjaukset"), ReportMode::Ordinary,
               {{paaoma, D, "12.34"}, {tuotot, D, "12.34"}});
}

// The mode becomes the voucher's two flags (Ordinary sets both false). Each entry gets the
// voucher's description, and the SQL after addEntry writes the same two flags onto the entry.
// Amounts are invariant text such as "12.34". The voucher's ID is returned.
qint32 ReportBook::addVoucher(qint32 number, const QDate& date, const QString& description, ReportMode mode,
                              const std::vector<Entry>& entries) {
    const bool opening = mode == ReportMode::Opening;
    const bool closing = mode == ReportMode::Closing;
    const qint32 voucher = book.addVoucher(number, date, description, opening, closing);
    for (const Entry& e : entries) {
        const qint32 entry = book.addEntry(voucher, e.account, e.side, QString::fromLatin1(e.amount),
                                           {.description = description});
        // Keyed by the new entry's viID, this gives every entry the opening and closing flags of
        // its voucher, as the header promises.
        book.database().Execute(
            QStringLiteral("UPDATE vi SET viAvausvienti = ?, viPaatosvienti = ? WHERE viID = ?"),
            {opening, closing, entry});
    }
    return voucher;
}

// The first callback answers the date dialog and the second answers the print dialog, both by
// writing settings rather than by clicking. They capture by value, so the range stays valid after
// dialogs() returns.
ReportDialogs ReportBook::dialogs(const QDate& start, const QDate& end, bool usedAccountsOnly) {
    return {[=] {
                auto& s = Settings();
                s.DatesCancelled = false;
                s.ReportStartDate = start;
                s.ReportEndDate = end;
                s.ReportUsedAccountsOnly = usedAccountsOnly;
            },
            [] {
                auto& s = Settings();
                s.PrintCancelled = false;
                // Destination 0 together with PrintCopies = 1 from the constructor gives the
                // preview window with one copy.
                s.PrintDestination = 0;
            }};
}

ReportRoadEnd ReportBook::journal(ReportMode mode, const QDate& start, const QDate& end) {
    // The flags come from the mode, and passing the shared control sends the result to the
    // captured output.
    return RunJournalCommand({VoucherWindowFlags::of(mode), {}, {}}, dialogs(start, end), control);
}

ReportRoadEnd ReportBook::ledger(ReportMode mode, const QDate& start, const QDate& end,
                                 bool usedAccountsOnly) {
    return RunLedgerCommand({VoucherWindowFlags::of(mode), {}, {}}, dialogs(start, end, usedAccountsOnly),
                            control);
}

QStringList ReportBook::lines() const {
    QStringList result;
    // No model means no report has run yet, so the result stays empty.
    if (!output->model) {
        return result;
    }
    for (int p = 0; p < static_cast<int>(output->model->pages.size()); ++p) {
        for (QString line : report::pageLines(*output->model, p)) {
            // line is a copy, so replacing the no-break spaces leaves the captured model
            // unchanged.
            result << line.replace(QChar(0x00A0), QLatin1Char(' '));
        }
    }
    return result;
}

// An account block starts at a line of the form "digits | name" that is directly followed by
// "Alkusaldo | ". The prefixes are cut by length: 12 characters for "Alkusaldo | ", 11 for
// "Yhteensä | " and 13 for "Loppusaldo | ". Only the first "Yhteensä" after the header is kept.
// The search stops at "Loppusaldo", and without one the closing value stays empty. If an account's
// header appears twice, the later block replaces the earlier one in the map.
QMap<QString, PrintedBalances> ReportBook::printedBalances() const {
    static const QRegularExpression account(QStringLiteral("^(\\d+) \\| (.+)$"));
    const QStringList all = lines();
    QMap<QString, PrintedBalances> result;
    // The loop stops one line early because every header needs a following line to check.
    for (int i = 0; i + 1 < all.size(); ++i) {
        const auto m = account.match(all[i]);
        if (!m.hasMatch() || !all[i + 1].startsWith(QStringLiteral("Alkusaldo | "))) {
            continue;
        }
        PrintedBalances b;
        b.opening = all[i + 1].mid(12);
        for (int j = i + 2; j < all.size(); ++j) {
            if (all[j].startsWith(QStringLiteral("Yhteensä | ")) && b.totals.isEmpty()) {
                b.totals = all[j].mid(11);
            }
            if (all[j].startsWith(QStringLiteral("Loppusaldo | "))) {
                b.closing = all[j].mid(13);
                break;
            }
        }
        result.insert(m.captured(1) + QLatin1Char(' ') + m.captured(2), b);
    }
    return result;
}

// Each row becomes its fields joined with ';', with null shown as <null>, and a newline ends the
// row. Ordering by ID makes two snapshots of unchanged books compare equal.
QString ReportBook::booksSnapshot() const {
    QString text;
    const auto dump = [&](const QString& sql) {
        db::Recordset rs = book.database().OpenRecordset(sql, db::RecordsetType::Snapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const db::Value value = rs.Field(i);
                text += (value.isNull() ? QStringLiteral("<null>") : value.toString()) + QLatin1Char(';');
            }
            text += QLatin1Char('\n');
        }
    };
    dump(QStringLiteral("SELECT * FROM to WHERE toNumero >= 0 ORDER BY toID"));
    // Vouchers with negative numbers and their entries are left out, so a print may add or delete
    // those vouchers without changing the snapshot.
    dump(QStringLiteral("SELECT * FROM vi WHERE vitoID NOT IN (SELECT toID FROM to WHERE toNumero < 0) "
                        "ORDER BY viID"));
    return text;
}

// This formats an amount the way the reports do, with two decimals and plain spaces, so "1175"
// becomes "1 175,00".
QString money(const char* invariant) {
    return db::Currency::fromInvariantText(QString::fromLatin1(invariant))
        ->toFinnish(2)
        .replace(QChar(0x00A0), QLatin1Char(' '));
}

} // namespace kontava::test
