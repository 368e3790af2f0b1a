/*
 * Runs a report from a template file to a preview window or a printer. ReportControl holds the
 * caller's entries as raw text; run() and layout() hand them to a Build, whose steps must go in
 * order: read the template, parse and check the entries, choose the one book, read and select rows
 * through the data source, sort them, and lay them out into a PageModel. Every failure is raised
 * as a ReportException with a ReportErrorNumber, which run() keeps as the last error instead of
 * throwing. Sorting packs each row's keys into one integer when every key column can be ranked,
 * and otherwise falls back to a stable comparison sort.
 */
#include "report_control.h"

#include "report_layout.h"
#include "report_template.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

namespace kontava::report {
namespace {

// Every report failure leaves through here as a ReportException carrying the error number and a
// Finnish message.
[[noreturn]] void raise(int number, const QString& text) {
    throw ReportException(ReportError{number, text});
}

// Case-blind lookup of a field among the query's columns.
int columnIndex(const std::vector<FieldRef>& columns, const FieldRef& ref) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].sameAs(ref)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A case-blind equal field already present is not added again, so the first spelling met is the
// one kept.
void addColumn(std::vector<FieldRef>& columns, const FieldRef& ref) {
    if (columnIndex(columns, ref) < 0) {
        columns.push_back(ref);
    }
}

// Values that no formula can tell apart: equal values of one kind, reals bit for bit.
bool sameInput(const ReportValue& a, const ReportValue& b) {
    // Reals are compared by their bits, so 0.0 and -0.0 count as different inputs, and a NaN
    // counts as the same as an identical NaN.
    if (a.kind() == ReportValue::Kind::Double) {
        const double x = a.asDouble();
        const double y = b.asDouble();
        return b.kind() == ReportValue::Kind::Double && std::memcmp(&x, &y, sizeof x) == 0;
    }
    // The shared-text test comes first as a quick answer before the full equality.
    return a.sharesTextWith(b) || a == b;
}

// column is a position in the kept columns of the rows, as orderRows computes it.
struct SortKey {
    int column;
    bool descending;
};

// Rank of an empty value; as the smallest 64-bit number it puts empty values first when ranks are
// compared.
constexpr qint64 kNullRank = std::numeric_limits<qint64>::min();

// A sort column's values as numbers that order as sortCompare orders them (empty values first,
// texts by their place in the Finnish collation), so that sorting compares numbers and collates
// each distinct text once. A column that mixes kinds or holds reals has none.
class RankedColumn {
public:
    explicit RankedColumn(std::size_t column) : column_(column) {}

    std::size_t column() const { return column_; }

    // Takes each row's value in turn before any rank is asked.
    void take(const ReportValue& v) {
        const ReportValue::Kind kind = v.kind();
        // Empty values fit any column and are skipped; once the column is unranked, nothing more
        // is recorded.
        if (kind == ReportValue::Kind::Null || unranked_) {
            return;
        }
        // The first non-empty value fixes the column's kind; a later value of another kind, such
        // as 5 followed by '5', makes it unranked.
        if (kind != kind_) {
            unranked_ = kind_ != ReportValue::Kind::Null;
            kind_ = kind;
            if (unranked_) {
                return;
            }
        }
        // Only the first value of each distinct text is kept; when a row shares its text with the
        // row before, even the map look-up is skipped.
        if (kind == ReportValue::Kind::Text) {
            if (last_ == nullptr || !v.sharesTextWith(*last_)) {
                if (ids_.try_emplace(v.textView(), static_cast<qint64>(texts_.size())).second) {
                    texts_.push_back(&v);
                }
                last_ = &v;
            }
            return;
        }
        if (kind == ReportValue::Kind::Double) {
            unranked_ = true;
            return;
        }
        const qint64 r = rankOf(v);
        unranked_ = r == kNullRank; // the one number that would pass for an empty value
        low_ = std::min(low_, r);
        high_ = std::max(high_, r);
    }

