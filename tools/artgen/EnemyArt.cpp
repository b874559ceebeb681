/*
 * Turns small pose structs into enemy sprites and stores them as named clips. A painter works in
 * creature coordinates, with y pointing up from the ground or the body's centre, maps them to
 * pixels through a Frame, and layers shapes from far to near on a ShapeCanvas before resolving it
 * to an image. BuildEnemiesAtlas fills the pose lists, and AddClip paints them one by one and can
 * mark a strike frame. Hurt and death clips instead flash or dissolve a single painted pose.
 * Creatures face right, and each clip's pivot has to match the origin its painter uses.
 */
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

const Rgba kDissolveEdge = Colour(Pal::Orchid);

// ---------------------------------------------------------------- brawler
struct BrawlerPose {
    // Added to the hip height of 11, so positive values raise the body. The feet do not follow,
    // and the legs stretch or shorten to meet them.
    double bob = 0.0;
    // Degrees; positive values tip the body forward, to the right.
    double lean = 0.0;
    // Offsets from the ground point, with y as height above the ground. B is the far side and is
    // painted first; F is the near side.
    Vec2 footB{-6.0, 0.0}, footF{6.0, 0.0};
    // Fists are measured from the ground point too, not from the body. They ignore bob and lean,
    // so a pose that moves the body has to move them itself if they are to follow.
    Vec2 fistB{-9.0, 9.0}, fistF{14.0, 8.0};
    double jaw = 0.0;  ///< mouth opening, pixels
    bool angry = false;
    bool hurt = false;
    bool impact = false;
};

