/*
 * Paints small effect images entirely in code and packs them into one atlas. Soft shapes, the ring
 * and the tiny bitmaps are computed pixel by pixel straight into an Image, while drawn figures are
 * laid down back to front on a ShapeCanvas and become pixels in Resolve. Dissolving and extra
 * loose pixels come after Resolve, because they work on the finished Image. Several painters use
 * the frame number as an index into a small table, so the frame counts given in
 * BuildParticlesAtlas must not exceed those tables' lengths. The painters share no state.
 */
#include "ParticleArt.h"

#include "EnemyArt.h"
#include "Noise.h"
#include "PaintKit.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace artgen {

namespace {

// Alpha falls from the centre to zero at the inscribed circle, and a larger `falloff` gives a
// tighter core. Distances are taken at pixel centres, so an even size never reaches full alpha: at
// size 16 and falloff 1.6 the four middle pixels have d = 0.088 and alpha 220.
Image SoftDisc(int size, Rgba colour, double falloff) {
    Image img(size, size);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
            // Must come before pow: beyond the rim the base would be negative, which gives NaN for
            // a fractional exponent.
            if (d >= 1.0) continue;
            const double a = std::pow(1.0 - d, falloff);
            img.Set(x, y, colour.WithAlpha(static_cast<std::uint8_t>(std::lround(255.0 * a))));
        }
    }
    return img;
}

// Four overlapping blobs spread and swell with `frame` (0 to 4), their radii alternating between
// 2.6 and 3.6 before scaling.
Image Puff(int frame, const Ramp& ramp, std::uint32_t seed) {
    ShapeCanvas c(16, 16);
    const int m = c.AddMaterial(ramp, true, ramp.At(0));
    const double grow[5] = {0.45, 0.7, 0.9, 1.0, 1.05};
    for (int k = 0; k < 4; ++k) {
        const Vec2 o = Polar(k * 90.0 + 30.0, 3.0 * grow[frame]);
        // Polar is y-up and the canvas y-down, hence the minus; the factor 0.7 flattens the cloud.
        c.Circle({8.0 + o.x, 9.0 - o.y * 0.7}, (2.6 + (k % 2)) * grow[frame], m, Lit(0.1));
    }
    // The outline goes at frame 3, while the dissolve already starts at frame 2 and runs through
    // 0.2, 0.45 and 0.7.
    Image img = c.Resolve(frame < 3);
    if (frame >= 2) img = Dissolve(img, 0.2 + 0.25 * (frame - 2), ramp.ColourAt(0), seed);
    return img;
}

// Eight corners alternate between points at distance `r` and notches at (±thin, ±thin). The sides
// only cave in while `thin` is below r / 2; above that the outline is convex and reads as a blunt
// dot.
Image Star4(int size, double r, double thin, const Ramp& ramp) {
    ShapeCanvas c(size, size);
    const int m = c.AddMaterial(ramp, false, ramp.At(0));
    const double h = size / 2.0;
    c.Polygon({{h, h - r}, {h + thin, h - thin}, {h + r, h}, {h + thin, h + thin}, {h, h + r}, {h - thin, h + thin},
               {h - r, h}, {h - thin, h - thin}},
              m, Glow(0.2));
    return c.Resolve(true);
}

Image Ring(int frame) {
    Image img(32, 32);
    // The radius grows from 4 to 16 over frames 0 to 4 while the half-width shrinks from 3.5 to
    // 1.1, so the last ring touches the canvas edge and is clipped there.
    const double r = 4.0 + frame * 3.0;
    const double w = std::max(1.0, 3.5 - frame * 0.6);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double d = std::hypot(x + 0.5 - 16.0, y + 0.5 - 16.0);
            if (std::fabs(d - r) > w) continue;
            // The middle 40% of the band is white, with gold on its inner side and amber on its
            // outer side.
            const Pal p = std::fabs(d - r) < w * 0.4 ? Pal::White : (d < r ? Pal::Gold : Pal::Amber);
            // Thins the last two frames by dithering, with levels 0.7 and then 0.4, so the pixels
            // that remain keep full palette colours instead of turning translucent.
            if (frame >= 3 && !DitherPick(1.0 - (frame - 2) * 0.3, x, y)) continue;
            img.Set(x, y, Colour(p));
        }
    }
    return img;
}