    // After the last row; false when the column has no ranks.
    bool finish() {
        // last_ is reset so rank() starts with no cached text.
        last_ = nullptr;
        if (unranked_) {
            return false;
        }
        // The distinct texts are sorted once with sortCompare, and each text's first-meeting
        // number is replaced by its sorted place: "b", "a", "c" met in that order get ranks 1, 0,
        // 2.
        if (kind_ == ReportValue::Kind::Text) {
            std::vector<std::uint32_t> order(texts_.size());
            for (std::size_t i = 0; i < order.size(); ++i) {
                order[i] = static_cast<std::uint32_t>(i);
            }
            std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
                return sortCompare(*texts_[a], *texts_[b]) < 0;
            });
            std::vector<qint64> placeOf(texts_.size());
            for (std::size_t i = 0; i < order.size(); ++i) {
                placeOf[order[i]] = static_cast<qint64>(i);
            }
            for (auto& [text, id] : ids_) {
                id = placeOf[static_cast<std::size_t>(id)];
            }
            low_ = 0;
            // A text column with no texts at all keeps high_ at kNullRank, which bits() reads as
            // no places.
            high_ = texts_.empty() ? kNullRank : static_cast<qint64>(texts_.size()) - 1;
        }
        return true;
    }

    // Rows are read in order, and the rows of a text column share their texts: the latest text's
    // rank answers most rows without a look-up.
    qint64 rank(const ReportValue* row) const {
        const ReportValue& v = row[column_];
        if (v.kind() != ReportValue::Kind::Text) {
            return v.isNull() ? kNullRank : rankOf(v);
        }
        if (last_ == nullptr || !v.sharesTextWith(*last_)) {
            last_ = &v;
            // at() throws for a text not met by take(), so every row passed to rank() must have
            // been taken before finish().
            lastRank_ = ids_.at(v.textView());
        }
        return lastRank_;
    }

    // Bits that the column's values take side by side with others; the empty value is 0.
    int bits() const {
        // Places run from 1 for the lowest value up to the count of values, with 0 for empty, so
        // the width must hold that count: ranks 0..2 give 3 places and 2 bits. The subtraction is
        // done unsigned, so a range spanning most of the 64-bit numbers does not overflow.
        const quint64 places =
            high_ == kNullRank ? 0 : static_cast<quint64>(high_) - static_cast<quint64>(low_) + 1;
        int bits = 0;
        while (bits < 64 && (places >> bits) != 0) {
            ++bits;
        }
        return bits;
    }
    quint64 place(const ReportValue* row) const {
        const qint64 r = rank(row);
        // Empty values take place 0, so they sort first in ascending order, as kNullRank does in
        // the fallback sort.
        return r == kNullRank ? 0 : static_cast<quint64>(r) - static_cast<quint64>(low_) + 1;
    }

private:
    // Integers, money, dates as Julian day numbers and booleans as 0 or 1 keep their order as
    // 64-bit numbers; any other kind gives kNullRank.
    static qint64 rankOf(const ReportValue& v) {
        switch (v.kind()) {
        case ReportValue::Kind::Integer:
            return v.asInteger();
        case ReportValue::Kind::Money:
            return v.asMoney();
        case ReportValue::Kind::Date:
            return v.asDate().toJulianDay();
        case ReportValue::Kind::Bool:
            return v.asBool() ? 1 : 0;
        default:
            return kNullRank;
        }
    }

    struct ViewHash {
        std::size_t operator()(QStringView v) const noexcept { return qHash(v); }
    };

    std::size_t column_;
    ReportValue::Kind kind_ = ReportValue::Kind::Null;
    bool unranked_ = false;
    qint64 low_ = std::numeric_limits<qint64>::max();
    qint64 high_ = kNullRank;
    // Texts: each distinct text, numbered in order of first meeting until finish() ranks them.
    std::unordered_map<QStringView, qint64, ViewHash> ids_;
    std::vector<const ReportValue*> texts_;     // the first value of each distinct text
    mutable const ReportValue* last_ = nullptr; // in the rows, which outlive the sort
    mutable qint64 lastRank_ = 0;
};

// Puts row from(i) at place i, in place: each cycle of the order moves round once, and a place
// done is marked in the order itself. No copy of the rows is made.
template <typename From> void permute(std::vector<const ReportValue*>& rows, From from) {
    // kDone marks a finished place, so no row index may reach the largest 32-bit value.
    constexpr std::uint32_t kDone = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t start = 0; start < rows.size(); ++start) {
        if (from(start) == kDone) {
            continue;
        }
        const ReportValue* first = rows[start];
        std::size_t at = start;
        // Example: from = [2, 0, 1] moves row 2 into place 0 and row 1 into place 2, then the
        // saved first row into place 1, giving r2, r0, r1.
        while (from(at) != start) {
            const std::size_t next = from(at);
            rows[at] = rows[next];
            from(at) = kDone;
            at = next;
        }
        rows[at] = first;
        from(at) = kDone;
    }
}

