/*
 * Defines the layouts of tables ma and mr and the methods of cMalli and cMalliRivi that add,
 * order, probe and delete model rows. Both AddModelRow methods make a row on the caller's
 * database, link it to the model (a child also to this row as parent), give it one blank as
 * accounts and store it at once. On a placeholder they return a new placeholder row and store
 * nothing. HasSubGroups and SetDefaultGroupOrder query mr for rows with the same model and parent.
 */
#include "statements/model_records.h"

#include "db/database.h"
#include "shell/field_values.h"

namespace kontava {

namespace {
constexpr ColumnSpec kModelColumns[] = {
    {"maNimi", ColumnType::Text, 50, false, 0, " "},
    {"maTyyppi", ColumnType::Long, 0, false, cMalli::IncomeStatement},
    {"maSuojattu", ColumnType::Boolean},
    {"maTulosMaID", ColumnType::Long},
};
// Rows whose mrmaID names a model depend on it, so deleting the model takes its rows.
constexpr DependantSpec kModelDependants[] = {{"mr", "mrmaID"}};
const TableSpec kModelSpec{"ma", "maID", kModelColumns, KeyPolicy::Counter, kModelDependants};

constexpr ColumnSpec kRowColumns[] = {
    {"mrmaID", ColumnType::Long},          {"mrSaldoPuoli", ColumnType::Text, 1},
    {"mrTilit", ColumnType::Text, 255},    {"mrBelongsToGroup", ColumnType::Long},
    {"mrGroupOrder", ColumnType::Long},    {"mrTeksti", ColumnType::Text, 50},
    {"mrKaava", ColumnType::Text, 255},    {"mrIsLiikevaihto", ColumnType::Boolean},
    {"mrIsEquation", ColumnType::Boolean}, {"mrIsVoitto", ColumnType::Boolean},
    {"mrtlID", ColumnType::Long},          {"mrviTyyppi", ColumnType::Text, 1},
};
// Rows whose mrBelongsToGroup names a row depend on it; Delete removes them with it, at any depth.
constexpr DependantSpec kRowDependants[] = {{"mr", "mrBelongsToGroup", true}};
const TableSpec kRowSpec{"mr", "mrID", kRowColumns, KeyPolicy::Counter, kRowDependants};

std::shared_ptr<cMalliRivi> placeholderRow() {
    auto row = std::make_shared<cMalliRivi>();
    row->setIsEmpty(true);
    return row;
}
} // namespace

const TableSpec& cMalli::Spec() {
    return kModelSpec;
}

cMalli::cMalli() : Record(kModelSpec) {}

cMalli::~cMalli() = default;

void cMalli::setNimi(const QString& value) {
    // An empty name is stored as one blank, and the signal sends the stored text, not the
    // argument.
    setText(Name, value.isEmpty() ? QStringLiteral(" ") : value);
    emit NameChanged(id(), textValue(Name), Tyyppi());
}

std::shared_ptr<cMalliRivi> cMalli::AddModelRow(const QString& sTeksti, qint32 lGroupOrder,
                                                const QString& sSaldoPuoli) {
    if (IsEmpty()) {
        return placeholderRow();
    }
    auto row = std::make_shared<cMalliRivi>();
    ShareDatabase(*this, *row);
    // The model must already be stored: a new, unsaved model has id 0, and the row would get model
    // 0.
    row->setMalliId(id());
    row->setTeksti(sTeksti);
    row->setGroupOrder(lGroupOrder);
    row->setTilit(QStringLiteral(" "));
    row->setSaldoPuoli(sSaldoPuoli);
    row->setBelongsToGroup(0);
    // Saving here gives the row its key, which callers use at once for the tree node.
    row->Save(false);
    return row;
}

const TableSpec& cMalliRivi::Spec() {
    return kRowSpec;
}

cMalliRivi::cMalliRivi() : Record(kRowSpec) {}

cMalliRivi::~cMalliRivi() = default;

void cMalliRivi::setTeksti(const QString& value) {
    setText(Text, value);
    emit NameChanged(id(), textValue(Text));
}

bool cMalliRivi::HasSubGroups() const {
    if (IsEmpty()) {
        return false;
    }
    // For a row not yet stored, id() is 0, so this finds the model's top-level rows.
    db::Recordset rs = database().OpenRecordset(
        QStringLiteral("SELECT mrID FROM mr WHERE mrmaID = ? AND mrBelongsToGroup = ?"),
        db::RecordsetType::ForwardOnly, {MalliId(), id()});
    const bool found = !rs.Eof();
    rs.Close();
    return found;
}

void cMalliRivi::SetDefaultGroupOrder() {
    if (IsEmpty()) {
        return;
    }
    db::Recordset rs = database().OpenRecordset(
        QStringLiteral("SELECT MAX(mrGroupOrder) FROM mr WHERE mrmaID = ? AND mrBelongsToGroup = ?"),
        db::RecordsetType::Snapshot, {MalliId(), BelongsToGroup()});
    // MAX over no rows gives Null, which NzLong turns into 0, so the first sibling gets order 1;
    // with siblings at 3 and 5 the row gets 6.
    const qint32 largest = rs.Eof() ? 0 : NzLong(rs.Field(QStringLiteral("Expr1000")), 0);
    rs.Close();
    setGroupOrder(largest + 1);
}

bool cMalliRivi::Delete() {
    if (IsEmpty()) {
        return false;
    }
    // A placeholder returns false and touches nothing in the book.
    Record::Delete();
    return true;
}

std::shared_ptr<cMalliRivi> cMalliRivi::AddModelRow(const QString& sTeksti, qint32 lGroupOrder,
                                                    const QString& sNewSaldoPuoli) {
    if (IsEmpty()) {
        return placeholderRow();
    }
    auto row = std::make_shared<cMalliRivi>();
    ShareDatabase(*this, *row);
    row->setMalliId(MalliId());
    row->setBelongsToGroup(id());
    row->setTeksti(sTeksti);
    row->setGroupOrder(lGroupOrder);
    row->setTilit(QStringLiteral(" "));
    // An empty side takes the parent's: a child added with "" under a "K" row gets "K".
    row->setSaldoPuoli(sNewSaldoPuoli.isEmpty() ? SaldoPuoli() : sNewSaldoPuoli);
    row->Save(false);
    return row;
}

} // namespace kontava
