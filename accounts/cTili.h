#pragma once
// One account of the chart of accounts, a row of table tl, and the sums of its opening entries in
// both periods.

#include "db/value.h"
#include "records/record.h"

#include <memory>

namespace kontava {

// The sums of an account's opening entries: debit and credit of the current period (vi) and of the
// previous one (viE). Only cTili fills them.
class cAlkusaldot {
public:
    db::Currency AlkusaldoDebet() const { return m_debet; }
    db::Currency AlkusaldoKredit() const { return m_kredit; }
    db::Currency EdAlkusaldoDebet() const { return m_edDebet; }
    db::Currency EdAlkusaldoKredit() const { return m_edKredit; }

private:
    friend class cTili;
    db::Currency m_debet;
    db::Currency m_kredit;
    db::Currency m_edDebet;
    db::Currency m_edKredit;
};

class cTili final : public Record {
    Q_OBJECT

public:
    cTili();
    ~cTili() override;

    // At most 50 characters; stored as one blank when empty.
    QString Nimi() const { return textValue(Name); }
    void setNimi(const QString& value);
    // At most 255 characters; stored as one blank when empty.
    QString Kuvaus() const { return textValue(Description); }
    void setKuvaus(const QString& value) { setText(Description, value); }
    qint32 Numero() const { return longValue(Number); }
    void setNumero(qint32 value);
    // The number as the last read or save left it: the account's number in the book.
    qint32 StoredNumero() const { return undoLongValue(Number); }
    // Work columns of the general-ledger print, carried so that a save keeps them.
    db::Currency Alkusaldo() const { return currencyValue(OpeningBalance); }
    void setAlkusaldo(db::Currency value) { setCurrency(OpeningBalance, value); }
    db::Currency Loppusaldo() const { return currencyValue(ClosingBalance); }
    void setLoppusaldo(db::Currency value) { setCurrency(ClosingBalance, value); }

    // Computed at every call; zeros for a placeholder and for an account not stored.
    cAlkusaldot Alkusaldot() const;

    // Navigation by account number; nothing found gives a placeholder. First and last look at
    // numbers above 0 only; previous and next have no bound, and from a placeholder give a
    // placeholder.
    std::shared_ptr<cTili> GetFirst() const;
    std::shared_ptr<cTili> GetPrevious() const;
    std::shared_ptr<cTili> GetNext() const;
    std::shared_ptr<cTili> GetLast() const;

    static const TableSpec& Spec();

signals:
    // A stored account's number or name was set (also to the same value).
    void NameChanged(qint32 id, qint32 lNumero, const QString& sName);

private:
    enum Column { Name, Description, Number, OpeningBalance, ClosingBalance, Print };

    void raiseNameChanged();
    std::shared_ptr<cTili> firstFound(const QString& sql, const db::Params& params = {}) const;
};

} // namespace kontava
