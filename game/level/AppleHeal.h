#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// An apple that heals the player who touches it, unless the player is already at
/// full health (100 or more), in which case health is set to 100 and the apple
/// stays. The player trims any excess over its maximum on its next frame.
class AppleHeal : public engine::Behaviour {
public:
    /// Health added.
    float healtToAdd = 25.0f;
    /// Optional effect spawned where the apple was eaten.
    engine::Prefab Effect;
    engine::AudioClip sound;
    /// Volume factor of `sound`, 0..1.
    float soundVolumn = 0.5f;

    static void Describe(engine::TypeBuilder& t);

    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace game
