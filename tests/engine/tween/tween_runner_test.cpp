// Position tweens: timing at the fixed headless frame, eases, callbacks, and what
// happens when the moved object or the tween itself goes away mid-flight.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRunner.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using namespace engine;
using testing_support::HeadlessWorld;

// Each test gets its own fixture object from gtest, and so its own headless world; no tween,
// object or time scale carries over from one test to the next.
class TweenTest : public ::testing::Test {
protected:
    // Looked up through the world's services on each call, the same way Launcher reaches the
    // runner through Svc().
    TweenRunner& Tweens() { return *hw_.World().Svc().tweens; }
    GameObject& Make(const char* name, glm::vec3 at = glm::vec3(0.0f)) {
        GameObject& o = hw_.Scene().CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o;
    }
    float X(GameObject& o) { return o.GetTransform().Position().x; }

    HeadlessWorld hw_;
};

// One row pairs a duration with the frame it must land on, at 60 frames a second: 0.25 s * 60 =
// 15. Values such as 0.4 and 1.2 have no exact binary form, so they show whether rounding in the
// summed frame time pushes the landing a frame early or late.
struct DurationCase {
    float seconds;
    int frames;
};

class TweenDuration : public TweenTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(TweenDuration, LandsExactlyOnTheFrameItsTimeIsUp) {
    const DurationCase c = GetParam();
    GameObject& o = Make("Coin");
    int completions = 0;
    // The empty braces fill the update callback's place, so the lambda is the completion callback.
    TweenHandle h = Tweens().MoveTo(o, {10.0f, -3.0f, 0.0f}, c.seconds, Ease::Linear, {}, [&] { ++completions; });
    // Stops one frame short. For the 0.25 s case that is 14 of 15 frames, with x near 9.33, so the
    // tween must still be running and below 10.
    hw_.Step(c.frames - 1);
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(completions, 0);
    EXPECT_LT(X(o), 10.0f);
    hw_.Step(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(completions, 1);
    // The end position is the target itself, not a sum of steps.
    EXPECT_EQ(o.GetTransform().Position(), glm::vec3(10.0f, -3.0f, 0.0f));
    // Runs past the end to show that completion does not fire again and that the runner has
    // dropped the finished tween.
    hw_.Step(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FixedFrames, TweenDuration,
                         ::testing::Values(DurationCase{0.25f, 15}, DurationCase{0.4f, 24}, DurationCase{0.5f, 30},
                                           DurationCase{1.0f, 60}, DurationCase{1.2f, 72}));

TEST_F(TweenTest, ExponentialEaseInFollowsTwoToTheTenTimesTMinusOne) {
    // The bare formula 2^(10(t-1)) gives 2^-10, about 0.00098, at t = 0, so the exact zero
    // expected here needs its own case in the ease.
    EXPECT_EQ(EaseValue(Ease::InExpo, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InExpo, 0.5f), std::pow(2.0f, -5.0f));
    EXPECT_FLOAT_EQ(EaseValue(Ease::InExpo, 0.8f), std::pow(2.0f, -2.0f));
    EXPECT_EQ(EaseValue(Ease::InExpo, 1.0f), 1.0f);

    GameObject& o = Make("Coin", {2.0f, 0.0f, 0.0f});
    Tweens().MoveTo(o, {12.0f, 0.0f, 0.0f}, 0.5f, Ease::InExpo);
    hw_.Step(15);  // half of 30 frames
    // Half time gives 2^-5 = 0.03125 of the 10 unit distance, so x is about 2.3125. The tolerance
    // allows for rounding in the elapsed time.
    EXPECT_NEAR(X(o), 2.0f + 10.0f * std::pow(2.0f, -5.0f), 1e-4f);
}

TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Relies on the enumerators running without gaps from 0 and on InOutBounce being the last. An
    // ease added after it would go untested until this bound is moved.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        // Input outside 0 to 1 is clamped to the end values, even for eases that overshoot in
        // between.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        Ease back;
        // An assert rather than an expect, because back has no initial value and is compared on
        // the next line.
        ASSERT_TRUE(EaseFromName(EaseName(e), back));
        EXPECT_EQ(back, e);
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);  // winds back before it goes
}

TEST_F(TweenTest, EaseNamesReadFromData) {
    // Read needs a FieldReader argument, but an ease is read from its name alone, so these
    // overrides only satisfy the interface.
    struct NoReader final : FieldReader {
        void DeferObject(const std::string&, std::function<std::string(GameObject&)>) override {}
        Prefab LoadPrefab(const std::string&, std::string&) override { return nullptr; }
        AssetLibrary* Assets() override { return nullptr; }
    } reader;
    Ease e = Ease::Linear;
    // Read returns an error message, and an empty one means success.
    EXPECT_EQ(FieldCodec<Ease>::Read(Json("easeInExpo"), e, reader), "");
    EXPECT_EQ(e, Ease::InExpo);
    EXPECT_EQ(FieldCodec<Ease>::Write(e), Json("easeInExpo"));
    EXPECT_NE(FieldCodec<Ease>::Read(Json("easeSideways"), e, reader), "");
    EXPECT_NE(FieldCodec<Ease>::Read(Json(3), e, reader), "");
    // Neither the unknown name nor the number may touch the output, so e still holds the value
    // from the good read.
    EXPECT_EQ(e, Ease::InExpo);
}

