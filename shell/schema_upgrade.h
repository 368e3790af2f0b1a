#pragma once
// The schema upgrade: brings an open book made by an earlier version up to the schema the
// program needs, in place. Every step is guarded by an existence test, so it runs at every start.
// A book that already has everything is only read: nothing of it is written.

#include "db/database.h"

#include <QString>

namespace kontava {

// Adds the missing fields and tables, writes the stored queries viennit, viennitA and viennitL
// where they are missing or hold another text, and turns "mk" into "€" in the Format of every
// Currency field. All of it runs in one transaction, and only when something differs. A step that
// looks up a base table the book lacks ends the upgrade: the steps before it are committed and
// its db::DbError (err::ItemNotFound) goes to the caller. Any other failure leaves the book exactly
// as it was and goes to the caller.
void UpdateDatabase(db::Database& database);

// What UpdateDatabase would change in the book; only reads it. A missing base table throws as
// the upgrade's step does.
struct UpgradeNeeds {
    bool any = false;
    // Fields or tables are missing, which the windows read (the stored queries and the currency
    // formats are read by none).
    bool fieldsOrTables = false;
};
UpgradeNeeds UpgradeNeeded(db::Database& database);

// What the repair of a damaged book makes of a table of the program that it cannot bring over,
// because its stored definition or, in a schema that did not read in full, its entry no longer
// reads: the tables this upgrade makes (tk, Settings, tlSaldot, tlTarkastelut, tpPohjat,
// vipPohjat) are left out for it to make again, and the base tables that it expects are made
// empty as the program has them after it. Any other such table fails the repair.
db::SalvageOptions RepairSalvageOptions();

// Existence tests. Names compare without regard to letter case, as the engine looks them up: a
// table stored as "TK" is the table tk, and creating it again would fail.
bool TableExists(const db::Database& database, const QString& name);
bool QueryExists(const db::Database& database, const QString& name);
bool FieldExists(const db::TableDef& table, const QString& name);

} // namespace kontava
