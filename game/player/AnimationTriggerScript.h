#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PlayerMovement;

/// Sits on the player's animated object and turns the clips' events into calls on
/// the player: the state's animation trigger, the melee blow and the footstep puff.
class AnimationTriggerScript : public engine::Behaviour {
public:
    /// The PlayerMovement on this object or the nearest ancestor, found when created.
    engine::Ref<PlayerMovement> player;

    static void Describe(engine::TypeBuilder& t);

    void AnimationTrigger();
    /// The blow of the attack clip: hits whatever takes damage inside the circle.
    void AttackTrigger();
    /// A footfall of the run clip: the player's footstep puff (its Dust). When the
    /// player shares this object, the event reaches the player itself, so nothing
    /// is forwarded.
    void Dust();

    void OnCreated() override;
};

}  // namespace game
