/*
 * Translates Jet-style SQL text into SQLite SQL. `tokenize` splits the text into tokens and
 * records each token's parenthesis depth. A one-shot `Translator` then runs its passes in a fixed
 * order. First it trims the trailing semicolon and sizes the side vectors. Then it classifies the
 * statement and marks edits in `m_before`, `m_after` and `m_skip`, which run parallel to the
 * tokens. Last, `generate` writes the output in one walk, rewriting literals, parameters,
 * operators and LIKE patterns as it goes. `translateCriteria` reuses the same passes on a criteria
 * expression wrapped in a SELECT, and turns result-set fields into parameters.
 */
#include "db/sqltranslator.h"

#include "db/errors.h"
#include "internal.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <optional>

namespace db {

namespace {

// Word is an unbracketed identifier or keyword, Name is a [bracketed] name, DQuoted is
// "double-quoted" text, and Op covers every other one- or two-character symbol.
enum class Tok {
    Space,
    Word,
    Name,
    String,
    DQuoted,
    Date,
    Number,
    Param,
    Op,
    LParen,
    RParen,
    Comma,
    Dot,
    Semicolon
};

struct Token {
    Tok kind;
    QString text;  // as written
    QString value; // String: the unquoted text; Name: the name; Date: the storage text
    // An LParen stores the depth outside it, and an RParen stores the depth after closing. So a
    // matching pair shares one depth, and tokens between them are one deeper.
    int depth = 0; // parenthesis depth
};

// Throws a DbError with the SyntaxError code; the message appends `what` to a fixed prefix, and
// the full statement goes along with it.
[[noreturn]] void syntax(const QString& what, const QString& sql) {
    throw DbError(err::SyntaxError, QStringLiteral("SQL-lausetta ei voi tulkita: ") + what, sql);
}

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Accepts month/day/year with an optional time and AM/PM, or year-month-day with an optional
// 24-hour time. For example, "1/2/25 3:04 PM" gives 2025-01-02 15:04:00. Returns nullopt when
// neither pattern matches or the values are out of range.
std::optional<QString> parseJetDate(const QString& inside) {
    static const QRegularExpression us(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool hasTime = false;
    auto m = us.match(inside);
    if (m.hasMatch()) {
        month = m.captured(1).toInt();
        day = m.captured(2).toInt();
        year = m.captured(3).toInt();
        if (m.captured(3).size() == 2) {
            // Jet's two-digit year window.
            year += year < 30 ? 2000 : 1900;
        }
        if (!m.captured(4).isEmpty()) {
            hasTime = true;
            hour = m.captured(4).toInt();
            minute = m.captured(5).toInt();
            second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
            const QString ampm = m.captured(7).toUpper();
            if (!ampm.isEmpty()) {
                // With AM/PM the hour must be 1..12. 12 AM becomes (12 % 12) + 0 = 0, and 12 PM
                // becomes 0 + 12 = 12.
                if (hour < 1 || hour > 12) {
                    return std::nullopt;
                }
                hour = (hour % 12) + (ampm == QLatin1String("PM") ? 12 : 0);
            }
        }
    } else {
        m = iso.match(inside);
        if (!m.hasMatch()) {
            return std::nullopt;
        }
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
        if (!m.captured(4).isEmpty()) {
            hasTime = true;
            hour = m.captured(4).toInt();
            minute = m.captured(5).toInt();
            second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
        }
    }
    // QDate and QTime reject out-of-range values such as 2/30 or 10:60, so those come back as
    // nullopt rather than being rolled over.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    // A time of exactly midnight is stored as a date only, so "2024-05-01 00:00" stores the same
    // as "2024-05-01".
    if (hasTime && time != QTime(0, 0)) {
        return detail::dateTimeToStorage(QDateTime(date, time));
    }
    return detail::dateToStorage(date);
}

// Scans left to right, and each step consumes at least one character. Every character lands in
// exactly one token, so joining all token texts gives back the input. Throws on an unclosed quote,
// bracket or #, and on unbalanced parentheses.
std::vector<Token> tokenize(const QString& sql) {
    std::vector<Token> out;
    const int n = sql.size();
    int i = 0;
    int depth = 0;
    while (i < n) {
        const QChar c = sql[i];
        const int start = i;
        Token t{Tok::Op, {}, {}, depth};
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace()) {
                ++i;
            }
            t.kind = Tok::Space;
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(sql[i])) {
                ++i;
            }
            t.kind = Tok::Word;
            t.value = sql.mid(start, i - start);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            // A number is digits, an optional '.' with optional digits, and an optional exponent;
            // ".5" and "1." are both Numbers.
            while (i < n && sql[i].isDigit()) {
                ++i;
            }
            if (i < n && sql[i] == QLatin1Char('.')) {
                ++i;
                while (i < n && sql[i].isDigit()) {
                    ++i;
                }
            }
            // The exponent is consumed only when digits follow the 'e' and its sign. So "2e"
            // yields Number "2" followed by Word "e".
            if (i < n && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < n && (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-'))) {
                    ++j;
                }
                if (j < n && sql[j].isDigit()) {
                    i = j;
                    while (i < n && sql[i].isDigit()) {
                        ++i;
                    }
                }
            }
            t.kind = Tok::Number;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            QString value;
            bool closed = false;
            while (i < n) {
                // A doubled quote inside the literal stands for one quote character: 'it''s' gives
                // the value it's.
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += sql[i++];
            }
            if (!closed) {
                syntax(QStringLiteral("a text without its closing quote"), sql);
            }
            t.kind = c == QLatin1Char('"') ? Tok::DQuoted : Tok::String;
            t.value = value;
        } else if (c == QLatin1Char('[')) {
            // Bracketed names have no escape, and the first ']' ends them. So "[a]b]" yields Name
            // "a", then Word "b", then Op "]".
            const int close = sql.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                syntax(QStringLiteral("a [name] without its closing bracket"), sql);
            }
            t.kind = Tok::Name;
            t.value = sql.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == QLatin1Char('#')) {
            // A #date# literal is parsed here, and its value becomes the storage text; the
            // original spelling stays in `text`.
            const int close = sql.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0) {
                syntax(QStringLiteral("a #date# without its closing #"), sql);
            }
            const auto date = parseJetDate(sql.mid(i + 1, close - i - 1));
            if (!date) {
                syntax(QStringLiteral("no date: ") + sql.mid(i, close - i + 1), sql);
            }
            t.kind = Tok::Date;
            t.value = *date;
            i = close + 1;
        } else if (c == QLatin1Char('?')) {
            ++i;
            t.kind = Tok::Param;
        } else if (c == QLatin1Char('(')) {
            ++i;
            t.kind = Tok::LParen;
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // The depth is taken after the decrement so the RParen carries the same depth as its
            // LParen. A negative depth means there was no opener.
            ++i;
            t.kind = Tok::RParen;
            --depth;
            t.depth = depth;
            if (depth < 0) {
                syntax(QStringLiteral("a ')' without its '('"), sql);
            }
        } else if (c == QLatin1Char(',')) {
            ++i;
            t.kind = Tok::Comma;
        } else if (c == QLatin1Char('.')) {
            ++i;
            t.kind = Tok::Dot;
        } else if (c == QLatin1Char(';')) {
            ++i;
            t.kind = Tok::Semicolon;
        } else {
            // Only these pairs form two-character operators; anything else, such as "*", "=", "&"
            // or "<", becomes a one-character Op.
            static const QStringList twoChar = {QStringLiteral("<="), QStringLiteral(">="),
                                                QStringLiteral("<>"), QStringLiteral("!="),
                                                QStringLiteral("=="), QStringLiteral("||")};
            const QString two = sql.mid(i, 2);
            i += twoChar.contains(two) ? 2 : 1;
            t.kind = Tok::Op;
        }
        t.text = sql.mid(start, i - start);
        out.push_back(std::move(t));
    }
    if (depth != 0) {
        syntax(QStringLiteral("a '(' without its ')'"), sql);
    }
    return out;
}

