// The player's action states: idle, run, jump, wall slide, dash and the attack
// with its combo, cool-down and Busy hold.
#include <gtest/gtest.h>

#include "tests/game/player/player_test_support.h"

namespace {

using engine::AudioCall;
using engine::Key;
using game::PlayerMovement;
using player_test::kFrame;
using player_test::PlayerRig;

// Drives the player's state machine through its ground, air, wall, dash and attack states and
// checks the current state, velocity, timers, sounds and sequences each step leaves behind. Tests
// build a level and a player, then act through key taps or the touch holder's fields and step
// frames. Some call a state's Update directly, which leaves out gravity and the rest of the
// player's frame. Within a frame the timers count down after the state's update, which explains
// the expected values that are one kFrame short.
class ActionStatesTest : public PlayerRig {
protected:
    /// Key Q or touch: one attack, started from the ground, then frames until the
    /// machine is back to idle.
    void AttackByKey() {
        Tap(Key::Q);
        // Returns with the attack still current, so callers step the frame that ends it. A failed
        // ASSERT leaves only this helper and not the calling test.
        ASSERT_EQ(Current(), player->attackPlayerState.get());
    }
    // Moves on when an attack exits: during an attack it is the step being played, afterwards the
    // next one.
    int Combo() const { return player->attackPlayerState->comboCounter; }
};

// ---- idle and run ----

TEST_F(ActionStatesTest, IdleStopsTheBodyAndHandsOverToRunWhenADirectionIsHeldEvenWhileBusy) {
    PlayerMovement& pm = Level();
    pm.playerStateManager->ChangeState(*pm.idlePlayerState);
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.0f));
    // Busy holds back the grounded rules, such as key Q, but not this change to run. The direction
    // is written by hand because Update runs here without the frame that reads input.
    pm.Busy = true;
    pm.horizontal = 1.0f;
    pm.idlePlayerState->Update();
    EXPECT_EQ(Current(), pm.movePlayerState.get());
}

TEST_F(ActionStatesTest, RunningPlaysTheDustTrailAndStoppingEndsIt) {
    PlayerMovement& pm = Level();
    input->MoveRight();
    // The frame limit makes a missing change fail at the check below instead of looping for ever.
    StepUntil([&] { return Current() == pm.movePlayerState.get(); }, 10);
    ASSERT_EQ(Current(), pm.movePlayerState.get());
    EXPECT_TRUE(pm.moveDustvfx->IsPlaying());
    Step(20);
    EXPECT_GT(Position().x, 1.0f);
    input->MoveUp();
    StepUntil([&] { return Current() == pm.idlePlayerState.get(); }, 10);
    EXPECT_EQ(Current(), pm.idlePlayerState.get());
    EXPECT_FALSE(pm.moveDustvfx->IsPlaying());
    Step();
    EXPECT_FLOAT_EQ(Body().Velocity().x, 0.0f);
}

// ---- jump ----

TEST_F(ActionStatesTest, AJumpRisesThroughTheGroundedStateIntoTheAirAndLandsInIdle) {
    PlayerMovement& pm = Level();
    Tap(Key::Space);
    ASSERT_EQ(Current(), pm.jumpPlayerState.get());
    EXPECT_FALSE(pm.moveDustvfx->IsPlaying()) << "played and stopped at once";
    float peak = 0.0f;
    bool sawAir = false;
    int frames = 0;
    // Flight takes about 2 × 16 / 9.81 = 3.3 s, or 196 frames, so 300 leave room. Idle counts as
    // the landing only once the air state has been seen.
    while (frames++ < 300) {
        Step();
        peak = std::max(peak, Position().y);
        sawAir = sawAir || Current() == pm.airPlayerState.get();
        if (sawAir && Current() == pm.idlePlayerState.get()) break;
    }
    EXPECT_TRUE(sawAir);
    EXPECT_EQ(Current(), pm.idlePlayerState.get());
    // At the default gravity 16 units/s reaches v²/2g, about 13 units.
    EXPECT_NEAR(peak, 16.0f * 16.0f / (2.0f * 9.81f), 0.6f);
}

