// Recorded runs of the emberleap executable: --record writes what the game received,
// --input replays it headless to the same trace and summary, and a level's best run
// is kept to be watched again with --replay.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/E2eRun.h"
#include "tests/e2e/GameProcess.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunGame;

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The game's state of every frame of a trace, without what only a display or the
// platform adds (display frames, the platform's own log lines).
std::vector<nlohmann::json> GameStates(const fs::path& trace) {
    std::vector<nlohmann::json> states;
    for (const std::string& line : Lines(trace)) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) return {};
        j.erase("display");
        j.erase("log");
        states.push_back(j);
    }
    return states;
}

// Every game frame of `shorter` is the same as that frame of `longer`.
void ExpectSameFrames(const std::vector<nlohmann::json>& shorter, const std::vector<nlohmann::json>& longer) {
    ASSERT_LE(shorter.size(), longer.size());
    for (std::size_t i = 0; i < shorter.size(); ++i) ASSERT_EQ(shorter[i], longer[i]) << "frame " << i + 1;
}

// A data directory as a new player's, just past the cutscene.
void NewPlayerAtLevel1(const fs::path& dir) {
    auto skip = e2e::WriteScript(dir, "skip.txt", "5 tap button:Canvas/Skip\n");
    auto cut = RunGame(dir, "--scene cutScene --frames 90 --input " + skip.string());
    ASSERT_EQ(cut.exitCode, 0) << cut.err;
    ASSERT_EQ(cut.summary["scene"], "Level1");
}

TEST(Recording, ALevelPlaythroughReplaysHeadlessToTheSameTraceAndSummary) {
    testing_support::TempDir played, replayed;
    NewPlayerAtLevel1(played.Path());
    NewPlayerAtLevel1(replayed.Path());
    const fs::path script = testing_support::TestDataDir() / "e2e" / "scripts" / "level1.txt";
    const fs::path recording = played.Path() / "run.txt";
    const fs::path trace = played.Path() / "trace.jsonl";
    auto original = RunGame(played.Path(), "--scene Level1 --frames 2520 --input " + script.string() + " --record " +
                                               recording.string() + " --trace " + trace.string());
    ASSERT_EQ(original.exitCode, 0) << original.err;
    ASSERT_EQ(original.summary["levelIndex"], 2) << "the script clears the level: " << original.out;

    // The recording names the scene and the seed; the command line need not.
    const fs::path replayTrace = replayed.Path() / "trace.jsonl";
    auto replay = RunGame(replayed.Path(),
                          "--frames 2520 --input " + recording.string() + " --trace " + replayTrace.string());
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(replay.summary, original.summary);
    const auto expected = Lines(trace);
    const auto got = Lines(replayTrace);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "frame " << i + 1;

    // The level's new best time kept its run beside the best times, and that replays
    // from the progress it started with (without reading or writing the player's) to
    // the same game up to its end.
    const fs::path best = played.Path() / "best_run_Level1.txt";
    ASSERT_TRUE(fs::exists(best));
    EXPECT_FALSE(fs::exists(played.Path() / "best_run_Level1.txt.tmp"));
    testing_support::TempDir watch;
    const fs::path bestTrace = watch.Path() / "best.jsonl";
    auto watched = RunGame(watch.Path(), "--replay " + best.string() + " --trace " + bestTrace.string());
    ASSERT_EQ(watched.exitCode, 0) << watched.err;
    const auto bestStates = GameStates(bestTrace);
    ASSERT_GT(bestStates.size(), 1000u);
    ExpectSameFrames(bestStates, GameStates(trace));
    EXPECT_TRUE(fs::is_empty(watch.Path()) || !fs::exists(watch.Path() / "settings.db"))
        << "a replay writes nothing of the player's";
}

