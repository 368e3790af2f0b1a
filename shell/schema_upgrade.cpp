/*
 * Brings an accounting book up to the schema the program expects. It adds missing fields to base
 * tables, creates missing tables, rewrites three stored entry queries whose text differs and turns
 * "mk" into "€" in the Format of currency fields. steps() holds the whole sequence and runs
 * against an Upgrade whose apply flag decides whether it only records needs or makes changes.
 * UpgradeNeeded runs the looking pass alone; UpdateDatabase runs it and then, when something is
 * needed, the working pass inside a transaction. RepairSalvageOptions describes the same tables
 * for a repair.
 */
#include "shell/schema_upgrade.h"

#include "db/transaction.h"

#include <initializer_list>
#include <optional>

namespace kontava {

namespace {

using db::DataType;

// Names of tables, queries and fields match regardless of case, so "SETTINGS" finds "Settings".
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The upgrade runs twice: first only looking (apply false) to learn whether the book lacks
// anything, then, only when it does, doing the work inside one transaction. A book that is up to
// date is never written, and a failure half-way leaves it as it was.
struct Upgrade {
    db::Database& database;
    // False for the looking pass, in which steps only record what they would do.
    bool apply = false;
    // What the looking pass found: UpgradeNeeded returns it, and UpdateDatabase uses it to decide
    // whether to open a transaction.
    UpgradeNeeds needs;

