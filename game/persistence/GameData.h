#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "game/persistence/AttributesData.h"
#include "game/persistence/SerializableDictionary.h"

namespace game {

/// The saved game record of one profile. Fields are in file order; the persistence
/// manager fills them from its participants before each save.
struct GameData {
    /// Time of the last save, as an `engine::LocalClock` value (local kind, 100-ns ticks).
    std::int64_t lastUpdated = 0;
    std::int32_t deathCount = 0;
    /// Player position, world units.
    glm::vec2 playerPosition{0.0f, 0.0f};
    /// Collected flag per coin identifier.
    SerializableDictionary coinsCollected;
    AttributesData playerAttributesData;
    std::int32_t totalCoins = 0;
    std::int32_t SkinNumber = 1;
    std::int32_t Global_currentlevelIndex = 0;
    std::int32_t Global_CutsceneDone = 0;
    SerializableDictionary coinLocation;

    /// Share of true entries in `coinsCollected`, whole percent truncated toward zero;
    /// -1 when it is empty.
    std::int32_t GetPercentageComplete() const;

    bool operator==(const GameData&) const = default;
};

}  // namespace game
