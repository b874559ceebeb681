// How the player is hurt: damage and the death check, lives and the game-over
// hand-off, the instant death on an enemy body, respawn, hit-stop and push-back.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/game/player/player_test_support.h"

namespace {

using engine::AudioCall;
using game::PlayerMovement;
using player_test::FakeAttacker;
using player_test::kFrame;
using player_test::PlayerRig;

// Works on the player and level pieces that PlayerRig provides, hurting the player by direct calls
// to Damage, PushBack and StopTime or by putting an enemy body against it. Deaths end in a lost
// life plus a respawn, the game-over panel or both, depending on the lives left and on how the
// player died. Timed effects are followed by stepping frames and comparing with game time or
// unscaled time.
class PlayerDamageTest : public PlayerRig {
protected:
    FakeAttacker& Attacker(float facing) {
        auto& a = S().CreateObject("Attacker").AddBehaviour<FakeAttacker>();
        // The sign sets which way a push-back throws the player.
        a.facingDir = facing;
        return a;
    }
};

// ---- Damage and the death check ----

TEST_F(PlayerDamageTest, EachHitTakesTenWithSoundEffectsAndShakeAndTheTenthActs) {
    PlayerMovement& pm = Level();
    // Away from the start, so the respawn after the tenth hit is visible as a move.
    pm.checkpointPos = {-4.0f, 1.0f};
    ASSERT_EQ(Lives(), 3);
    for (int hit = 1; hit <= 9; ++hit) {
        pm.Damage();
        // After the third hit, for example, 100 - 30 = 70. Nine hits leave 10, which is not yet
        // fatal.
        EXPECT_FLOAT_EQ(pm.health, 100.0f - 10.0f * static_cast<float>(hit));
    }
    EXPECT_EQ(Lives(), 3);
    auto hurts = Audio().CallsOf(AudioCall::Op::PlayOneShot, "sfx/hit");
    ASSERT_EQ(hurts.size(), 9u);
    EXPECT_FLOAT_EQ(hurts[0].volumeScale, sound->SoundVolume(w.Svc()) * 0.5f);
    // Each hit builds both effects once, so the counts follow the number of hits.
    EXPECT_EQ(hitAT->built, 9);
    EXPECT_EQ(hitBT->built, 9);
    EXPECT_FLOAT_EQ(camera->NoiseAmplitude(), 2.0f);
    EXPECT_EQ(OneShots("sfx/gameover"), 0u);

    // Health reaches 0 here. No step follows, so the lost life, the refilled health and the move
    // to the checkpoint all happen inside Damage.
    pm.Damage();
    EXPECT_EQ(Lives(), 2);
    EXPECT_FLOAT_EQ(pm.health, 100.0f) << "respawned with full health";
    EXPECT_EQ(pm.m_Position, glm::vec2(-4.0f, 1.0f));
    EXPECT_NEAR(Position().x, -4.0f, 1e-4f);
    EXPECT_NEAR(Position().y, 1.0f, 1e-4f);
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.0f));
    EXPECT_EQ(OneShots("sfx/gameover"), 1u);
    EXPECT_FALSE(GameOverShown());
}

TEST_F(PlayerDamageTest, HitEffectsAppearAboveThePlayerAndGoWithTheirOwnParticleTime) {
    PlayerMovement& pm = Level();
    pm.Damage();
    engine::GameObject* a = nullptr;
    engine::GameObject* b = nullptr;
    // The effects are found among the scene's roots: they are not children of the player and don't
    // move with it.
    for (engine::GameObject* r : S().Roots()) {
        if (r->Name() == "HitA") a = r;
        if (r->Name() == "HitB") b = r;
    }
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a->GetTransform().Position().y, Position().y + 0.5f, 1e-4f);
    // Both effects are destroyed during the steps below, so they are watched through Refs instead
    // of the raw pointers.
    engine::Ref<engine::GameObject> first(a), second(b);
    Step(27);  // 0.45 s
    EXPECT_FALSE(first) << "0.4 s effect";
    EXPECT_TRUE(second);
    Step(12);  // 0.65 s
    EXPECT_FALSE(second) << "0.6 s effect";
}

// One row of the death check: lives and health before a single hit of 10, then the lives, respawn
// and panel expected after it.
struct LivesCase {
    const char* name;
    int lives;
    float healthBefore;
    int livesAfter;
    bool respawned;
    bool panel;
};
// gtest finds this by argument lookup and prints the row's name in place of its raw bytes.
void PrintTo(const LivesCase& c, std::ostream* os) { *os << c.name; }


