/*
 * Reads each fixture's collider from its user data and asks the layer table about their two
 * layers.
 */
#include "engine/physics/LayerFilter.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

namespace engine {

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    auto* ca = reinterpret_cast<const Collider*>(a->GetUserData().pointer);
    auto* cb = reinterpret_cast<const Collider*>(b->GetUserData().pointer);
    // A fixture without a collider has no layer, so nothing is filtered out.
    if (!ca || !cb) return true;
    return layers_.Collides(ca->filterLayer_, cb->filterLayer_);
}

}  // namespace engine
