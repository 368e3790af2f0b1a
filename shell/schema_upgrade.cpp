#include "shell/schema_upgrade.h"

#include <initializer_list>

namespace kontava {

namespace {

using db::DataType;

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Fields that earlier versions lacked. Booleans had their default set to an empty text, which
// left them without a default; the engine gives every Boolean False anyway.
void addField(db::Database& database, const QString& table, const QString& field, DataType type,
              bool emptyDefault = false) {
    db::TableDef def = database.TableDefNamed(table);
    if (FieldExists(def, field)) {
        return;
    }
    db::FieldDef f = def.CreateField(field, type);
    if (emptyDefault) {
        f.SetDefaultValue(QString());
    }
    def.AppendField(f);
}

struct FieldSpec {
    const char* name;
    DataType type;
    int size = 0;
};

// A table with a counter key first and the primary-key index "PrimaryKey" over it.
void createTable(db::Database& database, const QString& name, std::initializer_list<FieldSpec> fields) {
    if (TableExists(database, name)) {
        return;
    }
    db::TableDef table = database.CreateTableDef(name);
    bool first = true;
    QString keyName;
    for (const FieldSpec& spec : fields) {
        db::FieldDef field = table.CreateField(QString::fromLatin1(spec.name), spec.type, spec.size);
        if (first) {
            field.SetAttributes(field.Attributes() | db::AutoIncrField);
            keyName = field.Name();
            first = false;
        }
        table.AppendField(field);
    }
    db::IndexDef key = table.CreateIndex(QStringLiteral("PrimaryKey"));
    key.AppendField(keyName);
    key.SetPrimary(true);
    table.AppendIndex(key);
    database.AppendTableDef(table);
}

const QString kEntrySelect = QStringLiteral(
    "SELECT tl.tlNimi, tl.tlNumero, vi.vitoID, vi.viTyyppi, vi.viArvo, vi.vitlID, vi.viID, vi.viSelite, "
    "vi.viAvausvienti, vi.viPaatosvienti, vi.viAutomaatti");

void recreateQuery(db::Database& database, const QString& name, const QString& where) {
    if (QueryExists(database, name)) {
        database.DeleteQueryDef(name);
    }
    database.CreateQueryDef(
        name, kEntrySelect + QStringLiteral(" FROM vi INNER JOIN tl ON vi.vitlID = tl.tlID WHERE ") + where);
}

} // namespace

bool TableExists(const db::Database& database, const QString& name) {
    for (const db::TableDef& t : database.TableDefs()) {
        if (sameName(t.Name(), name)) {
            return true;
        }
    }
    return false;
}

bool QueryExists(const db::Database& database, const QString& name) {
    for (const db::QueryDef& q : database.QueryDefs()) {
        if (sameName(q.Name(), name)) {
            return true;
        }
    }
    return false;
}

bool FieldExists(const db::TableDef& table, const QString& name) {
    for (const db::FieldDef& f : table.Fields()) {
        if (sameName(f.Name(), name)) {
            return true;
        }
    }
    return false;
}

void ReplaceCurrencyFormat(db::FieldDef& field) {
    try {
        if (!field.HasProperty(QStringLiteral("Format"))) {
            return;
        }
        const db::Value format = field.Property(QStringLiteral("Format"));
        if (format.isNull()) {
            return;
        }
        const QString text = format.toString();
        QString euro = text;
        euro.replace(QLatin1String("mk"), QStringLiteral("€"), Qt::CaseSensitive);
        if (euro != text) {
            field.SetProperty(QStringLiteral("Format"), euro);
        }
    } catch (const std::exception&) {
        // A format that cannot be read or written stays as it is; the field still works.
    }
}

void UpdateDatabase(db::Database& database) {
    addField(database, QStringLiteral("vi"), QStringLiteral("viPaatosvienti"), DataType::Boolean, true);
    addField(database, QStringLiteral("viE"), QStringLiteral("viEPaatosvienti"), DataType::Boolean, true);
    addField(database, QStringLiteral("to"), QStringLiteral("toPaatostosite"), DataType::Boolean, true);
    addField(database, QStringLiteral("toE"), QStringLiteral("toEPaatostosite"), DataType::Boolean, true);
    createTable(database, QStringLiteral("tk"),
                {{"tkID", DataType::Long},
                 {"tkTeksti", DataType::Text, 255},
                 {"tkTyyppi", DataType::Integer},
                 {"tkParam", DataType::Integer}});
    addField(database, QStringLiteral("tula"), QStringLiteral("tulamrID"), DataType::Long);
    addField(database, QStringLiteral("tase"), QStringLiteral("tasemrID"), DataType::Long);
    addField(database, QStringLiteral("tl"), QStringLiteral("tlPrint"), DataType::Boolean);
    createTable(database, QStringLiteral("Settings"),
                {{"setID", DataType::Long},
                 {"setSection", DataType::Text, 255},
                 {"setKey", DataType::Text, 255},
                 {"setString", DataType::Text, 255}});
    addField(database, QStringLiteral("ma"), QStringLiteral("maTulosMaID"), DataType::Long);
    addField(database, QStringLiteral("vi"), QStringLiteral("viAutomaatti"), DataType::Boolean, true);
    recreateQuery(database, QStringLiteral("viennit"), QStringLiteral("(((vi.viAvausvienti)=False));"));
    recreateQuery(database, QStringLiteral("viennitA"), QStringLiteral("(((vi.viAvausvienti)=True));"));
    recreateQuery(database, QStringLiteral("viennitL"), QStringLiteral("(((vi.viPaatosvienti)=True));"));
    addField(database, QStringLiteral("viE"), QStringLiteral("viEAutomaatti"), DataType::Boolean, true);
    addField(database, QStringLiteral("to"), QStringLiteral("toAutomaatti"), DataType::Boolean, true);
    addField(database, QStringLiteral("toE"), QStringLiteral("toEAutomaatti"), DataType::Boolean, true);
    createTable(database, QStringLiteral("tlSaldot"),
                {{"tlsID", DataType::Long},
                 {"Tili", DataType::Text, 255},
                 {"Debet", DataType::Currency},
                 {"Kredit", DataType::Currency},
                 {"Erotus", DataType::Currency}});
    createTable(database, QStringLiteral("tlTarkastelut"),
                {{"tltID", DataType::Long},
                 {"Numero", DataType::Long},
                 {"Paiva", DataType::Date},
                 {"Selite", DataType::Text, 255},
                 {"Debet", DataType::Currency},
                 {"Kredit", DataType::Currency},
                 {"Erotus", DataType::Currency}});
    createTable(database, QStringLiteral("tpPohjat"),
                {{"tpID", DataType::Long},
                 {"Nimi", DataType::Text, 50},
                 {"Selite", DataType::Text, 255},
                 {"Pikavalinta", DataType::Long}});
    createTable(database, QStringLiteral("vipPohjat"),
                {{"vipID", DataType::Long},
                 {"viptlID", DataType::Long},
                 {"viptpID", DataType::Long},
                 {"vipTyyppi", DataType::Text, 1},
                 {"vipArvo", DataType::Currency}});
    for (db::TableDef& table : database.TableDefs()) {
        for (db::FieldDef& field : table.Fields()) {
            if (field.Type() == DataType::Currency) {
                ReplaceCurrencyFormat(field);
            }
        }
    }
    database.RefreshTableDefs();
}

} // namespace kontava
