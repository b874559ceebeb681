// The settings panel prefab: every row bound to the engine config, rebinding, saving.
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiText.h"
#include "game/settings/BindingButton.h"
#include "game/settings/SettingSlider.h"
#include "game/settings/SettingToggle.h"
#include "game/settings/SettingsPanel.h"
#include "game/settings/Toast.h"
#include "game/settings/WindowScaleSetting.h"
#include "tests/game/settings/settings_test_support.h"
#include "tests/fixtures/ProjectControls.h"

namespace {

using engine::Key;
using engine::PadButton;
using engine::Setting;
using game::BindingButton;
using game::SettingsPanel;

// Adds the panel and runs a frame but leaves it closed, so a test can change settings first and
// then see what opening makes of them. `panel` stays null if the prefab is missing, which the
// first test checks.
class SettingsPanelTest : public ::testing::Test {
protected:
    SettingsPanelTest() {
        root = s.Add("SettingsPanel");
        if (root) panel = root->Get<SettingsPanel>();
        s.Frame();
    }
    // The frame after opening lets the labels and the focus settle before a test reads them.
    void Open() {
        panel->Open();
        s.Frame();
    }
    // Must find rows while the panel is still hidden too, as the first test looks them up without
    // opening it.
    engine::GameObject* At(const std::string& path) { return s.Scene().FindByPath("SettingsPanel/" + path, true); }
    template <class T>
    T* Get(const std::string& path) {
        // A missing object and a missing component both come back as null, so one check in the
        // test covers either.
        engine::GameObject* o = At(path);
        return o ? o->Get<T>() : nullptr;
    }
    std::string Label(const std::string& path) {
        auto* text = Get<engine::UiText>(path);
        return text ? text->text : "<no label>";
    }
    std::string Status() { return Label("Window/Status"); }

    settings_test::SettingsWorld s;
    engine::GameObject* root = nullptr;
    SettingsPanel* panel = nullptr;
};

// The count of 6 times 4, or 24, rules out extra slots, while the loop proves that each expected
// slot exists and names the right control. Together they catch a row that was copied but still
// rebinds the control it was copied from.
TEST_F(SettingsPanelTest, ThePrefabLoadsCleanlyStartsHiddenAndHasEveryRow) {
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(s.w.Errors(), 0u);
    EXPECT_FALSE(panel->IsOpen()) << "placed hidden; a menu button opens it";
    std::vector<BindingButton*> rows;
    root->GetAllInChildren(rows, true);
    EXPECT_EQ(rows.size(), 6u * 4u) << "two keys and two pad buttons for every control";
    for (const char* control : {"Left", "Right", "Jump", "Dash", "Attack", "Pause"})
        for (const char* column : {"Key1", "Key2", "Pad1", "Pad2"}) {
            SCOPED_TRACE(std::string(control) + "/" + column);
            BindingButton* b = Get<BindingButton>(std::string("Window/") + control + "/" + column);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->control, control);
        }
    for (const char* row : {"Master", "Music", "Effects", "Shake", "Speed"})
        EXPECT_NE(Get<game::SettingSlider>(std::string("Window/") + row + "/Slider"), nullptr) << row;
    EXPECT_NE(Get<game::SettingToggle>("Window/Fullscreen/Toggle"), nullptr);
    EXPECT_NE(Get<game::SettingToggle>("Window/FocusPause/Toggle"), nullptr);
    EXPECT_NE(Get<game::WindowScaleSetting>("Window/WindowScale/Scale"), nullptr);
}

// The values are changed while the panel is closed, so the panel has to read them on opening and
// cannot rely on what it held when it was loaded.
TEST_F(SettingsPanelTest, OpeningShowsTheCurrentValuesAndBindings) {
    s.Config().Set(Setting::MusicVolume, 0.3);
    // Slot 1 is the second key. Jump keeps J in the first slot, and both are checked below.
    s.Config().GetBindings().BindKey(testing_support::GameControl("Jump"), 1, Key::Z);
    Open();
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FLOAT_EQ(Get<engine::Slider>("Window/Music/Slider")->Value(), 0.3f);
    EXPECT_EQ(Label("Window/Music/Value"), "30 %");
    EXPECT_EQ(Label("Window/Speed/Value"), "Off") << "the assist speed is off at 100 %";
    EXPECT_EQ(Label("Window/Fullscreen/Toggle/Label"), "Off");
    EXPECT_EQ(Label("Window/FocusPause/Toggle/Label"), "On");
    EXPECT_EQ(Label("Window/WindowScale/Scale/Label"), "2\xC3\x97");
    EXPECT_EQ(Label("Window/Jump/Key1/Label"), "J");
    EXPECT_EQ(Label("Window/Jump/Key2/Label"), "Z");
    EXPECT_EQ(Label("Window/Left/Key1/Label"), "\xE2\x86\x90");
    // Dash has three pad buttons but only two columns: B is in the first, so the second lists LB
    // and RB. Attack has a single button, which leaves its second column at "-".
    EXPECT_EQ(Label("Window/Dash/Pad2/Label"), "LB, RB") << "the last column names the rest";
    EXPECT_EQ(Label("Window/Attack/Pad2/Label"), "-");
}