Image PaintBrawler(const BrawlerPose& p) {
    constexpr int kW = 64, kH = 56;
    ShapeCanvas c(kW, kH);
    // The origin is pixel (30, 55): 2 left of centre, on the bottom row. The brawler's pivot of
    // 30/64 repeats this offset, so change both together or the creature will slide when placed.
    const Frame at{kW / 2.0 - 2.0, kH - 1.0};
    const int hide = c.AddMaterial(Ramp{Pal::Night, Pal::Violet, Pal::Purple, Pal::Orchid});
    const int belly = c.AddMaterial(Ramp{Pal::Violet, Pal::Purple, Pal::Orchid});
    const int bone = c.AddMaterial(Ramp{Pal::Ash, Pal::Mist, Pal::Cream, Pal::White});
    const int redTip = c.AddMaterial(Ramp{Pal::Wine, Pal::Crimson, Pal::Scarlet});
    const int mouth = c.AddMaterial(Ramp{Pal::Wine, Pal::Crimson}, false);
    const int eye = c.AddMaterial(Ramp{Pal::Crimson, Pal::Scarlet, Pal::Gold, Pal::Cream}, false);
    const int cloth = c.AddMaterial(Ramp{Pal::Bark, Pal::Soil, Pal::Clay});

    // Body coordinates turn with the lean around the hip. At 24 degrees the head offset (9, 19)
    // becomes about (15.9, 13.7), so the head moves forward and drops without any pose value of
    // its own.
    const double lr = p.lean * kPi / 180.0;
    const Vec2 up{std::sin(lr), std::cos(lr)};
    const Vec2 fwd{std::cos(lr), -std::sin(lr)};
    const Vec2 hip{0.0, 11.0 + p.bob};
    auto body = [&](double u, double v) { return hip + fwd * u + up * v; };

    // Far limbs.
    c.Capsule(at(body(-4.0, 1.0)), at(p.footB + Vec2{0, 3}), 4.0, 3.6, hide, Lit(-0.3));
    c.Ellipse(at(p.footB + Vec2{1.0, 2.2}), 4.8, 2.6, 0, hide, Lit(-0.35));
    const Vec2 shoulderB = body(-5.0, 17.0);
    // The middle control point is pushed 3 pixels back from the halfway point, which bends the
    // elbow behind the body.
    c.Stroke(at(shoulderB), at(Lerp(shoulderB, p.fistB, 0.5) + Vec2{-3, 0}), at(p.fistB), 4.2, 3.6, hide, Lit(-0.3));
    c.Circle(at(p.fistB), 5.0, hide, Lit(-0.25));

    // Back spikes along the hunch.
    for (int i = 0; i < 3; ++i) {
        // The middle spike stands highest. The angles fan out from 125 to 85 degrees and the
        // lengths fall from 8 to 6. The torso is painted afterwards and covers the roots.
        const Vec2 base = body(-8.0 + i * 5.5, 19.0 + (i == 1 ? 3.0 : 0.0) - (i == 0 ? 2.0 : 0.0));
        const Vec2 tip = base + Polar(125.0 - i * 20.0, 8.0 - i);
        c.Capsule(at(base), at(tip), 2.6, 0.4, bone, Lit(0.0));
        c.Capsule(at(Lerp(base, tip, 0.6)), at(tip), 1.2, 0.3, redTip, Lit(0.1));
    }

    // Torso: a heavy hunched barrel.
    c.Ellipse(at(body(0.0, 12.0)), 13.5, 12.0, p.lean, hide, Lit(-0.12));
    c.Ellipse(at(body(3.5, 7.5)), 7.5, 6.0, p.lean, belly, Lit(0.0));
    // Loincloth.
    c.Polygon({at(body(-9.0, 2.5)), at(body(9.5, 2.5)), at(body(7.0, -3.5)), at(body(0.0, -1.5)), at(body(-7.0, -3.5))},
              cloth, Lit(0.0));

    // Near leg.
    c.Capsule(at(body(4.0, 1.0)), at(p.footF + Vec2{0, 3}), 4.2, 3.8, hide, Lit(-0.05));
    c.Ellipse(at(p.footF + Vec2{1.5, 2.2}), 5.0, 2.6, 0, hide, Lit(-0.05));
    for (int t = 0; t < 3; ++t) {
        c.Dot(static_cast<int>(at(p.footF).x) + 3 + t * 2, static_cast<int>(at(p.footF).y) - 1, bone, 1);
    }

    // Head sunk between the shoulders, thrust forward.
    const Vec2 head = body(9.0, 19.0);
    // Horns.
    c.Stroke(at(head + Vec2{-3.0, 4.0}), at(head + Vec2{-7.0, 11.0}), at(head + Vec2{-1.0, 14.0}), 2.6, 0.5, bone,
             Lit(0.0));
    c.Stroke(at(head + Vec2{3.0, 5.0}), at(head + Vec2{5.0, 12.0}), at(head + Vec2{10.0, 13.0}), 2.4, 0.5, bone,
             Lit(0.1));
    c.Ellipse(at(head), 8.0, 7.0, 0, hide, Lit(0.05));
    // Jaw: dark maw with teeth.
    const double jaw = p.jaw;
    // Only the lower edge of the maw drops with the jaw, and the jaw slab drops by the same amount
    // and overlaps it. At the left end the visible gap is 3.5 pixels when jaw is 0 and 7 when it
    // is 3.5.
    c.Polygon({at(head + Vec2{0.0, -1.0}), at(head + Vec2{9.5, -0.5}), at(head + Vec2{9.0, -5.5 - jaw}),
               at(head + Vec2{1.0, -6.0 - jaw})},
              mouth, Step(0, 2));
    c.Polygon({at(head + Vec2{-1.0, -4.5 - jaw}), at(head + Vec2{10.0, -5.0 - jaw}), at(head + Vec2{9.0, -8.5 - jaw}),
               at(head + Vec2{0.0, -8.0 - jaw})},
              hide, Lit(-0.1));
    // The upper teeth stay with the head while the lower ones travel with the jaw. The two rows
    // are set one pixel apart so that they interlock.
    for (int t = 0; t < 4; ++t) {
        const Vec2 top = at(head + Vec2{2.0 + t * 2.2, -0.8});
        c.Dot(static_cast<int>(top.x), static_cast<int>(top.y), bone, 3);
        c.Dot(static_cast<int>(top.x), static_cast<int>(top.y) + 1, bone, 2);
        const Vec2 bot = at(head + Vec2{3.0 + t * 2.2, -4.6 - jaw});
        c.Dot(static_cast<int>(bot.x), static_cast<int>(bot.y), bone, 2);
    }
    // Glowing eyes under a heavy brow.
    const Vec2 e1 = at(head + Vec2{3.0, 2.5});
    const Vec2 e2 = at(head + Vec2{7.0, 2.5});
    for (const Vec2& e : {e1, e2}) {
        const int ex = static_cast<int>(e.x), ey = static_cast<int>(e.y);
        // A hurt eye is three dots of the darkest shade, and the continue also leaves out the
        // brow.
        if (p.hurt) {
            c.Dot(ex, ey, eye, 0);
            c.Dot(ex + 1, ey + 1, eye, 0);
            c.Dot(ex + 1, ey, eye, 0);
            continue;
        }
        c.Dot(ex, ey, eye, 3);
        c.Dot(ex + 1, ey, eye, 2);
        c.Dot(ex, ey + 1, eye, 1);
        c.Dot(ex + 1, ey + 1, eye, 1);
        // The four brow dots give the expression. Calm, they sit 2, 1, 1 and 1 rows above the eye;
        // angry, they sit 1, 1, 1 and 0, so the brow slopes down towards the front.
        c.Dot(ex - 1, ey - 1 - (p.angry ? 0 : 1), hide, -1);
        c.Dot(ex, ey - 1, hide, -1);
        c.Dot(ex + 1, ey - 1, hide, -1);
        c.Dot(ex + 2, ey - (p.angry ? 0 : 1), hide, -1);
    }

    // Near arm and fist, the weapon.
    const Vec2 shoulderF = body(4.0, 17.0);
    // The near arm comes after the head and jaw because it has to pass in front of them when a
    // fist is raised or thrust forward.
    c.Stroke(at(shoulderF), at(Lerp(shoulderF, p.fistF, 0.5) + Vec2{2, 1}), at(p.fistF), 4.6, 4.0, hide, Lit(0.0));
    c.Circle(at(p.fistF), 5.8, hide, Lit(0.1));
    for (int k = 0; k < 3; ++k) {
        const Vec2 kn = at(p.fistF + Vec2{2.0 + k * 0.5, 2.5 - k * 2.2});
        c.Dot(static_cast<int>(kn.x), static_cast<int>(kn.y), bone, 1);
    }
    Image img = c.Resolve(true);
    // The shock lines are set on the resolved image rather than on the canvas, so they keep one
    // flat colour without shading.
    if (p.impact) {
        // Shock lines where the fists hit the ground.
        const Vec2 g = at(Vec2{p.fistF.x, 0.0});
        const Rgba white = Colour(Pal::Cream);
        for (int k = 0; k < 5; ++k) {
            // Five rays fan from 200 down to -20 degrees, 55 apart. They start 7 pixels out, clear
            // of the fist's 5.8 radius, and are squashed to 0.6 in height to lie along the ground.
            const double a = 200.0 - k * 55.0;
            for (int r = 7; r < 12; ++r) {
                const Vec2 q = g + Vec2{std::cos(a * kPi / 180.0) * r, -std::sin(a * kPi / 180.0) * r * 0.6 - 1};
                img.Set(static_cast<int>(q.x), static_cast<int>(q.y), white);
            }
        }
    }
    return img;
}

