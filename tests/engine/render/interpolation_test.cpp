#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnPose.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/scene/TileGrid.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::DrawnPose;
using engine::GameObject;
using engine::RigidBody;
using engine::SpriteRenderer;
using render_test::kBlack;
using render_test::kRed;
using render_test::kWhite;

// Changes the scene inside game frames (OnFrame), as the game's behaviours do.
class Mover : public engine::Behaviour {
public:
    std::function<void()> each;
    void OnFrame() override {
        if (each) each();
    }
};

class Interpolation : public render_test::RenderWorld {
protected:
    void SetUp() override {
        Art().WriteAtlas("blocks", {{"red", kRed, kRed}});
        std::vector<render_test::TestSprite> tiles;
        for (int mask = 0; mask < 16; ++mask) tiles.push_back({"ground_" + std::to_string(mask), kRed, kRed});
        Art().WriteAtlas("tiles", tiles);
    }

    // A red block one unit wide (64 view pixels), centred on its object.
    SpriteRenderer& MakeSprite(const char* name, glm::vec3 at = {0.0f, 0.0f, 0.0f}, GameObject* parent = nullptr) {
        GameObject& o = Scene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        o.GetTransform().SetPosition(at);
        auto& s = o.AddBehaviour<SpriteRenderer>();
        s.SetSprite(Assets().GetSprite("blocks/red"));
        return s;
    }
    Mover& Each(std::function<void()> each) {
        Mover& m = Scene().CreateObject("Mover").AddBehaviour<Mover>();
        m.each = std::move(each);
        return m;
    }
    void DrawAt(float alpha) { Renderer().Render(Scene(), alpha); }
    float DrawnX(const engine::Drawable& d) { return d.Placement(Renderer()).position.x; }

    // A body gliding right at 10 units/s, no gravity, drawn by a sprite.
    RigidBody& MakeBody(bool interpolate) {
        GameObject& o = Scene().CreateObject("Ball");
        o.SetActive(false);
        auto& body = o.AddBehaviour<RigidBody>();
        body.gravityScale = 0.0f;
        body.interpolate = interpolate;
        o.AddBehaviour<SpriteRenderer>();
        o.SetActive(true);
        body.SetVelocity({10.0f, 0.0f});
        return body;
    }
    GameObject& MakeCamera() {
        GameObject& cam = Scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddBehaviour<engine::Camera>();
        return cam;
    }

    // Display frames of `hz` against game frames of 1/60 s, as the desktop loop runs
    // them: real time accumulates, the due game frames run, then a frame is drawn
    // with the share of the next game frame that has passed. Returns `read()` after
    // each display frame.
    std::vector<float> Display(float hz, int displayFrames, const std::function<float()>& read) {
        std::vector<float> seen;
        double owed = 0.0;
        for (int i = 0; i < displayFrames; ++i) {
            owed += 1.0 / hz;
            while (owed >= 1.0 / 60.0 - 1e-9) {
                owed -= 1.0 / 60.0;
                Step();
            }
            DrawAt(static_cast<float>(owed * 60.0));
            seen.push_back(read());
        }
        return seen;
    }
};

TEST_F(Interpolation, ASpriteIsDrawnBetweenItsLastTwoGameFrames) {
    SpriteRenderer& sprite = MakeSprite("Block");
    Each([&] { sprite.GetTransform().SetPosition(sprite.GetTransform().Position() + glm::vec3(1.0f, 0.0f, 0.0f)); });
    Step(2);  // at x = 1, then x = 2
    struct Case {
        float alpha;
        float x;
    };
    for (Case c : {Case{0.0f, 1.0f}, Case{0.25f, 1.25f}, Case{0.5f, 1.5f}, Case{1.0f, 2.0f}}) {
        SCOPED_TRACE(c.alpha);
        DrawAt(c.alpha);
        EXPECT_NEAR(DrawnX(sprite), c.x, 1e-5f);
        // 64 view pixels a unit; the block is one unit wide about its centre.
        const int left = static_cast<int>(std::lround(640.0f + (c.x - 0.5f) * 64.0f));
        EXPECT_EQ(Pixel(left + 1, 360), kRed);
        EXPECT_EQ(Pixel(left - 1, 360), kBlack);
    }
    // The game reads the current frame whatever was drawn.
    EXPECT_FLOAT_EQ(sprite.GetTransform().Position().x, 2.0f);
}

