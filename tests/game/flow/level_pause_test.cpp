// Pausing in the game's own levels as a player meets it: a pause on the frames
// around a brawler's blow, switching windows, the loading screen, the game-over
// panel, the level-clear card, the checkpoint button and the new-game question,
// each played through an input script on the frames that matter.

#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "game/player/states/PlayerStateManager.h"
#include "game/settings/LevelTimer.h"
#include "tests/game/flow/level_run_support.h"

namespace {

using namespace level_run;
using game::GlobalDbValue;
using testing_support::Tap;
using testing_support::kLevel1ToTheBrawler;

// The frame on which the brawler's first blow lands when nobody pauses.
std::uint64_t FirstBlowFrame() {
    // This world is thrown away and only the frame number leaves it. Callers replay the same
    // script in a new LevelRun and count on the blow landing on that very frame again.
    LevelRun r;
    r.Start("Level1", kLevel1ToTheBrawler);
    auto hit = r.RunUntil([&] { return r.Health() < 100.0f; }, 1500);
    EXPECT_TRUE(hit) << "the brawler never hit";
    // The function returns a value, so it can't use a fatal ASSERT; a search that ends without a
    // hit is reported above and gives 0.
    return hit.value_or(0);
}

// Each case plays the level from its start: one tap pauses within two frames of the blow, and a
// second tap of the same control, 300 frames later, resumes.
TEST(PauseOnAHit, APressOnTheFramesAroundTheBlowHoldsTheGameUnderThePanel) {
    const std::uint64_t n = FirstBlowFrame();
    // Stops here if the search failed and gave 0, which also keeps the negative offsets below from
    // going under frame 0.
    ASSERT_GT(n, 300u);
    constexpr std::uint64_t kHeld = 300;
    struct Case {
        int offset;  // frames from the blow's own frame
        const char* control;
    };
    const Case cases[] = {{-2, "key:Escape"}, {-1, "key:Escape"}, {0, "key:Escape"}, {0, "key:P"},
                          {0, "pad:Start"},   {1, "key:Escape"},  {1, "pad:Start"},  {2, "key:P"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " on the blow's frame " + std::to_string(c.offset));
        // A negative offset becomes a huge unsigned number, and the addition wraps back to the
        // frame wanted: with n = 700 and offset -2 the press falls on frame 698.
        const std::uint64_t press = n + static_cast<std::uint64_t>(static_cast<std::int64_t>(c.offset));
        LevelRun r;
        r.Start("Level1", std::string(kLevel1ToTheBrawler) + Tap(press, c.control) + Tap(press + kHeld, c.control));
        r.RunTo(press);
        ASSERT_TRUE(r.Paused()) << "the press paused at once";
        // The trace line of the press's own frame is the reference that every later frame of the
        // pause is compared with.
        const nlohmann::ordered_json held = r.Trace(press);
        // Offsets -2 and -1 stop the game before the blow, so health is still 100. At offset 0 the
        // blow lands within the frame that also pauses, so 90 is expected there as well as for 1
        // and 2.
        EXPECT_EQ(held["player"]["health"].get<float>(), c.offset < 0 ? 100.0f : 90.0f)
            << "the blow lands before the pause or not at all";
        // Stops one frame short of press + kHeld, because the resuming tap falls on that frame.
        for (std::uint64_t f = press + 1; f < press + kHeld; ++f) {
            r.RunTo(f);
            ASSERT_TRUE(r.Paused()) << "frame " << f;
            ASSERT_FALSE(r.Shown("MenuManager/Gui")) << "frame " << f;
            const nlohmann::ordered_json line = r.Trace(f);
            // Compares the whole player entry of the trace rather than chosen fields, so a change
            // in whatever it records fails the frame.
            ASSERT_EQ(line["player"], held["player"]) << "frame " << f << ": the game ran on under the panel";
            ASSERT_EQ(line["lives"], 3) << "frame " << f;
        }
        // Resumed: the rest of the hit-stop plays out and the game runs at full speed
        // (the brawler's next blow may start a hit-stop of its own later on).
        r.RunTo(press + kHeld);
        EXPECT_TRUE(r.RunUntil([&] { return r.Clock().TimeScale() == 1.0f; }, press + kHeld + 120))
            << "the hit-stop ends after the pause";
        // RunUntil may have stopped early; this brings each case to the same frame, 120 after the
        // resume, before the final checks.
        r.RunTo(press + kHeld + 120);
        EXPECT_FALSE(r.Shown(kPausePanel));
        EXPECT_TRUE(r.Shown("MenuManager/Gui"));
        // Where the press came before the blow, health was 100 during the pause, so a lower value
        // here proves that the blow was only put off and lands after the resume.
        EXPECT_LT(r.Trace(press + kHeld + 120)["player"]["health"].get<float>(), 100.0f) << "the brawler fights on";
    }
}

// The only tap is on the blow's frame and nothing resumes the game, so the pause and the hit-stop
// overlap for the rest of the run.
TEST(PauseOnAHit, AHitStopEndingDuringAPauseLeavesThePauseInPlace) {
    const std::uint64_t n = FirstBlowFrame();
    LevelRun r;
    r.Start("Level1", std::string(kLevel1ToTheBrawler) + Tap(n, "key:Escape"));
    r.RunTo(n);
    ASSERT_TRUE(r.Paused());
    // The current scale is 0 during the pause and says nothing about the hit-stop; ScaleAfterPause
    // still shows the slowed value beneath it.
    ASSERT_LT(r.Clock().ScaleAfterPause(), 1.0f) << "the blow's hit-stop is under way";
    r.RunTo(n + 120);  // two real seconds: the hit-stop's hold has long run out
    EXPECT_TRUE(r.Paused());
    EXPECT_LT(r.Clock().ScaleAfterPause(), 1.0f) << "the recovery waits for the pause";
    EXPECT_EQ(r.Health(), 90.0f);
}

TEST(PauseAndFocus, OnlyAPauseThatFocusLossMadeEndsWhenTheFocusReturns) {
    // The expectations belong to fixed frames, each ten after a possible focus event. In the
    // "twice" case, focus goes at 240 and 340 and returns at 300 and 440, so frames 250 and 350
    // are paused and 450 is not.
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
        // Right goes down at frame 10 and the script never releases it, which gives a game that
        // wrongly runs on something to change in the player's trace.
        r.Start("Level1", "10 down key:Right\n" + c.script);
        for (int i = 0; i < 3; ++i) {
            const std::uint64_t f = 250 + 100 * i;
            r.RunTo(f);
            EXPECT_EQ(r.Paused(), c.pausedAt[i]) << "after frame " << f;
            EXPECT_EQ(r.Shown("MenuManager/Gui"), !c.pausedAt[i]) << "after frame " << f;
            EXPECT_EQ(r.Clock().Paused(), c.pausedAt[i]) << "after frame " << f;
            if (c.pausedAt[i]) {
                // Five frames back is still inside the same pause in all cases: the latest event
                // before a paused check comes ten frames earlier, such as the focus loss at 240
                // for the check at 250.
                EXPECT_EQ(r.Trace(f)["player"], r.Trace(f - 5)["player"]) << "after frame " << f << ": the game ran on";
            }
        }
    }
}

