// The game's control bindings (its controls from project data on the engine's Bindings):
// defaults, rebinding rules, prompts, the device used last, the file form.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/Bindings.h"
#include "engine/app/RecordedRun.h"
#include "engine/input/Input.h"
#include "tests/fixtures/HeadlessWorld.h"
#include "tests/fixtures/ProjectControls.h"

namespace {

using engine::Bindings;
using engine::ControlId;
using engine::Input;
using engine::InputDevice;
using engine::Key;
using engine::PadButton;
using engine::PointerEvent;
using Json = nlohmann::json;
using testing_support::GameBindings;

// Lets the cases name a control as the project data does, without relying on the value of its id.
ControlId C(std::string_view name) { return testing_support::GameControl(name); }

TEST(Bindings, DefaultsAreTheDesktopControlsOfTheGame) {
    const Bindings b = GameBindings();
    struct Case {
        ControlId control;
        std::vector<Key> keys;
        std::vector<PadButton> buttons;
    };
    // The lists are compared in order, and the order matters: a position in the list is the slot
    // that BindKey and ClearKey take, and prompts name the inputs in the same sequence.
    const Case cases[] = {
        {C("Left"), {Key::Left, Key::A}, {PadButton::DpadLeft}},
        {C("Right"), {Key::Right, Key::D}, {PadButton::DpadRight}},
        {C("Jump"), {Key::J}, {PadButton::A}},
        {C("Dash"), {Key::K}, {PadButton::B, PadButton::LeftShoulder, PadButton::RightShoulder}},
        {C("Attack"), {Key::L}, {PadButton::X}},
        {C("Pause"), {Key::Escape, Key::P}, {PadButton::Start}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(GameBindings().ControlName(c.control)));
        EXPECT_EQ(b.Keys(c.control), c.keys);
        EXPECT_EQ(b.Buttons(c.control), c.buttons);
    }
    EXPECT_TRUE(b.IsDefault());
}

// Held lasts while an input is down, while Pressed is true just for the frame in which it went
// down. RightShoulder is the third button of Dash, so the check has to look past the first slot.
TEST(Bindings, HeldAndPressedFollowEveryBoundInput) {
    Bindings b = GameBindings();
    Input in;
    in.BeginFrame();
    in.PadButtonDown(PadButton::RightShoulder);
    EXPECT_TRUE(b.Pressed(C("Dash"), in));
    EXPECT_TRUE(b.Held(C("Dash"), in));
    // Starting a new frame forgets the press but not that the button is still down.
    in.BeginFrame();
    EXPECT_FALSE(b.Pressed(C("Dash"), in));
    EXPECT_TRUE(b.Held(C("Dash"), in));
    in.KeyDown(Key::A);
    EXPECT_TRUE(b.Pressed(C("Left"), in));
    EXPECT_FALSE(b.Held(C("Right"), in));
}

TEST(Bindings, BindingTakesTheInputFromTheControlThatHadIt) {
    Bindings b = GameBindings();
    // K was the sole key of Dash and J the sole key of Jump. K replaces J in slot 0 and leaves
    // Dash with no key; J is not handed over in exchange, so it ends up bound to nothing.
    const auto r = b.BindKey(C("Jump"), 0, Key::K);
    EXPECT_TRUE(r.applied);
    EXPECT_EQ(r.message, "K moved here from Dash");
    EXPECT_EQ(b.Keys(C("Jump")), (std::vector<Key>{Key::K}));
    EXPECT_TRUE(b.Keys(C("Dash")).empty());
    // Attack has one button, X in slot 0, so slot 1 is the first free place and A is added behind
    // X. The same rule as for keys takes A from Jump.
    const auto p = b.BindButton(C("Attack"), 1, PadButton::A);
    EXPECT_TRUE(p.applied);
    EXPECT_EQ(b.Buttons(C("Attack")), (std::vector<PadButton>{PadButton::X, PadButton::A}));
    EXPECT_TRUE(b.Buttons(C("Jump")).empty());
    EXPECT_FALSE(b.IsDefault());
    b.ResetToDefaults();
    EXPECT_TRUE(b.IsDefault());
}

// One set of bindings goes through all the steps, so each expected list depends on the calls
// before it.
TEST(Bindings, SlotsReplaceAppendAndMoveWithinAControl) {
    Bindings b = GameBindings();
    b.BindKey(C("Left"), 0, Key::H);  // replaces the arrow
    EXPECT_EQ(b.Keys(C("Left")), (std::vector<Key>{Key::H, Key::A}));
    b.BindKey(C("Left"), 5, Key::G);  // past the end: appended
    EXPECT_EQ(b.Keys(C("Left")), (std::vector<Key>{Key::H, Key::A, Key::G}));
    // A leaves slot 1 and replaces H in slot 0, so {H, A, G} becomes {A, G}: the list gets shorter
    // by one.
    b.BindKey(C("Left"), 0, Key::A);  // moves, no duplicate
    EXPECT_EQ(b.Keys(C("Left")), (std::vector<Key>{Key::A, Key::G}));
    // B and C fill the list to four, {A, G, B, C}. E then takes the place of C, which gives {A, G,
    // B, E}.
    b.BindKey(C("Left"), 9, Key::B);
    b.BindKey(C("Left"), 9, Key::C);
    b.BindKey(C("Left"), 9, Key::E);  // full: the last slot takes it
    EXPECT_EQ(b.Keys(C("Left")).size(), Bindings::kMaxInputs);
    EXPECT_EQ(b.Keys(C("Left")).back(), Key::E);
    // The later keys move down, so G is now in slot 0 and three keys remain.
    b.ClearKey(C("Left"), 0);
    EXPECT_EQ(b.Keys(C("Left")).front(), Key::G);
    b.ClearKey(C("Left"), 42);  // no such slot: nothing happens
    EXPECT_EQ(b.Keys(C("Left")).size(), Bindings::kMaxInputs - 1);
    // Slot 1 held LeftShoulder; RightShoulder moves down into its place.
    b.ClearButton(C("Dash"), 1);
    EXPECT_EQ(b.Buttons(C("Dash")), (std::vector<PadButton>{PadButton::B, PadButton::RightShoulder}));
}

// Whether a key is refused can depend on the control: Escape is refused for Jump but allowed for
// Pause. Q is refused even for Attack, the very action it performs.
TEST(Bindings, KeysTheGameReadsItselfAndSystemInputsAreRefused) {
    struct Case {
        ControlId control;
        Key key;
        bool allowed;
    };
    const Case cases[] = {
        {C("Jump"), Key::Q, false},     {C("Attack"), Key::Q, false}, {C("Dash"), Key::F, false},
        {C("Left"), Key::Space, false}, {C("Jump"), Key::W, false},   {C("Right"), Key::Up, false},
        {C("Pause"), Key::F11, false},  {C("Jump"), Key::Escape, false}, {C("Pause"), Key::Escape, true},
        {C("Jump"), Key::Down, true},   {C("Attack"), Key::Enter, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(GameBindings().ControlName(c.control)) + " <- " + std::string(Input::KeyName(c.key)));
        // Fresh bindings for each case, so the IsDefault check below speaks of this one refusal.
        // Pause <- Escape writes the key that slot 0 already holds and still counts as applied.
        Bindings b = GameBindings();
        const auto r = b.BindKey(c.control, 0, c.key);
        EXPECT_EQ(r.applied, c.allowed);
        if (!c.allowed) {
            EXPECT_FALSE(r.message.empty());
            EXPECT_TRUE(b.IsDefault()) << "a refusal changes nothing";
        }
    }
    Bindings b = GameBindings();
    EXPECT_FALSE(b.BindButton(C("Jump"), 0, PadButton::Guide).applied);
    EXPECT_FALSE(b.BindButton(C("Pause"), 0, PadButton::Back).applied);
    // Y is bound to nothing by default and is not reserved, so it shows that the two refusals
    // above come from the buttons and not from the call.
    EXPECT_TRUE(b.BindButton(C("Jump"), 0, PadButton::Y).applied);
}

TEST(Bindings, ARefusalSaysWhyInTheGamesWords) {
    struct Case {
        const char* control;
        std::optional<Key> key;
        std::optional<PadButton> button;
        const char* refusal;
    };
    // Each case sets either the key or the button, never both; the one that is set decides which
    // refusal is asked for.
    const Case cases[] = {
        {"Jump", Key::Q, {}, "Q always attacks; it cannot be bound"},
        {"Attack", Key::F, {}, "F always dashes; it cannot be bound"},
        {"Right", Key::Up, {}, "\xE2\x86\x91 always jumps; it cannot be bound"},
        {"Jump", Key::Escape, {}, "Esc is kept for going back; only Pause can use it"},
        {"Pause", Key::F11, {}, "F11 switches fullscreen; it cannot be bound"},
        {"Pause", {}, PadButton::Back, "Back cancels a rebinding; it cannot be bound"},
        {"Jump", {}, PadButton::Guide, "the Guide button belongs to the system"},
    };
    // Const is enough, because asking for a refusal does not try the binding. The text is the same
    // as the one that reading a file reports after the entry's path.
    const Bindings b = GameBindings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(c.key ? b.KeyRefusal(C(c.control), *c.key) : b.ButtonRefusal(C(c.control), *c.button), c.refusal);
    }
}

