#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A breakable object the player's blows wear down (20 health a hit). When its
/// health runs out it takes its barriers (`targets`, each with a Targets) with it:
/// each vanishes in a burst after its own delay, and so does this object. Without a
/// present target it never vanishes; it only keeps sounding its hits.
class Destructible : public engine::Behaviour {
public:
    /// Current health; set to maxHealth on the first frame.
    float health = 100.0f;
    float maxHealth = 100.0f;
    /// Delay from the breaking hit to the disappearance, scaled s.
    float deactivateTime = 0.0f;
    /// Particle burst shown where it disappears.
    engine::Prefab DestroyParticle;
    /// Played on every hit.
    engine::AudioClip sound;
    /// The barriers removed with it; each must carry Targets.
    std::vector<engine::Ref<engine::GameObject>> targets;

    static void Describe(engine::TypeBuilder& t);

    /// One blow of the player's attack.
    void Damage();
    /// "Deactiveteself": waits deactivateTime, bursts, switches the object off.
    engine::Sequence Deactiveteself();

    void OnFirstFrame() override;
};

}  // namespace game
