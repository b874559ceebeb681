// A pause as a bug report replays it: the executable on Level1 with an input script,
// its trace of every frame read back. While the game is paused nothing in the trace
// may move, whatever a brawler's blow or a window switch does meanwhile.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/E2eRun.h"
#include "tests/fixtures/ScriptLines.h"

namespace {

using e2e::RunGame;
using e2e::WriteScript;
using testing_support::Tap;
using testing_support::kLevel1ToTheBrawler;

std::string Line(std::uint64_t frame, const std::string& what) { return std::to_string(frame) + " " + what + "\n"; }

// The trace of a run of Level1 to frame `frames` with `script`, one line a frame.
std::vector<nlohmann::json> Trace(const std::string& script, std::uint64_t frames) {
    testing_support::TempDir dir;
    const auto input = WriteScript(dir.Path(), "run.txt", testing_support::InFrameOrder(script));
    const auto trace = dir.Path() / "trace.jsonl";
    auto r = RunGame(dir.Path(), "--scene Level1 --frames " + std::to_string(frames) + " --input " + input.string() +
                                     " --trace " + trace.string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.summary["log"]["error"], 0) << r.err;
    std::vector<nlohmann::json> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    EXPECT_EQ(lines.size(), frames);
    return lines;
}

TEST(PauseTrace, NothingMovesWhilePausedAroundABlowOrAWindowSwitch) {
    const std::vector<nlohmann::json> unpaused = Trace(kLevel1ToTheBrawler, 1300);
    std::uint64_t blow = 0;
    for (const nlohmann::json& line : unpaused)
        if (line["player"].is_object() && line["player"]["health"].get<float>() < 100.0f) {
            blow = line["frame"].get<std::uint64_t>();
            break;
        }
    ASSERT_GT(blow, 300u) << "the brawler hit the player";

    struct Case {
        std::string name;
        std::string script;
        std::uint64_t from, to;  // paused from the end of frame `from` to frame `to`
    };
    const Case cases[] = {
        {"Esc a frame before the blow", Tap(blow - 1, "key:Escape"), blow - 1, blow + 240},
        {"Esc on the blow's frame", Tap(blow, "key:Escape"), blow, blow + 240},
        {"Esc a frame after the blow", Tap(blow + 1, "key:Escape"), blow + 1, blow + 240},
        {"Esc, then away from the window and back over the blow",
         Tap(blow - 100, "key:Escape") + Line(blow - 60, "focus-lost") + Line(blow + 40, "focus-gained"),
         blow - 100, blow + 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<nlohmann::json> trace = Trace(kLevel1ToTheBrawler + c.script, c.to);
        ASSERT_EQ(trace.size(), c.to);
        const nlohmann::json& held = trace[c.from - 1];
        for (std::uint64_t f = c.from + 1; f <= c.to; ++f) {
            ASSERT_EQ(trace[f - 1]["player"], held["player"]) << "frame " << f << ": the game ran on under the panel";
            ASSERT_EQ(trace[f - 1]["lives"], 3) << "frame " << f;
        }
    }
}

}  // namespace