TEST_F(ActionStatesTest, TheJumpStateAttacksOnlyWhenNotBusy) {
    PlayerMovement& pm = Level();
    // Well above the ground and still rising, so neither landing nor falling ends the jump state
    // before the attack rule is tried.
    Body().SetPosition({0.0f, 5.0f});
    Body().SetVelocity({0.0f, 4.0f});
    pm.playerStateManager->IntitializeState(*pm.jumpPlayerState);
    // Put straight into the input with no frame after it, so the same press is still new for both
    // updates and only Busy differs.
    W().GetInput().KeyDown(Key::Q);
    pm.Busy = true;
    pm.jumpPlayerState->Update();
    EXPECT_EQ(Current(), pm.jumpPlayerState.get());
    pm.Busy = false;
    pm.jumpPlayerState->Update();
    EXPECT_EQ(Current(), pm.attackPlayerState.get());
}

// ---- wall slide ----

class WallSlideTest : public ActionStatesTest {
protected:
    // A wall right of the player; the player hangs beside it, sliding.
    PlayerMovement& OnWall() {
        Ground();
        // The wall covers x 0.35 to 1.15 and y 0 to 10: a player at x 0 is beside it at y 5 and
        // above its top at y 12.
        Box("Wall", {0.75f, 5.0f}, {0.8f, 10.0f});
        Services();
        PlayerMovement& pm = MakePlayer();
        // Lets the player start and settle before it is moved. The fall speed is then set before
        // the slide is entered, so tests begin from a known -6.
        Step(3);
        Body().SetPosition({0.0f, 5.0f});
        Body().SetVelocity({0.0f, -6.0f});
        pm.playerStateManager->ChangeState(*pm.wallSlidePlayerState);
        return pm;
    }
};

TEST_F(WallSlideTest, EachFrameDividesTheFallByWallSpeed) {
    PlayerMovement& pm = OnWall();
    pm.wallSpeed = 2.0f;
    EXPECT_FLOAT_EQ(pm.wallSlidePlayerState->wallFacing, 1.0f);
    // Without a physics step between the updates, only the division acts: -6 / 2 = -3, then -3 / 2
    // = -1.5.
    pm.wallSlidePlayerState->Update();
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.0f, -3.0f));
    pm.wallSlidePlayerState->Update();
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.0f, -1.5f));
    EXPECT_EQ(Current(), pm.wallSlidePlayerState.get());
    // Over real frames gravity keeps adding, and the slide stays slow.
    Step(60);
    EXPECT_EQ(Current(), pm.wallSlidePlayerState.get());
    // Gravity adds about 9.81 / 60 = 0.16 a frame and the slide halves the sum, so the fall
    // settles between 0.16 and 0.33, depending on where in the frame it is read.
    EXPECT_GT(Body().Velocity().y, -0.5f);
}

TEST_F(WallSlideTest, ZeroWallSpeedIsReportedAndLeavesTheFallUndamped) {
    PlayerMovement& pm = OnWall();
    pm.wallSpeed = 0.0f;
    pm.wallSlidePlayerState->Update();
    // The second update shows that the error is reported once and not on every frame.
    pm.wallSlidePlayerState->Update();
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.0f, -6.0f));
    EXPECT_EQ(w.Errors(), 1u);
}

TEST_F(WallSlideTest, JumpingOffTheWallIsAnOrdinaryJump) {
    PlayerMovement& pm = OnWall();
    // Nothing pushes the player away from the wall: the sideways part comes only from a held
    // direction.
    Tap(Key::Space);
    ASSERT_EQ(Current(), pm.jumpPlayerState.get());
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.0f, 16.0f)) << "no direction held: straight up";
}