bool isWord(const Token& t, const char* word) {
    // Keywords compare case-insensitively against the Word's value; `isOp` below compares the
    // exact text.
    return t.kind == Tok::Word && t.value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isOp(const Token& t, const char* op) {
    return t.kind == Tok::Op && t.text == QLatin1String(op);
}

const QSet<QString>& keywords() {
    // Lowercase words that `isIdentifier` treats as reserved. A Word found here is never taken as
    // a column or table name.
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w :
             {"select", "from",    "where",  "and",   "or",     "not",   "like",    "in",       "is",
              "null",   "between", "exists", "as",    "order",  "group", "by",      "having",   "asc",
              "desc",   "inner",   "left",   "right", "outer",  "join",  "on",      "distinct", "delete",
              "update", "set",     "insert", "into",  "values", "true",  "false",   "mod",      "union",
              "all",    "case",    "when",   "then",  "else",   "end",   "collate", "escape",   "limit"}) {
            s.insert(QString::fromLatin1(w));
        }
        return s;
    }();
    return words;
}

bool isIdentifier(const Token& t) {
    // Bracketed names and double-quoted tokens count as identifiers whatever their text; a Word
    // counts unless its lowercase form is a keyword.
    return t.kind == Tok::Name || t.kind == Tok::DQuoted ||
           (t.kind == Tok::Word && !keywords().contains(t.value.toLower()));
}

