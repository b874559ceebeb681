#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A gear switch: the first touch by something on the "Player" layer fires its
/// event (operations bound in the level data, such as a door's Open). While fired,
/// each touch starts a re-arming delay; the touch after re-arming fires it again.
class Gear : public engine::Behaviour {
public:
    /// The operations invoked when the gear fires.
    engine::CallList customEvent;
    /// Fired and not yet re-armed.
    bool isOpen = false;
    /// Delay before re-arming, scaled s.
    float time = 5.0f;
    /// Played when the gear fires.
    engine::AudioClip sound;

    static void Describe(engine::TypeBuilder& t);

    /// "Close": waits `time`, then re-arms.
    engine::Sequence Close();

    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace game
