// The clear-everything control: every stored value goes, no scene changes.

#include "game/flow/Restart.h"
#include "tests/game/flow/flow_test_support.h"

namespace {

using namespace flow_testing;

// Tests that the clear-everything control empties the settings store, including keys written
// directly to it, and leaves the active scene alone.
class RestartTest : public FlowTest {};

TEST_F(RestartTest, RestartGameClearsEveryStoredValueAndLoadsNothing) {
    Load("Level2");
    // Makes the scene's loader ready, so a load request would be accepted and the unchanged scene
    // below means that none was made.
    Step();
    GlobalDbValue::SetGlobal_Coin(Store(), 40);
    GlobalDbValue::SetGlobal_Lives(Store(), 0);
    SetLevelIndex(4);
    GlobalDbValue::SetGlobal_Skin(Store(), 2);
    GlobalDbValue::SetGlobal_CutsceneDone(Store(), 1);
    Store().SetInt("3f2a-coin", 1);
    Store().SetInt("character1", 1);
    Obj("Restart").AddBehaviour<game::Restart>().RestartGame();
    EXPECT_FALSE(Scenes().LoadPending());
    for (const char* key : {GlobalDbValue::global_coin, GlobalDbValue::global_lives,
                            GlobalDbValue::global_currentlevelIndex, GlobalDbValue::global_skin,
                            GlobalDbValue::global_cutsceneDone, "3f2a-coin", "character1"})
        EXPECT_FALSE(Store().HasKey(key)) << key;
    // Twice the one-second lead-in, enough for a load to have shown itself.
    StepSeconds(2.0);
    EXPECT_EQ(Active(), "Level2");
    // With the keys gone, the accessors fall back to their defaults.
    EXPECT_EQ(GlobalDbValue::Global_Coin(Store()), 300);
    EXPECT_EQ(GlobalDbValue::Global_Lives(Store()), 3);
    EXPECT_EQ(LevelIndex(), 0);
}

}  // namespace
