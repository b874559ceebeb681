// The world follows the player's engine settings: audio gains, game speed, shake, device.
#include <gtest/gtest.h>

#include "engine/app/EngineConfig.h"
#include "engine/app/World.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using engine::AudioGroup;
using engine::Setting;
using testing_support::HeadlessWorld;
using testing_support::kFrame;

// Writes settings into a headless world's config, steps the world, and reads the effect back from
// the service that uses it: the audio gains, the clock, the follow camera or the input bindings.
// Game speed can be read from the world as soon as it is set, while the other effects are checked
// after a step. Each test builds its own world, so no setting carries over from one test to the
// next.
TEST(ConfigInTheWorld, TheServicesReachTheWorldsConfig) {
    HeadlessWorld w;
    // Compares addresses, not values: a copy would hold equal settings now but miss later calls to
    // Set.
    EXPECT_EQ(w.World().Svc().config, &w.World().Config());
}

TEST(ConfigInTheWorld, VolumesBecomeTheEngineGainsOnTopOfTheChannels) {
    HeadlessWorld w;
    engine::AudioSystem& audio = *w.World().Svc().audio;
    engine::AudioChannel& music = w.Scene().CreateObject("Music").AddBehaviour<engine::AudioChannel>();
    music.SetGroup(AudioGroup::Music);
    music.SetVolume(0.5f);
    w.Step();
    engine::EngineConfig& config = w.World().Config();
    config.Set(Setting::MasterVolume, 0.8);
    config.Set(Setting::MusicVolume, 0.5);
    config.Set(Setting::EffectsVolume, 0.25);
    EXPECT_FLOAT_EQ(audio.MasterGain(), 1.0f) << "applied at the start of the next frame";
    w.Step();
    EXPECT_FLOAT_EQ(audio.MasterGain(), 0.8f);
    EXPECT_FLOAT_EQ(audio.GroupGain(AudioGroup::Music), 0.5f);
    EXPECT_FLOAT_EQ(audio.GroupGain(AudioGroup::Effects), 0.25f);
    EXPECT_FLOAT_EQ(music.Volume(), 0.5f) << "the game's channel volume keeps its own value";
    // Only the last call is checked below. Master and group gain are separate values, so an
    // earlier call may carry part of the product, such as 0.5 x 0.8 = 0.4.
    const auto calls = audio.Recording()->CallsOf(engine::AudioCall::Op::SetVolume);
    ASSERT_FALSE(calls.empty());
    EXPECT_FLOAT_EQ(calls.back().gain, 0.2f) << "channel volume 0.5 x master 0.8 x music 0.5";
    EXPECT_FLOAT_EQ(calls.back().volume, 0.5f);
}

TEST(ConfigInTheWorld, UnchangedSettingsSendNoVolumeCalls) {
    HeadlessWorld w;
    engine::AudioSystem& audio = *w.World().Svc().audio;
    w.Scene().CreateObject("Music").AddBehaviour<engine::AudioChannel>();
    w.Step();
    // The count is taken after the first frame, so calls made while the channel was set up and
    // first stepped are not held against the five idle frames.
    const auto before = audio.Recording()->CallsOf(engine::AudioCall::Op::SetVolume).size();
    w.Step(5);
    EXPECT_EQ(audio.Recording()->CallsOf(engine::AudioCall::Op::SetVolume).size(), before);
}

