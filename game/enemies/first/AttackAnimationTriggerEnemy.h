#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class FirstEnemy;

/// Sits beside the brawler's animation controller; the attack clip calls
/// AttackTrigger at the frame of the blow.
class AttackAnimationTriggerEnemy : public engine::Behaviour {
public:
    /// The FirstEnemy on this object or the nearest parent, found on the first frame.
    engine::Ref<FirstEnemy> enemy;

    static void Describe(engine::TypeBuilder& t);

    void OnFirstFrame() override;
    /// The brawler's blow on the player (see EnemyAttackHit).
    void AttackTrigger();
};

}  // namespace game
