/*
 * Finds the font names that both the screen list and the printer list hold. Each list is copied
 * into a 1-based SortedNames with a sorted index. The shorter list is then walked in that order
 * while a cursor into the longer list only moves forward. The screen's names are every family, and
 * the printer's names are the scalable ones.
 */
#include "shell/settings_save/font_names.h"

#include "shell/sorting.h"

#include <QFontDatabase>
#include <vector>

namespace kontava {

namespace {

// A 1-based list of names with its index sorted ascending by code units.
struct SortedNames {
    // names is one longer than the list and slot 0 stays empty, so positions run from 1 to
    // count().
    explicit SortedNames(const QStringList& list) : names(list.size() + 1), index(list.size() + 1, 0) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            names[static_cast<size_t>(i + 1)] = list[i];
        }
        ShellSortIndexed(names, index);
    }
    int count() const { return static_cast<int>(names.size()) - 1; }
    const QString& at(int position) const {
        return names[static_cast<size_t>(index[static_cast<size_t>(position)])];
    }

    std::vector<QString> names;
    std::vector<int32_t> index;
};

} // namespace

QStringList CommonFontNames(const QStringList& screen, const QStringList& printer,
                            const std::function<void(int, int)>& progress) {
    const SortedNames onScreen(screen);
    const SortedNames onPrinter(printer);
    const bool printerShorter = onScreen.count() >= onPrinter.count();
    const SortedNames& shorter = printerShorter ? onPrinter : onScreen;
    const SortedNames& longer = printerShorter ? onScreen : onPrinter;

    QStringList common;
    // start moves only on a match and stays on the matching entry. A name that is missing scans to
    // the end of the longer list and leaves start where it was. For example, with shorter {Arial,
    // Courier} and longer {Arial, Courier, Times}, Arial matches at 1, and Courier is then sought
    // from 1 and found at 2.
    int start = 1;
    for (int i = 1; i <= shorter.count(); ++i) {
        if (progress) {
            progress(i, shorter.count());
        }
        const QString& name = shorter.at(i);
        for (int j = start; j <= longer.count(); ++j) {
            if (longer.at(j) == name) {
                start = j;
                common.append(name);
                break;
            }
        }
    }
    return common;
}

QStringList ScreenFontNames() {
    return QFontDatabase::families();
}

QStringList PrinterFontNames() {
    QStringList names;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isScalable(family)) {
            names.append(family);
        }
    }
    return names;
}

} // namespace kontava
