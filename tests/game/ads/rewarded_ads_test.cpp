// The three rewarded-advert behaviours, run against the engine's advert service as
// the game runs them: who gets what for a completed advert, what a skipped one or
// another unit's completion changes (nothing), the load requests and their log lines.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/AdCard.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/ads/RewardedAdsButton.h"
#include "game/ads/RewardedAdsButtonCoins.h"
#include "game/ads/RewardedAdsLevelEnd.h"
#include "game/flow/MainMenuHome.h"
#include "tests/game/ads/ads_test_support.h"

namespace {

using ads_testing::AdsWorld;
using ads_testing::json;
using ads_testing::Object;
using engine::AdShowCompletionState;
using engine::LogLevel;

json Initializer() {
    return Object("Ads", json::array({{{"type", "AdsInitializer"}, {"_androidGameId", "5123456"}}}));
}
// Extra fields land on the same component as the type. For example, {"_androidAdUnitId":
// "Bonus_Unit"} gives an advert with its own unit, while one without fields keeps its component's
// default, Rewarded_Android.
json Advert(const std::string& name, const std::string& type, json fields = json::object()) {
    fields["type"] = type;
    return Object(name, json::array({fields}));
}

// A test calls `Start`, then shows the advert, then ends it with `WatchToTheEnd` or `SkipIt`. Both
// endings count frames from the show, so a test that steps in between has to allow for those
// frames.
class RewardedAdsTest : public AdsWorld {
protected:
    /// A scene with the initialiser and `advert`, run until the advert's first-frame
    /// load has been answered.
    void Start(json advert, json extra = json::array()) {
        // The initialiser comes first in the scene, ahead of the advert that makes a load request
        // on its first frame. `Build` replaces the whole scene, so `Start` may be called again
        // within one test; coins and lives are in the store and carry over.
        json objects = json::array({Initializer(), std::move(advert)});
        for (auto& o : extra) objects.push_back(o);
        Build(std::move(objects));
        Step(2);
    }
    /// Runs until the shown advert has played to its end.
    void WatchToTheEnd() { Step(kAdvertFrames); }
    /// Waits for the Skip button and presses Escape.
    void SkipIt() {
        // Escape counts as Skip only once the button is there, so the wait is checked before the
        // key goes down. Key down and key up take a frame each.
        Step(kSkipFrames);
        ASSERT_TRUE(Ads().CanSkip());
        W().Step(testing_support::kFrame, [](engine::World& w) { w.GetInput().KeyDown(engine::Key::Escape); });
        W().Step(testing_support::kFrame, [](engine::World& w) { w.GetInput().KeyUp(engine::Key::Escape); });
        ASSERT_FALSE(Ads().IsShowing());
    }
};

TEST_F(RewardedAdsTest, TheUnitInUseIsTheAndroidUnitAndEachAdvertLoadsOnItsFirstFrame) {
    Start(Advert("Custom", "RewardedAdsButtonCoins", {{"_androidAdUnitId", "Bonus_Unit"}}),
          json::array({Advert("Default", "RewardedAdsLevelEnd")}));
    // The unit in use is copied from the Android field, so a custom value must show up here and
    // the other advert must fall back to its default.
    EXPECT_EQ(Find<game::RewardedAdsButtonCoins>("Custom")._adUnitId, "Bonus_Unit");
    auto& levelEnd = Find<game::RewardedAdsLevelEnd>("Default");
    EXPECT_EQ(levelEnd._adUnitId, "Rewarded_Android");
    EXPECT_EQ(levelEnd._iOSAdUnitId, "Rewarded_iOS");
    EXPECT_EQ(levelEnd._soundManager.Get(), game::SoundManager::instance(w.Svc()).Get());
    EXPECT_TRUE(Logs(LogLevel::Info, "Loading Ad: Bonus_Unit"));
    EXPECT_TRUE(Logs(LogLevel::Info, "Loading Ad: Rewarded_Android"));
    EXPECT_TRUE(Logs(LogLevel::Info, "Ad Loaded: Bonus_Unit"));
    EXPECT_TRUE(Logs(LogLevel::Info, "Ad Loaded: Rewarded_Android"));
    EXPECT_TRUE(Ads().IsLoaded("Bonus_Unit"));
    // Two adverts made one request each: while time runs, the load is not repeated on the second
    // frame.
    EXPECT_EQ(Ads().LoadRequests(), 2u);
}

// Coins start at 300 in every case, so only the amount afterwards is listed. A reward is either
// 100 coins or one life, and the other value must stay as it was.
struct RewardCase {
    const char* name;
    const char* type;
    bool paused;
    int lives;
    int coinsAfter;
    int livesAfter;
};

// The base fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CompletedAdvertPays : public RewardedAdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(CompletedAdvertPays, TheRewardOfItsRule) {
    const RewardCase& c = GetParam();
    SetCoins(300);
    SetLives(c.lives);
    Start(Advert("Advert", c.type));
    // Time stops only after `Start`, so the first-frame load is made and answered under running
    // time in the paused cases too.
    if (c.paused) W().GetTime().SetTimeScale(0.0f);
    const engine::OperationInfo* show = W().Types().Find(c.type)->FindOperation("ShowAd");
    ASSERT_NE(show, nullptr);
    // The operation is looked up by type name, so one test body serves both button classes. The
    // advert is the only component on its object, which makes `front()` the right target.
    show->Call(*Obj("Advert").Behaviours().front(), nullptr);
    ASSERT_TRUE(Ads().IsShowing());
    // After 299 frames nothing may have been paid; the single step that follows is the 300th and
    // brings the reward. This pins the payout to the card's last frame.
    Step(kAdvertFrames - 1);
    EXPECT_EQ(Coins(), 300) << "nothing before the end";
    EXPECT_EQ(Lives(), c.lives);
    Step();
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(Lives(), c.livesAfter);
    EXPECT_EQ(ItemSounds(), 1u);
}

