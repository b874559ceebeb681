// The player's melee blow: the hit circle and who takes the hits.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameTypes.h"
#include "game/player/AnimationTriggerScript.h"
#include "game/player/AttackHitTest.h"
#include "game/player/PlayerMovement.h"
#include "game/player/states/AttackPlayerState.h"
#include "game/player/states/PlayerStateManager.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using game::AnimationTriggerScript;
using game::AttackHitTest;
using game::PlayerMovement;
using testing_support::HeadlessWorld;

// Stands in for an enemy: takes hits and has the "PushBack" knock-back that the
// blow starts by name right after each hit.
class FixtureEnemy : public engine::Behaviour {
public:
    // "PushBack" is bound to the starter, not to the coroutine, because calling a coroutine
    // function directly would not hand it to the sequence runner. Having both operations is what
    // makes a type count as an enemy.
    static void Describe(engine::TypeBuilder& t) {
        t.Operation("Damage", &FixtureEnemy::Damage);
        t.Operation("PushBack", &FixtureEnemy::StartPushBack);
    }
    void Damage() {
        ++hits;
        // Recorded in call order, so tests can check that each Damage is followed by its own
        // PushBack and not by all the damage first.
        order.push_back("Damage");
        // Requests destruction in the middle of the blow. The object lasts until the end of the
        // frame, so the PushBack that follows still finds it.
        if (dieOnHit) GetScene().Destroy(Object());
    }
    void StartPushBack() {
        order.push_back("PushBack");
        // This name is what PushBacksRunning() looks up, so the two strings must stay equal.
        StartSequence(PushBack(), "PushBack");
    }
    // The wait is long so that started knock-backs are still running, and can be counted, when a
    // test looks.
    engine::Sequence PushBack() { co_await engine::WaitSeconds{10.0}; }

    int hits = 0;
    bool dieOnHit = false;
    std::vector<std::string> order;
};

// A later enemy kind, registered under its own name, with the same operations.
class FixtureBrawler : public FixtureEnemy {
public:
    static void Describe(engine::TypeBuilder& t) { FixtureEnemy::Describe(t); }
};

// Breakables, nudged items and player-hurting barriers only take Damage.
class FixtureTarget : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder& t) { t.Operation("Damage", &FixtureTarget::Damage); }
    void Damage() { ++hits; }
    int hits = 0;
};
// Separate C++ types with the same body: each is registered under its own name and fetched by its
// own type with Get, which one shared class would not allow.
class FixtureDestructible : public FixtureTarget {};
class FixtureItem : public FixtureTarget {};
class FixtureBarrier : public FixtureTarget {};

// Tests place targets and a player, fire the forwarder's AttackTrigger as an animation clip would,
// and read the hit counts. The path runs from the forwarder on the child object to the player,
// whose marker and radius give the circle, and on to the targets' named operations. Most tests
// need no frame step, because the hits land within the call.
class AttackHitTestTest : public ::testing::Test {
protected:
    AttackHitTestTest() {
        engine::TypeRegistry& types = w.World().Types();
        game::RegisterGameTypes(types);
        types.Register<FixtureEnemy>("FixtureEnemy");
        types.Register<FixtureBrawler>("FixtureBrawler");
        // The registered names matter here. These three types offer the same single Damage
        // operation, yet "Destructible" and "ItemNudge" are classed as targets while "Targets" is
        // not.
        types.Register<FixtureDestructible>("Destructible");
        types.Register<FixtureItem>("ItemNudge");
        types.Register<FixtureBarrier>("Targets");
    }

    engine::Scene& S() { return w.Scene(); }
    engine::PhysicsWorld& Physics() { return w.World().Physics(); }

    // An object with a box collider, built before any of it becomes live.
    template <class... Behaviours>
    engine::GameObject& Target(const std::string& name, glm::vec2 at, int layer = 0, glm::vec2 size = {1.0f, 1.0f}) {
        // With no behaviours listed, as in Target<>("Wall"), the object gets nothing but its
        // collider and so is something the blow can touch but not hit.
        engine::GameObject& o = S().CreateConstructing(name);
        o.GetTransform().SetPosition({at, 0.0f});
        o.SetLayer(layer);
        (o.AddBehaviour<Behaviours>(), ...);
        o.AddBehaviour<engine::BoxCollider>().size = size;
        // Called last, so the object goes live with its position, layer, behaviours and collider
        // size already set.
        S().FinishConstruction(o);
        return o;
    }