TEST_F(TweenTest, UpdateCallbackSeesRisingTimeThenCompletionRunsOnceAfterIt) {
    GameObject& o = Make("Coin");
    std::vector<float> ts;
    std::vector<std::string> order;
    Tweens().MoveTo(
        o, {6.0f, 0.0f, 0.0f}, 0.1f, Ease::Linear,
        [&](float t) {
            ts.push_back(t);
            order.push_back("update");
        },
        [&] { order.push_back("complete"); });
    // 0.1 s takes 6 frames. The 4 extra ones would expose a stray late callback in the exact
    // counts below: 6 updates, plus 1 completion in the order list.
    hw_.Step(10);
    ASSERT_EQ(ts.size(), 6u);
    for (std::size_t i = 1; i < ts.size(); ++i) EXPECT_GT(ts[i], ts[i - 1]);
    EXPECT_EQ(ts.back(), 1.0f);
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(order.back(), "complete");
    EXPECT_EQ(order[5], "update");
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    GameObject& o = Make("Coin");
    int updates = 0, completions = 0;
    TweenHandle h = Tweens().MoveTo(o, {5.0f, 0.0f, 0.0f}, 0.5f, Ease::InExpo, [&](float) { ++updates; },
                                    [&] { ++completions; });
    hw_.Step(3);
    EXPECT_EQ(updates, 3);
    hw_.Scene().Destroy(o);  // goes at the end of the next frame; no more flight meanwhile
    // Only 27 of the 30 frames were left, so 60 is more than enough for a tween that wrongly
    // survived to finish and be counted.
    hw_.Step(60);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Tweens().Count(), 0u);
}

// Starts a tween from its frame hook, as the coin counter does from an event.
class Launcher : public Behaviour {
public:
    glm::vec3 target{4.0f, 0.0f, 0.0f};
    bool launched = false;
    std::uint64_t completedFrame = 0;
    std::uint64_t launchFrame = 0;
    void OnFrame() override {
        // OnFrame runs every frame; without this guard a new tween would start each time and
        // overwrite launchFrame.
        if (launched) return;
        launched = true;
        launchFrame = Svc().time->FrameCount();
        // The completion lambda holds this, so the behaviour has to be alive when it fires. The
        // tween moves the behaviour's own object.
        Svc().tweens->MoveTo(Object(), target, 0.5f, Ease::Linear, {},
                             [this] { completedFrame = Svc().time->FrameCount(); });
    }
};

TEST_F(TweenTest, TweenStartedDuringAFrameFirstMovesOnTheNext) {
    GameObject& o = Make("Image");
    Launcher& l = o.AddBehaviour<Launcher>();
    hw_.Step(1);  // launches during OnFrame
    ASSERT_TRUE(l.launched);
    EXPECT_EQ(X(o), 0.0f);
    hw_.Step(30);
    // The launch frame does not count towards the 0.5 s. If it did, the tween would complete 29
    // frames after launch instead of 30.
    EXPECT_EQ(l.completedFrame, l.launchFrame + 30);
}

