// The level-clear screen: stars revealed one a second from its first frame, the
// coins it records, and its Next button after an advert that was not watched.

#include "engine/ads/AdCard.h"
#include "game/level/Coin.h"
#include "tests/game/level/level_end_support.h"

namespace {

using namespace level_end_testing;

// Steps simulated time after the goal has opened the level-clear panel and checks which stars are
// lit, what the advert service has been asked for and which scene is active. Tests that go through
// ReachGoalOf use the panel, body and LevelClear that it builds. The coin test and the warning
// test attach their own LevelClear to a separate object instead, because they need control over
// its creation or a scene without a goal.
class LevelClearTest : public LevelEndTest {
protected:
    std::vector<bool> StarsShown() const {
        std::vector<bool> out;
        // ActiveSelf reads the star's own flag, so the answer does not depend on the panel being
        // active.
        for (const auto& star : clear->stars) out.push_back(star->ActiveSelf());
        return out;
    }
    void ReachGoalOf(const std::string& level, int stars) {
        MakeLevel(level, stars);
        SetLevelIndex(1);
        // Must come before Enter: with the flag at 0 the goal requests the cutscene, which would
        // replace the level while the stars are still being timed.
        GlobalDbValue::SetGlobal_CutsceneDone(Store(), 1);
        Enter(*body);
        ASSERT_TRUE(panel->ActiveSelf());
    }
};

TEST_F(LevelClearTest, StarsAppearOneASecondInListOrderFromTheScreensFirstFrame) {
    ReachGoalOf("Level1", 3);
    // The panel's first frame follows the frame in which the goal showed it.
    EXPECT_EQ(StarsShown(), (std::vector<bool>{false, false, false}));
    struct Step {
        double seconds;
        std::vector<bool> shown;
    };
    // The waits add up to 0.95, 1.05, 2.05 and 3.05 s, so the first star is caught just before and
    // just after its second.
    for (const Step& s : {Step{0.95, {false, false, false}}, Step{0.1, {true, false, false}},
                          Step{1.0, {true, true, false}}, Step{1.0, {true, true, true}}}) {
        StepSeconds(s.seconds);
        EXPECT_EQ(StarsShown(), s.shown);
    }
}

TEST_F(LevelClearTest, FourStarsTakeFourSecondsAndNoStarsFinishAtOnce) {
    ReachGoalOf("Level1", 4);
    StepSeconds(3.9);
    EXPECT_EQ(StarsShown(), (std::vector<bool>{true, true, true, false}));
    StepSeconds(0.2);
    EXPECT_EQ(StarsShown(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(LevelClearTest, AScreenWithoutStarsEndsItsSequenceAtOnce) {
    ReachGoalOf("Level1", 0);
    Step(2);
    EXPECT_EQ(S().Sequences().CountNamed(clear, "ShowCoin"), 0u);
}

TEST_F(LevelClearTest, ItRecordsTheCoinTotalWhenCreatedAndTheActiveCoinsWhenItStarts) {
    Load("Level1");
    GlobalDbValue::SetGlobal_Coin(Store(), 120);
    engine::GameObject& a = Obj("CoinA");
    a.AddBehaviour<game::Coin>().id = "a";
    engine::GameObject& b = Obj("CoinB");
    b.AddBehaviour<game::Coin>().id = "b";
    b.SetActive(false);
    engine::GameObject& screen = S().CreateConstructing("Screen");
    // Hidden before construction finishes, so that LevelClear is not created until
    // SetActive(true). The total moves from 120 to 150 in between, which tells the two moments
    // apart.
    screen.SetActive(false);
    auto& lc = screen.AddBehaviour<game::LevelClear>();
    S().FinishConstruction(screen);
    Step();
    GlobalDbValue::SetGlobal_Coin(Store(), 150);
    screen.SetActive(true);
    EXPECT_EQ(lc.beforecoin, 150) << "created when first shown";
    Step();
    ASSERT_EQ(lc.list.size(), 1u);
    EXPECT_EQ(lc.list[0]->id, "a");
}

TEST_F(LevelClearTest, AnAdvertCutShortLeavesTheScreenUpAndNextShowsItAgain) {
    ReachGoalOf("Level1", 3);
    // Passes the five seconds after which the goal's advert shows; the next 2.1 s leave it
    // part-way when its card is destroyed.
    StepSeconds(5.1);
    ASSERT_TRUE(Ads().IsShowing());
    StepSeconds(2.1);
    engine::GameObject* card = S().FindByPath(engine::AdCard::kRootName);
    ASSERT_NE(card, nullptr);
    S().Destroy(*card);
    Step(2);
    EXPECT_FALSE(Ads().IsShowing());
    // Longer than the 1.2 s in which a fully watched advert reaches Level2 at the end of this
    // test, so a wrong move would show.
    StepSeconds(2.0);
    EXPECT_EQ(Active(), "Level1") << "the player stays on the level-clear screen";
    EXPECT_TRUE(panel->ActiveSelf());
    // The showing used the loaded advert up: Next loads it and shows it once loaded.
    const std::uint64_t shows = Ads().ShowRequests();
    clear->Next();
    EXPECT_EQ(Ads().ShowRequests(), shows) << "waits for the fresh load";
    Step(2);
    EXPECT_EQ(Ads().ShowRequests(), shows + 1);
    EXPECT_TRUE(Ads().IsShowing());
    clear->Next();
    EXPECT_EQ(Ads().ShowRequests(), shows + 1) << "no second request while one shows";
    // Watched to the end, it loads the next level.
    StepSeconds(engine::AdService::kAdvertSeconds + 0.2);
    StepSeconds(1.2);
    EXPECT_EQ(Active(), "Level2");
}

TEST_F(LevelClearTest, NextWithoutALevelEndAdvertOnlyWarns) {
    Load("Level1");
    engine::GameObject& screen = Obj("Screen");
    auto& lc = screen.AddBehaviour<game::LevelClear>();
    Step();
    lc.Next();
    EXPECT_TRUE(Warned("LevelClear: the level has no level-end advert to show"));
}

}  // namespace
