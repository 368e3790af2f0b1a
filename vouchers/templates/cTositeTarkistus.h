#pragma once
// The voucher check: removes the entries of either period whose voucher is gone, then finds the
// current-period vouchers dated outside the fiscal period, those whose debit and credit differ,
// and those with an entry on an account that does not exist. Both voucher windows use it.

#include "db/database.h"
#include "shell/startup.h"

#include <QDate>
#include <QString>
#include <vector>

namespace kontava {

// One finding about one voucher.
struct cTositeTarkistusVirhe {
    qint32 ToId = 0;
    qint32 Numero = -999999;
    QDate Paiva = QDate(1899, 12, 30); // the day the old date serials counted from, for no date
    QString Selite;
    bool Avaustosite = false;
    bool Paatostosite = false;
    QString VirheTeksti;
};

class cTositeTarkistus {
public:
    // The findings: first every date finding, then every balance finding, then every account
    // finding, each kind in voucher (or entry) order. Vouchers numbered below 0 are never
    // reported; automatic vouchers only for missing accounts. Deletes the orphan entries of vi
    // and viE first. Database errors reach the caller.
    std::vector<cTositeTarkistusVirhe> TarkistaTositteet();
};

// The line of a finding in the check windows: "Tarkista päätöstosite: " or "Tarkista avaustosite: "
// before the message of a closing or opening voucher.
QString VoucherCheckLine(const cTositeTarkistusVirhe& finding);

// What the voucher windows ask at their first activation: the number of findings of a new check.
qsizetype CountVoucherFindings();

// A repaired book checked as the start-up tells it, each period on its own: the numbers of the
// vouchers whose debit and credit differ (the balance finding of the check) and of those left
// without any entry, the entries whose voucher is gone and the voucher rows no voucher can have.
// Only reads the book it is given.
RepairLosses CheckRepairedBook(db::Database& book);

} // namespace kontava
