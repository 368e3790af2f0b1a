#include "btree_pages.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <functional>

namespace db::detail {

namespace {

constexpr unsigned char LeafType = 0x0D;
constexpr unsigned char InteriorType = 0x05;
// The engine itself refuses deeper trees.
constexpr int MaxDepth = 20;
// The engine's own limit on a value's length.
constexpr qint64 MaxPayload = 1000000000;

quint32 u16(const unsigned char* p) {
    return quint32(p[0]) << 8 | p[1];
}

quint32 u32(const unsigned char* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// A variable-length integer of one to nine bytes at p, none of them at or past end.
bool varint(const unsigned char* p, const unsigned char* end, quint64& value, int& length) {
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end) {
            return false;
        }
        if (i == 8) {
            value = value << 8 | p[i];
            length = 9;
            return true;
        }
        value = value << 7 | (p[i] & 0x7F);
        if ((p[i] & 0x80) == 0) {
            length = i + 1;
            return true;
        }
    }
    return false;
}

// The header of a b-tree page starts after the file header on page 1.
int headerStart(quint32 page) {
    return page == 1 ? 100 : 0;
}

// The length of a value of a record's serial type; nothing for the types no record holds.
std::optional<quint64> valueSize(quint64 type) {
    if (type == 10 || type == 11) {
        return std::nullopt;
    }
    if (type >= 12) {
        return (type - 12) / 2;
    }
    if (type >= 1 && type <= 4) {
        return type;
    }
    if (type == 5) {
        return 6;
    }
    return type == 6 || type == 7 ? 8 : 0;
}

enum class Header {
    Reads,  // its values fill the record exactly
    Beyond, // it does not lie within the bytes at hand
    Broken, // no record has it
};

// The header of a record of size bytes whose first available bytes lie at p, checked without
// building the record.
Header recordHeader(const unsigned char* p, qint64 available, qint64 size) {
    const unsigned char* end = p + std::min(available, size);
    quint64 headerSize = 0;
    int length = 0;
    if (!varint(p, end, headerSize, length)) {
        return available < size ? Header::Beyond : Header::Broken;
    }
    if (headerSize < quint64(length) || headerSize > quint64(size)) {
        return Header::Broken;
    }
    if (headerSize > quint64(available)) {
        return Header::Beyond;
    }
    quint64 values = 0;
    for (quint64 at = quint64(length); at < headerSize; at += quint64(length)) {
        quint64 type = 0;
        if (!varint(p + at, p + headerSize, type, length)) {
            return Header::Broken;
        }
        const auto value = valueSize(type);
        if (!value || *value > quint64(size)) {
            return Header::Broken;
        }
        values += *value;
        if (values > quint64(size) - headerSize) {
            return Header::Broken;
        }
    }
    return values == quint64(size) - headerSize ? Header::Reads : Header::Broken;
}

std::optional<std::vector<StoredValue>> decodeRecord(const QByteArray& payload) {
    const auto* p = reinterpret_cast<const unsigned char*>(payload.constData());
    const auto* end = p + payload.size();
    quint64 headerSize = 0;
    int length = 0;
    if (!varint(p, end, headerSize, length) || headerSize < quint64(length) ||
        headerSize > quint64(payload.size())) {
        return std::nullopt;
    }
    std::vector<quint64> types;
    for (quint64 at = quint64(length); at < headerSize; at += quint64(length)) {
        quint64 type = 0;
        if (!varint(p + at, p + headerSize, type, length)) {
            return std::nullopt;
        }
        types.push_back(type);
    }
    std::vector<StoredValue> values;
    values.reserve(types.size());
    quint64 at = headerSize;
    for (const quint64 type : types) {
        StoredValue v;
        const auto length = valueSize(type);
        if (!length) {
            return std::nullopt;
        }
        const quint64 size = *length;
        if (size > quint64(payload.size()) - at) {
            return std::nullopt;
        }
        const unsigned char* field = p + at;
        if (type == 0) {
            v.kind = StoredValue::Kind::Null;
        } else if (type <= 6) {
            // Big-endian two's complement of 1 to 8 bytes.
            quint64 bits = (field[0] & 0x80) ? ~quint64(0) : 0;
            for (quint64 i = 0; i < size; ++i) {
                bits = bits << 8 | field[i];
            }
            v.kind = StoredValue::Kind::Integer;
            v.i = qint64(bits);
        } else if (type == 7) {
            quint64 bits = 0;
            for (int i = 0; i < 8; ++i) {
                bits = bits << 8 | field[i];
            }
            v.kind = StoredValue::Kind::Real;
            std::memcpy(&v.r, &bits, sizeof v.r);
        } else if (type == 8 || type == 9) {
            v.kind = StoredValue::Kind::Integer;
            v.i = type == 9 ? 1 : 0;
        } else {
            v.kind = type % 2 == 0 ? StoredValue::Kind::Blob : StoredValue::Kind::Text;
            v.bytes = QByteArray(reinterpret_cast<const char*>(field), qsizetype(size));
        }
        values.push_back(std::move(v));
        at += size;
    }
    if (at != quint64(payload.size())) {
        return std::nullopt;
    }
    return values;
}

} // namespace

