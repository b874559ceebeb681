/*
 * Delivers a blow in two passes: it first gathers the colliders that overlap the attack circle,
 * then works through that list and hits the player behind each one. Without a physics world or a
 * centre marker it hits nothing and returns 0.
 */
#include "game/enemies/EnemyAttackHit.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerMovement.h"

namespace game {

int EnemyAttackHit::Perform(Enemy& enemy) {
    engine::PhysicsWorld* physics = enemy.Svc().physics;
    const engine::GameObject* centre = enemy.attackposition.Get();
    if (!physics || !centre) return 0;

    // A hit may respawn the player or switch colliders off; hold what was found weakly.
    std::vector<engine::Ref<engine::Collider>> found;
    for (engine::Collider* c :
         physics->OverlapCircleAll(glm::vec2(centre->GetTransform().Position()), enemy.circleradius))
        found.emplace_back(c);

    int hits = 0;
    for (const auto& ref : found) {
        const engine::Collider* collider = ref.Get();
        if (!collider) continue;
        // Hits go by collider, so two colliders on one player object can mean two hits.
        engine::Ref<PlayerMovement> target(collider->Object().Get<PlayerMovement>());
        if (!target) continue;
        target->Damage();
        // Damage may make the player go away, so the weak reference is tested again before each
        // further step.
        if (target) target->StopTime();
        if (target) target->PushBack(enemy);
        ++hits;
    }
    return hits;
}

}  // namespace game
