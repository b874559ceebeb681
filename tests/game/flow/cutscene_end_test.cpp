// The cutscene's end: the first level opens `interval` seconds after the cutscene
// starts, with the cutscene flag and the level index set; skipping shortens it.

#include "game/flow/CutsceneEnd.h"
#include "tests/game/flow/flow_test_support.h"

namespace {

using namespace flow_testing;
using game::CutsceneEnd;

class CutsceneEndTest : public FlowTest {
protected:
    CutsceneEnd& MakeEnd(float interval) {
        auto& end = Obj("CutsceneEnd").AddBehaviour<CutsceneEnd>();
        end.interval = interval;
        return end;
    }
    // Frames until the active scene changes (at most `limit`).
    int FramesUntilSwitch(int limit) {
        const std::string before = Active();
        int frames = 0;
        while (Active() == before && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(CutsceneEndTest, BothSpellingsOfTheCutsceneReachTheSameScene) {
    EXPECT_EQ(Scenes().BuildList().IndexOf("cutScene"), Scenes().BuildList().IndexOf("Cutscene"));
    Load("Cutscene");
    EXPECT_EQ(Active(), "cutScene");
}

TEST_F(CutsceneEndTest, TheGameBuildListHoldsTheMenuTheLevelsInOrderAndTheCutscene) {
    engine::SceneList game;
    std::string error;
    const engine::AssetRoots roots = engine::AssetRoots::Default();
    ASSERT_TRUE(game.Load(roots.Folders().front() / "scenes" / "build.json", error)) << error;
    EXPECT_EQ(game.IndexOf("MainMenu"), 0);
    for (int level = 1; game.Contains("Level" + std::to_string(level)); ++level)
        EXPECT_EQ(game.IndexOf("Level" + std::to_string(level)), level);
    EXPECT_TRUE(game.Contains("Level1"));
    EXPECT_TRUE(game.Contains("cutScene"));
    EXPECT_EQ(game.IndexOf("cutScene"), game.IndexOf("Cutscene"));
}

TEST_F(CutsceneEndTest, WithoutSkippingTheFirstLevelOpensAfterTheIntervalWithIndexAndFlagSet) {
    struct Case {
        int indexBefore;
        int flagBefore;
    };
    for (Case c : {Case{0, 0}, Case{4, 1}, Case{2, 0}}) {
        SCOPED_TRACE(c.indexBefore);
        Load("cutScene");
        SetLevelIndex(c.indexBefore);
        GlobalDbValue::SetGlobal_CutsceneDone(Store(), c.flagBefore);
        MakeEnd(1.5f);
        // Its first frame starts the wait; the direct load happens at the end of
        // the frame in which the wait ends.
        const int frames = FramesUntilSwitch(Frames(5.0));
        EXPECT_EQ(Active(), "Level1");
        EXPECT_EQ(frames, 1 + Frames(1.5));
        EXPECT_EQ(LevelIndex(), 1);
        EXPECT_EQ(GlobalDbValue::Global_CutsceneDone(Store()), 1);
    }
}

TEST_F(CutsceneEndTest, SkippingEndsItHalfASecondLaterWhileTheFirstWaitKeepsRunning) {
    Load("cutScene");
    CutsceneEnd& end = MakeEnd(10.0f);
    Step();
    end.SkipCutscene();
    EXPECT_FLOAT_EQ(end.interval, 0.5f);
    EXPECT_EQ(FramesUntilSwitch(Frames(20.0)), Frames(0.5));
    EXPECT_EQ(Active(), "Level1");
    EXPECT_EQ(LevelIndex(), 1);
}

TEST_F(CutsceneEndTest, WhicheverEndSequenceFinishesFirstLoadsTheLevel) {
    // The interval is read when each wait starts: a skip cannot lengthen the first wait.
    Load("cutScene");
    CutsceneEnd& end = MakeEnd(0.2f);
    Step();
    end.SkipCutscene();
    EXPECT_EQ(FramesUntilSwitch(Frames(2.0)), Frames(0.2));
    EXPECT_EQ(Active(), "Level1");
}

TEST_F(CutsceneEndTest, TheWaitRunsInScaledTime) {
    Load("cutScene");
    MakeEnd(1.0f);
    Step();
    Clock().SetTimeScale(0.0f);
    StepSeconds(3.0);
    EXPECT_EQ(Active(), "cutScene");
    Clock().SetTimeScale(1.0f);
    StepSeconds(1.1);
    EXPECT_EQ(Active(), "Level1");
}

}  // namespace
