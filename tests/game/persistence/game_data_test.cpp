/*
 * Pins the values a new GameData starts with and how its completion percentage is computed from
 * the collected flags.
 */
#include "game/persistence/GameData.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using game::GameData;

TEST(GameDataTest, NewRecordHoldsTheDefaults) {
    const GameData data;
    EXPECT_EQ(data.lastUpdated, 0);
    EXPECT_EQ(data.deathCount, 0);
    EXPECT_EQ(data.playerPosition.x, 0.0f);
    EXPECT_EQ(data.playerPosition.y, 0.0f);
    EXPECT_TRUE(data.coinsCollected.Empty());
    EXPECT_TRUE(data.coinsCollected.keys.empty());
    EXPECT_TRUE(data.coinsCollected.values.empty());
    EXPECT_EQ(data.playerAttributesData, (game::AttributesData{1, 1, 1, 1}));
    EXPECT_EQ(data.totalCoins, 0);
    EXPECT_EQ(data.SkinNumber, 1);
    EXPECT_EQ(data.Global_currentlevelIndex, 0);
    EXPECT_EQ(data.Global_CutsceneDone, 0);
    EXPECT_TRUE(data.coinLocation.Empty());
}

// The percentage is the share of entries whose value is true, cut to an int: 2 of 3 is 66.67 and
// gives 66, 1 of 7 is 14.29 and gives 14. With no entries there is nothing to divide by, and the
// result is -1, distinct from a real 0.
TEST(GameDataTest, PercentageCompleteTruncatesTowardZero) {
    struct Case {
        std::vector<bool> collected;
        int expected;
    };
    for (const Case& c : {Case{{}, -1}, Case{{false, false}, 0}, Case{{true, false, false}, 33},
                          Case{{true, true, false}, 66}, Case{{true, true, true}, 100},
                          Case{{true, false, false, false, false, false, false}, 14}}) {
        GameData data;
        // Numbered keys keep the entries distinct, so the dictionary's size equals the number of
        // flags.
        for (std::size_t i = 0; i < c.collected.size(); ++i) data.coinsCollected.Add("coin" + std::to_string(i), c.collected[i]);
        EXPECT_EQ(data.GetPercentageComplete(), c.expected) << c.collected.size() << " coins";
    }
}

}  // namespace
