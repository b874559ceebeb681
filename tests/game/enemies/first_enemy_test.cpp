// The ground brawler: its transition table, its timing and the edge cases of its
// update order.
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/enemies/first/FirstEnemGroundState.h"
#include "game/enemies/first/FirstEnemy.h"
#include "game/enemies/first/FirstEnemyAirState.h"
#include "game/enemies/first/FirstEnemyAttackState.h"
#include "game/enemies/first/FirstEnemyChargeState.h"
#include "game/enemies/first/FirstEnemyIdleState.h"
#include "game/enemies/first/FirstEnemyPetrolState.h"
#include "tests/game/enemies/enemy_test_support.h"

namespace {

using enemy_test::BodyKind;
using enemy_test::kFrame;
using game::EnemyState;
using game::FirstEnemy;

// Drives a ground brawler through its states frame by frame and compares the current state, the
// animator's bools and the body's velocity with what the table promises. Brawler() has to come
// first, since the other helpers read the pointers it stores, and MovePlayer() also needs a
// Dummy(). The tests lay out ground and sometimes a player, build the brawler, bring it to its
// pause with ToIdle() and then count frames. BodyKind::None keeps the brawler where it was put
// when a test depends on an exact distance.
class FirstEnemyTest : public enemy_test::EnemyRig {
protected:
    FirstEnemy& Brawler(glm::vec2 at = {0.0f, 0.0f}, BodyKind kind = BodyKind::Dynamic) {
        FirstEnemy& e = MakeEnemy<FirstEnemy>(at, kind);
        anim = &Animate(e, "Brawler");
        brawler = &e;
        return e;
    }
    // The states are told apart by object, not by bool name, because idle, air and ground all use
    // the bool "Idle". The result is null until the first frame has run.
    EnemyState* Current() const { return brawler->enemyStatemachine->_currentState; }
    EnemyState* Idle() const { return brawler->firstEnemyIdleState.get(); }
    EnemyState* Patrol() const { return brawler->firstEnemyPetrolState.get(); }
    EnemyState* Air() const { return brawler->firstEnemyAirState.get(); }
    EnemyState* Ground_() const { return brawler->firstEnemGroundState.get(); }
    EnemyState* Charge() const { return brawler->firstEnemyChargeState.get(); }
    EnemyState* Attack() const { return brawler->firstEnemyAttackState.get(); }
    /// Steps through air and ground into the pause (two updates on the ground).
    void ToIdle(float dt = kFrame) {
        // The brawler must already stand on the ground, or these two updates end in another state.
        // The failing ASSERT leaves this helper but not the calling test, which then goes on.
        Step(2, dt);
        ASSERT_EQ(Current(), Idle());
    }
    /// Moves the stand-in player and lets physics see it at once.
    void MovePlayer(glm::vec2 feet) {
        dummy->GetTransform().SetPosition({feet, 0.0f});
        Physics().SyncTransforms();
    }
    void MoveBrawler(glm::vec2 feet) {
        brawler->GetTransform().SetPosition({feet, 0.0f});
        Physics().SyncTransforms();
    }
    bool Bool(const char* name) const { return anim->GetBool(name); }

