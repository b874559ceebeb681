// The game killed with SIGKILL at a random moment of a real playthrough keeps every
// progress value it had written and leaves its save file and backup whole.
//
// Why the trace tells what must have survived: the game writes one trace line after
// every frame (--trace), built from the settings store's in-memory copy. Every
// SetInt commits to settings.db's WAL before it returns (write() has handed the pages
// to the kernel, which keeps them when the process dies), and a value is put into the
// in-memory copy by that same call; a failed write would be counted in the line's
// "log" errors, which the test requires to be 0. The line for frame f is built after
// frame f's writes returned and reaches the trace file only by a later write(), so a
// complete line found in the trace after the kill shows values that were committed
// before the kill: the last complete line, frame L, is a lower bound of what the store
// must hold.
//
// An upper bound comes from the trace stream's buffer: lines not yet in the file sit
// in a buffer of BUFSIZ bytes, so the game got at most BUFSIZ / (shortest line) + 1
// frames past L, and possibly part of the next frame. The playthrough is
// deterministic (fixed frame time, fixed seed, same script, same starting data), so a
// reference run tells each value at every frame; each value in the store after the
// kill must be one the reference shows between frame L and that bound. A value lost
// from the WAL would show an older value instead. The test also checks that the
// killed run's trace matches the reference line for line, which is what makes the
// reference valid.
//
// The save file and its backup are written by temporary file, fsync and rename, every
// few frames here (the persistence manager's interval is shortened through an assets
// overlay); after each kill both must load as a complete record without rollback.
#include <sys/inotify.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GlobalDbValue.h"
#include "tests/e2e/E2eRun.h"
#include "tests/e2e/GameProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 100;
// Runs at a time: the children spend much of their time in fsync, not on a core.
constexpr int kParallel = 4;
// The script's playthrough is over by this frame; kills land before it.
constexpr int kPlayFrames = 960;
// Each run goes on well past the playthrough so that the trace reaches any target
// frame before the game ends by itself.
constexpr int kRunFrames = 1400;
// The automatic save's interval for this test, scaled seconds (12 frames).
constexpr double kAutoSaveSeconds = 0.2;
// The longest a kill waits after the trace reached its target frame, in
// microseconds: about the time between two flushes of the trace, so kills land
// anywhere in a frame, a settings commit or a save.
constexpr int kMaxKillDelayMicros = 40000;

// Level1 from its start: coins on the way, a fall into the first pit (a life lost),
// pause to the main menu, two lives bought in the shop, a skin the player cannot
// afford (the not-enough-coins panel gives free coins twice), the owned skin picked,
// back and Play into Level1 again.
constexpr const char* kScript =
    "10 down key:Right\n"
    "322 tap key:Space\n"
    "409 tap key:Space\n"
    "528 up key:Right\n"
    "600 tap button:MenuManager/Gui/PauseButton\n"
    "610 tap button:MenuManager/PauseMenu/Card/MainMenu\n"
    "700 tap button:Canvas/StartMenu/Shop\n"
    "715 tap button:Canvas/ShopMenu/BuyLives\n"
    "730 tap button:Canvas/ShopMenu/BuyLives\n"
    "745 tap button:Canvas/ShopMenu/Frost\n"
    "760 tap button:NotEnoughCoins/Panel/Window/FreeCoins\n"
    "775 tap button:NotEnoughCoins/Panel/Window/FreeCoins\n"
    "790 tap button:NotEnoughCoins/Panel/Window/Close\n"
    "805 tap button:Canvas/ShopMenu/Ember\n"
    "820 tap button:Canvas/ShopMenu/Back\n"
    "835 tap button:Canvas/StartMenu/Play\n";

struct Progress {
    int coins = 0;
    int lives = 0;
    int levelIndex = 0;
};

struct TraceLine {
    std::uint64_t frame = 0;
    Progress progress;
    int errors = 0;
    std::string text;
};

