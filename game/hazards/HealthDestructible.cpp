#include "game/hazards/HealthDestructible.h"

#include <algorithm>

#include "game/hazards/Destructible.h"

namespace game {

void HealthDestructible::Describe(engine::TypeBuilder& t) {
    t.Field("health", &HealthDestructible::health);
    t.Field("enemy", &HealthDestructible::enemy);
}

void HealthDestructible::OnFrame() {
    engine::GameObject* fill = health.Get();
    const Destructible* target = enemy.Get();
    if (!fill || !target) return;
    // A zero maximum would divide by zero; such a bar reads empty.
    const float share = target->maxHealth != 0.0f ? target->health / target->maxHealth : 0.0f;
    fill->GetTransform().SetLocalScale({std::max(share, 0.0f), 1.0f, 0.0f});
}

}  // namespace game