TEST(ConfigInTheWorld, TheAssistSpeedSpacesFramesOutInRealTimeAndLeavesEachFrameAlone) {
    HeadlessWorld w;
    w.World().Config().Set(Setting::GameSpeed, 0.5);
    EXPECT_DOUBLE_EQ(w.World().GameSpeed(), 0.5);
    // Both clocks are compared as differences across one step, so their starting values do not
    // matter.
    const double realBefore = w.Time().RealTime();
    const double unscaledBefore = w.Time().UnscaledTime();
    w.Step();
    EXPECT_FLOAT_EQ(w.Time().DeltaTime(), kFrame) << "the game frame is the same game frame";
    EXPECT_FLOAT_EQ(w.Time().UnscaledDeltaTime(), kFrame) << "a hit-stop's hold takes the same frames";
    EXPECT_NEAR(w.Time().UnscaledTime() - unscaledBefore, kFrame, 1e-6);
    // The setting divides the wall-clock spacing and not the delta: at speed 0.5 a frame stands
    // for kFrame / 0.5 = 2 x kFrame of real time.
    EXPECT_NEAR(w.Time().RealTime() - realBefore, kFrame * 2.0, 1e-6) << "it stands for twice the wall-clock time";
    w.Time().SetTimeScale(0.5f);
    w.Step();
    // Only the time scale shortens the delta. If the speed setting were multiplied in as well,
    // this would be 0.25 x kFrame.
    EXPECT_FLOAT_EQ(w.Time().DeltaTime(), kFrame * 0.5f) << "the time scale still applies";
    // A run's own speed stands in front of the setting and is not the setting.
    w.World().SetGameSpeedOverride(0.75);
    EXPECT_DOUBLE_EQ(w.World().GameSpeed(), 0.75);
    EXPECT_DOUBLE_EQ(w.World().Config().Get(Setting::GameSpeed), 0.5);
    w.World().SetGameSpeedOverride(0.1);
    EXPECT_DOUBLE_EQ(w.World().GameSpeed(), 0.5) << "clamped to the assist range";
    // An empty override hands control back to the setting, so both the setting and the time scale
    // must return to 1 before the deltas are plain frames again.
    w.World().SetGameSpeedOverride(std::nullopt);
    w.World().Config().Set(Setting::GameSpeed, 1.0);
    w.Time().SetTimeScale(1.0f);
    w.Step();
    EXPECT_FLOAT_EQ(w.Time().DeltaTime(), kFrame);
    EXPECT_FLOAT_EQ(w.Time().UnscaledDeltaTime(), kFrame);
}

TEST(ConfigInTheWorld, ShakeStrengthScalesTheNoiseOfEveryFollowCamera) {
    struct Case {
        double strength;
        float factor;
    };
    for (const Case c : {Case{1.0, 1.0f}, Case{0.5, 0.5f}, Case{0.0, 0.0f}}) {
        SCOPED_TRACE(c.strength);
        // A new world for each strength starts the noise from time zero, which the expected
        // position relies on.
        HeadlessWorld w;
        w.World().Config().Set(Setting::ShakeStrength, c.strength);
        engine::GameObject& cam = w.Scene().CreateObject("Main Camera");
        // The follow behaviour sits on the separate object "Rig", yet it is this camera that
        // moves. Nothing here links the two directly; the camera only carries the tag.
        cam.SetTag("MainCamera");
        engine::Camera& camera = cam.AddBehaviour<engine::Camera>();
        engine::FollowCamera& follow = w.Scene().CreateObject("Rig").AddBehaviour<engine::FollowCamera>();
        follow.SetNoiseAmplitude(2.0f);
        w.Step(30);
        EXPECT_EQ(follow.NoiseAmplitude(), 2.0f) << "the game's own value is untouched";
        EXPECT_FLOAT_EQ(follow.EffectiveNoiseAmplitude(), 2.0f * c.factor);
        // No target is set, so the camera's position is the noise alone, sampled at the time of 30
        // frames. At strength 0.5 the amplitude is 2.0 x 0.5 = 1.0, and at 0 the camera stays at
        // the origin.
        const glm::vec2 expected = 2.0f * c.factor * engine::FollowCamera::Noise(30 * kFrame);
        EXPECT_NEAR(camera.GetTransform().Position().x, expected.x, 1e-4f);
        EXPECT_NEAR(camera.GetTransform().Position().y, expected.y, 1e-4f);
    }
}

TEST(ConfigInTheWorld, EachFrameNotesTheDeviceUsedLast) {
    HeadlessWorld w;
    // The callback presses the button inside the stepped frame, so that same frame sees the input
    // and notes its device. The key press in the next step then has to replace the gamepad.
    w.World().Step(kFrame, [](engine::World& world) { world.GetInput().PadButtonDown(engine::PadButton::Start); });
    EXPECT_EQ(w.World().Config().GetBindings().LastDevice(), engine::InputDevice::Gamepad);
    w.World().Step(kFrame, [](engine::World& world) { world.GetInput().KeyDown(engine::Key::Enter); });
    EXPECT_EQ(w.World().Config().GetBindings().LastDevice(), engine::InputDevice::Keyboard);
}

}  // namespace
