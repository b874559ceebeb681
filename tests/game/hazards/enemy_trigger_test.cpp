// The wake-up zone: its enemies live through the level's first 0.1 s, sleep until
// the player walks in, and wake on every entry of the player.
#include <gtest/gtest.h>

#include "game/hazards/EnemyTrigger.h"
#include "tests/game/level/level_test_support.h"

namespace {

// Counts the hooks an enemy gets, to see that it initialised before sleeping.
class Waker : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder&) {}
    void OnFirstFrame() override { ++firstFrames; }
    void OnFrame() override { ++frames; }
    int firstFrames = 0;
    int frames = 0;
};

class EnemyTriggerTest : public level_test::LevelRig {
protected:
    EnemyTriggerTest() {
        W().Types().Register<Waker>("Waker");
        Ground();
        Services();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& e = Loose("Enemy" + std::to_string(i), {12.0f + 2.0f * i, 0.5f}, {0.8f, 0.8f}, "Enemy");
            wakers[i] = &e.AddBehaviour<Waker>();
        }
        zone = &Trigger<game::EnemyTrigger>("WakeZone", {6.0f, 1.0f}, {1.0f, 2.0f});
        for (Waker* k : wakers) zone->Enimies.emplace_back(&k->Object());
    }

    int Awake() {
        int n = 0;
        for (Waker* k : wakers)
            if (k && k->Object().ActiveSelf()) ++n;
        return n;
    }

    Waker* wakers[3] = {};
    game::EnemyTrigger* zone = nullptr;
};

TEST_F(EnemyTriggerTest, EnemiesLiveTheFirstTenthOfASecondThenSleepUntilThePlayerComes) {
    MakePlayer();
    Step(6);
    EXPECT_EQ(Awake(), 3);
    for (Waker* k : wakers) EXPECT_EQ(k->firstFrames, 1) << "initialised before sleeping";
    Step(1);  // 0.1 s after the first frame
    EXPECT_EQ(Awake(), 0);
    const int framesAsleep = wakers[0]->frames;
    Step(30);
    EXPECT_EQ(wakers[0]->frames, framesAsleep);

    PlayerTo({6.0f, 0.0f}, 3);
    EXPECT_EQ(Awake(), 3);
    PlayerTo({0.0f, 0.0f}, 3);
    EXPECT_EQ(Awake(), 3) << "leaving does not put them back to sleep";
}

TEST_F(EnemyTriggerTest, EveryEntryWakesThemAgainAndDestroyedOnesAreSkipped) {
    MakePlayer();
    Step(10);
    PlayerTo({6.0f, 0.0f}, 3);
    ASSERT_EQ(Awake(), 3);
    wakers[0]->Object().SetActive(false);  // a kill floor, say
    S().Destroy(wakers[1]->Object());
    Step();
    wakers[1] = nullptr;
    PlayerTo({0.0f, 0.0f}, 3);
    PlayerTo({6.0f, 0.0f}, 3);
    EXPECT_TRUE(wakers[0]->Object().ActiveSelf());
    EXPECT_EQ(Awake(), 2);
}

TEST_F(EnemyTriggerTest, AnEntryInTheFirstTenthIsUndoneByTheDelayedSwitchOff) {
    MakePlayer();
    Step();
    PlayerTo({6.0f, 0.0f}, 3);  // in the zone within the first 0.1 s
    EXPECT_EQ(Awake(), 3);
    Step(10);
    EXPECT_EQ(Awake(), 0) << "the switch-off comes anyway";
    PlayerTo({0.0f, 0.0f}, 3);
    PlayerTo({6.0f, 0.0f}, 3);
    EXPECT_EQ(Awake(), 3) << "and the next entry wakes them";
}

TEST_F(EnemyTriggerTest, OnlyThePlayerWakesThem) {
    Step(10);
    Loose("Crate", {6.0f, 3.0f});
    Step(60);
    EXPECT_EQ(Awake(), 0);
}

}  // namespace