std::vector<BrawlerPose> BrawlerIdle() {
    std::vector<BrawlerPose> v;
    for (int i = 0; i < 4; ++i) {
        BrawlerPose p;
        // This gives 0, -0.5, -1 and -0.5 over the four frames, so the breath sinks and returns
        // and the loop closes smoothly. The far fist follows by only half, which keeps the arms
        // from moving as one.
        const double b = -0.5 * (1 - std::cos(i * kPi / 2.0));
        p.bob = b;
        p.fistF.y += b;
        p.fistB.y += b * 0.5;
        p.jaw = i == 2 ? 0.5 : 0.0;
        v.push_back(p);
    }
    return v;
}

std::vector<BrawlerPose> BrawlerWalk(bool charge) {
    std::vector<BrawlerPose> v;
    for (int i = 0; i < 6; ++i) {
        const double th = 2.0 * kPi * i / 6.0;
        BrawlerPose p;
        const double stride = charge ? 8.0 : 5.0;
        // A foot is lifted only while it swings forward and slides back along the ground
        // otherwise. For the near foot in a walk, frame 4 is at (3.5, 2.2) and frame 5 at (8.5,
        // 2.2). The far foot runs half a cycle apart.
        p.footF = {6.0 + stride * std::cos(th), std::max(0.0, -std::sin(th)) * (charge ? 4.0 : 2.5)};
        p.footB = {-6.0 - stride * std::cos(th), std::max(0.0, std::sin(th)) * (charge ? 4.0 : 2.5)};
        // The body is lowest when the feet are furthest apart and highest as they pass, so it dips
        // twice per cycle.
        p.bob = -std::fabs(std::cos(th)) * (charge ? 1.5 : 1.0);
        p.lean = charge ? 18.0 : 4.0;
        // Each fist swings against the foot on its own side. Walking fists also take up the bob by
        // hand, since fists are not tied to the body; charging fists stay at a fixed height.
        p.fistF = charge ? Vec2{16.0 - 3.0 * std::cos(th), 10.0} : Vec2{13.0 - 3.0 * std::cos(th), 8.0 + p.bob};
        p.fistB = charge ? Vec2{-12.0 + 3.0 * std::cos(th), 12.0} : Vec2{-9.0 + 3.0 * std::cos(th), 9.0 + p.bob};
        p.angry = charge;
        p.jaw = charge ? 2.0 : 0.0;
        v.push_back(p);
    }
    return v;
}

// The fists rise to 36 over two frames, come down through frame 2, land in frame 3, hold in frame
// 4 and start to recover in frame 5.
std::vector<BrawlerPose> BrawlerAttack() {
    std::vector<BrawlerPose> v(6);
    for (auto& p : v) p.angry = true;
    v[0].lean = -8.0;
    v[0].fistF = {8.0, 30.0};
    v[0].fistB = {-4.0, 30.0};
    v[0].jaw = 1.0;
    v[1].lean = -12.0;
    v[1].bob = 1.0;
    v[1].fistF = {5.0, 36.0};
    v[1].fistB = {-6.0, 34.0};
    v[1].jaw = 3.0;
    v[2].lean = 10.0;
    v[2].fistF = {18.0, 22.0};
    v[2].fistB = {8.0, 24.0};
    v[2].jaw = 3.0;
    v[3].lean = 24.0;
    v[3].bob = -2.0;
    // At height 5.5 the near fist, whose radius is 5.8, just touches the ground, where the shock
    // lines start.
    v[3].fistF = {22.0, 5.5};
    v[3].fistB = {15.0, 6.0};
    v[3].footF = {8.0, 0.0};
    v[3].jaw = 3.5;
    // The strike event is placed by kBrawlerStrikeFrame, which is not derived from this list. If
    // poses are added or reordered, check that the event still falls on the intended frame.
    v[3].impact = true;
    v[4].lean = 20.0;
    v[4].bob = -2.0;
    v[4].fistF = {22.0, 5.5};
    v[4].fistB = {15.0, 6.0};
    v[4].footF = {8.0, 0.0};
    v[4].jaw = 1.5;
    v[5].lean = 8.0;
    v[5].fistF = {16.0, 9.0};
    v[5].fistB = {-6.0, 10.0};
    return v;
}

// ---------------------------------------------------------------- spiker
struct SpikerPose {
    double bob = 0.0;
    // Scales length only; the roots stay where they are, so values below 1 pull the spikes in
    // towards the shell.
    double spike = 1.0;  ///< spike length scale
    // Position in the step cycle as a fraction from 0 to 1; it has no effect unless walking is
    // set.
    double legPhase = 0.0;
    bool walking = false;
    bool hurt = false;
    // Subtracted from the body height, so positive values squat and negative values rise.
    double crouch = 0.0;
};

