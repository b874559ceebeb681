/*
 * Paints the props of a level in code and packs them into the atlas "objects". A painter lays
 * shapes on a ShapeCanvas from back to front, resolves it to an Image and may then set single
 * pixels; the wind and the portal are set pixel by pixel instead. The painters keep no state
 * between calls, so a frame can be painted alone. BuildObjectsAtlas at the end supplies the frame,
 * stage or damage numbers, so its frame counts and the painters' steps per frame must change
 * together.
 */
#include "ObjectArt.h"

#include "Noise.h"
#include "PaintKit.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace artgen {

namespace {

// These ramps run from dark to light and are shared: a change to kSteel, for example, recolours
// the saw, the spikes and the fling pad's thorns.
const Ramp kSteel{Pal::Slate, Pal::Stone, Pal::Ash, Pal::Mist, Pal::White};
const Ramp kBrass{Pal::Soil, Pal::Clay, Pal::Sand, Pal::Gold, Pal::Cream};
const Ramp kGold{Pal::Clay, Pal::Orange, Pal::Amber, Pal::Gold, Pal::Cream};
const Ramp kWood{Pal::Bark, Pal::Soil, Pal::Clay, Pal::Sand};
const Ramp kRed{Pal::Wine, Pal::Crimson, Pal::Scarlet};
const Ramp kRock{Pal::Night, Pal::Slate, Pal::Stone, Pal::Ash, Pal::Mist};
const Ramp kFire{Pal::Crimson, Pal::Scarlet, Pal::Orange, Pal::Amber, Pal::Gold, Pal::Cream};

// The 12 teeth sit 30 degrees apart and the blade turns 7.5 degrees a frame, so after four frames
// (4 x 7.5 = 30) the teeth and the vents are back on their own pattern. Another frame count needs
// another step.
Image Saw(int frame) {
    constexpr int kS = 64;
    ShapeCanvas c(kS, kS);
    const Frame at{kS / 2.0, kS / 2.0};
    const int steel = c.AddMaterial(kSteel);
    const int dark = c.AddMaterial(Ramp{Pal::Night, Pal::Slate, Pal::Stone});
    const int red = c.AddMaterial(kRed);
    const double rot = frame * 7.5;
    // Three points make a tooth: the root at radius 24, the tip 22 degrees on at 30.5 and the back
    // 4 degrees further at 25. The long rise and short drop give the hooked shape.
    std::vector<Vec2> rim;
    for (int t = 0; t < 12; ++t) {
        const double a = -(t * 30.0 + rot);
        rim.push_back(at(Polar(a, 24.0)));
        rim.push_back(at(Polar(a - 22.0, 30.5)));
        rim.push_back(at(Polar(a - 26.0, 25.0)));
    }
    c.Polygon(rim, steel, Lit(0.05));
    c.Circle(at(0, 0), 23.5, steel, Lit(0.1));
    c.Circle(at(0, 0), 17.0, red, Lit(0.0));
    c.Circle(at(0, 0), 14.5, steel, Lit(-0.2));
    c.Circle(at(0, 0), 8.0, dark, Lit(0.1));
    for (int v = 0; v < 12; ++v) {
        const double a = -(v * 30.0 + rot);
        c.Capsule(at(Polar(a, 10.0)), at(Polar(a, 12.5)), 0.8, 0.8, dark, Step(0, 3));
    }
    c.Circle(at(0, 0), 5.0, steel, Lit(0.2));
    c.Circle(at(0, 0), 1.6, dark, Step(0, 3));
    Image img = c.Resolve(true);
    // Motion streaks along the teeth.
    for (int k = 0; k < 3; ++k) {
        const double a0 = (k * 120.0 + rot * 2.0) * kPi / 180.0;
        // Ten steps of 0.04 radians at radius 21 move under a pixel each (21 x 0.04 = 0.84), so a
        // streak has no gaps after the casts to whole pixels.
        for (int s = 0; s < 10; ++s) {
            const double a = a0 + s * 0.04;
            const int x = static_cast<int>(kS / 2.0 + std::cos(a) * 21.0);
            const int y = static_cast<int>(kS / 2.0 + std::sin(a) * 21.0);
            img.Set(x, y, Colour(Pal::White));
        }
    }
    return img;
}

// Stage 0 is the bare base. From there h goes 5.5, 11, 16.5, 22 and the tips stand 2 pixels
// higher, so stage 4 reaches row 24 - 22 - 2 = 0, the top of the canvas; a stage 5 would be cut
// off.
Image Spikes(int stage) {
    constexpr int kS = 32;
    ShapeCanvas c(kS, kS);
    const int steel = c.AddMaterial(kSteel);
    const int red = c.AddMaterial(kRed);
    const int base = c.AddMaterial(Ramp{Pal::Night, Pal::Slate, Pal::Stone});
    const double h = stage * 5.5;
    for (int i = 0; i < 4; ++i) {
        const double x = 4.0 + i * 8.0;
        if (h > 0.0) {
            c.Polygon({{x - 4.0, 24.0}, {x, 24.0 - h - 2.0}, {x + 4.0, 24.0}}, steel, Lit(i % 2 ? 0.0 : 0.1));
            // The red tip is 5 pixels tall, so it waits for stage 2 (h = 11); at stage 1 h is 5.5
            // and the short spike stays plain steel.
            if (h > 6.0) c.Polygon({{x - 1.2, 24.0 - h + 3.0}, {x, 24.0 - h - 2.0}, {x + 1.2, 24.0 - h + 3.0}}, red, Lit(0.1));
        }
    }
    c.Rect(0.5, 23.0, 31.0, 8.0, base, Lit(0.0));
    Image img = c.Resolve(true);
    for (int x = 2; x < 30; ++x) {
        // Integer division groups the columns by three: columns 3 to 5 give 1 and are skipped, 6
        // to 8 give 2 and are painted.
        if ((x / 3) % 2 == 0) img.Set(x, 27, Colour(Pal::Crimson));
        img.Set(x, 28, Colour((x / 3) % 2 == 0 ? Pal::Wine : Pal::Slate));
    }
    return img;
}

Image Coin(int frame) {
    constexpr int kS = 20;
    ShapeCanvas c(kS, kS);
    const int gold = c.AddMaterial(kGold, true, Pal::Bark);
    const int edge = c.AddMaterial(Ramp{Pal::Clay, Pal::Orange, Pal::Amber}, true, Pal::Bark);
    // Eight frames of 45 degrees make a full turn. w is how wide the disc looks: 1 face on, 0.71
    // at 45 degrees, 0 edge on at frames 2 and 6. The absolute value makes the back look like the
    // front.
    const double a = frame * 45.0 * kPi / 180.0;
    const double w = std::fabs(std::cos(a));
    const double rx = std::max(1.3, 8.5 * w);
    if (w < 0.3) {
        c.Ellipse({10.0, 10.0}, 1.8, 8.5, 0, edge, Lit(0.0));
    } else {
        // Rim and face shift apart as the coin turns, which shows its thickness: about 0.23 right
        // and 0.18 left at w = 0.71, nothing when face on.
        c.Ellipse({10.0 + 0.8 * (1 - w), 10.0}, rx, 8.5, 0, edge, Lit(-0.1));
        c.Ellipse({10.0 - 0.6 * (1 - w), 10.0}, rx * 0.95, 8.3, 0, gold, Lit(0.05));
        c.Ellipse({10.0 - 0.6 * (1 - w), 10.0}, rx * 0.65, 5.8, 0, gold, Lit(-0.15));
        // Flame emblem.
        const double cx = 10.0 - 0.6 * (1 - w);
        c.Polygon({{cx - 2.5 * w, 12.5}, {cx, 5.5}, {cx + 2.5 * w, 12.5}, {cx, 14.0}}, gold, Step(4, 5));
    }
    Image img = c.Resolve(true);
    // Without the glint frames 0 and 4 are the same picture; with it the coin flashes once per
    // turn.
    if (frame == 0) {
        img.Set(6, 5, Colour(Pal::White));
        img.Set(5, 6, Colour(Pal::White));
        img.Set(6, 6, Colour(Pal::White));
        img.Set(7, 6, Colour(Pal::White));
        img.Set(6, 7, Colour(Pal::White));
    }
    return img;
}

Image Apple() {
    ShapeCanvas c(20, 22);
    const int red = c.AddMaterial(Ramp{Pal::Wine, Pal::Crimson, Pal::Scarlet, Pal::Orange});
    const int leaf = c.AddMaterial(Ramp{Pal::Moss, Pal::Leaf, Pal::Lime});
    const int stem = c.AddMaterial(kWood);
    c.Ellipse({6.5, 13.5}, 5.5, 6.5, 0, red, Lit(0.0));
    c.Ellipse({13.0, 13.5}, 5.5, 6.5, 0, red, Lit(-0.05));
    // The two lobes above top out at row 7 and this wider body at row 8, which leaves a dip
    // between them for the stem.
    c.Ellipse({9.8, 14.5}, 7.5, 6.5, 0, red, Lit(0.05));
    c.Capsule({10.0, 8.0}, {11.0, 3.0}, 1.0, 0.8, stem, Lit(0.0));
    c.Ellipse({14.0, 4.5}, 3.8, 1.9, -25.0, leaf, Lit(0.1));
    Image img = c.Resolve(true);
    img.Set(5, 10, Colour(Pal::White));
    img.Set(5, 11, Colour(Pal::Cream));
    img.Set(6, 10, Colour(Pal::Cream));
    return img;
}

Image Gear(int frame) {
    constexpr int kS = 32;
    ShapeCanvas c(kS, kS);
    const Frame at{16.0, 16.0};
    const int brass = c.AddMaterial(kBrass, true, Pal::Bark);
    const int dark = c.AddMaterial(Ramp{Pal::Bark, Pal::Soil});
    // Eight teeth sit 45 degrees apart, so four frames of 11.25 degrees carry the toothed rim on
    // by one tooth.
    const double rot = frame * 11.25;
    std::vector<Vec2> outline;
    for (int t = 0; t < 8; ++t) {
        const double a = -(t * 45.0 + rot);
        outline.push_back(at(Polar(a - 16.0, 11.0)));
        outline.push_back(at(Polar(a - 10.0, 14.5)));
        outline.push_back(at(Polar(a + 10.0, 14.5)));
        outline.push_back(at(Polar(a + 16.0, 11.0)));
    }
    c.Polygon(outline, brass, Lit(0.0));
    // This disc covers the polygon's inside, so the polygon shows only beyond radius 10.5, as
    // teeth that narrow from root to tip.
    c.Circle(at(0, 0), 10.5, brass, Lit(0.05));
    c.Circle(at(0, 0), 7.0, brass, Lit(-0.2));
    for (int s = 0; s < 4; ++s) {
        const double a = -(s * 90.0 + 45.0 + rot);
        c.Circle(at(Polar(a, 5.5)), 1.6, dark, Step(0, 2));
    }
    c.Circle(at(0, 0), 3.0, dark, Step(0, 2));
    return c.Resolve(true);
}

Image Door(int stage) {
    constexpr int kW = 32, kH = 64;
    ShapeCanvas c(kW, kH);
    const int rock = c.AddMaterial(kRock);
    const int wood = c.AddMaterial(kWood);
    const int iron = c.AddMaterial(Ramp{Pal::Night, Pal::Slate, Pal::Stone, Pal::Ash});
    const int dark = c.AddMaterial(Ramp{Pal::Ink, Pal::Night}, false);
    const int rune = c.AddMaterial(Ramp{Pal::Orange, Pal::Amber, Pal::Gold, Pal::Cream}, false);
    // Dark doorway behind.
    c.Rect(5.0, 8.0, 22.0, 56.0, dark, Step(1, 2));
    // Door panel, sliding up into the lintel.
    const double lift = stage * 13.0;
    // The panel's lower edge stands at rows 64, 51, 38, 25 and 12 for stages 0 to 4, so a strip of
    // the panel still hangs below the lintel when the door is open.
    const double top = 8.0 - lift, bottom = 64.0 - lift;
    if (bottom > 9.0) {
        for (int p = 0; p < 3; ++p) {
            const double x = 5.0 + p * 7.34;
            // Holding the top at row 8 cuts off the part that has slid into the lintel. At stage 2
            // top is -18 and bottom 38, and the planks are drawn from row 8 to 38.
            c.Rect(x, std::max(top, 8.0), 7.3, std::max(0.0, bottom - std::max(top, 8.0)), wood, Lit(p == 0 ? 0.1 : -0.05 * p));
        }
        for (double by : {16.0, 40.0}) {
            const double y = by - lift;
            // A band is left out once it has slid past the lintel: at stage 1 the upper one would
            // be at row 3 and is dropped, while the lower one moves to row 27.
            if (y > 8.0 && y < bottom - 2) c.Rect(5.0, y, 22.0, 3.0, iron, Lit(0.0));
        }
        const double ry = 30.0 - lift;
        if (ry > 9.0 && ry < bottom - 6) {
            c.Circle({16.0, ry}, 3.2, iron, Lit(0.0));
            c.Circle({16.0, ry}, 1.8, rune, Glow(0.2));
        }
    }
    // Stone arch frame on top of everything.
    c.Rect(0.5, 4.0, 5.0, 60.0, rock, Lit(0.05));
    c.Rect(26.5, 4.0, 5.0, 60.0, rock, Lit(-0.05));
    c.Rect(0.5, 0.5, 31.0, 8.0, rock, Lit(0.1));
    c.Rect(12.0, 1.5, 8.0, 6.0, rock, Lit(0.3));
    Image img = c.Resolve(true);
    for (int y = 12; y < 64; y += 9) {
        img.Set(1, y, Colour(Pal::Slate));
        img.Set(2, y, Colour(Pal::Slate));
        img.Set(27, y + 4, Colour(Pal::Night));
        img.Set(28, y + 4, Colour(Pal::Night));
    }
    return img;
}

Image Checkpoint(int frame, bool lit) {
    constexpr int kW = 32, kH = 56;
    ShapeCanvas c(kW, kH);
    const int rock = c.AddMaterial(kRock);
    const int bowl = c.AddMaterial(Ramp{Pal::Night, Pal::Slate, Pal::Stone, Pal::Ash}, true);
    const int coal = c.AddMaterial(lit ? Ramp{Pal::Wine, Pal::Crimson, Pal::Orange} : Ramp{Pal::Night, Pal::Slate, Pal::Stone});
    const int fire = c.AddMaterial(kFire, false, Pal::Wine);
    const int rune = c.AddMaterial(lit ? Ramp{Pal::Orange, Pal::Gold, Pal::Cream} : Ramp{Pal::Night, Pal::Plum}, false);
    if (lit) {
        // A quarter turn per frame closes the cycle after four frames. The side flames use twice
        // the phase and close after two, so the loop still joins.
        const double ph = frame * kPi / 2.0;
        // Layers go from the wide dark flame to the narrow hot core, each over the last, with
        // lengths 17, 13.5, 10 and 6.5 before the flicker. Adding the layer number to the phase
        // keeps them from swaying as one, and the core skips a shade to stand out.
        for (int layer = 0; layer < 4; ++layer) {
            const double len = (17.0 - layer * 3.5) * (1.0 + 0.12 * std::sin(ph + layer));
            const double sway = 2.0 * std::sin(ph + layer * 0.8);
            const Vec2 base{16.0, 26.0};
            c.Stroke(base, {16.0 - sway, 26.0 - len * 0.55}, {16.0 + sway * 0.8, 26.0 - len}, 6.5 - layer * 1.4, 0.4,
                     fire, Step(1 + layer + (layer == 3 ? 1 : 0), 6));
        }
        for (int s = -1; s <= 1; s += 2) {
            const double len = 8.0 * (1.0 + 0.2 * std::sin(ph * 2 + s));
            c.Stroke({16.0 + s * 5.0, 26.0}, {16.0 + s * 6.5, 22.0}, {16.0 + s * 5.5, 26.0 - len}, 2.6, 0.3, fire,
                     Step(2, 6));
        }
    }
    // Coals and bowl come after the flames so that they cover the flames' roots at row 26.
    c.Ellipse({16.0, 27.0}, 11.0, 3.5, 0, coal, Lit(0.0));
    c.Polygon({{4.0, 27.0}, {28.0, 27.0}, {24.0, 34.0}, {8.0, 34.0}}, bowl, Lit(0.0));
    c.Rect(11.0, 34.0, 10.0, 17.0, rock, Lit(0.05));
    c.Rect(7.0, 50.0, 18.0, 5.0, rock, Lit(0.0));
    c.Polygon({{14.0, 38.0}, {18.0, 38.0}, {16.0, 45.0}}, rune, Step(lit ? 2 : 1, 3));
    Image img = c.Resolve(true);
    if (!lit) {
        // A wisp of smoke over the cold bowl, thinning as it rises (alpha 150, 110, 80). Set
        // stores the alpha unblended, so the pixels stay see-through.
        img.Set(14, 22, Colour(Pal::Ash).WithAlpha(150));
        img.Set(15, 20, Colour(Pal::Ash).WithAlpha(110));
        img.Set(17, 17, Colour(Pal::Mist).WithAlpha(80));
    }
    return img;
}

Image Goal(int frame) {
    constexpr int kW = 48, kH = 96;
    ShapeCanvas c(kW, kH);
    const int pole = c.AddMaterial(kWood);
    const int orb = c.AddMaterial(kGold, false, Pal::Bark);
    const int cloth = c.AddMaterial(Ramp{Pal::Wine, Pal::Crimson, Pal::Scarlet, Pal::Orange});
    const int emblem = c.AddMaterial(Ramp{Pal::Amber, Pal::Gold, Pal::Cream}, false);
    const int rock = c.AddMaterial(kRock);
    const double ph = frame * kPi / 2.0;
    // Banner: a waving quad strip sampled column by column.
    c.Fill(12, 10, 46, 50,
           [&](double x, double y) {
               // u runs from 0 at the pole to 1 at the free end 32 pixels away. The wave is scaled
               // by u, so the cloth is fixed at the pole and swings up to 2.5 pixels at the end;
               // subtracting ph sends the wave outwards.
               const double u = (x - 12.0) / 32.0;
               if (u < 0.0 || u > 1.0) return false;
               const double wave = std::sin(u * 5.0 - ph) * 2.5 * u;
               const double top = 12.0 + wave;
               const double bottom = 36.0 + wave - (u > 0.8 ? (u - 0.8) * 25.0 * std::fabs(std::sin(u * 20.0)) : 0.0);
               return y >= top && y <= bottom;
           },
           [&](double x, double) {
               const double u = (x - 12.0) / 32.0;
               // The cosine follows the slope of the wave, so light and dark sit on the folds; the
               // result stays within 0.2 to 0.9.
               return 0.55 + 0.35 * std::cos(u * 5.0 - ph);
           },
           cloth, false);
    // The emblem lies 14 pixels along the cloth, so it takes the banner's wave at u = 14 / 32 to
    // bob with it. Changing the banner's width or its 5.0 means changing this line too.
    const double ex = 26.0, ey = 24.0 + std::sin(14.0 / 32.0 * 5.0 - ph) * 1.2;
    c.Polygon({{ex - 4.0, ey + 5.0}, {ex - 1.0, ey - 7.0}, {ex + 1.0, ey - 2.0}, {ex + 3.0, ey - 5.0}, {ex + 4.5, ey + 5.0},
               {ex, ey + 7.0}},
              emblem, Step(1, 3));
    c.Polygon({{ex - 1.5, ey + 4.5}, {ex, ey}, {ex + 1.5, ey + 4.5}}, emblem, Step(2, 3));
    // Painted over the cloth's fixed edge. The pole's middle, 10 + 3 / 2 = 11.5, is also the
    // goal's pivot column in BuildObjectsAtlas.
    c.Rect(10.0, 6.0, 3.0, 82.0, pole, Lit(0.0));
    c.Circle({11.5, 5.0}, 3.5, orb, Glow(0.0));
    c.Rect(4.0, 86.0, 16.0, 9.0, rock, Lit(0.0));
    c.Rect(6.0, 82.0, 12.0, 5.0, rock, Lit(0.1));
    return c.Resolve(true);
}

Image Crate(int damage) {
    constexpr int kS = 32;
    ShapeCanvas c(kS, kS);
    const int wood = c.AddMaterial(kWood);
    c.Rect(1.0, 1.0, 30.0, 30.0, wood, Lit(0.0));
    Image base = c.Resolve(false);
    // The frame gets its own canvas and is laid over the planks as a finished picture. Material
    // numbers come from the canvas they were added to, so wood is registered again.
    ShapeCanvas f(kS, kS);
    const int wood2 = f.AddMaterial(kWood);
    const int iron2 = f.AddMaterial(Ramp{Pal::Night, Pal::Slate, Pal::Stone, Pal::Ash});
    f.Rect(1.0, 1.0, 30.0, 4.0, wood2, Lit(0.2));
    f.Rect(1.0, 27.0, 30.0, 4.0, wood2, Lit(-0.2));
    f.Rect(1.0, 1.0, 4.0, 30.0, wood2, Lit(0.15));
    f.Rect(27.0, 1.0, 4.0, 30.0, wood2, Lit(-0.15));
    f.Capsule({4.0, 27.0}, {27.0, 4.0}, 2.0, 2.0, wood2, Lit(0.1));
    for (Vec2 p : {Vec2{3, 3}, Vec2{28, 3}, Vec2{3, 28}, Vec2{28, 28}}) f.Rect(p.x - 2, p.y - 2, 5, 5, iron2, Lit(0.1));
    Image frame = f.Resolve(false);
    base.Draw(frame, 0, 0);
    // Plank grain.
    for (int y = 6; y < 27; y += 5) {
        for (int x = 6; x < 27; ++x) {
            // In effect only Clay pixels change, to the darker Soil; the iron and the lightest and
            // darkest wood keep their shade.
            if (base.Get(x, y) == Colour(Pal::Clay) || base.Get(x, y) == Colour(Pal::Soil)) base.Set(x, y, Colour(Pal::Soil));
        }
    }
    const Rgba ink = Colour(Pal::Ink);
    // Damage adds up: a crate at 2 shows the cracks of 1 as well as its own cracks and hole.
    if (damage >= 1) {
        const int crack[][2] = {{9, 6}, {10, 7}, {10, 8}, {11, 9}, {12, 9}, {12, 10}, {13, 11}, {20, 20}, {21, 21},
                                {21, 22}, {22, 23}, {23, 23}};
        for (auto& p : crack) base.Set(p[0], p[1], ink);
    }
    if (damage >= 2) {
        const int crack[][2] = {{18, 6}, {18, 7}, {17, 8}, {17, 9}, {16, 10}, {8, 18}, {9, 19}, {9, 20}, {10, 21},
                                {24, 11}, {23, 12}, {23, 13}, {22, 14}};
        for (auto& p : crack) base.Set(p[0], p[1], ink);
        for (int y = 15; y < 19; ++y) {
            for (int x = 13; x < 18; ++x) base.Set(x, y, Colour(Pal::Night));
        }
        base.Set(13, 14, ink);
        base.Set(17, 19, ink);
    }
    // Outline.
    Image out = base;
    // Inks each empty pixel that has a filled one beside, above or below it. It reads base and
    // writes out, because ink written into base would count as filled and spread into the corners.
    // Get gives transparent outside the picture, so the border pixels need no special case.
    for (int y = 0; y < kS; ++y) {
        for (int x = 0; x < kS; ++x) {
            if (base.Get(x, y).Empty() && (!base.Get(x - 1, y).Empty() || !base.Get(x + 1, y).Empty() ||
                                           !base.Get(x, y - 1).Empty() || !base.Get(x, y + 1).Empty())) {
                out.Set(x, y, ink);
            }
        }
    }
    return out;
}

Image Debris(int piece) {
    ShapeCanvas c(12, 12);
    const int wood = c.AddMaterial(kWood);
    const int iron = c.AddMaterial(Ramp{Pal::Slate, Pal::Stone, Pal::Ash});
    switch (piece) {
        case 0: c.Polygon({{1, 4}, {10, 2}, {11, 6}, {2, 8}}, wood, Lit(0.0)); break;
        case 1: c.Polygon({{2, 2}, {6, 1}, {9, 9}, {4, 10}}, wood, Lit(0.1)); break;
        case 2: c.Polygon({{1, 6}, {6, 3}, {10, 5}, {7, 9}, {3, 9}}, wood, Lit(-0.1)); break;
        default: c.Rect(3, 3, 5, 5, iron, Lit(0.1)); break;
    }
    return c.Resolve(true);
}

Image Barrier(int damage) {
    constexpr int kW = 32, kH = 96;
    ShapeCanvas c(kW, kH);
    const int wood = c.AddMaterial(kWood);
    const int rope = c.AddMaterial(Ramp{Pal::Clay, Pal::Sand, Pal::Gold});
    const int red = c.AddMaterial(kRed);
    for (int i = 0; i < 3; ++i) {
        const double x = 6.0 + i * 10.0;
        const double top = 10.0 + (i == 1 ? -6.0 : 0.0);
        // The height is worked out from the top, so the stakes all end at row 95 although the
        // middle one is taller: 16 + 79 and 10 + 85.
        c.Rect(x - 4.5, top + 6.0, 9.0, kH - top - 7.0, wood, Lit(i == 0 ? 0.1 : (i == 2 ? -0.1 : 0.0)));
        c.Polygon({{x - 4.5, top + 6.5}, {x, top - 2.0}, {x + 4.5, top + 6.5}}, wood, Lit(0.15));
        c.Polygon({{x - 1.6, top + 2.0}, {x, top - 2.0}, {x + 1.6, top + 2.0}}, red, Lit(0.1));
    }
    for (double y : {30.0, 70.0}) c.Rect(1.0, y, 30.0, 4.0, rope, Lit(0.0));
    Image img = c.Resolve(true);
    for (int i = 0; i < 3; ++i) {
        const int x = 6 + i * 10;
        // The grain mark wanders between -1 and 1 around the stake's middle. Its rows, 20, 27, 34
        // and so on, miss the ropes at 30 to 33 and 70 to 73.
        for (int y = 20; y < kH - 2; y += 7) img.Set(x + (y / 7) % 3 - 1, y, Colour(Pal::Bark));
    }
    if (damage >= 1) {
        const Rgba ink = Colour(Pal::Ink);
        for (int k = 0; k < 14; ++k) {
            img.Set(8 + (k % 3), 40 + k, ink);
            img.Set(17 + (k % 2), 52 + k, ink);
            img.Set(26 - (k % 3), 20 + k, ink);
        }
        for (int y = 56; y < 62; ++y) {
            for (int x = 13; x < 18; ++x) img.Set(x, y, Colour(Pal::Night));
        }
    }
    return img;
}

Image Sage(int frame, bool talking) {
    constexpr int kW = 40, kH = 48;
    ShapeCanvas c(kW, kH);
    // Puts the origin on the ground between the feet with y up, so the numbers below are heights.
    // Column 18 of 40 is also the pivot in BuildObjectsAtlas.
    const Frame at{18.0, kH - 1.0};
    const int robe = c.AddMaterial(Ramp{Pal::Abyss, Pal::Deep, Pal::Sea, Pal::Sky});
    const int beard = c.AddMaterial(Ramp{Pal::Ash, Pal::Mist, Pal::White});
    const int skin = c.AddMaterial(Ramp{Pal::Clay, Pal::Sand, Pal::Cream});
    const int staff = c.AddMaterial(kWood);
    const int lamp = c.AddMaterial(kFire, false, Pal::Bark);
    const int cage = c.AddMaterial(kBrass);
    const int eye = c.AddMaterial(Ramp{Pal::Ink, Pal::White}, false);
    // Parts that add breath rise 0.6 pixels on odd frames while the hem stays put. The eyes are
    // cut to whole pixels, so they move a full row: 47 - 28 = 19, then 18.4, which becomes 18.
    const double breath = (frame % 2) * 0.6;
    // Gives 0, 3, 0, -3 over the four talking frames. The hand takes half of it, and staff,
    // lantern and sleeve follow because they are placed from the hand.
    const double gesture = talking ? std::sin(frame * kPi / 2.0) * 3.0 : 0.0;
    // Staff with lantern held forward.
    const Vec2 hand = Vec2{9.0, 16.0 + gesture * 0.5};
    c.Capsule(at(hand + Vec2{0, -16}), at(hand + Vec2{1.0, 16}), 1.2, 1.2, staff, Lit(0.0));
    c.Rect(at(hand + Vec2{-2.5, 22}).x, at(hand + Vec2{0, 22}).y, 7.0, 7.5, cage, Lit(0.0));
    c.Circle(at(hand + Vec2{1.0, 18.5}), 2.2 + 0.3 * (frame % 2), lamp, Glow(0.1));
    // Robe: a wide bell.
    c.Polygon({at(-4, 30 + breath), at(5, 30 + breath), at(11, 0), at(-11, 0)}, robe, Lit(0.0));
    c.Ellipse(at(0.0, 28.0 + breath), 7.0, 7.5, 0, robe, Lit(0.05));
    // Hood peak.
    c.Polygon({at(-6, 32 + breath), at(-9, 40 + breath), at(2, 35 + breath)}, robe, Lit(0.0));
    // Face in the hood and the long beard.
    c.Ellipse(at(3.0, 27.0 + breath), 4.0, 3.6, 0, skin, Lit(0.1));
    const double jaw = talking && frame % 2 == 1 ? 1.0 : 0.0;
    c.Polygon({at(-1.5, 25.5 + breath), at(7.5, 25.5 + breath), at(4.5, 12.0 - jaw), at(1.0, 15.0 - jaw)}, beard, Lit(0.1));
    const Vec2 e = at(4.5, 28.0 + breath);
    c.Dot(static_cast<int>(e.x), static_cast<int>(e.y), eye, 0);
    c.Dot(static_cast<int>(e.x) + 2, static_cast<int>(e.y), eye, 0);
    if (talking && frame % 2 == 1) {
        const Vec2 m = at(4.0, 24.5 + breath);
        c.Dot(static_cast<int>(m.x), static_cast<int>(m.y), eye, 0);
        c.Dot(static_cast<int>(m.x) + 1, static_cast<int>(m.y), eye, 0);
    }
    // Sleeve reaching to the staff.
    c.Capsule(at(2.0, 22.0 + breath), at(hand), 2.4, 2.0, robe, Lit(0.1));
    c.Circle(at(hand), 1.8, skin, Lit(0.1));
    return c.Resolve(true);
}

Image Flower(int variant) {
    ShapeCanvas c(24, 32);
    const int stem = c.AddMaterial(Ramp{Pal::Pine, Pal::Moss, Pal::Leaf});
    const int leaf = c.AddMaterial(Ramp{Pal::Moss, Pal::Leaf, Pal::Lime});
    const Ramp petals = variant == 0 ? Ramp{Pal::Purple, Pal::Orchid, Pal::Cream} : Ramp{Pal::Crimson, Pal::Scarlet, Pal::Amber};
    const int petal = c.AddMaterial(petals);
    const int heart = c.AddMaterial(Ramp{Pal::Orange, Pal::Gold, Pal::Cream});
    c.Stroke({12.0, 31.0}, {10.0, 20.0}, {12.5, 10.0}, 1.2, 1.0, stem, Lit(0.0));
    c.Ellipse({7.5, 22.0}, 4.0, 1.8, 30.0, leaf, Lit(0.1));
    c.Ellipse({16.0, 25.0}, 4.0, 1.8, -30.0, leaf, Lit(0.0));
    for (int k = 0; k < 5; ++k) {
        // Five petals 72 degrees apart, the first pointing up; y is subtracted because Polar
        // counts up and rows count down. Neighbours are about 4.2 pixels apart with radius 2.9, so
        // they overlap into a closed ring.
        const Vec2 o = Polar(90.0 + k * 72.0, 3.6);
        c.Circle({12.5 + o.x, 9.0 - o.y}, 2.9, petal, Lit(0.0));
    }
    c.Circle({12.5, 9.0}, 2.0, heart, Lit(0.2));
    return c.Resolve(true);
}

Image Bush() {
    ShapeCanvas c(32, 24);
    const int leaf = c.AddMaterial(Ramp{Pal::Pine, Pal::Moss, Pal::Leaf, Pal::Lime});
    const int berry = c.AddMaterial(Ramp{Pal::Wine, Pal::Crimson, Pal::Scarlet});
    c.Circle({9.0, 15.0}, 7.5, leaf, Lit(-0.05));
    c.Circle({22.0, 15.0}, 7.5, leaf, Lit(-0.1));
    c.Circle({15.5, 11.0}, 8.5, leaf, Lit(0.05));
    // Fills the gaps under the round clumps and gives the bush a flat foot.
    c.Rect(3.0, 16.0, 26.0, 7.0, leaf, Lit(-0.2));
    for (Vec2 b : {Vec2{10, 12}, Vec2{19, 9}, Vec2{23, 16}, Vec2{14, 17}}) c.Circle(b, 1.4, berry, Lit(0.2));
    return c.Resolve(true);
}

Image MovingPlatform() {
    ShapeCanvas c(96, 24);
    const int rock = c.AddMaterial(kRock);
    const int brass = c.AddMaterial(kBrass);
    const int rune = c.AddMaterial(Ramp{Pal::Orange, Pal::Amber, Pal::Gold, Pal::Cream}, false);
    c.Rect(1.0, 2.0, 94.0, 14.0, rock, Lit(0.05));
    c.Rect(1.0, 1.0, 94.0, 3.0, brass, Lit(0.2));
    c.Polygon({{10, 16}, {86, 16}, {78, 22}, {18, 22}}, rock, Lit(-0.15));
    for (int x : {4, 88}) c.Rect(x, 5.0, 4.0, 9.0, brass, Lit(0.0));
    c.Polygon({{48, 5}, {53, 9.5}, {48, 14}, {43, 9.5}}, rune, Step(2, 4));
    c.Polygon({{48, 7}, {50.5, 9.5}, {48, 12}, {45.5, 9.5}}, rune, Step(3, 4));
    Image img = c.Resolve(true);
    for (int x = 12; x < 88; x += 12) {
        // Leaves out the seam at x = 48, which would cut through the rune.
        if (x > 40 && x < 56) continue;
        for (int y = 5; y < 15; ++y) img.Set(x, y, Colour(Pal::Slate));
    }
    return img;
}

// A spring trap, not a mushroom: it throws the hero high but bites, so it wears
// the spikes' steel and red. Stage 1 is the spring pressed down, 2 it thrown up.
Image FlingPad(int stage) {
    ShapeCanvas c(32, 24);
    const int steel = c.AddMaterial(kSteel);
    const int red = c.AddMaterial(kRed);
    const int plate = c.AddMaterial(Ramp{Pal::Wine, Pal::Crimson, Pal::Scarlet});
    const int coil = c.AddMaterial(Ramp{Pal::Slate, Pal::Stone, Pal::Ash});
    const int base = c.AddMaterial(Ramp{Pal::Night, Pal::Slate, Pal::Stone});
    // Stage 0 is the rest position between the two extremes: the plate is at row 13, against 16
    // when pressed and 9 when thrown up.
    const double lift = stage == 1 ? 2.0 : (stage == 2 ? 9.0 : 5.0);
    const double plateY = 18.0 - lift;
    // The coil between the base and the plate, one zig a turn.
    const int turns = 3;
    // Splits the space between plate and base evenly, so the coil stretches with the plate: 6 / 3
    // = 2 pixels a turn when thrown up, 2 / 3 at rest.
    const double turn = (18.0 - (plateY + 3.0)) / turns;
    for (int i = 0; i < turns; ++i) {
        const double y = plateY + 3.0 + i * turn;
        c.Polygon({{9.0, y}, {23.0, y + turn * 0.5}, {23.0, y + turn * 0.5 + 1.5}, {9.0, y + 1.5}}, coil, Lit(0.1));
        c.Polygon({{23.0, y + turn * 0.5}, {9.0, y + turn}, {9.0, y + turn + 1.5}, {23.0, y + turn * 0.5 + 1.5}}, coil,
                  Lit(-0.1));
    }
    c.Rect(3.0, plateY, 26.0, 3.5, plate, Lit(0.1));
    // Thorns along the plate's top edge.
    for (int i = 0; i < 4; ++i) {
        const double x = 6.5 + i * 6.3;
        c.Polygon({{x - 2.6, plateY + 0.5}, {x, plateY - 4.5}, {x + 2.6, plateY + 0.5}}, steel, Lit(i % 2 ? 0.0 : 0.1));
        c.Polygon({{x - 0.9, plateY - 1.5}, {x, plateY - 4.5}, {x + 0.9, plateY - 1.5}}, red, Lit(0.1));
    }
    // Painted last to cover the coil's lower end. When pressed, the plate reaches row 19.5, past
    // the base's top at 18, and no coil shows.
    c.Rect(1.0, 18.0, 30.0, 5.5, base, Lit(0.0));
    Image img = c.Resolve(true);
    // Warning stripes on the base, as on the spikes.
    for (int x = 2; x < 30; ++x) img.Set(x, 20, Colour((x / 3) % 2 == 0 ? Pal::Amber : Pal::Ink));
    return img;
}

Image Wind(int frame) {
    Image img(32, 64);
    for (int s = 0; s < 5; ++s) {
        const int x = 3 + s * 6 + (s % 2);
        const int len = 10 + (s * 7) % 9;
        // Each frame lifts the streak 16 rows, so four frames cover the 64 rows and the positions
        // repeat. The second modulo is needed because % keeps the sign: frame 3, streak 4 gives 64
        // - 48 - 52 = -36, which ends as 28.
        const int y0 = ((64 - frame * 16 - s * 13) % 64 + 64) % 64;
        for (int k = 0; k < len; ++k) {
            const int y = (y0 + k) % 64;
            // Goes from 0 at the upper end to about 1 in the middle and back, so alpha runs from
            // 40 to at most 160 and fits the byte.
            const double fade = 1.0 - std::fabs(k - len / 2.0) / (len / 2.0);
            const int xx = x + static_cast<int>(std::round(std::sin((y + s * 5) * 0.25)));
            img.Set(xx, y, Colour(k < len / 3 ? Pal::White : Pal::Ice).WithAlpha(static_cast<std::uint8_t>(40 + 120 * fade)));
        }
    }
    return img;
}

Image SpawnerPipe() {
    ShapeCanvas c(32, 48);
    const int iron = c.AddMaterial(Ramp{Pal::Night, Pal::Slate, Pal::Stone, Pal::Ash});
    const int ooze = c.AddMaterial(Ramp{Pal::Violet, Pal::Purple, Pal::Orchid}, false, Pal::Violet);
    const int dark = c.AddMaterial(Ramp{Pal::Ink}, false);
    c.Rect(6.0, 10.0, 20.0, 37.0, iron, Lit(0.0));
    c.Rect(3.0, 4.0, 26.0, 8.0, iron, Lit(0.15));
    // The dark mouth comes first and the smaller ooze on top of it, so a dark ring is left around
    // the ooze.
    c.Ellipse({16.0, 5.0}, 10.0, 2.5, 0, dark, Step(0, 1));
    c.Ellipse({16.0, 5.5}, 8.0, 1.5, 0, ooze, Glow(0.0));
    c.Capsule({9.0, 12.0}, {9.0, 19.0}, 1.5, 1.0, ooze, Lit(0.1));
    c.Capsule({22.0, 12.0}, {22.0, 16.0}, 1.3, 0.8, ooze, Lit(0.1));
    c.Rect(4.0, 30.0, 24.0, 4.0, iron, Lit(0.1));
    Image img = c.Resolve(true);
    for (int y = 14; y < 46; y += 8) {
        img.Set(8, y, Colour(Pal::Ash));
        img.Set(23, y, Colour(Pal::Slate));
    }
    return img;
}

Image Portal(int frame) {
    constexpr int kW = 48, kH = 64;
    Image img(kW, kH);
    // This is 30 degrees a frame. The swirl subtracts twice that, so six frames add up to 360
    // degrees and its pattern joins when the clip loops.
    const double rot = frame * 60.0 * kPi / 180.0 / 2.0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Scales the distances so that r = 1 is an ellipse reaching 20 pixels sideways and 28
            // up and down; adding 0.5 samples pixel centres. Pixels beyond it stay transparent.
            const double dx = (x + 0.5 - 24.0) / 20.0, dy = (y + 0.5 - 32.0) / 28.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > 1.0) continue;
            const double a = std::atan2(dy, dx);
            // a * 3 makes three arms, and a whole multiple also hides the jump of atan2 between pi
            // and -pi. The r * 9 term bends the arms into spirals.
            const double swirl = std::sin(a * 3.0 + r * 9.0 - rot * 2.0);
            // Brightness falls toward the edge, so Cream needs r below 0.25 even at the swirl's
            // peak: 0.5 + 0.35 - 0.2 x 0.25 = 0.8.
            double v = 0.5 + 0.35 * swirl - 0.2 * r;
            if (r > 0.9) v = 0.05;
            Pal p = Pal::Night;
            if (v > 0.8) p = Pal::Cream;
            else if (v > 0.62) p = Pal::Orchid;
            else if (v > 0.45) p = Pal::Purple;
            else if (v > 0.25) p = Pal::Violet;
            else if (v > 0.1) p = Pal::Plum;
            if (r > 0.93) p = Pal::Ink;
            img.Set(x, y, Colour(p));
        }
    }
    // Motes drifting in.
    for (int k = 0; k < 6; ++k) {
        // The distance depends on k alone (12, 15 or 18), so a mote circles the centre. Stretched
        // by 1.3 the widest orbit reaches 23.4 rows, inside the ellipse's 28.
        const double a = k * 60.0 + frame * 25.0;
        const Vec2 q = Polar(a, 12.0 + (k % 3) * 3.0);
        img.Set(static_cast<int>(24 + q.x), static_cast<int>(32 + q.y * 1.3), Colour(Pal::White));
    }
    return img;
}

}  // namespace