Image Hit(int frame) {
    ShapeCanvas c(32, 32);
    const int white = c.AddMaterial(Ramp{Pal::Amber, Pal::Gold, Pal::Cream, Pal::White}, false, Pal::Orange);
    const double s[4] = {0.7, 1.0, 0.8, 0.45};
    for (int k = 0; k < 8; ++k) {
        // Long and short spikes alternate, and the table makes the burst peak at frame 1 before it
        // shrinks.
        const double len = (k % 2 ? 8.0 : 14.0) * s[frame];
        const Vec2 tip = Polar(k * 45.0 + 10.0, len);
        c.Capsule({16.0, 16.0}, {16.0 + tip.x, 16.0 - tip.y}, 2.2 * s[frame], 0.3, white, Glow(0.2));
    }
    c.Circle({16.0, 16.0}, 5.0 * s[frame], white, Glow(0.3));
    Image img = c.Resolve(true);
    if (frame == 3) img = Dissolve(img, 0.4, Colour(Pal::Amber), 77);
    return img;
}

Image Confetti(Pal dark, Pal light, bool edge) {
    Image img(edge ? 5 : 5, edge ? 3 : 7);
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const bool border = x == 0 || y == 0 || x == img.Width() - 1 || y == img.Height() - 1;
            // In the 5x7 face, interior rows 1 to 3 are light and 4 to 5 dark. The 5x3 edge view
            // has a single interior row, which is light.
            img.Set(x, y, Colour(border ? Pal::Ink : (y <= img.Height() / 2 ? light : dark)));
        }
    }
    return img;
}

// A piece of confetti paper on a square canvas, since the engine draws every particle
// as a square: shape 0 lies flat at a slant, shape 1 curls as it turns over.
Image PaperPiece(Pal dark, Pal light, int shape) {
    ShapeCanvas c(8, 8);
    const int paper = c.AddMaterial(Ramp{dark, light}, true, Pal::Ink);
    if (shape == 0) {
        const double a = 25.0 * kPi / 180.0;
        // `u` and `v` are perpendicular unit axes turned by 25 degrees, so `corner` maps the
        // paper's own coordinates onto the canvas. The farthest corner lies about 2.75 from the
        // centre, which leaves room for the outline within 8x8.
        const Vec2 u{std::cos(a), std::sin(a)}, v{-std::sin(a), std::cos(a)};
        auto corner = [&](double su, double sv) { return Vec2{4.0 + u.x * su + v.x * sv, 4.0 + u.y * su + v.y * sv}; };
        c.Polygon({corner(-1.5, -2.3), corner(1.5, -2.3), corner(1.5, 2.3), corner(-1.5, 2.3)}, paper, Lit(0.15));
    } else {
        // The control point only pulls the curve: the arch's midpoint sits at y = 2.9, not 0.6.
        c.Stroke({1.6, 5.4}, {4.0, 0.6}, {6.4, 5.0}, 0.9, 0.7, paper, {Shade::Tube, 0.7, false});
    }
    return c.Resolve(true);
}

Image Heal(int frame) {
    ShapeCanvas c(16, 16);
    const int g = c.AddMaterial(Ramp{Pal::Leaf, Pal::Lime, Pal::Sprout, Pal::White}, false, Pal::Moss);
    // The cross climbs 2 pixels per frame, from y = 11 to y = 5.
    const double y = 11.0 - frame * 2.0;
    const double s = frame == 3 ? 0.6 : 1.0;
    c.Rect(6.5, y - 4.5 * s, 3.0, 9.0 * s, g, Glow(0.2));
    c.Rect(3.5, y - 1.5, 9.0 * s, 3.0, g, Glow(0.2));
    Image img = c.Resolve(true);
    // Set after Resolve so that these sparks get no outline. The frame % 2 term makes them rise
    // unevenly: this one sits at rows 8, 7, 4 and 3.
    img.Set(2, static_cast<int>(y) - 3 + frame % 2, Colour(Pal::White));
    img.Set(13, static_cast<int>(y) + 1 - frame % 2, Colour(Pal::Sprout));
    return img;
}

