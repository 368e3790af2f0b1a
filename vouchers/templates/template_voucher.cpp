/*
 * Copies a template onto a voucher. The voucher gets the template's description, and each template
 * row becomes a stored entry, all debit rows before the credit rows. Each entry takes the row's
 * amount, the template's description and the row's account, but only when tl still holds that
 * account.
 */
#include "vouchers/templates/template_voucher.h"

#include "db/database.h"
#include "entries/entry_sums.h"
#include "shell/dbc.h"

namespace kontava {

namespace {

bool accountExists(db::Database& db, qint32 tlID) {
    // Account 0 stands for no account, so it is never looked up; any other key counts only when tl
    // has a row with it.
    if (tlID == 0) {
        return false;
    }
    db::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT tlID FROM tl WHERE tlID = %1").arg(tlID),
                                        db::RecordsetType::Snapshot);
    const bool found = !rs.Eof();
    rs.Close();
    return found;
}

} // namespace

void FillVoucherFromTemplate(cTosite& voucher, const cTositePohja& pohja) {
    voucher.setSelite(pohja.Selite());
    db::Database db = SharedDBC().AvaaDB();
    for (const QString side : {kDebitSide, kCreditSide}) {
        const RecordCollection<cVientiPohja> rows = pohja.GetVientipohjat(side);
        for (const auto& [key, row] : rows) {
            std::shared_ptr<cVienti> entry = voucher.AddNewVienti(side);
            entry->settlID(accountExists(db, row->tlID()) ? row->tlID() : 0);
            entry->setArvo(row->Arvo());
            entry->setSelite(pohja.Selite());
            try {
                entry->Save(false);
            } catch (...) {
                // The caller's transaction rolls back: the release stores nothing of it.
                entry->setIsEmpty(true);
                // Rethrown after the entry is marked empty, so a later release of the entry does
                // not try to store it again.
                throw;
            }
        }
    }
}

} // namespace kontava
