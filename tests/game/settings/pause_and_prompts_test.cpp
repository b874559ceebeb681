// The desktop pause control, binding prompts, the controls screen and the on-screen
// buttons fading while keys or a pad are in use.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/level/PromptSign.h"
#include "game/player/InputController.h"
#include "game/settings/BindingPrompt.h"
#include "game/settings/ControlsScreen.h"
#include "game/settings/ModalPanel.h"
#include "game/settings/PauseInput.h"
#include "game/settings/TouchControlsVisibility.h"
#include "tests/game/settings/settings_test_support.h"
#include "tests/fixtures/ProjectControls.h"

namespace {

using engine::InputDevice;
using engine::Key;
using engine::PadButton;

// Counts the calls a pause binding makes.
struct PauseCounter : engine::Behaviour {
    // A running total for the whole test, never set back, so each expectation counts the pauses of
    // all the taps before it.
    int pauses = 0;
    // The name given here is the one the fixture passes to FindOperation; the two strings have to
    // match or there is no operation to bind.
    static void Describe(engine::TypeBuilder& t) { t.Operation("Pause", &PauseCounter::Pause); }
    void Pause() { ++pauses; }
};

// One "Menu" object carries both the PauseInput under test and the counter its onPause event
// calls. A tap therefore goes from the world's input through PauseInput into PauseCounter, and the
// tests read the result from `counter->pauses`.
class PauseInputTest : public ::testing::Test {
protected:
    PauseInputTest() {
        const engine::TypeInfo& info = s.w.World().Types().Register<PauseCounter>("PauseCounter");
        engine::GameObject& o = s.Scene().CreateObject("Menu");
        counter = &o.AddBehaviour<PauseCounter>();
        pause = &o.AddBehaviour<game::PauseInput>();
        // The event needs a target object and an operation. FindOperation's result is dereferenced
        // directly, so "Pause" must already be described by the registered type.
        pause->onPause.Add(*counter, *info.FindOperation("Pause"));
        s.Frame();
    }
    settings_test::SettingsWorld s;
    PauseCounter* counter = nullptr;
    game::PauseInput* pause = nullptr;
};

// The totals add up: Escape, P and the pad's Start give one pause each, making 3, the rebound M
// makes 4, and J leaves it at 4.
TEST_F(PauseInputTest, ThePauseBindingPausesFromKeysAndThePadsStart) {
    s.Tap(Key::Escape);
    s.Tap(Key::P);
    s.TapPad(PadButton::Start);
    EXPECT_EQ(counter->pauses, 3);
    // Slot 0 is the first key of the control. No extra frame runs before M is tapped, so the new
    // binding has to be in force for the very next input.
    s.Config().GetBindings().BindKey(testing_support::GameControl("Pause"), 0, Key::M);
    s.Tap(Key::M);
    EXPECT_EQ(counter->pauses, 4) << "a rebound key pauses";
    // J is Jump's default key, so this is a key the game does use and not merely an unknown one.
    s.Tap(Key::J);
    EXPECT_EQ(counter->pauses, 4);
}

// The panel and PauseInput both listen for Escape. The first tap must be used up by the open
// panel; only the second, with nothing left to close, may reach the pause event. If both acted on
// one press, the count would already be 1 after the first tap.
TEST_F(PauseInputTest, AnOpenPanelTakesTheBackKeyFirst) {
    engine::GameObject* panel = s.Add("ControlsScreen");
    ASSERT_NE(panel, nullptr);
    auto* screen = panel->Get<game::ControlsScreen>();
    screen->Open();
    s.Frame();
    s.Tap(Key::Escape);
    EXPECT_FALSE(screen->IsOpen()) << "Esc closed the panel";
    EXPECT_EQ(counter->pauses, 0) << "and did not also pause or resume the game";
    s.Tap(Key::Escape);
    EXPECT_EQ(counter->pauses, 1);
}

// Two panels of different kinds are opened in turn and share the one back key. Each Escape may
// close a single panel, so after the first tap the older one must still be open; closing both at
// once or the older one first fails here.
TEST(ModalPanels, TheOneOpenedLastClosesFirst) {
    settings_test::SettingsWorld s;
    auto* first = s.Add("ControlsScreen")->Get<game::ControlsScreen>();
    auto* second = s.Add("SettingsPanel")->Get<game::ModalPanel>();
    first->Open();
    s.Frame();
    second->Open();
    s.Frame();
    s.Tap(Key::Escape);
    EXPECT_FALSE(second->IsOpen());
    EXPECT_TRUE(first->IsOpen());
    s.Tap(Key::Escape);
    EXPECT_FALSE(first->IsOpen());
}

// Expand replaces a name in braces when it is a control of the bindings and copies everything
// else. {Fly} names no control, so it stays in the text with its braces. Where a control has
// several bindings they are joined with " / ", as in "B / LB / RB" for Dash on a pad, and touch
// names the on-screen button instead.
TEST(BindingPrompts, PlaceholdersBecomeTheBindingsOfTheDevice) {
    engine::Bindings b = testing_support::GameBindings();
    struct Case {
        InputDevice device;
        const char* expected;
    };
    const Case cases[] = {
        {InputDevice::Keyboard, "Press J to jump, K to dash, {Fly} stays"},
        {InputDevice::Gamepad, "Press A to jump, B / LB / RB to dash, {Fly} stays"},
        {InputDevice::Touch, "Press on-screen Jump to jump, on-screen Dash to dash, {Fly} stays"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::BindingPrompt::Expand("Press {Jump} to jump, {Dash} to dash, {Fly} stays", b, c.device),
                  c.expected);
    // An opening brace that is never closed is ordinary text and must not swallow the rest of the
    // string or read past its end.
    EXPECT_EQ(game::BindingPrompt::Expand("no braces {", b, InputDevice::Keyboard), "no braces {");
    EXPECT_EQ(game::BindingPrompt::Expand("", b, InputDevice::Keyboard), "");
}

// Before any input the screen shows the keyboard's bindings. A pad press switches every row at
// once, not just the row of the button pressed: X belongs to Attack, yet the Jump row changes from
// J to A as well.
TEST(BindingPrompts, TheControlsScreenFollowsTheDeviceUsedLast) {
    settings_test::SettingsWorld s;
    engine::GameObject* root = s.Add("ControlsScreen");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(s.w.Errors(), 0u);
    auto* screen = root->Get<game::ControlsScreen>();
    screen->Open();
    s.Frame();
    // Finds the row anew on each call, so it reads what is on screen now. The path is relative to
    // the screen's Window and must exist, as the result is used unchecked.
    auto text = [&](const std::string& path) {
        return s.Scene().FindByPath("ControlsScreen/Window/" + path)->Get<engine::UiText>()->text;
    };
    EXPECT_EQ(text("Device"), "Keyboard");
    EXPECT_EQ(text("Jump/Binding"), "J");
    s.TapPad(PadButton::X);
    EXPECT_EQ(text("Device"), "Gamepad");
    EXPECT_EQ(text("Jump/Binding"), "A");
    EXPECT_EQ(text("Attack/Binding"), "X");
    s.Config().GetBindings().BindButton(testing_support::GameControl("Jump"), 0, PadButton::Y);
    // A frame without input is enough to refresh the row, and the device stays the gamepad.
    s.Frame();
    EXPECT_EQ(text("Jump/Binding"), "Y") << "a rebinding shows at once";
}

TEST(BindingPrompts, AWorldPromptNamesTheBindingOfTheDeviceUsedLast) {
    settings_test::SettingsWorld s;
    engine::GameObject* root = s.Add("Prompt");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->Get<game::PromptSign>(), nullptr);
    // Replaces the prefab's own wording before the first frame, so the expected strings depend
    // only on this format and the bindings.
    root->Get<game::BindingPrompt>()->format = "Jump: {Jump}";
    s.Frame();
    auto text = [&] { return root->Get<engine::UiText>()->text; };
    EXPECT_EQ(text(), "Jump: J");
    s.TapPad(PadButton::X);
    EXPECT_EQ(text(), "Jump: A");
    s.Config().GetBindings().BindButton(testing_support::GameControl("Jump"), 0, PadButton::Y);
    s.Frame();
    EXPECT_EQ(text(), "Jump: Y") << "a rebinding shows at once";
    // Any key makes the keyboard the current device again, even one that is not bound to Jump. The
    // prompt returns to J because the rebinding above changed only Jump's pad button.
    s.Tap(Key::Right);
    EXPECT_EQ(text(), "Jump: J");
}

// Reveal gives 1 up to the reveal distance and then falls in a straight line to 0 over the fade
// distance. At 5 units with a reveal of 4 and a fade of 2, the player is 1 unit past the edge,
// half the fade, so 0.5 is left. A reveal of 0 means shown at any distance, hence 1 at 100 units.
// A fade of 0 cuts off at the edge, so 4.5 units already gives 0.
TEST(BindingPrompts, APromptShowsNearThePlayerAndFadesFartherOut) {
    struct Case {
        float distance, reveal, fade, shown;
    };
    const Case cases[] = {{100.0f, 0.0f, 2.0f, 1.0f}, {3.0f, 4.0f, 2.0f, 1.0f}, {5.0f, 4.0f, 2.0f, 0.5f},
                          {6.0f, 4.0f, 2.0f, 0.0f},   {9.0f, 4.0f, 2.0f, 0.0f}, {4.5f, 4.0f, 0.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(game::PromptSign::Reveal(c.distance, c.reveal, c.fade), c.shown)
            << c.distance << " units away, shown within " << c.reveal << ", fading over " << c.fade;
}

// Puts the on-screen buttons into a scene and runs one frame, so the tests start from the state
// before any input. The constructor does not check `root`; each test asserts it first.
class TouchControlsFadeTest : public ::testing::Test {
protected:
    TouchControlsFadeTest() {
        root = s.Add("TouchControls");
        s.Frame();
    }
    // A button counts as shown or faded by the alpha of its image alone; the object itself stays
    // in the scene.
    float Alpha(const char* button) {
        return s.Scene().FindByPath(std::string("TouchControls/") + button)->Get<engine::UiImage>()->color.a;
    }
    settings_test::SettingsWorld s;
    engine::GameObject* root = nullptr;
};

TEST_F(TouchControlsFadeTest, OnlyATouchShowsTheButtonsAndKeysAPadOrAClickFadeThem) {
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->Get<game::TouchControlsVisibility>(), nullptr);
    EXPECT_EQ(Alpha("Jump"), 0.0f) << "hidden until a finger touches the screen";
    // Sends the press and the release in separate frames, as a real tap would arrive. The
    // pointer's id decides what it is: kMouse is a click, while 5, being another id, counts as a
    // finger.
    auto press = [&](std::int64_t pointer) {
        s.Frame([pointer](engine::Input& in) { in.Pointer({engine::PointerEvent::Kind::Down, pointer, {640.0f, 100.0f}}); });
        s.Frame([pointer](engine::Input& in) { in.Pointer({engine::PointerEvent::Kind::Up, pointer, {640.0f, 100.0f}}); });
    };
    press(engine::PointerEvent::kMouse);
    EXPECT_EQ(Alpha("Jump"), 0.0f) << "a mouse click is no touch";
    press(5);
    EXPECT_EQ(Alpha("Jump"), 1.0f);
    EXPECT_EQ(Alpha("Left"), 1.0f);
    s.Tap(Key::Right);
    EXPECT_EQ(Alpha("Jump"), 0.0f);
    // The buttons are brought back before each further device. Without this they would still be
    // faded from the step before and the next check would prove nothing.
    press(5);
    s.TapPad(PadButton::A);
    EXPECT_EQ(Alpha("Attack"), 0.0f);
    press(5);
    press(engine::PointerEvent::kMouse);
    EXPECT_EQ(Alpha("Attack"), 0.0f);
}

// Alpha 0 must hide the buttons without turning them off for input, or a player going back to
// touch would lose the first press.
TEST_F(TouchControlsFadeTest, FadedButtonsStillTakeTouches) {
    ASSERT_NE(root, nullptr);
    // A key press puts the keyboard in use, and the assertion after it makes sure the buttons
    // really are faded when the touch comes.
    s.Tap(Key::K);
    ASSERT_EQ(Alpha("Jump"), 0.0f);
    game::InputController* ic = root->Get<game::InputController>();
    bool jumped = false;
    // The touch is aimed at the button by its path rather than by screen position. No release is
    // sent, so the button is still held when `jumping` is read after this one step.
    s.w.World().Step(testing_support::kFrame, [&](engine::World& world) {
        ASSERT_TRUE(world.Svc().ui->ScriptPointer(world.GetScene(), "TouchControls/Jump", true, world.GetInput()));
    });
    jumped = ic->jumping;
    EXPECT_TRUE(jumped) << "the first touch both shows the buttons and presses the one under it";
    EXPECT_EQ(Alpha("Jump"), 1.0f);
}

}  // namespace