// Each load is started from an open pause panel, so the test covers both the release of that pause
// and the refusal of a new one while the loading screen is up.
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
        // The loader's one-second wait counts scaled time. If the pause's scale of 0 outlived the
        // click, or a later press brought it back, the load would never finish.
        EXPECT_EQ(r.Clock().TimeScale(), 1.0f) << "the loader's wait runs";
        // By now all four presses have been played, yet only 40 frames have passed since the click
        // on 210, fewer than the 60 of the lead-in.
        r.RunTo(250);
        EXPECT_EQ(r.Clock().TimeScale(), 1.0f);
        EXPECT_EQ(r.Scene(), "Level1") << "still on the loading screen";
        // 110 frames after the click leave room for the 60-frame lead-in, the background load and
        // the new scene's first frames.
        r.RunTo(320);
        EXPECT_EQ(r.Scene(), c.arrives);
        EXPECT_FALSE(r.Shown(kLoadingScreen));
        EXPECT_EQ(r.Clock().TimeScale(), 1.0f);
        EXPECT_FALSE(r.Clock().Paused());
        // The pause flag can be asked only where the scene arrived at has a MenuManager; Menu() is
        // null otherwise.
        if (game::MenuManager* menu = r.Menu()) {
            EXPECT_FALSE(menu->Paused());
        }
        EXPECT_EQ(r.Errors(), 0u);
    }
}

