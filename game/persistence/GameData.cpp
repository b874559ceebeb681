/*
 * Computes the completed share in 64-bit integers, multiplying before dividing: 2 of 3 gives 200 /
 * 3 = 66, not 0.
 */
#include "game/persistence/GameData.h"

namespace game {

std::int32_t GameData::GetPercentageComplete() const {
    if (coinsCollected.Empty()) return -1;
    std::int64_t collected = 0;
    for (const auto& [coin, isCollected] : coinsCollected) {
        if (isCollected) ++collected;
    }
    return static_cast<std::int32_t>(collected * 100 / static_cast<std::int64_t>(coinsCollected.Count()));
}

}  // namespace game
