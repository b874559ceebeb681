// Coins: collected once and for good under their own key, the coin-collected event,
// the pooled images that fly to the counter and credit one coin each on arrival,
// and the counter label.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiText.h"
#include "game/level/Coin.h"
#include "game/level/CoinCollectedText.h"
#include "game/level/TotalCoin.h"
#include "game/persistence/GameEventsManager.h"
#include "tests/game/level/level_test_support.h"

namespace {

using engine::LogLevel;
using game::Coin;
using game::CoinCollectedText;
using game::GlobalDbValue;
using level_test::CountingTemplate;
using level_test::kFrame;

// The coin and the flights log different texts when there is no hub, so a test can count the two
// warnings separately.
constexpr const char* kNoHubForCoin = "GameEventsManager nahi mil rha hai ";
constexpr const char* kNoHubForFlights = "GameEventsManager available nhi hai game me ";

class CoinTest : public level_test::LevelRig {
protected:
    CoinTest() {
        Ground();
        Services();
        // Gives the collect sound a known name, which OneShots() then counts.
        sound->soundcoinCollect = engine::AudioClip("sfx/coin");
    }

    // Where a test uses both, Hub() is called before Flights(), so the hub already exists when the
    // flights are created. The handler added here counts the event in `raised` and is itself one
    // of the hub's subscribers.
    game::GameEventsManager& Hub() {
        auto& hub = S().CreateObject("GameEventsManager").AddBehaviour<game::GameEventsManager>();
        hub.onCoinCollected.Subscribe(this, "Count", [this](engine::Transform&) { ++raised; });
        return hub;
    }

    // `pool` is the number of images made up front and `perCoin` the number of flights started for
    // each coin. The owner sits far away at (-50, -50), so an image's position tells whether it is
    // still parked or has been sent to a coin.
    CoinCollectedText& Flights(int pool, int perCoin) {
        counter = &S().CreateObject("Counter");
        counter->GetTransform().SetPosition({20.0f, 8.0f, 0.0f});
        engine::GameObject& o = S().CreateConstructing("CoinCollectedText");
        o.GetTransform().SetPosition({-50.0f, -50.0f, 0.0f});
        auto& c = o.AddBehaviour<CoinCollectedText>();
        c.coinPrefab = image;
        c.animationTarget.Reset(counter);
        // The pool is built while construction finishes, so its size and prefab have to be set
        // before that.
        c.maxCoinInQueu = pool;
        c.animateCoinamount = perCoin;
        S().FinishConstruction(o);
        return c;
    }

    // The picture is a child with its own object, so it can be hidden while the coin itself stays
    // active. The id and the link to the picture are set before construction finishes, as the coin
    // uses both from its first frame.
    Coin& MakeCoin(const std::string& id, glm::vec2 at) {
        engine::GameObject& o = S().CreateConstructing("Coin");
        o.GetTransform().SetPosition({at, 0.0f});
        o.SetLayer(Layer("Item"));
        auto& box = o.AddBehaviour<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {0.6f, 0.6f};
        auto& coin = o.AddBehaviour<Coin>();
        coin.id = id;
        coin.coinParticle = burst;
        engine::GameObject& visual = S().CreateConstructing("Visual", &o.GetTransform());
        auto& sr = visual.AddBehaviour<engine::SpriteRenderer>();
        sr.sprite.sprite = &pictureSprite;
        coin.visual.Reset(&sr);
        S().FinishConstruction(o);
        return coin;
    }

    /// A body with two colliders on `layer`, both overlapping whatever it is put on.
    engine::GameObject& TwoColliderBody(glm::vec2 at, const char* layer = "Player") {
        // Both colliders belong to one body, so placing it on a coin yields two contacts for the
        // same touch. Without gravity the body stays where it is put, and the overlap lasts.
        const int number = W().Svc().physics->GetLayers().NameToLayer(layer);
        engine::GameObject& o = S().CreateConstructing("Toucher");
        o.SetLayer(number);
        o.GetTransform().SetPosition({at, 0.0f});
        auto& body = o.AddBehaviour<engine::RigidBody>();
        body.gravityScale = 0.0f;
        o.AddBehaviour<engine::BoxCollider>().size = {0.4f, 0.4f};
        engine::GameObject& second = S().CreateConstructing("Second", &o.GetTransform());
        second.SetLayer(number);
        second.AddBehaviour<engine::BoxCollider>().size = {0.3f, 0.3f};
        S().FinishConstruction(o);
        return o;
    }

    int Coins() { return GlobalDbValue::Global_Coin(Store()); }
    engine::GameObject& Visual(Coin& c) { return c.visual->Object(); }

