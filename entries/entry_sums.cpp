/*
 * Sums entries by debit and credit side, from a book's current or previous period tables, in total
 * or per account, voucher or voucher date. SelectionSql turns an EntrySelection into FROM and
 * WHERE text with bound parameters, and openEntries runs it as one forward-only query: an optional
 * key column first, then the side column and the amount column. EntryCells and KeyCells read each
 * row's stored cells, and KeyedSums finds a key's SideSums again without a map search. Each Sum
 * function walks the rows once and adds every row to one SideSums.
 */
#include "entries/entry_sums.h"

#include "db/database.h"

#include <QByteArray>
#include <QStringList>
#include <array>
#include <exception>
#include <limits>
#include <vector>

namespace kontava {

namespace {

// The two periods' tables and column prefixes: vi/to and viE/toE.
struct Tables {
    QString entries;
    QString vouchers;
};

Tables tablesOf(BookPeriod period) {
    if (period == BookPeriod::Previous) {
        return {QStringLiteral("viE"), QStringLiteral("toE")};
    }
    return {QStringLiteral("vi"), QStringLiteral("to")};
}

// Any voucher date or voucher flag condition names the voucher table, so it needs the join;
// account, voucher key and entry flag conditions are on the entry table alone.
bool needsVoucher(const EntrySelection& w) {
    return w.withVoucherOnly || w.from || w.to || w.before || w.numberedVouchersOnly || w.openingVoucher ||
           w.closingVoucher || w.automaticVoucher;
}

// Flag conditions are written into the SQL as these literals instead of being bound parameters.
QString truth(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// As the book's field converters read an amount: Null and text that is no amount count as 0.
db::Currency amountOf(const db::Value& value) {
    // A Null amount is the default Currency, which counts as zero in the sums.
    if (value.isNull()) {
        return {};
    }
    try {
        return value.toCurrency();
    } catch (const std::exception&) {
        return {};
    }
}

// A key column as the book's field converters read it: text that is no number as 0.
qint32 keyOf(const db::Value& value) {
    try {
        return value.toLong();
    } catch (const std::exception&) {
        return 0;
    }
}

// A row's side and amount read from their stored cells: a side text already told is told again
// from its bytes, so that an entry costs no text of its own.
class EntryCells {
public:
    // m_nullSide is worked out once: under Exact or CaseBlind the empty text gives Neither, and
    // under DebitElseCredit it gives Credit.
    EntryCells(const db::Recordset& rs, int sideIndex, SideRule rule)
        : m_rs(rs), m_side(sideIndex), m_rule(rule), m_sideTextIsText(rs.StoredTextIsText(sideIndex)),
          m_nullSide(SideOf(QString(), rule)) {
        // The fill is needed because the zero-initialised array would read as EntrySide(0), which
        // is Debit, for every byte not yet told.
        m_ascii.fill(Unknown);
    }

    EntrySide side() {
        const db::StoredField f = m_rs.Stored(m_side);
        switch (f.storage) {
        case db::StoredField::Storage::Null:
            return m_nullSide;
        case db::StoredField::Storage::Text:
            // A one-byte side below 128 is told once per byte and then reused; a "D" costs one
            // SideOf call for the whole recordset. This only applies when the column's stored text
            // is text.
            if (m_sideTextIsText && f.text.size() == 1 && uchar(f.text.front()) < m_ascii.size()) {
                qint8& told = m_ascii[uchar(f.text.front())];
                if (told == Unknown) {
                    told = qint8(SideOf(QString(QLatin1Char(f.text.front())), m_rule));
                }
                return EntrySide(told);
            }
            // Equal bytes of one column read as equal text; any other text is compared as the
            // rule compares it (case-blind folding reaches beyond ASCII).
            if (!m_haveLast || f.text != m_lastBytes) {
                m_lastBytes = f.text.toByteArray();
                m_lastSide = SideOf(m_rs.FieldOf(m_side, f), m_rule);
                m_haveLast = true;
            }
            return m_lastSide;
        case db::StoredField::Storage::Integer:
        case db::StoredField::Storage::Real:
        case db::StoredField::Storage::Blob:
            break;
        }
        // Integer, real and blob cells are converted to a field value and judged by the rule with
        // no caching.
        return SideOf(m_rs.FieldOf(m_side, f), m_rule);
    }

    // The amount column must come right after the side column, as openEntries orders them.
    db::Currency amount() const { return amountOf(m_rs.FieldOf(m_side + 1, m_rs.Stored(m_side + 1))); }

private:
    static constexpr qint8 Unknown = -1;
    const db::Recordset& m_rs;
    int m_side;
    SideRule m_rule;
    bool m_sideTextIsText;
    EntrySide m_nullSide;
    std::array<qint8, 128> m_ascii{};
    bool m_haveLast = false;
    QByteArray m_lastBytes;
    EntrySide m_lastSide = EntrySide::Neither;
};

// A key column as the book's field converters read it, Null as none. A stored whole number of a
// number column is the key itself unless it overflows.
class KeyCells {
public:
    // Only a Long or Integer column may take a stored integer directly as its key.
    KeyCells(const db::Recordset& rs, int index)
        : m_rs(rs), m_index(index),
          m_whole(rs.FieldType(index) == db::DataType::Long || rs.FieldType(index) == db::DataType::Integer) {
    }

    std::optional<qint32> key() const {
        const db::StoredField f = m_rs.Stored(m_index);
        if (f.storage == db::StoredField::Storage::Null) {
            return std::nullopt;
        }
        // An in-range integer is used as it is. 5000000000 is out of range, so it goes through
        // keyOf like any text, and a failed conversion gives 0.
        if (m_whole && f.storage == db::StoredField::Storage::Integer &&
            f.integer >= std::numeric_limits<qint32>::min() &&
            f.integer <= std::numeric_limits<qint32>::max()) {
            return qint32(f.integer);
        }
        return keyOf(m_rs.FieldOf(m_index, f));
    }

private:
    const db::Recordset& m_rs;
    int m_index;
    bool m_whole;
};

// The sums of each key, found again without a search. A voucher's entries follow each other, but
// an account's come in any order (a journal's by voucher date), so the small keys (account
// counters) also have a table of their own.
class KeyedSums {
public:
    explicit KeyedSums(std::map<qint32, SideSums>& sums) : m_sums(sums) {}

    // There are three lookups. The first repeats the previous key. The second uses the direct
    // table for keys 0 to 4095. The third searches the map, for negative keys and keys of 4096 and
    // above.
    SideSums& of(qint32 key) {
        if (m_last && key == m_lastKey) {
            return *m_last;
        }
        SideSums* found = nullptr;
        if (key >= 0 && key < kDirect) {
            // The table grows only as far as the largest small key seen: key 1910 makes it 1911
            // slots, with new slots null until used.
            if (std::size_t(key) >= m_direct.size()) {
                m_direct.resize(std::size_t(key) + 1, nullptr);
            }
            SideSums*& direct = m_direct[std::size_t(key)];
            if (!direct) {
                // The map's operator[] creates a zeroed SideSums on first use. Its address stays
                // valid because inserting into a std::map never moves existing nodes.
                direct = &m_sums[key];
            }
            found = direct;
        } else {
            found = &m_sums[key];
        }
        m_lastKey = key;
        m_last = found;
        return *found;
    }

private:
    static constexpr qint32 kDirect = 4096;
    std::map<qint32, SideSums>& m_sums;
    std::vector<SideSums*> m_direct; // map nodes stay where they are
    // m_last being null, not m_lastKey, keeps the first call from taking the shortcut for key 0.
    qint32 m_lastKey = 0;
    SideSums* m_last = nullptr;
};

// "SELECT <key>, side, amount" of the selection, or "SELECT side, amount" without a key column.
db::Recordset openEntries(db::Database& book, const EntrySelection& which, const QString& keyColumn) {
    // With a key column, side and amount sit at indexes 1 and 2; without one, at 0 and 1.
    const Tables t = tablesOf(which.period);
    const EntrySql sql = SelectionSql(which);
    const QString columns = QStringLiteral("%1.%1Tyyppi, %1.%1Arvo").arg(t.entries);
    return book.OpenRecordset(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(keyColumn.isEmpty() ? columns : keyColumn + QStringLiteral(", ") + columns, sql.from,
                 sql.where),
        db::RecordsetType::ForwardOnly, sql.params);
}

} // namespace

EntrySide SideOf(const QString& side, SideRule rule) {
    switch (rule) {
    case SideRule::Exact:
        if (side == kDebitSide) {
            return EntrySide::Debit;
        }
        return side == kCreditSide ? EntrySide::Credit : EntrySide::Neither;
    case SideRule::CaseBlind:
        if (side.compare(kDebitSide, Qt::CaseInsensitive) == 0) {
            return EntrySide::Debit;
        }
        return side.compare(kCreditSide, Qt::CaseInsensitive) == 0 ? EntrySide::Credit : EntrySide::Neither;
    case SideRule::DebitElseCredit:
        break;
    }
    // DebitElseCredit makes an exact match for "D" debit; anything else, the empty text included,
    // is credit.
    return side == kDebitSide ? EntrySide::Debit : EntrySide::Credit;
}

EntrySide SideOf(const db::Value& side, SideRule rule) {
    return SideOf(side.isNull() ? QString() : side.toString(), rule);
}

void SideSums::add(EntrySide side, db::Currency amount) {
    // count also grows for Neither, so count can exceed debitCount plus creditCount.
    ++count;
    if (side == EntrySide::Debit) {
        ++debitCount;
        debit += amount;
    } else if (side == EntrySide::Credit) {
        ++creditCount;
        credit += amount;
    }
}

SideSums& SideSums::operator+=(const SideSums& other) {
    debit += other.debit;
    credit += other.credit;
    debitCount += other.debitCount;
    creditCount += other.creditCount;
    count += other.count;
    return *this;
}

EntrySql SelectionSql(const EntrySelection& w) {
    const Tables t = tablesOf(w.period);
    const QString& e = t.entries;
    const QString& v = t.vouchers;
    EntrySql sql;
    sql.from = needsVoucher(w) ? QStringLiteral("%1 INNER JOIN %2 ON %1.%1toID = %2.%2ID").arg(e, v) : e;
    QStringList conditions;
    // Conditions and parameters are appended together, so each ? lines up with its value in order.
    const auto add = [&](const QString& condition, const db::Value& value) {
        conditions << condition;
        sql.params << value;
    };
    const auto flag = [&](const QString& column, const std::optional<bool>& value) {
        if (value) {
            conditions << column + QStringLiteral(" = ") + truth(*value);
        }
    };
    if (w.account) {
        add(QStringLiteral("%1.%1tlID = ?").arg(e), *w.account);
    }
    if (w.voucher) {
        add(QStringLiteral("%1.%1toID = ?").arg(e), *w.voucher);
    }
    if (w.exceptVoucher) {
        add(QStringLiteral("%1.%1toID <> ?").arg(e), *w.exceptVoucher);
    }
    if (w.from) {
        add(QStringLiteral("%1.%1Pvm >= ?").arg(v), *w.from);
    }
    if (w.to) {
        add(QStringLiteral("%1.%1Pvm <= ?").arg(v), *w.to);
    }
    if (w.before) {
        add(QStringLiteral("%1.%1Pvm < ?").arg(v), *w.before);
    }
    if (w.numberedVouchersOnly) {
        conditions << QStringLiteral("%1.%1Numero >= 0").arg(v);
    }
    flag(QStringLiteral("%1.%1Avaustosite").arg(v), w.openingVoucher);
    flag(QStringLiteral("%1.%1Paatostosite").arg(v), w.closingVoucher);
    flag(QStringLiteral("%1.%1Automaatti").arg(v), w.automaticVoucher);
    flag(QStringLiteral("%1.%1Avausvienti").arg(e), w.openingEntry);
    flag(QStringLiteral("%1.%1Paatosvienti").arg(e), w.closingEntry);
    flag(QStringLiteral("%1.%1Automaatti").arg(e), w.automaticEntry);
    // "1 = 1" keeps the WHERE clause valid when no condition is set, and lets a caller append
    // further AND conditions.
    sql.where = conditions.isEmpty() ? QStringLiteral("1 = 1") : conditions.join(QStringLiteral(" AND "));
    return sql;
}

SideSums SumEntries(db::Database& book, const EntrySelection& which) {
    SideSums sums;
    db::Recordset rs = openEntries(book, which, QString());
    EntryCells cells(rs, 0, which.rule);
    for (; !rs.Eof(); rs.MoveNext()) {
        const EntrySide side = cells.side();
        sums.add(side, cells.amount());
    }
    return sums;
}

AccountSums SumEntriesByAccount(db::Database& book, const EntrySelection& which) {
    AccountSums sums;
    const QString e = tablesOf(which.period).entries;
    db::Recordset rs = openEntries(book, which, QStringLiteral("%1.%1tlID").arg(e));
    const KeyCells keys(rs, 0);
    EntryCells cells(rs, 1, which.rule);
    KeyedSums byKey(sums.accounts);
    for (; !rs.Eof(); rs.MoveNext()) {
        // Side and amount are read before the key. A Null account adds to withoutAccount instead
        // of any map entry.
        const EntrySide side = cells.side();
        const db::Currency amount = cells.amount();
        const std::optional<qint32> account = keys.key();
        (account ? byKey.of(*account) : sums.withoutAccount).add(side, amount);
    }
    return sums;
}

std::map<QDate, SideSums> SumEntriesByDay(db::Database& book, const EntrySelection& which) {
    std::map<QDate, SideSums> sums;
    EntrySelection withVoucher = which;
    // The date is a voucher column, so the join is forced even when no other condition needs it.
    withVoucher.withVoucherOnly = true;
    const QString v = tablesOf(which.period).vouchers;
    db::Recordset rs = openEntries(book, withVoucher, QStringLiteral("%1.%1Pvm").arg(v));
    EntryCells cells(rs, 1, which.rule);
    // A voucher's entries follow each other: a date text already read is not read again.
    QByteArray lastText;
    bool haveLast = false;
    QDate day;
    for (; !rs.Eof(); rs.MoveNext()) {
        const db::StoredField date = rs.Stored(0);
        const bool text = date.storage == db::StoredField::Storage::Text;
        // The date is parsed again when the cell is not text, or when the previous cell was not
        // text, or when the bytes differ. Equal consecutive date texts reuse the parsed day.
        if (!text || !haveLast || date.text != lastText) {
            haveLast = text;
            if (text) {
                lastText = date.text.toByteArray();
            }
            try {
                const db::Value key = rs.FieldOf(0, date);
                // A Null date, or one that fails to convert, becomes an invalid QDate.
                day = key.isNull() ? QDate() : key.toDate();
            } catch (const std::exception&) {
                day = QDate();
            }
        }
        // Side and amount are read for every row, even one whose day is invalid and is not summed.
        const EntrySide side = cells.side();
        const db::Currency amount = cells.amount();
        // Rows with an invalid day, Null or unreadable dates included, are left out of every sum.
        if (day.isValid()) {
            sums[day].add(side, amount);
        }
    }
    return sums;
}

std::map<qint32, SideSums> SumEntriesByVoucher(db::Database& book, const EntrySelection& which) {
    std::map<qint32, SideSums> sums;
    const QString e = tablesOf(which.period).entries;
    db::Recordset rs = openEntries(book, which, QStringLiteral("%1.%1toID").arg(e));
    const KeyCells keys(rs, 0);
    EntryCells cells(rs, 1, which.rule);
    KeyedSums byKey(sums);
    for (; !rs.Eof(); rs.MoveNext()) {
        const EntrySide side = cells.side();
        const db::Currency amount = cells.amount();
        // An entry whose voucher key is Null is skipped; a key that cannot be read counts as
        // voucher 0.
        if (const std::optional<qint32> voucher = keys.key()) {
            byKey.of(*voucher).add(side, amount);
        }
    }
    return sums;
}

} // namespace kontava