bool isAggregate(const Token& t) {
    static const QSet<QString> names = {
        QStringLiteral("count"), QStringLiteral("sum"),   QStringLiteral("max"), QStringLiteral("min"),
        QStringLiteral("avg"),   QStringLiteral("first"), QStringLiteral("last")};
    return t.kind == Tok::Word && names.contains(t.value.toLower());
}

QString quotedString(const QString& value) {
    // Doubles each single quote and wraps the result, so it's becomes 'it''s'.
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

const QString& collateText() {
    // The text starts with a space so it can follow a token directly; the IN case in `generate`
    // drops that space with mid(1).
    static const QString text = QStringLiteral(" COLLATE ") + QLatin1String(detail::CollationName);
    return text;
}

class Translator {
public:
    // Used once: `run` fills the token and side vectors, and `generate` advances `m_parameters`,
    // so a second `run` would not start from a clean state.
    Translator(const QString& sql, const QList<bool>& textParameters, const QSet<QString>* numberColumns)
        : m_sql(sql), m_textParameters(textParameters), m_numberColumns(numberColumns) {}

    // When set, `replaceField` asks it about each identifier; a negative return means the name is
    // not a field.
    std::function<int(const QString&)> fieldIndex; // criteria mode: names of the result set
    // Each '?' written gets one entry, in order: the field index for a replaced field, and -1 for
    // a '?' from the source or a LIKE parameter. It must be set whenever `fieldIndex` is, because
    // `replaceField` writes to it without a check.
    std::vector<int>* fieldOfParameter = nullptr;

    Translation run() {
        // `cutTrailingSemicolon` must run before the marking passes, because it sizes the side
        // vectors they index. `generate` runs last, because it consumes their marks.
        m_tokens = tokenize(m_sql);
        cutTrailingSemicolon();
        Translation result;
        result.kind = statementKind();
        if (result.kind == Translation::Kind::Delete) {
            dropDeleteStar();
        }
        if (result.kind == Translation::Kind::Select) {
            nameExpressions();
            result.singleTable = singleTable();
        }
        // Only for SELECT, DELETE, UPDATE and INSERT do text literals and flagged parameters get
        // the collation. In other statements, double-quoted tokens are written as names.
        m_collate = result.kind == Translation::Kind::Select || result.kind == Translation::Kind::Delete ||
                    result.kind == Translation::Kind::Update || result.kind == Translation::Kind::Insert;
        if (m_collate) {
            markOrderTerms();
        }
        markConcatenation();
        result.sql = generate();
        result.parameterCount = m_parameters;
        result.selectList = m_selectList;
        return result;
    }

private:
    const QString m_sql;
    const QList<bool> m_textParameters;
    const QSet<QString>* m_numberColumns;
    std::vector<Token> m_tokens;
    // These three vectors are indexed like `m_tokens`. `m_before` and `m_after` text is written
    // even for skipped tokens.
    std::vector<QString> m_after;  // text appended after a token
    std::vector<QString> m_before; // text put before a token
    std::vector<bool> m_skip;
    bool m_collate = false;
    int m_parameters = 0;
    QString m_selectList;
    // A half-open token range of the outer select list: from the first item up to the depth-0
    // FROM, or up to the token count when there is no FROM. It stays -1 when there is no list.
    int m_selectListBegin = -1;
    int m_selectListEnd = -1;

    int nextSolid(int i) const {
        // Returns the index of the next non-space token, or the token count when none is left.
        // `nextSolid(-1)` finds the first token.
        ++i;
        while (i < int(m_tokens.size()) && m_tokens[i].kind == Tok::Space) {
            ++i;
        }
        return i;
    }

    int prevSolid(int i) const {
        --i;
        while (i >= 0 && m_tokens[i].kind == Tok::Space) {
            --i;
        }
        return i;
    }

    // Returns null outside the vector, which lets the look-ahead code chain `nextSolid` and
    // `prevSolid` without bounds checks.
    const Token* at(int i) const { return i >= 0 && i < int(m_tokens.size()) ? &m_tokens[i] : nullptr; }

    void cutTrailingSemicolon() {
        // Everything after the first semicolon must be spaces or further semicolons; otherwise a
        // TrailingText error is thrown. The tokens are cut at that semicolon.
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            if (m_tokens[i].kind == Tok::Semicolon) {
                for (size_t j = i + 1; j < m_tokens.size(); ++j) {
                    if (m_tokens[j].kind != Tok::Space && m_tokens[j].kind != Tok::Semicolon) {
                        throw DbError(err::TrailingText,
                                      QStringLiteral("SQL-lauseen lopun jälkeen on merkkejä"), m_sql);
                    }
                }
                m_tokens.resize(i);
                break;
            }
        }
        m_after.assign(m_tokens.size(), QString());
        m_before.assign(m_tokens.size(), QString());
        m_skip.assign(m_tokens.size(), false);
    }

    Translation::Kind statementKind() const {
        // A statement that opens with '(' is taken as a SELECT; any other non-word start is Other.
        const Token* first = at(nextSolid(-1));
        if (!first || first->kind != Tok::Word) {
            return first && first->kind == Tok::LParen ? Translation::Kind::Select : Translation::Kind::Other;
        }
        const QString w = first->value.toLower();
        if (w == QLatin1String("select")) {
            return Translation::Kind::Select;
        }
        if (w == QLatin1String("delete")) {
            return Translation::Kind::Delete;
        }
        if (w == QLatin1String("update")) {
            return Translation::Kind::Update;
        }
        if (w == QLatin1String("insert")) {
            return Translation::Kind::Insert;
        }
        if (w == QLatin1String("create")) {
            return Translation::Kind::Create;
        }
        if (w == QLatin1String("drop")) {
            return Translation::Kind::Drop;
        }
        if (w == QLatin1String("alter")) {
            return Translation::Kind::Alter;
        }
        return Translation::Kind::Other;
    }

    // DELETE * FROM t and DELETE t.* FROM t: SQLite knows only DELETE FROM t.
    void dropDeleteStar() {
        // Skips every token from just after DELETE up to and including the star. For example, the
        // tokens DELETE, space, *, space, FROM give "DELETE FROM".
        const int del = nextSolid(-1);
        int i = nextSolid(del);
        const Token* t = at(i);
        if (t && isOp(*t, "*")) {
            for (int k = del + 1; k <= i; ++k) {
                m_skip[k] = true;
            }
            return;
        }
        // Handles the qualified form `t.*`: the identifier, the dot and the star are skipped only
        // when all three are present.
        if (t && isIdentifier(*t)) {
            const int dot = nextSolid(i);
            const int star = nextSolid(dot);
            if (at(dot) && at(dot)->kind == Tok::Dot && at(star) && isOp(*at(star), "*")) {
                for (int k = del + 1; k <= star; ++k) {
                    m_skip[k] = true;
                }
            }
        }
    }

    // Items of the outer SELECT list without an alias that are more than a field name are read
    // back as Expr1000, Expr1001, ..., as Jet named them.
    void nameExpressions() {
        // The list ends at the first depth-0 FROM, so a FROM inside a subquery does not end it.
        // For example, "SELECT a, b+1, c*2 AS x FROM t" gives "b+1 AS Expr1000" and leaves the
        // rest unchanged.
        int i = nextSolid(-1);
        if (!at(i) || !isWord(*at(i), "select")) {
            return;
        }
        i = nextSolid(i);
        if (at(i) && (isWord(*at(i), "distinct") || isWord(*at(i), "all"))) {
            i = nextSolid(i);
        }
        m_selectListBegin = i;
        int end = i;
        while (end < int(m_tokens.size()) && !(m_tokens[end].depth == 0 && isWord(m_tokens[end], "from"))) {
            ++end;
        }
        m_selectListEnd = end;
        int exprNumber = 1000;
        int itemStart = i;
        // The loop includes k == end so the last item is closed without a trailing comma.
        for (int k = i; k <= end; ++k) {
            const bool atEnd = k == end;
            if (!atEnd && !(m_tokens[k].kind == Tok::Comma && m_tokens[k].depth == 0)) {
                continue;
            }
            // The item is [itemStart, k).
            std::vector<int> solid;
            for (int j = itemStart; j < k; ++j) {
                if (m_tokens[j].kind != Tok::Space) {
                    solid.push_back(j);
                }
            }
            if (!solid.empty() && !isPlainItem(solid)) {
                // The alias goes after the item's last solid token, so spaces before the next
                // comma stay where they were.
                m_after[solid.back()] += QStringLiteral(" AS Expr%1").arg(exprNumber++);
            }
            itemStart = k + 1;
        }
    }

    bool isPlainItem(const std::vector<int>& solid) const {
        // An item is plain when it has a depth-0 AS, or is a lone identifier or *, or is
        // qualifier.name or qualifier.*. A literal such as 5, or a call such as count(*), is not
        // plain.
        for (int j : solid) {
            if (m_tokens[j].depth == 0 && isWord(m_tokens[j], "as")) {
                return true; // has its own name
            }
        }
        auto tok = [&](size_t n) -> const Token& { return m_tokens[solid[n]]; };
        if (solid.size() == 1) {
            return isIdentifier(tok(0)) || isOp(tok(0), "*");
        }
        if (solid.size() == 3 && isIdentifier(tok(0)) && tok(1).kind == Tok::Dot) {
            return isIdentifier(tok(2)) || isOp(tok(2), "*");
        }
        return false;
    }

    // Returns the table name when the SELECT has no DISTINCT and no aggregate call before FROM.
    // After the table there must be nothing, WHERE or ORDER, and there must be no GROUP or UNION
    // at depth 0. Otherwise it returns an empty string; for example, an alias or a JOIN after the
    // table name gives one.
    QString singleTable() const {
        int i = nextSolid(-1);
        i = nextSolid(i);
        if (!at(i) || isWord(*at(i), "distinct")) {
            return {};
        }
        int from = -1;
        for (int k = i; k < int(m_tokens.size()); ++k) {
            const Token& t = m_tokens[k];
            if (t.depth == 0 && isWord(t, "from")) {
                from = k;
                break;
            }
            // This aggregate check looks at every depth before FROM, so an aggregate in a nested
            // expression also rules out the single-table result.
            if (isAggregate(t) && at(nextSolid(k)) && at(nextSolid(k))->kind == Tok::LParen) {
                return {};
            }
        }
        if (from < 0) {
            return {};
        }
        const int table = nextSolid(from);
        if (!at(table) || !isIdentifier(*at(table))) {
            return {};
        }
        const int after = nextSolid(table);
        const Token* next = at(after);
        if (next && !isWord(*next, "where") && !isWord(*next, "order")) {
            return {};
        }
        for (int k = after; k < int(m_tokens.size()); ++k) {
            if (m_tokens[k].depth == 0 && (isWord(m_tokens[k], "group") || isWord(m_tokens[k], "union"))) {
                return {};
            }
        }
        // For a Name or DQuoted token, the value is the name without its brackets or quotes.
        return at(table)->value;
    }

    // Walks from a parenthesis in the direction of `step` (1 or -1) and returns its partner, or -1
    // if the walk runs off the end. Multiplying by `step` makes the opening side count +1 in
    // either direction.
    int matching(int from, int step) const {
        int depth = 0;
        for (int i = from; i >= 0 && i < int(m_tokens.size()); i += step) {
            const Tok k = m_tokens[i].kind;
            depth += (k == Tok::LParen ? 1 : k == Tok::RParen ? -1 : 0) * step;
            if (depth == 0) {
                return i;
            }
        }
        return -1;
    }

    static bool isLiteral(const Token& t) {
        return t.kind == Tok::String || t.kind == Tok::Number || t.kind == Tok::Param ||
               t.kind == Tok::Date || isWord(t, "null");
    }

    std::pair<int, int> operandBefore(int op) const {
        // Returns the inclusive token range of the simple operand left of `op`, or {-1, -1}. A
        // closing parenthesis takes in its whole group, plus a preceding Word identifier, so f(x)
        // is wrapped as one operand.
        const int j = prevSolid(op);
        const Token* t = at(j);
        if (!t) {
            return {-1, -1};
        }
        if (t->kind == Tok::RParen) {
            const int open = matching(j, -1);
            const Token* name = at(prevSolid(open));
            return {name && name->kind == Tok::Word && isIdentifier(*name) ? prevSolid(open) : open, j};
        }
        if (isIdentifier(*t)) {
            const int dot = prevSolid(j);
            if (at(dot) && at(dot)->kind == Tok::Dot && at(prevSolid(dot)) &&
                isIdentifier(*at(prevSolid(dot)))) {
                return {prevSolid(dot), j};
            }
            return {j, j};
        }
        return isLiteral(*t) ? std::pair{j, j} : std::pair{-1, -1};
    }

    std::pair<int, int> operandAfter(int op) const {
        // Mirrors `operandBefore`: the operand is a parenthesised group, a call name with its
        // arguments, a qualified name, a plain identifier or a literal.
        const int j = nextSolid(op);
        const Token* t = at(j);
        if (!t) {
            return {-1, -1};
        }
        if (t->kind == Tok::LParen) {
            return {j, matching(j, 1)};
        }
        if (isIdentifier(*t)) {
            const int next = nextSolid(j);
            if (at(next) && at(next)->kind == Tok::LParen) {
                return {j, matching(next, 1)};
            }
            if (at(next) && at(next)->kind == Tok::Dot && at(nextSolid(next)) &&
                isIdentifier(*at(nextSolid(next)))) {
                return {j, nextSolid(next)};
            }
            return {j, j};
        }
        return isLiteral(*t) ? std::pair{j, j} : std::pair{-1, -1};
    }

    // Jet's & reads Null as empty text, SQLite's || makes the whole result Null: the simple
    // operands of & (a name, a literal, a call, a parenthesis) are read through ifnull().
    void markConcatenation() {
        // For example, "a & 'x'" becomes "ifnull(a, '') || ifnull('x' ..., '')". In a & b & c the
        // middle operand is wrapped twice, and the nesting still balances.
        for (int k = 0; k < int(m_tokens.size()); ++k) {
            if (!isOp(m_tokens[k], "&")) {
                continue;
            }
            for (const auto& [begin, end] : {operandBefore(k), operandAfter(k)}) {
                if (begin >= 0 && end >= begin) {
                    m_before[begin] += QStringLiteral("ifnull(");
                    // `prepend` puts the closing text ahead of anything already in `m_after`, such
                    // as an Expr alias or a collation. That text then applies to the whole
                    // ifnull() call.
                    m_after[end].prepend(QStringLiteral(", '')"));
                }
            }
        }
    }

    // ORDER BY and GROUP BY terms get the case-blind collation, except a bare name of a column
    // that holds no text in any table (so that its index still serves the order).
    void markOrderTerms() {
        // Each ORDER BY or GROUP BY is handled at its own depth, and its terms split at commas of
        // that depth.
        for (int i = 0; i < int(m_tokens.size()); ++i) {
            if (!(isWord(m_tokens[i], "order") || isWord(m_tokens[i], "group"))) {
                continue;
            }
            const int by = nextSolid(i);
            if (!at(by) || !isWord(*at(by), "by")) {
                continue;
            }
            const int depth = m_tokens[i].depth;
            int termStart = by + 1;
            int k = termStart;
            for (;; ++k) {
                const Token* t = at(k);
                // A term list ends at the end of the tokens, at a token shallower than the
                // keyword, at a close parenthesis of the same depth, or at HAVING, LIMIT, UNION or
                // ORDER of the same depth.
                const bool stop = !t || t->depth < depth || (t->depth == depth && t->kind == Tok::RParen) ||
                                  (t->depth == depth && (isWord(*t, "having") || isWord(*t, "limit") ||
                                                         isWord(*t, "union") || isWord(*t, "order")));
                if (stop || (t->depth == depth && t->kind == Tok::Comma)) {
                    collateTerm(termStart, k);
                    termStart = k + 1;
                }
                if (stop) {
                    break;
                }
            }
            // Resuming at the stop token lets an ORDER BY that directly follows a GROUP BY be
            // found by the outer loop.
            i = k - 1;
        }
    }

    void collateTerm(int begin, int end) {
        // A term that is empty or already has COLLATE is left alone. A trailing ASC or DESC is
        // excluded, so "name DESC" becomes "name COLLATE ... DESC".
        std::vector<int> solid;
        for (int j = begin; j < end; ++j) {
            if (m_tokens[j].kind != Tok::Space) {
                solid.push_back(j);
            }
        }
        if (solid.empty()) {
            return;
        }
        for (int j : solid) {
            if (isWord(m_tokens[j], "collate")) {
                return;
            }
        }
        size_t last = solid.size();
        if (isWord(m_tokens[solid.back()], "asc") || isWord(m_tokens[solid.back()], "desc")) {
            --last;
        }
        if (last == 0) {
            return;
        }
        if (m_numberColumns) {
            // A term counts as a bare name when it is one identifier, or three tokens with a dot
            // as the second. It is looked up by its last name in lowercase.
            const Token& name = m_tokens[solid[last - 1]];
            const bool bareName = (last == 1 && isIdentifier(name)) ||
                                  (last == 3 && isIdentifier(name) && m_tokens[solid[1]].kind == Tok::Dot);
            if (bareName && m_numberColumns->contains(name.value.toLower())) {
                return;
            }
        }
        m_after[solid[last - 1]] += collateText();
    }

    QString emitIdentifier(const Token& t) const {
        // Bracketed names, and the word "to" in any case, are double-quoted; so [Order Date]
        // becomes "Order Date". Other identifiers are written as they appeared.
        if (t.kind == Tok::Name || t.value.compare(QLatin1String("to"), Qt::CaseInsensitive) == 0) {
            return detail::quoteIdentifier(t.value);
        }
        return t.text;
    }

    // Criteria mode: a field of the result set, alone or qualified, becomes a parameter.
    bool replaceField(int& i, QString& out) {
        // A name followed by '(' is a call and stays as written. A qualified name is looked up by
        // its last part only, and the qualifier and dot are not written.
        if (!fieldIndex || !isIdentifier(m_tokens[i])) {
            return false;
        }
        int last = i;
        const int dot = nextSolid(i);
        if (at(dot) && at(dot)->kind == Tok::Dot && at(nextSolid(dot)) && isIdentifier(*at(nextSolid(dot)))) {
            last = nextSolid(dot);
        } else if (at(dot) && at(dot)->kind == Tok::LParen) {
            return false; // a function
        }
        const int field = fieldIndex(m_tokens[last].value);
        if (field < 0) {
            return false;
        }
        out += QLatin1Char('?');
        ++m_parameters;
        fieldOfParameter->push_back(field);
        // The `m_after` text of the last name is written here, because the `continue` in
        // `generate` skips the usual append.
        out += m_after[last];
        // Setting i to the last name's index makes the main loop resume after the qualified name.
        i = last;
        return true;
    }

    // Writes each token as its `m_before` text, then its translation, then its `m_after` text. The
    // branches that `continue` write their own `m_after` text.
    QString generate() {
        QString out;
        out.reserve(m_sql.size() + 32);
        for (int i = 0; i < int(m_tokens.size()); ++i) {
            // The token indices of the select list become output offsets, so `m_selectList` holds
            // the translated list, Expr aliases included.
            if (i == m_selectListBegin) {
                m_selectListOffset = int(out.size());
            }
            if (i == m_selectListEnd) {
                m_selectList = out.mid(m_selectListOffset);
            }
            out += m_before[i];
            if (m_skip[i]) {
                out += m_after[i];
                continue;
            }
            const Token& t = m_tokens[i];
            const Token* prev = at(prevSolid(i));
            const bool afterDot = prev && prev->kind == Tok::Dot;
            switch (t.kind) {
            case Tok::Word: {
                if (replaceField(i, out)) {
                    continue;
                }
                const int nextIndex = nextSolid(i);
                const Token* next = at(nextIndex);
                const bool call = next && next->kind == Tok::LParen;
                // True and False become 1 and 0 unless they follow a dot or are called as
                // functions.
                if (!afterDot && !call && (isWord(t, "true") || isWord(t, "false"))) {
                    out += isWord(t, "true") ? QStringLiteral("1") : QStringLiteral("0");
                } else if (call && (isWord(t, "left") || isWord(t, "right"))) {
                    // Only a call is renamed, so LEFT or RIGHT in a join stays as written.
                    out += QStringLiteral("jet_") + t.value.toLower();
                } else if (isWord(t, "mod")) {
                    // The Mod operator becomes %, so "a Mod 3" is written "a % 3".
                    out += QStringLiteral("%");
                } else if (isWord(t, "like") && next) {
                    // `emitLikeOperand` moves i itself, so the `continue` skips the normal
                    // `m_after` append for the LIKE word.
                    out += t.text;
                    out += emitLikeOperand(nextIndex, i);
                    continue;
                } else if (m_collate && isWord(t, "in") && next && next->kind == Tok::LParen) {
                    // When an identifier is followed by IN and a list that starts with text, the
                    // collation goes between them: "name IN ('a', 'b')" becomes "name COLLATE ...
                    // IN (...)".
                    const Token* first = at(nextSolid(nextIndex));
                    if (first && (first->kind == Tok::String || first->kind == Tok::DQuoted) && prev &&
                        isIdentifier(*prev)) {
                        out += collateText().mid(1) + QLatin1Char(' ');
                    }
                    out += t.text;
                } else {
                    out += isIdentifier(t) ? emitIdentifier(t) : t.text;
                }
                break;
            }
            case Tok::Name:
                if (replaceField(i, out)) {
                    continue;
                }
                out += emitIdentifier(t);
                break;
            case Tok::DQuoted: {
                // Jet reads "..." as text; in definitions, and before a '.', it is a name.
                const Token* next = at(nextSolid(i));
                // A name that is followed by a dot is still written as a quoted name, even in
                // statements that get collation.
                if (!m_collate || (next && next->kind == Tok::Dot)) {
                    out += detail::quoteIdentifier(t.value);
                    break;
                }
                out += quotedString(t.value);
                out += collateText();
                break;
            }
            case Tok::String:
                out += quotedString(t.value);
                if (m_collate) {
                    out += collateText();
                }
                break;
            case Tok::Date:
                // Date literals are written as quoted storage text and get no collation.
                out += quotedString(t.value);
                break;
            case Tok::Param:
                out += QLatin1Char('?');
                // `m_parameters` still holds this '?''s index. For example, with textParameters
                // {false, true}, only the second '?' gets the collation; indices beyond the list
                // get none.
                if (m_collate && m_parameters < m_textParameters.size() && m_textParameters[m_parameters]) {
                    out += collateText();
                }
                ++m_parameters;
                if (fieldOfParameter) {
                    fieldOfParameter->push_back(-1);
                }
                break;
            case Tok::Op:
                // Jet's & becomes SQLite's ||; `markConcatenation` has already wrapped the
                // operands.
                out += isOp(t, "&") ? QStringLiteral("||") : t.text;
                break;
            default:
                out += t.text;
            }
            out += m_after[i];
        }
        // With no FROM, the list runs to the end of the statement, and its text can only be taken
        // after the loop.
        if (m_selectListEnd == int(m_tokens.size()) && m_selectListBegin >= 0) {
            m_selectList = out.mid(m_selectListOffset);
        }
        return out;
    }

    // The right side of LIKE: a literal Jet pattern is converted here, a bound one when the
    // statement runs. Returns the text for the tokens up to and including the operand and moves
    // i past them.
    QString emitLikeOperand(int operand, int& i) {
        // Copies the tokens between LIKE and the operand as they were written, usually spaces.
        QString out;
        for (int k = i + 1; k < operand; ++k) {
            out += m_tokens[k].text;
        }
        const Token& t = m_tokens[operand];
        if (t.kind == Tok::String || t.kind == Tok::DQuoted) {
            // The converted pattern is escaped with a backslash, which matches the escapes
            // `likePattern` writes.
            out += quotedString(SqlTranslator::likePattern(t.value)) + QStringLiteral(" ESCAPE '\\'");
        } else if (t.kind == Tok::Param) {
            // A bound pattern is wrapped in a SQL function call with the same ESCAPE clause, and
            // it counts as a parameter like a plain '?'.
            out += QStringLiteral("kontava_likepattern(?) ESCAPE '\\'");
            ++m_parameters;
            if (fieldOfParameter) {
                fieldOfParameter->push_back(-1);
            }
        } else {
            // Any other operand is left to the main loop: i = operand - 1 makes its ++i land on
            // the operand.
            i = operand - 1;
            return out;
        }
        out += m_after[operand];
        i = operand;
        return out;
    }

    // The output offset where the select list starts; it is meaningful only once
    // `m_selectListBegin` has been reached.
    int m_selectListOffset = 0;
};

} // namespace

