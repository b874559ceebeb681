// The spiked walker and where it differs from the brawler: it walks every frame,
// turns at ledges without stopping, has no charge and attacks only a player it
// sees ahead and has in reach.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/enemies/crackspiker/CrackSpiker.h"
#include "game/enemies/crackspiker/CrackSpikerAirState.h"
#include "game/enemies/crackspiker/CrackSpikerAttackState.h"
#include "game/enemies/crackspiker/CrackSpikerGroundState.h"
#include "game/enemies/crackspiker/CrackSpikerIdleState.h"
#include "game/enemies/crackspiker/CrackSpikerPetrolState.h"
#include "tests/game/enemies/enemy_test_support.h"

namespace {

using enemy_test::BodyKind;
using enemy_test::kFrame;
using game::CrackSpiker;
using game::EnemyState;

// `Spiker` has to run before the other helpers, since they read the pointers it sets. State checks
// compare addresses, which works because the enemy creates its states once and keeps them.
class CrackSpikerTest : public enemy_test::EnemyRig {
protected:
    CrackSpiker& Spiker(glm::vec2 at = {0.0f, 0.0f}, BodyKind kind = BodyKind::Dynamic) {
        CrackSpiker& e = MakeEnemy<CrackSpiker>(at, kind);
        anim = &Animate(e, "Spiker");
        spiker = &e;
        return e;
    }
    EnemyState* Current() const { return spiker->enemyStatemachine->_currentState; }
    EnemyState* Idle() const { return spiker->crackSpikerIdleState.get(); }
    EnemyState* Patrol() const { return spiker->crackSpikerPetrolState.get(); }
    EnemyState* Air() const { return spiker->crackSpikerAirState.get(); }
    EnemyState* Ground_() const { return spiker->crackSpikerGroundState.get(); }
    EnemyState* Attack() const { return spiker->crackSpikerAttackState.get(); }
    // Two frames bring a spiker that starts on the ground to its idle state. The pause lasts 0.5
    // s, or 30 frames, and the 31st lets the walk begin.
    void ToPatrol() {
        Step(2);
        ASSERT_EQ(Current(), Idle());
        Step(31);
        ASSERT_EQ(Current(), Patrol());
    }
    // The sync passes the new position to physics at once, so the enemy's next look already finds
    // the player there.
    void MovePlayer(glm::vec2 feet) {
        dummy->GetTransform().SetPosition({feet, 0.0f});
        Physics().SyncTransforms();
    }