Image PaintSpiker(const SpikerPose& p) {
    constexpr int kW = 48, kH = 40;
    ShapeCanvas c(kW, kH);
    const Frame at{kW / 2.0, kH - 1.0};
    const int shell = c.AddMaterial(Ramp{Pal::Night, Pal::Slate, Pal::Stone, Pal::Ash});
    const int plate = c.AddMaterial(Ramp{Pal::Plum, Pal::Violet, Pal::Purple});
    const int bone = c.AddMaterial(Ramp{Pal::Ash, Pal::Mist, Pal::White});
    const int red = c.AddMaterial(Ramp{Pal::Wine, Pal::Crimson, Pal::Scarlet});
    const int skin = c.AddMaterial(Ramp{Pal::Night, Pal::Plum, Pal::Violet});
    const int eye = c.AddMaterial(Ramp{Pal::Crimson, Pal::Scarlet, Pal::Gold, Pal::Cream}, false);

    // Shell, spikes and face all hang from this height, while the feet keep their own. A crouch of
    // 1.5 gives 7.5 and one of -1.5 gives 10.5.
    const double y0 = 9.0 + p.bob - p.crouch;
    // Legs: four stubs pattering.
    for (int i = 0; i < 4; ++i) {
        const double ph = p.legPhase * 2.0 * kPi + i * kPi * (i % 2 == 0 ? 1.0 : 0.0) + i * 0.6;
        // Negative sine values are cut to 0, so a foot rises up to 2 pixels for half the cycle and
        // rests on the ground for the other half.
        const double lift = p.walking ? std::max(0.0, std::sin(ph)) * 2.0 : 0.0;
        const double sx = -9.0 + i * 6.0 + (p.walking ? std::cos(ph) * 1.5 : 0.0);
        c.Capsule(at(sx, y0 - 1.0), at(sx + 1.0, 1.5 + lift), 2.0, 1.8, skin, Lit(i % 2 ? -0.2 : 0.0));
        c.Ellipse(at(sx + 1.8, 1.3 + lift), 2.4, 1.4, 0, skin, Lit(-0.1));
    }
    // Spikes radiating from the dome, red-tipped.
    const int spikes = 7;
    for (int i = 0; i < spikes; ++i) {
        // Seven spikes run from 160 to 20 degrees, about 23 apart, rooted 9 pixels out where the
        // shell painted next hides their bases.
        const double a = 160.0 - i * (140.0 / (spikes - 1));
        const Vec2 base = Vec2{0.0, y0 + 1.0} + Polar(a, 9.0);
        // Odd spikes are 2 longer. At the attack's scale of 1.65 the lengths are about 10.7 and
        // 14, and with the body raised the top one ends near 34.5, still inside the 40 pixel
        // frame.
        const double len = (6.5 + (i % 2) * 2.0) * p.spike;
        const Vec2 tip = base + Polar(a, len);
        c.Capsule(at(base), at(tip), 2.4, 0.3, bone, Lit(0.0));
        c.Capsule(at(Lerp(base, tip, 0.55)), at(tip), 1.2, 0.3, red, Lit(0.2));
    }
    // Dome shell with segment plates.
    c.Ellipse(at(0.0, y0 + 1.0), 13.0, 10.0, 0, shell, Lit(0.0));
    for (int i = 0; i < 3; ++i) {
        c.Ellipse(at(-6.0 + i * 6.0, y0 + 4.5 - std::fabs(i - 1) * 1.5), 2.6, 2.0, 0, plate, Lit(0.1));
    }
    // Belly band.
    c.Ellipse(at(0.0, y0 - 5.0), 12.0, 3.0, 0, skin, Lit(-0.1));
    // Face at the front with an angry eye and fangs.
    c.Ellipse(at(11.0, y0 - 1.5), 5.5, 4.8, 0, skin, Lit(0.1));
    const Vec2 e = at(12.5, y0);
    const int ex = static_cast<int>(e.x), ey = static_cast<int>(e.y);
    // The hurt eye is three dark dots in the shape of a "<", a squeezed-shut eye.
    if (p.hurt) {
        c.Dot(ex, ey, eye, 0);
        c.Dot(ex + 1, ey + 1, eye, 0);
        c.Dot(ex + 1, ey - 1, eye, 0);
    } else {
        c.Dot(ex, ey, eye, 3);
        c.Dot(ex + 1, ey, eye, 2);
        c.Dot(ex, ey + 1, eye, 1);
        c.Dot(ex + 1, ey + 1, eye, 1);
        c.Dot(ex - 1, ey - 1, skin, -1);
        c.Dot(ex, ey - 1, skin, -1);
        c.Dot(ex + 1, ey - 1, skin, -1);
    }
    const Vec2 m = at(13.5, y0 - 4.0);
    c.Dot(static_cast<int>(m.x), static_cast<int>(m.y), bone, 2);
    c.Dot(static_cast<int>(m.x) + 2, static_cast<int>(m.y), bone, 2);
    c.Dot(static_cast<int>(m.x), static_cast<int>(m.y) + 1, bone, 1);
    return c.Resolve(true);
}

// ---------------------------------------------------------------- bats
struct BatPose {
    // One unit turns the wrist by 50 degrees.
    double wing = 0.0;  ///< -1 down .. 1 up
    // Only the body ellipse turns; the ears, face and feet keep their positions.
    double tilt = 0.0;  ///< body angle, degrees (positive = nose down)
    double jaw = 0.0;
    bool hurt = false;
    // Pixels by which the whole bat shifts inside its frame. The pivot stays put, so positive
    // values carry it forward in the game as well.
    double lunge = 0.0;
};

