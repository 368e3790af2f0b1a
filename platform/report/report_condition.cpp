/*
 * Parses a selection formula into a flat vector of nodes and evaluates it row by row with
 * three-valued logic. ConditionParser first cuts the whole text into tokens that end in an End
 * sentinel, then descends by precedence (or, and, not, comparison, primary) and appends each node
 * after its children; root_ holds the top node's index. Each field reference is collected once
 * into fields_, and bind() must give every field node its column before matches() reads rows; a
 * field without a valid column reads as empty. Bad text throws ConditionSyntaxError with a 1-based
 * position, and values that do not meet throw ConditionTypeError during evaluation.
 */
#include "report_condition.h"

#include "report_format.h"

namespace kontava::report {
namespace {

// Digits count as name characters, so a name may contain them; only isName rules out a leading
// digit.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Accepts a table or field name: at least one character, no leading digit, and only letters,
// digits and underscores, so "tili_2" passes while "2tili" and "tili-2" do not.
bool isName(const QString& s) {
    if (s.isEmpty() || s[0].isDigit()) {
        return false;
    }
    for (const QChar c : s) {
        if (!isNameChar(c)) {
            return false;
        }
    }
    return true;
}

// End is a sentinel that is always last in the token list, so peek() can look one past any real
// token without a bounds check.
enum class TokenType { End, Field, Number, String, Word, LParen, RParen, Comma, Minus, Op };

struct Token {
    TokenType type = TokenType::End;
    QString text;
    int position = 0; // 1-based
};

} // namespace

// Braces are optional and spaces inside are trimmed; exactly one dot must split two valid names.
// Example: "{ Tili . nro }" gives table "Tili" and field "nro", while "a.b.c", ".b" and "a." are
// refused. out is written only on success.
bool parseFieldRef(const QString& text, FieldRef& out) {
    QString s = text.trimmed();
    if (s.startsWith(QLatin1Char('{')) && s.endsWith(QLatin1Char('}'))) {
        s = s.mid(1, s.size() - 2).trimmed();
    }
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    // dot <= 0 covers both no dot at all (-1) and a dot at the start, which would leave the table
    // empty.
    if (dot <= 0 || s.indexOf(QLatin1Char('.'), dot + 1) >= 0) {
        return false;
    }
    const QString table = s.left(dot).trimmed();
    const QString field = s.mid(dot + 1).trimmed();
    if (!isName(table) || !isName(field)) {
        return false;
    }
    out = FieldRef{table, field};
    return true;
}

class ConditionParser {
public:
    ConditionParser(const QString& text, Condition& out) : text_(text), out_(out) {}

    // A text of only spaces tokenizes to the End sentinel alone, which leaves root_ at -1: the
    // empty condition.
    void run() {
        tokenize();
        if (tokens_.size() == 1) {
            return; // blank
        }
        out_.root_ = parseOr();
        // parseOr stops at the first token it cannot use, and anything left is an error: "{a.b} <
        // 1 < 2" parses "{a.b} < 1" and then fails on the second "<".
        if (peek().type != TokenType::End) {
            fail(QStringLiteral("odottamaton \"%1\"").arg(peek().text), peek().position);
        }
    }

private:
    using Node = Condition::Node;
    using NodeType = Condition::NodeType;
    using Op = Condition::Op;

    [[noreturn]] void fail(const QString& message, int position) {
        throw ConditionSyntaxError{message, position};
    }

