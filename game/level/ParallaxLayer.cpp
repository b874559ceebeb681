/*
 * Shifts the layer's local x against the delta: with factor 0.5 and delta -2 it moves by +1.
 */
#include "game/level/ParallaxLayer.h"

namespace game {

void ParallaxLayer::Describe(engine::TypeBuilder& t) {
    t.Field("parallaxFactor", &ParallaxLayer::parallaxFactor);
    t.Operation("Move", &ParallaxLayer::Move);
}

void ParallaxLayer::Move(float delta) {
    glm::vec3 p = GetTransform().LocalPosition();
    p.x -= parallaxFactor * delta;
    GetTransform().SetLocalPosition(p);
}

}  // namespace game
