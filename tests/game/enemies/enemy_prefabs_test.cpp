// The enemies as the levels use them: their prefabs and effects load cleanly, the
// attack clips land the blow on the frame of the strike, the health bars follow
// the hits, and the Arena scene holds every kind.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/EnemyhealthBar.h"
#include "game/enemies/crackspiker/CrackSpiker.h"
#include "game/enemies/crackspiker/CrackSpikerAttackState.h"
#include "game/enemies/first/FirstEnemy.h"
#include "game/enemies/first/FirstEnemyAttackState.h"
#include "game/enemies/flying/BatBehavior.h"
#include "game/enemies/flying/BatEnemy.h"
#include "game/enemies/flying/BatSwarmController.h"
#include "game/enemies/flying/HomingMissile.h"
#include "game/hazards/Destructible.h"
#include "game/hazards/HealthDestructible.h"
#include "game/player/AttackHitTest.h"
#include "tests/game/enemies/enemy_test_support.h"

namespace {

using enemy_test::kFrame;

// Works on the real prefab assets rather than enemies built in code, so a wrong reference or clip
// event in the data fails here. Logged errors and warnings are counted as part of the result.
class EnemyPrefabTest : public enemy_test::EnemyRig {
protected:
    engine::GameObject* Spawn(const std::string& prefab, glm::vec3 at) {
        engine::Prefab p = W().Scenes().LoadPrefab(prefab);
        // A non-fatal check, since GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value. Callers therefore have to handle a null result.
        EXPECT_TRUE(p) << prefab;
        return p ? S().Instantiate(p, at) : nullptr;
    }
    std::size_t Warnings() { return w.World().GetLog().Count(engine::LogLevel::Warning); }
    /// Frames from the enemy's attack state starting to the player's first hit.
    template <class E, class AttackState>
    int FramesToTheBlow(const std::string& prefab, float x) {
        Ground();
        Sounds();
        game::PlayerMovement& pm = MakePlayer();
        Step();
        engine::GameObject* o = Spawn(prefab, {x, 0.0f, 0.0f});
        if (!o) return -1;
        E* e = o->Get<E>();
        // Stays -1 until the attack state is first seen. The function also returns -1 when the
        // spawn fails, when no hit lands within 240 frames, or when health drops before an attack
        // was seen.
        int attackFrame = -1;
        for (int frame = 0; frame < 240; ++frame) {
            Step();
            const bool attacking = dynamic_cast<AttackState*>(e->enemyStatemachine->_currentState) != nullptr;
            // Only the first sighting is kept, so a later attack does not restart the count. The
            // state is read before the health, so a blow on the very frame the attack begins gives
            // 0.
            if (attacking && attackFrame < 0) attackFrame = frame;
            if (pm.health < 100.0f) return attackFrame < 0 ? -1 : frame - attackFrame;
        }
        return -1;
    }
};

TEST_F(EnemyPrefabTest, EveryEnemyAndEffectPrefabBuildsWithoutAComplaint) {
    Sounds();
    // Gives the prefabs a player to find, far from where they appear.
    Dummy({-30.0f, 0.0f});
    const std::vector<std::string> names = {"Brawler",         "Spiker",           "Bat",
                                            "SwarmBat",        "BatSwarm",         "HomingMissile",
                                            "EnemyHealthBar",  "EnemyHitEffect",   "EnemyHitFlash",
                                            "EnemyDeathEffect", "BrawlerDeathEffect", "SpikerDeathEffect",
                                            "BatDeathEffect",  "Explosion"};
    float x = 0.0f;
    for (const std::string& name : names) {
        // Spaced ten units apart and 20 up, to keep them clear of one another and of the player.
        EXPECT_NE(Spawn(name, {x, 20.0f, 0.0f}), nullptr) << name;
        x += 10.0f;
    }
    // Half a second lets the start-up and update code run, so the counts below cover more than
    // loading.
    Step(30);
    EXPECT_EQ(w.Errors(), 0u);
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(EnemyPrefabTest, TheGroundEnemiesFindTheirPartsAndTheirGraphsCarryTheirBools) {
    Dummy({-30.0f, 0.0f});
    engine::GameObject* b = Spawn("Brawler", {0.0f, 0.0f, 0.0f});
    engine::GameObject* s = Spawn("Spiker", {5.0f, 0.0f, 0.0f});
    ASSERT_TRUE(b && s);
    auto* brawler = b->Get<game::FirstEnemy>();
    auto* spiker = s->Get<game::CrackSpiker>();
    ASSERT_TRUE(brawler && spiker);
    // No step has run, so body, animator, player and probes must all be in place by the time Spawn
    // returns.
    for (game::Enemy* e : {static_cast<game::Enemy*>(brawler), static_cast<game::Enemy*>(spiker)}) {
        EXPECT_TRUE(e->rb);
        EXPECT_TRUE(e->animator);
        EXPECT_TRUE(e->player);
        EXPECT_TRUE(e->groundCheck && e->wallCheck && e->playerCheck && e->attackposition);
        EXPECT_EQ(game::AttackHitTest::KindOf(e->Type()), game::AttackHitTest::Kind::Enemy);
    }
    // The states drive the animator by these names, so they have to match the graph letter for
    // letter, Petrol included.
    for (const char* p : {"Idle", "Petrol", "Charge", "Attack"}) EXPECT_TRUE(brawler->animator->HasParameter(p)) << p;
    for (const char* p : {"Idle", "Petrol", "Attack"}) EXPECT_TRUE(spiker->animator->HasParameter(p)) << p;
}

TEST_F(EnemyPrefabTest, TheBrawlersAttackClipStrikesOnItsFourthFrameAtTenFramesASecond) {
    // The Brawler starts to the left of the player at the origin. Clip frames count from 0, so the
    // fourth is frame 3: 3 / 10 s is 18 game frames at 60 a second.
    const int frames = FramesToTheBlow<game::FirstEnemy, game::FirstEnemyAttackState>("Brawler", -1.3f);
    EXPECT_NEAR(frames, 18, 1) << "frame 3 at 10 fps: 0.3 s";
    EXPECT_EQ(w.Errors(), 0u);
}

TEST_F(EnemyPrefabTest, TheSpikersAttackClipStrikesOnItsThirdFrameAtTwelveFramesASecond) {
    // The third clip frame is frame 2: 2 / 12 s is 10 game frames. One frame either way is allowed
    // for the order in which state and animator update.
    const int frames = FramesToTheBlow<game::CrackSpiker, game::CrackSpikerAttackState>("Spiker", -1.2f);
    EXPECT_NEAR(frames, 10, 1) << "frame 2 at 12 fps: 0.167 s";
    EXPECT_EQ(w.Errors(), 0u);
}

TEST_F(EnemyPrefabTest, TheHealthBarFollowsTheHitsAndTheDeathLeavesItsEffectForDestroyDuration) {
    Sounds();
    Dummy({-30.0f, 0.0f});
    Ground();
    engine::GameObject* b = Spawn("Brawler", {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(b);
    auto* brawler = b->Get<game::FirstEnemy>();
    Step();
    engine::GameObject* fill = b->GetInChildren<game::EnemyhealthBar>()->health.Get();
    ASSERT_TRUE(fill);
    Step();
    EXPECT_FLOAT_EQ(fill->GetTransform().LocalScale().x, 1.0f);
    // Each hit takes ten, so this is the number of hits to the kill. With a maxHealth of 100 it is
    // 10, and one hit leaves the bar at 9 / 10.
    const float hits = brawler->maxHealth / 10.0f;
    const float destroyDuration = brawler->destroy_durration;  // read while it lives
    brawler->Damage();
    Step();
    EXPECT_FLOAT_EQ(fill->GetTransform().LocalScale().x, (hits - 1.0f) / hits);
    // Starts at 1 because one hit has already landed. The rest fall within one frame, and the
    // enemy stays valid through them because it is removed in the Step that follows.
    for (int i = 1; i < static_cast<int>(hits); ++i) brawler->Damage();
    Step();
    EXPECT_EQ(Named("Brawler"), 0u);
    EXPECT_EQ(Named("BrawlerDeathEffect"), 1u);
    // The division is cut down to whole frames, so two more are added to be past the end: 0.5 s
    // gives about 30, plus 2.
    Step(static_cast<int>(destroyDuration / kFrame) + 2);
    EXPECT_EQ(Named("BrawlerDeathEffect"), 0u);
    EXPECT_EQ(Named("EnemyHitEffect"), 0u);
    EXPECT_EQ(Named("EnemyHitFlash"), 0u);
    EXPECT_EQ(w.Errors(), 0u);
}

TEST_F(EnemyPrefabTest, AMissileFromItsPrefabFindsThePlayerAndBlowsUp) {
    Ground();
    Sounds();
    game::PlayerMovement& pm = MakePlayer();
    Step();
    engine::GameObject* m = Spawn("HomingMissile", {6.0f, 4.0f, 0.0f});
    ASSERT_TRUE(m);
    // The prefab cannot refer to an object in the scene, so the target is set after spawning.
    m->Get<game::HomingMissile>()->target.Reset(&pm.Object());
    // Caps the wait at 600 frames, ten seconds, so a missile that never arrives fails the test
    // instead of hanging it.
    int frames = 0;
    while (m->ActiveSelf() && frames++ < 600) Step();
    EXPECT_FALSE(m->ActiveSelf());
    EXPECT_FLOAT_EQ(pm.health, 90.0f);
    // One hit of ten, one explosion and one sound: the missile must go off a single time.
    EXPECT_EQ(Named("Explosion"), 1u);
    EXPECT_EQ(OneShots("sfx/explosion"), 1u);
    EXPECT_EQ(w.Errors(), 0u);
}

TEST_F(EnemyPrefabTest, TheArenaHoldsEveryKindAndRunsCleanly) {
    // The Arena is tuned for the project's own gravity.
    auto project = W().Svc().assets->Find("project.json");
    ASSERT_TRUE(project.has_value());
    std::ifstream in(*project);
    // Configure and LoadSceneFromFile return an error text, and an empty one means success.
    // Gravity is set before the scene loads so that its objects start under it.
    ASSERT_EQ(Physics().Configure(nlohmann::json::parse(in)), "");
    auto file = W().Svc().assets->Find("scenes/Arena.json");
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(W().Scenes().LoadSceneFromFile(*file), "");
    EXPECT_FALSE(W().Scenes().BuildList().Contains("Arena")) << "a place to try the enemies, not a level";
    EXPECT_FALSE(S().FindBehaviours<game::FirstEnemy>().empty());
    EXPECT_FALSE(S().FindBehaviours<game::CrackSpiker>().empty());
    EXPECT_FALSE(S().FindBehaviours<game::BatEnemy>().empty());
    EXPECT_FALSE(S().FindBehaviours<game::BatSwarmController>().empty());
    const auto missiles = S().FindBehaviours<game::HomingMissile>();
    ASSERT_FALSE(missiles.empty());
    // The scene file itself links the missile to the player, which the test above had to do by
    // hand.
    EXPECT_EQ(missiles.front()->target.Get(), S().FindWithTag("Player"));
    // Five seconds, long enough for the swarm controller to release its five bats and for the
    // other enemies to run through the log checks.
    Step(300);
    EXPECT_EQ(S().FindBehaviours<game::BatBehavior>().size(), 5u) << "the swarm came out";
    EXPECT_EQ(w.Errors(), 0u);
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(EnemyPrefabTest, AnEnemyListedBeforeThePlayerStillFindsIt) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.Path() / "EnemyFirst.json";
    // The stream is a temporary, so it is closed and the text written out by the end of this
    // statement, before the scene is loaded from it.
    std::ofstream(file) << R"({"format": 1, "name": "EnemyFirst", "objects": [
        {"prefab": "Brawler", "name": "Brawler", "position": [4, 0]},
        {"name": "Player", "tag": "Player", "layer": "Player",
         "components": [{"type": "BoxCollider", "size": [0.6, 1.2], "offset": [0, 0.6]}]}]})";
    ASSERT_EQ(W().Scenes().LoadSceneFromFile(file), "");
    auto* brawler = S().FindBehaviour<game::FirstEnemy>();
    ASSERT_TRUE(brawler);
    // The Brawler comes first in the file, so looking for the player as soon as it was built would
    // find nothing. The lookup has to wait until all the objects exist.
    EXPECT_EQ(brawler->player.Get(), S().FindWithTag("Player"));
    // The player has no position in the file and so stands at the origin, 4 away.
    EXPECT_FLOAT_EQ(brawler->AttackDistance(), 4.0f);
}


// Where a bar's drawn fill begins and ends in x, relative to the object it sits on.
struct Span {
    float left = 0.0f;
    float right = 0.0f;
};

Span DrawnSpan(const engine::GameObject& fill, const engine::GameObject& owner) {
    const auto* sr = fill.GetInChildren<engine::SpriteRenderer>(true);
    if (!sr || !sr->GetSprite()) {
        // Marks the test as failed but lets it go on with an empty span, as this function has to
        // return a value.
        ADD_FAILURE() << "the fill draws nothing";
        return {};
    }
    const glm::vec2 size = sr->GetSprite()->WorldSize();
    const float pivot = sr->GetSprite()->pivot.x;
    const glm::mat4 m = sr->GetTransform().LocalToWorld();
    // The sprite's edges lie either side of its pivot. A width of 2 with the pivot at 0.25 gives
    // -0.5 and 1.5 before the world matrix applies scale, turn and place.
    const float a = (m * glm::vec4(-pivot * size.x, 0.0f, 0.0f, 1.0f)).x;
    const float b = (m * glm::vec4((1.0f - pivot) * size.x, 0.0f, 0.0f, 1.0f)).x;
    const float at = owner.GetTransform().Position().x;
    // A half turn swaps the two edges, so they are sorted. Taking off the owner's x keeps spans
    // comparable if the owner moves between measurements.
    return {std::min(a, b) - at, std::max(a, b) - at};
}

TEST_F(EnemyPrefabTest, EveryHealthBarEmptiesFromItsRightEndTowardsAFixedLeftEndWhicheverWayItsOwnerFaces) {
    Sounds();
    Dummy({-30.0f, 0.0f});
    Ground();
    float x = 0.0f;
    for (const char* prefab : {"Brawler", "Spiker", "Bat", "Breakable"}) {
        SCOPED_TRACE(prefab);
        x += 12.0f;
        engine::GameObject* o = Spawn(prefab, {x, 0.0f, 0.0f});
        ASSERT_TRUE(o);
        Step(2);
        auto* enemy = o->Get<game::Enemy>();
        auto* breakable = o->Get<game::Destructible>();
        // Enemies and breakables keep their bars in different components, so this choice decides
        // both where the fill is found and how it is hit.
        ASSERT_TRUE(enemy || breakable);
        engine::GameObject* fill = enemy ? o->GetInChildren<game::EnemyhealthBar>()->health.Get()
                                         : o->GetInChildren<game::HealthDestructible>()->health.Get();
        ASSERT_TRUE(fill);
        auto hit = [&] {
            if (enemy)
                enemy->Damage();
            else
                breakable->Damage();
            // The bar sets its scale when it updates, so without this step the span measured next
            // would be the one from before the hit.
            Step();
        };
        const Span full = DrawnSpan(*fill, *o);
        hit();
        const Span hurt = DrawnSpan(*fill, *o);
        EXPECT_NEAR(hurt.left, full.left, 1e-3f) << "the left end stays";
        EXPECT_LT(hurt.right, full.right - 0.05f) << "the right end comes in";
        // A breakable has no facing, so the turned half of the test is for enemies.
        if (!enemy) continue;
        // The bar hangs under its owner and would be mirrored with it, which would make it empty
        // from the left. It has to undo the turn.
        enemy->Flip();
        Step();
        hit();
        const Span turned = DrawnSpan(*fill, *o);
        EXPECT_NEAR(turned.left, full.left, 1e-3f) << "turned round, the bar still empties towards its left end";
        // Compared with the span after the first hit, since this is the second one and the bar
        // must have shrunk again.
        EXPECT_LT(turned.right, hurt.right - 0.05f);
    }
}

}  // namespace
