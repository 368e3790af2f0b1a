/*
 * Parses the three text forms of report entries: a named formula value, a signed sort field and a
 * seven-part section font. Each parser trims what it reads and returns nullopt as soon as a part
 * does not fit, so the caller gets either a whole entry or none.
 */
#include "report_entries.h"

#include <QStringList>

namespace kontava::report {
namespace {

// A formula name is non-empty and holds only letters, digits and underscores.
bool isFormulaName(const QString& s) {
    if (s.isEmpty()) {
        return false;
    }
    for (const QChar c : s) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_')) {
            return false;
        }
    }
    return true;
}

// Drops the first and last character and turns each doubled quote into one, so 'it''s' gives it's.
QString unquote(const QString& s, QChar quote) {
    QString inner = s.mid(1, s.size() - 2);
    inner.replace(QString(2, quote), QString(quote));
    return inner;
}

} // namespace

std::optional<FormulaEntry> parseFormulaEntry(const QString& text) {
    // Only the first '=' splits the text, so the value may hold further '=' signs.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0) {
        return std::nullopt;
    }
    FormulaEntry entry;
    entry.name = text.left(eq).trimmed();
    if (!isFormulaName(entry.name)) {
        return std::nullopt;
    }
    const QString value = text.mid(eq + 1).trimmed();
    // A value written without doubling its inner apostrophes still reads whole: only the outer
    // pair delimits it.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))) {
        entry.value = unquote(value, QLatin1Char('\''));
    } else if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
        entry.value = unquote(value, QLatin1Char('"'));
    } else if (value.startsWith(QLatin1Char('\'')) || value.startsWith(QLatin1Char('"'))) {
        return std::nullopt;
    } else {
        entry.value = value;
    }
    return entry;
}

std::optional<SortField> parseSortField(const QString& text) {
    QString s = text.trimmed();
    SortField out;
    if (s.startsWith(QLatin1Char('+'))) {
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1Char('-'))) {
        out.descending = true;
        s.remove(0, 1);
    }
    // Trimmed again so that a blank between the sign and the brace, as in "- {t.f}", is accepted.
    s = s.trimmed();
    if (!s.startsWith(QLatin1Char('{')) || !parseFieldRef(s, out.field)) {
        return std::nullopt;
    }
    return out;
}

std::optional<SectionFont> parseSectionFont(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 7) {
        return std::nullopt;
    }
    static const QStringList sections{QStringLiteral("ALL"),     QStringLiteral("TITLE"),
                                      QStringLiteral("HEADER"),  QStringLiteral("DETAIL"),
                                      QStringLiteral("GRNDTTL"), QStringLiteral("FOOTER")};
    SectionFont out;
    out.section = parts[0].trimmed().toUpper();
    if (!sections.contains(out.section)) {
        return std::nullopt;
    }
    const auto unchanged = [](const QString& s) {
        return s.trimmed().compare(QLatin1String("X"), Qt::CaseInsensitive) == 0;
    };
    const QString family = parts[1].trimmed();
    // A blank font name is refused, while X leaves the family unset.
    if (family.isEmpty()) {
        return std::nullopt;
    }
    if (!unchanged(family)) {
        out.family = family;
    }
    if (!unchanged(parts[2])) {
        bool ok = false;
        QString size = parts[2].trimmed();
        // A comma works as the decimal mark, so "9,5" reads as 9.5. Sizes outside 1 to 200 points
        // are refused.
        size.replace(QLatin1Char(','), QLatin1Char('.'));
        const double points = size.toDouble(&ok);
        if (!ok || points < 1 || points > 200) {
            return std::nullopt;
        }
        out.pointSize = points;
    }
    // Each of the last four parts must be X; no other value is accepted there.
    for (int i = 3; i < 7; ++i) {
        if (!unchanged(parts[i])) {
            return std::nullopt;
        }
    }
    return out;
}

} // namespace kontava::report
