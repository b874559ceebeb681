/*
 * Places the sprites on left-to-right shelves first, which also yields the sheet's size, then
 * paints checkerboard, band lines and sprites, and enlarges last so that the layout numbers stay
 * in unscaled pixels.
 */
#include "PreviewSheet.h"

#include <algorithm>

namespace artgen {

Image ContactSheet(const std::vector<const Atlas*>& atlases, int maxWidth, int scale) {
    struct Placed {
        const Image* image;
        int x;
        int y;
    };
    std::vector<Placed> placed;
    int y = 4;
    int width = 0;
    std::vector<int> bands;
    for (const Atlas* atlas : atlases) {
        int x = 4, shelf = 0;
        for (const std::string& name : atlas->SpriteNames()) {
            const Image& im = atlas->SpriteImage(name);
            // With maxWidth 100 and x at 64, a sprite 32 wide still fits (64 + 32 + 4 = 100) and
            // one 33 wide wraps. The x > 4 test keeps an over-wide sprite on a fresh shelf instead
            // of leaving an empty one above it.
            if (x + im.Width() + 4 > maxWidth && x > 4) {
                x = 4;
                y += shelf + 4;
                shelf = 0;
            }
            placed.push_back({&im, x, y});
            x += im.Width() + 4;
            width = std::max(width, x);
            shelf = std::max(shelf, im.Height());
        }
        y += shelf + 10;
        bands.push_back(y - 5);
    }
    Image sheet(std::max(width, 8), y);
    for (int j = 0; j < sheet.Height(); ++j) {
        for (int i = 0; i < sheet.Width(); ++i) {
            const bool dark = ((i / 8) + (j / 8)) % 2 == 0;
            sheet.Set(i, j, dark ? Hex(0x3a3246) : Hex(0x463d52));
        }
    }
    for (int b : bands) {
        sheet.FillRect(0, b, sheet.Width(), 1, Hex(0x807890));
    }
    for (const Placed& p : placed) {
        sheet.Draw(*p.image, p.x, p.y);
    }
    return sheet.Scaled(scale);
}

}  // namespace artgen