// The menu button gives a life when the game is paused or no life is left, and otherwise coins.
// The coins button looks at the lives alone, so pausing changes nothing for it. A life is added,
// not set: -2 becomes -1, which still leaves the player without one. The last argument turns each
// case's name into the test's name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Rules, CompletedAdvertPays,
    ::testing::Values(RewardCase{"MenuButtonPausedWithLivesLeftGivesALife", "RewardedAdsButton", true, 3, 300, 4},
                      RewardCase{"MenuButtonRunningWithThreeLivesGivesCoins", "RewardedAdsButton", false, 3, 400, 3},
                      RewardCase{"MenuButtonRunningWithNoLifeGivesALife", "RewardedAdsButton", false, 0, 300, 1},
                      RewardCase{"MenuButtonRunningBelowZeroGivesALife", "RewardedAdsButton", false, -1, 300, 0},
                      RewardCase{"CoinsButtonWithTwoLivesGivesCoins", "RewardedAdsButtonCoins", false, 2, 400, 2},
                      RewardCase{"CoinsButtonWithNoLifeGivesALife", "RewardedAdsButtonCoins", false, 0, 300, 1},
                      RewardCase{"CoinsButtonBelowZeroGivesALife", "RewardedAdsButtonCoins", false, -2, 300, -1},
                      RewardCase{"CoinsButtonPausedStillGivesCoins", "RewardedAdsButtonCoins", true, 2, 400, 2}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST_F(RewardedAdsTest, ASkippedAdvertPaysNothingOnAnyButton) {
    for (const char* type : {"RewardedAdsButton", "RewardedAdsButtonCoins"}) {
        SCOPED_TRACE(type);
        SetCoins(300);
        SetLives(0);
        Start(Advert("Advert", type));
        // The sound recording is not reset between the two passes, so the count is compared with
        // its value before the show.
        const std::size_t sounds = ItemSounds();
        W().Types().Find(type)->FindOperation("ShowAd")->Call(*Obj("Advert").Behaviours().front(), nullptr);
        SkipIt();
        // Running for another full advert after the skip would expose a reward that arrives late.
        Step(kAdvertFrames);
        EXPECT_EQ(Coins(), 300);
        EXPECT_EQ(Lives(), 0);
        EXPECT_EQ(ItemSounds(), sounds);
    }
}

TEST_F(RewardedAdsTest, ACompletionForAnotherUnitIsIgnored) {
    SetCoins(300);
    SetLives(3);
    Start(Advert("Advert", "RewardedAdsButtonCoins"));
    auto& advert = Find<game::RewardedAdsButtonCoins>("Advert");
    // The handler is called directly, without a show. The identifiers differ from the advert's own
    // by platform, letter case or a trailing space, so the comparison has to be exact.
    for (const char* unit : {"Rewarded_iOS", "rewarded_android", "Rewarded_Android ", ""})
        advert.OnShowCompleted(unit, AdShowCompletionState::Completed);
    advert.OnShowCompleted("Rewarded_Android", AdShowCompletionState::Unknown);
    advert.OnShowCompleted("Rewarded_Android", AdShowCompletionState::Skipped);
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(ItemSounds(), 0u);
    // This last call proves that the handler was able to pay all along. With three lives left, the
    // reward is 100 coins.
    advert.OnShowCompleted("Rewarded_Android", AdShowCompletionState::Completed);
    EXPECT_EQ(Coins(), 400) << "its own unit does pay";
}

TEST_F(RewardedAdsTest, WhileTimeIsStoppedTheMenuButtonMakesOneLoadRequestAFrame) {
    Start(Advert("Advert", "RewardedAdsButton"));
    // `Start` has already caused a load, so requests and log lines are counted from here.
    const std::uint64_t requests = Ads().LoadRequests();
    const std::size_t lines = LogCount("Loading Ad: Rewarded_Android");
    Step(10);
    EXPECT_EQ(Ads().LoadRequests(), requests) << "no loads while the game runs";
    W().GetTime().SetTimeScale(0.0f);
    // The unit is already loaded, yet each stopped frame asks again: 60 frames, 60 requests and 60
    // log lines.
    Step(60);
    EXPECT_EQ(Ads().LoadRequests() - requests, 60u);
    EXPECT_EQ(LogCount("Loading Ad: Rewarded_Android") - lines, 60u);
    W().GetTime().SetTimeScale(0.5f);
    Step(5);
    EXPECT_EQ(Ads().LoadRequests() - requests, 60u) << "slowed time is not stopped time";
}

TEST_F(RewardedAdsTest, ShowingLoadsFirstExceptAtTheLevelEnd) {
    Start(Advert("Button", "RewardedAdsButton"),
          json::array({Advert("Coins", "RewardedAdsButtonCoins"), Advert("Goal", "RewardedAdsLevelEnd")}));
    const std::uint64_t loads = Ads().LoadRequests();
    // The level end shows without asking for a load, so it depends on the advert loaded on its
    // first frame.
    Find<game::RewardedAdsLevelEnd>("Goal").ShowAd();
    EXPECT_EQ(Ads().LoadRequests(), loads);
    EXPECT_EQ(Ads().ShowRequests(), 1u);
    // The first advert must be over before the buttons are tried. The two button calls that follow
    // have no frame between them, and both still count as show requests.
    Step(kAdvertFrames + 1);
    Find<game::RewardedAdsButton>("Button").ShowAd();
    EXPECT_EQ(Ads().LoadRequests(), loads + 1);
    Find<game::RewardedAdsButtonCoins>("Coins").ShowAd();
    EXPECT_EQ(Ads().LoadRequests(), loads + 2);
    EXPECT_EQ(Ads().ShowRequests(), 3u);
}

TEST_F(RewardedAdsTest, FailuresAreLoggedAndPayNothing) {
    SetCoins(300);
    SetLives(0);
    // The failure is set before `Start`, so the first-frame load already meets it.
    Ads().FailLoads(engine::AdLoadError::NoFill, "No advert to show");
    Start(Advert("Advert", "RewardedAdsButtonCoins"));
    EXPECT_TRUE(Logs(LogLevel::Warning, "Error loading Ad Unit Rewarded_Android: NoFill - No advert to show"));
    // This call asks for a load first, but that fails too, so the show ends as NotReady.
    Find<game::RewardedAdsButtonCoins>("Advert").ShowAd();
    Step();
    EXPECT_TRUE(Logs(LogLevel::Warning,
                     "Error showing Ad Unit Rewarded_Android: NotReady - Advert unit Rewarded_Android is not loaded"));
    Step(kAdvertFrames);
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Lives(), 0);

    Ads().ClearFailures();
    Ads().FailShows(engine::AdShowError::VideoPlayerError, "The player stopped");
    // The load needs a frame to be answered before the show. Otherwise the show could fail as
    // NotReady and never reach the player error under test.
    Find<game::RewardedAdsButtonCoins>("Advert").LoadAd();
    Step();
    Find<game::RewardedAdsButtonCoins>("Advert").ShowAd();
    Step(2);
    EXPECT_TRUE(
        Logs(LogLevel::Warning, "Error showing Ad Unit Rewarded_Android: VideoPlayerError - The player stopped"));
    EXPECT_EQ(Lives(), 0);
}