class DeathCheckTest : public PlayerDamageTest, public ::testing::WithParamInterface<LivesCase> {};

TEST_P(DeathCheckTest, AFatalHitTakesALifeAndRespawnsOrHandsOverToTheGameOverPanel) {
    const LivesCase& c = GetParam();
    PlayerMovement& pm = Level();
    SetLives(c.lives);
    pm.checkpointPos = {-6.0f, 0.0f};
    pm.health = c.healthBefore;
    // Kept for the rows without a respawn, where the player must not move.
    const glm::vec2 where = Position();
    pm.Damage();
    EXPECT_EQ(Lives(), c.livesAfter) << c.name;
    EXPECT_EQ(GameOverShown(), c.panel) << c.name;
    if (c.respawned) {
        EXPECT_FLOAT_EQ(pm.health, 100.0f) << c.name;
        EXPECT_NEAR(Position().x, -6.0f, 1e-4f) << c.name;
        // The game-over clip goes with the respawn and not with the panel: on the last life the
        // panel shows and the clip stays silent.
        EXPECT_EQ(OneShots("sfx/gameover"), 1u) << c.name;
    } else {
        EXPECT_FLOAT_EQ(pm.health, c.healthBefore - 10.0f) << c.name;
        EXPECT_NEAR(Position().x, where.x, 1e-4f) << c.name << ": stays where it fell";
        EXPECT_EQ(OneShots("sfx/gameover"), 0u) << c.name;
    }
}

// With 1 life, health 10 - 10 = 0 takes the last one and shows the panel without a respawn. With 0
// lives, -10 - 10 = -20 is fatal again: the count stays at 0 and both respawn and panel follow. At
// 50 or 20 the hit leaves health above 0 and nothing else happens. Tests are named by index
// because gtest names can't hold the spaces and punctuation of the row names.
INSTANTIATE_TEST_SUITE_P(
    Table, DeathCheckTest,
    ::testing::Values(LivesCase{"three lives", 3, 10.0f, 2, true, false},
                      LivesCase{"two lives", 2, 10.0f, 1, true, false},
                      LivesCase{"the last life: the panel, no respawn", 1, 10.0f, 0, false, true},
                      LivesCase{"no lives left: respawn and the panel again", 0, -10.0f, 0, true, true},
                      LivesCase{"no lives but not fatal", 0, 50.0f, 0, false, false},
                      LivesCase{"not fatal", 3, 20.0f, 3, false, false}),
    [](const ::testing::TestParamInfo<LivesCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(PlayerDamageTest, WithoutAMenuManagerTheGameOverIsReportedNotCrashed) {
    // Assembled piece by piece instead of through Level(), so that no menu manager exists to take
    // the hand-off.
    Ground();
    input = &S().CreateObject("Controls").AddBehaviour<game::InputController>();
    PlayerMovement& pm = MakePlayer();
    Step(3);
    SetLives(1);
    pm.health = 10.0f;
    pm.Damage();
    EXPECT_EQ(Lives(), 0);
    // The life is still taken, and the missing panel shows up as exactly one warning.
    EXPECT_EQ(W().GetLog().Count(engine::LogLevel::Warning), 1u);
}

// ---- death on an enemy body ----

class EnemyTouchTest : public PlayerDamageTest {
protected:
    // Lets the player settle for three frames before the other body appears, and doesn't step
    // after that. The contact therefore comes in the test's own next step, and the test can still
    // set the lives first.
    PlayerMovement& TouchingEnemy(const char* layer) {
        Ground();
        Services();
        PlayerMovement& pm = MakePlayer();
        Step(3);
        pm.checkpointPos = {-8.0f, 0.0f};
        // Overlaps the player's right side.
        Box("Enemy", {0.7f, 0.5f}, {1.0f, 1.0f}, layer);
        return pm;
    }
};

TEST_F(EnemyTouchTest, TouchingAnEnemyBodyFreezesThePlayerThenTakesALifeAndRespawnsAfterFourTenths) {
    PlayerMovement& pm = TouchingEnemy("Enemy");
    SetLives(2);
    Step();
    // Death by touch is a sequence that runs over several frames, unlike a fatal hit, which is
    // settled inside Damage.
    ASSERT_EQ(S().Sequences().CountNamed(&pm, "HandleDeath"), 1u);
    EXPECT_FALSE(pm.coll->Enabled()) << "switched off before the wait";
    // With the collider off nothing would hold the player up, so gravity has to go as well or it
    // would fall through the ground during the wait.
    EXPECT_FLOAT_EQ(Body().GravityScale(), 0.0f);
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.0f));
    const double start = Time().GameTime();
    const glm::vec2 hang = Position();

    // Just before the 0.4 s are over: no life taken yet and no movement.
    StepUntil([&] { return Time().GameTime() - start >= 0.35; });
    EXPECT_EQ(Lives(), 2);
    EXPECT_NEAR(Position().y, hang.y, 1e-4f) << "hangs where it died";
    // The small margin keeps rounding in the summed frame times from ending the wait a frame
    // early.
    StepUntil([&] { return Time().GameTime() - start >= 0.4 + 1e-6; });
    EXPECT_EQ(Lives(), 1);
    EXPECT_NEAR(Position().x, -8.0f, 1e-4f);
    EXPECT_TRUE(pm.coll->Enabled());
    // Collider and gravity must both come back with the respawn, or the player would hang at the
    // checkpoint or drop through the floor.
    EXPECT_FLOAT_EQ(Body().GravityScale(), 1.0f);
    EXPECT_FLOAT_EQ(pm.health, 100.0f);
    EXPECT_EQ(OneShots("sfx/gameover"), 1u);
    EXPECT_FALSE(GameOverShown());
}

