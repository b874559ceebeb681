#pragma once

#include <cstdint>

namespace game {

/// The player's attributes as kept in the saved game record; nothing in the game reads
/// or changes them yet, they travel with the record.
struct AttributesData {
    std::int32_t vitality = 1;
    std::int32_t strength = 1;
    std::int32_t intellect = 1;
    std::int32_t endurance = 1;

    bool operator==(const AttributesData&) const = default;
};

}  // namespace game
