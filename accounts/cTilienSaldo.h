#pragma once
// Rows of the work tables that the account views print: tlSaldot (one row per account, the
// account-balances window) and tlTarkastelut (one row per listed entry, the account-ledger window).

#include "records/record.h"

namespace kontava {

// A row of either work table: it ends with the debit and credit sums and their difference.
class cSaldoRivi : public Record {
public:
    db::Currency Debet() const { return currencyValue(debit_); }
    void setDebet(db::Currency value) { setCurrency(debit_, value); }
    db::Currency Kredit() const { return currencyValue(debit_ + 1); }
    void setKredit(db::Currency value) { setCurrency(debit_ + 1, value); }
    db::Currency Erotus() const { return currencyValue(debit_ + 2); }
    void setErotus(db::Currency value) { setCurrency(debit_ + 2, value); }

protected:
    // debitColumn: the first of the three amount columns, Debet, Kredit and Erotus.
    cSaldoRivi(const TableSpec& spec, int debitColumn) : Record(spec), debit_(debitColumn) {}

private:
    int debit_;
};

// One row of tlSaldot: the account's text and the sums of its debit and credit entries.
class cTilienSaldo final : public cSaldoRivi {
    Q_OBJECT

public:
    cTilienSaldo();
    ~cTilienSaldo() override;

    // Account number, one blank and name; at most 255 characters, stored as given (also empty).
    QString Tili() const { return textValue(Account); }
    void setTili(const QString& value) { setText(Account, value); }

    static const TableSpec& Spec();

private:
    enum Column { Account, Debit, Credit, Difference };
};

class cTilienSaldot {
public:
    // Empties tlSaldot.
    static void Tyhjenna();
};

// One row of tlTarkastelut: an entry of the account with its voucher's number, date and
// description.
class cTiliTarkastelu final : public cSaldoRivi {
    Q_OBJECT

public:
    cTiliTarkastelu();
    ~cTiliTarkastelu() override;

    qint32 Numero() const { return longValue(Number); }
    void setNumero(qint32 value) { setLong(Number, value); }
    QDate Paiva() const { return dateValue(Date); }
    void setPaiva(const QDate& value) { setDate(Date, value); }
    // At most 255 characters; stored as one blank when empty.
    QString Selite() const { return textValue(Description); }
    void setSelite(const QString& value) { setText(Description, value); }

    static const TableSpec& Spec();

private:
    enum Column { Number, Date, Description, Debit, Credit, Difference };
};

class cTiliTarkastelut {
public:
    // Empties tlTarkastelut.
    static void Tyhjenna();
};

} // namespace kontava
