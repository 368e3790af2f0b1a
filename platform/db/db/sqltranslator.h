#pragma once
// Translation of the program's Jet SQL into SQLite SQL. A tokenizer that respects 'string'
// literals, "string" literals (Jet reads them as text), [bracketed] names and #date# literals
// rewrites:
//   #m/d/yyyy#  (also with h:mm[:ss], or #yyyy-mm-dd#) → 'yyyy-mm-dd[ hh:mm:ss]'
//   True / False → 1 / 0
//   DELETE * FROM t, DELETE t.* FROM t → DELETE FROM t
//   x LIKE 'a*b?' → x LIKE 'a%b_' (a literal % or _ escaped); x LIKE ? → the bound Jet pattern
//     is converted when the statement runs
//   a & b → a || b
//   the table name to (an SQLite keyword) → "to", also in to.toID
//   [name] → "name"
//   an unnamed expression of the outer SELECT list → ... AS Expr1000, Expr1001, ...
//   ORDER BY / GROUP BY terms and comparisons with text get the layer's case-blind Finnish
//   collation.
// INNER/LEFT JOIN, comma joins, EXISTS/IN subqueries and nested parentheses pass through.
// SQL that cannot be translated throws DbError(err::SyntaxError) carrying the SQL text.

#include <QList>
#include <QString>

namespace db {

struct Translation {
    enum class Kind { Select, Delete, Update, Insert, Create, Drop, Alter, Other };
    QString sql; // SQLite text
    Kind kind = Kind::Other;
    int parameterCount = 0; // '?' markers
    // A SELECT over exactly one table without DISTINCT, grouping or aggregates: rows can be
    // changed through it. Empty otherwise.
    QString singleTable;
    QString selectList; // SELECT: the translated text between SELECT and FROM
};

class SqlTranslator {
public:
    // textParameters[i] tells whether the i-th bound parameter is text, so that it is compared
    // with the case-blind collation; other parameters compare as they are.
    static Translation translate(const QString& jetSql, const QList<bool>& textParameters = {});
    // Converts a Jet LIKE pattern (*, ?, [*], [?], [#], [[]) to an SQL pattern escaped with '\'.
    // '#' (a digit in Jet) and character lists cannot be expressed and match themselves.
    static QString likePattern(const QString& jetPattern);
};

} // namespace db
