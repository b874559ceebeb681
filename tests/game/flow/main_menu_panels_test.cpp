// The real main menu and a level's pause card as a keyboard and mouse player uses
// them: Esc leaves every panel the same way, the focus comes back to the button that
// opened a panel, and a locked level answers a click.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/flow/MainMenuLevel.h"
#include "game/persistence/GlobalDbValue.h"
#include "tests/game/settings/settings_test_support.h"

namespace {

using engine::Key;
using game::GlobalDbValue;

// A panel and the button that opens it.
struct PanelOpener {
    // Both fields are scene paths, looked up afresh at each use, so the table stays valid when a
    // case loads the scene again.
    const char* opener;
    const char* panel;
};

// Plays the shipped scenes through key taps and clicks, and judges them by what is shown and what
// has the focus. The helpers take paths and search the current scene at each call, because several
// tests load a scene more than once and a pointer kept from before would belong to the old one.
class MainMenuPanels : public ::testing::Test {
protected:
    // The index goes into the store before the scene loads, so the menu finds it there when it
    // starts. The two frames let the new scene settle before a test looks at it.
    void Load(int levelIndex) {
        GlobalDbValue::SetGlobal_currentlevelIndex(*s.w.World().Svc().store, levelIndex);
        ASSERT_TRUE(s.w.World().Scenes().LoadInitial("MainMenu"));
        s.Frames(2);
    }
    engine::GameObject* At(const std::string& path) { return s.Scene().FindByPath(path, true); }
    // Asks for the state in the hierarchy, so an object under a hidden parent counts as hidden. A
    // path that finds nothing also gives false.
    bool Shown(const std::string& path) {
        engine::GameObject* o = At(path);
        return o && o->ActiveInHierarchy();
    }
    // Gives null both for a missing object and for one without a Selectable.
    engine::Selectable* Control(const std::string& path) {
        engine::GameObject* o = At(path);
        return o ? o->Get<engine::Selectable>() : nullptr;
    }
    engine::Selectable* Focused() { return s.w.World().Svc().ui->Focused(); }
    /// Tabs through the menu until `path` has the focus.
    void FocusOn(const std::string& path) {
        engine::Selectable* target = Control(path);
        ASSERT_NE(target, nullptr) << path;
        // Presses Tab only while the focus is elsewhere, and at most 30 times, so a control that
        // Tab cannot reach ends in the failed assertion below instead of an endless loop.
        for (int i = 0; i < 30 && Focused() != target; ++i) s.Tap(Key::Tab);
        ASSERT_EQ(Focused(), target) << path;
    }
    // What the level list's hint line says, or "" while it is hidden.
    std::string HintText() {
        return Shown("Canvas/LevelSelect/LockedHint") ? At("Canvas/LevelSelect/LockedHint")->Get<engine::UiText>()->text
                                                      : "";
    }
    // The path must name an existing object with a UiRect, as neither lookup is checked here.
    SDL_FRect ViewRect(const std::string& path) { return At(path)->Get<engine::UiRect>()->ViewRect(); }
    std::size_t Plays(const std::string& clip) {
        return s.w.World().Svc().audio->Recording()->CallsOf(engine::AudioCall::Op::PlayOneShot, clip).size();
    }

