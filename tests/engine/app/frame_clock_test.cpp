// The fixed-rate game clock of the desktop loop and of simulated displays, and the
// timeline that hands stamped platform events to the game frames they fall in.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/FrameClock.h"
#include "engine/app/InputTimeline.h"

namespace {

using engine::FrameClock;
using engine::InputTimeline;
using engine::TimedInput;

// Game frames each display frame of a display at `hz` runs over `seconds`.
std::vector<int> FramesPerDisplayFrame(double hz, double speed, double seconds) {
    FrameClock clock;
    std::vector<int> out;
    for (int n = 1; n <= static_cast<int>(std::lround(seconds * hz)); ++n) out.push_back(clock.Advance(n / hz, speed));
    return out;
}

int Sum(const std::vector<int>& v) {
    int total = 0;
    for (int n : v) total += n;
    return total;
}

TEST(FrameClock, GameFramesComeSixtyTimesASecondOnEveryDisplay) {
    struct Case {
        double hz;
        double speed;
        int gameFrames;  // over two seconds
        int most;        // most game frames in one display frame
    };
    const Case cases[] = {
        {30, 1.0, 120, 2}, {60, 1.0, 120, 1}, {75, 1.0, 120, 1}, {144, 1.0, 120, 1},
        {240, 1.0, 120, 1}, {20, 1.0, 120, 3}, {60, 0.5, 60, 1}, {60, 0.75, 90, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz at speed " << c.speed);
        const std::vector<int> frames = FramesPerDisplayFrame(c.hz, c.speed, 2.0);
        EXPECT_EQ(Sum(frames), c.gameFrames);
        int most = 0;
        for (int n : frames) most = std::max(most, n);
        EXPECT_EQ(most, c.most);
    }
}

TEST(FrameClock, AtOneHundredFortyFourHertzMostDisplayFramesRunNoGameFrame) {
    const std::vector<int> frames = FramesPerDisplayFrame(144, 1.0, 1.0);
    int none = 0;
    for (int n : frames) none += n == 0;
    EXPECT_EQ(none, 144 - 60);
}

TEST(FrameClock, AlphaIsTheFractionOfTheNextGameFrameElapsed) {
    FrameClock clock;
    EXPECT_EQ(clock.Advance(0.25 / 60.0, 1.0), 0);
    EXPECT_NEAR(clock.Alpha(), 0.25f, 1e-5f);
    EXPECT_EQ(clock.Advance(1.5 / 60.0, 1.0), 1);
    EXPECT_NEAR(clock.Alpha(), 0.5f, 1e-5f);
    // At half speed a game frame lasts 1/30 s of real time.
    EXPECT_EQ(clock.Advance(2.0 / 60.0, 0.5), 0);
    EXPECT_NEAR(clock.Alpha(), 0.5f, 1e-5f);
}

TEST(FrameClock, AHitchRunsAHandfulOfFramesAndDropsTheRestOfTheLag) {
    FrameClock clock;
    ASSERT_EQ(clock.Advance(1.0 / 60.0, 1.0), 1);
    const double before = clock.DueFrameEnd(0);
    // One second without a display frame.
    EXPECT_EQ(clock.Advance(1.0 / 60.0 + 1.0 + 0.5 / 60.0, 1.0), FrameClock::kMaxCatchUp);
    EXPECT_NEAR(clock.DroppedSeconds(), 1.0 - (FrameClock::kMaxCatchUp / 60.0), 1e-9);
    EXPECT_NEAR(clock.Alpha(), 0.5f, 1e-4f) << "the part of a frame left over is kept";
    EXPECT_GT(clock.DueFrameEnd(0), before);
    // The last frame that runs covers the dropped stretch: events of the hitch land in it.
    EXPECT_NEAR(clock.DueFrameEnd(FrameClock::kMaxCatchUp - 1), 1.0 + 1.0 / 60.0, 1e-9);
    // Then the clock runs on as before.
    EXPECT_EQ(clock.Advance(1.0 + 2.5 / 60.0, 1.0), 1);
}

TEST(FrameClock, FrameEndsAreTheSameRealTimesAtEveryRate) {
    auto ends = [](double hz) {
        FrameClock clock;
        std::vector<double> out;
        for (int n = 1; out.size() < 100; ++n) {
            const int due = clock.Advance(n / hz, 1.0);
            for (int i = 0; i < due; ++i) out.push_back(clock.DueFrameEnd(i));
        }
        out.resize(100);
        return out;
    };
    const std::vector<double> at60 = ends(60);
    for (double hz : {30.0, 75.0, 144.0, 240.0}) EXPECT_EQ(ends(hz), at60) << hz;
}

TimedInput Edge(double time, TimedInput::Edge edge, std::uint32_t control) {
    TimedInput in;
    in.time = time;
    in.edge = edge;
    in.control = control;
    return in;
}

// The events of one frame, by their times in milliseconds.
std::vector<int> Times(const std::vector<TimedInput>& frame) {
    std::vector<int> out;
    for (const TimedInput& e : frame) out.push_back(static_cast<int>(std::lround(e.time * 1000.0)));
    return out;
}

TEST(InputTimeline, EventsGoToTheFrameTheirTimeFallsIn) {
    InputTimeline timeline;
    timeline.Push(Edge(0.010, TimedInput::Edge::Down, 1));
    timeline.Push(Edge(0.020, TimedInput::Edge::None, 0));
    timeline.Push(Edge(2.0 / 60.0, TimedInput::Edge::Up, 1));
    EXPECT_EQ(Times(timeline.TakeFrame(1.0 / 60.0)), std::vector<int>{10});
    EXPECT_EQ(Times(timeline.TakeFrame(2.0 / 60.0 - 1e-9)), (std::vector<int>{20, 33})) << "on the boundary: this frame";
    EXPECT_TRUE(timeline.Empty());
}

TEST(InputTimeline, APressAndReleaseWithinOneFrameArePressThenReleaseOnTheNext) {
    InputTimeline timeline;
    // A 240 Hz tap of key 1 (twice) while key 2 goes down: only key 1's later edges wait.
    timeline.Push(Edge(0.004, TimedInput::Edge::Down, 1));
    timeline.Push(Edge(0.008, TimedInput::Edge::Up, 1));
    timeline.Push(Edge(0.010, TimedInput::Edge::Down, 2));
    timeline.Push(Edge(0.012, TimedInput::Edge::Down, 1));
    timeline.Push(Edge(0.014, TimedInput::Edge::Up, 1));
    EXPECT_EQ(Times(timeline.TakeFrame(1.0 / 60.0)), (std::vector<int>{4, 10}));
    EXPECT_EQ(Times(timeline.TakeFrame(2.0 / 60.0)), (std::vector<int>{8, 12}));
    EXPECT_EQ(Times(timeline.TakeFrame(3.0 / 60.0)), std::vector<int>{14});
    EXPECT_TRUE(timeline.Empty());
}

}  // namespace
