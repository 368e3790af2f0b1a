#pragma once
// One row of a voucher template: an account, a side and an amount, a row of table vipPohjat.

#include "records/record.h"

namespace kontava {

class cVientiPohja final : public Record {
    Q_OBJECT

public:
    cVientiPohja();
    ~cVientiPohja() override;

    // 0: no account.
    qint32 tlID() const { return longValue(Account); }
    void settlID(qint32 value) { setLong(Account, value); }
    // The key of the row's template.
    qint32 tpID() const { return longValue(Template); }
    void settpID(qint32 value) { setLong(Template, value); }
    // "D" debit, "K" credit; a longer text keeps its first character.
    QString Tyyppi() const { return textValue(Side); }
    void setTyyppi(const QString& value) { setText(Side, value); }
    db::Currency Arvo() const { return currencyValue(Amount); }
    void setArvo(db::Currency value) { setCurrency(Amount, value); }

    static const TableSpec& Spec();

private:
    enum Column { Account, Template, Side, Amount };
};

} // namespace kontava
