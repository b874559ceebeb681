#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class CrackSpiker;

/// Sits beside the spiked walker's animation controller; the attack clip calls
/// AttackTrigger at the frame of the blow.
class AttackAnimationTriggerCrackEnemy : public engine::Behaviour {
public:
    /// The CrackSpiker on this object or the nearest parent, found on the first frame.
    engine::Ref<CrackSpiker> enemy;

    static void Describe(engine::TypeBuilder& t);

    void OnFirstFrame() override;
    /// The spiked walker's blow on the player (see EnemyAttackHit).
    void AttackTrigger();
};

}  // namespace game
