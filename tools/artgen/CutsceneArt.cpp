/*
 * Composes each story picture back to front: sky or wall first, then scenery, then figures, with a
 * vignette laid over the finished scene. BuildCutsceneAtlas runs one painter per picture and hands
 * the source atlases to those that need figures, so both must already hold the sprites looked up
 * here by name, such as "brawler_run_2" and "idle_0". Random details come from fixed seeds. The
 * fire clip reuses the flame that also burns, smaller and frozen at one frame, in the hearth
 * picture.
 */
#include "CutsceneArt.h"

#include "Noise.h"
#include "PaintKit.h"
#include "Palette.h"
#include "Rng.h"
#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace artgen {

namespace {

// The scenes place most things by absolute pixel, such as the fireplace from x 200 to 440, so
// changing this size would not move or stretch them.
constexpr int kW = 640;
constexpr int kH = 360;

using namespace scenery;

// A dithered pool of warm light: `inner` near the centre giving way to `outer`.
void Glow(Image& img, double cx, double cy, double r, Pal inner, Pal outer) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y) {
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
            if (!img.Contains(x, y)) continue;
            // The factor 1.2 flattens the pool: with a radius of 80 it reaches 80 pixels sideways
            // but only about 66 up and down.
            const double d = std::hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.2) / r;
            if (d >= 1.0) continue;
            const double t = 1.0 - d;
            // The inner colour's share is 1 at the centre and falls to 0 at d = 0.625; the outer
            // one's lasts to the rim. Pixels that fail both picks keep what was painted before,
            // which softens the edge.
            if (DitherPick(t * 1.6 - 0.6, x, y)) img.Set(x, y, Colour(inner));
            else if (DitherPick(t * 1.4, x, y)) img.Set(x, y, Colour(outer));
        }
    }
}

// Stone blocks of a wall, each lit on its top-left edge.
void StoneWall(Image& img, int x0, int y0, int x1, int y1, Pal face, Pal lit, Pal mortar) {
    for (int y = y0; y < y1; ++y) {
        const int row = (y - y0) / 14;
        // Every second course is shifted by 11 pixels, half of the 22 pixel block width, so the
        // upright joints alternate.
        const int off = (row % 2) * 11;
        for (int x = x0; x < x1; ++x) {
            const int bx = (x - x0 + off) % 22, by = (y - y0) % 14;
            Pal p = face;
            if (bx == 0 || by == 0) p = mortar;
            else if (bx == 1 || by == 1) p = lit;
            img.Set(x, y, Colour(p));
        }
    }
}

// Both sine terms advance by an eighth of a turn per frame, so frame 8 would equal frame 0 and
// eight frames loop without a jump.
void Flame(Image& img, double cx, double baseY, double height, double width, int frame, bool small) {
    ShapeCanvas c(static_cast<int>(width * 2 + 8), static_cast<int>(height + 10));
    const int fire = c.AddMaterial(Ramp{Pal::Crimson, Pal::Scarlet, Pal::Orange, Pal::Amber, Pal::Gold, Pal::Cream}, false,
                                   Pal::Wine);
    const double ox = c.Width() / 2.0, oy = c.Height() - 2.0;
    const double ph = frame * 2.0 * kPi / 8.0;
    const int tongues = small ? 2 : 5;
    for (int layer = 0; layer < 4; ++layer) {
        for (int t = 0; t < tongues; ++t) {
            const double spread = tongues == 1 ? 0.0 : (t - (tongues - 1) / 2.0) / ((tongues - 1) / 2.0);
            // Outer tongues are up to 35% shorter, each layer loses another 20%, and the flicker
            // adds or takes 12%. At height 52 the middle tongue peaks near 58.2, just inside the
            // 60 pixels above the base on this canvas.
            const double len = height * (1.0 - 0.35 * std::fabs(spread)) * (1.0 - layer * 0.2) *
                               (1.0 + 0.12 * std::sin(ph + t * 1.9));
            const double bx = ox + spread * width * 0.55;
            const double sway = width * 0.18 * std::sin(ph + t * 1.3 + layer);
            // Later layers are shorter and thinner and cover the earlier ones. Their colour steps
            // are 1, 2, 3 and 5, so the innermost layer takes the last colour of the ramp.
            c.Stroke({bx, oy}, {bx + sway, oy - len * 0.5}, {bx - sway * 0.6 + spread * width * 0.2, oy - len},
                     width * (0.42 - layer * 0.08) * (1.0 - 0.3 * std::fabs(spread)), 0.4, fire,
                     Step(std::min(5, 1 + layer + (layer == 3 ? 1 : 0)), 6));
        }
    }
    const Image f = c.Resolve(true);
    img.Draw(f, static_cast<int>(cx - ox), static_cast<int>(baseY - oy));
}

