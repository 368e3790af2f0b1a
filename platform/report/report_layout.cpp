#include "report_layout.h"

#include "report_format.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

namespace kontava::report {
namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr std::uint32_t kNoRow = std::numeric_limits<std::uint32_t>::max();
// A condition's answer for a row.
constexpr std::uint8_t kNotAsked = 0;
constexpr std::uint8_t kFails = 1;
constexpr std::uint8_t kHolds = 2;

// The sections in the order of their band numbers; groups follow, header and footer each.
enum FixedSection : std::uint16_t { kTitle, kPageHeader, kDetail, kGrandTotal, kPageFooter, kFirstGroup };

QString sectionName(SectionKind kind) {
    switch (kind) {
    case SectionKind::Title:
        return QStringLiteral("<title>");
    case SectionKind::PageHeader:
        return QStringLiteral("<pageHeader>");
    case SectionKind::GroupHeader:
        return QStringLiteral("<group><header>");
    case SectionKind::Detail:
        return QStringLiteral("<detail>");
    case SectionKind::GroupFooter:
        return QStringLiteral("<group><footer>");
    case SectionKind::GrandTotal:
        return QStringLiteral("<grandTotal>");
    case SectionKind::PageFooter:
        return QStringLiteral("<pageFooter>");
    }
    return {};
}

bool fontEntryApplies(const QString& entry, SectionKind kind) {
    if (entry == QLatin1String("ALL")) {
        return true;
    }
    switch (kind) {
    case SectionKind::Title:
        return entry == QLatin1String("TITLE");
    case SectionKind::PageHeader:
        return entry == QLatin1String("HEADER");
    case SectionKind::Detail:
        return entry == QLatin1String("DETAIL");
    case SectionKind::GrandTotal:
        return entry == QLatin1String("GRNDTTL");
    case SectionKind::PageFooter:
        return entry == QLatin1String("FOOTER");
    default:
        return false;
    }
}

// A row of the report, or no row (every field empty).
struct Row {
    const ReportValue* values = nullptr;
    std::size_t size = 0;
};

// A band placed on a page. The rows it sums over are [first, end); the row it prints is the
// first of them for titles, headers and details, the last for footers and the grand total. Page
// headers and footers print row `first` (kNoRow: none) and sum over all rows.
struct Band {
    std::uint32_t first;
    std::uint32_t end;
    std::uint16_t section;
};

struct PageStart {
    std::size_t band; // the page's first band
    std::size_t sum;  // the first of the sums its bands print
};

class LaidOutReport final : public PageSource, public std::enable_shared_from_this<LaidOutReport> {
public:
    explicit LaidOutReport(LayoutInput in)
        : in_(std::move(in)), t_(*in_.report), width_(in_.table ? in_.table->columnCount() : 0) {
        sections_ = {&t_.titleSection, &t_.pageHeader, &t_.detail, &t_.grandTotal, &t_.pageFooter};
        for (const GroupTemplate& g : t_.groups) {
            sections_.push_back(&g.header);
            sections_.push_back(&g.footer);
        }
        // A condition written alike in several places (a column's `when` on the detail and on its
        // sums) holds alike for a row: each row answers it once.
        QHash<QString, int> slotOf;
        const auto slot = [&](const Condition& c) {
            if (c.isEmpty()) {
                return -1;
            }
            const auto it = slotOf.constFind(c.text());
            if (it != slotOf.constEnd()) {
                return *it;
            }
            slotOf.insert(c.text(), static_cast<int>(slotOf.size()));
            return static_cast<int>(slotOf.size()) - 1;
        };
        slots_.resize(sections_.size());
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            const SectionTemplate& s = *sections_[i];
            slots_[i].suppress = s.present ? slot(s.suppress) : -1;
            for (const ReportObject& o : s.objects) {
                const bool conditional = o.kind != ObjectKind::Line && o.kind != ObjectKind::Box;
                slots_[i].when.push_back(conditional ? slot(o.when) : -1);
            }
        }
        answers_.resize(static_cast<std::size_t>(slotOf.size()));
    }

