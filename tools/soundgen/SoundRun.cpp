/*
 * Writes the whole catalogue to disk as WAV files, effects into audio/sfx and songs into
 * audio/music under the given root. RunAll makes each sound in memory, saves it and prints its
 * length and peak, and ends at the first one that can't be made or saved. Files written before
 * that stay, so a false result can leave a partial set.
 */
#include "SoundRun.h"

#include "Composer.h"
#include "SfxBank.h"
#include "SoundCatalog.h"
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace soundgen {

namespace {

float Peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (float s : v) p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace

bool RunAll(const std::filesystem::path& root) {
    std::string error;
    for (std::string_view name : kEffects) {
        const std::vector<float> samples = MakeEffect(name);
        if (samples.empty()) {
            // A string_view need not end in a zero byte, so its length goes along as the
            // precision, which printf wants as an int.
            std::fprintf(stderr, "soundgen: no synthesiser for effect \"%.*s\"\n", static_cast<int>(name.size()),
                         name.data());
            return false;
        }
        const auto path = root / "audio" / "sfx" / (std::string(name) + ".wav");
        // Effects have one channel, so the second is passed empty.
        if (!SaveWav(path, samples, {}, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return false;
        }
        std::printf("sfx   %-10.*s %6.3f s  peak %.3f\n", static_cast<int>(name.size()), name.data(),
                    samples.size() / static_cast<double>(kSampleRate), Peak(samples));
    }
    for (std::string_view name : kMusic) {
        const std::optional<Mix> song = ComposeSong(name);
        if (!song) {
            std::fprintf(stderr, "soundgen: no song for \"%.*s\"\n", static_cast<int>(name.size()), name.data());
            return false;
        }
        const auto path = root / "audio" / "music" / (std::string(name) + ".wav");
        if (!SaveWav(path, song->Left(), song->Right(), error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return false;
        }
        const auto& l = song->Left();
        // The step from the last sample to the first, in the worse channel, is the jump heard each
        // time the loop wraps. It is printed, not checked.
        const double seam = std::max(std::fabs(l.back() - l.front()), std::fabs(song->Right().back() - song->Right().front()));
        std::printf("music %-10.*s %6.3f s  peak %.3f  loop seam %.4f\n", static_cast<int>(name.size()), name.data(),
                    song->Seconds(), std::max(Peak(l), Peak(song->Right())), seam);
    }
    return true;
}

}  // namespace soundgen
