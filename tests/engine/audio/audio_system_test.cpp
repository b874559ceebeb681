// Sound: audio channels on the recording backend (what headless runs and tests
// use), one-shots that overlap and carry a volume scale, engine gains, and the
// mixer itself on SDL's dummy driver (no sound device), including a missing device.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SDL_mixer.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LoopPoint.h"
#include "engine/audio/MixerBackend.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "tests/fixtures/HeadlessWorld.h"
#include "tests/fixtures/TestPaths.h"
#include "OggFile.h"

namespace {

using namespace engine;
using testing_support::HeadlessWorld;
using Op = AudioCall::Op;

// Checks sound at three levels: channels in a headless world, the readers that turn data and song
// files into clips and loop points, and the mixer on a dummy device. A channel passes its calls
// through the audio system, which works in the engine gains, to a backend; the recording backend
// keeps each call so that tests can read back its clip, volume and gain. The mixer tests skip the
// channels and drive the backend directly with voices they open and close. Songs decode in the
// background there, so a test calls FinishSongDecodes before it relies on their samples.
class AudioChannelTest : public ::testing::Test {
protected:
    AudioSystem& Audio() { return *hw_.World().Svc().audio; }
    // Recording() is null when the real mixer is in use, so this dereference holds only because
    // the fixture's world is headless.
    RecordingBackend& Rec() { return *Audio().Recording(); }
    // Each call makes a new object, so two channels have separate voices even under the same
    // default name.
    AudioChannel& MakeChannel(const char* name = "Sound") {
        GameObject& o = hw_.Scene().CreateObject(name);
        return o.AddBehaviour<AudioChannel>();
    }

    // GoogleTest builds a new fixture for each test, so the record of calls starts without those
    // of earlier tests.
    HeadlessWorld hw_;
};

TEST_F(AudioChannelTest, HeadlessWorldsRecordInsteadOfPlaying) {
    EXPECT_TRUE(Audio().Silent());
    ASSERT_NE(Audio().Recording(), nullptr);
    // Recording is the normal choice for a headless world, so it gives no warning, unlike a device
    // that fails to open.
    EXPECT_EQ(hw_.Log().Count(LogLevel::Warning), 0u);
}

TEST_F(AudioChannelTest, PlayLoopAndStopAreRecordedWithTheirValues) {
    AudioChannel& music = MakeChannel("Music");
    music.SetLoop(true);
    music.SetVolume(0.5f);
    music.SetClip(AudioClip("music/level1"));
    // Setting a clip does not start it; only the Play call below does.
    EXPECT_FALSE(music.IsPlaying());
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());

    auto plays = Rec().CallsOf(Op::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "music/level1");
    EXPECT_EQ(plays[0].channel, music.Voice());
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_TRUE(plays[0].loop);
    // The gain is the channel volume times the engine gains, and those are still 1 here: 0.5 x 1 x
    // 1 = 0.5.
    EXPECT_FLOAT_EQ(plays[0].gain, 0.5f);
    auto stops = Rec().CallsOf(Op::Stop, "music/level1");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].channel, music.Voice());
}

TEST_F(AudioChannelTest, OneShotsOverlapEachOtherAndTheChannelsClip) {
    AudioChannel& fx = MakeChannel();
    fx.SetClip(AudioClip("sfx/wind"));
    fx.SetLoop(true);
    fx.Play();
    fx.PlayOneShot(AudioClip("sfx/coin"));
    fx.PlayOneShot(AudioClip("sfx/coin"));
    auto shots = Rec().CallsOf(Op::PlayOneShot, "sfx/coin");
    EXPECT_EQ(shots.size(), 2u);
    // Neither replaced the looping clip nor stopped anything.
    EXPECT_TRUE(fx.IsPlaying());
    // The voice still holds the looping clip, because a one-shot sounds beside the voice's clip
    // and does not take its place.
    EXPECT_EQ(Rec().ClipOf(fx.Voice()), "sfx/wind");
    EXPECT_TRUE(Rec().CallsOf(Op::Stop).empty());
    EXPECT_EQ(fx.Clip(), AudioClip("sfx/wind"));
}

// One row of the scale test. With the engine gains at 1, expectedGain is channelVolume x scale,
// for example 0.8 x 0.5 = 0.4.
struct ScaleCase {
    float channelVolume;
    float scale;
    float expectedGain;
};

