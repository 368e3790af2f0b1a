/*
 * Maps an account onto table tl through a column spec whose order matches the class's Column enum,
 * and raises NameChanged when a stored account's number or name is set. The opening-entry sums
 * come from two SumEntries calls on the record's own database, one per period. Navigation runs a
 * key-only query on that database, then reads the found key into a new record that shares it; when
 * nothing is found it gives a placeholder marked empty.
 */
#include "accounts/cTili.h"

#include "db/database.h"
#include "entries/entry_sums.h"
#include "shell/field_values.h"

namespace kontava {

namespace {
// The entries must stay in the order of the Column enum, from Name at 0 (tlNimi) to Print at 5
// (tlPrint). The fourth field is set on just the two text columns that the header says are stored
// as one blank when empty.
constexpr ColumnSpec kColumns[] = {
    {"tlNimi", ColumnType::Text, 50, true}, {"tlKuvaus", ColumnType::Text, 255, true},
    {"tlNumero", ColumnType::Long},         {"tlAlkusaldo", ColumnType::Currency},
    {"tlLoppusaldo", ColumnType::Currency}, {"tlPrint", ColumnType::Boolean},
};
const TableSpec kSpec{"tl", "tlID", kColumns};

} // namespace

const TableSpec& cTili::Spec() {
    return kSpec;
}

cTili::cTili() : Record(kSpec) {}

cTili::~cTili() = default;

void cTili::raiseNameChanged() {
    // A record not yet stored, with key 0, sends nothing.
    if (id() != 0) {
        emit NameChanged(id(), Numero(), Nimi());
    }
}

void cTili::setNimi(const QString& value) {
    setText(Name, value);
    raiseNameChanged();
}

void cTili::setNumero(qint32 value) {
    setLong(Number, value);
    raiseNameChanged();
}

cAlkusaldot cTili::Alkusaldot() const {
    cAlkusaldot sums;
    if (IsEmpty() || id() == 0) {
        return sums;
    }
    db::Database db = database();
    // Sides other than exactly "D" and "K" count nowhere; the voucher takes no part.
    EntrySelection which;
    which.account = id();
    which.openingEntry = true;
    const SideSums current = SumEntries(db, which);
    // The second sum differs from the first only in its period, so both count opening entries of
    // the same account.
    which.period = BookPeriod::Previous;
    const SideSums previous = SumEntries(db, which);
    sums.m_debet = current.debit;
    sums.m_kredit = current.credit;
    sums.m_edDebet = previous.debit;
    sums.m_edKredit = previous.credit;
    return sums;
}

std::shared_ptr<cTili> cTili::firstFound(const QString& sql, const db::Params& params) const {
    db::Recordset rs = database().OpenRecordset(sql, db::RecordsetType::Snapshot, params);
    auto found = std::make_shared<cTili>();
    if (rs.Eof()) {
        found->setIsEmpty(true);
        return found;
    }
    const qint32 key = NzLong(rs.Field(QStringLiteral("tlID")), 0);
    // The key is kept and the recordset closed before the full read.
    rs.Close();
    ShareDatabase(*this, *found);
    found->Read(key);
    return found;
}

std::shared_ptr<cTili> cTili::GetFirst() const {
    return firstFound(QStringLiteral("SELECT tlID FROM tl WHERE tlNumero > 0 ORDER BY tlNumero ASC"));
}

std::shared_ptr<cTili> cTili::GetPrevious() const {
    if (IsEmpty()) {
        auto placeholder = std::make_shared<cTili>();
        placeholder->setIsEmpty(true);
        return placeholder;
    }
    // The bound is the current Numero, not StoredNumero, so a number changed but not yet saved
    // moves the starting point.
    return firstFound(QStringLiteral("SELECT tlID FROM tl WHERE tlNumero < ? ORDER BY tlNumero DESC"),
                      {Numero()});
}

std::shared_ptr<cTili> cTili::GetNext() const {
    if (IsEmpty()) {
        auto placeholder = std::make_shared<cTili>();
        placeholder->setIsEmpty(true);
        return placeholder;
    }
    return firstFound(QStringLiteral("SELECT tlID FROM tl WHERE tlNumero > ? ORDER BY tlNumero ASC"),
                      {Numero()});
}

std::shared_ptr<cTili> cTili::GetLast() const {
    return firstFound(QStringLiteral("SELECT tlID FROM tl WHERE tlNumero > 0 ORDER BY tlNumero DESC"));
}

} // namespace kontava