    // The whole text is scanned before parsing, so every error carries a position; positions are
    // 1-based and the End token sits at length + 1.
    void tokenize() {
        const qsizetype n = text_.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = text_[i];
            const int pos = static_cast<int>(i) + 1;
            if (c.isSpace()) {
                ++i;
            } else if (c == QLatin1Char('{')) {
                // The field token keeps its braces and runs to the first "}", whatever lies
                // between; parsePrimary checks its shape with parseFieldRef.
                const qsizetype close = text_.indexOf(QLatin1Char('}'), i);
                if (close < 0) {
                    fail(QStringLiteral("kentältä puuttuu loppusulku \"}\""), pos);
                }
                tokens_.push_back({TokenType::Field, text_.mid(i, close - i + 1), pos});
                i = close + 1;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                QString value;
                qsizetype j = i + 1;
                bool closed = false;
                while (j < n) {
                    if (text_[j] == c) {
                        if (j + 1 < n && text_[j + 1] == c) {
                            value += c;
                            j += 2;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    value += text_[j++];
                }
                if (!closed) {
                    fail(QStringLiteral("merkkijonolta puuttuu loppumerkki %1").arg(c), pos);
                }
                tokens_.push_back({TokenType::String, value, pos});
                i = j + 1;
            } else if (c.isDigit()) {
                qsizetype j = i;
                while (j < n && (text_[j].isDigit() || text_[j] == QLatin1Char('.'))) {
                    ++j;
                }
                tokens_.push_back({TokenType::Number, text_.mid(i, j - i), pos});
                i = j;
            } else if (isNameChar(c)) {
                qsizetype j = i;
                while (j < n && isNameChar(text_[j])) {
                    ++j;
                }
                tokens_.push_back({TokenType::Word, text_.mid(i, j - i), pos});
                i = j;
            } else if (c == QLatin1Char('(')) {
                tokens_.push_back({TokenType::LParen, QStringLiteral("("), pos});
                ++i;
            } else if (c == QLatin1Char(')')) {
                tokens_.push_back({TokenType::RParen, QStringLiteral(")"), pos});
                ++i;
            } else if (c == QLatin1Char(',')) {
                tokens_.push_back({TokenType::Comma, QStringLiteral(","), pos});
                ++i;
            } else if (c == QLatin1Char('-')) {
                tokens_.push_back({TokenType::Minus, QStringLiteral("-"), pos});
                ++i;
            } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
                QString op(c);
                if (i + 1 < n && c != QLatin1Char('=') &&
                    (text_[i + 1] == QLatin1Char('=') ||
                     (c == QLatin1Char('<') && text_[i + 1] == QLatin1Char('>')))) {
                    op += text_[i + 1];
                }
                tokens_.push_back({TokenType::Op, op, pos});
                i += op.size();
            } else {
                fail(QStringLiteral("odottamaton merkki \"%1\"").arg(c), pos);
            }
        }
        // The sentinel's text is what error messages quote when the formula ends too early.
        tokens_.push_back({TokenType::End, QStringLiteral("kaavan loppu"), static_cast<int>(n) + 1});
    }

    // Parsing and evaluation recurse once per parenthesis and "not"; a bound on the depth keeps
    // any text from running them out of stack.
    static constexpr int kMaxNesting = 100;
    // Counts open parentheses and nots for the lifetime of one recursion step: the constructor
    // throws once the count passes kMaxNesting, and the destructor gives the level back when the
    // step returns. Chains of and/or are held in one node's child list, so they add no depth.
    class Nesting {
    public:
        Nesting(ConditionParser& parser, int position) : parser_(parser) {
            if (++parser_.nesting_ > kMaxNesting) {
                parser_.fail(
                    QStringLiteral("kaavassa on yli %1 sisäkkäistä sulkua tai not-sanaa").arg(kMaxNesting),
                    position);
            }
        }
        ~Nesting() { --parser_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        ConditionParser& parser_;
    };

