#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A spawned effect's own sound: plays `clip` once on the effects channel (through
/// SoundManager) when the effect is created, so an effect template carries its
/// sound with it.
class EffectSound : public engine::Behaviour {
public:
    engine::AudioClip clip;
    /// Factor on the effects volume, 0..1.
    float volume = 1.0f;

    static void Describe(engine::TypeBuilder& t);

    void OnCreated() override;
};

}  // namespace game