// Level1 with the cutscene seen, and the player put on the goal at frame 200; the
// frame the level-clear card came up.
std::uint64_t PlayToTheGoal(LevelRun& r, const std::string& script) {
    // Both values go into the store before Start so that the level finds them when it loads. Index
    // 1 is also the value from which the move to Level2 is later checked.
    GlobalDbValue::SetGlobal_CutsceneDone(r.Store(), 1);
    GlobalDbValue::SetGlobal_currentlevelIndex(r.Store(), 1);
    r.Start("Level1", script);
    r.RunTo(200);
    const engine::GameObject* goal = r.w.Scene().FindByPath("Goal");
    EXPECT_NE(goal, nullptr);
    // Returning 0 is how this helper reports failure, since it can't use a fatal ASSERT; its
    // callers assert that the result is above 0 before going on.
    if (!goal) return 0;
    r.PutPlayer(glm::vec2(goal->GetTransform().Position()));
    // The last frame is absolute, not a count: the card has 40 frames from the move at 200 to come
    // up.
    auto card = r.RunUntil([&] { return r.Shown(kLevelClearTitle); }, 240);
    EXPECT_TRUE(card) << "the goal opened the level-clear card";
    return card.value_or(0);
}

TEST(PauseAtTheGoal, EscOnTheLevelClearCardLeavesItAlone) {
    LevelRun r;
    // From the frame the goal is touched to the advert, a press every few frames.
    std::string script;
    for (std::uint64_t f = 200; f < 520; f += 3) script += Tap(f, "key:Escape");
    const std::uint64_t card = PlayToTheGoal(r, script);
    ASSERT_GT(card, 0u);
    EXPECT_FALSE(r.Shown(kPausePanel)) << "not even on the goal's own frame";
    // RunUntil calls the lambda after every frame, so its two expectations watch each frame up to
    // the advert and not just the last one.
    auto advert = r.RunUntil(
        [&] {
            EXPECT_FALSE(r.Shown(kPausePanel)) << "frame " << r.Frame();
            EXPECT_FALSE(r.Clock().Paused()) << "frame " << r.Frame();
            return r.World().Svc().ads->IsShowing();
        },
        card + 400);
    ASSERT_TRUE(advert) << "the card's advert came in its time";
    EXPECT_TRUE(r.Shown(kLevelClearTitle));
}

TEST(PauseAtTheGoal, NoPauseDuringTheAdvertOrTheLoadToTheNextLevel) {
    LevelRun r;
    std::string script;
    // Every second from the goal on: under the card, during the advert and the load
    // (P and Start, as Esc would skip the advert).
    for (std::uint64_t f = 215; f < 1200; f += 30) script += Tap(f, (f - 215) % 60 ? "pad:Start" : "key:P");
    ASSERT_GT(PlayToTheGoal(r, script), 0u);
    // The result is the first frame on which Level2 is the active scene, with the panel checked
    // after each frame on the way there.
    auto seen = r.RunUntil(
        [&] {
            EXPECT_FALSE(r.Shown(kPausePanel)) << "frame " << r.Frame();
            return r.Scene() == "Level2";
        },
        1200);
    ASSERT_TRUE(seen) << "the advert led on to the next level; at frame " << r.Frame() << " in " << r.Scene();
    // The index was set to 1 before the start, so 2 on the arrival frame shows that clearing the
    // level moved it on by one.
    EXPECT_EQ(r.Trace(*seen)["levelIndex"], 2);
    r.RunTo(*seen + 60);
    EXPECT_EQ(r.Scene(), "Level2");
    EXPECT_EQ(r.Clock().TimeScale(), 1.0f);
    EXPECT_FALSE(r.Shown(kPausePanel));
}

// Plays to the brawler's first blow on the last life, which ends it (the blow
// lands on frame `n`), with `more` of the script after that.
void PlayToGameOver(LevelRun& r, std::uint64_t n, const std::string& more) {
    // The single life must be in the store before the level starts; the blow then takes the last
    // one.
    GlobalDbValue::SetGlobal_Lives(r.Store(), 1);
    r.Start("Level1", std::string(kLevel1ToTheBrawler) + more);
    r.RunTo(n - 20);
    // The blow takes 10 health, as the fall from 100 to 90 in the tests above shows, so 10 left is
    // exactly fatal. Setting it just 20 frames ahead leaves the run up to there as it was when `n`
    // was measured.
    r.Player()->health = 10.0f;
    r.RunTo(n);
    ASSERT_TRUE(r.Shown(kGameOverPanel));
    ASSERT_EQ(r.Lives(), 0);
}

