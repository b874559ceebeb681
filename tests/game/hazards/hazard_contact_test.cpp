// Hazards that act on contact: the kill floor that spares the player, the saw's
// hit with its knock-back that always ends, the fling zone and its name test, and
// the moving platform that carries what stands on it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/hazards/DangerParent.h"
#include "game/hazards/DeadZone.h"
#include "game/hazards/FollowPath.h"
#include "game/hazards/PathDefination.h"
#include "game/hazards/PlatformCarrier.h"
#include "game/hazards/PlatformEnemy.h"
#include "tests/game/level/level_test_support.h"

namespace {

using engine::LogLevel;

// Keeps a count across deactivation, to see that an object is switched off, not remade.
class Memory : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder&) {}
    int remembered = 0;
};

class HazardTest : public level_test::LevelRig {
protected:
    HazardTest() { W().Types().Register<Memory>("Memory"); }

    // Counts Info lines only, so a warning or an error carrying the same text would not add to the
    // result.
    std::size_t Logged(const char* text) { return w.Log().CountOf(LogLevel::Info, text); }
};

// ---- DeadZone ----

TEST_F(HazardTest, TheKillFloorSwitchesOffWhatFallsOnItButNotThePlayer) {
    Level();
    // The slab is centred on x = 6 and spans 4.5 to 7.5, with its top at 0.5. The player put at
    // (5.0, 0.6) below therefore comes down on the same floor as the enemy.
    engine::GameObject& floor = Box("Floor", {6.0f, 0.25f}, {3.0f, 0.5f});
    floor.AddBehaviour<game::DeadZone>();
    engine::GameObject& enemy = Loose("Enemy", {6.0f, 3.0f});
    enemy.AddBehaviour<Memory>().remembered = 7;
    // A Ref goes null once its object is destroyed. That lets the test tell a destroyed enemy from
    // one merely switched off, which a plain reference could not do.
    engine::Ref<engine::GameObject> kept(&enemy);
    PlayerTo({5.0f, 0.6f});
    StepUntil([&] { return !enemy.ActiveSelf(); }, 120);
    EXPECT_FALSE(enemy.ActiveSelf());
    // Extra frames give a queued destruction the time to take effect. Checked at once, the Ref
    // could still look alive.
    Step(3);
    ASSERT_TRUE(kept) << "deactivated, not destroyed";
    EXPECT_EQ(kept->Get<Memory>()->remembered, 7);
    EXPECT_TRUE(player->Object().ActiveSelf());
    EXPECT_TRUE(floor.ActiveSelf());
}

TEST_F(HazardTest, TheKillFloorTakesTheWholeBodyWhenAChildColliderTouches) {
    Ground();
    Box("Floor", {0.0f, 0.25f}, {3.0f, 0.5f}).AddBehaviour<game::DeadZone>();
    engine::GameObject& body = S().CreateConstructing("Crate");
    body.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    // The parent has the rigid body but no collider of its own. The only shape that can touch the
    // floor belongs to the child, so the hit has to be traced from the collider up to the body's
    // object.
    body.AddBehaviour<engine::RigidBody>();
    engine::GameObject& part = S().CreateConstructing("Lid", &body.GetTransform());
    part.AddBehaviour<engine::BoxCollider>().size = {0.5f, 0.5f};
    S().FinishConstruction(body);
    StepUntil([&] { return !body.ActiveSelf(); }, 120);
    EXPECT_FALSE(body.ActiveSelf());
    EXPECT_TRUE(part.ActiveSelf()) << "the child keeps its own flag; the body's root went";
}

// ---- DangerParent ----

TEST_F(HazardTest, TheSawHurtsFreezesAndThrowsThePlayerAlongItsOwnFacing) {
    Level();
    auto& saw = Trigger<game::DangerParent>("Saw", {3.0f, 0.5f}, {1.0f, 1.0f});
    // With a facing of -1 the expected horizontal speed is -1 times pushbackPos.x. A throw worked
    // out from the side of approach could not be told apart from this one if the player came from
    // the right.
    saw.facingDir = -1.0f;
    // The player comes from the left, yet flies the way the saw faces.
    PlayerTo({3.0f, 0.0f}, 1);
    EXPECT_EQ(Logged("Saw"), 1u);
    EXPECT_FLOAT_EQ(player->health, 90.0f);
    // The time scale is read after a single frame, while the hit-stop is still in force.
    EXPECT_FLOAT_EQ(Time().TimeScale(), player->stopTimefor);
    EXPECT_TRUE(player->pushback);
    EXPECT_FLOAT_EQ(Body().Velocity().x, -player->pushbackPos.x);
    EXPECT_GT(Body().Velocity().y, 0.0f);
}

