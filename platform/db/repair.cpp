// Repair of a damaged book: every row that can still be read is copied into a fresh file.
#include "btree_pages.h"
#include "db/database.h"
#include "internal.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <new>
#include <optional>

namespace db {

namespace {

int salvageProbeLimit = 20000;

QString text(sqlite3_stmt* stmt, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(stmt, column)) : QString();
}

// A raw connection closed when it goes out of scope.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_OK;
    Prepared(sqlite3* db, const QString& sql) {
        rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    }
    ~Prepared() { sqlite3_finalize(stmt); }
    bool ok() const { return rc == SQLITE_OK && stmt; }
};

[[noreturn]] void nothingReadable(const QString& path, const QString& why) {
    throw DbError(
        err::Damaged,
        QStringLiteral("Vioittuneesta tietokannasta ei voitu lukea mitään (%1): %2").arg(why, path));
}

// The failure of a statement on the salvaged book: a failed salvage, whatever the statement.
[[noreturn]] void copyFailed(sqlite3* db, int rc, const QString& sql) {
    const int code = sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc;
    const char* message = sqlite3_errmsg(db);
    if (detail::diskFull(code, db)) {
        throw DbError(err::DiskFull, detail::engineText(SQLITE_FULL, message), sql, code);
    }
    throw DbError(detail::jetNumber(code, message), detail::engineText(code, message), sql, code);
}

// Runs statements on the salvaged book; their failure is returned, not passed over.
int execOn(sqlite3* db, const QString& sql) {
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

void execOrThrow(sqlite3* db, const QString& sql) {
    if (const int rc = execOn(db, sql); rc != SQLITE_OK) {
        copyFailed(db, rc, sql);
    }
}

struct SchemaEntry {
    QString type;
    QString name;
    QString sql;
    quint32 root = 0;
};

// The file of the damaged book read page by page, and the pages its integrity check names.
struct Pages {
    const detail::PageFile* file = nullptr;
    detail::NamedPages damaged;
    detail::LeafReader* leaves = nullptr; // of the trees of the file
};

// The text the bytes hold; nothing when they are not UTF-8.
std::optional<QString> utf8(const QByteArray& bytes) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder decodes only when its result is made a string, and only then knows of an error.
    QString text = decode(bytes);
    if (decode.hasError()) {
        return std::nullopt;
    }
    return text;
}

// Whether a value read from a damaged page is one its column can hold in this book: a number of
// the column's size, a text that is text, a date that is a date. Anything else is garbage.
bool readsAs(const detail::StoredValue& v, const detail::DeclaredType& type) {
    using Kind = detail::StoredValue::Kind;
    if (v.kind == Kind::Null) {
        return true;
    }
    if (!type.known) {
        return v.kind != Kind::Text || utf8(v.bytes);
    }
    const bool number = v.kind == Kind::Integer || (v.kind == Kind::Real && std::isfinite(v.r));
    switch (type.type) {
    case DataType::Boolean:
        return v.kind == Kind::Integer;
    case DataType::Integer:
        return v.kind == Kind::Integer && v.i >= std::numeric_limits<qint16>::min() &&
               v.i <= std::numeric_limits<qint16>::max();
    case DataType::Long:
        return v.kind == Kind::Integer && v.i >= std::numeric_limits<qint32>::min() &&
               v.i <= std::numeric_limits<qint32>::max();
    case DataType::Currency:
        return number && (v.kind == Kind::Integer ? v.i > -922337203685477 && v.i < 922337203685477
                                                  : std::fabs(v.r) < 9.2e14);
    case DataType::Double:
        return number;
    case DataType::Date:
        if (const auto text = v.kind == Kind::Text ? utf8(v.bytes) : std::nullopt) {
            return !detail::dateFromStorage(*text).isNull();
        }
        return false;
    case DataType::Text:
    case DataType::Memo: {
        const auto read = v.kind == Kind::Text ? utf8(v.bytes) : std::nullopt;
        if (!read) {
            return false;
        }
        const QString& text = *read;
        for (const QChar c : text) {
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
                c != QLatin1Char('\r')) {
                return false;
            }
        }
        return type.type == DataType::Memo || type.size <= 0 || text.size() <= type.size;
    }
    }
    return false;
}

