// Pausing in the game's own levels as a player meets it: a pause on the frames
// around a brawler's blow, switching windows, the loading screen, the game-over
// panel, the level-clear card, the checkpoint button and the new-game question,
// each played through an input script on the frames that matter.

#include <string>

#include "game/settings/LevelTimer.h"
#include "tests/game/flow/level_run_support.h"

namespace {

using namespace level_run;
using game::GlobalDbValue;

std::string Tap(std::uint64_t frame, const std::string& control) {
    return std::to_string(frame) + " tap " + control + "\n";
}

// The frame on which the brawler's first blow lands when nobody pauses.
std::uint64_t FirstBlowFrame() {
    LevelRun r;
    r.Start("Level1", kToTheBrawler);
    auto hit = r.RunUntil([&] { return r.Health() < 100.0f; }, 1500);
    EXPECT_TRUE(hit) << "the brawler never hit";
    return hit.value_or(0);
}

TEST(PauseOnAHit, EscAroundTheBlowHoldsTheGameUnderThePanel) {
    const std::uint64_t n = FirstBlowFrame();
    ASSERT_GT(n, 300u);
    constexpr std::uint64_t kHeld = 300;
    for (int offset : {-1, 0, 1}) {
        SCOPED_TRACE("Esc on the blow's frame " + std::to_string(offset));
        const std::uint64_t esc = n + offset;
        LevelRun r;
        r.Start("Level1", std::string(kToTheBrawler) + Tap(esc, "key:Escape") + Tap(esc + kHeld, "key:Escape"));
        r.RunTo(esc);
        ASSERT_TRUE(r.Paused()) << "the press paused at once";
        const float health = r.Health();
        const glm::vec2 at = r.Position();
        EXPECT_EQ(health, offset < 0 ? 100.0f : 90.0f) << "the blow lands before the pause or not at all";
        for (std::uint64_t f = esc + 1; f < esc + kHeld; f += 20) {
            r.RunTo(f);
            ASSERT_TRUE(r.Paused()) << "frame " << f;
            ASSERT_EQ(r.Health(), health) << "frame " << f;
            ASSERT_EQ(r.Position(), at) << "frame " << f;
        }
        EXPECT_EQ(r.Lives(), 3);
        // Resumed: the rest of the hit-stop plays out and the game runs at full speed.
        r.RunTo(esc + kHeld + 120);
        EXPECT_FALSE(r.Shown(kPausePanel));
        EXPECT_EQ(r.Clock().TimeScale(), 1.0f);
        EXPECT_LT(r.Health(), 100.0f) << "the brawler fights on";
    }
}

TEST(PauseOnAHit, AHitStopEndingDuringAPauseLeavesThePauseInPlace) {
    const std::uint64_t n = FirstBlowFrame();
    LevelRun r;
    r.Start("Level1", std::string(kToTheBrawler) + Tap(n, "key:Escape"));
    r.RunTo(n);
    ASSERT_TRUE(r.Paused());
    ASSERT_LT(r.Clock().ScaleAfterPause(), 1.0f) << "the blow's hit-stop is under way";
    r.RunTo(n + 120);  // two real seconds: the hit-stop's hold has long run out
    EXPECT_TRUE(r.Paused());
    EXPECT_LT(r.Clock().ScaleAfterPause(), 1.0f) << "the recovery waits for the pause";
    EXPECT_EQ(r.Health(), 90.0f);
}

TEST(PauseAndFocus, OnlyAPauseThatFocusLossMadeEndsWhenTheFocusReturns) {
    struct Case {
        const char* name;
        bool pauseOnFocusLoss;
        std::string script;
        bool pausedAt[3];  // after frames 250, 350 and 450
    };
    const Case cases[] = {
        {"on: away and back", true, "240 focus-lost\n340 focus-gained\n", {true, false, false}},
        {"on: paused by hand, away and back", true, Tap(200, "key:Escape") + "240 focus-lost\n340 focus-gained\n",
         {true, true, true}},
        {"on: away, resumed by hand, paused by hand, back", true,
         "240 focus-lost\n" + Tap(300, "key:Escape") + Tap(320, "key:P") + "340 focus-gained\n",
         {true, true, true}},
        {"on: away and back twice", true, "240 focus-lost\n300 focus-gained\n340 focus-lost\n440 focus-gained\n",
         {true, true, false}},
        {"off: away and back", false, "240 focus-lost\n340 focus-gained\n", {false, false, false}},
        {"off: paused by hand, away and back", false,
         Tap(200, "key:Escape") + "240 focus-lost\n340 focus-gained\n", {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRun r;
        r.World().Config().SetFlag(engine::Setting::PauseOnFocusLoss, c.pauseOnFocusLoss);
        r.Start("Level1", "10 down key:Right\n" + c.script);
        for (int i = 0; i < 3; ++i) {
            r.RunTo(250 + 100 * i);
            EXPECT_EQ(r.Paused(), c.pausedAt[i]) << "after frame " << 250 + 100 * i;
            EXPECT_EQ(r.Shown("MenuManager/Gui"), !c.pausedAt[i]);
        }
    }
}

TEST(PauseWhileLoading, PausePressesDoNothingAndTheLoadEnds) {
    struct Case {
        const char* button;
        const char* arrives;
    };
    const Case cases[] = {
        {"MenuManager/PauseMenu/Card/Restart", "Level1"},
        {"MenuManager/PauseMenu/Card/Checkpoint", "Level1"},
        {"MenuManager/PauseMenu/Card/MainMenu", "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LevelRun r;
        // Paused, a load from the panel, then every pause control during its 1 s screen.
        r.Start("Level1", Tap(200, "key:Escape") + Tap(210, std::string("button:") + c.button) +
                              Tap(216, "key:Escape") + Tap(226, "key:P") + Tap(236, "pad:Start") +
                              Tap(246, "key:Escape"));
        r.RunTo(211);
        ASSERT_TRUE(r.Shown(kLoadingScreen));
        EXPECT_EQ(r.Clock().TimeScale(), 1.0f) << "the loader's wait runs";
        r.RunTo(250);
        EXPECT_EQ(r.Clock().TimeScale(), 1.0f);
        EXPECT_EQ(r.Scene(), "Level1") << "still on the loading screen";
        r.RunTo(320);
        EXPECT_EQ(r.Scene(), c.arrives);
        EXPECT_FALSE(r.Shown(kLoadingScreen));
        EXPECT_EQ(r.Clock().TimeScale(), 1.0f);
        EXPECT_FALSE(r.Clock().Paused());
        if (game::MenuManager* menu = r.Menu()) EXPECT_FALSE(menu->Paused());
        EXPECT_EQ(r.Errors(), 0u);
    }
}

TEST(PauseAtTheGoal, NoPauseOverTheLevelClearCardOrTheLoadToTheNextLevel) {
    LevelRun r;
    std::string script;
    // Every second from the goal on: under the card, during the advert and the load
    // (P and Start, as Esc would skip the advert).
    for (std::uint64_t f = 215; f < 1200; f += 30) script += Tap(f, (f - 215) % 60 ? "pad:Start" : "key:P");
    GlobalDbValue::SetGlobal_CutsceneDone(r.Store(), 1);
    GlobalDbValue::SetGlobal_currentlevelIndex(r.Store(), 1);
    r.Start("Level1", script);
    r.RunTo(200);
    const engine::GameObject* goal = r.w.Scene().FindByPath("Goal");
    ASSERT_NE(goal, nullptr);
    r.PutPlayer(glm::vec2(goal->GetTransform().Position()));
    auto card = r.RunUntil([&] { return r.Shown("MenuManager/LevelClearPanel"); }, 240);
    ASSERT_TRUE(card) << "the goal opened the level-clear card";
    auto seen = r.RunUntil(
        [&] {
            EXPECT_FALSE(r.Shown(kPausePanel)) << "frame " << r.Frame();
            return r.Scene() == "Level2";
        },
        1200);
    ASSERT_TRUE(seen) << "the advert led on to the next level; at frame " << r.Frame() << " in " << r.Scene();
    r.RunTo(*seen + 60);
    EXPECT_EQ(r.Scene(), "Level2");
    EXPECT_EQ(r.Clock().TimeScale(), 1.0f);
    EXPECT_FALSE(r.Shown(kPausePanel));
}

// Plays to the brawler's first blow on the last life, which ends it (the blow
// lands on frame `n`), with `more` of the script after that.
void PlayToGameOver(LevelRun& r, std::uint64_t n, const std::string& more) {
    GlobalDbValue::SetGlobal_Lives(r.Store(), 1);
    r.Start("Level1", std::string(kToTheBrawler) + more);
    r.RunTo(n - 20);
    r.Player()->health = 10.0f;
    r.RunTo(n);
    ASSERT_TRUE(r.Shown(kGameOverPanel));
    ASSERT_EQ(r.Lives(), 0);
}

TEST(GameOver, ThePlayerTakesNoActionAndTheTimerStops) {
    const std::uint64_t n = FirstBlowFrame();
    // Run, jump, dash and attack at the panel, and try to pause.
    std::string script = std::to_string(n + 30) + " down key:Right\n";
    for (std::uint64_t f = n + 40; f < n + 200; f += 20)
        script += Tap(f, "key:J") + Tap(f + 5, "key:K") + Tap(f + 10, "key:L") + Tap(f + 15, "key:Escape");
    LevelRun r;
    PlayToGameOver(r, n, script);
    r.RunTo(n + 20);
    const glm::vec2 at = r.Position();
    const int coins = r.Coins();
    ASSERT_TRUE(game::LevelTimer::instance);
    const double time = game::LevelTimer::instance->Elapsed();
    r.RunTo(n + 240);
    EXPECT_TRUE(r.Shown(kGameOverPanel));
    EXPECT_FALSE(r.Shown(kPausePanel));
    EXPECT_EQ(r.Position(), at);
    EXPECT_EQ(r.Coins(), coins);
    EXPECT_EQ(game::LevelTimer::instance->Elapsed(), time);
}

TEST(GameOver, ThePanelsButtonsWork) {
    const std::uint64_t n = FirstBlowFrame();
    struct Case {
        const char* button;
        const char* arrives;
    };
    for (const Case& c : {Case{"Restart", "Level1"}, Case{"Checkpoint", "Level1"}, Case{"MainMenu", "MainMenu"}}) {
        SCOPED_TRACE(c.button);
        LevelRun r;
        PlayToGameOver(r, n, Tap(n + 60, std::string("button:") + kGameOverPanel + "/Card/" + c.button));
        r.RunTo(n + 61);
        EXPECT_TRUE(r.Shown(kLoadingScreen));
        r.RunTo(n + 180);
        EXPECT_EQ(r.Scene(), c.arrives);
        EXPECT_FALSE(r.Shown(kGameOverPanel));
        EXPECT_EQ(r.Clock().TimeScale(), 1.0f);
        EXPECT_EQ(r.Errors(), 0u);
    }
    // The advert's life closes the panel and the game goes on.
    LevelRun r;
    PlayToGameOver(r, n, Tap(n + 60, std::string("button:") + kGameOverPanel + "/Card/Life"));
    auto closed = r.RunUntil([&] { return !r.Shown(kGameOverPanel); }, n + 60 + 60 * 20);
    ASSERT_TRUE(closed) << "the advert granted a life";
    EXPECT_EQ(r.Lives(), 1);
    r.RunTo(*closed + 1);
    EXPECT_FALSE(r.Clock().Paused()) << "the game runs on";
    EXPECT_GT(r.Clock().TimeScale(), 0.0f);
    EXPECT_FALSE(r.Shown(kPausePanel));
}

TEST(CheckpointButton, ReloadsTheLevelWithThePlayerAtTheLastCheckpointTaken) {
    struct Case {
        const char* name;
        std::uint64_t pressAt;
        bool firstTaken;
    };
    // Checkpoint1 stands at x 42: not reached at frame 300, passed by frame 860.
    for (const Case& c : {Case{"none taken", 300, false}, Case{"the first taken", 860, true}}) {
        SCOPED_TRACE(c.name);
        LevelRun r;
        r.Start("Level1", std::string(kToTheBrawler) + Tap(c.pressAt, "key:Escape") +
                              Tap(c.pressAt + 10, std::string("button:") + kPausePanel + "/Card/Checkpoint"));
        r.RunTo(c.pressAt + 5);
        ASSERT_TRUE(r.Paused());
        const glm::vec2 respawn = r.Player()->checkpointPos;
        EXPECT_EQ(respawn.x > 40.0f, c.firstTaken);
        const int coins = r.Coins();
        auto reloaded = r.RunUntil([&] { return r.Menu() && r.Frame() > c.pressAt + 11 && !r.Shown(kLoadingScreen); },
                                   c.pressAt + 200);
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(r.Scene(), "Level1");
        EXPECT_EQ(r.Position(), respawn) << "the player starts at the respawn point";
        EXPECT_EQ(r.Player()->checkpointPos, respawn);
        EXPECT_EQ(r.w.Scene().FindByPath("Checkpoint1") == nullptr, c.firstTaken);
        EXPECT_NE(r.w.Scene().FindByPath("Checkpoint2"), nullptr);
        EXPECT_NE(r.w.Scene().FindByPath("Checkpoint3"), nullptr);
        EXPECT_EQ(r.Coins(), coins) << "the coins are the store's";
        ASSERT_TRUE(game::LevelTimer::instance);
        EXPECT_LT(game::LevelTimer::instance->Elapsed(), 0.1) << "a new run of the level";
        EXPECT_FALSE(r.Paused());
        // The player stays there and the camera is with it.
        r.RunTo(*reloaded + 60);
        EXPECT_NEAR(r.Position().x, respawn.x, 0.5f);
        const engine::GameObject* camera = r.w.Scene().FindWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->GetTransform().Position().x, respawn.x, 8.0f);
        EXPECT_EQ(r.w.Scene().FindByPath("CheckpointReturn"), nullptr) << "the carrier went";
        EXPECT_EQ(r.Errors(), 0u);
    }
}

TEST(CheckpointButton, AnotherLoadDropsTheCheckpoints) {
    LevelRun r;
    r.Start("Level1", std::string(kToTheBrawler) + Tap(860, "key:Escape") +
                          Tap(870, std::string("button:") + kPausePanel + "/Card/Checkpoint"));
    r.RunTo(875);
    ASSERT_NE(r.w.Scene().FindByPath("CheckpointReturn"), nullptr);
    // Another scene comes first (a direct load, as continuing a saved game makes).
    ASSERT_TRUE(r.World().Scenes().LoadScene("Level2"));
    r.RunTo(1000);
    EXPECT_EQ(r.Scene(), "Level2");
    EXPECT_EQ(r.Player()->checkpointPos, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(r.Position().x, 0.0f);
    EXPECT_EQ(r.w.Scene().FindByPath("CheckpointReturn"), nullptr);
}

TEST(NewGameInThePausePanel, AsksFirstAndKeepsEverythingUnlessTold) {
    const std::string card = std::string("button:MenuManager/ConfirmNewGame/Card/");
    const std::string newGame = std::string("button:") + kPausePanel + "/Card/NewGame";
    LevelRun r;
    GlobalDbValue::SetGlobal_Coin(r.Store(), 512);
    GlobalDbValue::SetGlobal_currentlevelIndex(r.Store(), 3);
    r.Start("Level1", Tap(200, "key:Escape") + Tap(210, newGame) + Tap(220, card + "No") + Tap(230, newGame) +
                          Tap(240, "key:Escape") + Tap(250, newGame) + Tap(260, card + "Yes"));
    r.RunTo(212);
    EXPECT_TRUE(r.Shown("MenuManager/ConfirmNewGame/Card/Title"));
    EXPECT_EQ(r.Coins(), 512) << "nothing is cleared by the question";
    r.RunTo(222);
    EXPECT_FALSE(r.Shown("MenuManager/ConfirmNewGame"));
    EXPECT_TRUE(r.Paused()) << "Keep goes back to the pause panel";
    r.RunTo(242);
    EXPECT_FALSE(r.Shown("MenuManager/ConfirmNewGame")) << "Esc is Keep";
    EXPECT_TRUE(r.Paused()) << "and the same press does not resume";
    EXPECT_EQ(r.Coins(), 512);
    EXPECT_EQ(GlobalDbValue::Global_currentlevelIndex(r.Store()), 3);
    r.RunTo(262);
    EXPECT_EQ(r.Coins(), 300) << "a fresh store";
    EXPECT_EQ(GlobalDbValue::Global_currentlevelIndex(r.Store()), 0);
    r.RunTo(360);
    EXPECT_EQ(r.Scene(), "MainMenu");
    EXPECT_EQ(r.Clock().TimeScale(), 1.0f);
}

}  // namespace