// The bottom edge of the scaled cell lands on feetY, so empty rows under a figure lift it by that
// many rows times the scale.
void Sprite(Image& img, const Image& sprite, int scale, int cx, int feetY, bool flip = false) {
    const Image s = (flip ? sprite.FlippedX() : sprite).Scaled(scale);
    img.Draw(s, cx - s.Width() / 2, feetY - s.Height());
}

// The creature as a flat shape lit only by its glowing eyes, with a moonlit rim
// along its top edge.
Image Silhouette(const Image& sprite, Pal fill, Pal eyes) {
    Image out(sprite.Width(), sprite.Height());
    for (int y = 0; y < sprite.Height(); ++y) {
        for (int x = 0; x < sprite.Width(); ++x) {
            const Rgba c = sprite.Get(x, y);
            if (c.Empty()) continue;
            // Eyes are found by colour alone, so a tooth or claw pixel in one of these three
            // colours glows too.
            const bool glowing = c == Colour(Pal::Cream) || c == Colour(Pal::Gold) || c == Colour(Pal::Scarlet);
            const bool outline = c == Colour(Pal::Ink);
            Pal p = glowing ? eyes : (outline ? Pal::Ink : fill);
            // A pixel gets the rim only if one outline pixel and then empty space lie directly
            // above it.
            if (!glowing && !outline && sprite.Get(x, y - 1) == Colour(Pal::Ink) && sprite.Get(x, y - 2).Empty()) p = Pal::Orchid;
            out.Set(x, y, Colour(p));
        }
    }
    return out;
}

Image Hearth() {
    Image img(kW, kH);
    StoneWall(img, 0, 0, kW, kH, Pal::Plum, Pal::Violet, Pal::Night);
    // Floor.
    Gradient(img, {Pal::Soil, Pal::Bark, Pal::Night}, 290, kH);
    // The fireplace: a stone arch with a black mouth.
    StoneWall(img, 200, 70, 440, 300, Pal::Stone, Pal::Ash, Pal::Slate);
    for (int y = 150; y < 292; ++y) {
        for (int x = 235; x < 405; ++x) {
            const double dx = (x - 320) / 85.0, dy = (y - 210) / 90.0;
            // Above y 210 the mouth follows an ellipse, below it the sides are straight. The loop
            // starts at 150, before the ellipse closes at 120, so the top is a flat edge about 126
            // pixels wide.
            if (y < 210 && dx * dx + dy * dy > 1.0) continue;
            img.Set(x, y, Colour(Pal::Ink));
        }
    }
    for (int x = 190; x < 450; ++x) {
        for (int y = 60; y < 74; ++y) img.Set(x, y, Colour(y < 63 ? Pal::Mist : (y > 70 ? Pal::Slate : Pal::Ash)));
    }
    // Cold ash heap and one ember left glowing.
    for (int x = 250; x < 390; ++x) {
        const int h = static_cast<int>(14 * std::sin((x - 250) / 140.0 * kPi));
        for (int y = 290 - h; y < 292; ++y) img.Set(x, y, Colour(DitherPick(0.5, x, y) ? Pal::Stone : Pal::Slate));
    }
    // The light is painted before the ember and flame so that they stay crisp on top. It reaches
    // down to about y 338 and so also warms the floor in front.
    Glow(img, 320, 272, 80, Pal::Crimson, Pal::Wine);
    for (int k = 0; k < 6; ++k) {
        const double a = k * 60.0;
        const Vec2 p = Polar(a, 6.0);
        img.Set(static_cast<int>(320 + p.x), static_cast<int>(276 - p.y * 0.5), Colour(Pal::Orange));
    }
    Flame(img, 320, 280, 16, 7, 2, true);
    Disc(img, 320, 277, 3, Pal::Cream, Pal::Gold, 7);
    // A log pile and a chair left in the dark.
    for (int i = 0; i < 3; ++i) {
        // The logs shrink from 90 to 74 to 58 pixels. Each is 10 high but sits 12 above the last,
        // which leaves two rows of wall showing between them.
        for (int x = 470 + i * 8; x < 560 - i * 8; ++x) {
            for (int y = 280 - i * 12; y < 290 - i * 12; ++y) img.Set(x, y, Colour(y % 10 < 2 ? Pal::Soil : Pal::Bark));
        }
    }
    Vignette(img, 1.0);
    return img;
}

