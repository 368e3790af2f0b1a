#pragma once
// Positions and sizes in twips, the unit of the settings file and the window layouts:
// 1440 per inch, so 15 per pixel at 96 dpi (Qt's logical pixels).

#include <QRect>

namespace kontava {

inline constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    // Halves away from zero, so a negative position (a window left of the screen) mirrors a
    // positive one.
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

constexpr int pixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}

inline QRect twipsToPixels(const QRect& twips) {
    return {twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
            twipsToPixels(twips.height())};
}

inline QRect pixelsToTwips(const QRect& pixels) {
    return {pixelsToTwips(pixels.x()), pixelsToTwips(pixels.y()), pixelsToTwips(pixels.width()),
            pixelsToTwips(pixels.height())};
}

} // namespace kontava
