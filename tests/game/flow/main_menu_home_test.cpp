// The main menu: its three panels, new game and level select from the level
// index, and clearing all progress.

#include "game/flow/MainMenuHome.h"
#include "game/settings/BestTimes.h"
#include "tests/game/flow/flow_test_support.h"

namespace {

using namespace flow_testing;
using game::MainMenuHome;

// Drives a MainMenuHome through its own commands and reads back which panel is active, how many
// clicks sounded and which scene is active. MakeHome comes first, because it loads the scene and
// wires the panels. A test then sets the level index, issues a command and calls FinishLoad before
// it reads Active(), since a load takes time to finish.
class MainMenuHomeTest : public FlowTest {
protected:
    MainMenuHomeTest() : FlowTest(4) {}

    struct Rig {
        MainMenuHome* home = nullptr;
        engine::GameObject* start = nullptr;
        engine::GameObject* shop = nullptr;
        engine::GameObject* levels = nullptr;
    };

    // The menu scene with its loader ready and the panels as the data leaves them.
    Rig MakeHome() {
        Load("MainMenu");
        Sound();
        Rig r;
        engine::GameObject& root = S().CreateConstructing("Menu");
        r.start = &S().CreateConstructing("Start", &root.GetTransform());
        // Start begins hidden while the other two stay shown, the reverse of what the tests
        // expect. A later ExpectPanel(r, 's') therefore proves that the menu set the panels
        // itself.
        r.start->SetActive(false);
        r.shop = &S().CreateConstructing("Shop", &root.GetTransform());
        r.levels = &S().CreateConstructing("LevelSelect", &root.GetTransform());
        r.home = &root.AddBehaviour<MainMenuHome>();
        r.home->startMenu = r.start;
        r.home->shopMenu = r.shop;
        r.home->LevelSelectMenu = r.levels;
        // Construction is finished only after the three panel fields are filled, so the menu has
        // its panels when it first runs in the Step below.
        S().FinishConstruction(root);
        Step();
        return r;
    }

    // The one panel shown: 's'tart, 'h'shop, 'l'evel select.
    static void ExpectPanel(const Rig& r, char which) {
        // Each panel is compared with the wanted letter, so the two hidden ones are checked as
        // well. With 'h' the expected values are false, true, false.
        EXPECT_EQ(r.start->ActiveSelf(), which == 's');
        EXPECT_EQ(r.shop->ActiveSelf(), which == 'h');
        EXPECT_EQ(r.levels->ActiveSelf(), which == 'l');
    }

    // Runs the loader's lead-in and the background load.
    void FinishLoad() { StepSeconds(1.2); }
};

TEST_F(MainMenuHomeTest, TheMenuOpensOnTheStartPanelAndSwitchesPanelsWithAClick) {
    Rig r = MakeHome();
    EXPECT_EQ(MainMenuHome::instance(w.Svc()).Get(), r.home);
    EXPECT_EQ(r.home->soundManager.Get(), game::SoundManager::instance(w.Svc()).Get());
    ExpectPanel(r, 's');
    r.home->ShowShopMenu();
    ExpectPanel(r, 'h');
    r.home->ShowStartMenu();
    ExpectPanel(r, 's');
    // The two clicks belong to the two Show calls; opening the menu added none.
    EXPECT_EQ(Clicks(), 2u);
    r.home->OnContinueGameClicked();
    ExpectPanel(r, 's');
    EXPECT_FALSE(Scenes().LoadPending());
}

TEST_F(MainMenuHomeTest, WithIndex0BothNewGameAndLevelSelectStartTheCutsceneWithoutAClick) {
    for (bool viaLevelSelect : {false, true}) {
        SCOPED_TRACE(viaLevelSelect);
        Rig r = MakeHome();
        SetLevelIndex(0);
        // Drops the sounds recorded so far, so the zero below speaks only for this pass's command.
        Audio().Clear();
        if (viaLevelSelect) r.home->ShowLevelSelectMenu();
        else r.home->OnNewGameClicked();
        EXPECT_EQ(Clicks(), 0u);
        // Holds on the level select pass too: with index 0 that command starts a load instead of
        // opening the list.
        ExpectPanel(r, 's');
        FinishLoad();
        EXPECT_EQ(Active(), "cutScene");
    }
}

TEST_F(MainMenuHomeTest, WithIndex4NewGameLoadsLevel4WithAClickAndLevelSelectOpensTheList) {
    Rig r = MakeHome();
    SetLevelIndex(4);
    r.home->ShowLevelSelectMenu();
    ExpectPanel(r, 'l');
    EXPECT_EQ(Clicks(), 1u);
    r.home->OnNewGameClicked();
    EXPECT_EQ(Clicks(), 2u);
    FinishLoad();
    EXPECT_EQ(Active(), "Level4");
    EXPECT_EQ(LevelIndex(), 4);
}

TEST_F(MainMenuHomeTest, PastTheLastLevelNewGameOpensTheLastLevelAndKeepsTheProgress) {
    Rig r = MakeHome();
    SetLevelIndex(5);  // cleared Level4, the last of this build
    r.home->OnNewGameClicked();
    FinishLoad();
    EXPECT_EQ(Active(), "Level4");
    EXPECT_EQ(LevelIndex(), 5) << "every level stays unlocked";
}

TEST_F(MainMenuHomeTest, ClearPrefsBringsBackTheDefaultsAndLeavesThePanels) {
    Rig r = MakeHome();
    // Leaves a panel other than the start panel open, so the later check can tell "left alone"
    // from "reset to start".
    r.home->ShowShopMenu();
    Audio().Clear();
    // All three values differ from the defaults expected later (300 coins, 3 lives, index 0), so
    // reading those defaults shows that the clear took effect.
    GlobalDbValue::SetGlobal_Coin(Store(), 12);
    GlobalDbValue::SetGlobal_Lives(Store(), 0);
    SetLevelIndex(2);
    const fs::path dataDir = W().Svc().dataDir;
    ASSERT_TRUE(game::BestTimes(dataDir, Logged()).Record("Level1", 42.5));
    ASSERT_TRUE(fs::exists(dataDir / game::BestTimes::kFileName));
    r.home->ClearPrefs();
    EXPECT_FALSE(fs::exists(dataDir / game::BestTimes::kFileName)) << "all data includes the best times";
    // A new BestTimes is built after the clear, so the answer cannot come from the object that
    // recorded 42.5.
    EXPECT_FALSE(game::BestTimes(dataDir, Logged()).Best("Level1").has_value());
    EXPECT_TRUE(fs::exists(dataDir / "settings.db")) << "the store is emptied, not removed";
    EXPECT_EQ(Clicks(), 1u);
    ExpectPanel(r, 'h');
    EXPECT_EQ(GlobalDbValue::Global_Coin(Store()), 300);
    EXPECT_EQ(GlobalDbValue::Global_Lives(Store()), 3);
    EXPECT_EQ(LevelIndex(), 0);
    r.home->ShowLevelSelectMenu();
    FinishLoad();
    EXPECT_EQ(Active(), "cutScene") << "the next level-select press leads to the cutscene";
}

}  // namespace
