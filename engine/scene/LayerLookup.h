#pragma once

#include <functional>
#include <string>

namespace engine {

/// Turns a physics layer name from a data file into its number (0..31), or -1 when
/// the project has no layer of that name. The physics module's layer table supplies
/// the world's lookup; until then the loader uses DefaultLayerLookup().
using LayerLookup = std::function<int(const std::string& name)>;

/// The layers an unconfigured table names (Layers::Layers): 0 "Default" and
/// 2 "Ignore Raycast"; any other layer is given by its number.
LayerLookup DefaultLayerLookup();

}  // namespace engine
