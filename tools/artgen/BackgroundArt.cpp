/*
 * Paints the background pictures procedurally and returns them as name and image pairs. Each
 * painter makes its own image and works from back to front, so a later call covers what an earlier
 * one drew, and the order of calls decides what stands in front. Sky and far layers start with a
 * gradient over every row, while mid and near layers leave pixels unpainted for whatever lies
 * behind. Shapes that may cross the left or right edge are drawn wrapped, so a picture can repeat
 * sideways without a seam.
 */
#include "BackgroundArt.h"

#include "Noise.h"
#include "Palette.h"
#include "Rng.h"
#include "Scenery.h"
#include "Vec2.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Row 0 is the top, so a larger y is lower. Many ground rows below are plain numbers such as 300
// or 326, so changing kH alone does not move the scenery.
constexpr int kW = 640;
constexpr int kH = 360;

using namespace scenery;

Image ForestFar() {
    Image img(kW, kH);
    Gradient(img, {Pal::Sea, Pal::Sky, Pal::Sky, Pal::Ice, Pal::Cream}, 0, 250);
    Gradient(img, {Pal::Cream}, 250, kH);
    Ridge(img, Pal::Sky, Pal::Ice, 215, 55, 3, 0.85, 11);
    Ridge(img, Pal::Sea, Pal::Sky, 255, 30, 4, 0.3, 12);
    // Laid between the ridges, so it hazes the two already painted and leaves the nearer ridge and
    // the pines sharp.
    Mist(img, 230, 290, Colour(Pal::Ice).WithAlpha(140), 13);
    Ridge(img, Pal::Deep, Pal::Sea, 290, 14, 6, 0.1, 14);
    Rng rng(15);
    for (int i = 0; i < 70; ++i) {
        // One pine per slot of about 9 px, shifted by up to 3, keeps the treeline uneven without
        // bare stretches. The first may stand at x = -3.
        const int x = i * kW / 70 + rng.Int(-3, 3);
        Pine(img, x, 296 + rng.Int(0, 6), rng.Int(18, 34), Pal::Deep, Pal::Sea, Pal::Deep);
    }
    // Comes after the pines, so the ground hides their feet, which stand between rows 296 and 302.
    Gradient(img, {Pal::Deep, Pal::Abyss}, 300, kH);
    return img;
}

// The sun is a picture of its own: the far layer repeats along the level, and a sun
// painted into it would rise again every 20 units, two in one view.
Image Sun() {
    Image img(96, 96);
    Disc(img, 48, 48, 18, Pal::Cream, Pal::White, 40);
    return img;
}

// The sky above the far layer, for the heights a level's view can climb to: it
// darkens upwards from the far layer's own top colour, with thin drifts of cloud.
Image ForestSky() {
    Image img(kW, kH);
    // The bottom colour must stay the one ForestFar's gradient begins with, or a step of colour
    // shows where the two pictures meet.
    Gradient(img, {Pal::Deep, Pal::Sea, Pal::Sea}, 0, kH);
    Mist(img, 150, 210, Colour(Pal::Sky).WithAlpha(90), 16);
    Mist(img, 250, 330, Colour(Pal::Ice).WithAlpha(60), 17);
    return img;
}

Image ForestMid() {
    Image img(kW, kH);
    Rng rng(21);
    Ridge(img, Pal::Pine, Pal::Moss, 318, 16, 3, 0.15, 22);
    for (int i = 0; i < 26; ++i) {
        const int x = i * kW / 26 + rng.Int(-6, 6);
        const int ground = 322 + rng.Int(0, 10);
        // Every third tree is a broadleaf: i = 1, 4, 7 and so on up to 25, nine among 26.
        if (i % 3 == 1) {
            Broadleaf(img, x, ground, rng.Int(90, 130), Pal::Pine, Pal::Moss, Pal::Bark, 100 + i);
        } else {
            Pine(img, x, ground, rng.Int(100, 170), Pal::Pine, Pal::Moss, Pal::Bark);
        }
    }
    // Opaque ground over the trunks: a tree standing at row 330 loses its lowest rows here. The
    // mist must follow, since it reaches down to 330 and tints trees and ground together.
    for (int y = 326; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) img.Set(x, y, Colour(Pal::Pine));
    }
    Mist(img, 250, 330, Colour(Pal::Ice).WithAlpha(70), 23);
    return img;
}

