/*
 * Builds the two period table descriptions once each and implements the voucher and entry records
 * over them. Each PeriodTables owns the column-name strings that its ColumnSpec and TableSpec
 * entries point into, so the names are reserved up front and never reallocated. PeriodVoucher runs
 * its own SQL against its period's tables: the next number and the default date by MAX queries,
 * navigation by an ordered query of which only the first row is read, and the entry keys of one
 * side. The templates in the header turn those keys into records that share the voucher's
 * database.
 */
#include "vouchers/period_records.h"

#include "db/database.h"
#include "shell/field_values.h"

#include <limits>

namespace kontava {

// The sum is taken in 64 bits, so one past the largest Long is caught instead of wrapping; a Null
// largest counts as 0 and gives 1. Example: 2147483647 gives 2147483648, which is refused.
qint32 VoucherNumberAfter(const db::Value& largest) {
    const qint64 next = qint64(NzLong(largest, 0)) + 1;
    if (next > std::numeric_limits<qint32>::max()) {
        throw db::DbError(db::err::Overflow, QStringLiteral("Tositenumero ei mahdu lukualueelle."));
    }
    return static_cast<qint32>(next);
}

// Built once on first use and never copied, so the references handed out stay valid for the
// program's life, as the pointers into m_names require.
const PeriodTables& PeriodTables::Current() {
    static const PeriodTables tables("to", "vi", KeyPolicy::Counter, false);
    return tables;
}

const PeriodTables& PeriodTables::Previous() {
    static const PeriodTables tables("toE", "viE", KeyPolicy::MaxPlusOne, true);
    return tables;
}

PeriodTables::PeriodTables(const char* voucherTable, const char* entryTable, KeyPolicy keys,
                           bool countsAllNumbers)
    : m_voucherTable(voucherTable), m_entryTable(entryTable), m_countsAllNumbers(countsAllNumbers) {
    // The specs point into m_names, which never grows past this.
    m_names.reserve(32);
    const QByteArray& to = m_voucherTable;
    const QByteArray& vi = m_entryTable;
    // Each name() call appends one string: six voucher columns, eight entry columns, then the
    // dependant link and the two key columns make seventeen, within the 32 reserved. More columns
    // than that would trip the assertion in name().
    m_voucherColumns = {
        {name(to, "Numero"), ColumnType::Long},          {name(to, "Pvm"), ColumnType::Date},
        {name(to, "Selite"), ColumnType::Text, 255},     {name(to, "Avaustosite"), ColumnType::Boolean},
        {name(to, "Paatostosite"), ColumnType::Boolean}, {name(to, "Automaatti"), ColumnType::Boolean},
    };
    m_entryColumns = {
        {name(vi, "tlID"), ColumnType::Long},
        {name(vi, "toID"), ColumnType::Long},
        {name(vi, "Tyyppi"), ColumnType::Text, 1},
        {name(vi, "Arvo"), ColumnType::Currency},
        {name(vi, "Selite"), ColumnType::Text, 255},
        {name(vi, "Avausvienti"), ColumnType::Boolean},
        {name(vi, "Paatosvienti"), ColumnType::Boolean},
        {name(vi, "Automaatti"), ColumnType::Boolean},
    };
    // The entry table is the voucher table's one dependant, linked through its voucher-key column
    // (vitoID or viEtoID).
    m_dependants = {{m_entryTable.constData(), name(vi, "toID")}};
    m_vouchers = TableSpec{m_voucherTable.constData(), name(to, "ID"), m_voucherColumns, keys, m_dependants};
    // An entry of amount 0 without an account is never stored.
    m_entries = TableSpec{m_entryTable.constData(), name(vi, "ID"), m_entryColumns, keys, {}, 3, 0};
}

// Appends the table name and the suffix, e.g. "vi" and "toID" give "vitoID", and returns a pointer
// into the stored copy. The assertion holds because a push_back that reallocated would move every
// name that earlier specs point into.
const char* PeriodTables::name(const QByteArray& table, const char* suffix) {
    Q_ASSERT(m_names.size() < m_names.capacity()); // the specs keep pointers into the names
    m_names.push_back(table + suffix);
    return m_names.back().constData();
}

// Builds the name afresh on each call and stores nothing, unlike name(), so it works on the shared
// const tables.
QString PeriodTables::voucherColumn(const char* suffix) const {
    return QString::fromLatin1(m_voucherTable + suffix);
}

QString PeriodTables::entryColumn(const char* suffix) const {
    return QString::fromLatin1(m_entryTable + suffix);
}

PeriodEntry::PeriodEntry(const PeriodTables& period) : Record(period.entries()) {}

PeriodEntry::~PeriodEntry() = default;

PeriodVoucher::PeriodVoucher(const PeriodTables& period) : Record(period.vouchers()), m_period(period) {}

PeriodVoucher::~PeriodVoucher() = default;

void PeriodVoucher::setNumero(qint32 value) {
    setLong(Number, value);
    nameSet();
}

void PeriodVoucher::setSelite(const QString& value) {
    setText(Description, value);
    nameSet();
}

// The largest number and the latest date are found by two separate queries, since they need not
// belong to one voucher. Current period: numbers 1 to 41 and -1 give 42. Previous period: every
// number counts. The number is checked before anything is set, so an overflow leaves the voucher's
// fields as they were.
qint32 PeriodVoucher::setNextNumberAndDate(const QDate& dDefaultDate) {
    const QString table = QString::fromUtf8(m_period.vouchers().table);
    const QString number = m_period.voucherColumn("Numero");
    const QString counted =
        m_period.countsAllNumbers() ? QString() : QStringLiteral(" WHERE %1 >= 0").arg(number);
    db::Database db = database();
    db::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT MAX(%1) FROM %2%3").arg(number, table, counted), db::RecordsetType::Snapshot);
    // No row and a Null maximum (no counted voucher) both give 1.
    const qint32 next = VoucherNumberAfter(rs.Eof() ? db::Value() : rs.Field(QStringLiteral("Expr1000")));
    rs.Close();
    rs = db.OpenRecordset(
        QStringLiteral("SELECT MAX(%1) FROM %2%3").arg(m_period.voucherColumn("Pvm"), table, counted),
        db::RecordsetType::Snapshot);
    QDate latest;
    if (!rs.Eof()) {
        latest = NzDate(rs.Field(QStringLiteral("Expr1000")), QDate());
    }
    rs.Close();
    // With no counted voucher dated, dDefaultDate is used.
    setPaiva(latest.isValid() ? latest : dDefaultDate);
    setNumero(next);
    return next;
}

// Only the first row of the ordered result is used. Example: Next from number 7 asks for numbers
// above 7 in ascending order, so the lowest such, say 9, is found. First and Last skip number 0,
// while Previous admits it.
std::optional<qint32> PeriodVoucher::stepKey(Step step, std::optional<Mode> mode) const {
    const QString key = QString::fromUtf8(m_period.vouchers().keyColumn);
    const QString number = m_period.voucherColumn("Numero");
    QString where;
    db::Params params;
    switch (step) {
    case Step::First:
    case Step::Last:
        where = number + QStringLiteral(" > 0");
        break;
    case Step::Previous:
        // The auxiliary vouchers of the ledger print and the profit booking (-1, -2) stay out of reach.
        where = QStringLiteral("%1 < ? AND %1 >= 0").arg(number);
        params << Numero();
        break;
    case Step::Next:
        where = number + QStringLiteral(" > ?");
        params << Numero();
        break;
    }
    // Both flags are compared, so an ordinary voucher (false, false) never steps onto an opening
    // or a closing one.
    if (mode) {
        where += QStringLiteral(" AND %1 = ? AND %2 = ?")
                     .arg(m_period.voucherColumn("Avaustosite"), m_period.voucherColumn("Paatostosite"));
        params << mode->opening << mode->closing;
    }
    const bool descending = step == Step::Last || step == Step::Previous;
    db::Database db = database();
    db::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 %5")
                             .arg(key, QString::fromUtf8(m_period.vouchers().table), where, number,
                                  descending ? QStringLiteral("DESC") : QStringLiteral("ASC")),
                         db::RecordsetType::ForwardOnly, params);
    // Nothing in that direction: step() turns this into a placeholder.
    if (rs.Eof()) {
        rs.Close();
        return std::nullopt;
    }
    const qint32 found = NzLong(rs.Field(key), 0);
    rs.Close();
    return found;
}

