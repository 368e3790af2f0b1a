#include "report_page_model.h"

namespace kontava::report {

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
