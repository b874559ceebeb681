// The player behaviour itself: creation, the first frame, the frame bookkeeping,
// sensing, turning, the movement primitives, the effects and the skin.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/render/SkinLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/player/player_test_support.h"

namespace {

using engine::AudioCall;
using engine::Key;
using game::PlayerMovement;
using player_test::kFrame;
using player_test::PlayerRig;

// Adds a by-name lookup of root objects to the rig, for effects that the player spawns outside its
// own tree.
class PlayerMovementTest : public PlayerRig {
protected:
    // Returns the first live root of that name, or null when there is none, so callers assert on
    // the result before using it. Roots already marked for destruction are skipped, because they
    // can still be listed.
    engine::GameObject* Root(const std::string& name) {
        for (engine::GameObject* r : S().Roots())
            if (r->Name() == name && !r->IsDestroyPending()) return r;
        return nullptr;
    }
};

TEST_F(PlayerMovementTest, CreationFindsTheRendererAndAnimatorBelowThePlayer) {
    Ground();
    Services();
    engine::SpriteRenderer* art = nullptr;
    engine::Animator* animator = nullptr;
    // Must be set before MakePlayer, which calls it just before FinishConstruction brings the
    // player to life. The sprite sits two levels down (Player, Body, Sprite), so a search of the
    // direct children alone would miss it.
    dressPlayer = [&](engine::GameObject& p) {
        engine::GameObject& body = S().CreateConstructing("Body", &p.GetTransform());
        engine::GameObject& sprite = S().CreateConstructing("Sprite", &body.GetTransform());
        art = &sprite.AddBehaviour<engine::SpriteRenderer>();
        animator = &sprite.AddBehaviour<engine::Animator>();
    };
    PlayerMovement& pm = MakePlayer();
    EXPECT_EQ(pm.sr.Get(), art);
    EXPECT_EQ(pm.animator.Get(), animator);
}

TEST_F(PlayerMovementTest, TheFirstFrameResetsHealthAndFlagsAndPutsThePlayerAtTheOrigin) {
    Ground();
    Services();
    // Starts away from the origin and then spoils the health, flags and checkpoint, so that each
    // check after the frame can only pass if the first frame did the reset.
    PlayerMovement& pm = MakePlayer({4.0f, 3.0f});
    pm.maxhealth = 80.0f;
    pm.health = 5.0f;
    pm.ghostbano = true;
    pm.restoreTime = true;
    pm.checkpointPos = {6.0f, 2.0f};
    ASSERT_TRUE(pm.moveDustvfx->IsPlaying()) << "the trail plays on awake";
    Step();
    EXPECT_FLOAT_EQ(pm.health, 80.0f);
    EXPECT_FALSE(pm.ghostbano);
    EXPECT_FALSE(pm.restoreTime);
    EXPECT_FALSE(pm.moveDustvfx->IsPlaying());
    EXPECT_EQ(pm.checkpointPos, glm::vec2(0.0f, 0.0f));
    EXPECT_NEAR(Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Position().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Time().TimeScale(), 1.0f);
}

TEST_F(PlayerMovementTest, StatesSeeLastFramesInputAndTheCountdownsRunOnBelowZero) {
    // Exactly one frame has run, so each countdown, never started, has dropped by one frame time
    // from zero.
    PlayerMovement& pm = Level(1);
    EXPECT_FLOAT_EQ(pm.dashTime, -kFrame);
    EXPECT_FLOAT_EQ(pm.cooldown, -kFrame);
    EXPECT_FLOAT_EQ(pm.attackCoolDown, -kFrame);
    EXPECT_FLOAT_EQ(pm.ghostTimer, -kFrame);

    input->MoveLeft();
    Step();
    // The update of this frame still saw 0: idle stays; the input and the turn came after.
    EXPECT_EQ(Current(), pm.idlePlayerState.get());
    EXPECT_FLOAT_EQ(pm.horizontal, -1.0f);
    EXPECT_FLOAT_EQ(pm.facingDir, -1.0f);
    Step();
    EXPECT_EQ(Current(), pm.movePlayerState.get());
    // One frame in Level and two here make three. The value is a running float sum, hence the
    // tolerance.
    EXPECT_NEAR(pm.dashTime, -3 * kFrame, 1e-6f);
}

TEST_F(PlayerMovementTest, HealthAboveMaximumIsCutBackOnTheNextFrame) {
    PlayerMovement& pm = Level(1);
    pm.health = 150.0f;
    Step();
    EXPECT_FLOAT_EQ(pm.health, 100.0f);
    pm.health = -20.0f;
    Step();
    EXPECT_FLOAT_EQ(pm.health, -20.0f) << "there is no lower cut";
}

TEST_F(PlayerMovementTest, FlipTurnsOnceWhenTheInputPointsBehindAndNeverOnZero) {
    PlayerMovement& pm = Level(1);
    // Turning mirrors the player by negating its x scale. The starting value is kept so the test
    // doesn't depend on it being 1.
    const float sx = pm.GetTransform().LocalScale().x;
    pm.horizontal = 0.0f;
    pm.Flip();
    EXPECT_TRUE(pm.isFacingRight);
    pm.horizontal = -1.0f;
    pm.Flip();
    // The second call with the same input must do nothing; a Flip that merely toggled would turn
    // the player back here.
    pm.Flip();
    EXPECT_FALSE(pm.isFacingRight);
    EXPECT_FLOAT_EQ(pm.facingDir, -1.0f);
    EXPECT_FLOAT_EQ(pm.GetTransform().LocalScale().x, -sx);
    pm.horizontal = 0.0f;
    pm.Flip();
    EXPECT_FALSE(pm.isFacingRight);
    pm.horizontal = 1.0f;
    pm.Flip();
    EXPECT_TRUE(pm.isFacingRight);
    EXPECT_FLOAT_EQ(pm.facingDir, 1.0f);
    EXPECT_FLOAT_EQ(pm.GetTransform().LocalScale().x, sx);
}

TEST_F(PlayerMovementTest, ProbesSeeGroundPlatformsAndOnlyTheWallInFront) {
    Ground(-30.0f, 30.0f);
    // This wall spans x from -1.15 to -0.35, just clear of the player's left side at -0.3. The
    // wall probe of length 0.4 reaches it only when it points left, to -0.4.
    Box("WallBehind", {-0.75f, 3.0f}, {0.8f, 6.0f});
    Box("Ledge", {10.0f, 3.0f}, {4.0f, 0.5f}, "Platform");
    Services();
    PlayerMovement& pm = MakePlayer();
    Step(5);
    EXPECT_TRUE(pm.IsGrounded());
    EXPECT_FALSE(pm.IsPlatform());
    EXPECT_FALSE(pm.IsWall()) << "the wall is behind";
    pm.horizontal = -1.0f;
    pm.Flip();
    EXPECT_TRUE(pm.IsWall());

    // The ledge's top is at 3 + 0.25 = 3.25. With the feet at 3.3 the ground marker is at 3.35,
    // and its 0.2 reach goes down to 3.15, into the ledge. No frame runs before the checks, so the
    // probes have to work from the new position at once.
    Body().SetPosition({10.0f, 3.3f});
    EXPECT_FALSE(pm.IsGrounded()) << "a platform is not ground";
    EXPECT_TRUE(pm.IsPlatform());
    // Still facing left, but the wall probe is now at height 8.5, above the wall's top at 6.
    Body().SetPosition({0.0f, 8.0f});
    EXPECT_FALSE(pm.IsGrounded());
    EXPECT_FALSE(pm.IsWall());
}

TEST_F(PlayerMovementTest, AJumpWithInputLeavesAtTenSixteenAndTheNextFrameUsesAirmove) {
    PlayerMovement& pm = Level();
    input->MoveRight();
    Step(2);
    ASSERT_FLOAT_EQ(pm.horizontal, 1.0f);
    const glm::vec2 at = Position();
    // Drops the sounds made while settling, so the single click counted below belongs to the jump.
    Audio().Clear();
    Tap(Key::Space);
    ASSERT_EQ(Current(), pm.jumpPlayerState.get());
    EXPECT_EQ(Body().Velocity(), glm::vec2(10.0f, 16.0f));
    // The click at full volume and the puff a quarter unit above the feet.
    auto clicks = Audio().CallsOf(AudioCall::Op::PlayOneShot, "sfx/click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_FLOAT_EQ(clicks[0].volumeScale, sound->SoundVolume(w.Svc()) * 1.0f);
    engine::GameObject* puff = Root("JumpPuff");
    ASSERT_NE(puff, nullptr);
    EXPECT_NEAR(puff->GetTransform().Position().x, at.x, 1e-4f);
    EXPECT_NEAR(puff->GetTransform().Position().y, at.y + 0.25f, 1e-4f);

    Step();
    // The jump's own sideways speed of 10 lasts only for the frame it starts in; from then on
    // airmove times the input decides it.
    EXPECT_FLOAT_EQ(Body().Velocity().x, pm.airmove * 1.0f);
    EXPECT_GT(Body().Velocity().y, 0.0f);
}

TEST_F(PlayerMovementTest, ADashMovesAtSpeedTimesPowerTimesTheFrameTimeOfItsFirstFrame) {
    PlayerMovement& pm = Level();
    pm.dashpower = 3.0f;
    pm.dashTimerSet = 0.3f;
    Audio().Clear();
    Tap(Key::F);
    ASSERT_EQ(Current(), pm.dashPlayerState.get());
    // 200 * 3 / 60 gives 10 units/s.
    EXPECT_NEAR(Body().Velocity().x, 200.0f * 3.0f / 60.0f, 1e-4f);
    auto whoosh = Audio().CallsOf(AudioCall::Op::PlayOneShot, "sfx/dash");
    ASSERT_EQ(whoosh.size(), 1u);
    EXPECT_FLOAT_EQ(whoosh[0].volumeScale, sound->SoundVolume(w.Svc()) * 4.0f);
    EXPECT_TRUE(pm.ghostbano);
    // Exact equality holds because the timer was set in this frame and has not been counted down
    // yet.
    EXPECT_FLOAT_EQ(pm.ghostTimer, pm.ghostkabtak);
    // The 2 is the hitamplytude that Services gives the shaker.
    EXPECT_FLOAT_EQ(camera->NoiseAmplitude(), 2.0f) << "the dash shakes the camera";
}

TEST_F(PlayerMovementTest, ASlowerFrameMakesAFasterDash) {
    PlayerMovement& pm = Level();
    pm.dashpower = 3.0f;
    // Steps the world directly, because Tap always runs a frame of kFrame. Twice the frame time
    // gives twice the speed: 200 * 3 / 30 = 20 units/s.
    W().Step(1.0f / 30.0f, [](engine::World& world) { world.GetInput().KeyDown(Key::F); });
    ASSERT_EQ(Current(), pm.dashPlayerState.get());
    EXPECT_NEAR(Body().Velocity().x, 200.0f * 3.0f / 30.0f, 1e-4f);
}

TEST_F(PlayerMovementTest, EveryDashFrameWithinTheGhostTimeSchedulesOneMirroredAfterImage) {
    PlayerMovement& pm = Level();
    // Far longer than the ghost time, so the trail ends because ghostkabtak runs out and not
    // because the dash does.
    pm.dashTimerSet = 1.0f;
    pm.ghostkabtak = 0.09f;  // above zero for five frames of 1/60 s
    pm.ghostInterva = 0.05f;
    input->MoveLeft();
    Step();
    // Lets go of the direction before the dash; the player keeps facing left with no input held.
    input->MoveUp();
    Step();
    ASSERT_FLOAT_EQ(pm.facingDir, -1.0f);
    Tap(Key::F);
    ASSERT_EQ(Current(), pm.dashPlayerState.get());
    EXPECT_EQ(ghostT->built, 0);
    Step(3);
    EXPECT_EQ(ghostT->built, 0) << "each after-image waits ghostInterva";
    Step(4);
    EXPECT_GE(ghostT->built, 1);
    engine::GameObject* g = Root("Ghost");
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->GetTransform().LocalScale().x, -1.0f) << "faces the way the player faces";
    EXPECT_NEAR(g->GetTransform().Position().y, Position().y + 0.6f, 0.2f);
    Step(20);
    // Five frames scheduled one each; the trail ended on the sixth, which drops the
    // three still due (each waits three frames).
    EXPECT_EQ(ghostT->built, 2);
    // Each lives 0.3 s.
    Step(20);
    // 0.3 s is 18 frames, so the 20 just run outlast both images.
    EXPECT_EQ(Named("Ghost"), 0u);
}

TEST_F(PlayerMovementTest, FootstepDustFollowsThePlayerAndGoesWhenItsEffectEnds) {
    PlayerMovement& pm = Level();
    Audio().Clear();
    pm.Dust();
    auto music = Audio().CallsOf(AudioCall::Op::Play, "sfx/footstep");
    ASSERT_EQ(music.size(), 1u) << "the footstep goes through the music channel";
    EXPECT_TRUE(music[0].loop);
    ASSERT_EQ(dustPuffT->built, 1);
    engine::GameObject* dust = nullptr;
    // The dust hangs under the player, so Root, which looks only at the scene's roots, can't find
    // it.
    for (engine::Transform* c : pm.GetTransform().Children())
        if (c->Object().Name() == "DustPuff") dust = &c->Object();
    ASSERT_NE(dust, nullptr) << "a child of the player";
    // The Ref turns false once the object is destroyed, whereas the raw pointer would dangle. The
    // 0.5 s effect lasts 30 frames: still there after 20, gone after 40.
    engine::Ref<engine::GameObject> puff(dust);
    Step(20);
    EXPECT_TRUE(puff);
    Step(20);
    EXPECT_FALSE(puff) << "removed after its 0.5 s effect";
}

TEST_F(PlayerMovementTest, LandingPlaysTheClickAndThePuff) {
    PlayerMovement& pm = Level();
    Body().SetPosition({0.0f, 2.0f});
    Audio().Clear();
    // The template counts builds over the whole test, settling included, so only the difference
    // tells about this landing.
    const int before = jumpPuffT->built;
    // Right after the lift the state is still idle, and StepUntil tests before it steps, so the
    // state alone would end the wait at once. IsGrounded is false up there and keeps it going. The
    // fall of 2 units takes about 0.64 s, some 39 frames, well within the limit.
    StepUntil([&] { return Current() == pm.idlePlayerState.get() && pm.IsGrounded(); }, 120);
    EXPECT_EQ(jumpPuffT->built, before + 1);
    auto clicks = Audio().CallsOf(AudioCall::Op::PlayOneShot, "sfx/click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_FLOAT_EQ(clicks[0].volumeScale, sound->SoundVolume(w.Svc()));
}

class PlayerSkinTest : public PlayerRig {};

TEST_F(PlayerSkinTest, TheStoredSkinIndexPicksTheSkinOnTheFirstFrameAndOnEveryRespawn) {
    engine::AssetLibrary& assets = *W().Svc().assets;
    const char* names[] = {"hero_ember", "hero_frost", "hero_verdant"};
    std::vector<engine::AtlasRef> skins;
    for (const char* n : names) {
        const engine::Atlas* atlas = assets.GetAtlas(n);
        ASSERT_NE(atlas, nullptr) << n;
        skins.push_back(engine::AtlasRef{n, atlas});
    }
    engine::SkinLibrary* library = nullptr;
    dressPlayer = [&](engine::GameObject& p) { library = &p.AddBehaviour<engine::SkinLibrary>(); };
    Ground();
    Services();
    PlayerMovement& pm = MakePlayer();
    // Assigned after creation but before the first frame, which is when the stored index is first
    // applied.
    pm.asset = skins;
    pm.playerSkin.Reset(library);
    game::GlobalDbValue::SetGlobal_Skin(Store(), 2);
    Step();
    EXPECT_EQ(library->CurrentSkin(), skins[2].atlas);

    game::GlobalDbValue::SetGlobal_Skin(Store(), 1);
    pm.ChangeSkinPlayer();
    Step();
    EXPECT_EQ(library->CurrentSkin(), skins[2].atlas) << "a new choice waits for the next respawn";
    pm.Respawn();
    // No frame is stepped in between: Respawn itself puts the skin on.
    EXPECT_EQ(library->CurrentSkin(), skins[1].atlas);

    // An index the level has no skin for keeps the look and says why.
    game::GlobalDbValue::SetGlobal_Skin(Store(), 7);
    pm.Respawn();
    EXPECT_EQ(library->CurrentSkin(), skins[1].atlas);
    // The count covers the whole test, so it also shows that the valid indices 2 and 1 logged no
    // error.
    EXPECT_EQ(w.Errors(), 1u);
}

}  // namespace
