#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/level/ParallaxCameraDelegate.h"

namespace game {

/// On the camera's object: tells its subscribers how far the camera moved
/// horizontally since the last frame in which it moved.
class ParallaxCamera : public engine::Behaviour {
public:
    /// Called with old x minus new x whenever the camera's world x changed.
    ParallaxCameraDelegate onCameraTranslate;
    /// The camera's world x at the last check, units.
    float oldPosition = 0.0f;

    static void Describe(engine::TypeBuilder& t);

    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace game
