/*
 * Checks that SdlPlatform, run headless, steps a world and turns SDL events into engine input. The
 * first tests drive whole runs through RunHeadless and look at the frame count, the clock and a
 * saved PNG. The PlatformEvents fixture instead builds SDL_Event values by hand, passes them to
 * HandleEvent inside a world step, and then reads the world's Input or a probe behaviour in the
 * scene. What is read after Frame is the state that frame left behind, so a key's press and
 * release are checked with separate Frame calls.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/app/SdlPlatform.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::Key;
using engine::PlatformOptions;
using engine::PointerEvent;
using engine::SdlPlatform;
using testing_support::HeadlessWorld;

// Notes the app-paused notifications it gets.
struct PauseProbe : engine::Behaviour {
    // Kept in arrival order, so a test can check the values and also that no extra notification
    // came.
    std::vector<bool> pauses;
    int quits = 0;
    void OnAppPaused(bool paused) override { pauses.push_back(paused); }
    void OnAppQuitting() override { ++quits; }
};

PlatformOptions Headless() {
    PlatformOptions o;
    o.headless = true;
    return o;
}

// The event is zeroed first, which leaves key.repeat at 0: a key-down reads as a fresh press
// unless a test sets the repeat flag.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

TEST(SdlPlatformHeadless, RunsFramesWithoutADisplay) {
    HeadlessWorld hw;
    SdlPlatform platform(hw.World(), Headless());
    ASSERT_TRUE(platform.Ok()) << platform.Error();
    std::vector<int> seen;
    // Frame numbers passed to the callback start at 1, so ten frames give 1 to 10; the return
    // value is the number of frames run.
    EXPECT_EQ(platform.RunHeadless(10, 1.0f / 60.0f, [&](engine::World&, int frame) { seen.push_back(frame); }), 10);
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen.back(), 10);
    EXPECT_EQ(hw.World().GetTime().FrameCount(), 10u);
    // Ten steps of 1/60 s come to about 0.1667 s; the tolerance absorbs the rounding of the float
    // step.
    EXPECT_NEAR(hw.World().GetTime().GameTime(), 10.0 / 60.0, 1e-5);
}

TEST(SdlPlatformHeadless, StopsWhenTheWorldAsksToQuit) {
    HeadlessWorld hw;
    SdlPlatform platform(hw.World(), Headless());
    EXPECT_EQ(platform.RunHeadless(100, 1.0f / 60.0f,
                                   [](engine::World& w, int frame) {
                                       // The frame that asks to quit still counts, so the run
                                       // returns 4 of the 100 frames allowed.
                                       if (frame == 4) w.RequestQuit();
                                   }),
              4);
}

TEST(SdlPlatformHeadless, ScreenshotRendersTheLastFrameToPng) {
    HeadlessWorld hw;
    // TestArt points the world's asset library at its own temporary folder, so it has to be built
    // before blocks/red is looked up.
    render_test::TestArt art(hw.World());
    art.WriteAtlas("blocks", {{"red", render_test::kRed, render_test::kRed}});
    SdlPlatform platform(hw.World(), Headless());
    auto& sprite = hw.Scene().CreateObject("Block").AddBehaviour<engine::SpriteRenderer>();
    sprite.SetSprite(hw.World().Svc().assets->GetSprite("blocks/red"));
    platform.RunHeadless(3);
    testing_support::TempDir out;
    const auto path = out.Path() / "last.png";
    std::string error;
    ASSERT_TRUE(platform.SaveScreenshot(path, &error)) << error;
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr);
    // ARGB8888 has four bytes a pixel whatever format the PNG was loaded in, and the Uint32
    // indexing below depends on that.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(argb->w, 1280);
    EXPECT_EQ(argb->h, 720);
    Uint8 r, g, b;
    // The pitch is in bytes, so it is divided by 4 to count pixels: a pitch of 5120 gives 360 *
    // 1280 + 640 = 461440, the centre of the view, which the block covers.
    SDL_GetRGB(static_cast<const Uint32*>(argb->pixels)[360 * argb->pitch / 4 + 640], argb->format, &r, &g, &b);
    EXPECT_EQ((render_test::Rgb{r, g, b}), render_test::kRed);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
}

class PlatformEvents : public ::testing::Test {
protected:
    PlatformEvents() : platform_(hw_.World(), Headless()) {
        probe_ = &hw_.Scene().CreateObject("Probe").AddBehaviour<PauseProbe>();
    }
    // Feeds events inside a frame's event step, as the platform does.
    void Frame(std::vector<SDL_Event> events) {
        hw_.World().Step(1.0f / 60.0f, [&](engine::World&) {
            for (const SDL_Event& e : events) platform_.HandleEvent(e);
        });
    }
    engine::Input& In() { return hw_.World().GetInput(); }

    // Must stay declared before platform_, which is built from its world. Members are destroyed in
    // reverse order, so the world also outlives the platform.
    HeadlessWorld hw_;
    SdlPlatform platform_;
    PauseProbe* probe_ = nullptr;
};

TEST_F(PlatformEvents, KeysMapToEngineKeys) {
    struct Case {
        SDL_Keycode sym;
        Key key;
    };
    const Case cases[] = {{SDLK_a, Key::A},         {SDLK_z, Key::Z},          {SDLK_0, Key::Num0},
                          {SDLK_9, Key::Num9},      {SDLK_SPACE, Key::Space},  {SDLK_RETURN, Key::Enter},
                          {SDLK_ESCAPE, Key::Escape}, {SDLK_LEFT, Key::Left},  {SDLK_UP, Key::Up},
                          {SDLK_LSHIFT, Key::LeftShift}, {SDLK_F1, Key::F1},   {SDLK_F12, Key::F12}};
    // Each key goes down in one frame and up in the next, so it is no longer held when the next
    // case starts.
    for (const Case& c : cases) {
        Frame({KeyEvent(SDL_KEYDOWN, c.sym)});
        EXPECT_TRUE(In().Pressed(c.key)) << SDL_GetKeyName(c.sym);
        EXPECT_TRUE(In().Held(c.key));
        Frame({KeyEvent(SDL_KEYUP, c.sym)});
        EXPECT_FALSE(In().Held(c.key));
        EXPECT_TRUE(In().Released(c.key));
    }
}

TEST_F(PlatformEvents, KeyRepeatsAreNotNewPresses) {
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_SPACE)});
    SDL_Event repeat = KeyEvent(SDL_KEYDOWN, SDLK_SPACE);
    // SDL marks the key-downs it generates while a key stays down with a non-zero repeat; the key
    // must stay held without counting as pressed again.
    repeat.key.repeat = 1;
    Frame({repeat});
    EXPECT_FALSE(In().Pressed(Key::Space));
    EXPECT_TRUE(In().Held(Key::Space));
}

TEST_F(PlatformEvents, F11AndAltEnterToggleFullscreenAndStayFromTheGame) {
    EXPECT_FALSE(platform_.IsFullscreen());
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_F11)});
    EXPECT_TRUE(platform_.IsFullscreen());
    EXPECT_FALSE(In().Pressed(Key::F11));
    // The same switch by the other shortcut: fullscreen was turned on by F11 above, so this toggle
    // turns it off.
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)});
    EXPECT_FALSE(platform_.IsFullscreen());
    EXPECT_FALSE(In().Pressed(Key::Enter));
    // Enter alone is a game key.
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_RETURN)});
    EXPECT_TRUE(In().Pressed(Key::Enter));
    EXPECT_FALSE(platform_.IsFullscreen());
}

TEST_F(PlatformEvents, FocusLostAndGainedPauseAndResume) {
    SDL_Event lost{}, gained{};
    lost.type = gained.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // D is pressed and never released by an event, so the loss of focus is what ends the hold.
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_d)});
    Frame({lost});
    EXPECT_EQ(probe_->pauses, (std::vector<bool>{true}));
    EXPECT_FALSE(In().Held(Key::D));  // keys are let go with the focus
    Frame({gained});
    EXPECT_EQ(probe_->pauses, (std::vector<bool>{true, false}));
}

TEST_F(PlatformEvents, QuitEventQuitsTheWorldOnce) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Two quit events in one frame must still give a single OnAppQuitting call.
    Frame({quit, quit});
    EXPECT_TRUE(hw_.World().QuitRequested());
    EXPECT_EQ(probe_->quits, 1);
}

TEST_F(PlatformEvents, MouseAndFingersBecomePointerEventsInViewPixels) {
    SDL_Event down{}, move{}, up{}, finger{}, right{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 200;
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 110;
    move.motion.y = 210;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_LEFT;
    up.button.x = 120;
    up.button.y = 220;
    // Copied after down is filled in, so it differs from the left click in its button alone.
    right = down;
    right.button.button = SDL_BUTTON_RIGHT;
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    // Five events go in and four pointer events come out: the right button makes none.
    Frame({down, move, right, up, finger});
    const auto& events = In().PointerEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(events[0].id, 0);
    EXPECT_EQ(events[0].position, glm::vec2(100.0f, 200.0f));
    EXPECT_EQ(events[1].kind, PointerEvent::Kind::Move);
    EXPECT_EQ(events[2].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(events[2].position, glm::vec2(120.0f, 220.0f));
    EXPECT_EQ(events[3].kind, PointerEvent::Kind::Down);
    // The mouse reports as id 0, so a finger needs another id to be told apart from it.
    EXPECT_NE(events[3].id, 0);
    // SDL gives finger positions as fractions of the window: 0.5 * 1280 = 640 and 0.25 * 720 =
    // 180.
    EXPECT_EQ(events[3].position, glm::vec2(640.0f, 180.0f));
}

TEST_F(PlatformEvents, UnpluggingAnUnknownPadIsHarmless) {
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // No device was added in this test, so this id matches no open pad.
    removed.cdevice.which = 42;
    Frame({removed});
    EXPECT_FALSE(In().PadConnected());
}

}  // namespace
