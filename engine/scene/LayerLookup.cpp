/*
 * Maps the standard layer names to numbers by their position in a fixed table.
 */
#include "engine/scene/LayerLookup.h"

#include <array>
#include <string_view>

namespace engine {

LayerLookup DefaultLayerLookup() {
    return [](const std::string& name) {
        // The index is the layer number, so "Ground" gives 3; reordering entries would renumber
        // layers.
        static constexpr std::array<std::string_view, 10> kNames = {
            "Default", "TransparentFX", "Ignore Raycast", "Ground", "Water",
            "UI",      "Player",        "Enemy",          "Platform", "Item"};
        for (std::size_t i = 0; i < kNames.size(); ++i)
            if (kNames[i] == name) return static_cast<int>(i);
        return -1;
    };
}

}  // namespace engine