PageFile::PageFile(const char* bytes, qint64 size)
    : bytes_(reinterpret_cast<const unsigned char*>(bytes)), size_(size) {
    if (!bytes || size < 100 || std::memcmp(bytes, "SQLite format 3", 16) != 0) {
        return;
    }
    const quint32 pageSize = u16(bytes_ + 16) == 1 ? 65536 : u16(bytes_ + 16);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return;
    }
    const int usable = int(pageSize) - bytes_[20];
    const quint32 encoding = u32(bytes_ + 56);
    if (usable < 480 || encoding > 1) {
        return;
    }
    pageSize_ = int(pageSize);
    usable_ = usable;
    pageCount_ = quint32(std::min<qint64>(size / pageSize, 0x7FFFFFFF));
}

const unsigned char* PageFile::page(quint32 number) const {
    if (number == 0 || number > pageCount_) {
        return nullptr;
    }
    return bytes_ + qint64(number - 1) * pageSize_;
}

std::vector<bool> RisingKeys(const std::vector<std::optional<qint64>>& keys) {
    std::vector<size_t> tails; // index of the last cell of the best run of each length
    std::vector<size_t> before(keys.size(), SIZE_MAX);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i]) {
            continue;
        }
        const auto at = std::lower_bound(tails.begin(), tails.end(), *keys[i],
                                         [&](size_t t, qint64 k) { return *keys[t] < k; });
        if (at != tails.begin()) {
            before[i] = *(at - 1);
        }
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<bool> chosen(keys.size(), false);
    for (size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = before[i]) {
        chosen[i] = true;
    }
    return chosen;
}

NamedPages PagesNamed(const QString& integrityLines) {
    static const QRegularExpression named(
        QStringLiteral(R"(^(?:On tree page (\d+)|On page (\d+)|Page (\d+):|Tree \d+ page (\d+)))"));
    static const QRegularExpression placed(QStringLiteral(R"((?:of|on) page (\d+)$)"));
    static const QRegularExpression order(
        QStringLiteral(R"(: (?:Rowid -?\d+ out of order|invalid page number \d+|2nd reference to page \d+|)"
                       R"(Child page depth differs)$)"));
    NamedPages pages;
    for (const QString& line : integrityLines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QRegularExpressionMatch m = named.match(line);
        if (!m.hasMatch()) {
            m = placed.match(line.trimmed());
        }
        if (!m.hasMatch()) {
            continue;
        }
        for (int group = 1; group <= m.lastCapturedIndex(); ++group) {
            bool ok = false;
            const quint32 page = m.captured(group).toUInt(&ok);
            if (ok) {
                (order.match(line.trimmed()).hasMatch() ? pages.references : pages.damaged).insert(page);
                break;
            }
        }
    }
    return pages;
}

