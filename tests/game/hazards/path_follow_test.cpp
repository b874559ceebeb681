// Paths and their followers: the ping-pong point enumerator whose direction lives
// on the path, the two ways of closing in, the per-frame spin and its sign.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/GameTypes.h"
#include "game/hazards/FollowPath.h"
#include "game/hazards/PathDefination.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using game::FollowPath;
using game::FollwType;
using game::PathDefination;
using game::PathPointEnumerator;

// Builds small paths along the x axis in a headless world and checks the path's point enumerator
// first, then the followers that use it. The enumerator tests call MoveNext by hand and need no
// frames. The follower tests step the world: the first frame puts a follower on the first point,
// and later frames move it towards the current goal, advancing the enumerator when the goal is
// within reach. The direction of travel is held by the path, so it links its enumerators to each
// other and also decides which way a follower spins.
class PathTest : public ::testing::Test {
protected:
    PathTest() { game::RegisterGameTypes(w.World().Types()); }

    engine::Scene& S() { return w.Scene(); }

    /// A path whose points lie at (x, 0) for each x given.
    PathDefination& Path(const std::vector<float>& xs) {
        engine::GameObject& o = S().CreateObject("Path");
        auto& path = o.AddBehaviour<PathDefination>();
        for (std::size_t i = 0; i < xs.size(); ++i) {
            // The points are children of the path's object, placed by SetPosition and listed in
            // the order of xs, so an enumerator's index is also an index into xs.
            engine::GameObject& p = S().CreateObject("P" + std::to_string(i), &o.GetTransform());
            p.GetTransform().SetPosition({xs[i], 0.0f, 0.0f});
            path.points.emplace_back(&p);
        }
        return path;
    }

    // Path, type and speed are set before FinishConstruction, so the follower is complete when its
    // construction ends. The default start lies off every path here, so a follower found at x = 0
    // must have been placed there.
    FollowPath& Follower(PathDefination* path, FollwType type, float speed, glm::vec3 start = {-7.0f, 3.0f, 0.0f}) {
        engine::GameObject& o = S().CreateConstructing("Follower");
        o.GetTransform().SetPosition(start);
        auto& f = o.AddBehaviour<FollowPath>();
        f.path.Reset(path);
        f.type = type;
        f.speed = speed;
        S().FinishConstruction(o);
        return f;
    }

    // Records the index after each successful advance and stops at the first failed one, so the
    // result may be shorter than `advances`. The enumerator is taken by reference and stays where
    // the walk left it, which lets a test go on from there.
    static std::vector<int> Walk(PathPointEnumerator& e, int advances) {
        std::vector<int> seen;
        for (int i = 0; i < advances; ++i) {
            if (!e.MoveNext()) break;
            seen.push_back(e.Index());
        }
        return seen;
    }

    static float X(const FollowPath& f) { return f.GetTransform().Position().x; }

    testing_support::HeadlessWorld w;
};

// ---- the point enumerator ----

TEST_F(PathTest, EnumeratorsPingPongVisitingEachEndOncePerTurn) {
    struct Case {
        std::vector<float> points;
        std::vector<int> visits;
    };
    // With three points the walk turns from 2 straight to 1, so an end is not visited twice in a
    // row. A single point keeps advancing successfully on index 0 instead of ending.
    const std::vector<Case> cases = {
        {{0, 1, 2}, {0, 1, 2, 1, 0, 1, 2, 1, 0}},
        {{0, 1}, {0, 1, 0, 1, 0}},
        {{0}, {0, 0, 0, 0}},
        {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 3, 2, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        PathDefination& path = Path(c.points);
        PathPointEnumerator e = path.GetPoints();
        EXPECT_EQ(e.Current(), nullptr) << "nothing before the first advance";
        EXPECT_EQ(path.direction, 0);
        EXPECT_EQ(Walk(e, static_cast<int>(c.visits.size())), c.visits) << c.points.size() << " points";
        EXPECT_EQ(e.Current(), path.points[e.Index()].Get());
    }
}

TEST_F(PathTest, AnEmptyPathEndsAtOnceAndForGood) {
    PathDefination& path = Path({});
    PathPointEnumerator e = path.GetPoints();
    EXPECT_FALSE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext());
    EXPECT_EQ(e.Current(), nullptr);
    EXPECT_EQ(path.direction, 0) << "only an enumerator that starts sets the direction";
}