Image PaintBat(const BatPose& p) {
    constexpr int kW = 48, kH = 40;
    ShapeCanvas c(kW, kH);
    const Frame at{kW / 2.0 + p.lunge, kH / 2.0};
    const int fur = c.AddMaterial(Ramp{Pal::Night, Pal::Violet, Pal::Purple, Pal::Orchid});
    const int wing = c.AddMaterial(Ramp{Pal::Night, Pal::Plum, Pal::Violet}, true);
    const int bone = c.AddMaterial(Ramp{Pal::Mist, Pal::White});
    const int mouth = c.AddMaterial(Ramp{Pal::Wine, Pal::Crimson}, false);
    const int eye = c.AddMaterial(Ramp{Pal::Crimson, Pal::Scarlet, Pal::Gold, Pal::Cream}, false);

    // Called once per side, with the body and ears painted in between, so the far wing lies behind
    // them and the near one in front. The face follows and covers the near wing's root.
    auto drawWing = [&](double side, double light) {
        // Shoulder, wrist and three finger tips; the membrane between them.
        const Vec2 sh{side * 3.0, 2.0};
        const double a = p.wing * 50.0;
        // The left side uses 180 degrees minus the right side's angle. With wing at 1 the wrists
        // point to 60 and 120 degrees, and the right wing's fingers to 10, -18 and -46.
        const Vec2 wrist = sh + Polar(side > 0 ? 10.0 + a : 170.0 - a, 10.0);
        std::vector<Vec2> tips;
        for (int f = 0; f < 3; ++f) {
            const double fa = (side > 0 ? -30.0 + a * 0.8 - f * 28.0 : 210.0 - a * 0.8 + f * 28.0);
            tips.push_back(wrist + Polar(fa, 9.0 - f * 1.5));
        }
        // The points run around the outline: shoulder, wrist, the finger tips with a notch between
        // each pair, then back to the body. Adding them in another order would make the edges
        // cross.
        std::vector<Vec2> poly{at(sh), at(wrist), at(tips[0])};
        for (int f = 1; f < 3; ++f) {
            // The midpoint between two tips is pulled 35% of the way to the wrist, which gives the
            // scalloped edge of the membrane.
            const Vec2 notch = Lerp(tips[f - 1], tips[f], 0.5) + (wrist - Lerp(tips[f - 1], tips[f], 0.5)) * 0.35;
            poly.push_back(at(notch));
            poly.push_back(at(tips[f]));
        }
        poly.push_back(at(Vec2{side * 2.0, -3.0}));
        c.Polygon(poly, wing, Lit(light));
        c.Capsule(at(sh), at(wrist), 1.1, 0.9, fur, Lit(light));
        for (const Vec2& t : tips) c.Capsule(at(wrist), at(t), 0.6, 0.4, fur, Lit(light - 0.1));
        c.Dot(static_cast<int>(at(wrist).x), static_cast<int>(at(wrist).y) - 1, bone, 0);
    };
    drawWing(-1.0, -0.25);
    // Body, ears, face.
    c.Ellipse(at(0.0, 0.0), 6.5, 6.0, p.tilt, fur, Lit(0.0));
    c.Polygon({at(0.5, 4.5), at(2.0, 10.0), at(3.8, 4.0)}, fur, Lit(0.0));
    c.Polygon({at(3.5, 4.0), at(6.5, 9.0), at(6.5, 2.5)}, fur, Lit(0.0));
    drawWing(1.0, 0.05);
    c.Ellipse(at(3.5, -1.5), 4.0, 3.5, 0, fur, Lit(0.15));
    for (double ex : {2.5, 5.5}) {
        const Vec2 e = at(ex, 0.0);
        const int x = static_cast<int>(e.x), y = static_cast<int>(e.y);
        if (p.hurt) {
            c.Dot(x, y, eye, 0);
            c.Dot(x, y + 1, eye, 0);
        } else {
            c.Dot(x, y, eye, 3);
            c.Dot(x, y + 1, eye, 1);
        }
    }
    const Vec2 m = at(4.0, -3.0);
    const int mx = static_cast<int>(m.x), my = static_cast<int>(m.y);
    // The jaw is rounded to whole rows. A value of 3 gives four mouth rows with the fangs under
    // the last one; 0 still leaves one row, so a closed mouth shows as a line.
    const int open = static_cast<int>(std::round(p.jaw));
    for (int j = 0; j <= open; ++j) {
        for (int i = -1; i <= 2; ++i) c.Dot(mx + i, my + j, mouth, j == 0 ? 1 : 0);
    }
    c.Dot(mx - 1, my + 1 + open, bone, 1);
    c.Dot(mx + 2, my + 1 + open, bone, 1);
    // Feet tucked under.
    c.Dot(static_cast<int>(at(-1.5, -6.5).x), static_cast<int>(at(-1.5, -6.5).y), fur, -1);
    c.Dot(static_cast<int>(at(1.5, -6.5).x), static_cast<int>(at(1.5, -6.5).y), fur, -1);
    return c.Resolve(true);
}

struct SwarmPose {
    double wing = 0.0;
    bool hurt = false;
    double bob = 0.0;
};

