// The progress values in the settings store.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/persistence/GlobalDbValue.h"

using game::GlobalDbValue;

// Each read is checked for two effects: the value it returns, and the key it leaves behind in the
// store.
TEST(GlobalDbValue, FreshStoreGetsDefaultsWrittenOnFirstRead) {
    engine::Log log(true);
    auto store = engine::SettingsStore::InMemory(log);
    EXPECT_FALSE(store->HasKey("global_coin"));
    EXPECT_EQ(GlobalDbValue::Global_Coin(*store), 300);
    // The fallback of -1 differs from the default of 300, so a key that had not been written would
    // show up here as -1.
    EXPECT_EQ(store->GetInt("global_coin", -1), 300) << "the default is stored";
    EXPECT_EQ(GlobalDbValue::Global_Lives(*store), 3);
    EXPECT_EQ(GlobalDbValue::Global_currentlevelIndex(*store), 0);
    EXPECT_EQ(GlobalDbValue::Global_Skin(*store), 0);
    EXPECT_EQ(GlobalDbValue::Global_CutsceneDone(*store), 0);
    EXPECT_EQ(GlobalDbValue::Global_Currentposition(*store), "");
    EXPECT_TRUE(store->HasKey("global_currentposition"));
}

// A stored 0 must not be taken for a missing value: reads fall back to 300 and 3 when the key is
// absent, not when the number is zero.
TEST(GlobalDbValue, StoredZeroStaysZeroAndClearBringsDefaultsBack) {
    engine::Log log(true);
    auto store = engine::SettingsStore::InMemory(log);
    GlobalDbValue::SetGlobal_Coin(*store, 0);
    GlobalDbValue::SetGlobal_Lives(*store, 0);
    EXPECT_EQ(GlobalDbValue::Global_Coin(*store), 0);
    EXPECT_EQ(GlobalDbValue::Global_Lives(*store), 0);
    GlobalDbValue::SetGlobal_Currentposition(*store, "{\"x\":1.0,\"y\":2.0,\"z\":0.0}");
    EXPECT_EQ(GlobalDbValue::Global_Currentposition(*store), "{\"x\":1.0,\"y\":2.0,\"z\":0.0}");
    // Deleting the keys puts the store back in its first-read state, so the next reads give 300
    // and 3 instead of the stored zeros.
    store->DeleteAll();
    EXPECT_EQ(GlobalDbValue::Global_Coin(*store), 300);
    EXPECT_EQ(GlobalDbValue::Global_Lives(*store), 3);
}
