#include "game/enemies/crackspiker/AttackAnimationTriggerCrackEnemy.h"

#include "game/enemies/EnemyAttackHit.h"
#include "game/enemies/crackspiker/CrackSpiker.h"

namespace game {

void AttackAnimationTriggerCrackEnemy::Describe(engine::TypeBuilder& t) {
    t.Field("enemy", &AttackAnimationTriggerCrackEnemy::enemy);
    t.Operation("AttackTrigger", &AttackAnimationTriggerCrackEnemy::AttackTrigger);
}

void AttackAnimationTriggerCrackEnemy::OnFirstFrame() {
    // Level data may name an enemy elsewhere; the one on this branch wins.
    if (CrackSpiker* found = Object().GetInParent<CrackSpiker>()) enemy.Reset(found);
}

void AttackAnimationTriggerCrackEnemy::AttackTrigger() {
    if (CrackSpiker* e = enemy.Get()) EnemyAttackHit::Perform(*e);
}

}  // namespace game