TEST_F(PathTest, TheDirectionLivesOnThePathSoOneEnumeratorsTurnTurnsTheOthers) {
    PathDefination& path = Path({0, 1, 2, 3, 4});
    PathPointEnumerator first = path.GetPoints();
    PathPointEnumerator second = path.GetPoints();
    Walk(first, 5);   // 0..4, at the far end
    Walk(second, 3);  // 0..2
    ASSERT_EQ(first.Index(), 4);
    ASSERT_EQ(second.Index(), 2);
    // Reaching the far end does not turn the path yet; the direction flips on the next advance
    // from there.
    EXPECT_EQ(path.direction, 1);

    ASSERT_TRUE(first.MoveNext());  // turns at the end
    EXPECT_EQ(first.Index(), 3);
    EXPECT_EQ(path.direction, -1);
    ASSERT_TRUE(second.MoveNext());
    EXPECT_EQ(second.Index(), 1) << "goes back with the path, not on to 3";
}

TEST_F(PathTest, ADestroyedPointIsNoCurrentPoint) {
    PathDefination& path = Path({0, 1});
    PathPointEnumerator e = path.GetPoints();
    ASSERT_TRUE(e.MoveNext());
    // The destroyed point keeps its slot in the list: Current gives null for it, and the next
    // advance still moves on to the second point.
    S().DestroyImmediate(*path.points[0]);
    EXPECT_EQ(e.Current(), nullptr);
    EXPECT_TRUE(e.MoveNext());
    EXPECT_NE(e.Current(), nullptr);
}

// ---- following ----

TEST_F(PathTest, MoveTowardsGoesAtConstantSpeedArrivesExactlyAndTurnsAtTheEnds) {
    PathDefination& path = Path({0, 2});
    FollowPath& f = Follower(&path, FollwType::MoveTowards, 6.0f);  // 0.1 units a frame
    // Smaller than the 0.1 step, so the goal does not switch one step early and the follower can
    // land exactly on x = 2.
    f.maxdistanceToGoal = 0.01f;
    w.Step();
    EXPECT_FLOAT_EQ(X(f), 0.0f) << "placed on the first point on the first frame";
    std::vector<float> xs;
    for (int i = 0; i < 45; ++i) {
        w.Step();
        xs.push_back(X(f));
    }
    // The placing frame is not in xs, so xs[i] is the position after i + 1 moving frames: 5 × 0.1
    // = 0.5 here, 2.0 after 20 frames, and 1.0 again 10 frames after the turn.
    EXPECT_NEAR(xs[4], 0.5f, 1e-4f);
    EXPECT_NEAR(xs[9], 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(xs[19], 2.0f) << "lands on the point";
    EXPECT_NEAR(xs[29], 1.0f, 1e-3f) << "and comes back";
    EXPECT_LE(*std::max_element(xs.begin(), xs.end()), 2.0f);
}

TEST_F(PathTest, LerpAtSpeedSixtyLandsOnItsPointInOneFrame) {
    PathDefination& path = Path({0, 5});
    // 60 × 1/60 s makes a lerp fraction of 1, the whole way in a single frame.
    FollowPath& f = Follower(&path, FollwType::Lerp, 60.0f);
    w.Step();  // placed on point 0, which counts as reached: the goal is point 1
    EXPECT_FLOAT_EQ(X(f), 0.0f);
    w.Step();
    EXPECT_FLOAT_EQ(X(f), 5.0f);
    w.Step();
    EXPECT_FLOAT_EQ(X(f), 0.0f);
}

TEST_F(PathTest, LerpSlowsNearItsPointAndSwitchesWithinTheGoalDistance) {
    PathDefination& path = Path({0, 4});
    FollowPath& f = Follower(&path, FollwType::Lerp, 6.0f);  // a tenth of the way per frame
    // One frame to be placed at 0 and one to move a tenth of the 4 units, giving 0.4; the next
    // covers a tenth of the remaining 3.6.
    w.Step(2);
    EXPECT_NEAR(X(f), 0.4f, 1e-4f);
    w.Step();
    EXPECT_NEAR(X(f), 0.4f + 3.6f * 0.1f, 1e-4f);
    std::vector<float> xs;
    for (int i = 0; i < 60; ++i) {
        w.Step();
        xs.push_back(X(f));
    }
    // Each frame leaves nine tenths of the remaining distance, so without the goal distance the
    // follower would never count as arrived and never turn.
    const float best = *std::max_element(xs.begin(), xs.end());
    EXPECT_LT(best, 4.0f) << "never lands exactly";
    EXPECT_GT(best, 4.0f - f.maxdistanceToGoal - 0.05f);
    EXPECT_LT(xs.back(), best - 1.0f) << "turned back once within reach";
}

// On one point the enumerator keeps returning that same point as the goal. On an empty path the
// first advance fails, so there is no point to be placed on and the start position stays.
TEST_F(PathTest, OnePointKeepsTheFollowerThereAndAnEmptyPathLeavesItWhereItWas) {
    PathDefination& one = Path({3});
    FollowPath& onOne = Follower(&one, FollwType::MoveTowards, 4.0f);
    PathDefination& none = Path({});
    FollowPath& onNone = Follower(&none, FollwType::MoveTowards, 4.0f, {-2.0f, 1.5f, 0.0f});
    w.Step(30);
    EXPECT_FLOAT_EQ(X(onOne), 3.0f);
    EXPECT_EQ(onNone.GetTransform().Position(), glm::vec3(-2.0f, 1.5f, 0.0f));
}

TEST_F(PathTest, AnUnknownTypeDoesNotMove) {
    PathDefination& path = Path({0, 5});
    FollowPath& f = Follower(&path, static_cast<FollwType>(7), 60.0f);
    // Ten frames tell standing still from moving: at this speed Lerp would be at 5 and MoveTowards
    // at 1 by then. The placement on the first point happens whatever the type.
    w.Step(10);
    EXPECT_FLOAT_EQ(X(f), 0.0f);
}

TEST_F(PathTest, WithoutAPathItSaysSoOnceAndStaysStill) {
    FollowPath& f = Follower(nullptr, FollwType::MoveTowards, 5.0f, {1.0f, 2.0f, 0.0f});
    w.Step(20);
    EXPECT_EQ(w.Log().CountOf(engine::LogLevel::Info, "cant be null"), 1u);
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Warning), 0u) << "an information line: the level checker fails on warnings";
    EXPECT_EQ(f.GetTransform().Position(), glm::vec3(1.0f, 2.0f, 0.0f));
}

