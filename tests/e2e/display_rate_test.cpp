// The same game at every refresh rate and every assist game speed: a real-time input
// script played on simulated displays gives the same game, frame for frame.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2eRun.h"

namespace {

using e2e::RunGame;
using nlohmann::json;

struct Display {
    double hz;
    double speed;
};

// Every rate a player's monitor may run at, and the assist speeds at 60 Hz.
constexpr Display kDisplays[] = {{30, 1.0}, {60, 1.0}, {75, 1.0}, {144, 1.0}, {240, 1.0}, {60, 0.5}, {60, 0.75}};

// A level's frame-numbered playthrough script as a player's presses in real time: each
// line in the middle of its game frame (clear of the frames' edges), stretched by
// 1 / speed as a player slowed down by the assist speed presses.
std::string RealTimeScript(const std::filesystem::path& frameScript, double speed) {
    std::ifstream in(frameScript);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        long frame = 0;
        std::string rest;
        if (!(words >> frame)) continue;
        std::getline(words, rest);
        char when[32];
        std::snprintf(when, sizeof when, "%.5fs", (static_cast<double>(frame) - 0.5) / 60.0 / speed);
        out << when << rest << '\n';
    }
    return out.str();
}

// Trace lines without the display's own counters.
std::vector<json> GameFrames(const std::filesystem::path& trace) {
    std::vector<json> frames;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        j.erase("display");
        frames.push_back(std::move(j));
    }
    return frames;
}

struct Played {
    e2e::GameRun run;
    std::vector<json> frames;
};

// Level1 from a new player's start, with the input script `script` and the display
// `options`, for `frames` game frames.
Played PlayLevel1(const testing_support::TempDir& dir, const std::filesystem::path& script, const std::string& options,
                  int frames) {
    auto skip = e2e::WriteScript(dir.Path(), "skip.txt", "5 tap button:Canvas/Skip\n");
    auto cut = RunGame(dir.Path(), "--scene cutScene --frames 90 --input " + skip.string());
    EXPECT_EQ(cut.exitCode, 0) << cut.err;
    const auto trace = dir.Path() / "trace.jsonl";
    Played p;
    p.run = RunGame(dir.Path(), "--scene Level1 --frames " + std::to_string(frames) + " --input " + script.string() +
                                    " --trace " + trace.string() + options);
    p.frames = GameFrames(trace);
    return p;
}

TEST(DisplayRates, ARealTimeScriptPlaysTheSameGameFrameForFrameAtEveryRateAndSpeed) {
    const auto scripts = testing_support::TestDataDir() / "e2e" / "scripts";
    const int frames = json::parse(e2e::ReadText(scripts / "level1.json"))["frames"].get<int>();
    // The level's own frame-numbered playthrough on the default display.
    testing_support::TempDir baseDir;
    const Played base = PlayLevel1(baseDir, scripts / "level1.txt", "", frames);
    ASSERT_EQ(base.run.exitCode, 0) << base.run.err;
    ASSERT_EQ(base.frames.size(), static_cast<std::size_t>(frames));
    EXPECT_EQ(base.run.summary["levelIndex"], 2) << base.run.out;
    EXPECT_TRUE(base.run.summary["player"].is_null()) << "the goal hides the player";
    EXPECT_EQ(base.run.summary["log"]["error"], 0) << base.run.err;
    for (const Display& d : kDisplays) {
        SCOPED_TRACE(testing::Message() << d.hz << " Hz, game speed " << d.speed);
        testing_support::TempDir dir;
        const auto script = e2e::WriteScript(dir.Path(), "level1-real-time.txt",
                                             RealTimeScript(scripts / "level1.txt", d.speed));
        char options[64];
        std::snprintf(options, sizeof options, " --refresh-rate %g --game-speed %g", d.hz, d.speed);
        const Played p = PlayLevel1(dir, script, options, frames);
        ASSERT_EQ(p.run.exitCode, 0) << p.run.err;
        ASSERT_EQ(p.frames.size(), base.frames.size());
        for (std::size_t i = 0; i < base.frames.size(); ++i)
            ASSERT_EQ(p.frames[i], base.frames[i]) << "game frame " << i + 1;
        EXPECT_EQ(p.run.summary, base.run.summary);
    }
}

}  // namespace