// Moves the whole log of the book open on db into its file; true when nothing is left in the log.
bool checkpointed(sqlite3* db) {
    Prepared st(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return st.ok() && sqlite3_step(st.stmt) == SQLITE_ROW && sqlite3_column_int(st.stmt, 0) == 0;
}

// The pages the book's integrity check names, all of them: the check runs without a limit on its
// findings.
detail::NamedPages damagedPages(sqlite3* db) {
    Prepared st(db, QStringLiteral("PRAGMA integrity_check(%1)").arg(std::numeric_limits<int>::max()));
    QString lines;
    while (st.ok() && sqlite3_step(st.stmt) == SQLITE_ROW) {
        lines += text(st.stmt, 0) + QLatin1Char('\n');
    }
    return detail::PagesNamed(lines);
}

// Copies the rows of one table, made in dst already, into it. Its tree is read from the file page
// by page: the rows of a sound leaf come over as they are; from a damaged leaf come the rows
// whose key lies within the bounds its parent gives it and whose values read with their column
// types, and they are told as read from a damaged place; the reading goes on at the next page's
// bounds, never at a key read from a damaged page. Below a damaged interior page, and for a
// whole table whose root is damaged or when the file cannot be read page by page, the engine's
// seeks read on past the damage; the rows they reach through a damaged page are told as read from
// a damaged place too, for which page held them cannot be known. Each stretch of keys between two kept rows
// that may have held rows that did not come over is told. A failure of dst itself (a full disk) throws: a
// copy that lacks rows for want of room is no repair.
class TableCopy {
public:
    // source: the table's name in src, when it is another than in dst.
    TableCopy(sqlite3* src, sqlite3* dst, const QString& table, const QString& source = QString())
        : src_(src), dst_(dst) {
        told_.name = table;
        quoted_ = detail::quoteIdentifier(table);
        source_ = source.isEmpty() ? quoted_ : detail::quoteIdentifier(source);
        Prepared info(dst, QStringLiteral("PRAGMA table_xinfo(%1)").arg(quoted_));
        int pks = 0;
        bool integerPk = false;
        int pkColumn = -1;
        while (info.ok() && sqlite3_step(info.stmt) == SQLITE_ROW) {
            if (sqlite3_column_int(info.stmt, 6) != 0) {
                hidden_ = true; // generated columns are not stored with the row
                continue;
            }
            columns_ << detail::quoteIdentifier(text(info.stmt, 1));
            types_.push_back(detail::parseDeclaredType(text(info.stmt, 2)));
            if (sqlite3_column_int(info.stmt, 5) > 0) {
                ++pks;
                pkColumn = int(columns_.size()) - 1;
                integerPk =
                    text(info.stmt, 2).trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            }
        }
        alias_ = pks == 1 && integerPk ? pkColumn : -1;
        if (columns_.isEmpty()) {
            throw DbError(err::Damaged,
                          QStringLiteral("Taulua %1 ei ole korjatussa tietokannassa").arg(table));
        }
    }

    SalvagedTable copy(quint32 root, const Pages& pages) {
        const std::optional<std::vector<detail::TreePart>>* tree = nullptr;
        if (pages.leaves && root > 0 && !hidden_) {
            tree = &pages.leaves->parts(root);
        }
        if (!tree || !*tree) {
            // Every row is reached through the damaged root, when it is the root that failed.
            seek(std::nullopt, std::nullopt, pages.file && root > 0 && !hidden_);
            return told_;
        }
        const std::vector<detail::TreePart>& parts = **tree;
        std::map<quint32, std::vector<const detail::TreePart*>> references;
        for (const detail::TreePart& part : parts) {
            if (part.kind == detail::TreePart::Kind::Leaf) {
                references[part.page].push_back(&part);
            }
        }
        for (const detail::TreePart& part : parts) {
            if (part.kind == detail::TreePart::Kind::Subtree) {
                seek(part.low, part.high, true);
            } else {
                copyLeaf(*pages.leaves->read(part.page), part, references.at(part.page));
            }
        }
        return told_;
    }

private:
    // Until a row is kept after it, a damaged place stays open at the last row kept before it.
    void lose(std::optional<qint64> rows) {
        if (!open_) {
            open_ = true;
            told_.unread.push_back({lastKept_, std::nullopt, qint64(0)});
        }
        UnreadKeys& gap = told_.unread.back();
        gap.atMost = gap.atMost && rows ? std::optional<qint64>(*gap.atMost + *rows) : std::nullopt;
    }
    void keep(qint64 key, bool fromDamage) {
        if (open_) {
            told_.unread.back().before = key;
            open_ = false;
        }
        lastKept_ = key;
        ++told_.rows;
        if (fromDamage) {
            told_.readFromDamage.push_back(key);
        }
    }
    // The row the last insert brought, kept; or lost when the salvaged table refuses it, as much as
    // one that could not be read.
    void settle(int inserted, qint64 key, bool fromDamage, const QString& sql) {
        if (inserted == SQLITE_DONE && sqlite3_changes(dst_) > 0) {
            keep(key, fromDamage);
        } else if (inserted == SQLITE_DONE || (inserted & 0xFF) == SQLITE_CONSTRAINT ||
                   (inserted & 0xFF) == SQLITE_MISMATCH) {
            lose(qint64(1));
        } else {
            copyFailed(dst_, inserted, sql);
        }
    }

    // The insert of a row read from the file with its first count columns; the others take their
    // defaults, as the engine reads a row stored before they were added.
    struct StoredInsert {
        QString sql;
        std::unique_ptr<Prepared> statement;
    };
    StoredInsert& storedInsert(size_t count) {
        StoredInsert& slot = inserts_[count];
        if (slot.statement) {
            return slot;
        }
        QStringList names{QStringLiteral("rowid")};
        for (size_t i = 0; i < count; ++i) {
            if (int(i) != alias_) {
                names << columns_[qsizetype(i)];
            }
        }
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i) {
            marks << QStringLiteral("?");
        }
        slot.sql = QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                       .arg(quoted_, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        slot.statement = std::make_unique<Prepared>(dst_, slot.sql);
        if (!slot.statement->ok()) {
            copyFailed(dst_, slot.statement->rc, slot.sql);
        }
        return slot;
    }

    void insertStored(const detail::StoredRow& row, bool fromDamage) {
        StoredInsert& stored = storedInsert(row.values.size());
        Prepared& insert = *stored.statement;
        sqlite3_reset(insert.stmt);
        sqlite3_clear_bindings(insert.stmt);
        sqlite3_bind_int64(insert.stmt, 1, row.key);
        int mark = 2;
        for (size_t i = 0; i < row.values.size(); ++i) {
            if (int(i) == alias_) {
                continue;
            }
            const detail::StoredValue& v = row.values[i];
            switch (v.kind) {
            case detail::StoredValue::Kind::Null:
                sqlite3_bind_null(insert.stmt, mark);
                break;
            case detail::StoredValue::Kind::Integer:
                sqlite3_bind_int64(insert.stmt, mark, v.i);
                break;
            case detail::StoredValue::Kind::Real:
                sqlite3_bind_double(insert.stmt, mark, v.r);
                break;
            case detail::StoredValue::Kind::Text:
                sqlite3_bind_text(insert.stmt, mark, v.bytes.constData(), int(v.bytes.size()),
                                  SQLITE_TRANSIENT);
                break;
            case detail::StoredValue::Kind::Blob:
                sqlite3_bind_blob(insert.stmt, mark, v.bytes.constData(), int(v.bytes.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            ++mark;
        }
        settle(sqlite3_step(insert.stmt), row.key, fromDamage, stored.sql);
    }

    // The row a seek's select brought (its key, then every column), as stored.
    detail::StoredRow storedRow(sqlite3_stmt* select) const {
        detail::StoredRow row{sqlite3_column_int64(select, 0), {}};
        for (int i = 1; i <= int(columns_.size()); ++i) {
            detail::StoredValue v;
            switch (sqlite3_column_type(select, i)) {
            case SQLITE_INTEGER:
                v.kind = detail::StoredValue::Kind::Integer;
                v.i = sqlite3_column_int64(select, i);
                break;
            case SQLITE_FLOAT:
                v.kind = detail::StoredValue::Kind::Real;
                v.r = sqlite3_column_double(select, i);
                break;
            case SQLITE_TEXT:
                v.kind = detail::StoredValue::Kind::Text;
                v.bytes = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(select, i)),
                                     sqlite3_column_bytes(select, i));
                break;
            case SQLITE_BLOB:
                v.kind = detail::StoredValue::Kind::Blob;
                v.bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(select, i)),
                                     sqlite3_column_bytes(select, i));
                break;
            default:
                break;
            }
            row.values.push_back(std::move(v));
        }
        return row;
    }

    bool fitsColumns(const detail::StoredRow& row) const {
        if (row.values.size() > types_.size()) {
            return false;
        }
        for (size_t i = 0; i < row.values.size(); ++i) {
            if (int(i) != alias_ && !readsAs(row.values[i], types_[i])) {
                return false;
            }
        }
        return true;
    }

    static bool within(const detail::TreePart& part, qint64 key) {
        return (!part.low || key > *part.low) && (!part.high || key <= *part.high);
    }

    // The rows of a leaf page within the bounds of one of its references (each of the page's
    // references in this tree, in key order). A page reached again is not read again: each
    // reference takes the rows within its bounds, and the cells within none of them are lost once,
    // at the first; a reference that finds none of the page's rows stands for a page that is lost.
    void copyLeaf(const detail::LeafCells& leaf, const detail::TreePart& part,
                  const std::vector<const detail::TreePart*>& references) {
        const auto cell = [&](size_t pointer) -> const std::optional<detail::StoredRow>& {
            return leaf.rows[leaf.pointers[pointer]];
        };
        bool damaged = part.damaged || !leaf.read;
        // A page no check names is still damaged when its rows do not read, or their keys do not
        // rise within its bounds.
        std::optional<qint64> previous;
        for (size_t i = 0; !damaged && i < leaf.pointers.size(); ++i) {
            const auto& row = cell(i);
            damaged = !row || !within(part, row->key) || (previous && row->key <= *previous);
            if (row) {
                previous = row->key;
            }
        }
        if (!leaf.read) {
            // How many rows the page held cannot be known.
            lose(std::nullopt);
            return;
        }
        if (!damaged) {
            for (size_t i = 0; i < leaf.pointers.size(); ++i) {
                insertStored(*cell(i), false);
            }
            return;
        }
        // A cell pointed at again is checked once.
        std::vector<std::optional<bool>> fits(leaf.rows.size());
        std::vector<std::optional<qint64>> keys;
        for (size_t i = 0; i < leaf.pointers.size(); ++i) {
            const auto& row = cell(i);
            std::optional<bool>& fit = fits[leaf.pointers[i]];
            if (row && within(part, row->key) && !fit) {
                fit = fitsColumns(*row);
            }
            keys.push_back(row && within(part, row->key) && *fit ? std::optional<qint64>(row->key)
                                                                 : std::nullopt);
        }
        const std::vector<bool> chosen = detail::RisingKeys(keys);
        const bool first = references.front() == &part;
        bool found = false;
        for (size_t i = 0; i < leaf.pointers.size(); ++i) {
            const auto& row = cell(i);
            const bool mine = row && within(part, row->key);
            found = found || mine;
            if (chosen[i]) {
                insertStored(*row, true);
            } else if (mine || (first && !(row && std::any_of(references.begin(), references.end(),
                                                              [&](const detail::TreePart* other) {
                                                                  return within(*other, row->key);
                                                              })))) {
                lose(qint64(1));
            }
        }
        if (references.size() > 1 && !found) {
            lose(std::nullopt);
        }
    }

    // Reads the keys above low up to high with the engine's seeks: a damaged place breaks a scan,
    // which then probes for the next key that can be reached and carries on from there.
    // fromDamage tells every row so read as read from a damaged place.
    void seek(std::optional<qint64> low, std::optional<qint64> high, bool fromDamage) {
        constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
        constexpr qint64 Highest = std::numeric_limits<qint64>::max();
        if (low && *low == Highest) {
            return;
        }
        const qint64 top = high ? *high : Highest;
        const QString selectSql =
            QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ?1 AND rowid <= ?2 ORDER BY rowid")
                .arg(columns_.join(QStringLiteral(", ")), source_);
        const QString probeSql =
            QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ?1 AND rowid <= ?2 ORDER BY rowid LIMIT 1")
                .arg(source_);
        QStringList insertColumns = columns_;
        if (alias_ < 0) {
            insertColumns.prepend(QStringLiteral("rowid"));
        }
        QStringList marks;
        for (qsizetype i = 0; i < insertColumns.size(); ++i) {
            marks << QStringLiteral("?");
        }
        const QString insertSql =
            QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                .arg(quoted_, insertColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        Prepared insert(dst_, insertSql);
        if (!insert.ok()) {
            copyFailed(dst_, insert.rc, insertSql);
        }
        Prepared select(src_, selectSql);
        Prepared probe(src_, probeSql);
        if (!select.ok() || !probe.ok()) {
            lose(std::nullopt);
            return;
        }
        const int ProbeLimit = salvageProbeLimit;
        // Smallest rowid from from up to top, or nothing; ok is false when the seek hits damage.
        auto probeAt = [&](qint64 from, bool& ok) -> std::optional<qint64> {
            sqlite3_reset(probe.stmt);
            sqlite3_bind_int64(probe.stmt, 1, from);
            sqlite3_bind_int64(probe.stmt, 2, top);
            const int rc = sqlite3_step(probe.stmt);
            ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
            if (rc == SQLITE_ROW) {
                return sqlite3_column_int64(probe.stmt, 0);
            }
            return std::nullopt;
        };
        qint64 from = low ? *low + 1 : Lowest;
        for (;;) {
            sqlite3_reset(select.stmt);
            sqlite3_bind_int64(select.stmt, 1, from);
            sqlite3_bind_int64(select.stmt, 2, top);
            qint64 last = from;
            bool any = false;
            int rc;
            while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
                last = sqlite3_column_int64(select.stmt, 0);
                any = true;
                if (fromDamage && !fitsColumns(storedRow(select.stmt))) {
                    lose(qint64(1));
                    continue;
                }
                sqlite3_reset(insert.stmt);
                const int first = alias_ >= 0 ? 1 : 0;
                for (int i = first; i <= int(columns_.size()); ++i) {
                    sqlite3_bind_value(insert.stmt, i - first + 1, sqlite3_column_value(select.stmt, i));
                }
                settle(sqlite3_step(insert.stmt), last, fromDamage, insertSql);
            }
            if (rc == SQLITE_DONE || last == top) {
                break;
            }
            lose(std::nullopt);
            // Damage after the last row read: find the first seek position past it that reads again.
            qint64 failed = any ? last : from;
            qint64 step = 1;
            std::optional<qint64> resume;
            bool nothingAfter = false;
            while (probes_ < ProbeLimit) {
                ++probes_;
                const qint64 at = failed > top - step ? top : failed + step;
                bool ok = false;
                const auto r = probeAt(at, ok);
                if (ok) {
                    // Narrow down between the last failing and this working seek position.
                    qint64 lo = failed;
                    qint64 hi = at;
                    resume = r;
                    while (hi - lo > 1 && probes_ < ProbeLimit) {
                        ++probes_;
                        const qint64 mid = lo + (hi - lo) / 2;
                        bool midOk = false;
                        const auto m = probeAt(mid, midOk);
                        if (midOk) {
                            hi = mid;
                            resume = m;
                        } else {
                            lo = mid;
                        }
                    }
                    nothingAfter = !resume;
                    break;
                }
                if (at == top) {
                    nothingAfter = true;
                    break;
                }
                failed = at;
                step = step > Highest / 2 ? Highest : step * 2;
            }
            if (!resume || *resume <= from) {
                // Giving up on the table's last stretch leaves the rest of it unread.
                told_.probeLimit = told_.probeLimit || (!resume && !nothingAfter && !high);
                break;
            }
            from = *resume;
        }
    }

    sqlite3* src_;
    sqlite3* dst_;
    QString quoted_;
    QString source_;
    QStringList columns_;
    std::vector<detail::DeclaredType> types_;
    int alias_ = -1; // the column that is the rowid, or -1
    bool hidden_ = false;
    std::map<size_t, StoredInsert> inserts_;
    SalvagedTable told_;
    bool open_ = false;
    std::optional<qint64> lastKept_;
    int probes_ = 0;
};

