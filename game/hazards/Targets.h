#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A barrier that a Destructible clears when it breaks. Touching it is deadly with
/// the player's default health: it takes 100 health and then deals a normal hit.
class Targets : public engine::Behaviour {
public:
    /// Particle burst shown where it disappears.
    engine::Prefab DestroyParticle;
    /// Delay from the breaking hit to the disappearance, scaled s.
    float deactivateTime = 0.0f;

    static void Describe(engine::TypeBuilder& t);

    /// Starts the disappearance (nothing in the game calls it; data may).
    void Damage();
    /// "Deactiveteself": waits deactivateTime, bursts, switches the object off.
    engine::Sequence Deactiveteself();

    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace game