// Joins the channel fixture with GoogleTest's parameter interface, so each row gets its own world
// and can be read with GetParam.
class OneShotScale : public AudioChannelTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(OneShotScale, VolumeScaleIsRecordedAndMultipliesTheChannelVolume) {
    const ScaleCase c = GetParam();
    AudioChannel& fx = MakeChannel();
    fx.SetVolume(c.channelVolume);
    fx.PlayOneShot(AudioClip("sfx/dash"), c.scale);
    auto shots = Rec().CallsOf(Op::PlayOneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0].volume, c.channelVolume);
    EXPECT_FLOAT_EQ(shots[0].volumeScale, c.scale);
    EXPECT_FLOAT_EQ(shots[0].gain, c.expectedGain);
}

// The third row gives 0.5 x 4.0 = 2.0, so the product is not capped at 1. The last row has zero
// volume and still expects one recorded call: a silent one-shot is not dropped.
INSTANTIATE_TEST_SUITE_P(Scales, OneShotScale,
                         ::testing::Values(ScaleCase{1.0f, 1.0f, 1.0f}, ScaleCase{0.8f, 0.5f, 0.4f},
                                           ScaleCase{0.5f, 4.0f, 2.0f},  // above 1 is passed on unchanged
                                           ScaleCase{0.0f, 1.0f, 0.0f}));

