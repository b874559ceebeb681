/*
 * Builds the hero's sprite sheet for one skin by describing each animation as a short list of body
 * poses and having them painted one by one. The pose functions only fill HeroPose values and know
 * nothing of colours or frame sizes. BuildHeroAtlas hands each pose to one shared HeroPainter,
 * stores the picture under the clip's name and index, then registers the clip with its speed,
 * looping and events. Feet are placed from the ground point but hands are offsets from the hip, so
 * moving the hip carries the hands and leaves the feet planted.
 */
#include "HeroArt.h"

#include "HeroPainter.h"

#include <cmath>
#include <string>
#include <vector>

namespace artgen {

namespace {

using Eyes = HeroPose::Eyes;

constexpr int kFrame = 48;        // ordinary frames: 48 x 48, feet at the centre
constexpr int kSwingWidth = 64;   // swing frames are wider to hold the blade's arc
constexpr int kSwingOrigin = 22;  // feet column in a swing frame

std::vector<HeroPose> Idle() {
    std::vector<HeroPose> frames;
    const double bob[4] = {0.0, -0.4, -0.9, -0.4};
    for (int i = 0; i < 4; ++i) {
        HeroPose p;
        p.hipY = bob[i];
        p.footBack = {-3.4, 0};
        p.footFront = {3.4, 0};
        p.kneeBack = p.kneeFront = 0.8;
        p.handBack = {-5.6, 3.2 + bob[i] * 0.4};
        p.handFront = {5.4, 3.0 + bob[i] * 0.4};
        p.flicker = i / 4.0;
        p.flameLean = 6.0;
        p.scarfLift = -0.5 + bob[i];
        p.eyes = i == 2 ? Eyes::Closed : Eyes::Open;
        frames.push_back(p);
    }
    return frames;
}

// One full stride in 45 degree steps, the two feet half a turn apart. While sin(th) is positive
// the front foot stays on the ground and slides from x = 6 to -6; while it is negative the foot
// swings forward through the air. At i = 6 it passes x = 0 at its full lift of 4.5, with the knee
// bend at 4.0.
std::vector<HeroPose> Run() {
    std::vector<HeroPose> frames;
    for (int i = 0; i < 8; ++i) {
        const double th = 2.0 * kPi * i / 8.0;
        HeroPose p;
        const double liftF = std::max(0.0, -std::sin(th));
        const double liftB = std::max(0.0, std::sin(th));
        p.footFront = {6.0 * std::cos(th), 4.5 * liftF};
        p.footBack = {-6.0 * std::cos(th), 4.5 * liftB};
        p.kneeFront = 1.5 + 2.5 * liftF;
        p.kneeBack = 1.5 + 2.5 * liftB;
        // Twice the stride's frequency, since the body sinks and rises once per step: -0.5 at i =
        // 0 with the feet furthest apart, 1.3 at i = 2 as they pass.
        p.hipY = 0.4 - 0.9 * std::cos(2.0 * th);
        p.lean = 12.0;
        // The cosine is subtracted so that each arm swings against the leg on its own side: at i =
        // 0 the front foot is at 6 and the front hand at -4.
        p.handFront = {1.0 - 5.0 * std::cos(th), 5.0 + 1.5 * std::sin(th)};
        p.handBack = {-1.0 + 5.0 * std::cos(th), 5.0 - 1.5 * std::sin(th)};
        p.flameLean = 30.0;
        // Runs through two whole flame turns in eight frames, so the loop still closes.
        p.flicker = i / 4.0;
        p.scarfLift = 2.5 + 1.5 * std::sin(2.0 * th);
        frames.push_back(p);
    }
    return frames;
}

std::vector<HeroPose> Jump() {
    HeroPose a;
    a.squash = 1.06;
    a.hipY = 0.5;
    a.footFront = {3.5, 5.0};
    a.footBack = {-2.5, 1.5};
    a.kneeFront = 3.0;
    a.handFront = {6.5, 11.0};
    a.handBack = {-6.0, 9.0};
    a.flameLean = 38.0;
    a.flameSize = 0.95;
    a.scarfLift = -3.0;
    a.eyes = Eyes::Wide;
    // Starts as a copy, so only what changes is set below; an edit to the first pose, such as its
    // front knee or flame lean, carries over to this one.
    HeroPose b = a;
    b.squash = 1.03;
    b.footFront = {4.0, 6.0};
    b.footBack = {-3.0, 3.5};
    b.kneeBack = 3.0;
    b.handFront = {7.0, 9.5};
    b.handBack = {-6.5, 8.0};
    b.flicker = 0.5;
    b.eyes = Eyes::Open;
    return {a, b};
}

// Two alternating frames in which the feet and hands trade heights, giving a flailing loop. The
// flicker values 0 and 0.5 are opposite phases of the flame.
std::vector<HeroPose> Fall() {
    std::vector<HeroPose> frames;
    for (int i = 0; i < 2; ++i) {
        HeroPose p;
        p.footFront = {3.0, 1.5 + i * 0.5};
        p.footBack = {-2.5, 3.0 - i * 0.5};
        p.kneeFront = 1.0;
        p.kneeBack = 2.0;
        p.handFront = {6.5, 12.5 - i * 1.5};
        p.handBack = {-6.5, 11.0 + i * 1.5};
        p.flameLean = -8.0;
        p.flameSize = 1.1;
        p.flicker = i * 0.5;
        p.scarfLift = 5.0;
        p.eyes = Eyes::Wide;
        p.mouthOpen = i == 1;
        frames.push_back(p);
    }
    return frames;
}

// The squash shortens the body above the hip while the feet stay at height 0. The head centre
// drops from 8 + 16.5 = 24.5 when standing to 5.5 + 16.5 * 0.86 = 19.7 in the first frame, and the
// second frame is partway back up.
std::vector<HeroPose> Land() {
    HeroPose a;
    a.squash = 0.86;
    a.hipY = -2.5;
    a.footFront = {4.8, 0};
    a.footBack = {-4.8, 0};
    a.kneeFront = a.kneeBack = 3.0;
    a.handFront = {6.5, 2.5};
    a.handBack = {-6.5, 2.5};
    a.flameLean = -6.0;
    a.flameSize = 0.9;
    a.eyes = Eyes::Squint;
    HeroPose b = a;
    b.squash = 0.94;
    b.hipY = -1.0;
    b.kneeFront = b.kneeBack = 1.8;
    b.flicker = 0.4;
    b.eyes = Eyes::Open;
    return {a, b};
}

// The wall is on the facing side: the front hand and foot reach forward to it while the negative
// lean tips the body away.
std::vector<HeroPose> WallSlide() {
    std::vector<HeroPose> frames;
    for (int i = 0; i < 2; ++i) {
        HeroPose p;
        p.hipX = -1.0;
        p.lean = -8.0;
        p.footFront = {6.5, 3.5};
        p.footBack = {-2.0, 1.0 + i * 0.5};
        p.kneeFront = 2.5;
        p.handFront = {9.5, 12.0 - i * 0.5};
        p.handBack = {-6.0, 5.5};
        p.flameLean = -4.0;
        p.flameSize = 1.05;
        p.flicker = i * 0.5;
        p.scarfLift = 4.0;
        p.eyes = Eyes::Squint;
        frames.push_back(p);
    }
    return frames;
}

// The first frame eases in with a smaller lean and flame sweep, and the other two hold the full
// stretch. Both feet trail behind the ground point and off the ground.
std::vector<HeroPose> Dash() {
    std::vector<HeroPose> frames;
    for (int i = 0; i < 3; ++i) {
        HeroPose p;
        p.lean = i == 0 ? 22.0 : 34.0;
        p.hipY = -1.0;
        p.footFront = {-2.5, 2.0};
        p.footBack = {-8.0, 3.5};
        p.kneeFront = 2.0;
        p.kneeBack = -1.0;
        p.handFront = {8.5, 6.0};
        p.handBack = {-8.0, 7.0};
        p.flameLean = i == 0 ? 50.0 : 68.0;
        p.flameSize = 1.1;
        p.flicker = i / 3.0;
        p.scarfLift = 1.0 + i;
        p.eyes = Eyes::Squint;
        frames.push_back(p);
    }
    return frames;
}

// Shared stance for every swing frame, with both feet planted. It also turns the blade on, so a
// swing frame not built from this would be painted empty-handed unless it sets that flag itself.
HeroPose SwingBase() {
    HeroPose p;
    p.footFront = {5.0, 0};
    p.footBack = {-4.0, 0};
    p.kneeFront = 2.0;
    p.kneeBack = 1.0;
    p.handBack = {-6.0, 4.5};
    p.flameLean = 18.0;
    p.blade = true;
    return p;
}

// Downward cut: the blade goes from 130 degrees behind the head to -35 below the hand, then
// recovers to 25. The smear angles run from the trailing end to the blade, so they decrease here.
// The widest sweep, 125 to -12, belongs to f2 and must stay at index kHeroStrikeFrame, because the
// strike event is placed by index.
std::vector<HeroPose> Attack1() {
    HeroPose f0 = SwingBase();
    f0.lean = -8.0;
    f0.handFront = {-3.0, 12.5};
    f0.bladeAngle = 130.0;
    f0.eyes = Eyes::Squint;
    f0.flameLean = 8.0;
    HeroPose f1 = SwingBase();
    f1.lean = 4.0;
    f1.handFront = {4.0, 14.0};
    f1.bladeAngle = 80.0;
    f1.smear = true;
    f1.smearFrom = 145.0;
    f1.smearTo = 85.0;
    f1.flicker = 0.25;
    HeroPose f2 = SwingBase();
    f2.lean = 15.0;
    f2.hipX = 1.5;
    f2.handFront = {9.5, 6.0};
    f2.bladeAngle = -8.0;
    f2.smear = true;
    f2.smearFrom = 125.0;
    f2.smearTo = -12.0;
    f2.mouthOpen = true;
    f2.flameLean = 30.0;
    f2.flicker = 0.5;
    HeroPose f3 = SwingBase();
    f3.lean = 12.0;
    f3.hipX = 1.5;
    f3.handFront = {8.5, 3.0};
    f3.bladeAngle = -35.0;
    f3.smear = true;
    f3.smearFrom = 60.0;
    f3.smearTo = -35.0;
    // Follow-through: the painter drops the trailing part of the arc up to 0.55 * 0.9, about half
    // of it, so the swing seems to die away behind the blade.
    f3.smearFade = 0.55;
    f3.flicker = 0.75;
    HeroPose f4 = SwingBase();
    f4.lean = 4.0;
    f4.handFront = {6.0, 5.0};
    f4.bladeAngle = 25.0;
    f4.footFront = {4.0, 0};
    f4.flicker = 1.0;
    return {f0, f1, f2, f3, f4};
}

// Rising cut, the mirror of Attack1: the blade climbs from -60 to 108 degrees and the smear angles
// increase. The widest sweep is again at index 2, so both swings share one strike frame.
std::vector<HeroPose> Attack2() {
    HeroPose f0 = SwingBase();
    f0.hipY = -1.5;
    f0.lean = 10.0;
    f0.handFront = {6.0, 1.0};
    f0.bladeAngle = -60.0;
    f0.kneeFront = 3.0;
    f0.eyes = Eyes::Squint;
    HeroPose f1 = SwingBase();
    f1.hipY = -0.5;
    f1.lean = 6.0;
    f1.handFront = {8.5, 5.0};
    f1.bladeAngle = -10.0;
    f1.smear = true;
    f1.smearFrom = -70.0;
    f1.smearTo = -8.0;
    f1.flicker = 0.3;
    HeroPose f2 = SwingBase();
    f2.hipY = 0.8;
    f2.lean = -6.0;
    f2.handFront = {6.0, 13.0};
    f2.bladeAngle = 72.0;
    f2.smear = true;
    f2.smearFrom = -60.0;
    f2.smearTo = 78.0;
    f2.mouthOpen = true;
    f2.flameLean = 8.0;
    f2.flicker = 0.6;
    HeroPose f3 = SwingBase();
    f3.lean = -4.0;
    f3.handFront = {3.0, 14.0};
    f3.bladeAngle = 108.0;
    f3.smear = true;
    f3.smearFrom = 10.0;
    f3.smearTo = 110.0;
    f3.smearFade = 0.55;
    f3.flicker = 0.8;
    HeroPose f4 = SwingBase();
    f4.handFront = {5.5, 8.0};
    f4.bladeAngle = 55.0;
    f4.flicker = 1.0;
    return {f0, f1, f2, f3, f4};
}

std::vector<HeroPose> Hurt() {
    HeroPose a;
    a.lean = -15.0;
    a.hipX = -1.5;
    a.footFront = {4.0, 1.0};
    a.footBack = {-3.0, 0.0};
    a.handFront = {5.5, 10.0};
    a.handBack = {-6.5, 9.0};
    a.flameSize = 0.75;
    a.flameLean = -12.0;
    a.eyes = Eyes::Hurt;
    a.mouthOpen = true;
    a.scarfLift = 3.0;
    HeroPose b = a;
    b.lean = -8.0;
    b.hipX = -0.5;
    b.flameSize = 0.9;
    b.flicker = 0.5;
    b.mouthOpen = false;
    return {a, b};
}

std::vector<HeroPose> Death() {
    std::vector<HeroPose> frames = Hurt();
    // Keeps only the first recoil frame as the start of the collapse, so changes to that pose in
    // Hurt show here too. With the five steps below the clip has six frames, 0.6 seconds at 10
    // fps.
    frames.resize(1);
    frames[0].lean = -18.0;
    // The body topples forward over the first three steps; after that the pose hardly moves and
    // the light and flame do the fading.
    const struct {
        double hipY, hipX, lean, squash, dim, flame;
    } steps[5] = {{-3.0, 0.0, 15.0, 1.0, 0.2, 0.8},
                  {-4.5, -1.0, 38.0, 0.92, 0.45, 0.6},
                  {-5.0, -3.0, 62.0, 0.86, 0.7, 0.4},
                  {-5.0, -3.0, 64.0, 0.86, 0.9, 0.25},
                  {-5.0, -3.0, 65.0, 0.86, 1.0, 0.12}};
    for (int i = 0; i < 5; ++i) {
        HeroPose p;
        p.hipY = steps[i].hipY;
        p.hipX = steps[i].hipX;
        p.lean = steps[i].lean;
        p.squash = steps[i].squash;
        p.dim = steps[i].dim;
        p.flameSize = steps[i].flame;
        p.footFront = {4.5, 0};
        p.footBack = {-4.5, 0};
        p.kneeFront = p.kneeBack = 3.5;
        // Hands are measured from a hip at height 8 + hipY. With hipY = -5 the hip is at 3, so the
        // limit of -3 rests the hand at height 0; unlimited it would be -4, one pixel below the
        // ground.
        p.handFront = {7.0, std::max(-3.0, 1.0 + steps[i].hipY)};
        p.handBack = {-4.0, std::max(-3.0, 1.0 + steps[i].hipY)};
        p.eyes = Eyes::Closed;
        p.flicker = i / 5.0;
        p.flameLean = 20.0 + i * 6.0;
        frames.push_back(p);
    }
    return frames;
}

}  // namespace

Atlas BuildHeroAtlas(const HeroSkin& skin) {
    Atlas atlas(skin.name);
    HeroPainter painter(skin);
    // Paints one clip. Sprites are listed in pose order, so a frame number in the clip is also the
    // pose's index.
    auto add = [&](const std::string& clip, const std::vector<HeroPose>& poses, double fps, bool loop,
                   bool swing) {
        Clip c;
        c.fps = fps;
        c.loop = loop;
        for (std::size_t i = 0; i < poses.size(); ++i) {
            const std::string name = clip + "_" + std::to_string(i);
            if (swing) {
                // The pivot must match the feet column given to the painter: 22 / 64 = 0.34 here,
                // 24 / 48 = 0.5 for ordinary frames. If they disagreed, the hero would jump
                // sideways when a swing begins or ends.
                atlas.AddSprite(name, painter.Paint(poses[i], kSwingWidth, kFrame, kSwingOrigin),
                                {static_cast<double>(kSwingOrigin) / kSwingWidth, 0.0});
            } else {
                atlas.AddSprite(name, painter.Paint(poses[i], kFrame, kFrame, kFrame / 2), {0.5, 0.0});
            }
            c.frames.push_back(name);
        }
        if (swing) {
            // A swing clip needs more than kHeroStrikeFrame poses for the strike to fall on a real
            // frame. At 16 fps it comes 2 / 16 = 0.125 seconds after the start.
            c.events = {{0, "start"}, {kHeroStrikeFrame, "strike"}};
        }
        atlas.AddClip(clip, c);
    };
    // States that can last any length of time loop; one-off actions play once. The last flag
    // belongs with poses made by SwingBase, which need the wider frame.
    add("idle", Idle(), 6.0, true, false);
    add("run", Run(), 14.0, true, false);
    add("jump", Jump(), 10.0, false, false);
    add("fall", Fall(), 8.0, true, false);
    add("land", Land(), 14.0, false, false);
    add("wallslide", WallSlide(), 8.0, true, false);
    add("dash", Dash(), 15.0, false, false);
    add("attack1", Attack1(), 16.0, false, true);
    add("attack2", Attack2(), 16.0, false, true);
    add("hurt", Hurt(), 10.0, false, false);
    add("death", Death(), 10.0, false, false);
    return atlas;
}

}  // namespace artgen
