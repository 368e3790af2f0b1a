#pragma once
// One voucher template, a row of table tpPohjat: a name, the description that a voucher made from
// it takes, a quick-choice number, and its debit and credit rows (cVientiPohja).

#include "records/record.h"
#include "vouchers/templates/cVientiPohja.h"

namespace kontava {

class cTositePohja final : public Record {
    Q_OBJECT

public:
    cTositePohja();
    ~cTositePohja() override;

    // At most 50 characters; stored as one blank when empty.
    QString Nimi() const { return textValue(Name); }
    void setNimi(const QString& value);
    // At most 255 characters; stored as one blank when empty.
    QString Selite() const { return textValue(Description); }
    void setSelite(const QString& value) { setText(Description, value); }
    // 1 to 4, 0 for none; any number is accepted.
    qint32 Pikavalinta() const { return longValue(QuickChoice); }
    void setPikavalinta(qint32 value) { setLong(QuickChoice, value); }

    // A new row of this template on side sTyyppi, not stored; a placeholder for a placeholder.
    std::shared_ptr<cVientiPohja> AddNewVientipohja(const QString& sTyyppi) const;
    // The stored rows of one side in the order they were added, keyed "vip" and the row's key;
    // empty for a placeholder and for a template not stored.
    RecordCollection<cVientiPohja> GetVientipohjat(const QString& sTyyppi) const;

    static const TableSpec& Spec();

signals:
    // A stored template's name was set (also to the same value): its key and the stored name.
    void NameChanged(qint32 id, const QString& sName);

private:
    enum Column { Name, Description, QuickChoice };
};

} // namespace kontava
