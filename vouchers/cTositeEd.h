#pragma once
// One voucher of the previous period, a row of table toE; the program gives its key. Only the
// profit booking writes such vouchers through this class.

#include "records/record.h"
#include "vouchers/cVientiEd.h"

namespace kontava {

class cTositeEd final : public Record {
    Q_OBJECT

public:
    cTositeEd();
    ~cTositeEd() override;

    // The largest number of all rows plus one (1 when none) and the latest date of all rows
    // (dDefaultDate when none). Returns the number.
    qint32 SetTositeNumeroJaPaiva(const QDate& dDefaultDate);

    qint32 Numero() const { return longValue(Number); }
    void setNumero(qint32 value) { setLong(Number, value); }
    QDate Paiva() const { return dateValue(Date); }
    void setPaiva(const QDate& value) { setDate(Date, value); }
    QString Selite() const { return textValue(Description); }
    void setSelite(const QString& value) { setText(Description, value); }
    bool Avaustosite() const { return boolValue(Opening); }
    void setAvaustosite(bool value) { setBool(Opening, value); }
    bool Paatostosite() const { return boolValue(Closing); }
    void setPaatostosite(bool value) { setBool(Closing, value); }
    bool Automaatti() const { return boolValue(Automatic); }
    void setAutomaatti(bool value) { setBool(Automatic, value); }

    std::shared_ptr<cVientiEd> AddNewVienti(const QString& sTyyppi) const;
    RecordCollection<cVientiEd> GetViennit(const QString& sTyyppi) const;

    // Navigation by number, whatever the mode, over the numbers of 0 and above.
    std::shared_ptr<cTositeEd> GetFirst() const;
    std::shared_ptr<cTositeEd> GetPrevious() const;
    std::shared_ptr<cTositeEd> GetNext() const;
    std::shared_ptr<cTositeEd> GetLast() const;

    static const TableSpec& Spec();

private:
    enum Column { Number, Date, Description, Opening, Closing, Automatic };

    std::shared_ptr<cTositeEd> firstFound(const QString& sql) const;
};

} // namespace kontava
