/*
 * Turns a report template's XML into a ReportTemplate in two passes. readTree first builds a tree
 * of Element nodes, and TemplateReader then walks it from the <report> root. Each element's
 * attributes are read through an Attributes object, whose done() rejects any attribute that was
 * never asked for. Every field reference is recorded with its line, so that checkFields can test
 * it once all tables are known. Each error leaves at once as a TemplateError carrying a line
 * number. After parsing, fields() and printedFields() gather the distinct field references in a
 * fixed order, and bind() stores the column that a caller assigns to each of them.
 */
#include "report_template.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <memory>

namespace kontava::report {
namespace {

// One parsed XML element. `text` joins all character data directly inside it, including whitespace
// between child elements, and `line` is the line of its start tag.
struct Element {
    QString name;
    QHash<QString, QString> attributes;
    std::vector<std::unique_ptr<Element>> children;
    QString text;
    int line = 0;
};

// Marked noreturn so that flag(), choice() and condition() can end in a call to it without a
// return statement; no code after a call to fail ever runs.
[[noreturn]] void fail(const QString& message, int line) {
    throw TemplateError{message, line};
}

// `stack` holds non-owning pointers to the open elements, while ownership sits in `root` or in the
// parent's `children`. The first start element becomes the root.
std::unique_ptr<Element> readTree(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    std::vector<Element*> stack;
    std::unique_ptr<Element> root;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            auto element = std::make_unique<Element>();
            element->name = reader.name().toString();
            element->line = static_cast<int>(reader.lineNumber());
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                element->attributes.insert(a.name().toString(), a.value().toString());
            }
            Element* raw = element.get();
            if (stack.empty()) {
                root = std::move(element);
            } else {
                stack.back()->children.push_back(std::move(element));
            }
            stack.push_back(raw);
        } else if (reader.isEndElement()) {
            stack.pop_back();
        } else if (reader.isCharacters() && !stack.empty()) {
            // Character data can reach the reader as several tokens, so the pieces are appended
            // rather than assigned.
            stack.back()->text += reader.text();
        }
    }
    if (reader.hasError()) {
        QString reason = reader.errorString();
        // The reader's message is wrapped in parentheses inside this message, so trailing periods
        // are removed first.
        while (reason.endsWith(QLatin1Char('.'))) {
            reason.chop(1);
        }
        fail(QStringLiteral("XML-rakenne on virheellinen (%1)").arg(reason),
             static_cast<int>(reader.lineNumber()));
    }
    if (!root) {
        fail(QStringLiteral("tiedosto on tyhjä"), 0);
    }
    return root;
}

// Reads one element's attributes and complains about any it does not know.
class Attributes {
public:
    explicit Attributes(const Element& e) : e_(e) {}
    ~Attributes() = default;