// The entries of the book's schema that read, in the order of their keys. The schema is read as
// a table's rows are, page by page and past an entry that does not read, so that one damaged entry
// costs only itself and the entries after it are still used.
struct Schema {
    std::vector<SchemaEntry> entries;
    bool inFull = true; // false: entries may be missing
};

Schema readSchema(sqlite3* src, const Pages& pages) {
    Handle rows;
    if (sqlite3_open_v2(":memory:", &rows.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        throw std::bad_alloc();
    }
    execOrThrow(rows.db, QStringLiteral("CREATE TABLE entries (type TEXT, name TEXT, tbl_name TEXT, "
                                        "rootpage INTEGER, sql TEXT)"));
    // The schema's tree has its root on the first page.
    const SalvagedTable told =
        TableCopy(src, rows.db, QStringLiteral("entries"), QStringLiteral("sqlite_master")).copy(1, pages);
    Schema schema;
    schema.inFull = told.readInFull();
    Prepared st(rows.db, QStringLiteral("SELECT type, name, sql, rootpage FROM entries ORDER BY rowid"));
    while (st.ok() && sqlite3_step(st.stmt) == SQLITE_ROW) {
        const qint64 root =
            sqlite3_column_type(st.stmt, 3) == SQLITE_INTEGER ? sqlite3_column_int64(st.stmt, 3) : 0;
        schema.entries.push_back({text(st.stmt, 0), text(st.stmt, 1), text(st.stmt, 2),
                                  root > 0 && root <= 0x7FFFFFFF ? quint32(root) : 0});
    }
    return schema;
}

} // namespace