    CrackSpiker* spiker = nullptr;
    engine::Animator* anim = nullptr;
};

TEST_F(CrackSpikerTest, StatesAreMadeOnceWithTheirBools) {
    CrackSpiker& e = Spiker();
    EXPECT_EQ(e.crackSpikerIdleState->animBoolName, "Idle");
    EXPECT_EQ(e.crackSpikerGroundState->animBoolName, "Idle");
    // The spelling matters: the same string is used as the animator's bool, so both have to change
    // together.
    EXPECT_EQ(e.crackSpikerPetrolState->animBoolName, "Petrol");
    EXPECT_EQ(e.crackSpikerAirState->animBoolName, "Idle");
    EXPECT_EQ(e.crackSpikerAttackState->animBoolName, "Attack");
    EXPECT_FLOAT_EQ(e.crackSpikerIdleState->idleTime, 0.5f);
    EXPECT_EQ(e.crackSpikerAttackState->enemy, &e);
}

TEST_F(CrackSpikerTest, LandingZeroesTheVelocityThenGroundIdleAndTheWalkHalfASecondLater) {
    Ground();
    CrackSpiker& e = Spiker({0.0f, 1.0f});
    // The sideways speed gives the landing something to cancel; a body that only fell would not
    // show that the air state stops it.
    e.rb->SetVelocity({1.5f, 0.0f});
    int frames = 0;
    while (Current() != Ground_() && frames++ < 120) Step();
    ASSERT_EQ(Current(), Ground_());
    EXPECT_EQ(e.rb->Velocity(), glm::vec2(0.0f, 0.0f)) << "the air state stopped it as it landed";
    Step();
    EXPECT_EQ(Current(), Idle());
    // 29 frames stay just short of the half-second pause, and the two after them go past it.
    Step(29);
    EXPECT_EQ(Current(), Idle());
    Step(2);
    EXPECT_EQ(Current(), Patrol());
    EXPECT_TRUE(anim->GetBool("Petrol"));
}

TEST_F(CrackSpikerTest, TheGroundStateDoesNotStopTheBody) {
    Ground();
    CrackSpiker& e = Spiker({0.0f, 0.0f}, BodyKind::Kinematic);
    Step();
    ASSERT_EQ(Current(), Ground_());
    e.rb->SetVelocity({1.0f, 0.0f});
    // `Enter` is called by hand on a kinematic body, which gravity and contacts do not slow down,
    // so a changed velocity could only come from the state.
    e.crackSpikerGroundState->Enter();
    EXPECT_EQ(e.rb->Velocity(), glm::vec2(1.0f, 0.0f));
}

TEST_F(CrackSpikerTest, ItWalksEveryFrameAtSpeedTimesFacingTimesFrameTime) {
    Ground();
    CrackSpiker& e = Spiker();
    ToPatrol();
    const float facing = e.facingDir;
    for (int i = 0; i < 10; ++i) {
        Step();
        // The walk sets 200 * facing * frame time as the velocity itself, about 3.33 at 60 frames
        // a second. A 0.03 s frame therefore gives 6.
        ASSERT_NEAR(e.rb->Velocity().x, 200.0f * facing * kFrame, 1e-4f) << "frame " << i;
    }
    Step(1, 0.03f);
    EXPECT_NEAR(e.rb->Velocity().x, 200.0f * facing * 0.03f, 1e-4f) << "slower frames walk faster";
}

TEST_F(CrackSpikerTest, AtALedgeItTurnsWithoutStopping) {
    Ground(-30.0f, 2.0f);
    CrackSpiker& e = Spiker();
    ToPatrol();
    // The ledge is on the right, so the spiker must face that way whichever side it looked to
    // after the pause.
    if (e.facingDir < 0.0f) e.Flip();
    int frames = 0;
    while (e.facingDir > 0.0f && frames++ < 120) Step();
    ASSERT_EQ(e.facingDir, -1.0f);
    // The update sets the velocity with the old facing before it turns, so for one frame the body
    // still moves at about 3.33 towards the edge.
    EXPECT_GT(e.rb->Velocity().x, 3.0f) << "the velocity of this update still points over the edge";
    EXPECT_EQ(Current(), Patrol());
    Step();
    EXPECT_LT(e.rb->Velocity().x, -3.0f) << "and walks back from the next";
}

TEST_F(CrackSpikerTest, AtAWallItTurnsAndWalksOn) {
    Ground();
    CrackSpiker& e = Spiker();
    ToPatrol();
    if (e.facingDir < 0.0f) e.Flip();
    // The wall is placed relative to where the spiker is now, because it may have moved since it
    // was created.
    Wall(e.GetTransform().Position().x + 1.5f);
    int frames = 0;
    while (e.facingDir > 0.0f && frames++ < 120) Step();
    EXPECT_EQ(e.facingDir, -1.0f);
    Step();
    EXPECT_LT(e.rb->Velocity().x, 0.0f);
    EXPECT_EQ(Current(), Patrol());
}

TEST_F(CrackSpikerTest, AnIdleSpikerOffTheGroundFlipsEveryFrameAndWaitsToLandBeforeWalking) {
    Ground(-2.0f, 2.0f);
    Box("LowerGround", {10.0f, -8.5f}, {10.0f, 1.0f});
    CrackSpiker& e = Spiker();
    Step(2);
    ASSERT_EQ(Current(), Idle());
    // Knocked off the platform: in the air over the lower ground, and the pause runs out meanwhile.
    e.GetTransform().SetPosition({10.0f, -2.0f, 0.0f});
    Physics().SyncTransforms();
    float facing = e.facingDir;
    int flips = 0;
    // 40 frames outlast the 30-frame pause, so the timer can run out while the spiker is still in
    // the air. The landing frame is left out of the flip check.
    for (int i = 0; i < 40 && !e.IsGrounded(); ++i) {
        Step();
        if (e.IsGrounded()) break;
        EXPECT_EQ(e.facingDir, -facing) << "frame " << i;
        facing = e.facingDir;
        ++flips;
        EXPECT_EQ(Current(), Idle());
    }
    // This guards against an early landing, which would end the loop after too few checks to mean
    // anything.
    EXPECT_GT(flips, 20);
    // The pause is over, yet the spiker is still idle: an expired timer is not enough to start
    // walking without ground.
    EXPECT_LT(e.crackSpikerIdleState->stateTimer, 0.0f);
    int frames = 0;
    while (Current() == Idle() && frames++ < 120) Step();
    EXPECT_EQ(Current(), Patrol());
    EXPECT_TRUE(e.IsGrounded());
}

TEST_F(CrackSpikerTest, TheIdlePauseTurnsAwayFromAWall) {
    Ground();
    CrackSpiker& e = Spiker({0.0f, 0.0f}, BodyKind::None);
    Step(2);
    ASSERT_EQ(Current(), Idle());
    // The wall appears only once the spiker is idle, so the turn comes from the idle state. The
    // check looks ahead, so after one turn the wall no longer counts.
    Wall(0.5f);
    Step();
    EXPECT_EQ(e.facingDir, -1.0f);
    Step();
    EXPECT_EQ(e.facingDir, -1.0f) << "the wall is behind it now";
}

TEST_F(CrackSpikerTest, ASeenPlayerBeyondReachIsWalkedTowardsAndAttackedOnceInReach) {
    Ground();
    Dummy({4.0f, 0.0f});
    CrackSpiker& e = Spiker();
    Step(2);
    // Turning during the pause puts the player ahead before the walk begins, so the patrol starts
    // with the player in sight.
    if (e.facingDir < 0.0f) e.Flip();
    Step(31);
    ASSERT_EQ(Current(), Patrol());
    ASSERT_TRUE(e.IsPlayer());
    int frames = 0;
    while (Current() == Patrol() && frames++ < 120) Step();
    EXPECT_EQ(Current(), Attack());
    EXPECT_LT(e.AttackDistance(), e.attackDistance);
    EXPECT_TRUE(anim->GetBool("Attack"));
    EXPECT_GT(e.rb->Velocity().x, 3.0f) << "the attack keeps the last walking velocity";
}

TEST_F(CrackSpikerTest, TheAttackLastsWhileThePlayerIsSeenAndEndsInAPauseOnceItIsNeither) {
    Ground();
    Dummy({1.0f, 0.0f});
    Spiker({0.0f, 0.0f}, BodyKind::None);
    int frames = 0;
    while (Current() != Attack() && frames++ < 60) Step();
    ASSERT_EQ(Current(), Attack());
    // Sight alone keeps the attack going here. The second move takes away both reach and sight,
    // and only then does it end.
    MovePlayer({4.0f, 0.0f});  // beyond reach, still on the long player ray
    Step(10);
    EXPECT_EQ(Current(), Attack());
    MovePlayer({4.0f, 3.0f});  // off the ray too
    Step();
    EXPECT_EQ(Current(), Idle());
    EXPECT_FALSE(anim->GetBool("Attack"));
    Step(29);
    EXPECT_EQ(Current(), Idle()) << "it pauses half a second";
    Step(2);
    EXPECT_EQ(Current(), Patrol());
}

TEST_F(CrackSpikerTest, AnUnseenPlayerInReachEndsNothingAndStartsNothing) {
    Ground();
    // The player stands behind the spiker, close enough to hit but not on the ray it casts ahead.
    Dummy({-0.5f, 0.0f});
    CrackSpiker& e = Spiker({0.0f, 0.0f}, BodyKind::None);
    for (int i = 0; i < 120; ++i) {
        Step();
        ASSERT_NE(Current(), Attack()) << "frame " << i;
    }
    // Reach is confirmed at the end, so the missing attack can only be due to the player not being
    // seen.
    EXPECT_LT(e.AttackDistance(), e.attackDistance);
    EXPECT_EQ(Current(), Patrol());
}

TEST_F(CrackSpikerTest, ItsTriggerFindsItAndLandsTheBlowOnThePlayer) {
    Ground();
    Sounds();
    game::PlayerMovement& pm = MakePlayer();
    Step();
    CrackSpiker& e = Spiker({1.2f, 0.0f}, BodyKind::None);
    e.Flip();
    // The trigger sits on a child object, as on a sprite, and finds its enemy during its first
    // frame. It must have run that frame before `AttackTrigger` is called.
    auto& trigger = S().CreateObject("Sprite", &e.GetTransform()).AddBehaviour<game::AttackAnimationTriggerCrackEnemy>();
    Step();
    ASSERT_EQ(trigger.enemy.Get(), &e);
    trigger.AttackTrigger();
    EXPECT_FLOAT_EQ(pm.health, 90.0f);
    EXPECT_TRUE(pm.pushback);
    // The spiker stands to the player's right, so the blow throws the player left and up.
    EXPECT_EQ(pm.rb->Velocity(), glm::vec2(-6.0f, 4.0f));
}

TEST_F(CrackSpikerTest, NoStateUpdateRunsDuringAPushBack) {
    Ground();
    CrackSpiker& e = Spiker({0.0f, 0.0f}, BodyKind::None);
    e.pushbacktime = 1.0f;
    Step(3);
    ASSERT_EQ(Current(), Idle());
    const float timer = e.crackSpikerIdleState->stateTimer;
    e.StartPushBack();
    // 50 frames lie within the one-second push-back but beyond the 30-frame pause. An unchanged
    // timer shows that the idle state was not updated at all.
    Step(50);
    EXPECT_EQ(Current(), Idle()) << "the pause would have ended without the push-back";
    EXPECT_EQ(e.crackSpikerIdleState->stateTimer, timer);
    // 95 frames in total cover 60 of push-back and up to 30 of remaining pause, with a few to
    // spare.
    Step(45);
    EXPECT_EQ(Current(), Patrol());
}

}  // namespace