Image Ember() {
    Image img(5, 5);
    // Pal::Count marks the corners to leave unpainted; it is no colour, so the loop must skip it
    // before calling Colour.
    const Pal m[5][5] = {{Pal::Count, Pal::Wine, Pal::Wine, Pal::Wine, Pal::Count},
                         {Pal::Wine, Pal::Orange, Pal::Amber, Pal::Orange, Pal::Wine},
                         {Pal::Wine, Pal::Amber, Pal::Cream, Pal::Amber, Pal::Wine},
                         {Pal::Wine, Pal::Orange, Pal::Amber, Pal::Orange, Pal::Wine},
                         {Pal::Count, Pal::Wine, Pal::Wine, Pal::Wine, Pal::Count}};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            if (m[y][x] != Pal::Count) img.Set(x, y, Colour(m[y][x]));
        }
    }
    return img;
}

Image Flame() {
    // A tongue of fire: a round foot and a tip that leans a little, hot at the core.
    ShapeCanvas c(10, 14);
    const int outer = c.AddMaterial(Ramp{Pal::Wine, Pal::Crimson, Pal::Orange}, true, Pal::Wine);
    const int core = c.AddMaterial(Ramp{Pal::Amber, Pal::Gold, Pal::Cream}, false, Pal::Orange);
    c.Polygon({{5.5, 0.5}, {8.5, 8.0}, {1.5, 8.0}}, outer, Glow(0.1));
    c.Circle({5.0, 9.5}, 3.8, outer, Glow(0.1));
    // The core is painted after the outer flame so that it covers it.
    c.Polygon({{5.2, 4.5}, {6.8, 9.0}, {3.4, 9.0}}, core, Glow(0.3));
    c.Circle({5.0, 10.0}, 2.0, core, Glow(0.3));
    return c.Resolve(true);
}

Image Trail() {
    Image img(32, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double u = (x + 0.5) / 32.0;
            const double v = std::fabs((y + 0.5) / 16.0 - 0.5) * 2.0;
            // A parabola fades the streak across its height and a sine fades both ends; the last
            // factor shifts the weight to the right. On the centre line, u = 0.25 gives about 0.34
            // and u = 0.75 about 0.58.
            const double a = std::max(0.0, 1.0 - v * v) * std::sin(u * kPi) * (0.3 + 0.7 * u);
            if (a > 0.01) img.Set(x, y, Colour(Pal::White).WithAlpha(static_cast<std::uint8_t>(255.0 * a)));
        }
    }
    return img;
}

Image Leaf() {
    ShapeCanvas c(8, 8);
    // Relies on AddMaterial's defaults for the rim highlight and the ink line.
    const int g = c.AddMaterial(Ramp{Pal::Moss, Pal::Leaf, Pal::Lime});
    c.Ellipse({4.0, 4.0}, 3.2, 1.7, -35.0, g, Lit(0.1));
    return c.Resolve(true);
}

Image Drop() {
    ShapeCanvas c(6, 8);
    const int w = c.AddMaterial(Ramp{Pal::Sea, Pal::Sky, Pal::Ice, Pal::White}, true, Pal::Deep);
    // At y = 4 the cone is 1.8 wide on each side and the circle about 1.73, so the two join
    // without a visible step.
    c.Polygon({{3.0, 0.5}, {4.8, 4.0}, {1.2, 4.0}}, w, Lit(0.0));
    c.Circle({3.0, 5.0}, 2.0, w, Lit(0.1));
    return c.Resolve(true);
}

