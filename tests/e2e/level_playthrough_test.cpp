// Scripted first-time runs of every level, from the cutscene's hand-over to the goal.
//
// Each level has tests/e2e/scripts/<Level>.txt (the input script, lower-case name) and
// <level>.json beside it: {"frames": N, "coinsInLevel": C, "minCoins": M, "lives": L}.
// "frames" is where the script's run ends: at least 3 s after the goal, when all three
// stars of the level-clear card show (the level-end advert starts 5 s after the goal).
#include <cstring>
#include <fstream>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "tests/e2e/E2eRun.h"

namespace {

using e2e::RunGame;

// Every level starts with the coins a new player has.
constexpr int kStartingCoins = 300;
const char* const kLevels[] = {"Level1", "Level2", "Level3", "Level4", "Level5"};

struct Pixel {
    int r = 0, g = 0, b = 0;
};

// Centres of the three stars on a 1280x720 screenshot of the level-clear card.
constexpr int kStarCentres[3][2] = {{510, 285}, {640, 262}, {770, 285}};

bool ReadPixel(SDL_Surface* s, int x, int y, Pixel& out) {
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return false;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
    out = {r, g, b};
    return true;
}

bool IsGold(const Pixel& p) { return p.r > 180 && p.g > 110 && p.b < 140; }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void ExpectThreeStars(const std::filesystem::path& shot) {
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, 1280);
    ASSERT_EQ(rgba->h, 720);
    for (const auto& c : kStarCentres) {
        Pixel p;
        ASSERT_TRUE(ReadPixel(rgba, c[0], c[1], p));
        EXPECT_TRUE(IsGold(p)) << "star at " << c[0] << "," << c[1] << " reads " << p.r << "," << p.g << "," << p.b;
    }
    SDL_FreeSurface(rgba);
}

class LevelPlaythrough : public testing::TestWithParam<const char*> {};

TEST_P(LevelPlaythrough, TheScriptClearsTheLevelWithStarsAndNoErrors) {
    const std::string level = GetParam();
    const auto scripts = testing_support::TestDataDir() / "e2e" / "scripts";
    const auto script = scripts / (Lower(level) + ".txt");
    const auto expectFile = scripts / (Lower(level) + ".json");
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    const auto expect = nlohmann::json::parse(e2e::ReadText(expectFile), nullptr, false);
    ASSERT_TRUE(expect.is_object()) << expectFile;

    testing_support::TempDir dir;
    // The cutscene sets the flags a new player has when the first level starts.
    auto skip = e2e::WriteScript(dir.Path(), "skip.txt", "5 tap button:Canvas/Skip\n");
    auto cut = RunGame(dir.Path(), "--scene cutScene --frames 90 --input " + skip.string());
    ASSERT_EQ(cut.exitCode, 0) << cut.err;
    ASSERT_EQ(cut.summary["scene"], "Level1");
    ASSERT_EQ(cut.summary["levelIndex"], 1);

    const auto shot = dir.Path() / "clear.png";
    auto r = RunGame(dir.Path(), "--scene " + level + " --frames " + std::to_string(expect["frames"].get<int>()) +
                                     " --input " + script.string() + " --screenshot " + shot.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(r.summary.is_object()) << r.out;
    EXPECT_EQ(r.summary["scene"], level);
    EXPECT_TRUE(r.summary["player"].is_null()) << "the goal hides the player: " << r.out;
    EXPECT_EQ(r.summary["levelIndex"], 2) << "one level cleared after the cutscene";
    EXPECT_EQ(r.summary["lives"], expect["lives"].get<int>());
    const int coins = r.summary["coins"].get<int>();
    EXPECT_GE(coins, kStartingCoins + expect["minCoins"].get<int>()) << "the route picks up most of the coins";
    EXPECT_LE(coins, kStartingCoins + expect["coinsInLevel"].get<int>());
    EXPECT_EQ(r.summary["log"]["error"], 0) << r.err;
    EXPECT_EQ(r.summary["log"]["warning"], 0) << r.err;
    ExpectThreeStars(shot);
}

TEST_P(LevelPlaythrough, StandingStillLosesNothing) {
    testing_support::TempDir dir;
    auto r = RunGame(dir.Path(), std::string("--scene ") + GetParam() + " --frames 600");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.summary["player"].is_object());
    EXPECT_EQ(r.summary["coins"], kStartingCoins);
    EXPECT_EQ(r.summary["lives"], 3);
    EXPECT_EQ(r.summary["log"]["error"], 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelPlaythrough, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(Level1Playthrough, PausePanelButtonsWork) {
    struct Case {
        const char* button;
        const char* scene;
        bool playerMoved;
    };
    // The start banner holds the player for its first two seconds; the pause comes after.
    const Case cases[] = {
        {"MenuManager/PauseMenu/Card/Resume", "Level1", true},
        {"MenuManager/PauseMenu/Card/MainMenu", "MainMenu", false},
        {"MenuManager/PauseMenu/Card/Restart", "Level1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        testing_support::TempDir dir;
        auto script = e2e::WriteScript(dir.Path(), "pause.txt",
                                       std::string("150 tap button:MenuManager/Gui/PauseButton\n170 tap button:") +
                                           c.button + "\n175 down key:Right\n");
        auto r = RunGame(dir.Path(), "--scene Level1 --frames 300 --input " + script.string());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.summary["scene"], c.scene);
        EXPECT_EQ(r.summary["log"]["error"], 0) << r.err;
        if (c.playerMoved) {
            ASSERT_TRUE(r.summary["player"].is_object());
            EXPECT_GT(r.summary["player"]["x"].get<double>(), 5.0);
        }
    }
}

}  // namespace