// Takes a snapshot between the blow and the first input, sends every action several times, then
// expects nothing to have changed.
TEST(GameOver, ThePlayerTakesNoActionAndTheTimerStops) {
    const std::uint64_t n = FirstBlowFrame();
    // Run, jump, dash and attack at the panel, and try to pause.
    std::string script = std::to_string(n + 30) + " down key:Right\n";
    // Each round of 20 frames spreads four keys five frames apart: J at n + 40, K at n + 45, L at
    // n + 50 and Esc at n + 55. The last Esc falls on n + 195, well before the final check at n +
    // 240.
    for (std::uint64_t f = n + 40; f < n + 200; f += 20)
        script += Tap(f, "key:J") + Tap(f + 5, "key:K") + Tap(f + 10, "key:L") + Tap(f + 15, "key:Escape");
    LevelRun r;
    PlayToGameOver(r, n, script);
    // Frame n + 20 lies after the blow and ten frames before the first scripted input, so what is
    // read here is the state the panel must preserve.
    r.RunTo(n + 20);
    const game::PlayerStates* state = r.Player()->playerStateManager->CurrentState();
    const std::size_t sounds = r.Sounds();
    ASSERT_TRUE(game::LevelTimer::instance(r.w.Svc()));
    const double time = game::LevelTimer::instance(r.w.Svc())->Elapsed();
    const std::string shownTime = r.Label("MenuManager/LevelTimer");
    r.RunTo(n + 240);
    EXPECT_TRUE(r.Shown(kGameOverPanel));
    EXPECT_TRUE(r.Shown(std::string(kGameOverPanel) + "/Card/Title"));
    EXPECT_FALSE(r.Shown(kPausePanel));
    // Goes through every frame, since a hero who moved and came back would pass a comparison of
    // the end alone.
    for (std::uint64_t f = n + 21; f <= n + 240; ++f)
        ASSERT_EQ(r.Trace(f)["player"], r.Trace(n + 20)["player"]) << "frame " << f << ": the hero moved";
    EXPECT_EQ(r.Trace(n + 240)["coins"], r.Trace(n + 20)["coins"]);
    EXPECT_EQ(r.Trace(n + 240)["lives"], 0);
    EXPECT_EQ(r.Player()->playerStateManager->CurrentState(), state) << "no jump, dash or attack began";
    EXPECT_EQ(r.Sounds(), sounds) << "no jump, dash, attack or pause click sounded";
    // An exact comparison of doubles is meant: a stopped timer adds nothing, not even a rounding
    // error.
    EXPECT_EQ(game::LevelTimer::instance(r.w.Svc())->Elapsed(), time);
    EXPECT_EQ(r.Label("MenuManager/LevelTimer"), shownTime);
}

// Three buttons lead to a load and are played as cases; the fourth, Life, keeps the level and is
// played on its own at the end.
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
        // Copied before the click takes effect, because the load replaces the scene and this
        // player with it.
        const glm::vec2 respawn = r.Player()->checkpointPos;
        r.RunTo(n + 61);
        EXPECT_TRUE(r.Shown(kLoadingScreen));
        r.RunTo(n + 180);
        EXPECT_EQ(r.Scene(), c.arrives);
        EXPECT_FALSE(r.Shown(kGameOverPanel));
        EXPECT_EQ(r.Clock().TimeScale(), 1.0f);
        // Lives are kept in the store and not in the scene, so the 0 outlasts the load.
        EXPECT_EQ(r.Trace(n + 180)["lives"], 0) << "a reload gives no life back";
        if (std::string(c.button) == "Checkpoint") {
            EXPECT_GT(respawn.x, 40.0f) << "the blow came after the first checkpoint";
            EXPECT_NEAR(r.Trace(n + 180)["player"]["x"].get<float>(), respawn.x, 0.5f);
        } else if (std::string(c.button) == "Restart") {
            // Restart ignores the checkpoint already taken and puts the player back at the level's
            // start, x 0.
            EXPECT_NEAR(r.Trace(n + 180)["player"]["x"].get<float>(), 0.0f, 0.5f);
        }
        EXPECT_EQ(r.Errors(), 0u);
    }
    // The advert's life closes the panel and the game goes on.
    LevelRun r;
    PlayToGameOver(r, n, Tap(n + 60, std::string("button:") + kGameOverPanel + "/Card/Life"));
    // Allows 20 seconds of 60 frames after the click for the advert to run and grant the life.
    auto closed = r.RunUntil([&] { return !r.Shown(kGameOverPanel); }, n + 60 + 60 * 20);
    ASSERT_TRUE(closed) << "the advert granted a life";
    EXPECT_EQ(r.Lives(), 1);
    r.RunTo(*closed + 1);
    EXPECT_FALSE(r.Clock().Paused()) << "the game runs on";
    EXPECT_GT(r.Clock().TimeScale(), 0.0f);
    EXPECT_FALSE(r.Shown(kPausePanel));
}