    // The player with its animated child (carrying the forwarder) and its hit-point marker.
    PlayerMovement& MakePlayer(glm::vec2 at = {0.0f, 0.0f}, glm::vec2 marker = {1.0f, 0.0f}, float radius = 0.6f) {
        engine::GameObject& p = S().CreateConstructing("Player");
        p.SetTag("Player");
        p.SetLayer(Physics().GetLayers().NameToLayer("Player"));
        p.GetTransform().SetPosition({at, 0.0f});
        auto& pm = p.AddBehaviour<PlayerMovement>();
        p.AddBehaviour<engine::BoxCollider>().size = {0.8f, 1.0f};
        // A child of the player, placed in local coordinates, so the circle's centre is the
        // player's position plus the marker: (10, 5) plus (1.5, 0) gives (11.5, 5).
        engine::GameObject& hitPoint = S().CreateConstructing("AttackPoint", &p.GetTransform());
        hitPoint.GetTransform().SetLocalPosition({marker, 0.0f});
        engine::GameObject& art = S().CreateConstructing("Art", &p.GetTransform());
        trigger = &art.AddBehaviour<AnimationTriggerScript>();
        pm.attackposition.Reset(&hitPoint);
        pm.circleradius = radius;
        // The children are built under the player first, so the forwarder finds PlayerMovement
        // above it when everything goes live. Tests use `trigger` right after this call.
        S().FinishConstruction(p);
        return pm;
    }

    // Counts the sequences this enemy owns under that name, so repeated knock-backs show up as
    // more than one.
    std::size_t PushBacksRunning(FixtureEnemy& e) { return S().Sequences().CountNamed(&e, "PushBack"); }

    HeadlessWorld w;
    AnimationTriggerScript* trigger = nullptr;
};

TEST_F(AttackHitTestTest, TheForwarderFindsThePlayerUpTheTreeAndPassesTheAnimationEventOn) {
    PlayerMovement& pm = MakePlayer();
    ASSERT_EQ(trigger->player.Get(), &pm);
    // The attack state has to be the current one, since the event is passed to whichever state is
    // active. The flag is then checked to be false, so the later true can only come from the
    // event.
    pm.playerStateManager->IntitializeState(*pm.attackPlayerState);
    ASSERT_FALSE(pm.trigger);
    trigger->AnimationTrigger();
    EXPECT_TRUE(pm.trigger) << "the attack state heard the clip's event";
    EXPECT_EQ(w.Log().CountOf(engine::LogLevel::Info, "player not found in aniamator"), 0u);
}

// Two animation events and one attack event give three log entries, so the message is repeated for
// each event and not limited to the first. The enemy stands at the origin with the forwarder,
// where a blow without a player would most likely land.
TEST_F(AttackHitTestTest, WithoutAPlayerEveryEventLogsAndNothingIsHit) {
    engine::GameObject& loose = S().CreateObject("LooseArt");
    auto& forwarder = loose.AddBehaviour<AnimationTriggerScript>();
    auto& enemy = *Target<FixtureEnemy>("Enemy", {0.0f, 0.0f}).Get<FixtureEnemy>();
    EXPECT_FALSE(forwarder.player);
    forwarder.AnimationTrigger();
    forwarder.AnimationTrigger();
    forwarder.AttackTrigger();
    EXPECT_EQ(w.Log().CountOf(engine::LogLevel::Info, "player not found in aniamator"), 3u);
    EXPECT_EQ(enemy.hits, 0);
}

