// The main menu and the cutscene as a new player meets them.
#include <gtest/gtest.h>

#include "tests/e2e/E2eRun.h"

namespace {

using e2e::RunGame;
using e2e::WriteScript;

// The loader shows its screen for a few frames before the next scene is active.
constexpr int kLoadFrames = 120;

// Shared check for a run that ended normally and logged no errors; warnings are let through. A
// failed ASSERT leaves only this helper, so the caller goes on with its own checks.
void ExpectClean(const e2e::GameRun& r) {
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(r.summary.is_object()) << r.out;
    EXPECT_EQ(r.summary["log"]["error"], 0) << r.err;
}

// The temporary folder is empty, so the values checked here are the ones a player has before any
// progress is saved.
TEST(MainMenu, LoadsWithNoErrorOnAFreshInstallation) {
    testing_support::TempDir dir;
    auto r = RunGame(dir.Path(), "--scene MainMenu --frames 30");
    ExpectClean(r);
    EXPECT_EQ(r.summary["scene"], "MainMenu");
    EXPECT_EQ(r.summary["coins"], 300);
    EXPECT_EQ(r.summary["lives"], 3);
    EXPECT_EQ(r.summary["levelIndex"], 0);
}

TEST(MainMenu, PlayAndLevelSelectLeadANewPlayerToTheCutscene) {
    for (const char* button : {"Canvas/StartMenu/Play", "Canvas/StartMenu/Levels"}) {
        SCOPED_TRACE(button);
        // A new folder for each button keeps the second run from seeing progress saved by the
        // first.
        testing_support::TempDir dir;
        auto script = WriteScript(dir.Path(), "menu.txt", std::string("5 tap button:") + button + "\n");
        auto r = RunGame(dir.Path(), "--scene MainMenu --frames " + std::to_string(kLoadFrames) + " --input " +
                                         script.string());
        ExpectClean(r);
        EXPECT_EQ(r.summary["scene"], "cutScene");
        EXPECT_EQ(r.summary["levelIndex"], 0);
    }
}

// Reaches the hand-over in two ways: by a tap on Skip at frame 5, and by waiting 24 * 60 + 30 =
// 1470 frames without any input. Both must leave the player in Level1 with level index 1.
TEST(Cutscene, SkipAndTheEndBothHandOverToLevel1) {
    struct Case {
        const char* name;
        std::string script;
        int frames;
    };
    const Case cases[] = {
        {"skip", "5 tap button:Canvas/Skip\n", 90},
        {"end", "", 24 * 60 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        std::string input;
        // An empty script leaves out the --input option altogether instead of passing an empty
        // file.
        if (!c.script.empty()) input = " --input " + WriteScript(dir.Path(), "cut.txt", c.script).string();
        auto r = RunGame(dir.Path(), "--scene cutScene --frames " + std::to_string(c.frames) + input);
        ExpectClean(r);
        EXPECT_EQ(r.summary["scene"], "Level1");
        EXPECT_EQ(r.summary["levelIndex"], 1);
        EXPECT_TRUE(r.summary["player"].is_object());
    }
}

// The summary reports the scene's own spelling, not the one given on the command line.
TEST(Cutscene, TheAliasSpellingLoadsTheSameScene) {
    testing_support::TempDir dir;
    auto r = RunGame(dir.Path(), "--scene Cutscene --frames 10");
    ExpectClean(r);
    EXPECT_EQ(r.summary["scene"], "cutScene");
}

// All three runs share one folder, because the progress saved by the cutscene run is what unlocks
// Level 1 for the two menu runs.
TEST(MainMenu, AfterTheCutsceneLevelSelectOpensUnlockedLevelsOnly) {
    testing_support::TempDir dir;
    auto skip = WriteScript(dir.Path(), "skip.txt", "5 tap button:Canvas/Skip\n");
    ExpectClean(RunGame(dir.Path(), "--scene cutScene --frames 90 --input " + skip.string()));

    // Level 2 is still locked: its button does nothing and the menu stays.
    auto locked = WriteScript(dir.Path(), "locked.txt",
                              "5 tap button:Canvas/StartMenu/Levels\n20 tap button:Canvas/LevelSelect/Level2\n");
    // This run is as long as the one that opens Level 1 below, so staying in the menu cannot be
    // blamed on a run that ended before the load was done.
    auto stay = RunGame(dir.Path(), "--scene MainMenu --frames " + std::to_string(kLoadFrames) + " --input " +
                                        locked.string());
    ExpectClean(stay);
    EXPECT_EQ(stay.summary["scene"], "MainMenu");

    // The first tap opens the level list, and the second comes 15 frames later, when the list's
    // buttons can be tapped.
    auto open = WriteScript(dir.Path(), "open.txt",
                            "5 tap button:Canvas/StartMenu/Levels\n20 tap button:Canvas/LevelSelect/Level1\n");
    auto go = RunGame(dir.Path(), "--scene MainMenu --frames " + std::to_string(kLoadFrames) + " --input " +
                                      open.string());
    ExpectClean(go);
    EXPECT_EQ(go.summary["scene"], "Level1");
    EXPECT_EQ(go.summary["levelIndex"], 1);
}

// Three runs in one folder. The cutscene raises the level index to 1, answering No must leave it
// there, and answering Yes must bring back the 0 and the 300 coins of a new player.
TEST(MainMenu, ClearDataAsksFirstThenForgetsTheProgress) {
    testing_support::TempDir dir;
    auto skip = WriteScript(dir.Path(), "skip.txt", "5 tap button:Canvas/Skip\n");
    ExpectClean(RunGame(dir.Path(), "--scene cutScene --frames 90 --input " + skip.string()));

    auto keep = WriteScript(dir.Path(), "keep.txt",
                            "5 tap button:Canvas/StartMenu/ClearData\n15 tap button:Canvas/ConfirmClear/Card/No\n");
    auto kept = RunGame(dir.Path(), "--scene MainMenu --frames 60 --input " + keep.string());
    ExpectClean(kept);
    EXPECT_EQ(kept.summary["levelIndex"], 1);

    auto clear = WriteScript(dir.Path(), "clear.txt",
                             "5 tap button:Canvas/StartMenu/ClearData\n15 tap button:Canvas/ConfirmClear/Card/Yes\n");
    auto cleared = RunGame(dir.Path(), "--scene MainMenu --frames " + std::to_string(kLoadFrames) + " --input " +
                                           clear.string());
    ExpectClean(cleared);
    EXPECT_EQ(cleared.summary["scene"], "MainMenu");
    EXPECT_EQ(cleared.summary["levelIndex"], 0);
    EXPECT_EQ(cleared.summary["coins"], 300);
}

TEST(MainMenu, QuitEndsTheRunAtOnce) {
    testing_support::TempDir dir;
    auto quit = WriteScript(dir.Path(), "quit.txt", "5 tap button:Canvas/StartMenu/Quit\n");
    auto r = RunGame(dir.Path(), "--scene MainMenu --frames 200 --input " + quit.string());
    ExpectClean(r);
    // The run was allowed 200 frames, so a smaller count shows that the button ended it and not
    // the frame limit. ExpectClean has already checked that the exit code is 0.
    EXPECT_LT(r.summary["frames"].get<int>(), 200);
}

}  // namespace
