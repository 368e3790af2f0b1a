#include "accounts/cTili.h"

#include "db/database.h"
#include "shell/helpers.h"

namespace kontava {

namespace {
constexpr ColumnSpec kColumns[] = {
    {"tlNimi", ColumnType::Text, 50, true}, {"tlKuvaus", ColumnType::Text, 255, true},
    {"tlNumero", ColumnType::Long},         {"tlAlkusaldo", ColumnType::Currency},
    {"tlLoppusaldo", ColumnType::Currency}, {"tlPrint", ColumnType::Boolean},
};
const TableSpec kSpec{"tl", "tlID", kColumns};

// Sums one account's opening entries of one period by side; sides other than exactly "D" and "K"
// count nowhere.
void sumOpeningEntries(db::Database& db, const QString& sql, qint32 account, db::Currency& debit,
                       db::Currency& credit) {
    db::Recordset rs = db.OpenRecordset(sql, db::RecordsetType::ForwardOnly, {account});
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString side = NzString(rs.Field(0), QString());
        const db::Currency amount = NzCurrency(rs.Field(1), db::Currency());
        if (side == QLatin1String("D")) {
            debit += amount;
        } else if (side == QLatin1String("K")) {
            credit += amount;
        }
    }
    rs.Close();
}
} // namespace

const TableSpec& cTili::Spec() {
    return kSpec;
}

cTili::cTili() : Record(kSpec) {}

cTili::~cTili() = default;

void cTili::raiseNameChanged() {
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
    sumOpeningEntries(
        db, QStringLiteral("SELECT viTyyppi, viArvo FROM vi WHERE vitlID = ? AND viAvausvienti = True"), id(),
        sums.m_debet, sums.m_kredit);
    sumOpeningEntries(
        db, QStringLiteral("SELECT viETyyppi, viEArvo FROM viE WHERE viEtlID = ? AND viEAvausvienti = True"),
        id(), sums.m_edDebet, sums.m_edKredit);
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
