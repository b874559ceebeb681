// The whole game as a new player meets it, played by one input script
// (tests/e2e/scripts/fullgame.txt): the main menu's Play, the cutscene, every level
// with its level-clear advert leading on to the next, and the main menu at the end.
// Then the same game split across two runs of the executable at a level boundary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/persistence/GlobalDbValue.h"
#include "tests/e2e/E2eRun.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunGame;

constexpr int kStartingCoins = 300;
constexpr int kStartingLives = 3;
const char* const kLevels[] = {"Level1", "Level2", "Level3", "Level4", "Level5"};
// Clearing the last level leaves the index one past it.
constexpr int kIndexAfterTheGame = 6;
// The line of the full-game script where the second level starts.
const char* const kSecondLevelLine = "@scene Level2";

fs::path Scripts() { return testing_support::TestDataDir() / "e2e" / "scripts"; }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct EndState {
    int coins = kStartingCoins;
    int lives = kStartingLives;
};

// The end state the level scripts add up to: each plays its level as the
// playthrough test runs it (from the cutscene's hand-over, on a new player's data)
// and the full game gains the coins it collects and loses the lives it costs.
EndState FromEachLevelsOwnRun() {
    EndState sum;
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        const fs::path script = Scripts() / (Lower(level) + ".txt");
        const auto expect = nlohmann::json::parse(e2e::ReadText(Scripts() / (Lower(level) + ".json")), nullptr, false);
        if (!fs::exists(script) || !expect.is_object() || !expect.contains("frames")) {
            ADD_FAILURE() << "no script or expectations for " << level << " in " << Scripts();
            continue;
        }
        testing_support::TempDir dir;
        auto skip = e2e::WriteScript(dir.Path(), "skip.txt", "5 tap button:Canvas/Skip\n");
        auto cut = RunGame(dir.Path(), "--scene cutScene --frames 90 --input " + skip.string());
        EXPECT_EQ(cut.exitCode, 0) << cut.err;
        auto r = RunGame(dir.Path(), std::string("--scene ") + level + " --frames " +
                                         std::to_string(expect["frames"].get<int>()) + " --input " + script.string());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (!r.summary.is_object()) {
            ADD_FAILURE() << r.out;
            continue;
        }
        sum.coins += r.summary["coins"].get<int>() - kStartingCoins;
        sum.lives -= kStartingLives - r.summary["lives"].get<int>();
    }
    return sum;
}

int CutsceneFlag(const fs::path& dataDir) {
    engine::Log log(true);
    auto store = engine::SettingsStore::Open(dataDir / "settings.db", log);
    return store ? game::GlobalDbValue::Global_CutsceneDone(*store) : -1;
}

void ExpectTheGameDone(const e2e::GameRun& r, const fs::path& dataDir, const EndState& expected) {
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(r.summary.is_object()) << r.out;
    EXPECT_EQ(r.summary["scene"], "MainMenu") << r.out;
    EXPECT_EQ(r.summary["levelIndex"], kIndexAfterTheGame);
    EXPECT_EQ(r.summary["lives"], expected.lives) << "lives the level scripts cost when each plays its level alone";
    EXPECT_EQ(r.summary["coins"], expected.coins) << "300 and the coins the level scripts collect alone";
    EXPECT_EQ(r.summary["log"]["error"], 0) << r.err;
    EXPECT_EQ(r.summary["log"]["warning"], 0) << r.err;
    EXPECT_EQ(CutsceneFlag(dataDir), 1);
}

TEST(FullGame, OneScriptPlaysFromTheMainMenuThroughEveryLevelBackToIt) {
    const EndState expected = FromEachLevelsOwnRun();
    testing_support::TempDir dir;
    // No --scene: the game starts at the build's first scene; no --frames: to the script's end.
    auto r = RunGame(dir.Path(), "--input " + (Scripts() / "fullgame.txt").string());
    ExpectTheGameDone(r, dir.Path(), expected);
    // Every scene brings its own advert keeper; only the first one ever starts.
    std::istringstream log(e2e::ReadText(dir.Path() / "emberleap.log"));
    int adsStarts = 0;
    for (std::string line; std::getline(log, line);)
        if (line.size() >= 9 && line.compare(line.size() - 9, 9, "Ads Start") == 0) ++adsStarts;
    EXPECT_EQ(adsStarts, 1) << "\"Ads Start\" once in a whole game";
}

TEST(FullGame, ProgressSurvivesARestartAtALevelBoundary) {
    const EndState expected = FromEachLevelsOwnRun();
    testing_support::TempDir dir;
    // The two halves include the level scripts, so they live beside copies of them.
    const fs::path scripts = dir.Path() / "scripts";
    fs::create_directories(scripts);
    for (const auto& entry : fs::directory_iterator(Scripts()))
        if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), scripts / entry.path().filename());
    const std::string full = e2e::ReadText(Scripts() / "fullgame.txt");
    const std::size_t cut = full.find(std::string("\n") + kSecondLevelLine + "\n");
    ASSERT_NE(cut, std::string::npos) << "fullgame.txt has no line " << kSecondLevelLine;
    // First run: a new game up to the moment the second level has loaded, then quit.
    const auto before =
        e2e::WriteScript(scripts, "before.txt", full.substr(0, cut + 1) + kSecondLevelLine + "\n1 quit\n");
    // Second run: the main menu's Play continues with the second level, then the rest.
    const auto after = e2e::WriteScript(scripts, "after.txt",
                                        "@scene MainMenu\n5 tap button:Canvas/StartMenu/Play\n" + full.substr(cut + 1));

    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    auto first = RunGame(data, "--input " + before.string());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(first.summary.is_object()) << first.out;
    EXPECT_EQ(first.summary["scene"], "Level2");
    EXPECT_EQ(first.summary["levelIndex"], 2);
    EXPECT_EQ(first.summary["log"]["warning"], 0) << first.err;

    auto second = RunGame(data, "--input " + after.string());
    ExpectTheGameDone(second, data, expected);
}

}  // namespace
