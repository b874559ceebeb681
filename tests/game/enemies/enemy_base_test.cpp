// The enemy base: hits and death, knock-back, sensing, turning, the health bar,
// the state machine, and the blow a ground enemy lands on the player.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/CircleCollider.h"
#include "game/enemies/EnemyAttackHit.h"
#include "game/enemies/EnemyState.h"
#include "game/enemies/EnemyStateMachine.h"
#include "game/enemies/EnemyhealthBar.h"
#include "game/enemies/first/FirstEnemy.h"
#include "game/enemies/first/FirstEnemyIdleState.h"
#include "game/player/AttackHitTest.h"
#include "tests/game/enemies/enemy_test_support.h"

namespace {

using enemy_test::BodyKind;
using enemy_test::kFrame;
using game::Enemy;

// Shared ground for the fixtures below. Standing gives an enemy that has already run its first
// frame, so a test can set health or move it without the start-up code overwriting the change.
class EnemyBaseTest : public enemy_test::EnemyRig {
protected:
    /// A base enemy standing at `at` with no body, after its first frame.
    Enemy& Standing(glm::vec2 at = {0.0f, 0.0f}, float maxHealth = 100.0f) {
        // maxHealth goes in through the setup callback because the first frame fills health from
        // it. Set after Step, it would leave health at the old maximum.
        Enemy& e = MakeEnemy<Enemy>(at, BodyKind::None, [&](Enemy& en) { en.maxHealth = maxHealth; });
        Step();
        return e;
    }
    // Searches root objects by exact name and skips those already marked for destruction, so an
    // effect parented under another object would not be found.
    std::vector<glm::vec3> PositionsOf(const std::string& name) {
        std::vector<glm::vec3> out;
        for (engine::GameObject* root : S().Roots())
            if (root->Name() == name && !root->IsDestroyPending()) out.push_back(root->GetTransform().Position());
        return out;
    }
};

// ---- hits and death ----

struct KillCase {
    float maxHealth;
    // One entry per hit, so the length is also the number of hits needed. Values may go below
    // zero, because health is not clamped.
    std::vector<float> healthAfterEachHit;  // the last hit kills
};

class EnemyKillTest : public EnemyBaseTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(EnemyKillTest, EachHitTakesTenAndTheHitThatReachesZeroKills) {
    const KillCase& c = GetParam();
    Sounds();
    Enemy& e = Standing({0.0f, 0.0f}, c.maxHealth);
    EXPECT_FLOAT_EQ(e.health, c.maxHealth) << "full health on the first frame";
    for (std::size_t i = 0; i < c.healthAfterEachHit.size(); ++i) {
        // A fatal assertion, because e is used right after it and would dangle if an earlier hit
        // had removed the enemy.
        ASSERT_EQ(Named("Enemy"), 1u) << "still alive before hit " << i + 1;
        e.Damage();
        EXPECT_FLOAT_EQ(e.health, c.healthAfterEachHit[i]) << "hit " << i + 1;
        const bool last = i + 1 == c.healthAfterEachHit.size();
        EXPECT_EQ(deathT->built, last ? 1 : 0) << "hit " << i + 1;
        // The step is left out after the last hit so that the pending destruction can be seen
        // first. The Step further down then removes the object.
        if (!last) Step();
    }
    EXPECT_TRUE(e.Object().IsDestroyPending());
    Step();
    EXPECT_EQ(Named("Enemy"), 0u);
    // The killing blow also makes both hit effects and the sound, so 25 health gives three of
    // each, not two.
    EXPECT_EQ(hitAT->built, static_cast<int>(c.healthAfterEachHit.size()));
    EXPECT_EQ(hitBT->built, static_cast<int>(c.healthAfterEachHit.size()));
    EXPECT_EQ(OneShots("sfx/enemyhit"), c.healthAfterEachHit.size());
}

// 100 lands exactly on zero after ten hits. 25 passes it, 15, 5, -5, which shows that death is
// tested as zero or less and not as equality.
INSTANTIATE_TEST_SUITE_P(Healths, EnemyKillTest,
                         ::testing::Values(KillCase{100.0f, {90, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
                                           KillCase{25.0f, {15, 5, -5}}));

// Destruction waits for the end of the frame, so the second hit still reaches an enemy that is
// already dying. Health goes 10, 0, -10, and each of the two hits runs the death code.
TEST_F(EnemyBaseTest, TwoHitsInOneFrameAtTenHealthBothCountAndLeaveTwoDeathEffects) {
    Enemy& e = Standing();
    e.health = 10.0f;
    e.Damage();
    e.Damage();
    EXPECT_FLOAT_EQ(e.health, -10.0f);
    EXPECT_EQ(deathT->built, 2);
    Step();
    EXPECT_EQ(Named("Enemy"), 0u);
    EXPECT_EQ(Named("Death"), 2u);
}

TEST_F(EnemyBaseTest, HitEffectsAppearHalfAUnitAboveAndLeaveAfterTheirParticleCycles) {
    Enemy& e = Standing({3.0f, 2.0f});
    // The enemy is moved to z 4 so that an effect copying the whole position would show up. The
    // expected point is (3, 2 + 0.5, 0).
    e.GetTransform().SetPosition({3.0f, 2.0f, 4.0f});
    e.Damage();
    const std::vector<glm::vec3> a = PositionsOf("HitA");
    const std::vector<glm::vec3> b = PositionsOf("HitB");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0], glm::vec3(3.0f, 2.5f, 0.0f)) << "z is dropped";
    EXPECT_EQ(b[0], glm::vec3(3.0f, 2.5f, 0.0f));
    Step(18);  // 0.3 s: the 0.25 s flash is gone, the 0.4 s sparks are not
    EXPECT_EQ(Named("HitA"), 1u);
    EXPECT_EQ(Named("HitB"), 0u);
    // 18 + 9 frames make 0.45 s, just past the 0.4 s of the sparks.
    Step(9);
    EXPECT_EQ(Named("HitA"), 0u);
}

TEST_F(EnemyBaseTest, TheDeathEffectLeavesAfterDestroyDuration) {
    Enemy& e = Standing();
    // Set after the first frame and before the fatal hit, which is when the effect gets its
    // lifetime. The checks sit on both sides of 0.5 s: 27 frames are 0.45 s and 32 are 0.53 s. The
    // enemy itself is gone after the first of them, so the effect must time itself.
    e.destroy_durration = 0.5f;
    e.health = 10.0f;
    e.Damage();
    Step(27);  // 0.45 s
    EXPECT_EQ(Named("Death"), 1u);
    Step(5);
    EXPECT_EQ(Named("Death"), 0u);
}

// Sounds() is not called here, so there is no manager to play through. The hit must still take its
// ten.
TEST_F(EnemyBaseTest, WithoutASoundManagerAHitIsSilentButStillCounts) {
    Enemy& e = Standing();
    e.Damage();
    EXPECT_FLOAT_EQ(e.health, 90.0f);
    EXPECT_TRUE(Audio().CallsOf(engine::AudioCall::Op::PlayOneShot).empty());
}

// ---- the player's blow reaches enemies ----

TEST_F(EnemyBaseTest, ThePlayersBlowCountsEveryEnemyColliderAndStartsAPushBackForEach) {
    Enemy& e = Standing({2.0f, 0.0f});
    // A second collider of the same enemy inside the circle.
    auto& extra = e.Object().AddBehaviour<engine::CircleCollider>();
    // The extra circle is centred at (2, 0.5), the very centre of the strike, so it is sure to be
    // found along with the enemy's first collider.
    extra.radius = 0.3f;
    extra.offset = {0.0f, 0.5f};
    e.pushbacktime = 0.2f;
    EXPECT_EQ(game::AttackHitTest::KindOf(e.Type()), game::AttackHitTest::Kind::Enemy);
    // The return value counts colliders, not enemies. One enemy with two of them is damaged twice,
    // 100 to 80.
    EXPECT_EQ(game::AttackHitTest::Strike(Physics(), {2.0f, 0.5f}, 0.6f), 2);
    EXPECT_FLOAT_EQ(e.health, 80.0f);
    EXPECT_TRUE(e.pushback);
    // 13 frames are 0.217 s, just over the 0.2 s push. The enemy has no body here, so the flag
    // must rise and fall without a velocity to set.
    Step(13);
    EXPECT_FALSE(e.pushback);
}

// ---- knock-back ----

TEST_F(EnemyBaseTest, PushBackFollowsThePlayersFacingForPushbacktimeThenStops) {
    Ground();
    game::PlayerMovement& pm = MakePlayer();
    Step();
    pm.facingDir = -1.0f;
    // A kinematic body is not pulled by gravity, so the velocity can be compared exactly on later
    // frames. pushbackPos is used as a velocity, not a place: its x is multiplied by the player's
    // facing and its y is kept, so (5, 2) becomes (-5, 2).
    Enemy& e = MakeEnemy<Enemy>({3.0f, 2.0f}, BodyKind::Kinematic, [](Enemy& en) {
        en.pushbackPos = {5.0f, 2.0f};
        en.pushbacktime = 0.5f;
    });
    Step();
    e.StartPushBack();
    EXPECT_TRUE(e.pushback);
    EXPECT_EQ(e.rb->Velocity(), glm::vec2(-5.0f, 2.0f)) << "the player faces left";
    Step(29);  // 0.483 s
    EXPECT_TRUE(e.pushback);
    EXPECT_EQ(e.rb->Velocity(), glm::vec2(-5.0f, 2.0f));
    // 31 frames are 0.517 s, past the 0.5 s push. The end clears the flag and sets the whole
    // velocity to zero, not just x.
    Step(2);
    EXPECT_FALSE(e.pushback);
    EXPECT_EQ(e.rb->Velocity(), glm::vec2(0.0f, 0.0f));
}

// Each call starts its own countdown, and the first to run out ends the push for both. The first
// runs to 0.5 s. The second starts at 0.25 s and would run to 0.75 s, but by frame 31, at 0.517 s,
// the enemy has already stopped.
TEST_F(EnemyBaseTest, OverlappingPushBacksEndWithTheFirst) {
    Enemy& e = MakeEnemy<Enemy>({0.0f, 5.0f}, BodyKind::Kinematic, [](Enemy& en) {
        // There is no player in this scene. With x at 0 the push is straight up whatever the
        // facing.
        en.pushbackPos = {0.0f, 3.0f};
        en.pushbacktime = 0.5f;
    });
    Step();
    e.StartPushBack();
    Step(15);
    e.StartPushBack();
    Step(16);  // the first has ended
    EXPECT_FALSE(e.pushback);
    EXPECT_EQ(e.rb->Velocity(), glm::vec2(0.0f, 0.0f));
    // 46 frames in all, 0.767 s, so the second countdown has run out too. Its late end must leave
    // the enemy as it is.
    Step(15);
    EXPECT_FALSE(e.pushback);
}

TEST_F(EnemyBaseTest, AnEnemySwitchedOffMidPushBackWakesWithoutIt) {
    Enemy& e = MakeEnemy<Enemy>({0.0f, 5.0f}, BodyKind::Kinematic, [](Enemy& en) {
        en.pushbackPos = {0.0f, 3.0f};
        en.pushbacktime = 0.5f;
    });
    Step();
    e.StartPushBack();
    Step(5);
    ASSERT_TRUE(e.pushback);
    e.Object().SetActive(false);
    // Checked without a Step: switching off clears the flag at once. Otherwise a countdown lost
    // with the switch would leave the enemy pushed for good.
    EXPECT_FALSE(e.pushback);
    Step(60);
    e.Object().SetActive(true);
    EXPECT_FALSE(e.pushback);
    EXPECT_EQ(e.rb->Velocity(), glm::vec2(0.0f, 0.0f));
    // A further second, twice the push time, to show that the old push does not come back once the
    // enemy is awake.
    Step(60);
    EXPECT_FALSE(e.pushback);
}

TEST_F(EnemyBaseTest, ABrawlerSwitchedOffMidPushBackRunsItsStatesAgainWhenWoken) {
    Ground();
    auto& e = MakeEnemy<game::FirstEnemy>({0.0f, 0.0f}, BodyKind::None, [](game::FirstEnemy& en) {
        // Five seconds is far longer than the test. If the flag outlived the switch, the states
        // would still be held on the single frame checked at the end.
        en.pushbacktime = 5.0f;
    });
    Step(2);
    ASSERT_EQ(e.enemyStatemachine->_currentState, static_cast<game::EnemyState*>(e.firstEnemyIdleState.get()));
    e.StartPushBack();
    e.Object().SetActive(false);
    e.Object().SetActive(true);
    // The idle timer stands in for the states running: it falls only when the state is updated, so
    // one frame is enough to tell.
    const float before = e.firstEnemyIdleState->stateTimer;
    Step();
    EXPECT_LT(e.firstEnemyIdleState->stateTimer, before);
}

// ---- sensing ----

TEST_F(EnemyBaseTest, AttackDistanceIsMeasuredInTheXYPlane) {
    engine::GameObject& p = Dummy({3.0f, 4.0f});
    // The depth of 12 is there to be ignored. With it the distance would be 13, without it the
    // 3-4-5 triangle gives 5.
    p.GetTransform().SetPosition({3.0f, 4.0f, 12.0f});
    Enemy& e = Standing();
    EXPECT_FLOAT_EQ(e.AttackDistance(), 5.0f);
}

TEST_F(EnemyBaseTest, WithNoPlayerNothingIsInRange) {
    Enemy& e = Standing();
    EXPECT_FALSE(e.player);
    // Infinity makes a test such as distance below range false without a separate check for a
    // missing player.
    EXPECT_EQ(e.AttackDistance(), std::numeric_limits<float>::infinity());
    EXPECT_FALSE(e.IsPlayer());
}

TEST_F(EnemyBaseTest, TheGroundRayLooksStraightDownForItsLength) {
    Ground(-30.0f, 1.0f);
    Enemy& e = Standing({0.0f, 0.0f});
    EXPECT_TRUE(e.IsGrounded());
    // The ray starts 0.1 above the enemy's origin. At y 0 it reaches 0.2 below the ground's top,
    // at y 0.25 it stops 0.05 short.
    e.GetTransform().SetPosition({0.0f, 0.25f, 0.0f});  // the probe 0.35 up, the ray 0.3 long
    Physics().SyncTransforms();
    EXPECT_FALSE(e.IsGrounded());
    // Height is back at 0, so only x can make the ray miss: 0.8 + 0.3 = 1.1, beyond the edge at 1.
    e.GetTransform().SetPosition({0.8f, 0.0f, 0.0f});  // the probe (0.3 ahead) over the edge at 1
    EXPECT_FALSE(e.IsGrounded());
}

struct RayCase {
    const char* name;
    bool flipped;        // facing left
    float thingSide;     // +1: the wall / player is to the right
    bool expectHit;
};

// Both rays start in front of the enemy and follow its facing, so each case pairs one facing with
// one side.
class EnemyRayTest : public EnemyBaseTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(EnemyRayTest, WallAndPlayerRaysLookOnlyTheWayTheEnemyFaces) {
    const RayCase& c = GetParam();
    Wall(c.thingSide * 0.5f, c.thingSide);
    // The player stands at 3 and the wall at 0.5 on the same side, and both rays are expected to
    // hit. A wall nearer than the player does not hide the player from IsPlayer.
    Dummy({c.thingSide * 3.0f, 0.0f});
    Enemy& e = Standing();
    if (c.flipped) e.Flip();
    EXPECT_EQ(e.facingDir, c.flipped ? -1.0f : 1.0f);
    EXPECT_EQ(e.IsWall(), c.expectHit);
    EXPECT_EQ(e.IsPlayer(), c.expectHit);
}

// The last argument names each test after its case. GoogleTest needs these names unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Facings, EnemyRayTest,
                         ::testing::Values(RayCase{"RightSeesRight", false, 1.0f, true},
                                           RayCase{"RightIgnoresLeft", false, -1.0f, false},
                                           RayCase{"LeftSeesLeft", true, -1.0f, true},
                                           RayCase{"LeftIgnoresRight", true, 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyBaseTest, TheRaysAreRecomputedOnEveryCall) {
    Enemy& e = Standing();
    EXPECT_FALSE(e.IsWall());
    // No Step comes between the two calls, so an answer kept for the frame would still say there
    // is no wall.
    Wall(0.5f);
    EXPECT_TRUE(e.IsWall());
}

// ---- turning ----

TEST_F(EnemyBaseTest, FlipTurnsAboutAndMirrorsTheProbes) {
    Enemy& e = Standing({2.0f, 0.0f});
    e.Flip();
    EXPECT_FALSE(e.isFacingRight);
    EXPECT_EQ(e.facingDir, -1.0f);
    EXPECT_NEAR(e.GetTransform().Right().x, -1.0f, 1e-6f);
    // The absolute value is taken because 180 and -180 degrees are the same turn.
    EXPECT_NEAR(std::abs(e.GetTransform().EulerZ()), 180.0f, 1e-3f) << "a half turn about y reads as a mirrored sprite";
    // The probes are carried round by the turn: 0.3 ahead of x 2 goes from 2.3 to 1.7, and the
    // attack point, 0.8 ahead, from 2.8 to 1.2.
    EXPECT_NEAR(e.wallCheck->GetTransform().Position().x, 1.7f, 1e-5f);
    EXPECT_NEAR(e.attackposition->GetTransform().Position().x, 1.2f, 1e-5f);
}

TEST_F(EnemyBaseTest, FlipTwiceRestoresFacingAndRotation) {
    Enemy& e = Standing({2.0f, 0.0f});
    // Directions are compared rather than angles, since two half turns may come back as a
    // different but equal set of angles.
    const glm::vec3 right = e.GetTransform().Right();
    const glm::vec3 up = e.GetTransform().Up();
    e.Flip();
    e.Flip();
    EXPECT_TRUE(e.isFacingRight);
    EXPECT_EQ(e.facingDir, 1.0f);
    EXPECT_NEAR(glm::distance(e.GetTransform().Right(), right), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(e.GetTransform().Up(), up), 0.0f, 1e-6f);
    EXPECT_NEAR(e.wallCheck->GetTransform().Position().x, 2.3f, 1e-5f);
}

TEST_F(EnemyBaseTest, AFlippedBodyStillStandsOnTheGround) {
    Ground();
    Enemy& e = MakeEnemy<Enemy>({0.0f, 0.0f});
    // Half a second to settle first, so that a shift seen after the flip comes from the turn and
    // not from landing.
    Step(30);
    e.Flip();
    Step(60);
    EXPECT_NEAR(e.GetTransform().Position().y, 0.0f, 0.02f);
    EXPECT_NEAR(e.GetTransform().Position().x, 0.0f, 0.02f);
    EXPECT_TRUE(e.IsGrounded());
}

// ---- the health bar ----

struct BarCase {
    float health;
    float maxHealth;
    float fill;
};

class EnemyBarTest : public EnemyBaseTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(EnemyBarTest, TheFillFollowsTheShareOfHealthNeverBelowEmpty) {
    const BarCase& c = GetParam();
    Enemy& e = Standing({0.0f, 0.0f}, c.maxHealth);
    engine::GameObject& bar = S().CreateObject("Bar", &e.GetTransform());
    engine::GameObject& fill = S().CreateObject("Fill", &bar.GetTransform());
    auto& hb = bar.AddBehaviour<game::EnemyhealthBar>();
    hb.health.Reset(&fill);
    hb.enemy.Reset(&e);
    // Set after the first frame, which would otherwise refill it.
    e.health = c.health;
    Step(2);
    // An exact comparison works because 45 / 100 in float rounds to the same value as 0.45f. The
    // bar writes the whole scale, with z at 0.
    EXPECT_EQ(fill.GetTransform().LocalScale(), glm::vec3(c.fill, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(e.health, c.health) << "the bar changes nothing on the enemy";
}

// The fill is health over maxHealth, held at 0 from below but not capped at 1: -20 gives 0 and 150
// gives 1.5. A maximum of 0 gives an empty bar instead of a division by zero.
INSTANTIATE_TEST_SUITE_P(Healths, EnemyBarTest,
                         ::testing::Values(BarCase{100, 100, 1.0f}, BarCase{45, 100, 0.45f}, BarCase{0, 100, 0.0f},
                                           BarCase{-20, 100, 0.0f}, BarCase{150, 100, 1.5f},
                                           BarCase{10, 0, 0.0f}));

TEST_F(EnemyBaseTest, ABarOutlivingItsEnemyShowsItEmptyAndGoesOnQuietly) {
    Enemy& e = Standing();
    engine::GameObject& fill = S().CreateObject("Fill");
    // The bar is a root object here, not a child of the enemy, so it is not destroyed along with
    // it.
    auto& hb = S().CreateObject("Bar").AddBehaviour<game::EnemyhealthBar>();
    hb.health.Reset(&fill);
    hb.enemy.Reset(&e);
    e.health = 20.0f;
    Step();
    EXPECT_EQ(fill.GetTransform().LocalScale(), glm::vec3(0.2f, 1.0f, 0.0f));
    e.Damage();
    // 20 health less two hits is 0, which kills. The steps after it make the bar run with its
    // enemy reference empty.
    e.Damage();
    Step(3);
    EXPECT_FALSE(hb.enemy);
    EXPECT_EQ(fill.GetTransform().LocalScale(), glm::vec3(0.0f, 1.0f, 0.0f));
}

// ---- states and the machine ----

class RecordingState : public game::EnemyState {
public:
    // The name is moved into the base class, so the log lines read it back from animBoolName. The
    // log is held by reference and must outlive the state, which is why the tests declare it
    // first.
    RecordingState(game::EnemyStateMachine& m, Enemy& e, std::string anim, std::vector<std::string>& log)
        : EnemyState(m, e, std::move(anim)), log_(log) {}
    void Enter() override {
        EnemyState::Enter();
        log_.push_back("Enter " + animBoolName);
    }
    void Exit() override {
        EnemyState::Exit();
        log_.push_back("Exit " + animBoolName);
    }

private:
    std::vector<std::string>& log_;
};

TEST_F(EnemyBaseTest, TheMachineExitsTheOldStateBeforeEnteringTheNewOne) {
    Enemy& e = Standing();
    engine::Animator& anim = Animate(e, "Brawler");
    std::vector<std::string> log;
    game::EnemyStateMachine m;
    RecordingState idle(m, e, "Idle", log);
    RecordingState attack(m, e, "Attack", log);
    m.InitializeState(idle);
    m.ChangeState(attack);
    EXPECT_EQ(m._currentState, &attack);
    EXPECT_EQ(log, (std::vector<std::string>{"Enter Idle", "Exit Idle", "Enter Attack"}));
    // Exit lowers the old state's bool and Enter raises the new one, so the animator is left with
    // one of the two set.
    EXPECT_FALSE(anim.GetBool("Idle"));
    EXPECT_TRUE(anim.GetBool("Attack"));
}

TEST_F(EnemyBaseTest, ChangingToTheCurrentStateExitsAndEntersItAgain) {
    Enemy& e = Standing();
    engine::Animator& anim = Animate(e, "Brawler");
    std::vector<std::string> log;
    game::EnemyStateMachine m;
    RecordingState idle(m, e, "Idle", log);
    m.InitializeState(idle);
    idle.AnimationTrigger();
    EXPECT_TRUE(idle.triggerCalled);
    // The same state is not skipped. The order matters most here: Enter before Exit would leave
    // the animator bool false while the state is current.
    m.ChangeState(idle);
    EXPECT_EQ(log, (std::vector<std::string>{"Enter Idle", "Exit Idle", "Enter Idle"}));
    EXPECT_TRUE(anim.GetBool("Idle")) << "the bool ends true";
    EXPECT_FALSE(idle.triggerCalled) << "cleared on Enter";
}

TEST_F(EnemyBaseTest, AStatesCountdownFollowsScaledFrameTime) {
    Enemy& e = Standing();
    std::vector<std::string> log;
    game::EnemyStateMachine m;
    RecordingState s(m, e, "Idle", log);
    EXPECT_EQ(s.stateTimer, 0.0f) << "starts at 0";
    Time().SetTimeScale(0.5f);
    // The state belongs to a local machine, so Step only sets the frame time and the state is
    // updated by hand. 0.04 s at half speed is 0.02 s, and the timer runs below zero without
    // stopping.
    Step(1, 0.04f);
    s.Update();
    EXPECT_FLOAT_EQ(s.stateTimer, -0.02f);
}

// ---- the blow a ground enemy lands ----

class EnemyBlowTest : public EnemyBaseTest {
protected:
    /// The real player at the origin and a brawler whose blow covers it from the right.
    game::FirstEnemy& Arrange() {
        Ground();
        Sounds();
        MakePlayer();
        Step();
        auto& e = MakeEnemy<game::FirstEnemy>({1.2f, 0.0f}, BodyKind::None);
        // Turned to face left, towards the player at the origin. The sign of the throw follows
        // from this.
        e.Flip();
        trigger = &S().CreateObject("Sprite", &e.GetTransform()).AddBehaviour<game::AttackAnimationTriggerEnemy>();
        // The trigger looks up its enemy on its first frame, so AttackTrigger has nothing to act
        // on before this step.
        Step();
        return e;
    }
    game::AttackAnimationTriggerEnemy* trigger = nullptr;
};

TEST_F(EnemyBlowTest, TheTriggerFindsItsEnemyOnItsFirstFrameAndHitsStopsAndPushesThePlayer) {
    game::FirstEnemy& e = Arrange();
    ASSERT_EQ(trigger->enemy.Get(), &e);
    // No step follows before the checks: damage, hit-stop and push all take effect inside the
    // call.
    trigger->AttackTrigger();
    EXPECT_FLOAT_EQ(player->health, 90.0f);
    EXPECT_FLOAT_EQ(Time().TimeScale(), player->stopTimefor) << "hit-stop";
    EXPECT_TRUE(player->pushback);
    EXPECT_EQ(player->rb->Velocity(), glm::vec2(-6.0f, 4.0f)) << "thrown the way the enemy faces";
}

TEST_F(EnemyBlowTest, ThePlayersPushBackEndsEvenWhenTheEnemyIsGoneBeforeThen) {
    game::FirstEnemy& e = Arrange();
    trigger->AttackTrigger();
    // The push must be timed by the player, since a countdown living on the enemy would die with
    // it and leave the player pushed for good.
    S().Destroy(e.Object());
    Step();
    EXPECT_EQ(Named("Enemy"), 0u);
    EXPECT_TRUE(player->pushback);
    Step(240);  // the hit-stop holds time nearly still, then recovers
    EXPECT_FALSE(player->pushback);
}

TEST_F(EnemyBlowTest, EveryPlayerColliderInTheCircleIsOneHitAndOthersAreIgnored) {
    Arrange();
    auto& second = player->Object().AddBehaviour<engine::CircleCollider>();
    second.radius = 0.2f;
    second.offset = {0.0f, 0.5f};
    // A box of the player's layer without a PlayerMovement, in the circle too.
    Box("Decoy", {0.4f, 0.5f}, {0.2f, 0.2f}, "Player", true);
    // The player's own collider and the second circle count, two hits of ten. The decoy matches by
    // layer but has no PlayerMovement to hurt, so it adds nothing.
    EXPECT_EQ(game::EnemyAttackHit::Perform(*trigger->enemy), 2);
    EXPECT_FLOAT_EQ(player->health, 80.0f);
}

TEST_F(EnemyBlowTest, ABlowOutOfReachChangesNothing) {
    game::FirstEnemy& e = Arrange();
    // The circle is shrunk until it misses. The hit-stop must depend on a hit, so time keeps its
    // full speed.
    e.circleradius = 0.05f;
    trigger->AttackTrigger();
    EXPECT_FLOAT_EQ(player->health, 100.0f);
    EXPECT_FALSE(player->pushback);
    EXPECT_FLOAT_EQ(Time().TimeScale(), 1.0f);
}

TEST_F(EnemyBaseTest, ATriggerBeforeItsFirstFrameOrWithoutAnEnemyDoesNothing) {
    Ground();
    MakePlayer();
    Step();
    engine::GameObject& o = S().CreateObject("Loose");
    auto& loose = o.AddBehaviour<game::AttackAnimationTriggerEnemy>();
    // The first call comes before the lookup has run, the second after it has run and found no
    // enemy. A real player is present so that a stray hit would show in its health.
    loose.AttackTrigger();
    Step();
    EXPECT_FALSE(loose.enemy);
    loose.AttackTrigger();
    EXPECT_FLOAT_EQ(player->health, 100.0f);
}

}  // namespace
