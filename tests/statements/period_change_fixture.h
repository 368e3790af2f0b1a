#pragma once
// A book closing its period 2012 (previous 2011), for the period-change tests: a chart over the
// balance sheet and the income statement, the linked statutory-style models, the periods and the
// profit account in table Settings, an opening voucher, a year's vouchers, a previous period, and
// a stale automatic voucher of an earlier statement run.
//
// The balance model has a credit row under Vastaavaa ("Kertyneet poistot") and a debit row under
// Vastattavaa ("Ennakot"), whose closing balances' sides differ from their main group's. The
// profit of 2012 is 500 + 80 - 120 - 40 = 420, and the closing balances (debit minus credit) are:
// Kassa 1360, Pankki -40, Saamiset 380, Siirtosaamiset 0, Kertyneet poistot -200, Pääoma -1100,
// Tilikauden voitto -420 (after the booking), Ennakot 50, Velat -30.

#include "db/database.h"
#include "test_book.h"

#include <QStringList>
#include <map>
#include <vector>

namespace kontava::test {

class PeriodChangeBook {
public:
    PeriodChangeBook();

    Book book;
    qint32 kassa = 0, pankki = 0, saamiset = 0, siirto = 0, poistot = 0;
    qint32 paaoma = 0, voittoTase = 0, ennakot = 0, velat = 0;
    qint32 myynti = 0, ostot = 0, ylijaama = 0;
    qint32 tulos = 0, tase = 0;
    // Balance-model rows that tests change.
    qint32 rKassa = 0, rVelat = 0, rVoitto = 0, vastattavaa = 0, omaPaaoma = 0;

    // Every row of the tables the change may touch, by table, in key order.
    std::map<QString, std::vector<QStringList>> contents() const;
    // A table's rows of vouchers (to or toE) or entries (vi or viE) in a form common to both
    // periods: keys, numbers, dates, texts and flags, in key order.
    std::vector<QStringList> vouchers(bool current, const QString& where = {}) const;
    std::vector<QStringList> entries(bool current, const QString& where = {}) const;
    QString setting(const QString& key) const;
};

} // namespace kontava::test