    // The name is marked as used even when the attribute is absent, so done() only objects to
    // attributes that no read asked for.
    std::optional<QString> text(const char* name) {
        used_.insert(QLatin1String(name));
        const auto it = e_.attributes.find(QLatin1String(name));
        if (it == e_.attributes.end()) {
            return std::nullopt;
        }
        return *it;
    }
    QString required(const char* name) {
        const auto v = text(name);
        // An attribute that holds only whitespace counts as missing, and the value returned is
        // trimmed.
        if (!v || v->trimmed().isEmpty()) {
            fail(QStringLiteral("elementiltä <%1> puuttuu määre %2").arg(e_.name, QLatin1String(name)),
                 e_.line);
        }
        return v->trimmed();
    }
    std::optional<double> number(const char* name, double min, double max) {
        const auto v = text(name);
        if (!v) {
            return std::nullopt;
        }
        QString s = v->trimmed();
        // A comma is also accepted as the decimal separator: "2,5" is read as 2.5. The range check
        // is inclusive at both ends, and the error shows the text as it was written.
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = s.toDouble(&ok);
        // Written so that "nan" (which reads as a number) is out of every range.
        if (!ok || !(d >= min && d <= max)) {
            fail(QStringLiteral("määreen %1 arvo \"%2\" ei ole luku väliltä %3–%4")
                     .arg(QLatin1String(name), *v)
                     .arg(min)
                     .arg(max),
                 e_.line);
        }
        return d;
    }
    std::optional<bool> flag(const char* name) {
        const auto v = text(name);
        if (!v) {
            return std::nullopt;
        }
        // Matching is case-insensitive but limited to four words: "TRUE" and "0" are accepted,
        // "yes" fails.
        const QString s = v->trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("1")) {
            return true;
        }
        if (s == QLatin1String("false") || s == QLatin1String("0")) {
            return false;
        }
        fail(QStringLiteral("määreen %1 arvo \"%2\" ei ole true tai false").arg(QLatin1String(name), *v),
             e_.line);
    }
    template <typename T>
    std::optional<T> choice(const char* name, std::initializer_list<std::pair<const char*, T>> options) {
        const auto v = text(name);
        if (!v) {
            return std::nullopt;
        }
        QStringList names;
        for (const auto& [key, value] : options) {
            // Matching is exact and case-sensitive after trimming, so orientation="Landscape"
            // fails. `names` is only complete when nothing matched, which is the only case in
            // which it is used.
            if (v->trimmed() == QLatin1String(key)) {
                return value;
            }
            names << QLatin1String(key);
        }
        fail(QStringLiteral("määreen %1 arvo \"%2\" ei ole mikään näistä: %3")
                 .arg(QLatin1String(name), *v, names.join(QStringLiteral(", "))),
             e_.line);
    }
    // Must be called after the last read of this element; an attribute read after done() is never
    // checked. Example: <margins left="5" width="3"> fails here on width.
    void done() const {
        for (auto it = e_.attributes.begin(); it != e_.attributes.end(); ++it) {
            if (!used_.contains(it.key())) {
                fail(QStringLiteral("elementillä <%1> ei ole määrettä %2").arg(e_.name, it.key()), e_.line);
            }
        }
    }

private:
    const Element& e_;
    QSet<QString> used_;
};

const QRegularExpression& sqlName() {
    // Built once on first use. Accepts identifiers that start with a letter or underscore, such as
    // "Tili_2", and rejects "2tili" and "a.b".
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re;
}

class TemplateReader {
public:
    ReportTemplate read(const Element& root) {
        if (root.name != QLatin1String("report")) {
            fail(QStringLiteral("juurielementin pitää olla <report>, ei <%1>").arg(root.name), root.line);
        }
        Attributes a(root);
        t_.title = a.text("title").value_or(QString());
        t_.landscape =
            a.choice<bool>("orientation", {{"portrait", false}, {"landscape", true}}).value_or(false);
        a.choice<int>("paper", {{"A4", 0}});
        t_.font = readFont(a);
        // The report-wide font gets a family and a size here, while section and object fonts keep
        // their absent values.
        t_.font.family = t_.font.family.value_or(QStringLiteral("Times New Roman"));
        t_.font.pointSize = t_.font.pointSize.value_or(10.0);
        a.done();

        // Children may appear in any order. Single sections may appear at most once through
        // once(), while each <group> adds a group in document order.
        for (const auto& child : root.children) {
            const Element& e = *child;
            const QString& n = e.name;
            if (n == QLatin1String("margins")) {
                readMargins(e);
            } else if (n == QLatin1String("tables")) {
                readTables(e);
            } else if (n == QLatin1String("sort")) {
                readSort(e);
            } else if (n == QLatin1String("title")) {
                readSection(e, SectionKind::Title, once(t_.titleSection, e));
            } else if (n == QLatin1String("pageHeader")) {
                readSection(e, SectionKind::PageHeader, once(t_.pageHeader, e));
            } else if (n == QLatin1String("group")) {
                readGroup(e);
            } else if (n == QLatin1String("detail")) {
                readSection(e, SectionKind::Detail, once(t_.detail, e));
            } else if (n == QLatin1String("grandTotal")) {
                readSection(e, SectionKind::GrandTotal, once(t_.grandTotal, e));
            } else if (n == QLatin1String("pageFooter")) {
                readSection(e, SectionKind::PageFooter, once(t_.pageFooter, e));
            } else {
                fail(QStringLiteral("tuntematon elementti <%1>").arg(n), e.line);
            }
        }
        if (t_.tables.empty()) {
            fail(QStringLiteral("pohja ei nimeä yhtään taulua (<tables>)"), root.line);
        }
        // Checked only after all children, because <tables> may come after the sections that use
        // its tables.
        checkFields();
        return std::move(t_);
    }

private:
    // Returns the section unchanged so that readSection can fill it; readSection is what sets
    // `present`, and that makes a second element of the same name fail.
    SectionTemplate& once(SectionTemplate& s, const Element& e) {
        if (s.present) {
            fail(QStringLiteral("osio <%1> on pohjassa kahdesti").arg(e.name), e.line);
        }
        return s;
    }

