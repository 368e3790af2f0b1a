#pragma once
// The report fonts the settings window offers: the names that both the screen and the printer
// have, exactly alike (same letters, same case).

#include <QStringList>
#include <functional>

namespace kontava {

// Walks the shorter list (the printer's when they are as long) in ascending order and looks each
// name up in the longer one from the last match on, as both are sorted. progress(position,
// count) follows the walk. The names come back in the walk's order.
QStringList CommonFontNames(const QStringList& screen, const QStringList& printer,
                            const std::function<void(int position, int count)>& progress = {});

// The font families of the screen, and those a printer can draw at any size (the scalable ones).
QStringList ScreenFontNames();
QStringList PrinterFontNames();

} // namespace kontava