void Engine::SetSalvageProbeLimit(int probes) {
    salvageProbeLimit = probes;
}

SalvageReport Engine::SalvageDatabase(const QString& sourcePath, const QString& targetPath,
                                      const SalvageOptions& options) {
    if (sourcePath.isEmpty() || !QFileInfo(sourcePath).isFile()) {
        throw DbError(err::FileNotFound, QStringLiteral("Tiedostoa ei löydy: ") + sourcePath);
    }
    if (QFileInfo::exists(targetPath)) {
        throw DbError(err::AlreadyExists, QStringLiteral("Tiedosto on jo olemassa: ") + targetPath);
    }
    if (QFileInfo(sourcePath).size() == 0) {
        nothingReadable(sourcePath, QStringLiteral("tyhjä tiedosto"));
    }
    // With no log to read or journal to roll back, the damaged book is read as it lies: no side
    // files are made beside it, so none is left beside the original that is kept. Otherwise the
    // book and its log or journal are read from a copy, where the journal can be rolled back and
    // the log read, so that the original and its side file are kept as they were.
    const bool asItLies = QFileInfo(sourcePath + QStringLiteral("-wal")).size() == 0 &&
                          !QFileInfo::exists(sourcePath + QStringLiteral("-journal"));
    std::unique_ptr<detail::BookCopy> copy; // outlives the connection to it
    if (!asItLies) {
        copy = detail::copyOfBook(sourcePath);
    }
    Handle src;
    const QString readPath = copy ? copy->path() : sourcePath;
    QUrl uri = QUrl::fromLocalFile(QFileInfo(sourcePath).absoluteFilePath());
    uri.setQuery(QStringLiteral("mode=ro&immutable=1"));
    const QByteArray sourceName =
        asItLies ? uri.toString(QUrl::FullyEncoded).toUtf8() : QFile::encodeName(readPath);
    if (sqlite3_open_v2(sourceName.constData(), &src.db,
                        asItLies ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
        nothingReadable(sourcePath,
                        detail::engineText(sqlite3_errcode(src.db), sqlite3_errmsg(src.db)).toLower());
    }
    sqlite3_busy_timeout(src.db, Engine::BusyTimeout());
    detail::registerFunctions(src.db);
    // Lets the schema be read even when one of its entries no longer parses.
    sqlite3_exec(src.db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);

    {
        // Whether the book can be read at all, and is not another's to write just now.
        Prepared st(src.db, QStringLiteral("SELECT type FROM sqlite_master LIMIT 1"));
        const int rc = st.ok() ? sqlite3_step(st.stmt) : sqlite3_errcode(src.db);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            throw DbError(err::FileInUse,
                          QStringLiteral("Tietokanta on toisen käyttäjän lukitsema: ") + sourcePath);
        }
        if (!st.ok()) {
            nothingReadable(sourcePath, detail::engineText(rc, sqlite3_errmsg(src.db)).toLower());
        }
    }

    // The file is read page by page as the engine reads it: a copy's log is first moved into it.
    Pages pages;
    QFile file(readPath);
    std::optional<detail::PageFile> pageFile;
    std::optional<detail::LeafReader> leaves;
    if (asItLies || checkpointed(src.db)) {
        const uchar* mapped = file.open(QIODevice::ReadOnly) ? file.map(0, file.size()) : nullptr;
        if (mapped) {
            pageFile.emplace(reinterpret_cast<const char*>(mapped), file.size());
            pages.file = &*pageFile;
            pages.damaged = damagedPages(src.db);
        }
    }
    // The schema is read with a reader of its own: the tables' trees are known only from it.
    std::optional<detail::LeafReader> schemaLeaves;
    if (pages.file) {
        schemaLeaves.emplace(*pages.file, pages.damaged);
        pages.leaves = &*schemaLeaves;
    }
    const Schema schema = readSchema(src.db, pages);
    if (pages.file) {
        leaves.emplace(*pages.file, pages.damaged);
        pages.leaves = &*leaves;
        // Every table's tree is known before a leaf is read: a leaf may be reached from several.
        for (const SchemaEntry& e : schema.entries) {
            if (e.type == QLatin1String("table") && e.root > 0) {
                leaves->plan(e.root);
            }
        }
    }
    int tables = 0;
    for (const SchemaEntry& e : schema.entries) {
        tables += e.type == QLatin1String("table") && !e.name.startsWith(QLatin1String("sqlite_")) ? 1 : 0;
    }
    if (tables == 0) {
        nothingReadable(sourcePath, QStringLiteral("ei tauluja"));
    }

    Handle dst;
    if (sqlite3_open_v2(QFile::encodeName(targetPath).constData(), &dst.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        throw DbError(err::NoPermission,
                      QStringLiteral("Korjattua tietokantaa ei voitu luoda: ") + targetPath);
    }
    detail::registerFunctions(dst.db);
    SalvageReport report;
    try {
        if (const int growth = detail::growthLimit(); growth >= 0) {
            // The new file's every page is growth; SQLite reads a limit of 0 as none.
            execOrThrow(dst.db, QStringLiteral("PRAGMA max_page_count=%1").arg(std::max(growth, 1)));
        }
        execOrThrow(dst.db, QStringLiteral("PRAGMA synchronous=OFF; BEGIN"));
        // Every table of the damaged book is made, or the salvage fails: a copy without one of
        // them is no repair. Only a table the program or the layer makes again may go when its
        // stored definition no longer reads, or, when the schema did not read in full, its entry.
        const auto named = [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        };
        const auto madeEmptyAs = [&](const QString& name) -> const TableDef* {
            for (const TableDef& def : options.madeEmpty) {
                if (named(def.Name(), name)) {
                    return &def;
                }
            }
            return nullptr;
        };
        // The layer makes its own table again when it next writes a property.
        const auto leftOut = [&](const QString& name) {
            return options.leftOut.contains(name, Qt::CaseInsensitive) ||
                   named(name, QStringLiteral("kontava_properties"));
        };
        // Each table made, with the definition it was made empty from: those of the schema in its
        // order, then those whose entry did not read.
        std::vector<std::pair<const SchemaEntry*, const TableDef*>> made;
        QStringList madeNames;
        for (const SchemaEntry& e : schema.entries) {
            if (e.type != QLatin1String("table") || e.name.startsWith(QLatin1String("sqlite_")) ||
                madeNames.contains(e.name, Qt::CaseInsensitive)) {
                continue;
            }
            const int rc = e.sql.isEmpty() ? SQLITE_ERROR : execOn(dst.db, e.sql);
            if ((rc & 0xFF) == SQLITE_ERROR) {
                const QString cause = e.sql.isEmpty() ? QStringLiteral("no definition")
                                                      : QString::fromUtf8(sqlite3_errmsg(dst.db));
                if (leftOut(e.name)) {
                    report.unreadDefinitions.push_back({e.name, cause, false});
                    madeNames << e.name;
                    continue;
                }
                if (const TableDef* def = madeEmptyAs(e.name)) {
                    execOrThrow(dst.db, Database::createTableSql(*def, nullptr));
                    report.unreadDefinitions.push_back({e.name, cause, true});
                    made.push_back({&e, def});
                    madeNames << e.name;
                    continue;
                }
                throw DbError(err::Damaged,
                              QStringLiteral("Taulua %1 ei voitu luoda korjattuun tietokantaan").arg(e.name),
                              e.sql, rc);
            }
            if (rc != SQLITE_OK) {
                copyFailed(dst.db, rc, e.sql);
            }
            made.push_back({&e, nullptr});
            madeNames << e.name;
        }
        if (!schema.inFull) {
            const QString cause = QStringLiteral("its entry in the schema did not read");
            for (const QString& name : options.leftOut) {
                if (!madeNames.contains(name, Qt::CaseInsensitive)) {
                    report.unreadDefinitions.push_back({name, cause, false});
                }
            }
            for (const TableDef& def : options.madeEmpty) {
                if (!madeNames.contains(def.Name(), Qt::CaseInsensitive)) {
                    execOrThrow(dst.db, Database::createTableSql(def, nullptr));
                    report.unreadDefinitions.push_back({def.Name(), cause, true});
                    made.push_back({nullptr, &def});
                }
            }
        }
        for (const auto& [e, emptyDef] : made) {
            if (emptyDef) {
                // Its rows could not be read without a definition: the whole table counts as unread.
                SalvagedTable empty;
                empty.name = emptyDef->Name();
                empty.unread.push_back({});
                report.tables.push_back(empty);
            } else {
                report.tables.push_back(TableCopy(src.db, dst.db, e->name).copy(e->root, pages));
            }
        }
        // Counters continue where they were, not below a key that was handed out already.
        {
            const QString updateSql =
                QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1");
            const QString insertSql =
                QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT "
                               "EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)");
            Prepared seq(src.db, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
            while (seq.ok() && sqlite3_step(seq.stmt) == SQLITE_ROW) {
                for (SalvagedTable& t : report.tables) {
                    if (t.name == text(seq.stmt, 0) && sqlite3_column_type(seq.stmt, 1) == SQLITE_INTEGER) {
                        t.counter = sqlite3_column_int64(seq.stmt, 1);
                    }
                }
                for (const QString& sql : {updateSql, insertSql}) {
                    // A copy without any counter table has no sequence to continue.
                    Prepared p(dst.db, sql);
                    if ((p.rc & 0xFF) == SQLITE_ERROR) {
                        break;
                    }
                    if (!p.ok()) {
                        copyFailed(dst.db, p.rc, sql);
                    }
                    sqlite3_bind_value(p.stmt, 1, sqlite3_column_value(seq.stmt, 0));
                    sqlite3_bind_value(p.stmt, 2, sqlite3_column_value(seq.stmt, 1));
                    if (const int rc = sqlite3_step(p.stmt); rc != SQLITE_DONE) {
                        copyFailed(dst.db, rc, sql);
                    }
                }
            }
        }
        // Indexes, views and triggers last. One that no longer fits the salvaged rows, or whose
        // damaged text no longer reads, is left out; the layer and the upgrade make again those
        // the program needs. Any other failure is the copy's own.
        for (const SchemaEntry& e : schema.entries) {
            if (e.type != QLatin1String("table") && !e.sql.isEmpty()) {
                const int rc = execOn(dst.db, e.sql);
                if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_ERROR && (rc & 0xFF) != SQLITE_CONSTRAINT) {
                    copyFailed(dst.db, rc, e.sql);
                }
            }
        }
        execOrThrow(dst.db, QStringLiteral("COMMIT"));
        report.rowBytesBuilt =
            (schemaLeaves ? schemaLeaves->bytesBuilt() : 0) + (leaves ? leaves->bytesBuilt() : 0);
        Prepared check(dst.db, QStringLiteral("PRAGMA integrity_check(1)"));
        if (!check.ok() || sqlite3_step(check.stmt) != SQLITE_ROW ||
            text(check.stmt, 0) != QLatin1String("ok")) {
            throw DbError(err::Damaged, QStringLiteral("Korjattu tietokanta ei läpäissyt tarkistusta"));
        }
    } catch (...) {
        sqlite3_close_v2(dst.db);
        dst.db = nullptr;
        QFile::remove(targetPath);
        QFile::remove(targetPath + QStringLiteral("-journal"));
        throw;
    }
    return report;
}