    TemplateFont readFont(Attributes& a) {
        TemplateFont f;
        if (auto family = a.text("font")) {
            if (family->trimmed().isEmpty()) {
                fail(QStringLiteral("fontin nimi on tyhjä"), 0);
            }
            f.family = family->trimmed();
        }
        // Absent size, bold, italic and underline stay empty; only read() supplies defaults, and
        // only for the report font.
        f.pointSize = a.number("size", 1, 200);
        f.bold = a.flag("bold");
        f.italic = a.flag("italic");
        f.underline = a.flag("underline");
        return f;
    }

    void readMargins(const Element& e) {
        Attributes a(e);
        // An absent margin keeps the value that the template already holds.
        t_.marginLeft = a.number("left", 0, 100).value_or(t_.marginLeft);
        t_.marginRight = a.number("right", 0, 100).value_or(t_.marginRight);
        t_.marginTop = a.number("top", 0, 100).value_or(t_.marginTop);
        t_.marginBottom = a.number("bottom", 0, 100).value_or(t_.marginBottom);
        a.done();
        noChildren(e);
    }

    void noChildren(const Element& e) {
        if (!e.children.empty()) {
            fail(QStringLiteral("elementin <%1> sisällä ei voi olla elementtiä <%2>")
                     .arg(e.name, e.children[0]->name),
                 e.children[0]->line);
        }
    }

    FieldRef fieldAttribute(Attributes& a, const Element& e, const char* name) {
        // Both parts of table.field must be identifiers. The reference is recorded with this
        // element's line, so that checkFields can report an unknown table at the right place.
        const QString text = a.required(name);
        FieldRef ref;
        if (!parseFieldRef(text, ref) || !sqlName().match(ref.table).hasMatch() ||
            !sqlName().match(ref.field).hasMatch()) {
            fail(QStringLiteral("kenttä \"%1\" ei ole muotoa taulu.kenttä").arg(text), e.line);
        }
        fieldLines_.push_back({ref, e.line});
        return ref;
    }

    Condition condition(Attributes& a, const Element& e, const char* name) {
        const auto text = a.text(name);
        if (!text) {
            // An absent attribute yields an empty Condition, which the callers test with
            // isEmpty().
            return {};
        }
        try {
            Condition c = Condition::parse(*text);
            for (const FieldRef& f : c.fields()) {
                fieldLines_.push_back({f, e.line});
            }
            return c;
        } catch (const ConditionSyntaxError& err) {
            // A syntax error in the condition becomes a TemplateError at this element's line,
            // carrying the parser's message and character position.
            fail(QStringLiteral("ehto \"%1\" on virheellinen: %2 (merkki %3)")
                     .arg(*text, err.message)
                     .arg(err.position),
                 e.line);
        }
    }