TEST_F(AttackHitTestTest, APlayerWithoutAHitPointMarkerWarnsAndHitsNothing) {
    PlayerMovement& pm = MakePlayer();
    pm.attackposition.Reset();
    // The enemy overlaps the player, so a fallback to the player's own position would hit it. Zero
    // hits show that there is no such fallback.
    auto& enemy = *Target<FixtureEnemy>("Enemy", {0.0f, 0.0f}).Get<FixtureEnemy>();
    trigger->AttackTrigger();
    EXPECT_EQ(enemy.hits, 0);
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Warning), 1u);
}

// Hits are counted per collider, not per object. The circle around (1, 0) with radius 0.6 reaches
// x = 1.6; the boxes start at x = 0.8 and x = 1.05, so both are inside its reach and each brings
// one Damage and one PushBack.
TEST_F(AttackHitTestTest, TwoCollidersOfOneEnemyMeanTwoHitsAndTwoPushBacks) {
    MakePlayer({0.0f, 0.0f}, {1.0f, 0.0f}, 0.6f);
    engine::GameObject& e = Target<FixtureEnemy>("Enemy", {1.3f, 0.0f});
    auto& second = e.AddBehaviour<engine::BoxCollider>();
    second.size = {0.5f, 0.5f};
    auto& enemy = *e.Get<FixtureEnemy>();
    trigger->AttackTrigger();
    EXPECT_EQ(enemy.hits, 2);
    EXPECT_EQ(PushBacksRunning(enemy), 2u);
    EXPECT_EQ(enemy.order, (std::vector<std::string>{"Damage", "PushBack", "Damage", "PushBack"}));
}

TEST_F(AttackHitTestTest, EachColliderGivesItsHitToTheBestTargetOnItsObject) {
    // The circle around (0, 3) with radius 2 covers all five targets, whose centres lie at most 1
    // away. Its lowest point is y = 1, clear of the player's own box, which ends at y = 0.5.
    MakePlayer({0.0f, 0.0f}, {0.0f, 3.0f}, 2.0f);
    // Component order does not matter: an enemy beats a destructible, which beats an item.
    auto& both = Target<FixtureDestructible, FixtureEnemy>("EnemyAndCrate", {0.0f, 3.0f});
    auto& crateAndItem = Target<FixtureItem, FixtureDestructible>("CrateAndItem", {1.0f, 3.0f});
    auto& item = Target<FixtureItem>("Bush", {-1.0f, 3.0f});
    auto& brawler = Target<FixtureBrawler>("Brawler", {0.0f, 4.0f});
    auto& barrier = Target<FixtureBarrier>("Barrier", {0.0f, 2.0f});

    trigger->AttackTrigger();

    EXPECT_EQ(both.Get<FixtureEnemy>()->hits, 1);
    EXPECT_EQ(PushBacksRunning(*both.Get<FixtureEnemy>()), 1u);
    EXPECT_EQ(both.Get<FixtureDestructible>()->hits, 0);
    EXPECT_EQ(crateAndItem.Get<FixtureDestructible>()->hits, 1);
    EXPECT_EQ(crateAndItem.Get<FixtureItem>()->hits, 0);
    EXPECT_EQ(item.Get<FixtureItem>()->hits, 1);
    EXPECT_EQ(brawler.Get<FixtureBrawler>()->hits, 1) << "new enemy kinds take hits through their operations";
    EXPECT_EQ(PushBacksRunning(*brawler.Get<FixtureBrawler>()), 1u);
    EXPECT_EQ(barrier.Get<FixtureBarrier>()->hits, 0) << "a Damage operation alone does not make a target";
}