Atlas BuildObjectsAtlas() {
    Atlas atlas("objects");
    // Pivots are fractions of the picture with y counted from the bottom, so feet is the middle of
    // the lower edge.
    const Vec2 centre{0.5, 0.5};
    const Vec2 feet{0.5, 0.0};
    // Paints 0 to n - 1 in order. The open parameter type takes plain painters as well as lambdas
    // that fix a second argument.
    auto frames = [](int n, auto paint) {
        std::vector<Image> v;
        for (int i = 0; i < n; ++i) v.push_back(paint(i));
        return v;
    };
    atlas.AddAnimation("saw", frames(4, Saw), 20.0, true, centre);
    {
        atlas.AddAnimation("spikes", frames(5, Spikes), 20.0, false, feet);
        // The clips here reuse the five stages added above through their names, clip name plus
        // frame number, so the stage count and these lists belong together.
        Clip out{{"spikes_0", "spikes_1", "spikes_2", "spikes_3", "spikes_4"}, 20.0, false, {}};
        atlas.AddClip("spikes_out", out);
        Clip in{{"spikes_4", "spikes_3", "spikes_2", "spikes_1", "spikes_0"}, 20.0, false, {}};
        atlas.AddClip("spikes_in", in);
        // Four frames hidden, the rise, five fully out and the way back. The events are tied to
        // positions in this list, 7 being the first spikes_4 and 15 the closing spikes_0, so they
        // must move when frames are added or removed.
        Clip pulse{{"spikes_0", "spikes_0", "spikes_0", "spikes_0", "spikes_1", "spikes_2", "spikes_3", "spikes_4",
                    "spikes_4", "spikes_4", "spikes_4", "spikes_4", "spikes_3", "spikes_2", "spikes_1", "spikes_0"},
                   10.0, true, {{7, "out"}, {15, "in"}}};
        atlas.AddClip("spikes_pulse", pulse);
    }
    atlas.AddAnimation("coin", frames(8, Coin), 12.0, true, centre);
    atlas.AddSprite("apple", Apple(), centre);
    atlas.AddAnimation("gear", frames(4, Gear), 12.0, true, centre);
    {
        atlas.AddAnimation("door", frames(5, Door), 12.0, false, feet);
        atlas.AddClip("door_closed", Clip{{"door_0"}, 1.0, false, {}});
        atlas.AddClip("door_open", Clip{{"door_4"}, 1.0, false, {}});
        atlas.AddClip("door_opening", Clip{{"door_0", "door_1", "door_2", "door_3", "door_4"}, 10.0, false, {}});
        atlas.AddClip("door_closing", Clip{{"door_4", "door_3", "door_2", "door_1", "door_0"}, 14.0, false, {}});
    }
    atlas.AddAnimation("checkpoint_idle", {Checkpoint(0, false)}, 1.0, true, feet);
    atlas.AddAnimation("checkpoint_active", frames(4, [](int i) { return Checkpoint(i, true); }), 10.0, true, feet);
    atlas.AddAnimation("goal", frames(4, Goal), 8.0, true, {11.5 / 48.0, 0.0});
    // The frame number is the damage here and the kind of piece for the debris, so these are sets
    // to choose from and not movements.
    atlas.AddAnimation("breakable", frames(3, Crate), 1.0, false, feet);
    atlas.AddAnimation("breakable_debris", frames(4, Debris), 1.0, false, centre);
    atlas.AddSprite("barrier", Barrier(0), feet);
    atlas.AddSprite("barrier_cracked", Barrier(1), feet);
    atlas.AddAnimation("npc_idle", frames(4, [](int i) { return Sage(i, false); }), 4.0, true, {18.0 / 40.0, 0.0});
    atlas.AddAnimation("npc_talk", frames(4, [](int i) { return Sage(i, true); }), 8.0, true, {18.0 / 40.0, 0.0});
    atlas.AddSprite("plant_flower", Flower(0), feet);
    atlas.AddSprite("plant_flower_red", Flower(1), feet);
    atlas.AddSprite("plant_bush", Bush(), feet);
    atlas.AddSprite("platform_moving", MovingPlatform(), centre);
    atlas.AddAnimation("flingpad", frames(3, FlingPad), 16.0, false, feet);
    // Pressed, thrown up, then back to rest, so the launch ends on the picture of the idle pad.
    atlas.AddClip("flingpad_launch", Clip{{"flingpad_1", "flingpad_2", "flingpad_0"}, 16.0, false, {}});
    atlas.AddAnimation("wind", frames(4, Wind), 10.0, true, centre);
    atlas.AddSprite("spawner_pipe", SpawnerPipe(), feet);
    atlas.AddAnimation("portal", frames(6, Portal), 10.0, true, centre);
    return atlas;
}

}  // namespace artgen