// Inputs are joined with " / " in slot order. Pad buttons have short names here, LB and RB, unlike
// the LeftShoulder and RightShoulder of the file form, so the two must not be mixed up.
TEST(Bindings, DescribeNamesTheInputsOfTheDevice) {
    Bindings b = GameBindings();
    EXPECT_EQ(b.Describe(C("Jump"), InputDevice::Keyboard), "J");
    EXPECT_EQ(b.Describe(C("Jump"), InputDevice::None), "J") << "no device yet reads as the keyboard";
    EXPECT_EQ(b.Describe(C("Left"), InputDevice::Keyboard), "\xE2\x86\x90 / A");
    EXPECT_EQ(b.Describe(C("Dash"), InputDevice::Gamepad), "B / LB / RB");
    // The stick is named as well, although it is not among the buttons bound to Right.
    EXPECT_EQ(b.Describe(C("Right"), InputDevice::Gamepad), "D-pad \xE2\x86\x92 / stick");
    EXPECT_EQ(b.Describe(C("Pause"), InputDevice::Keyboard), "Esc / P");
    EXPECT_EQ(b.Describe(C("Attack"), InputDevice::Touch), "on-screen Attack");
    b.ClearKey(C("Jump"), 0);
    EXPECT_EQ(b.Describe(C("Jump"), InputDevice::Keyboard), "unbound");
}

