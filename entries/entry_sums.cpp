#include "entries/entry_sums.h"

#include "db/database.h"

#include <QStringList>
#include <exception>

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

bool needsVoucher(const EntrySelection& w) {
    return w.withVoucherOnly || w.from || w.to || w.before || w.numberedVouchersOnly || w.openingVoucher ||
           w.closingVoucher || w.automaticVoucher;
}

QString truth(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// As the book's field converters read an amount: Null and text that is no amount count as 0.
db::Currency amountOf(const db::Value& value) {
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

// Reads "SELECT <key>, side, amount" of the selection and adds each entry to the sums of its key.
template <class AddTo>
void readEntries(db::Database& book, const EntrySelection& which, const QString& keyColumn, AddTo addTo) {
    const Tables t = tablesOf(which.period);
    const EntrySql sql = SelectionSql(which);
    const QString columns = QStringLiteral("%1.%1Tyyppi, %1.%1Arvo").arg(t.entries);
    db::Recordset rs = book.OpenRecordset(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(keyColumn.isEmpty() ? columns : keyColumn + QStringLiteral(", ") + columns, sql.from,
                 sql.where),
        db::RecordsetType::ForwardOnly, sql.params);
    const int side = keyColumn.isEmpty() ? 0 : 1;
    // Entries come grouped by their side text more often than not: each distinct text is told once.
    QString lastText;
    EntrySide lastSide = SideOf(QString(), which.rule);
    for (; !rs.Eof(); rs.MoveNext()) {
        const db::Value text = rs.Field(side);
        EntrySide s;
        if (text.isNull()) {
            s = SideOf(QString(), which.rule);
        } else {
            const QString sideText = text.toString();
            if (sideText != lastText) {
                lastText = sideText;
                lastSide = SideOf(sideText, which.rule);
            }
            s = lastSide;
        }
        addTo(rs, s, amountOf(rs.Field(side + 1)));
    }
}

} // namespace

EntrySide SideOf(const QString& side, SideRule rule) {
    switch (rule) {
    case SideRule::Exact:
        if (side == QLatin1String("D")) {
            return EntrySide::Debit;
        }
        return side == QLatin1String("K") ? EntrySide::Credit : EntrySide::Neither;
    case SideRule::CaseBlind:
        if (side.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) {
            return EntrySide::Debit;
        }
        return side.compare(QLatin1String("K"), Qt::CaseInsensitive) == 0 ? EntrySide::Credit
                                                                          : EntrySide::Neither;
    case SideRule::DebitElseCredit:
        break;
    }
    return side == QLatin1String("D") ? EntrySide::Debit : EntrySide::Credit;
}

EntrySide SideOf(const db::Value& side, SideRule rule) {
    return SideOf(side.isNull() ? QString() : side.toString(), rule);
}

void SideSums::add(EntrySide side, db::Currency amount) {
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
    sql.where = conditions.isEmpty() ? QStringLiteral("1 = 1") : conditions.join(QStringLiteral(" AND "));
    return sql;
}

SideSums SumEntries(db::Database& book, const EntrySelection& which) {
    SideSums sums;
    readEntries(book, which, QString(),
                [&](const db::Recordset&, EntrySide side, db::Currency amount) { sums.add(side, amount); });
    return sums;
}

AccountSums SumEntriesByAccount(db::Database& book, const EntrySelection& which) {
    AccountSums sums;
    const QString e = tablesOf(which.period).entries;
    // One account's entries follow each other more often than not: its sums are looked up once.
    std::optional<qint32> last;
    SideSums* current = nullptr;
    readEntries(book, which, QStringLiteral("%1.%1tlID").arg(e),
                [&](const db::Recordset& rs, EntrySide side, db::Currency amount) {
                    const db::Value key = rs.Field(0);
                    if (key.isNull()) {
                        sums.withoutAccount.add(side, amount);
                        return;
                    }
                    const qint32 account = keyOf(key);
                    if (!last || *last != account) {
                        last = account;
                        current = &sums.accounts[account];
                    }
                    current->add(side, amount);
                });
    return sums;
}

std::map<QDate, SideSums> SumEntriesByDay(db::Database& book, const EntrySelection& which) {
    std::map<QDate, SideSums> sums;
    EntrySelection withVoucher = which;
    withVoucher.withVoucherOnly = true;
    const QString v = tablesOf(which.period).vouchers;
    readEntries(book, withVoucher, QStringLiteral("%1.%1Pvm").arg(v),
                [&](const db::Recordset& rs, EntrySide side, db::Currency amount) {
                    const db::Value key = rs.Field(0);
                    QDate day;
                    try {
                        day = key.isNull() ? QDate() : key.toDate();
                    } catch (const std::exception&) {
                        day = QDate();
                    }
                    if (day.isValid()) {
                        sums[day].add(side, amount);
                    }
                });
    return sums;
}

std::map<qint32, SideSums> SumEntriesByVoucher(db::Database& book, const EntrySelection& which) {
    std::map<qint32, SideSums> sums;
    const QString e = tablesOf(which.period).entries;
    readEntries(book, which, QStringLiteral("%1.%1toID").arg(e),
                [&](const db::Recordset& rs, EntrySide side, db::Currency amount) {
                    const db::Value key = rs.Field(0);
                    if (!key.isNull()) {
                        sums[keyOf(key)].add(side, amount);
                    }
                });
    return sums;
}

} // namespace kontava
