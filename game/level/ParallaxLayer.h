#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// One layer of a parallax background (a direct child of the ParallaxBackground).
class ParallaxLayer : public engine::Behaviour {
public:
    /// Share of the camera's horizontal movement the layer follows: 0 stays put in
    /// the world, 1 moves with the camera.
    float parallaxFactor = 0.0f;

    static void Describe(engine::TypeBuilder& t);

    /// The camera moved by -delta units in x: the layer moves by -factor x delta.
    void Move(float delta);
};

}  // namespace game