TEST_F(Interpolation, TurnsAndScalesBlendTheShortWayRound) {
    auto pose = [](float angle, glm::vec2 scale, bool mirrored = false) {
        DrawnPose p;
        p.angleDegrees = angle;
        p.scale = scale;
        p.mirrored = mirrored;
        return p;
    };
    struct Case {
        const char* what;
        DrawnPose from, to;
        float angle;
        glm::vec2 scale;
    };
    const Case cases[] = {
        {"quarter turn", pose(0.0f, {1, 1}), pose(90.0f, {1, 1}), 45.0f, {1, 1}},
        {"across 180", pose(170.0f, {1, 1}), pose(-170.0f, {1, 1}), 180.0f, {1, 1}},
        {"across 0", pose(-10.0f, {1, 1}), pose(10.0f, {1, 1}), 0.0f, {1, 1}},
        {"growing", pose(0.0f, {1, 2}), pose(0.0f, {3, 4}), 0.0f, {2, 3}},
        {"a flip is not blended", pose(30.0f, {1, 1}), pose(-60.0f, {2, 2}, true), -60.0f, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawnPose p = DrawnPose::Between(c.from, c.to, 0.5f);
        EXPECT_NEAR(std::remainder(p.angleDegrees - c.angle, 360.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(p.scale.x, c.scale.x, 1e-5f);
        EXPECT_NEAR(p.scale.y, c.scale.y, 1e-5f);
    }
}

// The renderer places a picture from its object's local values and its parent's
// matrix; that has to be where the object's own world matrix puts it, under any
// parent (turned, mirrored, scaled, tilted out of the plane, nested).
TEST_F(Interpolation, APlacementIsWhereItsWorldMatrixPutsIt) {
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    const glm::quat mirrored = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat tilted = glm::angleAxis(glm::radians(25.0f), glm::normalize(glm::vec3(1.0f, 0.5f, 0.0f)));
    struct Level {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    struct Case {
        const char* what;
        std::vector<Level> chain;  // root first; the last one is placed
    };
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    const Case cases[] = {
        {"at the root", {{{3.0f, -2.0f, 0.5f}, turned, {2.0f, 0.5f, 1.0f}}}},
        {"under a turned, scaled parent",
         {{{10.0f, 4.0f, 0.0f}, turned, {2.0f, 3.0f, 1.0f}}, {{1.0f, 1.0f, 0.0f}, turned, {1.0f, 1.0f, 1.0f}}}},
        {"under a mirrored parent",
         {{{-5.0f, 0.0f, 0.0f}, mirrored, {1.0f, 1.0f, 1.0f}}, {{0.5f, 0.25f, 0.0f}, turned, {1.0f, 2.0f, 1.0f}}}},
        {"under a parent tilted out of the plane",
         {{{0.0f, 2.0f, 1.0f}, tilted, {1.5f, 1.0f, 2.0f}}, {{1.0f, -1.0f, 2.0f}, tilted, {1.0f, 1.0f, 3.0f}}}},
        {"three deep",
         {{{100.0f, 50.0f, 0.0f}, none, {1.0f, 1.0f, 1.0f}},
          {{2.0f, 0.0f, 0.0f}, mirrored, {-1.0f, 1.0f, 1.0f}},
          {{0.0f, 3.0f, 0.0f}, turned, {0.0f, 2.0f, 1.0f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = nullptr;
        for (const Level& level : c.chain) {
            GameObject& o = Scene().CreateObject("Link", parent ? &parent->GetTransform() : nullptr);
            engine::Transform& t = o.GetTransform();
            t.SetLocalPosition(level.position);
            t.SetLocalRotation(level.rotation);
            t.SetLocalScale(level.scale);
            parent = &o;
        }
        const engine::Transform& placed = parent->GetTransform();
        const glm::mat4 world = placed.LocalToWorld();
        const engine::KeptPlacement expected = engine::KeptPlacement::Of(world, glm::vec3(world[3]));
        const engine::KeptPlacement kept = Renderer().KeepPlacement(placed);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(kept.position[axis], expected.position[axis], 1e-4f);
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_NEAR(kept.xAxis[axis], expected.xAxis[axis], 1e-5f);
            EXPECT_NEAR(kept.yAxis[axis], expected.yAxis[axis], 1e-5f);
        }
        EXPECT_EQ(kept.Pose().mirrored, expected.Pose().mirrored);
    }
}

TEST_F(Interpolation, ASpinningSpriteIsDrawnHalfwayThroughItsTurn) {
    SpriteRenderer& saw = MakeSprite("Saw");
    Each([&] { saw.GetTransform().SetEulerZ(saw.GetTransform().EulerZ() + 30.0f); });
    Step(6);  // 150 degrees, then 180
    DrawAt(0.5f);
    EXPECT_NEAR(std::remainder(saw.Placement(Renderer()).angleDegrees - 165.0f, 360.0f), 0.0f, 1e-3f);
}

TEST_F(Interpolation, AMovingTileLayerIsDrawnBetweenItsFrames) {
    GameObject& terrain = Scene().CreateObject("Terrain");
    auto& grid = terrain.AddBehaviour<engine::TileGrid>();
    grid.rows = {"#"};
    auto& tiles = terrain.AddBehaviour<engine::TilemapRenderer>();
    tiles.legend.kinds = {{'#', "ground"}};
    // The cell spans x 0..1 and y -1..0 from the layer's origin (top-left corner).
    terrain.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    Each([&] { terrain.GetTransform().SetPosition(terrain.GetTransform().Position() + glm::vec3(2.0f, 0.0f, 0.0f)); });
    Step(2);  // origin x 2, then 4
    DrawAt(0.5f);
    EXPECT_NEAR(DrawnX(tiles), 3.0f, 1e-5f);
    EXPECT_EQ(Pixel(640 + 3 * 64 + 1, 360), kRed);
    EXPECT_EQ(Pixel(640 + 3 * 64 - 1, 360), kBlack);
}

TEST_F(Interpolation, ParticlesAreDrawnBetweenFramesAndANewOneWhereItIsBorn) {
    GameObject& o = Scene().CreateObject("Sparks");
    o.SetActive(false);
    auto& sparks = o.AddBehaviour<engine::ParticleEffect>();
    sparks.bursts = {engine::ParticleBurst{0.0f, 1}, engine::ParticleBurst{0.02f, 1}};
    sparks.duration = 1.0f;
    sparks.lifetime = 10.0f;
    sparks.speedMin = sparks.speedMax = 6.0f;
    sparks.direction = 0.0f;
    sparks.spread = 0.0f;
    o.SetActive(true);
    Step(2);  // the first spark at 0, then 0.1; the second born in the second frame
    ASSERT_EQ(sparks.ParticleCount(), 2u);
    DrawAt(0.5f);
    const auto& ps = sparks.Particles();
    EXPECT_NEAR(sparks.DrawnPosition(ps[0], Renderer()).x, 0.05f, 1e-4f);
    EXPECT_NEAR(ps[0].position.x, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(sparks.DrawnPosition(ps[1], Renderer()).x, ps[1].position.x);
}

TEST_F(Interpolation, AMovingUiElementIsDrawnBetweenItsFrames) {
    GameObject& canvas = Scene().CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    GameObject& panel = Scene().CreateObject("Panel", &canvas.GetTransform());
    auto& rect = panel.AddBehaviour<engine::UiRect>();
    rect.sizeDelta = {100.0f, 100.0f};
    panel.AddBehaviour<engine::UiImage>();  // a white fill
    Each([&] { rect.SetAnchoredPosition(rect.anchoredPosition + glm::vec2(100.0f, 0.0f)); });
    Step(2);  // centred on view x 740, then 840
    struct Case {
        float alpha;
        int left;
    };
    for (Case c : {Case{0.5f, 740}, Case{1.0f, 790}}) {
        SCOPED_TRACE(c.alpha);
        DrawAt(c.alpha);
        EXPECT_EQ(Pixel(c.left + 1, 360), kWhite);
        EXPECT_EQ(Pixel(c.left - 1, 360), kBlack);
    }
    // Pointers still meet the element where the game has it.
    EXPECT_NEAR(rect.ViewRect().x, 790.0f, 1e-3f);
}

TEST_F(Interpolation, TheCameraAndItsShakeAreDrawnBetweenFrames) {
    GameObject& cam = MakeCamera();
    GameObject& target = Scene().CreateObject("Target");
    Each([&] { target.GetTransform().SetPosition(target.GetTransform().Position() + glm::vec3(0.1f, 0.0f, 0.0f)); });
    auto& follow = Scene().CreateObject("Rig").AddBehaviour<engine::FollowCamera>();
    follow.target = &target;
    follow.damping = {0.0f, 0.0f};
    follow.noiseAmplitude = 0.5f;
    Step(10);
    const glm::vec3 before = cam.GetTransform().Position();
    Step();
    const glm::vec3 now = cam.GetTransform().Position();
    // The shake is part of what is drawn.
    ASSERT_GT(std::abs(now.y - target.GetTransform().Position().y), 1e-3f);
    DrawAt(0.5f);
    EXPECT_NEAR(Renderer().ViewCentre().x, 0.5f * (before.x + now.x), 1e-4f);
    EXPECT_NEAR(Renderer().ViewCentre().y, 0.5f * (before.y + now.y), 1e-4f);
    DrawAt(1.0f);
    EXPECT_NEAR(Renderer().ViewCentre().x, now.x, 1e-5f);
}

TEST_F(Interpolation, JumpsAndNewcomersAreDrawnWhereTheyAre) {
    struct Case {
        const char* what;
        std::function<void(SpriteRenderer&)> inFrame;
    };
    const Case cases[] = {
        {"teleported", [](SpriteRenderer& s) { s.GetTransform().Teleport({1.0f, 0.0f, 0.0f}); }},
        {"snapped after a move",
         [](SpriteRenderer& s) {
             s.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
             s.GetTransform().SnapDrawing();
         }},
        {"moved farther than a jump", [](SpriteRenderer& s) { s.GetTransform().SetPosition({20.0f, 0.0f, 0.0f}); }},
        {"re-activated elsewhere",
         [](SpriteRenderer& s) {
             s.Object().SetActive(false);
             s.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
             s.Object().SetActive(true);
         }},
        {"under a teleported parent",
         [](SpriteRenderer& s) {
             s.GetTransform().Parent()->Teleport({1.0f, 0.0f, 0.0f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& root = Scene().CreateObject("Root");
        SpriteRenderer& s = MakeSprite("Thing", {0.0f, 0.0f, 0.0f}, &root);
        Step();
        Mover& m = Each([&] { c.inFrame(s); });
        Step();
        m.each = nullptr;
        DrawAt(0.5f);
        EXPECT_FLOAT_EQ(DrawnX(s), s.GetTransform().Position().x);
        Scene().DestroyImmediate(root);
    }
    // Made during the last game frame: no earlier place to come from.
    SpriteRenderer* made = nullptr;
    Mover& m = Each([&] { made = &MakeSprite("Spawned", {3.0f, 1.0f, 0.0f}); });
    Step();
    m.each = nullptr;
    ASSERT_NE(made, nullptr);
    DrawAt(0.5f);
    EXPECT_FLOAT_EQ(DrawnX(*made), 3.0f);
    EXPECT_EQ(Pixel(640 + 3 * 64, 360 - 64), kRed);
}

TEST_F(Interpolation, ACameraCutIsDrawnAtOnce) {
    GameObject& cam = MakeCamera();
    GameObject& target = Scene().CreateObject("Target");
    auto& follow = Scene().CreateObject("Rig").AddBehaviour<engine::FollowCamera>();
    follow.target = &target;
    follow.damping = {0.3f, 0.3f};
    Step(3);
    // A respawn: the target jumps and the view cuts to it.
    Each([&] {
        target.GetTransform().Teleport({2.0f, 1.0f, 0.0f});
        follow.Snap();
    });
    Step();
    DrawAt(0.5f);
    EXPECT_NEAR(Renderer().ViewCentre().x, cam.GetTransform().Position().x, 1e-5f);
    EXPECT_NEAR(Renderer().ViewCentre().x, 2.0f, 1e-4f);
}

// Far out of the view the renderer keeps no placements; whatever comes into sight,
// as fast as a thing moves without jumping, has a previous one by then.
TEST_F(Interpolation, WhatComesIntoViewFromFarAwayIsDrawnInBetweenAtOnce) {
    GameObject& cam = MakeCamera();
    SpriteRenderer& s = MakeSprite("Visitor", {150.0f, 0.0f, 0.0f});
    // They close in by 5 units a frame, each a little under a jump.
    constexpr float kStep = 2.5f;
    Each([&] {
        s.GetTransform().SetPosition(s.GetTransform().Position() - glm::vec3(kStep, 0.0f, 0.0f));
        cam.GetTransform().SetPosition(cam.GetTransform().Position() + glm::vec3(kStep, 0.0f, 0.0f));
    });
    int seen = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        DrawAt(0.5f);
        const float x = s.GetTransform().Position().x;
        // Half its width and one step's travel inside the drawn view's edge.
        if (std::abs(x - Renderer().ViewCentre().x) > 10.0f) continue;
        ++seen;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(DrawnX(s), x + 0.5f * kStep, 1e-4f);
    }
    EXPECT_GT(seen, 1);
}

// A thing that stood still far out of the view keeps the placement it had when it
// went out of sight: once in view it glides from there as soon as it moves.
TEST_F(Interpolation, WhatStoodStillOutOfViewGlidesFromWhereItStood) {
    GameObject& cam = MakeCamera();
    SpriteRenderer& s = MakeSprite("Sleeper", {120.0f, 0.0f, 0.0f});
    constexpr float kStep = 2.5f;
    bool stirred = false;
    Each([&] {
        if (std::abs(cam.GetTransform().Position().x - 120.0f) > 5.0f)
            cam.GetTransform().SetPosition(cam.GetTransform().Position() + glm::vec3(kStep, 0.0f, 0.0f));
        else if (!stirred)
            stirred = true;
        else
            s.GetTransform().SetPosition(s.GetTransform().Position() + glm::vec3(1.0f, 0.0f, 0.0f));
    });
    for (int frame = 0; frame < 60 && !stirred; ++frame) {
        Step();
        DrawAt(0.5f);
        if (std::abs(Renderer().ViewCentre().x - 120.0f) < 10.0f) EXPECT_FLOAT_EQ(DrawnX(s), 120.0f);
    }
    ASSERT_TRUE(stirred);
    Step();
    DrawAt(0.5f);
    EXPECT_NEAR(DrawnX(s), 120.5f, 1e-4f);
    Step();
    DrawAt(0.5f);
    EXPECT_NEAR(DrawnX(s), 121.5f, 1e-4f);
}

TEST_F(Interpolation, ACameraCutOntoThingsFarAwayDrawsThemInBetweenFromTheNextFrame) {
    GameObject& cam = MakeCamera();
    SpriteRenderer& s = MakeSprite("Faraway", {200.0f, 0.0f, 0.0f});
    Each([&] { s.GetTransform().SetPosition(s.GetTransform().Position() + glm::vec3(0.5f, 0.0f, 0.0f)); });
    Step(20);
    Mover& cut = Each([&] {
        cam.GetTransform().SetPosition(s.GetTransform().Position());
        cam.GetTransform().SnapDrawing();
    });
    Step();
    cut.each = nullptr;
    DrawAt(0.5f);
    EXPECT_FLOAT_EQ(DrawnX(s), s.GetTransform().Position().x);
    Step();
    DrawAt(0.5f);
    EXPECT_NEAR(DrawnX(s), s.GetTransform().Position().x - 0.25f, 1e-4f);
}

TEST_F(Interpolation, DynamicBodiesAreDrawnBetweenTheirLastTwoSteps) {
    RigidBody& body = MakeBody(true);
    GameObject& child = Scene().CreateObject("Shadow", &body.GetTransform());
    child.GetTransform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    World().Step(0.02f);
    World().Step(0.03f);  // one more step and half a step left over
    const float real = body.GetTransform().Position().x;
    EXPECT_NEAR(real, 0.4f, 1e-4f);  // the game sees the real position
    EXPECT_NEAR(Renderer().DrawPosition(body.GetTransform()).x, 0.3f, 1e-4f);
    EXPECT_NEAR(Renderer().DrawPosition(child.GetTransform()).x, 0.3f, 1e-4f);
    EXPECT_NEAR(Renderer().DrawPosition(child.GetTransform()).y, -1.0f, 1e-5f);
}

TEST_F(Interpolation, BodiesWithoutInterpolationDrawWhereTheyAre) {
    RigidBody& body = MakeBody(false);
    World().Step(0.03f);
    EXPECT_FLOAT_EQ(Renderer().DrawPosition(body.GetTransform()).x, body.GetTransform().Position().x);
}

// Game frames run at 60 Hz and physics at 50: at every refresh rate the drawn body
// advances by velocity × display frame time every display frame.
TEST_F(Interpolation, MotionIsEvenAtEveryRefreshRate) {
    for (float hz : {30.0f, 60.0f, 75.0f, 144.0f, 240.0f}) {
        SCOPED_TRACE(hz);
        RigidBody& body = MakeBody(true);
        const auto& sprite = *body.Object().Get<SpriteRenderer>();
        // Past the first physics steps, which have no earlier step to blend from.
        Step(10);
        const std::vector<float> xs = Display(hz, 60, [&] { return DrawnX(sprite); });
        for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 10.0f / hz, 2e-3f) << "frame " << i;
        Scene().DestroyImmediate(body.Object());
    }
}

TEST_F(Interpolation, AFollowedViewMovesEvenlyAtOneHundredFortyFourHertz) {
    MakeCamera();
    GameObject& target = Scene().CreateObject("Target");
    // 6 units/s in game frames of 1/60 s.
    Each([&] { target.GetTransform().SetPosition(target.GetTransform().Position() + glm::vec3(0.1f, 0.0f, 0.0f)); });
    auto& follow = Scene().CreateObject("Rig").AddBehaviour<engine::FollowCamera>();
    follow.target = &target;
    follow.damping = {0.0f, 0.0f};
    Step(3);
    const std::vector<float> xs = Display(144.0f, 72, [&] { return Renderer().ViewCentre().x; });
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 6.0f / 144.0f, 1e-4f) << "frame " << i;
}

}  // namespace
