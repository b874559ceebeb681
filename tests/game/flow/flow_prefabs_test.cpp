// The flow's spawn templates as the levels and menus use them: the in-game menu
// with its panels and buttons, the loading screen, the dialogue and the character.

#include <set>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiText.h"
#include "game/flow/DialogScript.h"
#include "game/flow/MenuManager.h"
#include "game/level/LevelClear.h"
#include "game/shop/NotEnoughCoinsAds.h"
#include "tests/game/flow/flow_test_support.h"

namespace {

using namespace flow_testing;
using game::MenuManager;

// Spawns the flow's templates by name into a headless scene and checks how they are wired and how
// they behave. Level() sets up the usual stage, a level with the sound manager and the in-game
// menu. Tests then find objects by path, compare what their buttons are bound to, click them, and
// step time to see panels change or scenes load.
class FlowPrefabsTest : public FlowTest {
protected:
    engine::GameObject* Spawn(const std::string& prefab, glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
        engine::Prefab p = Scenes().LoadPrefab(prefab);
        EXPECT_TRUE(p) << prefab;
        // A missing template fails the expectation and yields null, so a test that goes on to use
        // the object should assert on it first.
        return p ? S().Instantiate(p, at) : nullptr;
    }
    engine::GameObject& At(const std::string& path) {
        // Inactive objects are found too: the pause panel's buttons are read while the panel is
        // hidden.
        engine::GameObject* o = S().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    engine::Button& ButtonAt(const std::string& path) { return *At(path).Get<engine::Button>(); }
    // "Type.Operation" of each call a button makes when clicked.
    std::vector<std::string> Calls(const std::string& path) {
        std::vector<std::string> out;
        // The calls keep their bound order, which the confirm button's test relies on. A call
        // whose target or operation is not resolved shows as "?", for example "?.Pause", so bad
        // wiring appears as a readable mismatch.
        for (const engine::BoundCall& c : ButtonAt(path).onClick.calls)
            out.push_back((c.target && c.target->Type() ? c.target->Type()->name : "?") + "." +
                          (c.operation ? c.operation->name : "?"));
        return out;
    }
    using Names = std::vector<std::string>;

    // A level with its loader ready and the in-game menu on screen.
    MenuManager& Level(const std::string& name = "Level1") {
        Load(name);
        EXPECT_TRUE(Spawn("SoundManager"));
        EXPECT_TRUE(Spawn("MenuManager"));
        // The menu is looked up only after its first frame. The banner is still on screen then, so
        // tests that need the Gui step about two seconds more.
        Step();
        EXPECT_TRUE(MenuManager::instance(w.Svc()));
        return *MenuManager::instance(w.Svc());
    }
};

TEST_F(FlowPrefabsTest, EveryFlowTemplateBuildsWithoutAnError) {
    Load("Level1");
    // All templates go into the same scene without clearing it in between, so they must also
    // tolerate one another.
    for (const char* name : {"LoadingScreen", "StartBanner", "PauseMenu", "GameOverPanel", "LevelClearPanel",
                             "DialogPanel", "Npc", "MenuManager"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(Spawn(name), nullptr);
    }
    // Errors may come from first frames rather than from building, so a few frames run before the
    // log is read.
    Step(3);
    EXPECT_EQ(Logged().Count(engine::LogLevel::Error), 0u);
    // The count says only that something failed; this loop puts the text of each error into the
    // test's output.
    for (const engine::LogLine& line : Logged().Captured())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(FlowPrefabsTest, TheMenuWiresItsPanelsAndPlaysTheBannerOverTheControls) {
    MenuManager& menu = Level();
    EXPECT_EQ(menu.StartMenu->Name(), "StartBanner");
    EXPECT_EQ(menu.Gui->Name(), "Gui");
    EXPECT_EQ(menu.GameOver->Name(), "GameOverPanel");
    EXPECT_EQ(menu.GameFinish->Name(), "GameFinishPanel");
    EXPECT_EQ(menu.GamePause->Name(), "PauseMenu");
    EXPECT_EQ(menu.dialog->Name(), "DialogPanel");
    EXPECT_TRUE(menu.soundManager);
    ASSERT_NE(menu.StartMenu->Get<engine::Animator>(), nullptr);
    EXPECT_TRUE(menu.StartMenu->Get<engine::Animator>()->HasParameter("play"));
    EXPECT_TRUE(menu.StartMenu->ActiveSelf());
    EXPECT_FALSE(menu.Gui->ActiveSelf());
    EXPECT_FALSE(menu.GamePause->ActiveSelf());
    // Two seconds outlast the banner, which then gives way to the Gui; the two are not shown
    // together.
    StepSeconds(2.0);
    EXPECT_FALSE(menu.StartMenu->ActiveSelf());
    EXPECT_TRUE(menu.Gui->ActiveSelf());
    EXPECT_NE(At("MenuManager/Gui/TouchControls").Get<engine::Canvas>(), nullptr) << "the controls are the Gui's";
}

TEST_F(FlowPrefabsTest, ThePausePanelOffersEveryCommandAndTheRewardedLife) {
    Level();
    // Resume is bound to the same operation as the PauseButton checked below: Pause works as a
    // toggle.
    EXPECT_EQ(Calls("MenuManager/PauseMenu/Card/Resume"), Names{"MenuManager.Pause"});
    EXPECT_EQ(Calls("MenuManager/PauseMenu/Card/Restart"), Names{"MenuManager.RestartGame"});
    EXPECT_EQ(Calls("MenuManager/PauseMenu/Card/Checkpoint"), Names{"MenuManager.GotoCheckPoint"});
    EXPECT_EQ(Calls("MenuManager/PauseMenu/Card/MainMenu"), Names{"MenuManager.ReturnToMainMenu"});
    EXPECT_EQ(Calls("MenuManager/PauseMenu/Card/Quit"), Names{"MenuManager.Quit"});
    EXPECT_EQ(Calls("MenuManager/PauseMenu/Card/Life"), Names{"RewardedAdsButton.ShowAd"});
    // New Game only opens the question. The operation that starts over hangs on the Yes button
    // alone.
    EXPECT_EQ(Calls("MenuManager/PauseMenu/Card/NewGame"), Names{"ModalPanel.Open"});
    // Order matters here: pausing has set the time scale to 0, and it is restored before the new
    // game begins.
    EXPECT_EQ(Calls("MenuManager/ConfirmNewGame/Card/Yes"),
              (Names{"MenuManager.ResetTimeScale", "MenuManager.NewGame", "ModalPanel.Close"}));
    EXPECT_EQ(Calls("MenuManager/ConfirmNewGame/Card/No"), Names{"ModalPanel.Close"});
    EXPECT_EQ(Calls("MenuManager/Gui/PauseButton"), Names{"MenuManager.Pause"});
}

TEST_F(FlowPrefabsTest, PauseAndResumeThroughTheButtons) {
    MenuManager& menu = Level();
    // Past the banner, so that the Gui holding the pause button is active.
    StepSeconds(2.1);
    ButtonAt("MenuManager/Gui/PauseButton").Click();
    // Checked without a step in between: the click itself stops time and shows the panel.
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 0.0f);
    EXPECT_TRUE(menu.GamePause->ActiveSelf());
    Step();
    ButtonAt("MenuManager/PauseMenu/Card/Resume").Click();
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 1.0f);
    EXPECT_FALSE(menu.GamePause->ActiveSelf());
    EXPECT_TRUE(menu.Gui->ActiveSelf());
}

TEST_F(FlowPrefabsTest, NewGameFromThePausePanelAsksThenClearsTheStoreAndReachesTheMenu) {
    Level("Level2");
    StepSeconds(2.1);
    // A stored value to watch: it must survive the question and disappear only with Yes.
    SetLevelIndex(2);
    ButtonAt("MenuManager/Gui/PauseButton").Click();
    Step();
    ButtonAt("MenuManager/PauseMenu/Card/NewGame").Click();
    Step();
    EXPECT_TRUE(At("MenuManager/ConfirmNewGame").ActiveSelf()) << "it asks first";
    EXPECT_EQ(LevelIndex(), 2);
    ButtonAt("MenuManager/ConfirmNewGame/Card/Yes").Click();
    // The key itself must be gone, not merely set to 0, and already at the click, before the menu
    // loads.
    EXPECT_FALSE(Store().HasKey(GlobalDbValue::global_currentlevelIndex));
    EXPECT_FALSE(At("MenuManager/ConfirmNewGame").ActiveSelf());
    // The change of scene takes some frames; 1.2 s covers it here and in the other tests that
    // load.
    StepSeconds(1.2);
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_FLOAT_EQ(Clock().TimeScale(), 1.0f);
}

TEST_F(FlowPrefabsTest, TheGameOverPanelOffersRestartCheckpointMenuAndTheRewardedLife) {
    MenuManager& menu = Level();
    EXPECT_EQ(Calls("MenuManager/GameOverPanel/Card/Restart"), Names{"MenuManager.RestartGame"});
    EXPECT_EQ(Calls("MenuManager/GameOverPanel/Card/Checkpoint"), Names{"MenuManager.GotoCheckPoint"});
    EXPECT_EQ(Calls("MenuManager/GameOverPanel/Card/MainMenu"), Names{"MenuManager.ReturnToMainMenu"});
    EXPECT_EQ(Calls("MenuManager/GameOverPanel/Card/Life"), Names{"RewardedAdsButton.ShowAd"});
    // With no life left the not-enough-coins panel can come up over it.
    GlobalDbValue::SetGlobal_Lives(Store(), 0);
    menu.GameOverPanel();
    ASSERT_TRUE(game::NotEnoughCoinsAds::instance(w.Svc()));
    EXPECT_FALSE(At("MenuManager/NotEnoughCoins/Panel").ActiveSelf()) << "hidden on its first frame";
    game::NotEnoughCoinsAds::instance(w.Svc())->ShowUp();
    Step();
    // Both panels are active: the second one lies over the game-over panel and does not replace
    // it.
    EXPECT_TRUE(menu.GameOver->ActiveSelf());
    EXPECT_TRUE(At("MenuManager/NotEnoughCoins/Panel").ActiveSelf());
    EXPECT_EQ(Calls("MenuManager/NotEnoughCoins/Panel/Card/Close"), Names{"NotEnoughCoinsAds.Close"});
}

TEST_F(FlowPrefabsTest, TheLevelClearPanelCarriesStarsConfettiNextAndMainMenu) {
    Level();
    engine::GameObject& panel = At("MenuManager/LevelClearPanel");
    EXPECT_FALSE(panel.ActiveSelf()) << "its first frame must come after the goal shows it";
    auto* clear = panel.Get<game::LevelClear>();
    ASSERT_NE(clear, nullptr);
    ASSERT_EQ(clear->stars.size(), 3u);
    for (const auto& star : clear->stars) EXPECT_TRUE(star);
    std::vector<engine::ParticleEffect*> confetti;
    // The panel is still hidden, so inactive children have to be included or the list would come
    // back empty.
    panel.GetAllInChildren(confetti, true);
    EXPECT_GE(confetti.size(), 1u);
    EXPECT_EQ(Calls("MenuManager/LevelClearPanel/Card/Next"), Names{"LevelClear.Next"});
    EXPECT_EQ(Calls("MenuManager/LevelClearPanel/Card/MainMenu"), Names{"MenuManager.ReturnToMainMenu"});
    panel.SetActive(true);
    Step();
    // The stars start switched off on the panel's first frame, while the confetti plays from that
    // same frame.
    for (const auto& star : clear->stars) EXPECT_FALSE(star->ActiveSelf());
    for (engine::ParticleEffect* c : confetti) EXPECT_TRUE(c->IsPlaying());
    // The stars come on over time; by 3.1 s all three must be showing.
    StepSeconds(3.1);
    for (const auto& star : clear->stars) EXPECT_TRUE(star->ActiveSelf());
    ButtonAt("MenuManager/LevelClearPanel/Card/MainMenu").Click();
    StepSeconds(1.2);
    EXPECT_EQ(Active(), "MainMenu") << "a skipped advert never strands the player";
}

TEST_F(FlowPrefabsTest, TheLoadingScreenCoversTheSceneUntilItsFirstFrameAndFillsItsBar) {
    Load("Level1");
    engine::GameObject* screen = Spawn("LoadingScreen");
    ASSERT_NE(screen, nullptr);
    auto* loader = screen->Get<game::LoadingSceneManager>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->loadingSlider);
    EXPECT_TRUE(loader->loadingScreen->ActiveSelf());
    // The cover is already up when the template is built. After this frame it is gone, and
    // Instance returns this very loader.
    Step();
    EXPECT_EQ(game::LoadingSceneManager::Instance(w.Svc()).Get(), loader);
    EXPECT_FALSE(loader->loadingScreen->ActiveSelf());
    // The cover returns within the call itself, before any frame, so the old level is hidden from
    // the start of the load.
    loader->LoadLevelFunc("Level2");
    EXPECT_TRUE(loader->loadingScreen->ActiveSelf());
    StepSeconds(1.2);
    EXPECT_EQ(Active(), "Level2");
}

TEST_F(FlowPrefabsTest, TheCharacterOpensTheDialogueWhichTypesItsText) {
    MenuManager& menu = Level();
    StepSeconds(2.1);
    engine::GameObject* npc = Spawn("Npc", {6.0f, 0.0f, 0.0f});
    ASSERT_NE(npc, nullptr);
    engine::GameObject& player = S().CreateConstructing("Player");
    player.SetTag("Player");
    auto& body = player.AddBehaviour<engine::RigidBody>();
    // No ground is built here, so without gravity the player stays where it is put.
    body.gravityScale = 0.0f;
    player.AddBehaviour<engine::BoxCollider>();
    S().FinishConstruction(player);
    Step();
    // The player came to life at the origin, away from the character at x = 6, so this jump counts
    // as entering its area.
    body.SetPosition({6.0f, 0.5f});
    Step(2);
    ASSERT_TRUE(menu.dialog->ActiveSelf());
    auto* script = menu.dialog->Get<game::DialogScript>();
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->textHolder);
    StepSeconds(1.0);
    EXPECT_FALSE(script->textHolder->text.empty());
    // rfind with position 0 can match only at index 0, so this tests for a prefix: with "Hello", a
    // label of "Hel" gives 0 and "ell" gives npos.
    EXPECT_EQ(script->text.rfind(script->textHolder->text, 0), 0u) << "a beginning of the text";
    W().GetInput().KeyDown(engine::Key::A);
    // Enough for the whole text even if counted from now: 40 characters at 0.1 s would give 4.2 s.
    // size() counts bytes, which are never fewer than the UTF-16 units typed, so the wait cannot
    // be too short. The extra 0.2 s leaves room for the key test after the last interval.
    StepSeconds(static_cast<double>(script->text.size()) * script->intervatl + 0.2);
    EXPECT_FALSE(menu.dialog->ActiveSelf());
}

}  // namespace
