/*
 * Turns a page model into plain text lines. pageLines sorts one page's text runs by their top,
 * gathers runs with close tops into one line and orders each line by left edge. textDump walks
 * every page, writes a heading with the page number and the page count, then adds the lines that
 * pageLines gives for that page.
 */
#include "report_text_dump.h"

#include <algorithm>

namespace kontava::report {

QStringList pageLines(const PageModel& model, int page) {
    QStringList lines;
    // A page that is negative or past the end gives no lines; it does not fail.
    if (page < 0 || static_cast<std::size_t>(page) >= model.pages.size()) {
        return lines;
    }
    std::vector<const PageText*> texts;
    for (const PageText& t : model.pages[static_cast<std::size_t>(page)].texts) {
        texts.push_back(&t);
    }
    // The stable sort keeps runs with equal tops in their model order, so ties always come out in
    // the same order.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const PageText* a, const PageText* b) { return a->rect.top() < b->rect.top(); });
    // Runs whose tops lie within a millimetre of the line's first run share the line.
    std::size_t i = 0;
    while (i < texts.size()) {
        std::size_t j = i;
        const double top = texts[i]->rect.top();
        // Each run is measured against the first run of the line, not against the run before it.
        // Tops 10.0, 10.6 and 11.2 give one line of the first two runs. The third run starts the
        // next line, because 11.2 − 10.0 is not under 1.
        while (j < texts.size() && texts[j]->rect.top() - top < 1.0) {
            ++j;
        }
        std::vector<const PageText*> line(texts.begin() + static_cast<std::ptrdiff_t>(i),
                                          texts.begin() + static_cast<std::ptrdiff_t>(j));
        std::stable_sort(line.begin(), line.end(), [](const PageText* a, const PageText* b) {
            return a->rect.left() < b->rect.left();
        });
        QStringList parts;
        for (const PageText* t : line) {
            parts << t->text;
        }
        lines << parts.join(QStringLiteral(" | "));
        i = j;
    }
    return lines;
}

QString textDump(const PageModel& model) {
    QString out;
    const int count = static_cast<int>(model.pages.size());
    for (int p = 0; p < count; ++p) {
        out += QStringLiteral("=== sivu %1 / %2 ===\n").arg(p + 1).arg(count);
        for (const QString& line : pageLines(model, p)) {
            out += line;
            out += QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace kontava::report
