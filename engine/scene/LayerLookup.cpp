/*
 * Wraps one default-constructed Layers table, created at the first lookup, in a name-to-number
 * function.
 */
#include "engine/scene/LayerLookup.h"

#include "engine/physics/Layers.h"

namespace engine {

LayerLookup DefaultLayerLookup() {
    return [](const std::string& name) {
        static const Layers kEngineLayers;
        return kEngineLayers.NameToLayer(name);
    };
}

}  // namespace engine
