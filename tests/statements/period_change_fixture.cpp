/*
 * Builds a small book closing period 2012, and reads its tables back as rows of strings so tests
 * can compare the book before and after a change. The constructor creates the accounts first,
 * because model rows list account ids. It builds the income model before the balance model, which
 * links to it. It then writes the period settings, the opening voucher, the year's vouchers, a
 * stale automatic voucher and the 2011 vouchers. The readers query the same tables in key order,
 * so equal books give equal results.
 */
#include "period_change_fixture.h"

#include "shell/settings.h"

namespace kontava::test {

namespace {

using Row = Book::Row;

// Debit side marker used by rows and entries; the credit side is written inline as "K".
QString D() {
    return QStringLiteral("D");
}

} // namespace

PeriodChangeBook::PeriodChangeBook() {
    // Each call returns the new account's id, kept in a member so tests can name the account in
    // queries and expected rows.
    kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    pankki = book.addAccount(1100, QStringLiteral("Pankki"));
    saamiset = book.addAccount(1500, QStringLiteral("Saamiset"));
    siirto = book.addAccount(1600, QStringLiteral("Siirtosaamiset"));
    poistot = book.addAccount(1190, QStringLiteral("Kertyneet poistot"));
    paaoma = book.addAccount(2000, QStringLiteral("Oma pääoma"));
    voittoTase = book.addAccount(2100, QStringLiteral("Tilikauden voitto"));
    ennakot = book.addAccount(2400, QStringLiteral("Ennakkomaksut"));
    velat = book.addAccount(2500, QStringLiteral("Velat"));
    myynti = book.addAccount(3000, QStringLiteral("Myynti"));
    ostot = book.addAccount(4000, QStringLiteral("Ostot"));
    ylijaama = book.addAccount(9000, QStringLiteral("Tilikauden ylijäämä"));

    // Type 1 is the income model; its Ylijäämä row is flagged profit and holds the account the
    // profit booking credits.
    tulos = book.addModel(QStringLiteral("Tuloslaskelma"), 1);
    book.addRow(tulos, QStringLiteral("Tuotot"), {.order = 1, .accounts = Book::ids({myynti})});
    book.addRow(tulos, QStringLiteral("Kulut"), {.order = 2, .accounts = Book::ids({ostot})});
    book.addRow(tulos, QStringLiteral("Ylijäämä"),
                {.order = 3, .accounts = Book::ids({ylijaama}), .profit = true});

    // Type 2 is the balance model, linked to tulos; a test clears this link to check that the
    // change refuses.
    tase = book.addModel(QStringLiteral("Tase"), 2, tulos);
    const qint32 vastaavaa = book.addRow(tase, QStringLiteral("Vastaavaa"), {.order = 1, .side = D()});
    rKassa =
        book.addRow(tase, QStringLiteral("Kassa ja pankki"),
                    {.parent = vastaavaa, .order = 1, .side = D(), .accounts = Book::ids({kassa, pankki})});
    book.addRow(tase, QStringLiteral("Saamiset"),
                {.parent = vastaavaa, .order = 2, .side = D(), .accounts = Book::ids({saamiset, siirto})});
    // Unlike its siblings this row gets no debit side, and Ennakot under Vastattavaa does get one,
    // so each main group holds one row whose side differs.
    book.addRow(tase, QStringLiteral("Kertyneet poistot"),
                {.parent = vastaavaa, .order = 3, .accounts = Book::ids({poistot})});
    vastattavaa = book.addRow(tase, QStringLiteral("Vastattavaa"), {.order = 2});
    omaPaaoma = book.addRow(tase, QStringLiteral("Oma pääoma"), {.parent = vastattavaa, .order = 1});
    book.addRow(tase, QStringLiteral("Pääoma"),
                {.parent = omaPaaoma, .order = 1, .accounts = Book::ids({paaoma})});
    rVoitto =
        book.addRow(tase, QStringLiteral("Tilikauden voitto"),
                    {.parent = omaPaaoma, .order = 2, .accounts = Book::ids({voittoTase}), .profit = true});
    book.addRow(tase, QStringLiteral("Ennakot"),
                {.parent = vastattavaa, .order = 2, .side = D(), .accounts = Book::ids({ennakot})});
    rVelat = book.addRow(tase, QStringLiteral("Velat"),
                         {.parent = vastattavaa, .order = 3, .accounts = Book::ids({velat})});

    // Dates are stored as d.M.yyyy text; the tests expect the change to rewrite all four.
    book.setSetting(QStringLiteral("TilikausiAlku"), QStringLiteral("1.1.2012"));
    book.setSetting(QStringLiteral("TilikausiLoppu"), QStringLiteral("31.12.2012"));
    book.setSetting(QStringLiteral("EdTilikausiAlku"), QStringLiteral("1.1.2011"));
    book.setSetting(QStringLiteral("EdTilikausiLoppu"), QStringLiteral("31.12.2011"));
    book.setSetting(QStringLiteral("VoittoTaseella"), QString::number(voittoTase));
    // The in-memory settings get the same profit account as table Settings, so code reading either
    // sees one value.
    Settings().ProfitAccountID = voittoTase;

    // Writes one debit and one credit entry of the same amount, so every voucher built here
    // balances.
    const auto voucher = [this](qint32 number, const QDate& date, qint32 debit, qint32 credit,
                                const char* amount) {
        const qint32 v = book.addVoucher(number, date, QStringLiteral("Tosite %1").arg(number));
        book.addEntry(v, debit, D(), QString::fromLatin1(amount));
        book.addEntry(v, credit, QStringLiteral("K"), QString::fromLatin1(amount));
        return v;
    };
    // Debits 1000 + 300 equal credits 200 + 1100, so the opening voucher balances at 1300.
    const qint32 avaus = book.addOpeningVoucher(QDate(2012, 1, 1));
    book.addEntry(avaus, kassa, D(), QStringLiteral("1000"), {.opening = true});
    book.addEntry(avaus, saamiset, D(), QStringLiteral("300"), {.opening = true});
    book.addEntry(avaus, poistot, QStringLiteral("K"), QStringLiteral("200"), {.opening = true});
    book.addEntry(avaus, paaoma, QStringLiteral("K"), QStringLiteral("1100"), {.opening = true});
    // Kassa ends at 1000 + 500 - 120 - 50 + 30 - 25 + 25 = 1360.
    voucher(1, QDate(2012, 1, 10), kassa, myynti, "500");
    voucher(2, QDate(2012, 3, 15), ostot, kassa, "120");
    voucher(3, QDate(2012, 6, 1), saamiset, myynti, "80");
    voucher(4, QDate(2012, 7, 1), ennakot, kassa, "50");
    // Voucher 5 is then flagged as a closing voucher in both tables by raw SQL, because the helper
    // has no flag option.
    const qint32 closing = voucher(5, QDate(2012, 8, 1), kassa, velat, "30");
    book.database().Execute(QStringLiteral("UPDATE to SET toPaatostosite = True WHERE toID = ?"),
                            db::Params{closing});
    book.database().Execute(QStringLiteral("UPDATE vi SET viPaatosvienti = True WHERE vitoID = ?"),
                            db::Params{closing});
    voucher(6, QDate(2012, 9, 15), ostot, pankki, "40");
    // Vouchers 7 and 8 cancel out, so Siirtosaamiset closes at 0 and gets no opening entry.
    voucher(7, QDate(2012, 10, 1), siirto, kassa, "25");
    voucher(8, QDate(2012, 11, 1), kassa, siirto, "25");
    // An earlier statement run's automatic voucher, now stale.
    book.database().Execute(
        QStringLiteral("INSERT INTO to (toNumero, toPvm, toSelite, toAutomaatti) VALUES (-2, #6/30/2012#, "
                       "'Automaattikirjaukset', True)"));
    // The key of the row just inserted, taken as the largest toID.
    const qint32 stale = book.scalar(QStringLiteral("SELECT MAX(toID) FROM to")).toLong();
    // Both entries credit 999, so a change that kept this booking would open with 999 instead of
    // the profit 420.
    book.addEntry(stale, ylijaama, QStringLiteral("K"), QStringLiteral("999"), {.automatic = true});
    book.addEntry(stale, voittoTase, QStringLiteral("K"), QStringLiteral("999"), {.automatic = true});

    // Previous period 2011: an opening voucher of 700 and one sale of 400, all on cash.
    const qint32 edAvaus = book.addPreviousVoucher(0, QDate(2011, 1, 1), true);
    book.addPreviousEntryTo(edAvaus, kassa, D(), QStringLiteral("700"));
    book.addPreviousEntryTo(edAvaus, paaoma, QStringLiteral("K"), QStringLiteral("700"));
    const qint32 p1 = book.addPreviousVoucher(1, QDate(2011, 5, 5));
    book.addPreviousEntryTo(p1, kassa, D(), QStringLiteral("400"));
    book.addPreviousEntryTo(p1, myynti, QStringLiteral("K"), QStringLiteral("400"));
}

// Sorting by the first column, the key, keeps the row order stable between two reads.
std::map<QString, std::vector<QStringList>> PeriodChangeBook::contents() const {
    std::map<QString, std::vector<QStringList>> all;
    for (const char* table : {"to", "vi", "toE", "viE", "tula", "tase", "Settings", "ma", "mr", "tl"}) {
        all[QString::fromLatin1(table)] =
            book.rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
    }
    return all;
}

// Both periods' tables give the same seven columns in the same order, so a current row equals its
// copy in toE.
std::vector<QStringList> PeriodChangeBook::vouchers(bool current, const QString& where) const {
    const QString sql =
        current
            ? QStringLiteral(
                  "SELECT toID, toNumero, toPvm, toSelite, toAvaustosite, toPaatostosite, toAutomaatti "
                  "FROM to %1 ORDER BY toID")
            : QStringLiteral("SELECT toEID, toENumero, toEPvm, toESelite, toEAvaustosite, toEPaatostosite, "
                             "toEAutomaatti FROM toE %1 ORDER BY toEID");
    // An empty filter fills the placeholder with nothing, leaving no WHERE clause.
    return book.rows(sql.arg(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
}

std::vector<QStringList> PeriodChangeBook::entries(bool current, const QString& where) const {
    const QString sql =
        current
            ? QStringLiteral("SELECT viID, vitlID, vitoID, viTyyppi, viArvo, viSelite, viAvausvienti, "
                             "viPaatosvienti, viAutomaatti FROM vi %1 ORDER BY viID")
            : QStringLiteral("SELECT viEID, viEtlID, viEtoID, viETyyppi, viEArvo, viESelite, viEAvausvienti, "
                             "viEPaatosvienti, viEAutomaatti FROM viE %1 ORDER BY viEID");
    return book.rows(sql.arg(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
}

// Only rows of section KONTAVA are read; the key is bound as a parameter.
QString PeriodChangeBook::setting(const QString& key) const {
    return book
        .scalar(QStringLiteral("SELECT setString FROM Settings WHERE setSection = 'KONTAVA' AND setKey = ?"),
                {key})
        .toString();
}

} // namespace kontava::test
