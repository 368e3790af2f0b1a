#pragma once
// The book of the journal and ledger tests: the vouchers test book with a small chart of accounts
// and vouchers in all three modes, the templates in the program folder, and a report control
// that reads the book and keeps what it lays out. The journal and ledger roads run with the date
// and print dialogs answered from the test.

#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/report/report_control.h"
#include "test_book.h"
#include "vouchers/journal/report_road.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

namespace kontava::test {

// An account's balances as the ledger prints them.
struct PrintedBalances {
    QString opening;
    QString totals; // the account's debit and credit sums: "350,00 | 800,00"
    QString closing;
    friend bool operator==(const PrintedBalances&, const PrintedBalances&) = default;
};

class ReportBook {
public:
    ReportBook();

    Book book;
    ScriptedPrompts prompts;
    report::ReportControl control;
    std::shared_ptr<CapturedOutput> output = std::make_shared<CapturedOutput>();

    // Accounts of the chart.
    qint32 pankki = 0;      // 1910 Pankkitili
    qint32 paaoma = 0;      // 2000 Oma pääoma
    qint32 tuotot = 0;      // 3000 Jäsenmaksutuotot
    qint32 vuokrat = 0;     // 4000 Vuokrakulut
    qint32 kayttamaton = 0; // 9999 Käyttämätön tili, never used

    // Writes the vouchers of the fixture (see report_book.cpp): opening vouchers 0 and 5, ordinary
    // vouchers 1 to 4, closing voucher 6 and an automatic profit voucher -2.
    void addFixtureVouchers();

    // A voucher with its entries, which carry the voucher's flags; entries are (account, side,
    // amount).
    struct Entry {
        qint32 account;
        QString side;
        const char* amount;
    };
    qint32 addVoucher(qint32 number, const QDate& date, const QString& description, ReportMode mode,
                      const std::vector<Entry>& entries);

    // The dialogs of the roads: the range (and the ledger's "only accounts with entries") and the
    // preview window with one copy.
    ReportDialogs dialogs(const QDate& start, const QDate& end, bool usedAccountsOnly = false);

    ReportRoadEnd journal(ReportMode mode, const QDate& start, const QDate& end);
    ReportRoadEnd ledger(ReportMode mode, const QDate& start, const QDate& end,
                         bool usedAccountsOnly = false);

    // The text of the latest report, every page, no-break spaces as blanks; empty when none ran.
    QStringList lines() const;
    // The ledger's accounts as printed ("1910 Pankkitili") with their balances and sums.
    QMap<QString, PrintedBalances> printedBalances() const;
    // Rows of table vi and to, to see that a print changed no entry or voucher of the books.
    QString booksSnapshot() const;
};

// The program's amounts as the reports print them, for expectations: "1 050,00".
QString money(const char* invariant);

} // namespace kontava::test
