// The on-screen controls prefab: buttons wired to the input holder.
#include <string>

#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/player/InputController.h"
#include "game/player/PlayerControls.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using game::InputController;
using testing_support::HeadlessWorld;

// Loads the real TouchControls prefab and presses its buttons through the UI system, so the wiring
// from button to InputController is tested along with the controller. A touch goes in by path
// during a frame, and the holder's fields are read after that frame.
class TouchControlsTest : public ::testing::Test {
protected:
    TouchControlsTest() {
        game::RegisterGameTypes(w.World().Types());
        engine::Prefab prefab = w.World().Scenes().LoadPrefab("TouchControls");
        // A fatal gtest assertion can't be used in a constructor, so a failed load leaves root
        // null and each test asserts it first.
        if (prefab) root = w.Scene().Instantiate(prefab, {0.0f, 0.0f, 0.0f});
        w.Step();
    }

    // A finger goes down (or up) on the button at TouchControls/<name>.
    bool Touch(const std::string& name, bool down) {
        // Set inside the frame callback and returned afterwards, so a touch that ScriptPointer
        // could not deliver fails the caller's ASSERT.
        bool found = false;
        // The pointer is scripted inside the step, so each Touch also advances the world by one
        // frame.
        w.World().Step(testing_support::kFrame, [&](engine::World& world) {
            found = world.Svc().ui->ScriptPointer(world.GetScene(), "TouchControls/" + name, down, world.GetInput());
        });
        return found;
    }

    HeadlessWorld w;
    engine::GameObject* root = nullptr;
};

TEST_F(TouchControlsTest, ThePrefabHoldsTheInputHolderTheDesktopKeysAndFiveUnfocusableButtons) {
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(w.Errors(), 0u);
    ASSERT_NE(root->Get<InputController>(), nullptr);
    // The instance readers get must be the prefab's own holder, or the buttons would drive one
    // object and the player read another.
    EXPECT_EQ(InputController::Instance(w.Svc()).Get(), root->Get<InputController>());
    EXPECT_NE(root->Get<game::PlayerControls>(), nullptr);
    for (const char* name : {"Left", "Right", "Jump", "Dash", "Attack"}) {
        SCOPED_TRACE(name);
        engine::GameObject* o = w.Scene().FindByPath(std::string("TouchControls/") + name);
        ASSERT_NE(o, nullptr);
        ASSERT_NE(o->Get<engine::Button>(), nullptr);
        EXPECT_FALSE(o->Get<engine::Button>()->navigable);
        ASSERT_NE(o->Get<engine::UiImage>(), nullptr);
        EXPECT_TRUE(o->Get<engine::UiImage>()->sprite) << "control art from the ui atlas";
    }
}

TEST_F(TouchControlsTest, MoveButtonsHoldADirectionWhileTouched) {
    ASSERT_NE(root, nullptr);
    InputController& ic = *root->Get<InputController>();
    // Screen button and the horizontal input it must hold: -1 for left, 1 for right.
    struct Case {
        const char* button;
        float x;
    };
    for (Case c : {Case{"Left", -1.0f}, Case{"Right", 1.0f}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Touch(c.button, true));
        EXPECT_EQ(ic.input.x, c.x);
        // Long enough for an action pulse to have run out, so a direction that wore off the same
        // way would be caught.
        w.Step(10);
        EXPECT_EQ(ic.input.x, c.x);
        ASSERT_TRUE(Touch(c.button, false));
        EXPECT_EQ(ic.input.x, 0.0f);
    }
}

TEST_F(TouchControlsTest, ActionButtonsPulseAndATouchOnLeftDoesNotBlockAJump) {
    ASSERT_NE(root, nullptr);
    InputController& ic = *root->Get<InputController>();
    struct Case {
        const char* button;
        // A pointer to member lets one loop read a different flag for each button.
        bool InputController::*flag;
    };
    // This finger is never lifted, so each action below happens as a second touch, and input.x
    // must still be -1 at the end of every round.
    ASSERT_TRUE(Touch("Left", true));
    for (Case c : {Case{"Jump", &InputController::jumping}, Case{"Dash", &InputController::dashing},
                   Case{"Attack", &InputController::attacking}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Touch(c.button, true));
        EXPECT_TRUE(ic.*c.flag);
        w.Step(10);
        EXPECT_FALSE(ic.*c.flag) << "the pulse is over while the finger stays down";
        ASSERT_TRUE(Touch(c.button, false));
        // The pulse is already over here; lifting the finger must not raise the flag again.
        EXPECT_FALSE(ic.*c.flag);
        EXPECT_EQ(ic.input.x, -1.0f) << "the other finger still holds left";
    }
}

}  // namespace