    /// Steps frame by frame, recording the frame (counted from now) of each rise of
    /// the coin total.
    std::vector<int> RisesOver(int frames) {
        std::vector<int> rises;
        int last = Coins();
        for (int f = 1; f <= frames; ++f) {
            Step();
            const int now = Coins();
            // Adds the frame once per coin, so a jump of two in one frame is listed twice and the
            // list is as long as the total rise. A fall adds nothing but becomes the new starting
            // point.
            for (int i = last; i < now; ++i) rises.push_back(f);
            last = now;
        }
        return rises;
    }

    // Only its address matters: the picture starts as non-null, so a test can see when the coin
    // clears it.
    engine::Sprite pictureSprite{};
    // The templates are held here as well as in the prefabs below, so a test can read how many
    // copies were built.
    std::shared_ptr<CountingTemplate> imageT = std::make_shared<CountingTemplate>("CoinImage");
    std::shared_ptr<CountingTemplate> burstT = std::make_shared<CountingTemplate>("CoinBurst", 0.5f);
    engine::Prefab image = imageT;
    engine::Prefab burst = burstT;
    engine::GameObject* counter = nullptr;
    int raised = 0;
};

TEST_F(CoinTest, AFreshCoinShowsAndWritesItsUnmarkedKey) {
    Coin& coin = MakeCoin("c-fresh", {4.0f, 0.5f});
    EXPECT_FALSE(Store().HasKey("c-fresh"));
    Step();
    EXPECT_TRUE(Store().HasKey("c-fresh"));
    // The default of -1 differs from both stored states, so a 0 here proves the key was really
    // written and not just missing.
    EXPECT_EQ(Store().GetInt("c-fresh", -1), 0);
    EXPECT_TRUE(Visual(coin).ActiveSelf());
    EXPECT_EQ(coin.soundManager.Get(), sound);
}

// The mark is stored before the coin exists, as after an earlier visit. The player then stands on
// the coin for ten frames without event or sound, so hiding the picture is not the only effect of
// the mark.
TEST_F(CoinTest, ACollectedCoinStartsHiddenAndCannotBeCollected) {
    Hub();
    Store().SetInt("c-old", 1);
    Coin& coin = MakeCoin("c-old", {4.0f, 0.5f});
    MakePlayer();
    Step(5);
    EXPECT_FALSE(Visual(coin).ActiveSelf());
    PlayerTo({4.0f, 0.0f}, 10);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(OneShots("sfx/coin"), 0u);
    EXPECT_EQ(Store().GetInt("c-old", -1), 1);
}

TEST_F(CoinTest, EnemiesAndOtherBodiesPassThroughCoinsWithoutCollectingThem) {
    // The project's collision matrix lets only the Player layer touch items.
    for (const char* layer : {"Default", "Enemy", "Ground", "Platform"}) {
        SCOPED_TRACE(layer);
        // The coins of earlier passes remain in place, so each layer gets its own id and its own
        // key to check.
        const std::string id = std::string("c-") + layer;
        MakeCoin(id, {4.0f, 3.0f});
        Step(2);
        engine::GameObject& body = TwoColliderBody({4.0f, 3.0f}, layer);
        Step(10);
        EXPECT_EQ(raised, 0);
        EXPECT_EQ(Store().GetInt(id, -1), 0);
        // Removed at once, so the next pass tests its layer without this body overlapping the new
        // coin.
        S().DestroyImmediate(body);
    }
}

// The second contact comes while the picture's object is still active, so the coin has to remember
// that it was taken. Event, sound, burst and stored mark must each happen once.
TEST_F(CoinTest, TouchingCollectsOnceEvenWithTwoContactsInOneFrame) {
    Hub();
    Coin& coin = MakeCoin("c-twice", {4.0f, 3.0f});
    Step(2);
    TwoColliderBody({4.0f, 3.0f});
    StepUntil([&] { return raised > 0; }, 5);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(OneShots("sfx/coin"), 1u);
    EXPECT_EQ(Store().GetInt("c-twice", -1), 1);
    EXPECT_EQ(burstT->built, 1);
    EXPECT_EQ(coin.visual->GetSprite(), nullptr) << "the picture goes at once";
    EXPECT_TRUE(Visual(coin).ActiveSelf());
    // 0.3 s are 18 frames: after 17 the object is still active, and one more hides it.
    Step(17);
    EXPECT_TRUE(Visual(coin).ActiveSelf());
    Step(1);
    EXPECT_FALSE(Visual(coin).ActiveSelf()) << "its object 0.3 s later";
    EXPECT_TRUE(coin.Object().ActiveSelf()) << "the coin itself stays";
    // The body still overlaps the coin during these frames, so a lasting contact must not collect
    // it again.
    Step(30);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Named("CoinBurst"), 0u) << "the burst went after its particle time";
}

