/*
 * Answers questions over every voucher template through the connection from SharedDBC(). Each
 * question is one query on tpPohjat, and the keys it finds are read one record at a time.
 */
#include "vouchers/templates/cTositePohjat.h"

#include "db/database.h"
#include "shell/dbc.h"
#include "shell/field_values.h"

namespace kontava {

// Leaving out tpID lets a template keep its own quick-choice number when it is stored again.
bool cTositePohjat::PikavalintaKaytossa(qint32 lPikavalinta, qint32 tpID) const {
    db::Database db = SharedDBC().AvaaDB();
    db::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT tpID FROM tpPohjat WHERE tpID <> ? AND Pikavalinta = ?"),
                         db::RecordsetType::Snapshot, {tpID, lPikavalinta});
    const bool taken = !rs.Eof();
    rs.Close();
    return taken;
}

// ORDER BY tpID takes the lowest key when several templates share the number. Finding none gives
// an empty placeholder, not a null pointer.
std::shared_ptr<cTositePohja> cTositePohjat::PikavalintaPohja(qint32 lPikavalinta) const {
    auto found = std::make_shared<cTositePohja>();
    db::Database db = SharedDBC().AvaaDB();
    db::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT tpID FROM tpPohjat WHERE Pikavalinta = ? ORDER BY tpID"),
                         db::RecordsetType::Snapshot, {lPikavalinta});
    if (rs.Eof()) {
        rs.Close();
        found->setIsEmpty(true);
        return found;
    }
    const qint32 key = NzLong(rs.Field(0), 0);
    rs.Close();
    found->Read(key);
    return found;
}

RecordCollection<cTositePohja> cTositePohjat::All() const {
    RecordCollection<cTositePohja> all;
    db::Database db = SharedDBC().AvaaDB();
    // Templates with the same Nimi fall back to tpID, so the order is fixed.
    db::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT tpID FROM tpPohjat ORDER BY Nimi, tpID"),
                                        db::RecordsetType::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint32 key = NzLong(rs.Field(0), 0);
        auto pohja = std::make_shared<cTositePohja>();
        pohja->Read(key);
        all.Add(QStringLiteral("I") + QString::number(key), std::move(pohja));
    }
    rs.Close();
    return all;
}

} // namespace kontava
