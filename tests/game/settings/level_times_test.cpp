// Level timer, best times per level, the level-clear and level-select labels.
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UiText.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/settings/BestRunRecording.h"
#include "game/settings/BestTimeText.h"
#include "game/settings/BestTimes.h"
#include "game/settings/LevelClearTime.h"
#include "game/settings/LevelTimer.h"
#include "game/settings/Toast.h"
#include "tests/game/settings/settings_test_support.h"

namespace {

namespace fs = std::filesystem;
using game::BestTimes;
using game::GlobalDbValue;
using game::LevelTimer;
using testing_support::kFrame;

// A file that cannot be opened reads as an empty string, so a check for some text in it fails
// instead of crashing.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Cutting keeps a shown time from running ahead of the real one: 83.527 gives 1:23.52, not .53,
// and 59.999 stays 0:59.99 instead of tipping over into the next minute. Negative times and NaN
// read as zero.
TEST(LevelTimeFormat, MinutesSecondsAndHundredthsCutNotRounded) {
    EXPECT_EQ(LevelTimer::Format(0.0), "0:00.00");
    EXPECT_EQ(LevelTimer::Format(83.527), "1:23.52");
    EXPECT_EQ(LevelTimer::Format(59.999), "0:59.99");
    EXPECT_EQ(LevelTimer::Format(600.5), "10:00.50");
    EXPECT_EQ(LevelTimer::Format(-3.0), "0:00.00");
    EXPECT_EQ(LevelTimer::Format(std::nan("")), "0:00.00");
}

// A level scene with a running timer on the HUD and the level-clear label.
const char* kLevel = R"({"format": 1, "name": "Level3", "objects": [
  {"name": "Hud", "components": [{"type": "Text"}, {"type": "LevelTimer", "label": "Hud"}]},
  {"name": "LevelClear", "components": [{"type": "Text"}, {"type": "LevelClearTime"}]},
  {"prefab": "Toast"}
]})";

// Loads the small level below a world with its own data directory. The three pointers belong to
// the loaded scene, so Load has to fetch them again each time, and they are null until its first
// call.
class LevelTimerTest : public ::testing::Test {
protected:
    LevelTimerTest() { GlobalDbValue::SetGlobal_currentlevelIndex(Store(), 3); }
    void Load() {
        // The loader returns its error as text, empty on success. ASSERT needs a function
        // returning void, which is why this is not done in the constructor.
        ASSERT_EQ(s.w.World().Scenes().LoadSceneFromText(kLevel, "Level3.json"), "");
        timer = s.Scene().FindByPath("Hud")->Get<LevelTimer>();
        hud = s.Scene().FindByPath("Hud")->Get<engine::UiText>();
        clearText = s.Scene().FindByPath("LevelClear")->Get<engine::UiText>();
    }
    engine::SettingsStore& Store() { return *s.w.World().Svc().store; }
    // What the goal does: the level index goes up by one.
    void ReachGoal() {
        GlobalDbValue::SetGlobal_currentlevelIndex(Store(), GlobalDbValue::Global_currentlevelIndex(Store()) + 1);
    }
    // Plays the level for `frames` frames and reaches the goal.
    void Run(int frames) {
        // The first frame just starts the clock and the frame after the goal still counts, so
        // Run(n) measures n frames: 119 + 1 for Run(120), or 2.00 seconds.
        Load();
        s.Frames(frames);
        ReachGoal();
        s.Frame();
    }

    settings_test::SettingsWorld s;
    LevelTimer* timer = nullptr;
    engine::UiText* hud = nullptr;
    engine::UiText* clearText = nullptr;
};

