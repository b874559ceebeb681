#pragma once

#include <functional>
#include <string>

namespace engine {

/// Turns a physics layer name from a data file into its number (0..31), or -1 when
/// the project has no layer of that name. The physics module's layer table supplies
/// the world's lookup; until then the loader uses DefaultLayerLookup().
using LayerLookup = std::function<int(const std::string& name)>;

/// The project's standard layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
/// 3 "Ground", 4 "Water", 5 "UI", 6 "Player", 7 "Enemy", 8 "Platform", 9 "Item".
LayerLookup DefaultLayerLookup();

}  // namespace engine