    void readTables(const Element& e) {
        Attributes(e).done();
        for (const auto& child : e.children) {
            const Element& te = *child;
            if (te.name != QLatin1String("table")) {
                fail(QStringLiteral("<tables> sisältää vain elementtejä <table>, ei <%1>").arg(te.name),
                     te.line);
            }
            Attributes a(te);
            TableTemplate table;
            table.name = a.required("name");
            if (!sqlName().match(table.name).hasMatch()) {
                fail(QStringLiteral("taulun nimi \"%1\" ei kelpaa").arg(table.name), te.line);
            }
            // Table names are compared case-insensitively, so "Tili" and "tili" count as the same
            // name.
            if (t_.tableIndex(table.name) >= 0) {
                fail(QStringLiteral("taulu %1 on nimetty kahdesti").arg(table.name), te.line);
            }
            const auto on = a.text("on");
            const auto join =
                a.choice<JoinKind>("join", {{"inner", JoinKind::Inner}, {"left", JoinKind::Left}});
            a.done();
            noChildren(te);
            // The first table starts the join chain and takes neither attribute; every later table
            // needs on= and defaults to an inner join.
            if (t_.tables.empty()) {
                if (on || join) {
                    fail(QStringLiteral(
                             "ensimmäinen taulu %1 ei liity mihinkään; siltä ei käy join- eikä on-määre")
                             .arg(table.name),
                         te.line);
                }
            } else {
                if (!on) {
                    fail(QStringLiteral("taulu %1 tarvitsee liitoksen: on=\"taulu.kenttä = %1.kenttä\"")
                             .arg(table.name),
                         te.line);
                }
                table.join = join.value_or(JoinKind::Inner);
                // The text must split into exactly two sides: "a.x == b.y" gives three sides and
                // fails.
                const QStringList sides = on->split(QLatin1Char('='));
                FieldRef a1;
                FieldRef b1;
                if (sides.size() != 2 || !parseFieldRef(sides[0], a1) || !parseFieldRef(sides[1], b1)) {
                    fail(QStringLiteral("liitos \"%1\" ei ole muotoa taulu.kenttä = taulu.kenttä").arg(*on),
                         te.line);
                }
                // Sides are swapped so that b1 names the table being read. Example: for table
                // lines with on="heads.id = lines.head", b1 is heads, so the swap makes a1 =
                // heads.id and b1 = lines.head.
                if (b1.table.compare(table.name, Qt::CaseInsensitive) != 0) {
                    std::swap(a1, b1);
                }
                // The other side must be a table named earlier. The current table is not in
                // `tables` yet, so joining a table to itself fails here.
                if (b1.table.compare(table.name, Qt::CaseInsensitive) != 0 || t_.tableIndex(a1.table) < 0) {
                    fail(QStringLiteral("liitoksen \"%1\" pitää yhdistää taulu %2 aiemmin nimettyyn tauluun")
                             .arg(*on, table.name),
                         te.line);
                }
                if (!sqlName().match(a1.field).hasMatch() || !sqlName().match(b1.field).hasMatch()) {
                    fail(QStringLiteral("liitoksen \"%1\" kentän nimi ei kelpaa").arg(*on), te.line);
                }
                table.left = a1;
                table.right = b1;
                fieldLines_.push_back({a1, te.line});
                fieldLines_.push_back({b1, te.line});
            }
            // Pushed only after all checks pass, so that tableIndex sees this name only for later
            // tables.
            t_.tables.push_back(std::move(table));
        }
    }

    void readSort(const Element& e) {
        Attributes(e).done();
        for (const auto& child : e.children) {
            const Element& se = *child;
            if (se.name != QLatin1String("by")) {
                fail(QStringLiteral("<sort> sisältää vain elementtejä <by>, ei <%1>").arg(se.name), se.line);
            }
            Attributes a(se);
            SortField s;
            s.field = fieldAttribute(a, se, "field");
            s.descending = a.flag("descending").value_or(false);
            a.done();
            noChildren(se);
            // Sort keys are kept in the order of their <by> elements.
            t_.sort.push_back(s);
        }
    }

    void readGroup(const Element& e) {
        Attributes a(e);
        GroupTemplate g;
        g.field = fieldAttribute(a, e, "field");
        g.descending = a.flag("descending").value_or(false);
        a.done();
        // A group may have neither, one or both of header and footer, each at most once.
        for (const auto& child : e.children) {
            if (child->name == QLatin1String("header")) {
                readSection(*child, SectionKind::GroupHeader, once(g.header, *child));
            } else if (child->name == QLatin1String("footer")) {
                readSection(*child, SectionKind::GroupFooter, once(g.footer, *child));
            } else {
                fail(QStringLiteral("<group> sisältää vain elementit <header> ja <footer>, ei <%1>")
                         .arg(child->name),
                     child->line);
            }
        }
        t_.groups.push_back(std::move(g));
    }

    void readSection(const Element& e, SectionKind kind, SectionTemplate& s) {
        s.kind = kind;
        s.present = true;
        Attributes a(e);
        // The height is required and must lie in 0–300.
        const auto height = a.number("height", 0, 300);
        if (!height) {
            fail(QStringLiteral("osiolta <%1> puuttuu korkeus (height)").arg(e.name), e.line);
        }
        s.height = *height;
        s.font = readFont(a);
        s.suppress = condition(a, e, "suppress");
        // A suppress condition is allowed only on detail, group header and group footer sections;
        // on any other kind it fails.
        if (!s.suppress.isEmpty() && kind != SectionKind::Detail && kind != SectionKind::GroupHeader &&
            kind != SectionKind::GroupFooter) {
            fail(QStringLiteral("suppress-ehto käy vain rivien ja ryhmien osioihin"), e.line);
        }
        // The attributes are finished before the children are read, and the objects keep document
        // order.
        a.done();
        for (const auto& child : e.children) {
            s.objects.push_back(readObject(*child, kind));
        }
    }