TEST_F(AttackHitTestTest, TheCircleSitsOnTheMarkerWithThePlayersRadiusOnEveryLayerButTheIgnoredOne) {
    const auto& layers = Physics().GetLayers();
    struct Case {
        const char* what;
        glm::vec2 at;
        int layer;
        bool hit;
    };
    // Player at (10, 5), marker 1.5 to its right: centre (11.5, 5), radius 0.5.
    const Case cases[] = {
        {"at the centre, default layer", {11.5f, 5.0f}, 0, true},
        {"on the enemy layer", {11.5f, 5.9f}, layers.NameToLayer("Enemy"), true},
        {"on the item layer", {12.4f, 5.0f}, layers.NameToLayer("Item"), true},
        {"on the ignored layer", {11.5f, 5.0f}, engine::kIgnoreQueriesLayer, false},
        {"beyond the radius", {13.2f, 5.0f}, 0, false},
        {"around the player's centre, not the marker", {9.0f, 5.0f}, 0, false},
    };
    // The circle spans x from 11 to 12 and y from 4.5 to 5.5. The enemy-layer box starts at y =
    // 5.4 and the item-layer box at x = 11.9, so touching an edge is enough. The box starting at x
    // = 12.7 is missed. The one ending at x = 9.5 would be touched only if the circle sat on the
    // player.
    MakePlayer({10.0f, 5.0f}, {1.5f, 0.0f}, 0.5f);
    std::vector<FixtureEnemy*> enemies;
    for (const Case& c : cases) enemies.push_back(Target<FixtureEnemy>(c.what, c.at, c.layer).Get<FixtureEnemy>());

    trigger->AttackTrigger();

    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(enemies[i]->hits, cases[i].hit ? 1 : 0) << cases[i].what;
}

TEST_F(AttackHitTestTest, AnEnemyKilledByTheHitStillGetsItsPushBackThisFrame) {
    MakePlayer();
    engine::GameObject& e = Target<FixtureEnemy>("Enemy", {1.0f, 0.0f});
    // Watches the object through its destruction; `enemy` is a plain reference and must not be
    // used after the step.
    engine::Ref<engine::GameObject> alive(&e);
    auto& enemy = *e.Get<FixtureEnemy>();
    enemy.dieOnHit = true;
    trigger->AttackTrigger();
    EXPECT_EQ(enemy.order, (std::vector<std::string>{"Damage", "PushBack"}));
    w.Step();
    EXPECT_FALSE(alive) << "gone at the end of the frame";
}

// Touching a collider is not enough for a hit. The circle spans x from -0.1 to 1.1 and overlaps
// the player's box and the wall, while the distant enemy's box starts at x = 7.5.
TEST_F(AttackHitTestTest, ABlowThatReachesNoTargetChangesNothing) {
    // The circle covers the player's own collider and a plain wall.
    PlayerMovement& pm = MakePlayer({0.0f, 0.0f}, {0.5f, 0.0f}, 0.6f);
    const float healthBefore = pm.health;
    auto& distant = Target<FixtureEnemy>("Distant", {8.0f, 0.0f});
    Target<>("Wall", {1.0f, 0.0f});
    // Strike returns the number of hits, so 0 means that neither of the two overlapped objects was
    // counted as a target.
    EXPECT_EQ(AttackHitTest::Strike(Physics(), {0.5f, 0.0f}, 0.6f), 0);
    trigger->AttackTrigger();
    EXPECT_EQ(distant.Get<FixtureEnemy>()->hits, 0);
    EXPECT_FLOAT_EQ(pm.health, healthBefore) << "the player does not hit itself";
    EXPECT_EQ(w.Errors(), 0u);
}

// Damage alone is not enough: "Targets" has it and is still None. A null type, as from a failed
// lookup, also gives None, so callers need not test for it first.
TEST_F(AttackHitTestTest, KindsComeFromTheRegisteredOperations) {
    engine::TypeRegistry& types = w.World().Types();
    EXPECT_EQ(AttackHitTest::KindOf(types.Find("FixtureEnemy")), AttackHitTest::Kind::Enemy);
    EXPECT_EQ(AttackHitTest::KindOf(types.Find("Destructible")), AttackHitTest::Kind::Destructible);
    EXPECT_EQ(AttackHitTest::KindOf(types.Find("ItemNudge")), AttackHitTest::Kind::Item);
    EXPECT_EQ(AttackHitTest::KindOf(types.Find("Targets")), AttackHitTest::Kind::None);
    EXPECT_EQ(AttackHitTest::KindOf(types.Find("PlayerMovement")), AttackHitTest::Kind::None);
    EXPECT_EQ(AttackHitTest::KindOf(nullptr), AttackHitTest::Kind::None);
}

}  // namespace
