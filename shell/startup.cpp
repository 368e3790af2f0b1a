#include "shell/startup.h"

#include "db/finnish_date.h"
#include "platform/prompts/prompts.h"
#include "platform/report/report_control.h"
#include "platform/shell/system.h"
#include "shell/book_file_access.h"
#include "shell/dbc.h"
#include "shell/field_values.h"
#include "shell/messages.h"
#include "shell/report_access.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace kontava {

namespace {

const char* const kMissingText = "Tietokantaa ei löydy, korjaa asetuksista tietokannan nimi";
const char* const kFallbackQuestion = "Yritetäänkö avata oletustietokanta?";

QString tr8(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// What the first bytes of a file that failed as damaged say it is.
OpenFailure JudgeDamagedFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return OpenFailure::Other;
    }
    const QByteArray head = file.read(32);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
        return OpenFailure::Damaged;
    }
    // Jet and ACE files carry their engine's name at offset 4.
    if (head.mid(4, 15) == QByteArrayLiteral("Standard Jet DB") ||
        head.mid(4, 15) == QByteArrayLiteral("Standard ACE DB")) {
        return OpenFailure::OldFormat;
    }
    return OpenFailure::NotABook;
}

namespace {

std::function<void(const QString&, const QString&)>& renameWatcher() {
    static std::function<void(const QString&, const QString&)> watcher;
    return watcher;
}

// Never replaces a file: a name already taken stops the road, so no earlier copy is lost.
// Returns why the rename failed, or nothing when done.
std::optional<QString> renameBook(const QString& from, const QString& to) {
    if (QFileInfo::exists(to)) {
        return to + QStringLiteral(" exists");
    }
    QFile file(from);
    if (!file.rename(to)) {
        return file.errorString();
    }
    return std::nullopt;
}

// A book's write-ahead log and rollback journal travel with it: left behind, either would be
// replayed into the file that takes the name next.
const QStringList kSideFiles{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

std::optional<QString> renameWithSideFiles(const QString& from, const QString& to) {
    if (renameWatcher()) {
        renameWatcher()(from, to);
    }
    for (const QString& side : kSideFiles) {
        if (QFileInfo::exists(to + side)) {
            return to + side + QStringLiteral(" exists");
        }
    }
    if (auto failed = renameBook(from, to)) {
        return failed;
    }
    for (const QString& side : kSideFiles) {
        if (!QFileInfo::exists(from + side)) {
            continue;
        }
        if (auto failed = renameBook(from + side, to + side)) {
            for (const QString& moved : kSideFiles) {
                if (QFileInfo::exists(to + moved)) {
                    QFile::rename(to + moved, from + moved);
                }
            }
            QFile::rename(to, from);
            return from + side + QStringLiteral(": ") + *failed;
        }
    }
    return std::nullopt;
}

// Rows of a table of the repaired book; a table the repair could not bring back counts 0.
qint64 rowCount(db::Database& book, const char* table) {
    try {
        db::Recordset rs = book.OpenRecordset(
            QStringLiteral("SELECT Count(*) AS n FROM [%1]").arg(QString::fromLatin1(table)),
            db::RecordsetType::Snapshot);
        const qint64 n = rs.Eof() ? 0 : rs.Field(QStringLiteral("n")).toLong();
        rs.Close();
        return n;
    } catch (const db::DbError&) {
        return 0;
    }
}

// "1 tosite", "140 tositetta": a Finnish count takes the singular after 1, the partitive after
// any other number.
QString counted(qint64 n, const char* one, const char* other) {
    return QString::number(n) + QLatin1Char(' ') + tr8(n == 1 ? one : other);
}

std::function<RepairLosses(db::Database&)>& repairedBookCheck() {
    static std::function<RepairLosses(db::Database&)> check;
    return check;
}

// "42, 43, 44": the first twenty numbers, then "…"; withTotal adds the full count to a list cut
// short whose count is not told beside it.
template <typename Number> QString numberList(const std::vector<Number>& numbers, bool withTotal = false) {
    QStringList texts;
    for (size_t i = 0; i < numbers.size() && i < 20; ++i) {
        texts << QString::number(numbers[i]);
    }
    if (numbers.size() > 20) {
        texts << tr8("…");
        if (withTotal) {
            texts.last() += tr8(" yhteensä ") + QString::number(numbers.size());
        }
    }
    return texts.join(QStringLiteral(", "));
}

// "numerot 3, 8; ilman numeroa 5.1.2024, tunnus 17": the numbered vouchers by number, then those
// without a number by date, or by key when they have no date; the first twenty of each, then "…".
QString voucherList(const std::vector<NamedVoucher>& vouchers) {
    std::vector<qint32> numbers;
    QStringList unnumbered;
    qsizetype more = 0;
    for (const NamedVoucher& v : vouchers) {
        if (v.number) {
            numbers.push_back(*v.number);
        } else if (unnumbered.size() < 20) {
            unnumbered << (v.date.isValid() ? db::ShortDateText(v.date)
                                            : tr8("tunnus ") + QString::number(v.key));
        } else {
            ++more;
        }
    }
    if (more > 0) {
        unnumbered << tr8("…");
    }
    QStringList parts;
    if (!numbers.empty()) {
        parts << tr8("numerot ") + numberList(numbers);
    }
    if (!unnumbered.isEmpty()) {
        parts << tr8("ilman numeroa ") + unnumbered.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral("; "));
}

// The check's findings of one period, each a part of the message; empty when it found nothing.
QStringList periodParts(const PeriodLosses& losses) {
    QStringList parts;
    if (!losses.withoutEntries.empty()) {
        parts << counted(qint64(losses.withoutEntries.size()), "tosite on jäänyt ilman vientejä",
                         "tositetta on jäänyt ilman vientejä") +
                     tr8(" (") + voucherList(losses.withoutEntries) + QLatin1Char(')');
    }
    if (!losses.unbalanced.empty()) {
        parts << counted(qint64(losses.unbalanced.size()), "tositteen debet ja kredit eivät täsmää",
                         "tositteen debet ja kredit eivät täsmää") +
                     tr8(" (") + voucherList(losses.unbalanced) + QLatin1Char(')');
    }
    if (losses.entriesWithoutVoucher > 0) {
        QString part = counted(losses.entriesWithoutVoucher, "vienti on jäänyt ilman tositetta",
                               "vientiä on jäänyt ilman tositetta") +
                       tr8(" (kadonneiden tositteiden tunnukset ") + numberList(losses.missingVouchers, true);
        if (!losses.accountsOfThoseEntries.empty()) {
            part += tr8("; tilit ") + numberList(losses.accountsOfThoseEntries, true);
        }
        part += tr8("; debet ") + losses.debitOfThoseEntries.toFinnish() + tr8(" €, kredit ") +
                losses.creditOfThoseEntries.toFinnish() + tr8(" €)");
        parts << part;
    }
    if (!losses.impossibleVouchers.empty()) {
        parts << counted(qint64(losses.impossibleVouchers.size()), "tositerivi on vioittunut",
                         "tositeriviä on vioittunut") +
                     tr8(" (tunnus, numero tai päivä ei ole kelvollinen; tunnukset ") +
                     numberList(losses.impossibleVouchers) + QLatin1Char(')');
    }
    return parts;
}

// The values of the first row of a query with one bound key; none when it has no row.
std::vector<db::Value> firstRow(db::Database& book, const QString& sql, qint64 key) {
    db::Recordset rs = book.OpenRecordset(sql, db::RecordsetType::Snapshot, {db::Value(key)});
    std::vector<db::Value> values;
    if (!rs.Eof()) {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            values.push_back(rs.Field(i));
        }
    }
    rs.Close();
    return values;
}

// "tilin 1910", "mallin "Tase"": a row in the genitive by what the user knows it by, or by its
// key when that is empty ("tilin (tunnus 7)").
QString namedRow(const char* genitive, const std::vector<db::Value>& row, qint64 key, bool quoted) {
    const QString name = row.empty() ? QString() : NzString(row[0], QString()).trimmed();
    if (name.isEmpty()) {
        return tr8(genitive) + tr8(" (tunnus ") + QString::number(key) + QLatin1Char(')');
    }
    return tr8(genitive) + QLatin1Char(' ') + (quoted ? QLatin1Char('"') + name + QLatin1Char('"') : name);
}

// The voucher of a row of to or toE (entries false) or of an entry of vi or viE, in the genitive
// by its number and date: "tositteen 12 (5.1.2024)", "tositteen 12 (5.1.2024) viennin".
QString voucherRow(db::Database& book, bool previous, bool entries, qint64 key) {
    const QString to = QString::fromLatin1(previous ? "toE" : "to");
    const QString vi = QString::fromLatin1(previous ? "viE" : "vi");
    const QString tail = entries ? tr8(" viennin") : QString();
    qint64 voucher = key;
    if (entries) {
        const auto entry =
            firstRow(book, QStringLiteral("SELECT %1toID FROM [%1] WHERE %1ID = ?").arg(vi), key);
        if (entry.empty() || entry[0].kind() != db::Value::Kind::Integer) {
            return tr8("tositteettoman viennin (tunnus ") + QString::number(key) + QLatin1Char(')');
        }
        voucher = entry[0].toInt64();
    }
    const auto row =
        firstRow(book, QStringLiteral("SELECT %1Numero, %1Pvm FROM [%1] WHERE %1ID = ?").arg(to), voucher);
    if (row.empty()) {
        return tr8("kadonneen tositteen (tunnus ") + QString::number(voucher) + QLatin1Char(')') + tail;
    }
    const QString number = row[0].isNull() ? tr8("ilman numeroa") : NzString(row[0], QString());
    const QDate date = NzDate(row[1], QDate());
    const QString day = row[1].isNull()  ? tr8("ilman päivää")
                        : date.isValid() ? db::ShortDateText(date)
                                         : NzString(row[1], QString());
    return tr8("tositteen ") + number + tr8(" (") + day + QLatin1Char(')') + tail;
}

// A row of a table whose rows belong to a row of another (a model's rows, a template's entries),
// in the genitive by the row it belongs to: "mallin "Tase" rivin "Vastaavaa"".
QString ownedRow(db::Database& book, const QString& ownerSql, const char* ownerGenitive,
                 const QString& rowSql, const char* genitive, qint64 key) {
    const auto row = firstRow(book, rowSql, key);
    if (row.empty() || row[0].kind() != db::Value::Kind::Integer) {
        return namedRow(genitive, {}, key, true);
    }
    const qint64 owner = row[0].toInt64();
    const auto ownerRow = firstRow(book, ownerSql, owner);
    const QString whose = ownerRow.empty() ? tr8("kadonneen ") + namedRow(ownerGenitive, {}, owner, true)
                                           : namedRow(ownerGenitive, ownerRow, owner, true);
    return whose + QLatin1Char(' ') +
           (row.size() > 1 ? namedRow(genitive, {row[1]}, key, true) : tr8(genitive));
}

// A voucher of to or toE by its number and date, "12 (5.1.2024)", or by its key when the repaired
// book lacks it ("tunnus 7"); an entry of vi or viE (entries true) by its voucher.
QString voucherIdentity(db::Database& book, bool previous, bool entries, qint64 key) {
    const QString to = QString::fromLatin1(previous ? "toE" : "to");
    const QString vi = QString::fromLatin1(previous ? "viE" : "vi");
    qint64 voucher = key;
    if (entries) {
        const auto entry =
            firstRow(book, QStringLiteral("SELECT %1toID FROM [%1] WHERE %1ID = ?").arg(vi), key);
        if (entry.empty() || entry[0].kind() != db::Value::Kind::Integer) {
            return tr8("viennin tunnus ") + QString::number(key);
        }
        voucher = entry[0].toInt64();
    }
    const auto row =
        firstRow(book, QStringLiteral("SELECT %1Numero, %1Pvm FROM [%1] WHERE %1ID = ?").arg(to), voucher);
    if (row.empty()) {
        return tr8("tunnus ") + QString::number(voucher);
    }
    const QString number = row[0].isNull() ? tr8("ilman numeroa") : NzString(row[0], QString());
    const QDate date = NzDate(row[1], QDate());
    const QString day = row[1].isNull()  ? tr8("ilman päivää")
                        : date.isValid() ? db::ShortDateText(date)
                                         : NzString(row[1], QString());
    return number + tr8(" (") + day + QLatin1Char(')');
}

// The first column of a row found by its key, quoted ("\"Tase\""), or the key when it is empty.
QString quotedName(db::Database& book, const QString& sql, qint64 key) {
    const auto row = firstRow(book, sql, key);
    const QString name = row.empty() ? QString() : NzString(row[0], QString()).trimmed();
    return name.isEmpty() ? tr8("tunnus ") + QString::number(key)
                          : QLatin1Char('"') + name + QLatin1Char('"');
}

// The tables whose salvage is told, with the words that name them and their rows. The work tables
// (tula, tase, tk, tlSaldot, tlTarkastelut) are made anew by the program and are not told.
struct SalvagedKind {
    const char* table;
    bool base;         // a table every book has: its absence from the damaged book is told
    const char* label; // "- tositteet: "
    const char* one;
    const char* other;
    const char* lost; // what may have been lost, in the partitive plural; none for vouchers and entries
    QString (*row)(db::Database&, qint64);
    const char* checked; // "viennit tositteissa": the rows to check, before what identifies them
    QString (*which)(db::Database&, qint64); // what identifies a row to check: "12 (5.1.2024)"
};
const SalvagedKind kSalvagedKinds[] = {
    {"to", true, "tositteet", "tosite", "tositetta", nullptr,
     [](db::Database& b, qint64 k) { return voucherRow(b, false, false, k); }, "tositteet",
     [](db::Database& b, qint64 k) { return voucherIdentity(b, false, false, k); }},
    {"vi", true, "viennit", "vienti", "vientiä", nullptr,
     [](db::Database& b, qint64 k) { return voucherRow(b, false, true, k); }, "viennit tositteissa",
     [](db::Database& b, qint64 k) { return voucherIdentity(b, false, true, k); }},
    {"toE", true, "edellisen tilikauden tositteet", "tosite", "tositetta", nullptr,
     [](db::Database& b, qint64 k) { return voucherRow(b, true, false, k); },
     "edellisen tilikauden tositteet",
     [](db::Database& b, qint64 k) { return voucherIdentity(b, true, false, k); }},
    {"viE", true, "edellisen tilikauden viennit", "vienti", "vientiä", nullptr,
     [](db::Database& b, qint64 k) { return voucherRow(b, true, true, k); },
     "edellisen tilikauden viennit tositteissa",
     [](db::Database& b, qint64 k) { return voucherIdentity(b, true, true, k); }},
    {"tl", true, "tilit", "tili", "tiliä", "tilejä",
     [](db::Database& b, qint64 k) {
         return namedRow("tilin", firstRow(b, QStringLiteral("SELECT tlNumero FROM tl WHERE tlID = ?"), k), k,
                         false);
     },
     "tilit",
     [](db::Database& b, qint64 k) {
         const auto row = firstRow(b, QStringLiteral("SELECT tlNumero FROM tl WHERE tlID = ?"), k);
         const QString number = row.empty() ? QString() : NzString(row[0], QString()).trimmed();
         return number.isEmpty() ? tr8("tunnus ") + QString::number(k) : number;
     }},
    {"ma", true, "tulos- ja tasemallit", "malli", "mallia", "tulos- ja tasemalleja",
     [](db::Database& b, qint64 k) {
         return namedRow("mallin", firstRow(b, QStringLiteral("SELECT maNimi FROM ma WHERE maID = ?"), k), k,
                         true);
     },
     "tulos- ja tasemallit",
     [](db::Database& b, qint64 k) {
         return quotedName(b, QStringLiteral("SELECT maNimi FROM ma WHERE maID = ?"), k);
     }},
    {"mr", true, "tulos- ja tasemallien rivit", "rivi", "riviä", "tulos- ja tasemallien rivejä",
     [](db::Database& b, qint64 k) {
         return ownedRow(b, QStringLiteral("SELECT maNimi FROM ma WHERE maID = ?"), "mallin",
                         QStringLiteral("SELECT mrmaID, mrTeksti FROM mr WHERE mrID = ?"), "rivin", k);
     },
     "tulos- ja tasemallien rivit",
     [](db::Database& b, qint64 k) {
         const auto row = firstRow(b, QStringLiteral("SELECT mrmaID FROM mr WHERE mrID = ?"), k);
         const QString model = row.empty() || row[0].kind() != db::Value::Kind::Integer
                                   ? QString()
                                   : tr8(" (malli ") +
                                         quotedName(b, QStringLiteral("SELECT maNimi FROM ma WHERE maID = ?"),
                                                    row[0].toInt64()) +
                                         QLatin1Char(')');
         return quotedName(b, QStringLiteral("SELECT mrTeksti FROM mr WHERE mrID = ?"), k) + model;
     }},
    {"tpPohjat", false, "tositepohjat", "tositepohja", "tositepohjaa", "tositepohjia",
     [](db::Database& b, qint64 k) {
         return namedRow("tositepohjan",
                         firstRow(b, QStringLiteral("SELECT Nimi FROM tpPohjat WHERE tpID = ?"), k), k, true);
     },
     "tositepohjat",
     [](db::Database& b, qint64 k) {
         return quotedName(b, QStringLiteral("SELECT Nimi FROM tpPohjat WHERE tpID = ?"), k);
     }},
    {"vipPohjat", false, "tositepohjien viennit", "vienti", "vientiä", "tositepohjien vientejä",
     [](db::Database& b, qint64 k) {
         return ownedRow(b, QStringLiteral("SELECT Nimi FROM tpPohjat WHERE tpID = ?"), "tositepohjan",
                         QStringLiteral("SELECT viptpID FROM vipPohjat WHERE vipID = ?"), "viennin", k);
     },
     "tositepohjien viennit",
     [](db::Database& b, qint64 k) {
         const auto row = firstRow(b, QStringLiteral("SELECT viptpID FROM vipPohjat WHERE vipID = ?"), k);
         if (row.empty() || row[0].kind() != db::Value::Kind::Integer) {
             return tr8("viennin tunnus ") + QString::number(k);
         }
         return quotedName(b, QStringLiteral("SELECT Nimi FROM tpPohjat WHERE tpID = ?"), row[0].toInt64());
     }},
    {"Settings", false, "asetukset", "asetus", "asetusta", "asetuksia",
     [](db::Database& b, qint64 k) {
         return namedRow("asetuksen",
                         firstRow(b, QStringLiteral("SELECT setKey FROM Settings WHERE setID = ?"), k), k,
                         true);
     },
     "asetukset",
     [](db::Database& b, qint64 k) {
         return quotedName(b, QStringLiteral("SELECT setKey FROM Settings WHERE setID = ?"), k);
     }},
};

// As kind.row, or by the row's key alone when the repaired book cannot say more.
QString rowName(db::Database& book, const SalvagedKind& kind, qint64 key) {
    try {
        return kind.row(book, key);
    } catch (const std::exception&) {
        return tr8("rivin (tunnus ") + QString::number(key) + QLatin1Char(')');
    }
}

// The lines of one table that the salvage did not read in full; none when it did.
QStringList unreadLines(db::Database& book, const db::SalvageReport& salvaged, const SalvagedKind& kind) {
    const QString label = tr8("- ") + tr8(kind.label) + tr8(": ");
    const db::SalvagedTable* table = salvaged.table(QString::fromLatin1(kind.table));
    // A table made anew in the repaired book, or left for the upgrade to make, holds none of its rows.
    if (salvaged.definitionUnread(QString::fromLatin1(kind.table)) || (!table && kind.base)) {
        return {label + tr8("taulua ei löytynyt vioittuneesta tietokannasta")};
    }
    if (!table) {
        return {};
    }
    QStringList lines;
    const size_t shown = 10;
    for (size_t i = 0; i < table->unread.size() && i < shown; ++i) {
        const db::UnreadKeys& gap = table->unread[i];
        QString where;
        if (gap.after && gap.before) {
            where = rowName(book, kind, *gap.after) + tr8(" ja ") + rowName(book, kind, *gap.before) +
                    tr8(" välistä");
        } else if (gap.after) {
            where = rowName(book, kind, *gap.after) + tr8(" jälkeen");
        } else if (gap.before) {
            where = rowName(book, kind, *gap.before) + tr8(" edeltä");
        } else {
            where = tr8("koko taulusta");
        }
        // Keys are whole numbers from 1 up; a table's counter bounds the keys it has handed out.
        const qint64 low = gap.after ? *gap.after + 1 : 1;
        std::optional<qint64> high;
        if (gap.before) {
            high = *gap.before - 1;
        }
        if (table->counter && (!high || *table->counter < *high)) {
            high = *table->counter;
        }
        // The cells of the damaged pages it lies on may bound it more closely.
        std::optional<qint64> most = gap.atMost;
        if (high && (!most || *high - low + 1 < *most)) {
            most = std::max<qint64>(*high - low + 1, 0);
        }
        if (most && *most > 0) {
            where += tr8(", enintään ") + counted(*most, kind.one, kind.other);
        }
        if (table->probeLimit && i + 1 == table->unread.size()) {
            where += tr8(" (lukeminen keskeytyi)");
        }
        lines << label + where;
    }
    if (table->unread.size() > shown) {
        lines << label + tr8("… yhteensä ") + QString::number(table->unread.size()) + tr8(" kohtaa");
    }
    return lines;
}

// The rows of one table read from a damaged page, "viennit tositteissa 12 (5.1.2024), 14 (7.1.2024)",
// each row's identification once, the first twenty, then "… yhteensä N"; empty when there are none.
QString checkedPart(db::Database& book, const db::SalvageReport& salvaged, const SalvagedKind& kind) {
    const db::SalvagedTable* table = salvaged.table(QString::fromLatin1(kind.table));
    if (!table || table->readFromDamage.empty()) {
        return {};
    }
    QStringList identities;
    for (const qint64 key : table->readFromDamage) {
        QString identity;
        try {
            identity = kind.which(book, key);
        } catch (const std::exception&) {
            identity = tr8("tunnus ") + QString::number(key);
        }
        if (!identities.contains(identity)) {
            identities << identity;
        }
    }
    const qsizetype total = identities.size();
    if (total > 20) {
        identities.resize(20);
        identities << tr8("… yhteensä ") + QString::number(total);
    }
    return tr8(kind.checked) + QLatin1Char(' ') + identities.join(QStringLiteral(", "));
}

// The closing line of the loss message: after stretches that could not be read, and after the
// check's findings alone.
struct LossAdvice {
    QString unread;
    QString found;
};

// What the repair lost, or an empty text when nothing is known lost.
QString lossesText(db::Database& book, const db::SalvageReport* salvaged, const LossAdvice& advice) {
    RepairLosses losses;
    if (repairedBookCheck()) {
        try {
            losses = repairedBookCheck()(book);
        } catch (const std::exception&) {
            losses = RepairLosses();
        }
    }
    QStringList lines;
    const struct {
        const PeriodLosses& losses;
        const char* vouchers;
        const char* entries;
    } periods[] = {
        {losses.current, "Korjauksessa on kadonnut tositteita: ", "Korjauksessa on kadonnut vientejä: "},
        {losses.previous, "Korjauksessa on kadonnut edellisen tilikauden tositteita: ",
         "Korjauksessa on kadonnut edellisen tilikauden vientejä: "},
    };
    for (const auto& period : periods) {
        const QStringList parts = periodParts(period.losses);
        if (!parts.isEmpty()) {
            const bool vouchersLost =
                period.losses.entriesWithoutVoucher > 0 || !period.losses.impossibleVouchers.empty();
            lines << tr8(vouchersLost ? period.vouchers : period.entries) + parts.join(tr8(" ja ")) +
                         QLatin1Char('.');
        }
    }
    QStringList unread;
    QStringList lost; // what the unread stretches may have held
    if (salvaged) {
        for (const SalvagedKind& kind : kSalvagedKinds) {
            const QStringList kindLines = unreadLines(book, *salvaged, kind);
            unread << kindLines;
            if (!kindLines.isEmpty()) {
                // Vouchers and entries go together: a stretch of either may have held both.
                for (const char* word : kind.lost ? std::vector<const char*>{kind.lost}
                                                  : std::vector<const char*>{"tositteita", "vientejä"}) {
                    if (!lost.contains(tr8(word))) {
                        lost << tr8(word);
                    }
                }
            }
        }
    }
    QStringList checked; // rows read from a damaged page, whose values may not be the stored ones
    if (salvaged) {
        for (const SalvagedKind& kind : kSalvagedKinds) {
            if (const QString part = checkedPart(book, *salvaged, kind); !part.isEmpty()) {
                checked << part;
            }
        }
    }
    if (lines.isEmpty() && unread.isEmpty() && checked.isEmpty()) {
        return {};
    }
    if (!unread.isEmpty()) {
        QString what = lost.takeLast();
        if (!lost.isEmpty()) {
            what = lost.join(QStringLiteral(", ")) + tr8(" tai ") + what;
        }
        lines << tr8("Kaikkia rivejä ei voitu lukea vioittuneesta tietokannasta. Näistä kohdista on voinut "
                     "kadota ") +
                     what + tr8(", eikä niiden tarkkaa määrää voida tietää:")
              << unread;
    }
    if (!checked.isEmpty()) {
        lines << tr8("Vioittuneesta kohdasta luetut rivit kannattaa tarkistaa varmuuskopiosta tai "
                     "tositteista: ") +
                     checked.join(QStringLiteral("; ")) + QLatin1Char('.');
    }
    lines << (unread.isEmpty() && checked.isEmpty() ? advice.found : advice.unread);
    if (losses.current.entriesWithoutVoucher > 0 || losses.previous.entriesWithoutVoucher > 0) {
        lines << tr8("Tositteiden tarkistus poistaa ilman tositetta jääneet viennit, kun Tositteet avataan.");
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void SetRepairedBookCheck(std::function<RepairLosses(db::Database&)> check) {
    repairedBookCheck() = std::move(check);
}

bool AcceptRepairedBook(db::Database& book, const QString& path, const db::SalvageReport* salvaged) {
    struct Main {
        const char* table;
        const char* one;
        const char* other;
    };
    const Main tables[] = {
        {"to", "tosite", "tositetta"},
        {"vi", "vienti", "vientiä"},
        {"tl", "tili", "tiliä"},
    };
    QStringList counts;
    QStringList empty;
    for (const Main& m : tables) {
        const qint64 n = rowCount(book, m.table);
        counts << counted(n, m.one, m.other);
        if (n == 0) {
            empty << tr8(m.other);
        }
    }
    prompts().plain(tr8("Tietokanta on korjattu. Korjatussa tietokannassa on ") + counts[0] +
                    QStringLiteral(", ") + counts[1] + tr8(" ja ") + counts[2] + QStringLiteral(".\n") +
                    tr8("Vioittunut alkuperäinen tietokanta on tallessa nimellä ") + path +
                    QStringLiteral("OLD"));
    const LossAdvice advice{
        tr8("Vertaa korjattua tietokantaa varmuuskopioon tai tallessa olevaan alkuperäiseen tietokantaan ") +
            path + tr8("OLD, tai palauta tietokanta varmuuskopiolta."),
        tr8("Tarkista nämä tositteet tai palauta tietokanta varmuuskopiolta tai tallessa olevasta "
            "alkuperäisestä tietokannasta ") +
            path + QStringLiteral("OLD."),
    };
    if (const QString lost = lossesText(book, salvaged, advice); !lost.isEmpty()) {
        prompts().plain(lost);
    }
    if (empty.isEmpty()) {
        return true;
    }
    QString missing = empty.takeLast();
    if (!empty.isEmpty()) {
        missing = empty.join(QStringLiteral(", ")) + tr8(" eikä ") + missing;
    }
    return prompts().askYesNo(
        tr8("Korjatussa tietokannassa ei ole yhtään ") + missing +
        tr8(", joten tietoja on voinut kadota korjauksessa. Jatketaanko korjatulla "
            "tietokannalla?\nJos et jatka, palauta tietokanta varmuuskopiolta ennen kuin "
            "käytät Kontavaa."));
}

OpenFailure OpenBook(const QString& path, db::Database& book, QString* message, bool readOnly,
                     bool holdWrites) {
    book = db::Database();
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        return OpenFailure::Missing;
    }
    try {
        db::OpenOptions options = BookOpenOptions();
        options.readOnly = readOnly;
        options.holdWrites = holdWrites;
        book = db::Engine::OpenDatabase(path, options);
        return OpenFailure::None;
    } catch (const db::DbError& e) {
        if (message) {
            *message = e.message();
        }
        switch (e.number()) {
        case db::err::FileNotFound:
        case db::err::PathNotFound:
            return OpenFailure::Missing;
        case db::err::Damaged:
            return JudgeDamagedFile(path);
        case db::err::NotABook:
            return OpenFailure::NotABook;
        case db::err::FileInUse:
        case db::err::Locked:
            return OpenFailure::Locked;
        case db::err::NoPermission:
            return OpenFailure::NoPermission;
        case db::err::DiskFull:
            return OpenFailure::DiskFull;
        default:
            return OpenFailure::Other;
        }
    } catch (const std::exception& e) {
        if (message) {
            *message = QString::fromLocal8Bit(e.what());
        }
        return OpenFailure::Other;
    }
}

QString OpenFailureText(OpenFailure failure, const QString& path, const QString& engineMessage) {
    switch (failure) {
    case OpenFailure::NotABook:
        return tr8("Tiedosto ei ole Kontavan tietokanta, korjaa asetuksista tietokannan nimi.\n") + path;
    case OpenFailure::OldFormat:
        return tr8("Tietokanta on vanhaa Access-muotoa, jota tämä Kontavan versio ei osaa avata. "
                   "Tiedostoa ei ole muutettu.\n") +
               path;
    case OpenFailure::Locked:
        return tr8("Tietokanta on toisen ohjelman käytössä, eikä Kontava voi avata sitä. Sulje muut "
                   "tietokantaa käyttävät ohjelmat ja käynnistä Kontava uudelleen.\n") +
               path;
    case OpenFailure::NoPermission:
        return tr8("Kontavalla ei ole oikeutta avata tietokantaa. Tarkista tiedoston ja sen kansion "
                   "käyttöoikeudet.\n") +
               path;
    case OpenFailure::DiskFull:
        return tr8("Levy on täynnä, eikä Kontava voi avata tietokantaa. Vapauta levytilaa ja käynnistä "
                   "Kontava uudelleen. Tietokantaa ei ole muutettu.\n") +
               path;
    default: {
        // The engine's text ends with the path, which is told on a line of its own.
        QString text = engineMessage;
        const QString named = QStringLiteral(": ") + QDir::toNativeSeparators(path);
        if (text.endsWith(named)) {
            text.chop(named.size());
        }
        return tr8("Tietokannan avaaminen ei onnistunut: ") + text + QLatin1Char('\n') + path;
    }
    }
}

bool LockedWhileWriting(const db::DbError& e) {
    if (e.number() != db::err::Locked || e.sqliteCode() == 0) {
        return false;
    }
    // The statement that met the lock tells whether it was a write (a transaction's start or end
    // included).
    static const QRegularExpression write(
        QStringLiteral(
            "^\\s*(INSERT|UPDATE|DELETE|BEGIN|COMMIT|SAVEPOINT|RELEASE|CREATE|ALTER|DROP|REPLACE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return write.match(e.sql()).hasMatch();
}

QString LockedWhileWritingText(const QString& path) {
    return tr8("Muutosta ei voitu tallentaa, koska toinen ohjelma kirjoittaa parhaillaan tietokantaan. "
               "Mitään ei tallennettu. Yritä uudelleen.\n") +
           path;
}

namespace {

// The losses of a repaired copy that the road could not put in the book's place, told as a first
// repair tells them, and the advice to compare it with the damaged book still at path. The copy is
// only read.
void tellLossesOfRepairedCopy(const QString& path, const QString& copy, const db::SalvageReport& salvaged) {
    db::Database book;
    QString engineMessage;
    if (OpenBook(copy, book, &engineMessage, true) != OpenFailure::None) {
        LogFailure(QStringLiteral("reading the repaired copy %1 for what it lost").arg(copy), engineMessage);
        return;
    }
    const QString advice = tr8("Vertaa korjattua tietokantaa ") + copy +
                           tr8(" varmuuskopioon tai vioittuneeseen tietokantaan ") + path +
                           tr8(", tai palauta tietokanta varmuuskopiolta.");
    const QString lost = lossesText(book, &salvaged, {advice, advice});
    book.Close();
    if (!lost.isEmpty()) {
        prompts().plain(lost);
    }
}

} // namespace

void WatchRepairRenames(std::function<void(const QString& from, const QString& to)> watcher) {
    renameWatcher() = std::move(watcher);
}

bool RepairRoad(const QString& path, db::SalvageReport* salvaged) {
    auto& p = prompts();
    p.plain(tr8("Tietokanta on vioittunut edellisen käyttökerran lopetuksen yhteydessä, yritän korjata "
                "tietokannan. Odota hetki."));
    const QString repaired = path + QLatin1Char('2');
    const QString damaged = path + QStringLiteral("OLD");
    // A road that stops beside a repaired copy or an earlier damaged book names them, so that the
    // user does not restore an older backup over work that lies in them.
    const auto whereTheyLie = [&](const QString& repairedCopy) {
        QString text;
        if (!repairedCopy.isEmpty()) {
            text += QLatin1Char('\n') + repairedCopy + repaired;
        }
        if (QFileInfo::exists(damaged)) {
            text += tr8("\nAiemmin vioittunut tietokanta on tallessa nimellä ") + damaged;
        }
        return text;
    };
    const bool leftOver = QFileInfo::exists(repaired);
    db::SalvageReport report;
    try {
        // Every readable row into a fresh file; the damaged book itself is only read.
        report = db::Engine::SalvageDatabase(path, repaired, RepairSalvageOptions());
    } catch (const std::exception& e) {
        LogFailure("salvaging the damaged book in the repair");
        QString text = tr8("Tietokannan korjaus ei onnistunut. Palauta tietokanta varmuuskopiolta ennen kuin "
                           "jatkat Kontavan käyttöä.");
        // Room is all that a salvage stopped by a full disk needs: a restore would lose the work
        // since the backup.
        if (const auto* failure = dynamic_cast<const db::DbError*>(&e);
            failure && failure->number() == db::err::DiskFull) {
            text += QLatin1Char('\n') +
                    OpenFailureText(OpenFailure::DiskFull, QFileInfo(path).absolutePath(), QString());
        }
        // An earlier road's copy stops this one: nothing is overwritten.
        if (leftOver) {
            text += whereTheyLie(db::Engine::CheckIntegrity(repaired)
                                     ? tr8("Aiemmin korjattu tietokanta on tallessa nimellä ")
                                     : tr8("Korjattua tietokantaa ei voitu tallentaa, koska samanniminen "
                                           "tiedosto on jo olemassa: "));
        }
        p.plain(text);
        return false;
    }
    for (const db::UnreadDefinition& table : report.unreadDefinitions) {
        LogFailure(QStringLiteral("reading the stored definition of table %1 in the repair").arg(table.name),
                   table.cause + (table.madeEmpty ? QStringLiteral("; made empty in the repaired book")
                                                  : QStringLiteral("; left out of the repaired book for the "
                                                                   "upgrade to make again")));
    }
    // Side files beside the damaged book that hold no log (an index, an empty log or journal) go, so
    // that the original is kept as one file; a log or journal with content stays with it.
    if (QFileInfo(path + QStringLiteral("-wal")).size() == 0) {
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    }
    if (QFileInfo(path + QStringLiteral("-journal")).size() == 0) {
        QFile::remove(path + QStringLiteral("-journal"));
    }
    const auto logRename = [](const QString& from, const QString& to, const QString& why) {
        LogFailure(QStringLiteral("the repair's rename of %1 to %2").arg(from, to), why);
    };
    if (const auto why = renameWithSideFiles(path, damaged)) {
        logRename(path, damaged, *why);
        p.plain(tr8("Vioittuneen tietokannan uudelleen nimeäminen ei onnistu.") +
                whereTheyLie(tr8("Korjattu tietokanta on tallessa nimellä ")));
        // The copy is the repair of this damage, and may lack rows as a first repair may.
        tellLossesOfRepairedCopy(path, repaired, report);
        return false;
    }
    if (const auto why = renameWithSideFiles(repaired, path)) {
        logRename(repaired, path, *why);
        // No file is left under the book's name: the next start would call the book missing.
        p.plain(tr8("Korjatun tietokannan uudelleen nimeäminen ei onnistu.\nKorjattu tietokanta on tallessa "
                    "nimellä ") +
                repaired + tr8("\nVioittunut alkuperäinen tietokanta on tallessa nimellä ") + damaged);
        return false;
    }
    if (salvaged) {
        *salvaged = std::move(report);
    }
    return true;
}

void CheckCurrencySymbol() {
    const QString one = QLocale().toCurrencyString(1.0, currencySymbol(), 2).toLower();
    if (!one.contains(QLatin1String("mk"))) {
        return;
    }
    const QStringList lines{
        tr8("Windowsin kansallisuus / maakohtaisissa asetuksissa on valuuttatunnuksena vielä 'mk'."),
        tr8("Kontava ja monet muut ohjelmat käyttävät tätä asetusta näytöllä ja tulosteilla."),
        QString(),
        tr8("Vaihtaaksesi valuuttatunnuksen € merkkiin, toimi seuraavasti:"),
        tr8("1. Avaa Käynnistä -valikosta Ohjauspaneeli (Control Panel)."),
        tr8("2. Avaa Kansallisuus (tai Maakohtaiset) asetukset (Regional and Language Options)."),
        tr8("3. Avaa Valuutta välilehti (Currency)."),
        tr8("4. Aseta valuuttatunnukseksi €."),
        QString(),
        tr8("Yksityiskohdat vaihtelevat eri Windows versioissa."),
        tr8("Lisätietoja asiasta löydät Windowsin käyttöohjeista."),
    };
    ShowInfo(lines.join(QLatin1Char('\n')));
}

int GetOSVersion() {
    const OsVersion v = osVersion();
    if (v.platformId == 1) {
        switch (v.minor) {
        case 0:
            return 1;
        case 10:
            return 2;
        case 90:
            return 3;
        default:
            return 0;
        }
    }
    if (v.platformId == 2) {
        switch (v.major) {
        case 3:
            return 4;
        case 4:
            return 5;
        case 5:
            return v.minor == 0 ? 6 : v.minor == 1 ? 7 : v.minor == 2 ? 8 : 0;
        case 6:
            return 9;
        default:
            return 0;
        }
    }
    return 0;
}

namespace {

// What tells whether a book's file was written: its header (change counter, page count, journal
// mode) and size, and which side files lie beside it.
struct BookStamp {
    QByteArray header;
    qint64 size = -1;
    bool wal = false;
    bool shm = false;
    bool operator==(const BookStamp&) const = default;
};

// Why the book's upgrade failed, as the program's connection then tells it to every window.
const char* const kFullDiskUpgrade =
    "Levy on täynnä, eikä tietokannan rakennetta voitu päivittää tämän Kontavan version mukaiseksi.";
const char* const kFullDiskAdvice = "Vapauta levytilaa ja käynnistä Kontava uudelleen.";
const char* const kWriteProtectedUpgrade =
    "Tietokanta on kirjoitussuojatussa tilassa, eikä sen rakennetta voitu päivittää tämän Kontavan version "
    "mukaiseksi. Muuta tietokanta kirjoitettavaan tilaan ja käynnistä Kontava uudelleen.";

// A book that cannot be read well enough to tell counts as needing nothing.
UpgradeNeeds upgradeNeededIfReadable(db::Database& book) {
    try {
        return UpgradeNeeded(book);
    } catch (const std::exception&) {
        return {};
    }
}

BookStamp stampOf(const QString& path) {
    BookStamp stamp;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        stamp.header = file.read(100);
        stamp.size = file.size();
    }
    stamp.wal = QFileInfo::exists(path + QStringLiteral("-wal"));
    stamp.shm = QFileInfo::exists(path + QStringLiteral("-shm"));
    return stamp;
}

} // namespace

void StartUp::Run() {
    auto& s = Settings();
    s.AppTitle = QStringLiteral("Kontava");
    s.IniFileName = QStringLiteral("ovkontava.ini");
    Prompts::setTitle(s.AppTitle);
    // The two further settings the control starts with; they change nothing in a print.
    MainReportControl().setExtraSetting(1, 0);
    MainReportControl().setExtraSetting(2, 0);
    s.PrintCopies = 1;

    CheckCurrencySymbol();
    try {
        ReadIniSettings();
    } catch (const std::exception&) {
        // An unreadable settings file leaves the defaults; the open below says what is missing.
    }
    if (s.MultiDbEnabled) {
        ChooseDatabase();
    }

    db::Database book;
    OpenTheBook(book);
    if (book.IsOpen()) {
        opened_ = true;
        PrepareTheBook(book);
    }
    caption_ = s.AppTitle + QStringLiteral(" - ") + s.AssociationName;
    book.Close();
}

void StartUp::ChooseDatabase() {
    auto& s = Settings();
    FileDialogOptions options;
    options.title = QStringLiteral("Seuran valinta");
    options.filter = QStringLiteral("Database (*.mdb)|*.mdb");
    if (s.DatabasePath.right(4).contains(QLatin1String("mdb"), Qt::CaseInsensitive)) {
        options.fileName = s.DatabasePath;
    } else {
        options.folder = s.DatabasePath;
    }
    // A cancelled dialog still names its preset: the configured book, or nothing when only its
    // folder was preset.
    SaveDatabasePath(prompts().openFile(options).value_or(options.fileName));
}

void StartUp::OpenTheBook(db::Database& book) {
    auto& s = Settings();
    for (;;) {
        // A book the user keeps write-protected is only read, whoever runs the program.
        bool readOnly = false;
        if (!s.DatabasePath.isEmpty() && IsReadOnly(s.DatabasePath)) {
            ShowInfo(
                tr8("Tietokanta on kirjoitussuojatussa tilassa.\nEnnen avaamista Kontavassa sen tulee olla "
                    "kirjoitettavassa tilassa."));
            if (!prompts().askYesNo(
                    tr8("Haluatko, että Kontava muuttaa tietokannan kirjoitettavaan tilaan?"))) {
                readOnly = true;
            } else if (!ClearReadOnly(s.DatabasePath)) {
                ShowInfo(tr8("Kirjoitussuojauksen poistaminen ei jostain syystä onnistunut."));
                readOnly = true;
            }
        }
        QString engineMessage;
        const OpenFailure failure = OpenBook(s.DatabasePath, book, &engineMessage, readOnly, true);
        switch (failure) {
        case OpenFailure::None:
            return;
        case OpenFailure::Missing:
            ShowInfo(tr8(kMissingText));
            if (!prompts().askYesNo(tr8(kFallbackQuestion))) {
                return;
            }
            s.DatabasePath = programFolder() + QStringLiteral("/demo1.mdb");
            fallback_ = true;
            continue;
        case OpenFailure::Damaged: {
            db::SalvageReport salvaged;
            if (!RepairRoad(s.DatabasePath, &salvaged)) {
                return;
            }
            repaired_ = true;
            // The repaired book is used at once, upgraded and with its settings loaded.
            const OpenFailure again = OpenBook(s.DatabasePath, book, &engineMessage, false, true);
            if (again != OpenFailure::None) {
                locked_ = again == OpenFailure::Locked;
                ShowInfo(OpenFailureText(again == OpenFailure::Damaged ? OpenFailure::Other : again,
                                         s.DatabasePath, engineMessage));
            } else if (!AcceptRepairedBook(book, s.DatabasePath, &salvaged)) {
                // Declined: the start goes on without the book, so a backup can be restored.
                book.Close();
                book = db::Database();
            }
            return;
        }
        default:
            locked_ = failure == OpenFailure::Locked;
            ShowInfo(OpenFailureText(failure, s.DatabasePath, engineMessage));
            return;
        }
    }
}

void StartUp::PrepareTheBook(db::Database& book) {
    auto& s = Settings();
    const auto upgradeFailed = [](const QString& why) {
        ShowInfo(
            tr8("Tietokannan rakennetta ei voitu päivittää tämän Kontavan version mukaiseksi. Tietokanta "
                "voi olla tehty toisella Kontavan versiolla tai kirjoitussuojattu.\n") +
            why);
    };
    const BookStamp before = stampOf(s.DatabasePath);
    bool upgraded = false;
    // The program's connection then writes nothing of its own into the book, and refuses it with
    // the reason when it lacks fields or tables the windows read.
    const auto refuseBook = [&s, &book](int number, const QString& reason) {
        SharedDBC().UpgradeFailed(s.DatabasePath, db::DbError(number, reason),
                                  upgradeNeededIfReadable(book).fieldsOrTables);
    };
    try {
        // A book opened only for reading is not upgraded; nothing is written to it. The shared
        // journal mode and the layer's indexes come only after an upgrade that succeeded, so a
        // failed one leaves an old book in its old mode.
        if (!book.IsReadOnly()) {
            UpdateDatabase(book);
            upgraded = true;
            book.CompleteOpen();
        } else if (upgradeNeededIfReadable(book).fieldsOrTables) {
            refuseBook(db::err::ReadOnly, tr8(kWriteProtectedUpgrade));
        }
    } catch (const db::DbError& e) {
        LogFailure("the book's upgrade at the start");
        if (e.number() == db::err::DiskFull) {
            // "Not changed" only when the book's bytes say so.
            const bool unchanged = stampOf(s.DatabasePath) == before;
            if (!upgraded) {
                ShowInfo(tr8(kFullDiskUpgrade) + QLatin1Char(' ') +
                         (unchanged ? tr8("Tietokantaa ei ole muutettu. ") : QString()) +
                         tr8(kFullDiskAdvice) + QLatin1Char('\n') + s.DatabasePath);
                refuseBook(db::err::DiskFull,
                           tr8(kFullDiskUpgrade) + QLatin1Char(' ') + tr8(kFullDiskAdvice));
            } else if (unchanged) {
                ShowInfo(OpenFailureText(OpenFailure::DiskFull, s.DatabasePath, e.message()));
            } else {
                ShowInfo(
                    tr8("Levy on täynnä, eikä Kontava voi avata tietokantaa. Vapauta levytilaa ja käynnistä "
                        "Kontava uudelleen.\n") +
                    s.DatabasePath);
            }
        } else if (e.number() == db::err::Locked || e.number() == db::err::FileInUse) {
            locked_ = true;
            ShowInfo(OpenFailureText(OpenFailure::Locked, s.DatabasePath, e.message()));
        } else if (upgraded) {
            ShowInfo(OpenFailureText(OpenFailure::Other, s.DatabasePath, e.message()));
        } else {
            upgradeFailed(e.message());
            if (e.number() == db::err::ReadOnly) {
                refuseBook(db::err::ReadOnly, tr8(kWriteProtectedUpgrade));
            }
        }
    } catch (const std::exception& e) {
        upgradeFailed(QString::fromLocal8Bit(e.what()));
    }
    if (fallback_) {
        SaveDatabasePath(s.DatabasePath);
    }
    LoadSettings(book);
}

bool StartUp::ShouldShowDemoNotice() const {
    const QString& path = Settings().DatabasePath;
    const QString folder = programFolder() + QLatin1Char('/');
    return GetOSVersion() == 9 && path.startsWith(folder, Qt::CaseInsensitive) &&
           path.indexOf(QLatin1String("demo"), 1, Qt::CaseInsensitive) >= 1;
}

} // namespace kontava
