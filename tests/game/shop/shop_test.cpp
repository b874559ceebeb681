// The main menu's shop as the game runs it from scene data: skins bought and chosen,
// lives bought, the not-enough-coins panel, the free-coin controls and the labels.

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/UiText.h"
#include "game/shop/BuyLives.h"
#include "game/shop/CharacterSelect.h"
#include "game/shop/NotEnoughCoinsAds.h"
#include "game/shop/WtchAds.h"
#include "tests/game/ads/ads_test_support.h"

namespace {

using ads_testing::AdsWorld;
using ads_testing::json;
using ads_testing::Object;
using game::CharacterSelect;
using game::GlobalDbValue;

/// A skin entry with its lock overlay and its two labels as children.
json Skin(const std::string& name, int id, int price, bool defaultUnlock = false) {
    // The lock and label references are paths built from `name`, so the entry has to be a scene
    // root with a name of its own. The state label starts as "as placed", which lets a test tell
    // an untouched label from a written one.
    return Object(name,
                  json::array({{{"type", "CharacterSelect"},
                                {"characterID", id},
                                {"price", price},
                                {"defaultUnLock", defaultUnlock},
                                {"unlockGo", name + "/Lock"},
                                {"priceText", name + "/Price"},
                                {"stateText", name + "/State"}}}),
                  json::array({Object("Lock", json::array()),
                               Object("Price", json::array({{{"type", "Text"}}})),
                               Object("State", json::array({{{"type", "Text"}, {"text", "as placed"}}}))}));
}
// The component sits on the parent and shows or hides the child "Panel", so the parent stays
// active while the panel is hidden.
json Panel() {
    return Object("NotEnough", json::array({{{"type", "NotEnoughCoinsAds"}, {"panel", "NotEnough/Panel"}}}),
                  json::array({Object("Panel", json::array())}));
}
json LivesButton(int price) { return Object("BuyLives", json::array({{{"type", "BuyLives"}, {"price", price}}})); }

// Tests hand Start the scene's root objects, then call the shop components directly instead of
// sending pointer input. The helpers look objects up by path on each call, so they report the
// state at that moment.
class ShopTest : public AdsWorld {
protected:
    // The elements of an initializer_list are const, so they are copied into the array one by one.
    // The Step runs the first frame, after which locks and state labels can be checked.
    void Start(std::initializer_list<json> objects) {
        json all = json::array();
        for (const json& o : objects) all.push_back(o);
        Build(std::move(all), "MainMenu");
        Step();
    }
    CharacterSelect& Entry(const std::string& name) { return Find<CharacterSelect>(name); }
    std::string State(const std::string& name) { return Find<engine::UiText>(name + "/State").text; }
    // Reads the overlay's own active flag, without regard to its parents.
    bool Locked(const std::string& name) { return Obj(name + "/Lock").ActiveSelf(); }
    bool PanelShown() { return Obj("NotEnough/Panel").ActiveSelf(); }
};

TEST_F(ShopTest, ADefaultSkinIsOwnedOnAFreshStoreAndShowsItsState) {
    // Ember has id 0, equal to Global_Skin, so it reads "Selected". Frost is owned by default too,
    // but its id 1 differs, so it reads "Choose". Verdant has neither a default unlock nor a
    // stored mark and stays locked.
    Start({Skin("Ember", 0, 0, true), Skin("Frost", 1, 500, true), Skin("Verdant", 2, 800), Panel()});
    EXPECT_TRUE(Entry("Ember").isUnlock);
    EXPECT_FALSE(Locked("Ember"));
    EXPECT_EQ(State("Ember"), "Selected") << "Global_Skin is 0 on a fresh store";
    EXPECT_EQ(State("Frost"), "Choose");
    EXPECT_FALSE(Entry("Verdant").isUnlock);
    EXPECT_TRUE(Locked("Verdant"));
    EXPECT_EQ(State("Verdant"), "as placed") << "a locked entry leaves its state text alone";
    EXPECT_EQ(Find<engine::UiText>("Verdant/Price").text, "800");
    EXPECT_FALSE(Store().HasKey("character2")) << "looking at the unlock mark stores nothing";
}

TEST_F(ShopTest, TheStoredUnlockMarkDecidesOwnership) {
    // The key is "character" followed by the skin's id. The marks are stored before Start, so the
    // entries find them when the scene comes up.
    Store().SetInt("character1", 1);
    Store().SetInt("character2", 2);
    Start({Skin("Frost", 1, 500), Skin("Verdant", 2, 800), Panel()});
    EXPECT_TRUE(Entry("Frost").isUnlock);
    EXPECT_FALSE(Locked("Frost"));
    EXPECT_EQ(State("Frost"), "Choose");
    EXPECT_FALSE(Entry("Verdant").isUnlock) << "only 1 means owned";
    EXPECT_TRUE(Locked("Verdant"));
}

TEST_F(ShopTest, CoinsEqualToThePriceBuyTheSkinWithoutChoosingIt) {
    // The boundary case: 500 coins against a price of 500 must pass and leave 0.
    SetCoins(500);
    Start({Skin("Ember", 0, 0, true), Skin("Frost", 1, 500), Panel()});
    Entry("Frost").PickSkin();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Store().GetInt("character1"), 1);
    EXPECT_TRUE(Entry("Frost").isUnlock);
    EXPECT_FALSE(Locked("Frost"));
    EXPECT_EQ(GlobalDbValue::Global_Skin(Store()), 0) << "buying does not choose";
    EXPECT_FALSE(PanelShown());
    // Buying a skin makes no click sound of its own, unlike buying lives.
    EXPECT_EQ(Clicks(), 0u);
    // The unlock flag and the overlay have changed inside PickSkin already; the state labels are
    // checked only after a frame has refreshed them.
    Step();
    EXPECT_EQ(State("Frost"), "Choose");
    EXPECT_EQ(State("Ember"), "Selected");

