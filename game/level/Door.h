#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Animator;
class BoxCollider;
}  // namespace engine

namespace game {

/// A door that opens for a while and closes by itself. Level data opens it (a
/// gear's event, for example); every Open runs its own close timer.
class Door : public engine::Behaviour {
public:
    /// Plays the open and close animations on the triggers "open" and "close".
    engine::Ref<engine::Animator> animator;
    /// Played when the door opens and when it closes.
    engine::AudioClip sound;
    /// How long the door stays open, scaled s.
    float time = 5.0f;
    /// The door's solid collider, taken from its own object on the first frame.
    engine::Ref<engine::BoxCollider> col;

    static void Describe(engine::TypeBuilder& t);

    /// Lets the player through, then closes after `time`.
    void Open();
    void Close();
    /// "CloseDoor": animates and sounds the opening, waits `time`, closes.
    engine::Sequence CloseDoor();

    void OnFirstFrame() override;

private:
    void Animate(const char* trigger);
};

}  // namespace game
