// The in-game menu manager: start banner, pause and resume (also on the app-paused
// notification), game over, the scene-changing commands, quit and its typewriter.

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorGraph.h"
#include "engine/input/Input.h"
#include "engine/ui/UiText.h"
#include "game/flow/MenuManager.h"
#include "tests/game/flow/flow_test_support.h"

namespace {

using namespace flow_testing;
using game::MenuManager;

// Builds a MenuManager on bare objects and checks it by its panels, the time scale, the clicks and
// the active scene. MakeMenu creates the manager but runs no frame, so each test chooses how far
// to step: one frame brings up the start banner, 2.5 seconds go past it. Tests that expect a scene
// change call Load first, because without it there is no loader to carry out the command.
class MenuManagerTest : public FlowTest {
protected:
    struct Rig {
        // The scene owns everything these pointers refer to. Once a command has replaced the scene
        // they must not be used, so the tests that load look only at the active scene, the store
        // and the instance.
        MenuManager* menu = nullptr;
        engine::GameObject* banner = nullptr;
        engine::Animator* bannerAnimator = nullptr;
        engine::GameObject* gui = nullptr;
        engine::GameObject* over = nullptr;
        engine::GameObject* finish = nullptr;
        engine::GameObject* pause = nullptr;
        engine::GameObject* dialog = nullptr;
    };

    // The panels as a level's data has them: all shown, except the pause panel.
    Rig MakeMenu() {
        Rig r;
        engine::GameObject& root = S().CreateConstructing("Menu");
        auto child = [&](const char* name) { return &S().CreateConstructing(name, &root.GetTransform()); };
        r.banner = child("StartBanner");
        r.gui = child("Gui");
        r.over = child("GameOver");
        r.finish = child("GameFinish");
        r.pause = child("GamePause");
        r.pause->SetActive(false);
        r.dialog = child("Dialog");
        r.bannerAnimator = &r.banner->AddBehaviour<engine::Animator>();
        std::string error;
        // A small graph whose only way out of Idle is the trigger "play". Play has no transition
        // of its own, so the state's name still tells afterwards whether the trigger was fired.
        r.bannerAnimator->graph.graph = engine::AnimatorGraph::Parse(
            nlohmann::json::parse(R"({"parameters": [{"name": "play", "type": "trigger"}],
                "states": [{"name": "Idle"}, {"name": "Play"}],
                "transitions": [{"from": "Idle", "to": "Play", "conditions": [{"param": "play", "mode": "if"}]}]})"),
            "banner", error);
        EXPECT_TRUE(r.bannerAnimator->graph.graph) << error;
        r.menu = &root.AddBehaviour<MenuManager>();
        r.menu->StartMenu = r.banner;
        r.menu->Gui = r.gui;
        r.menu->GameOver = r.over;
        r.menu->GameFinish = r.finish;
        r.menu->GamePause = r.pause;
        r.menu->dialog = r.dialog;
        // The manager does its creation work in here, so its fields have to be set above. The
        // creation test relies on this: it finds the panels already hidden without a single Step.
        S().FinishConstruction(root);
        return r;
    }

    // Expects the controls to be visible, so it holds only once the start banner has gone, as the
    // banner hides them too.
    void ExpectRunning(const Rig& r) {
        EXPECT_FLOAT_EQ(Clock().TimeScale(), 1.0f);
        EXPECT_FALSE(r.pause->ActiveSelf());
        EXPECT_TRUE(r.gui->ActiveSelf());
    }
    void ExpectPaused(const Rig& r) {
        EXPECT_FLOAT_EQ(Clock().TimeScale(), 0.0f);
        EXPECT_TRUE(r.pause->ActiveSelf());
        EXPECT_FALSE(r.gui->ActiveSelf());
    }
};

TEST_F(MenuManagerTest, CreationTakesOverAsInstanceAndHidesEveryPanelButTheControls) {
    Rig r = MakeMenu();
    EXPECT_EQ(MenuManager::instance(w.Svc()).Get(), r.menu);
    EXPECT_FALSE(r.banner->ActiveSelf());
    EXPECT_FALSE(r.dialog->ActiveSelf());
    EXPECT_FALSE(r.over->ActiveSelf());
    EXPECT_FALSE(r.finish->ActiveSelf());
    // Only until the first frame: the banner then comes up and the controls go away.
    EXPECT_TRUE(r.gui->ActiveSelf());
    EXPECT_FALSE(r.pause->ActiveSelf()) << "left as the data has it";
}