// Five coins with one image each must add exactly five, however much their flights overlap.
TEST_F(CoinTest, EachCoinIsWorthOneCoinPerImageArrivingWithinItsFlightTime) {
    Hub();
    Flights(8, 1);
    std::vector<Coin*> coins;
    for (int i = 0; i < 5; ++i) coins.push_back(&MakeCoin("c-row-" + std::to_string(i), {3.0f + i, 0.5f}));
    MakePlayer({-3.0f, 0.0f});
    Step(3);
    const int before = Coins();
    EXPECT_EQ(before, 300);
    for (Coin* c : coins) {
        // Four frames on each of five coins make 20, fewer than the 24 frames of the shortest
        // flight (0.4 s). No image can land during the walk, so the count that starts after it
        // sees all five arrivals.
        PlayerTo({c->GetTransform().Position().x, 0.0f}, 4);
        PlayerTo({-3.0f, 0.0f}, 0);
    }
    ASSERT_EQ(raised, 5);
    const std::vector<int> rises = RisesOver(90);
    EXPECT_EQ(Coins(), before + 5);
    ASSERT_EQ(rises.size(), 5u);
    // 1.2 s are 72 frames, plus one for the frame in which the arrival is credited.
    EXPECT_LE(rises.back(), 73) << "the last arrives within 1.2 s of the last contact";
    Step(120);
    EXPECT_EQ(Coins(), before + 5) << "and nothing more";
}

TEST_F(CoinTest, WithThreeImagesACoinRaisesTheTotalByThreeInSingleSteps) {
    Hub();
    Flights(8, 3);
    MakeCoin("c-triple", {4.0f, 0.5f});
    MakePlayer();
    Step(2);
    PlayerTo({4.0f, 0.0f}, 0);
    // Reaching the limit of 10 means the touch never came, so the test stops here instead of
    // counting from a wrong frame.
    ASSERT_LT(StepUntil([&] { return raised > 0; }, 10), 10);
    // Read after the event was raised: the total rises on arrival, not on contact, so all three
    // coins are still to come.
    const int before = Coins();
    const std::vector<int> rises = RisesOver(80);
    EXPECT_EQ(Coins(), before + 3);
    ASSERT_EQ(rises.size(), 3u);
    for (int f : rises) {
        // The bounds are the flight times in frames with one frame of slack: 0.4 * 60 - 1 = 23 and
        // 1.2 * 60 + 1 = 73.
        EXPECT_GE(f, 23) << "no flight is shorter than 0.4 s";
        EXPECT_LE(f, 73) << "none longer than 1.2 s";
    }
}

// Calls AnimateCoin directly, without a touch, so the queue can be checked right after the flights
// start and before any frame has run.
TEST_F(CoinTest, ImagesAreMadeOnceHiddenAtTheTopLevelAndLandOnTheCounter) {
    Hub();
    CoinCollectedText& flights = Flights(4, 2);
    EXPECT_EQ(imageT->built, 4) << "made when created";
    ASSERT_EQ(flights.coinsQueue.size(), 4u);
    for (const auto& img : flights.coinsQueue) {
        EXPECT_FALSE(img->ActiveSelf());
        EXPECT_EQ(img->GetTransform().Parent(), nullptr);
        EXPECT_EQ(img->GetTransform().Position(), glm::vec3(-50.0f, -50.0f, 0.0f));
    }
    Coin& coin = MakeCoin("c-land", {4.0f, 0.5f});
    Step(2);
    // Remembered before the flights start, because taking an image changes the front of the queue.
    engine::GameObject* first = flights.coinsQueue.front().Get();
    flights.AnimateCoin(coin.GetTransform());
    EXPECT_EQ(imageT->built, 4) << "collecting makes no images";
    EXPECT_TRUE(first->ActiveSelf());
    // While flying, the image is a child of the counter, so it moves along with it. Its world
    // position must still begin at the coin.
    EXPECT_EQ(first->GetTransform().Parent(), &counter->GetTransform());
    EXPECT_NEAR(first->GetTransform().Position().x, 4.0f, 1e-4f) << "starts on the coin";
    // Each image used goes straight to the back. With four images and two flights, a b c d becomes
    // c d a b, so the first one is now at index 2.
    EXPECT_EQ(flights.coinsQueue[2].Get(), first) << "back in the queue at once";
    // The counter moves with the view while the images fly: they land on it anyway.
    for (int i = 0; i < 80; ++i) {
        counter->GetTransform().SetPosition(counter->GetTransform().Position() + glm::vec3(0.05f, 0.0f, 0.0f));
        Step();
        if (!first->ActiveSelf()) break;
    }
    EXPECT_FALSE(first->ActiveSelf()) << "hidden on arrival";
    // The counter moves 0.05 per frame, so a tolerance of 0.06 allows for a lag of one frame and
    // no more.
    EXPECT_NEAR(first->GetTransform().Position().x, counter->GetTransform().Position().x, 0.06f);
    EXPECT_NEAR(first->GetTransform().Position().y, 8.0f, 1e-3f);
}