TEST_F(HazardTest, TheSawsKnockBackEndsEvenWhenTheSawGoesAway) {
    Level();
    // Both ways of losing the saw run in one level. The first saw is destroyed before the second
    // is made at the same place, so each pass has just one saw to hit.
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        auto& saw = Trigger<game::DangerParent>("Saw", {3.0f, 0.5f}, {1.0f, 1.0f});
        PlayerTo({3.0f, 0.0f}, 1);
        ASSERT_TRUE(player->pushback);
        if (destroy)
            S().Destroy(saw.Object());
        else
            saw.Object().SetActive(false);
        // StepUntil gives back the number of frames it ran. Reaching the limit of 1200 means the
        // knock-back never ended, which is why the count must stay below it.
        const int frames = StepUntil([&] { return !player->pushback; }, 1200);
        EXPECT_LT(frames, 1200);
        EXPECT_FALSE(player->pushback);
        // Walking clear for 60 frames lets the next pass begin with a fresh entry and a player who
        // is no longer being thrown.
        PlayerTo({-5.0f, 0.0f}, 60);
    }
}

TEST_F(HazardTest, TheSawIgnoresWhatIsNotTaggedPlayerAndOnlyLogsForATaggedStandIn) {
    Level();
    Trigger<game::DangerParent>("Saw", {6.0f, 0.5f}, {1.0f, 1.0f});
    Loose("Crate", {6.0f, 2.0f});
    Step(60);
    // The crate did reach the saw's place, yet nothing was logged, so the tag is tested before the
    // message is written.
    EXPECT_EQ(Logged("Saw"), 0u);
    engine::GameObject& standIn = Loose("Dummy", {6.0f, 2.0f});
    standIn.SetTag("Player");
    Step(60);
    EXPECT_EQ(Logged("Saw"), 1u);
    EXPECT_FLOAT_EQ(player->health, 100.0f);
}

// ---- PlatformEnemy ----

TEST_F(HazardTest, TheFlingZoneHurtsAndThrowsTheObjectNamedPlayer) {
    Level();
    Trigger<game::PlatformEnemy>("Fling", {3.0f, 0.25f}, {1.0f, 0.5f}).push = {0.0f, 15.0f};
    // Dropped in from above: the air state keeps the vertical speed it is given
    // (standing still, the player's idle state would stop it on the same frame).
    PlayerTo({3.0f, 1.0f}, 0);
    // Stepping stops on the very frame of the hit. The vertical speed is close to 15 only then, as
    // gravity takes some of it away on each later frame.
    const int frames = StepUntil([&] { return Logged("Platfor,DAamage") > 0; }, 60);
    ASSERT_LT(frames, 60);
    EXPECT_EQ(Logged("Platfor,Trigger"), 1u);
    EXPECT_EQ(Logged("Platfor,DAamage"), 1u);
    EXPECT_FLOAT_EQ(player->health, 90.0f);
    EXPECT_NEAR(Body().Velocity().y, 15.0f, 0.5f);
    Step(20);
    EXPECT_GT(Position().y, 2.0f) << "flung up";
}

TEST_F(HazardTest, TheFlingSetsThePlayersBodyVelocityOutright) {
    Level();
    auto& fling = Trigger<game::PlatformEnemy>("Fling", {3.0f, 0.25f}, {1.0f, 0.5f});
    fling.push = {4.0f, 9.0f};
    // The old speed shows whether the fling replaces or adds: adding (4, 9) to (-3, -2) would give
    // (1, 7), not the (4, 9) expected below.
    Body().SetVelocity({-3.0f, -2.0f});
    ASSERT_NE(player->coll.Get(), nullptr);
    // Calling the hook directly, with no frame stepped, keeps gravity and the player's states from
    // touching the velocity, so it can be compared exactly.
    fling.OnTriggerEntered(*player->coll);
    EXPECT_EQ(Body().Velocity(), glm::vec2(4.0f, 9.0f));
    EXPECT_FLOAT_EQ(player->health, 90.0f);
}

