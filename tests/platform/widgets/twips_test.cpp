// Twips and pixels: 15 twips per pixel, halves away from zero.
#include "platform/widgets/twips.h"

#include <gtest/gtest.h>

using namespace kontava;

// Pixels are twips divided by 15 with halves rounded away from zero: 7 is 0.47 and gives 0, 8 is
// 0.53 and gives 1, and -8 gives -1; pixelsToTwips multiplies by 15.
TEST(Twips, ToPixelsAndBack) {
    const struct {
        int twips;
        int pixels;
    } cases[] = {
        {0, 0},      {15, 1},     {7, 0},   {8, 1},  {22, 1},       {23, 2},
        {2025, 135}, {8970, 598}, {-8, -1}, {-7, 0}, {-1500, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels);
    }
    EXPECT_EQ(pixelsToTwips(135), 2025);
    EXPECT_EQ(pixelsToTwips(-3), -45);
    // Each of x, y, width and height is converted on its own: 1500, -300, 8970 and 2025 become
    // 100, -20, 598 and 135.
    EXPECT_EQ(twipsToPixels(QRect(1500, -300, 8970, 2025)), QRect(100, -20, 598, 135));
    EXPECT_EQ(pixelsToTwips(QRect(100, -20, 598, 135)), QRect(1500, -300, 8970, 2025));
}