// A slider writes to the config at once, while the gain and the labels catch up in the next frame;
// hence the checks on the config come before s.Frame() and the others after it.
TEST_F(SettingsPanelTest, SlidersSetTheSettingsInWholePercentAndTheGainsFollow) {
    Open();
    // 0.504 lies between two whole percents and must be stored as exactly 0.5.
    Get<engine::Slider>("Window/Master/Slider")->SetValue(0.504f);
    EXPECT_DOUBLE_EQ(s.Config().Get(Setting::MasterVolume), 0.5);
    s.Frame();
    EXPECT_FLOAT_EQ(s.w.World().Svc().audio->MasterGain(), 0.5f);
    EXPECT_EQ(Label("Window/Master/Value"), "50 %");
    // Asking for 0 ends at 0.5 for the speed, whereas the shake further down may go to 0: the
    // lower bound belongs to the setting, not to sliders in general.
    Get<engine::Slider>("Window/Speed/Slider")->SetValue(0.0f);
    EXPECT_DOUBLE_EQ(s.Config().Get(Setting::GameSpeed), 0.5) << "the assist range is 50 % to 100 %";
    s.Frame();
    EXPECT_EQ(Label("Window/Speed/Value"), "50 %");
    Get<engine::Slider>("Window/Shake/Slider")->SetValue(0.0f);
    EXPECT_DOUBLE_EQ(s.Config().Get(Setting::ShakeStrength), 0.0);
}

TEST_F(SettingsPanelTest, TogglesAndTheWindowScaleFollowClicks) {
    Open();
    ASSERT_TRUE(s.Click("SettingsPanel/Window/Fullscreen/Toggle"));
    EXPECT_TRUE(s.Config().Flag(Setting::Fullscreen));
    EXPECT_EQ(Label("Window/Fullscreen/Toggle/Label"), "On");
    ASSERT_TRUE(s.Click("SettingsPanel/Window/FocusPause/Toggle"));
    EXPECT_FALSE(s.Config().Flag(Setting::PauseOnFocusLoss));
    s.Config().SetFlag(Setting::Fullscreen, false);
    // The scales are multiples of 640 by 360. From the starting 2× the clicks go to 3×, 4×, round
    // to 1× and back to 2×.
    const std::pair<int, int> sizes[] = {{1920, 1080}, {2560, 1440}, {640, 360}, {1280, 720}};
    for (auto [w, h] : sizes) {
        ASSERT_TRUE(s.Click("SettingsPanel/Window/WindowScale/Scale"));
        EXPECT_EQ(s.Config().Integer(Setting::WindowWidth), w);
        EXPECT_EQ(s.Config().Integer(Setting::WindowHeight), h);
    }
    // 1500 by 800 is about 2.3 times 640 and 2.2 times 360, so the nearest multiple is 2× and the
    // next click gives 3×, a height of 1080.
    s.Config().Set(Setting::WindowWidth, 1500);
    s.Config().Set(Setting::WindowHeight, 800);
    s.Frame();
    // The literal is split because a hex escape takes in every hex digit that follows; written
    // together, the 800 would become part of \x97.
    EXPECT_EQ(Label("Window/WindowScale/Scale/Label"), "1500\xC3\x97" "800") << "a dragged size is shown as it is";
    ASSERT_TRUE(s.Click("SettingsPanel/Window/WindowScale/Scale"));
    EXPECT_EQ(s.Config().Integer(Setting::WindowHeight), 1080) << "on from the nearest multiple";
}

