// The Sandbox scene: the player's playground loads and its course can be played
// with the keyboard: run, jump the pit, take a checkpoint, climb the wall pair by
// wall jumps, die in the pit and come back, and hit the practice target.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/SceneManager.h"
#include "game/player/CheckPointer.h"
#include "game/player/Healtbar.h"
#include "tests/game/player/player_test_support.h"

namespace {

using engine::Key;
using game::PlayerMovement;

// The world gravity the player's tuning is made for, units/s² (the project setting).
constexpr float kTunedGravity = 36.0f;

class SandboxTest : public player_test::PlayerRig {
protected:
    PlayerMovement& Load() {
        auto file = W().Svc().assets->Find("scenes/Sandbox.json");
        EXPECT_TRUE(file.has_value());
        EXPECT_EQ(W().Scenes().LoadSceneFromFile(*file), "");
        Physics().SetGravity({0.0f, -kTunedGravity});
        player = S().FindBehaviour<PlayerMovement>();
        EXPECT_NE(player, nullptr);
        return *player;
    }
    // Holds or releases a key from the next frame on.
    void Hold(Key key) { W().GetInput().KeyDown(key); }
    void Release(Key key) { W().GetInput().KeyUp(key); }
    // Steps one frame with `key` going down in it (then released).
    void Press(Key key) { Tap(key); }
    // Runs the way `key` points until x passes `x` (or the time runs out).
    void RunTo(Key key, float x, int limit = 900) {
        Hold(key);
        const bool right = key == Key::Right;
        StepUntil([&] { return right ? Position().x >= x : Position().x <= x; }, limit);
    }
};

TEST_F(SandboxTest, LoadsWithEverythingItNeedsAndThePlayerStandsOnTheGround) {
    PlayerMovement& pm = Load();
    Step(60);
    EXPECT_EQ(w.Errors(), 0u);
    EXPECT_EQ(W().GetLog().Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(W().Scenes().ActiveSceneName(), "Sandbox");
    EXPECT_FALSE(W().Scenes().BuildList().Contains("Sandbox")) << "a development scene, not a level";
    EXPECT_EQ(Current(), pm.idlePlayerState.get());
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
    EXPECT_TRUE(game::InputController::Instance(w.Svc()));
    EXPECT_TRUE(game::SoundManager::instance(w.Svc()));
    EXPECT_TRUE(pm.cameraShakeobj);
    EXPECT_EQ(S().FindBehaviours<game::CheckPointer>().size(), 2u);
    EXPECT_NE(S().FindBehaviour<game::Healtbar>(), nullptr);
    engine::FollowCamera* follow = S().FindBehaviour<engine::FollowCamera>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.Get(), &pm.Object());
    engine::GameObject* pit = S().FindByPath("PitDeadzone");
    ASSERT_NE(pit, nullptr);
    EXPECT_EQ(pit->Layer(), Layer("Enemy"));
}

TEST_F(SandboxTest, TheCourseRunsJumpsThePitTakesTheCheckpointsAndClimbsTheWallPair) {
    PlayerMovement& pm = Load();
    Step(20);
    RunTo(Key::Right, 20.6f);
    EXPECT_GT(pm.checkpointPos.x, 6.5f) << "the first checkpoint was taken";
    Press(Key::Space);
    StepUntil([&] { return Position().x > 26.0f && pm.IsGrounded(); }, 180);
    EXPECT_GT(Position().x, 25.0f) << "cleared the pit";
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
    EXPECT_EQ(Lives(), 3);

    // Under the left wall into the gap, then up by wall jumps.
    RunTo(Key::Right, 38.6f);
    EXPECT_GT(pm.checkpointPos.x, 28.5f) << "the second checkpoint was taken";
    Press(Key::Space);
    float top = 0.0f;
    int wallJumps = 0;
    for (int frame = 0; frame < 900 && Position().y < 11.9f; ++frame) {
        if (Current() == pm.wallSlidePlayerState.get()) {
            // Jump off, away from the wall.
            const Key away = pm.facingDir > 0.0f ? Key::Left : Key::Right;
            Release(Key::Left);
            Release(Key::Right);
            Hold(away);
            Press(Key::Space);
            ++wallJumps;
        } else {
            Step();
        }
        top = std::max(top, Position().y);
    }
    EXPECT_GE(wallJumps, 2);
    EXPECT_GE(top, 11.9f) << "climbed to the top of the wall pair";
}

TEST_F(SandboxTest, FallingIntoThePitCostsALifeAndRespawnsAtTheCheckpoint) {
    PlayerMovement& pm = Load();
    Step(20);
    RunTo(Key::Right, 23.5f);
    Release(Key::Right);
    const glm::vec2 checkpoint = pm.checkpointPos;
    ASSERT_GT(checkpoint.x, 6.5f);
    StepUntil([&] { return Lives() < 3; }, 300);
    EXPECT_EQ(Lives(), 2);
    EXPECT_NEAR(Position().x, checkpoint.x, 1e-3f);
    Step(60);
    EXPECT_TRUE(pm.IsGrounded());
    EXPECT_FLOAT_EQ(pm.health, pm.maxhealth);
}

TEST_F(SandboxTest, ThePracticeTargetTakesTheCombosHitsAndStays) {
    PlayerMovement& pm = Load();
    Step(20);
    RunTo(Key::Left, -2.6f);
    Release(Key::Left);
    Step(10);
    engine::GameObject* target = S().FindByPath("PracticeTarget");
    ASSERT_NE(target, nullptr);
    engine::Behaviour* breakable = nullptr;
    for (const auto& b : target->Behaviours())
        if (b->Type() && b->Type()->name == "Destructible") breakable = b.get();
    ASSERT_NE(breakable, nullptr);
    const engine::FieldInfo* health = breakable->Type()->FindField("health");
    ASSERT_NE(health, nullptr);
    const float before = health->write(*breakable).get<float>();
    for (int i = 0; i < 4; ++i) {
        Press(Key::Q);
        Step(30);
    }
    EXPECT_LT(health->write(*breakable).get<float>(), before);
    EXPECT_EQ(pm.attackPlayerState->comboCounter % 2, 0);
    Step(120);
    EXPECT_NE(S().FindByPath("PracticeTarget"), nullptr) << "a practice target never breaks";
}

}  // namespace