// Here the last life differs from a fatal hit: a touch death respawns the player and also shows
// the panel, where a hit leaves it lying.
TEST_F(EnemyTouchTest, OnTheLastLifeTheDeathRespawnsAndShowsThePanelAndWithNoneLeftAgain) {
    PlayerMovement& pm = TouchingEnemy("Enemy");
    SetLives(1);
    pm.health = 100.0f;
    // Half a second, enough for the 0.4 s wait and a few ordinary frames after it; hence the
    // looser position tolerance below.
    Step(30);
    EXPECT_EQ(Lives(), 0);
    EXPECT_NEAR(Position().x, -8.0f, 0.05f) << "respawned";
    EXPECT_TRUE(GameOverShown());
    // Lives stay at 0: every further death respawns and shows the panel again.
    gameOver->SetActive(false);
    // Started by hand because the player now stands at the checkpoint, away from the enemy.
    pm.StartSequence(pm.HandleDeath(), "HandleDeath");
    Step(30);
    EXPECT_EQ(Lives(), 0);
    EXPECT_TRUE(GameOverShown());
}

class DeathFreezeTest : public PlayerDamageTest {
protected:
    // Holds right from `start` for `framesBefore` frames, then an enemy body appears
    // against the player's front; checks the hero hangs through the freeze.
    void DieHoldingRight(glm::vec2 start, int framesBefore) {
        Ground(-30.0f, 60.0f);
        Services();
        PlayerMovement& pm = MakePlayer();
        Step(3);
        // Moved after the settling frames, so a start in the air isn't lost to falling before the
        // run begins.
        pm.GetTransform().SetPosition({start, 0.0f});
        input->MoveRight();
        Step(framesBefore);
        // Placed relative to where the player is now, since it has been moving to the right. The
        // input is never released, so it keeps pushing through the whole freeze.
        Box("Enemy", Position() + glm::vec2(0.7f, 0.5f), {1.0f, 1.0f}, "Enemy");
        // StepUntil gives back the frames it used, so a result below the limit of 5 means the
        // death did start.
        ASSERT_LT(StepUntil([&] { return S().Sequences().CountNamed(&pm, "HandleDeath") > 0; }, 5), 5);
        const glm::vec2 hang = Position();
        // 22 frames are 0.37 s, inside the 0.4 s wait, so the sequence must still be running on
        // each of them.
        for (int frame = 0; frame < 22; ++frame) {
            Step();
            ASSERT_GT(S().Sequences().CountNamed(&pm, "HandleDeath"), 0u) << "still frozen";
            EXPECT_NEAR(Position().x, hang.x, 1e-3f) << "frame " << frame;
            EXPECT_NEAR(Position().y, hang.y, 1e-3f) << "frame " << frame;
        }
    }
};

TEST_F(DeathFreezeTest, RunningOnTheGroundTheDeadHeroHangsWhereItDied) { DieHoldingRight({0.0f, 0.0f}, 20); }

// Starting 6 up and dying after 4 frames leaves the player still in the air, where the air state
// would otherwise steer it.
TEST_F(DeathFreezeTest, InTheAirTheDeadHeroHangsWhereItDiedDespiteAirControl) { DieHoldingRight({0.0f, 6.0f}, 4); }

// The same overlap as with the enemy, on another layer, for longer than a death would take.
TEST_F(EnemyTouchTest, ABodyOnAnyOtherLayerIsHarmless) {
    PlayerMovement& pm = TouchingEnemy("Default");
    Step(30);
    EXPECT_EQ(S().Sequences().CountNamed(&pm, "HandleDeath"), 0u);
    EXPECT_EQ(Lives(), 3);
    EXPECT_TRUE(pm.coll->Enabled());
}