TEST_F(RewardedAdsTest, ACoinsButtonThatCannotAskForALoadSendsTheMenuHome) {
    Start(Advert("Advert", "RewardedAdsButtonCoins"),
          json::array({Object("Menu", json::array({{{"type", "MainMenuHome"},
                                                    {"startMenu", "Start"},
                                                    {"shopMenu", "Shop"},
                                                    {"LevelSelectMenu", "Levels"}}})),
                       Object("Start", json::array()), Object("Shop", json::array()),
                       Object("Levels", json::array())}));
    Step();
    game::MainMenuHome& menu = Find<game::MainMenuHome>("Menu");
    // Opening the shop hides the start menu, so finding it active later shows that the failed
    // request sent the menu home.
    menu.ShowShopMenu();
    ASSERT_FALSE(Obj("Start").ActiveSelf());
    engine::AdService* service = W().Svc().ads;
    // The service is removed for this one call and put back at once, so the world does not go on
    // without it. Both error lines are expected because the button still tries to show after the
    // load could not be requested.
    W().Svc().ads = nullptr;
    Find<game::RewardedAdsButtonCoins>("Advert").ShowAd();
    W().Svc().ads = service;
    EXPECT_TRUE(Obj("Start").ActiveSelf());
    EXPECT_FALSE(Obj("Shop").ActiveSelf());
    EXPECT_TRUE(Logs(LogLevel::Error, "No advert service: cannot load Ad Unit Rewarded_Android"));
    EXPECT_TRUE(Logs(LogLevel::Error, "No advert service: cannot show Ad Unit Rewarded_Android"));
}

