#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ParallaxCamera;
class ParallaxLayer;

/// The parent of a parallax background's layers: passes the camera's horizontal
/// movement to every layer among its direct children, each of which follows its
/// own share of it. The layers are named "Layer-" and their child index.
class ParallaxBackground : public engine::Behaviour {
public:
    /// Set in the level data, or taken from the main camera on the first frame.
    engine::Ref<ParallaxCamera> parallaxCamera;
    /// The layers found among the direct children, in child order.
    std::vector<engine::Ref<ParallaxLayer>> parallaxLayers;

    static void Describe(engine::TypeBuilder& t);

    /// Finds the layers again and names them.
    void SetLayers();
    /// Moves every layer by its share of the camera's movement `delta`.
    void Move(float delta);

    void OnFirstFrame() override;
    void OnDestroyed() override;
};

}  // namespace game
