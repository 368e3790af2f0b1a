#include "vouchers/cTosite.h"

#include "db/database.h"
#include "shell/helpers.h"

namespace kontava {

namespace {
constexpr ColumnSpec kColumns[] = {
    {"toNumero", ColumnType::Long},          {"toPvm", ColumnType::Date},
    {"toSelite", ColumnType::Text, 255},     {"toAvaustosite", ColumnType::Boolean},
    {"toPaatostosite", ColumnType::Boolean}, {"toAutomaatti", ColumnType::Boolean},
};
constexpr DependantSpec kDependants[] = {{"vi", "vitoID"}};
const TableSpec kSpec{"to", "toID", kColumns, KeyPolicy::Counter, kDependants};

QString boolWord(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString modeCondition(bool bAvaus, bool bPaatos) {
    return QStringLiteral(" AND toAvaustosite = %1 AND toPaatostosite = %2")
        .arg(boolWord(bAvaus), boolWord(bPaatos));
}
} // namespace

const TableSpec& cTosite::Spec() {
    return kSpec;
}

cTosite::cTosite() : Record(kSpec) {}

cTosite::~cTosite() = default;

void cTosite::setNumero(qint32 value) {
    setLong(Number, value);
    if (id() != 0) {
        emit NameChanged(id(), Selite());
    }
}

void cTosite::setSelite(const QString& value) {
    setText(Description, value);
    if (id() != 0) {
        emit NameChanged(id(), Selite());
    }
}

qint32 cTosite::SetTositeNumeroJaPaiva(const QDate& dDefaultDate, bool /*bAvaustositeNumero*/) {
    db::Database db = database();
    db::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT MAX(toNumero) FROM to WHERE toNumero >= 0"),
                                        db::RecordsetType::Snapshot);
    qint64 number = 1;
    if (!rs.Eof() && !rs.Field(QStringLiteral("Expr1000")).isNull()) {
        number = qint64(NzLong(rs.Field(QStringLiteral("Expr1000")), 0)) + 1;
    }
    rs.Close();
    if (number > std::numeric_limits<qint32>::max()) {
        throw db::DbError(db::err::Overflow, QStringLiteral("Tositenumero ei mahdu lukualueelle."));
    }
    rs = db.OpenRecordset(QStringLiteral("SELECT MAX(toPvm) FROM to WHERE toNumero >= 0"),
                          db::RecordsetType::Snapshot);
    QDate latest;
    if (!rs.Eof()) {
        latest = NzDate(rs.Field(QStringLiteral("Expr1000")), QDate());
    }
    rs.Close();
    setPaiva(latest.isValid() ? latest : dDefaultDate);
    setNumero(static_cast<qint32>(number));
    return static_cast<qint32>(number);
}

std::shared_ptr<cVienti> cTosite::AddNewVienti(const QString& sTyyppi) const {
    auto entry = std::make_shared<cVienti>();
    if (IsEmpty()) {
        entry->setIsEmpty(true);
        return entry;
    }
    ShareDatabase(*this, *entry);
    entry->setToId(id());
    entry->setTyyppi(sTyyppi);
    entry->setAvausvienti(Avaustosite());
    entry->setPaatosvienti(Paatostosite());
    entry->setSelite(Selite());
    entry->setAutomaatti(Automaatti());
    // Undo keeps a new entry bound to its voucher and side.
    TakeSnapshotOf(*entry);
    return entry;
}

RecordCollection<cVienti> cTosite::GetViennit(const QString& sTyyppi) const {
    RecordCollection<cVienti> entries;
    if (IsEmpty() || id() == 0) {
        return entries;
    }
    db::Database db = database();
    db::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT viID FROM vi WHERE vitoID = %1 AND viTyyppi = %2")
                             .arg(QString::number(id()), db::SqlLiteral(db::Value(sTyyppi))),
                         db::RecordsetType::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint32 key = NzLong(rs.Field(0), 0);
        auto entry = std::make_shared<cVienti>();
        ShareDatabase(*this, *entry);
        entry->Read(key);
        entries.Add(QStringLiteral("vi") + QString::number(key), std::move(entry));
    }
    rs.Close();
    return entries;
}

std::shared_ptr<cTosite> cTosite::firstFound(const QString& sql) const {
    auto found = std::make_shared<cTosite>();
    db::Database db = database();
    db::Recordset rs = db.OpenRecordset(sql, db::RecordsetType::ForwardOnly);
    if (rs.Eof()) {
        rs.Close();
        found->setIsEmpty(true);
        return found;
    }
    const qint32 key = NzLong(rs.Field(QStringLiteral("toID")), 0);
    rs.Close();
    ShareDatabase(*this, *found);
    found->Read(key);
    return found;
}

std::shared_ptr<cTosite> cTosite::GetFirst(bool bAvaus, bool bPaatos) const {
    return firstFound(QStringLiteral("SELECT toID FROM to WHERE toNumero > 0%1 ORDER BY toNumero ASC")
                          .arg(modeCondition(bAvaus, bPaatos)));
}

std::shared_ptr<cTosite> cTosite::GetLast(bool bAvaus, bool bPaatos) const {
    return firstFound(QStringLiteral("SELECT toID FROM to WHERE toNumero > 0%1 ORDER BY toNumero DESC")
                          .arg(modeCondition(bAvaus, bPaatos)));
}

std::shared_ptr<cTosite> cTosite::GetPrevious(bool bAvaus, bool bPaatos) const {
    if (IsEmpty()) {
        auto placeholder = std::make_shared<cTosite>();
        placeholder->setIsEmpty(true);
        return placeholder;
    }
    // The auxiliary vouchers of the ledger print and the profit booking (-1, -2) stay out of reach.
    return firstFound(
        QStringLiteral("SELECT toID FROM to WHERE toNumero < %1 AND toNumero >= 0%2 ORDER BY toNumero DESC")
            .arg(QString::number(Numero()), modeCondition(bAvaus, bPaatos)));
}

std::shared_ptr<cTosite> cTosite::GetNext(bool bAvaus, bool bPaatos) const {
    if (IsEmpty()) {
        auto placeholder = std::make_shared<cTosite>();
        placeholder->setIsEmpty(true);
        return placeholder;
    }
    return firstFound(QStringLiteral("SELECT toID FROM to WHERE toNumero > %1%2 ORDER BY toNumero ASC")
                          .arg(QString::number(Numero()), modeCondition(bAvaus, bPaatos)));
}

} // namespace kontava