// ---- hit-stop ----

class HitStopTest : public PlayerDamageTest {
protected:
    // hitDelay is the hold in real seconds. stopTimefor is, despite its name, the time scale
    // during the hold and not a duration. timeRestoreSpeed is how fast the scale climbs back.
    PlayerMovement& Tuned(float hitDelay, float stopTimefor, float timeRestoreSpeed) {
        PlayerMovement& pm = Level();
        pm.hitDelay = hitDelay;
        pm.stopTimefor = stopTimefor;
        pm.timeRestoreSpeed = timeRestoreSpeed;
        return pm;
    }
};

TEST_F(HitStopTest, HoldsForTheDelayInRealTimeThenRecoversByTheScaledFrameTimeUntilExactlyOne) {
    PlayerMovement& pm = Tuned(0.1f, 0.05f, 2.0f);
    // Unscaled time, because game time itself crawls at 0.05 during the hold.
    const double start = Time().UnscaledTime();
    pm.StopTime();
    EXPECT_FLOAT_EQ(Time().TimeScale(), 0.05f);
    // Held while less than 0.1 unscaled seconds have passed.
    while (Time().UnscaledTime() - start < 0.1 - 1e-9) {
        EXPECT_FLOAT_EQ(Time().TimeScale(), 0.05f);
        Step();
    }
    EXPECT_TRUE(pm.restoreTime);
    float scale = Time().TimeScale();
    EXPECT_FLOAT_EQ(scale, 0.05f);
    int frames = 0;
    // The limit of 400 keeps a recovery that stalls from looping forever.
    while (scale < 1.0f && frames++ < 400) {
        Step();
        // The frame's time is 1/60 at the scale it began with.
        const float expected = scale + kFrame * scale * 2.0f;
        // The first step gives 0.05 + 0.05 * 2 / 60 = 0.0517. Each frame multiplies the scale by 1
        // + 1/30, so the climb from 0.05 to 1 takes about 92 frames.
        ASSERT_NEAR(Time().TimeScale(), expected, 1e-5f) << "frame " << frames;
        scale = Time().TimeScale();
    }
    EXPECT_GT(frames, 60) << "slow at first, faster as time returns";
    ASSERT_GE(scale, 1.0f);
    // The scale may overshoot 1 on its last climb. The recovery stays on for one more frame, which
    // sets the scale to exactly 1 and clears restoreTime.
    EXPECT_TRUE(pm.restoreTime);
    Step();
    EXPECT_EQ(Time().TimeScale(), 1.0f);
    EXPECT_FALSE(pm.restoreTime);
}

TEST_F(HitStopTest, ASecondHitStopRestartsTheHold) {
    PlayerMovement& pm = Tuned(0.1f, 0.05f, 2.0f);
    pm.StopTime();
    // Half of the first hold. If that hold still counted, the recovery would begin 0.05 s after
    // the second call, inside the loop below.
    Step(3);  // 0.05 s
    const double second = Time().UnscaledTime();
    pm.StopTime();
    // The earlier sequence was replaced, not joined by a second one.
    EXPECT_EQ(S().Sequences().CountNamed(&pm, "StopRestoreTime"), 1u);
    while (Time().UnscaledTime() - second < 0.1 - 1e-9) {
        EXPECT_FALSE(pm.restoreTime) << "held until 0.1 s after the second call";
        EXPECT_FLOAT_EQ(Time().TimeScale(), 0.05f);
        Step();
    }
    EXPECT_TRUE(pm.restoreTime);
}

TEST_F(HitStopTest, WithoutAHoldTheRecoveryStartsOnTheNextFrame) {
    PlayerMovement& pm = Tuned(0.0f, 0.5f, 2.0f);
    pm.StopTime();
    // With a delay of 0 the recovery is switched on inside StopTime, and the first step already
    // lifts the scale from 0.5 to 0.5 + 0.5 * 2 / 60 = 0.5167.
    EXPECT_TRUE(pm.restoreTime);
    EXPECT_FLOAT_EQ(Time().TimeScale(), 0.5f);
    Step();
    EXPECT_NEAR(Time().TimeScale(), 0.5f + kFrame * 0.5f * 2.0f, 1e-6f);
}

// ---- push-back ----