// The complete lines of a trace; a torn last line (the kill came mid-write) is left out.
std::vector<TraceLine> CompleteLines(const std::string& bytes) {
    std::vector<TraceLine> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
        TraceLine line;
        line.text = bytes.substr(start, end - start);
        const auto j = nlohmann::json::parse(line.text, nullptr, false);
        if (!j.is_object()) break;
        line.frame = j.value("frame", 0ull);
        line.progress = {j.value("coins", -1), j.value("lives", -1), j.value("levelIndex", -1)};
        line.errors = j["log"].value("error", -1);
        lines.push_back(std::move(line));
    }
    return lines;
}

// An assets folder searched before the game's own, holding only the persistence
// manager's prefab with a short automatic-save interval.
void WriteFrequentSaveOverlay(const fs::path& overlay) {
    const fs::path source = testing_support::TestDataDir().parent_path() / "assets/prefabs/DataPersistenceManager.json";
    auto prefab = nlohmann::ordered_json::parse(e2e::ReadText(source));
    for (auto& component : prefab["root"]["components"])
        if (component["type"] == "DataPersistenceManager") component["autoSaveTimeSeconds"] = kAutoSaveSeconds;
    fs::create_directories(overlay / "prefabs");
    std::ofstream(overlay / "prefabs/DataPersistenceManager.json") << prefab.dump(2);
}

struct RunSetup {
    fs::path seed;
    fs::path overlay;
    fs::path script;
};

std::vector<std::string> GameArgs(const RunSetup& setup, const fs::path& data, const fs::path& trace) {
    return {"--headless", "--data-dir", data.string(), "--assets", setup.overlay.string(), "--scene", "Level1",
            "--frames", std::to_string(kRunFrames), "--input", setup.script.string(), "--trace", trace.string()};
}

// The frame of the last complete line in `bytes`, or 0.
std::uint64_t LastCompleteFrame(const std::string& bytes) {
    const std::size_t end = bytes.rfind('\n');
    if (end == std::string::npos) return 0;
    const std::size_t start = bytes.rfind('\n', end - 1);
    const std::string line = bytes.substr(start == std::string::npos ? 0 : start + 1, end - (start + 1));
    const auto j = nlohmann::json::parse(line, nullptr, false);
    return j.is_object() ? j.value("frame", 0ull) : 0;
}

struct Round {
    int index = 0;
    std::uint64_t targetFrame = 0;
    int delayMicros = 0;
};

class Checker {
public:
    Checker(const RunSetup& setup, std::vector<TraceLine> reference)
        : setup_(setup), reference_(std::move(reference)) {
        std::size_t shortest = SIZE_MAX;
        for (const TraceLine& l : reference_) shortest = std::min(shortest, l.text.size() + 1);
        framesInBuffer_ = BUFSIZ / shortest + 2;
    }

    std::uint64_t FramesInBuffer() const { return framesInBuffer_; }