TEST(Recording, AWindowedRunReplaysHeadlessToTheSameTrace) {
    testing_support::TempDir dir;
    const std::string input =
        "20 down key:Right\n90 tap key:Space\n95 tap key:Space\n140 up key:Right\n150 down key:Left\n151 up key:Left\n"
        "160 tap button:MenuManager/Gui/PauseButton\n190 tap button:MenuManager/PauseMenu/Card/Resume\n"
        "200 down key:Right\n260 quit\n3.500s tap key:Space\n";
    const fs::path script = e2e::WriteScript(dir.Path(), "drive.txt", input);
    const fs::path recording = dir.Path() / "window.txt";
    const fs::path trace = dir.Path() / "window.jsonl";
    e2e::LaunchOptions options;
    options.args = {"--data-dir", (dir.Path() / "data").string(), "--scene", "Level1", "--mute",
                    "--replay", script.string(), "--record", recording.string(), "--trace", trace.string()};
    options.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    e2e::GameProcess game(options);
    ASSERT_TRUE(game.Started());
    const e2e::Finished end = game.Wait();
    ASSERT_EQ(end.exitCode, 0) << end.err;
    const auto windowed = GameStates(trace);
    ASSERT_EQ(windowed.size(), 260u) << end.err;

    const std::string text = e2e::ReadText(recording);
    EXPECT_EQ(text.rfind("# Emberleap recording\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n150 down key:Left\n151 up key:Left\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" down pointer:"), std::string::npos) << "UI buttons are pressed by position\n" << text;

    testing_support::TempDir replayed;
    const fs::path replayTrace = replayed.Path() / "trace.jsonl";
    auto replay = RunGame(replayed.Path(), "--input " + recording.string() + " --trace " + replayTrace.string());
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(GameStates(replayTrace), windowed);
}

// Presses at real times on a 144 Hz display at the assist speed 75 % are recorded in
// the game frames they fell in, with the speed, and replay on other displays alike.
TEST(Recording, TimedInputOnAFastDisplayIsRecordedInGameFrames) {
    testing_support::TempDir played, replayed;
    const fs::path script = e2e::WriteScript(played.Path(), "timed.txt",
                                             "0.400s down key:Right\n1.013s tap key:Space\n1.021s tap key:Space\n"
                                             "1.900s up key:Right\n2.200s down key:Left\n2.203s up key:Left\n"
                                             "2.500s tap key:F\n3.100s tap key:Q\n");
    const fs::path recording = played.Path() / "run.txt";
    const fs::path trace = played.Path() / "trace.jsonl";
    auto original = RunGame(played.Path(), "--scene Level1 --refresh-rate 144 --game-speed 0.75 --input " +
                                               script.string() + " --record " + recording.string() + " --trace " +
                                               trace.string());
    ASSERT_EQ(original.exitCode, 0) << original.err;
    const std::string text = e2e::ReadText(recording);
    EXPECT_NE(text.find("\n# game-speed: 0.75 for this run\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("s down"), std::string::npos) << "game frames, not times\n" << text;

    const fs::path replayTrace = replayed.Path() / "trace.jsonl";
    auto replay = RunGame(replayed.Path(), "--refresh-rate 30 --input " + recording.string() + " --trace " +
                                               replayTrace.string());
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const auto expected = GameStates(trace);
    ASSERT_GT(expected.size(), 180u);
    ExpectSameFrames(expected, GameStates(replayTrace));
}

// A recording that cannot be read or created stops the run before it starts, one that
// cannot be written whole fails it; each with the file's path and what is wrong.
TEST(Recording, BadOrUnwritableRecordingsAreRefusedWithPathAndReason) {
    testing_support::TempDir dir;
    const fs::path bad = e2e::WriteScript(dir.Path(), "bad.txt",
                                          "# Emberleap recording\n# build: x\n# scene: Level1\n# seed: 7\n"
                                          "@scene Level1\n3 down pointer:0@12,x\n");
    const fs::path noSeed = e2e::WriteScript(dir.Path(), "noseed.txt", "# Emberleap recording\n# scene: Level1\n");
    const fs::path missing = dir.Path() / "no-such-folder" / "run.txt";
    struct Case {
        std::string args;
        int exitCode;
        std::string error;
    };
    const Case cases[] = {
        {"--input " + bad.string(), 2, bad.string() + ":6: pointer \"0@12,x\" is not <id>@<x>,<y> (view pixels)"},
        {"--replay " + noSeed.string(), 2, noSeed.string() + ":1: the recording's header names no seed"},
        {"--scene Level1 --frames 5 --record " + missing.string(), 2,
         "emberleap: the recording: cannot open " + missing.string() + ": No such file or directory"},
        // A recording cut short by a full disk does not pass for the whole run.
        {"--scene Level1 --frames 5 --record /dev/full", 1,
         "emberleap: the recording: cannot write /dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        auto r = RunGame(dir.Path(), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << "\n" << r.err;
    }
}

}  // namespace
