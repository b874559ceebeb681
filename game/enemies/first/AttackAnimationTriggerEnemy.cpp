#include "game/enemies/first/AttackAnimationTriggerEnemy.h"

#include "game/enemies/EnemyAttackHit.h"
#include "game/enemies/first/FirstEnemy.h"

namespace game {

void AttackAnimationTriggerEnemy::Describe(engine::TypeBuilder& t) {
    t.Field("enemy", &AttackAnimationTriggerEnemy::enemy);
    t.Operation("AttackTrigger", &AttackAnimationTriggerEnemy::AttackTrigger);
}

void AttackAnimationTriggerEnemy::OnFirstFrame() {
    // Level data may name an enemy elsewhere; the one on this branch wins.
    if (FirstEnemy* found = Object().GetInParent<FirstEnemy>()) enemy.Reset(found);
}

void AttackAnimationTriggerEnemy::AttackTrigger() {
    if (FirstEnemy* e = enemy.Get()) EnemyAttackHit::Perform(*e);
}

}  // namespace game