Image ForestNear() {
    Image img(kW, kH);
    Foliage(img, true, 48, Pal::Ink, Pal::Pine, Pal::Moss, 31);
    Foliage(img, false, 40, Pal::Ink, Pal::Pine, Pal::Moss, 32);
    Rng rng(33);
    // Tall grass blades rising from the bottom clumps.
    for (int i = 0; i < 120; ++i) {
        const int x = rng.Int(0, kW - 1);
        const int len = rng.Int(8, 26);
        for (int k = 0; k < len; ++k) {
            // The sway grows with height: none at the root, at most 3 px at k = 25. Adding i gives
            // neighbouring blades different curves.
            const int dx = static_cast<int>(std::round(std::sin(k * 0.15 + i) * k * 0.12));
            // The top three pixels are the lighter tip. With x = 638 and dx = 3 the pixel wraps
            // round to column 1.
            img.BlendWrapped(x + dx, kH - 20 - k, Colour(k > len - 4 ? Pal::Moss : Pal::Pine));
        }
    }
    return img;
}

Image CaveFar() {
    Image img(kW, kH);
    Gradient(img, {Pal::Ink, Pal::Abyss, Pal::Deep, Pal::Abyss, Pal::Ink}, 0, kH);
    // Distant pillars: a ridge from below and its mirror from above.
    Ridge(img, Pal::Abyss, Pal::Deep, 250, 70, 5, 0.9, 41);
    Image ceiling(kW, kH);
    Ridge(ceiling, Pal::Abyss, Pal::Deep, 250, 60, 4, 0.9, 42);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // The scratch ridge is read upside down and only as a mask: a painted pixel in row 259
            // turns row 100 to Ink, and its own colours are dropped. The limit of 150 stops the
            // ceiling from reaching further down.
            const Rgba c = ceiling.Get(x, kH - 1 - y);
            if (!c.Empty() && y < 150) img.Set(x, y, Colour(Pal::Ink));
        }
    }
    Crystals(img, 14, 300, Pal::Violet, Pal::Purple, Pal::Orchid, 43);
    Mist(img, 200, 320, Colour(Pal::Violet).WithAlpha(90), 44);
    for (int y = 320; y < kH; ++y) {
        // The dither amount climbs from 0 at row 320 to 39/40 at row 359, so the floor darkens
        // gradually instead of at a hard line.
        for (int x = 0; x < kW; ++x) img.Set(x, y, Colour(DitherPick((y - 320) / 40.0, x, y) ? Pal::Ink : Pal::Abyss));
    }
    return img;
}

Image CaveMid() {
    Image img(kW, kH);
    Ridge(img, Pal::Slate, Pal::Stone, 300, 45, 4, 0.8, 51);
    Spikes(img, true, 38, 120, Pal::Slate, Pal::Stone, 52);
    Crystals(img, 10, 318, Pal::Sea, Pal::Sky, Pal::Ice, 53);
    // Ceiling band joins the stalactites.
    for (int y = 0; y < 14; ++y) {
        // Rows 12 and 13 form the lighter lower edge of the band.
        for (int x = 0; x < kW; ++x) img.Set(x, y, Colour(y > 11 ? Pal::Stone : Pal::Slate));
    }
    return img;
}

Image CaveNear() {
    Image img(kW, kH);
    Spikes(img, true, 16, 150, Pal::Ink, Pal::Night, 61);
    Spikes(img, false, 14, 80, Pal::Ink, Pal::Night, 62);
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < kW; ++x) img.Set(x, y, Colour(Pal::Ink));
    }
    // Drips of glowing moss on the stalactites' roots.
    Rng rng(63);
    for (int i = 0; i < 40; ++i) {
        const int x = rng.Int(0, kW - 1);
        // Starts at row 18, the first one below the Ink band, which would otherwise hide the
        // drips.
        const int y = 18 + rng.Int(0, 6);
        img.Set(x, y, Colour(Pal::Sky));
        img.Set(x, y + 1, Colour(Pal::Sea));
    }
    return img;
}

