#include "SoundRun.h"

#include "Composer.h"
#include "SfxBank.h"
#include "SoundCatalog.h"
#include "OggFile.h"
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <string>

namespace soundgen {

namespace {

float Peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (float s : v) p = std::max(p, std::fabs(s));
    return p;
}

/// How far apart, in full scale, the last frame before the loop start is on the
/// first pass (the intro's end) and on every later pass (the loop's end).
double LoopSeam(const Track& t) {
    if (t.loopStart == 0) return 0.0;
    return std::max(std::fabs(t.left[t.loopStart - 1] - t.left.back()),
                    std::fabs(t.right[t.loopStart - 1] - t.right.back()));
}

/// What writing one song came to: its figures, or why it failed.
struct SongResult {
    std::string error;
    double seconds = 0.0;
    double loopSeconds = 0.0;
    double peak = 0.0;
    double seam = 0.0;
};

SongResult WriteSong(const std::filesystem::path& root, std::string_view name) {
    SongResult r;
    const std::optional<Track> song = ComposeSong(name);
    if (!song) {
        r.error = "no song for \"" + std::string(name) + "\"";
        return r;
    }
    const auto folder = root / "audio" / "music";
    const auto path = folder / (std::string(name) + std::string(kMusicExtension));
    if (!SaveOgg(path, song->left, song->right, song->loopStart, kMusicQuality, r.error)) return r;
    // An older build's uncompressed copy would be found first and shadow the song.
    std::error_code ec;
    std::filesystem::remove(folder / (std::string(name) + ".wav"), ec);
    r.seconds = song->Seconds();
    r.loopSeconds = song->LoopStartSeconds();
    r.peak = std::max(Peak(song->left), Peak(song->right));
    r.seam = LoopSeam(*song);
    return r;
}

}  // namespace

bool RunAll(const std::filesystem::path& root) {
    std::string error;
    for (std::string_view name : kEffects) {
        const std::vector<float> samples = MakeEffect(name);
        if (samples.empty()) {
            std::fprintf(stderr, "soundgen: no synthesiser for effect \"%.*s\"\n", static_cast<int>(name.size()),
                         name.data());
            return false;
        }
        const auto path = root / "audio" / "sfx" / (std::string(name) + ".wav");
        if (!SaveWav(path, samples, {}, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return false;
        }
        std::printf("sfx   %-10.*s %6.3f s  peak %.3f\n", static_cast<int>(name.size()), name.data(),
                    samples.size() / static_cast<double>(kSampleRate), Peak(samples));
    }
    // Songs take seconds each to compose and encode, and share nothing: all at once.
    std::error_code folderError;
    std::filesystem::create_directories(root / "audio" / "music", folderError);
    if (folderError) {
        std::fprintf(stderr, "soundgen: %s: cannot create folder: %s\n", (root / "audio" / "music").string().c_str(),
                     folderError.message().c_str());
        return false;
    }
    std::vector<std::future<SongResult>> songs;
    for (std::string_view name : kMusic)
        songs.push_back(std::async(std::launch::async, [&root, name] { return WriteSong(root, name); }));
    bool ok = true;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const SongResult r = songs[i].get();
        if (!r.error.empty()) {
            std::fprintf(stderr, "soundgen: %s\n", r.error.c_str());
            ok = false;
            continue;
        }
        std::printf("music %-10.*s %6.3f s  loop from %6.3f s  peak %.3f  loop seam %.4f\n",
                    static_cast<int>(kMusic[i].size()), kMusic[i].data(), r.seconds, r.loopSeconds, r.peak, r.seam);
    }
    return ok;
}


}  // namespace soundgen
