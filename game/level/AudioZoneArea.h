#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class AudioChannel;
}

namespace game {

/// An area that loops an ambient sound while the player (tag "Player") is inside
/// it: entering starts the clip from its beginning, leaving stops it at once.
class AudioZoneArea : public engine::Behaviour {
public:
    engine::AudioClip clip;
    /// An audio channel of the level data (not one of the sound manager's).
    engine::Ref<engine::AudioChannel> source;

    static void Describe(engine::TypeBuilder& t);

    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;
};

}  // namespace game