    // pos_ never moves past the End sentinel: every caller that may take End throws right after,
    // so peek() always reads a real entry.
    const Token& peek() const { return tokens_[pos_]; }
    const Token& take() { return tokens_[pos_++]; }
    // Keywords match regardless of case, so "AND", "And" and "and" are the same.
    bool isWord(const Token& t, const char* word) const {
        return t.type == TokenType::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // Children are always added before their parent, so a node's children have lower indices than
    // the node itself.
    int add(Node node) {
        out_.nodes_.push_back(std::move(node));
        return static_cast<int>(out_.nodes_.size()) - 1;
    }

    // Collects "a or b or c" into one Or node with three children instead of nesting them; a
    // single term is returned as is, so no wrapper node is made. The node takes the position of
    // its first token.
    int parseOr() {
        const int position = peek().position;
        std::vector<int> terms{parseAnd()};
        while (isWord(peek(), "or")) {
            take();
            terms.push_back(parseAnd());
        }
        if (terms.size() == 1) {
            return terms.front();
        }
        Node node;
        node.type = NodeType::Or;
        node.children = std::move(terms);
        node.position = position;
        return add(std::move(node));
    }

    // Works as parseOr one level tighter, so "a or b and c" groups as a or (b and c).
    int parseAnd() {
        const int position = peek().position;
        std::vector<int> terms{parseNot()};
        while (isWord(peek(), "and")) {
            take();
            terms.push_back(parseNot());
        }
        if (terms.size() == 1) {
            return terms.front();
        }
        Node node;
        node.type = NodeType::And;
        node.children = std::move(terms);
        node.position = position;
        return add(std::move(node));
    }

    // A not takes the next not-level term, so "not not x" nests and "not {a.b} = 1" negates the
    // whole comparison, not just the field.
    int parseNot() {
        if (isWord(peek(), "not")) {
            const int position = take().position;
            const Nesting nesting(*this, position);
            Node node;
            node.type = NodeType::Not;
            node.children = {parseNot()};
            node.position = position;
            return add(std::move(node));
        }
        return parseComparison();
    }

    // At most one operator is taken here; a second one is left for run() to refuse.
    int parseComparison() {
        const int left = parsePrimary();
        if (peek().type != TokenType::Op) {
            return left;
        }
        const Token& opToken = take();
        static const QHash<QString, Op> ops{{QStringLiteral("="), Op::Eq}, {QStringLiteral("<>"), Op::Ne},
                                            {QStringLiteral("<"), Op::Lt}, {QStringLiteral("<="), Op::Le},
                                            {QStringLiteral(">"), Op::Gt}, {QStringLiteral(">="), Op::Ge}};
        const auto it = ops.find(opToken.text);
        if (it == ops.end()) {
            fail(QStringLiteral("tuntematon vertailu \"%1\"").arg(opToken.text), opToken.position);
        }
        Node node;
        node.type = NodeType::Compare;
        node.op = *it;
        node.position = opToken.position;
        node.children = {left, parsePrimary()};
        return add(std::move(node));
    }

    // Picks the kind from the count of decimals: none gives an integer, one to four give money
    // scaled by 10000, more give a real. Example: "12.5" pads its fraction to "5000" and becomes
    // money 125000; "0.12345" becomes the real 0.12345. The sign is applied last.
    ReportValue parseNumber(const Token& t, bool negative) {
        const QString& s = t.text;
        // A trailing dot ("5.") or a second dot is refused here; a leading dot cannot occur, since
        // number tokens start with a digit.
        if (s.count(QLatin1Char('.')) > 1 || s.endsWith(QLatin1Char('.'))) {
            fail(QStringLiteral("virheellinen luku \"%1\"").arg(s), t.position);
        }
        const qsizetype dot = s.indexOf(QLatin1Char('.'));
        bool ok = false;
        if (dot < 0) {
            // An integer too large for 64 bits fails toLongLong and falls through to the error at
            // the end.
            const qint64 v = s.toLongLong(&ok);
            if (ok) {
                return ReportValue::integer(negative ? -v : v);
            }
        } else if (s.size() - dot - 1 <= 4) {
            // Up to four decimals compare exactly against money.
            const QString whole = s.left(dot);
            const QString fraction = s.mid(dot + 1).leftJustified(4, QLatin1Char('0'));
            const qint64 w = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
            bool okFraction = false;
            const qint64 f = fraction.toLongLong(&okFraction);
            // Keeping the whole part below 9·10^14 keeps w * 10000 + f below about 9.0·10^18,
            // inside the 64-bit range.
            if ((ok || whole.isEmpty()) && okFraction && w < 900'000'000'000'000) {
                const qint64 v = w * 10000 + f;
                return ReportValue::money(negative ? -v : v);
            }
        } else {
            const double v = s.toDouble(&ok);
            if (ok) {
                return ReportValue::real(negative ? -v : v);
            }
        }
        fail(QStringLiteral("virheellinen luku \"%1\"").arg(s), t.position);
    }

    // Reads one Date() argument, optionally signed; a number with a dot fails toInt and is
    // refused, as is any other token, the end of the text included.
    int expectInteger() {
        bool negative = false;
        if (peek().type == TokenType::Minus) {
            take();
            negative = true;
        }
        const Token& t = take();
        bool ok = false;
        const int v = t.text.toInt(&ok);
        if (t.type != TokenType::Number || !ok) {
            fail(QStringLiteral("odotettiin kokonaislukua, löytyi \"%1\"").arg(t.text), t.position);
        }
        return negative ? -v : v;
    }

    // Consumes the token only when it is of the wanted kind, so a failed expectation reports the
    // unexpected token itself.
    void expect(TokenType type, const QString& what) {
        if (peek().type != type) {
            fail(QStringLiteral("odotettiin \"%1\", löytyi \"%2\"").arg(what, peek().text), peek().position);
        }
        take();
    }

    int literal(ReportValue value, int position) {
        Node node;
        node.type = NodeType::Literal;
        node.literal = std::move(value);
        node.position = position;
        return add(std::move(node));
    }

    // Takes one token and builds a leaf, or recurses into a parenthesized group; the words true,
    // false and date match case-blind, and any other word is an error.
    int parsePrimary() {
        const Token t = take();
        switch (t.type) {
        case TokenType::LParen: {
            // The guard lives until the closing parenthesis is matched, so each open level counts
            // once.
            const Nesting nesting(*this, t.position);
            const int inner = parseOr();
            expect(TokenType::RParen, QStringLiteral(")"));
            return inner;
        }
        case TokenType::Field: {
            FieldRef ref;
            if (!parseFieldRef(t.text, ref)) {
                fail(QStringLiteral("kenttä %1 ei ole muotoa {taulu.kenttä}").arg(t.text), t.position);
            }
            // Fields are stored once each, compared case-blind, and every mention points at the
            // shared entry: "{A.b} = 1 or {a.B} = 2" gives one field and two field nodes.
            int index = -1;
            for (std::size_t i = 0; i < out_.fields_.size(); ++i) {
                if (out_.fields_[i].sameAs(ref)) {
                    index = static_cast<int>(i);
                }
            }
            if (index < 0) {
                out_.fields_.push_back(ref);
                index = static_cast<int>(out_.fields_.size()) - 1;
            }
            Node node;
            node.type = NodeType::Field;
            node.field = index;
            node.position = t.position;
            return add(std::move(node));
        }
        case TokenType::Number:
            return literal(parseNumber(t, false), t.position);
        // A minus is allowed only directly before a number, so "-{a.b}" or "-(1)" is refused; the
        // literal keeps the minus's position.
        case TokenType::Minus: {
            const Token number = take();
            if (number.type != TokenType::Number) {
                fail(QStringLiteral("odotettiin lukua, löytyi \"%1\"").arg(number.text), number.position);
            }
            return literal(parseNumber(number, true), t.position);
        }
        case TokenType::String:
            return literal(ReportValue::text(t.text), t.position);
        case TokenType::Word:
            if (isWord(t, "true")) {
                return literal(ReportValue::boolean(true), t.position);
            }
            if (isWord(t, "false")) {
                return literal(ReportValue::boolean(false), t.position);
            }
            // Date(y, m, d) takes three signed integers; QDate refuses impossible days such as a
            // 30th of February, which is reported at the word's position.
            if (isWord(t, "date")) {
                expect(TokenType::LParen, QStringLiteral("("));
                const int y = expectInteger();
                expect(TokenType::Comma, QStringLiteral(","));
                const int m = expectInteger();
                expect(TokenType::Comma, QStringLiteral(","));
                const int d = expectInteger();
                expect(TokenType::RParen, QStringLiteral(")"));
                const QDate date(y, m, d);
                if (!date.isValid()) {
                    fail(QStringLiteral("virheellinen päivämäärä Date(%1,%2,%3)").arg(y).arg(m).arg(d),
                         t.position);
                }
                return literal(ReportValue::date(date), t.position);
            }
            // fail never returns, so the Word case does not fall through into End.
            fail(QStringLiteral("tuntematon sana \"%1\"").arg(t.text), t.position);
        case TokenType::End:
            fail(QStringLiteral("kaava päättyy kesken"), t.position);
        default:
            fail(QStringLiteral("odotettiin arvoa, löytyi \"%1\"").arg(t.text), t.position);
        }
    }

    // A reference, so the parser must not outlive the text given to it; Condition::parse keeps it
    // alive for the whole run.
    const QString& text_;
    Condition& out_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int nesting_ = 0;
};

// A syntax error escapes from run(), so no half-built Condition is returned.
Condition Condition::parse(const QString& text) {
    Condition c;
    c.text_ = text;
    ConditionParser(text, c).run();
    return c;
}

// Each Field node gets its column from columnOf; a column of -1, or one beyond the row's width,
// later reads as empty, which makes comparisons with it unknown. Calling bind again points the
// same formula at another row layout.
void Condition::bind(const std::function<int(const FieldRef&)>& columnOf) {
    for (Node& node : nodes_) {
        if (node.type == NodeType::Field) {
            node.column = columnOf(fields_[node.field]);
        }
    }
}

// Only True selects: a row where the formula is false, or unknown through an empty field, is left
// out.
bool Condition::matches(const ReportValue* row, std::size_t columns) const {
    return root_ < 0 || evalCondition(root_, Row{row, columns}) == Tri::True;
}

// Text for type error messages: a field as {table.field}, a text literal in single quotes, any
// other literal formatted, and a composite node by its position in the formula.
QString Condition::describe(int index) const {
    const Node& node = nodes_[index];
    if (node.type == NodeType::Field) {
        return fields_[node.field].text();
    }
    if (node.type == NodeType::Literal) {
        if (node.literal.kind() == ReportValue::Kind::Text) {
            return QLatin1Char('\'') + node.literal.asText() + QLatin1Char('\'');
        }
        return formatValue(node.literal, ValueFormat{-1, 0, false, {}});
    }
    return QStringLiteral("ehto kohdassa %1").arg(node.position);
}

// True and False work as usual, and Unknown comes from empty values. Or returns at its first true
// child and And at its first false one, so later children are not evaluated: "true or 'x'" is true
// with no type error, while "false or 'x'" throws.
Condition::Tri Condition::evalCondition(int index, Row row) const {
    const Node& node = nodes_[index];
    switch (node.type) {
    case NodeType::Or: {
        Tri result = Tri::False;
        for (const int child : node.children) {
            const Tri t = evalCondition(child, row);
            if (t == Tri::True) {
                return Tri::True;
            }
            if (t == Tri::Unknown) {
                result = Tri::Unknown;
            }
        }
        return result;
    }
    case NodeType::And: {
        Tri result = Tri::True;
        for (const int child : node.children) {
            const Tri t = evalCondition(child, row);
            if (t == Tri::False) {
                return Tri::False;
            }
            if (t == Tri::Unknown) {
                result = Tri::Unknown;
            }
        }
        return result;
    }
    // not keeps Unknown unknown, so "not {a.b} = 1" does not select a row whose field is empty.
    case NodeType::Not: {
        const Tri t = evalCondition(node.children[0], row);
        return t == Tri::Unknown ? t : (t == Tri::True ? Tri::False : Tri::True);
    }
    // Each side may return a reference into its own scratch; one shared scratch would let the
    // right side overwrite the left.
    case NodeType::Compare: {
        ReportValue scratchLeft;
        ReportValue scratchRight;
        const ReportValue& l = evalValue(node.children[0], row, scratchLeft);
        const ReportValue& r = evalValue(node.children[1], row, scratchRight);
        // An empty side makes the comparison unknown before the kinds are checked, so a formula
        // comparing a text with a number field throws only on rows where the field holds a value.
        if (l.isNull() || r.isNull()) {
            return Tri::Unknown;
        }
        // compareValues gives no result for kinds that cannot be compared, which is a type error
        // of the formula rather than a false comparison.
        const auto c = compareValues(l, r);
        if (!c) {
            throw ConditionTypeError{QStringLiteral("%1 (%2) ja %3 (%4) eivät ole vertailukelpoisia")
                                         .arg(describe(node.children[0]), kindName(l.kind()),
                                              describe(node.children[1]), kindName(r.kind()))};
        }
        bool holds = false;
        switch (node.op) {
        case Op::Eq:
            holds = *c == 0;
            break;
        case Op::Ne:
            holds = *c != 0;
            break;
        case Op::Lt:
            holds = *c < 0;
            break;
        case Op::Le:
            holds = *c <= 0;
            break;
        case Op::Gt:
            holds = *c > 0;
            break;
        case Op::Ge:
            holds = *c >= 0;
            break;
        }
        return holds ? Tri::True : Tri::False;
    }
    case NodeType::Literal:
    // A bare field or literal used as a condition must be a boolean; an empty value is unknown,
    // and any other kind throws.
    case NodeType::Field: {
        ReportValue scratch;
        const ReportValue& v = evalValue(index, row, scratch);
        if (v.isNull()) {
            return Tri::Unknown;
        }
        if (v.kind() != ReportValue::Kind::Bool) {
            throw ConditionTypeError{
                QStringLiteral("%1 (%2) ei ole ehto").arg(describe(index), kindName(v.kind()))};
        }
        return v.asBool() ? Tri::True : Tri::False;
    }
    }
    return Tri::Unknown;
}

// Returns a reference so values are not copied: a literal returns its stored value and a bound
// field the row's cell, while an unbound field or a nested condition answers through the caller's
// scratch, which must outlive the reference. A nested condition becomes a boolean, or empty when
// unknown, so "({a.b} = 1) = false" compares booleans.
const ReportValue& Condition::evalValue(int index, Row row, ReportValue& scratch) const {
    const Node& node = nodes_[index];
    if (node.type == NodeType::Literal) {
        return node.literal;
    }
    if (node.type == NodeType::Field) {
        // The column is checked against this row's width, so a row shorter than the bound layout
        // reads the missing fields as empty.
        if (node.column < 0 || static_cast<std::size_t>(node.column) >= row.size) {
            return scratch; // unbound: null
        }
        return row.values[node.column];
    }
    const Tri t = evalCondition(index, row);
    scratch = t == Tri::Unknown ? ReportValue() : ReportValue::boolean(t == Tri::True);
    return scratch;
}

} // namespace kontava::report
