// Desktop controls: keyboard and gamepad press the on-screen buttons' operations.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/input/Input.h"
#include "game/player/InputController.h"
#include "game/player/PlayerControls.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using engine::Input;
using engine::Key;
using engine::PadButton;
using game::InputController;
using game::PlayerControls;
using testing_support::HeadlessWorld;

// Feeds keyboard and gamepad events into the engine's input and checks what reaches
// InputController: the held direction and the three action flags. The fixture puts the holder and
// PlayerControls on one object, and Frame delivers events inside a world step, so their effect can
// be read as soon as it returns. Tables pair each press with its release and the expected result,
// which lets one loop cover keys, pad buttons and the stick. Other tests cover the order of
// presses, idle input, taps within a frame and a change of holder.
constexpr float kFrame = 1.0f / 64.0f;

class PlayerControlsTest : public ::testing::Test {
protected:
    PlayerControlsTest() {
        engine::GameObject& o = w.Scene().CreateObject("Controls");
        ic = &o.AddBehaviour<InputController>();
        controls = &o.AddBehaviour<PlayerControls>();
        // A frame without events lets both behaviours start before a test sends input.
        Frame();
    }

    // One frame with these platform events.
    void Frame(const std::function<void(Input&)>& events = {}) {
        // Events go in through the step's callback, so they belong to this frame and not to the
        // one before.
        w.World().Step(kFrame, [&](engine::World& world) {
            // Calling an empty std::function throws, so a frame without events has to skip the
            // call.
            if (events) events(world.GetInput());
        });
    }

    HeadlessWorld w;
    InputController* ic = nullptr;
    PlayerControls* controls = nullptr;
};

// One way to hold a direction. The expected input.x is in direction, where 0 means the input must
// be ignored.
struct Hold {
    const char* name;
    std::function<void(Input&)> press;
    std::function<void(Input&)> release;
    float direction;
};

std::vector<Hold> MoveHolds() {
    // The key is captured by value because the stored functions outlive this helper's call.
    auto key = [](Key k, float dir, const char* name) {
        return Hold{name, [k](Input& in) { in.KeyDown(k); }, [k](Input& in) { in.KeyUp(k); }, dir};
    };
    auto pad = [](PadButton b, float dir, const char* name) {
        return Hold{name, [b](Input& in) { in.PadButtonDown(b); }, [b](Input& in) { in.PadButtonUp(b); }, dir};
    };
    // A stick has no release event, so letting go is a report of the centre position. Its result
    // is a full direction and not a share: 0.8 gives 1, -0.9 gives -1 and 0.3 gives 0.
    auto stick = [](float x, float dir, const char* name) {
        return Hold{name, [x](Input& in) { in.SetPadStick({x, 0.0f}); }, [](Input& in) { in.SetPadStick({0.0f, 0.0f}); },
                    dir};
    };
    return {
        key(Key::Left, -1.0f, "left arrow"),   key(Key::A, -1.0f, "A"),
        key(Key::Right, 1.0f, "right arrow"),  key(Key::D, 1.0f, "D"),
        pad(PadButton::DpadLeft, -1.0f, "d-pad left"), pad(PadButton::DpadRight, 1.0f, "d-pad right"),
        stick(-0.9f, -1.0f, "stick left"),     stick(0.8f, 1.0f, "stick right"),
        stick(0.3f, 0.0f, "stick inside the dead zone"),
    };
}

TEST_F(PlayerControlsTest, MoveKeysAndPadHoldADirectionUntilLetGo) {
    for (const Hold& h : MoveHolds()) {
        SCOPED_TRACE(h.name);
        Frame(h.press);
        EXPECT_EQ(ic->input.x, h.direction);
        // No event is sent in these two frames, so the direction has to last on held state alone.
        Frame();
        Frame();
        EXPECT_EQ(ic->input.x, h.direction) << "still held";
        Frame(h.release);
        EXPECT_EQ(ic->input.x, 0.0f);
        EXPECT_EQ(ic->input.y, 0.0f);
    }
}

TEST_F(PlayerControlsTest, WithBothSidesHeldTheLaterWinsAndLettingItGoReturnsToTheOther) {
    Frame([](Input& in) { in.KeyDown(Key::Left); });
    Frame([](Input& in) { in.KeyDown(Key::D); });
    EXPECT_EQ(ic->input.x, 1.0f);
    // Left sends no new event here. The return to -1 can only come from the key still being held.
    Frame([](Input& in) { in.KeyUp(Key::D); });
    EXPECT_EQ(ic->input.x, -1.0f);
    Frame([](Input& in) { in.KeyUp(Key::Left); });
    EXPECT_EQ(ic->input.x, 0.0f);
}

