// The generated songs: long enough, in sections, joining their loop without a step,
// the same every build, and shipped as Ogg Vorbis that decodes to what was composed.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include "Composer.h"
#include "OggFile.h"
#include "SoundCatalog.h"
#include "Synth.h"
#include "tests/fixtures/TestPaths.h"

namespace {

using soundgen::Track;

Track Compose(std::string_view name) {
    std::optional<Track> t = soundgen::ComposeSong(name);
    if (!t) ADD_FAILURE() << "no song " << name;
    return t ? std::move(*t) : Track{};
}

float MaxDifference(const std::vector<float>& v, std::size_t a, std::size_t b, std::size_t n) {
    float worst = 0.0f;
    for (std::size_t i = 0; i < n; ++i) worst = std::max(worst, std::fabs(v[a + i] - v[b + i]));
    return worst;
}

/// The largest step between two stretches once each is averaged over 32 frames: a
/// click or an offset shows, a lossy codec's fine-grained noise does not.
float MaxSmoothedDifference(const std::vector<float>& u, const std::vector<float>& v, std::size_t a, std::size_t b,
                            std::size_t n) {
    const std::size_t w = 32;
    float worst = 0.0f;
    for (std::size_t i = 0; i + w <= n; ++i) {
        float sum = 0.0f;
        for (std::size_t k = 0; k < w; ++k) sum += u[a + i + k] - v[b + i + k];
        worst = std::max(worst, std::fabs(sum / w));
    }
    return worst;
}

/// Mean distance of two stretches relative to their mean level: 0 for copies.
double Unlikeness(const Track& t, std::size_t a, std::size_t b, std::size_t n) {
    double diff = 0.0, level = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        diff += std::fabs(t.left[a + i] - t.left[b + i]) + std::fabs(t.right[a + i] - t.right[b + i]);
        level += 0.5 * (std::fabs(t.left[a + i]) + std::fabs(t.left[b + i]) + std::fabs(t.right[a + i]) +
                        std::fabs(t.right[b + i]));
    }
    return level > 0.0 ? diff / level : 0.0;
}

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// An Ogg Vorbis file decoded to floats with its loop comments.
struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<float> left, right;
    std::string loopStart, loopLength;
};

Decoded Decode(const std::filesystem::path& p) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(p.string().c_str(), &vf) != 0) {
        ADD_FAILURE() << p << " does not open as Ogg Vorbis";
        return d;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    d.rate = info->rate;
    d.channels = info->channels;
    vorbis_comment* c = ov_comment(&vf, -1);
    if (const char* v = vorbis_comment_query(c, "LOOPSTART", 0)) d.loopStart = v;
    if (const char* v = vorbis_comment_query(c, "LOOPLENGTH", 0)) d.loopLength = v;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        d.left.insert(d.left.end(), pcm[0], pcm[0] + n);
        d.right.insert(d.right.end(), pcm[d.channels > 1 ? 1 : 0], pcm[d.channels > 1 ? 1 : 0] + n);
    }
    ov_clear(&vf);
    return d;
}

class EverySong : public ::testing::TestWithParam<std::string_view> {};

TEST_P(EverySong, PlaysOverNinetySecondsInSectionsWithTheLoopAfterTheIntro) {
    const Track t = Compose(GetParam());
    EXPECT_GE(t.Seconds(), 90.0);
    EXPECT_GT(t.loopStart, 0u);
    // Most of the song is the repeating part.
    EXPECT_GE(t.Seconds() - t.LoopStartSeconds(), 60.0);
    ASSERT_EQ(t.sections.size(), 4u);
    EXPECT_EQ(t.sections[1].firstFrame, t.loopStart);
    for (std::size_t i = 1; i < t.sections.size(); ++i)
        EXPECT_LT(t.sections[i - 1].firstFrame, t.sections[i].firstFrame) << t.sections[i].name;
    EXPECT_LT(t.sections.back().firstFrame, t.Frames());
    // A, B and the bridge are different music, not one stretch copied.
    const std::size_t span = 4 * soundgen::kSampleRate;
    for (std::size_t i = 1; i < 4; ++i)
        for (std::size_t j = i + 1; j < 4; ++j)
            EXPECT_GT(Unlikeness(t, t.sections[i].firstFrame, t.sections[j].firstFrame, span), 0.5)
                << t.sections[i].name << " against " << t.sections[j].name;
}

TEST_P(EverySong, ReachesTheLoopStartAlikeFromTheIntroAndFromTheLoopsEnd) {
    const Track t = Compose(GetParam());
    // The frames before the loop start on the first pass (the intro's end) and on
    // every later one (the loop's end) agree, so neither way in has a step.
    EXPECT_LT(MaxDifference(t.left, t.loopStart - 1, t.Frames() - 1, 1), 0.002f);
    EXPECT_LT(MaxDifference(t.right, t.loopStart - 1, t.Frames() - 1, 1), 0.002f);
    // Earlier the two differ only by the faint echo of different bars.
    const std::size_t n = 512;
    EXPECT_LT(MaxDifference(t.left, t.loopStart - n, t.Frames() - n, n), 0.02f);
    EXPECT_LT(MaxDifference(t.right, t.loopStart - n, t.Frames() - n, n), 0.02f);
}

