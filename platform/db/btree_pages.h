#pragma once
// A book's file read page by page, for the repair: which leaf page holds which keys of a table,
// with the bounds the parent page gives it, and the rows a leaf page holds. Nothing a page says
// is trusted: every count, offset, page number and length read from the file is checked against
// the file before it is used, and no byte of a page is built into rows more than a few times, so
// that garbage costs no more than reading the file a few times.

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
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

// The entries of a sequence of keys (nothing for a cell without one) that form its longest run of
// rising keys: the most cells of a damaged page that can stand in the order the page claims,
// whatever garbage lies among them.
std::vector<bool> RisingKeys(const std::vector<std::optional<qint64>>& keys);

// The cells of a table's leaf page: read is false when the page is no leaf of a table or its cell
// list does not fit it.
struct LeafCells {
    bool read = false;
    // Each cell of the page once, a row or nothing when it does not read or was not built.
    std::vector<std::optional<StoredRow>> rows;
    // For each cell pointer in the page's order, its cell in rows: a pointer repeated on the page
    // gives the same cell.
    std::vector<size_t> pointers;
};

// The leaf pages of a book's trees read from the file with work bounded by the file's size, however
// the pages point at each other:
// - each leaf page is read once for all the references that reach it, and only the cells whose key
//   lies within the bounds of one of them are built;
// - a cell overlapping bytes already read for another cell of its page does not read;
// - the overflow pages of the cells on pages the integrity check does not name belong to those
//   cells; any other cell whose overflow list reaches a page already reached does not read.
// Every tree is planned before its leaves are read, and the trees whose leaves may be shared before
// any of them is read.
class LeafReader {
public:
    // file and named must outlive this.
    LeafReader(const PageFile& file, const NamedPages& named);
    // The parts of the tree whose root is at root (as TableParts gives them), its leaves to be read
    // once more: each call stands for one reading of the tree.
    const std::optional<std::vector<TreePart>>& plan(quint32 root);
    // The parts of the tree whose root is at root, planned now when it never was.
    const std::optional<std::vector<TreePart>>& parts(quint32 root);
    // The cells of a leaf page of a tree planned, read at its first call and kept for the page's
    // other references.
    std::shared_ptr<const LeafCells> read(quint32 page);
    // The bytes of the rows built so far, overflow included: the measure of the reader's work.
    qint64 bytesBuilt() const { return built_; }

private:
    struct Cell;
    // The cell at offset at of page p, whose cells begin at first or later; nothing when it does not
    // fit the page.
    std::optional<Cell> cellAt(const unsigned char* p, int at, int first) const;
    bool isNamed(quint32 page) const;
    void claimOverflow(quint32 page);
    bool overflow(quint32 page, int at, const Cell& cell, QByteArray& payload);
    LeafCells decode(quint32 page);

    const PageFile& file_;
    const NamedPages& named_;
    std::map<quint32, std::optional<std::vector<TreePart>>> trees_;
    struct Reach {
        std::vector<std::pair<std::optional<qint64>, std::optional<qint64>>> bounds;
        int unread = 0; // references that have not asked yet
        bool claimed = false;
        std::shared_ptr<const LeafCells> cells;
    };
    std::map<quint32, Reach> leaves_;
    // The overflow pages of the cells on the pages the check does not name: each page's cell, as
    // its leaf page and its offset there.
    std::map<quint32, std::pair<quint32, int>> owned_;
    // The overflow pages the cells of the named pages reached.
    std::set<quint32> reached_;
    qint64 built_ = 0;
};

} // namespace db::detail
