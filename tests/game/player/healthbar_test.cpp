// The player's health bar fill.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/player/Healtbar.h"
#include "game/player/PlayerMovement.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using game::Healtbar;
using game::PlayerMovement;
using testing_support::HeadlessWorld;

// Checks that the fill's x scale equals health divided by maximum health, never below zero and
// with no cap above one. The fixture builds the bar with a child fill, then the player, and runs
// one frame so that the bar has found the player before a test starts. Fixture tests then write
// health, step the world and read the scale back. Two more tests cover a scene with no player and
// the bar loaded from its prefab.
class HealthBarTest : public ::testing::Test {
protected:
    // The bar is made before the player, so it reads health before the player's own
    // frame cuts it back (the order of a level whose HUD comes first).
    HealthBarTest() {
        engine::GameObject& barObj = w.Scene().CreateObject("HealthBar");
        fill = &w.Scene().CreateObject("Fill", &barObj.GetTransform());
        bar = &barObj.AddBehaviour<Healtbar>();
        bar->health.Reset(fill);
        player = &w.Scene().CreateObject("Player").AddBehaviour<PlayerMovement>();
        w.Step();
    }

    glm::vec3 Scale() const { return fill->GetTransform().LocalScale(); }

    HeadlessWorld w;
    engine::GameObject* fill = nullptr;
    Healtbar* bar = nullptr;
    PlayerMovement* player = nullptr;
};

TEST_F(HealthBarTest, TheFillIsTheShareOfFullHealthNeverBelowEmpty) {
    EXPECT_EQ(bar->player.Get(), player);
    EXPECT_EQ(Scale(), glm::vec3(1.0f, 1.0f, 0.0f));
    struct Case {
        float health;
        float x;
    };
    // One player goes through the whole list, so the last case, 100 after two empty readings, also
    // shows that the bar refills.
    for (Case c : {Case{50.0f, 0.5f}, Case{10.0f, 0.1f}, Case{0.0f, 0.0f}, Case{-20.0f, 0.0f}, Case{100.0f, 1.0f}}) {
        player->health = c.health;
        w.Step();
        EXPECT_FLOAT_EQ(Scale().x, c.x) << "health " << c.health;
        EXPECT_EQ(Scale().y, 1.0f);
        EXPECT_EQ(Scale().z, 0.0f);
    }
}

TEST_F(HealthBarTest, NoUpperCutOfItsOwn) {
    player->health = 150.0f;
    w.Step();
    EXPECT_FLOAT_EQ(Scale().x, 1.5f) << "read before the player's frame cut it back";
    // The first frame read 150 / 100 = 1.5; the player then cut its health to 100, so this frame
    // reads 1.0.
    w.Step();
    EXPECT_FLOAT_EQ(Scale().x, 1.0f);
}

TEST_F(HealthBarTest, AZeroMaximumEmptiesTheBarInsteadOfBreakingIt) {
    // A plain 0 / 0 would give NaN, which compares unequal to everything.
    player->maxhealth = 0.0f;
    player->health = 0.0f;
    w.Step();
    EXPECT_EQ(Scale(), glm::vec3(0.0f, 1.0f, 0.0f));
    // Dividing would give -5 / -10 = 0.5, a half-full bar.
    EXPECT_FLOAT_EQ(Healtbar::FillOf(-5.0f, -10.0f), 0.0f);
}

TEST(HealthBarWithoutPlayer, WarnsOnceAndLeavesTheFillAlone) {
    HeadlessWorld w;
    engine::GameObject& barObj = w.Scene().CreateObject("HealthBar");
    engine::GameObject& fill = w.Scene().CreateObject("Fill", &barObj.GetTransform());
    barObj.AddBehaviour<Healtbar>().health.Reset(&fill);
    // Three frames, because a warning repeated each frame would count 3.
    w.Step(3);
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(fill.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST(HealthBarPrefab, FillsFromTheLeftOfItsFrame) {
    HeadlessWorld w;
    game::RegisterGameTypes(w.World().Types());
    // Made before the bar, the reverse of the fixture; 25 lies within the maximum, so 25 / 100 =
    // 0.25 in either order.
    auto& player = w.Scene().CreateObject("Player").AddBehaviour<PlayerMovement>();
    engine::Prefab prefab = w.World().Scenes().LoadPrefab("HealthBar");
    ASSERT_TRUE(prefab);
    engine::GameObject* hud = w.Scene().Instantiate(prefab, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(hud, nullptr);
    Healtbar* bar = hud->Get<Healtbar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->health);
    EXPECT_EQ(bar->health->Name(), "Fill");
    w.Step();
    player.health = 25.0f;
    w.Step();
    EXPECT_FLOAT_EQ(bar->health->GetTransform().LocalScale().x, 0.25f);
    EXPECT_EQ(w.Errors(), 0u);
}

}  // namespace