// The entry takes the voucher's key and description, and its opening and closing flags become the
// entry's Avausvienti and Paatosvienti.
void PeriodVoucher::bindEntry(PeriodEntry& entry, const QString& sTyyppi) const {
    entry.setVoucherKey(id());
    entry.setTyyppi(sTyyppi);
    entry.setAvausvienti(Avaustosite());
    entry.setPaatosvienti(Paatostosite());
    entry.setSelite(Selite());
    entry.setAutomaatti(Automaatti());
    // Undo keeps a new entry bound to its voucher and side.
    TakeSnapshotOf(entry);
}

std::vector<qint32> PeriodVoucher::entryKeys(const QString& sTyyppi) const {
    std::vector<qint32> keys;
    // A placeholder or an unstored voucher (key 0) has no stored entries, so no query is run.
    if (IsEmpty() || id() == 0) {
        return keys;
    }
    const TableSpec& entries = m_period.entries();
    db::Database db = database();
    db::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                             .arg(QString::fromUtf8(entries.keyColumn), QString::fromUtf8(entries.table),
                                  m_period.entryColumn("toID"), m_period.entryColumn("Tyyppi")),
                         db::RecordsetType::Snapshot, {id(), sTyyppi});
    // The query sets no order, so the keys come in whatever order the database returns them.
    for (; !rs.Eof(); rs.MoveNext()) {
        keys.push_back(NzLong(rs.Field(0), 0));
    }
    rs.Close();
    return keys;
}

} // namespace kontava
