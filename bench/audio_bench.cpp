// What asking for a song costs the frame that asks: the mixer's Play on the calling
// thread (the decode runs on the mixer's worker), on SDL's dummy audio driver with the
// game's own songs.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/audio/MixerBackend.h"
#include "engine/core/Log.h"

namespace {

std::optional<std::filesystem::path> GameSong() {
    for (const auto& root : engine::AssetLibrary::DefaultRoots()) {
        std::error_code ec;
        const std::filesystem::path file = root / "audio/music/level1.ogg";
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

/// Plays a song on one voice per iteration and stops it untimed. `freshName` gives
/// every play a clip never asked for before, so its file header is read in the call.
void PlaySongs(benchmark::State& state, bool freshName) {
    const std::optional<std::filesystem::path> song = GameSong();
    if (!song) {
        state.SkipWithError("the game's songs are not generated");
        return;
    }
    engine::Log log(true);
    std::string error;
    auto mixer = engine::MixerBackend::Open(
        "dummy", [&](const engine::AudioClip&) { return std::optional<std::filesystem::path>(*song); }, &log, error);
    if (!mixer) {
        state.SkipWithError(("no dummy audio device: " + error).c_str());
        return;
    }
    const int voice = mixer->OpenVoice();
    const engine::AudioClip same("music/level1");
    int n = 0;
    for (auto _ : state) {
        mixer->Play(voice, freshName ? engine::AudioClip("music/song" + std::to_string(n++)) : same, true, 1.0f, 1.0f);
        state.PauseTiming();
        mixer->Stop(voice);
        state.ResumeTiming();
    }
    mixer->CloseVoice(voice);
    mixer->FinishSongDecodes();
}

void BM_SongPlayFirstTime(benchmark::State& state) { PlaySongs(state, true); }
void BM_SongPlayAgain(benchmark::State& state) { PlaySongs(state, false); }

}  // namespace

BENCHMARK(BM_SongPlayFirstTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SongPlayAgain)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