// Sorts the rows by keys that fit side by side in one number (a journal: date, number, voucher,
// side, entry). Equal keys keep the rows' order, as the stable sort does.
template <typename Key>
void sortPacked(std::vector<const ReportValue*>& rows, const std::vector<RankedColumn>& ranked,
                const std::vector<SortKey>& keys) {
    // Each key is paired with its row's index, so sorting the pairs breaks ties by the original
    // position, which makes the order stable.
    std::vector<std::pair<Key, std::uint32_t>> packed(rows.size());
    std::vector<int> bits;
    for (const RankedColumn& r : ranked) {
        bits.push_back(r.bits());
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Key key = 0;
        for (std::size_t k = 0; k < ranked.size(); ++k) {
            Key part = ranked[k].place(rows[i]);
            if (keys[k].descending) {
                // A descending key is flipped within its own width: with 2 bits, places 0..3
                // become 3..0, so empty values then come last.
                part = (Key{1} << bits[k]) - 1 - part;
            }
            // Earlier keys land in higher bits and so decide first: with widths 2 and 3, key = (p0
            // << 3) | p1. A column of only empty values has width 0 and adds nothing.
            key = bits[k] == 0 ? key : (key << bits[k]) | part;
        }
        packed[i] = {key, static_cast<std::uint32_t>(i)};
    }
    std::sort(packed.begin(), packed.end());
    // packed[i].second now names the row that belongs at place i, which permute moves there.
    permute(rows, [&](std::size_t i) -> std::uint32_t& { return packed[i].second; });
}

// Groups come first, then the sort fields.
void sortRows(std::vector<const ReportValue*>& rows, const std::vector<SortKey>& keys) {
    if (keys.empty() || rows.size() < 2) {
        return;
    }
    std::vector<RankedColumn> ranked;
    ranked.reserve(keys.size());
    for (const SortKey& key : keys) {
        ranked.emplace_back(static_cast<std::size_t>(key.column));
    }
    // One pass reads every key of a row while the row is at hand.
    for (const ReportValue* row : rows) {
        for (RankedColumn& r : ranked) {
            r.take(row[r.column()]);
        }
    }
    // finish() must run for every column before any rank or bit width is read.
    std::vector<bool> numbered(keys.size());
    bool allRanked = true;
    int bits = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        numbered[k] = ranked[k].finish();
        allRanked = allRanked && numbered[k];
        bits += numbered[k] ? ranked[k].bits() : 0;
    }
    // The packed keys take a 64-bit number when the widths add up to less than 64, and a 128-bit
    // one below 128.
    if (allRanked && bits < 64) {
        sortPacked<quint64>(rows, ranked, keys);
        return;
    }
    if (allRanked && bits < 128) {
        sortPacked<unsigned __int128>(rows, ranked, keys);
        return;
    }
    // Fallback when a column cannot be ranked or the widths add up to 128 or more: ranked columns
    // compare by precomputed ranks, the others by sortCompare on the values, in a stable sort of
    // row indices.
    std::vector<std::vector<qint64>> ranks(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (numbered[k]) {
            ranks[k].resize(rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                ranks[k][i] = ranked[k].rank(rows[i]);
            }
        }
    }
    std::vector<std::uint32_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            int r = 0;
            if (!ranks[k].empty()) {
                r = ranks[k][a] < ranks[k][b] ? -1 : (ranks[k][b] < ranks[k][a] ? 1 : 0);
            } else {
                const auto c = static_cast<std::size_t>(keys[k].column);
                r = sortCompare(rows[a][c], rows[b][c]);
            }
            if (r != 0) {
                // A descending key reverses only that key's result; rows equal on every key return
                // false and keep their order.
                return keys[k].descending ? r > 0 : r < 0;
            }
        }
        return false;
    });
    permute(rows, [&](std::size_t i) -> std::uint32_t& { return order[i]; });
}

} // namespace