// Two images serve three flights: a, b, then a again while its first flight is still under way.
// The credit belongs to the flight and not to the image, so the total still rises by three, and
// both images end up hidden.
TEST_F(CoinTest, APoolSmallerThanTheFlightsReusesImagesAndStillCreditsEveryFlight) {
    Hub();
    CoinCollectedText& flights = Flights(2, 3);
    Coin& coin = MakeCoin("c-pool", {4.0f, 0.5f});
    Step(2);
    const int before = Coins();
    flights.AnimateCoin(coin.GetTransform());
    EXPECT_EQ(imageT->built, 2);
    EXPECT_EQ(flights.coinsQueue.size(), 2u);
    Step(80);
    EXPECT_EQ(Coins(), before + 3);
    for (const auto& img : flights.coinsQueue) EXPECT_FALSE(img->ActiveSelf());
}

// Ten frames are well short of the shortest flight of 24, so nothing has landed when the unload
// comes. The 90 frames after it outlast the longest flight, so a credit that survived the unload
// would show.
TEST_F(CoinTest, FlightsCutShortByAnUnloadAddNothing) {
    Hub();
    CoinCollectedText& flights = Flights(4, 3);
    Coin& coin = MakeCoin("c-unload", {4.0f, 0.5f});
    Step(2);
    const int before = Coins();
    flights.AnimateCoin(coin.GetTransform());
    Step(10);
    S().UnloadNonPersistent();
    Step(90);
    EXPECT_EQ(Coins(), before);
}

// Taking the coin does not depend on the hub: the mark, the sound and the hiding still happen.
// Only the event is missing, so no flight starts and the total stays at the 300 of a fresh store.
TEST_F(CoinTest, WithoutAHubTheCoinIsStillTakenButNothingIsCredited) {
    Flights(4, 1);
    Coin& coin = MakeCoin("c-nohub", {4.0f, 0.5f});
    MakePlayer();
    Step(2);
    PlayerTo({4.0f, 0.0f}, 0);
    ASSERT_LT(StepUntil([&] { return Store().GetInt("c-nohub", 0) == 1; }, 10), 10);
    Step(80);
    EXPECT_EQ(w.Log().CountOf(LogLevel::Warning, kNoHubForCoin), 1u);
    EXPECT_EQ(w.Log().CountOf(LogLevel::Warning, kNoHubForFlights), 1u);
    EXPECT_EQ(OneShots("sfx/coin"), 1u);
    EXPECT_FALSE(Visual(coin).ActiveSelf());
    EXPECT_EQ(Coins(), 300);
}

TEST_F(CoinTest, TheFlightsUnsubscribeWhenDestroyed) {
    game::GameEventsManager& hub = Hub();
    CoinCollectedText& flights = Flights(2, 1);
    Step();
    // Two handlers: the counting one from Hub() and the one of the flights. Only the second may go
    // when the flights are destroyed.
    EXPECT_EQ(hub.onCoinCollected.HandlerCount(), 2u);
    S().Destroy(flights.Object());
    Step();
    EXPECT_EQ(hub.onCoinCollected.HandlerCount(), 1u);
    // The hub still exists at that point, so unsubscribing must find it without a warning.
    EXPECT_EQ(w.Log().CountOf(LogLevel::Warning, kNoHubForFlights), 0u);
}