TEST_F(LevelTimerTest, CountsGameTimeFromTheFirstFrameUntilTheGoal) {
    Load();
    EXPECT_EQ(LevelTimer::instance(s.w.Svc()).Get(), timer);
    s.Frames(61);  // the first frame starts the clock
    EXPECT_TRUE(timer->Running());
    EXPECT_NEAR(timer->Elapsed(), 60 * kFrame, 1e-4);
    EXPECT_EQ(hud->text, "0:01.00");
    // A time scale of 0 is how this test pauses: frames go on, but no game time passes.
    s.w.Time().SetTimeScale(0.0f);  // paused
    s.Frames(120);
    EXPECT_NEAR(timer->Elapsed(), 60 * kFrame, 1e-4) << "a pause does not count";
    s.w.Time().SetTimeScale(1.0f);
    s.Frames(30);
    EXPECT_EQ(clearText->text, "") << "nothing to show before the goal";
    // The timer learns of the goal from the stored index, in the next frame. That frame counts
    // too: 60 before the pause, 30 after it and this one make 91.
    ReachGoal();
    s.Frame();
    EXPECT_FALSE(timer->Running());
    EXPECT_TRUE(timer->Finished());
    EXPECT_NEAR(timer->Elapsed(), 91 * kFrame, 1e-4);
    s.Frames(10);
    EXPECT_NEAR(timer->Elapsed(), 91 * kFrame, 1e-4) << "stopped at the goal";
    EXPECT_TRUE(timer->NewBest());
    // 91 frames are 1.5166 seconds, cut to 1.51.
    EXPECT_EQ(clearText->text, "Time 0:01.51\nNew best! Replay kept");
    // The run is kept beside the best times, a recording of this level to watch again.
    const std::string kept = ReadFile(game::BestRunRecording::FileFor(s.w.DataDir(), "Level3"));
    // rfind with position 0 looks at the start alone, so this means "begins with".
    EXPECT_EQ(kept.rfind("# Emberleap recording\n", 0), 0u) << kept;
    EXPECT_NE(kept.find("\n# scene: Level3\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\n@scene Level3\n"), std::string::npos) << kept;
    // A second BestTimes on the same directory reads the file, so this checks what was saved and
    // not what the timer remembers.
    BestTimes times(s.w.DataDir(), s.w.Log());
    ASSERT_TRUE(times.Best("Level3"));
    EXPECT_NEAR(*times.Best("Level3"), 91 * kFrame, 1e-4);
    EXPECT_EQ(s.w.Errors(), 0u);
}

TEST_F(LevelTimerTest, OnlyABetterRunReplacesTheBestAndTheScreenShowsTheBest) {
    // The index is not set back between runs: it is 4 after this one and 5 after the next, while
    // the scene stays Level3. The timer thus has to watch for a rise from the value at the start,
    // and the record goes by the level's name, not by the index.
    Run(120);
    const double first = timer->Elapsed();
    const fs::path keptRun = game::BestRunRecording::FileFor(s.w.DataDir(), "Level3");
    const std::string firstRun = ReadFile(keptRun);
    // Three seconds against a best of two: the label shows both times, and neither the record nor
    // the recording changes.
    Run(180);
    EXPECT_EQ(ReadFile(keptRun), firstRun) << "a slower run keeps the best one's recording";
    EXPECT_FALSE(timer->NewBest());
    ASSERT_TRUE(timer->PreviousBest());
    EXPECT_DOUBLE_EQ(*timer->PreviousBest(), first);
    EXPECT_EQ(clearText->text, "Time 0:03.00\nBest 0:02.00");
    Run(60);
    EXPECT_TRUE(timer->NewBest());
    EXPECT_NE(ReadFile(keptRun), firstRun) << "the new best run replaces the old one";
    EXPECT_NEAR(*BestTimes(s.w.DataDir(), s.w.Log()).Best("Level3"), 60 * kFrame, 1e-4);
}

TEST_F(LevelTimerTest, TheAssistSpeedCountsAsGameTime) {
    // Set before the level runs, so it applies to the whole run. Unlike a time scale of 0, it
    // takes nothing off the measured time.
    s.Config().Set(engine::Setting::GameSpeed, 0.5);
    Run(120);
    EXPECT_NEAR(timer->Elapsed(), 120 * kFrame, 1e-4) << "120 game frames are two game seconds (four real ones)";
}

TEST_F(LevelTimerTest, TheBestTimesAreNotInTheGamesSettingsStore) {
    Run(30);
    // The record is in a file of its own in the data directory, which clearing the store does not
    // touch.
    Store().DeleteAll();  // a new game clears the progress
    EXPECT_TRUE(BestTimes(s.w.DataDir(), s.w.Log()).Best("Level3")) << "the records stay";
    const auto j = nlohmann::json::parse(ReadFile(s.w.DataDir() / BestTimes::kFileName));
    EXPECT_EQ(j["format"], BestTimes::kFormat);
    EXPECT_TRUE(j["levels"]["Level3"].is_number());
}

