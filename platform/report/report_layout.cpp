#include "report_layout.h"

#include "report_format.h"

#include <algorithm>
#include <unordered_map>

namespace kontava::report {
namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

const ReportRow& emptyRow() {
    static const ReportRow row;
    return row;
}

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

class Layout {
public:
    explicit Layout(const LayoutInput& in) : in_(in), t_(*in.report) {}

    PageModel run() {
        model_.title = in_.title;
        model_.landscape = t_.landscape;
        model_.paperSize = t_.landscape ? QSizeF(297, 210) : QSizeF(210, 297);
        const double templateMargins[4] = {t_.marginLeft, t_.marginRight, t_.marginTop, t_.marginBottom};
        double margins[4];
        for (int i = 0; i < 4; ++i) {
            margins[i] = in_.marginTwips[i] > 0 ? in_.marginTwips[i] * 25.4 / 1440.0 : templateMargins[i];
        }
        model_.marginLeft = margins[0];
        model_.marginRight = margins[1];
        model_.marginTop = margins[2];
        model_.marginBottom = margins[3];
        contentWidth_ = model_.paperSize.width() - margins[0] - margins[1];
        bodyBottom_ = model_.paperSize.height() - margins[3] - height(t_.pageFooter);
        checkRoom();
        resolveFonts();

        const auto& rows = in_.rows;
        const std::size_t n = rows.size();
        const std::size_t levels = t_.groups.size();
        std::vector<std::vector<std::size_t>> groupEnd(levels, std::vector<std::size_t>(n, n));
        for (std::size_t level = 0; level < levels; ++level) {
            for (std::size_t i = n; i-- > 0;) {
                groupEnd[level][i] = (i + 1 < n && !breaksAt(level, i + 1)) ? groupEnd[level][i + 1] : i + 1;
            }
        }

        nextRow_ = 0;
        startPage();
        std::vector<std::size_t> groupStart(levels, 0);
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t first = 0;
            if (i > 0) {
                first = levels;
                for (std::size_t level = 0; level < levels; ++level) {
                    if (breaksAt(level, i)) {
                        first = level;
                        break;
                    }
                }
                for (std::size_t level = levels; level-- > first;) {
                    place(t_.groups[level].footer, *rows[i - 1], groupStart[level], i);
                }
            }
            nextRow_ = i;
            // The headers of the groups that start here stay on the page of their first row.
            double together = 0;
            for (std::size_t level = first; level < levels; ++level) {
                together += bandHeight(t_.groups[level].header, *rows[i]);
            }
            if (together > 0) {
                together += bandHeight(t_.detail, *rows[i]);
                if (y_ + together > bodyBottom_ + 1e-9 && mayBreak()) {
                    breakPage();
                }
            }
            for (std::size_t level = first; level < levels; ++level) {
                groupStart[level] = i;
                place(t_.groups[level].header, *rows[i], i, groupEnd[level][i]);
            }
            place(t_.detail, *rows[i], i, i + 1);
            lastRow_ = rows[i];
        }
        if (n > 0) {
            for (std::size_t level = levels; level-- > 0;) {
                place(t_.groups[level].footer, *rows[n - 1], groupStart[level], n);
            }
        }
        nextRow_ = n;
        place(t_.grandTotal, n > 0 ? *rows[n - 1] : emptyRow(), 0, n);
        finishPage();
        patchPageCounts();
        return std::move(model_);
    }

private:
    struct Pending {
        std::size_t page;
        std::size_t text;
        SpecialKind kind;
    };

    static double height(const SectionTemplate& s) { return s.present ? s.height : 0; }

    bool breaksAt(std::size_t level, std::size_t i) const {
        for (std::size_t l = 0; l <= level; ++l) {
            const int column = t_.groups[l].column;
            if (column < 0) {
                continue;
            }
            const auto c = static_cast<std::size_t>(column);
            if (sortCompare((*in_.rows[i - 1])[c], (*in_.rows[i])[c]) != 0) {
                return true;
            }
        }
        return false;
    }