TEST(Bindings, TheLastDeviceFollowsTheLatestInput) {
    Bindings b = GameBindings();
    Input in;
    // Runs one frame of input: BeginFrame clears the presses of the frame before, the events come
    // in, and only then does Observe look at them. Input and bindings live on between calls, so
    // keys stay down until released and each result builds on the last.
    auto frame = [&](auto events) {
        in.BeginFrame();
        events(in);
        b.Observe(in);
        return b.LastDevice();
    };
    EXPECT_EQ(frame([](Input&) {}), InputDevice::None);
    EXPECT_EQ(frame([](Input& i) { i.KeyDown(Key::Z); }), InputDevice::Keyboard);
    EXPECT_EQ(frame([](Input&) {}), InputDevice::Keyboard) << "a quiet frame changes nothing";
    EXPECT_EQ(frame([](Input& i) { i.PadButtonDown(PadButton::A); }), InputDevice::Gamepad);
    EXPECT_EQ(frame([](Input& i) { i.KeyUp(Key::Z); }), InputDevice::Gamepad) << "letting go is no use";
    EXPECT_EQ(frame([](Input& i) { i.KeyDown(Key::Left); }), InputDevice::Keyboard);
    // A small tilt is not taken as use: 0.3 leaves the keyboard in place, while 0.9 on the next
    // line switches to the pad. That one points along negative y, so either axis and either sign
    // can count.
    EXPECT_EQ(frame([](Input& i) { i.SetPadStick({0.3f, 0.0f}); }), InputDevice::Keyboard) << "a resting stick";
    EXPECT_EQ(frame([](Input& i) { i.SetPadStick({0.0f, -0.9f}); }), InputDevice::Gamepad);
    // The stick is centred first, so the answer has to come from the remembered device and not
    // from a stick still held over.
    EXPECT_EQ(frame([](Input& i) {
                  i.SetPadStick({0.0f, 0.0f});
                  i.Pointer({PointerEvent::Kind::Move, 0, {10.0f, 10.0f}});
              }),
              InputDevice::Gamepad)
        << "the mouse moving over the window is no use";
    // Pointer id 3 is a finger, as it is not kMouse. A touch wins over a key pressed in the same
    // frame; with the last case below, the ranking is touch, then keys, then mouse.
    EXPECT_EQ(frame([](Input& i) {
                  i.KeyDown(Key::M);
                  i.Pointer({PointerEvent::Kind::Down, 3, {10.0f, 10.0f}});
              }),
              InputDevice::Touch);
    // M is still down from the frame before, yet the mouse wins: holding a key is not new use,
    // pressing it is.
    EXPECT_EQ(frame([](Input& i) { i.Pointer({PointerEvent::Kind::Down, PointerEvent::kMouse, {10.0f, 10.0f}}); }),
              InputDevice::Mouse);
    EXPECT_EQ(frame([](Input& i) {
                  i.KeyDown(Key::N);
                  i.Pointer({PointerEvent::Kind::Down, PointerEvent::kMouse, {10.0f, 10.0f}});
              }),
              InputDevice::Keyboard)
        << "keys count before the mouse";
}

