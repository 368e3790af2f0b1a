// Repair of a damaged book: every row that can still be read is copied into a fresh file.
#include "db/database.h"
#include "internal.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <limits>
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
};

// Copies the rows of one table, made in dst already. A damaged page breaks a scan; the scan then
// probes for the next rowid that can be reached and carries on from there, so rows on both sides
// of it are kept. Each stretch of keys between two kept rows that may have held rows it could not
// keep is told. A failure of dst itself (a full disk) throws: a copy that lacks rows for want of
// room is no repair.
SalvagedTable salvageTable(sqlite3* src, sqlite3* dst, const QString& table) {
    SalvagedTable told;
    told.name = table;
    // Until a row is kept after it, a damaged place stays open at the last row kept before it.
    bool open = false;
    std::optional<qint64> lastKept;
    const auto lose = [&] {
        if (!open) {
            open = true;
            told.unread.push_back({lastKept, std::nullopt});
        }
    };
    const auto keep = [&](qint64 key) {
        if (open) {
            told.unread.back().before = key;
            open = false;
        }
        lastKept = key;
        ++told.rows;
    };
    const QString quoted = detail::quoteIdentifier(table);
    QStringList columns;
    bool rowidAlias = false;
    {
        Prepared info(dst, QStringLiteral("PRAGMA table_info(%1)").arg(quoted));
        int pks = 0;
        bool integerPk = false;
        while (info.ok() && sqlite3_step(info.stmt) == SQLITE_ROW) {
            columns << detail::quoteIdentifier(text(info.stmt, 1));
            if (sqlite3_column_int(info.stmt, 5) > 0) {
                ++pks;
                integerPk =
                    text(info.stmt, 2).trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            }
        }
        rowidAlias = pks == 1 && integerPk;
    }
    if (columns.isEmpty()) {
        throw DbError(err::Damaged, QStringLiteral("Taulua %1 ei ole korjatussa tietokannassa").arg(table));
    }
    // Seeks go straight to a position (>=): a seek past a damaged page must not touch it.
    const QString selectSql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid")
                                  .arg(columns.join(QStringLiteral(", ")), quoted);
    const QString probeSql =
        QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1").arg(quoted);
    QStringList insertColumns = columns;
    if (!rowidAlias) {
        insertColumns.prepend(QStringLiteral("rowid"));
    }
    QStringList marks;
    for (int i = 0; i < insertColumns.size(); ++i) {
        marks << QStringLiteral("?");
    }
    const QString insertSql =
        QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
            .arg(quoted, insertColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    Prepared insert(dst, insertSql);
    if (!insert.ok()) {
        copyFailed(dst, insert.rc, insertSql);
    }
    Prepared select(src, selectSql);
    Prepared probe(src, probeSql);
    if (!select.ok() || !probe.ok()) {
        lose();
        return told;
    }
    constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 Highest = std::numeric_limits<qint64>::max();
    const int ProbeLimit = salvageProbeLimit;
    // Smallest rowid at or above from, or nothing; ok is false when the seek hits damage.
    auto probeAt = [&](qint64 from, bool& ok) -> std::optional<qint64> {
        sqlite3_reset(probe.stmt);
        sqlite3_bind_int64(probe.stmt, 1, from);
        const int rc = sqlite3_step(probe.stmt);
        ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        if (rc == SQLITE_ROW) {
            return sqlite3_column_int64(probe.stmt, 0);
        }
        return std::nullopt;
    };
    qint64 from = Lowest;
    int probes = 0;
    for (;;) {
        sqlite3_reset(select.stmt);
        sqlite3_bind_int64(select.stmt, 1, from);
        qint64 last = from;
        bool any = false;
        int rc;
        while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
            last = sqlite3_column_int64(select.stmt, 0);
            any = true;
            sqlite3_reset(insert.stmt);
            const int first = rowidAlias ? 1 : 0;
            for (int i = first; i <= columns.size(); ++i) {
                sqlite3_bind_value(insert.stmt, i - first + 1, sqlite3_column_value(select.stmt, i));
            }
            // A row the salvaged table refuses is lost as much as one that could not be read.
            const int inserted = sqlite3_step(insert.stmt);
            if (inserted == SQLITE_DONE && sqlite3_changes(dst) > 0) {
                keep(last);
            } else if (inserted == SQLITE_DONE || (inserted & 0xFF) == SQLITE_CONSTRAINT ||
                       (inserted & 0xFF) == SQLITE_MISMATCH) {
                lose();
            } else {
                copyFailed(dst, inserted, insertSql);
            }
        }
        if (rc == SQLITE_DONE || last == Highest) {
            break;
        }
        lose();
        // Damage after the last row read: find the first seek position past it that reads again.
        qint64 failed = any ? last : from;
        qint64 step = 1;
        std::optional<qint64> resume;
        bool nothingAfter = false;
        while (probes < ProbeLimit) {
            ++probes;
            const qint64 at = failed > Highest - step ? Highest : failed + step;
            bool ok = false;
            const auto r = probeAt(at, ok);
            if (ok) {
                // Narrow down between the last failing and this working seek position.
                qint64 lo = failed;
                qint64 hi = at;
                resume = r;
                while (hi - lo > 1 && probes < ProbeLimit) {
                    ++probes;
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
            if (at == Highest) {
                nothingAfter = true;
                break;
            }
            failed = at;
            step = step > Highest / 2 ? Highest : step * 2;
        }
        if (!resume || *resume <= from) {
            told.probeLimit = !resume && !nothingAfter;
            break;
        }
        from = *resume;
    }
    return told;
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

    std::vector<SchemaEntry> schema;
    {
        Prepared st(src.db, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY rowid"));
        if (!st.ok()) {
            const int rc = sqlite3_errcode(src.db);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                throw DbError(err::FileInUse,
                              QStringLiteral("Tietokanta on toisen käyttäjän lukitsema: ") + sourcePath);
            }
            nothingReadable(sourcePath,
                            detail::engineText(sqlite3_errcode(src.db), sqlite3_errmsg(src.db)).toLower());
        }
        int rc;
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
            schema.push_back({text(st.stmt, 0), text(st.stmt, 1), text(st.stmt, 2)});
        }
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            throw DbError(err::FileInUse,
                          QStringLiteral("Tietokanta on toisen käyttäjän lukitsema: ") + sourcePath);
        }
    }
    int tables = 0;
    for (const SchemaEntry& e : schema) {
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
        // them is no repair. Only a table the program makes again may go when its stored
        // definition no longer reads.
        const auto madeEmptyAs = [&options](const QString& name) -> const TableDef* {
            for (const TableDef& def : options.madeEmpty) {
                if (def.Name().compare(name, Qt::CaseInsensitive) == 0) {
                    return &def;
                }
            }
            return nullptr;
        };
        // Each table made, in the schema's order, with the definition it was made empty from.
        std::vector<std::pair<const SchemaEntry*, const TableDef*>> made;
        for (const SchemaEntry& e : schema) {
            if (e.type != QLatin1String("table") || e.name.startsWith(QLatin1String("sqlite_"))) {
                continue;
            }
            const int rc = e.sql.isEmpty() ? SQLITE_ERROR : execOn(dst.db, e.sql);
            if ((rc & 0xFF) == SQLITE_ERROR) {
                const QString cause = e.sql.isEmpty() ? QStringLiteral("no definition")
                                                      : QString::fromUtf8(sqlite3_errmsg(dst.db));
                if (options.leftOut.contains(e.name, Qt::CaseInsensitive)) {
                    report.unreadDefinitions.push_back({e.name, cause, false});
                    continue;
                }
                if (const TableDef* def = madeEmptyAs(e.name)) {
                    execOrThrow(dst.db, Database::createTableSql(*def, nullptr));
                    report.unreadDefinitions.push_back({e.name, cause, true});
                    made.push_back({&e, def});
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
        }
        for (const auto& [e, emptyDef] : made) {
            if (emptyDef) {
                // Its rows could not be read without a definition: the whole table counts as unread.
                SalvagedTable empty;
                empty.name = emptyDef->Name();
                empty.unread.push_back({});
                report.tables.push_back(empty);
            } else {
                report.tables.push_back(salvageTable(src.db, dst.db, e->name));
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
        for (const SchemaEntry& e : schema) {
            if (e.type != QLatin1String("table") && !e.sql.isEmpty()) {
                const int rc = execOn(dst.db, e.sql);
                if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_ERROR && (rc & 0xFF) != SQLITE_CONSTRAINT) {
                    copyFailed(dst.db, rc, e.sql);
                }
            }
        }
        execOrThrow(dst.db, QStringLiteral("COMMIT"));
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
