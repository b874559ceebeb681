/*
 * Drives a headless engine World one fixed physics step at a time and checks how bodies fall and
 * move, which contact notifications arrive, what queries find, how layers filter and how collider
 * shapes are built. The fixture owns a fresh World per test; its helpers spawn objects fully
 * configured, the test then steps the world, and a ContactLog behaviour on the spawned objects
 * turns what they heard into strings that can be compared as a whole. The order is configure,
 * spawn, step, read, because most effects appear only after a step. A few plain tests exercise the
 * layer table, the layer mask codec and the tile merging without a world.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TileRects.h"
#include "engine/physics/TilemapCollider.h"
#include "engine/scene/LayerLookup.h"
#include "engine/scene/TileGrid.h"

namespace {

using namespace engine;

// Length of one physics step, 0.02 s. Expected speeds and distances are worked out from it, so 50
// steps are one second and 100 steps are two.
constexpr float kStep = Time::fixedStep;

/// Writes down every contact notification its object receives.
class ContactLog : public Behaviour {
public:
    // The prefix tells which hook ran and the rest is the other object's name. Text is kept rather
    // than pointers, so an entry can still be read after the object it names has been destroyed.
    std::vector<std::string> events;
    // Filled by solid contacts only, so index 0 is the first "hit:" and not the first entry of
    // events. The copies hold collider pointers, which are good only while those colliders exist.
    std::vector<Contact> contacts;
    // Optional reaction run inside the trigger hook, which lets a test change the world in the
    // middle of a physics step.
    std::function<void(Collider&)> onEntered;
    /// Frame time as the hooks read it.
    std::vector<float> deltas;
    // The same for solid contacts, again run while the step is still in progress.
    std::function<void(const Contact&)> onCollided;

    void OnTriggerEntered(Collider& other) override {
        events.push_back("enter:" + other.Object().Name());
        // Grows with "enter:" entries only; leaving records no time.
        deltas.push_back(Svc().time->DeltaTime());
        // The event is written down before the reaction runs, so a reaction that ends the overlap
        // produces "enter" followed by "left" and not the reverse. The check is needed because
        // calling an empty std::function throws.
        if (onEntered) onEntered(other);
    }
    void OnTriggerLeft(Collider& other) override { events.push_back("left:" + other.Object().Name()); }
    void OnCollided(const Contact& c) override {
        events.push_back("hit:" + c.collider->Object().Name());
        contacts.push_back(c);
        if (onCollided) onCollided(c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static WorldOptions Options() {
        WorldOptions o;
        o.headless = true;
        // Several tests assert on logged lines through GetLog(), so the log has to be captured.
        o.captureLog = true;
        o.quietLog = true;
        return o;
    }

    // The game's own gravity and layers are project data; these tests pin Earth's
    // gravity and a table of their own, every pair of layers touching, so their
    // expected numbers stay put when the game is retuned.
    void SetUp() override {
        Physics().SetGravity({0.0f, -9.81f});
        // A fatal failure here keeps the test body from running, so no test goes on with a layer
        // table that was refused.
        ASSERT_EQ(Physics().Configure(nlohmann::json::parse(kLayerTable)), "");
    }
    // The layer numbers are texts because JSON object keys must be. The table stays off 0 and 2,
    // which already carry the engine's own names.
    static constexpr const char* kLayerTable =
        R"({"layers": {"3": "Floor", "4": "Pools", "6": "Walkers", "7": "Sensors"}, "ignore": []})";

    Scene& GetScene() { return world_.GetScene(); }
    PhysicsWorld& Physics() { return world_.Physics(); }
    Log& GetLog() { return world_.GetLog(); }

    /// One frame of exactly one physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world_.Step(kStep);
    }

    /// An object whose behaviours are set up before any of them becomes live.
    GameObject& Spawn(const std::string& name, glm::vec2 position, const std::function<void(GameObject&)>& setup,
                      Transform* parent = nullptr) {
        GameObject& o = GetScene().CreateConstructing(name, parent);
        // The position is in world space even under a parent. Feet, for example, is given (5, 0)
        // under a Player that already stands at (5, 0) and ends up on top of it, not at (10, 0).
        o.GetTransform().SetPosition(glm::vec3(position, 0.0f));
        setup(o);
        // Colliders are built by the time this returns: tests read FixtureCount() and the logged
        // errors straight after Spawn, without a step.
        GetScene().FinishConstruction(o);
        return o;
    }

    // Writes plain fields, so it belongs inside a Spawn setup; for a live body the tests go
    // through SetBodyType and SetMass. The type text is passed on unchecked, which lets a test
    // hand in an unknown one.
    RigidBody& AddBody(GameObject& o, const char* type = "dynamic", float gravityScale = 1.0f) {
        auto& rb = o.AddBehaviour<RigidBody>();
        rb.bodyType = type;
        rb.gravityScale = gravityScale;
        return rb;
    }

    // Returns the collider so that a setup can go on to set further fields, such as the offset.
    BoxCollider& AddBox(GameObject& o, glm::vec2 size, bool trigger = false) {
        auto& box = o.AddBehaviour<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }

    /// A static floor whose top is at y = 0.
    GameObject& Floor(const std::string& name = "Floor", int layer = 0) {
        // The box is 1 high and centred at -0.5, which puts its top at 0; it spans x from -20 to
        // 20. Having no RigidBody makes it static. A 1 x 1 crate therefore rests with its centre
        // at y = 0.5, the number many tests expect.
        return Spawn(name, {0.0f, -0.5f}, [&](GameObject& o) {
            o.SetLayer(layer);
            AddBox(o, {40.0f, 1.0f});
            o.AddBehaviour<ContactLog>();
        });
    }

    // A 1 x 1 dynamic box with a log. A gravity scale of 0 makes it float where it is put, and -1
    // makes it fall upwards.
    GameObject& Crate(const std::string& name, glm::vec2 position, int layer = 0, float gravityScale = 1.0f) {
        return Spawn(name, position, [&](GameObject& o) {
            o.SetLayer(layer);
            AddBody(o, "dynamic", gravityScale);
            AddBox(o, {1.0f, 1.0f});
            o.AddBehaviour<ContactLog>();
        });
    }

    // GoogleTest builds a new fixture for each test, so objects, log lines and the step count
    // start fresh each time.
    World world_{Options()};
};

// Hands out a copy, so a test may sort it without disturbing the log. The object must carry a
// ContactLog.
std::vector<std::string> Events(GameObject& o) { return o.Get<ContactLog>()->events; }

// ---------------------------------------------------------------- bodies

TEST_F(PhysicsTest, BodyFallsUnderGravityAtTheFixedStep) {
    GameObject& crate = Crate("Crate", {0.0f, 10.0f});
    RigidBody& rb = *crate.Get<RigidBody>();
    // Sixty frames of 1/60 s are fifty fixed steps of 0.02 s.
    for (int i = 0; i < 60; ++i) world_.Step(1.0f / 60.0f);
    EXPECT_EQ(Physics().StepCount(), 50u);
    // Semi-implicit Euler: after n steps the drop is g h² n (n + 1) / 2.
    const float n = 50.0f, g = 9.81f;
    // With n = 50 the drop is 9.81 * 0.0004 * 50 * 51 / 2 = 5.003, so y ends near 4.997. The exact
    // parabola would give 4.905, which lies far outside the tolerance, so the check also pins the
    // integration scheme.
    const float expectedY = 10.0f - g * kStep * kStep * n * (n + 1.0f) * 0.5f;
    // The body and the transform are both compared because the step has to carry the simulated
    // position back to the object.
    EXPECT_NEAR(crate.GetTransform().Position().y, expectedY, 1e-3f);
    EXPECT_NEAR(rb.Position().y, expectedY, 1e-3f);
    EXPECT_NEAR(rb.Velocity().y, -g * n * kStep, 1e-3f);
    EXPECT_NEAR(rb.Velocity().x, 0.0f, 1e-6f);
}

TEST_F(PhysicsTest, GravityScaleAndProjectGravityApply) {
    ASSERT_EQ(Physics().Configure(nlohmann::json::parse(R"({"gravity": [0, -30]})")), "");
    EXPECT_EQ(Physics().Gravity(), glm::vec2(0.0f, -30.0f));
    GameObject& floating = Crate("Floating", {0.0f, 5.0f}, 0, 0.0f);
    GameObject& heavy = Crate("Heavy", {5.0f, 5.0f}, 0, 2.0f);
    Steps(10);
    EXPECT_FLOAT_EQ(floating.GetTransform().Position().y, 5.0f);
    // Project gravity -30 times scale 2 is -60, and ten steps are 0.2 s, so the speed is -12.
    EXPECT_NEAR(heavy.Get<RigidBody>()->Velocity().y, -60.0f * 10.0f * kStep, 1e-3f);
}

TEST_F(PhysicsTest, TimeScaleZeroRunsNoPhysicsSteps) {
    GameObject& crate = Crate("Crate", {0.0f, 10.0f});
    world_.GetTime().SetTimeScale(0.0f);
    // Half a second of frames, which at normal time scale would be 25 physics steps.
    for (int i = 0; i < 30; ++i) world_.Step(1.0f / 60.0f);
    EXPECT_EQ(Physics().StepCount(), 0u);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, 10.0f);
    world_.GetTime().SetTimeScale(1.0f);
    Steps(1);
    EXPECT_LT(crate.GetTransform().Position().y, 10.0f);
}

TEST_F(PhysicsTest, AngularVelocityIsInDegreesPerSecond) {
    GameObject& wheel = Spawn("Wheel", {0.0f, 0.0f}, [&](GameObject& o) {
        RigidBody& rb = AddBody(o, "dynamic", 0.0f);
        // Damping would bleed off the spin, and the angles below rely on a constant 90 degrees per
        // second, which is 1.8 degrees a step.
        rb.angularDamping = 0.0f;
        o.AddBehaviour<CircleCollider>();
    });
    RigidBody& rb = *wheel.Get<RigidBody>();
    rb.SetAngularVelocity(90.0f);
    EXPECT_NEAR(rb.AngularVelocity(), 90.0f, 1e-3f);
    Steps(50);  // one second
    EXPECT_NEAR(rb.Rotation(), 90.0f, 0.01f);
    EXPECT_NEAR(wheel.GetTransform().EulerZ(), 90.0f, 0.01f);
    EXPECT_NEAR(rb.AngularVelocity(), 90.0f, 1e-3f);
    // Past half a turn the object reads -170 while the body reads 190; a code move
    // of the object does not jolt the body's angle.
    Steps(50);
    EXPECT_NEAR(rb.Rotation(), 180.0f, 0.02f);
    Steps(5);
    // Only the position is set, yet a moved transform has to be carried into the body. By now the
    // body stands at 189 degrees while the object's wrapped angle reads -171.
    wheel.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    Steps(1);
    // Six steps of 1.8 degrees past 180 give 190.8. Had the body taken its angle from the
    // transform during the move, it would read about -169.2 instead.
    EXPECT_NEAR(rb.Rotation(), 180.0f + 6.0f * 1.8f, 0.02f);
    EXPECT_NEAR(rb.AngularVelocity(), 90.0f, 1e-3f);
}

TEST_F(PhysicsTest, MovePositionOfAKinematicBodyLandsOnTheTargetAfterOneStep) {
    GameObject& lift = Spawn("Lift", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBody(o, "kinematic");
        AddBox(o, {2.0f, 0.5f});
    });
    RigidBody& rb = *lift.Get<RigidBody>();
    // On a kinematic body this only stores a target; the following step carries it out and then
    // puts the body's own velocity back.
    rb.MovePosition({3.0f, 1.0f});
    EXPECT_EQ(rb.Position(), glm::vec2(0.0f, 0.0f)) << "the move happens in the step, not at once";
    Steps(1);
    EXPECT_NEAR(rb.Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb.Position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(lift.GetTransform().Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(lift.GetTransform().Position().y, 1.0f, 1e-4f);
    EXPECT_EQ(rb.Velocity(), glm::vec2(0.0f)) << "its own velocity is restored";
    Steps(1);
    // A further step must not repeat the move: the target is used up and the restored velocity is
    // zero.
    EXPECT_NEAR(rb.Position().x, 3.0f, 1e-4f);
    // Farther than Box2D lets a body travel in one step: still there in one step.
    rb.MovePosition({30.0f, -20.0f});
    Steps(1);
    // The trip is about 34 units. The comparison is exact, so the body has to be put on the target
    // itself and not merely come near it.
    EXPECT_EQ(rb.Position(), glm::vec2(30.0f, -20.0f));
}

TEST_F(PhysicsTest, MovePositionOfADynamicBodyCancelsGravityForThatStep) {
    GameObject& crate = Crate("Crate", {0.0f, 5.0f});
    RigidBody& rb = *crate.Get<RigidBody>();
    // Five steps of falling give the body about -0.98 units per second, so there is a real
    // velocity that the move must preserve.
    Steps(5);
    const glm::vec2 velocity = rb.Velocity();
    const glm::vec2 target = rb.Position() + glm::vec2(1.0f, 0.5f);
    rb.MovePosition(target);
    Steps(1);
    EXPECT_NEAR(rb.Position().x, target.x, 1e-4f);
    EXPECT_NEAR(rb.Position().y, target.y, 1e-4f);
    // One ordinary step would have added about -0.196 to this speed. That it is unchanged shows
    // both that gravity was left out and that the velocity used for the move did not stay behind.
    EXPECT_NEAR(rb.Velocity().y, velocity.y, 1e-4f);
}

TEST_F(PhysicsTest, CodeMovesTeleportBodiesAndStaticColliders) {
    GameObject& crate = Crate("Crate", {0.0f, 5.0f}, 0, 0.0f);
    GameObject& wall = Spawn("Wall", {10.0f, 0.0f}, [&](GameObject& o) { AddBox(o, {1.0f, 4.0f}); });
    Steps(1);
    crate.GetTransform().SetPosition({-4.0f, 2.0f, 0.0f});
    wall.GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(crate.Get<RigidBody>()->Position().x, -4.0f, 1e-5f);
    EXPECT_NEAR(crate.Get<RigidBody>()->Position().y, 2.0f, 1e-5f);
    // The crate now sits at (-4, 2), off this ray, so the wall is the one thing in its way. The
    // wall is 1 wide and centred at x = 20, hence the expected hit at 19.5.
    auto hit = Physics().Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Object(), &wall);
    EXPECT_NEAR(hit->point.x, 19.5f, 0.02f);
}

TEST_F(PhysicsTest, BodyParentedUnderAMovingStaticObjectFollowsIt) {
    GameObject& carrier = Spawn("Carrier", {0.0f, 0.0f}, [&](GameObject& o) { AddBox(o, {4.0f, 0.5f}); });
    GameObject& rider = Spawn(
        "Rider", {0.0f, 1.0f},
        [&](GameObject& o) {
            AddBody(o, "kinematic");
            AddBox(o, {1.0f, 1.0f});
        },
        &carrier.GetTransform());
    Steps(1);
    for (int i = 1; i <= 5; ++i) {
        // Only the carrier is moved. The rider's world position changes through the hierarchy, and
        // the step has to notice that and bring its body along, one unit higher because it was
        // spawned at y = 1.
        carrier.GetTransform().SetPosition({static_cast<float>(i), 0.5f * static_cast<float>(i), 0.0f});
        Steps(1);
        EXPECT_NEAR(rider.Get<RigidBody>()->Position().x, static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(rider.Get<RigidBody>()->Position().y, 0.5f * static_cast<float>(i) + 1.0f, 1e-4f);
    }
    // Both colliders are found where their objects now are.
    EXPECT_EQ(&Physics().OverlapCircle({5.0f, 2.5f}, 0.1f)->Object(), &carrier);
    // The carrier fills y from 2.25 to 2.75 and the rider from 3 to 4, so each probe of radius 0.1
    // can touch only one of the two.
    EXPECT_EQ(&Physics().OverlapCircle({5.0f, 3.5f}, 0.1f)->Object(), &rider);
}

TEST_F(PhysicsTest, InterpolationBlendsTheLastTwoSteps) {
    GameObject& crate = Spawn("Crate", {0.0f, 0.0f}, [&](GameObject& o) {
        RigidBody& rb = AddBody(o, "kinematic");
        rb.interpolate = true;
        AddBox(o, {1.0f, 1.0f});
    });
    RigidBody& rb = *crate.Get<RigidBody>();
    rb.SetVelocity({10.0f, 0.0f});
    Steps(2);
    // At 10 units per second a step covers 0.2, so after two steps the previous position is 0.2
    // and the current one 0.4. The second argument blends between them: 0 gives 0.2, 0.5 gives 0.3
    // and 1 gives 0.4.
    EXPECT_NEAR(Physics().InterpolatedPosition(rb, 0.0f).x, 0.2f, 1e-4f);
    EXPECT_NEAR(Physics().InterpolatedPosition(rb, 0.5f).x, 0.3f, 1e-4f);
    EXPECT_NEAR(Physics().InterpolatedPosition(rb, 1.0f).x, 0.4f, 1e-4f);
}

// ---------------------------------------------------------------- contacts

TEST_F(PhysicsTest, TriggerAndBodyBothHearEnteredAndLeft) {
    GameObject& zone = Spawn("Zone", {0.0f, 0.0f}, [&](GameObject& o) {
        // The zone has no RigidBody: a static trigger still hears a dynamic body pass.
        AddBox(o, {2.0f, 2.0f}, true);
        o.AddBehaviour<ContactLog>();
    });
    GameObject& ball = Spawn("Ball", {0.0f, 3.0f}, [&](GameObject& o) {
        AddBody(o, "dynamic", 0.0f);
        o.AddBehaviour<CircleCollider>().radius = 0.25f;
        o.AddBehaviour<ContactLog>();
    });
    ball.Get<RigidBody>()->SetVelocity({0.0f, -5.0f});
    // The ball's centre is now at about y = 1, level with the zone's top edge, and its radius of
    // 0.25 reaches inside.
    Steps(20);  // 2 units down: inside the zone
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball"}));
    EXPECT_EQ(Events(ball), (std::vector<std::string>{"enter:Zone"}));
    // At 0.1 per step this takes the ball to about y = -3, well past the zone's bottom at -1. A
    // solid box would have held it up.
    Steps(40);  // out the bottom; the trigger stopped nothing
    EXPECT_LT(ball.GetTransform().Position().y, -1.5f);
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball", "left:Ball"}));
    EXPECT_EQ(Events(ball), (std::vector<std::string>{"enter:Zone", "left:Zone"}));
    // Contact hooks run inside the physics step and read its fixed length.
    EXPECT_EQ(zone.Get<ContactLog>()->deltas, std::vector<float>{kStep});
}

TEST_F(PhysicsTest, TypesAreRegisteredWithTheirFields) {
    // The names are those looked up in the type registry, so renaming a field breaks this table.
    // Each list is only a sample of the type's fields.
    const std::pair<const char*, std::vector<const char*>> expected[] = {
        {"RigidBody", {"bodyType", "gravityScale", "mass", "fixedRotation", "interpolate"}},
        {"BoxCollider", {"isTrigger", "offset", "friction", "bounciness", "density", "size"}},
        {"CircleCollider", {"isTrigger", "radius"}},
        {"CapsuleCollider", {"size", "direction"}},
        {"PolygonCollider", {"points"}},
        {"EdgeCollider", {"points", "loop"}},
        {"TilemapCollider", {"isTrigger", "offset"}},
    };
    for (const auto& [type, fields] : expected) {
        const TypeInfo* info = world_.Types().Find(type);
        // Fatal, because the loop below uses the pointer.
        ASSERT_NE(info, nullptr) << type;
        for (const char* field : fields) EXPECT_NE(info->FindField(field), nullptr) << type << "." << field;
    }
    EXPECT_NE(world_.Types().Find("BoxCollider")->FindOperation("SetTrigger"), nullptr);
    EXPECT_NE(world_.Types().Find("RigidBody")->FindOperation("MovePosition"), nullptr);
}

TEST_F(PhysicsTest, ChildColliderAlsoTellsTheBodysObject) {
    GameObject& zone = Spawn("Zone", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBox(o, {2.0f, 2.0f}, true);
        o.AddBehaviour<ContactLog>();
    });
    GameObject& player = Spawn("Player", {5.0f, 0.0f}, [&](GameObject& o) {
        AddBody(o, "dynamic", 0.0f);
        o.AddBehaviour<ContactLog>();
    });
    GameObject& feet = Spawn(
        "Feet", {5.0f, 0.0f},
        [&](GameObject& o) {
            o.AddBehaviour<CircleCollider>().radius = 0.25f;
            o.AddBehaviour<ContactLog>();
        },
        &player.GetTransform());
    // Feet has no body of its own, so its collider belongs to the body on the parent object.
    EXPECT_EQ(feet.Get<CircleCollider>()->AttachedBody(), player.Get<RigidBody>());
    // Moves the parent's body; the child's collider has to come along for the overlap to happen.
    player.Get<RigidBody>()->SetPosition({0.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(Events(feet), (std::vector<std::string>{"enter:Zone"}));
    EXPECT_EQ(Events(player), (std::vector<std::string>{"enter:Zone"}));
    // The zone is told about the object that carries the collider, Feet, and not about the one
    // that carries the body. It hears this once, although two objects were notified on the other
    // side.
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Feet"}));
}

TEST_F(PhysicsTest, SolidContactTellsBothSidesOnceWithTheirOwnNormal) {
    GameObject& floor = Floor();
    GameObject& capsule = Spawn("Capsule", {0.0f, 2.0f}, [&](GameObject& o) {
        AddBody(o);
        o.AddBehaviour<CapsuleCollider>().size = {0.5f, 1.0f};
        o.AddBehaviour<ContactLog>();
    });
    // The capsule is made of three Box2D fixtures but is one collider to the engine. The single
    // "hit" on each side below shows that contacts are counted per collider and not per fixture.
    EXPECT_EQ(capsule.Get<CapsuleCollider>()->FixtureCount(), 3u);
    // The capsule's bottom starts 1.5 above the floor and lands after roughly 0.55 s, so two
    // seconds leave it time to settle.
    Steps(100);
    EXPECT_EQ(Events(capsule), (std::vector<std::string>{"hit:Floor"}));
    EXPECT_EQ(Events(floor), (std::vector<std::string>{"hit:Capsule"}));
    const Contact& mine = capsule.Get<ContactLog>()->contacts.at(0);
    const Contact& theirs = floor.Get<ContactLog>()->contacts.at(0);
    // Each listener gets the contact from its own point of view: own is its collider and collider
    // is the other one.
    EXPECT_EQ(mine.own, capsule.Get<CapsuleCollider>());
    EXPECT_EQ(mine.collider, floor.Get<BoxCollider>());
    // The normal points towards the listener, so it is up for the capsule and down for the floor.
    EXPECT_NEAR(mine.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(theirs.normal.y, -1.0f, 1e-4f);
    // Relative velocity is the other side's minus the listener's own. The floor stands still and
    // the capsule falls at about 5.4, which gives roughly +5.4 here and the opposite for the
    // floor.
    EXPECT_GT(mine.relativeVelocity.y, 1.0f) << "the floor comes up at a falling body";
    EXPECT_LT(theirs.relativeVelocity.y, -1.0f);
    EXPECT_NEAR(mine.point.y, 0.0f, 0.05f);
    // Resting on the floor: the bottom of the capsule at y = 0.
    EXPECT_NEAR(capsule.GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, DeactivatingSendsLeftAtOnceAndReactivatingEntersAgain) {
    GameObject& zone = Spawn("Zone", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBox(o, {4.0f, 4.0f}, true);
        o.AddBehaviour<ContactLog>();
    });
    GameObject& ball = Spawn("Ball", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBody(o, "dynamic", 0.0f);
        o.AddBehaviour<CircleCollider>();
        o.AddBehaviour<ContactLog>();
    });
    Steps(1);
    ASSERT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball"}));
    ball.SetActive(false);
    // No step in between: the zone hears at once; the inactive ball hears nothing.
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball", "left:Ball"}));
    EXPECT_EQ(Events(ball), (std::vector<std::string>{"enter:Zone"}));
    // The mask takes in all layers, so the zone being the answer shows that the inactive ball's
    // collider has left the queries too.
    EXPECT_EQ(Physics().OverlapCircle({0.0f, 0.0f}, 0.1f, LayerMask(kAllLayers)), zone.Get<BoxCollider>());
    Steps(3);
    EXPECT_EQ(Events(zone).size(), 2u) << "no late leave from Box2D";
    ball.SetActive(true);
    Steps(1);
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball", "left:Ball", "enter:Ball"}));
    // The ball hears "enter" twice with no "left" between them, so a listener that keeps count
    // must reset itself when it is deactivated.
    EXPECT_EQ(Events(ball), (std::vector<std::string>{"enter:Zone", "enter:Zone"}));
}

TEST_F(PhysicsTest, ColliderSwitchedOffAndOn) {
    GameObject& zone = Spawn("Zone", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBox(o, {4.0f, 4.0f}, true);
        o.AddBehaviour<ContactLog>();
    });
    GameObject& ball = Spawn("Ball", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBody(o, "dynamic", 0.0f);
        o.AddBehaviour<CircleCollider>();
        o.AddBehaviour<ContactLog>();
    });
    Steps(1);
    BoxCollider& box = *zone.Get<BoxCollider>();
    // Only the collider is switched off and both objects stay active, so both sides hear "left"
    // here, unlike when a whole object is deactivated.
    box.SetEnabled(false);
    EXPECT_FALSE(box.InWorld());
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball", "left:Ball"}));
    EXPECT_EQ(Events(ball), (std::vector<std::string>{"enter:Zone", "left:Zone"}));
    // The ray runs at y = 1.5, inside the 4 x 4 zone but above the ball, whose default radius is
    // 0.5. With the zone's collider off there is nothing left to hit.
    EXPECT_EQ(Physics().Raycast({-5.0f, 1.5f}, {1.0f, 0.0f}, 10.0f), std::nullopt);
    Steps(2);
    box.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball", "left:Ball", "enter:Ball"}));
    EXPECT_EQ(Events(ball), (std::vector<std::string>{"enter:Zone", "left:Zone", "enter:Zone"}));
}

TEST_F(PhysicsTest, RemakingFixturesKeepsAnOverlapQuiet) {
    GameObject& zone = Spawn("Zone", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBox(o, {4.0f, 4.0f}, true);
        o.AddBehaviour<ContactLog>();
    });
    GameObject& ball = Spawn("Ball", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBody(o, "dynamic", 0.0f);
        o.AddBehaviour<CircleCollider>().radius = 0.25f;
        o.AddBehaviour<ContactLog>();
    });
    Steps(1);
    // A pulsing zone: its scale changes every step, and its fixtures with it.
    for (int i = 0; i < 10; ++i) {
        // The scale cycles through 1.0, 1.1 and 1.2. The ball stays inside throughout, so
        // replacing the fixtures must not appear as leaving and entering again.
        float s = 1.0f + 0.1f * static_cast<float>(i % 3);
        zone.GetTransform().SetLocalScale({s, s, 1.0f});
        Steps(1);
    }
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball"}));
    EXPECT_EQ(Events(ball), (std::vector<std::string>{"enter:Zone"}));
    // Shrunk away from the ball: the overlap ends.
    zone.GetTransform().SetLocalScale({0.05f, 0.05f, 1.0f});
    // The zone now reaches only 0.1 from its centre, while the ball covers x from 0.75 to 1.25.
    // Neither change is enough alone: a full-size zone would still cover the ball, and a shrunk
    // one would still touch it at the origin.
    ball.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball", "left:Ball"}));
    EXPECT_EQ(Events(ball), (std::vector<std::string>{"enter:Zone", "left:Zone"}));
}

TEST_F(PhysicsTest, SwitchingTriggerToSolidEndsTheOverlap) {
    GameObject& zone = Spawn("Zone", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBox(o, {4.0f, 4.0f}, true);
        o.AddBehaviour<ContactLog>();
    });
    Spawn("Ball", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBody(o, "dynamic", 0.0f);
        o.AddBehaviour<CircleCollider>().radius = 0.25f;
        o.AddBehaviour<ContactLog>();
    });
    Steps(1);
    zone.Get<BoxCollider>()->SetTrigger(false);
    EXPECT_FALSE(zone.Get<BoxCollider>()->IsTrigger());
    Steps(1);
    // The overlap is closed before the solid contact is reported, so a listener does not see
    // itself inside a zone that is already solid.
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball", "left:Ball", "hit:Ball"}));
}

TEST_F(PhysicsTest, SleepingBodyStillNoticesAStaticTriggerMovedOntoIt) {
    Floor();
    GameObject& crate = Crate("Crate", {0.0f, 0.5f});
    // The crate starts at its resting height, so two seconds are ample for it to fall asleep.
    Steps(100);
    ASSERT_TRUE(crate.Get<RigidBody>()->IsSleeping());
    GameObject& zone = Spawn("Zone", {10.0f, 0.0f}, [&](GameObject& o) {
        AddBox(o, {2.0f, 2.0f}, true);
        o.AddBehaviour<ContactLog>();
    });
    // One step with the zone far away, so the later overlap comes from moving the trigger and not
    // from creating it.
    Steps(1);
    // Box2D passes over a contact when neither body is both awake and non-static. A static zone
    // and a sleeping crate are such a pair, so the move itself must make the crate take part
    // again.
    zone.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    Steps(1);
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Crate"}));
}

TEST_F(PhysicsTest, HooksMayDeactivateOrDisableWhatTheyTouch) {
    // A dead zone that deactivates whatever lands on it.
    GameObject& pit = Floor("Pit");
    // Deactivates the other object from within the contact hook, while the physics step is still
    // running.
    pit.Get<ContactLog>()->onCollided = [](const Contact& c) { c.collider->Object().SetActive(false); };
    // A trigger that switches itself off on the first entry.
    GameObject& zone = Spawn("Zone", {5.0f, 0.5f}, [&](GameObject& o) {
        AddBox(o, {2.0f, 2.0f}, true);
        o.AddBehaviour<ContactLog>();
    });
    zone.Get<ContactLog>()->onEntered = [&zone](Collider&) { zone.Get<BoxCollider>()->SetEnabled(false); };
    GameObject& a = Crate("A", {0.0f, 2.0f});
    // B and C hang 0.1 above the floor, side by side, and both lie within the zone, so their
    // overlaps begin in the same step. That is what lets the first notification affect the second.
    GameObject& b = Crate("B", {4.5f, 0.6f});
    GameObject& c = Crate("C", {5.5f, 0.6f});
    Steps(100);
    EXPECT_FALSE(a.ActiveSelf());
    std::vector<std::string> pitEvents = Events(pit);
    // The order in which B and C land is left to the physics, so the entries are sorted before
    // they are compared.
    std::sort(pitEvents.begin(), pitEvents.end());
    EXPECT_EQ(pitEvents, (std::vector<std::string>{"hit:A", "hit:B", "hit:C"}));
    // The zone left the world during the first entry it heard: that one overlap
    // ends for whoever was told of it, and the other crate never hears of the zone.
    std::vector<std::string> zoneEvents = Events(zone);
    ASSERT_EQ(zoneEvents.size(), 2u);
    ASSERT_EQ(zoneEvents[0].substr(0, 6), "enter:");
    EXPECT_EQ(zoneEvents[1], "left:" + zoneEvents[0].substr(6));
    // Either crate may be announced first; the checks below follow whichever it was.
    const bool firstIsB = zoneEvents[0] == "enter:B";
    std::vector<std::string> told = Events(firstIsB ? b : c), other = Events(firstIsB ? c : b);
    auto count = [](const std::vector<std::string>& v, const char* e) { return std::count(v.begin(), v.end(), e); };
    // Zero is allowed as well as one: the zone may be told before the crate and leave the world
    // before the crate's turn comes. What must hold is that the crate hears as many "left" as
    // "enter".
    EXPECT_LE(count(told, "enter:Zone"), 1);
    EXPECT_EQ(count(told, "enter:Zone"), count(told, "left:Zone"));
    EXPECT_EQ(count(other, "enter:Zone") + count(other, "left:Zone"), 0);
}

TEST_F(PhysicsTest, KinematicTriggerMovedByMovePositionFindsASleepingBody) {
    Floor();
    GameObject& crate = Crate("Crate", {0.0f, 0.5f});
    Steps(100);
    ASSERT_TRUE(crate.Get<RigidBody>()->IsSleeping());
    GameObject& bat = Spawn("Bat", {-5.0f, 0.5f}, [&](GameObject& o) {
        AddBody(o, "kinematic");
        o.AddBehaviour<CircleCollider>().isTrigger = true;
        o.AddBehaviour<ContactLog>();
    });
    for (int i = 1; i <= 10; ++i) {
        // Moves half a unit a step from x = -5 to x = 0. The bat's radius is 0.5 and so is the
        // crate's half width, so they begin to touch around x = -1.
        bat.Get<RigidBody>()->MovePosition({-5.0f + 0.5f * static_cast<float>(i), 0.5f});
        Steps(1);
    }
    EXPECT_EQ(Events(bat), (std::vector<std::string>{"enter:Crate"}));
    // The floor hit dates from when the crate settled. The bat is a trigger and adds only an
    // "enter".
    EXPECT_EQ(Events(crate), (std::vector<std::string>{"hit:Floor", "enter:Bat"}));
}

TEST_F(PhysicsTest, DestroyedObjectsAreSkippedAndForgotten) {
    GameObject& zone = Spawn("Zone", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBox(o, {4.0f, 4.0f}, true);
        o.AddBehaviour<ContactLog>();
    });
    // Destroys the other object inside the hook that reports it, while its contact is still being
    // handled.
    zone.Get<ContactLog>()->onEntered = [this](Collider& other) { GetScene().Destroy(other.Object()); };
    Crate("Ball", {0.0f, 0.0f}, 0, 0.0f);
    Steps(1);
    // The destroyed ball still causes a "left" on the surviving side, within the same step.
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball", "left:Ball"}));
    // A pair left in the books would point at a dead collider and could send a second "left" in
    // the steps below.
    EXPECT_EQ(Physics().ContactPairCount(), 0u);
    EXPECT_EQ(GetScene().FindByPath("Ball"), nullptr);
    Steps(2);
    EXPECT_EQ(Events(zone).size(), 2u);
}

// ---------------------------------------------------------------- layers and queries

TEST_F(PhysicsTest, QueriesFollowLayerMasksAndSeeTriggers) {
    Layers& layers = Physics().GetLayers();
    auto wall = [&](const char* name, float x, int layer, bool trigger) -> GameObject& {
        return Spawn(name, {x, 0.0f}, [&](GameObject& o) {
            o.SetLayer(layer);
            AddBox(o, {1.0f, 4.0f}, trigger);
        });
    };
    // The walls cover x from -3.5 to -2.5, from -2 to -1 and from -0.5 to 0.5. The query circle at
    // -1.5 with radius 2 touches all three and the ray crosses all three, so the mask alone
    // decides what is found.
    wall("Sensor", -3.0f, layers.NameToLayer("Sensors"), true);
    wall("Hidden", -1.5f, kIgnoreQueriesLayer, false);
    wall("Plain", 0.0f, 0, false);

    struct Case {
        LayerMask mask;
        const char* ray;  // nearest hit, nullptr: nothing
        // Written in alphabetical order, because the names found are sorted before they are
        // compared.
        std::vector<std::string> overlaps;
    };
    const Case cases[] = {
        {kDefaultQueryMask, "Sensor", {"Plain", "Sensor"}},
        {LayerMask(1u << kIgnoreQueriesLayer), "Hidden", {"Hidden"}},
        {LayerMask(layers.GetMask({"Default"})), "Plain", {"Plain"}},
        {LayerMask::Named({"Sensors"}), "Sensor", {"Sensor"}},
        {LayerMask::Named({"Floor", "Pools"}), nullptr, {}},
        {LayerMask(0u), nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ray ? c.ray : "none");
        // The direction has length 2, so callers need not pass a unit vector. The ray travels in
        // +x and meets Sensor first, then Hidden, then Plain, which is why Sensor wins under the
        // default mask although it is a trigger.
        auto hit = Physics().Raycast({-6.0f, 0.0f}, {2.0f, 0.0f}, 10.0f, c.mask);
        if (c.ray) {
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider->Object().Name(), c.ray);
        } else {
            EXPECT_FALSE(hit);
        }
        std::vector<std::string> names;
        for (Collider* col : Physics().OverlapCircleAll({-1.5f, 0.0f}, 2.0f, c.mask)) names.push_back(col->Object().Name());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.overlaps);
        // Which of several overlapping colliders comes back is left open, so the test only asks
        // that it be one of the full list.
        Collider* one = Physics().OverlapCircle({-1.5f, 0.0f}, 2.0f, c.mask);
        if (c.overlaps.empty()) {
            EXPECT_EQ(one, nullptr);
        } else {
            ASSERT_NE(one, nullptr);
            EXPECT_NE(std::find(names.begin(), names.end(), one->Object().Name()), names.end());
        }
    }

    // A misspelt layer selects nothing and is reported once.
    EXPECT_FALSE(Physics().Raycast({-6.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, LayerMask::Named({"Sensrs"})));
    // This second query uses the same misspelling as the ray above, yet the count below is one.
    EXPECT_TRUE(Physics().OverlapCircleAll({-1.5f, 0.0f}, 2.0f, LayerMask::Named({"Sensrs"})).empty());
    EXPECT_EQ(GetLog().CountOf(LogLevel::Error, "layer mask names an unknown layer \"Sensrs\"; it selects nothing"), 1u);

    std::vector<Collider*> all = Physics().OverlapCircleAll({-1.5f, 0.0f}, 2.0f);
    EXPECT_EQ(all.size(), 2u) << "the default mask skips layer 2";
    EXPECT_EQ(Physics().OverlapCircleAll({-1.5f, 0.0f}, 2.0f, LayerMask(kAllLayers)).size(), 3u);
}

TEST_F(PhysicsTest, RaycastReportsDistanceNormalAndStartsInside) {
    Spawn("Block", {5.0f, 0.0f}, [&](GameObject& o) { AddBox(o, {2.0f, 2.0f}); });
    auto hit = Physics().Raycast({0.0f, 0.5f}, {1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 4.0f, 0.02f);
    EXPECT_NEAR(hit->distance, 4.0f, 0.02f);
    // The block's near face is at x = 4, so the fraction is 4 / 10.
    EXPECT_NEAR(hit->fraction, 0.4f, 0.002f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    EXPECT_FALSE(Physics().Raycast({0.0f, 0.5f}, {1.0f, 0.0f}, 3.5f)) << "too short";
    EXPECT_FALSE(Physics().Raycast({0.0f, 0.5f}, {-1.0f, 0.0f}, 10.0f)) << "wrong way";
    // Starts at the block's centre. A ray that begins inside a collider reports it at distance 0,
    // with the start as the hit point.
    auto inside = Physics().Raycast({5.0f, 0.0f}, {0.0f, -1.0f}, 1.0f);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->distance, 0.0f);
    EXPECT_EQ(inside->point, glm::vec2(5.0f, 0.0f));
    EXPECT_FALSE(Physics().Raycast({0.0f, 0.0f}, {0.0f, 0.0f}, 10.0f)) << "no direction";
    EXPECT_FALSE(Physics().Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f)) << "no length";
    // A negative radius finds nothing.
    EXPECT_EQ(Physics().OverlapCircle({0.0f, 0.0f}, -1.0f), nullptr);
}

TEST_F(PhysicsTest, LayersThatIgnoreEachOtherPassThrough) {
    Layers& layers = Physics().GetLayers();
    const int player = layers.NameToLayer("Walkers"), enemy = layers.NameToLayer("Sensors");
    // Gives only an ignore list. The names set up by the fixture stay known, otherwise the pair
    // could not be resolved.
    ASSERT_EQ(Physics().Configure(nlohmann::json::parse(R"({"ignore": [["Walkers", "Sensors"]]})")), "");
    EXPECT_FALSE(layers.Collides(player, enemy));
    // Ignoring works both ways, although the pair was written once.
    EXPECT_FALSE(layers.Collides(enemy, player));
    EXPECT_TRUE(layers.Collides(player, player));

    Floor("Floor", enemy);
    GameObject& ghost = Crate("Ghost", {0.0f, 2.0f}, player);
    GameObject& crate = Crate("Crate", {3.0f, 2.0f}, 0);
    GameObject& lateGhost = Crate("LateGhost", {6.0f, 2.0f}, 0);
    Steps(60);
    // Sixty steps of free fall are about 7.2 units, so an unhindered crate is near y = -5.2 by
    // now.
    EXPECT_LT(ghost.GetTransform().Position().y, -2.0f);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(lateGhost.GetTransform().Position().y, 0.5f, 0.03f);
    // Changing an object's layer refilters its fixtures at the next step.
    lateGhost.SetLayer(player);
    // This crate is already lying on the floor, so refiltering has to end an existing contact as
    // well as prevent new ones.
    Steps(60);
    EXPECT_LT(lateGhost.GetTransform().Position().y, -2.0f);
    EXPECT_TRUE(ghost.Get<ContactLog>()->events.empty());
    // And changing the matrix itself.
    layers.SetCollides(player, enemy, true);
    // Lander shares Ghost's layer and falls onto the same floor; only the changed matrix makes it
    // land.
    GameObject& lander = Crate("Lander", {9.0f, 2.0f}, player);
    Steps(60);
    EXPECT_NEAR(lander.GetTransform().Position().y, 0.5f, 0.03f);
}

TEST(LayersTest, TheEngineNamesOnlyItsOwnLayersAndAProjectNamesTheRest) {
    Layers layers;
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), kIgnoreQueriesLayer);
    for (int layer = 0; layer < Layers::kCount; ++layer)
        if (layer != 0 && layer != kIgnoreQueriesLayer) EXPECT_EQ(layers.LayerName(layer), "") << layer;
    // One past the last layer: an out-of-range number gets an empty name and no error.
    EXPECT_EQ(layers.LayerName(32), "");
    EXPECT_EQ(layers.NameToLayer(""), -1);

    ASSERT_EQ(layers.Configure(nlohmann::json::parse(R"({"layers": {"3": "Floor", "6": "Walkers", "7": "Sensors"}})")),
              "");
    EXPECT_EQ(layers.NameToLayer("Walkers"), 6);
    EXPECT_EQ(layers.NameToLayer("Nope"), -1);
    // An unknown name adds no bits, so the result is 64 + 128 = 192.
    EXPECT_EQ(layers.GetMask({"Walkers", "Sensors", "Nope"}), (1u << 6) | (1u << 7));
    // All 32 bits except bit 2, the layer that queries skip by default.
    EXPECT_EQ(kDefaultQueryMask, 0xFFFFFFFBu);
    LayerMask mixed = LayerMask::Named({"Floor", "Nope"});
    mixed.bits = 1u;
    // A mask may carry numeric bits and names together. Floor is layer 3, so the result is 8 | 1 =
    // 9, and the unknown name adds nothing.
    EXPECT_EQ(layers.Bits(mixed), (1u << 3) | 1u);
    EXPECT_EQ(DefaultLayerLookup()("Ignore Raycast"), kIgnoreQueriesLayer);
    EXPECT_EQ(DefaultLayerLookup()("Walkers"), -1) << "a project's names are its world's, not every loader's";
}

TEST(LayersTest, ConfigureRenamesAndRejectsBadInputWithoutChangingAnything) {
    Layers layers;
    ASSERT_EQ(layers.Configure(nlohmann::json::parse(
                  R"({"layers": {"6": "Walkers", "12": "Spikes"}, "ignore": [["Spikes", 0]]})")),
              "");
    // The ignore pair that went with this table mixed a name with a number, so either form can
    // refer to a layer.
    EXPECT_EQ(layers.NameToLayer("Spikes"), 12);
    EXPECT_FALSE(layers.Collides(12, 0));

    struct Bad {
        const char* json;
        const char* reason;
    };
    const Bad bad[] = {
        {R"({"layers": {"40": "Far"}})", "not a layer number"},
        {R"({"layers": {"x": "Far"}})", "not a layer number"},
        {R"({"layers": {"10": 5}})", "must be named by a text"},
        {R"({"layers": {"10": "Walkers"}})", "is given to layers 6 and 10"},
        {R"({"ignore": [["Walkers", "Ghosts"]]})", "unknown layer \"Ghosts\""},
        {R"({"ignore": [["Walkers"]]})", "must be a pair"},
        {R"({"ignore": "Walkers"})", "must be a list"},
        {R"([1, 2])", "must be a JSON object"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.json);
        // The same Layers object goes through all the cases, so anything a refused input left
        // behind would show in the checks that follow.
        std::string err = layers.Configure(nlohmann::json::parse(b.json));
        EXPECT_NE(err.find(b.reason), std::string::npos) << err;
        EXPECT_EQ(layers.NameToLayer("Spikes"), 12);
        EXPECT_FALSE(layers.Collides(12, 0));
        // Two of the cases try to name layer 10. One of them clashes with Walkers on layer 6, and
        // neither may leave a name behind.
        EXPECT_EQ(layers.LayerName(10), "");
    }
}

TEST_F(PhysicsTest, BadGravityIsRejected) {
    for (const char* json : {R"({"gravity": [0]})", R"({"gravity": "down"})", R"({"gravity": [0, "a"]})"}) {
        SCOPED_TRACE(json);
        // The message has to quote the key, so that whoever reads it can find the faulty entry.
        EXPECT_NE(Physics().Configure(nlohmann::json::parse(json)).find("\"gravity\""), std::string::npos);
    }
    // A bad layer table keeps the gravity of the same file from applying too.
    EXPECT_NE(Physics().Configure(nlohmann::json::parse(R"({"gravity": [0, -1], "ignore": [["A", "B"]]})")), "");
    // The last input held a valid gravity next to a bad layer pair. Configure applies all of it or
    // nothing, so the fixture's gravity still stands.
    EXPECT_EQ(Physics().Gravity(), glm::vec2(0.0f, -9.81f));
}

TEST(LayerMaskCodecTest, ReadsNumbersAndNames) {
    struct NoReader final : FieldReader {
        // The reader is a stub: layer masks refer to no objects, prefabs or assets, so reading one
        // has no need of these calls.
        void DeferObject(const std::string&, std::function<std::string(GameObject&)>) override {}
        Prefab LoadPrefab(const std::string&, std::string& error) override {
            error = "no";
            return nullptr;
        }
        AssetLibrary* Assets() override { return nullptr; }
    } reader;
    struct Case {
        const char* json;
        LayerMask expected;
    };
    // Both -1 and 4294967295, which is 2^32 - 1, mean all 32 bits. Names are kept as names and not
    // turned into bits here, since only a world's layer table can resolve them.
    const Case good[] = {
        {"72", LayerMask(72u)},
        {"-1", LayerMask(kAllLayers)},
        {"4294967295", LayerMask(kAllLayers)},
        {R"("Ground")", LayerMask::Named({"Ground"})},
        {R"(["Ground", "Platform"])", LayerMask::Named({"Ground", "Platform"})},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.json);
        LayerMask m;
        EXPECT_EQ(FieldCodec<LayerMask>::Read(nlohmann::json::parse(c.json), m, reader), "");
        EXPECT_EQ(m, c.expected);
        LayerMask back;
        // Writing a mask and reading it back must give an equal one, for numbers as well as names.
        EXPECT_EQ(FieldCodec<LayerMask>::Read(FieldCodec<LayerMask>::Write(m), back, reader), "");
        EXPECT_EQ(back, m);
    }
    // The first value is 2^32, one past the largest mask. A list may hold names only, so a number
    // inside one is refused as well.
    for (const char* json : {"4294967296", "true", "1.5", R"([1])", R"({"colour": 1})"}) {
        SCOPED_TRACE(json);
        // Starts from a recognisable value, so a failed read that still wrote something would be
        // noticed.
        LayerMask m(5u);
        EXPECT_NE(FieldCodec<LayerMask>::Read(nlohmann::json::parse(json), m, reader), "");
        EXPECT_EQ(m, LayerMask(5u)) << "a bad value leaves the field as it was";
    }
}

// ---------------------------------------------------------------- shapes

TEST_F(PhysicsTest, TilemapMergesAFloorIntoFewFixturesAndHoldsABox) {
    GameObject& ground = Spawn("Ground", {-50.0f, 0.0f}, [&](GameObject& o) {
        auto& grid = o.AddBehaviour<TileGrid>();
        // Cells are one unit wide, so 100 columns starting at x = -50 end at 50, and the two rows
        // reach down from y = 0 to -2.
        grid.rows = {std::string(100, '#'), std::string(100, '#')};
        o.AddBehaviour<TilemapCollider>();
    });
    EXPECT_EQ(ground.Get<TilemapCollider>()->FixtureCount(), 1u) << "a 100 x 2 floor is one rectangle";
    GameObject& crate = Crate("Crate", {0.0f, 3.0f});
    Steps(100);
    // The grid's top edge is at the object's y (0).
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_EQ(Events(crate), (std::vector<std::string>{"hit:Ground"}));
    WorldBounds bounds = ground.Get<TilemapCollider>()->Bounds();
    EXPECT_NEAR(bounds.min.x, -50.0f, 0.02f);
    EXPECT_NEAR(bounds.max.x, 50.0f, 0.02f);
    EXPECT_NEAR(bounds.min.y, -2.0f, 0.02f);
    EXPECT_NEAR(bounds.max.y, 0.0f, 0.02f);
}

TEST_F(PhysicsTest, TilemapWithoutGridLogsAndBuildsNothing) {
    GameObject& o = Spawn("Bare", {0.0f, 0.0f}, [&](GameObject& obj) { obj.AddBehaviour<TilemapCollider>(); });
    // A missing grid is reported but does not stop the object from being created; the collider
    // just stays empty.
    EXPECT_EQ(o.Get<TilemapCollider>()->FixtureCount(), 0u);
    EXPECT_TRUE(GetLog().Contains(LogLevel::Error,
                                  "TilemapCollider on \"Bare\": needs a TileGrid on the same object; no collider built"));
}

TEST(TileRectsTest, MergesRunsAcrossRows) {
    struct Case {
        std::vector<std::string> rows;
        // Each rectangle is x, y, width and height in cells, with y counting rows from the first
        // string. Two rows of "##.#" give one 2 x 2 block at column 0 and one 1 x 2 block at
        // column 3.
        std::vector<TileRect> expected;
    };
    const Case cases[] = {
        {{"....", "...."}, {}},
        {{"####"}, {{0, 0, 4, 1}}},
        {{"##.#", "##.#"}, {{0, 0, 2, 2}, {3, 0, 1, 2}}},
        // An L: the foot is wider, so it starts a rectangle of its own.
        {{"#...", "#...", "####"}, {{0, 0, 1, 2}, {0, 2, 4, 1}}},
        // Characters outside `solid` and short rows are empty.
        {{"#x#", "#"}, {{0, 0, 1, 2}, {2, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        TileGrid grid;
        grid.rows = c.rows;
        std::vector<TileRect> got = MergeSolidCells(grid);
        // Builds a tuple of references into the rectangle, which is enough because the tuple is
        // compared at once while the rectangle lives.
        auto key = [](const TileRect& r) { return std::tie(r.y, r.x, r.width, r.height); };
        // The order of the rectangles carries no meaning, so both sides are sorted by row and then
        // column before they are compared.
        std::sort(got.begin(), got.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
        std::vector<TileRect> want = c.expected;
        std::sort(want.begin(), want.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
        EXPECT_EQ(got, want) << c.rows[0];
    }
}

TEST_F(PhysicsTest, PolygonsAreSplitOrRejected) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
        // The concave L needs two convex pieces. The twelve-sided polygon needs two as well,
        // because a Box2D polygon holds at most eight vertices by default.
        std::size_t fixtures;
        const char* error;  // part of the logged line, or nullptr
    };
    const Case cases[] = {
        {"Triangle", {{0, 0}, {1, 0}, {0, 1}}, 1, nullptr},
        {"Clockwise", {{0, 0}, {0, 1}, {1, 0}}, 1, nullptr},
        {"Ell", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, nullptr},
        {"Dodecagon", {}, 2, nullptr},
        {"Bowtie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0, "crosses itself"},
        {"Line", {{0, 0}, {1, 1}, {2, 2}}, 0, "no area"},
        {"Pair", {{0, 0}, {1, 1}}, 0, "at least 3 distinct points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec2> points = c.points;
        // An empty list stands for the twelve-sided polygon, generated here on the unit circle at
        // 30 degree steps.
        if (points.empty())
            for (int i = 0; i < 12; ++i) {
                float a = glm::radians(30.0f * static_cast<float>(i));
                points.push_back({std::cos(a), std::sin(a)});
            }
        GameObject& o = Spawn(c.name, {0.0f, 0.0f}, [&](GameObject& obj) {
            obj.AddBehaviour<PolygonCollider>().points = points;
        });
        EXPECT_EQ(o.Get<PolygonCollider>()->FixtureCount(), c.fixtures);
        bool logged = false;
        // Lines logged for earlier shapes are still in the log, so the search goes by the quoted
        // object name.
        for (const LogLine& line : GetLog().Captured())
            if (line.level == LogLevel::Error && line.text.find(std::string("\"") + c.name + "\"") != std::string::npos)
                logged = c.error && line.text.find(c.error) != std::string::npos;
        EXPECT_EQ(logged, c.error != nullptr);
    }
    // The split L is still an L: its corner notch is empty.
    EXPECT_EQ(Physics().OverlapCircle({1.5f, 1.5f}, 0.1f), nullptr);
    // The L's upper arm covers x from 0 to 1 and y from 1 to 2. The other shapes also sit at the
    // origin but do not reach this point, so only the L can answer.
    EXPECT_NE(Physics().OverlapCircle({0.5f, 1.5f}, 0.1f), nullptr);
}

TEST_F(PhysicsTest, ShapesFollowScaleMirroringAndRotation) {
    struct Case {
        const char* name;
        glm::vec3 scale;
        glm::quat rotation;
        // Expected centre and size are in world space. With scale (2, 3) the offset (1, 0.5)
        // becomes (2, 1.5), so the centre is (12, 1.5) and the size 2 x 6.
        glm::vec2 center;
        glm::vec2 size;
    };
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    // Half a turn about the y axis sends x to -x, so seen in 2D it mirrors the object just as a
    // negative x scale does.
    const glm::quat mirrored = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    // A quarter turn takes the offset (1, 0.5) to (-0.5, 1), so the centre lands at (9.5, 1) and
    // the bounds' width and height swap.
    const glm::quat quarter = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
    // A 1 x 2 box offset by (1, 0.5) from an object at (10, 0).
    const Case cases[] = {
        {"Plain", {1, 1, 1}, none, {11.0f, 0.5f}, {1.0f, 2.0f}},
        {"Scaled", {2, 3, 1}, none, {12.0f, 1.5f}, {2.0f, 6.0f}},
        {"FlippedByScale", {-1, 1, 1}, none, {9.0f, 0.5f}, {1.0f, 2.0f}},
        {"TurnedAboutY", {1, 1, 1}, mirrored, {9.0f, 0.5f}, {1.0f, 2.0f}},
        {"QuarterTurn", {1, 1, 1}, quarter, {9.5f, 1.0f}, {2.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = Spawn(c.name, {10.0f, 0.0f}, [&](GameObject& obj) {
            obj.GetTransform().SetLocalScale(c.scale);
            obj.GetTransform().SetLocalRotation(c.rotation);
            AddBox(obj, {1.0f, 2.0f}).offset = {1.0f, 0.5f};
        });
        WorldBounds b = o.Get<BoxCollider>()->Bounds();
        EXPECT_NEAR(b.Center().x, c.center.x, 1e-3f);
        EXPECT_NEAR(b.Center().y, c.center.y, 1e-3f);
        // Box2D pads polygons with a thin skin.
        EXPECT_NEAR(b.Size().x, c.size.x + 2 * b2_polygonRadius, 1e-3f);
        // The skin lies on both sides of the box, hence twice the radius.
        EXPECT_NEAR(b.Size().y, c.size.y + 2 * b2_polygonRadius, 1e-3f);
        // Removes the object at once, as no step runs in this test.
        GetScene().DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, ScaleChangeAtRunTimeRebuildsTheCollider) {
    GameObject& o = Spawn("Spike", {0.0f, 0.0f}, [&](GameObject& obj) { obj.AddBehaviour<CircleCollider>(); });
    Steps(1);
    o.GetTransform().SetLocalScale({3.0f, 2.0f, 1.0f});
    EXPECT_NEAR(o.Get<CircleCollider>()->Bounds().Size().x, 1.0f, 1e-3f) << "applied at the next step";
    Steps(1);
    // The scale is 3 by 2. A circle cannot be stretched, so the larger factor counts and the
    // diameter grows from 1 to 3 on both axes.
    EXPECT_NEAR(o.Get<CircleCollider>()->Bounds().Size().x, 3.0f, 1e-3f);
    EXPECT_NEAR(o.Get<CircleCollider>()->Bounds().Size().y, 3.0f, 1e-3f) << "circles stay round";
}

TEST_F(PhysicsTest, OpenEdgesHoldFromEitherSide) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
    };
    // The same line drawn in both directions: which side holds must not depend on the order of the
    // points.
    const Case cases[] = {{"LeftToRight", {{-3, 0}, {3, 0}}}, {"RightToLeft", {{3, 0}, {0, 0.0f}, {-3, 0}}}};
    float x = 0.0f;
    for (const Case& c : cases) {
        Spawn(c.name, {x, 0.0f}, [&](GameObject& o) { o.AddBehaviour<EdgeCollider>().points = c.points; });
        GameObject& up = Crate(std::string(c.name) + "Up", {x, 2.0f});
        // With gravity reversed this crate rises from below and comes to rest under the edge, at y
        // = -0.5.
        GameObject& down = Crate(std::string(c.name) + "Down", {x, -2.0f}, 0, -1.0f);
        Steps(100);
        EXPECT_NEAR(up.GetTransform().Position().y, 0.5f, 0.03f) << c.name;
        EXPECT_NEAR(down.GetTransform().Position().y, -0.5f, 0.03f) << c.name;
        // Moves the next case well clear of the crates already resting here, as earlier cases stay
        // in the world.
        x += 20.0f;
    }
    GameObject& ring = Spawn("Ring", {-20.0f, 0.0f}, [&](GameObject& o) {
        auto& edge = o.AddBehaviour<EdgeCollider>();
        // Four corners; loop joins the last back to the first, and the whole outline is a single
        // fixture.
        edge.points = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        edge.loop = true;
    });
    EXPECT_EQ(ring.Get<EdgeCollider>()->FixtureCount(), 1u);
    GameObject& onRing = Crate("OnRing", {-20.0f, 3.0f});
    Steps(100);
    // The ring's top side is at y = 1, so the crate's centre rests half a unit above it.
    EXPECT_NEAR(onRing.GetTransform().Position().y, 1.5f, 0.03f);
}

TEST_F(PhysicsTest, InvalidSizesLogClearErrors) {
    GameObject& box = Spawn("Flat", {0.0f, 0.0f}, [&](GameObject& o) { AddBox(o, {0.0f, 1.0f}); });
    GameObject& capsule = Spawn("Sideways", {0.0f, 0.0f}, [&](GameObject& o) {
        o.AddBehaviour<CapsuleCollider>().direction = "diagonal";
    });
    // A shape that cannot be built leaves a collider with no fixtures; the object itself is still
    // created.
    EXPECT_EQ(box.Get<BoxCollider>()->FixtureCount(), 0u);
    EXPECT_EQ(capsule.Get<CapsuleCollider>()->FixtureCount(), 0u);
    EXPECT_TRUE(GetLog().Contains(
        LogLevel::Error,
        "BoxCollider on \"Flat\": size must be above 0 on both axes (got 0, 1); no collider built"));
    EXPECT_TRUE(GetLog().Contains(LogLevel::Error, "CapsuleCollider on \"Sideways\": direction must be \"vertical\" or "
                                                   "\"horizontal\" (got \"diagonal\"); no collider built"));
    GameObject& odd = Spawn("Odd", {0.0f, 0.0f}, [&](GameObject& o) { AddBody(o, "floaty"); });
    // An unknown body type is not fatal: the body falls back to dynamic and the log says so.
    EXPECT_EQ(odd.Get<RigidBody>()->Type(), BodyType::Dynamic);
    EXPECT_TRUE(GetLog().Contains(LogLevel::Error, "RigidBody on \"Odd\": unknown bodyType \"floaty\" (dynamic, "
                                                   "kinematic or static); using dynamic"));
}

// ---------------------------------------------------------------- bodies and colliders together

TEST_F(PhysicsTest, ColliderMovesOntoABodyAddedLaterAndBackWhenItGoes) {
    GameObject& crate = Spawn("Crate", {0.0f, 5.0f}, [&](GameObject& o) { AddBox(o, {1.0f, 1.0f}); });
    BoxCollider& box = *crate.Get<BoxCollider>();
    EXPECT_EQ(box.AttachedBody(), nullptr);
    // Added to an object that is already live. The collider changes over at once, with no step in
    // between.
    RigidBody& rb = crate.AddBehaviour<RigidBody>();
    EXPECT_EQ(box.AttachedBody(), &rb);
    Steps(10);
    EXPECT_LT(crate.GetTransform().Position().y, 5.0f);
    const float y = crate.GetTransform().Position().y;
    // Destroys only the behaviour and not the object, so the collider has to return to a static
    // body of its own by the end of the next step.
    GetScene().Destroy(rb);
    Steps(1);
    EXPECT_EQ(box.AttachedBody(), nullptr);
    EXPECT_TRUE(box.InWorld());
    Steps(10);
    // Were it still falling, the eleven steps since y was read would have taken it about 0.7
    // lower, well beyond this tolerance.
    EXPECT_NEAR(crate.GetTransform().Position().y, y, 0.2f) << "static again";
    // The removed body must not linger beside the static one that now holds the box.
    EXPECT_EQ(Physics().BodyCount(), 1u);
}

TEST_F(PhysicsTest, DisabledRigidBodyTakesItsCollidersOut) {
    GameObject& zone = Spawn("Zone", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBox(o, {4.0f, 4.0f}, true);
        o.AddBehaviour<ContactLog>();
    });
    GameObject& ball = Crate("Ball", {0.0f, 0.0f}, 0, 0.0f);
    Steps(1);
    RigidBody& rb = *ball.Get<RigidBody>();
    rb.SetEnabled(false);
    EXPECT_FALSE(rb.InWorld());
    // The box itself is still enabled; it is out of the world because its body is.
    EXPECT_FALSE(ball.Get<BoxCollider>()->InWorld());
    // Heard without a step in between, as when a collider is switched off directly.
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball", "left:Ball"}));
    rb.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"enter:Ball", "left:Ball", "enter:Ball"}));
}

TEST_F(PhysicsTest, BodyTypeChangesAtRunTime) {
    Floor();
    GameObject& crate = Crate("Crate", {0.0f, 3.0f});
    RigidBody& rb = *crate.Get<RigidBody>();
    rb.SetBodyType(BodyType::Static);
    EXPECT_EQ(rb.Type(), BodyType::Static);
    // The text field follows the change, so it agrees with the live body.
    EXPECT_EQ(rb.bodyType, "static");
    Steps(20);
    // A static body ignores gravity, so the crate has not moved in twenty steps.
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, 3.0f);
    rb.SetBodyType(BodyType::Dynamic);
    Steps(100);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.03f);
    // The hit arrives once the body is dynamic again, and only once.
    EXPECT_EQ(Events(crate), (std::vector<std::string>{"hit:Floor"}));
}

TEST_F(PhysicsTest, MassOverridesDensity) {
    GameObject& crate = Spawn("Crate", {0.0f, 0.0f}, [&](GameObject& o) {
        AddBody(o, "dynamic", 0.0f).mass = 5.0f;
        AddBox(o, {2.0f, 2.0f});
    });
    RigidBody& rb = *crate.Get<RigidBody>();
    // By density the 2 x 2 box would weigh 4, so 5 shows that the field takes precedence.
    EXPECT_NEAR(rb.Mass(), 5.0f, 1e-5f);
    rb.AddImpulse({10.0f, 0.0f});
    // An impulse changes velocity at once by impulse over mass, 10 / 5 = 2, without a step.
    EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-5f);
    // A mass of 0 means no override, and the body goes back to the mass its colliders' density
    // gives it.
    rb.SetMass(0.0f);
    EXPECT_NEAR(rb.Mass(), 4.0f, 1e-4f) << "density 1 over 2 x 2 units";
}

TEST_F(PhysicsTest, WorldTearDownWithLiveBodiesIsClean) {
    // A world of its own beside the fixture's, so that it can be destroyed inside the test.
    auto other = std::make_unique<World>(Options());
    GameObject& o = other->GetScene().CreateObject("Crate");
    o.AddBehaviour<RigidBody>();
    o.AddBehaviour<BoxCollider>();
    GameObject& z = other->GetScene().CreateObject("Zone");
    // The object came from CreateObject and not from Spawn, so the trigger flag is set through the
    // setter and not by writing the field.
    z.AddBehaviour<BoxCollider>().SetTrigger(true);
    other->Step(kStep);
    // The crate's RigidBody is one and the static body that carries the zone is the other.
    EXPECT_EQ(other->Physics().BodyCount(), 2u);
    // The crate and the zone overlap at the origin, so the world goes down with a contact still
    // open. A crash here is what would fail the test.
    other.reset();
    SUCCEED();
}

}  // namespace