TEST_F(PlayerDamageTest, APushBackThrowsThePlayerTheWayTheAttackerFacesAndFreezesTheFrameTick) {
    PlayerMovement& pm = Level();
    pm.pushbackPos = {5.0f, 3.0f};
    pm.pushbacktime = 0.25f;
    input->MoveRight();
    // Waits for the run state, so that horizontal is 1 and the player faces right before the push.
    StepUntil([&] { return Current() == pm.movePlayerState.get(); }, 10);
    // Both countdowns are noted here and must read the same after six pushed frames.
    const float dashTime = pm.dashTime;
    const float attackCoolDown = pm.attackCoolDown;

    pm.PushBack(Attacker(-1.0f));
    EXPECT_TRUE(pm.pushback);
    // The attacker's facing flips the sideways part: -1 * 5 = -5. The upward 3 is taken as it is.
    EXPECT_EQ(Body().Velocity(), glm::vec2(-5.0f, 3.0f));

    // The opposite direction, so a horizontal still at 1 shows that the new input was not read.
    input->MoveLeft();
    // Six frames are 0.1 s, well inside the push-back of 0.25 s.
    Step(6);
    // No input, no turn, no countdown while pushed.
    EXPECT_FLOAT_EQ(pm.horizontal, 1.0f);
    EXPECT_TRUE(pm.isFacingRight);
    EXPECT_FLOAT_EQ(pm.dashTime, dashTime);
    EXPECT_FLOAT_EQ(pm.attackCoolDown, attackCoolDown);
    EXPECT_EQ(Current(), pm.movePlayerState.get());
    // The physics step goes on: the run state drives the frozen input.
    EXPECT_FLOAT_EQ(Body().Velocity().x, 1.0f * 200.0f * engine::Time::fixedStep);

    StepUntil([&] { return !pm.pushback; }, 60);
    EXPECT_FALSE(pm.pushback);
    // Once the push is over the held left button is read again, without a new press.
    Step(2);
    EXPECT_FLOAT_EQ(pm.horizontal, -1.0f);
}

// The timer has to belong to the player: were it run by the attacker, destroying the attacker
// would leave pushback set for good.
TEST_F(PlayerDamageTest, APushBackEndsOnTimeEvenWhenItsStarterIsDestroyed) {
    PlayerMovement& pm = Level();
    pm.pushbacktime = 0.2f;
    FakeAttacker& saw = Attacker(1.0f);
    const double start = Time().GameTime();
    pm.DangerPushBack(saw);
    S().Destroy(saw.Object());
    // One frame completes the destruction, so the check below confirms the attacker really is
    // gone.
    Step();
    ASSERT_FALSE(S().FindBehaviour<FakeAttacker>());
    EXPECT_TRUE(pm.pushback);
    StepUntil([&] { return !pm.pushback; }, 60);
    EXPECT_FALSE(pm.pushback);
    // One and a half frames of slack, as the end can be seen only on a frame boundary.
    EXPECT_NEAR(Time().GameTime() - start, 0.2, 1.5 * kFrame);
}

// The first push starts at 0 and ends at 0.2 s. The second starts at 0.1 s and would last until
// 0.3 s, but both share one pushback flag, and the first to finish clears it.
TEST_F(PlayerDamageTest, OverlappingPushBacksEndWithTheFirstToFinish) {
    PlayerMovement& pm = Level();
    pm.pushbacktime = 0.2f;
    const double start = Time().GameTime();
    pm.PushBack(Attacker(1.0f));
    Step(6);
    pm.PushBack(Attacker(-1.0f));
    StepUntil([&] { return !pm.pushback; }, 60);
    EXPECT_NEAR(Time().GameTime() - start, 0.2, 1.5 * kFrame);
    EXPECT_EQ(S().Sequences().CountNamed(&pm, "PushBack"), 1u) << "the second still runs";
}

TEST_F(PlayerDamageTest, DeactivatingThePlayerDoesNotLeaveItFrozenOrHeld) {
    PlayerMovement& pm = Level();
    // Far longer than the test runs, so neither flag can clear by its timer.
    pm.pushbacktime = 5.0f;
    pm.PushBack(Attacker(1.0f));
    pm.StartSequence(pm.ChangeStateEnum(5.0f), "ChangeStateEnum");
    // Both sequences raise their flags as soon as they are started, before any step.
    ASSERT_TRUE(pm.pushback && pm.Busy);
    // Switching off and on without a step between must be enough to clear both flags, as sequences
    // cut short would never reach the point where they do it.
    pm.Object().SetActive(false);
    pm.Object().SetActive(true);
    EXPECT_FALSE(pm.pushback);
    EXPECT_FALSE(pm.Busy);
}

}  // namespace