ReportControl::ReportControl() = default;

// Raises IndexOutOfRange for an index outside 0..count-1, quoting the valid range in the message.
void ReportControl::checkIndex(int index, int count, const QString& what) {
    if (index < 0 || index >= count) {
        raise(ReportErrorNumber::IndexOutOfRange,
              QStringLiteral("Raporttiohjaimen %1 %2 ei ole väliltä 0–%3.")
                  .arg(what)
                  .arg(index)
                  .arg(count - 1));
    }
}

void ReportControl::setDataFile(int index, const QString& path) {
    checkIndex(index, DataFileCount, QStringLiteral("tietokantamäärityksen numero"));
    // Entries are kept as raw text; they are parsed and checked only when a report is built.
    dataFiles_[static_cast<std::size_t>(index)] = path;
}

QString ReportControl::dataFile(int index) const {
    checkIndex(index, DataFileCount, QStringLiteral("tietokantamäärityksen numero"));
    return dataFiles_[static_cast<std::size_t>(index)];
}

void ReportControl::setFormula(int index, const QString& entry) {
    checkIndex(index, FormulaCount, QStringLiteral("kaavan numero"));
    formulas_[static_cast<std::size_t>(index)] = entry;
}

QString ReportControl::formula(int index) const {
    checkIndex(index, FormulaCount, QStringLiteral("kaavan numero"));
    return formulas_[static_cast<std::size_t>(index)];
}

void ReportControl::setSortField(int index, const QString& entry) {
    checkIndex(index, SortFieldCount, QStringLiteral("lajittelukentän numero"));
    sortFields_[static_cast<std::size_t>(index)] = entry;
}

QString ReportControl::sortField(int index) const {
    checkIndex(index, SortFieldCount, QStringLiteral("lajittelukentän numero"));
    return sortFields_[static_cast<std::size_t>(index)];
}

void ReportControl::setSectionFont(int index, const QString& entry) {
    checkIndex(index, SectionFontCount, QStringLiteral("osion fonttimäärityksen numero"));
    sectionFonts_[static_cast<std::size_t>(index)] = entry;
}

QString ReportControl::sectionFont(int index) const {
    checkIndex(index, SectionFontCount, QStringLiteral("osion fonttimäärityksen numero"));
    return sectionFonts_[static_cast<std::size_t>(index)];
}

// nullopt when no value is stored under the number.
std::optional<qint32> ReportControl::extraSetting(int number) const {
    const auto it = extraSettings_.find(number);
    if (it == extraSettings_.end()) {
        return std::nullopt;
    }
    return *it;
}

// Only action 1 runs the report, and any other value is ignored. Unlike run(), a failure is
// thrown.
void ReportControl::setRunAction(qint32 action) {
    if (action != 1) {
        return;
    }
    if (auto error = run()) {
        throw ReportException(*error);
    }
}

