#include "btree_pages.h"

#include <QRegularExpression>
#include <QStringList>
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
        quint64 size = 0;
        if (type == 10 || type == 11) {
            return std::nullopt;
        }
        if (type >= 12) {
            size = (type - 12) / 2;
        } else if (type >= 1 && type <= 4) {
            size = type;
        } else if (type == 5) {
            size = 6;
        } else if (type == 6 || type == 7) {
            size = 8;
        }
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

LeafCells ReadLeaf(const PageFile& file, quint32 page) {
    LeafCells leaf;
    const unsigned char* p = file.page(page);
    const int hdr = headerStart(page);
    if (!p || p[hdr] != LeafType) {
        return leaf;
    }
    const int usable = file.usableSize();
    const int cells = int(u16(p + hdr + 3));
    const int pointers = hdr + 8;
    if (pointers + 2 * cells > usable) {
        return leaf;
    }
    leaf.read = true;
    // Payloads up to this size lie on the page; larger ones spill into a list of overflow pages.
    const qint64 maxLocal = usable - 35;
    const qint64 minLocal = qint64(usable - 12) * 32 / 255 - 23;
    const unsigned char* end = p + usable;
    for (int i = 0; i < cells; ++i) {
        const int at = int(u16(p + pointers + 2 * i));
        std::optional<StoredRow> row;
        quint64 payloadSize = 0;
        quint64 key = 0;
        int l1 = 0;
        int l2 = 0;
        if (at >= pointers + 2 * cells && at < usable && varint(p + at, end, payloadSize, l1) &&
            varint(p + at + l1, end, key, l2) && payloadSize <= quint64(MaxPayload) &&
            payloadSize <= quint64(file.pageCount()) * quint64(usable)) {
            const qint64 size = qint64(payloadSize);
            const unsigned char* local = p + at + l1 + l2;
            qint64 onPage = size;
            if (size > maxLocal) {
                const qint64 spilled = minLocal + (size - minLocal) % (usable - 4);
                onPage = spilled <= maxLocal ? spilled : minLocal;
            }
            const bool spills = onPage < size;
            QByteArray payload;
            bool ok = local + onPage + (spills ? 4 : 0) <= end;
            if (ok) {
                payload.append(reinterpret_cast<const char*>(local), qsizetype(onPage));
            }
            if (ok && spills) {
                quint32 next = u32(local + onPage);
                std::set<quint32> chain;
                while (ok && payload.size() < size) {
                    const unsigned char* overflow = file.page(next);
                    if (!overflow || !chain.insert(next).second) {
                        ok = false;
                        break;
                    }
                    const qint64 take = std::min<qint64>(size - payload.size(), usable - 4);
                    payload.append(reinterpret_cast<const char*>(overflow + 4), qsizetype(take));
                    next = u32(overflow);
                }
            }
            if (ok) {
                if (auto values = decodeRecord(payload)) {
                    row = StoredRow{qint64(key), std::move(*values)};
                }
            }
        }
        leaf.cells.push_back(std::move(row));
    }
    return leaf;
}

} // namespace db::detail