TEST_P(EverySong, ShipsAsOggThatDecodesToTheComposedSong) {
    const Track t = Compose(GetParam());
    const auto file = std::filesystem::path(EMBERLEAP_GENERATED_ASSETS) / "audio" / "music" /
                      (std::string(GetParam()) + std::string(soundgen::kMusicExtension));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file).replace_extension(".wav")));
    const Decoded d = Decode(file);
    EXPECT_EQ(d.rate, soundgen::kSampleRate);
    EXPECT_EQ(d.channels, 2);
    ASSERT_EQ(d.left.size(), t.Frames() + soundgen::kRunOutFrames);
    EXPECT_EQ(d.loopStart, std::to_string(t.loopStart));
    EXPECT_EQ(d.loopLength, std::to_string(t.Frames() - t.loopStart));
    // The stream's end is coded as it is heard, running on into the loop's start
    // (never played), so the decoded frames either side of the join stray from the
    // composed ones no more than the codec strays in other seconds of the song (it
    // keeps noise's sound, not its waveform, so drum fills stray most).
    const std::size_t n = 1024;
    std::vector<float> strays;
    for (std::size_t at = 0; at + n <= t.Frames(); at += soundgen::kSampleRate)
        strays.push_back(std::max(MaxSmoothedDifference(d.left, t.left, at, at, n),
                                  MaxSmoothedDifference(d.right, t.right, at, at, n)));
    const float elsewhere = *std::max_element(strays.begin(), strays.end());
    const float beforeJoin = std::max(MaxSmoothedDifference(d.left, t.left, t.Frames() - n, t.Frames() - n, n),
                                      MaxSmoothedDifference(d.right, t.right, t.Frames() - n, t.Frames() - n, n));
    const float afterJoin = std::max(MaxSmoothedDifference(d.left, t.left, t.loopStart, t.loopStart, n),
                                     MaxSmoothedDifference(d.right, t.right, t.loopStart, t.loopStart, n));
    EXPECT_LE(beforeJoin, elsewhere);
    EXPECT_LE(afterJoin, elsewhere);
    // And the decoded music is the composed one, within the codec's error.
    double err = 0.0, level = 0.0;
    for (std::size_t i = 0; i < t.Frames(); i += 7) {
        err += std::fabs(d.left[i] - t.left[i]);
        level += std::fabs(t.left[i]);
    }
    EXPECT_LT(err / level, 0.25);
}

INSTANTIATE_TEST_SUITE_P(Music, EverySong, ::testing::ValuesIn(soundgen::kMusic),
                         [](const auto& info) { return std::string(info.param); });

TEST(Songs, AreTheSameSamplesAndBytesEveryTime) {
    const Track a = Compose("level1");
    const Track b = Compose("level1");
    ASSERT_EQ(a.Frames(), b.Frames());
    EXPECT_EQ(a.loopStart, b.loopStart);
    EXPECT_EQ(0, std::memcmp(a.left.data(), b.left.data(), a.Frames() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(a.right.data(), b.right.data(), a.Frames() * sizeof(float)));
    testing_support::TempDir dir;
    std::string error;
    ASSERT_TRUE(soundgen::SaveOgg(dir.Path() / "a.ogg", a.left, a.right, a.loopStart, soundgen::kMusicQuality, error))
        << error;
    ASSERT_TRUE(soundgen::SaveOgg(dir.Path() / "b.ogg", b.left, b.right, b.loopStart, soundgen::kMusicQuality, error))
        << error;
    EXPECT_EQ(ReadBytes(dir.Path() / "a.ogg"), ReadBytes(dir.Path() / "b.ogg"));
    const auto shipped = std::filesystem::path(EMBERLEAP_GENERATED_ASSETS) / "audio" / "music" / "level1.ogg";
    EXPECT_EQ(ReadBytes(dir.Path() / "a.ogg"), ReadBytes(shipped));
}

TEST(Songs, AWrappingBufferSoundsANoteRingingPastItsEndAtItsStart) {
    const std::size_t n = 4410;
    soundgen::Mix loop = soundgen::Mix::OfFrames(n, true);
    soundgen::Mix line = soundgen::Mix::OfFrames(2 * n, false);
    soundgen::Tone tone;
    tone.wave = soundgen::Wave::Sine;
    tone.freq = 441.0;
    for (soundgen::Mix* m : {&loop, &line}) m->Play(tone, 0.09, 0.02);
    float worst = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        worst = std::max(worst, std::fabs(loop.Left()[i] - (line.Left()[i] + line.Left()[n + i])));
    EXPECT_LT(worst, 1e-6f);
}

TEST(Songs, AnUnwritableSongIsReportedWithItsPath) {
    testing_support::TempDir dir;
    std::ofstream(dir.Path() / "taken") << "a file where the folder should be";
    std::string error;
    const std::vector<float> one(100, 0.1f);
    EXPECT_FALSE(soundgen::SaveOgg(dir.Path() / "taken" / "song.ogg", one, one, 10, 0.3f, error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    EXPECT_FALSE(soundgen::SaveOgg(dir.Path() / "uneven.ogg", one, {}, 10, 0.3f, error));
    EXPECT_NE(error.find("uneven.ogg"), std::string::npos) << error;
}

}  // namespace