// The previous error is cleared first; any ReportException is kept in lastError_ and also
// returned. Exceptions of other types are not caught here.
std::optional<ReportError> ReportControl::run() {
    lastError_.reset();
    try {
        QString caption;
        auto model = std::make_shared<const PageModel>(build(caption));
        // Backslashes become slashes, so QFileInfo finds the file name in a path written either
        // way.
        const QString name =
            QFileInfo(QString(templateFile_).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        // At least one copy is printed, even when copies_ is zero or negative.
        PrintJob job{name, caption, *printer_, std::max<int>(1, copies_), printer_};
        if (destination_ == PreviewWindow) {
            if (!output_) {
                raise(ReportErrorNumber::OutputFailed,
                      QStringLiteral(
                          "Raportin \"%1\" esikatseluikkunaa ei voi avata: ikkunoita ei ole käytettävissä.")
                          .arg(caption));
            }
            // The preview shares ownership of the model; showPreview and print return a reason
            // only when they fail.
            if (auto reason = output_->showPreview(model, job)) {
                raise(ReportErrorNumber::OutputFailed,
                      QStringLiteral("Raportin \"%1\" esikatseluikkunaa ei voi avata: %2")
                          .arg(caption, *reason));
            }
        } else if (destination_ == Printer) {
            if (!output_) {
                raise(ReportErrorNumber::PrintFailed,
                      QStringLiteral("Raportin \"%1\" tulostus epäonnistui: tulostinta ei ole käytettävissä.")
                          .arg(caption));
            }
            if (auto reason = output_->print(*model, job)) {
                raise(ReportErrorNumber::PrintFailed,
                      QStringLiteral("Raportin \"%1\" tulostus epäonnistui: %2").arg(caption, *reason));
            }
        } else {
            // A destination other than the two known values is an entry error.
            raise(ReportErrorNumber::EntryInvalid,
                  QStringLiteral("Raportin \"%1\" tulostuskohde %2 ei ole 0 (ikkuna) eikä 1 (tulostin).")
                      .arg(name)
                      .arg(destination_));
        }
    } catch (const ReportException& e) {
        lastError_ = e.error();
    }
    return lastError_;
}

// Builds the pages without showing or printing them; unlike run(), errors are thrown, and the
// caption is dropped.
PageModel ReportControl::layout() {
    QString caption;
    return build(caption);
}

// One build in its steps, each taking what the one before left: the template, the entries, the
// rows read from the book, their order, the pages.
struct ReportControl::Build {
    const ReportControl& control;
    QString name;
    // Moved into bound in readRows and not usable after that.
    ReportTemplate report;
    LayoutInput input;
    std::vector<SortField> sortFields;
    Condition selection;
    QString dataFile;
    // The template bound to the kept columns, shared with the layout.
    std::shared_ptr<ReportTemplate> bound;
    // The selected rows, holding only the kept columns.
    std::shared_ptr<RowTable> table;
    std::vector<FieldRef> kept; // the rows' columns, in their order

    void readTemplate(const QString& path);
    void readEntries();
    void chooseBook();
    void readRows();
    void orderRows();
    PageModel layOut(const QString& caption);
};

// The steps depend on each other in this order: the caption needs the template, the entries are
// checked against its tables, readRows needs the book and the parsed entries, and orderRows the
// bound template and the rows. The caption is the template's title, or the file name when it has
// none.
PageModel ReportControl::build(QString& caption) {
    const QString path = QString(templateFile_).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.trimmed().isEmpty()) {
        raise(ReportErrorNumber::TemplateNotSet, QStringLiteral("Raporttipohjaa ei ole annettu."));
    }
    Build b{*this, QFileInfo(path).fileName(), {}, {}, {}, {}, {}, {}, {}, {}};
    b.readTemplate(path);
    caption = b.report.title.isEmpty() ? b.name : b.report.title;
    b.readEntries();
    b.chooseBook();
    b.readRows();
    b.orderRows();
    return b.layOut(caption);
}

void ReportControl::Build::readTemplate(const QString& path) {
    QFile file(path);
    // A missing file and an unreadable one both give TemplateMissing, but only the second quotes
    // the system's reason.
    if (!QFileInfo(path).isFile()) {
        raise(ReportErrorNumber::TemplateMissing,
              QStringLiteral("Raporttipohjaa \"%1\" ei löydy.").arg(name));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        raise(ReportErrorNumber::TemplateMissing,
              QStringLiteral("Raporttipohjaa \"%1\" ei voi lukea: %2").arg(name, file.errorString()));
    }
    try {
        report = parseTemplate(file.readAll());
    } catch (const TemplateError& e) {
        // The template's line number is quoted only when the parser gave one above zero.
        raise(ReportErrorNumber::TemplateInvalid,
              e.line > 0 ? QStringLiteral("Raporttipohja \"%1\" on virheellinen (rivi %2): %3.")
                               .arg(name)
                               .arg(e.line)
                               .arg(e.message)
                         : QStringLiteral("Raporttipohja \"%1\" on virheellinen: %2.").arg(name, e.message));
    }
}