TEST_F(TweenTest, FollowsScaledTime) {
    GameObject& o = Make("Coin");
    TweenHandle h = Tweens().MoveTo(o, {1.0f, 0.0f, 0.0f}, 0.5f);
    hw_.Time().SetTimeScale(0.0f);
    hw_.Step(100);
    EXPECT_EQ(X(o), 0.0f);
    EXPECT_TRUE(h.IsRunning());
    // At half speed 0.5 s of scaled time takes 60 frames rather than 30. The 100 frames at scale
    // zero must have added nothing, or it would land before the 60th.
    hw_.Time().SetTimeScale(0.5f);
    hw_.Step(59);
    EXPECT_TRUE(h.IsRunning());
    hw_.Step(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(X(o), 1.0f);
}

TEST_F(TweenTest, CancelStopsWhereItIsWithoutCompletion) {
    GameObject& o = Make("Coin");
    int completions = 0;
    TweenHandle h = Tweens().MoveTo(o, {10.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear, {}, [&] { ++completions; });
    hw_.Step(30);
    h.Cancel();
    // Taken after the cancel, about halfway. The 60 frames that follow exceed the 30 that were
    // left, so any further motion would show.
    const float at = X(o);
    hw_.Step(60);
    EXPECT_EQ(X(o), at);
    EXPECT_EQ(completions, 0);
    h.Cancel();  // harmless twice
    // A handle never tied to a tween must accept the same calls and do nothing.
    TweenHandle empty;
    EXPECT_FALSE(empty.IsRunning());
    empty.Cancel();
    empty.Retarget({1.0f, 1.0f, 1.0f});
}

TEST_F(TweenTest, RetargetStartsAgainFromWhereTheObjectIs) {
    GameObject& o = Make("Coin");
    int completions = 0;
    TweenHandle h = Tweens().MoveTo(o, {10.0f, 0.0f, 0.0f}, 0.5f, Ease::Linear, {}, [&] { ++completions; });
    hw_.Step(15);
    EXPECT_NEAR(X(o), 5.0f, 1e-3f);
    // The object is at x = 5 already, so only y has to travel. The full 0.5 s starts over: 15
    // frames later y is 4, halfway to 8. Had only the remaining time been kept, it would have
    // landed by then.
    h.Retarget({5.0f, 8.0f, 0.0f});
    EXPECT_EQ(h.Target(), glm::vec3(5.0f, 8.0f, 0.0f));
    hw_.Step(15);
    EXPECT_NEAR(o.GetTransform().Position().y, 4.0f, 1e-3f);
    hw_.Step(15);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(o.GetTransform().Position(), glm::vec3(5.0f, 8.0f, 0.0f));
}

TEST_F(TweenTest, RetargetFromTheLastUpdateFliesOnInsteadOfLanding) {
    GameObject& o = Make("Coin");
    GameObject& counter = Make("Counter", {10.0f, 0.0f, 0.0f});
    int completions = 0;
    // Declared before the tween so that the update lambda can capture it by reference. It is
    // assigned before the first Step, and so before the lambda uses it.
    TweenHandle h;
    bool moved = false;
    h = Tweens().MoveTo(
        o, counter.GetTransform().Position(), 0.1f, Ease::InExpo,
        [&](float t) {
            // The final update passes exactly 1, so the equality test is reliable. The moved flag
            // matters because the second flight also reaches 1; retargeting again there would put
            // off completion once more.
            if (t == 1.0f && !moved) {
                moved = true;
                counter.GetTransform().SetPosition({12.0f, 0.0f, 0.0f});
                h.Retarget(counter.GetTransform().Position());
            }
        },
        [&] { ++completions; });
    hw_.Step(6);
    // The sixth frame would have been the landing, but the retarget made in its update must hold
    // back the completion until the new flight ends 6 frames later.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(h.IsRunning());
    hw_.Step(6);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(X(o), 12.0f);
}

TEST_F(TweenTest, SeveralTweensOnOneObjectEachComplete) {
    GameObject& o = Make("Coin");
    int completions = 0;
    // Both tweens write the same position. The first ends at frame 12 and must not take the second
    // with it, which ends at frame 24 and decides the final x.
    Tweens().MoveTo(o, {1.0f, 0.0f, 0.0f}, 0.2f, Ease::Linear, {}, [&] { ++completions; });
    Tweens().MoveTo(o, {2.0f, 0.0f, 0.0f}, 0.4f, Ease::Linear, {}, [&] { ++completions; });
    hw_.Step(12);
    EXPECT_EQ(completions, 1);
    hw_.Step(12);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(X(o), 2.0f);
}

TEST_F(TweenTest, CallbacksMayStartAndClearTweens) {
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    int chained = 0;
    // The second tween is added from inside the runner's own update, so the runner must tolerate
    // its collection changing while callbacks run. Each flight takes 3 frames, well within the 10
    // stepped.
    Tweens().MoveTo(a, {1.0f, 0.0f, 0.0f}, 0.05f, Ease::Linear, {}, [&] {
        Tweens().MoveTo(b, {3.0f, 0.0f, 0.0f}, 0.05f, Ease::Linear, {}, [&] { ++chained; });
    });
    hw_.Step(10);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(X(b), 3.0f);

    // Clear removes the very tween whose callback is executing, along with the one on b, and the
    // update in progress has to survive that.
    Tweens().MoveTo(a, {9.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear, [&](float) { Tweens().Clear(); });
    Tweens().MoveTo(b, {9.0f, 0.0f, 0.0f}, 1.0f);
    hw_.Step(3);
    EXPECT_EQ(Tweens().Count(), 0u);
}

TEST_F(TweenTest, ZeroDurationLandsOnTheNextUpdate) {
    GameObject& o = Make("Coin");
    int completions = 0;
    // With no duration there is nothing to divide elapsed time by; the tween must still reach its
    // exact target and complete within a single step.
    Tweens().MoveTo(o, {7.0f, 7.0f, 0.0f}, 0.0f, Ease::InExpo, {}, [&] { ++completions; });
    hw_.Step(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(o.GetTransform().Position(), glm::vec3(7.0f, 7.0f, 0.0f));
}

TEST_F(TweenTest, CancelAllStopsOnlyThatObject) {
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    Tweens().MoveTo(a, {1.0f, 0.0f, 0.0f}, 0.5f);
    Tweens().MoveTo(a, {2.0f, 0.0f, 0.0f}, 0.5f);
    TweenHandle hb = Tweens().MoveTo(b, {1.0f, 0.0f, 0.0f}, 0.5f);
    Tweens().CancelAll(a);
    // The count drops from 3 to 1 straight away, with no frame stepped in between.
    EXPECT_EQ(Tweens().Count(), 1u);
    EXPECT_TRUE(hb.IsRunning());
}

}  // namespace
