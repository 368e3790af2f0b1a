#pragma once
// The vouchers and entries of both periods, written once over the period's table description:
// the current period's tables are to and vi, the previous period's toE and viE, and every column
// is named by its table ("toNumero", "toENumero", "vitoID", "viEtoID"). cTosite and cVienti
// (current) and cTositeEd and cVientiEd (previous) are thin classes over these two.

#include "db/value.h"
#include "records/record.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kontava {

// The number after the largest one counted (none, a Null largest: 1). A voucher number is a Long:
// one past the largest Long is refused with db::err::Overflow, "Tositenumero ei mahdu
// lukualueelle.", rather than wrapping round to a negative number, which would mark an auxiliary
// voucher that the next general ledger deletes with its entries.
qint32 VoucherNumberAfter(const db::Value& largest);

class PeriodTables {
public:
    // Current period: the engine's counter gives keys, the next number counts only numbers of 0 and
    // above (the auxiliary vouchers -1 and -2 stay out of the sequence), and navigation stays in
    // the voucher's mode.
    static const PeriodTables& Current();
    // Previous period: the program gives keys, and the next number counts every number.
    static const PeriodTables& Previous();

    const TableSpec& vouchers() const { return m_vouchers; }
    const TableSpec& entries() const { return m_entries; }
    // A voucher column by its name after the table's: "Numero" → "toNumero" or "toENumero".
    QString voucherColumn(const char* suffix) const;
    QString entryColumn(const char* suffix) const;
    // Numbers below 0 count for the next number.
    bool countsAllNumbers() const { return m_countsAllNumbers; }

    PeriodTables(const PeriodTables&) = delete;
    PeriodTables& operator=(const PeriodTables&) = delete;

private:
    PeriodTables(const char* voucherTable, const char* entryTable, KeyPolicy keys, bool countsAllNumbers);
    const char* name(const QByteArray& table, const char* suffix);

    QByteArray m_voucherTable;
    QByteArray m_entryTable;
    std::vector<QByteArray> m_names; // the column names the specs point into
    std::vector<ColumnSpec> m_voucherColumns;
    std::vector<ColumnSpec> m_entryColumns;
    std::vector<DependantSpec> m_dependants;
    TableSpec m_vouchers;
    TableSpec m_entries;
    bool m_countsAllNumbers;
};

// One entry: a debit or credit line of a voucher.
class PeriodEntry : public Record {
    Q_OBJECT

public:
    qint32 tlID() const { return longValue(Account); }
    void settlID(qint32 value) { setLong(Account, value); }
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

protected:
    explicit PeriodEntry(const PeriodTables& period);
    ~PeriodEntry() override;

    // The key of the entry's voucher.
    qint32 voucherKey() const { return longValue(Voucher); }
    void setVoucherKey(qint32 value) { setLong(Voucher, value); }

private:
    friend class PeriodVoucher;
    enum Column { Account, Voucher, Side, Amount, Description, Opening, Closing, Automatic };
};

// One voucher: its number and date, navigation by number, and its entries.
class PeriodVoucher : public Record {
    Q_OBJECT

public:
    qint32 Numero() const { return longValue(Number); }
    void setNumero(qint32 value);
    // The empty date is a null QDate.
    QDate Paiva() const { return dateValue(Date); }
    void setPaiva(const QDate& value) { setDate(Date, value); }
    QString Selite() const { return textValue(Description); }
    void setSelite(const QString& value);
    bool Avaustosite() const { return boolValue(Opening); }
    void setAvaustosite(bool value) { setBool(Opening, value); }
    bool Paatostosite() const { return boolValue(Closing); }
    void setPaatostosite(bool value) { setBool(Closing, value); }
    bool Automaatti() const { return boolValue(Automatic); }
    void setAutomaatti(bool value) { setBool(Automatic, value); }

protected:
    explicit PeriodVoucher(const PeriodTables& period);
    ~PeriodVoucher() override;

    // After a number or a description was set.
    virtual void nameSet() {}

    // The next number (the largest counted number plus one, 1 when none) and the default date (the
    // latest date of the counted vouchers, dDefaultDate when none) set; returns the number.
    qint32 setNextNumberAndDate(const QDate& dDefaultDate);

    // The opening and closing flags navigation stays within; none: every mode.
    struct Mode {
        bool opening;
        bool closing;
    };
    enum class Step { First, Last, Previous, Next };
    // First and last look at numbers above 0 only, previous and next at the numbers of 0 and above.
    // Nothing found, or previous or next of a placeholder: a placeholder.
    template <class Voucher> std::shared_ptr<Voucher> step(Step step, std::optional<Mode> mode) const {
        if (IsEmpty() && (step == Step::Previous || step == Step::Next)) {
            return placeholder<Voucher>();
        }
        const std::optional<qint32> key = stepKey(step, mode);
        if (!key) {
            return placeholder<Voucher>();
        }
        auto found = std::make_shared<Voucher>();
        ShareDatabase(*this, *found);
        found->Read(*key);
        return found;
    }
    template <class Voucher> static std::shared_ptr<Voucher> placeholder() {
        auto empty = std::make_shared<Voucher>();
        empty->setIsEmpty(true);
        return empty;
    }

    // A new entry of this voucher, bound to its key, side, flags and description, not stored.
    template <class Entry> std::shared_ptr<Entry> newEntry(const QString& sTyyppi) const {
        auto entry = std::make_shared<Entry>();
        if (IsEmpty()) {
            entry->setIsEmpty(true);
            return entry;
        }
        ShareDatabase(*this, *entry);
        bindEntry(*entry, sTyyppi);
        return entry;
    }
    // The stored entries of one side, keyed "vi" and the entry's key.
    template <class Entry> RecordCollection<Entry> entries(const QString& sTyyppi) const {
        RecordCollection<Entry> found;
        for (const qint32 key : entryKeys(sTyyppi)) {
            auto entry = std::make_shared<Entry>();
            ShareDatabase(*this, *entry);
            entry->Read(key);
            found.Add(QStringLiteral("vi") + QString::number(key), std::move(entry));
        }
        return found;
    }

private:
    enum Column { Number, Date, Description, Opening, Closing, Automatic };

    std::optional<qint32> stepKey(Step step, std::optional<Mode> mode) const;
    void bindEntry(PeriodEntry& entry, const QString& sTyyppi) const;
    std::vector<qint32> entryKeys(const QString& sTyyppi) const;

    const PeriodTables& m_period;
};

} // namespace kontava