TEST_F(HazardTest, TheFlingZoneGoesByTheNameNotTheTag) {
    Level();
    player->Object().SetName("Hero");  // still tagged "Player"
    Trigger<game::PlatformEnemy>("Fling", {3.0f, 0.25f}, {1.0f, 0.5f}).push = {0.0f, 15.0f};
    PlayerTo({3.0f, 0.0f}, 10);
    PlayerTo({-5.0f, 0.0f}, 10);
    Loose("Crate", {3.0f, 2.0f});
    Step(40);
    // The two reports are one for the renamed player and one for the crate. The name is tested
    // only after the first message, so neither gets to the damage message.
    EXPECT_EQ(Logged("Platfor,Trigger"), 2u) << "every collider is reported";
    EXPECT_EQ(Logged("Platfor,DAamage"), 0u);
    EXPECT_FLOAT_EQ(player->health, 100.0f);
}

// ---- the moving platform ----

TEST_F(HazardTest, AMovingPlatformCarriesWhatStandsOnIt) {
    Level();
    engine::GameObject& start = S().CreateObject("Start");
    start.GetTransform().SetPosition({4.0f, 2.0f, 0.0f});
    engine::GameObject& end = S().CreateObject("End");
    // The path is 8 units long. At 2 units a second the platform covers about 1 unit while the
    // player lands and 4 more in the measured stretch, so it is still short of this end and has
    // not turned.
    end.GetTransform().SetPosition({12.0f, 2.0f, 0.0f});
    auto& path = S().CreateObject("Path").AddBehaviour<game::PathDefination>();
    path.points = {engine::Ref<engine::GameObject>(&start), engine::Ref<engine::GameObject>(&end)};

    engine::GameObject& platform = S().CreateConstructing("Platform");
    platform.SetLayer(Layer("Ground"));
    platform.GetTransform().SetPosition({4.0f, 2.0f, 0.0f});
    // A kinematic body goes where it is moved and is not pushed down by gravity or by the weight
    // of its rider.
    platform.AddBehaviour<engine::RigidBody>().bodyType = "kinematic";
    platform.AddBehaviour<engine::BoxCollider>().size = {3.0f, 0.5f};
    auto& follow = platform.AddBehaviour<game::FollowPath>();
    follow.path.Reset(&path);
    follow.speed = 2.0f;
    engine::GameObject& riders = S().CreateConstructing("Riders", &platform.GetTransform());
    // The zone is 0.3 high and centred 0.4 above the platform's centre, so it covers 0.25 to 0.55.
    // It starts right at the platform's top surface, where the rider's feet are.
    riders.GetTransform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    auto& zone = riders.AddBehaviour<engine::BoxCollider>();
    // As a trigger the zone only notices riders. The platform's own solid box is what holds them
    // up.
    zone.isTrigger = true;
    zone.size = {2.9f, 0.3f};
    auto& carrier = riders.AddBehaviour<game::PlatformCarrier>();
    S().FinishConstruction(platform);

    Step();
    PlayerTo({4.0f, 2.3f}, 30);  // lands on the platform
    ASSERT_EQ(carrier.RiderCount(), 1u);
    // The distance between rider and platform is taken after the landing has settled. Keeping it
    // is the real test of being carried, since equal travel alone allows for a late start.
    const float offset = Position().x - platform.GetTransform().Position().x;
    const float before = Position().x;
    const float platformBefore = platform.GetTransform().Position().x;
    Step(120);  // two seconds: four units
    EXPECT_NEAR(platform.GetTransform().Position().x - platformBefore, 4.0f, 0.01f);
    EXPECT_NEAR(Position().x - before, 4.0f, 0.05f);
    EXPECT_NEAR(Position().x - platform.GetTransform().Position().x, offset, 0.05f) << "rode along";
    EXPECT_NEAR(Position().y, 2.25f, 0.1f) << "still standing on it";

    PlayerTo({-5.0f, 0.0f}, 10);
    EXPECT_EQ(carrier.RiderCount(), 0u) << "stepped off";
    const float stayed = Position().x;
    // The platform goes on moving for these 30 frames, so a rider still held by mistake would be
    // dragged about 1 unit away from where it stood.
    Step(30);
    EXPECT_NEAR(Position().x, stayed, 0.01f);
}

}  // namespace