    // Runs one round in `dir`; empty when everything held, else what went wrong.
    std::string Run(const Round& round, const fs::path& dir) const {
        const std::string name = "round " + std::to_string(round.index) + ": ";
        const fs::path data = dir / "data";
        const fs::path trace = dir / "trace.jsonl";
        fs::create_directories(dir);
        fs::copy(setup_.seed, data, fs::copy_options::recursive);
        std::ofstream(trace).flush();

        const int watcher = ::inotify_init1(IN_CLOEXEC);
        if (watcher < 0 || ::inotify_add_watch(watcher, trace.c_str(), IN_MODIFY) < 0) return name + "no inotify";
        e2e::LaunchOptions options;
        options.args = GameArgs(setup_, data, trace);
        options.outputFile = dir / "output.txt";
        std::string problem;
        {
            e2e::GameProcess game(options);
            if (!game.Started()) problem = "the game did not start";
            std::ifstream in(trace, std::ios::binary);
            std::string seen;
            while (problem.empty() && LastCompleteFrame(seen) < round.targetFrame) {
                pollfd p{watcher, POLLIN, 0};
                if (::poll(&p, 1, 200) > 0) {
                    char events[4096];
                    if (::read(watcher, events, sizeof events) < 0) problem = "inotify read failed";
                }
                char chunk[65536];
                in.clear();
                while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
                    seen.append(chunk, static_cast<std::size_t>(in.gcount()));
                if (LastCompleteFrame(seen) < round.targetFrame && game.Ended())
                    problem = "the game ended before frame " + std::to_string(round.targetFrame) + ":\n" +
                              e2e::ReadText(dir / "output.txt");
            }
            if (problem.empty()) {
                std::this_thread::sleep_for(std::chrono::microseconds(round.delayMicros));
                const e2e::Finished end = game.Kill();
                if (end.signal != SIGKILL) problem = "the game ended by itself before the kill";
            }
        }
        ::close(watcher);
        if (!problem.empty()) return name + problem;
        return Verify(name, data, e2e::ReadText(trace));
    }

private:
    std::string Verify(const std::string& name, const fs::path& data, const std::string& traceBytes) const {
        const std::vector<TraceLine> lines = CompleteLines(traceBytes);
        if (lines.empty()) return name + "no complete trace line";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i >= reference_.size() || lines[i].text != reference_[i].text)
                return name + "the killed run left the reference at trace line " + std::to_string(i + 1) + ":\n" +
                       lines[i].text + "\nreference:\n" + (i < reference_.size() ? reference_[i].text : "");
            if (lines[i].errors != 0) return name + "a write failed before the kill: " + lines[i].text;
        }
        const std::uint64_t lower = lines.back().frame;
        const std::uint64_t upper = std::min<std::uint64_t>(lower + framesInBuffer_, reference_.size());
        std::string problems;

        {
            engine::Log log(true);
            log.SetCapture(true);
            auto store = engine::SettingsStore::Open(data / "settings.db", log);
            if (!store->IsPersistent()) problems += "settings.db did not open as a file\n";
            for (const auto& entry : log.Captured()) problems += "settings.db: " + entry.text + "\n";
            const Progress found{store->GetInt(game::GlobalDbValue::global_coin, 300),
                                 store->GetInt(game::GlobalDbValue::global_lives, 3),
                                 store->GetInt(game::GlobalDbValue::global_currentlevelIndex, 0)};
            struct Field {
                const char* key;
                int Progress::*member;
            };
            for (const Field f : {Field{"coins", &Progress::coins}, Field{"lives", &Progress::lives},
                                  Field{"levelIndex", &Progress::levelIndex}}) {
                bool possible = false;
                std::string shown;
                for (std::uint64_t frame = lower; frame <= upper; ++frame) {
                    const int value = reference_[frame - 1].progress.*f.member;
                    possible = possible || value == found.*f.member;
                    if (shown.find(" " + std::to_string(value) + " ") == std::string::npos)
                        shown += " " + std::to_string(value) + " ";
                }
                if (!possible)
                    problems += std::string(f.key) + " is " + std::to_string(found.*f.member) +
                                " after the kill, but frames " + std::to_string(lower) + ".." + std::to_string(upper) +
                                " show only" + shown + "\n";
            }
        }

        for (const char* file : {"data.game", "data.game.bak"}) {
            engine::Log log(true);
            log.SetCapture(true);
            game::FileDataHandler reader(data, file, true, log);
            if (!reader.Load("profile1", false)) problems += std::string(file) + " does not load as a record\n";
            for (const auto& entry : log.Captured()) problems += std::string(file) + ": " + entry.text + "\n";
        }
        return problems.empty() ? std::string() : name + "killed after frame " + std::to_string(lower) + "\n" + problems;
    }

    const RunSetup& setup_;
    std::vector<TraceLine> reference_;
    std::uint64_t framesInBuffer_ = 0;
};