Image DuskFar() {
    Image img(kW, kH);
    Gradient(img, {Pal::Violet, Pal::Purple, Pal::Orchid, Pal::Scarlet, Pal::Orange, Pal::Amber, Pal::Gold}, 0, 260);
    Gradient(img, {Pal::Gold}, 260, kH);
    Stars(img, 60, 70, 71);
    Ridge(img, Pal::Purple, Pal::Orchid, 240, 65, 3, 0.9, 72);
    Mist(img, 235, 285, Colour(Pal::Orchid).WithAlpha(120), 73);
    Ridge(img, Pal::Violet, Pal::Purple, 280, 28, 5, 0.3, 74);
    Ridge(img, Pal::Plum, Pal::Violet, 305, 12, 7, 0.1, 75);
    // Covers the lower part of all three ridges, so it has to come after them.
    Gradient(img, {Pal::Plum, Pal::Night}, 312, kH);
    return img;
}

// The night above the dusk: from the far layer's top violet up into starry dark.
Image DuskSky() {
    Image img(kW, kH);
    Gradient(img, {Pal::Ink, Pal::Night, Pal::Plum, Pal::Violet}, 0, kH);
    Stars(img, 150, kH - 40, 76);
    return img;
}

Image DuskMid() {
    Image img(kW, kH);
    Ridge(img, Pal::Night, Pal::Plum, 310, 30, 2, 0.2, 81);
    Rng rng(82);
    for (int i = 0; i < 14; ++i) {
        const int x = i * kW / 14 + rng.Int(-10, 10);
        const int ground = 300 + rng.Int(0, 20);
        if (i % 2 == 0) Broadleaf(img, x, ground, rng.Int(60, 100), Pal::Night, Pal::Plum, Pal::Night, 200 + i);
        else Pine(img, x, ground, rng.Int(60, 110), Pal::Night, Pal::Plum, Pal::Night);
    }
    // A ruined watchtower on the hill.
    const int tx = 470;
    for (int y = 190; y < 320; ++y) {
        // The tower widens downwards: 12 px either side of the centre at row 190, 20 at row 319.
        const int hw = 12 + (y - 190) / 16;
        for (int dx = -hw; dx <= hw; ++dx) {
            // The top 8 rows keep only dx from -6 to 4. Down to row 204 just the right side is
            // missing, which leaves a jagged, stepped top.
            const bool broken = y < 205 && (dx > 4 || (dx < -6 && y < 198));
            if (broken) continue;
            const bool window = (y > 225 && y < 240 && std::abs(dx) < 3) || (y > 265 && y < 278 && dx > 2 && dx < 7);
            img.Set(tx + dx, y, Colour(window ? Pal::Amber : (dx == -hw ? Pal::Plum : Pal::Night)));
        }
    }
    for (int y = 318; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) img.Set(x, y, Colour(Pal::Night));
    }
    return img;
}

Image DuskNear() {
    Image img(kW, kH);
    Rng rng(91);
    // Reeds and grass silhouettes along the bottom.
    for (int i = 0; i < 260; ++i) {
        const int x = rng.Int(0, kW - 1);
        const int len = rng.Int(10, 55);
        const double bend = rng.Range(-0.4, 0.4);
        for (int k = 0; k < len; ++k) {
            // The bend grows with the square of the height, so roots stay upright: at bend 0.4 and
            // k = 54 the reed leans 29 px.
            const int dx = static_cast<int>(std::round(bend * k * k / 40.0));
            img.BlendWrapped(x + dx, kH - 1 - k, Colour(Pal::Ink));
            if (k < len / 2) img.BlendWrapped(x + dx + 1, kH - 1 - k, Colour(Pal::Ink));
        }
        if (rng.Chance(0.15)) {
            // The head uses the lean at k = len and starts on the tip's own row, so it stays
            // attached: for len 20 it fills rows 340 up to 335.
            const int dx = static_cast<int>(std::round(bend * len * len / 40.0));
            for (int k = 0; k < 6; ++k) {
                img.BlendWrapped(x + dx, kH - len - k, Colour(Pal::Night));
                img.BlendWrapped(x + dx + 1, kH - len - k, Colour(Pal::Night));
            }
        }
    }
    for (int y = kH - 12; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) img.Set(x, y, Colour(Pal::Ink));
    }
    // Fireflies.
    for (int i = 0; i < 24; ++i) {
        const int x = rng.Int(0, kW - 1), y = rng.Int(200, kH - 40);
        img.Set(x, y, Colour(Pal::Gold));
        img.BlendWrapped(x + 1, y, Colour(Pal::Amber).WithAlpha(120));
        img.BlendWrapped(x - 1, y, Colour(Pal::Amber).WithAlpha(120));
    }
    return img;
}

