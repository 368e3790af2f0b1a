#include "vouchers/templates/cVientiPohja.h"

namespace kontava {

namespace {
constexpr ColumnSpec kColumns[] = {
    {"viptlID", ColumnType::Long},
    {"viptpID", ColumnType::Long},
    {"vipTyyppi", ColumnType::Text, 1},
    {"vipArvo", ColumnType::Currency},
};
// A row with amount 0 and no account is never stored.
const TableSpec kSpec{"vipPohjat", "vipID", kColumns, KeyPolicy::Counter, {}, 3, 0};
} // namespace

const TableSpec& cVientiPohja::Spec() {
    return kSpec;
}

cVientiPohja::cVientiPohja() : Record(kSpec) {}

cVientiPohja::~cVientiPohja() = default;

} // namespace kontava