TEST_F(LevelTimerTest, ARecordThatCannotBeWrittenIsShownAndKept) {
    Load();
    s.Frames(10);
    {
        // The limit makes the write fail, and the braces lift it again before the checks. Finish
        // is called directly, so that no whole frame has to run under the limit.
        settings_test::FileSizeLimit full(4);
        timer->Finish();
    }
    EXPECT_TRUE(timer->NewBest()) << "the run still counts";
    // The toast comes from the prefab in kLevel; without it the failure would have nowhere to
    // show.
    game::Toast* toast = game::Toast::instance(s.w.Svc()).Get();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Text(), "Best time not saved: File too large");
    // A failed write must not leave a partial file, which a later start would read as a damaged
    // one.
    EXPECT_FALSE(fs::exists(s.w.DataDir() / BestTimes::kFileName));
}

TEST(BestTimesFile, BadEntriesAreReportedOnceAndTheGoodOnesKept) {
    testing_support::TempDir dir;
    engine::Log log(true);
    log.SetCapture(true);
    const fs::path file = dir.Path() / BestTimes::kFileName;
    // Level1 is good, Level2 is out of range and Level3 has the wrong type.
    std::ofstream(file) << R"({"format": 1, "levels": {"Level1": 42.5, "Level2": -3, "Level3": "fast"}})";
    BestTimes times(dir.Path(), log);
    EXPECT_EQ(times.Best("Level1"), std::optional<double>(42.5));
    EXPECT_FALSE(times.Best("Level2"));
    EXPECT_FALSE(times.Best("Level3"));
    // One message covers both bad entries, and it begins with the file's path.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    const std::string error = log.Captured().back().text;
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find("levels.Level2: expected a time in seconds above 0, got number -3"), std::string::npos) << error;
    EXPECT_NE(error.find("levels.Level3"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(file.string() + ".corrupt-1")) << "the player's file is kept";
    EXPECT_EQ(BestTimes(dir.Path(), log).Best("Level1"), std::optional<double>(42.5))
        << "the good record is back in the file before any new one";
    // Level2 has no record once its -3 is refused, so any usable time is a new best.
    EXPECT_TRUE(times.Record("Level2", 30.0));
    BestTimes again(dir.Path(), log);
    EXPECT_EQ(again.Best("Level1"), std::optional<double>(42.5)) << "the good record survived the rewrite";
    EXPECT_EQ(again.Best("Level2"), std::optional<double>(30.0));
    // Still one error after two more loads: the file was rewritten without the bad entries, so
    // there is nothing left to report.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST(BestTimesFile, UnusableTimesAndNamesAreIgnored) {
    testing_support::TempDir dir;
    engine::Log log(true);
    BestTimes times(dir.Path(), log);
    // Zero would be a best that no run could beat, and NaN and infinity cannot be written as JSON
    // numbers. Refused records do not create the file either.
    EXPECT_FALSE(times.Record("Level1", 0.0));
    EXPECT_FALSE(times.Record("Level1", std::nan("")));
    EXPECT_FALSE(times.Record("Level1", std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(times.Record("", 10.0));
    EXPECT_FALSE(fs::exists(dir.Path() / BestTimes::kFileName));
    // Without a directory the times are kept in memory, and Record still reports a new best.
    BestTimes memoryOnly({}, log);
    EXPECT_TRUE(memoryOnly.Record("Level1", 5.0));
    EXPECT_EQ(memoryOnly.Best("Level1"), std::optional<double>(5.0));
}

TEST(BestTimeLabels, LevelSelectShowsEachLevelsBest) {
    settings_test::SettingsWorld s;
    {
        // This object is gone before the menu loads, so the labels have to get the record from the
        // file.
        BestTimes times(s.w.DataDir(), s.w.Log());
        times.Record("Level2", 75.25);
    }
    const char* menu = R"({"format": 1, "name": "MainMenu", "objects": [
      {"name": "L1", "components": [{"type": "Text"}, {"type": "BestTimeText", "currentlevel": 1, "noneText": "-"}]},
      {"name": "L2", "components": [{"type": "Text"}, {"type": "BestTimeText", "currentlevel": 2}]}
    ]})";
    ASSERT_EQ(s.w.World().Scenes().LoadSceneFromText(menu, "MainMenu.json"), "");
    // No frame runs after the load, so the labels are filled in while the scene loads. Level1 has
    // no record and shows its noneText; for level 2, 75.25 seconds read as 1:15.25.
    EXPECT_EQ(s.Scene().FindByPath("L1")->Get<engine::UiText>()->text, "-");
    EXPECT_EQ(s.Scene().FindByPath("L2")->Get<engine::UiText>()->text, "Best 1:15.25");
}

}  // namespace
