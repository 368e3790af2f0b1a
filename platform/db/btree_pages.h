#pragma once
// A book's file read page by page, for the repair: which leaf page holds which keys of a table,
// with the bounds the parent page gives it, and the rows a leaf page holds. Nothing a page says
// is trusted: every count, offset, page number and length read from the file is checked against
// the file before it is used, so that garbage costs no more than reading the file once.

#include <QByteArray>
#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace db::detail {

class PageFile {
public:
    // bytes: the whole file, which must outlive this. Readable when its header gives a page size
    // and the text is stored as UTF-8.
    PageFile(const char* bytes, qint64 size);
    bool readable() const { return pageSize_ > 0; }
    quint32 pageCount() const { return pageCount_; }
    int usableSize() const { return usable_; }
    // The page's bytes (pageSize of them); nullptr when the file has no such page.
    const unsigned char* page(quint32 number) const;

private:
    const unsigned char* bytes_;
    qint64 size_;
    int pageSize_ = 0;
    int usable_ = 0;
    quint32 pageCount_ = 0;
};

// The pages named by the lines of PRAGMA integrity_check: "On tree page N …", "On page N …",
// "Page N: …", "Tree R page N …", and the byte and fragmentation findings "… of page N",
// "… on page N". A line that names no page names none.
struct NamedPages {
    std::set<quint32> damaged;
    // Named only for the order of its keys or for its references to other pages ("Rowid K out of
    // order", "invalid page number M", "2nd reference to page M", "Child page depth differs"). On
    // an interior page such a finding may lie in a page below it as well as in the page itself:
    // it is damaged only when it does not read as a sound page of the tree, and the pages below
    // it are held to its bounds, a page it names twice or past the file's end counting as lost.
    std::set<quint32> references;
};
NamedPages PagesNamed(const QString& integrityLines);

// A stretch of a table's keys as the tree puts it on one page: keys above low (from the lowest
// when none) up to high (to the highest when none).
struct TreePart {
    enum class Kind {
        Leaf,    // a leaf page, read from the file
        Subtree, // below a damaged interior page: only the engine's seeks can reach its rows
    };
    Kind kind = Kind::Leaf;
    quint32 page = 0;
    std::optional<qint64> low;
    std::optional<qint64> high;
    bool damaged = false; // named damaged, or the page itself does not read as a page of the tree
};

// The parts of the table whose tree has its root at root, in key order; none when the root is
// named damaged or is no page of a table's tree.
std::optional<std::vector<TreePart>> TableParts(const PageFile& file, quint32 root, const NamedPages& named);

// A value as a row stores it.
struct StoredValue {
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    qint64 i = 0;
    double r = 0;
    QByteArray bytes; // text (as stored) or blob
};

struct StoredRow {
    qint64 key = 0;
    std::vector<StoredValue> values; // in the order of the table's columns; trailing ones may lack
};

// The cells of a table's leaf page in the page's order, each a row or nothing when it does not
// read. read is false when the page is no leaf of a table or its cell list does not fit it.
struct LeafCells {
    bool read = false;
    std::vector<std::optional<StoredRow>> cells;
};
LeafCells ReadLeaf(const PageFile& file, quint32 page);

} // namespace db::detail