TEST_F(MenuManagerTest, TheBannerShowsFromTheFirstFrameForTwoSecondsWithTheControlsHidden) {
    Sound();
    Rig r = MakeMenu();
    Step();
    EXPECT_TRUE(r.banner->ActiveSelf());
    EXPECT_FALSE(r.gui->ActiveSelf());
    EXPECT_EQ(r.bannerAnimator->CurrentStateName(), "Play") << "the trigger \"play\" was fired";
    EXPECT_EQ(r.menu->soundManager.Get(), game::SoundManager::instance(w.Svc()).Get()) << "found on the first frame";
    // The banner came up in the Step above. These frames end one short of its 2 seconds, and the
    // single Step further down completes them, which pins the length to the exact frame.
    Step(Frames(2.0) - 1);
    EXPECT_TRUE(r.banner->ActiveSelf()) << "one frame short of 2 s";
    EXPECT_FALSE(r.gui->ActiveSelf());
    Step();
    EXPECT_FALSE(r.banner->ActiveSelf());
    EXPECT_TRUE(r.gui->ActiveSelf());
}

TEST_F(MenuManagerTest, PausingDuringTheBannerHoldsTheBanner) {
    Rig r = MakeMenu();
    Step();
    r.menu->Pause();
    // Five seconds would be more than enough to end a 2 second banner, so its staying up shows
    // that it waits on game time, which a pause stops.
    StepSeconds(5.0);
    EXPECT_TRUE(r.banner->ActiveSelf());
    // Pause is a toggle, so this second call resumes. The 2.1 seconds after it cover the banner's
    // whole time, however little had passed before.
    r.menu->Pause();
    StepSeconds(2.1);
    EXPECT_FALSE(r.banner->ActiveSelf());
    EXPECT_TRUE(r.gui->ActiveSelf());
}

TEST_F(MenuManagerTest, PauseTwiceReturnsToRunningAndClicksEachTime) {
    Sound();
    Rig r = MakeMenu();
    // Goes past the 2 second banner, so that the controls are back and ExpectRunning can hold.
    StepSeconds(2.5);
    ExpectRunning(r);
    r.menu->Pause();
    ExpectPaused(r);
    EXPECT_EQ(Clicks(), 1u);
    r.menu->Pause();
    ExpectRunning(r);
    EXPECT_EQ(Clicks(), 2u);
}

TEST_F(MenuManagerTest, TheGameOverPanelStaysOnlyWhileNoLifeIsLeft) {
    Rig r = MakeMenu();
    Step();
    struct Case {
        int lives;
        bool staysShown;
    };
    // Covers both sides of zero: 0 and -1 both count as no life left, while 2 lets the panel
    // close.
    for (Case c : {Case{0, true}, Case{2, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.lives);
        GlobalDbValue::SetGlobal_Lives(Store(), c.lives);
        r.menu->GameOverPanel();
        // The call shows the panel at once whatever the number of lives; it is the frames after it
        // that close the panel again when a life is left.
        EXPECT_TRUE(r.over->ActiveSelf());
        Step(3);
        EXPECT_EQ(r.over->ActiveSelf(), c.staysShown);
        // Hidden by hand, so the next case proves that GameOverPanel shows it.
        r.over->SetActive(false);
    }
    // A life granted while the panel is up closes it on the next frame.
    GlobalDbValue::SetGlobal_Lives(Store(), 0);
    r.menu->GameOverPanel();
    Step();
    ASSERT_TRUE(r.over->ActiveSelf());
    GlobalDbValue::SetGlobal_Lives(Store(), 1);
    Step();
    EXPECT_FALSE(r.over->ActiveSelf());
}

TEST_F(MenuManagerTest, RestartWhilePausedRestoresTimeAtOnceAndReloadsTheActiveScene) {
    Load("Level2");
    Sound();
    Rig r = MakeMenu();
    StepSeconds(2.5);
    r.menu->Pause();
    ASSERT_FLOAT_EQ(Clock().TimeScale(), 0.0f);
    r.menu->RestartGame();
    // Read before another frame runs, so the time scale must have been put back inside the call
    // itself. The two clicks below are one for Pause and one for the restart.
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 1.0f) << "before the reload starts";
    EXPECT_EQ(Clicks(), 2u);
    StepSeconds(1.2);
    EXPECT_EQ(Active(), "Level2");
    // The manager was added by hand and is not part of the loaded scene, so it goes with the old
    // copy and its instance reference becomes empty.
    EXPECT_FALSE(MenuManager::instance(w.Svc())) << "the scene was replaced by a fresh copy";
}

