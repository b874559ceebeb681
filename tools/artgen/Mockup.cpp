/*
 * Composites a test screen onto one picture held by the object. Each call blends onto what is
 * already there, so the call order is the depth order, farthest first. Terrain chooses a tile for
 * each map character by looking at its neighbours.
 */
#include "Mockup.h"

namespace artgen {

// The layer repeats sideways but not downwards; a larger scrollX moves it left.
void Mockup::Background(const Image& layer, int scrollX) {
    for (int y = 0; y < screen_.Height() && y < layer.Height(); ++y) {
        for (int x = 0; x < screen_.Width(); ++x) {
            screen_.Blend(x, y, layer.GetWrapped(x + scrollX, y));
        }
    }
}

void Mockup::Terrain(const Atlas& tiles, const std::vector<std::string>& rows, int originY) {
    // Answers for cells off the map too: empty above, ground below, and a row's end character
    // repeated sideways, so border tiles join on.
    auto at = [&](int c, int r) -> char {
        if (r < 0 || r >= static_cast<int>(rows.size())) return r < 0 ? ' ' : '#';
        if (c < 0 || c >= static_cast<int>(rows[r].size())) return rows[r].empty() ? ' ' : rows[r][c < 0 ? 0 : rows[r].size() - 1];
        return rows[r][c];
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            const char ch = rows[r][c];
            const int x = c * 32, y = originY + r * 32;
            if (ch == '=') {
                const bool l = at(c - 1, r) != '=', rr = at(c + 1, r) != '=';
                const char* n = l && rr ? "platform_single" : l ? "platform_left" : rr ? "platform_right" : "platform_mid";
                screen_.Draw(tiles.SpriteImage(n), x, y);
                continue;
            }
            if (ch != '#' && ch != 'S') continue;
            const std::string kind = ch == '#' ? "ground" : "stone";
            auto solid = [&](int cc, int rr) { return at(cc, rr) == ch; };
            // One bit per equal neighbour: 1 above, 2 right, 4 below, 8 left. Ground with ground
            // only above and right gives 3, so "ground_3".
            const int mask = (solid(c, r - 1) ? 1 : 0) | (solid(c + 1, r) ? 2 : 0) | (solid(c, r + 1) ? 4 : 0) |
                             (solid(c - 1, r) ? 8 : 0);
            screen_.Draw(tiles.SpriteImage(kind + "_" + std::to_string(mask)), x, y);
            // The mask ignores diagonals, so an inner corner is drawn over the tile where two
            // sides match but the cell between them does not.
            if (solid(c, r - 1) && solid(c + 1, r) && !solid(c + 1, r - 1)) screen_.Draw(tiles.SpriteImage(kind + "_inner_ne"), x, y);
            if (solid(c, r - 1) && solid(c - 1, r) && !solid(c - 1, r - 1)) screen_.Draw(tiles.SpriteImage(kind + "_inner_nw"), x, y);
            if (solid(c, r + 1) && solid(c + 1, r) && !solid(c + 1, r + 1)) screen_.Draw(tiles.SpriteImage(kind + "_inner_se"), x, y);
            if (solid(c, r + 1) && solid(c - 1, r) && !solid(c - 1, r + 1)) screen_.Draw(tiles.SpriteImage(kind + "_inner_sw"), x, y);
        }
    }
}

void Mockup::Sprite(const Atlas& atlas, const std::string& name, int x, int y, bool flip) {
    const Image& im = atlas.SpriteImage(name);
    const Image drawn = flip ? im.FlippedX() : im;
    // Puts the bottom centre at (x, y): a 40 by 48 sprite at (100, 200) starts at (80, 152).
    screen_.Draw(drawn, x - im.Width() / 2, y - im.Height());
}

}  // namespace artgen