Image Theft(const Atlas& enemies) {
    Image img(kW, kH);
    Gradient(img, {Pal::Ink, Pal::Abyss, Pal::Deep, Pal::Violet}, 0, 300);
    Stars(img, 120, 200, 501);
    Disc(img, 500, 80, 26, Pal::Mist, Pal::Deep, 60);
    // A smaller disc in a sky colour, shifted up and right, covers most of the moon and leaves a
    // crescent at the lower left.
    Disc(img, 510, 72, 20, Pal::Abyss, Pal::Abyss, 20);
    Ridge(img, Pal::Night, Pal::Plum, 260, 40, 3, 0.7, 502);
    Rng rng(503);
    for (int i = 0; i < 30; ++i) Pine(img, i * kW / 30 + rng.Int(-4, 4), 300 + rng.Int(0, 10), rng.Int(60, 120), Pal::Ink, Pal::Night, Pal::Ink);
    // The ground comes after the pines because their feet lie between y 300 and 310 and are buried
    // by it.
    Gradient(img, {Pal::Night, Pal::Ink}, 300, kH);
    // Creatures running off to the left with the stolen embers.
    const Image brute = Silhouette(enemies.SpriteImage("brawler_run_2"), Pal::Violet, Pal::Scarlet);
    // Brawlers are painted facing right, so they are flipped to flee left. The larger scale and
    // lower feet make this one look nearer than the next.
    Sprite(img, brute, 3, 200, 332, true);
    Sprite(img, Silhouette(enemies.SpriteImage("brawler_run_4"), Pal::Violet, Pal::Scarlet), 2, 390, 322, true);
    for (int i = 0; i < 5; ++i) {
        const Image bat = Silhouette(enemies.SpriteImage("bat_fly_" + std::to_string(i % 4)), Pal::Ink, Pal::Scarlet);
        // Odd bats hang 50 lower, giving feet at y 120, 178, 136, 194 and 152 instead of a
        // straight line.
        Sprite(img, bat, 2, 120 + i * 95, 120 + (i % 2) * 50 + i * 8, true);
    }
    // Embers in their claws and a trail of sparks behind them.
    const Vec2 embers[] = {{150, 230}, {370, 262}, {110, 180}, {305, 140}, {500, 200}};
    for (const Vec2& e : embers) {
        Glow(img, e.x, e.y, 18, Pal::Orange, Pal::Crimson);
        Disc(img, e.x, e.y, 3.5, Pal::Cream, Pal::Gold, 6);
        // The sparks lie to the right, opposite to the flight, and turn from gold to orange after
        // the third. They continue the pines' random sequence, so changing the number of trees
        // moves them too.
        for (int k = 1; k < 9; ++k) {
            const int sx = static_cast<int>(e.x + k * 9 + rng.Int(-2, 2));
            const int sy = static_cast<int>(e.y + rng.Int(-4, 4));
            img.Set(sx, sy, Colour(k < 4 ? Pal::Gold : Pal::Orange));
        }
    }
    Vignette(img, 0.8);
    return img;
}

Image Awaken(const Atlas& hero) {
    Image img(kW, kH);
    Gradient(img, {Pal::Ink, Pal::Night, Pal::Plum, Pal::Night}, 0, kH);
    Rays(img, 320, 200, 9, 330, Colour(Pal::Gold).WithAlpha(90), 0.3);
    Rays(img, 320, 200, 5, 260, Colour(Pal::Cream).WithAlpha(70), 1.1);
    // The pools must go from large to small, as each paints over the one before. The outer colour
    // of each is the inner colour of the last, which joins them into one blend.
    Glow(img, 320, 200, 150, Pal::Orange, Pal::Crimson);
    Glow(img, 320, 200, 90, Pal::Amber, Pal::Orange);
    Glow(img, 320, 200, 50, Pal::Gold, Pal::Amber);
    // Ash floor and the hero standing up out of the ember.
    Gradient(img, {Pal::Slate, Pal::Night, Pal::Ink}, 300, kH);
    Sprite(img, hero.SpriteImage("jump_0"), 5, 320, 312);
    Rng rng(601);
    for (int i = 0; i < 70; ++i) {
        const double a = rng.Range(0.0, 360.0);
        // The minimum radius keeps new sparks away from the very centre. They are set after the
        // hero and can lie over him.
        const double r = rng.Range(40.0, 200.0);
        const Vec2 p = Polar(a, r);
        const int x = static_cast<int>(320 + p.x), y = static_cast<int>(200 - p.y * 0.8);
        img.Set(x, y, Colour(rng.Chance(0.4) ? Pal::Cream : Pal::Gold));
        if (rng.Chance(0.3)) img.Set(x + 1, y, Colour(Pal::Amber));
    }
    Vignette(img, 0.7);
    return img;
}