    settings_test::SettingsWorld s;
};

TEST_F(MainMenuPanels, EscLeavesEveryPanelAndTheFocusReturnsToItsButton) {
    const PanelOpener cases[] = {
        {"Canvas/StartMenu/Levels", "Canvas/LevelSelect"},
        {"Canvas/StartMenu/Shop", "Canvas/ShopMenu"},
        {"Canvas/StartMenu/Settings", "SettingsPanel"},
        {"Canvas/StartMenu/Controls", "ControlsScreen"},
        {"Canvas/StartMenu/ClearData", "Canvas/ConfirmClear"},
    };
    for (const PanelOpener& c : cases) {
        SCOPED_TRACE(c.panel);
        // Each case gets a fresh menu. Index 2 gives the player progress to lose, so the last
        // check of the loop would notice if Esc on the clear question had wiped it.
        Load(2);
        FocusOn(c.opener);
        s.Tap(Key::Enter);
        ASSERT_TRUE(Shown(c.panel));
        // Without this check the final comparison could pass simply because the focus had never
        // left the button.
        EXPECT_NE(Focused(), Control(c.opener)) << "the focus went into the panel";
        s.Tap(Key::Escape);
        EXPECT_FALSE(Shown(c.panel));
        EXPECT_TRUE(Shown("Canvas/StartMenu"));
        // The panel is already gone after the Esc tap; the focus is read one frame later.
        s.Frame();
        EXPECT_EQ(Focused(), Control(c.opener)) << "back on the button that opened it, not on Play";
        EXPECT_EQ(s.w.World().Scenes().ActiveSceneName(), "MainMenu");
        EXPECT_EQ(GlobalDbValue::Global_currentlevelIndex(*s.w.World().Svc().store), 2) << "Esc on the question keeps the data";
    }
}

TEST_F(MainMenuPanels, TheBackButtonAlsoReturnsTheFocus) {
    Load(2);
    FocusOn("Canvas/StartMenu/Shop");
    s.Tap(Key::Enter);
    // Tabbing to Back moves the focus about inside the panel, so the return to Shop shows that the
    // opener is remembered across those moves.
    FocusOn("Canvas/ShopMenu/Back");
    s.Tap(Key::Enter);
    s.Frame();
    EXPECT_FALSE(Shown("Canvas/ShopMenu"));
    EXPECT_EQ(Focused(), Control("Canvas/StartMenu/Shop"));
}

TEST_F(MainMenuPanels, ALockedLevelShakesAndSaysWhichLevelToClearFirst) {
    // With index 2, Level2 is open and Level3 is the first locked one. The hint names the level
    // before the lock that was pressed: 3 gives "Clear level 2 first", 5 gives level 4.
    Load(2);
    ASSERT_TRUE(s.Click("Canvas/StartMenu/Levels"));
    s.Frame();
    ASSERT_TRUE(Shown("Canvas/LevelSelect/Level3/Lock"));
    EXPECT_FALSE(Shown("Canvas/LevelSelect/Level2/Lock"));
    auto* rect = At("Canvas/LevelSelect/Level3")->Get<engine::UiRect>();
    // Taken before the click, because the position after the shake must equal it exactly, with no
    // leftover offset.
    const glm::vec2 home = rect->anchoredPosition;

    // The click lands on the Lock child, while the rectangle watched for the shake is that of its
    // parent, the level button.
    ASSERT_TRUE(s.Click("Canvas/LevelSelect/Level3/Lock"));
    EXPECT_EQ(HintText(), "Clear level 2 first");
    EXPECT_EQ(Plays("sfx/error"), 1u);
    s.Frames(2);
    EXPECT_NE(rect->anchoredPosition, home) << "the button shakes";
    s.Frames(40);
    EXPECT_EQ(rect->anchoredPosition, home) << "and comes to rest where it was";
    EXPECT_EQ(s.w.World().Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(GlobalDbValue::Global_currentlevelIndex(*s.w.World().Svc().store), 2);
    // The words sit clear of every button of the panel, Back included.
    const SDL_FRect hint = ViewRect("Canvas/LevelSelect/LockedHint");
    for (const char* other : {"Canvas/LevelSelect/Back", "Canvas/LevelSelect/Level3", "Canvas/LevelSelect/Level3/Best"}) {
        SCOPED_TRACE(other);
        const SDL_FRect o = ViewRect(other);
        // Passes when the hint lies wholly below or wholly above the other rectangle; touching
        // edges are allowed. For example, a hint from y 100 to 120 clears a button that starts at
        // 130, but not one from 110 to 150.
        EXPECT_TRUE(hint.y >= o.y + o.h || o.y >= hint.y + hint.h) << hint.y << " " << o.y;
    }

    // A keyboard player reaches the lock with the focus and gets the same answer; the
    // newer answer replaces the older one and stays its own time.
    FocusOn("Canvas/LevelSelect/Level5/Lock");
    s.Tap(Key::Enter);
    EXPECT_EQ(HintText(), "Clear level 4 first");
    // Stops ten frames short of the hint's time, counted at 60 frames per second. The first hint
    // came at least 42 frames before the second, so its own time has run out by now, and a timer
    // left over from it would already have hidden the text.
    s.Frames(static_cast<int>(game::MainMenuLevel::kHintSeconds * 60) - 10);
    EXPECT_EQ(HintText(), "Clear level 4 first") << "the first answer's time does not cut the second short";
    // Ten frames were left, so these 30 go 20 past the end.
    s.Frames(30);
    EXPECT_EQ(HintText(), "") << "the hint goes after its time";
    EXPECT_EQ(s.w.World().Scenes().ActiveSceneName(), "MainMenu") << "a locked level never loads";

    // Leaving the list takes the hint with it: the list opens again without it.
    FocusOn("Canvas/LevelSelect/Level4/Lock");
    s.Tap(Key::Enter);
    ASSERT_EQ(HintText(), "Clear level 3 first");
    s.Tap(Key::Escape);
    // HintText is empty whenever the list is closed, so only opening the list again, well within
    // the hint's time, shows that the hint itself was taken down.
    ASSERT_TRUE(s.Click("Canvas/StartMenu/Levels"));
    s.Frame();
    EXPECT_EQ(HintText(), "");
}

TEST_F(MainMenuPanels, OverAPausedLevelEscAlsoGivesTheFocusBackToTheCard) {
    const PanelOpener cases[] = {
        {"MenuManager/PauseMenu/Card/Settings", "MenuManager/SettingsPanel"},
        {"MenuManager/PauseMenu/Card/Controls", "MenuManager/ControlsScreen"},
        {"MenuManager/PauseMenu/Card/NewGame", "MenuManager/ConfirmNewGame"},
    };
    for (const PanelOpener& c : cases) {
        SCOPED_TRACE(c.panel);
        // Written anew for each case, so the check at the end of the loop can tell whether Esc on
        // the new game question kept the progress.
        GlobalDbValue::SetGlobal_currentlevelIndex(*s.w.World().Svc().store, 2);
        ASSERT_TRUE(s.w.World().Scenes().LoadInitial("Level1"));
        s.Frames(130);  // past the start banner
        s.Tap(Key::Escape);
        ASSERT_TRUE(Shown("MenuManager/PauseMenu"));
        FocusOn(c.opener);
        s.Tap(Key::Enter);
        ASSERT_TRUE(Shown(c.panel));
        // The same key opened the pause card above; with a panel on top it must close that panel
        // and leave the card up.
        s.Tap(Key::Escape);
        EXPECT_FALSE(Shown(c.panel));
        EXPECT_TRUE(Shown("MenuManager/PauseMenu")) << "Esc closed the panel, not the pause";
        s.Frame();
        EXPECT_EQ(Focused(), Control(c.opener)) << "back on the card's button";
        EXPECT_EQ(GlobalDbValue::Global_currentlevelIndex(*s.w.World().Svc().store), 2) << "Esc on the question keeps the data";
    }
}

}  // namespace
