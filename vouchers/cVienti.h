#pragma once
// One entry of the current period: a debit or credit line of a voucher, a row of table vi.

#include "records/record.h"

namespace kontava {

class cVienti final : public Record {
    Q_OBJECT

public:
    cVienti();
    ~cVienti() override;

    qint32 tlID() const { return longValue(Account); }
    void settlID(qint32 value) { setLong(Account, value); }
    qint32 ToId() const { return longValue(Voucher); }
    void setToId(qint32 value) { setLong(Voucher, value); }
    // "D" debit, "K" credit; a longer text keeps its first character.
    QString Tyyppi() const { return textValue(Side); }
    void setTyyppi(const QString& value) { setText(Side, value); }
    db::Currency Arvo() const { return currencyValue(Amount); }
    void setArvo(db::Currency value) { setCurrency(Amount, value); }
    QString Selite() const { return textValue(Description); }
    void setSelite(const QString& value) { setText(Description, value); }
    bool Avausvienti() const { return boolValue(Opening); }
    void setAvausvienti(bool value) { setBool(Opening, value); }
    bool Paatosvienti() const { return boolValue(Closing); }
    void setPaatosvienti(bool value) { setBool(Closing, value); }
    bool Automaatti() const { return boolValue(Automatic); }
    void setAutomaatti(bool value) { setBool(Automatic, value); }

    static const TableSpec& Spec();

private:
    enum Column { Account, Voucher, Side, Amount, Description, Opening, Closing, Automatic };
};

} // namespace kontava