TEST_F(PathTest, TheSpinIsPerFrameAndFollowsTheSignOfThePathsDirection) {
    // One unit a frame between x = 0 and x = 3: the path turns at the far end on
    // frame 4 and back at the start on frame 7.
    PathDefination& path = Path({0, 3});
    FollowPath& f = Follower(&path, FollwType::MoveTowards, 60.0f);
    f.rotateVal = {0.0f, 0.0f, 90.0f};
    std::vector<int> turns;
    float last = 0.0f;
    for (int frame = 1; frame <= 9; ++frame) {
        w.Step();
        const float angle = f.GetTransform().EulerZ();
        // Takes the shortest signed turn, so crossing the wrap of the angle does not matter: from
        // 270 to 0 the difference of -270 becomes 90.
        float d = std::remainder(angle - last, 360.0f);
        turns.push_back(static_cast<int>(std::lround(d)));
        last = angle;
    }
    // Frame 1 spins by the direction before it (0); each frame then uses the
    // direction copied on the frame before.
    EXPECT_EQ(turns, (std::vector<int>{0, 90, 90, 90, 90, -90, -90, -90, 90}));
}

TEST_F(PathTest, TheTypeReadsFromDataByNameOrNumber) {
    auto error = w.World().Scenes().LoadSceneFromText(R"({"format": 1, "objects": [
        {"name": "A", "components": [{"$type": "FollowPath", "type": "Lerp"}]},
        {"name": "B", "components": [{"$type": "FollowPath", "type": 0}]}]})",
                                                      "FollwTypes.json");
    ASSERT_EQ(error, "");
    EXPECT_EQ(S().FindByPath("A")->Get<FollowPath>()->type, FollwType::Lerp);
    EXPECT_EQ(S().FindByPath("B")->Get<FollowPath>()->type, FollwType::MoveTowards);
    error = w.World().Scenes().LoadSceneFromText(R"({"format": 1, "objects": [
        {"name": "C", "components": [{"$type": "FollowPath", "type": "Sideways"}]}]})",
                                                 "BadFollwType.json");
    // An unknown name fails the load, and the error must name the component and field so that the
    // bad data can be found.
    EXPECT_NE(error.find("FollowPath.type"), std::string::npos) << error;
}

}  // namespace
