// The shop and advert prefabs the main menu places, pressed through their buttons as
// an input script presses them: the wiring of the data, end to end.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/ads/AdsKeeper.h"
#include "tests/game/ads/ads_test_support.h"

namespace {

using ads_testing::AdsWorld;
using ads_testing::json;
using game::GlobalDbValue;

// Builds a main-menu scene from prefab references, taps its buttons by path and checks the coins,
// lives, labels and panels that result. SetUp gives each test the same scene, and the store begins
// with 300 coins and 3 lives. Store values are checked straight after a tap, while labels changed
// by a purchase are read after one more Step, because their text follows the store in a later
// frame. The last test then builds a level scene of its own.
class ShopPrefabsTest : public AdsWorld {
protected:
    void SetUp() override {
        json canvas = {{"name", "Canvas"},
                       {"components", json::array({{{"type", "Canvas"}}})},
                       {"children", json::array({{{"prefab", "ShopPanel"}, {"name", "Shop"}}})}};
        // The coin panel and the keeper are roots beside the canvas, so panel paths start at
        // "NotEnoughCoins" and not at "Canvas".
        Build(json::array({canvas, {{"prefab", "NotEnoughCoinsPanel"}}, {{"prefab", "AdsKeeper"}}}), "MainMenu");
        Step(2);
        // An error logged during the build or the first two frames fails the test here, with the
        // log text as the message.
        for (const engine::LogLine& line : Logged().Captured())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }

    /// Presses and lets go of the button at `path`, as an input script's tap does.
    void Tap(const std::string& path) {
        // Press and release need a frame each. Only the press result is checked, so a path that
        // cannot be pressed fails the test, but the test runs on.
        bool pressed = false;
        W().Step(testing_support::kFrame, [&](engine::World& w) {
            pressed = w.Svc().ui->ScriptPointer(w.GetScene(), path, true, w.GetInput());
        });
        W().Step(testing_support::kFrame,
                 [&](engine::World& w) { w.Svc().ui->ScriptPointer(w.GetScene(), path, false, w.GetInput()); });
        EXPECT_TRUE(pressed) << path;
    }
    std::string Label(const std::string& path) { return Find<engine::UiText>(path).text; }
    // Asks for the state in the hierarchy, so an object under a hidden parent counts as hidden
    // whatever its own flag says.
    bool Shown(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
    /// What a player reads on a card: the labels shown in it that hold any text.
    std::vector<std::string> Readable(const std::string& card) {
        std::vector<engine::UiText*> labels;
        Obj(card).GetAllInChildren(labels);
        std::vector<std::string> out;
        for (const engine::UiText* label : labels)
            if (!label->text.empty()) out.push_back(label->text);
        return out;
    }
};

TEST_F(ShopPrefabsTest, TheShopStartsFromTheStore) {
    EXPECT_EQ(Label("Canvas/Shop/Coins/Text"), "300");
    EXPECT_EQ(Label("Canvas/Shop/Lives/Text"), "Lives : 3");
    EXPECT_EQ(Label("Canvas/Shop/Ember/State"), "Selected");
    EXPECT_FALSE(Shown("Canvas/Shop/Ember/Lock"));
    EXPECT_TRUE(Shown("Canvas/Shop/Frost/Lock"));
    EXPECT_EQ(Label("Canvas/Shop/Frost/Lock/Price"), "500");
    EXPECT_EQ(Label("Canvas/Shop/Verdant/Lock/Price"), "1000");
    EXPECT_FALSE(Shown("NotEnoughCoins/Panel"));
    EXPECT_NE(game::AdsKeeper::instance(w.Svc()).Get(), nullptr);
    EXPECT_TRUE(Ads().IsInitialized());
}

TEST_F(ShopPrefabsTest, ALockedCardReadsItsPriceAloneAndAnOwnedOneItsStateAlone) {
    using Texts = std::vector<std::string>;
    EXPECT_EQ(Readable("Canvas/Shop/Ember"), Texts{"Selected"});
    EXPECT_EQ(Readable("Canvas/Shop/Frost"), Texts{"500"});
    EXPECT_EQ(Readable("Canvas/Shop/Verdant"), Texts{"1000"});
    // Exactly Frost's price, so the single tap buys it. The card then reads "Choose" because Ember
    // is still the selected skin.
    SetCoins(500);
    Tap("Canvas/Shop/Frost");
    Step();
    EXPECT_EQ(Readable("Canvas/Shop/Frost"), Texts{"Choose"});
    EXPECT_EQ(Readable("Canvas/Shop/Verdant"), Texts{"1000"});
}

TEST_F(ShopPrefabsTest, BuyingAndChoosingASkinThroughItsButton) {
    Tap("Canvas/Shop/Frost");
    EXPECT_TRUE(Shown("NotEnoughCoins/Panel")) << "300 coins do not buy a 500-coin skin";
    // Each tap adds 100: 300 + 100 + 100 = 500, just enough for Frost.
    Tap("NotEnoughCoins/Panel/Window/FreeCoins");
    Tap("NotEnoughCoins/Panel/Window/FreeCoins");
    EXPECT_EQ(Coins(), 500);
    Tap("NotEnoughCoins/Panel/Window/Close");
    EXPECT_FALSE(Shown("NotEnoughCoins/Panel"));

    // The first tap on a locked card only buys: 500 coins go and Global_Skin stays 0. The second
    // tap, on the now owned card, chooses it and sets Global_Skin to 1.
    Tap("Canvas/Shop/Frost");
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Shown("Canvas/Shop/Frost/Lock"));
    EXPECT_EQ(GlobalDbValue::Global_Skin(Store()), 0);
    Tap("Canvas/Shop/Frost");
    Step();
    EXPECT_EQ(GlobalDbValue::Global_Skin(Store()), 1);
    EXPECT_EQ(Label("Canvas/Shop/Frost/State"), "Selected");
    EXPECT_EQ(Label("Canvas/Shop/Ember/State"), "Choose");
    EXPECT_EQ(Label("Canvas/Shop/Coins/Text"), "0");
}

TEST_F(ShopPrefabsTest, LivesFreeCoinsAndTheAdvertButton) {
    // A life costs 100 here, so 300 coins become 200, and the free coins bring them back to 300.
    Tap("Canvas/Shop/BuyLives");
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(Coins(), 200);
    Tap("Canvas/Shop/FreeCoins");
    EXPECT_EQ(Coins(), 300);

    Tap("Canvas/Shop/AdCoins");
    ASSERT_TRUE(Ads().IsShowing());
    Step(kSkipFrames);
    Tap("AdvertCard/Skip");
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_EQ(Coins(), 300) << "a skipped advert pays nothing";

    // An advert left to run for kAdvertFrames pays 100 coins. Lives stay at 4, which shows that
    // this button's reward is coins alone.
    Tap("Canvas/Shop/AdCoins");
    Step(kAdvertFrames);
    EXPECT_EQ(Coins(), 400);
    EXPECT_EQ(Lives(), 4);
    Step();
    EXPECT_EQ(Label("Canvas/Shop/Coins/Text"), "400");
}

TEST_F(ShopPrefabsTest, TheLevelAdvertButtonGivesALifeWhilePaused) {
    Build(json::array({{{"name", "Canvas"},
                        {"components", json::array({{{"type", "Canvas"}}})},
                        {"children", json::array({{{"prefab", "AdLifeButton"}}})}}}),
          "Level1");
    Step(2);
    // With a time scale of 0 scaled time stands still, so the advert must run to its end and pay
    // its life without relying on it.
    W().GetTime().SetTimeScale(0.0f);
    Tap("Canvas/AdLife");
    Step(kAdvertFrames);
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(Coins(), 300);
}

}  // namespace