TEST_F(AudioChannelTest, VolumeIsClampedAndAppliesAtOnceToWhatIsPlaying) {
    AudioChannel& music = MakeChannel();
    music.SetClip(AudioClip("music/menu"));
    music.Play();
    music.SetVolume(0.3f);
    music.SetVolume(7.0f);
    music.SetVolume(-1.0f);
    auto changes = Rec().CallsOf(Op::SetVolume);
    // Every SetVolume reaches the playing voice as its own call, with the volume already held to
    // 0..1: 7.0 arrives as 1.0 and -1.0 as 0.0.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].clip, "music/menu");
    EXPECT_FLOAT_EQ(changes[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(changes[1].volume, 1.0f);
    EXPECT_FLOAT_EQ(changes[2].volume, 0.0f);
    EXPECT_FLOAT_EQ(music.Volume(), 0.0f);
}

TEST_F(AudioChannelTest, EngineGainsScaleEveryChannelOfTheirGroup) {
    AudioChannel& music = MakeChannel("Music");
    music.SetGroup(AudioGroup::Music);
    music.SetVolume(0.5f);
    AudioChannel& fx = MakeChannel("Fx");
    // Drops the calls made during setup, so the two counted below come from the master gain alone.
    Rec().Clear();

    Audio().SetMasterGain(0.5f);
    auto changes = Rec().CallsOf(Op::SetVolume);
    ASSERT_EQ(changes.size(), 2u);
    // Both channels are told, though neither is playing. Music gets 0.5 x 0.5 = 0.25 and the
    // effects channel 1.0 x 0.5 = 0.5.
    for (const auto& c : changes) EXPECT_FLOAT_EQ(c.gain, c.channel == music.Voice() ? 0.25f : 0.5f);

    Rec().Clear();
    Audio().SetGroupGain(AudioGroup::Music, 0.0f);
    fx.PlayOneShot(AudioClip("sfx/coin"), 0.5f);
    music.SetClip(AudioClip("music/level1"));
    music.Play();
    // Muting the music group leaves effects alone: channel 1.0 x scale 0.5 x master 0.5 x group
    // 1.0 = 0.25.
    EXPECT_FLOAT_EQ(Rec().CallsOf(Op::PlayOneShot)[0].gain, 0.25f);
    // A zero group gain does not hold back the Play call; the clip is started with gain 0, so
    // raising the gain later can make it heard.
    EXPECT_FLOAT_EQ(Rec().CallsOf(Op::Play)[0].gain, 0.0f);
    // Gain() joins master and group, 0.5 x 1.0 here, while MasterGain() gives the master alone.
    EXPECT_FLOAT_EQ(Audio().Gain(AudioGroup::Effects), 0.5f);
    Audio().SetMasterGain(3.0f);
    EXPECT_FLOAT_EQ(Audio().MasterGain(), 1.0f);
}

TEST_F(AudioChannelTest, AbsentClipsDoNothing) {
    AudioChannel& fx = MakeChannel();
    fx.Play();
    fx.PlayOneShot(AudioClip());
    // An empty name counts as no clip, the same as a default AudioClip, whatever the scale.
    fx.PlayOneShot(AudioClip(""), 2.0f);
    EXPECT_TRUE(Rec().CallsOf(Op::Play).empty());
    EXPECT_TRUE(Rec().CallsOf(Op::PlayOneShot).empty());
    EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(AudioChannelTest, ANewClipStopsTheOldOne) {
    AudioChannel& fx = MakeChannel();
    fx.SetClip(AudioClip("sfx/a"));
    fx.Play();
    // Changing the clip while it plays stops the old one but does not start the new one; that
    // takes another Play.
    fx.SetClip(AudioClip("sfx/b"));
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_EQ(Rec().CallsOf(Op::Stop, "sfx/a").size(), 1u);
    fx.Play();
    EXPECT_EQ(Rec().ClipOf(fx.Voice()), "sfx/b");
}

TEST_F(AudioChannelTest, PauseHoldsTheClipAndUnPauseGoesOn) {
    AudioChannel& music = MakeChannel();
    music.SetClip(AudioClip("music/level1"));
    music.UnPause();  // nothing paused: nothing happens
    music.Play();
    music.Pause();
    EXPECT_FALSE(music.IsPlaying());
    music.UnPause();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(Rec().CallsOf(Op::Pause).size(), 1u);
    // Exactly one Resume shows that the early UnPause, made with nothing paused, never reached the
    // backend.
    EXPECT_EQ(Rec().CallsOf(Op::Resume).size(), 1u);
}

TEST_F(AudioChannelTest, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
    GameObject& o = hw_.Scene().CreateObject("Zone");
    // The object is inactive before the channel is added, so nothing can play on awake until the
    // clip and loop are set.
    o.SetActive(false);
    AudioChannel& ambient = o.AddBehaviour<AudioChannel>();
    ambient.SetClip(AudioClip("sfx/wind"));
    ambient.SetLoop(true);
    ambient.Play();  // not live yet: nothing
    EXPECT_TRUE(Rec().Calls().empty());
    o.SetActive(true);  // plays on awake
    EXPECT_TRUE(ambient.IsPlaying());
    o.SetActive(false);
    EXPECT_FALSE(ambient.IsPlaying());
    o.SetActive(true);
    EXPECT_TRUE(ambient.IsPlaying());
    // One Play for each time the object became active. The Play made while it was inactive was
    // dropped, not saved for later.
    EXPECT_EQ(Rec().CallsOf(Op::Play, "sfx/wind").size(), 2u);

    // Turning this off does not stop a clip that is playing; it only keeps the next activation
    // silent.
    ambient.SetPlayOnAwake(false);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_FALSE(ambient.IsPlaying());
}

TEST_F(AudioChannelTest, DestroyedChannelsFreeTheirVoice) {
    AudioChannel& a = MakeChannel("A");
    MakeChannel("B");
    // A voice is opened with the channel itself, before any clip is set or played.
    EXPECT_EQ(Rec().OpenVoices(), 2u);
    EXPECT_NE(a.Voice(), 0);
    hw_.Scene().Destroy(a.Object());
    // The step lets the destruction finish before the voices are counted.
    hw_.Step();
    EXPECT_EQ(Rec().OpenVoices(), 1u);
}

TEST_F(AudioChannelTest, AppPauseHoldsAllSound) {
    hw_.World().SetAppPaused(true);
    EXPECT_TRUE(Rec().AllPaused());
    hw_.World().SetAppPaused(false);
    EXPECT_FALSE(Rec().AllPaused());
}

TEST_F(AudioChannelTest, OperationsAreCallableByName) {
    const TypeInfo* type = hw_.World().Types().Find("AudioChannel");
    ASSERT_NE(type, nullptr);
    AudioChannel& fx = MakeChannel();
    // An operation called by name takes its argument as JSON, so a string stands for a clip and a
    // number for a volume.
    const Json arg = "sfx/click";
    type->FindOperation("PlayOneShot")->Call(fx, &arg);
    const Json half = 0.5;
    type->FindOperation("SetVolume")->Call(fx, &half);
    auto shots = Rec().CallsOf(Op::PlayOneShot, "sfx/click");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(fx.Volume(), 0.5f);
}

// ---- clip names in data ----

struct NullReader final : FieldReader {
    // Without a library Assets() is null, and the clip codec then accepts a name without looking
    // for its file. The reader only borrows the library, which must outlive it.
    explicit NullReader(AssetLibrary* assets = nullptr) : assets_(assets) {}
    void DeferObject(const std::string&, std::function<std::string(GameObject&)>) override {}
    Prefab LoadPrefab(const std::string&, std::string&) override { return nullptr; }
    AssetLibrary* Assets() override { return assets_; }
    AssetLibrary* assets_;
};

// A mono 16-bit WAV of `seconds` of a quiet square wave.
void WriteWav(const std::filesystem::path& file, double seconds) {
    std::filesystem::create_directories(file.parent_path());
    const std::uint32_t rate = 8000;
    // 0.1 seconds at 8000 Hz gives 800 samples, which is 1600 data bytes at two bytes each.
    const std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the number's bytes in the machine's own order, which matches WAV's little-endian
    // fields on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM, one channel, the sample rate, bytes per second (8000
    // x 2), bytes per frame and bits per sample. The order is fixed by the format.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // The sign flips every 20 samples, so a full wave takes 40 and sounds at 8000 / 40 = 200 Hz.
    // The cast keeps the bit pattern of -600, which a reader sees as a signed sample.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 20) % 2 ? 600 : -600));
}

// A stereo Ogg Vorbis song of `frames` frames at 44100 Hz looping from `loopStart`
// (no loop comments when it is `frames`).
void WriteSong(const std::filesystem::path& file, std::size_t frames, std::size_t loopStart) {
    std::vector<float> wave(frames);
    // The sign flips every 50 frames, a period of 100, which is 441 Hz at 44100 Hz.
    for (std::size_t i = 0; i < frames; ++i) wave[i] = (i / 50) % 2 ? 0.3f : -0.3f;
    std::string error;
    // The same wave serves as left and right. A failed ASSERT leaves only this helper, so the
    // calling test carries on after it.
    ASSERT_TRUE(soundgen::SaveOgg(file, wave, wave, loopStart, 0.3f, error)) << error;
}

TEST(SongLoopPoint, IsReadFromTheFilesCommentsAndScaledToTheDevice) {
    testing_support::TempDir dir;
    WriteSong(dir.Path() / "song.ogg", 44100, 11025);
    std::string error;
    const std::optional<LoopPoint> p = ReadLoopPoint(dir.Path() / "song.ogg", error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->startFrame, 11025);
    EXPECT_EQ(p->endFrame, 44100);
    EXPECT_EQ(p->rate, 44100);
    EXPECT_EQ(p->StartAt(44100), 11025);
    // Frame positions scale with the device rate: 11025 x 48000 / 44100 = 12000, and the end at
    // 44100 becomes 48000.
    EXPECT_EQ(p->StartAt(48000), 12000);
    EXPECT_EQ(p->EndAt(48000), 48000);
}

TEST(SongLoopPoint, IsAbsentWithoutCommentsAndReportedForABrokenFile) {
    testing_support::TempDir dir;
    WriteSong(dir.Path() / "plain.ogg", 4410, 4410);
    WriteWav(dir.Path() / "beep.wav", 0.1);
    std::ofstream(dir.Path() / "broken.ogg") << "not a vorbis file";
    std::string error;
    EXPECT_FALSE(ReadLoopPoint(dir.Path() / "plain.ogg", error));
    // No loop point and no error means the file simply has none. Only a file that cannot be read
    // fills in the error, so callers need to look at both.
    EXPECT_EQ(error, "");
    EXPECT_FALSE(ReadLoopPoint(dir.Path() / "beep.wav", error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(ReadLoopPoint(dir.Path() / "broken.ogg", error));
    EXPECT_NE(error.find("broken.ogg"), std::string::npos) << error;
}

TEST(AudioClipField, ReadsNamesAndRefusesMissingFilesOrEscapes) {
    testing_support::TempDir dir;
    WriteWav(dir.Path() / "audio/sfx/coin.wav", 0.1);
    AssetLibrary assets({dir.Path()});
    // The first reader can check that a clip's file exists; the second has no library and checks
    // only the name.
    NullReader withAssets(&assets), bare;
    AudioClip clip;
    EXPECT_EQ(FieldCodec<AudioClip>::Read(Json("sfx/coin"), clip, withAssets), "");
    EXPECT_EQ(clip.Name(), "sfx/coin");
    EXPECT_EQ(FieldCodec<AudioClip>::Write(clip), Json("sfx/coin"));

    const std::string missing = FieldCodec<AudioClip>::Read(Json("sfx/nothing"), clip, withAssets);
    EXPECT_NE(missing.find("audio/sfx/nothing.wav"), std::string::npos) << missing;
    // A refused read empties the clip, so the "sfx/coin" read earlier does not linger after the
    // error.
    EXPECT_TRUE(clip.Empty());

    EXPECT_EQ(FieldCodec<AudioClip>::Read(Json("sfx/nothing"), clip, bare), "");  // names only
    EXPECT_EQ(clip.Name(), "sfx/nothing");
    // A JSON null is a valid way to say "no clip": it clears the field and gives no error.
    EXPECT_EQ(FieldCodec<AudioClip>::Read(Json(nullptr), clip, bare), "");
    EXPECT_TRUE(clip.Empty());
    // Names that climb out of the audio folder or start at the root are refused even by the reader
    // without a library, so this check rests on the name and not on the files.
    EXPECT_NE(FieldCodec<AudioClip>::Read(Json("../../etc/passwd"), clip, bare), "");
    EXPECT_NE(FieldCodec<AudioClip>::Read(Json("/etc/passwd"), clip, bare), "");
    EXPECT_NE(FieldCodec<AudioClip>::Read(Json(5), clip, bare), "");
    EXPECT_TRUE(clip.Empty());
}

TEST(AudioGroupField, ReadsEffectsAndMusic) {
    NullReader r;
    // Starts at Effects so that reading "music" has to change the value, and reading "effects"
    // then has to change it back.
    AudioGroup g = AudioGroup::Effects;
    EXPECT_EQ(FieldCodec<AudioGroup>::Read(Json("music"), g, r), "");
    EXPECT_EQ(g, AudioGroup::Music);
    EXPECT_EQ(FieldCodec<AudioGroup>::Read(Json("effects"), g, r), "");
    EXPECT_EQ(g, AudioGroup::Effects);
    EXPECT_NE(FieldCodec<AudioGroup>::Read(Json("loud"), g, r), "");
}

// ---- the system's choice of backend ----

struct AudioHost {
    AudioHost() : log(true) {
        // Capture is turned on before any audio system exists, so the warnings its constructor
        // logs can be read back.
        log.SetCapture(true);
        services.log = &log;
    }
    // The services point at this member, so a host must outlive every audio system built on it.
    // The tests declare the host first for that reason.
    Log log;
    Services services;
};

TEST(AudioSystemBackend, NoDeviceIsOneWarningAndSilence) {
    AudioHost host;
    AudioOptions options;
    options.headless = false;
    options.mute = false;
    options.driver = "emberleap-no-such-driver";
    AudioSystem audio(host.services, options);
    EXPECT_TRUE(audio.Silent());
    // When the device cannot be opened the system falls back to the recording backend, so callers
    // still have a backend to call.
    EXPECT_NE(audio.Recording(), nullptr);
    EXPECT_EQ(host.log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(host.log.Count(LogLevel::Error), 0u);
    ASSERT_EQ(host.log.Captured().size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the warning begins
    // with that text.
    EXPECT_EQ(host.log.Captured()[0].text.rfind("no audio device", 0), 0u) << host.log.Captured()[0].text;
}

TEST(AudioSystemBackend, MuteNeverOpensADevice) {
    AudioHost host;
    AudioOptions options;
    options.headless = false;
    options.mute = true;
    // The driver does not exist, so any try at opening it would log a warning. The count of zero
    // below shows that mute skips the try altogether.
    options.driver = "emberleap-no-such-driver";
    AudioSystem audio(host.services, options);
    EXPECT_TRUE(audio.Silent());
    EXPECT_EQ(host.log.Count(LogLevel::Warning), 0u);
}

// ---- the SDL mixer on the dummy driver ----

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Thirty seconds is far longer than a test runs, so a clip that is not looped cannot end
        // by itself and upset the checks on what is sounding.
        WriteWav(dir_.Path() / "audio/sfx/beep.wav", 30.0);
        assets_ = std::make_unique<AssetLibrary>(std::vector<std::filesystem::path>{dir_.Path()});
        host_.services.assets = assets_.get();
        AudioOptions options;
        options.headless = false;
        options.mute = false;
        options.driver = "dummy";
        audio_ = std::make_unique<AudioSystem>(host_.services, options);
        // A skip in SetUp also skips the test body, so the bodies can count on a real mixer.
        if (audio_->Silent()) GTEST_SKIP() << "SDL's dummy audio driver is not available here";
    }
    // The cast is valid only because SetUp skips the test when the system is silent; otherwise the
    // backend would not be a MixerBackend.
    MixerBackend& Mixer() { return static_cast<MixerBackend&>(audio_->Backend()); }

    // Members are destroyed in reverse order: the audio system goes first, then the library and
    // the log it uses, and the folder with the files last.
    testing_support::TempDir dir_;
    AudioHost host_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<AudioSystem> audio_;
};

TEST_F(MixerTest, VoicesPlayLoopAndStopOnTheirOwnChannels) {
    AudioBackend& b = audio_->Backend();
    EXPECT_FALSE(b.Silent());
    EXPECT_EQ(audio_->Recording(), nullptr);
    const int music = b.OpenVoice();
    const int ambient = b.OpenVoice();
    b.Play(music, AudioClip("sfx/beep"), true, 1.0f, 1.0f);
    b.Play(ambient, AudioClip("sfx/beep"), true, 0.5f, 0.5f);
    EXPECT_TRUE(b.IsPlaying(music));
    EXPECT_TRUE(b.IsPlaying(ambient));
    b.Pause(music);
    EXPECT_FALSE(b.IsPlaying(music));
    b.Resume(music);
    EXPECT_TRUE(b.IsPlaying(music));
    b.Stop(music);
    EXPECT_FALSE(b.IsPlaying(music));
    EXPECT_TRUE(b.IsPlaying(ambient));
    // Closing a voice also stops what it plays, so no Stop is needed before it.
    b.CloseVoice(ambient);
    EXPECT_FALSE(b.IsPlaying(ambient));
    b.CloseVoice(music);
    EXPECT_EQ(host_.log.Count(LogLevel::Error), 0u);
}

TEST_F(MixerTest, OneShotsOverlapOnFreeChannelsAndStopWithTheirVoice) {
    AudioBackend& b = audio_->Backend();
    const int fx = b.OpenVoice();
    const int other = b.OpenVoice();
    // The three numbers are the channel volume, the volume scale and the final gain, as in the
    // recorded calls.
    b.PlayOneShot(fx, AudioClip("sfx/beep"), 1.0f, 1.0f, 1.0f);
    b.PlayOneShot(fx, AudioClip("sfx/beep"), 1.0f, 0.5f, 0.5f);
    b.PlayOneShot(other, AudioClip("sfx/beep"), 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(Mixer().OneShotsSounding(), 3);
    // Stop ends both one-shots started from this voice and leaves the other voice's single one
    // sounding.
    b.Stop(fx);
    EXPECT_EQ(Mixer().OneShotsSounding(), 1);
    // More one-shots than channels: the oldest are cut, nothing fails.
    for (int i = 0; i < MixerBackend::kOneShotChannels + 5; ++i)
        b.PlayOneShot(other, AudioClip("sfx/beep"), 1.0f, 1.0f, 1.0f);
    // One was already sounding and kOneShotChannels + 5 more were started, so six had to give way
    // to keep the count at the limit.
    EXPECT_EQ(Mixer().OneShotsSounding(), MixerBackend::kOneShotChannels);
    b.CloseVoice(other);
    EXPECT_EQ(Mixer().OneShotsSounding(), 0);
    b.CloseVoice(fx);
}

TEST_F(MixerTest, ManyVoicesGrowTheMixer) {
    AudioBackend& b = audio_->Backend();
    std::vector<int> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(b.OpenVoice());
    // Forty voices are more than the 8 channels SDL_mixer starts with. All are started before the
    // first is checked, so a voice that took another's channel would show up.
    for (int v : voices) b.Play(v, AudioClip("sfx/beep"), true, 1.0f, 1.0f);
    for (int v : voices) EXPECT_TRUE(b.IsPlaying(v));
    for (int v : voices) b.CloseVoice(v);
}

TEST_F(MixerTest, AMissingClipIsReportedOnceAndStaysSilent) {
    AudioBackend& b = audio_->Backend();
    const int fx = b.OpenVoice();
    b.Play(fx, AudioClip("sfx/missing"), false, 1.0f, 1.0f);
    b.PlayOneShot(fx, AudioClip("sfx/missing"), 1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(b.IsPlaying(fx));
    // Two calls asked for the missing clip but only one error is logged, so a clip requested again
    // and again does not flood the log.
    EXPECT_EQ(host_.log.Count(LogLevel::Error), 1u);
    EXPECT_NE(host_.log.Captured().back().text.find("sfx/missing"), std::string::npos);
    b.CloseVoice(fx);
}

TEST_F(MixerTest, ABrokenFileIsReportedWithItsPath) {
    std::ofstream(dir_.Path() / "audio/sfx/broken.wav") << "not a wave file";
    AudioBackend& b = audio_->Backend();
    const int fx = b.OpenVoice();
    b.Play(fx, AudioClip("sfx/broken"), false, 1.0f, 1.0f);
    EXPECT_FALSE(b.IsPlaying(fx));
    ASSERT_EQ(host_.log.Count(LogLevel::Error), 1u);
    EXPECT_NE(host_.log.Captured().back().text.find("broken.wav"), std::string::npos);
    b.CloseVoice(fx);
}

TEST_F(MixerTest, ASongDecodesOffTheFrameThatAsksAndRepeatsFromItsLoopStart) {
    WriteSong(dir_.Path() / "audio/music/song.ogg", 44100, 11025);
    AudioBackend& b = audio_->Backend();
    const int music = b.OpenVoice();
    const AudioClip song("music/song");
    b.Play(music, song, true, 1.0f, 1.0f);
    // Play returned before any samples were used: the song waits for its decode.
    EXPECT_EQ(Mixer().VoicesWaitingForSongs(), 1);
    // A voice waiting for its song already counts as playing, so callers need not know about the
    // decode.
    EXPECT_TRUE(b.IsPlaying(music));
    EXPECT_EQ(Mixer().LoopStartFrames(song), std::nullopt);

    // Finishes the outstanding decodes and starts the voices that waited for them, which makes the
    // checks below independent of thread timing.
    Mixer().FinishSongDecodes();
    EXPECT_EQ(Mixer().VoicesWaitingForSongs(), 0);
    EXPECT_TRUE(b.IsPlaying(music));
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another rate or channel count than the song, so the expected loop
    // start and size are worked out from what was really opened.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    const LoopPoint written{11025, 44100, 44100, 44100};
    EXPECT_EQ(Mixer().LoopStartFrames(song), written.StartAt(rate));
    const std::size_t songBytes = Mixer().SongBytesHeld();
    // A lower bound of two bytes per sample: at 44100 Hz in stereo that is 44100 x 2 x 2 = 176400
    // bytes.
    EXPECT_GE(songBytes, static_cast<std::size_t>(written.EndAt(rate)) * 2 * static_cast<std::size_t>(channels));

    // Played again it starts over from the intro, from the samples it has.
    b.Play(music, song, true, 1.0f, 1.0f);
    EXPECT_EQ(Mixer().VoicesWaitingForSongs(), 0);
    EXPECT_TRUE(b.IsPlaying(music));
    EXPECT_EQ(Mixer().SongBytesHeld(), songBytes);
    // Stopped, it stays stopped and its samples are gone.
    b.Stop(music);
    EXPECT_FALSE(b.IsPlaying(music));
    EXPECT_EQ(Mixer().SongBytesHeld(), 0u);
    // A clip without a loop start repeats whole.
    b.Play(music, AudioClip("sfx/beep"), true, 1.0f, 1.0f);
    EXPECT_EQ(Mixer().LoopStartFrames(AudioClip("sfx/beep")), std::nullopt);
    b.CloseVoice(music);
    EXPECT_EQ(host_.log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(host_.log.Count(LogLevel::Warning), 0u);
}

TEST_F(MixerTest, SongsNoVoicePlaysAreNotKept) {
    WriteSong(dir_.Path() / "audio/music/a.ogg", 44100, 11025);
    // Half as many frames as the first song, so the number of bytes held can tell the two apart
    // later on.
    WriteSong(dir_.Path() / "audio/music/b.ogg", 22050, 2205);
    AudioBackend& b = audio_->Backend();
    const int music = b.OpenVoice();
    const int zone = b.OpenVoice();
    // Stopped or replaced while decoding: the decode is given up.
    b.Play(music, AudioClip("music/a"), true, 1.0f, 1.0f);
    b.Play(music, AudioClip("music/b"), true, 1.0f, 1.0f);
    b.Stop(music);
    Mixer().FinishSongDecodes();
    EXPECT_EQ(Mixer().SongBytesHeld(), 0u);
    EXPECT_FALSE(b.IsPlaying(music));

    // Two voices share one song's samples, which go when the last one stops.
    b.Play(music, AudioClip("music/a"), true, 1.0f, 1.0f);
    b.Play(zone, AudioClip("music/a"), false, 1.0f, 1.0f);
    Mixer().FinishSongDecodes();
    const std::size_t one = Mixer().SongBytesHeld();
    EXPECT_GT(one, 0u);
    b.CloseVoice(zone);
    // Closing one of the two voices frees nothing while the other still plays the song.
    EXPECT_EQ(Mixer().SongBytesHeld(), one);
    b.Stop(music);
    EXPECT_EQ(Mixer().SongBytesHeld(), 0u);

    // One song is prepared ahead; the one prepared before it is dropped. The prepared
    // song then starts at once.
    EXPECT_TRUE(Mixer().Preload(AudioClip("music/a")));
    EXPECT_TRUE(Mixer().Preload(AudioClip("music/b")));
    Mixer().FinishSongDecodes();
    // Song b is half the length of a, so holding less than a's size shows that a was dropped; with
    // both kept the total would be larger.
    EXPECT_LT(Mixer().SongBytesHeld(), one);
    b.Play(music, AudioClip("music/b"), true, 1.0f, 1.0f);
    EXPECT_EQ(Mixer().VoicesWaitingForSongs(), 0);
    EXPECT_TRUE(b.IsPlaying(music));
    b.CloseVoice(music);
    // Being prepared ahead does not keep a song for good: once its last voice closes, its samples
    // go too.
    EXPECT_EQ(Mixer().SongBytesHeld(), 0u);
    EXPECT_EQ(host_.log.Count(LogLevel::Error), 0u);
}

TEST_F(MixerTest, ASongPausedWhileDecodingStartsOnlyWhenResumed) {
    WriteSong(dir_.Path() / "audio/music/song.ogg", 44100, 11025);
    AudioBackend& b = audio_->Backend();
    const int music = b.OpenVoice();
    b.Play(music, AudioClip("music/song"), true, 1.0f, 1.0f);
    b.Pause(music);
    EXPECT_FALSE(b.IsPlaying(music));
    b.PauseAll(true);
    Mixer().FinishSongDecodes();
    // The decode is done, but the voice still counts as waiting because it is held twice, by its
    // own pause and by PauseAll. It starts only when both are lifted, in either case without a new
    // Play.
    EXPECT_EQ(Mixer().VoicesWaitingForSongs(), 1);
    b.Resume(music);
    EXPECT_FALSE(b.IsPlaying(music));  // the application still holds all sound
    b.PauseAll(false);
    EXPECT_EQ(Mixer().VoicesWaitingForSongs(), 0);
    EXPECT_TRUE(b.IsPlaying(music));
    b.CloseVoice(music);
}

TEST_F(MixerTest, ABrokenSongIsReportedOnceWhenAskedForWithItsPath) {
    std::filesystem::create_directories(dir_.Path() / "audio/music");
    std::ofstream(dir_.Path() / "audio/music/broken.ogg") << "not a vorbis file";
    AudioBackend& b = audio_->Backend();
    const int music = b.OpenVoice();
    // Preload finds the fault when it is called and returns false, so the error is in the log
    // before any decode is finished.
    EXPECT_FALSE(Mixer().Preload(AudioClip("music/broken")));
    ASSERT_EQ(host_.log.Count(LogLevel::Error), 1u);
    EXPECT_NE(host_.log.Captured().back().text.find("broken.ogg"), std::string::npos);
    b.Play(music, AudioClip("music/broken"), true, 1.0f, 1.0f);
    Mixer().FinishSongDecodes();
    EXPECT_FALSE(b.IsPlaying(music));
    EXPECT_EQ(Mixer().VoicesWaitingForSongs(), 0);
    // The later Play of the same broken song adds no second error, and it leaves no voice waiting
    // for samples that will never come.
    EXPECT_EQ(host_.log.Count(LogLevel::Error), 1u);
    b.CloseVoice(music);
}

TEST_F(MixerTest, OnlyOneWorldHoldsTheDevice) {
    AudioHost second;
    AudioOptions options;
    options.headless = false;
    options.mute = false;
    options.driver = "dummy";
    // The fixture's system already holds the device, so this one falls back to silence with a
    // single warning and the first keeps playing.
    AudioSystem other(second.services, options);
    EXPECT_TRUE(other.Silent());
    EXPECT_EQ(second.log.Count(LogLevel::Warning), 1u);
    EXPECT_FALSE(audio_->Silent());
}

}  // namespace
