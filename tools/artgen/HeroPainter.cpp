/*
 * Paints one hero pose as a picture by stacking simple shapes from the far side of the body to the
 * near side, then adding the light of a swing on top. The body hangs from the hip: a leaning,
 * squashable frame places the torso, head and scarf, while the feet stay in ground coordinates and
 * the hands are plain offsets from the hip. Colours come from the skin's ramps, and the pose's
 * dimming is fed into most of the lighting. The drawing order is part of the picture, since near
 * parts have to cover far ones.
 */
#include "HeroPainter.h"

#include "Noise.h"
#include "PaintKit.h"
#include "ShapeCanvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {


// The pose's ground point lands in column originX on the bottom row, so a 48-high picture has
// height 0 at row 47 and a standing head centre, 24.5 up, at 22.5. A caller that sets a pivot has
// to use the same originX.
Image HeroPainter::Paint(const HeroPose& p, int width, int height, int originX) const {
    ShapeCanvas c(width, height);
    const double oy = height - 1.0;
    // Hero space (y up) to picture space (y down).
    auto at = [&](Vec2 q) { return Vec2{originX + q.x, oy - q.y}; };

    const int flame = c.AddMaterial(skin_.flame, false, skin_.flameLine);
    const int face = c.AddMaterial(skin_.face, true, Pal::Ink);
    const int cloak = c.AddMaterial(skin_.cloak);
    const int scarf = c.AddMaterial(skin_.scarf);
    const int legs = c.AddMaterial(skin_.legs);
    const int boots = c.AddMaterial(skin_.boots);
    // Two-tone ramp for the face details: step 0 is the dark of the eyes and mouth, step 1 the
    // glint.
    const int eye = c.AddMaterial(Ramp{Pal::Ink, Pal::White}, false);
    const int blush = c.AddMaterial(Ramp{skin_.face.At(0)}, false);
    const int flameSteps = skin_.flame.Size();
    // Added to the light of the shapes drawn with Lit, reaching -0.55 at full dimming. Shapes
    // drawn with Step ignore it; the crest lowers its own step instead.
    const double dim = -0.55 * p.dim;

    // The body's own frame: `up` along the spine, `fwd` across it.
    const double lr = p.lean * kPi / 180.0;
    // Positive lean tips forward: at 0 degrees up is (0, 1) and fwd is (1, 0), at 90 they are (1,
    // 0) and (0, -1).
    const Vec2 up{std::sin(lr), std::cos(lr)};
    const Vec2 fwd{std::cos(lr), -std::sin(lr)};
    const Vec2 hip{p.hipX, 8.0 + p.hipY};
    // Squash scales only the distance along the spine, measured from the hip, so a squashed body
    // shortens without moving hip or feet.
    auto body = [&](double u, double v) { return hip + fwd * u + up * (v * p.squash); };

    // headTilt is a shift in pixels across the spine, not an angle.
    const Vec2 head = body(0.5 + p.headTilt, 16.5);
    const double headR = 8.6;

    // Scarf tail, a short cape behind the back that flies up with speed.
    {
        const double lift = p.scarfLift;
        const Vec2 neck = body(-3.0, 9.8);
        const Vec2 k = body(-7.5, 7.5 + lift * 0.6);
        // The tip trails further back for lift of either sign but rises or falls with it. A lift
        // of 5 puts it at 11.5 behind and 9.0 up, nearly level with the neck; 0 leaves it hanging
        // at 8.5 behind and 2.5 up.
        const Vec2 tip = body(-8.5 - std::fabs(lift) * 0.6, 2.5 + lift * 1.3);
        c.Stroke(at(neck), at(k), at(tip), 2.6, 1.5, scarf, Lit(dim - 0.15));
    }

    auto limb = [&](Vec2 from, Vec2 to, double bend, double r0, double r1, int mat, double light) {
        // The bend is a horizontal shift of the middle point, forward when positive, and does not
        // turn with the body's lean.
        const Vec2 mid = Lerp(from, to, 0.5) + Vec2{bend, 0.0};
        c.Stroke(at(from), at(mid), at(to), r0, r1, mat, Lit(light));
    };
    auto boot = [&](Vec2 foot, double light) {
        // foot is the sole: the centre sits 1.9 up with a half-height of 2.0, so the boot just
        // meets the ground, and the 0.8 forward makes a toe.
        c.Ellipse(at(foot + Vec2{0.8, 1.9}), 3.1, 2.0, 0.0, boots, Lit(light));
    };

    // Far arm and far leg, a step darker.
    const Vec2 shoulderB = body(-2.8, 8.2);
    const Vec2 shoulderF = body(2.6, 8.2);
    // The shoulder follows lean and squash but the hand does not; it is offset from the hip in
    // upright axes. Changing only the lean of a pose therefore stretches or shortens the arms.
    limb(shoulderB, hip + p.handBack, -1.0, 1.9, 1.6, cloak, dim - 0.25);
    c.Circle(at(hip + p.handBack), 1.9, face, Lit(dim - 0.2));
    // The leg ends 2 above the sole, inside the boot, which is drawn afterwards and hides the
    // join.
    limb(body(-1.6, 0.5), p.footBack + Vec2{0.0, 2.0}, p.kneeBack, 2.3, 2.0, legs, dim - 0.2);
    boot(p.footBack, dim - 0.25);

    // Cloak: a rounded bell from shoulders to hem.
    c.Polygon({at(body(-4.6, 9.5)), at(body(4.6, 9.5)), at(body(6.3, 1.0)), at(body(3.5, -0.6)),
               at(body(-3.5, -0.6)), at(body(-6.8, 1.2))},
              cloak, Lit(dim + 0.05));
    c.Ellipse(at(body(0.0, 6.2)), 5.4, 4.8, p.lean, cloak, Lit(dim + 0.1));
    // Belt.
    c.Capsule(at(body(-5.6, 2.4)), at(body(5.9, 2.4)), 0.8, 0.8, scarf, Step(0, 3));

    // Near leg.
    limb(body(1.6, 0.5), p.footFront + Vec2{0.0, 2.0}, p.kneeFront, 2.3, 2.0, legs, dim);
    boot(p.footFront, dim);

    // Flame crest behind the head: four nested layers, hottest innermost.
    const double flick = p.flicker * 2.0 * kPi;
    struct Tongue {
        double baseAngle;
        double length;
        double spread;
    };
    const Tongue tongues[3] = {{155.0, 10.0, 34.0}, {115.0, 13.5, 12.0}, {78.0, 9.5, -6.0}};
    const double layerLen[4] = {1.0, 0.82, 0.62, 0.38};
    const double layerR[4] = {4.4, 3.5, 2.6, 1.7};
    for (int layer = 0; layer < 4; ++layer) {
        for (int i = 0; i < 3; ++i) {
            const Tongue& t = tongues[i];
            const double wob = std::sin(flick + i * 2.1);
            // The differing phase per tongue keeps the three from swaying and stretching in
            // unison; the length varies by 13 percent either way.
            const double len = t.length * p.flameSize * (1.0 + 0.13 * std::sin(flick * 1.0 + i * 1.7));
            const Vec2 base = head + Polar(t.baseAngle, headR * 0.5);
            // The body's lean is not included, so a pose must set flameLean itself to make the
            // crest stream.
            const double dir = 90.0 + t.spread + p.flameLean + wob * 6.0;
            const Vec2 tip = base + Polar(dir, len * layerLen[layer]);
            const Vec2 k = Lerp(base, tip, 0.5) + Polar(dir + 90.0, 1.6 * std::cos(flick + i));
            // The four layers take steps 1, 2, 3 and 5, capped at the ramp's last. Full dimming
            // takes 3 off below, leaving 0, 0, 0 and 2, so the core is the last part to glow.
            const int step = std::min(flameSteps - 1, 1 + layer + (layer == 3 ? 1 : 0));
            // Thickness stops shrinking at 0.45 while length does not. At the 0.12 flame size
            // ending the death clip, the longest tongue is only about 1.6 long but still about 2
            // in radius, so an ember remains instead of a hairline.
            c.Stroke(at(base), at(k), at(tip), layerR[layer] * std::max(0.45, p.flameSize), 0.35, flame,
                     Step(std::max(0, step - static_cast<int>(p.dim * 3.0)), flameSteps));
        }
    }

    // Head: a glowing ball, slightly wider than tall.
    c.Ellipse(at(head), headR + 0.6, headR * p.squash, 0.0, face, Lit(dim - 0.1));

    // Face: eyes look forward (right), with a glint; a touch of blush below.
    const Vec2 eyeA = head + Vec2{2.2, -0.5};
    const Vec2 eyeB = head + Vec2{6.4, -0.5};
    for (const Vec2& e : {eyeA, eyeB}) {
        const Vec2 q = at(e);
        // Snapping to whole pixels first keeps the eye's pattern intact; the dots below are all
        // placed relative to this one.
        const int ex = static_cast<int>(std::floor(q.x));
        const int ey = static_cast<int>(std::floor(q.y));
        switch (p.eyes) {
            case HeroPose::Eyes::Open:
            case HeroPose::Eyes::Wide:
                // Rows count downward, so this block is two wide and four high, from ey - 2 to ey
                // + 1. Wide adds one more row on top.
                for (int dy = -2; dy <= 1; ++dy) {
                    c.Dot(ex, ey + dy, eye, 0);
                    c.Dot(ex + 1, ey + dy, eye, 0);
                }
                if (p.eyes == HeroPose::Eyes::Wide) {
                    c.Dot(ex, ey - 3, eye, 0);
                    c.Dot(ex + 1, ey - 3, eye, 0);
                }
                // Must follow the dark dots, since it replaces one of them.
                c.Dot(ex, ey - 2, eye, 1);
                break;
            case HeroPose::Eyes::Squint:
                c.Dot(ex, ey - 1, eye, 0);
                c.Dot(ex + 1, ey - 1, eye, 0);
                c.Dot(ex, ey, eye, 0);
                c.Dot(ex + 1, ey, eye, 0);
                break;
            case HeroPose::Eyes::Closed:
                c.Dot(ex, ey, eye, 0);
                c.Dot(ex + 1, ey, eye, 0);
                c.Dot(ex - 1, ey - 1, eye, 0);
                break;
            case HeroPose::Eyes::Hurt: {
                const int s = (&e == &eyeA) ? 1 : -1;
                c.Dot(ex, ey - 2, eye, 0);
                c.Dot(ex + (s > 0 ? 1 : 0), ey - 1, eye, 0);
                c.Dot(ex + (s > 0 ? 1 : 0), ey, eye, 0);
                c.Dot(ex, ey + 1, eye, 0);
                c.Dot(ex + 1, ey - 1 + (s > 0 ? 0 : 1), eye, 0);
                break;
            }
        }
    }
    {
        const Vec2 b = at(head + Vec2{8.2, -3.5});
        c.Dot(static_cast<int>(b.x), static_cast<int>(b.y), blush, 0);
        const Vec2 b2 = at(head + Vec2{0.4, -3.5});
        c.Dot(static_cast<int>(b2.x), static_cast<int>(b2.y), blush, 0);
        c.Dot(static_cast<int>(b2.x) - 1, static_cast<int>(b2.y), blush, 0);
        if (p.mouthOpen) {
            const Vec2 m = at(head + Vec2{4.8, -4.2});
            c.Dot(static_cast<int>(m.x), static_cast<int>(m.y), eye, 0);
            c.Dot(static_cast<int>(m.x) + 1, static_cast<int>(m.y), eye, 0);
            c.Dot(static_cast<int>(m.x), static_cast<int>(m.y) + 1, eye, 0);
            c.Dot(static_cast<int>(m.x) + 1, static_cast<int>(m.y) + 1, eye, 0);
        }
    }

    // Scarf wrap at the neck.
    c.Ellipse(at(body(0.2, 9.8)), 5.6, 2.2, p.lean, scarf, Lit(dim));

    // The flame blade, held in the near hand.
    if (p.blade) {
        // The blade is measured from the hand along its angle: grip 2.5 behind, crosspiece 1.6
        // ahead, flame from 2 to 16 ahead. The arm and fist are drawn afterwards to cover the
        // grip.
        const Vec2 hand = hip + p.handFront;
        const Vec2 dir = Polar(p.bladeAngle, 1.0);
        const int guard = c.AddMaterial(Ramp{Pal::Soil, Pal::Clay, Pal::Sand});
        c.Capsule(at(hand - dir * 2.5), at(hand), 1.1, 1.1, guard, Lit(dim - 0.2));
        // A fixed ramp step rather than Lit keeps the blade burning at one brightness, with a
        // thinner, hotter core laid over it.
        c.Capsule(at(hand + dir * 2.0), at(hand + dir * 16.0), 2.0, 0.7, flame,
                  Step(std::min(flameSteps - 1, 3), flameSteps));
        c.Capsule(at(hand + dir * 2.5), at(hand + dir * 14.0), 0.9, 0.3, flame,
                  Step(flameSteps - 1, flameSteps));
        const Vec2 side = Polar(p.bladeAngle + 90.0, 1.0);
        c.Capsule(at(hand + dir * 1.6 - side * 2.8), at(hand + dir * 1.6 + side * 2.8), 1.0, 1.0, guard, Lit(dim));
    }

    // Near arm over the body, hand glowing.
    limb(shoulderF, hip + p.handFront, 1.0, 1.9, 1.6, cloak, dim + 0.05);
    c.Circle(at(hip + p.handFront), 2.0, face, Lit(dim + 0.1));

    Image out = c.Resolve(true);

    // The swing's arc is light, not matter: drawn without an outline on top.
    if (p.smear) {
        // The arc turns about a point just under the near shoulder, not the hand, so leaning or
        // moving the hip shifts the whole arc.
        const Vec2 centre = at(shoulderF + Vec2{0.0, -1.0});
        Image arc(width, height);
        const double from = p.smearFrom, to = p.smearTo;
        // Signed, so one formula serves both swing directions: 125 to -12 gives -137, and a pixel
        // at 56.5 degrees gets t = -68.5 / -137 = 0.5. The two angles must differ, because this is
        // a divisor.
        const double span = to - from;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Measured from the pixel's centre, with y turned upward again so the angles match
                // those in the pose.
                const double dx = x + 0.5 - centre.x, dy = centre.y - (y + 0.5);
                const double r = std::sqrt(dx * dx + dy * dy);
                double a = std::atan2(dy, dx) * 180.0 / kPi;
                // Position along the swing: 0 at the trailing end, 1 at the blade.
                double t = (a - from) / span;
                // atan2 yields -180 to 180, but a sweep may run past that. From 200 to 100, a
                // pixel at 190 reads as -170 and gives t = 3.7; adding a turn gives (190 - 200) /
                // -100 = 0.1, which is inside.
                for (int wrap = -1; wrap <= 1 && (t < 0.0 || t > 1.0); ++wrap) {
                    t = (a + wrap * 360.0 - from) / span;
                }
                if (t < 0.0 || t > 1.0) {
                    continue;
                }
                const double outer = 19.0;
                // The outer radius is constant and the inner edge moves in, making a crescent: 2
                // thick at the trailing end and 9 at the blade, or about 7 there with a smearFade
                // of 0.55.
                const double thick = 2.0 + 7.0 * std::pow(t, 1.4) * (1.0 - 0.5 * p.smearFade);
                const double inner = outer - thick;
                if (r > outer || r < inner) {
                    continue;
                }
                // Fading eats the arc from its trailing end. With smearFade 0.55 nothing shows
                // below t = 0.495, the next stretch is dithered, and it is solid from 0.845 on.
                const double fade = t - p.smearFade * 0.9;
                if (fade < 0.0 || (fade < 0.35 && !DitherPick(fade / 0.35, x, y))) {
                    continue;
                }
                const double edge = (r - inner) / std::max(1.0, thick);
                int step = static_cast<int>(fade * 3.0 + edge * 2.5) + 1;
                // Heat grows towards the blade and the outer edge. The raw step can reach 6, so it
                // is held to the ramp; the range is valid only if the flame has at least two
                // steps.
                step = std::clamp(step, 1, flameSteps - 1);
                // The outermost pixel of the arc takes the hottest colour along its whole length,
                // giving the swing a sharp rim.
                if (r > outer - 1.0) {
                    step = flameSteps - 1;
                }
                arc.Set(x, y, skin_.flame.ColourAt(step));
            }
        }
        out.Draw(arc, 0, 0);
    }
    return out;
}

}  // namespace artgen
