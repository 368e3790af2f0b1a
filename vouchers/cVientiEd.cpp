/*
 * Describes table viE, the previous period's entries, with the same columns as vi under viE names.
 */
#include "vouchers/cVientiEd.h"

namespace kontava {

namespace {
constexpr ColumnSpec kColumns[] = {
    {"viEtlID", ColumnType::Long},
    {"viEtoID", ColumnType::Long},
    {"viETyyppi", ColumnType::Text, 1},
    {"viEArvo", ColumnType::Currency},
    {"viESelite", ColumnType::Text, 255},
    {"viEAvausvienti", ColumnType::Boolean},
    {"viEPaatosvienti", ColumnType::Boolean},
    {"viEAutomaatti", ColumnType::Boolean},
};
// MaxPlusOne key policy: the program, not the table, gives each new row its key.
const TableSpec kSpec{"viE", "viEID", kColumns, KeyPolicy::MaxPlusOne, {}, 3, 0};
} // namespace

const TableSpec& cVientiEd::Spec() {
    return kSpec;
}

cVientiEd::cVientiEd() : Record(kSpec) {}

cVientiEd::~cVientiEd() = default;

} // namespace kontava
