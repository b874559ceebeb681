// The player prefab as the levels use it: it loads, stands on tile ground, wears
// the stored skin, its animation graph follows the states' parameters, the attack
// clips call the forwarder, and its tuning gives the intended jump, run and dash.
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/Atlas.h"
#include "engine/core/Log.h"
#include "engine/render/SkinLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "tests/game/player/player_test_support.h"

namespace {

using engine::Key;
using game::PlayerMovement;
using player_test::kFrame;

// Takes the blows of the attack clip's strike event like a breakable would.
class BlowCounter : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder& t) { t.Operation("Damage", &BlowCounter::Damage); }
    void Damage() { ++hits; }
    int hits = 0;
};

// The world gravity the player's tuning is made for, units/s² (the project setting).
constexpr float kTunedGravity = 36.0f;

class PlayerPrefabTest : public player_test::PlayerRig {
protected:
    PlayerPrefabTest() { W().Types().Register<BlowCounter>("Destructible"); }

    // Tile ground with its top at y = 0, the level's services and the player prefab.
    PlayerMovement& Load(const std::string& extra = "") {
        const std::string text = R"({"format": 1, "name": "PrefabCheck", "objects": [
            {"name": "Ground", "layer": "Ground", "position": [-20, 0], "components": [
                {"type": "TileGrid", "rows": [")" + std::string(60, '#') + R"("]},
                {"type": "TilemapCollider"}]},
            {"prefab": "Player", "name": "Player",
             "overrides": {".:PlayerMovement": {"cameraShakeobj": "CameraRig/VirtualCamera"}}},
            {"prefab": "CameraRig", "name": "CameraRig",
             "overrides": {"VirtualCamera:FollowCamera": {"target": "Player"}}},
            {"prefab": "SoundManager", "name": "SoundManager"},
            {"prefab": "TouchControls", "name": "TouchControls"})" +
                                 extra + "]}";
        const std::string error = W().Scenes().LoadSceneFromText(text, "PrefabCheck.json");
        EXPECT_EQ(error, "");
        PlayerMovement* pm = S().FindBehaviour<PlayerMovement>();
        if (!pm) ADD_FAILURE() << "no player";
        player = pm;
        input = game::InputController::Instance(w.Svc()).Get();
        return *pm;
    }
    engine::Animator& Anim() { return *player->animator; }
};