// The formulas, sort fields, section fonts and the selection, each checked against the template.
void ReportControl::Build::readEntries() {
    for (int i = 0; i < FormulaCount; ++i) {
        const QString& text = control.formulas_[static_cast<std::size_t>(i)];
        // A blank entry is skipped, so the slots need not be filled in order; messages name a slot
        // by its 0-based index.
        if (text.trimmed().isEmpty()) {
            continue;
        }
        const auto entry = parseFormulaEntry(text);
        if (!entry) {
            raise(ReportErrorNumber::EntryInvalid,
                  QStringLiteral("Raportin \"%1\" kaava %2 on virheellinen: \"%3\".")
                      .arg(name)
                      .arg(i)
                      .arg(text));
        }
        // Names are stored in lower case, so names that differ only in case land on one entry.
        input.formulas.insert(entry->name.toLower(), entry->value);
    }
    for (int i = 0; i < SortFieldCount; ++i) {
        const QString& text = control.sortFields_[static_cast<std::size_t>(i)];
        if (text.trimmed().isEmpty()) {
            continue;
        }
        const auto sort = parseSortField(text);
        if (!sort) {
            raise(ReportErrorNumber::EntryInvalid,
                  QStringLiteral("Raportin \"%1\" lajittelukenttä %2 on virheellinen: \"%3\".")
                      .arg(name)
                      .arg(i)
                      .arg(text));
        }
        // A sort field must name one of the report's tables; whether the field exists in the book
        // is checked only in readRows.
        if (report.tableIndex(sort->field.table) < 0) {
            raise(ReportErrorNumber::EntryInvalid,
                  QStringLiteral("Raportin \"%1\" lajittelukenttä %2 ei kuulu raportin tauluihin.")
                      .arg(name, text));
        }
        sortFields.push_back(*sort);
    }
    for (int i = 0; i < SectionFontCount; ++i) {
        const QString& text = control.sectionFonts_[static_cast<std::size_t>(i)];
        if (text.trimmed().isEmpty()) {
            continue;
        }
        const auto font = parseSectionFont(text);
        if (!font) {
            raise(ReportErrorNumber::EntryInvalid,
                  QStringLiteral("Raportin \"%1\" osion fonttimääritys %2 on virheellinen: \"%3\".")
                      .arg(name)
                      .arg(i)
                      .arg(text));
        }
        input.sectionFonts.push_back(*font);
    }
    try {
        // An empty selection formula parses to the empty condition, which selects every row.
        selection = Condition::parse(control.selectionFormula_);
    } catch (const ConditionSyntaxError& e) {
        raise(ReportErrorNumber::SelectionInvalid,
              QStringLiteral("Raportin \"%1\" valintakaava on virheellinen: %2 "
                             "(merkki %3).")
                  .arg(name, e.message)
                  .arg(e.position));
    }
    // As with the sort fields, only the table is checked here; the field is looked up in the book
    // in readRows.
    for (const FieldRef& f : selection.fields()) {
        if (report.tableIndex(f.table) < 0) {
            raise(ReportErrorNumber::SelectionInvalid,
                  QStringLiteral("Raportin \"%1\" valintakaavan kenttä %2 ei kuulu raportin tauluihin.")
                      .arg(name, f.text()));
        }
    }
}

// Every table of the report is read from one book.
void ReportControl::Build::chooseBook() {
    if (!control.dataSource_) {
        raise(
            ReportErrorNumber::DataFailed,
            QStringLiteral("Raportin \"%1\" tietoja ei voi lukea: tietolähdettä ei ole asetettu.").arg(name));
    }
    // Entry i belongs to table i: entries past the last table are ignored, blanks are skipped, and
    // all the rest must be the same text, so blank and "x.db" choose "x.db", while "x.db" and
    // "y.db" are an error. The comparison is exact, so paths that differ only in case count as
    // different books.
    for (std::size_t i = 0; i < report.tables.size() && i < control.dataFiles_.size(); ++i) {
        const QString& entry = control.dataFiles_[i];
        if (entry.trimmed().isEmpty()) {
            continue;
        }
        if (!dataFile.isEmpty() && entry != dataFile) {
            raise(ReportErrorNumber::DataFailed,
                  QStringLiteral("Raportin \"%1\" taulut ovat eri tietokannoissa (\"%2\" ja \"%3\").")
                      .arg(name, dataFile, entry));
        }
        dataFile = entry;
    }
    if (dataFile.isEmpty()) {
        raise(ReportErrorNumber::DataFailed,
              QStringLiteral("Raportille \"%1\" ei ole annettu tietokantaa.").arg(name));
    }
}