    // The same call on an owned skin chooses it and costs nothing, so the coins stay at 0.
    Entry("Frost").PickSkin();
    EXPECT_EQ(GlobalDbValue::Global_Skin(Store()), 1);
    EXPECT_EQ(Coins(), 0);
    Step();
    EXPECT_EQ(State("Frost"), "Selected");
    EXPECT_EQ(State("Ember"), "Choose");

    Entry("Frost").PickSkin();
    Step();
    EXPECT_EQ(GlobalDbValue::Global_Skin(Store()), 1) << "a second pick changes nothing";
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(State("Frost"), "Selected");
}

TEST_F(ShopTest, TooFewCoinsForASkinOpenTheNotEnoughCoinsPanelSilently) {
    // One coin short of the price, the closest failing case.
    SetCoins(499);
    Start({Skin("Frost", 1, 500), Panel()});
    EXPECT_FALSE(PanelShown()) << "the panel starts hidden";
    // Unlock is called directly here, without PickSkin. A refused purchase must leave the coins,
    // the flag, the overlay and the stored mark as they were.
    Entry("Frost").Unlock();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Coins(), 499);
    EXPECT_FALSE(Entry("Frost").isUnlock);
    EXPECT_TRUE(Locked("Frost"));
    EXPECT_FALSE(Store().HasKey("character1"));
    EXPECT_EQ(Clicks(), 0u);
}

TEST_F(ShopTest, ThreeLivesForThreeHundredCoinsThenThePanel) {
    // The sums below rest on these starting values: 300 coins at 100 each buy exactly three lives,
    // 3 + 3 = 6. ASSERT stops the test if they differ.
    ASSERT_EQ(Coins(), 300);
    ASSERT_EQ(Lives(), 3);
    Start({LivesButton(100), Panel()});
    auto& buy = Find<game::BuyLives>("BuyLives");
    for (int i = 0; i < 3; ++i) buy.AddLives();
    EXPECT_EQ(Lives(), 6);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Clicks(), 3u);
    // The fourth try meets 0 coins: the panel opens, and neither lives nor coins move.
    buy.AddLives();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Lives(), 6);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Clicks(), 4u) << "the click sounds for a failed purchase too";
}

