// A real level on the desktop platform: the on-screen buttons belong to fingers.
// They are hidden when the level opens and for every mouse click, appear at the
// first touch, and the controls screen names the keyboard or pad after a click.
#include <algorithm>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/SdlPlatform.h"
#include "engine/app/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/GameTypes.h"
#include "game/player/InputController.h"
#include "game/settings/ControlsScreen.h"
#include "game/settings/TouchControlsVisibility.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using testing_support::HeadlessWorld;

// Events in these tests come from direct HandleEvent calls in the fixture's Frame, so no real
// window or system queue has to supply them.
engine::PlatformOptions Headless() {
    engine::PlatformOptions o;
    o.headless = true;
    return o;
}

// The left on-screen button's centre in view pixels (TouchControls: 110 px from the
// bottom-left corner of the 1280x720 view).
constexpr float kLeftX = 110.0f;
// SDL counts y downwards from the top, so the distance from the bottom edge is taken off the
// height: 720 - 110 = 610.
constexpr float kLeftY = 720.0f - 110.0f;

// A left-button event at (110, 610), right on the Left button. `which` says which mouse sent it;
// SDL_TOUCH_MOUSEID there marks a click that SDL derived from a touch.
SDL_Event Mouse(Uint32 type, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = static_cast<Sint32>(kLeftX);
    e.button.y = static_cast<Sint32>(kLeftY);
    return e;
}

// A finger at the same spot as Mouse. SDL gives finger positions as fractions of the window, hence
// the divisions: 110 / 1280 is about 0.086 and 610 / 720 about 0.847. The fixed finger id lets an
// up event end the contact that the down event began.
SDL_Event Finger(Uint32 type, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = 7;
    e.tfinger.x = kLeftX / 1280.0f;
    e.tfinger.y = kLeftY / 720.0f;
    return e;
}

// The object at `path` ("Window/Jump/Binding") below `from`, or null.
engine::GameObject* Below(engine::GameObject& from, const std::string& path) {
    engine::Transform* t = &from.GetTransform();
    std::size_t start = 0;
    // For "Left", no slash is found, min() turns npos into 4, the part "Left" is looked up and
    // start becomes 5, past the length, which ends the loop. A part that is not found makes t null
    // and ends it early.
    while (t && start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        t = t->Find(path.substr(start, slash - start));
        start = slash + 1;
    }
    return t ? &t->Object() : nullptr;
}

// Carries only the keycode; the scancode and modifiers stay zero.
SDL_Event Key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

class DesktopLevelTest : public ::testing::Test {
protected:
    DesktopLevelTest() : platform(w.World(), Headless()) {
        game::RegisterGameTypes(w.World().Types());
        loaded = w.World().Scenes().LoadInitial("Level1");
        w.Step(2);
        // The object may still be inactive here, so the loop below waits for it, for at most 600
        // frames. If nothing was found the loop is skipped, and the tests' own ASSERTs report the
        // null.
        visibility = w.Scene().FindBehaviour<game::TouchControlsVisibility>(true);
        controller = game::InputController::Instance(w.Svc()).Get();
        // The level's start banner goes first; then the game's interface appears.
        for (int i = 0; i < 600 && visibility && !visibility->Object().ActiveInHierarchy(); ++i) w.Step();
    }
    // Delivers the events inside the step, so they belong to the frame being run. Events in one
    // call share that frame; a press that must be seen as held needs its release in a later call.
    // With no events it is a quiet frame.
    void Frame(std::vector<SDL_Event> events = {}) {
        w.World().Step(testing_support::kFrame, [&](engine::World&) {
            for (const SDL_Event& e : events) platform.HandleEvent(e);
        });
    }
    // A missing button gives -1, which fails both the check for 0 and the check for 1.
    // `visibility` must not be null.
    float LeftAlpha() const {
        engine::GameObject* left = Below(visibility->Object(), "Left");
        return left ? left->Get<engine::UiImage>()->color.a : -1.0f;
    }

    // The world is declared before the platform, because the platform is built on it and must be
    // destroyed first.
    HeadlessWorld w;
    engine::SdlPlatform platform;
    bool loaded = false;
    game::TouchControlsVisibility* visibility = nullptr;
    game::InputController* controller = nullptr;
};

