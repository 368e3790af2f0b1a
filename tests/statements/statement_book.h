#pragma once
// The statement tests' small book, shared by the engine's tests and the two statement windows'
// run tests, so that every figure is worked out once. Period 2012, previous 2011.
//
// Income model: a group of sales and other income and costs (costs a group of its own), a
// formula row of the group's result and the profit row. Balance model (linked to the income
// model): assets, a liabilities group with equity and the period's profit, the income model's
// profit as a formula row, and a check row (assets minus liabilities).
//
// Entries (addEntries): opening cash 500 against equity; in 2012 sales 1000 and other income 50
// in cash, purchases 300 and rent 200 paid in cash (a surplus of 550). In 2011 an opening of cash
// 300 against equity, sales 800 and purchases 400.
#include "test_book.h"

namespace kontava::test {

struct StatementBook {
    Book book;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 saamiset = book.addAccount(1500, QStringLiteral("Saamiset"));
    qint32 paaoma = book.addAccount(2000, QStringLiteral("Oma pääoma"));
    qint32 voittoTase = book.addAccount(2100, QStringLiteral("Tilikauden voitto"));
    qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));
    qint32 muut = book.addAccount(3100, QStringLiteral("Muut tuotot"));
    qint32 ostot = book.addAccount(4000, QStringLiteral("Ostot"));
    qint32 vuokrat = book.addAccount(4100, QStringLiteral("Vuokrat"));
    qint32 ylijaama = book.addAccount(9000, QStringLiteral("Tilikauden ylijäämä"));

    qint32 tulos = book.addModel(QStringLiteral("Tuloslaskelma"), 1);
    qint32 toiminta = book.addRow(tulos, QStringLiteral("Varsinainen toiminta"), {.order = 1});
    qint32 rMyynti =
        book.addRow(tulos, QStringLiteral("Myynti"),
                    {.parent = toiminta, .order = 1, .accounts = Book::ids({myynti}), .turnover = true});
    qint32 rMuut = book.addRow(tulos, QStringLiteral("Muut tuotot"),
                               {.parent = toiminta, .order = 2, .accounts = Book::ids({muut})});
    qint32 kulut = book.addRow(tulos, QStringLiteral("Kulut"), {.parent = toiminta, .order = 3});
    qint32 rOstot = book.addRow(tulos, QStringLiteral("Ostot"),
                                {.parent = kulut, .order = 1, .accounts = Book::ids({ostot})});
    qint32 rVuokrat = book.addRow(tulos, QStringLiteral("Vuokrat"),
                                  {.parent = kulut, .order = 2, .accounts = Book::ids({vuokrat})});
    qint32 rTulos =
        book.addRow(tulos, QStringLiteral("Tilikauden tulos"),
                    {.order = 2, .formula = QStringLiteral("+%1,").arg(toiminta), .equation = true});
    qint32 rVoitto = book.addRow(tulos, QStringLiteral("Ylijäämä"),
                                 {.order = 3, .accounts = Book::ids({ylijaama}), .profit = true});

    qint32 tase = book.addModel(QStringLiteral("Tase"), 2, tulos);
    qint32 vastaavaa =
        book.addRow(tase, QStringLiteral("Vastaavaa"), {.order = 1, .side = QStringLiteral("D")});
    qint32 bKassa = book.addRow(
        tase, QStringLiteral("Kassa"),
        {.parent = vastaavaa, .order = 1, .side = QStringLiteral("D"), .accounts = Book::ids({kassa})});
    qint32 bSaamiset = book.addRow(
        tase, QStringLiteral("Saamiset"),
        {.parent = vastaavaa, .order = 2, .side = QStringLiteral("D"), .accounts = Book::ids({saamiset})});
    qint32 vastattavaa = book.addRow(tase, QStringLiteral("Vastattavaa"), {.order = 2});
    qint32 omaPaaoma = book.addRow(tase, QStringLiteral("Oma pääoma"), {.parent = vastattavaa, .order = 1});
    qint32 bPaaoma = book.addRow(tase, QStringLiteral("Pääoma"),
                                 {.parent = omaPaaoma, .order = 1, .accounts = Book::ids({paaoma})});
    qint32 bVoitto =
        book.addRow(tase, QStringLiteral("Tilikauden voitto"),
                    {.parent = omaPaaoma, .order = 2, .accounts = Book::ids({voittoTase}), .profit = true});
    qint32 bTulos =
        book.addRow(tase, QStringLiteral("Tuloslaskelman tulos"),
                    {.order = 3, .formula = QStringLiteral("+-%1,").arg(tulos), .equation = true});
    qint32 bErotus = book.addRow(tase, QStringLiteral("Tasetarkistus"),
                                 {.order = 4,
                                  .formula = QStringLiteral("+%1,-%2,").arg(vastaavaa).arg(vastattavaa),
                                  .equation = true});

    void addEntries() {
        const qint32 avaus = book.addOpeningVoucher(QDate(2012, 1, 1));
        book.addEntry(avaus, kassa, "D", "500");
        book.addEntry(avaus, paaoma, "K", "500");
        voucher(1, QDate(2012, 1, 10), kassa, myynti, "1000");
        voucher(2, QDate(2012, 3, 15), ostot, kassa, "300");
        voucher(3, QDate(2012, 7, 1), vuokrat, kassa, "200");
        voucher(4, QDate(2012, 12, 31), kassa, muut, "50");

        const qint32 edAvaus = book.addPreviousVoucher(0, QDate(2011, 1, 1), true);
        book.addPreviousEntryTo(edAvaus, kassa, "D", "300");
        book.addPreviousEntryTo(edAvaus, paaoma, "K", "300");
        const qint32 p1 = book.addPreviousVoucher(1, QDate(2011, 2, 5));
        book.addPreviousEntryTo(p1, kassa, "D", "800");
        book.addPreviousEntryTo(p1, myynti, "K", "800");
        const qint32 p2 = book.addPreviousVoucher(2, QDate(2011, 6, 1));
        book.addPreviousEntryTo(p2, ostot, "D", "400");
        book.addPreviousEntryTo(p2, kassa, "K", "400");
    }

    void voucher(qint32 number, const QDate& date, qint32 debit, qint32 credit, const char* amount) {
        const qint32 v = book.addVoucher(number, date);
        book.addEntry(v, debit, "D", amount);
        book.addEntry(v, credit, "K", amount);
    }
};

} // namespace kontava::test