// A scale is offered only when both its width and its height fit the limit; the clicks then wrap
// round among those left. The limit also acts on the stored size itself, which the second half
// checks apart from the button.
TEST_F(SettingsPanelTest, OnlyScalesThatFitTheDisplayAreOfferedOrKept) {
    struct Case {
        const char* display;
        int limitWidth, limitHeight;  // what the platform reports: the display less the window's frame
        std::vector<int> heights;     // the heights clicks step through from 1×
    };
    // With 1920 by 1050, 3× fails by its height of 1080, so only 2× and 1× take turns. With 2560
    // by 1400, 4× fails by its 1440. On the 4K screen 5×, or 3200 by 1800, would fit, but the
    // steps still end at 4×. At 1200 by 700 even 2× is too large, and each click stays at 1×.
    const Case cases[] = {
        {"1920x1080 with a title bar", 1920, 1050, {720, 360, 720}},
        {"2560x1440 with a panel", 2560, 1400, {720, 1080, 360}},
        {"a 4K screen", 3840, 2100, {720, 1080, 1440, 360}},
        {"smaller than 2x", 1200, 700, {360, 360}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        // Every case starts at 1×, a size that fits all the limits, so the expected heights do not
        // depend on the case before.
        s.Config().Set(Setting::WindowWidth, 640);
        s.Config().Set(Setting::WindowHeight, 360);
        s.Config().SetWindowLimit(c.limitWidth, c.limitHeight);
        for (int h : c.heights) {
            ASSERT_TRUE(s.Click("SettingsPanel/Window/WindowScale/Scale"));
            EXPECT_EQ(s.Config().Integer(Setting::WindowHeight), h);
            // Every height offered is a multiple of 360, so the whole-number division is exact:
            // 1080 * 16 / 9 is 1920.
            EXPECT_EQ(s.Config().Integer(Setting::WindowWidth), h * 16 / 9);
        }
        // Zeros lift the limit, so that one case does not narrow the next and the 2560 by 1440
        // below can be stored before a limit is set.
        s.Config().SetWindowLimit(0, 0);
    }
    // A size remembered from a larger screen is held to the one the window is on now,
    // in memory and in the file.
    s.Config().Set(Setting::WindowWidth, 2560);
    s.Config().Set(Setting::WindowHeight, 1440);
    // The size is already stored when the limit arrives, so setting the limit has to cut it down.
    // Each side is held on its own: 2560 becomes 1920 and 1440 becomes 1050, without keeping 16:9.
    s.Config().SetWindowLimit(1920, 1050);
    EXPECT_EQ(s.Config().Integer(Setting::WindowWidth), 1920);
    EXPECT_EQ(s.Config().Integer(Setting::WindowHeight), 1050);
    s.Config().Set(Setting::WindowHeight, 1440);
    EXPECT_EQ(s.Config().Integer(Setting::WindowHeight), 1050) << "nothing above the limit is taken";
    ASSERT_TRUE(s.Config().Save());
    const nlohmann::json file = nlohmann::json::parse(std::ifstream(s.Config().File()));
    EXPECT_EQ(file["windowWidth"], 1920);
    EXPECT_EQ(file["windowHeight"], 1050);
}

// A click puts the slot into a waiting state with "..." as its label; the next key ends the wait,
// replaces the slot's old key J, and is reported in the status line.
TEST_F(SettingsPanelTest, AClickedSlotTakesTheNextKey) {
    Open();
    ASSERT_TRUE(s.Click("SettingsPanel/Window/Jump/Key1"));
    auto* slot = Get<BindingButton>("Window/Jump/Key1");
    EXPECT_TRUE(slot->Capturing());
    EXPECT_EQ(Status(), "Press a key for Jump (Esc cancels, Backspace clears)");
    EXPECT_EQ(Label("Window/Jump/Key1/Label"), "...");
    s.Tap(Key::Down);
    EXPECT_FALSE(slot->Capturing());
    EXPECT_EQ(s.Config().GetBindings().Keys(testing_support::GameControl("Jump")), (std::vector<Key>{Key::Down}));
    EXPECT_EQ(Status(), "Jump: \xE2\x86\x93");
    EXPECT_EQ(Label("Window/Jump/Key1/Label"), "\xE2\x86\x93");
}

// Enter both clicks a focused slot and is itself a key that can be bound. The press that opens the
// wait must not also be taken as its answer, so Attack still has L after the first Enter and gets
// Enter only from the second.
TEST_F(SettingsPanelTest, ThePressThatStartsARebindingIsNotTheOneBound) {
    s.Tap(Key::Tab);  // the keyboard is in use: opening focuses the first row
    Open();
    auto* slot = Get<BindingButton>("Window/Attack/Key1");
    // Focus is set directly, so the test does not depend on how many steps away the slot is.
    s.w.World().Svc().ui->SetFocus(slot->Object().Get<engine::Selectable>());
    s.Tap(Key::Enter);
    EXPECT_TRUE(slot->Capturing()) << "Enter clicked the focused slot";
    EXPECT_EQ(s.Config().GetBindings().Keys(testing_support::GameControl("Attack")), (std::vector<Key>{Key::L}));
    s.Tap(Key::Enter);
    EXPECT_FALSE(slot->Capturing());
    EXPECT_EQ(s.Config().GetBindings().Keys(testing_support::GameControl("Attack")), (std::vector<Key>{Key::Enter}));
}

// Escape and Backspace have a meaning of their own during the wait and are not bound. Move left
// starts with the left arrow and A; Escape leaves both, and Backspace removes only A, the key of
// the slot that was waiting.
TEST_F(SettingsPanelTest, EscCancelsWithoutClosingAndBackspaceClears) {
    Open();
    auto* slot = Get<BindingButton>("Window/Left/Key2");
    // Starts the wait without a click, so no pointer or key press is left over when the test's own
    // key arrives.
    slot->StartCapture();
    s.Frame();
    s.Tap(Key::Escape);
    EXPECT_FALSE(slot->Capturing());
    EXPECT_TRUE(panel->IsOpen()) << "the Esc that cancels does not also close the panel";
    EXPECT_EQ(s.Config().GetBindings().Keys(testing_support::GameControl("Left")), (std::vector<Key>{Key::Left, Key::A}));
    slot->StartCapture();
    s.Frame();
    s.Tap(Key::Backspace);
    EXPECT_EQ(s.Config().GetBindings().Keys(testing_support::GameControl("Left")), (std::vector<Key>{Key::Left}));
    EXPECT_EQ(Status(), "Move left: key cleared");
}

// Two kinds of conflict end differently. Q is reserved, so it is refused and the slot keeps
// waiting without a new click. K belongs to another control, so it is taken from there: a key
// serves one control at a time, and Dash, which had no other key, is left with none.
TEST_F(SettingsPanelTest, ARefusedKeyIsExplainedAndTheWaitGoesOn) {
    Open();
    auto* slot = Get<BindingButton>("Window/Jump/Key1");
    slot->StartCapture();
    s.Frame();
    s.Tap(Key::Q);
    EXPECT_TRUE(slot->Capturing());
    EXPECT_EQ(Status(), "Q always attacks; it cannot be bound; press another key");
    s.Tap(Key::K);
    EXPECT_FALSE(slot->Capturing());
    EXPECT_EQ(Status(), "K moved here from Dash");
    EXPECT_TRUE(s.Config().GetBindings().Keys(testing_support::GameControl("Dash")).empty());
}

// A pad slot listens only to the pad. Z neither binds nor ends the wait, Y replaces the old
// button, and Back gives up the second wait with Y still in place.
TEST_F(SettingsPanelTest, PadSlotsTakeTheNextPadButtonAndBackCancels) {
    Open();
    auto* slot = Get<BindingButton>("Window/Attack/Pad1");
    slot->StartCapture();
    // Read before any frame has run, so StartCapture itself has to set the status.
    EXPECT_EQ(Status(), "Press a pad button for Attack (Back cancels)");
    s.Frame();
    s.Tap(Key::Z);
    EXPECT_TRUE(slot->Capturing()) << "keys do not bind a pad slot";
    s.TapPad(PadButton::Y);
    EXPECT_EQ(s.Config().GetBindings().Buttons(testing_support::GameControl("Attack")), (std::vector<PadButton>{PadButton::Y}));
    slot->StartCapture();
    s.Frame();
    s.TapPad(PadButton::Back);
    EXPECT_FALSE(slot->Capturing());
    EXPECT_TRUE(panel->IsOpen()) << "Back cancels the wait, not the panel";
    EXPECT_EQ(s.Config().GetBindings().Buttons(testing_support::GameControl("Attack")), (std::vector<PadButton>{PadButton::Y}));
}

// A press outside the slot ends the wait without touching the binding, so Jump still has J.
// Otherwise the slot would go on waiting and take a key meant for something else.
TEST_F(SettingsPanelTest, APointerPressElsewhereCancelsTheWait) {
    Open();
    auto* slot = Get<BindingButton>("Window/Jump/Key1");
    slot->StartCapture();
    s.Frame();
    ASSERT_TRUE(s.Click("SettingsPanel/Window/Fullscreen/Toggle"));
    EXPECT_FALSE(slot->Capturing());
    EXPECT_EQ(s.Config().GetBindings().Keys(testing_support::GameControl("Jump")), (std::vector<Key>{Key::J}));
}

// One key and one pad button are changed on different controls, so a reset that covered only keys,
// or only one row, would not pass IsDefault.
TEST_F(SettingsPanelTest, ResetControlsPutsEveryBindingBack) {
    Open();
    s.Config().GetBindings().BindKey(testing_support::GameControl("Jump"), 0, Key::Z);
    s.Config().GetBindings().BindButton(testing_support::GameControl("Pause"), 0, PadButton::Y);
    ASSERT_TRUE(s.Click("SettingsPanel/Window/Reset"));
    EXPECT_TRUE(s.Config().GetBindings().IsDefault());
    EXPECT_EQ(Status(), "Controls reset to their defaults");
}

// Goes through the panel from opening to saving with pad presses alone: focus, moving between
// rows, changing a value, and B to close. Closing has to do two things, call onClosed and write
// the file, and both are checked.
TEST_F(SettingsPanelTest, KeysAndPadAloneWorkThePanelAndBackClosesAndSaves) {
    bool closed = false;
    struct Probe : engine::Behaviour {
        // Points at the test's local variable and must be set before the panel closes, since
        // Closed writes through it unchecked.
        bool* flag = nullptr;
        static void Describe(engine::TypeBuilder& t) { t.Operation("Closed", &Probe::Closed); }
        void Closed() { *flag = true; }
    };
    auto& info = s.w.World().Types().Register<Probe>("SettingsClosedProbe");
    auto& probe = s.Scene().CreateObject("Probe").AddBehaviour<Probe>();
    probe.flag = &closed;
    panel->onClosed.Add(probe, *info.FindOperation("Closed"));

    s.TapPad(PadButton::DpadDown);  // the pad is in use
    Open();
    engine::UiSystem& ui = *s.w.World().Svc().ui;
    EXPECT_EQ(ui.Focused(), Get<engine::Selectable>("Window/Master/Slider")) << "the focus starts on the first row";
    s.TapPad(PadButton::DpadDown);
    EXPECT_EQ(ui.Focused(), Get<engine::Selectable>("Window/Music/Slider"));
    // A single press left steps Music down to 0.95, and the same value is later read back from the
    // file.
    s.TapPad(PadButton::DpadLeft);
    EXPECT_DOUBLE_EQ(s.Config().Get(Setting::MusicVolume), 0.95) << "left and right move a focused slider";
    s.TapPad(PadButton::B);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(closed);
    // The test never calls Save itself, so the file can only come from closing the panel.
    const auto file = s.w.DataDir() / engine::EngineConfig::kFileName;
    ASSERT_TRUE(std::filesystem::exists(file)) << "closing saves";
    std::ifstream in(file);
    EXPECT_EQ(nlohmann::json::parse(in)["musicVolume"], 0.95);
}

// A failed save must be told to the player without losing the choice: the toast names the cause,
// the config keeps 0.2 in memory, and a later close tries again.
TEST_F(SettingsPanelTest, ASaveThatFailsIsShownOnScreenAndTheGameRunsOn) {
    engine::GameObject* toastRoot = s.Add("Toast");
    ASSERT_NE(toastRoot, nullptr);
    s.Frame();
    Open();
    s.Config().Set(Setting::EffectsVolume, 0.2);
    {
        // Eight bytes are too few for the settings file, so the save fails partway. The limit
        // covers only this Close; the one at the end of the test can write normally.
        settings_test::FileSizeLimit full(8);
        panel->Close();
    }
    game::Toast* toast = toastRoot->Get<game::Toast>();
    EXPECT_TRUE(toast->Showing());
    EXPECT_EQ(toast->Text(), "Settings not saved: File too large");
    EXPECT_TRUE(s.Scene().FindByPath("Toast/Box")->ActiveSelf());
    EXPECT_EQ(s.Config().Get(Setting::EffectsVolume), 0.2) << "the setting still holds for this run";
    // Enough frames for the toast's time to run out; the text and its box have to go together.
    s.Frames(300);
    EXPECT_FALSE(toast->Showing()) << "it goes after a few seconds";
    EXPECT_FALSE(s.Scene().FindByPath("Toast/Box")->ActiveSelf());
    // No setting has changed since the failed save, so this close must write anyway for the
    // failure to be cleared.
    Open();
    panel->Close();
    EXPECT_FALSE(s.Config().LastSaveFailed()) << "the next close saves it";
}

}  // namespace