Image PaintSwarmBat(const SwarmPose& p) {
    constexpr int kW = 32, kH = 24;
    ShapeCanvas c(kW, kH);
    // Here bob is added to the pixel row, so positive values move the creature down, unlike in the
    // other poses, where bob is added to a height.
    const Frame at{kW / 2.0, kH / 2.0 + p.bob};
    const int fur = c.AddMaterial(Ramp{Pal::Night, Pal::Violet, Pal::Purple});
    const int stripe = c.AddMaterial(Ramp{Pal::Orange, Pal::Amber, Pal::Gold});
    const int wing = c.AddMaterial(Ramp{Pal::Sky, Pal::Ice, Pal::White}, false, Pal::Deep);
    const int eye = c.AddMaterial(Ramp{Pal::Crimson, Pal::Scarlet, Pal::Cream}, false);
    const int sting = c.AddMaterial(Ramp{Pal::Wine, Pal::Crimson, Pal::Mist});
    // The same beat turns the far wing by -40 - a and the near one by 40 + a, so they rock in
    // opposite directions.
    const double a = p.wing * 40.0;
    // Buzzing wings behind, then the striped body with a stinger.
    c.Ellipse(at(Vec2{-2.0, 4.0} + Polar(120.0 + a, 4.0)), 5.0, 2.6, -40.0 - a, wing, Lit(-0.2));
    c.Capsule(at(-6.0, -1.0), at(-10.5, -3.5), 1.6, 0.3, sting, Lit(0.0));
    c.Ellipse(at(-1.5, 0.0), 6.0, 4.5, 0, fur, Lit(0.0));
    for (int s = 0; s < 2; ++s) {
        c.Ellipse(at(-4.5 + s * 3.5, 0.0), 1.1, 4.0, 0, stripe, Lit(0.1));
    }
    c.Ellipse(at(4.5, 1.0), 3.8, 3.6, 0, fur, Lit(0.15));
    c.Polygon({at(3.0, 3.5), at(3.5, 7.5), at(5.5, 4.0)}, fur, Lit(0.0));
    c.Ellipse(at(Vec2{1.0, 4.5} + Polar(80.0 + a, 4.0)), 5.0, 2.6, 40.0 + a, wing, Lit(0.1));
    const Vec2 e = at(6.0, 1.5);
    c.Dot(static_cast<int>(e.x), static_cast<int>(e.y), eye, p.hurt ? 0 : 2);
    c.Dot(static_cast<int>(e.x), static_cast<int>(e.y) + 1, eye, p.hurt ? 0 : 1);
    c.Dot(static_cast<int>(e.x) + 1, static_cast<int>(e.y) + 2, sting, 2);
    return c.Resolve(true);
}

// ---------------------------------------------------------------- missile
Image PaintMissile(int frame) {
    constexpr int kW = 40, kH = 20;
    ShapeCanvas c(kW, kH);
    // The origin sits 2 pixels right of centre to leave room for the exhaust. At its longest the
    // flame reaches 19 behind the origin, which is column 3, while the nose ends at about 34.5.
    const Frame at{kW / 2.0 + 2.0, kH / 2.0};
    const int metal = c.AddMaterial(Ramp{Pal::Slate, Pal::Stone, Pal::Ash, Pal::Mist, Pal::White});
    const int red = c.AddMaterial(Ramp{Pal::Wine, Pal::Crimson, Pal::Scarlet});
    const int glass = c.AddMaterial(Ramp{Pal::Orange, Pal::Gold, Pal::Cream}, false);
    const int fire = c.AddMaterial(Ramp{Pal::Crimson, Pal::Scarlet, Pal::Orange, Pal::Amber, Pal::Gold, Pal::Cream},
                                   false, Pal::Wine);
    // Exhaust first so the body covers its root.
    const double len = 7.0 + (frame % 2) * 3.0 + (frame == 2 ? 1.5 : 0.0);
    // The flame bends one way on even frames and the other way on odd ones. Its length is 7, 10,
    // 8.5 and 10, so frames 1 and 3 look the same.
    const double wob = (frame % 2 ? 1.0 : -1.0) * 0.8;
    // Three strokes share one root, each shorter, thinner and further along the ramp than the
    // last, so the hottest colour stays near the nozzle.
    c.Stroke(at(-9.0, 0.0), at(-9.0 - len * 0.5, wob), at(-9.0 - len, -wob), 3.6, 0.6, fire, Step(1, 6));
    c.Stroke(at(-9.0, 0.0), at(-9.0 - len * 0.35, wob * 0.5), at(-9.0 - len * 0.65, 0.0), 2.4, 0.4, fire, Step(3, 6));
    c.Stroke(at(-9.0, 0.0), at(-10.0, 0.0), at(-9.0 - len * 0.3, 0.0), 1.3, 0.3, fire, Step(5, 6));
    // Fins.
    c.Polygon({at(-8.0, 3.0), at(-12.0, 7.5), at(-9.5, 7.5), at(-3.0, 3.0)}, red, Lit(0.1));
    c.Polygon({at(-8.0, -3.0), at(-12.0, -7.5), at(-9.5, -7.5), at(-3.0, -3.0)}, red, Lit(-0.15));
    // Body and nose cone.
    c.Capsule(at(-9.0, 0.0), at(5.0, 0.0), 3.8, 3.8, metal, Lit(0.0));
    c.Polygon({at(5.0, 3.8), at(9.0, 2.8), at(12.5, 0.0), at(9.0, -2.8), at(5.0, -3.8)}, red, Lit(0.0));
    c.Capsule(at(-1.0, 3.2), at(-1.0, -3.2), 0.8, 0.8, red, Lit(-0.1));
    // A glowing eye that hunts you.
    c.Circle(at(2.0, 0.5), 1.7, glass, Glow(0.1));
    return c.Resolve(true);
}

}  // namespace

