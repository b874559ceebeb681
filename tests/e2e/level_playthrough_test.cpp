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

// A 1280x720 screenshot of a headless run, read back as RGBA.
class Shot {
public:
    explicit Shot(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return;
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Shot() { SDL_FreeSurface(surface_); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    bool FullView() const { return surface_ && surface_->w == 1280 && surface_->h == 720; }
    Pixel At(int x, int y) const {
        Pixel p{-1, -1, -1};
        ReadPixel(surface_, x, y, p);
        return p;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

void ExpectThreeStars(const std::filesystem::path& file) {
    const Shot shot(file);
    ASSERT_TRUE(shot.FullView()) << file << ": " << IMG_GetError();
    for (const auto& c : kStarCentres) {
        const Pixel p = shot.At(c[0], c[1]);
        EXPECT_TRUE(IsGold(p)) << "star at " << c[0] << "," << c[1] << " reads " << p.r << "," << p.g << "," << p.b;
    }
}

// The focus frame is white at nine tenths: nothing under it comes out darker than this.
bool IsFrameWhite(const Pixel& p) { return p.r >= 228 && p.g >= 228 && p.b >= 228; }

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

// Level1's first seconds with the pause panel over them, seen as the player sees them.
class Level1Screens : public testing::Test {
protected:
    // The run's last frame as a screenshot.
    std::filesystem::path Run(const std::string& name, int frames, const std::string& script) {
        const auto input = e2e::WriteScript(dir_.Path(), name + ".txt", script);
        const auto shot = dir_.Path() / (name + ".png");
        auto r = RunGame(dir_.Path(), "--scene Level1 --frames " + std::to_string(frames) + " --input " +
                                          input.string() + " --screenshot " + shot.string());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.summary["log"]["error"], 0) << r.err;
        return shot;
    }

    testing_support::TempDir dir_;
};

TEST_F(Level1Screens, ThePauseDimsTheLevelTimerWithTheRestOfTheGame) {
    // The timer's digits, at the top centre (2.5 s in, past the start banner).
    const auto brightDigits = [](const Shot& shot) {
        int bright = 0;
        for (int y = 24; y < 58; ++y)
            for (int x = 560; x < 720; ++x) {
                const Pixel p = shot.At(x, y);
                bright += p.r > 200 && p.g > 200 && p.b > 180;
            }
        return bright;
    };
    const Shot running(Run("running", 160, "1 tap key:Right\n"));
    const Shot paused(Run("paused", 160, "150 tap key:Escape\n"));
    ASSERT_TRUE(running.FullView());
    ASSERT_TRUE(paused.FullView());
    EXPECT_GT(brightDigits(running), 40) << "the timer reads clearly in play";
    EXPECT_EQ(brightDigits(paused), 0) << "under the pause the timer is dimmed like the level";
}

TEST_F(Level1Screens, TheFocusFrameDoesNotStayOnTheLoadingScreen) {
    // A keyboard player pauses, moves the focus to Restart and presses Enter.
    const std::string keys = "150 tap key:Escape\n158 tap key:Down\n162 tap key:Right\n170 tap key:Enter\n";
    const Shot plain(Run("plain", 168, "150 tap key:Escape\n"));
    const Shot focused(Run("focused", 168, keys));
    const Shot loading(Run("loading", 180, keys));
    ASSERT_TRUE(plain.FullView());
    ASSERT_TRUE(focused.FullView());
    ASSERT_TRUE(loading.FullView());
    // The frame around Restart: white with the focus, not white without it.
    int frame = 0, frameOnLoading = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            if (!IsFrameWhite(focused.At(x, y)) || IsFrameWhite(plain.At(x, y))) continue;
            ++frame;
            frameOnLoading += IsFrameWhite(loading.At(x, y));
        }
    ASSERT_GT(frame, 400) << "the focus frame shows over the pause panel";
    EXPECT_LT(frameOnLoading, frame / 10) << "the loading screen covers the frame with the panel";
}

}  // namespace
