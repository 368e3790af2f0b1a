/*
 * Describes table tpPohjat to the generic Record base and adds what a template does itself. The
 * name setter announces the names of stored templates. The template's rows in vipPohjat, linked by
 * viptpID and split by side, are created unstored or loaded by key.
 */
#include "vouchers/templates/cTositePohja.h"

#include "db/database.h"
#include "shell/field_values.h"

namespace kontava {

namespace {
constexpr ColumnSpec kColumns[] = {
    {"Nimi", ColumnType::Text, 50, true},
    {"Selite", ColumnType::Text, 255, true},
    {"Pikavalinta", ColumnType::Long},
};
constexpr DependantSpec kDependants[] = {{"vipPohjat", "viptpID"}};
// The rows of vipPohjat are listed as the template's dependants through viptpID; every
// cTositePohja shares this one constant spec.
const TableSpec kSpec{"tpPohjat", "tpID", kColumns, KeyPolicy::Counter, kDependants};
} // namespace

const TableSpec& cTositePohja::Spec() {
    return kSpec;
}

cTositePohja::cTositePohja() : Record(kSpec) {}

cTositePohja::~cTositePohja() = default;

void cTositePohja::setNimi(const QString& value) {
    setText(Name, value);
    // Key 0 means the template is not stored yet, so no NameChanged is sent for it.
    if (id() != 0) {
        emit NameChanged(id(), Nimi());
    }
}

std::shared_ptr<cVientiPohja> cTositePohja::AddNewVientipohja(const QString& sTyyppi) const {
    auto row = std::make_shared<cVientiPohja>();
    if (IsEmpty()) {
        row->setIsEmpty(true);
        return row;
    }
    row->settpID(id());
    row->setTyyppi(sTyyppi);
    // The undo copy keeps the row bound to its template and side: undoing typed values must not
    // leave a row that is stored later without them.
    TakeSnapshotOf(*row);
    return row;
}

RecordCollection<cVientiPohja> cTositePohja::GetVientipohjat(const QString& sTyyppi) const {
    RecordCollection<cVientiPohja> rows;
    if (IsEmpty() || id() == 0) {
        return rows;
    }
    db::Database db = database();
    db::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT vipID FROM vipPohjat WHERE viptpID = ? AND vipTyyppi = ? ORDER BY vipID"),
        db::RecordsetType::Snapshot, {id(), sTyyppi});
    // ORDER BY vipID makes the order of the collection follow the row keys.
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint32 key = NzLong(rs.Field(0), 0);
        auto row = std::make_shared<cVientiPohja>();
        row->Read(key);
        rows.Add(QStringLiteral("vip") + QString::number(key), std::move(row));
    }
    rs.Close();
    return rows;
}

} // namespace kontava
