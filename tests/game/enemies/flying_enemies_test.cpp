// The flying enemies: the hovering bat's strike, pursuit and return, the swarm
// bat's circle, dive and explosion, the swarm's spawning, and the homing missile's
// steering and contact.
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/CircleCollider.h"
#include "game/enemies/flying/BatBehavior.h"
#include "game/enemies/flying/BatEnemy.h"
#include "game/enemies/flying/BatSwarmController.h"
#include "game/enemies/flying/HomingMissile.h"
#include "tests/game/enemies/enemy_test_support.h"

namespace {

using enemy_test::kFrame;

// Puts flyers into an empty or nearly empty scene, steps it and checks where they go, whom they
// hurt and what they leave behind. Flyer() dresses the object before it comes to life, and the
// narrower Bat() and Missile() helpers below add the blast and clip through it. Each flyer's
// object is named "Flyer" and each explosion "Blast", so counting root objects by name tells
// whether they are still there. A real player is stepped once before a flyer joins it, because it
// moves itself to the origin on its first frame.
class FlyingTest : public enemy_test::EnemyRig {
protected:
    /// A flyer of type F at `at`: kinematic body, trigger circle of `radius`.
    template <class F>
    F& Flyer(glm::vec3 at, float radius = 0.4f, const std::function<void(F&)>& dress = {}) {
        engine::GameObject& o = S().CreateConstructing("Flyer");
        o.SetLayer(Layer("Enemy"));
        o.GetTransform().SetPosition(at);
        F& f = o.template AddBehaviour<F>();
        auto& body = o.AddBehaviour<engine::RigidBody>();
        body.bodyType = "kinematic";
        // The missile steers by angular velocity, so its body must be free to rotate; the bats
        // keep theirs upright.
        body.fixedRotation = !std::is_same_v<F, game::HomingMissile>;
        auto& circle = o.AddBehaviour<engine::CircleCollider>();
        circle.radius = radius;
        circle.isTrigger = true;
        // Runs before construction finishes, so the flyer's first frame already sees the test's
        // values rather than the defaults.
        if (dress) dress(f);
        S().FinishConstruction(o);
        return f;
    }
    glm::vec3 Pos(const engine::Behaviour& b) const { return b.GetTransform().Position(); }
    // Syncing at once lets the next step begin from the new place.
    void Teleport(engine::Behaviour& b, glm::vec3 at) {
        b.GetTransform().SetPosition(at);
        Physics().SyncTransforms();
    }

