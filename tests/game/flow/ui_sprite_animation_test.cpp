// The frame-by-frame animator of user-interface images.

#include "engine/assets/Atlas.h"
#include "engine/ui/UiImage.h"
#include "game/flow/UISpriteAnimation.h"
#include "tests/game/flow/flow_test_support.h"

namespace {

using namespace flow_testing;
using game::UISpriteAnimation;

// One frame of the animator lasts 0.02 s: step the world in frames of exactly that.
constexpr float kStep = 0.02f;

// Tests the image animator with up to three sprites and frames of exactly one animation step.
// MakeAnimator builds an image and an animator on one object, Tick advances the world, and Shown
// finds which sprite the image points to. The animator runs as a chain of waits: after each wait
// it shows the sprite at m_IndexSprite and moves the index on, so the index names the next frame,
// not the one on show.
class UISpriteAnimationTest : public FlowTest {
protected:
    UISpriteAnimationTest() {
        for (int i = 0; i < 3; ++i) sprites[i].name = "fire_" + std::to_string(i);
    }

    // Takes 0 to 3 frames, the size of the sprites array, and must run before Shown, which reads
    // the image set here.
    UISpriteAnimation& MakeAnimator(int frames) {
        engine::GameObject& o = S().CreateConstructing("Fire");
        image = &o.AddBehaviour<engine::UiImage>();
        auto& anim = o.AddBehaviour<UISpriteAnimation>();
        anim.m_Image = image;
        for (int i = 0; i < frames; ++i) {
            engine::SpriteRef ref;
            ref.name = sprites[i].name;
            ref.sprite = &sprites[i];
            anim.m_SpriteArray.push_back(ref);
        }
        S().FinishConstruction(o);
        return anim;
    }
    // The usual 1/60 s frame is shorter than the 0.02 s wait, so steps and animation frames would
    // not match one to one.
    void Tick(int steps = 1) { w.Step(steps, kStep); }
    // The frame on show: its index, or -1 for none.
    int Shown() const {
        for (int i = 0; i < 3; ++i)
            if (image->sprite.sprite == &sprites[i]) return i;
        return -1;
    }

    // The animator's references point into this array, which lets Shown compare addresses instead
    // of names.
    engine::Sprite sprites[3];
    engine::UiImage* image = nullptr;
};

TEST_F(UISpriteAnimationTest, DefaultsAreFiftyFramesASecondFromTheFirstFrame) {
    UISpriteAnimation fresh;
    EXPECT_FLOAT_EQ(fresh.m_Speed, 0.02f);
    EXPECT_EQ(fresh.m_IndexSprite, 0);
    EXPECT_FALSE(fresh.IsDone);
}

TEST_F(UISpriteAnimationTest, ThreeFramesCycleOneEveryStepAndHoldWhileTimeIsFrozen) {
    UISpriteAnimation& anim = MakeAnimator(3);
    EXPECT_EQ(Shown(), -1) << "the first frame comes after the first wait";
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        Tick();
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
    // Frame 1 is on show and the index already stands at the next one, 2.
    EXPECT_EQ(anim.m_IndexSprite, 2);
    Clock().SetTimeScale(0.0f);
    Tick(10);
    EXPECT_EQ(Shown(), 1);
    Clock().SetTimeScale(1.0f);
    Tick();
    EXPECT_EQ(Shown(), 2);
}

TEST_F(UISpriteAnimationTest, StopLetsTheWaitingStepShowItsFrameThenPlayResumesWithTheNext) {
    UISpriteAnimation& anim = MakeAnimator(3);
    Tick();
    ASSERT_EQ(Shown(), 0);
    anim.Func_StopUIAnim();
    EXPECT_TRUE(anim.IsDone);
    // Stopping sets IsDone but does not cancel the wait in progress, so frame 1 still appears and
    // the index moves to 2, where playing resumes later.
    Tick();
    EXPECT_EQ(Shown(), 1) << "the step that was waiting still shows its frame";
    Tick(5);
    EXPECT_EQ(Shown(), 1);
    anim.Func_PlayUIAnim();
    EXPECT_FALSE(anim.IsDone);
    Tick();
    EXPECT_EQ(Shown(), 2);
}

TEST_F(UISpriteAnimationTest, PlayingWhileRunningStartsASecondChainAndFramesChangeTwicePerStep) {
    UISpriteAnimation& anim = MakeAnimator(3);
    Tick();
    ASSERT_EQ(anim.m_IndexSprite, 1);
    anim.Func_PlayUIAnim();
    // From index 1, one chain shows frame 1 and the other frame 2, leaving 3. On the next tick 3
    // wraps to 0, frames 0 and 1 are shown, and the index ends at 2.
    Tick();
    EXPECT_EQ(anim.m_IndexSprite, 3) << "both chains advanced the index; it wraps when next used";
    EXPECT_EQ(Shown(), 2);
    Tick();
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(anim.m_IndexSprite, 2);
}

TEST_F(UISpriteAnimationTest, EveryEnablingStartsAgainWhereTheIndexStands) {
    UISpriteAnimation& anim = MakeAnimator(3);
    Tick(2);
    anim.Object().SetActive(false);
    // Frame 1 stays and the index stays at 2 while the object is inactive, so enabling it
    // continues with frame 2 instead of frame 0.
    Tick(3);
    EXPECT_EQ(Shown(), 1);
    anim.Object().SetActive(true);
    EXPECT_FALSE(anim.IsDone);
    Tick();
    EXPECT_EQ(Shown(), 2);
}

TEST_F(UISpriteAnimationTest, WithoutFramesNothingIsShownAndTheChainEnds) {
    UISpriteAnimation& anim = MakeAnimator(0);
    Tick(5);
    EXPECT_EQ(Shown(), -1);
    EXPECT_EQ(anim.m_IndexSprite, 0);
    // With an empty list the sequence must end by itself, not keep waiting with nothing to show.
    EXPECT_EQ(S().Sequences().CountNamed(&anim, "PlayAnimUI"), 0u);
}

}  // namespace
