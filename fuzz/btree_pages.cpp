// The repair's page reader on any bytes as a book's file: it ends, reads nothing outside the
// file, gives the parts of a tree in rising key order, each leaf within its bounds, and builds rows
// of no more bytes than a small multiple of the file's size.
#include "platform/db/btree_pages.h"

#include "fuzz_support.h"

#include <cstring>
#include <vector>

using kontava::fuzz::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 100) {
        return 0;
    }
    // A header that reads, with 512-byte pages, so that the pages themselves are what varies; the
    // copy is exactly as long as the input, so that a read past it is caught.
    std::vector<char> file(data, data + size);
    std::memcpy(file.data(), "SQLite format 3", 16);
    file[16] = 0x02;
    file[17] = 0x00;
    file[20] = 0;
    file[56] = file[57] = file[58] = 0;
    file[59] = 1;
    const db::detail::PageFile pages(file.data(), qint64(file.size()));
    if (!pages.readable()) {
        Fail("a header made to read does not", QString());
    }
    db::detail::NamedPages named;
    for (quint32 page = 1; page <= pages.pageCount(); ++page) {
        // A byte of the header's unused space picks the pages named damaged.
        if (data[72 + (page % 20)] & 1) {
            named.damaged.insert(page);
        }
    }
    // Every tree planned before a leaf is read, as the salvage does.
    db::detail::LeafReader leaves(pages, named);
    std::vector<quint32> roots;
    for (quint32 root = 1; root <= std::min<quint32>(pages.pageCount(), 4); ++root) {
        const auto& parts = leaves.plan(root);
        if (!parts) {
            continue;
        }
        // Each part begins where the one before it ends; the first at the lowest key, the last at
        // the highest. A part may be empty: an interior page's last key may equal its bound.
        std::optional<qint64> previous;
        for (const db::detail::TreePart& part : *parts) {
            if ((part.low && part.high && *part.low > *part.high) || part.low != previous) {
                Fail("the parts of a tree do not follow each other", QString::number(root));
            }
            previous = part.high;
        }
        if (previous) {
            Fail("the parts of a tree end before the highest key", QString::number(root));
        }
        roots.push_back(root);
    }
    for (const quint32 root : roots) {
        for (const db::detail::TreePart& part : *leaves.parts(root)) {
            if (part.kind != db::detail::TreePart::Kind::Leaf) {
                continue;
            }
            const auto leaf = leaves.read(part.page);
            if (!leaf->read && !leaf->pointers.empty()) {
                Fail("cells of a page that does not read", QString::number(part.page));
            }
            for (const size_t cell : leaf->pointers) {
                if (cell >= leaf->rows.size()) {
                    Fail("a pointer to no cell", QString::number(part.page));
                }
            }
        }
    }
    // However the pages point at each other, no more than the file's pages' bytes are built for
    // the cells on them and for the overflow lists, each list once for its owners and once for any
    // other cell.
    if (leaves.bytesBuilt() > 3 * qint64(file.size())) {
        Fail("more row bytes built than the file can hold", QString::number(leaves.bytesBuilt()));
    }
    return 0;
}