    // Built without a particle effect, so it has no duration of its own. How long it stays, 1 s
    // for the bats and 0.3 s for the missile, is set by the flyer that spawns it.
    std::shared_ptr<enemy_test::EffectTemplate> blastT = std::make_shared<enemy_test::EffectTemplate>("Blast");
    engine::Prefab blastPrefab = blastT;
};

// ---- the hovering bat ----

class BatEnemyTest : public FlyingTest {
protected:
    game::BatEnemy& Bat(glm::vec3 at, const std::function<void(game::BatEnemy&)>& dress = {}) {
        return Flyer<game::BatEnemy>(at, 0.45f, [&](game::BatEnemy& b) {
            b.speed = 3.0f;
            b.destroyEffect = blastPrefab;
            b.blast = engine::AudioClip("sfx/explosion");
            // The test's own changes come last and can override the speed of 3 and the blast set
            // above.
            if (dress) dress(b);
        });
    }
};

TEST_F(BatEnemyTest, DefaultsAreTheBatsOwn) {
    game::BatEnemy b;
    EXPECT_FLOAT_EQ(b.attackRange, 7.0f);
    EXPECT_FLOAT_EQ(b.attackCooldown, 0.5f);
    EXPECT_FLOAT_EQ(b.curveAmplitude, 1.0f);
    EXPECT_FLOAT_EQ(b.curveFrequency, 0.3f);
    EXPECT_FLOAT_EQ(b.speed, 200.0f);
    EXPECT_FLOAT_EQ(b.maxHealth, 100.0f);
}

TEST_F(BatEnemyTest, SixPointNineUnitsAwayWithTheCooldownOverItStrikesAndDoesNotMove) {
    Dummy({0.0f, 0.0f});
    game::BatEnemy& bat = Bat({50.0f, 0.0f, 0.0f});
    // 40 frames are 0.667 s, longer than the attackCooldown of 0.5, and 50 units is outside the
    // range of 7. The bat therefore arrives at 6.9 with a strike ready and strikes in its first
    // frame there.
    Step(40);  // out of range, past the first cooldown
    EXPECT_EQ(bat.originalPosition, glm::vec3(50.0f, 0.0f, 0.0f));
    Teleport(bat, {6.9f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(Infos("Attacking the player!"), 1u);
    EXPECT_EQ(Infos("Bees Ne kata"), 0u) << "too far for the sting to hurt";
    EXPECT_EQ(Pos(bat), glm::vec3(6.9f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(bat.lastAttackTime, static_cast<float>(Time().GameTime()));
    EXPECT_FALSE(bat.isAttacking);
    Step();
    EXPECT_NE(Pos(bat), glm::vec3(6.9f, 0.0f, 0.0f)) << "the next frame pursues";
}

TEST_F(BatEnemyTest, InRangeItStrikesAtMostOncePerCooldownAndPursuesBetween) {
    Dummy({0.0f, 0.0f});
    game::BatEnemy& bat = Bat({3.0f, 3.0f, 0.0f});
    std::vector<double> strikes;
    float last = bat.lastAttackTime;
    // 160 frames are 2.67 s, enough for the strike near 2.5 s but not for one at 3.0. A change of
    // lastAttackTime marks a strike. A strike can only fall on a frame, so a gap may exceed the
    // cooldown by up to one frame.
    for (int i = 0; i < 160; ++i) {
        Step();
        if (bat.lastAttackTime != last) {
            strikes.push_back(Time().GameTime());
            last = bat.lastAttackTime;
        }
    }
    ASSERT_EQ(strikes.size(), 5u) << "about 0.5, 1.0, 1.5, 2.0 and 2.5 s";
    for (std::size_t i = 1; i < strikes.size(); ++i) {
        EXPECT_GE(strikes[i] - strikes[i - 1], 0.5 - 1e-6);
        EXPECT_LT(strikes[i] - strikes[i - 1], 0.5 + kFrame + 1e-6);
    }
    EXPECT_EQ(Infos("Attacking the player!"), 5u);
}

struct StingCase {
    float distance;
    bool hurts;
};

class BatStingTest : public BatEnemyTest, public ::testing::WithParamInterface<StingCase> {};

// The zero cooldown makes the bat strike in its first frame, before it has moved, so the distance
// is exactly the one given. At 1.5 the circle of 0.45 is still clear of the player's box, which
// ends at 0.3, so the damage comes from the strike and not from touch. One sting costs 10 health.
TEST_P(BatStingTest, AStrikeHurtsOnlyCloserThanTwoUnits) {
    Ground();
    Sounds();
    game::PlayerMovement& pm = MakePlayer();
    Step();
    game::BatEnemy& bat = Bat({GetParam().distance, 0.0f, 0.0f}, [](game::BatEnemy& b) { b.attackCooldown = 0.0f; });
    Step();
    EXPECT_EQ(Infos("Attacking the player!"), 1u);
    EXPECT_EQ(Infos("Bees Ne kata"), GetParam().hurts ? 1u : 0u);
    EXPECT_FLOAT_EQ(pm.health, GetParam().hurts ? 90.0f : 100.0f);
    EXPECT_EQ(Pos(bat), glm::vec3(GetParam().distance, 0.0f, 0.0f)) << "a striking frame does not move";
}

INSTANTIATE_TEST_SUITE_P(Distances, BatStingTest,
                         ::testing::Values(StingCase{1.5f, true}, StingCase{1.999f, true}, StingCase{2.0f, false},
                                           StingCase{2.5f, false}));

TEST_F(BatEnemyTest, WithoutAWeaveItFliesStraightToThePointTwoAboveThePlayer) {
    Dummy({0.0f, 0.0f});
    game::BatEnemy& bat = Bat({5.0f, 4.0f, 0.0f}, [](game::BatEnemy& b) {
        // No weave and a cooldown far longer than the test leave pure pursuit. The start is 6.4
        // units from the player, inside the range of 7.
        b.curveAmplitude = 0.0f;
        b.attackCooldown = 1000.0f;
    });
    const glm::vec3 start{5.0f, 4.0f, 0.0f};
    const glm::vec3 goal{0.0f, 2.0f, 0.0f};
    const glm::vec3 line = glm::normalize(goal - start);
    float before = glm::distance(start, goal);
    for (int i = 0; i < 60; ++i) {
        Step();
        const glm::vec3 p = Pos(bat);
        // With a unit-length line, the length of this cross product is the bat's distance from the
        // straight path.
        EXPECT_NEAR(glm::length(glm::cross(p - start, line)), 0.0f, 1e-4f) << "frame " << i;
        const float now = glm::distance(p, goal);
        EXPECT_NEAR(before - now, 3.0f * kFrame, 1e-4f) << "speed × frame time each frame";
        before = now;
    }
    // The path is 5.39 units long and the bat covers 0.05 a frame. After 60 frames it has flown 3;
    // 120 frames would allow 6, so the last move has to be cut short to land on the goal.
    Step(60);
    EXPECT_EQ(Pos(bat), goal) << "lands exactly on the goal";
}

TEST_F(BatEnemyTest, TheWeaveSwingsTheGoalAcrossTheLineOfFlight) {
    Dummy({0.0f, 0.0f});
    game::BatEnemy& bat = Bat({0.0f, 6.0f, 0.0f}, [](game::BatEnemy& b) {
        b.attackCooldown = 1000.0f;
        b.curveFrequency = 1.0f;
        b.speed = 100.0f;  // fast enough to sit on the goal every frame
    });
    Step(12);
    // Straight above the player the line of flight points down: the weave is along x.
    const float t = bat.timeSinceStart;
    EXPECT_NEAR(t, 12 * kFrame, 1e-5f);
    EXPECT_NEAR(Pos(bat).y, 2.0f, 0.05f);
    // With amplitude 1 and frequency 1 the sideways offset is sin(0.2), about 0.2. The absolute
    // value leaves open to which side the weave begins, and the tolerance covers the slight tilt
    // of the line once the bat is off centre.
    EXPECT_NEAR(std::abs(Pos(bat).x), std::sin(t), 0.05f);
}

TEST_F(BatEnemyTest, OutOfRangeItGoesBackToItsPost) {
    engine::GameObject& p = Dummy({20.0f, 0.0f});
    game::BatEnemy& bat = Bat({0.0f, 4.0f, 0.0f}, [](game::BatEnemy& b) {
        b.curveAmplitude = 0.0f;
        b.attackCooldown = 1000.0f;
    });
    Step();
    EXPECT_EQ(Pos(bat), glm::vec3(0.0f, 4.0f, 0.0f)) << "already at its post";
    p.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    // From the post at (0, 4) to the point above the player at (3, 2) is 3.6 units, 72 frames at
    // 0.05 each, so 90 frames are enough for the way out and again for the way back.
    Step(90);
    EXPECT_NEAR(glm::distance(Pos(bat), glm::vec3(3.0f, 2.0f, 0.0f)), 0.0f, 1e-4f) << "pursued";
    p.GetTransform().SetPosition({30.0f, 0.0f, 0.0f});
    Step(90);
    EXPECT_EQ(Pos(bat), glm::vec3(0.0f, 4.0f, 0.0f)) << "home";
}

TEST_F(BatEnemyTest, WithNoPlayerItKeepsItsPost) {
    game::BatEnemy& bat = Bat({1.0f, 4.0f, 0.0f});
    Step(30);
    EXPECT_NEAR(glm::distance(Pos(bat), glm::vec3(1.0f, 4.0f, 0.0f)), 0.0f, 0.1f);
    EXPECT_EQ(Infos("Attacking the player!"), 0u);
}

TEST_F(BatEnemyTest, TouchingTheBatOutsideAStrikeDoesNotHurt) {
    Ground();
    game::PlayerMovement& pm = MakePlayer();
    Step();
    // With a range of 0 the bat doesn't strike, and its post lies in the middle of the player's
    // box. The overlap lasts through the 30 frames while isAttacking stays false, and that flag is
    // what makes contact hurt.
    game::BatEnemy& bat = Bat({0.0f, 0.6f, 0.0f}, [](game::BatEnemy& b) { b.attackRange = 0.0f; });
    Step(30);
    EXPECT_FLOAT_EQ(pm.health, 100.0f);
    EXPECT_EQ(Infos("Bees Ne kata"), 0u);
    EXPECT_EQ(blastT->built, 0);
    EXPECT_FALSE(bat.Object().IsDestroyPending());
}

TEST_F(BatEnemyTest, ContactDuringAStrikeHurtsAndExplodesButKeepsTheBat) {
    Ground();
    Sounds();
    game::PlayerMovement& pm = MakePlayer();
    Step();
    game::BatEnemy& bat = Bat({5.0f, 5.0f, 0.0f}, [](game::BatEnemy& b) { b.attackRange = 0.0f; });
    Step();
    // Between frames isAttacking is false, so the test raises it by hand and reports the contact
    // itself. The bat stays at (5, 5), out of touch, which keeps physics from adding a second
    // contact.
    bat.isAttacking = true;
    bat.OnTriggerEntered(*pm.coll);
    bat.isAttacking = false;
    EXPECT_FLOAT_EQ(pm.health, 90.0f);
    EXPECT_EQ(Infos("Bees Ne kata"), 1u);
    EXPECT_EQ(blastT->built, 1);
    EXPECT_EQ(OneShots("sfx/explosion"), 1u);
    // 55 frames are 0.92 s and the next 10 bring it to 1.08 s, on either side of the explosion's 1
    // s.
    Step(55);
    EXPECT_EQ(Named("Blast"), 1u);
    Step(10);
    EXPECT_EQ(Named("Blast"), 0u) << "the explosion stays 1 s";
    EXPECT_EQ(Named("Flyer"), 1u);
}

// ---- the swarm bat ----

class SwarmBatTest : public FlyingTest {
protected:
    game::BatBehavior& Bat(glm::vec3 at, const std::function<void(game::BatBehavior&)>& dress = {}) {
        return Flyer<game::BatBehavior>(at, 0.3f, [&](game::BatBehavior& b) {
            b.destroyEffect = blastPrefab;
            b.blast = engine::AudioClip("sfx/explosion");
            if (dress) dress(b);
        });
    }
};

struct DiveCase {
    float distance;
    bool dives;
};

class SwarmDiveTest : public SwarmBatTest, public ::testing::WithParamInterface<DiveCase> {};

// A circling radius of 0 holds the bat on its post, so its distance to the player stays exactly as
// given until a dive begins. 4.99 is inside the range of 5, while 5.0 itself is not.
TEST_P(SwarmDiveTest, ItDivesOnlyWhenThePlayerIsStrictlyInsideAttackRange) {
    Dummy({0.0f, 0.0f});
    game::BatBehavior& bat = Bat({GetParam().distance, 0.0f, 0.0f}, [](game::BatBehavior& b) { b.erraticFlyRadius = 0.0f; });
    Step();
    EXPECT_EQ(bat.isDiving, GetParam().dives);
    EXPECT_EQ(bat.rb->Velocity(), glm::vec2(0.0f, 0.0f)) << "the dive starts from the next frame";
    Step(20);
    EXPECT_EQ(bat.isDiving, GetParam().dives) << "circling at exactly 5 never closes in";
}

INSTANTIATE_TEST_SUITE_P(Distances, SwarmDiveTest, ::testing::Values(DiveCase{4.99f, true}, DiveCase{5.0f, false}));

TEST_F(SwarmBatTest, TheDiveAimsHalfAUnitAboveThePlayerAtDiveSpeed) {
    engine::GameObject& p = Dummy({0.0f, 0.0f});
    game::BatBehavior& bat = Bat({3.0f, 3.5f, 0.0f});
    Step();
    ASSERT_TRUE(bat.isDiving);
    // The first step only decides on the dive; this one sets the velocity. Aim can be worked out
    // from the position after the move because flying along the line doesn't change its direction.
    Step();
    const glm::vec2 aim = glm::normalize(glm::vec2(0.0f, 0.5f) - glm::vec2(Pos(bat)));
    EXPECT_NEAR(glm::distance(bat.rb->Velocity(), aim * 5.0f), 0.0f, 1e-4f);
    // The player is now well beyond attackRange, yet the dive goes on: once begun, it is not
    // called off by distance.
    p.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    Step();
    EXPECT_GT(bat.rb->Velocity().x, 0.0f) << "a dodged bat keeps chasing";
    Step(120);
    EXPECT_TRUE(bat.isDiving);
}

TEST_F(SwarmBatTest, CirclingStartsOneRadiusToTheRightAndTurnsAnticlockwise) {
    game::BatBehavior& bat = Bat({2.0f, 3.0f, 0.0f}, [](game::BatBehavior& b) { b.erraticFlySpeed = 1.0f; });
    Step(3);
    EXPECT_EQ(bat.originalPosition, glm::vec2(2.0f, 3.0f));
    for (int i = 0; i < 40; ++i) {
        Step();
        const glm::vec2 p = glm::vec2(Pos(bat)) - bat.originalPosition;
        EXPECT_NEAR(glm::length(p), 1.0f, 1e-3f) << "frame " << i;
        // At erraticFlySpeed 1 the angle in radians equals erraticFlyTime, but the position shows
        // an earlier update's target. 43 frames turn about 0.72 radians, far from the half turn
        // where atan2 would jump to negative values.
        const float behind = bat.erraticFlyTime - kFrame;  // the move lands in a later step
        EXPECT_NEAR(std::atan2(p.y, p.x), behind, 2.0f * kFrame) << "frame " << i;
    }
}

TEST_F(SwarmBatTest, TouchingThePlayerExplodesTheBatOnce) {
    Ground();
    Sounds();
    game::PlayerMovement& pm = MakePlayer();
    Step();
    // 2.8 units from the player is inside attackRange, so the bat dives straight away and reaches
    // the player through real physics contact. It destroys itself on the hit, which keeps the
    // damage to a single 10.
    Bat({2.0f, 2.0f, 0.0f});
    int frames = 0;
    while (Named("Flyer") == 1u && frames++ < 180) Step();
    EXPECT_EQ(Named("Flyer"), 0u);
    EXPECT_FLOAT_EQ(pm.health, 90.0f);
    EXPECT_EQ(Infos("Bees Ne kata"), 1u);
    EXPECT_EQ(blastT->built, 1);
    EXPECT_EQ(OneShots("sfx/explosion"), 1u);
    EXPECT_EQ(Named("Blast"), 1u);
    Step(61);
    EXPECT_EQ(Named("Blast"), 0u);
}

TEST_F(SwarmBatTest, OnlyTheTagPlayerSetsItOff) {
    // A body on the player's layer but without the tag.
    engine::GameObject& crate = S().CreateConstructing("Crate");
    crate.SetLayer(Layer("Player"));
    crate.GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    // Without gravity the crate stays on the bat's post, so the two overlap for the whole test.
    // There is no player in the scene to start a dive.
    crate.AddBehaviour<engine::RigidBody>().gravityScale = 0.0f;
    crate.AddBehaviour<engine::BoxCollider>();
    S().FinishConstruction(crate);
    game::BatBehavior& bat = Bat({4.0f, 0.0f, 0.0f}, [](game::BatBehavior& b) { b.erraticFlyRadius = 0.0f; });
    Step(10);
    EXPECT_EQ(blastT->built, 0);
    EXPECT_FALSE(bat.Object().IsDestroyPending());
}

// ---- the swarm ----

struct SwarmCase {
    int numberOfBats;
    std::size_t spawned;
};

class SwarmCountTest : public FlyingTest, public ::testing::WithParamInterface<SwarmCase> {};

// The rectangle is centred on the controller: x = 10 ± 2 and y = 5 ± 1. The members' z is 0
// although the controller stands at z = 3. Counts of zero or below spawn nothing. Five frames pass
// before counting, so a second spawning would show in the number built.
TEST_P(SwarmCountTest, TheSwarmSpawnsItsMembersOnceInsideItsRectangleAsChildren) {
    auto member = std::make_shared<enemy_test::EffectTemplate>("Member");
    engine::GameObject& o = S().CreateConstructing("Swarm");
    o.GetTransform().SetPosition({10.0f, 5.0f, 3.0f});
    auto& swarm = o.AddBehaviour<game::BatSwarmController>();
    swarm.batPrefab = member;
    swarm.numberOfBats = GetParam().numberOfBats;
    swarm.spawnArea = {4.0f, 2.0f};
    S().FinishConstruction(o);
    Step(5);
    EXPECT_EQ(o.GetTransform().ChildCount(), GetParam().spawned);
    EXPECT_EQ(member->built, static_cast<int>(GetParam().spawned)) << "spawned on the first frame only";
    for (engine::Transform* c : o.GetTransform().Children()) {
        const glm::vec3 p = c->Position();
        EXPECT_GE(p.x, 8.0f);
        EXPECT_LE(p.x, 12.0f);
        EXPECT_GE(p.y, 4.0f);
        EXPECT_LE(p.y, 6.0f);
        EXPECT_EQ(p.z, 0.0f);
    }
    S().Destroy(o);
    Step();
    EXPECT_EQ(Named("Member"), 0u);
    EXPECT_EQ(S().ObjectCount(), 0u) << "the swarm goes with its controller";
}

INSTANTIATE_TEST_SUITE_P(Counts, SwarmCountTest,
                         ::testing::Values(SwarmCase{5, 5u}, SwarmCase{1, 1u}, SwarmCase{0, 0u}, SwarmCase{-3, 0u}));

TEST_F(FlyingTest, SwarmDefaults) {
    game::BatSwarmController c;
    EXPECT_EQ(c.numberOfBats, 5);
    EXPECT_EQ(c.spawnArea, glm::vec2(10.0f, 10.0f));
    game::BatBehavior b;
    EXPECT_FLOAT_EQ(b.attackRange, 5.0f);
    EXPECT_FLOAT_EQ(b.diveSpeed, 5.0f);
    EXPECT_FLOAT_EQ(b.erraticFlyRadius, 1.0f);
    EXPECT_FLOAT_EQ(b.erraticFlySpeed, 2.0f);
}

// ---- the homing missile ----

struct SteerCase {
    const char* name;
    glm::vec2 toTarget;
    glm::vec2 up;
    float rate;  // degrees per second at rotateSpeed 200
};

class MissileSteerTest : public ::testing::TestWithParam<SteerCase> {};

// Only the direction to the target matters: 2 and 5 units to the side both give the full 200,
// positive meaning anticlockwise. At 45 degrees the rate is 200 × 0.707 = 141.4. The sine is 0
// straight behind as well as straight ahead, and a target at zero distance has to give 0 rather
// than an undefined direction.
TEST_P(MissileSteerTest, TheTurnRateIsRotateSpeedTimesTheSineOfTheAngleToTheTarget) {
    const SteerCase& c = GetParam();
    EXPECT_NEAR(game::HomingMissile::SteeringRate(c.toTarget, c.up, 200.0f), c.rate, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, MissileSteerTest,
    ::testing::Values(SteerCase{"NoseOnTarget", {0.0f, 7.0f}, {0.0f, 1.0f}, 0.0f},
                      SteerCase{"StraightAway", {0.0f, -3.0f}, {0.0f, 1.0f}, 0.0f},
                      SteerCase{"TargetLeftTurnsAnticlockwise", {-2.0f, 0.0f}, {0.0f, 1.0f}, 200.0f},
                      SteerCase{"TargetRightTurnsClockwise", {5.0f, 0.0f}, {0.0f, 1.0f}, -200.0f},
                      SteerCase{"HalfRight", {1.0f, 1.0f}, {0.0f, 1.0f}, -200.0f * std::sqrt(0.5f)},
                      SteerCase{"OnTheTarget", {0.0f, 0.0f}, {0.0f, 1.0f}, 0.0f},
                      SteerCase{"NoseLeftTargetUp", {0.0f, 1.0f}, {-1.0f, 0.0f}, -200.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class HomingMissileTest : public FlyingTest {
protected:
    game::HomingMissile& Missile(glm::vec3 at, engine::GameObject* target, float degrees = 0.0f) {
        return Flyer<game::HomingMissile>(at, 0.25f, [&](game::HomingMissile& m) {
            // At 0 degrees the nose points up, along positive y; a null target is allowed.
            m.GetTransform().SetEulerZ(degrees);
            m.target.Reset(target);
            m.speed = 4.0f;
            m.destroyEffect = blastPrefab;
            m.blast = engine::AudioClip("sfx/explosion");
        });
    }
};

TEST_F(HomingMissileTest, NoseOnTargetOrStraightAwayItFliesStraightWithoutTurning) {
    engine::GameObject& ahead = S().CreateObject("Ahead");
    ahead.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
    engine::GameObject& behind = S().CreateObject("Behind");
    behind.GetTransform().SetPosition({5.0f, -20.0f, 0.0f});
    game::HomingMissile& a = Missile({0.0f, 0.0f, 0.0f}, &ahead);
    game::HomingMissile& b = Missile({5.0f, 0.0f, 0.0f}, &behind);
    // Half a second at 4 units/s is 2 units. The target straight behind gives a turn rate of
    // exactly 0, so that missile has nothing to bring it round and keeps flying away.
    Step(30);
    for (game::HomingMissile* m : {&a, &b}) {
        EXPECT_EQ(m->rb->AngularVelocity(), 0.0f);
        EXPECT_NEAR(glm::distance(m->rb->Velocity(), glm::vec2(0.0f, 4.0f)), 0.0f, 1e-5f);
        EXPECT_NEAR(m->GetTransform().EulerZ(), 0.0f, 1e-4f);
    }
    EXPECT_GT(Pos(b).y, 1.5f) << "flies on away from its target";
}

TEST_F(HomingMissileTest, ItTurnsItsNoseTowardsTheTargetAndFliesAlongIt) {
    engine::GameObject& goal = S().CreateObject("Goal");
    goal.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    game::HomingMissile& m = Missile({0.0f, 0.0f, 0.0f}, &goal);
    // The target lies at a right angle to the nose, so the turn begins near the full 200 degrees
    // per second, about 3.3 a frame, and is still well above 100 after two frames.
    Step(2);
    EXPECT_LT(m.rb->AngularVelocity(), -100.0f) << "clockwise, towards the right";
    Step(90);
    const glm::vec2 up = glm::vec2(m.GetTransform().Up());
    const glm::vec2 to = glm::normalize(glm::vec2(10.0f, 0.0f) - glm::vec2(Pos(m)));
    EXPECT_GT(glm::dot(up, to), 0.9f);
    EXPECT_NEAR(glm::distance(m.rb->Velocity(), up * 4.0f), 0.0f, 0.2f);
}

TEST_F(HomingMissileTest, WithoutATargetItIsNeitherSteeredNorDriven) {
    // The missile has a speed of 4 here, so a velocity of zero shows that the drive depends on the
    // target as much as the steering does.
    game::HomingMissile& m = Missile({0.0f, 0.0f, 0.0f}, nullptr);
    Step(20);
    EXPECT_EQ(m.rb->Velocity(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(Pos(m), glm::vec3(0.0f, 0.0f, 0.0f));
}

TEST_F(HomingMissileTest, TouchingThePlayerLayerHurtsExplodesAndSwitchesItOff) {
    Ground();
    Sounds();
    game::PlayerMovement& pm = MakePlayer();
    Step();
    // Turned by 180 degrees, the missile already points down at the player and needs no steering.
    // It meets the top of the player's box after about 24 frames.
    game::HomingMissile& m = Missile({0.0f, 3.0f, 0.0f}, &pm.Object(), 180.0f);
    int frames = 0;
    while (m.Object().ActiveSelf() && frames++ < 120) Step();
    EXPECT_FALSE(m.Object().ActiveSelf());
    EXPECT_FALSE(m.Object().IsDestroyPending()) << "switched off, not destroyed";
    EXPECT_FLOAT_EQ(pm.health, 90.0f);
    EXPECT_EQ(blastT->built, 1);
    EXPECT_EQ(OneShots("sfx/explosion"), 1u);
    // 17 frames are 0.283 s and 19 are 0.317 s, on either side of 0.3. The explosion is removed on
    // time although the missile that spawned it is switched off.
    Step(17);
    EXPECT_EQ(Named("Blast"), 1u);
    Step(2);
    EXPECT_EQ(Named("Blast"), 0u) << "the explosion stays 0.3 s";
    Step(60);
    EXPECT_FALSE(m.Object().ActiveSelf()) << "nothing wakes it";
    EXPECT_FLOAT_EQ(pm.health, 90.0f);
}

TEST_F(HomingMissileTest, TouchingAnythingOnAnotherLayerItFliesOn) {
    // Tagged "Player" but on the layer "Default": only the layer counts.
    engine::GameObject& crate = S().CreateConstructing("Crate");
    crate.SetTag("Player");
    crate.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    auto& body = crate.AddBehaviour<engine::RigidBody>();
    body.gravityScale = 0.0f;
    crate.AddBehaviour<engine::BoxCollider>().size = {2.0f, 1.0f};
    S().FinishConstruction(crate);
    engine::GameObject& goal = S().CreateObject("Goal");
    goal.GetTransform().SetPosition({0.0f, 40.0f, 0.0f});
    game::HomingMissile& m = Missile({0.0f, 0.0f, 0.0f}, &goal);
    // 90 frames at 4 units/s are 6 units, past the crate that spans y = 1.5 to 2.5. The missile
    // goes by layer where the swarm bat goes by tag, so the two tests use opposite crates.
    Step(90);
    EXPECT_TRUE(m.Object().ActiveSelf());
    EXPECT_GT(Pos(m).y, 4.0f) << "through the crate and on";
    EXPECT_EQ(blastT->built, 0);
}

TEST_F(HomingMissileTest, OneHitOfThePlayerIsOneHitOfTheMissile) {
    game::HomingMissile& m = Missile({0.0f, 0.0f, 0.0f}, nullptr);
    // Set before the first frame, because health is filled from maxHealth then. One Damage() takes
    // the whole 10, and the object is gone after the following step.
    m.maxHealth = 10.0f;
    Step();
    EXPECT_FLOAT_EQ(m.health, 10.0f) << "full health on the first frame";
    m.Damage();
    Step();
    EXPECT_EQ(Named("Flyer"), 0u);
}

}  // namespace
