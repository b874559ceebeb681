// The desktop platform and the player's settings: focus, fullscreen, window size,
// letterbox scaling, frame pacing and gamepad mapping files.
#include <fstream>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/EngineConfig.h"
#include "engine/app/FramePacer.h"
#include "engine/app/SdlPlatform.h"
#include "engine/app/World.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using engine::FramePacer;
using engine::Key;
using engine::Setting;
using engine::SdlPlatform;
using testing_support::HeadlessWorld;

// Feeds hand-made SDL events to a headless SdlPlatform and checks what they do to the world's
// input, its pauses and its settings. The fixture sends the events through HandleEvent inside a
// world step, and ApplyDisplaySettings carries a changed setting the other way, to the window. The
// scaling rule and the frame pacer are tested as plain arithmetic on sizes and times passed in, so
// no real clock or display decides the outcome. The last test loads gamepad mappings into SDL
// itself.
struct PauseProbe : engine::Behaviour {
    std::vector<bool> pauses;
    void OnAppPaused(bool paused) override { pauses.push_back(paused); }
};

engine::PlatformOptions Headless() {
    engine::PlatformOptions o;
    o.headless = true;
    return o;
}

SDL_Event WindowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
    // Zeroing the event leaves the fields a test does not set at 0. For a size change data1 is the
    // width and data2 the height.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event KeyDown(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // Only the keycode is filled in. The zeroed repeat field makes this a first press and not the
    // auto-repeat of a held key.
    e.key.keysym.sym = sym;
    return e;
}

class PlatformSettingsTest : public ::testing::Test {
protected:
    PlatformSettingsTest() : platform(hw.World(), Headless()) {
        // The scene owns the probe, so the pointer is good for as long as the object stays in it.
        probe = &hw.Scene().CreateObject("Probe").AddBehaviour<PauseProbe>();
    }
    void Frame(std::vector<SDL_Event> events) {
        hw.World().Step(testing_support::kFrame, [&](engine::World&) {
            for (const SDL_Event& e : events) platform.HandleEvent(e);
        });
    }
    engine::EngineConfig& Config() { return hw.World().Config(); }

    // Members are built in the order they are declared, and the platform takes the world from hw
    // in its constructor, so hw has to stay first. It is also destroyed last.
    HeadlessWorld hw;
    SdlPlatform platform;
    PauseProbe* probe = nullptr;
};

TEST_F(PlatformSettingsTest, WithPauseOnFocusLossOffTheGameRunsOnButLetsGoOfKeys) {
    Config().SetFlag(Setting::PauseOnFocusLoss, false);
    // D goes down and no key-up follows, as when the player lets go of it in another window.
    Frame({KeyDown(SDLK_d)});
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(probe->pauses.empty());
    EXPECT_FALSE(hw.World().GetInput().Held(Key::D)) << "its key-up goes to the other window";
    // Gaining focus must not report a resume either, since no pause came before it.
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(probe->pauses.empty());
}

TEST_F(PlatformSettingsTest, WithPauseOnFocusLossOnTheAppPausesAsBefore) {
    // The setting is left alone here, so this also pins that pausing on focus loss is the default.
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

TEST_F(PlatformSettingsTest, F11IsRememberedAndTheSettingSwitchesTheWindow) {
    Frame({KeyDown(SDLK_F11)});
    EXPECT_TRUE(platform.IsFullscreen());
    EXPECT_TRUE(Config().Flag(Setting::Fullscreen));
    // Now the other way round: the setting changes first, and the window follows once the settings
    // are applied.
    Config().SetFlag(Setting::Fullscreen, false);
    platform.ApplyDisplaySettings();
    EXPECT_FALSE(platform.IsFullscreen());
    platform.ApplyDisplaySettings();
    EXPECT_FALSE(platform.IsFullscreen()) << "applied once per change";
}

TEST(PlatformStartup, AFullscreenStartFromTheCommandLineIsNotUndoneByTheSetting) {
    HeadlessWorld hw;
    engine::PlatformOptions o = Headless();
    o.fullscreen = true;
    SdlPlatform platform(hw.World(), o);
    // The window is fullscreen while the setting says false, and applying must leave it so. What
    // counts is a change of the setting since it was last looked at, not a difference between
    // setting and window.
    platform.ApplyDisplaySettings();
    EXPECT_TRUE(platform.IsFullscreen());
    EXPECT_FALSE(hw.World().Config().Flag(Setting::Fullscreen)) << "--fullscreen is for this run only";
}

TEST_F(PlatformSettingsTest, ResizingTheWindowIsRememberedButNotInFullscreen) {
    Frame({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1600, 900)});
    EXPECT_EQ(Config().Integer(Setting::WindowWidth), 1600);
    EXPECT_EQ(Config().Integer(Setting::WindowHeight), 900);
    // Both events arrive in one frame and are handled in order, so the window is already
    // fullscreen when its new size comes in.
    Frame({KeyDown(SDLK_F11), WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 2560, 1440)});
    EXPECT_EQ(Config().Integer(Setting::WindowWidth), 1600) << "the desktop's size is not the window's";
}

