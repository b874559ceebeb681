// Starting the advert service once per run, and the one keeper object that survives
// scene loads.

#include <string>

#include <gtest/gtest.h>

#include "game/ads/AdsInitializer.h"
#include "game/ads/AdsKeeper.h"
#include "tests/game/ads/ads_test_support.h"

namespace {

using ads_testing::AdsWorld;
using ads_testing::json;
using ads_testing::Object;
using engine::LogLevel;
using game::AdsKeeper;

/// The keeper's object as the game's data has it: the keeper and the initialiser.
json Keeper(const std::string& gameId = "5123456") {
    // Both behaviours sit on one object, so removing a surplus keeper takes its initialiser with
    // it. The id parameter lets a test tell a later keeper's data from the first one's.
    return Object("AdsKeeper",
                  json::array({{{"type", "AdsKeeper"}}, {{"type", "AdsInitializer"}, {"_androidGameId", gameId}}}));
}

class AdsInitializerTest : public AdsWorld {};

TEST_F(AdsInitializerTest, InitialisesOnCreationInTestModeAndSaysSoOnItsFirstFrame) {
    Build(json::array({Object("Ads", json::array({{{"type", "AdsInitializer"},
                                                    {"_androidGameId", "5123456"},
                                                    {"_iOSGameId", "7654321"}}}))}));
    // `Build` has created the objects but no frame has run, so the checks up to `Step()` see what
    // happens at creation alone.
    auto& init = Find<game::AdsInitializer>("Ads");
    // The data gives an id for each platform, and this run must pick the Android one.
    EXPECT_EQ(init._gameId, "5123456");
    // The data doesn't mention test mode, so this is the behaviour's default.
    EXPECT_TRUE(init._testMode);
    EXPECT_EQ(Ads().InitializeRequests(), 1u);
    EXPECT_FALSE(Ads().IsInitialized()) << "the service answers in the frame step";
    EXPECT_FALSE(Logs(LogLevel::Info, "Ads Start"));
    Step();
    EXPECT_TRUE(Ads().IsInitialized());
    EXPECT_TRUE(Ads().IsTestMode());
    EXPECT_TRUE(Logs(LogLevel::Info, "Ads Start"));
    EXPECT_TRUE(Logs(LogLevel::Info, "Advert service initialisation complete."));
}

TEST_F(AdsInitializerTest, LaterInitialisersChangeNothing) {
    Build(json::array({Object("Ads", json::array({{{"type", "AdsInitializer"}, {"_androidGameId", "5123456"}}}))}));
    Step();
    // Both values differ from the first scene's, so a second initialisation would show in the
    // service's state.
    Build(json::array({Object("Ads", json::array({{{"type", "AdsInitializer"},
                                                    {"_androidGameId", "other"},
                                                    {"_testMode", false}}}))}),
          "Level2");
    Step();
    auto& second = Find<game::AdsInitializer>("Ads");
    // An explicit call must also find the service started and send no further request.
    second.InitializeAds();
    Step();
    EXPECT_EQ(second._gameId, "other");
    EXPECT_EQ(Ads().InitializeRequests(), 1u);
    EXPECT_TRUE(Ads().IsTestMode());
    EXPECT_EQ(Logged().CountOf(LogLevel::Info, "Advert service initialisation complete."), 1u);
    // Each initialiser logs its own first frame, hence two lines here against a single completion
    // line.
    EXPECT_EQ(Logged().CountOf(LogLevel::Info, "Ads Start"), 2u);
}

TEST_F(AdsInitializerTest, AFailureIsLoggedWithItsKindAndMessage) {
    // The failure has to be set up before `Build`, because the request is made as soon as the
    // object is created.
    Ads().FailInitialization(engine::AdInitializationError::InternalError, "The service is down");
    Build(json::array({Object("Ads", json::array({{{"type", "AdsInitializer"}, {"_androidGameId", "5123456"}}}))}));
    Step();
    EXPECT_FALSE(Ads().IsInitialized());
    EXPECT_TRUE(Logs(LogLevel::Error, "Advert service initialisation failed: InternalError - The service is down"));
}

TEST_F(AdsInitializerTest, AGameIdMissingFromTheDataFailsCleanly) {
    Build(json::array({Object("Ads", json::array({{{"type", "AdsInitializer"}}}))}));
    Step();
    EXPECT_FALSE(Ads().IsInitialized());
    // A missing id is reported in the same form as a failure of the service: the kind, then the
    // message.
    EXPECT_TRUE(Logs(LogLevel::Error, "Advert service initialisation failed: InvalidArgument - The game id is empty"));
}

TEST_F(AdsInitializerTest, AnUnsupportedDeviceIsNotAsked) {
    // Set before `Build` for the same reason: the initialiser checks for support when it is
    // created.
    Ads().SetSupported(false);
    Build(json::array({Object("Ads", json::array({{{"type", "AdsInitializer"}, {"_androidGameId", "5123456"}}}))}));
    Step();
    EXPECT_EQ(Ads().InitializeRequests(), 0u);
    // The id is chosen even though no request follows, and the first-frame log line still appears.
    EXPECT_EQ(Find<game::AdsInitializer>("Ads")._gameId, "5123456");
    EXPECT_TRUE(Logs(LogLevel::Info, "Ads Start"));
}

class AdsKeeperTest : public AdsWorld {};

TEST_F(AdsKeeperTest, TheFirstKeeperSurvivesSceneLoadsAndLaterOnesRemoveThemselves) {
    Build(json::array({Keeper()}), "MainMenu");
    AdsKeeper* first = AdsKeeper::instance(w.Svc()).Get();
    ASSERT_NE(first, nullptr);
    // Persistence is what carries the object through the scene load below.
    EXPECT_TRUE(first->Object().IsPersistent());
    Step();

    Build(json::array({Keeper("second")}), "Level1");
    AdsKeeper* second = nullptr;
    for (auto* k : S().FindBehaviours<AdsKeeper>(true))
        if (k != first) second = k;
    // This has to be checked before the next `Step()`, which removes the object and would leave
    // the pointer dangling.
    ASSERT_NE(second, nullptr) << "the later keeper exists until the end of its first frame";
    EXPECT_TRUE(second->Object().IsDestroyPending());
    // The newcomer must not take over the instance, even while it still exists.
    EXPECT_EQ(AdsKeeper::instance(w.Svc()).Get(), first);
    Step();
    const auto keepers = S().FindBehaviours<AdsKeeper>(true);
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0], first);
    EXPECT_EQ(AdsKeeper::instance(w.Svc()).Get(), first);
    // The first keeper made the one request; the second scene's initialiser added none.
    EXPECT_EQ(Ads().InitializeRequests(), 1u) << "the removed keeper's initialiser found the service started";
    EXPECT_EQ(Logged().CountOf(LogLevel::Info, "Ads Start"), 1u) << "and, removed at once, never had a first frame";
}

TEST_F(AdsKeeperTest, TwoKeepersInOneSceneLeaveOne) {
    Build(json::array({Keeper(), Keeper()}), "MainMenu");
    Step();
    const auto keepers = S().FindBehaviours<AdsKeeper>(true);
    ASSERT_EQ(keepers.size(), 1u);
    // The test doesn't fix which of the two stays, just that the survivor is the one `instance`
    // returns.
    EXPECT_EQ(AdsKeeper::instance(w.Svc()).Get(), keepers[0]);
}

}  // namespace
