#pragma once
// The statement models and their rows: cMalli is one row of table ma (an income-statement model,
// type 1, or a balance-sheet model, type 2), cMalliRivi one row of table mr (a line of a model,
// a tree per model). Both follow the record pattern of records/record.h: a changed flag, the
// placeholder flag IsEmpty, the key id (0 until stored), an undo copy, and a save when the last
// shared_ptr holder lets go of a changed record.
//
// The stored texts of a row, Tilit (mrTilit, the accounts) and Kaava (mrKaava, the formula), are
// kept here as stored; statements/model_encoding.h reads them into numbers.

#include "records/record.h"

#include <memory>

namespace kontava {

class cMalliRivi;

class cMalli final : public Record {
    Q_OBJECT

public:
    static constexpr qint16 IncomeStatement = 1;
    static constexpr qint16 BalanceSheet = 2;

    cMalli();
    ~cMalli() override;

    // A new top-level row of this model, already stored (Tilit one blank, parent 0). On a
    // placeholder: a placeholder row, nothing stored. Computes no order: pass 0 and call
    // SetDefaultGroupOrder and Save on the new row where the order matters.
    std::shared_ptr<cMalliRivi> AddModelRow(const QString& sTeksti, qint32 lGroupOrder,
                                            const QString& sSaldoPuoli);

    // At most 50 characters; empty text becomes one blank " ". Raises NameChanged at every call.
    QString Nimi() const { return textValue(Name); }
    void setNimi(const QString& value);
    // 1 income statement, 2 balance sheet; 1 on a placeholder and in a new model.
    qint16 Tyyppi() const { return IsEmpty() ? IncomeStatement : static_cast<qint16>(longValue(Type)); }
    void setTyyppi(qint16 value) { setLong(Type, value); }
    bool Suojattu() const { return boolValue(Protected); }
    void setSuojattu(bool value) { setBool(Protected, value); }
    // A balance-sheet model's income-statement model (its profit is booked and shown); 0 none.
    qint32 TulosMaID() const { return longValue(IncomeModel); }
    void setTulosMaID(qint32 value) { setLong(IncomeModel, value); }

    // Read, Save(Force), Undo and Delete come from the record base; Delete removes the model and
    // every row of it, whatever its depth.

    static const TableSpec& Spec();

signals:
    // At the end of every Nimi setter call, with the key (0 when not stored), the name as stored
    // and the type; also on a placeholder and when the value did not change.
    void NameChanged(qint32 id, const QString& sName, qint16 Tyyppi);

private:
    enum Column { Name, Type, Protected, IncomeModel };
};

class cMalliRivi final : public Record {
    Q_OBJECT

public:
    cMalliRivi();
    ~cMalliRivi() override;

    qint32 MalliId() const { return longValue(Model); }
    void setMalliId(qint32 value) { setLong(Model, value); }
    // "D" debit or "K" credit; cut to one character. The sign rule (model_encoding.h) counts
    // exactly "D" as a debit row and anything else as a credit row.
    QString SaldoPuoli() const { return textValue(Side); }
    void setSaldoPuoli(const QString& value) { setText(Side, value); }
    // The stored account list (mrTilit), at most 255 characters: "12,15," or blank for none.
    QString Tilit() const { return textValue(Accounts); }
    void setTilit(const QString& value) { setText(Accounts, value); }
    // Key of the parent row; 0 for a row directly under its model.
    qint32 BelongsToGroup() const { return longValue(Parent); }
    void setBelongsToGroup(qint32 value) { setLong(Parent, value); }
    // Order among the rows with the same parent (ties: the smaller key first).
    qint32 GroupOrder() const { return longValue(Order); }
    void setGroupOrder(qint32 value) { setLong(Order, value); }
    // Caption, at most 50 characters. Raises NameChanged at every call.
    QString Teksti() const { return textValue(Text); }
    void setTeksti(const QString& value);
    // The stored formula (mrKaava), at most 255 characters: "+12,-15,+-3,".
    QString Kaava() const { return textValue(Formula); }
    void setKaava(const QString& value) { setText(Formula, value); }
    bool IsLiikevaihto() const { return boolValue(Turnover); }
    void setIsLiikevaihto(bool value) { setBool(Turnover, value); }
    bool IsEquation() const { return boolValue(Equation); }
    void setIsEquation(bool value) { setBool(Equation, value); }
    bool IsVoitto() const { return boolValue(Profit); }
    void setIsVoitto(bool value) { setBool(Profit, value); }
    qint32 tlID() const { return longValue(Account); }
    void settlID(qint32 value) { setLong(Account, value); }
    QString viTyyppi() const { return textValue(EntrySide); }
    void setviTyyppi(const QString& value) { setText(EntrySide, value); }

    // Whether some row has this row as its parent; False on a placeholder. A row not stored
    // answers whether its model has top-level rows.
    bool HasSubGroups() const;
    // GroupOrder := the largest order among the rows with the same model and parent, plus 1
    // (1 when none). Does not save.
    void SetDefaultGroupOrder();
    // Deletes the row and every row below it; True unless a placeholder. Rows whose parent
    // links form a cycle are deleted once each.
    bool Delete();
    // A new child row of this row, already stored; an empty side takes this row's side.
    std::shared_ptr<cMalliRivi> AddModelRow(const QString& sTeksti, qint32 lGroupOrder,
                                            const QString& sNewSaldoPuoli);

    static const TableSpec& Spec();

signals:
    // At the end of every Teksti setter call, with the key (0 when not stored) and the text as
    // stored; also on a placeholder and when the value did not change.
    void NameChanged(qint32 id, const QString& sName);

private:
    friend class cMalli;
    enum Column {
        Model,
        Side,
        Accounts,
        Parent,
        Order,
        Text,
        Formula,
        Turnover,
        Equation,
        Profit,
        Account,
        EntrySide
    };
};

} // namespace kontava