    FirstEnemy* brawler = nullptr;
    engine::Animator* anim = nullptr;
};

TEST_F(FirstEnemyTest, StatesAreMadeOnceWithTheirBoolsAndTuning) {
    FirstEnemy& e = Brawler();
    EXPECT_EQ(e.firstEnemyIdleState->animBoolName, "Idle");
    EXPECT_EQ(e.firstEnemyPetrolState->animBoolName, "Petrol");
    EXPECT_EQ(e.firstEnemyAirState->animBoolName, "Idle");
    EXPECT_EQ(e.firstEnemyAttackState->animBoolName, "Attack");
    EXPECT_EQ(e.firstEnemyChargeState->animBoolName, "Charge");
    EXPECT_EQ(e.firstEnemGroundState->animBoolName, "Idle");
    EXPECT_FLOAT_EQ(e.firstEnemyIdleState->idleTime, 0.5f);
    EXPECT_FLOAT_EQ(e.firstEnemyPetrolState->jumptime, 2.0f);
    EXPECT_FLOAT_EQ(e.firstEnemyAttackState->cooldownAttack, 0.5f);
    EXPECT_EQ(e.firstEnemyIdleState->enemy, &e);
    EXPECT_EQ(e.firstEnemyIdleState->enemystateMachine, e.enemyStatemachine.get());
    EXPECT_EQ(Current(), nullptr) << "no state before the first frame";
}

TEST_F(FirstEnemyTest, OnTheGroundItGoesAirGroundIdleAndPatrolsHalfASecondLater) {
    Ground();
    Brawler();
    Step();
    EXPECT_EQ(Current(), Ground_()) << "air to ground on the first update";
    Step();
    EXPECT_EQ(Current(), Idle()) << "ground to idle on the second";
    EXPECT_TRUE(Bool("Idle"));
    Step(28);  // 0.467 s into the pause
    EXPECT_EQ(Current(), Idle());
    // 28 + 3 frames make 31/60 = 0.517 s, just past the idleTime of 0.5. Step(31) after ToIdle()
    // reaches patrol in later tests by the same count.
    Step(3);
    EXPECT_EQ(Current(), Patrol());
    EXPECT_TRUE(Bool("Petrol"));
    EXPECT_FALSE(Bool("Idle"));
}

TEST_F(FirstEnemyTest, InTheAirItWaitsForTheGround) {
    Ground();
    FirstEnemy& e = Brawler({0.0f, 3.0f});
    Step(20);
    EXPECT_EQ(Current(), Air());
    EXPECT_FALSE(e.IsGrounded());
    int frames = 0;
    while (Current() == Air() && frames++ < 120) Step();
    EXPECT_EQ(Current(), Ground_());
    // The ground probe sits 0.1 above the feet and looks 0.3 down, so it finds the ground once the
    // feet are at y = 0.2. The fall of 2.8 units takes about 46 frames, well inside the cap of
    // 120.
    EXPECT_LT(e.GetTransform().Position().y, 0.3f);
}

TEST_F(FirstEnemyTest, GroundStopsTheBodyAndStillTurnsAtAWallAfterHandingOverToIdle) {
    Ground();
    FirstEnemy& e = Brawler({0.0f, 0.0f}, BodyKind::Kinematic);
    // The wall probe starts 0.3 ahead and looks 0.3 further, to x = 0.6, so a face at 0.5 is seen
    // while the body, which ends at 0.4, doesn't touch it.
    Wall(0.5f);
    Step();
    ASSERT_EQ(Current(), Ground_());
    e.rb->SetVelocity({2.0f, 0.0f});
    // Enter() is called by hand to see its effect alone: it clears the velocity set one line
    // above. The step that follows then shows the ground update changing state and still carrying
    // on to its wall check.
    e.firstEnemGroundState->Enter();
    EXPECT_EQ(e.rb->Velocity(), glm::vec2(0.0f, 0.0f));
    Step();
    EXPECT_EQ(Current(), Idle());
    EXPECT_EQ(e.facingDir, -1.0f) << "the wall ahead still flipped it";
}

TEST_F(FirstEnemyTest, ThePatrolPushIsSpeedTimesFacingTimesFrameTimeOnceEveryJumptime) {
    Ground();
    FirstEnemy& e = Brawler();
    ToIdle();
    Step(31);
    ASSERT_EQ(Current(), Patrol());
    const float facing = e.facingDir;
    EXPECT_NEAR(e.rb->Velocity().x, 0.0f, 1e-4f) << "no push on entry";
    // Before the first push the speed is about 0, so crossing 0.1 marks the frame of the push. It
    // is due after about 120 frames, and the cap of 200 ends the loop if it doesn't come. The push
    // also resets the timer, which is why stateTimer reads a full 2.0 in that same frame.
    int frames = 0;
    while (std::abs(e.rb->Velocity().x) < 0.1f && frames++ < 200) Step();
    EXPECT_NEAR(frames * kFrame, 2.0f, 2.5f * kFrame) << "the first push comes jumptime after entering";
    EXPECT_NEAR(e.rb->Velocity().x, 200.0f * facing * kFrame, 1e-4f) << "3.33 units/s at 60 frames a second";
    EXPECT_FLOAT_EQ(e.firstEnemyPetrolState->stateTimer, 2.0f);
}

TEST_F(FirstEnemyTest, InOneIdleUpdateItPassesThroughPatrolAndChargeIntoAttack) {
    Ground();
    Dummy({-20.0f, 0.0f});
    FirstEnemy& e = Brawler({0.0f, 0.0f}, BodyKind::None);
    ToIdle();
    while (Current() == Idle() && e.firstEnemyIdleState->stateTimer >= kFrame) Step();
    ASSERT_EQ(Current(), Idle());
    ASSERT_GE(e.firstEnemyIdleState->stateTimer, 0.0f);
    // The countdown runs out in the next update, with the player just ahead and in range.
    MovePlayer({e.facingDir * 1.2f, 0.0f});
    // A marker value: entering patrol sets this timer to 2.0, so finding 2.0 afterwards proves the
    // state was passed through even though it is no longer current. The player at 1.2 is both in
    // sight and under the attackDistance of 1.5, which lets charge hand over at once.
    e.firstEnemyPetrolState->stateTimer = -7.0f;
    Step();
    EXPECT_EQ(Current(), Attack());
    EXPECT_FLOAT_EQ(e.firstEnemyPetrolState->stateTimer, 2.0f) << "patrol was entered";
    EXPECT_FALSE(Bool("Petrol")) << "and left";
    EXPECT_FALSE(Bool("Charge")) << "charge was entered and left";
    EXPECT_FALSE(Bool("Idle"));
    EXPECT_TRUE(Bool("Attack"));
    EXPECT_FLOAT_EQ(e.firstEnemyAttackState->stateTimer, 0.5f);
}

TEST_F(FirstEnemyTest, ThePlayerAheadStartsAChargeAtDoubleSpeedUntilItIsCloseEnoughToAttack) {
    Ground();
    Dummy({5.0f, 0.0f});
    FirstEnemy& e = Brawler();
    ToIdle();
    Step();
    ASSERT_EQ(Current(), Charge()) << "seen from the pause";
    Step();
    EXPECT_NEAR(e.rb->Velocity().x, 2.0f * 200.0f * kFrame, 1e-4f);
    EXPECT_EQ(e.rb->Velocity().y, 0.0f);
    EXPECT_TRUE(Bool("Charge"));
    // At 400/60 = 6.67 units/s the gap shrinks from 5 to below 1.5 in a little over half a second,
    // about 32 frames.
    int frames = 0;
    while (Current() == Charge() && frames++ < 120) Step();
    EXPECT_EQ(Current(), Attack());
    EXPECT_LT(e.AttackDistance(), e.attackDistance);
    EXPECT_EQ(e.rb->Velocity(), glm::vec2(0.0f, 0.0f)) << "it stands to attack";
}

TEST_F(FirstEnemyTest, AChargeRunsOffAnEdgeWithoutFalling) {
    Ground(-30.0f, 1.0f);
    Dummy({5.0f, 0.0f});
    FirstEnemy& e = Brawler();
    ToIdle();
    Step(2);
    ASSERT_EQ(Current(), Charge());
    // 18 frames at 0.11 units each carry it about 2 units. That puts its 0.8 wide box wholly past
    // the edge at x = 1, yet leaves it almost 3 units from the player, too far to attack.
    Step(18);
    EXPECT_GT(e.GetTransform().Position().x, 1.6f) << "past the edge";
    EXPECT_GT(e.GetTransform().Position().y, -0.2f) << "the charge zeroes its fall every frame";
    EXPECT_EQ(Current(), Charge());
}

TEST_F(FirstEnemyTest, APatrollingBrawlerFlipsAtAWallAndDoesNothingElseThatUpdate) {
    Ground();
    FirstEnemy& e = Brawler();
    ToIdle();
    Step(31);
    ASSERT_EQ(Current(), Patrol());
    const float facing = e.facingDir;
    // Everything else this update would act on: the push is due and the player is ahead.
    Dummy({facing * 3.0f, 0.0f});
    Wall(facing * 0.5f, facing);
    // Makes the push due in the next update. Because the wall check comes first and ends the
    // update, the timer falls below zero and stays there; a push would have set it back to 2.0.
    e.firstEnemyPetrolState->stateTimer = 0.001f;
    Step();
    EXPECT_EQ(e.facingDir, -facing);
    EXPECT_EQ(Current(), Patrol()) << "no charge";
    EXPECT_NEAR(e.rb->Velocity().x, 0.0f, 1e-4f) << "no push";
    EXPECT_LT(e.firstEnemyPetrolState->stateTimer, 0.0f) << "the push timer keeps running";
}

TEST_F(FirstEnemyTest, APatrollingBrawlerStopsAndFlipsWhereItsGroundRayLeavesTheEdge) {
    Ground(-30.0f, 1.5f);
    FirstEnemy& e = Brawler();
    ToIdle();
    // Face the edge whatever the pause did.
    if (e.facingDir < 0.0f) e.Flip();
    Step(31);
    ASSERT_EQ(Current(), Patrol());
    if (e.facingDir < 0.0f) e.Flip();
    e.firstEnemyPetrolState->stateTimer = 0.001f;
    Step();
    ASSERT_GT(e.rb->Velocity().x, 3.0f) << "pushed towards the edge";
    // The ground probe is 0.3 ahead, so it passes the edge at 1.5 once the body passes x = 1.2. At
    // 3.33 units/s that takes about 22 frames, long before a second push is due.
    int frames = 0;
    while (e.facingDir > 0.0f && frames++ < 120) Step();
    EXPECT_EQ(e.facingDir, -1.0f);
    EXPECT_EQ(e.rb->Velocity(), glm::vec2(0.0f, 0.0f)) << "stopped in the same update";
    EXPECT_EQ(Current(), Patrol());
    EXPECT_NEAR(e.groundCheck->GetTransform().Position().x, e.GetTransform().Position().x - 0.3f, 1e-4f);
    EXPECT_GT(e.GetTransform().Position().x, 1.2f);
    EXPECT_LT(e.GetTransform().Position().x, 1.5f);
}

struct PauseCase {
    float dt;
    float facingAfterPause;
};

class FirstEnemyPauseTest : public FirstEnemyTest, public ::testing::WithParamInterface<PauseCase> {};

// The countdown starts at 0.5 and a turn happens on each update that leaves it inside the window,
// so the final facing depends on the frame time. At 1/60 s some values land on the window's
// bounds, where rounding decides; tests at that rate read facingDir instead of assuming it.
TEST_P(FirstEnemyPauseTest, ThePauseTurnsOnEveryFrameInsideItsWindow) {
    Ground();
    FirstEnemy& e = Brawler({0.0f, 0.0f}, BodyKind::None);
    ToIdle(GetParam().dt);
    while (Current() == Idle()) Step(1, GetParam().dt);
    EXPECT_EQ(e.facingDir, GetParam().facingAfterPause);
}

// At 0.03 s a frame two countdown values fall in (0.25, 0.3) (0.29 and 0.26): two
// turns. At 0.045 s only 0.275 does: one turn.
INSTANTIATE_TEST_SUITE_P(FrameRates, FirstEnemyPauseTest,
                         ::testing::Values(PauseCase{0.03f, 1.0f}, PauseCase{0.045f, -1.0f}));

TEST_F(FirstEnemyTest, APlayerBehindIsNotChargedButIsAttackedAtTheEndOfThePause) {
    Ground();
    Dummy({-1.0f, 0.0f});
    FirstEnemy& e = Brawler({0.0f, 0.0f}, BodyKind::None);
    // The countdown runs 0.5, 0.41, 0.32, 0.23 and so skips the window. A single turn would bring
    // the player into view and lead to a charge instead; here closeness alone, 1.0 against 1.5,
    // starts the attack.
    const float dt = 0.09f;  // no countdown value of the pause falls inside its turning window
    ToIdle(dt);
    int frames = 0;
    while (Current() == Idle() && frames++ < 60) Step(1, dt);
    EXPECT_EQ(e.facingDir, 1.0f);
    EXPECT_EQ(Current(), Attack());
    EXPECT_EQ(e.firstEnemyChargeState->stateTimer, 0.0f) << "the charge never ran";
    EXPECT_FALSE(e.IsPlayer());
}

TEST_F(FirstEnemyTest, AnAttackEndsOnlyWhenThePlayerIsStrictlyFartherThanAttackDistance) {
    Ground();
    Dummy({0.0f, 0.0f});
    FirstEnemy& e = Brawler({1.2f, 0.0f}, BodyKind::None);
    e.Flip();
    ToIdle();
    Step(2);
    ASSERT_EQ(Current(), Attack()) << "seen from the pause, reached on the first charge update";
    MoveBrawler({1.5f, 0.0f});
    ASSERT_EQ(e.AttackDistance(), 1.5f);
    Step(5);
    EXPECT_EQ(Current(), Attack()) << "exactly attackDistance keeps attacking";
    MoveBrawler({1.5002f, 0.0f});
    Step();
    EXPECT_EQ(Current(), Ground_());
    EXPECT_TRUE(Bool("Idle"));
    EXPECT_FALSE(Bool("Attack"));
}

TEST_F(FirstEnemyTest, NoStateUpdateRunsDuringAPushBack) {
    Ground();
    FirstEnemy& e = Brawler({0.0f, 0.0f}, BodyKind::None);
    e.pushbacktime = 0.3f;
    ToIdle();
    Step(3);
    const float timer = e.firstEnemyIdleState->stateTimer;
    e.StartPushBack();
    // 17 frames are 0.283 s, still inside the push-back of 0.3 s, and the next three bring it to
    // 0.333 s. The timer is compared for exact equality because a frozen state doesn't count down
    // at all.
    Step(17);
    EXPECT_TRUE(e.pushback);
    EXPECT_EQ(e.firstEnemyIdleState->stateTimer, timer) << "the pause is frozen";
    EXPECT_EQ(Current(), Idle());
    Step(3);
    EXPECT_FALSE(e.pushback);
    EXPECT_LT(e.firstEnemyIdleState->stateTimer, timer);
}

TEST_F(FirstEnemyTest, AfterAnAttackItLandsPausesAndPatrolsAgain) {
    Ground();
    Dummy({0.0f, 0.0f});
    FirstEnemy& e = Brawler({1.2f, 0.0f}, BodyKind::None);
    e.Flip();
    ToIdle();
    Step(2);
    ASSERT_EQ(Current(), Attack());
    // Thirty units up is beyond attackDistance and off the level sight ray, so neither the attack
    // nor the later pause and patrol find the player again.
    MovePlayer({0.0f, 30.0f});  // gone out of sight and reach
    Step();
    EXPECT_EQ(Current(), Ground_());
    Step();
    EXPECT_EQ(Current(), Idle());
    Step(31);
    EXPECT_EQ(Current(), Patrol());
}

}  // namespace