QString Engine::RepairDatabase(const QString& path) {
    if (path.isEmpty()) {
        throw DbError(err::FileNotFound, QStringLiteral("Tiedostoa ei löydy: tietokannan nimi puuttuu"));
    }
    if (!QFileInfo(path).isFile()) {
        throw DbError(err::FileNotFound, QStringLiteral("Tiedostoa ei löydy: ") + path);
    }
    if (CheckIntegrity(path)) {
        return {};
    }
    auto freeName = [](const QString& base) {
        QString name = base;
        for (int n = 2; QFileInfo::exists(name); ++n) {
            name = base + QString::number(n);
        }
        return name;
    };
    const QString repaired = freeName(path + QStringLiteral(".kontava-repair"));
    SalvageDatabase(path, repaired);
    detail::takePermissionsOf(path, repaired);
    const QString kept = freeName(path + QStringLiteral(".vioittunut"));
    auto move = [](const QString& from, const QString& to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    if (!move(path, kept)) {
        QFile::remove(repaired);
        throw DbError(err::NoPermission,
                      QStringLiteral("Vioittunutta tietokantaa ei voitu nimetä uudelleen: ") + path);
    }
    // Its log files belong to the damaged original; left at the path they would be replayed into
    // the repaired book.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString log = path + QLatin1String(suffix);
        if (QFileInfo::exists(log) && !move(log, kept + QLatin1String(suffix))) {
            QFile::remove(log);
        }
    }
    if (!move(repaired, path)) {
        move(kept, path);
        QFile::remove(repaired);
        throw DbError(err::NoPermission,
                      QStringLiteral("Korjattua tietokantaa ei voitu siirtää paikalleen: ") + path);
    }
    return kept;
}

} // namespace db