TEST_F(ShopTest, ThePanelClosesAndGivesFreeCoins) {
    Start({Panel(), Object("Free", json::array({{{"type", "WtchAds"}}}))});
    auto& panel = Find<game::NotEnoughCoinsAds>("NotEnough");
    // The component is reachable through the world's instance even while its panel is hidden,
    // which is how a failed purchase finds it.
    EXPECT_EQ(game::NotEnoughCoinsAds::instance(w.Svc()).Get(), &panel);
    panel.ShowUp();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Clicks(), 0u);
    // AddCoin pays 100 and clicks once. ShowUp and Close are silent, so the click count stays at 1
    // until the next coin control is used.
    panel.AddCoin();
    EXPECT_EQ(Coins(), 400);
    EXPECT_TRUE(PanelShown()) << "free coins leave the panel open";
    EXPECT_EQ(Clicks(), 1u);
    panel.Close();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Clicks(), 1u);
    // This control works without the panel: the same 100 coins, 400 to 500, and one more click.
    Find<game::WtchAds>("Free").AddMoreCoin();
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Clicks(), 2u);
}

TEST_F(ShopTest, TheNewestPanelIsTheOneFailedPurchasesOpen) {
    // Both panels live in one scene. "Second" comes later in the list, so its component ends up as
    // the instance, and the first panel must stay hidden.
    Start({Skin("Frost", 1, 500), Panel(),
           Object("Second", json::array({{{"type", "NotEnoughCoinsAds"}, {"panel", "Second/Panel"}}}),
                  json::array({Object("Panel", json::array())}))});
    SetCoins(0);
    Entry("Frost").Unlock();
    EXPECT_TRUE(Obj("Second/Panel").ActiveSelf());
    EXPECT_FALSE(PanelShown());
}

TEST_F(ShopTest, TheLabelsFollowTheStoreEveryFrame) {
    // Each object carries a text and the component that writes it, and the component refers to
    // that text by the object's own name.
    Start({Object("Coins", json::array({{{"type", "Text"}}, {{"type", "MainMenuUpdateCoind"}, {"cointext", "Coins"}}})),
           Object("Lives", json::array({{{"type", "Text"}}, {{"type", "MainMenuLivesUpdate"}, {"text", "Lives"}}}))});
    Step();
    EXPECT_EQ(Find<engine::UiText>("Coins").text, "300");
    EXPECT_EQ(Find<engine::UiText>("Lives").text, "Lives : 3");
    // The values go straight into the store and no label is told. The next frame must pick them
    // up, and 1250 appears without a separator.
    SetCoins(1250);
    SetLives(0);
    Step();
    EXPECT_EQ(Find<engine::UiText>("Coins").text, "1250");
    EXPECT_EQ(Find<engine::UiText>("Lives").text, "Lives : 0");
}

TEST_F(ShopTest, ThePlayerDeathHandlerReachesThePanelByName) {
    Start({Panel()});
    // Type and operation are looked up by string, so renaming either one breaks such callers at
    // run time and not at compile time. The ASSERTs keep a failed lookup from being dereferenced.
    const engine::TypeInfo* type = W().Types().Find("NotEnoughCoinsAds");
    ASSERT_NE(type, nullptr);
    const engine::OperationInfo* show = type->FindOperation("ShowUp");
    ASSERT_NE(show, nullptr);
    show->Call(Find<game::NotEnoughCoinsAds>("NotEnough"), nullptr);
    EXPECT_TRUE(PanelShown());
}

}  // namespace