// Binds the template and the selection to the book's columns and reads the selected rows.
void ReportControl::Build::readRows() {
    ReportDataSource& source = *control.dataSource_;
    // wanted is every field the template names, then those of the selection and the sort, each
    // once.
    std::vector<FieldRef> wanted = report.fields();
    for (const FieldRef& f : selection.fields()) {
        addColumn(wanted, f);
    }
    for (const SortField& s : sortFields) {
        addColumn(wanted, s.field);
    }
    // Every field the template, the selection and the sort name must be in the book; the query
    // takes the names as the book spells them.
    std::vector<FieldRef> columns;
    try {
        QHash<int, QStringList> bookFields;
        for (const FieldRef& f : wanted) {
            const int table = report.tableIndex(f.table);
            // Each table's field list is asked from the source once, however many of its fields
            // are wanted; nullopt means the table is not in the book.
            if (!bookFields.contains(table)) {
                const auto names =
                    source.fieldNames(dataFile, report.tables[static_cast<std::size_t>(table)].name);
                if (!names) {
                    raise(ReportErrorNumber::FieldMissing,
                          QStringLiteral("Raportin \"%1\" taulua %2 ei ole tietokannassa \"%3\".")
                              .arg(name, report.tables[static_cast<std::size_t>(table)].name, dataFile));
                }
                bookFields.insert(table, *names);
            }
            const QStringList& names = bookFields[table];
            const auto it = std::find_if(names.begin(), names.end(), [&](const QString& n) {
                return n.compare(f.field, Qt::CaseInsensitive) == 0;
            });
            if (it == names.end()) {
                raise(ReportErrorNumber::FieldMissing,
                      QStringLiteral("Raportin \"%1\" kenttää %2 ei ole tietokannassa \"%3\".")
                          .arg(name, f.text(), dataFile));
            }
            // The column keeps the template's table name but takes the field's spelling from the
            // book.
            columns.push_back(FieldRef{report.tables[static_cast<std::size_t>(table)].name, *it});
        }
    } catch (const ReportException&) {
        throw;
    } catch (const std::exception& e) {
        raise(ReportErrorNumber::DataFailed,
              QStringLiteral("Raportin \"%1\" tietoja ei voi lukea tietokannasta \"%2\": %3")
                  .arg(name, dataFile, QString::fromStdString(e.what())));
    }

    ReportQuery query;
    // The first table is the query's base, and each later one joins on its left and right fields,
    // looked up among the book-spelled columns.
    query.table = report.tables.front().name;
    for (std::size_t i = 1; i < report.tables.size(); ++i) {
        const TableTemplate& t = report.tables[i];
        const FieldRef left = columns[static_cast<std::size_t>(columnIndex(columns, t.left))];
        const FieldRef right = columns[static_cast<std::size_t>(columnIndex(columns, t.right))];
        query.joins.push_back(ReportJoin{t.join, t.name, left, right});
    }
    // The rows keep what the layout and the order read; the selection and the joins are done
    // with the rest while the rows are read.
    kept = report.printedFields();
    for (const SortField& s : sortFields) {
        addColumn(kept, s.field);
    }
    // A join key that nothing prints, sorts or selects by stays in the join alone: each column
    // read costs every row.
    for (const FieldRef& f : columns) {
        // A column is fetched only if it is kept or the selection reads it.
        if (columnIndex(kept, f) >= 0 || columnIndex(selection.fields(), f) >= 0) {
            query.columns.push_back(f);
        }
    }
    // When nothing is printed, sorted or selected, all columns are read rather than none.
    if (query.columns.empty()) {
        query.columns = columns;
    }
    // From here columns are the fetched row's columns, which is what the selection binds to.
    columns = query.columns;
    // keptFrom[i] is the fetched column that fills kept column i, so the table stores its rows in
    // kept order.
    std::vector<int> keptFrom;
    for (const FieldRef& f : kept) {
        keptFrom.push_back(columnIndex(columns, f));
    }
    selection.bind([&](const FieldRef& f) { return columnIndex(columns, f); });
    bound = std::make_shared<ReportTemplate>(std::move(report));
    // The template binds to kept positions because the layout reads the table's rows, not the
    // fetched ones.
    bound->bind([this](const FieldRef& f) { return columnIndex(kept, f); });
    table = std::make_shared<RowTable>(std::move(keptFrom));
    // The rows of one voucher repeat its fields: a row whose selection fields hold what they held
    // in the row before is answered as that row was.
    std::vector<std::size_t> selectionColumns;
    for (const FieldRef& f : selection.fields()) {
        selectionColumns.push_back(static_cast<std::size_t>(columnIndex(columns, f)));
    }
    // asked holds copies of the selection fields of the row last evaluated, so they do not depend
    // on the fetched row staying alive.
    std::vector<ReportValue> asked(selectionColumns.size());
    bool answered = false;
    bool answer = false;
    try {
        // Each selected row goes into the table as it is read; the source keeps none of them.
        source.fetch(dataFile, query, [&](ReportRow& row) {
            // The first row is always evaluated; after that the answer is reused while every
            // selection column holds the same input, such as consecutive rows of one voucher with
            // equal date and number. With no selection fields, every later row reuses the first
            // answer, which for the empty condition is true anyway.
            bool same = answered;
            for (std::size_t i = 0; same && i < selectionColumns.size(); ++i) {
                same = selectionColumns[i] < row.size() && sameInput(row[selectionColumns[i]], asked[i]);
            }
            if (!same) {
                answer = selection.matches(row);
                for (std::size_t i = 0; i < selectionColumns.size(); ++i) {
                    asked[i] = selectionColumns[i] < row.size() ? row[selectionColumns[i]] : ReportValue();
                }
                answered = true;
            }
            if (answer) {
                table->append(row);
            }
            return false;
        });
    } catch (const ConditionTypeError& e) {
        // A formula comparing kinds that do not meet is reported as a selection error, not as a
        // data failure.
        raise(ReportErrorNumber::SelectionInvalid,
              QStringLiteral("Raportin \"%1\" valintakaava on virheellinen: %2.").arg(name, e.message));
    } catch (const std::exception& e) {
        raise(ReportErrorNumber::DataFailed,
              QStringLiteral("Raportin \"%1\" tietoja ei voi lukea tietokannasta \"%2\": %3")
                  .arg(name, dataFile, QString::fromStdString(e.what())));
    }
    // Called once after the last row, before the rows are ordered.
    table->finishReading();
}