    // The layout pass. Throws LayoutError.
    PageModel run() {
        PageModel model;
        model.title = in_.title;
        model.landscape = t_.landscape;
        model.paperSize = t_.landscape ? QSizeF(297, 210) : QSizeF(210, 297);
        const double templateMargins[4] = {t_.marginLeft, t_.marginRight, t_.marginTop, t_.marginBottom};
        for (int i = 0; i < 4; ++i) {
            margins_[i] = in_.marginTwips[i] > 0 ? in_.marginTwips[i] * 25.4 / 1440.0 : templateMargins[i];
        }
        model.marginLeft = margins_[0];
        model.marginRight = margins_[1];
        model.marginTop = margins_[2];
        model.marginBottom = margins_[3];
        paperHeight_ = model.paperSize.height();
        contentWidth_ = model.paperSize.width() - margins_[0] - margins_[1];
        // A layout wider than the room between the side margins is drawn smaller, evenly, so that
        // nothing falls off the paper; one that fits is drawn as it is.
        const double wide = layoutWidth();
        scale_ = contentWidth_ > 0 && wide > contentWidth_ + 1e-9 ? contentWidth_ / wide : 1.0;
        bodyBottom_ = paperHeight_ - margins_[3] - sectionHeight(t_.pageFooter);
        checkRoom();
        resolveFonts();
        model.fonts = fonts_;

        const auto& rows = in_.rows;
        const std::size_t n = rows.size();
        if (n >= kNoRow) {
            throw LayoutError{QStringLiteral("raportissa on liian monta riviä")};
        }
        for (std::vector<std::uint8_t>& answers : answers_) {
            answers.assign(n, kNotAsked);
        }
        const std::vector<Band> order = bandsInOrder();
        if (t_.grandTotal.present) {
            startSums(kGrandTotal, grandSums_);
        }
        // Each page adds its header and footer to bands that are seldom fewer than eight a page.
        bands_.reserve(order.size() + order.size() / 4 + 16);
        nextRow_ = 0;
        startPage();
        // A group's header keeps with the band printed after it, and its footer with the band
        // printed before it: so a header never stays at a page's foot without the group's first
        // printed band, and no page begins with a footer parted from its group's last row.
        std::size_t previous = order.size(); // the last band printed; none yet
        for (std::size_t k = 0; k < order.size(); ++k) {
            const Band& band = order[k];
            nextRow_ = pageRowOf(band);
            if (printed(band)) {
                if (previous == order.size() || !keptTogether(order[previous], band)) {
                    const double together = keptHeight(order, k);
                    if (y_ + together > bodyBottom_ + 1e-9 && mayBreak()) {
                        breakPage();
                    }
                }
                place(band);
                previous = k;
            }
            if (band.section == kDetail) {
                // The grand total sums every row: it takes each row while the row is at hand.
                takeRow(grandSums_, band.first);
                lastRow_ = band.first;
            }
        }
        finishPage();
        pages_.shrink_to_fit();
        sums_.shrink_to_fit();
        model.pages = PageList(shared_from_this());
        return model;
    }

    std::size_t pageCount() const override { return pages_.size(); }

    void makePage(std::size_t index, Page& page) const override {
        const std::size_t endBand = index + 1 < pages_.size() ? pages_[index + 1].band : bands_.size();
        std::size_t sum = pages_[index].sum;
        double y = margins_[2];
        for (std::size_t b = pages_[index].band; b < endBand; ++b) {
            const Band& band = bands_[b];
            const SectionTemplate& s = *sections_[band.section];
            double top = y;
            if (band.section == kPageFooter) {
                top = paperHeight_ - margins_[3] - sectionHeight(s);
            } else {
                y += sectionHeight(s);
            }
            draw(page, band.section, top, printedIndex(band), sum, index);
        }
    }

private:
    // A section's height on the page, drawn smaller with the rest of the layout when it is too wide.
    double sectionHeight(const SectionTemplate& s) const { return s.present ? s.height * scale_ : 0; }
    static std::uint16_t headerOf(std::size_t level) {
        return static_cast<std::uint16_t>(kFirstGroup + 2 * level);
    }
    static std::uint16_t footerOf(std::size_t level) {
        return static_cast<std::uint16_t>(kFirstGroup + 2 * level + 1);
    }

    Row rowAt(std::uint32_t index) const { return index == kNoRow ? Row{} : Row{in_.rows[index], width_}; }