TEST(PlatformScaling, IntegerScaleWhenItFillsTheWindowNearlyAsWell) {
    struct Case {
        int w, h;
        bool integer;
    };
    // Measured in multiples of the first case, 1280x720: 1366x768 fits 1.07 times and 2600x1500
    // 2.03 times, close enough to 1 and 2. 1920x1080 at 1.5 and 2880x1800 at 2.25 would leave too
    // much of the window empty, and 1000x600 does not reach 1.
    const Case cases[] = {
        {1280, 720, true},  {2560, 1440, true}, {3840, 2160, true}, {1366, 768, true},
        {1920, 1080, false}, {1000, 600, false}, {2880, 1800, false}, {2600, 1500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(SdlPlatform::PrefersIntegerScale(c.w, c.h), c.integer);
    }
}

TEST(FramePacing, VsyncedFramesSnapToWholeRefreshPeriods) {
    for (int hz : {60, 144}) {
        SCOPED_TRACE(hz);
        FramePacer pacer(true);
        pacer.SetRefreshRate(hz);
        const double p = 1.0 / hz;
        // At 60 Hz a period is 16.67 ms, so a measured 17.47 ms counts as one period, and so does
        // 15.57 ms. At 144 Hz the period is only 6.94 ms and the same jitter must still snap to
        // it.
        EXPECT_DOUBLE_EQ(pacer.FrameDelta(p + 0.0008), p);
        EXPECT_DOUBLE_EQ(pacer.FrameDelta(p - 0.0011), p);
        EXPECT_DOUBLE_EQ(pacer.FrameDelta(2 * p + 0.0005), 2 * p) << "a missed vblank is two periods";
        EXPECT_DOUBLE_EQ(pacer.FrameDelta(0.5), 0.5) << "a real stall stays what it was";
        EXPECT_DOUBLE_EQ(pacer.FrameDelta(0.0), 0.0);
    }
    FramePacer pacer(true);
    // SDL reports a refresh rate of 0 when it does not know it. Dividing by that would give no
    // usable period, so 60 Hz stands in.
    pacer.SetRefreshRate(0);
    EXPECT_DOUBLE_EQ(pacer.Period(), 1.0 / 60.0);
}

TEST(FramePacing, AFixedRateIsKeptWhateverTheDisplayReports) {
    // The second argument fixes the rate, and whatever SetRefreshRate is told afterwards has no
    // effect on the period.
    FramePacer pacer(false, 144.0);
    for (double display : {0.0, 60.0, 240.0}) {
        SCOPED_TRACE(display);
        pacer.SetRefreshRate(display);
        EXPECT_DOUBLE_EQ(pacer.Period(), 1.0 / 144.0);
    }
    FramePacer slow(false, 29.97);
    slow.SetRefreshRate(60.0);
    EXPECT_DOUBLE_EQ(slow.Period(), 1.0 / 29.97) << "rates need not be whole";
}

TEST(FramePacing, DeadlinesKeepTheBeatAndStartAgainAfterAStall) {
    FramePacer pacer(false);
    pacer.SetRefreshRate(100);
    // The calls build on each other, because the pacer remembers its last deadline. With a period
    // of 10 ms, a frame starting at 1.0105 gets 1.020 and not 1.0205. At 1.027 the beat is 7 ms
    // behind and still kept; at 1.200 it is many periods behind and starts again from the present
    // time.
    EXPECT_DOUBLE_EQ(pacer.NextDeadline(1.000), 1.010);
    EXPECT_DOUBLE_EQ(pacer.NextDeadline(1.0105), 1.020) << "a late start does not push the beat";
    EXPECT_DOUBLE_EQ(pacer.NextDeadline(1.027), 1.030) << "catching up within one period";
    EXPECT_DOUBLE_EQ(pacer.NextDeadline(1.200), 1.210) << "after a stall a new beat";
    // The sleep ends kSpinTime early, and with only 1 ms left there is none at all. The tolerance
    // covers the rounding of the subtraction.
    EXPECT_NEAR(FramePacer::SleepBefore(1.210, 1.200), 0.010 - FramePacer::kSpinTime, 1e-12);
    EXPECT_DOUBLE_EQ(FramePacer::SleepBefore(1.210, 1.209), 0.0);
}

TEST(PadMappings, TheUsersFilesAreAddedAndABadOneIsReported) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    HeadlessWorld hw;
    std::ofstream(hw.DataDir() / SdlPlatform::kPadMappingFile)
        << "# a pad of the player's own\n"
           "03000000aaaa0000bbbb000000000000,Emberleap Test Pad,a:b0,b:b1,x:b2,y:b3,start:b7,leftx:a0,lefty:a1,"
           "platform:Linux,\n";
    const std::string missing = (hw.DataDir() / "nope.txt").string();
    // The result counts the mappings added: one from the user's file, whose comment line does not
    // count, and none from the missing file, which must not stop the other from loading.
    EXPECT_EQ(SdlPlatform::LoadPadMappings(missing.c_str(), hw.DataDir(), hw.World()), 1);
    EXPECT_EQ(hw.Errors(), 1u);
    bool reported = false;
    for (const auto& line : hw.Log().Captured())
        reported = reported || (line.level == engine::LogLevel::Error && line.text.find(missing) != std::string::npos);
    EXPECT_TRUE(reported);
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString("03000000aaaa0000bbbb000000000000"));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Emberleap Test Pad"), std::string::npos);
    // SDL allocates the mapping text and leaves it to the caller to free.
    SDL_free(mapping);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
