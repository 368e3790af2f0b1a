#pragma once
// One entry of the previous period, a row of table viE; the program gives its key.

#include "records/record.h"

namespace kontava {

class cVientiEd final : public Record {
    Q_OBJECT

public:
    cVientiEd();
    ~cVientiEd() override;

    qint32 tlID() const { return longValue(Account); }
    void settlID(qint32 value) { setLong(Account, value); }
    // The key of the entry's previous-period voucher.
    qint32 toEID() const { return longValue(Voucher); }
    void settoEID(qint32 value) { setLong(Voucher, value); }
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