TEST_F(WallSlideTest, TurningAwayEndsTheSlideInTheAirOnTheNextFrame) {
    PlayerMovement& pm = OnWall();
    input->MoveLeft();
    Step();
    EXPECT_FLOAT_EQ(pm.facingDir, -1.0f) << "Flip turned the player after the update";
    EXPECT_EQ(Current(), pm.wallSlidePlayerState.get());
    // The slide took wallFacing 1 at its start and the player now faces -1. The last frame's
    // update ran before the turn, so this is the first to see the difference.
    Step();
    EXPECT_NE(Current(), pm.wallSlidePlayerState.get());
}

TEST_F(WallSlideTest, TheSlideEndsOnTheGroundOrWhereTheWallEnds) {
    PlayerMovement& pm = OnWall();
    // The wall is still beside the player here, so being on the ground is enough to end the slide.
    Body().SetPosition({0.0f, 0.0f});
    pm.wallSlidePlayerState->Update();
    EXPECT_EQ(Current(), pm.idlePlayerState.get());

    // The first half ended the slide, so it has to be entered again for the case with neither wall
    // nor ground.
    pm.playerStateManager->ChangeState(*pm.wallSlidePlayerState);
    Body().SetPosition({0.0f, 12.0f});
    pm.wallSlidePlayerState->Update();
    EXPECT_EQ(Current(), pm.airPlayerState.get());
}

// ---- dash ----

TEST_F(ActionStatesTest, ADashLastsUntilItsTimeIsBelowZeroThenIdleStopsTheBody) {
    PlayerMovement& pm = Level();
    pm.dashTimerSet = 0.31f;
    pm.dashcoolDownTime = 0.5f;
    Tap(Key::F);
    ASSERT_EQ(Current(), pm.dashPlayerState.get());
    // Set when the dash began and counted down once in that same frame.
    EXPECT_FLOAT_EQ(pm.cooldown, 0.5f - kFrame);
    EXPECT_TRUE(pm.moveDustvfx->IsPlaying());
    // 0.31 s at 1/60 s: below zero after the 19th decrement.
    int frames = StepUntil([&] { return Current() != pm.dashPlayerState.get(); }, 60);
    // The tap's own frame makes the first decrement, so the 19th falls in the 18th stepped frame.
    // The next update is the first to see 0.31 - 19 / 60 = -0.007.
    EXPECT_EQ(frames, 19);
    EXPECT_EQ(Current(), pm.idlePlayerState.get());
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.0f));
    EXPECT_FALSE(pm.moveDustvfx->IsPlaying());
}

TEST_F(ActionStatesTest, ATouchDashWaitsForTheCoolDownAndKeyFDoesNot) {
    PlayerMovement& pm = Level();
    pm.dashTimerSet = 0.05f;
    pm.dashcoolDownTime = 1.0f;
    Tap(Key::F);
    StepUntil([&] { return Current() == pm.idlePlayerState.get(); }, 30);
    ASSERT_GT(pm.cooldown, 0.0f);
    // Written directly instead of through DashDown, so no pulse lowers it and only the cool-down
    // can stop the dash.
    input->dashing = true;
    Step();
    EXPECT_NE(Current(), pm.dashPlayerState.get());
    // Lowered first, so that the dash that follows can only come from the key.
    input->dashing = false;
    Tap(Key::F);
    EXPECT_EQ(Current(), pm.dashPlayerState.get());
}

