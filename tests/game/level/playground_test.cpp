// The level-object prefabs and the Playground scene that wires one of each
// together: everything loads cleanly, the gear opens the door, the breakable clears
// both barriers, the wake-up zone holds its three enemies, the platform carries
// the player, a saw's knock-back always ends, and a coin flies to the counter.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiText.h"
#include "game/hazards/DangerParent.h"
#include "game/hazards/Destructible.h"
#include "game/hazards/EnemyTrigger.h"
#include "game/hazards/PlatformCarrier.h"
#include "game/level/CoinCollectedText.h"
#include "game/level/Door.h"
#include "game/level/Gear.h"
#include "game/level/ParallaxBackground.h"
#include "tests/game/level/level_test_support.h"

namespace {

using engine::LogLevel;

// Loads the level-object prefabs one at a time into a small generated scene, then plays through
// the Playground scene where they are wired together. The prefab check only asks for a load and
// two seconds without errors or warnings. The Playground tests share a constructor that loads the
// scene and finds its player; they then move that player to a spot and step until the expected
// state appears. Their object paths and fixed coordinates therefore have to match the scene's
// layout.
const std::vector<std::string> kPrefabs = {
    "Saw",       "Spikes",        "FlingZone",  "MovingPlatform", "Spawner",        "Crate",
    "Breakable", "Barrier",       "BreakBurst", "EnemyWakeZone",  "Coin",           "CoinBurst",
    "CoinFly",   "Door",          "Gear",       "Apple",          "HealEffect",     "Plant",
    "LeafBurst", "ParallaxForest", "ParallaxCave", "ParallaxDusk", "Clouds",         "Water",
    "AudioZone", "CoinCounter",
};

// The rig is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PrefabTest : public level_test::LevelRig, public ::testing::WithParamInterface<std::string> {};

TEST_P(PrefabTest, LoadsAndRunsCleanly) {
    // The raw string is closed and reopened around the parameter, so for "Saw" the third object
    // reads "prefab": "Saw". The loader returns an error text, and an empty one means success.
    const std::string scene = R"({"format": 1, "name": "PrefabCheck", "objects": [
        {"prefab": "GameEventsManager", "name": "GameEventsManager"},
        {"prefab": "SoundManager", "name": "SoundManager"},
        {"prefab": ")" + GetParam() + R"(", "name": "Subject", "position": [2, 1]}]})";
    ASSERT_EQ(W().Scenes().LoadSceneFromText(scene, GetParam() + "Check.json"), "");
    Step(120);
    EXPECT_EQ(w.Errors(), 0u);
    EXPECT_EQ(W().GetLog().Count(LogLevel::Warning), 0u);
}

// The prefab name becomes part of the test name, so entries of the list must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(LevelPrefabs, PrefabTest, ::testing::ValuesIn(kPrefabs),
                         [](const auto& info) { return info.param; });

class PlaygroundTest : public level_test::LevelRig {
protected:
    PlaygroundTest() {
        // A missing file becomes an empty path, which the next line reports. EXPECT is used
        // throughout because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        file = W().Svc().assets->Find("scenes/Playground.json").value_or("");
        EXPECT_FALSE(file.empty());
        EXPECT_EQ(W().Scenes().LoadSceneFromFile(file), "");
        // Fills the rig's own player pointer, which PlayerTo dereferences, so this must come
        // before a test moves the player.
        player = S().FindBehaviour<game::PlayerMovement>();
        EXPECT_NE(player, nullptr);
        Step(10);
    }
    engine::GameObject& At(const char* path) {
        engine::GameObject* o = S().FindByPath(path);
        if (!o) ADD_FAILURE() << "no " << path;
        return *o;
    }

    int GlobalDbValueCoins() { return game::GlobalDbValue::Global_Coin(Store()); }

    std::filesystem::path file;
};

TEST_F(PlaygroundTest, LoadsAsADevelopmentSceneAndRunsWithoutComplaint) {
    EXPECT_EQ(W().Scenes().ActiveSceneName(), "Playground");
    // A development scene is kept out of the build list, which is why the fixture loads it by file
    // path and not by name.
    EXPECT_FALSE(W().Scenes().BuildList().Contains("Playground"));
    Step(300);
    EXPECT_EQ(w.Errors(), 0u);
    EXPECT_EQ(W().GetLog().Count(LogLevel::Warning), 0u);
    EXPECT_TRUE(player->Object().ActiveSelf());
    auto* bg = S().FindBehaviour<game::ParallaxBackground>();
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->parallaxCamera) << "the main camera carries the parallax camera";
    EXPECT_EQ(bg->parallaxLayers.size(), 5u) << "sky, far, sun, mid and near";
}

TEST_F(PlaygroundTest, TheGearOpensTheDoor) {
    auto* door = At("Door").Get<game::Door>();
    ASSERT_TRUE(door && door->col);
    EXPECT_TRUE(door->col->Enabled());
    // Zero frames only places the player; StepUntil then runs the frames and stops as soon as the
    // gear reports open, within half a second.
    PlayerTo({42.5f, 0.0f}, 0);
    StepUntil([&] { return At("Gear").Get<game::Gear>()->isOpen; }, 30);
    EXPECT_FALSE(door->col->Enabled()) << "open";
    PlayerTo({46.5f, 0.0f}, 60);
    // A door still solid would push the player aside, so staying within 0.3 of the target shows
    // the way is free.
    EXPECT_NEAR(Position().x, 46.5f, 0.3f) << "the player stands in the doorway";
}

