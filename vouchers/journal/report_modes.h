#pragma once
// The voucher windows' modes as the journal and the general ledger read them. A window carries
// two pairs of flags: the voucher-level pair chooses which vouchers a report prints, the
// entry-level pair which entries the ledger's balances add up. In each pair the opening flag
// wins over the closing flag.

#include <QString>

namespace kontava {

enum class ReportMode { Ordinary, Opening, Closing };

constexpr ReportMode ModeOf(bool opening, bool closing) {
    return opening ? ReportMode::Opening : closing ? ReportMode::Closing : ReportMode::Ordinary;
}

struct VoucherWindowFlags {
    bool bAvausvienti = false;
    bool bAvaustosite = false;
    bool bPaatosvienti = false;
    bool bPaatostosite = false;

    constexpr ReportMode voucherMode() const { return ModeOf(bAvaustosite, bPaatostosite); }
    constexpr ReportMode entryMode() const { return ModeOf(bAvausvienti, bPaatosvienti); }

    // The flags the main window sets when it opens a voucher window in a mode.
    static constexpr VoucherWindowFlags of(ReportMode mode) {
        const bool opening = mode == ReportMode::Opening;
        const bool closing = mode == ReportMode::Closing;
        return {opening, opening, closing, closing};
    }
};

// The caption of a voucher window in a mode.
inline QString VoucherWindowCaption(ReportMode mode) {
    switch (mode) {
    case ReportMode::Opening:
        return QStringLiteral("Tositteet - Avausviennit");
    case ReportMode::Closing:
        return QStringLiteral("Tositteet - Tilinpäätösviennit");
    case ReportMode::Ordinary:
        break;
    }
    return QStringLiteral("Tositteet");
}

} // namespace kontava