    void checkRoom() {
        if (contentWidth_ < 10) {
            throw LayoutError{QStringLiteral("vasen ja oikea marginaali eivät jätä sivulle tilaa")};
        }
        const double firstTop = model_.marginTop + height(t_.titleSection) + height(t_.pageHeader);
        const double laterTop = model_.marginTop + height(t_.pageHeader);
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
            if (s->present && s->height > bodyBottom_ - laterTop + 1e-9) {
                throw LayoutError{
                    QStringLiteral("osio %1 (%2 mm) ei mahdu sivulle marginaalien ja tunnisteiden väliin")
                        .arg(sectionName(s->kind))
                        .arg(s->height)};
            }
        }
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
                fontOf_[&o] = model_.fontIndex(f);
            }
        };
        for (const SectionTemplate* s :
             {&t_.titleSection, &t_.pageHeader, &t_.detail, &t_.grandTotal, &t_.pageFooter}) {
            resolveSection(*s);
        }
        for (const GroupTemplate& g : t_.groups) {
            resolveSection(g.header);
            resolveSection(g.footer);
        }
    }

    bool suppressed(const SectionTemplate& s, const ReportRow& row) const {
        return !s.suppress.isEmpty() && holds(s.suppress, row, 0);
    }

    bool holds(const Condition& c, const ReportRow& row, int line) const {
        try {
            return c.matches(row);
        } catch (const ConditionTypeError& e) {
            throw LayoutError{line > 0 ? QStringLiteral("rivin %1 ehto: %2").arg(line).arg(e.message)
                                       : QStringLiteral("ehto: %1").arg(e.message),
                              true};
        }
    }

    double bandHeight(const SectionTemplate& s, const ReportRow& row) const {
        return s.present && !suppressed(s, row) ? s.height : 0;
    }

    void startPage() {
        model_.pages.emplace_back();
        pageEmpty_ = true;
        y_ = model_.marginTop;
        const ReportRow& context = nextRow_ < in_.rows.size() ? *in_.rows[nextRow_] : emptyRow();
        if (model_.pages.size() == 1 && t_.titleSection.present) {
            draw(t_.titleSection, y_, in_.rows.empty() ? emptyRow() : *in_.rows.front(), 0, in_.rows.size());
            y_ += t_.titleSection.height;
        }
        if (t_.pageHeader.present) {
            draw(t_.pageHeader, y_, context, 0, in_.rows.size());
            y_ += t_.pageHeader.height;
        }
    }

    void finishPage() {
        if (t_.pageFooter.present) {
            draw(t_.pageFooter, model_.paperSize.height() - model_.marginBottom - t_.pageFooter.height,
                 lastRow_ ? *lastRow_ : emptyRow(), 0, in_.rows.size());
        }
        // Thousands of pages stay in memory while they are shown: no room to spare on each.
        Page& page = model_.pages.back();
        page.texts.shrink_to_fit();
        page.lines.shrink_to_fit();
        page.boxes.shrink_to_fit();
    }

    // A page that holds bands gets a successor; so does the first page when its title leaves
    // less room than later pages have.
    bool mayBreak() const { return !pageEmpty_ || (model_.pages.size() == 1 && height(t_.titleSection) > 0); }

    void breakPage() {
        finishPage();
        startPage();
    }

    void place(const SectionTemplate& s, const ReportRow& row, std::size_t from, std::size_t to) {
        if (!s.present || suppressed(s, row)) {
            return;
        }
        if (y_ + s.height > bodyBottom_ + 1e-9 && mayBreak()) {
            breakPage();
        }
        draw(s, y_, row, from, to);
        y_ += s.height;
        pageEmpty_ = false;
    }

    ReportValue sum(const ReportObject& o, std::size_t from, std::size_t to) const {
        qint64 count = 0;
        qint64 exact = 0; // ten-thousandths when money takes part, else whole numbers
        bool money = false;
        bool anyExact = false;
        double real = 0;
        bool anyReal = false;
        const auto column = static_cast<std::size_t>(o.column);
        for (std::size_t i = from; i < to; ++i) {
            const ReportRow& row = *in_.rows[i];
            if (column >= row.size() || row[column].isNull()) {
                continue;
            }
            if (!o.when.isEmpty() && !holds(o.when, row, o.line)) {
                continue;
            }
            const ReportValue& v = row[column];
            ++count;
            if (o.function == SumFunction::Count) {
                continue;
            }
            bool overflow = false;
            switch (v.kind()) {
            case ReportValue::Kind::Money:
                if (!money) {
                    money = true;
                    overflow = __builtin_mul_overflow(exact, qint64{10000}, &exact);
                }
                overflow = overflow || __builtin_add_overflow(exact, v.asMoney(), &exact);
                anyExact = true;
                break;
            case ReportValue::Kind::Integer: {
                qint64 add = v.asInteger();
                if (money) {
                    overflow = __builtin_mul_overflow(add, qint64{10000}, &add);
                }
                overflow = overflow || __builtin_add_overflow(exact, add, &exact);
                anyExact = true;
                break;
            }
            case ReportValue::Kind::Double:
                real += v.asDouble();
                anyReal = true;
                break;
            default:
                throw LayoutError{
                    QStringLiteral("rivin %1 summa: kenttä %2 ei ole luku").arg(o.line).arg(o.field.text()),
                    true};
            }
            if (overflow) {
                throw LayoutError{QStringLiteral("rivin %1 summa kentästä %2 on liian suuri")
                                      .arg(o.line)
                                      .arg(o.field.text())};
            }
        }
        if (o.function == SumFunction::Count) {
            return ReportValue::integer(count);
        }
        if (anyReal) {
            return ReportValue::real(real +
                                     (anyExact ? static_cast<double>(exact) / (money ? 10000.0 : 1.0) : 0.0));
        }
        if (anyExact && !money) {
            return ReportValue::integer(exact);
        }
        return ReportValue::money(exact); // also the sum of no rows: printed as 0,00
    }

    void draw(const SectionTemplate& s, double top, const ReportRow& row, std::size_t from, std::size_t to) {
        Page& page = model_.pages.back();
        const double left = model_.marginLeft;
        for (const ReportObject& o : s.objects) {
            if (o.kind == ObjectKind::Line) {
                page.lines.push_back(
                    {QPointF(left + o.x, top + o.y), QPointF(left + o.x2, top + o.y2), o.lineWidth});
                continue;
            }
            if (o.kind == ObjectKind::Box) {
                page.boxes.push_back({QRectF(left + o.x, top + o.y, o.width, o.height), o.lineWidth});
                continue;
            }
            if (o.kind != ObjectKind::Sum && !o.when.isEmpty() && !holds(o.when, row, o.line)) {
                continue;
            }
            QString text;
            std::optional<SpecialKind> pending;
            switch (o.kind) {
            case ObjectKind::Text:
                text = o.text;
                break;
            case ObjectKind::Field:
                if (o.column >= 0 && static_cast<std::size_t>(o.column) < row.size()) {
                    text = formatValue(row[static_cast<std::size_t>(o.column)], o.format);
                }
                break;
            case ObjectKind::Formula:
                text = in_.formulas.value(o.text.toLower());
                break;
            case ObjectKind::Sum:
                text = formatValue(sum(o, from, to), o.format);
                break;
            case ObjectKind::Special:
                if (o.special == SpecialKind::PrintDate) {
                    text = formatDate(in_.printDate, o.format.datePattern);
                } else {
                    pending = o.special;
                    text = QString::number(model_.pages.size());
                }
                break;
            default:
                break;
            }
            if (text.isEmpty()) {
                continue;
            }
            const int font = fontOf_.at(&o);
            const double w = o.width > 0 ? o.width : std::max(1.0, contentWidth_ - o.x);
            const double h =
                o.height > 0 ? o.height : lineHeight(model_.fonts[static_cast<std::size_t>(font)].pointSize);
            page.texts.push_back({QRectF(left + o.x, top + o.y, w, h), std::move(text), font, o.align});
            if (pending) {
                pendingCounts_.push_back({model_.pages.size() - 1, page.texts.size() - 1, *pending});
            }
        }
    }

    void patchPageCounts() {
        const QString count = QString::number(model_.pages.size());
        for (const Pending& p : pendingCounts_) {
            QString& text = model_.pages[p.page].texts[p.text].text;
            const QString number = QString::number(p.page + 1);
            switch (p.kind) {
            case SpecialKind::PageNumber:
                text = number;
                break;
            case SpecialKind::PageCount:
                text = count;
                break;
            case SpecialKind::PageNofM:
                text = number + QStringLiteral(" / ") + count;
                break;
            case SpecialKind::PrintDate:
                break;
            }
        }
    }

    const LayoutInput& in_;
    const ReportTemplate& t_;
    PageModel model_;
    std::unordered_map<const ReportObject*, int> fontOf_;
    std::vector<Pending> pendingCounts_;
    double contentWidth_ = 0;
    double bodyBottom_ = 0;
    double y_ = 0;
    bool pageEmpty_ = true;
    std::size_t nextRow_ = 0;
    const ReportRow* lastRow_ = nullptr;
};

} // namespace

double lineHeight(double pointSize) {
    return pointSize * kMmPerPoint * 1.2;
}

PageModel layoutReport(const LayoutInput& input) {
    return Layout(input).run();
}

} // namespace kontava::report
