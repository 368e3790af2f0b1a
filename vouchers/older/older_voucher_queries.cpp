/*
 * Builds the older voucher window's SQL sources and runs its direct queries: the next voucher
 * number, a voucher's entry totals, an account's balance and the deletion of a voucher's entries.
 * Each query uses the connection passed in, except the balance, which opens and closes a
 * connection of its own.
 */
#include "vouchers/older/older_voucher_queries.h"

#include "db/database.h"
#include "db/value.h"
#include "entries/entry_sums.h"
#include "vouchers/period_records.h"
#include "vouchers/voucher_queries.h"

namespace kontava {

QString OlderVoucherSource(bool bAvaustosite, bool bPaatostosite) {
    return VoucherListSql(bAvaustosite, bPaatostosite);
}

QString EntrySource(qint32 voucherKey) {
    // QString::number writes only digits and a sign, so the appended key cannot change the SQL
    // text around it.
    return QStringLiteral("SELECT tlNumero AS Tilinumero, tlNimi AS Tilinimi, viTyyppi AS Tyyppi, viArvo AS "
                          "Summa, viID FROM vi LEFT JOIN tl ON vi.vitlID = tl.tlID WHERE vitoID = ") +
           QString::number(voucherKey);
}

qint32 NextVoucherNumber(db::Database& database, bool bAvaustosite) {
    db::Recordset rs = database.OpenRecordset(
        bAvaustosite
            ? QStringLiteral("SELECT MAX(toNumero) FROM to WHERE toNumero >= 0 AND toAvaustosite = True")
            : QStringLiteral("SELECT MAX(toNumero) FROM to WHERE toNumero >= 0 AND toAvaustosite = False"),
        db::RecordsetType::Snapshot);
    // The MAX column has no alias, so it is read by the engine's default name Expr1000; with no
    // row, an empty Value is passed on.
    return VoucherNumberAfter(rs.Eof() ? db::Value() : rs.Field(QStringLiteral("Expr1000")));
}

SideSums VoucherEntryTotals(db::Database& database, qint32 voucherKey) {
    EntrySelection which;
    which.voucher = voucherKey;
    which.rule = SideRule::DebitElseCredit;
    return SumEntries(database, which);
}

db::Currency CalcAccountBalance(const QString& databasePath, qint32 accountId) {
    // A quick connection of its own: no integrity check, as the window opens one for every entry
    // it shows.
    db::OpenOptions options;
    options.checkIntegrity = false;
    db::Database book = db::Engine::OpenDatabase(databasePath, options);
    try {
        const db::Currency balance = AccountTotalsExcept(book, accountId, 0).difference();
        book.Close();
        return balance;
    } catch (...) {
        book.Close();
        throw;
    }
}

void DeleteVoucherEntries(db::Database& database, qint32 voucherKey) {
    database.Execute(QStringLiteral("DELETE * FROM vi WHERE vitoID = ?"), {voucherKey});
}

} // namespace kontava
