#pragma once
// Queries over all voucher templates: is a quick-choice number taken, which template has it, and
// every template by name.

#include "records/record.h"
#include "vouchers/templates/cTositePohja.h"

namespace kontava {

class cTositePohjat {
public:
    // Whether a template other than tpID has the quick-choice number lPikavalinta.
    bool PikavalintaKaytossa(qint32 lPikavalinta, qint32 tpID) const;
    // The template with that quick-choice number (of several, the one stored first), or a
    // placeholder.
    std::shared_ptr<cTositePohja> PikavalintaPohja(qint32 lPikavalinta) const;
    // Every template ordered by name, keyed "I" and the template's key.
    RecordCollection<cTositePohja> All() const;
};

} // namespace kontava
