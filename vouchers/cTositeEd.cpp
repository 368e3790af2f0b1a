#include "vouchers/cTositeEd.h"

#include "db/database.h"
#include "shell/helpers.h"

namespace kontava {

namespace {
constexpr ColumnSpec kColumns[] = {
    {"toENumero", ColumnType::Long},          {"toEPvm", ColumnType::Date},
    {"toESelite", ColumnType::Text, 255},     {"toEAvaustosite", ColumnType::Boolean},
    {"toEPaatostosite", ColumnType::Boolean}, {"toEAutomaatti", ColumnType::Boolean},
};
constexpr DependantSpec kDependants[] = {{"viE", "viEtoID"}};
const TableSpec kSpec{"toE", "toEID", kColumns, KeyPolicy::MaxPlusOne, kDependants};
} // namespace

const TableSpec& cTositeEd::Spec() {
    return kSpec;
}

cTositeEd::cTositeEd() : Record(kSpec) {}

cTositeEd::~cTositeEd() = default;

qint32 cTositeEd::SetTositeNumeroJaPaiva(const QDate& dDefaultDate) {
    db::Database db = database();
    db::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT MAX(toENumero) FROM toE"), db::RecordsetType::Snapshot);
    qint64 number = 1;
    if (!rs.Eof() && !rs.Field(QStringLiteral("Expr1000")).isNull()) {
        number = qint64(NzLong(rs.Field(QStringLiteral("Expr1000")), 0)) + 1;
    }
    rs.Close();
    if (number > std::numeric_limits<qint32>::max()) {
        throw db::DbError(db::err::Overflow, QStringLiteral("Tositenumero ei mahdu lukualueelle."));
    }
    rs = db.OpenRecordset(QStringLiteral("SELECT MAX(toEPvm) FROM toE"), db::RecordsetType::Snapshot);
    QDate latest;
    if (!rs.Eof()) {
        latest = NzDate(rs.Field(QStringLiteral("Expr1000")), QDate());
    }
    rs.Close();
    setPaiva(latest.isValid() ? latest : dDefaultDate);
    setNumero(static_cast<qint32>(number));
    return static_cast<qint32>(number);
}

std::shared_ptr<cVientiEd> cTositeEd::AddNewVienti(const QString& sTyyppi) const {
    auto entry = std::make_shared<cVientiEd>();
    if (IsEmpty()) {
        entry->setIsEmpty(true);
        return entry;
    }
    ShareDatabase(*this, *entry);
    entry->settoEID(id());
    entry->setTyyppi(sTyyppi);
    entry->setAvausvienti(Avaustosite());
    entry->setPaatosvienti(Paatostosite());
    entry->setSelite(Selite());
    entry->setAutomaatti(Automaatti());
    TakeSnapshotOf(*entry);
    return entry;
}

RecordCollection<cVientiEd> cTositeEd::GetViennit(const QString& sTyyppi) const {
    RecordCollection<cVientiEd> entries;
    if (IsEmpty() || id() == 0) {
        return entries;
    }
    db::Database db = database();
    db::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT viEID FROM viE WHERE viEtoID = %1 AND viETyyppi = %2")
                             .arg(QString::number(id()), db::SqlLiteral(db::Value(sTyyppi))),
                         db::RecordsetType::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint32 key = NzLong(rs.Field(0), 0);
        auto entry = std::make_shared<cVientiEd>();
        ShareDatabase(*this, *entry);
        entry->Read(key);
        entries.Add(QStringLiteral("vi") + QString::number(key), std::move(entry));
    }
    rs.Close();
    return entries;
}

std::shared_ptr<cTositeEd> cTositeEd::firstFound(const QString& sql) const {
    auto found = std::make_shared<cTositeEd>();
    db::Database db = database();
    db::Recordset rs = db.OpenRecordset(sql, db::RecordsetType::ForwardOnly);
    if (rs.Eof()) {
        rs.Close();
        found->setIsEmpty(true);
        return found;
    }
    const qint32 key = NzLong(rs.Field(QStringLiteral("toEID")), 0);
    rs.Close();
    ShareDatabase(*this, *found);
    found->Read(key);
    return found;
}

std::shared_ptr<cTositeEd> cTositeEd::GetFirst() const {
    if (IsEmpty()) {
        auto placeholder = std::make_shared<cTositeEd>();
        placeholder->setIsEmpty(true);
        return placeholder;
    }
    return firstFound(QStringLiteral("SELECT toEID FROM toE WHERE toENumero > 0 ORDER BY toENumero ASC"));
}

std::shared_ptr<cTositeEd> cTositeEd::GetLast() const {
    if (IsEmpty()) {
        auto placeholder = std::make_shared<cTositeEd>();
        placeholder->setIsEmpty(true);
        return placeholder;
    }
    return firstFound(QStringLiteral("SELECT toEID FROM toE WHERE toENumero > 0 ORDER BY toENumero DESC"));
}

std::shared_ptr<cTositeEd> cTositeEd::GetPrevious() const {
    if (IsEmpty()) {
        auto placeholder = std::make_shared<cTositeEd>();
        placeholder->setIsEmpty(true);
        return placeholder;
    }
    // As for the current period: the automatic vouchers numbered below 0 are not stepped onto.
    return firstFound(
        QStringLiteral(
            "SELECT toEID FROM toE WHERE toENumero < %1 AND toENumero >= 0 ORDER BY toENumero DESC")
            .arg(QString::number(Numero())));
}

std::shared_ptr<cTositeEd> cTositeEd::GetNext() const {
    if (IsEmpty()) {
        auto placeholder = std::make_shared<cTositeEd>();
        placeholder->setIsEmpty(true);
        return placeholder;
    }
    return firstFound(QStringLiteral("SELECT toEID FROM toE WHERE toENumero > %1 ORDER BY toENumero ASC")
                          .arg(QString::number(Numero())));
}

} // namespace kontava