    // True when the step must be done now; notes that something differs while looking.
    bool differs(bool fieldOrTable = false) {
        // Every call counts as a need. Only the field and table steps pass true, so a query
        // rewrite or a format change sets any alone. Returning apply makes the caller skip the
        // change while looking.
        needs.any = true;
        needs.fieldsOrTables = needs.fieldsOrTables || fieldOrTable;
        return apply;
    }
};

// A base table that a step looks up is missing: the upgrade stops there. Its own type, so that
// the steps before it can be kept while any other failure undoes them.
struct MissingBaseTable {
    // The engine's own error, thrown again unchanged once the upgrade has decided what to keep.
    db::DbError error;
};

// Looks up a table the upgrade expects. Only ItemNotFound becomes MissingBaseTable; any other
// engine error propagates as it was and so undoes the working pass.
db::TableDef baseTable(const Upgrade& u, const QString& name) {
    try {
        return u.database.TableDefNamed(name);
    } catch (const db::DbError& e) {
        if (e.number() == db::err::ItemNotFound) {
            throw MissingBaseTable{e};
        }
        throw;
    }
}

// Fields that earlier versions lacked. Booleans had their default set to an empty text, which
// left them without a default; the engine gives every Boolean False anyway.
void addField(Upgrade& u, const QString& table, const QString& field, DataType type,
              bool emptyDefault = false) {
    db::TableDef def = baseTable(u, table);
    // FieldExists is checked first, so differs, and with it a recorded need, is reached only when
    // the field is missing.
    if (FieldExists(def, field) || !u.differs(true)) {
        return;
    }
    db::FieldDef f = def.CreateField(field, type);
    // Only the Boolean fields of vi, viE, to and toE pass true; tlPrint and the Long fields get no
    // default set.
    if (emptyDefault) {
        f.SetDefaultValue(QString());
    }
    // The field goes onto the definition taken from the open book, so in the working pass it is
    // written there at once.
    def.AppendField(f);
}

struct FieldSpec {
    const char* name;
    DataType type;
    // The length for text fields, 0 for types that take none.
    int size = 0;
};

// A table with its key first and the primary-key index "PrimaryKey" over it, detached. The key is
// a counter unless the program assigns the keys itself.
db::TableDef tableDefinition(const QString& name, std::initializer_list<FieldSpec> fields,
                             bool counter = true) {
    // Built from a default-constructed Database, not the open book. createTable appends it;
    // RepairSalvageOptions only hands it over.
    db::TableDef table = db::Database().CreateTableDef(name);
    bool first = true;
    QString keyName;
    for (const FieldSpec& spec : fields) {
        db::FieldDef field = table.CreateField(QString::fromLatin1(spec.name), spec.type, spec.size);
        // Only the key field can become a counter, and only when counter is true.
        if (first && counter) {
            field.SetAttributes(field.Attributes() | db::AutoIncrField);
        }
        if (first) {
            keyName = field.Name();
            first = false;
        }
        table.AppendField(field);
    }
    db::IndexDef key = table.CreateIndex(QStringLiteral("PrimaryKey"));
    // The index covers the first field only, however many follow.
    key.AppendField(keyName);
    key.SetPrimary(true);
    table.AppendIndex(key);
    return table;
}

void createTable(Upgrade& u, const QString& name, std::initializer_list<FieldSpec> fields) {
    // createTable always uses the default counter key, so every table it makes numbers its first
    // field itself.
    if (TableExists(u.database, name) || !u.differs(true)) {
        return;
    }
    u.database.AppendTableDef(tableDefinition(name, fields));
}

// The select list shared by the three entry queries; they differ only in their WHERE text.
const QString kEntrySelect = QStringLiteral(
    "SELECT tl.tlNimi, tl.tlNumero, vi.vitoID, vi.viTyyppi, vi.viArvo, vi.vitlID, vi.viID, vi.viSelite, "
    "vi.viAvausvienti, vi.viPaatosvienti, vi.viAutomaatti");

// A stored query that already holds the text is left as it is.
void recreateQuery(Upgrade& u, const QString& name, const QString& where) {
    const QString sql =
        kEntrySelect + QStringLiteral(" FROM vi INNER JOIN tl ON vi.vitlID = tl.tlID WHERE ") + where;
    const bool exists = QueryExists(u.database, name);
    // The stored text must match exactly, case and spacing included; any difference rebuilds the
    // query.
    if (exists && u.database.QueryDefNamed(name).SQL() == sql) {
        return;
    }
    // Recorded as a need without fieldsOrTables.
    if (!u.differs()) {
        return;
    }
    // An existing query of that name is deleted, then created again with the new text.
    if (exists) {
        u.database.DeleteQueryDef(name);
    }
    u.database.CreateQueryDef(name, sql);
}

// The euro form of a field's Format, or nothing when there is none to change or it cannot be read.
std::optional<QString> euroFormat(const db::FieldDef& field) {
    // Any std::exception while reading counts as a format that cannot be read.
    try {
        if (!field.HasProperty(QStringLiteral("Format"))) {
            return std::nullopt;
        }
        const db::Value format = field.Property(QStringLiteral("Format"));
        if (format.isNull()) {
            return std::nullopt;
        }
        const QString text = format.toString();
        QString euro = text;
        // Every lowercase "mk" is replaced, so "#,##0.00 mk" becomes "#,##0.00 €"; "MK" stays.
        euro.replace(QLatin1String("mk"), QStringLiteral("€"), Qt::CaseSensitive);
        // Unchanged text means nothing to do, so a format already converted records no need.
        if (euro == text) {
            return std::nullopt;
        }
        return euro;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Runs every step in a fixed order. A MissingBaseTable from one step ends the pass there, so later
// steps are neither looked at nor applied. The fields the queries select, viPaatosvienti and
// viAutomaatti, are added before the queries are rewritten.
void steps(Upgrade& u) {
    db::Database& database = u.database;
    addField(u, QStringLiteral("vi"), QStringLiteral("viPaatosvienti"), DataType::Boolean, true);
    addField(u, QStringLiteral("viE"), QStringLiteral("viEPaatosvienti"), DataType::Boolean, true);
    addField(u, QStringLiteral("to"), QStringLiteral("toPaatostosite"), DataType::Boolean, true);
    addField(u, QStringLiteral("toE"), QStringLiteral("toEPaatostosite"), DataType::Boolean, true);
    createTable(u, QStringLiteral("tk"),
                {{"tkID", DataType::Long},
                 {"tkTeksti", DataType::Text, 255},
                 {"tkTyyppi", DataType::Integer},
                 {"tkParam", DataType::Integer}});
    addField(u, QStringLiteral("tula"), QStringLiteral("tulamrID"), DataType::Long);
    addField(u, QStringLiteral("tase"), QStringLiteral("tasemrID"), DataType::Long);
    // No empty default here, unlike the Boolean fields of the entry and voucher tables.
    addField(u, QStringLiteral("tl"), QStringLiteral("tlPrint"), DataType::Boolean);
    createTable(u, QStringLiteral("Settings"),
                {{"setID", DataType::Long},
                 {"setSection", DataType::Text, 255},
                 {"setKey", DataType::Text, 255},
                 {"setString", DataType::Text, 255}});
    addField(u, QStringLiteral("ma"), QStringLiteral("maTulosMaID"), DataType::Long);
    addField(u, QStringLiteral("vi"), QStringLiteral("viAutomaatti"), DataType::Boolean, true);
    // viennit selects rows where viAvausvienti is False, viennitA where it is True and viennitL
    // where viPaatosvienti is True.
    recreateQuery(u, QStringLiteral("viennit"), QStringLiteral("(((vi.viAvausvienti)=False));"));
    recreateQuery(u, QStringLiteral("viennitA"), QStringLiteral("(((vi.viAvausvienti)=True));"));
    recreateQuery(u, QStringLiteral("viennitL"), QStringLiteral("(((vi.viPaatosvienti)=True));"));
    addField(u, QStringLiteral("viE"), QStringLiteral("viEAutomaatti"), DataType::Boolean, true);
    addField(u, QStringLiteral("to"), QStringLiteral("toAutomaatti"), DataType::Boolean, true);
    addField(u, QStringLiteral("toE"), QStringLiteral("toEAutomaatti"), DataType::Boolean, true);
    createTable(u, QStringLiteral("tlSaldot"),
                {{"tlsID", DataType::Long},
                 {"Tili", DataType::Text, 255},
                 {"Debet", DataType::Currency},
                 {"Kredit", DataType::Currency},
                 {"Erotus", DataType::Currency}});
    createTable(u, QStringLiteral("tlTarkastelut"),
                {{"tltID", DataType::Long},
                 {"Numero", DataType::Long},
                 {"Paiva", DataType::Date},
                 {"Selite", DataType::Text, 255},
                 {"Debet", DataType::Currency},
                 {"Kredit", DataType::Currency},
                 {"Erotus", DataType::Currency}});
    createTable(u, QStringLiteral("tpPohjat"),
                {{"tpID", DataType::Long},
                 {"Nimi", DataType::Text, 50},
                 {"Selite", DataType::Text, 255},
                 {"Pikavalinta", DataType::Long}});
    createTable(u, QStringLiteral("vipPohjat"),
                {{"vipID", DataType::Long},
                 {"viptlID", DataType::Long},
                 {"viptpID", DataType::Long},
                 {"vipTyyppi", DataType::Text, 1},
                 {"vipArvo", DataType::Currency}});
    // While looking, tables that the steps above would create are not there yet; they have no
    // Format to change anyway.
    for (db::TableDef& table : database.TableDefs()) {
        for (db::FieldDef& field : table.Fields()) {
            if (field.Type() != DataType::Currency) {
                continue;
            }
            // A format that cannot be read stays as it is; one that must change and cannot be
            // written fails the upgrade, so that it is not left half done.
            if (const auto euro = euroFormat(field); euro && u.differs()) {
                // Reached only in the working pass; a write error propagates and so fails the
                // upgrade.
                field.SetProperty(QStringLiteral("Format"), *euro);
            }
        }
    }
}

} // namespace

// madeEmpty lists nine base tables. toE and viE pass counter false, so their keys are not
// counters, while the other seven get a counter key like the tables createTable makes.
db::SalvageOptions RepairSalvageOptions() {
    db::SalvageOptions options;
    // The tables this upgrade makes, which it makes again in the repaired book.
    options.leftOut = {QStringLiteral("tk"),       QStringLiteral("Settings"),
                       QStringLiteral("tlSaldot"), QStringLiteral("tlTarkastelut"),
                       QStringLiteral("tpPohjat"), QStringLiteral("vipPohjat")};
    // The base tables, which it expects, as the program has them: the fields of a new book and
    // those that the upgrade adds, in its order.
    options.madeEmpty = {
        tableDefinition(QStringLiteral("to"), {{"toID", DataType::Long},
                                               {"toNumero", DataType::Long},
                                               {"toPvm", DataType::Date},
                                               {"toSelite", DataType::Text, 255},
                                               {"toAvaustosite", DataType::Boolean},
                                               {"toPaatostosite", DataType::Boolean},
                                               {"toAutomaatti", DataType::Boolean}}),
        tableDefinition(QStringLiteral("vi"), {{"viID", DataType::Long},
                                               {"vitoID", DataType::Long},
                                               {"vitlID", DataType::Long},
                                               {"viTyyppi", DataType::Text, 1},
                                               {"viArvo", DataType::Currency},
                                               {"viSelite", DataType::Text, 255},
                                               {"viAvausvienti", DataType::Boolean},
                                               {"viPaatosvienti", DataType::Boolean},
                                               {"viAutomaatti", DataType::Boolean}}),
        tableDefinition(QStringLiteral("toE"),
                        {{"toEID", DataType::Long},
                         {"toENumero", DataType::Long},
                         {"toEPvm", DataType::Date},
                         {"toESelite", DataType::Text, 255},
                         {"toEAvaustosite", DataType::Boolean},
                         {"toEPaatostosite", DataType::Boolean},
                         {"toEAutomaatti", DataType::Boolean}},
                        false),
        tableDefinition(QStringLiteral("viE"),
                        {{"viEID", DataType::Long},
                         {"viEtoID", DataType::Long},
                         {"viEtlID", DataType::Long},
                         {"viETyyppi", DataType::Text, 1},
                         {"viEArvo", DataType::Currency},
                         {"viESelite", DataType::Text, 255},
                         {"viEAvausvienti", DataType::Boolean},
                         {"viEPaatosvienti", DataType::Boolean},
                         {"viEAutomaatti", DataType::Boolean}},
                        false),
        tableDefinition(QStringLiteral("tl"), {{"tlID", DataType::Long},
                                               {"tlNumero", DataType::Long},
                                               {"tlNimi", DataType::Text, 50},
                                               {"tlKuvaus", DataType::Text, 255},
                                               {"tlAlkusaldo", DataType::Currency},
                                               {"tlLoppusaldo", DataType::Currency},
                                               {"tlPrint", DataType::Boolean}}),
        tableDefinition(QStringLiteral("ma"), {{"maID", DataType::Long},
                                               {"maNimi", DataType::Text, 50},
                                               {"maTyyppi", DataType::Integer},
                                               {"maSuojattu", DataType::Boolean},
                                               {"maTulosMaID", DataType::Long}}),
        tableDefinition(QStringLiteral("mr"), {{"mrID", DataType::Long},
                                               {"mrmaID", DataType::Long},
                                               {"mrBelongsToGroup", DataType::Long},
                                               {"mrGroupOrder", DataType::Long},
                                               {"mrtlID", DataType::Long},
                                               {"mrTeksti", DataType::Text, 50},
                                               {"mrSaldoPuoli", DataType::Text, 1},
                                               {"mrviTyyppi", DataType::Text, 1},
                                               {"mrTilit", DataType::Text, 255},
                                               {"mrKaava", DataType::Text, 255},
                                               {"mrIsLiikevaihto", DataType::Boolean},
                                               {"mrIsEquation", DataType::Boolean},
                                               {"mrIsVoitto", DataType::Boolean}}),
        tableDefinition(QStringLiteral("tula"), {{"tulaID", DataType::Long},
                                                 {"tulaTyyppi", DataType::Integer},
                                                 {"tulaTeksti", DataType::Text, 50},
                                                 {"tulaMerkki", DataType::Text, 10},
                                                 {"tulaIsGroupRow", DataType::Boolean},
                                                 {"tulaToteutunutKuluva", DataType::Currency},
                                                 {"tulaToteutunutEdellinen", DataType::Currency},
                                                 {"tulaToteutunutKuluvaAlusta", DataType::Currency},
                                                 {"tulaToteutunutEdellinenAlusta", DataType::Currency},
                                                 {"tulaMuutosAlusta", DataType::Currency},
                                                 {"tulaProsLvastaKuluva", DataType::Double},
                                                 {"tulaProsLvastaKuluvaAlusta", DataType::Double},
                                                 {"tulaProsMuutos", DataType::Double},
                                                 {"tulaProsMuutosAlusta", DataType::Double},
                                                 {"tulamrID", DataType::Long}}),
        tableDefinition(QStringLiteral("tase"), {{"taseID", DataType::Long},
                                                 {"taseTyyppi", DataType::Integer},
                                                 {"taseteksti", DataType::Text, 50},
                                                 {"taseMerkki", DataType::Text, 10},
                                                 {"taseIsGroupRow", DataType::Boolean},
                                                 {"taseAlkusaldo", DataType::Currency},
                                                 {"taseMuutos", DataType::Currency},
                                                 {"taseLoppusaldo", DataType::Currency},
                                                 {"taseLoppusaldoEdellinen", DataType::Currency},
                                                 {"taseMuutosEdelliseen", DataType::Currency},
                                                 {"taseMuutosProsEdelliseen", DataType::Double},
                                                 {"tasetlID", DataType::Long},
                                                 {"taseviTyyppi", DataType::Text, 1},
                                                 {"tasePrintGroup", DataType::Integer},
                                                 {"tasemrID", DataType::Long}}),
    };
    return options;
}

// Scans every table definition and stops at the first case-insensitive match.
bool TableExists(const db::Database& database, const QString& name) {
    for (const db::TableDef& t : database.TableDefs()) {
        if (sameName(t.Name(), name)) {
            return true;
        }
    }
    return false;
}

// The same scan over the stored queries.
bool QueryExists(const db::Database& database, const QString& name) {
    for (const db::QueryDef& q : database.QueryDefs()) {
        if (sameName(q.Name(), name)) {
            return true;
        }
    }
    return false;
}

// The same scan over the fields of one table definition.
bool FieldExists(const db::TableDef& table, const QString& name) {
    for (const db::FieldDef& f : table.Fields()) {
        if (sameName(f.Name(), name)) {
            return true;
        }
    }
    return false;
}

// Runs the looking pass only, so nothing is written. A missing base table comes back as the
// engine's own error instead of a result.
UpgradeNeeds UpgradeNeeded(db::Database& database) {
    Upgrade look{database, false, {}};
    try {
        steps(look);
    } catch (const MissingBaseTable& missing) {
        throw missing.error;
    }
    return look.needs;
}

void UpdateDatabase(db::Database& database) {
    Upgrade look{database, false, {}};
    std::optional<db::DbError> stop;
    try {
        steps(look);
    } catch (const MissingBaseTable& missing) {
        // A missing base table is remembered rather than thrown, so the steps before it can still
        // be applied.
        stop = missing.error;
    }
    // When nothing is needed there is no transaction and no write, but a remembered stop is still
    // thrown below.
    if (look.needs.any) {
        db::Transaction transaction(database);
        // The working pass starts with empty needs; only its changes matter here.
        Upgrade work{database, true, {}};
        try {
            steps(work);
        } catch (const MissingBaseTable& missing) {
            // Only the stop foreseen keeps the steps before it.
            if (!stop) {
                // A missing table that the looking pass did not meet is thrown before commit, so
                // the working pass is not committed.
                throw missing.error;
            }
        }
        transaction.commit();
        // The table definitions are refreshed after commit, so later lookups see the fields and
        // tables just added.
        database.RefreshTableDefs();
    }
    // Suppose a book lacks the "tula" table and the four Boolean fields. The look records the need
    // and stops at tulamrID. The work then adds those fields and tk and commits, and only after
    // that is the ItemNotFound error thrown.
    if (stop) {
        throw *stop;
    }
}

} // namespace kontava