// Groups come first, then the control's sort fields or, when none is set, the template's own.
// A column met again decides nothing new.
void ReportControl::Build::orderRows() {
    // The sort works on row pointers; the table's rows themselves are not moved.
    std::vector<const ReportValue*> selected(table->rowCount());
    for (std::size_t i = 0; i < selected.size(); ++i) {
        selected[i] = table->row(i);
    }
    std::vector<SortKey> keys;
    // Keys are kept columns; a column already keyed is skipped, so a group and a sort field on one
    // column keep the group's direction.
    const auto addKey = [&](const FieldRef& f, bool descending) {
        const int column = columnIndex(kept, f);
        if (std::none_of(keys.begin(), keys.end(), [&](const SortKey& k) { return k.column == column; })) {
            keys.push_back({column, descending});
        }
    };
    for (const GroupTemplate& g : bound->groups) {
        addKey(g.field, g.descending);
    }
    // The control's sort fields replace the template's entirely when any is set.
    for (const SortField& s : sortFields.empty() ? bound->sort : sortFields) {
        addKey(s.field, s.descending);
    }
    sortRows(selected, keys);
    input.rows = std::move(selected);
}

PageModel ReportControl::Build::layOut(const QString& caption) {
    // bound and table are moved into the input, so layOut must be the last step of a Build.
    input.report = std::move(bound);
    input.table = std::move(table);
    input.marginTwips[0] = control.margins_[0];
    input.marginTwips[1] = control.margins_[1];
    input.marginTwips[2] = control.margins_[2];
    input.marginTwips[3] = control.margins_[3];
    // The print date is the day of the layout.
    input.printDate = QDate::currentDate();
    input.title = caption;
    try {
        return layoutReport(std::move(input));
    } catch (const LayoutError& e) {
        // A layout error blamed on the template is reported as an invalid template, and any other
        // as a layout failure.
        if (e.templateFault) {
            raise(ReportErrorNumber::TemplateInvalid,
                  QStringLiteral("Raporttipohja \"%1\" on virheellinen: %2.").arg(name, e.message));
        }
        raise(ReportErrorNumber::LayoutFailed,
              QStringLiteral("Raporttia \"%1\" ei voi asetella sivuille: %2.").arg(name, e.message));
    }
}

} // namespace kontava::report