// Both coins start while their common key is still 0, so both show. Taking the first sets the key,
// which is all the second shares with it; the second therefore has to look at the store when
// touched, not only when it starts.
TEST_F(CoinTest, ACoinSharingItsIdWithACollectedOneIsGoneNextTime) {
    Hub();
    Coin& a = MakeCoin("c-shared", {4.0f, 0.5f});
    Coin& b = MakeCoin("c-shared", {9.0f, 0.5f});
    MakePlayer();
    Step(2);
    PlayerTo({4.0f, 0.0f}, 0);
    ASSERT_LT(StepUntil([&] { return raised > 0; }, 10), 10);
    EXPECT_EQ(a.visual->GetSprite(), nullptr);
    EXPECT_TRUE(Visual(b).ActiveSelf()) << "only hidden when it next starts";
    PlayerTo({9.0f, 0.0f}, 10);
    EXPECT_EQ(raised, 1) << "and it cannot be collected";
}

// The label is checked one frame after each change of the store, with no event raised in between.
// Large totals appear without separators and negative ones with their sign.
TEST_F(CoinTest, TheCounterShowsTheStoredTotalEveryFrame) {
    engine::GameObject& label = S().CreateObject("Count");
    auto& text = label.AddBehaviour<engine::UiText>();
    label.AddBehaviour<game::TotalCoin>().toatalcoinUI.Reset(&text);
    Step();
    EXPECT_EQ(text.text, "300") << "a fresh store";
    GlobalDbValue::SetGlobal_Coin(Store(), 1234567);
    Step();
    EXPECT_EQ(text.text, "1234567");
    GlobalDbValue::SetGlobal_Coin(Store(), -5);
    Step();
    EXPECT_EQ(text.text, "-5");
}

TEST_F(CoinTest, GenerateGuidGivesAFreshStandardGuid) {
    Coin& coin = MakeCoin("", {4.0f, 0.5f});
    // Replaces whatever id is there, so a second call on the same coin gives it a new key, and a
    // mark stored under the old one no longer applies to it.
    coin.GenerateGuid();
    const std::string first = coin.id;
    EXPECT_EQ(first.size(), 36u);
    EXPECT_TRUE(engine::IsGuidText(first)) << first;
    coin.GenerateGuid();
    EXPECT_NE(coin.id, first);
}

// ---- the Coin prefab across a reload ----

class CoinReloadTest : public level_test::LevelRig {};

TEST_F(CoinReloadTest, AReloadedSceneKeepsACollectedCoinHidden) {
    const std::string scene = R"({"format": 1, "name": "CoinReload", "objects": [
        {"prefab": "GameEventsManager", "name": "GameEventsManager"},
        {"prefab": "SoundManager", "name": "SoundManager"},
        {"prefab": "Coin", "name": "Coin", "position": [0, 0],
         "overrides": {".:Coin": {"id": "7d0f3a52-5b7e-4c0e-9b1a-2f4e8c6d9a10"}}},
        {"name": "Toucher", "layer": "Player", "position": [0, 3], "components": [
          {"type": "RigidBody", "gravityScale": 0}, {"type": "BoxCollider", "size": [0.5, 0.5]}]}]})";
    const char* id = "7d0f3a52-5b7e-4c0e-9b1a-2f4e8c6d9a10";
    // Loading returns an error text, so an empty result means the scene was read.
    ASSERT_EQ(W().Scenes().LoadSceneFromText(scene, "CoinReload.json"), "");
    Step(2);
    engine::GameObject* visual = S().FindByPath("Coin/Visual");
    ASSERT_NE(visual, nullptr);
    EXPECT_TRUE(visual->ActiveSelf());
    EXPECT_EQ(Store().GetInt(id, -1), 0);
    Place(*S().FindByPath("Toucher"), {0.0f, 0.0f});
    // More than the 18 frames after which a taken coin hides its picture.
    Step(40);
    EXPECT_EQ(Store().GetInt(id, -1), 1);
    EXPECT_FALSE(visual->ActiveSelf());

    // The same text is loaded again with the store left as it is, so the coin's mark is the only
    // thing carried over from the first run.
    ASSERT_EQ(W().Scenes().LoadSceneFromText(scene, "CoinReload.json"), "");
    Step(2);
    // Looked up again because the reload made new objects; the earlier pointer belongs to the old
    // scene.
    visual = S().FindByPath("Coin/Visual");
    ASSERT_NE(visual, nullptr);
    EXPECT_FALSE(visual->ActiveSelf()) << "starts hidden";
    // The first collection has already played the sound, so the second touch is compared with this
    // count and not with zero.
    const std::size_t sounds = OneShots("sfx/coin");
    Place(*S().FindByPath("Toucher"), {0.0f, 0.0f});
    Step(40);
    EXPECT_EQ(OneShots("sfx/coin"), sounds) << "and cannot be collected";
    EXPECT_EQ(Store().GetInt(id, -1), 1);
    EXPECT_EQ(w.Errors(), 0u);
}

}  // namespace
