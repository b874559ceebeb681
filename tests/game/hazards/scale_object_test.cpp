// The pulsing spike: its 1.3 s cycle of grow, hold, shrink, hold, what it does to
// the player who touches it and to everything else.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/hazards/ScaleObject.h"
#include "tests/game/level/level_test_support.h"

namespace {

using game::ScaleObject;

class ScaleObjectTest : public level_test::LevelRig {
protected:
    // First frame at or after `from` whose scale satisfies `test`.
    static int FirstFrom(const std::vector<float>& scales, int from, bool (*test)(float)) {
        for (int i = from; i < static_cast<int>(scales.size()); ++i)
            if (test(scales[i])) return i;
        return -1;
    }
};

// The limits leave a little room around 1.0 and 0.1, as sums of frame times need not hit these
// values exactly. Each negated test is the exact opposite of its partner, so no scale falls
// between two phases.
bool Full(float s) { return s >= 0.999f; }
bool NotFull(float s) { return s < 0.999f; }
bool Small(float s) { return s <= 0.1001f; }
bool NotSmall(float s) { return s > 0.1001f; }

TEST_F(ScaleObjectTest, OneCycleLastsOnePointThreeSecondsInFourPhases) {
    engine::GameObject& o = S().CreateConstructing("Spike");
    auto& spike = o.AddBehaviour<ScaleObject>();
    spike.initialScale = glm::vec3(0.5f);  // level data that the first frame replaces
    spike.targetScale = glm::vec3(3.0f);
    S().FinishConstruction(o);

    std::vector<float> scales{0.0f};  // index = frame number
    std::vector<bool> waiting{false};
    for (int frame = 1; frame <= 200; ++frame) {
        Step();
        scales.push_back(o.GetTransform().LocalScale().x);
        waiting.push_back(spike.waiting);
        EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, o.GetTransform().LocalScale().y);
    }
    EXPECT_EQ(spike.initialScale, glm::vec3(0.1f));
    EXPECT_EQ(spike.targetScale, glm::vec3(1.0f));
    // Growth covers 0.9 in 0.2 s, or 12 frames, which is 0.075 a frame. The first frame ends at
    // 0.175, and the sixth at 0.1 + 6 × 0.075 = 0.55.
    EXPECT_NEAR(scales[1], 0.1f + 0.9f / 12.0f, 1e-4f) << "grows from the first frame";
    EXPECT_NEAR(scales[6], 0.55f, 1e-3f);

    // Each search begins where the one before it ended, so the four marks come out in the order of
    // the cycle.
    const int grown = FirstFrom(scales, 1, Full);
    const int shrinking = FirstFrom(scales, grown, NotFull);
    const int shrunk = FirstFrom(scales, shrinking, Small);
    const int regrowing = FirstFrom(scales, shrunk, NotSmall);
    // 0.2 s, 0.5 s, 0.1 s and 0.5 s at 60 frames a second, give or take the frame
    // in which a float sum crosses its mark.
    EXPECT_NEAR(grown, 12, 1);
    // A hold of 0.5 s is 30 frames, and the scale first differs one frame after it.
    EXPECT_NEAR(shrinking - grown, 31, 1);
    // Shrinking takes 6 frames, but the first of them is already the mark counted from, which
    // leaves 5.
    EXPECT_NEAR(shrunk - shrinking, 5, 1);
    EXPECT_NEAR(regrowing - shrunk, 31, 1);
    EXPECT_NEAR(regrowing - 1, 78, 2) << "the next cycle starts 1.3 s after the first";
    EXPECT_TRUE(waiting[grown]);
    EXPECT_TRUE(waiting[(grown + shrinking) / 2]);
    EXPECT_FALSE(waiting[shrinking]);
    EXPECT_TRUE(waiting[(shrunk + regrowing) / 2]);
}

TEST_F(ScaleObjectTest, SwitchedOffDuringAHoldItPicksThePulseUpAgainWhenBack) {
    engine::GameObject& o = S().CreateObject("Spike");
    auto& spike = o.AddBehaviour<ScaleObject>();
    // Growth ends near frame 12 and the hold near frame 42, so frame 20 is well inside the hold.
    Step(20);  // holding at full size
    ASSERT_TRUE(spike.waiting);
    o.SetActive(false);
    Step(60);
    o.SetActive(true);
    // Forty frames are enough whether the hold goes on from where it stopped or starts over: at
    // most 30 to wait and 6 to shrink, and the spike then stays small for another 30.
    Step(40);
    EXPECT_LT(o.GetTransform().LocalScale().x, 0.999f) << "the hold ended and the spike shrank";
}

TEST_F(ScaleObjectTest, ThePlayerIsHurtAndFrozenButStays) {
    Level();
    Trigger<ScaleObject>("Spike", {3.0f, 0.4f}, {0.8f, 0.8f});
    PlayerTo({3.0f, 0.0f}, 1);
    EXPECT_FLOAT_EQ(player->health, 90.0f);
    EXPECT_FLOAT_EQ(Time().TimeScale(), player->stopTimefor) << "hit-stop";
    EXPECT_FALSE(player->pushback) << "no knock-back";
    EXPECT_TRUE(player->Object().ActiveSelf());
}

TEST_F(ScaleObjectTest, AnythingElseThatTouchesItIsSwitchedOffAtAnySize) {
    Ground();
    engine::Transform& spike = Trigger<ScaleObject>("Spike", {3.0f, 0.4f}, {0.8f, 0.8f}).GetTransform();
    Step(20);
    ASSERT_FLOAT_EQ(spike.LocalScale().x, 1.0f);
    engine::GameObject& crate = Loose("Crate", {3.0f, 3.0f});
    // The bystander falls in the same way but 5 units off, which shows that contact is what
    // switches things off.
    engine::GameObject& bystander = Loose("Bystander", {8.0f, 3.0f});
    StepUntil([&] { return !crate.ActiveSelf(); }, 120);
    EXPECT_FALSE(crate.ActiveSelf());
    EXPECT_TRUE(bystander.ActiveSelf());
    StepUntil([&] { return spike.LocalScale().x <= 0.1001f; });
    ASSERT_FLOAT_EQ(spike.LocalScale().x, 0.1f);
    // At a scale of 0.1 the spike is only 0.08 wide, around y = 0.4. The enemy covers 0.2 to 0.8
    // in height, so it overlaps the spike from the start and does not have to fall onto it.
    engine::GameObject& enemy = Loose("Enemy", {3.0f, 0.5f}, {0.6f, 0.6f}, "Enemy");
    Step(2);
    EXPECT_FALSE(enemy.ActiveSelf());
}

}  // namespace
