/*
 * Draws the title logo and the application icon and wraps each in its own atlas. The logo starts
 * as a block mask of the word, which is rounded and then used as a stencil for the extrusion and
 * the face, over flames drawn first; the outline and sparks come last. The icon is a rounded tile
 * with a glow, onto which the hero's idle frame is drawn before the tile's rim is restored. Both
 * depend on this back-to-front order, and edge tests read one image while writing another.
 */
#include "TitleArt.h"

#include "Noise.h"
#include "PaintKit.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace artgen {

namespace {

// 7 x 9 glyphs with two-cell strokes: the letters the logo needs.
const std::map<char, std::array<const char*, 9>>& Glyphs() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // Each glyph needs nine rows of seven characters, because the logo reads them by fixed index.
    static const std::map<char, std::array<const char*, 9>> kGlyphs = {
        {'E', {"#######", "#######", "##.....", "######.", "######.", "##.....", "##.....", "#######", "#######"}},
        {'M', {"##...##", "###.###", "#######", "##.#.##", "##...##", "##...##", "##...##", "##...##", "##...##"}},
        {'B', {"######.", "##...##", "##...##", "######.", "######.", "##...##", "##...##", "##...##", "######."}},
        {'R', {"######.", "##...##", "##...##", "##...##", "######.", "####...", "##.##..", "##..##.", "##...##"}},
        {'L', {"##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######", "#######"}},
        {'A', {"..###..", ".##.##.", "##...##", "##...##", "#######", "#######", "##...##", "##...##", "##...##"}},
        {'P', {"######.", "##...##", "##...##", "##...##", "######.", "##.....", "##.....", "##.....", "##....."}},
    };
    return kGlyphs;
}

Image Logo() {
    constexpr int kW = 320, kH = 80;
    constexpr int kCell = 4;
    const std::string word = "EMBERLEAP";
    Image mask(kW, kH);
    const int letterW = 7 * kCell, gap = kCell;
    // Nine letters of 28 px with gaps of 4 make 284, which leaves a margin of 18 on each side of
    // the 320.
    const int total = static_cast<int>(word.size()) * (letterW + gap) - gap;
    const int x0 = (kW - total) / 2;
    const int y0 = 30;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // `at` throws for a letter without a glyph, so a new word needs its letters added to the
        // table first.
        const auto& g = Glyphs().at(word[i]);
        const int lx = x0 + static_cast<int>(i) * (letterW + gap);
        // Letters bob a little, as if heat were lifting them.
        const int ly = y0 + static_cast<int>(std::lround(2.0 * std::sin(i * 1.1)));
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 7; ++c) {
                if (g[r][c] != '#') continue;
                for (int y = 0; y < kCell; ++y) {
                    for (int x = 0; x < kCell; ++x) mask.Set(lx + c * kCell + x, ly + r * kCell + y, Colour(Pal::White));
                }
            }
        }
    }
    // Round off outer corners so the blocks read as letters, not tiles.
    Image rounded = mask;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (mask.Get(x, y).Empty()) continue;
            const bool l = mask.Get(x - 1, y).Empty(), r = mask.Get(x + 1, y).Empty();
            const bool u = mask.Get(x, y - 1).Empty(), d = mask.Get(x, y + 1).Empty();
            if ((l && u) || (r && u) || (l && d) || (r && d)) rounded.Set(x, y, {});
        }
    }
    Image out(kW, kH);
    // Flames behind the letters first.
    ShapeCanvas flames(kW, kH);
    const int fire = flames.AddMaterial(Ramp{Pal::Crimson, Pal::Scarlet, Pal::Orange, Pal::Amber, Pal::Gold}, false,
                                        Pal::Wine);
    for (int k = 0; k < 22; ++k) {
        const double x = x0 + 6 + k * (total - 12) / 21.0;
        // Heights run from 10 to 22, and every fifth flame gets 8 more to break up the row.
        const double h = 10.0 + 12.0 * std::fabs(std::sin(k * 1.7)) + (k % 5 == 2 ? 8.0 : 0.0);
        const double sway = 3.0 * std::sin(k * 2.3);
        for (int layer = 0; layer < 3; ++layer) {
            // Each layer is narrower and ends lower than the last: for h = 20 the tips lie at y =
            // 14, 19 and 24. The steps would be 1, 3 and 5, but the ramp has five colours, so the
            // last is held at 4.
            flames.Stroke({x, y0 + 6.0}, {x + sway, y0 - h * 0.4}, {x - sway * 0.5, y0 + 4.0 - h * (1.0 - layer * 0.25)},
                          (5.0 - layer * 1.5), 0.4, fire, Step(1 + layer * 2 > 4 ? 4 : 1 + layer * 2, 5));
        }
    }
    out.Draw(flames.Resolve(true), 0, 0);
    // Extrusion: the letter shape pushed down and right in deep reds.
    for (int depth = 5; depth >= 1; --depth) {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (rounded.Get(x - depth / 2, y - depth).Empty()) continue;
                out.Set(x, y, Colour(depth > 3 ? Pal::Ink : (depth > 1 ? Pal::Wine : Pal::Crimson)));
            }
        }
    }
    // Face: a hot vertical gradient with a bright top lip and ember speckles.
    int minY = kH, maxY = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (!rounded.Get(x, y).Empty()) {
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    const Pal bands[] = {Pal::Cream, Pal::Gold, Pal::Amber, Pal::Orange, Pal::Scarlet};
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (rounded.Get(x, y).Empty()) continue;
            const double t = static_cast<double>(y - minY) / std::max(1, maxY - minY) * 4.0;
            // The bottom row gives t = 4; holding i at 3 keeps `bands[i + 1]` inside the array and
            // passes a full 1 to the dither. In between, t = 1.5 mixes Gold and Amber evenly.
            const int i = std::min(3, static_cast<int>(t));
            Pal p = DitherPick(t - i, x, y) ? bands[i + 1] : bands[i];
            if (rounded.Get(x, y - 1).Empty()) p = Pal::White;
            else if (rounded.Get(x - 1, y).Empty()) p = Pal::Cream;
            out.Set(x, y, Colour(p));
        }
    }
    // Outline everything.
    Image lined = out;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (!out.Get(x, y).Empty()) continue;
            if (!out.Get(x - 1, y).Empty() || !out.Get(x + 1, y).Empty() || !out.Get(x, y - 1).Empty() ||
                !out.Get(x, y + 1).Empty()) {
                lined.Set(x, y, Colour(Pal::Ink));
            }
        }
    }
    // Sparks rising above.
    for (int k = 0; k < 26; ++k) {
        const int x = x0 + static_cast<int>(Hash2(k, 1, 9) * total);
        const int y = 2 + static_cast<int>(Hash2(k, 2, 9) * 20);
        lined.Set(x, y, Colour(k % 3 == 0 ? Pal::Cream : Pal::Gold));
        if (k % 4 == 0) lined.Set(x, y + 1, Colour(Pal::Orange));
    }
    return lined;
}

}  // namespace

