#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A fling zone: the player object (known by its name "Player") that enters the
/// trigger area is hurt and thrown with a fixed velocity.
class PlatformEnemy : public engine::Behaviour {
public:
    /// Velocity given to the player, units/s.
    glm::vec2 push{0.0f, 0.0f};

    static void Describe(engine::TypeBuilder& t);

    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace game
