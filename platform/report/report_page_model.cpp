/*
 * Keeps a model's pages in a vector with one made flag per page. Indexing asks the source for a
 * page the first time and keeps it. Pages added or resized in by hand count as made. view lends an
 * unkept page through the caller's scratch page instead.
 */
#include "report_page_model.h"

namespace kontava::report {

PageList::PageList(std::shared_ptr<const PageSource> source) : source_(std::move(source)) {
    const std::size_t count = source_ ? source_->pageCount() : 0;
    pages_.resize(count);
    made_.assign(count, false);
}

const Page& PageList::operator[](std::size_t index) const {
    // A const lookup may still fill the page, which is why pages_ and made_ are mutable.
    if (!made_[index]) {
        source_->makePage(index, pages_[index]);
        made_[index] = true;
    }
    return pages_[index];
}

Page& PageList::operator[](std::size_t index) {
    return const_cast<Page&>(static_cast<const PageList&>(*this)[index]);
}

Page& PageList::emplace_back() {
    pages_.emplace_back();
    made_.push_back(true);
    return pages_.back();
}

void PageList::resize(std::size_t count) {
    pages_.resize(count);
    made_.resize(count, true);
}

const Page& PageList::view(std::size_t index, Page& scratch) const {
    if (made_[index]) {
        return pages_[index];
    }
    // makePage expects an empty page, so whatever the previous view left in scratch is cleared
    // first.
    scratch.texts.clear();
    scratch.lines.clear();
    scratch.boxes.clear();
    source_->makePage(index, scratch);
    return scratch;
}

// Linear search: a font equal in every field reuses its index. Otherwise it is appended, so for
// two fonts the next new one gets index 2.
int PageModel::fontIndex(const PageFont& font) {
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i] == font) {
            return static_cast<int>(i);
        }
    }
    fonts.push_back(font);
    return static_cast<int>(fonts.size()) - 1;
}

} // namespace kontava::report