// The frame must be from 0 to 5, as it indexes two tables of six without a check. Every distance
// except the drift of the smoke scales with size, the side of the square image.
Image PaintExplosion(int frame, int size) {
    // Shared by the missile's blast: a fireball that grows, whitens, then turns to smoke.
    ShapeCanvas c(size, size);
    const Frame at{size / 2.0, size / 2.0};
    const int fire = c.AddMaterial(Ramp{Pal::Wine, Pal::Crimson, Pal::Scarlet, Pal::Orange, Pal::Amber, Pal::Gold,
                                        Pal::Cream, Pal::White},
                                   false, Pal::Wine);
    const int smoke = c.AddMaterial(Ramp{Pal::Night, Pal::Plum, Pal::Stone, Pal::Ash}, true, Pal::Night);
    const double grow[6] = {0.35, 0.7, 0.95, 1.0, 0.95, 0.9};
    const double heat[6] = {0.45, 0.35, 0.15, -0.15, -0.4, -0.6};
    // At size 48 the base radius grows from about 7 in frame 0 to 20 in frame 3, then shrinks
    // slightly.
    const double r = size * 0.42 * grow[frame];
    for (int k = 0; k < 7; ++k) {
        // Seven puffs stand evenly around the centre and turn 13 degrees per frame, with radii
        // cycling through 0.5, 0.62 and 0.74 of r so that the outline stays lumpy.
        const double a = k * 360.0 / 7.0 + frame * 13.0;
        const Vec2 off = Polar(a, r * 0.45);
        const double rr = r * (0.5 + 0.12 * (k % 3));
        // From frame 3 the puffs are smoke and drift up by 1.5 pixels times the frame number. The
        // core below stays fire through frame 4, shrinking from 0.5 to 0.4 of r, and is gone in
        // frame 5.
        if (frame >= 3) {
            c.Circle(at(off + Vec2{0.0, frame * 1.5}), rr * (frame == 5 ? 0.8 : 1.0), smoke, Lit(-0.1));
        } else {
            c.Circle(at(off), rr, fire, Glow(heat[frame]));
        }
    }
    if (frame < 5) {
        c.Circle(at(Vec2{0.0, 0.0}), r * (frame >= 3 ? 0.5 - 0.1 * (frame - 3) : 0.7), fire, Glow(heat[frame] + 0.25));
    }
    Image img = c.Resolve(frame >= 3);
    // The dissolve amount is 0.25 in frame 4 and 0.55 in frame 5. The seed changes with the frame,
    // so the two do not share one pattern of holes as death frames do.
    if (frame >= 4) img = Dissolve(img, 0.25 + 0.3 * (frame - 4), Colour(Pal::Ash), 900 + frame);
    return img;
}

namespace {

// Paints each pose and stores it as the clip name plus "_" and its index, which are the names
// other painters look sprites up by. The painter has to accept the list's pose type. A strike of
// -1 adds no event; any other value is a frame index and has to be below the number of poses.
template <typename Pose, typename Painter>
void AddClip(Atlas& atlas, const std::string& clip, const std::vector<Pose>& poses, Painter paint, double fps,
             bool loop, Vec2 pivot, int strike = -1) {
    Clip c;
    c.fps = fps;
    c.loop = loop;
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const std::string name = clip + "_" + std::to_string(i);
        atlas.AddSprite(name, paint(poses[i]), pivot);
        c.frames.push_back(name);
    }
    if (strike >= 0) c.events.push_back({strike, "strike"});
    atlas.AddClip(clip, c);
}

void AddFrames(Atlas& atlas, const std::string& clip, const std::vector<Image>& frames, double fps, bool loop,
               Vec2 pivot) {
    atlas.AddAnimation(clip, frames, fps, loop, pivot);
}

// The first frame is the flashed version and the second the plain one, so at 10 frames per second
// the whole reaction lasts 0.2 seconds.
std::vector<Image> HurtFrames(const Image& hit) { return {Flash(hit, 0.55), hit}; }

std::vector<Image> DeathFrames(const Image& last, int count, std::uint32_t seed) {
    std::vector<Image> v;
    for (int i = 0; i < count; ++i) {
        // The half added to the count keeps the amount below 1: six frames run from about 0.15 to
        // 0.92. All frames start from the same picture and seed, so each is a further stage of one
        // dissolve.
        v.push_back(Dissolve(last, (i + 1.0) / (count + 0.5), kDissolveEdge, seed));
    }
    return v;
}

}  // namespace

