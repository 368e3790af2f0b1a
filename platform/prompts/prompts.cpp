/*
 * Holds the single installed Prompts implementation and the program title, and supplies the parts
 * of Prompts that every implementation shares. These are the save flow that asks before replacing
 * a file, and the translation of common-dialog filters into Qt name filters. setPrompts swaps the
 * installed pointer and returns the old one, so an installer can put it back; prompts() aborts
 * when nothing is installed. saveFile alternates the implementation's saveFileDialog with
 * question() until the user cancels, picks a name that does not exist, or agrees to replace one.
 */
#include "platform/prompts/prompts.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

namespace kontava {
namespace {

// Not owned; it is changed only through setPrompts and may be null.
Prompts* g_prompts = nullptr;

QString& programTitle() {
    // A function-local static, so the title exists before any implementation is installed and
    // stays the same when one is swapped.
    static QString title = QStringLiteral("Kontava");
    return title;
}

} // namespace

Prompts::~Prompts() = default;

QString Prompts::title() {
    return programTitle();
}

void Prompts::setTitle(const QString& title) {
    programTitle() = title;
}

std::optional<QString> Prompts::saveFile(const FileDialogOptions& options) {
    FileDialogOptions shown = options;
    // Each No to the replace question reopens the dialog; the loop ends only on cancel, on a free
    // name or a folder, or on a Yes.
    for (;;) {
        const std::optional<QString> chosen = saveFileDialog(shown);
        // A cancel is handed on as it is; so is any choice when the caller asks its own question
        // before replacing.
        if (!chosen || options.callerAsksBeforeReplacing) {
            return chosen;
        }
        const QFileInfo file(*chosen);
        // Only an existing non-directory leads to the question; a directory path is returned
        // without asking.
        if (!file.exists() || file.isDir()) {
            return chosen;
        }
        if (askYesNo(QStringLiteral("Tiedosto on jo olemassa, korvataanko se?\n\n(%1)").arg(*chosen))) {
            return chosen;
        }
        // As a desktop save dialog does: No leaves the file alone and lets another name be chosen.
        shown.fileName = *chosen;
    }
}

Prompts& prompts() {
    if (!g_prompts) {
        std::fputs("kontava: a prompt was asked for before any prompt implementation was installed\n",
                   stderr);
        std::abort();
    }
    return *g_prompts;
}

Prompts* setPrompts(Prompts* implementation) {
    Prompts* previous = g_prompts;
    g_prompts = implementation;
    return previous;
}

QStringList toQtNameFilters(const QString& commonDialogFilter) {
    QStringList filters;
    const QStringList parts = commonDialogFilter.split(QLatin1Char('|'));
    // Walks the text/pattern pairs; a trailing text with no pattern after it is dropped. Example:
    // "Database (*.mdb)|*.mdb|All|*.*" gives "Database (*.mdb)" and "All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        // A pair whose pattern part is empty or only separators gives no filter at all.
        if (patterns.isEmpty()) {
            continue;
        }
        const QString joined = patterns.join(QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses of the text, so a text that already
        // shows its patterns must not get them twice.
        if (text.endsWith(QLatin1Char(')')) && text.contains(QLatin1Char('('))) {
            const qsizetype open = text.lastIndexOf(QLatin1Char('('));
            // Takes what lies between the last "(" and the final ")"; for "Database (*.mdb)" that
            // is "*.mdb".
            const QString shown = text.mid(open + 1, text.size() - open - 2).trimmed();
            QStringList shownPatterns;
            for (const QString& p :
                 shown.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts)) {
                shownPatterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
            }
            // The text's own list is replaced only when it equals the pattern part in the same
            // order; otherwise the whole text, parentheses and all, gets the patterns appended.
            if (shownPatterns == patterns) {
                filters << text.left(open).trimmed() + QStringLiteral(" (") + joined + QLatin1Char(')');
                continue;
            }
        }
        // An empty text shows the patterns as the label: "|*.txt" gives "*.txt (*.txt)".
        filters << (text.isEmpty() ? joined : text) + QStringLiteral(" (") + joined + QLatin1Char(')');
    }
    return filters;
}

} // namespace kontava