TEST_F(ActionStatesTest, DashingOffALedgeTurnsIntoTheAirAndEndsTheGhostTrail) {
    // The ground ends at x 0.6, a short way from the player's start, so the dash runs off it long
    // before its 1 s is over.
    Ground(-30.0f, 0.6f);
    Services();
    PlayerMovement& pm = MakePlayer();
    pm.dashTimerSet = 1.0f;
    pm.dashpower = 4.0f;
    pm.ghostkabtak = 1.0f;
    pm.ghostInterva = 0.1f;
    Step(10);
    Tap(Key::F);
    ASSERT_EQ(Current(), pm.dashPlayerState.get());
    StepUntil([&] { return !pm.IsGrounded(); }, 30);
    EXPECT_EQ(Current(), pm.airPlayerState.get());
    EXPECT_FLOAT_EQ(pm.dashTime, -kFrame) << "set to 0 by the dash, then counted down";
    const int scheduled = ghostT->built;
    // After-images still due when the trail ended are dropped; no new ones come.
    Step(30);
    EXPECT_FALSE(pm.ghostbano);
    EXPECT_LE(ghostT->built, scheduled + 1);
    // The check above allows one after-image that was already due; this second count shows that
    // none follow it.
    const int settled = ghostT->built;
    Step(30);
    EXPECT_EQ(ghostT->built, settled);
    // The air rules now steer: no input, no horizontal speed.
    EXPECT_FLOAT_EQ(Body().Velocity().x, 0.0f);
}

// ---- attack ----

TEST_F(ActionStatesTest, AnAttackWhileRunningLungesThenStopsAndReturnsToIdle) {
    PlayerMovement& pm = Level();
    input->MoveRight();
    StepUntil([&] { return Current() == pm.movePlayerState.get(); }, 10);
    Tap(Key::Q);
    ASSERT_EQ(Current(), pm.attackPlayerState.get());
    EXPECT_EQ(Body().Velocity(), pm.playerMove[0]) << "horizontal 1 × lunge";
    Step();
    // Without the animation trigger, the attack ends on the first update after it began.
    EXPECT_EQ(Current(), pm.idlePlayerState.get());
    EXPECT_EQ(Combo(), 1);
    EXPECT_FLOAT_EQ(pm.attackCoolDown, game::AttackPlayerState::kAttackCoolDown - kFrame);
}

TEST_F(ActionStatesTest, AnAttackWithNoDirectionHasNoHorizontalLunge) {
    PlayerMovement& pm = Level();
    // The held direction scales only the sideways part: 0 × 3 = 0, while the upward 2 is kept.
    pm.playerMove = {{3.0f, 2.0f}, {4.0f, 0.0f}};
    Tap(Key::Q);
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.0f, 2.0f));
}

TEST_F(ActionStatesTest, AttacksHalfASecondApartAlternateTheComboSteps) {
    Level();
    std::vector<int> steps;
    for (int i = 0; i < 3; ++i) {
        // Empties the record so that the counts below belong to this attack alone.
        Audio().Clear();
        AttackByKey();
        steps.push_back(Combo());
        Step();
        EXPECT_EQ(OneShots(i == 1 ? "sfx/swing2" : "sfx/swing1"), 1u) << "attack " << i;
        EXPECT_EQ(OneShots(i == 1 ? "sfx/swing1" : "sfx/swing2"), 0u) << "attack " << i;
        // With the frame above this makes 30 frames, or 0.5 s, short enough to keep the combo
        // going.
        Step(29);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 0}));
}

TEST_F(ActionStatesTest, APauseOfTheComboWindowOrMoreStartsOverAtStepZero) {
    Level();
    AttackByKey();
    Step();
    // 150 frames are 2.5 s. The first attack's exit had moved the counter to 1, so a 0 afterwards
    // shows that the pause reset it.
    Step(150);
    AttackByKey();
    EXPECT_EQ(Combo(), 0);
}

TEST_F(ActionStatesTest, TheTouchAttackWaitsForTheCoolDownWhileKeyQDoesNot) {
    PlayerMovement& pm = Level();
    AttackByKey();
    Step();
    ASSERT_EQ(Current(), pm.idlePlayerState.get());
    Step(11);  // 0.2 s after the exit
    input->attacking = true;
    Step();
    EXPECT_NE(Current(), pm.attackPlayerState.get());
    input->attacking = false;
    Tap(Key::Q);
    EXPECT_EQ(Current(), pm.attackPlayerState.get());
    // Ending the key's attack starts the cool-down again, so the wait below is measured from this
    // frame.
    Step();
    // Once the cool-down is over the touch attack works.
    Step(20);
    input->attacking = true;
    Step();
    EXPECT_EQ(Current(), pm.attackPlayerState.get());
}