TEST(CrashConsistency, KilledAtAnyMomentOfAPlaythroughKeepsProgressAndWholeSaves) {
    testing_support::TempDir root;
    RunSetup setup;
    setup.seed = root.Path() / "seed";
    setup.overlay = root.Path() / "overlay";
    WriteFrequentSaveOverlay(setup.overlay);
    setup.script = e2e::WriteScript(root.Path(), "play.txt", kScript);

    // The cutscene sets the flags a player has when Level1 starts; every run starts
    // from a copy of this folder.
    fs::create_directories(setup.seed);
    auto skip = e2e::WriteScript(root.Path(), "skip.txt", "5 tap button:Canvas/Skip\n");
    auto cut = e2e::RunGame(setup.seed, "--scene cutScene --frames 90 --input " + skip.string());
    ASSERT_EQ(cut.exitCode, 0) << cut.err;
    ASSERT_EQ(cut.summary["scene"], "Level1");
    fs::remove(setup.seed / "stderr.txt");

    // The reference: the same run, not killed.
    const fs::path refData = root.Path() / "reference";
    fs::copy(setup.seed, refData, fs::copy_options::recursive);
    e2e::LaunchOptions refOptions;
    refOptions.args = GameArgs(setup, refData, root.Path() / "reference.jsonl");
    const e2e::Finished ref = e2e::GameProcess(refOptions).Wait();
    ASSERT_EQ(ref.exitCode, 0) << ref.err;
    std::vector<TraceLine> reference = CompleteLines(e2e::ReadText(root.Path() / "reference.jsonl"));
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(kRunFrames));
    for (std::size_t i = 0; i < reference.size(); ++i) {
        ASSERT_EQ(reference[i].frame, i + 1);
        ASSERT_EQ(reference[i].errors, 0) << reference[i].text << "\n" << ref.err;
    }
    // The script does what this test is about: coins collected, a life lost, lives
    // bought and coins spent, then back in Level1.
    bool collected = false, died = false, bought = false, spent = false;
    for (std::size_t i = 1; i < reference.size(); ++i) {
        const Progress& before = reference[i - 1].progress;
        const Progress& after = reference[i].progress;
        collected = collected || (after.coins > before.coins && after.lives == before.lives);
        died = died || after.lives < before.lives;
        bought = bought || (after.lives > before.lives && after.coins < before.coins);
        spent = spent || after.coins < before.coins;
    }
    EXPECT_TRUE(collected) << "no coin collected";
    EXPECT_TRUE(died) << "no life lost";
    EXPECT_TRUE(bought && spent) << "no life bought";
    EXPECT_NE(reference[kPlayFrames / 2 + 200].text.find("\"MainMenu\""), std::string::npos) << "never in the main menu";
    EXPECT_NE(reference[kPlayFrames - 1].text.find("\"Level1\""), std::string::npos) << "not back in Level1";

    const Checker checker(setup, std::move(reference));
    std::mt19937 random(20261223);
    std::uniform_int_distribution<std::uint64_t> frame(1, kPlayFrames);
    std::uniform_int_distribution<int> delay(0, kMaxKillDelayMicros);
    std::vector<Round> rounds;
    for (int i = 0; i < kKills; ++i) rounds.push_back({i, frame(random), delay(random)});

    std::vector<std::string> outcomes(rounds.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kParallel; ++w) {
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < rounds.size();) {
                const fs::path dir = root.Path() / ("round" + std::to_string(i));
                outcomes[i] = checker.Run(rounds[i], dir);
                // A round that held leaves nothing behind; a failed one keeps its files
                // until the test's folder goes.
                if (outcomes[i].empty()) {
                    std::error_code ignored;
                    fs::remove_all(dir, ignored);
                }
            }
        });
    }
    for (std::thread& t : workers) t.join();
    for (const std::string& outcome : outcomes) EXPECT_TRUE(outcome.empty()) << outcome;
}

}  // namespace
