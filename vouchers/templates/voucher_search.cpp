/*
 * Runs up to two forward-only queries on the shared book, one matching entries by exact amount and
 * one matching voucher descriptions by wildcard. Both feed collect with one shared seen-set, so
 * the results keep query order without repeats. The other two functions turn the results into list
 * lines and a count message.
 */
#include "vouchers/templates/voucher_search.h"

#include "db/database.h"
#include "db/finnish_date.h"
#include "shell/dbc.h"
#include "shell/field_values.h"

#include <unordered_set>

namespace kontava {

namespace {

void collect(db::Recordset& rs, std::unordered_set<qint32>& seen, std::vector<FoundVoucher>& found) {
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint32 key = NzLong(rs.Field(QStringLiteral("toID")), 0);
        // insert gives false for a toID already taken, so a voucher with two matching entries, or
        // found by both queries, is added once, at its first row.
        if (!seen.insert(key).second) {
            continue;
        }
        found.push_back({key, NzLong(rs.Field(QStringLiteral("toNumero")), 0),
                         NzDate(rs.Field(QStringLiteral("toPvm")), QDate()),
                         NzString(rs.Field(QStringLiteral("toSelite")), QString())});
    }
    rs.Close();
}

} // namespace

std::vector<FoundVoucher> FindVouchers(const std::optional<db::Currency>& amount,
                                       const std::optional<QString>& description) {
    std::vector<FoundVoucher> found;
    std::unordered_set<qint32> seen;
    db::Database db = SharedDBC().AvaaDB();
    // This runs first, so amount matches come before description matches in the result.
    if (amount) {
        db::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT t.toID, t.toNumero, t.toPvm, t.toSelite FROM vi INNER JOIN to AS t ON "
                           "vi.vitoID = t.toID WHERE vi.viArvo = ? AND t.toNumero >= 0 ORDER BY vi.viID"),
            db::RecordsetType::ForwardOnly, {*amount});
        collect(rs, seen, found);
    }
    // The text is bound with "*" on both sides, so "vuokra" matches any description containing it.
    if (description) {
        db::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT t.toID, t.toNumero, t.toPvm, t.toSelite FROM "
                           "to AS t WHERE t.toSelite LIKE ? AND t.toNumero >= 0 "
                           "ORDER BY t.toID"),
            db::RecordsetType::ForwardOnly, {QStringLiteral("*") + *description + QStringLiteral("*")});
        collect(rs, seen, found);
    }
    return found;
}

QString FoundVoucherLine(const FoundVoucher& voucher) {
    return QString::number(voucher.Numero) + QStringLiteral(" - ") + db::ShortDateText(voucher.Paiva) +
           QStringLiteral(" - ") + voucher.Selite;
}

QString SearchMessage(qsizetype count) {
    if (count == 0) {
        return QStringLiteral("Ei löytynyt.");
    }
    if (count == 1) {
        return QStringLiteral("Löytyi 1 tosite.");
    }
    return QStringLiteral("Löytyi ") + QString::number(count) + QStringLiteral(" tositetta.");
}

} // namespace kontava
