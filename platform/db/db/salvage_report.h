#pragma once
// What the salvage of a damaged book could bring over of each table, so that a loss that leaves
// no trace in the salvaged rows can still be told.

#include <QString>
#include <optional>
#include <vector>

namespace db {

// Rows of a table that did not come over: those after the kept row with key `after` (from the
// table's start when none) and before the kept row with key `before` (to its end when none).
// Whether any row lay there cannot be known.
struct UnreadKeys {
    std::optional<qint64> after;
    std::optional<qint64> before;
    // The most rows it can have held, counted from the cells of the damaged pages it lies on;
    // none when a page's cells could not be counted.
    std::optional<qint64> atMost;
};

struct SalvagedTable {
    QString name;
    // The search for readable rows past a damaged place gave up before it found its end: the
    // last range runs to the end of the table.
    bool probeLimit = false;
    qint64 rows = 0; // rows kept
    std::vector<UnreadKeys> unread;
    // The keys of the rows kept that were read from a damaged page, in order: their values may
    // not be the ones stored.
    std::vector<qint64> readFromDamage;
    // The largest key the table's counter had handed out, read from the damaged file: no row
    // can have a larger key. None when the table has no counter or it could not be read.
    std::optional<qint64> counter;
    bool readInFull() const { return !probeLimit && unread.empty(); }
};

// A table whose stored definition did not read, or that the salvage was given and whose entry in
// a damaged schema may have been lost: left out of the salvaged book, or made in it empty from the
// definition the salvage was given (then it stands among the tables, unread).
struct UnreadDefinition {
    QString name;
    QString cause; // the engine's reason
    bool madeEmpty = false;
};

struct SalvageReport {
    // Every table of the damaged book's schema that stands in the salvaged book, in its order.
    std::vector<SalvagedTable> tables;
    std::vector<UnreadDefinition> unreadDefinitions;
    // The bytes of the rows the salvage built from the file's pages, overflow included: its work
    // stays within a small multiple of the file's size however the pages point at each other.
    qint64 rowBytesBuilt = 0;
    // The table named so, compared without regard to case; nullptr when the schema named none.
    const SalvagedTable* table(const QString& name) const {
        for (const SalvagedTable& t : tables) {
            if (t.name.compare(name, Qt::CaseInsensitive) == 0) {
                return &t;
            }
        }
        return nullptr;
    }
    // Whether the table named so was not brought over for its definition or its entry.
    bool definitionUnread(const QString& name) const {
        for (const UnreadDefinition& d : unreadDefinitions) {
            if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }
};

} // namespace db