    ValueFormat readFormat(Attributes& a) {
        ValueFormat f;
        if (auto d = a.number("decimals", 0, 4)) {
            // The cast truncates, so decimals="2.7" gives 2.
            f.decimals = static_cast<int>(*d);
        }
        if (auto g = a.flag("grouping")) {
            // Stored as 1 or 0 only when the attribute is given; otherwise ValueFormat's default
            // remains.
            f.grouping = *g ? 1 : 0;
        }
        f.suppressZero = a.flag("suppressZero").value_or(false);
        f.datePattern = a.text("dateFormat").value_or(QString());
        return f;
    }

    ReportObject readObject(const Element& e, SectionKind section) {
        ReportObject o;
        o.line = e.line;
        Attributes a(e);
        const QString& n = e.name;
        if (n == QLatin1String("line")) {
            o.kind = ObjectKind::Line;
            // A line has its own attribute set. The end point defaults to the start point: x1=10
            // y1=5 x2=100 gives a horizontal line at y 5, and giving neither end attribute gives a
            // zero-length line.
            o.x = a.number("x1", 0, 500).value_or(0);
            o.y = a.number("y1", 0, 500).value_or(0);
            o.x2 = a.number("x2", 0, 500).value_or(o.x);
            o.y2 = a.number("y2", 0, 500).value_or(o.y);
            o.lineWidth = a.number("lineWidth", 0.05, 5).value_or(0.2);
            a.done();
            noChildren(e);
            return o;
        }
        o.x = a.number("x", 0, 500).value_or(0);
        o.y = a.number("y", 0, 500).value_or(0);
        // -1 marks a width or height that was not given; a given value must be at least 0.1.
        o.width = a.number("width", 0.1, 500).value_or(-1);
        o.height = a.number("height", 0.1, 500).value_or(-1);
        if (n == QLatin1String("box")) {
            o.kind = ObjectKind::Box;
            o.lineWidth = a.number("lineWidth", 0.05, 5).value_or(0.2);
            if (o.width < 0 || o.height < 0) {
                fail(QStringLiteral("laatikolta <box> puuttuu leveys tai korkeus"), e.line);
            }
            a.done();
            noChildren(e);
            return o;
        }
        // Alignment, font and the when condition are read for every kind except line and box,
        // before the kind is known.
        o.align = a.choice<Align>("align",
                                  {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}})
                      .value_or(Align::Left);
        o.font = readFont(a);
        o.when = condition(a, e, "when");
        if (n == QLatin1String("text")) {
            o.kind = ObjectKind::Text;
            // The element's text is trimmed, including any whitespace left around child elements.
            o.text = e.text.trimmed();
        } else if (n == QLatin1String("field")) {
            o.kind = ObjectKind::Field;
            o.field = fieldAttribute(a, e, "name");
            o.format = readFormat(a);
        } else if (n == QLatin1String("formula")) {
            o.kind = ObjectKind::Formula;
            o.text = a.required("name");
        } else if (n == QLatin1String("special")) {
            o.kind = ObjectKind::Special;
            const auto special = a.choice<SpecialKind>("kind", {{"pageNumber", SpecialKind::PageNumber},
                                                                {"pageCount", SpecialKind::PageCount},
                                                                {"pageNofM", SpecialKind::PageNofM},
                                                                {"printDate", SpecialKind::PrintDate}});
            if (!special) {
                fail(QStringLiteral("elementiltä <special> puuttuu määre kind"), e.line);
            }
            o.special = *special;
            o.format.datePattern = a.text("dateFormat").value_or(QString());
        } else if (n == QLatin1String("sum")) {
            o.kind = ObjectKind::Sum;
            o.field = fieldAttribute(a, e, "field");
            o.function =
                a.choice<SumFunction>("function", {{"sum", SumFunction::Sum}, {"count", SumFunction::Count}})
                    .value_or(SumFunction::Sum);
            o.format = readFormat(a);
            // A sum may not appear in a detail section; it is allowed in every other section.
            if (section == SectionKind::Detail) {
                fail(QStringLiteral("summa <sum> ei käy rivien osioon <detail>"), e.line);
            }
        } else {
            // An unknown object name fails here, after its common attributes have already been
            // read.
            fail(QStringLiteral("tuntematon elementti <%1>").arg(n), e.line);
        }
        a.done();
        noChildren(e);
        return o;
    }

    void checkFields() {
        // Every recorded reference — from fields, sums, sorts, groups, conditions and joins — must
        // name a table listed in <tables>; the comparison is case-insensitive.
        for (const auto& [ref, line] : fieldLines_) {
            if (t_.tableIndex(ref.table) < 0) {
                fail(QStringLiteral("kenttä %1 on taulusta, jota pohja ei nimeä (<tables>)").arg(ref.text()),
                     line);
            }
        }
    }

    ReportTemplate t_;
    std::vector<std::pair<FieldRef, int>> fieldLines_;
};

