/*
 * Gives the two work tables their column specs and empties each one with a plain DELETE. Both row
 * classes pass the index of their Debet column, so that cSaldoRivi finds Kredit and Erotus at the
 * next two indices.
 */
#include "accounts/cTilienSaldo.h"

#include "db/database.h"
#include "shell/dbc.h"

namespace kontava {

namespace {
// The order matches cTilienSaldo's Column enum, from Account at 0 (Tili) to Difference at 3.
constexpr ColumnSpec kSaldoColumns[] = {
    {"Tili", ColumnType::Text, 255},
    {"Debet", ColumnType::Currency},
    {"Kredit", ColumnType::Currency},
    {"Erotus", ColumnType::Currency},
};
const TableSpec kSaldoSpec{"tlSaldot", "tlsID", kSaldoColumns};

constexpr ColumnSpec kTarkasteluColumns[] = {
    {"Numero", ColumnType::Long},
    {"Paiva", ColumnType::Date},
    {"Selite", ColumnType::Text, 255, true},
    {"Debet", ColumnType::Currency},
    {"Kredit", ColumnType::Currency},
    {"Erotus", ColumnType::Currency},
};
const TableSpec kTarkasteluSpec{"tlTarkastelut", "tltID", kTarkasteluColumns};
} // namespace

const TableSpec& cTilienSaldo::Spec() {
    return kSaldoSpec;
}

// Debit is index 1 here and 3 for tlTarkastelut, so in each spec the three amount columns must
// stay side by side in this order.
cTilienSaldo::cTilienSaldo() : cSaldoRivi(kSaldoSpec, Debit) {}

cTilienSaldo::~cTilienSaldo() = default;

void cTilienSaldot::Tyhjenna() {
    SharedDBC().AvaaDB().Execute(QStringLiteral("DELETE FROM tlSaldot"));
}

const TableSpec& cTiliTarkastelu::Spec() {
    return kTarkasteluSpec;
}

cTiliTarkastelu::cTiliTarkastelu() : cSaldoRivi(kTarkasteluSpec, Debit) {}

cTiliTarkastelu::~cTiliTarkastelu() = default;

void cTiliTarkastelut::Tyhjenna() {
    SharedDBC().AvaaDB().Execute(QStringLiteral("DELETE FROM tlTarkastelut"));
}

} // namespace kontava