std::optional<std::vector<TreePart>> TableParts(const PageFile& file, quint32 root, const NamedPages& named) {
    if (!file.readable()) {
        return std::nullopt;
    }
    std::vector<TreePart> parts;
    std::set<quint32> visited;
    const int usable = file.usableSize();
    // False only for a root that cannot be read as one.
    std::function<bool(quint32, std::optional<qint64>, std::optional<qint64>, int)> walk =
        [&](quint32 page, std::optional<qint64> low, std::optional<qint64> high, int depth) {
            const bool isRoot = depth == 0;
            const unsigned char* p = file.page(page);
            const int hdr = headerStart(page);
            const bool seen = !visited.insert(page).second;
            const unsigned char type = p ? p[hdr] : 0;
            if (type == LeafType) {
                parts.push_back({TreePart::Kind::Leaf, page, low, high,
                                 seen || named.damaged.count(page) > 0 || named.references.count(page) > 0});
                return true;
            }
            if (type != InteriorType || seen || depth >= MaxDepth) {
                if (isRoot) {
                    return false;
                }
                // Nothing below it can be found: the whole stretch is unread.
                parts.push_back({TreePart::Kind::Leaf, page, low, high, true});
                return true;
            }
            const quint32 cells = u16(p + hdr + 3);
            const int pointers = hdr + 12;
            bool sound = named.damaged.count(page) == 0 && pointers + 2 * int(cells) <= usable;
            std::vector<std::pair<quint32, qint64>> children;
            std::optional<qint64> previous = low;
            for (quint32 i = 0; sound && i < cells; ++i) {
                const int at = int(u16(p + pointers + 2 * int(i)));
                quint64 key = 0;
                int length = 0;
                if (at < pointers + 2 * int(cells) || at + 4 >= usable ||
                    !varint(p + at + 4, p + usable, key, length)) {
                    sound = false;
                    break;
                }
                const quint32 child = u32(p + at);
                const qint64 k = qint64(key);
                // A child past the file's end is a page lost, not a sign of this page's damage.
                if ((previous && k <= *previous) || (high && k > *high)) {
                    sound = false;
                    break;
                }
                children.push_back({child, k});
                previous = k;
            }
            const quint32 right = u32(p + hdr + 8);
            if (!sound) {
                if (isRoot) {
                    return false;
                }
                parts.push_back({TreePart::Kind::Subtree, page, low, high, true});
                return true;
            }
            std::optional<qint64> from = low;
            for (const auto& [child, key] : children) {
                walk(child, from, key, depth + 1);
                from = key;
            }
            walk(right, from, high, depth + 1);
            return true;
        };
    if (!walk(root, std::nullopt, std::nullopt, 0)) {
        return std::nullopt;
    }
    return parts;
}

struct LeafReader::Cell {
    qint64 key = 0;
    qint64 size = 0;   // of the whole payload
    int local = 0;     // where the payload's bytes on the page begin
    qint64 onPage = 0; // how many of them lie there
    quint32 next = 0;  // the first overflow page; 0 when the payload lies on the page
    int end = 0;       // the first byte past the cell
};

LeafReader::LeafReader(const PageFile& file, const NamedPages& named) : file_(file), named_(named) {}

const std::optional<std::vector<TreePart>>& LeafReader::plan(quint32 root) {
    auto tree = trees_.find(root);
    if (tree == trees_.end()) {
        tree = trees_.emplace(root, TableParts(file_, root, named_)).first;
    }
    if (!tree->second) {
        return tree->second;
    }
    std::vector<quint32> fresh;
    for (const TreePart& part : *tree->second) {
        if (part.kind != TreePart::Kind::Leaf) {
            continue;
        }
        Reach& reach = leaves_[part.page];
        reach.bounds.push_back({part.low, part.high});
        ++reach.unread;
        // Read without these bounds, the page is read again.
        reach.cells.reset();
        if (!reach.claimed) {
            reach.claimed = true;
            fresh.push_back(part.page);
        }
    }
    for (const quint32 page : fresh) {
        claimOverflow(page);
    }
    return tree->second;
}

const std::optional<std::vector<TreePart>>& LeafReader::parts(quint32 root) {
    const auto tree = trees_.find(root);
    return tree != trees_.end() ? tree->second : plan(root);
}