    // The index of the row the band prints, kNoRow for none.
    std::uint32_t printedIndex(const Band& band) const {
        switch (sections_[band.section]->kind) {
        case SectionKind::PageHeader:
        case SectionKind::PageFooter:
            return band.first;
        case SectionKind::GroupFooter:
        case SectionKind::GrandTotal:
            return band.first < band.end ? band.end - 1 : kNoRow;
        default:
            return band.first < band.end ? band.first : kNoRow;
        }
    }

    std::pair<std::size_t, std::size_t> summedRows(const Band& band) const {
        const SectionKind kind = sections_[band.section]->kind;
        if (kind == SectionKind::PageHeader || kind == SectionKind::PageFooter) {
            return {0, in_.rows.size()};
        }
        return {band.first, band.end};
    }

    // The outermost group level that changes at row i: a group of a level breaks where any level
    // up to it changes.
    std::uint16_t breakLevel(std::size_t i) const {
        std::size_t level = 0;
        while (level < t_.groups.size() && !changesAt(level, i)) {
            ++level;
        }
        return static_cast<std::uint16_t>(std::min<std::size_t>(level, 0xffff));
    }

    // The group field of `level` differs between rows i - 1 and i. Texts that sort alike are
    // equal texts, so they are compared as they are, without the collation.
    bool changesAt(std::size_t level, std::size_t i) const {
        const int column = t_.groups[level].column;
        if (column < 0 || static_cast<std::size_t>(column) >= width_) {
            return false;
        }
        const ReportValue& a = in_.rows[i - 1][column];
        const ReportValue& b = in_.rows[i][column];
        if (a.kind() == ReportValue::Kind::Text && b.kind() == ReportValue::Kind::Text) {
            return a.textView() != b.textView();
        }
        return sortCompare(a, b) != 0;
    }

    // How far right the template's objects reach; an object as wide as the room reaches as far
    // as it begins.
    double layoutWidth() const {
        double right = 0;
        for (const SectionTemplate* s : sections_) {
            if (!s->present) {
                continue;
            }
            for (const ReportObject& o : s->objects) {
                if (o.kind == ObjectKind::Line) {
                    right = std::max({right, o.x, o.x2});
                } else {
                    right = std::max(right, o.x + std::max(o.width, 0.0));
                }
            }
        }
        return right;
    }

    void checkRoom() {
        if (contentWidth_ < 10) {
            throw LayoutError{QStringLiteral("vasen ja oikea marginaali eivät jätä sivulle tilaa")};
        }
        const double firstTop = margins_[2] + sectionHeight(t_.titleSection) + sectionHeight(t_.pageHeader);
        const double laterTop = margins_[2] + sectionHeight(t_.pageHeader);
        if (firstTop > bodyBottom_) {
            throw LayoutError{
                QStringLiteral("ylä- ja alamarginaali, otsikko-osio ja sivun ylä- ja alatunniste eivät "
                               "mahdu samalle sivulle")};
        }
        std::vector<const SectionTemplate*> bands{&t_.detail, &t_.grandTotal};
        for (const GroupTemplate& g : t_.groups) {
            bands.push_back(&g.header);
            bands.push_back(&g.footer);
        }
        for (const SectionTemplate* s : bands) {
            if (s->present && sectionHeight(*s) > bodyBottom_ - laterTop + 1e-9) {
                throw LayoutError{
                    QStringLiteral("osio %1 (%2 mm) ei mahdu sivulle marginaalien ja tunnisteiden väliin")
                        .arg(sectionName(s->kind))
                        .arg(s->height)};
            }
        }
    }

