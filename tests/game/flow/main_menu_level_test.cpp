// The level-select buttons: unlocked up to the level index, locked above it, and
// choosing a level sets the index to it.

#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/flow/MainMenuLevel.h"
#include "tests/game/flow/flow_test_support.h"

namespace {

using namespace flow_testing;
using game::MainMenuLevel;

// Tests the level-select buttons by comparing each button's number with the stored level index.
// MakeButtons builds the buttons after a test has set the index and runs one frame, after which
// label, lock and button state show whether the level is open. Pressing an open button, or calling
// LoadScene directly, writes the index and starts a load that takes about a second. The index
// lives in the settings store, so it outlasts the scene change.
class MainMenuLevelTest : public FlowTest {
protected:
    struct LevelButton {
        MainMenuLevel* level = nullptr;
        engine::Button* button = nullptr;
        engine::UiText* label = nullptr;
        engine::GameObject* lock = nullptr;
    };

    // One button per level, wired the way the menu's data wires them.
    std::vector<LevelButton> MakeButtons(int count) {
        std::vector<LevelButton> out;
        for (int n = 1; n <= count; ++n) {
            LevelButton b;
            engine::GameObject& o = S().CreateConstructing("Level" + std::to_string(n) + "Button");
            b.button = &o.AddBehaviour<engine::Button>();
            b.label = &S().CreateConstructing("Text", &o.GetTransform()).AddBehaviour<engine::UiText>();
            // A placeholder that matches no level number: ExpectUnlocked passes only if the
            // component wrote the number itself.
            b.label->text = "?";
            b.lock = &S().CreateConstructing("Lock", &o.GetTransform());
            b.level = &o.AddBehaviour<MainMenuLevel>();
            b.level->currentlevel = n;
            b.level->Textlevel = b.label;
            b.level->Locked = b.lock;
            // The click goes through the registered operation name, as menu data would bind it, so
            // the game types must already be registered; the fixture's constructor does that.
            b.button->onClick.Add(*b.level, *W().Types().Find("MainMenuLevel")->FindOperation("LoadScene"));
            S().FinishConstruction(o);
            out.push_back(b);
        }
        // Also the first frame of the loader from the scene file, without which a load request
        // would be ignored.
        Step();
        return out;
    }

    static void ExpectUnlocked(const LevelButton& b) {
        EXPECT_TRUE(b.label->Object().ActiveSelf());
        EXPECT_EQ(b.label->text, std::to_string(b.level->currentlevel));
        EXPECT_FALSE(b.lock->ActiveSelf());
        EXPECT_TRUE(b.button->interactable);
    }
    static void ExpectLocked(const LevelButton& b) {
        EXPECT_FALSE(b.label->Object().ActiveSelf());
        EXPECT_TRUE(b.lock->ActiveSelf());
        EXPECT_FALSE(b.button->interactable);
    }
};

TEST_F(MainMenuLevelTest, WithIndex3ButtonsOneToThreeWorkAndFourIsLocked) {
    Load("MainMenu");
    SetLevelIndex(3);
    std::vector<LevelButton> buttons = MakeButtons(4);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        ExpectUnlocked(buttons[i]);
    }
    ExpectLocked(buttons[3]);
    buttons[3].button->Click();
    // Longer than the 1.2 s that is enough for a load below, so an unchanged scene means that no
    // load was started.
    StepSeconds(2.0);
    EXPECT_EQ(Active(), "MainMenu") << "a locked button does not react";
    EXPECT_EQ(LevelIndex(), 3);
    buttons[2].button->Click();
    StepSeconds(1.2);
    EXPECT_EQ(Active(), "Level3");
}

TEST_F(MainMenuLevelTest, ChoosingLevel2WithIndex5LowersTheIndexAndLocksTheLevelsAbove) {
    Load("MainMenu");
    // The default build ends at Level3; buttons 4 and 5 are only inspected here, not pressed.
    SetLevelIndex(5);
    std::vector<LevelButton> buttons = MakeButtons(5);
    for (const LevelButton& b : buttons) ExpectUnlocked(b);
    buttons[1].level->LoadScene();
    // The index drops from 5 to 2 at once, before the scene has changed.
    EXPECT_EQ(LevelIndex(), 2);
    StepSeconds(1.2);
    EXPECT_EQ(Active(), "Level2");
    // Back in the menu, the buttons above 2 are locked until those levels are cleared again.
    Load("MainMenu");
    // The old buttons were destroyed with their scene, so the vector is filled with new ones
    // before it is read again.
    buttons = MakeButtons(5);
    ExpectUnlocked(buttons[0]);
    ExpectUnlocked(buttons[1]);
    for (int i = 2; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        ExpectLocked(buttons[i]);
    }
}

}  // namespace
