/*
 * Describes table vi, the current period's entries: its key column, the eight data columns and the
 * key policy.
 */
#include "vouchers/cVienti.h"

namespace kontava {

namespace {
constexpr ColumnSpec kColumns[] = {
    {"vitlID", ColumnType::Long},
    {"vitoID", ColumnType::Long},
    {"viTyyppi", ColumnType::Text, 1},
    {"viArvo", ColumnType::Currency},
    {"viSelite", ColumnType::Text, 255},
    {"viAvausvienti", ColumnType::Boolean},
    {"viPaatosvienti", ColumnType::Boolean},
    {"viAutomaatti", ColumnType::Boolean},
};
// A Counter key policy here, where the previous period's entries use MaxPlusOne.
const TableSpec kSpec{"vi", "viID", kColumns, KeyPolicy::Counter, {}, 3, 0};
} // namespace

const TableSpec& cVienti::Spec() {
    return kSpec;
}

cVienti::cVienti() : Record(kSpec) {}

cVienti::~cVienti() = default;

} // namespace kontava