TEST(Bindings, PromptsTheOnScreenButtonsAndTheFocusFollowTheDeviceEachWay) {
    // What each reader makes of a history of inputs: prompts name the keyboard or pad
    // after a click (never Touch), the on-screen buttons want a finger, the focus
    // frame wants keys or a pad.
    struct Case {
        std::vector<InputDevice> history;
        InputDevice prompt;
        bool touchControls;
        bool focus;
    };
    using D = InputDevice;
    // A mouse click keeps an earlier pad prompt, but a touch in between wipes it: {Gamepad, Mouse}
    // reads Gamepad, while {Gamepad, Touch, Mouse} reads Keyboard. The prompt therefore depends on
    // the history, whereas the other two columns follow the last device.
    const Case cases[] = {
        {{}, D::Keyboard, false, false},
        {{D::Mouse}, D::Keyboard, false, false},
        {{D::Touch}, D::Touch, true, false},
        {{D::Touch, D::Mouse}, D::Keyboard, false, false},
        {{D::Gamepad, D::Mouse}, D::Gamepad, false, false},
        {{D::Gamepad, D::Touch, D::Mouse}, D::Keyboard, false, false},
        {{D::Mouse, D::Keyboard}, D::Keyboard, false, true},
        {{D::Touch, D::Gamepad}, D::Gamepad, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.history.size()) + " inputs, last " +
                     testing::PrintToString(static_cast<int>(c.history.empty() ? D::None : c.history.back())));
        Bindings b = GameBindings();
        // Replays the history in order; an empty one leaves the bindings as they start, with no
        // device used.
        for (D d : c.history) b.SetLastDevice(d);
        EXPECT_EQ(b.PromptDevice(), c.prompt);
        EXPECT_EQ(b.WantsTouchControls(), c.touchControls);
        EXPECT_EQ(b.WantsFocus(), c.focus);
    }
    EXPECT_EQ(GameBindings().Describe(C("Jump"), InputDevice::Mouse), "J") << "a mouse player reads the keys";
}

TEST(Bindings, TheFileFormRoundTrips) {
    Bindings b = GameBindings();
    // Slot 1 is free for Attack, so the key is added behind L. Pause has Start in slot 0, so there
    // Y replaces it.
    b.BindKey(C("Attack"), 1, Key::Num1);
    b.BindButton(C("Pause"), 0, PadButton::Y);
    const Json j = b.ToJson();
    // The file stores names, not numbers: Num1 is written as "1". Untouched controls such as Dash
    // are written too.
    EXPECT_EQ(j["Attack"]["keys"], Json::array({"L", "1"}));
    EXPECT_EQ(j["Pause"]["pad"], Json::array({"Y"}));
    EXPECT_EQ(j["Dash"]["pad"], Json::array({"B", "LeftShoulder", "RightShoulder"}));
    // Starts from the defaults, so the equal lists below can only come from the file.
    Bindings read = GameBindings();
    std::vector<std::string> problems;
    read.FromJson(j, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(read.Keys(C("Attack")), b.Keys(C("Attack")));
    EXPECT_EQ(read.Buttons(C("Pause")), b.Buttons(C("Pause")));
}

// The texts are all valid JSON, so parsing succeeds and the faults lie in what the entries say.
// Each case yields exactly one problem, which begins with the path of the entry at fault.
TEST(Bindings, BadEntriesOfAFileKeepTheirDefaultsAndAreNamed) {
    struct Case {
        const char* json;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"Jump": {"keys": ["Nope"]}})", "bindings.Jump.keys: unknown name \"Nope\""},
        {R"({"Jump": {"keys": "J"}})", "bindings.Jump.keys: expected a list of names"},
        {R"({"Jump": {"keys": ["Q"]}})", "bindings.Jump.keys: Q always attacks; it cannot be bound"},
        {R"({"Jump": {"pad": ["Guide"]}})", "bindings.Jump.pad: the Guide button belongs to the system"},
        {R"({"Jump": {"keys": ["J", "J"]}})", "bindings.Jump.keys: \"J\" twice"},
        {R"({"Jump": {"keys": ["1", "2", "3", "4", "5"]}})", "bindings.Jump.keys: at most 4 entries"},
        {R"({"Jump": {"keys": [7]}})", "bindings.Jump.keys: expected a name, got number 7"},
        {R"({"Fly": {"keys": ["J"]}})", "bindings.Fly: unknown control"},
        {R"({"Jump": 3})", "bindings.Jump: expected an object with \"keys\" and \"pad\""},
        {R"([1])", "bindings: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Bindings b = GameBindings();
        std::vector<std::string> problems;
        b.FromJson(Json::parse(c.json), problems);
        // An ASSERT, because problems[0] is read next.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0], c.problem);
        // A bad list is dropped as a whole: five names do not leave the first four bound, and Jump
        // keeps J.
        EXPECT_EQ(b.Keys(C("Jump")), (std::vector<Key>{Key::J}));
    }
}