// Removes duplicates by sameAs while keeping the order in which references were first met.
void addField(std::vector<FieldRef>& out, const FieldRef& f) {
    for (const FieldRef& g : out) {
        if (g.sameAs(f)) {
            return;
        }
    }
    out.push_back(f);
}

// Collects the section's suppress fields, then for each object its field or sum field and its
// when-condition fields.
void addSectionFields(std::vector<FieldRef>& out, const SectionTemplate& s) {
    for (const FieldRef& f : s.suppress.fields()) {
        addField(out, f);
    }
    for (const ReportObject& o : s.objects) {
        if (o.kind == ObjectKind::Field || o.kind == ObjectKind::Sum) {
            addField(out, o.field);
        }
        for (const FieldRef& f : o.when.fields()) {
            addField(out, f);
        }
    }
}

// Only field and sum objects get a column; conditions bind their own references through the same
// callback.
void bindSection(SectionTemplate& s, const std::function<int(const FieldRef&)>& columnOf) {
    s.suppress.bind(columnOf);
    for (ReportObject& o : s.objects) {
        o.when.bind(columnOf);
        if (o.kind == ObjectKind::Field || o.kind == ObjectKind::Sum) {
            o.column = columnOf(o.field);
        }
    }
}

} // namespace

void ReportTemplate::bind(const std::function<int(const FieldRef&)>& columnOf) {
    // Every single section is bound, including those that never appeared in the template, and then
    // each group's column and its header and footer.
    for (SectionTemplate* s : {&titleSection, &pageHeader, &detail, &grandTotal, &pageFooter}) {
        bindSection(*s, columnOf);
    }
    for (GroupTemplate& g : groups) {
        g.column = columnOf(g.field);
        bindSection(g.header, columnOf);
        bindSection(g.footer, columnOf);
    }
}

// Linear, case-insensitive search; -1 when no table has the name.
int ReportTemplate::tableIndex(const QString& name) const {
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<FieldRef> ReportTemplate::fields() const {
    std::vector<FieldRef> out;
    for (const TableTemplate& t : tables) {
        // Join fields come first. The first table has no join, and its `left.table` stays empty.
        if (!t.left.table.isEmpty()) {
            addField(out, t.left);
            addField(out, t.right);
        }
    }
    for (const FieldRef& f : printedFields()) {
        addField(out, f);
    }
    return out;
}

std::vector<FieldRef> ReportTemplate::printedFields() const {
    std::vector<FieldRef> out;
    // Fixed order: group fields, then sort fields, then the five single sections, then each
    // group's header and footer.
    for (const GroupTemplate& g : groups) {
        addField(out, g.field);
    }
    for (const SortField& s : sort) {
        addField(out, s.field);
    }
    for (const SectionTemplate* s : {&titleSection, &pageHeader, &detail, &grandTotal, &pageFooter}) {
        addSectionFields(out, *s);
    }
    for (const GroupTemplate& g : groups) {
        addSectionFields(out, g.header);
        addSectionFields(out, g.footer);
    }
    return out;
}

ReportTemplate parseTemplate(const QByteArray& xml) {
    // The element tree lives only until read() returns.
    const auto root = readTree(xml);
    return TemplateReader().read(*root);
}

} // namespace kontava::report