TEST_F(DesktopLevelTest, TheButtonsAreHiddenWhenTheLevelOpensAndAMouseClickNeitherShowsNorPressesThem) {
    ASSERT_TRUE(loaded);
    ASSERT_NE(visibility, nullptr);
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(visibility->Object().ActiveInHierarchy());
    EXPECT_TRUE(visibility->Hidden()) << "nothing covers the hero at the start";
    // Hidden means transparent, not inactive: the object was just seen to be active, so its active
    // state cannot tell whether the buttons show.
    EXPECT_EQ(LeftAlpha(), 0.0f);

    Frame({Mouse(SDL_MOUSEBUTTONDOWN)});
    EXPECT_TRUE(visibility->Hidden());
    EXPECT_EQ(controller->input.x, 0.0f) << "a click on the hidden Left button does not move the hero";
    Frame({Mouse(SDL_MOUSEBUTTONUP)});
    // Shows that the click did arrive; otherwise the checks above would pass even if the event had
    // been lost.
    EXPECT_EQ(w.World().Config().GetBindings().LastDevice(), engine::InputDevice::Mouse);

    Frame({Finger(SDL_FINGERDOWN)});
    EXPECT_FALSE(visibility->Hidden()) << "a touch shows them";
    EXPECT_EQ(LeftAlpha(), 1.0f);
    EXPECT_EQ(controller->input.x, -1.0f) << "and presses the one under the finger";
    Frame({Finger(SDL_FINGERUP)});
    EXPECT_EQ(controller->input.x, 0.0f);

    Frame({Mouse(SDL_MOUSEBUTTONDOWN)});
    Frame({Mouse(SDL_MOUSEBUTTONUP)});
    EXPECT_TRUE(visibility->Hidden()) << "a click after a touch hides them again";
    // D is bound to Right by default, so this is real game input, and it does not bring the
    // buttons back either.
    Frame({Key(SDL_KEYDOWN, SDLK_d)});
    Frame({Key(SDL_KEYUP, SDLK_d)});
    EXPECT_TRUE(visibility->Hidden());
}

TEST_F(DesktopLevelTest, EventsTheSystemMadeUpForTheOtherDeviceAreNotTakenTwice) {
    ASSERT_TRUE(loaded);
    ASSERT_NE(visibility, nullptr);
    // A touch reported again as a mouse click, and a click reported again as a touch.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID)});
    // Both copies are dropped before they become pointer events, and the device stays None, so
    // neither counts as use.
    EXPECT_TRUE(w.World().GetInput().PointerEvents().empty());
    EXPECT_EQ(w.World().Config().GetBindings().LastDevice(), engine::InputDevice::None);
    EXPECT_TRUE(visibility->Hidden());
}

TEST_F(DesktopLevelTest, TheControlsScreenNamesTheKeyboardOrPadAfterAClickAndTouchOnlyAfterAFinger) {
    ASSERT_TRUE(loaded);
    auto* screen = w.Scene().FindBehaviour<game::ControlsScreen>(true);
    ASSERT_NE(screen, nullptr);
    screen->Open();
    auto text = [&](const std::string& path) {
        engine::GameObject* o = Below(screen->Object(), "Window/" + path);
        return o ? o->Get<engine::UiText>()->text : std::string("(missing)");
    };
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        const char* device;
        const char* jump;
    };
    // The rows share one world and run in order. The last one needs the finger of the row before
    // it, to show the prompt going from Touch back to Keyboard.
    const Case cases[] = {
        {"opened", {}, "Keyboard", "J"},
        {"a mouse click", {Mouse(SDL_MOUSEBUTTONDOWN), Mouse(SDL_MOUSEBUTTONUP)}, "Keyboard", "J"},
        {"a finger", {Finger(SDL_FINGERDOWN), Finger(SDL_FINGERUP)}, "Touch", "on-screen Jump"},
        {"a click after the finger", {Mouse(SDL_MOUSEBUTTONDOWN), Mouse(SDL_MOUSEBUTTONUP)}, "Keyboard", "J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each event gets its own frame, and a quiet one follows so that the screen has had time
        // to refresh its labels.
        for (const SDL_Event& e : c.events) Frame({e});
        Frame();
        EXPECT_EQ(text("Device"), c.device);
        EXPECT_EQ(text("Jump/Binding"), c.jump);
    }
    // A pad player who clicks a menu button with the mouse still reads the pad.
    w.World().Step(testing_support::kFrame,
                   [](engine::World& world) { world.GetInput().PadButtonDown(engine::PadButton::X); });
    Frame({Mouse(SDL_MOUSEBUTTONDOWN), Mouse(SDL_MOUSEBUTTONUP)});
    Frame();
    EXPECT_EQ(text("Device"), "Gamepad");
    // A is the pad button bound to Jump. The X pressed above only made the pad the current device.
    EXPECT_EQ(text("Jump/Binding"), "A");
}

}  // namespace
