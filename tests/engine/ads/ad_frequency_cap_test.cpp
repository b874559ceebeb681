// Frequency caps of the advert service: a capped unit watched to the end is not
// ready again for its cooldown, counted on injected clocks and kept across runs.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/AdFrequencyCap.h"
#include "engine/ads/AdService.h"
#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "tests/engine/ads/ad_test_listener.h"
#include "tests/fixtures/FakeAdClock.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

namespace fs = std::filesystem;
using ads_testing::Listener;
using engine::AdFrequencyCap;
using testing_support::FakeAdClock;
using testing_support::HeadlessWorld;

// Clocks set by hand drive the cooldown that starts when a capped advert is watched to its end.
// The service tests play adverts by stepping a headless world and read the listener's record of
// answers, while the file tests use the cap alone, with its state in a temporary folder. Stepping
// the world does not move the fake clock, so the waits come out exact. Within a run the steady
// clock counts; across a restart only the calendar clock can be compared.
constexpr double kCooldown = 300.0;
// This counts frames, not seconds, and has nothing to do with the cooldown's equal number.
constexpr int kAdvertFrames = 300;

class CappedServiceTest : public ::testing::Test {
protected:
    // The clock is installed before anything is loaded or shown. Loads are answered during a step,
    // and the record is then cleared so that a test hears only what it causes itself.
    CappedServiceTest() {
        Ads().FrequencyCap().SetClock(clock.Clock());
        Ads().FrequencyCap().SetCooldown("Capped", kCooldown);
        Ads().Initialize("game", true, listener);
        Ads().Load("Capped", listener);
        Ads().Load("Free", listener);
        w.Step();
        listener.heard.clear();
    }
    engine::AdService& Ads() { return *w.World().Svc().ads; }
    /// Shows `unit` and lets it play to its end.
    void Watch(const std::string& unit) {
        Ads().Show(unit, listener);
        // The extra frame lets the end of the advert be processed and reported.
        w.Step(kAdvertFrames + 1);
    }
    bool Heard(const std::string& line) const {
        return std::find(listener.heard.begin(), listener.heard.end(), line) != listener.heard.end();
    }

    // Declared before the world, the clock is destroyed after it and outlives the service that
    // reads it.
    FakeAdClock clock;
    HeadlessWorld w;
    Listener listener;
};

TEST_F(CappedServiceTest, AWatchedCappedUnitIsNotReadyUntilItsCooldownIsOverAndLoadsWaitForIt) {
    Watch("Capped");
    ASSERT_TRUE(Heard("completed Capped Completed"));
    EXPECT_DOUBLE_EQ(Ads().SecondsUntilReady("Capped"), kCooldown);
    listener.heard.clear();

    Ads().Show("Capped", listener);
    w.Step();
    // A wait of 300 seconds is worded as 5:00, and the refusal is the only thing heard.
    EXPECT_EQ(listener.heard,
              std::vector<std::string>{"show failed Capped NotReady Advert unit Capped is ready again in 5:00"});
    EXPECT_FALSE(Ads().IsShowing());

    // A button that keeps asking (as the paused menu's does, every frame) is answered once.
    listener.heard.clear();
    // Thirty requests during the cooldown must stay silent and later give a single "loaded"
    // answer, neither thirty answers nor thirty failures.
    for (int i = 0; i < 30; ++i) {
        Ads().Load("Capped", listener);
        w.Step();
    }
    EXPECT_TRUE(listener.heard.empty());
    // At 299 of 300 seconds the load still waits with 1 second left; the last second below
    // releases it.
    clock.Pass(kCooldown - 1.0);
    w.Step();
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_DOUBLE_EQ(Ads().SecondsUntilReady("Capped"), 1.0);
    clock.Pass(1.0);
    w.Step(2);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"loaded Capped"});
    Ads().Show("Capped", listener);
    EXPECT_TRUE(Ads().IsShowing());
}

TEST_F(CappedServiceTest, AnUncappedUnitAndASkippedShowingStartNoCooldown) {
    Watch("Free");
    EXPECT_EQ(Ads().SecondsUntilReady("Free"), 0.0);
    Ads().Show("Capped", listener);
    // 150 of the 300 frames have played, so the advert can be skipped but has not been completed.
    w.Step(150);
    ASSERT_TRUE(Ads().CanSkip());
    Ads().Skip();
    w.Step();
    EXPECT_EQ(Ads().SecondsUntilReady("Capped"), 0.0) << "nothing was watched";
}

TEST_F(CappedServiceTest, ALoadAnsweredWhileTheCardShowedDoesNotOutlastTheCap) {
    Ads().Show("Capped", listener);
    w.Step();
    Ads().Load("Capped", listener);
    w.Step();
    // The load made during the showing is granted at first, because the cooldown starts only when
    // the advert ends; reaching the end must then take it back.
    ASSERT_TRUE(Ads().IsLoaded("Capped"));
    w.Step(kAdvertFrames);
    EXPECT_FALSE(Ads().IsLoaded("Capped"));
    listener.heard.clear();
    Ads().Show("Capped", listener);
    EXPECT_FALSE(Ads().IsShowing());
}

TEST_F(CappedServiceTest, ChangingTheCalendarClockWhileTheGameRunsChangesNothing) {
    Watch("Capped");
    for (std::int64_t jump : {-86'400, 86'400 * 30}) {
        // The jumps add up, first a day back and then 30 days forward from there, and neither may
        // change the wait. Only the steady clock does: 100 seconds leave 200.
        clock.wall += jump;
        EXPECT_DOUBLE_EQ(Ads().SecondsUntilReady("Capped"), kCooldown);
    }
    clock.steady += 100.0;
    EXPECT_DOUBLE_EQ(Ads().SecondsUntilReady("Capped"), kCooldown - 100.0);
}

