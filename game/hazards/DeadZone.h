#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A solid kill floor for everything but the player: a body that collides with it
/// is switched off (deactivated, not destroyed, so it keeps its state). The player
/// handles its own contacts.
class DeadZone : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCollided(const engine::Contact& contact) override;
};

}  // namespace game