TEST_F(PlayerControlsTest, IdleKeysLeaveTheOnScreenButtonsAlone) {
    // Called on the holder directly, as a button would. A mapping that wrote its own idle state
    // each frame would wipe both.
    ic->MoveLeft();
    ic->JumpDown();
    // Two frames are 0.03 s, well inside the 0.1 s pulse, so a lowered flag could only come from
    // the mapping.
    Frame();
    Frame();
    EXPECT_EQ(ic->input.x, -1.0f);
    EXPECT_TRUE(ic->jumping);
}

// An action input with the holder's field it should raise. The member pointer lets one loop check
// three different flags.
struct Press {
    const char* name;
    std::function<void(Input&)> down;
    std::function<void(Input&)> up;
    bool InputController::*flag;
};

std::vector<Press> ActionPresses() {
    auto key = [](Key k, bool InputController::*flag, const char* name) {
        return Press{name, [k](Input& in) { in.KeyDown(k); }, [k](Input& in) { in.KeyUp(k); }, flag};
    };
    auto pad = [](PadButton b, bool InputController::*flag, const char* name) {
        return Press{name, [b](Input& in) { in.PadButtonDown(b); }, [b](Input& in) { in.PadButtonUp(b); }, flag};
    };
    return {
        key(Key::J, &InputController::jumping, "J"),
        key(Key::K, &InputController::dashing, "K"),
        key(Key::L, &InputController::attacking, "L"),
        pad(PadButton::A, &InputController::jumping, "pad A"),
        pad(PadButton::X, &InputController::attacking, "pad X"),
        pad(PadButton::B, &InputController::dashing, "pad B"),
        pad(PadButton::LeftShoulder, &InputController::dashing, "left shoulder"),
        pad(PadButton::RightShoulder, &InputController::dashing, "right shoulder"),
    };
}

TEST_F(PlayerControlsTest, ActionKeysAndPadButtonsPulseLikeTheOnScreenButtons) {
    for (const Press& p : ActionPresses()) {
        SCOPED_TRACE(p.name);
        Frame(p.down);
        EXPECT_TRUE(ic->*p.flag);
        // With the press frame this makes 11 frames, past the pulse's end on the 7th.
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_FALSE(ic->*p.flag) << "held for 0.17 s: the pulse is over";
        Frame(p.up);
        EXPECT_FALSE(ic->*p.flag);
        // Pressing again starts a new pulse.
        Frame(p.down);
        EXPECT_TRUE(ic->*p.flag);
        Frame(p.up);
        EXPECT_FALSE(ic->*p.flag) << "letting go lowers it at once";
    }
}

TEST_F(PlayerControlsTest, ATapWithinOneFrameStillRaisesThePulseForAFrame) {
    // If both events acted in this frame, the flag would rise and fall before the player could
    // read it, so the release has to wait one frame.
    Frame([](Input& in) {
        in.KeyDown(Key::J);
        in.KeyUp(Key::J);
    });
    EXPECT_TRUE(ic->jumping) << "seen by the player's next frame";
    Frame();
    EXPECT_FALSE(ic->jumping) << "released on the following frame";
}

TEST_F(PlayerControlsTest, KeysThePlayerReadsItselfAreNotMapped) {
    // The player answers Q, F and Space itself with an attack, a dash and a jump. Mapping them
    // here as well would also raise the touch flags.
    for (Key k : {Key::Q, Key::F, Key::Space, Key::W, Key::Up}) {
        SCOPED_TRACE(std::string(Input::KeyName(k)));
        Frame([k](Input& in) { in.KeyDown(k); });
        EXPECT_FALSE(ic->jumping || ic->dashing || ic->attacking);
        EXPECT_EQ(ic->input.x, 0.0f);
        Frame([k](Input& in) { in.KeyUp(k); });
    }
}

TEST_F(PlayerControlsTest, ANewInputHolderGetsTheKeysStillHeld) {
    Frame([](Input& in) { in.KeyDown(Key::Right); });
    // The new holder starts with no direction and sees no key event, so the mapping must look up
    // the current holder and pass on what is held. The test reads newer because the older holder
    // is removed once it is replaced.
    auto& newer = w.Scene().CreateObject("NewControls").AddBehaviour<InputController>();
    Frame();
    EXPECT_EQ(newer.input.x, 1.0f);
}

}  // namespace