Image Twinkle(int frame) {
    // Frames 0 and 3 are so small that 0.8 exceeds half the radius, so they show as dots between
    // the two real stars.
    const double r[4] = {1.5, 3.5, 2.5, 1.0};
    return Star4(9, r[frame], 0.8, Ramp{Pal::Gold, Pal::Cream, Pal::White});
}

}  // namespace

Atlas BuildParticlesAtlas() {
    Atlas atlas("particles");
    const Vec2 centre{0.5, 0.5};
    // Calls `paint` with 0 to n - 1 and keeps the results in playing order.
    auto frames = [](int n, auto paint) {
        std::vector<Image> v;
        for (int i = 0; i < n; ++i) v.push_back(paint(i));
        return v;
    };
    atlas.AddAnimation("dust", frames(5, [](int i) { return Puff(i, Ramp{Pal::Stone, Pal::Ash, Pal::Mist, Pal::White}, 11); }),
                       15.0, false, {0.5, 0.0});
    atlas.AddAnimation("smoke", frames(5, [](int i) { return Puff(i, Ramp{Pal::Night, Pal::Slate, Pal::Stone, Pal::Ash}, 12); }),
                       10.0, false, centre);
    atlas.AddAnimation("spark", frames(4, [](int i) {
                           const double r[4] = {7.0, 6.0, 4.0, 2.0};
                           return Star4(16, r[i], 1.3, Ramp{Pal::Orange, Pal::Gold, Pal::Cream, Pal::White});
                       }),
                       20.0, false, centre);
    atlas.AddAnimation("hit", frames(4, Hit), 20.0, false, centre);
    atlas.AddAnimation("burst", frames(5, Ring), 20.0, false, centre);
    atlas.AddAnimation("heal", frames(4, Heal), 12.0, false, centre);
    atlas.AddAnimation("shine", frames(4, Twinkle), 12.0, true, centre);
    atlas.AddAnimation("explosion", frames(6, [](int i) { return PaintExplosion(i, 48); }), 16.0, false, centre);
    const struct {
        const char* name;
        Pal dark, light;
    } confetti[7] = {{"red", Pal::Crimson, Pal::Scarlet},  {"orange", Pal::Orange, Pal::Amber},
                     {"yellow", Pal::Amber, Pal::Gold},    {"green", Pal::Leaf, Pal::Lime},
                     {"blue", Pal::Sea, Pal::Sky},         {"purple", Pal::Purple, Pal::Orchid},
                     {"white", Pal::Mist, Pal::White}};
    for (const auto& cf : confetti) {
        const std::string n = std::string("confetti_") + cf.name;
        atlas.AddSprite(n, Confetti(cf.dark, cf.light, false), centre);
        atlas.AddSprite(n + "_edge", Confetti(cf.dark, cf.light, true), centre);
        // The clip refers to its two sprites by name, so these strings must match the ones added
        // just above.
        atlas.AddClip(n, Clip{{n, n + "_edge"}, 8.0, true, {}});
        for (int shape = 0; shape < 2; ++shape)
            atlas.AddSprite(std::string("paper_") + cf.name + "_" + std::to_string(shape),
                            PaperPiece(cf.dark, cf.light, shape), centre);
    }
    atlas.AddSprite("soft", SoftDisc(16, Colour(Pal::White), 1.6), centre);
    // The higher exponent makes this fade faster than "soft": halfway out, about 22% alpha against
    // 33%.
    atlas.AddSprite("glow", SoftDisc(32, Colour(Pal::Gold), 2.2), centre);
    atlas.AddSprite("trail", Trail(), centre);
    atlas.AddSprite("ember", Ember(), centre);
    atlas.AddSprite("flame", Flame(), centre);
    atlas.AddSprite("leaf", Leaf(), centre);
    atlas.AddSprite("drop", Drop(), centre);
    return atlas;
}

}  // namespace artgen
