#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/enemies/EnemyAttackHit.h"

namespace game {

/// Sits beside an enemy's animation controller; the attack clip calls AttackTrigger
/// at the frame of the blow. One kind per enemy type (`EnemyType`), since the enemy it
/// serves is found by its type.
template <class EnemyType>
class EnemyAttackTrigger : public engine::Behaviour {
public:
    /// The EnemyType on this object or the nearest parent, found on the first frame.
    engine::Ref<EnemyType> enemy;

    static void Describe(engine::TypeBuilder& t) {
        t.Field("enemy", &EnemyAttackTrigger::enemy);
        t.Operation("AttackTrigger", &EnemyAttackTrigger::AttackTrigger);
    }

    void OnFirstFrame() override {
        // Level data may name an enemy elsewhere; the one on this branch wins.
        if (EnemyType* found = Object().template GetInParent<EnemyType>()) enemy.Reset(found);
    }

    /// The enemy's blow on the player (see EnemyAttackHit).
    void AttackTrigger() {
        if (EnemyType* e = enemy.Get()) EnemyAttackHit::Perform(*e);
    }
};

}  // namespace game