TEST_F(PlaygroundTest, BreakingTheCrateClearsBothBarriers) {
    auto* crate = At("Breakable").Get<game::Destructible>();
    ASSERT_NE(crate, nullptr);
    ASSERT_EQ(crate->targets.size(), 2u);
    // Each hit plays the break sound once, which gives the five counted below. The sixty frames
    // after the loop leave time for the crate and its barriers to go.
    for (int hit = 0; hit < 5; ++hit) {
        crate->Damage();
        Step(3);
    }
    Step(60);
    EXPECT_FALSE(crate->Object().ActiveSelf());
    EXPECT_FALSE(At("BarrierA").ActiveSelf());
    EXPECT_FALSE(At("BarrierB").ActiveSelf());
    EXPECT_EQ(OneShots("sfx/break"), 5u);
}

TEST_F(PlaygroundTest, TheWakeZoneHoldsItsThreeEnemiesUntilThePlayerComes) {
    auto* zone = S().FindBehaviour<game::EnemyTrigger>();
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(zone->Enimies.size(), 3u);
    for (const auto& e : zone->Enimies) {
        ASSERT_TRUE(e);
        // The constructor's ten frames last about 0.17 s, so the 0.1 s mark is already past.
        EXPECT_FALSE(e->ActiveSelf()) << e->Name() << " asleep after the first 0.1 s";
    }
    PlayerTo({58.5f, 0.0f}, 3);
    for (const auto& e : zone->Enimies) EXPECT_TRUE(e->ActiveSelf()) << e->Name();
}

TEST_F(PlaygroundTest, ThePlatformCarriesThePlayerAcrossThePit) {
    engine::GameObject& platform = At("MovingPlatform/Platform");
    auto* carrier = S().FindBehaviour<game::PlatformCarrier>();
    ASSERT_NE(carrier, nullptr);
    const glm::vec3 p = platform.GetTransform().Position();
    // Drops the player from half a unit above and allows twenty frames to land and be counted as a
    // rider.
    PlayerTo({p.x, p.y + 0.5f}, 20);
    ASSERT_EQ(carrier->RiderCount(), 1u);
    // The player's place relative to the platform is what must hold: after a second the platform
    // is over 1 unit away, yet this difference may change by no more than 0.05.
    const float offset = Position().x - platform.GetTransform().Position().x;
    const float from = platform.GetTransform().Position().x;
    Step(60);
    EXPECT_GT(std::abs(platform.GetTransform().Position().x - from), 1.0f) << "the platform moved";
    EXPECT_NEAR(Position().x - platform.GetTransform().Position().x, offset, 0.05f);
    EXPECT_TRUE(player->Object().ActiveSelf());
    EXPECT_GT(Position().y, -0.2f) << "still on top, not in the pit";
}

TEST_F(PlaygroundTest, ASawsKnockBackEndsEvenIfTheSawIsGone) {
    engine::GameObject& blade = At("Saw/Blade");
    auto* saw = blade.Get<game::DangerParent>();
    ASSERT_NE(saw, nullptr);
    EXPECT_FLOAT_EQ(saw->facingDir, -1.0f);
    const glm::vec3 at = blade.GetTransform().Position();
    PlayerTo({at.x, at.y - 0.5f}, 0);
    StepUntil([&] { return player->pushback; }, 20);
    ASSERT_TRUE(player->pushback);
    EXPECT_EQ(w.Log().CountOf(LogLevel::Info, "Saw"), 1u);
    EXPECT_LT(player->rb->Velocity().x, 0.0f) << "thrown the way the saw faces";
    // Takes the blade and its DangerParent along, so neither reference may be used after this. The
    // push-back has to end without them.
    S().Destroy(At("Saw"));
    // StepUntil gives back the frames it ran, so reaching the limit of 1200, twenty seconds, would
    // mean the push-back never ended.
    EXPECT_LT(StepUntil([&] { return !player->pushback; }, 1200), 1200);
}

TEST_F(PlaygroundTest, ACollectedCoinFliesToTheCounterAndCountsOnArrival) {
    engine::GameObject& icon = At("CoinCounter/Panel/Icon");
    auto* flights = S().FindBehaviour<game::CoinCollectedText>();
    ASSERT_NE(flights, nullptr);
    EXPECT_EQ(flights->animationTarget.Get(), &icon);
    auto* label = At("CoinCounter/Panel/Count").Get<engine::UiText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "300");
    const glm::vec3 coin = At("Coins/Coin1").GetTransform().Position();
    PlayerTo({coin.x, 0.0f}, 0);
    // The total rises when the flying coin arrives, not when the player touches it, so the flight
    // gets up to two seconds.
    StepUntil([&] { return GlobalDbValueCoins() > 300; }, 120);
    EXPECT_EQ(GlobalDbValueCoins(), 301);
    // Gives the label a frame to pick up the new total.
    Step();
    EXPECT_EQ(label->text, "301");
}

}  // namespace