    int fontIndex(const PageFont& font) {
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            if (fonts_[i] == font) {
                return static_cast<int>(i);
            }
        }
        fonts_.push_back(font);
        return static_cast<int>(fonts_.size()) - 1;
    }

    void resolveFonts() {
        const auto resolveSection = [&](const SectionTemplate& s) {
            for (const ReportObject& o : s.objects) {
                PageFont f;
                f.family = o.font.family.value_or(s.font.family.value_or(*t_.font.family));
                f.pointSize = o.font.pointSize.value_or(s.font.pointSize.value_or(*t_.font.pointSize));
                f.bold = o.font.bold.value_or(s.font.bold.value_or(t_.font.bold.value_or(false)));
                f.italic = o.font.italic.value_or(s.font.italic.value_or(t_.font.italic.value_or(false)));
                f.underline =
                    o.font.underline.value_or(s.font.underline.value_or(t_.font.underline.value_or(false)));
                // An entry for the section itself stands instead of ALL, and its X keeps the
                // template's value: so a header entry without a size keeps the header's own size.
                const bool ownEntry =
                    std::any_of(in_.sectionFonts.begin(), in_.sectionFonts.end(), [&](const SectionFont& e) {
                        return e.section != QLatin1String("ALL") && fontEntryApplies(e.section, s.kind);
                    });
                for (const SectionFont& entry : in_.sectionFonts) {
                    if (fontEntryApplies(entry.section, s.kind) &&
                        (entry.section == QLatin1String("ALL")) != ownEntry) {
                        f.family = entry.family.value_or(f.family);
                        f.pointSize = entry.pointSize.value_or(f.pointSize);
                    }
                }
                f.pointSize *= scale_;
                fontOf_[&o] = fontIndex(f);
            }
        };
        for (const SectionTemplate* s : sections_) {
            resolveSection(*s);
        }
    }

    bool suppressed(std::uint16_t section, std::uint32_t row) {
        const int slot = slots_[section].suppress;
        return slot >= 0 && holds(slot, sections_[section]->suppress, row, 0);
    }

    // The condition's answer for the row, asked of the condition once per row.
    bool holds(int slot, const Condition& c, std::uint32_t row, int line) {
        if (row == kNoRow) {
            return holds(c, Row{}, line);
        }
        std::uint8_t& answer = answers_[static_cast<std::size_t>(slot)][row];
        if (answer == kNotAsked) {
            answer = holds(c, rowAt(row), line) ? kHolds : kFails;
        }
        return answer == kHolds;
    }

    static bool holds(const Condition& c, Row row, int line) {
        try {
            return c.matches(row.values, row.size);
        } catch (const ConditionTypeError& e) {
            throw LayoutError{line > 0 ? QStringLiteral("rivin %1 ehto: %2").arg(line).arg(e.message)
                                       : QStringLiteral("ehto: %1").arg(e.message),
                              true};
        }
    }

    // The answer that holds() gave without failing when the band was placed.
    bool heldWhenPlaced(int slot, const Condition& c, std::uint32_t row) const {
        if (row != kNoRow) {
            const std::uint8_t answer = answers_[static_cast<std::size_t>(slot)][row];
            if (answer != kNotAsked) {
                return answer == kHolds;
            }
        }
        try {
            const Row r = rowAt(row);
            return c.matches(r.values, r.size);
        } catch (const ConditionTypeError&) {
            return false;
        }
    }

    void startPage() {
        pages_.push_back(PageStart{bands_.size(), sums_.size()});
        pageEmpty_ = true;
        y_ = margins_[2];
        const auto count = static_cast<std::uint32_t>(in_.rows.size());
        if (pages_.size() == 1 && t_.titleSection.present) {
            record(Band{0, count, kTitle});
            y_ += sectionHeight(t_.titleSection);
        }
        if (t_.pageHeader.present) {
            record(Band{nextRow_ < in_.rows.size() ? static_cast<std::uint32_t>(nextRow_) : kNoRow, 0,
                        kPageHeader});
            y_ += sectionHeight(t_.pageHeader);
        }
    }

    void finishPage() {
        if (t_.pageFooter.present) {
            record(Band{lastRow_, 0, kPageFooter});
        }
    }

    // A page that holds bands gets a successor; so does the first page when its title leaves
    // less room than later pages have.
    bool mayBreak() const {
        return !pageEmpty_ || (pages_.size() == 1 && sectionHeight(t_.titleSection) > 0);
    }

    void breakPage() {
        finishPage();
        startPage();
    }

    // The bands of the rows in print order, the suppressed ones too (a row's detail always, so its
    // sums and the page footer's row follow the rows as read), then the grand total. A header's
    // rows reach to its group's end, for the sums it prints.
    std::vector<Band> bandsInOrder() {
        const std::size_t n = in_.rows.size();
        const std::size_t levels = t_.groups.size();
        std::size_t bandsPerRow = 1;
        for (const GroupTemplate& g : t_.groups) {
            bandsPerRow += (g.header.present ? 1 : 0) + (g.footer.present ? 1 : 0);
        }
        std::vector<Band> order;
        order.reserve(n * bandsPerRow + 1);
        constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
        std::vector<std::size_t> headerAt(levels, kNone);
        std::vector<std::uint32_t> groupStart(levels, 0);
        const auto close = [&](std::size_t level, std::uint32_t end) {
            if (headerAt[level] != kNone) {
                order[headerAt[level]].end = end;
            }
            if (t_.groups[level].footer.present) {
                order.push_back(Band{groupStart[level], end, footerOf(level)});
            }
        };
        for (std::size_t i = 0; i < n; ++i) {
            const auto row = static_cast<std::uint32_t>(i);
            const std::size_t first = i > 0 ? std::min<std::size_t>(breakLevel(i), levels) : 0;
            if (i > 0) {
                for (std::size_t level = levels; level-- > first;) {
                    close(level, row);
                }
            }
            for (std::size_t level = first; level < levels; ++level) {
                groupStart[level] = row;
                headerAt[level] = kNone;
                if (t_.groups[level].header.present) {
                    headerAt[level] = order.size();
                    order.push_back(Band{row, row + 1, headerOf(level)});
                }
            }
            order.push_back(Band{row, row + 1, kDetail});
        }
        const auto count = static_cast<std::uint32_t>(n);
        if (n > 0) {
            for (std::size_t level = levels; level-- > 0;) {
                close(level, count);
            }
        }
        order.push_back(Band{0, count, kGrandTotal});
        return order;
    }

    // The row the page header prints when the band begins a page: a footer's is its group's last
    // row, after the last row none.
    std::uint32_t pageRowOf(const Band& band) const {
        switch (sections_[band.section]->kind) {
        case SectionKind::GroupFooter:
            return band.end - 1;
        case SectionKind::GrandTotal:
            return static_cast<std::uint32_t>(in_.rows.size());
        default:
            return band.first;
        }
    }

    bool printed(const Band& band) {
        return sections_[band.section]->present && !suppressed(band.section, printedIndex(band));
    }

    // A header keeps with the band printed after it; a footer with the band printed before it.
    bool keptTogether(const Band& before, const Band& after) const {
        return sections_[before.section]->kind == SectionKind::GroupHeader ||
               sections_[after.section]->kind == SectionKind::GroupFooter;
    }

    // The height of band k and of the bands printed after it that keep with it. Looks no further
    // than the page's room, so each band is looked at about twice in the whole pass.
    double keptHeight(const std::vector<Band>& order, std::size_t k) {
        double together = sectionHeight(*sections_[order[k].section]);
        std::size_t last = k;
        for (std::size_t j = k + 1; j < order.size() && y_ + together <= bodyBottom_ + 1e-9; ++j) {
            if (!printed(order[j])) {
                continue;
            }
            if (!keptTogether(order[last], order[j])) {
                break;
            }
            together += sectionHeight(*sections_[order[j].section]);
            last = j;
        }
        return together;
    }

    void place(const Band& band) {
        const double h = sectionHeight(*sections_[band.section]);
        if (y_ + h > bodyBottom_ + 1e-9 && mayBreak()) {
            breakPage();
        }
        record(band);
        y_ += h;
        pageEmpty_ = false;
    }

    // Keeps the band and does now what may fail in drawing it: its conditions and its sums.
    void record(const Band& band) {
        bands_.push_back(band);
        const SectionTemplate& s = *sections_[band.section];
        const std::vector<int>& when = slots_[band.section].when;
        const std::uint32_t row = printedIndex(band);
        const std::vector<Sum>* sums = nullptr;
        std::size_t nextSum = 0;
        for (std::size_t k = 0; k < s.objects.size(); ++k) {
            const ReportObject& o = s.objects[k];
            if (o.kind == ObjectKind::Sum) {
                if (sums == nullptr) {
                    sums = &sumsOf(band);
                }
                const Sum& sum = (*sums)[nextSum++];
                if (sum.fault) {
                    throw *sum.fault;
                }
                sums_.push_back(sum.value());
            } else if (when[k] >= 0) {
                holds(when[k], o.when, row, o.line);
            }
        }
    }

    // One sum object's running total over its band's rows.
    struct Sum {
        const ReportObject* object = nullptr;
        int when = -1;
        qint64 count = 0;
        qint64 exact = 0; // ten-thousandths when money takes part, else whole numbers
        bool money = false;
        bool anyExact = false;
        double real = 0;
        bool anyReal = false;
        std::optional<LayoutError> fault; // the first; the sum takes no more rows

        ReportValue value() const {
            if (object->function == SumFunction::Count) {
                return ReportValue::integer(count);
            }
            if (anyReal) {
                return ReportValue::real(
                    real + (anyExact ? static_cast<double>(exact) / (money ? 10000.0 : 1.0) : 0.0));
            }
            if (anyExact && !money) {
                return ReportValue::integer(exact);
            }
            return ReportValue::money(exact); // also the sum of no rows: printed as 0,00
        }
    };

    const std::vector<Sum>& sumsOf(const Band& band) {
        const SectionKind kind = sections_[band.section]->kind;
        if (kind == SectionKind::GrandTotal) {
            return grandSums_; // taken as the rows were placed
        }
        // Page headers and footers sum over every row: the same sums on every page.
        if (kind == SectionKind::PageHeader || kind == SectionKind::PageFooter) {
            std::optional<std::vector<Sum>>& whole =
                kind == SectionKind::PageHeader ? headerSums_ : footerSums_;
            if (!whole) {
                takeSums(band);
                whole = sumsOfBand_;
            }
            return *whole;
        }
        takeSums(band);
        return sumsOfBand_;
    }

    // Every sum of the band in one pass over its rows, each row read once for all of them.
    void takeSums(const Band& band) {
        startSums(band.section, sumsOfBand_);
        const auto [from, to] = summedRows(band);
        for (std::size_t i = from; i < to; ++i) {
            takeRow(sumsOfBand_, static_cast<std::uint32_t>(i));
        }
    }

    void startSums(std::uint16_t section, std::vector<Sum>& sums) const {
        sums.clear();
        const std::vector<int>& when = slots_[section].when;
        const std::vector<ReportObject>& objects = sections_[section]->objects;
        for (std::size_t k = 0; k < objects.size(); ++k) {
            if (objects[k].kind == ObjectKind::Sum) {
                Sum& sum = sums.emplace_back();
                sum.object = &objects[k];
                sum.when = when[k];
            }
        }
    }

    // A sum keeps its own first fault, which record() raises in the order of the objects, so the
    // fault reported is the one that summing object by object meets first.
    void takeRow(std::vector<Sum>& sums, std::uint32_t i) {
        for (Sum& sum : sums) {
            if (!sum.fault) {
                try {
                    add(sum, i);
                } catch (LayoutError& e) {
                    sum.fault = std::move(e);
                }
            }
        }
    }

    void add(Sum& sum, std::uint32_t i) {
        const ReportObject& o = *sum.object;
        const auto column = static_cast<std::size_t>(o.column);
        const ReportValue* row = in_.rows[i];
        if (column >= width_ || row[column].isNull()) {
            return;
        }
        if (sum.when >= 0 && !holds(sum.when, o.when, i, o.line)) {
            return;
        }
        const ReportValue& v = row[column];
        ++sum.count;
        if (o.function == SumFunction::Count) {
            return;
        }
        bool overflow = false;
        switch (v.kind()) {
        case ReportValue::Kind::Money:
            if (!sum.money) {
                sum.money = true;
                overflow = __builtin_mul_overflow(sum.exact, qint64{10000}, &sum.exact);
            }
            overflow = overflow || __builtin_add_overflow(sum.exact, v.asMoney(), &sum.exact);
            sum.anyExact = true;
            break;
        case ReportValue::Kind::Integer: {
            qint64 add = v.asInteger();
            if (sum.money) {
                overflow = __builtin_mul_overflow(add, qint64{10000}, &add);
            }
            overflow = overflow || __builtin_add_overflow(sum.exact, add, &sum.exact);
            sum.anyExact = true;
            break;
        }
        case ReportValue::Kind::Double:
            sum.real += v.asDouble();
            sum.anyReal = true;
            break;
        default:
            throw LayoutError{
                QStringLiteral("rivin %1 summa: kenttä %2 ei ole luku").arg(o.line).arg(o.field.text()),
                true};
        }
        if (overflow) {
            throw LayoutError{
                QStringLiteral("rivin %1 summa kentästä %2 on liian suuri").arg(o.line).arg(o.field.text())};
        }
    }

    // The band's texts, lines and boxes; its conditions held when the band was placed.
    void draw(Page& page, std::uint16_t section, double top, std::uint32_t rowIndex, std::size_t& sum,
              std::size_t pageIndex) const {
        const double left = margins_[0];
        const double z = scale_;
        const SectionTemplate& s = *sections_[section];
        const std::vector<int>& when = slots_[section].when;
        const Row row = rowAt(rowIndex);
        for (std::size_t k = 0; k < s.objects.size(); ++k) {
            const ReportObject& o = s.objects[k];
            if (o.kind == ObjectKind::Line) {
                page.lines.push_back({QPointF(left + o.x * z, top + o.y * z),
                                      QPointF(left + o.x2 * z, top + o.y2 * z), o.lineWidth * z});
                continue;
            }
            if (o.kind == ObjectKind::Box) {
                page.boxes.push_back(
                    {QRectF(left + o.x * z, top + o.y * z, o.width * z, o.height * z), o.lineWidth * z});
                continue;
            }
            if (o.kind != ObjectKind::Sum && when[k] >= 0 && !heldWhenPlaced(when[k], o.when, rowIndex)) {
                continue;
            }
            QString text;
            switch (o.kind) {
            case ObjectKind::Text:
                text = o.text;
                break;
            case ObjectKind::Field:
                if (o.column >= 0 && static_cast<std::size_t>(o.column) < row.size) {
                    text = formatValue(row.values[o.column], o.format);
                }
                break;
            case ObjectKind::Formula:
                text = in_.formulas.value(o.text.toLower());
                break;
            case ObjectKind::Sum:
                text = formatValue(sums_[sum++], o.format);
                break;
            case ObjectKind::Special:
                switch (o.special) {
                case SpecialKind::PrintDate:
                    text = formatDate(in_.printDate, o.format.datePattern);
                    break;
                case SpecialKind::PageNumber:
                    text = QString::number(pageIndex + 1);
                    break;
                case SpecialKind::PageCount:
                    text = QString::number(pages_.size());
                    break;
                case SpecialKind::PageNofM:
                    text = QString::number(pageIndex + 1) + QStringLiteral(" / ") +
                           QString::number(pages_.size());
                    break;
                }
                break;
            default:
                break;
            }
            if (text.isEmpty()) {
                continue;
            }
            const int font = fontOf_.at(&o);
            const double w = o.width > 0 ? o.width * z : std::max(1.0, contentWidth_ - o.x * z);
            const double h =
                o.height > 0 ? o.height * z : lineHeight(fonts_[static_cast<std::size_t>(font)].pointSize);
            page.texts.push_back(
                {QRectF(left + o.x * z, top + o.y * z, w, h), std::move(text), font, o.align});
        }
    }

    const LayoutInput in_;
    const ReportTemplate& t_;
    const std::size_t width_;
    std::vector<const SectionTemplate*> sections_; // by band section number
    // Per section, the answer slot of its suppress condition and of each object's `when`; -1: none.
    struct Slots {
        int suppress = -1;
        std::vector<int> when;
    };
    std::vector<Slots> slots_;                       // by band section number
    std::vector<std::vector<std::uint8_t>> answers_; // per slot, per row
    std::unordered_map<const ReportObject*, int> fontOf_;
    std::vector<PageFont> fonts_;
    double margins_[4] = {0, 0, 0, 0}; // left, right, top, bottom
    double paperHeight_ = 0;
    double contentWidth_ = 0;
    double scale_ = 1; // of the template's lengths and fonts on the page
    double bodyBottom_ = 0;

    std::vector<Band> bands_;
    std::vector<PageStart> pages_;
    std::vector<ReportValue> sums_; // in the order the bands print them
    std::vector<Sum> sumsOfBand_;   // the band being recorded
    std::vector<Sum> grandSums_;
    std::optional<std::vector<Sum>> headerSums_;
    std::optional<std::vector<Sum>> footerSums_;

    // The pass's own state.
    double y_ = 0;
    bool pageEmpty_ = true;
    std::size_t nextRow_ = 0;
    std::uint32_t lastRow_ = kNoRow;
};

} // namespace

double lineHeight(double pointSize) {
    return pointSize * kMmPerPoint * 1.2;
}

PageModel layoutReport(LayoutInput input) {
    return std::make_shared<LaidOutReport>(std::move(input))->run();
}

} // namespace kontava::report
