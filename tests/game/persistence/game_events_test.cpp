// The game events hub.
#include <gtest/gtest.h>

#include "game/persistence/GameEventsManager.h"
#include "tests/fixtures/HeadlessWorld.h"

using game::GameEventsManager;
using testing_support::HeadlessWorld;

// A subscription is identified by its owner pointer and name, and the same pair may be held more
// than once. Removing one of a's two entries takes the later, so the calls go from 1, 2, 3 to 1, 2
// and not to 2, 3.
TEST(GameEvents, HandlersRunInOrderTwiceWhenSubscribedTwiceAndUnsubscribeRemovesOne) {
    game::GameEvent<> e;
    std::vector<int> calls;
    int a = 0, b = 0;
    e.Raise();  // no handlers: nothing happens
    e.Subscribe(&a, "On", [&] { calls.push_back(1); });
    e.Subscribe(&b, "On", [&] { calls.push_back(2); });
    e.Subscribe(&a, "On", [&] { calls.push_back(3); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    e.Unsubscribe(&a, "On");  // the last occurrence goes
    e.Unsubscribe(&a, "Other");  // never subscribed: no change
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(GameEvents, HandlerAddedDuringARaiseRunsFromTheNextRaise) {
    game::GameEvent<> e;
    int late = 0;
    int owner = 0;
    // Each raise adds one more Late handler. The first raise leaves one waiting; the second runs
    // that one and adds another, which must not run yet, so late is 1 and not 2.
    e.Subscribe(&owner, "Adder", [&] { e.Subscribe(&owner, "Late", [&] { ++late; }); });
    e.Raise();
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(late, 1);
}

TEST(GameEvents, FirstHubWinsSurvivesLoadsAndLaterHubsRemoveThemselves) {
    HeadlessWorld w;
    auto& first = w.Scene().CreateObject("Events").AddBehaviour<GameEventsManager>();
    EXPECT_EQ(GameEventsManager::instance(w.Svc()).Get(), &first);
    w.Scene().UnloadNonPersistent();
    ASSERT_TRUE(GameEventsManager::instance(w.Svc()));

    auto& secondObj = w.Scene().CreateObject("Events2");
    // The weak Ref is taken while the object is alive. After the step the plain reference would
    // dangle, but the Ref can still be asked whether its object exists.
    engine::Ref<engine::GameObject> second(&secondObj);
    secondObj.AddBehaviour<GameEventsManager>();
    w.Step();
    EXPECT_FALSE(second) << "the later hub destroys its own object";
    EXPECT_EQ(GameEventsManager::instance(w.Svc()).Get(), &first);

    int coins = 0;
    first.onCoinCollected.Subscribe(&coins, "Count", [&](engine::Transform&) { ++coins; });
    auto& coin = w.Scene().CreateObject("Coin");
    // Goes through the hub's own method instead of raising the event directly, which shows that
    // CoinCollected passes the transform on to the handlers of onCoinCollected.
    GameEventsManager::instance(w.Svc())->CoinCollected(coin.GetTransform());
    EXPECT_EQ(coins, 1);
}

TEST(GameEvents, DestroyedHubLeavesTheInstanceEmptyForTheNextOne) {
    HeadlessWorld w;
    auto& obj = w.Scene().CreateObject("Events");
    obj.AddBehaviour<GameEventsManager>();
    // Destruction is immediate and no step follows, so the instance must already be cleared when
    // the object goes. Otherwise the next hub would count as a later one and remove itself.
    w.Scene().DestroyImmediate(obj);
    EXPECT_FALSE(GameEventsManager::instance(w.Svc()));
    auto& next = w.Scene().CreateObject("Events").AddBehaviour<GameEventsManager>();
    EXPECT_EQ(GameEventsManager::instance(w.Svc()).Get(), &next);
}
