#pragma once
// Windows kept within the screen area that is free for them (without panels and docks): a window
// larger than that area is made smaller, and one reaching past its edges is moved inside.

#include <QRect>

class QObject;
class QWidget;

namespace kontava {

// The frame rectangle moved (and when larger than the area, shrunk) so it lies inside area.
QRect FitIntoArea(const QRect& frame, const QRect& area);

// Fits a top-level window into the free area of its screen; its inside shrinks by what its frame
// must lose. A window whose minimum size is larger keeps that size.
void FitOnScreen(QWidget* window);

// Fits every top-level window each time it is shown. Installed once by the program on the
// application object; the filter lives as long as owner.
void KeepWindowsOnScreen(QObject* owner);

} // namespace kontava