// The overflow pages go to the cells of the pages the check does not name before any cell is read,
// so that no other cell reaches them, whatever the order of the reading. A page claimed twice goes
// to the first claim: only the check's own oversight can make that happen, and the other cell does
// not read.
void LeafReader::claimOverflow(quint32 page) {
    const int usable = file_.usableSize();
    const unsigned char* p = file_.page(page);
    const int hdr = headerStart(page);
    if (isNamed(page) || !p || p[hdr] != LeafType) {
        return;
    }
    const int cells = int(u16(p + hdr + 3));
    const int pointers = hdr + 8;
    if (pointers + 2 * cells > usable) {
        return;
    }
    std::set<int> offsets;
    for (int i = 0; i < cells; ++i) {
        const int at = int(u16(p + pointers + 2 * i));
        const auto cell = offsets.insert(at).second ? cellAt(p, at, pointers + 2 * cells) : std::nullopt;
        quint32 next = cell ? cell->next : 0;
        for (qint64 left = cell ? cell->size - cell->onPage : 0; next && left > 0; left -= usable - 4) {
            const unsigned char* overflow = file_.page(next);
            if (!overflow || !owned_.emplace(next, std::make_pair(page, at)).second) {
                break;
            }
            next = u32(overflow);
        }
    }
}

bool LeafReader::isNamed(quint32 page) const {
    return named_.damaged.count(page) > 0 || named_.references.count(page) > 0;
}

std::optional<LeafReader::Cell> LeafReader::cellAt(const unsigned char* p, int at, int first) const {
    const int usable = file_.usableSize();
    const unsigned char* end = p + usable;
    quint64 payloadSize = 0;
    quint64 key = 0;
    int l1 = 0;
    int l2 = 0;
    if (at < first || at >= usable || !varint(p + at, end, payloadSize, l1) ||
        !varint(p + at + l1, end, key, l2) || payloadSize > quint64(MaxPayload) ||
        payloadSize > quint64(file_.pageCount()) * quint64(usable)) {
        return std::nullopt;
    }
    // Payloads up to this size lie on the page; larger ones spill into a list of overflow pages.
    const qint64 maxLocal = usable - 35;
    const qint64 minLocal = qint64(usable - 12) * 32 / 255 - 23;
    Cell cell;
    cell.key = qint64(key);
    cell.size = qint64(payloadSize);
    cell.local = at + l1 + l2;
    cell.onPage = cell.size;
    if (cell.size > maxLocal) {
        const qint64 spilled = minLocal + (cell.size - minLocal) % (usable - 4);
        cell.onPage = spilled <= maxLocal ? spilled : minLocal;
    }
    const bool spills = cell.onPage < cell.size;
    if (cell.local + cell.onPage + (spills ? 4 : 0) > usable) {
        return std::nullopt;
    }
    cell.end = int(cell.local + cell.onPage) + (spills ? 4 : 0);
    cell.next = spills ? u32(p + cell.local + cell.onPage) : 0;
    return cell;
}

bool LeafReader::overflow(quint32 page, int at, const Cell& cell, QByteArray& payload) {
    const int usable = file_.usableSize();
    const bool owns = !isNamed(page);
    // The list is walked before anything is built. A page a cell of a named page reached stays
    // reached even when the cell does not read, so that no list is walked twice.
    std::vector<const unsigned char*> list;
    std::set<quint32> chain;
    quint32 next = cell.next;
    for (qint64 left = cell.size - cell.onPage; left > 0; left -= usable - 4) {
        const unsigned char* overflow = file_.page(next);
        if (!overflow) {
            return false;
        }
        if (owns) {
            const auto owner = owned_.find(next);
            if (owner == owned_.end() || owner->second != std::make_pair(page, at) ||
                !chain.insert(next).second) {
                return false;
            }
        } else if (owned_.count(next) > 0 || !reached_.insert(next).second) {
            return false;
        }
        list.push_back(overflow);
        next = u32(overflow);
    }
    payload.reserve(qsizetype(cell.size));
    for (const unsigned char* overflow : list) {
        const qint64 take = std::min<qint64>(cell.size - payload.size(), usable - 4);
        payload.append(reinterpret_cast<const char*>(overflow + 4), qsizetype(take));
        built_ += take;
    }
    return true;
}