TEST_F(PlayerPrefabTest, LoadsCleanlyAndStandsIdleOnTheGround) {
    PlayerMovement& pm = Load();
    Step(60);
    EXPECT_EQ(w.Errors(), 0u);
    EXPECT_EQ(W().GetLog().Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(pm.Object().Name(), "Player");
    EXPECT_EQ(pm.Object().Tag(), "Player");
    EXPECT_EQ(pm.Object().Layer(), Layer("Player"));
    EXPECT_EQ(Current(), pm.idlePlayerState.get());
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
    EXPECT_TRUE(pm.IsGrounded());
    EXPECT_EQ(Anim().CurrentStateName(), "Idle");
    ASSERT_TRUE(pm.sr);
    EXPECT_NE(pm.sr->GetSprite(), nullptr);
    EXPECT_EQ(pm.asset.size(), 3u);
    EXPECT_TRUE(pm.cameraShakeobj);
    EXPECT_TRUE(pm.moveDustvfx);
}

TEST_F(PlayerPrefabTest, WearsTheStoredSkin) {
    game::GlobalDbValue::SetGlobal_Skin(Store(), 2);
    PlayerMovement& pm = Load();
    Step();
    ASSERT_TRUE(pm.playerSkin);
    ASSERT_NE(pm.playerSkin->CurrentSkin(), nullptr);
    EXPECT_EQ(pm.playerSkin->CurrentSkin(), pm.asset[2].atlas);
    EXPECT_EQ(pm.asset[2].name, "hero_verdant");
}

TEST_F(PlayerPrefabTest, TheGraphFollowsRunJumpFallAndLanding) {
    PlayerMovement& pm = Load();
    Physics().SetGravity({0.0f, -kTunedGravity});
    Step(20);
    input->MoveRight();
    Step(4);
    EXPECT_EQ(Anim().CurrentStateName(), "Run");
    input->MoveUp();
    Step(4);
    EXPECT_EQ(Anim().CurrentStateName(), "Idle");
    Tap(Key::Space);
    Step(3);
    EXPECT_EQ(Anim().CurrentStateName(), "Jump");
    StepUntil([&] { return Body().Velocity().y < -2.0f; }, 120);
    Step(8);
    EXPECT_EQ(Anim().CurrentStateName(), "Fall");
    StepUntil([&] { return Current() == pm.idlePlayerState.get(); }, 120);
    Step();
    EXPECT_EQ(Anim().CurrentStateName(), "Land");
    Step(15);
    EXPECT_EQ(Anim().CurrentStateName(), "Idle");
}

TEST_F(PlayerPrefabTest, TheAttackClipsCallTheTriggerOnTheirFirstFrameAndStrikeOnTheThird) {
    PlayerMovement& pm = Load(R"(,
        {"name": "Target", "position": [0.8, 0.6], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [0.6, 0.6]},
            {"type": "Destructible"}]})");
    Step(20);
    BlowCounter* target = S().FindBehaviour<BlowCounter>();
    ASSERT_NE(target, nullptr);

    Tap(Key::Q);
    ASSERT_EQ(Current(), pm.attackPlayerState.get());
    // The clip started in this frame's animation step and its first-frame event
    // reached the attack state at once.
    EXPECT_EQ(Anim().CurrentStateName(), "Attack1");
    EXPECT_TRUE(pm.trigger);
    EXPECT_EQ(target->hits, 0);
    Step();
    EXPECT_EQ(Current(), pm.idlePlayerState.get());
    EXPECT_EQ(pm.attackPlayerState->comboCounter, 1);
    // Frame 2 of 16 fps: the strike lands 0.125 s into the clip, in its eighth advance.
    Step(6);
    EXPECT_EQ(target->hits, 0);
    Step();
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(Anim().CurrentStateName(), "Attack1");

    // The next attack while the first clip plays: step 1, the second clip, and the
    // machine held for the length of the clip found playing.
    Tap(Key::Q);
    EXPECT_EQ(pm.attackPlayerState->comboCounter, 1);
    EXPECT_FLOAT_EQ(pm.attackPlayerState->attackAnimationLength, 5.0f / 16.0f);
    EXPECT_EQ(Anim().GetInteger("ComboCounter"), 1);
    EXPECT_EQ(Anim().CurrentStateName(), "Attack2");
    Step();
    EXPECT_TRUE(pm.Busy);
    const int busyFrames = StepUntil([&] { return !pm.Busy; }, 60);
    EXPECT_NEAR(busyFrames * kFrame, 5.0f / 16.0f, 2.0f * kFrame);
    EXPECT_EQ(target->hits, 2);
    Step(30);
    EXPECT_EQ(Anim().CurrentStateName(), "Idle") << "the clip plays out, then idle";
}

TEST_F(PlayerPrefabTest, TheTuningJumpsThreeToFourTilesRunsAFewTilesASecondAndDashesAboutThree) {
    PlayerMovement& pm = Load();
    Physics().SetGravity({0.0f, -kTunedGravity});
    Step(20);

    Tap(Key::Space);
    float peak = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Step();
        peak = std::max(peak, Position().y);
    }
    EXPECT_GT(peak, 3.0f);
    EXPECT_LT(peak, 4.0f);
    ASSERT_EQ(Current(), pm.idlePlayerState.get());

    input->MoveRight();
    StepUntil([&] { return Current() == pm.movePlayerState.get(); }, 10);
    Step(5);
    const float run = Body().Velocity().x;
    EXPECT_GE(run, 5.0f);
    EXPECT_LE(run, 6.0f);
    EXPECT_GE(pm.airmove, 0.8f * run) << "real air control";
    input->MoveUp();
    Step(10);

    const float from = Position().x;
    Tap(Key::F);
    ASSERT_EQ(Current(), pm.dashPlayerState.get());
    StepUntil([&] { return Current() != pm.dashPlayerState.get(); }, 60);
    Step(5);
    const float dash = Position().x - from;
    EXPECT_GT(dash, 2.5f);
    EXPECT_LT(dash, 3.8f);
}

TEST_F(PlayerPrefabTest, TheEffectPrefabsLoad) {
    for (const char* name : {"JumpPuff", "DustPuff", "GhostTrail", "HitEffect", "HitEffect1"}) {
        engine::Prefab p = W().Scenes().LoadPrefab(name);
        ASSERT_TRUE(p) << name;
        engine::GameObject* o = S().Instantiate(p, {0.0f, 0.0f, 0.0f});
        ASSERT_NE(o, nullptr) << name;
    }
    Step();
    EXPECT_EQ(w.Errors(), 0u);
}

}  // namespace