TEST(Bindings, AnInputListedUnderTwoControlsStaysWithTheFirst) {
    Bindings b = GameBindings();
    std::vector<std::string> problems;
    // K is listed twice and stays with Jump, so Dash is left with X. The file gives Jump no "pad",
    // so Jump still has its default A, and that default wins over the A listed for Dash.
    // nlohmann::json sorts object keys, which puts Dash before Jump, so the winner is not simply
    // the first one met in the object.
    b.FromJson(Json::parse(R"({"Jump": {"keys": ["K"]}, "Dash": {"keys": ["K", "X"], "pad": ["A"]}})"), problems);
    EXPECT_EQ(b.Keys(C("Jump")), (std::vector<Key>{Key::K}));
    EXPECT_EQ(b.Keys(C("Dash")), (std::vector<Key>{Key::X}));
    // Dash does not fall back to its default buttons after losing A; its list stays empty.
    EXPECT_TRUE(b.Buttons(C("Dash")).empty());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "bindings: key K is bound to Jump and Dash; kept for Jump");
    EXPECT_EQ(problems[1], "bindings: pad button A is bound to Jump and Dash; kept for Jump");
}

TEST(Bindings, ARecordingsBindingsAreTakenByTheReplayingWorldOrRefusedWithFileAndLine) {
    Bindings recorded = GameBindings();
    recorded.BindKey(C("Jump"), 0, Key::H);
    recorded.BindButton(C("Pause"), 0, PadButton::Y);
    struct Case {
        std::string bindings;
        std::string error;
    };
    // An empty error means that the bindings are accepted. dump() without an indent writes a
    // single line, which the recording needs, as its bindings take up one header line.
    const Case cases[] = {
        {recorded.ToJson().dump(), ""},
        {R"({"Fly": {"keys": ["F"]}})", ":4: bindings.Fly: unknown control"},
        {R"({"Jump": {"keys": ["Q"]}})", ":4: bindings.Jump.keys: Q always attacks; it cannot be bound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bindings);
        testing_support::TempDir dir;
        const auto file = dir.Path() / "rec.txt";
        // The stream is a temporary, so the file is closed before Load opens it. The bindings are
        // on the fourth line, hence the ":4:" in the expected errors.
        std::ofstream(file, std::ios::binary)
            << "# Emberleap recording\n# scene: Level1\n# seed: 1\n# bindings: " << c.bindings << "\n1 quit\n";
        std::string error;
        const std::optional<engine::RecordedRun> run = engine::RecordedRun::Load(file, error);
        // Loading succeeds even with bad bindings; they are judged later, when Prepare applies
        // them to a world.
        ASSERT_TRUE(run) << error;
        testing_support::HeadlessWorld w;
        const bool taken = run->Prepare(w.World(), engine::RecordedRun::Start::Watch, false, error);
        EXPECT_EQ(taken, c.error.empty());
        EXPECT_EQ(error, c.error.empty() ? "" : file.string() + c.error);
        if (taken) {
            // The world is new and starts without the recorded changes, so H on Jump shows that
            // Prepare put the recording's bindings into its config.
            const Bindings& replayed = w.World().Config().GetBindings();
            EXPECT_EQ(replayed.ToJson(), recorded.ToJson());
            EXPECT_EQ(replayed.Keys(C("Jump")), (std::vector<Key>{Key::H}));
        }
    }
}

}  // namespace
