// What the player's machine sees of the whole program: how long the built emberleap
// executable takes from process start to its first main-menu frame, and how much
// memory a ten-minute play at headless speed peaks at.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/ScratchDir.h"
#include "bench/ScriptedLevels.h"
#include "engine/app/InputScript.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Ten minutes of play at 60 frames a second.
constexpr std::uint64_t kPlaythroughFrames = 36'000;

fs::path Executable() { return fs::path(EMBERLEAP_BENCH_BIN_DIR) / "emberleap"; }

std::string Join(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& w : words) joined += (joined.empty() ? "" : " ") + w;
    return joined;
}

/// How one run of the executable ended.
struct ChildRun {
    /// Exit status, or -1 when it could not start or did not exit normally.
    int exitCode = -1;
    double wallSeconds = 0.0;
    /// CPU time of the child (user and system), s.
    double cpuSeconds = 0.0;
    /// Peak resident set of the child, KiB.
    long peakKiB = 0;
    std::string error;
};

// Runs the executable with `args` and waits for it. Its standard output goes to
// `output` (empty: thrown away), its errors are thrown away.
ChildRun RunExecutable(const std::vector<std::string>& args, const fs::path& output = {}) {
    ChildRun r;
    std::vector<std::string> argv{Executable().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outPath = output.empty() ? std::string("/dev/null") : output.string();
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        r.error = "cannot start " + argv[0] + ": " + std::strerror(spawned);
        return r;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        r.error = "lost the child " + argv[0] + ": " + std::strerror(errno);
        return r;
    }
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.peakKiB = usage.ru_maxrss;
    r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r.exitCode != 0)
        r.error = Join(argv) + " ended with wait status " + std::to_string(status);
    return r;
}

// Process start to the first frame of the main menu, headless, on a data folder no
// run has touched (so the settings store and save files are created too).
void BM_ColdStart(benchmark::State& state) {
    if (!fs::exists(Executable())) {
        state.SkipWithError(("no executable at " + Executable().string()).c_str());
        return;
    }
    long peakKiB = 0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        bench::ScratchDir dir;
        const ChildRun r = RunExecutable(
            {"--headless", "--frames", "1", "--scene", "MainMenu", "--data-dir", dir.Path().string()});
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        state.SetIterationTime(r.wallSeconds);
        peakKiB = std::max(peakKiB, r.peakKiB);
        cpuSeconds += r.cpuSeconds;
    }
    state.counters["peak_MB"] = static_cast<double>(peakKiB) / 1024.0;
    // The child's own CPU time per start: what a loaded machine does not inflate.
    if (state.iterations() > 0) state.counters["child_cpu_ms"] = cpuSeconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

/// One run of the executable within the playthrough: its arguments and frames.
struct Leg {
    std::vector<std::string> args;
    /// 0: to the script's end, however long the run takes to get there.
    std::uint64_t frames = 0;
    /// A leg that starts a new player: it gets a fresh data folder.
    bool freshPlayer = false;
};

// One pass of the game as scripted: the full-game script when there is one, else the
// cutscene's hand-over followed by every scripted level in build order, on one data
// folder, so progress carries from level to level as in play.
std::vector<Leg> OnePass(const fs::path& scriptDir, std::string& error) {
    std::vector<Leg> legs;
    const fs::path fullGame = bench::ScriptsDir() / "fullgame.txt";
    if (fs::exists(fullGame)) {
        if (!engine::InputScript::Load(fullGame, error)) return {};
        legs.push_back({{"--input", fullGame.string()}, 0, true});
        return legs;
    }
    std::string problems;
    const std::vector<bench::ScriptedLevel> levels = bench::FindScriptedLevels(problems);
    if (levels.empty()) {
        error = "no level of the build has a scene and a script. " + problems;
        return {};
    }
    const fs::path skip = scriptDir / "cutscene-skip.txt";
    std::ofstream(skip) << bench::kCutsceneSkipScript;
    legs.push_back({{"--scene", bench::kCutsceneScene, "--input", skip.string()}, bench::kCutsceneFrames, true});
    for (const bench::ScriptedLevel& level : levels)
        legs.push_back(
            {{"--scene", level.name, "--input", (bench::ScriptsDir() / (bench::LowerCase(level.name) + ".txt")).string()},
             level.frames,
             false});
    return legs;
}

// The frames a run reports in its summary, or 0.
std::uint64_t SummaryFrames(const fs::path& output) {
    std::ifstream in(output);
    const nlohmann::json summary = nlohmann::json::parse(in, nullptr, false);
    if (!summary.is_object() || !summary.contains("frames") || !summary["frames"].is_number_unsigned()) return 0;
    return summary["frames"].get<std::uint64_t>();
}

// Ten minutes of play, replayed headless one run after another until 36,000 frames
// have been played; the figure is the largest peak resident set of any run. A run to
// its script's end that would pass the ten minutes is cut short at them.
void BM_Playthrough10Min(benchmark::State& state) {
    if (!fs::exists(Executable())) {
        state.SkipWithError(("no executable at " + Executable().string()).c_str());
        return;
    }
    bench::ScratchDir scripts;
    std::string error;
    const std::vector<Leg> pass = OnePass(scripts.Path(), error);
    if (pass.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    long peakKiB = 0;
    double cpuSeconds = 0.0;
    std::uint64_t played = 0, runs = 0;
    for (auto _ : state) {
        double wall = 0.0;
        std::unique_ptr<bench::ScratchDir> player;
        // How long each leg to its script's end turned out, once it has run.
        std::vector<std::uint64_t> measured(pass.size(), 0);
        const fs::path summary = scripts.Path() / "summary.json";
        for (std::size_t i = 0; played < kPlaythroughFrames; i = (i + 1) % pass.size()) {
            const Leg& leg = pass[i];
            if (leg.freshPlayer || !player) player = std::make_unique<bench::ScratchDir>();
            const std::uint64_t remaining = kPlaythroughFrames - played;
            // A leg of unknown length runs to its script's end (--frames 0) the first
            // time; later ones stop where it ended, or where the ten minutes do.
            const std::uint64_t length = leg.frames > 0 ? leg.frames : measured[i];
            const std::uint64_t frames = length == 0 ? 0 : std::min(length, remaining);
            std::vector<std::string> args{"--headless", "--summary", "--data-dir", player->Path().string(),
                                          "--frames", std::to_string(frames)};
            args.insert(args.end(), leg.args.begin(), leg.args.end());
            const ChildRun r = RunExecutable(args, summary);
            if (!r.error.empty()) {
                error = r.error;
                break;
            }
            const std::uint64_t ran = SummaryFrames(summary);
            if (ran == 0) {
                error = "no frame count in the summary of " + Join(args);
                break;
            }
            if (length == 0) measured[i] = ran;
            wall += r.wallSeconds;
            peakKiB = std::max(peakKiB, r.peakKiB);
            cpuSeconds += r.cpuSeconds;
            played += std::min(ran, remaining);
            ++runs;
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(wall);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["frames"] = static_cast<double>(played);
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["child_cpu_s"] = cpuSeconds;
}
BENCHMARK(BM_Playthrough10Min)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