TEST_F(MenuManagerTest, ReturnToMainMenuWhilePausedRestoresTimeAndLoadsTheMenu) {
    Load("Level1");
    Sound();
    Rig r = MakeMenu();
    StepSeconds(2.5);
    r.menu->Pause();
    r.menu->ReturnToMainMenu();
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 1.0f);
    EXPECT_EQ(Clicks(), 2u);
    StepSeconds(1.2);
    EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(MenuManagerTest, NewGameClearsTheWholeStoreAndLoadsTheMenuSilently) {
    Load("Level2");
    Sound();
    Rig r = MakeMenu();
    Step();
    GlobalDbValue::SetGlobal_Coin(Store(), 5);
    GlobalDbValue::SetGlobal_Lives(Store(), 1);
    SetLevelIndex(2);
    // These two keys lie outside the named values set above, so their absence afterwards shows
    // that the whole store was emptied and not just a known list of keys.
    Store().SetInt("coin-guid-1", 1);
    Store().SetInt("character2", 1);
    r.menu->NewGame();
    EXPECT_FALSE(Store().HasKey("coin-guid-1"));
    EXPECT_FALSE(Store().HasKey("character2"));
    EXPECT_FALSE(Store().HasKey(GlobalDbValue::global_currentlevelIndex));
    EXPECT_EQ(Clicks(), 0u);
    StepSeconds(1.2);
    EXPECT_EQ(Active(), "MainMenu");
    // The stored 5 and 1 are gone, so the getters fall back to their defaults.
    EXPECT_EQ(GlobalDbValue::Global_Coin(Store()), 300);
    EXPECT_EQ(GlobalDbValue::Global_Lives(Store()), 3);
}

TEST_F(MenuManagerTest, NewGameLeavesTheTimeScaleButAPauseLetsGoForTheLoad) {
    Load("Level1");
    Rig r = MakeMenu();
    StepSeconds(2.5);
    // A speed other than 1 separates the two possible outcomes: resuming must bring back 0.5, not
    // simply set full speed.
    Clock().SetTimeScale(0.5f);
    r.menu->Pause();
    r.menu->NewGame();
    EXPECT_FALSE(Clock().Paused());
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 0.5f) << "the speed set before the pause";
    StepSeconds(2.2);
    EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(MenuManagerTest, CommandsWithoutAReadyLoaderAreIgnoredWithAWarning) {
    Rig r = MakeMenu();
    // No scene was loaded here, and the test means something only while there is no loader.
    ASSERT_FALSE(game::LoadingSceneManager::Instance(w.Svc()));
    r.menu->ReturnToMainMenu();
    EXPECT_TRUE(Warned(LoadWarning("MainMenu")));
    StepSeconds(2.0);
    EXPECT_EQ(Active(), "");
    EXPECT_EQ(Logged().Count(engine::LogLevel::Error), 0u);
}

TEST_F(MenuManagerTest, QuitClicksAndAsksTheApplicationToEnd) {
    Sound();
    Rig r = MakeMenu();
    Step();
    ASSERT_FALSE(W().QuitRequested());
    r.menu->Quit();
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_TRUE(W().QuitRequested());
}

TEST_F(MenuManagerTest, WriteTextTypesThenWaitsForKeyAAndClosesTheDialogue) {
    Rig r = MakeMenu();
    Step();
    // Creation hid the dialogue, so it is opened here to make its closing visible.
    r.dialog->SetActive(true);
    auto& label = Obj("Label").AddBehaviour<engine::UiText>();
    label.text = "old";
    const engine::Color gold{1.0f, 0.8f, 0.2f, 1.0f};
    // Starting the sequence runs it up to its first wait. The first letter is therefore there
    // without a Step, "old" is gone, and font and colour are set. Each further letter takes 0.1
    // seconds, so "Hi" is complete after one such wait.
    r.menu->StartSequence(r.menu->WriteText("Hi", 0.1f, engine::FontRef{"DejaVuSans-Bold"}, gold, &label));
    EXPECT_EQ(label.text, "H");
    EXPECT_EQ(label.font.name, "DejaVuSans-Bold");
    EXPECT_FLOAT_EQ(label.color.g, 0.8f);
    Step(Frames(0.1));
    EXPECT_EQ(label.text, "Hi");
    StepSeconds(1.0);
    EXPECT_EQ(label.text, "Hi") << "waits for the key";
    EXPECT_TRUE(r.dialog->ActiveSelf());
    // The key is only queued here; the Step below lets the waiting sequence see it, clear the
    // label and close the dialogue in that one frame.
    W().GetInput().KeyDown(engine::Key::A);
    Step();
    EXPECT_EQ(label.text, "");
    EXPECT_FALSE(r.dialog->ActiveSelf());
}

}  // namespace