QString detail::quoteIdentifier(const QString& name) {
    // Doubles each double quote and wraps the name, so a"b becomes "a""b".
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

Translation detail::translate(const QString& jetSql, const QList<bool>& textParameters,
                              const QSet<QString>* numberColumns) {
    // A fresh Translator is made for each call, because its state is used up by a single `run`.
    Translator t(jetSql, textParameters, numberColumns);
    return t.run();
}

QString detail::translateCriteria(const QString& criteria,
                                  const std::function<int(const QString&)>& fieldIndex,
                                  std::vector<int>& fieldOfParameter) {
    // The criteria become a select expression, so they go through the SELECT passes and text
    // literals get the collation. An empty textParameters list leaves every '?' without collation,
    // and the alias keeps nameExpressions from adding ExprN. The result is the whole SELECT text.
    Translator t(QStringLiteral("SELECT (") + criteria + QStringLiteral(") AS kontava_found_"), {}, nullptr);
    t.fieldIndex = fieldIndex;
    t.fieldOfParameter = &fieldOfParameter;
    return t.run().sql;
}

Translation SqlTranslator::translate(const QString& jetSql, const QList<bool>& textParameters) {
    // Without number-column data, every ORDER BY or GROUP BY term gets the collation.
    return detail::translate(jetSql, textParameters, nullptr);
}

QString SqlTranslator::likePattern(const QString& jetPattern) {
    QString out;
    out.reserve(jetPattern.size() + 4);
    const int n = jetPattern.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = jetPattern[i];
        if (c == QLatin1Char('*')) {
            out += QLatin1Char('%');
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('_');
        } else if (c == QLatin1Char('[') && i + 2 < n && jetPattern[i + 2] == QLatin1Char(']')) {
            // [*], [?], [#], [[] stand for the character itself.
            const QChar inner = jetPattern[i + 1];
            if (inner == QLatin1Char('%') || inner == QLatin1Char('_') || inner == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
            }
            out += inner;
            i += 2;
        } else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace db