class LevelEndAdvertTest : public RewardedAdsTest {
protected:
    void SetUp() override {
        // The scene is Level1 while the stored index is 2, so the level loaded afterwards reveals
        // that the index decides and not the scene's name.
        GlobalDbValue::SetGlobal_currentlevelIndex(Store(), 2);
        Start(Advert("Goal", "RewardedAdsLevelEnd"));
        Step();  // the scene's loader is ready
        Find<game::RewardedAdsLevelEnd>("Goal").ShowAd();
        ASSERT_TRUE(Ads().IsShowing());
    }
    using GlobalDbValue = game::GlobalDbValue;
};

TEST_F(LevelEndAdvertTest, ACompletedAdvertLoadsTheLevelOfTheStoredIndex) {
    WatchToTheEnd();
    EXPECT_EQ(Active(), "Level1") << "the loader's own wait comes first";
    // The loader waits about a second, 60 frames, before it switches; ten more give it room.
    Step(60 + 10);
    EXPECT_EQ(Active(), "Level2");
    EXPECT_EQ(ItemSounds(), 0u);
}

TEST_F(LevelEndAdvertTest, AnAdvertNotWatchedToTheEndLeavesThePlayerOnTheLevel) {
    // Its card (the next level's title) has no Skip; a skipped report and a card
    // cut short both leave the player where they are.
    EXPECT_FALSE(Ads().CanSkip());
    auto& advert = Find<game::RewardedAdsLevelEnd>("Goal");
    // Only the report is made up here: the card stays open, and the handler must not start a load
    // for a skipped advert.
    advert.OnShowCompleted(advert._adUnitId, AdShowCompletionState::Skipped);
    Step(2);
    EXPECT_TRUE(Ads().IsShowing());
    engine::GameObject* card = S().FindByPath(engine::AdCard::kRootName);
    ASSERT_NE(card, nullptr);
    S().Destroy(*card);
    // 420 frames cover a full advert and the loader's wait, so a level change that was only
    // delayed would still be caught.
    Step(kAdvertFrames + 120);
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_EQ(Active(), "Level1");
    EXPECT_EQ(GlobalDbValue::Global_currentlevelIndex(Store()), 2);
}

}  // namespace