LeafCells LeafReader::decode(quint32 page) {
    LeafCells leaf;
    const unsigned char* p = file_.page(page);
    const int hdr = headerStart(page);
    if (!p || p[hdr] != LeafType) {
        return leaf;
    }
    const int usable = file_.usableSize();
    const int cells = int(u16(p + hdr + 3));
    const int pointers = hdr + 8;
    if (pointers + 2 * cells > usable) {
        return leaf;
    }
    leaf.read = true;
    const auto& bounds = leaves_.at(page).bounds;
    const auto within = [&](qint64 key) {
        return std::any_of(bounds.begin(), bounds.end(), [key](const auto& b) {
            return (!b.first || key > *b.first) && (!b.second || key <= *b.second);
        });
    };
    // Of cells that overlap, the one read first reads. First come the cells within the bounds whose
    // record's header reads and whose keys rise in the page's order, as a sound page's cells do;
    // then the other cells whose header reads; then those whose header lies past the page. So a
    // pointer into the middle of a sound cell, which garbage makes, does not take the sound cell's
    // bytes.
    struct Candidate {
        int rank;
        size_t row;
        int at;
        Cell cell;
    };
    std::vector<Candidate> candidates;
    std::map<int, size_t> cellOf; // offset on the page -> cell
    for (int i = 0; i < cells; ++i) {
        const int at = int(u16(p + pointers + 2 * i));
        const auto [it, fresh] = cellOf.emplace(at, leaf.rows.size());
        leaf.pointers.push_back(it->second);
        if (!fresh) {
            continue;
        }
        leaf.rows.emplace_back();
        const auto cell = cellAt(p, at, pointers + 2 * cells);
        if (!cell || !within(cell->key)) {
            continue;
        }
        switch (recordHeader(p + cell->local, cell->onPage, cell->size)) {
        case Header::Reads:
            candidates.push_back({1, it->second, at, *cell});
            break;
        case Header::Beyond:
            candidates.push_back({2, it->second, at, *cell});
            break;
        case Header::Broken:
            break;
        }
    }
    std::vector<std::optional<qint64>> keys;
    for (const Candidate& c : candidates) {
        keys.push_back(c.rank == 1 ? std::optional<qint64>(c.cell.key) : std::nullopt);
    }
    const std::vector<bool> rising = RisingKeys(keys);
    for (size_t i = 0; i < candidates.size(); ++i) {
        candidates[i].rank -= rising[i] ? 1 : 0;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
    std::map<int, int> taken; // the bytes read for cells: first -> past the last
    for (const Candidate& c : candidates) {
        const auto after = taken.lower_bound(c.at);
        if ((after != taken.end() && after->first < c.cell.end) ||
            (after != taken.begin() && std::prev(after)->second > c.at)) {
            continue;
        }
        taken.emplace(c.at, c.cell.end);
        QByteArray payload(reinterpret_cast<const char*>(p + c.cell.local), qsizetype(c.cell.onPage));
        built_ += c.cell.onPage;
        if (c.cell.next && !overflow(page, c.at, c.cell, payload)) {
            continue;
        }
        if (auto values = decodeRecord(payload)) {
            leaf.rows[c.row] = StoredRow{c.cell.key, std::move(*values)};
        }
    }
    return leaf;
}

std::shared_ptr<const LeafCells> LeafReader::read(quint32 page) {
    const auto it = leaves_.find(page);
    if (it == leaves_.end()) {
        return std::make_shared<const LeafCells>();
    }
    Reach& reach = it->second;
    if (!reach.cells) {
        reach.cells = std::make_shared<const LeafCells>(decode(page));
    }
    std::shared_ptr<const LeafCells> cells = reach.cells;
    // Kept only while a reference has yet to ask.
    if (--reach.unread <= 0) {
        reach.cells.reset();
    }
    return cells;
}

} // namespace db::detail