// A run that watched "U" at `clock`, then a later run whose calendar clock reads
// `restartOffset` seconds after that moment.
double LeftAfterRestart(const fs::path& dir, std::int64_t restartOffset) {
    engine::Log log(true);
    FakeAdClock clock;
    {
        // The inner scope ends the first run's object before the second one reads the same folder.
        AdFrequencyCap first(dir, &log);
        first.SetClock(clock.Clock());
        first.SetCooldown("U", kCooldown);
        first.Watched("U");
    }
    FakeAdClock later;
    // A steady clock starts anew with each run, so its value here says nothing about the time
    // passed; only the calendar time is tied to the first run.
    later.steady = 1.0;
    later.wall = clock.wall + restartOffset;
    AdFrequencyCap second(dir, &log);
    second.SetClock(later.Clock());
    second.SetCooldown("U", kCooldown);
    return second.SecondsUntilReady("U");
}

TEST(AdFrequencyCapFile, ACooldownOutlastsARestartAndASetBackClockCannotLengthenIt) {
    struct Case {
        const char* what;
        std::int64_t offset;
        double left;
    };
    // The wait is 300 minus the offset, kept between 0 and 300: 3600 seconds later gives 0, and a
    // clock set back 10 seconds would give 310 but stays at 300.
    const Case cases[] = {
        {"restarted at once", 0, kCooldown},
        {"100 s later", 100, kCooldown - 100.0},
        {"an hour later", 3600, 0.0},
        {"clock set back a day", -86'400, kCooldown},
        {"clock set back 10 s", -10, kCooldown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        EXPECT_DOUBLE_EQ(LeftAfterRestart(dir.Path(), c.offset), c.left);
    }
}

TEST(AdFrequencyCapFile, ABadFileIsReportedMovedAsideAndItsGoodEntriesKept) {
    struct Case {
        const char* what;
        std::string text;
        bool keepsGood;
        std::string reasons;
    };
    const std::string whole = "expected whole seconds since 1970, got ";
    // Reasons are listed in key order (Half, Huge, Text), not in the file's order, because the
    // JSON library sorts object keys. Huge is the largest unsigned 64-bit number, too big for a
    // signed time. Deep nests 100000 arrays and must cost only its own entry.
    const Case cases[] = {
        {"not JSON", "{watched", false, "invalid JSON"},
        {"no watched section", R"({"format": 1})", false, "expected an object with \"watched\""},
        {"bad entries",
         R"({"format": 1, "watched": {"Good": 1798675200, "Text": "soon", "Half": 1.5, "Huge": 18446744073709551615}})",
         true,
         "watched.Half: " + whole + "number 1.5; watched.Huge: " + whole + "number 18446744073709551615; watched.Text: " +
             whole + "string \"soon\""},
        {"an entry nested deep",
         R"({"format": 1, "watched": {"Good": 1798675200, "Deep": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}}",
         true, "watched: nested deeper than 8 levels; watched.Deep: " + whole + "array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const fs::path file = dir.Path() / AdFrequencyCap::kAdvertsFile;
        const fs::path aside = dir.Path() / (std::string(AdFrequencyCap::kAdvertsFile) + ".corrupt-1");
        std::ofstream(file) << c.text;
        engine::Log log(true);
        log.SetCapture(true);
        FakeAdClock clock;
        AdFrequencyCap cap(dir.Path(), &log);
        cap.SetClock(clock.Clock());
        // A unit without a cooldown is ready at once, so Good needs one before its kept time can
        // show as a wait.
        cap.SetCooldown("Good", kCooldown);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.string() + ": " + c.reasons +
                                                               "; those cooldowns are dropped (the file is kept as " +
                                                               aside.string() + ")"));
        EXPECT_TRUE(fs::exists(aside)) << "what the player had is kept aside";
        EXPECT_EQ(cap.SecondsUntilReady("Good") > 0.0, c.keepsGood);
        // Watching a capped unit saves, which must create the file anew after the bad one was
        // moved aside.
        cap.SetCooldown("Other", kCooldown);
        cap.Watched("Other");
        EXPECT_TRUE(fs::exists(file)) << "a fresh file takes its place";
    }
}

TEST(AdFrequencyCapFile, ProjectDataSetsTheCooldownsAndNamesWhatItCannotTake) {
    // With an empty folder and no log, only the settings are exercised.
    AdFrequencyCap cap({}, nullptr);
    const std::string problems =
        cap.Configure(nlohmann::json::parse(R"({"A": 300, "B": 0, "C": -1, "D": "long"})"));
    EXPECT_EQ(cap.Cooldown("A"), 300.0);
    EXPECT_EQ(cap.Cooldown("B"), 0.0) << "0 lifts the cap";
    // Bad entries are reported together, joined by semicolons, while the good ones still take
    // effect.
    EXPECT_EQ(problems, "C: expected seconds, 0 or more, got -1; D: expected seconds, 0 or more, got \"long\"");
    EXPECT_FALSE(cap.Configure(nlohmann::json::array()).empty());
}

TEST(AdFrequencyCapFile, WaitsReadAsMinutesAndSeconds) {
    // Part seconds round up, so a wait never reads 0:00 while time is left: 0.2 gives 0:01 and
    // 299.5 gives 5:00. Hours appear only when needed, as 3723 is 3600 + 2 * 60 + 3, and negative
    // waits read as zero.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0:00"}, {0.2, "0:01"}, {5.0, "0:05"}, {272.0, "4:32"}, {299.5, "5:00"}, {3723.0, "1:02:03"}, {-4.0, "0:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(AdFrequencyCap::WaitText(seconds), text) << seconds;
}

}  // namespace