TEST_F(ActionStatesTest, TheTriggerBeforeTheFirstUpdateHoldsBusyForTheClipAndTheSequenceEndsTheAttack) {
    PlayerMovement& pm = Level();
    // Replaces the clip length, which decides how long Busy lasts once the trigger has fired.
    pm.attackPlayerState->attackAnimationLength = 0.5f;
    AttackByKey();
    // The clip's first-frame event, in the same frame the attack began.
    pm.AnimationTrigger();
    EXPECT_TRUE(pm.trigger);
    Step();
    // The update saw the trigger, held Busy and stopped; "ChangeState" then ran the
    // full exit and went to idle after the frame's updates.
    EXPECT_TRUE(pm.Busy);
    // Busy does not block this exit, because the trigger was set: the combo moves on although Busy
    // still holds. Compare the exit without the trigger further down.
    EXPECT_EQ(Current(), pm.idlePlayerState.get());
    EXPECT_EQ(Combo(), 1);
    // While Busy the grounded rules do nothing, key Q included.
    Tap(Key::Q);
    EXPECT_EQ(Current(), pm.idlePlayerState.get());
    StepUntil([&] { return !pm.Busy; }, 60);
    EXPECT_FALSE(pm.Busy);
    Tap(Key::Q);
    EXPECT_EQ(Current(), pm.attackPlayerState.get());
}

TEST_F(ActionStatesTest, BusyHoldsForTheClipLengthFoundAtEntry) {
    PlayerMovement& pm = Level();
    pm.attackPlayerState->attackAnimationLength = 0.5f;
    AttackByKey();
    pm.AnimationTrigger();
    const double start = Time().GameTime();
    Step();
    ASSERT_TRUE(pm.Busy);
    StepUntil([&] { return !pm.Busy; }, 120);
    // Busy begins and ends on whole frames, so the measured time may differ from 0.5 s by up to
    // about a frame.
    EXPECT_NEAR(Time().GameTime() - start, 0.5, 1.5 * kFrame);
}

TEST_F(ActionStatesTest, BusyAtExitWithoutTheTriggerKeepsTheAttackGoing) {
    PlayerMovement& pm = Level();
    AttackByKey();
    // Busy without the trigger is the one combination in which the exit skips the combo step and
    // the cool-down, though it still stops the sequence.
    pm.Busy = true;
    pm.trigger = false;
    pm.playerStateManager->ChangeState(*pm.idlePlayerState);
    EXPECT_EQ(Combo(), 0) << "no advance";
    // The timer keeps counting below zero, so a negative value shows that the exit did not set it.
    EXPECT_LT(pm.attackCoolDown, 0.0f) << "no cool-down";
    EXPECT_EQ(S().Sequences().CountNamed(&pm, "ChangeState"), 0u) << "the exit still stops the sequence";
}

TEST_F(ActionStatesTest, TheAnimationTriggerOnlyCountsInTheAttackState) {
    PlayerMovement& pm = Level();
    ASSERT_EQ(Current(), pm.idlePlayerState.get());
    // If idle accepted it, the trigger would still be set when the next attack began and would
    // hold Busy too early.
    pm.AnimationTrigger();
    EXPECT_FALSE(pm.trigger);
}

TEST_F(ActionStatesTest, AMissingLungeEntryIsReportedAndTheAttackGoesOn) {
    PlayerMovement& pm = Level();
    // Only step 0 has an entry. The second attack plays step 1, finds none, reports it once and
    // leaves the body at rest, while the attack itself still runs.
    pm.playerMove = {{3.0f, 0.0f}};
    AttackByKey();
    Step();
    AttackByKey();
    EXPECT_EQ(Combo(), 1);
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.0f));
    EXPECT_EQ(w.Errors(), 1u);
}

}  // namespace