// Compares the level before and after the reload: the respawn point, the taken checkpoints, coins
// and lives carry over, while health and the level timer start afresh.
TEST(CheckpointButton, ReloadsTheLevelWithThePlayerAtTheLastCheckpointTaken) {
    struct Case {
        const char* name;
        std::vector<const char*> visits;  // checkpoints the player is put on, 20 frames apart from frame 300
        std::uint64_t pressAt;
        bool taken[3];
    };
    // Checkpoint1 stands at x 42: not reached at frame 300, passed by frame 860.
    const Case cases[] = {
        {"none taken", {}, 300, {false, false, false}},
        {"the first taken on the way", {}, 860, {true, false, false}},
        {"the first two taken", {"Checkpoint1", "Checkpoint2"}, 400, {true, true, false}},
        {"the third alone taken", {"Checkpoint3"}, 400, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRun r;
        r.Start("Level1", std::string(kLevel1ToTheBrawler) + Tap(c.pressAt, "key:Escape") +
                              Tap(c.pressAt + 10, std::string("button:") + kPausePanel + "/Card/Checkpoint"));
        glm::vec2 last{0.0f, 0.0f};
        for (std::size_t i = 0; i < c.visits.size(); ++i) {
            // Visits fall on frames 300 and 320, and the pause comes at 400, so the game has
            // frames to run at each checkpoint before the next move or the pause.
            r.RunTo(300 + 20 * i);
            const engine::GameObject* checkpoint = r.w.Scene().FindByPath(c.visits[i]);
            ASSERT_NE(checkpoint, nullptr) << c.visits[i];
            last = glm::vec2(checkpoint->GetTransform().Position());
            r.PutPlayer(last);
        }
        // Five frames after the pause and five before the click: the old level still stands, so
        // its respawn point and coins can be read.
        r.RunTo(c.pressAt + 5);
        ASSERT_TRUE(r.Paused());
        const glm::vec2 respawn = r.Player()->checkpointPos;
        if (!c.visits.empty()) {
            EXPECT_NEAR(respawn.x, last.x, 1.0f) << "the last checkpoint visited";
        }
        // The start is at x 0 and the first checkpoint at 42, so 40 separates a respawn point that
        // was never set from one that was.
        EXPECT_EQ(respawn.x > 40.0f, c.taken[0] || c.taken[1] || c.taken[2]);
        const int coins = r.Coins();
        // The frame condition matters because the old level also has a menu and no loading screen
        // just before the click takes effect. With pressAt 300 the click is on 310 and frame 312
        // is the earliest that counts.
        auto reloaded = r.RunUntil([&] { return r.Menu() && r.Frame() > c.pressAt + 11 && !r.Shown(kLoadingScreen); },
                                   c.pressAt + 200);
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(r.Scene(), "Level1");
        EXPECT_EQ(r.Trace(*reloaded)["player"]["x"].get<float>(), respawn.x) << "the player starts at the respawn point";
        EXPECT_EQ(r.Trace(*reloaded)["player"]["y"].get<float>(), respawn.y);
        EXPECT_EQ(r.Trace(*reloaded)["player"]["health"], 100);
        EXPECT_EQ(r.Player()->checkpointPos, respawn);
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Checkpoint" + std::to_string(i + 1);
            // A taken checkpoint is missing from the reloaded scene and the others are there.
            // Taking only the third removes only the third, so the ones passed over can still be
            // taken.
            EXPECT_EQ(r.w.Scene().FindByPath(name) == nullptr, c.taken[i]) << name;
        }
        // Coins still flying to the counter when the button was pressed land meanwhile.
        EXPECT_GE(r.Coins(), coins) << "the reload takes no coin back";
        EXPECT_EQ(r.Lives(), 3);
        ASSERT_TRUE(game::LevelTimer::instance(r.w.Svc()));
        // Less than 0.1 seconds is about six frames, so the timer has begun again with the reload.
        EXPECT_LT(game::LevelTimer::instance(r.w.Svc())->Elapsed(), 0.1) << "a new run of the level";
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

// The checkpoint reload is requested first and then overtaken by a different load, which must not
// inherit its respawn point.
TEST(CheckpointButton, AnotherLoadDropsTheCheckpoints) {
    LevelRun r;
    r.Start("Level1", std::string(kLevel1ToTheBrawler) + Tap(860, "key:Escape") +
                          Tap(870, std::string("button:") + kPausePanel + "/Card/Checkpoint"));
    // Five frames after the click the object carrying the checkpoints exists, while the loader's
    // lead-in has most of its 60 frames to go.
    r.RunTo(875);
    ASSERT_NE(r.w.Scene().FindByPath("CheckpointReturn"), nullptr);
    // Another scene comes first (a direct load, as continuing a saved game makes).
    ASSERT_TRUE(r.World().Scenes().LoadScene("Level2"));
    // Runs to 130 frames after the click, past the time the Level1 reload would have needed, so a
    // late arrival of it would show in the scene's name.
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
    // Values unlike those of a fresh store, 300 coins and level index 0, so that a clearing can't
    // go unnoticed.
    GlobalDbValue::SetGlobal_Coin(r.Store(), 512);
    GlobalDbValue::SetGlobal_currentlevelIndex(r.Store(), 3);
    // Asks three times in one pause: the question opened at 210 is answered with No at 220, the
    // one at 230 with Esc at 240, and the one at 250 with Yes at 260.
    r.Start("Level1", Tap(200, "key:Escape") + Tap(210, newGame) + Tap(220, card + "No") + Tap(230, newGame) +
                          Tap(240, "key:Escape") + Tap(250, newGame) + Tap(260, card + "Yes"));
    r.RunTo(212);
    EXPECT_TRUE(r.Shown("MenuManager/ConfirmNewGame/Card/Title"));
    EXPECT_EQ(r.Label("MenuManager/ConfirmNewGame/Card/Title"), "Start a new game?");
    EXPECT_EQ(r.Label("MenuManager/ConfirmNewGame/Card/Yes/Label"), "New game");
    EXPECT_EQ(r.Label("MenuManager/ConfirmNewGame/Card/No/Label"), "Keep");
    EXPECT_TRUE(r.Paused()) << "the game stays paused under the question";
    EXPECT_EQ(r.Coins(), 512) << "nothing is cleared by the question";
    r.RunTo(222);
    EXPECT_FALSE(r.Shown("MenuManager/ConfirmNewGame"));
    EXPECT_TRUE(r.Paused()) << "Keep goes back to the pause panel";
    r.RunTo(242);
    EXPECT_FALSE(r.Shown("MenuManager/ConfirmNewGame")) << "Esc is Keep";
    // Esc also closes the pause panel when no question is open, so one press must not be handled
    // by both.
    EXPECT_TRUE(r.Paused()) << "and the same press does not resume";
    EXPECT_EQ(r.Coins(), 512);
    EXPECT_EQ(GlobalDbValue::Global_currentlevelIndex(r.Store()), 3);
    r.RunTo(262);
    // The trace keeps past frames, so one loop covers both refusals and the open questions. Frame
    // 260 is included because the Yes click scripted there clears the store only on 261.
    for (std::uint64_t f = 201; f <= 260; ++f) {
        ASSERT_EQ(r.Trace(f)["coins"], 512) << "frame " << f;
        ASSERT_EQ(r.Trace(f)["levelIndex"], 3) << "frame " << f;
    }
    EXPECT_EQ(r.Trace(261)["coins"], 300) << "a fresh store, from the click on";
    EXPECT_EQ(r.Trace(261)["levelIndex"], 0);
    EXPECT_FALSE(r.Shown("MenuManager/ConfirmNewGame"));
    EXPECT_TRUE(r.Shown(kLoadingScreen));
    // 100 frames after the click, enough for the 60-frame lead-in and the load of the main menu.
    r.RunTo(360);
    EXPECT_EQ(r.Scene(), "MainMenu");
    EXPECT_EQ(r.Clock().TimeScale(), 1.0f);
}

}  // namespace