Image Clouds() {
    constexpr int kCw = 640, kCh = 200;
    Image img(kCw, kCh);
    for (int y = 0; y < kCh; ++y) {
        for (int x = 0; x < kCw; ++x) {
            // Fades the clouds out towards the top and bottom. At row 0 the band is about 0.04, so
            // n would have to exceed 8 to leave a pixel, against about 0.32 at row 100.
            const double band = std::exp(-std::pow((y - 100.0) / 55.0, 2.0));
            // x / 64 runs over 10 cells, and the same 10 is passed as the period so the right edge
            // meets the left.
            const double n = Fractal(x / 64.0, y / 40.0, kCw / 64, 0, 4, 101);
            const double v = n * band * 1.7 - 0.55;
            if (v <= 0.0) continue;
            // Lit from above: sample the density a little higher up.
            const double above = Fractal(x / 64.0, (y - 5) / 40.0, kCw / 64, 0, 4, 101) *
                                     std::exp(-std::pow((y - 105.0) / 55.0, 2.0)) * 1.7 - 0.55;
            // Denser cloud above means shade. The sample above must keep the same factors and seed
            // as v, or the comparison loses its meaning.
            Pal p = Pal::White;
            if (above > v + 0.02) p = Pal::Ice;
            if (above > v + 0.06) p = Pal::Sky;
            // Thin edges are dithered away: v = 0.025 asks for an amount of 0.5.
            if (v < 0.05 && !DitherPick(v / 0.05, x, y)) continue;
            img.Set(x, y, Colour(p).WithAlpha(v < 0.08 ? 200 : 235));
        }
    }
    return img;
}

Image Water() {
    constexpr int kWw = 256, kWh = 64;
    Image img(kWw, kWh);
    for (int y = 0; y < kWh; ++y) {
        for (int x = 0; x < kWw; ++x) {
            const double n = Fractal(x / 32.0, y / 8.0, kWw / 32, kWh / 8, 3, 111);
            // The sine makes 4 whole turns across the width and 4 down the height, and the noise
            // repeats after 8 cells each way, so the tile joins on all four sides. Keep these
            // counts whole when resizing.
            const double wave = std::sin(2.0 * kPi * (x / 64.0 + y / 16.0) + n * 4.0);
            Pal p = Pal::Deep;
            if (wave > 0.85) p = Pal::Ice;
            else if (wave > 0.55) p = Pal::Sky;
            else if (wave > 0.1) p = Pal::Sea;
            else if (wave < -0.8 && DitherPick(0.5, x, y)) p = Pal::Abyss;
            img.Set(x, y, Colour(p).WithAlpha(220));
        }
    }
    return img;
}

}  // namespace

// Each painter has its own image and random generator, so entries can be reordered or added
// without altering the other pictures.
std::vector<NamedImage> BuildBackgrounds() {
    return {{"forest_sky", ForestSky()}, {"sun", Sun()},           {"dusk_sky", DuskSky()},
            {"forest_far", ForestFar()}, {"forest_mid", ForestMid()}, {"forest_near", ForestNear()},
            {"cave_far", CaveFar()},     {"cave_mid", CaveMid()},     {"cave_near", CaveNear()},
            {"dusk_far", DuskFar()},     {"dusk_mid", DuskMid()},     {"dusk_near", DuskNear()},
            {"clouds", Clouds()},        {"water", Water()}};
}

}  // namespace artgen