Atlas BuildTitleAtlas() {
    Atlas atlas("title");
    atlas.AddSprite("logo", Logo().Scaled(2), {0.5, 0.5});
    return atlas;
}

// The hero atlas must already hold the sprite "idle_0".
Atlas BuildIconAtlas(const Atlas& hero) {
    constexpr int kS = 64;
    Image art(kS, kS);
    for (int y = 0; y < kS; ++y) {
        for (int x = 0; x < kS; ++x) {
            // Distance to a 44-px square core, which gives a rounded tile: pixel (0, 32) is 9.5
            // away and still inked, while (0, 0) is about 13.4 away and stays transparent.
            const double dx = std::max(0.0, std::fabs(x + 0.5 - 32.0) - 22.0);
            const double dy = std::max(0.0, std::fabs(y + 0.5 - 32.0) - 22.0);
            const double d = std::hypot(dx, dy);
            if (d > 9.5) continue;
            Pal p = d > 8.5 ? Pal::Ink : (d > 7.5 ? Pal::Violet : Pal::Deep);
            if (d <= 7.5) {
                const double g = std::hypot(x - 32.0, y - 30.0) / 34.0;
                p = DitherPick(1.0 - g * 1.3, x, y) ? Pal::Violet : Pal::Abyss;
                // The amount falls to 0.01 at g = 0.45, so the inner glow fades out where the
                // condition ends.
                if (g < 0.45 && DitherPick(1.0 - g * 2.2, x, y)) p = Pal::Purple;
            }
            art.Set(x, y, Colour(p));
        }
    }
    // The hero's head and crest, cropped from its idle frame and doubled; the
    // tile's rim is drawn again on top so the crest tucks inside it.
    const Image frame = art;
    const Image idle = hero.SpriteImage("idle_0");
    art.Draw(idle.Crop(9, 1, 30, 31).Scaled(2), 3, 2);
    for (int y = 0; y < kS; ++y) {
        for (int x = 0; x < kS; ++x) {
            const double dx = std::max(0.0, std::fabs(x + 0.5 - 32.0) - 22.0);
            const double dy = std::max(0.0, std::fabs(y + 0.5 - 32.0) - 22.0);
            const double d = std::hypot(dx, dy);
            // Must use the same distance and limit as the first loop. Outside the tile it copies
            // transparent pixels back, which also trims the hero to the rounded shape.
            if (d > 7.5) art.Set(x, y, frame.Get(x, y));
        }
    }
    for (int k = 0; k < 10; ++k) {
        const int x = 8 + static_cast<int>(Hash2(k, 5, 3) * 48);
        const int y = 6 + static_cast<int>(Hash2(k, 6, 3) * 20);
        // Sparks land only on the two background colours, so they leave the inner glow and
        // differently coloured parts of the hero alone.
        if (art.Get(x, y) == Colour(Pal::Abyss) || art.Get(x, y) == Colour(Pal::Violet)) art.Set(x, y, Colour(Pal::Gold));
    }
    Atlas atlas("icon");
    atlas.AddSprite("icon", art.Scaled(4), {0.5, 0.5});
    return atlas;
}

}  // namespace artgen