Atlas BuildEnemiesAtlas() {
    Atlas atlas("enemies");
    // Walkers pivot on the bottom edge so that they stand on the ground; fliers and the missile
    // pivot on the middle of the frame.
    const Vec2 feet{0.5, 0.0};
    const Vec2 centre{0.5, 0.5};

    // Brawler: frames 64 x 56, feet 2 px left of centre.
    const Vec2 brawlerPivot{30.0 / 64.0, 0.0};
    AddClip(atlas, "brawler_idle", BrawlerIdle(), PaintBrawler, 6.0, true, brawlerPivot);
    AddClip(atlas, "brawler_walk", BrawlerWalk(false), PaintBrawler, 9.0, true, brawlerPivot);
    AddClip(atlas, "brawler_run", BrawlerWalk(true), PaintBrawler, 14.0, true, brawlerPivot);
    AddClip(atlas, "brawler_attack", BrawlerAttack(), PaintBrawler, 10.0, false, brawlerPivot, kBrawlerStrikeFrame);
    {
        BrawlerPose h;
        h.lean = -14.0;
        h.hurt = true;
        h.jaw = 2.0;
        h.fistF = {10.0, 14.0};
        h.fistB = {-12.0, 12.0};
        AddFrames(atlas, "brawler_hurt", HurtFrames(PaintBrawler(h)), 10.0, false, brawlerPivot);
        // Death builds on the hurt pose, keeping its fists and open jaw while leaning further back
        // and sinking by 2. The hurt frames therefore have to be painted before these lines.
        h.lean = -20.0;
        h.bob = -2.0;
        AddFrames(atlas, "brawler_death", DeathFrames(PaintBrawler(h), 6, 301), 10.0, false, brawlerPivot);
    }

    // Spiker: frames 48 x 40.
    {
        std::vector<SpikerPose> idle(4), walk(6), attack(5);
        for (int i = 0; i < 4; ++i) {
            idle[i].bob = i == 2 ? -0.5 : 0.0;
            idle[i].spike = 1.0 + (i == 1 || i == 2 ? 0.05 : 0.0);
        }
        for (int i = 0; i < 6; ++i) {
            walk[i].walking = true;
            // The phase stops at 5/6, because a last frame at 1 would repeat the first and make
            // the loop stutter.
            walk[i].legPhase = i / 6.0;
            walk[i].bob = (i % 3 == 0) ? 0.0 : -0.6;
        }
        // The attack first pulls the spikes in and squats, then in frame 2 shoots them out to 1.65
        // while the body jumps up, and eases back. Both tables are read by frame and need one
        // entry per pose.
        const double spike[5] = {0.75, 0.9, 1.65, 1.55, 1.1};
        const double crouch[5] = {1.5, 0.5, -1.5, -1.0, 0.0};
        for (int i = 0; i < 5; ++i) {
            attack[i].spike = spike[i];
            attack[i].crouch = crouch[i];
        }
        AddClip(atlas, "spiker_idle", idle, PaintSpiker, 6.0, true, feet);
        AddClip(atlas, "spiker_walk", walk, PaintSpiker, 10.0, true, feet);
        AddClip(atlas, "spiker_attack", attack, PaintSpiker, 12.0, false, feet, kSpikerStrikeFrame);
        SpikerPose h;
        h.hurt = true;
        h.spike = 0.8;
        h.crouch = 1.0;
        AddFrames(atlas, "spiker_hurt", HurtFrames(PaintSpiker(h)), 10.0, false, feet);
        AddFrames(atlas, "spiker_death", DeathFrames(PaintSpiker(h), 5, 302), 10.0, false, feet);
    }

    // Bat: frames 48 x 40, pivot at the body's centre.
    {
        std::vector<BatPose> fly(4), attack(4);
        // Frames 1 and 3 share one wing height, passed once on the way down and once on the way
        // up, so the beat loops evenly.
        const double wing[4] = {1.0, 0.2, -0.8, 0.2};
        for (int i = 0; i < 4; ++i) fly[i].wing = wing[i];
        attack[0].wing = 1.0;
        attack[0].jaw = 1.0;
        // The bat draws back 2 pixels before it snaps and is 3 pixels forward in frame 2, when the
        // jaw is widest.
        attack[0].lunge = -2.0;
        attack[1].wing = 0.6;
        attack[1].tilt = 15.0;
        attack[1].jaw = 2.0;
        attack[2].wing = -0.6;
        attack[2].tilt = 25.0;
        attack[2].jaw = 3.0;
        attack[2].lunge = 3.0;
        attack[3].wing = 0.0;
        attack[3].tilt = 10.0;
        attack[3].jaw = 1.0;
        AddClip(atlas, "bat_fly", fly, PaintBat, 12.0, true, centre);
        AddClip(atlas, "bat_attack", attack, PaintBat, 12.0, false, centre, kBatStrikeFrame);
        BatPose h;
        h.hurt = true;
        h.wing = 0.8;
        h.jaw = 1.0;
        AddFrames(atlas, "bat_hurt", HurtFrames(PaintBat(h)), 10.0, false, centre);
        // The death pose keeps the hurt eye and open jaw but drops the wings and tips the body.
        h.wing = -0.5;
        h.tilt = 40.0;
        AddFrames(atlas, "bat_death", DeathFrames(PaintBat(h), 4, 303), 10.0, false, centre);
    }

    // Swarm bat: frames 32 x 24.
    {
        std::vector<SwarmPose> fly(3);
        // The beat only goes down and then jumps back to the top; at 20 frames per second the
        // three frames take 0.15 seconds.
        const double wing[3] = {1.0, -0.2, -1.0};
        for (int i = 0; i < 3; ++i) {
            fly[i].wing = wing[i];
            fly[i].bob = i == 1 ? 0.5 : 0.0;
        }
        AddClip(atlas, "swarmbat_fly", fly, PaintSwarmBat, 20.0, true, centre);
        SwarmPose h;
        h.hurt = true;
        AddFrames(atlas, "swarmbat_hurt", HurtFrames(PaintSwarmBat(h)), 10.0, false, centre);
        AddFrames(atlas, "swarmbat_death", DeathFrames(PaintSwarmBat(h), 4, 304), 12.0, false, centre);
    }

    // Homing missile: frames 40 x 20, and its blast.
    {
        std::vector<Image> fly, blast;
        for (int i = 0; i < 4; ++i) fly.push_back(PaintMissile(i));
        // The count of six is the full range PaintExplosion accepts, so a longer blast needs
        // longer tables there first.
        for (int i = 0; i < 6; ++i) blast.push_back(PaintExplosion(i, 48));
        AddFrames(atlas, "missile_fly", fly, 16.0, true, centre);
        AddFrames(atlas, "missile_explode", blast, 16.0, false, centre);
    }
    return atlas;
}

}  // namespace artgen