Image Journey(const Atlas& hero) {
    Image img(kW, kH);
    Gradient(img, {Pal::Violet, Pal::Purple, Pal::Orchid, Pal::Scarlet, Pal::Orange, Pal::Amber, Pal::Gold}, 0, 220);
    Gradient(img, {Pal::Gold, Pal::Cream}, 220, 250);
    Disc(img, 250, 225, 30, Pal::Cream, Pal::Gold, 60);
    Ridge(img, Pal::Purple, Pal::Orchid, 220, 60, 3, 0.9, 701);
    Mist(img, 215, 260, Colour(Pal::Orchid).WithAlpha(120), 702);
    Ridge(img, Pal::Violet, Pal::Purple, 255, 25, 5, 0.3, 703);
    Rng rng(704);
    for (int i = 0; i < 50; ++i) Pine(img, rng.Int(0, kW - 1), 285 + rng.Int(0, 20), rng.Int(30, 60), Pal::Plum, Pal::Violet, Pal::Plum);
    Gradient(img, {Pal::Plum, Pal::Night}, 300, kH);
    // The cliff the hero stands on, in the foreground on the right.
    for (int x = 400; x < kW; ++x) {
        // A smaller y is higher, so the subtracted term raises a lip at the left end: the top is
        // at y 240 for x 400 and at 274 for x 430.
        const int top = 270 + static_cast<int>(12 * std::sin((x - 400) / 80.0)) - (x > 430 ? 0 : (430 - x));
        for (int y = top; y < kH; ++y) {
            Pal p = Pal::Night;
            if (y - top < 3) p = Pal::Moss;
            else if (y - top < 5) p = Pal::Pine;
            else if (x < 420 + (y - top) / 3) p = Pal::Plum;
            img.Set(x, y, Colour(p));
        }
    }
    Sprite(img, hero.SpriteImage("idle_0"), 3, 470, 272, true);
    // A winding path leading off into the distance.
    for (int k = 0; k < 200; ++k) {
        const double t = k / 200.0;
        const int x = static_cast<int>(400 - t * 300 + 30 * std::sin(t * 7.0));
        const int y = static_cast<int>(330 - t * 40);
        // The path narrows from 23 pixels to 3 as it recedes. Its 200 steps climb only 40 rows, so
        // neighbouring strips overlap and leave no gaps.
        const int w = static_cast<int>(10 * (1.0 - t) + 1);
        for (int dx = -w; dx <= w; ++dx) img.Set(x + dx, y, Colour(DitherPick(0.5, x + dx, y) ? Pal::Clay : Pal::Soil));
    }
    Vignette(img, 0.5);
    return img;
}

}  // namespace

Atlas BuildCutsceneAtlas(const Atlas& hero, const Atlas& enemies) {
    Atlas atlas("cutscene");
    const Vec2 centre{0.5, 0.5};
    atlas.AddSprite("story_hearth", Hearth(), centre);
    atlas.AddSprite("story_theft", Theft(enemies), centre);
    atlas.AddSprite("story_awaken", Awaken(hero), centre);
    atlas.AddSprite("story_journey", Journey(hero), centre);
    std::vector<Image> fire;
    for (int i = 0; i < 8; ++i) {
        Image f(48, 64);
        // These sizes give the flame a 44 x 62 canvas that lands at (2, 0), inside the 48 x 64
        // frame. Raising them needs a larger frame.
        Flame(f, 24, 60, 52, 18, i, false);
        fire.push_back(f.Scaled(2));
    }
    atlas.AddAnimation("fire", fire, 10.0, true, {0.5, 0.0});
    return atlas;
}

}  // namespace artgen
