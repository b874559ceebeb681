// Drawing in between game frames on the shipped levels: a display frame halfway
// between two game frames shows the running hero halfway, while a respawn and a
// scene load are drawn where they land instead of sweeping across the level.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/player/PlayerMovement.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using testing_support::kFrame;

// Game frames after a level opens before its hero answers the run key (the level's
// title card).
constexpr int kStarted = 130;

class DrawnBetweenFrames : public ::testing::Test {
protected:
    DrawnBetweenFrames() {
        game::RegisterGameTypes(W().Types());
        std::string error;
        EXPECT_TRUE(R().UseOffscreenTarget(engine::Renderer::kViewWidth, engine::Renderer::kViewHeight, &error))
            << error;
    }

    engine::World& W() { return w.World(); }
    engine::Scene& S() { return w.Scene(); }
    engine::Renderer& R() { return *W().Svc().renderer; }

    void Open(const std::string& level) {
        ASSERT_TRUE(W().Scenes().LoadInitial(level)) << level;
        Run(2);
    }
    // `frames` game frames, the hero's run key held when `right`; `inFrame` runs at
    // the start of the last one, as a behaviour's hook would.
    void Run(int frames, bool right = false, const std::function<void()>& inFrame = {}) {
        for (int i = 0; i < frames; ++i)
            W().Step(kFrame, [&](engine::World& world) {
                if (right) world.GetInput().KeyDown(engine::Key::Right);
                if (i + 1 == frames && inFrame) inFrame();
            });
    }

    game::PlayerMovement& Hero() {
        engine::GameObject* player = S().FindWithTag("Player");
        EXPECT_NE(player, nullptr);
        return *player->Get<game::PlayerMovement>();
    }
    const engine::SpriteRenderer& HeroSprite() {
        const auto* sprite = Hero().Object().GetInChildren<engine::SpriteRenderer>();
        EXPECT_NE(sprite, nullptr);
        return *sprite;
    }
    float DrawnX(const engine::Drawable& d) { return d.Placement(R()).position.x; }
    float CurrentX(const engine::Drawable& d) { return R().DrawPosition(d.GetTransform()).x; }
    glm::vec2 MainCameraAt() {
        engine::Camera* camera = engine::Camera::Main(S());
        EXPECT_NE(camera, nullptr);
        const glm::vec3 p = camera->GetTransform().Position();
        return {p.x, p.y};
    }

    testing_support::HeadlessWorld w;
};

TEST_F(DrawnBetweenFrames, TheRunningHeroIsDrawnHalfwayBetweenTwoGameFrames) {
    Open("Level1");
    Run(kStarted + 20, true);
    const float before = CurrentX(HeroSprite());
    Run(1, true);
    const float now = CurrentX(HeroSprite());
    ASSERT_GT(now - before, 0.05f) << "the hero runs";
    R().Render(S(), 0.5f);
    EXPECT_NEAR(DrawnX(HeroSprite()), 0.5f * (before + now), 1e-4f);
    R().Render(S(), 1.0f);
    EXPECT_FLOAT_EQ(DrawnX(HeroSprite()), now);
}

TEST_F(DrawnBetweenFrames, ARespawnIsDrawnAtTheCheckpointAtOnce) {
    Open("Level1");
    // Near enough to the start that only the respawn itself tells it from a run.
    Run(kStarted + 20, true);
    const float ran = Hero().GetTransform().Position().x;
    ASSERT_GT(ran, 0.5f);
    ASSERT_LT(ran, engine::Renderer::kSnapDistance);
    Run(1, false, [&] { Hero().Respawn(); });
    ASSERT_LT(std::abs(Hero().GetTransform().Position().x), 0.2f) << "back at the level's start";
    R().Render(S(), 0.5f);
    EXPECT_FLOAT_EQ(DrawnX(HeroSprite()), CurrentX(HeroSprite()));
}

TEST_F(DrawnBetweenFrames, ASceneLoadIsDrawnAsTheNewSceneIsNotBlendedFromTheOld) {
    Open("Level1");
    Run(kStarted + 80, true);
    const glm::vec2 oldView = MainCameraAt();
    W().Scenes().LoadScene("Level2");
    Run(1);
    ASSERT_EQ(W().Scenes().ActiveSceneName(), "Level2");
    const glm::vec2 newView = MainCameraAt();
    ASSERT_GT(glm::distance(oldView, newView), 1.0f) << "the levels' views differ, or the test shows nothing";
    R().Render(S(), 0.5f);
    EXPECT_NEAR(R().ViewCentre().x, newView.x, 1e-5f);
    EXPECT_NEAR(R().ViewCentre().y, newView.y, 1e-5f);
    EXPECT_FLOAT_EQ(DrawnX(HeroSprite()), CurrentX(HeroSprite()));
    // Once its hero runs, the new scene is drawn in between as usual.
    Run(kStarted + 20, true);
    const float before = CurrentX(HeroSprite());
    Run(1, true);
    R().Render(S(), 0.5f);
    EXPECT_NEAR(DrawnX(HeroSprite()), 0.5f * (before + CurrentX(HeroSprite())), 1e-4f);
}

}  // namespace
